// Threat: how dangerous a country is in the eyes of the others. Aggression
// raises it towards the whole world, scaled by proximity, or spreads it over
// the map from one province, fading with the distance walked.

#include "country/country.h"

#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "rules/modifier_key.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace
{
constexpr int RANGE_PER_PROVINCE = 28;
constexpr int MAX_RANGE = 4000;
constexpr int FLOOR_SHARE = 50;
constexpr int FADE_PER_DISTANCE = 130;
constexpr int UNREACHED = 99999;
constexpr std::int64_t NO_GROUP_YET = 1000000000;

std::int64_t Product(std::int64_t a, std::int64_t b)
{
    return a * b / 1000;
}

// The group a country's threat is measured against: its faction's group, or
// the group whose corner lies nearest its alignment (the first of equals).
const CIdeologyGroup* GetReferenceGroup(const CCountry& country)
{
    const CFaction& faction = country.GetFaction();
    if (faction.IsValid() && faction.GetIdeologyGroup() != nullptr)
        return faction.GetIdeologyGroup();
    const CIdeologyGroup* nearest = nullptr;
    std::int64_t best = NO_GROUP_YET;
    for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance().GetGroups())
    {
        if (group == nullptr || !group->IsValid())
            continue;
        const std::int64_t distance = country.GetAlignment().GetDistanceFrom(*group).GetRaw();
        if (distance < best)
        {
            best = distance;
            nearest = group;
        }
    }
    return nearest;
}

// How far the acting country's alignment lies from the reference group of
// the other, relative to FACTION_THREAT_DIST; 0 without any group.
std::int64_t GetAlignmentFactor(const CCountry& actor, const CCountry& other)
{
    const CIdeologyGroup* group = GetReferenceGroup(other);
    return group != nullptr ? actor.GetAlignment().GetThreatDistanceFactor(*group).GetRaw() : 0;
}

CFixedPoint GetModifier(const CCountry& country, int key)
{
    return country.GetCumulativeModifier().GetValue(key);
}

// The threat the other country feels from the actor grows by the amount,
// never below 0.
void AddThreat(CCountry& other, const CCountryTag& actor, std::int64_t amount)
{
    if (CDiplomacyStatus* status = other.GetRelation(actor.GetIndex()))
        status->SetThreat(SaturatedRaw(std::max<std::int64_t>(std::int64_t{status->GetThreat().GetRaw()} + amount, 0)));
}

// The amount after the actor's impact, halved outside a faction, and the
// floor that no threatened country falls below.
struct SThreatBase
{
    std::int64_t m_Amount;
    std::int64_t m_Floor;
};

SThreatBase GetThreatBase(const CCountry& actor, CFixedPoint amount)
{
    std::int64_t a = Product(amount.GetRaw(), 1000 + std::int64_t{GetModifier(actor, MODIFIER_THREAT_IMPACT).GetRaw()});
    if (!actor.GetFaction().IsValid())
        a = a * 1000 / 2000;
    return {a, Product(a, FLOOR_SHARE)};
}

std::int64_t AfterResistance(std::int64_t threat, const CCountry& threatened)
{
    return Product(threat, 1000 - std::int64_t{GetModifier(threatened, MODIFIER_THREAT_RESISTANCE).GetRaw()});
}
} // namespace

namespace
{
// The map distances from one actor's capital to the other countries'
// capitals, each measured once: a threat mission raises its target's threat
// several times a day, each time towards every country. The row holds while
// the map load and the actor's capital stay, an entry while the other's
// capital stays.
struct SCapitalDistance
{
    int m_Capital = INT_MIN;
    int m_Distance = 0;
};

struct SCapitalDistanceRow
{
    const CMap* m_Map = nullptr;
    std::uint64_t m_MapRevision = 0;
    int m_Capital = INT_MIN;
    std::vector<SCapitalDistance> m_Others;
};

// Whence the actor's threat is measured: its capital's template on the map,
// and the row of distances kept for it (none: each one measured anew).
struct SThreatOrigin
{
    const CMap* m_Map = nullptr;
    const CProvinceTemplate* m_Capital = nullptr;
    SCapitalDistanceRow* m_Distances = nullptr;
};

// The rows are kept per thread, one per actor index.
SCapitalDistanceRow* GetCapitalDistanceRow(const CCountry& actor, const CMap& map)
{
    thread_local std::vector<SCapitalDistanceRow> t_Rows;
    const int index = actor.GetTag().GetIndex();
    if (index < 0)
        return nullptr;
    if (static_cast<std::size_t>(index) >= t_Rows.size())
        t_Rows.resize(static_cast<std::size_t>(index) + 1);
    SCapitalDistanceRow& row = t_Rows[static_cast<std::size_t>(index)];
    if (row.m_Map != &map || row.m_MapRevision != map.GetNeighbourRevision() ||
        row.m_Capital != actor.GetActingCapital())
    {
        row.m_Map = &map;
        row.m_MapRevision = map.GetNeighbourRevision();
        row.m_Capital = actor.GetActingCapital();
        row.m_Others.clear();
    }
    return &row;
}

SThreatOrigin GetThreatOrigin(const CCountry& actor, const CMap* map, bool keepDistances)
{
    SThreatOrigin origin;
    origin.m_Map = map;
    origin.m_Capital = map != nullptr ? map->GetProvinceTemplate(actor.GetActingCapital()) : nullptr;
    // A map that was never loaded nor given provinces has no revision to
    // tell its shapes by.
    if (keepDistances && origin.m_Capital != nullptr && map->GetNeighbourRevision() != 0)
        origin.m_Distances = GetCapitalDistanceRow(actor, *map);
    return origin;
}

// The distance between the capitals; 0 when the other's has no template.
int MeasureCapitalDistance(const SThreatOrigin& origin, const CCountry& other)
{
    const int capital = other.GetActingCapital();
    const auto measure = [&origin, capital]
    {
        const CProvinceTemplate* template_ = origin.m_Map->GetProvinceTemplate(capital);
        return template_ != nullptr ? origin.m_Map->GetDistance(*origin.m_Capital, *template_) : 0;
    };
    const int index = other.GetTag().GetIndex();
    if (origin.m_Distances == nullptr || index < 0)
        return measure();
    std::vector<SCapitalDistance>& others = origin.m_Distances->m_Others;
    if (static_cast<std::size_t>(index) >= others.size())
        others.resize(static_cast<std::size_t>(index) + 1);
    SCapitalDistance& entry = others[static_cast<std::size_t>(index)];
    if (entry.m_Capital != capital)
    {
        entry.m_Capital = capital;
        entry.m_Distance = measure();
    }
    return entry.m_Distance;
}

// How near the other country lies to the actor's capital in thousandths:
// 1000 for a neighbour, else falling from 1000 at the capital to 0 at the
// other's range of RANGE_PER_PROVINCE per owned province. A distance at or
// past the range is 0 whatever its exact value, so it is never measured for
// a country without provinces.
std::int64_t GetThreatProximity(const CCountry& actor, const SThreatOrigin& origin, const CCountry& other)
{
    if (actor.IsNeighbour(other.GetTag().GetIndex()))
        return 1000;
    const std::int64_t range =
        std::min<std::int64_t>(std::int64_t{other.GetNumberOfOwnedProvinces()} * RANGE_PER_PROVINCE, MAX_RANGE);
    if (range == 0)
        return 1001;
    std::int64_t distance = 0;
    if (origin.m_Map != nullptr && origin.m_Capital != nullptr)
        distance = MeasureCapitalDistance(origin, other);
    return std::max<std::int64_t>(0, 1000 - distance * 1000 / range);
}

// The proximity times the amount times the alignment factor; the alignment
// is not looked at when the other lies out of reach.
std::int64_t GetThreatFactor(const CCountry& actor, const SThreatOrigin& origin, const CCountry& other,
                             std::int64_t amount)
{
    const std::int64_t proximity = GetThreatProximity(actor, origin, other);
    if (proximity == 0)
        return 0;
    return SaturatedRaw(Product(Product(proximity, amount), GetAlignmentFactor(actor, other))).GetRaw();
}
} // namespace

CFixedPoint CCountry::GetThreatProximityFactor(const CCountryTag& tag, CFixedPoint amount) const
{
    const CCountry* other = tag.GetCountry();
    if (!tag.IsValid() || other == nullptr)
        return CFixedPoint();
    const SThreatOrigin origin = GetThreatOrigin(*this, CMap::GetInstance(), false);
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(GetThreatFactor(*this, origin, *other, amount.GetRaw())));
}

void CCountry::IncreaseThreat(CFixedPoint amount, CFixedPoint factor)
{
    const SThreatBase base = GetThreatBase(*this, amount);
    const SThreatOrigin origin = GetThreatOrigin(*this, CMap::GetInstance(), true);
    for (CCountry* other : CCountryDataBase::GetInstance().GetCountries())
    {
        // Country 0 stands for no country: nobody plays it and no save holds it.
        if (other == nullptr || other == this || other->GetTag().GetIndex() <= 0)
            continue;
        const CCountryTag& tag = other->GetTag();
        const CCountry* threatened = tag.GetCountry();
        std::int64_t threat = 0;
        if (tag.IsValid() && threatened != nullptr)
            threat = GetThreatFactor(*this, origin, *threatened, SaturatedRaw(base.m_Amount).GetRaw());
        // Without threat the resistance leaves 0, so only the floor counts.
        threat = std::max(threat == 0 ? 0 : AfterResistance(threat, *other), base.m_Floor);
        AddThreat(*other, m_Tag, Product(threat, factor.GetRaw()));
    }
}

void CCountry::SpreadThreatFromProvince(CFixedPoint amount, CFixedPoint factor, const CProvince& start)
{
    const CGameState& game = CCurrentGameState::Get();
    const std::vector<CProvince*>& provinces = game.GetProvinces();
    const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
    const int startId = start.GetProvinceID();
    if (startId <= 0 || startId >= static_cast<int>(provinces.size()))
        return;
    const SThreatBase base = GetThreatBase(*this, amount);
    std::vector<int> distances(provinces.size(), UNREACHED);
    std::vector<std::uint8_t> threatened(countries.size(), 0);
    if (m_Tag.GetIndex() >= 0 && m_Tag.GetIndex() < static_cast<int>(threatened.size()))
        threatened[static_cast<std::size_t>(m_Tag.GetIndex())] = 1;

    // Breadth first; a province reached again by a shorter way is queued
    // again, but a country is threatened only the first time.
    std::vector<int> queue{startId};
    distances[static_cast<std::size_t>(startId)] = 0;
    for (std::size_t next = 0; next < queue.size(); ++next)
    {
        const CProvince* province = provinces[static_cast<std::size_t>(queue[next])];
        const CProvinceTemplate* definition = province != nullptr ? province->GetTemplate() : nullptr;
        if (definition == nullptr)
            continue;
        const int distance = distances[static_cast<std::size_t>(queue[next])];
        for (const SAdjacency& adjacency : definition->GetAdjacencies())
        {
            const int id = adjacency.m_Neighbour;
            const CProvince* neighbour = id > 0 && id < static_cast<int>(provinces.size()) ? provinces[static_cast<std::size_t>(id)] : nullptr;
            if (neighbour == nullptr || neighbour->GetTemplate() == nullptr)
                continue;
            const int walked = distance + neighbour->GetTemplate()->GetSizeClass();
            if (walked >= distances[static_cast<std::size_t>(id)])
                continue;
            const std::int64_t threat = std::max(base.m_Amount - std::int64_t{FADE_PER_DISTANCE} * walked, base.m_Floor);
            const int controller = neighbour->GetController().GetIndex();
            CCountry* other = controller > 0 && controller < static_cast<int>(countries.size()) ? countries[static_cast<std::size_t>(controller)] : nullptr;
            if (other != nullptr && threat > 0 && threatened[static_cast<std::size_t>(controller)] == 0)
            {
                const std::int64_t felt = Product(Product(AfterResistance(threat, *other), factor.GetRaw()),
                                                  GetAlignmentFactor(*this, *other));
                AddThreat(*other, m_Tag, felt);
                threatened[static_cast<std::size_t>(controller)] = 1;
            }
            distances[static_cast<std::size_t>(id)] = walked;
            if (threat > 0)
                queue.push_back(id);
        }
    }
}
