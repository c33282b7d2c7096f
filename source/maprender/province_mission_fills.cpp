// The map modes of the missions: the air mode's intercept and superiority
// areas, the naval mode's undeclared wars, patrols, escorts and raids, and
// the colours of the order views while an order takes its target. The
// viewer and the colour helpers the fills share live here too.

#include "maprender/province_manager.h"

#include "application/graphical_province.h"
#include "ai/ai_strategy.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maprender/map_mode_viewer.h"
#include "orders/air_combat_orders.h"
#include "orders/air_order.h"
#include "orders/convoy_orders.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Mark takes this value as the sign that a half of a province is still free. A fill that uses Mark
// therefore has to reset both halves to it first, and no mission colour may equal it.
constexpr std::uint32_t NEUTRAL = 0x80808080;
constexpr std::uint32_t INTERCEPT = 0x8058ff58;
constexpr std::uint32_t SUPERIORITY = 0x80ff5858;
constexpr std::uint32_t UNDECLARED_WAR = 0x80ffd240;
constexpr std::uint32_t PATROL = 0x8040ff40;
constexpr std::uint32_t RAID = 0x80ff4040;
// These three are compared with the result of COrder::GetOrderIndex, so they have to change
// together with that numbering.
constexpr int PATROL_ORDER = 6;
constexpr int ESCORT_ORDER = 9;
constexpr int RAID_ORDER = 10;
// GetStrengthShade reaches full brightness at this total; anything larger looks the same.
constexpr double STRENGTH_CAP = 500.0;

// While this is null, GetCountryTheatres reads the theatres from the country's own strategy.
FCountryTheatres g_TheatreSource = nullptr;

// The one colour written, the other taken too while it is still neutral.
void Mark(CGraphicalProvince& entry, bool primary, std::uint32_t colour)
{
    // References, not copies: the writes below have to land in the province entry itself.
    std::uint32_t& written = primary ? entry.m_PrimaryColor : entry.m_SecondaryColor;
    std::uint32_t& other = primary ? entry.m_SecondaryColor : entry.m_PrimaryColor;
    written = colour;
    // The result does not depend on the order of the marks. On a neutral province an intercept
    // mark turns both halves green and a later superiority mark turns the secondary red; the other
    // way round, both turn red first and the primary then turns green. A half that already holds
    // another colour, such as an undeclared war, is left alone.
    if (other == NEUTRAL)
        other = colour;
}

} // namespace

// Without a game state or a valid local tag the caller gets a default viewer. The fills test
// m_Country before they read any units, so they stop there with a neutral map.
SMapViewer SMapViewer::FindLocal()
{
    SMapViewer viewer;
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr || !state->GetLocalTag().IsValid())
        return viewer;
    viewer.m_Tag = state->GetLocalTag();
    viewer.m_Index = viewer.m_Tag.GetIndex();
    viewer.m_Country = viewer.m_Tag.GetCountry();
    return viewer;
}

// A viewer without a valid tag has no index to ask with and counts as having no intelligence.
int SMapViewer::GetIntelLevel(const CProvince& province) const
{
    return m_Tag.IsValid() ? province.GetIntelLevel(m_Index) : 0;
}

// Three steps: 0 for an entry with no map province or one out of play, 1 from intelligence level 2
// upwards, and 0.5 for everything in between, including an entry without a game province.
float SMapViewer::GetVisibility(const CGraphicalProvince& entry) const
{
    if (entry.m_pMapProvince == nullptr || !entry.m_pMapProvince->IsInPlay())
        return 0.0f;
    return entry.m_pProvince != nullptr && GetIntelLevel(*entry.m_pProvince) >= 2 ? 1.0f : 0.5f;
}

// Each channel is capped at 1 after scaling, so (0.5, 0.8, 0.2) with factor 1.5 becomes (0.75,
// 1.0, 0.3). There is no lower bound: the factor is expected not to be negative. The alpha is
// fixed at 1.
std::uint32_t ScaledColour(float r, float g, float b, float f)
{
    return CColor(std::min(r * f, 1.0f), std::min(g * f, 1.0f), std::min(b * f, 1.0f), 1.0f).ToARGB();
}

// Unlike the overload with three channels, this one keeps the alpha of the given colour, and the
// factor does not touch it.
std::uint32_t ScaledColour(const CColor& colour, float f)
{
    return CColor(std::min(colour.m_R * f, 1.0f), std::min(colour.m_G * f, 1.0f), std::min(colour.m_B * f, 1.0f),
                  colour.m_A)
        .ToARGB();
}

void SetBothColours(CGraphicalProvince& entry, std::uint32_t colour)
{
    entry.m_PrimaryColor = colour;
    entry.m_SecondaryColor = colour;
}

// Both ends belong to the result: on the route 4, 7, 9, 12 a stretch from 7 to 12 gives 7, 9, 12.
// A start that is not on the route gives an empty list.
std::vector<int> GetEscortedStretch(const std::vector<int>& route, int start, int end)
{
    const auto first = std::find(route.begin(), route.end(), start);
    if (first == route.end())
        return {};
    // The search for the end begins at the start, so an equal start and end give one province. An
    // end that lies before the start or is missing from the route gives everything from the start
    // to the route's last province.
    auto last = std::find(first, route.end(), end);
    // The range constructor leaves out its second iterator, so a found end is stepped past to be
    // included. The route's own end must not be stepped past.
    if (last != route.end())
        ++last;
    return std::vector<int>(first, last);
}

// Maps 0 to 0.5 and the cap or more to 1, so that weak provinces stay visible: a total of 250
// gives 250 / 500 * 0.5 + 0.5 = 0.75.
float GetStrengthShade(double total)
{
    return static_cast<float>(std::min(total, STRENGTH_CAP) / STRENGTH_CAP * 0.5 + 0.5);
}

// Replaces the source for all later calls; passing null brings back the reading of the strategy.
void SetCountryTheatreSource(FCountryTheatres source)
{
    g_TheatreSource = source;
}

// The pointers are borrowed: in the strategy case the theatres stay owned by the country's AI
// strategy, so a caller must not delete them or keep them longer than their owner does.
std::vector<const CTheatre*> GetCountryTheatres(const CCountryTag& country)
{
    std::vector<const CTheatre*> theatres;
    // A set source has the last word. If it adds nothing, the list stays empty and the strategy is
    // not asked.
    if (g_TheatreSource != nullptr)
    {
        g_TheatreSource(country, theatres);
        return theatres;
    }
    // Without a source of its own the map reads the country's strategy.
    if (const CCountry* owner = country.IsValid() ? country.GetCountry() : nullptr)
        for (const std::unique_ptr<CTheatre>& theatre : owner->GetAIStrategy().GetTheatres())
            theatres.push_back(theatre.get());
    return theatres;
}

void CProvinceManager::FillAirMapMode()
{
    // Slot 0 is skipped, as id 0 stands for no province. The reset comes before the viewer test,
    // so that old marks vanish even when there is no country to show.
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
        if (m_Provinces[i] != nullptr)
            SetBothColours(*m_Provinces[i], NEUTRAL);
    const SMapViewer viewer = SMapViewer::FindLocal();
    if (viewer.m_Country == nullptr)
        return;
    for (const std::unique_ptr<CUnit>& unit : viewer.m_Country->GetUnits().GetUnits())
    {
        // A unit whose order is no air order yields null here, and a dynamic_cast of null gives
        // null again, so the next cast needs no test of its own.
        const auto* order = dynamic_cast<const CAirOrder*>(&unit->GetOrder());
        const bool intercept = dynamic_cast<const CAirInterceptOrder*>(order) != nullptr;
        if (order == nullptr || (!intercept && dynamic_cast<const CAirPatrol*>(order) == nullptr))
            continue;
        for (const CProvince* target : order->GetTargets())
        {
            if (target == nullptr || !order->IsValidTarget(*target))
                continue;
            // A negative id turns into a huge unsigned number and fails the range test below.
            const auto id = static_cast<std::size_t>(target->GetProvinceID());
            if (id == 0 || id >= m_Provinces.size() || m_Provinces[id] == nullptr)
                continue;
            // Intercept owns the primary half and superiority the secondary, so a province with
            // both missions shows both colours.
            Mark(*m_Provinces[id], intercept, intercept ? INTERCEPT : SUPERIORITY);
        }
    }
}

void CProvinceManager::FillNavalMapMode()
{
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
        if (m_Provinces[i] != nullptr)
            SetBothColours(*m_Provinces[i], NEUTRAL);
    const SMapViewer viewer = SMapViewer::FindLocal();
    if (viewer.m_Country == nullptr)
        return;
    // Gives null for an id of 0 or less, one past the table, or an empty slot, so callers need
    // just one test.
    const auto entryOf = [this](int id) -> CGraphicalProvince* {
        return id > 0 && static_cast<std::size_t>(id) < m_Provinces.size() ? m_Provinces[static_cast<std::size_t>(id)]
                                                                          : nullptr;
    };
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const int countries = state != nullptr ? static_cast<int>(state->GetCountries().size()) : 0;
    // Neighbouring relations can point to the same war, which is then painted once. A repeat
    // further on is not caught, but it merely writes the same colour again.
    const CUndeclaredWar* previous = nullptr;
    for (int index = 0; index < countries; ++index)
    {
        const CDiplomacyStatus* relation = viewer.m_Country->GetRelation(index);
        const CUndeclaredWar* war = relation != nullptr ? relation->GetUndeclaredWar() : nullptr;
        if (war == nullptr || war == previous)
            continue;
        previous = war;
        for (const int id : war->GetProvinces())
            if (CGraphicalProvince* entry = entryOf(id))
                SetBothColours(*entry, UNDECLARED_WAR);
    }
    // The missions are marked after the wars. Mark changes just its own half there, so a patrol in
    // a war area leaves the war colour in the secondary half.
    for (const std::unique_ptr<CUnit>& unit : viewer.m_Country->GetUnits().GetUnits())
    {
        const COrder& order = unit->GetOrder();
        const int kind = COrder::GetOrderIndex(order.GetType());
        std::vector<int> area;
        if (kind == PATROL_ORDER || kind == RAID_ORDER)
        {
            const CProvince* centre = order.GetTargetProvince();
            if (centre == nullptr || centre->GetTemplate() == nullptr)
                continue;
            // The target itself joins the area without the sea and canal tests that its neighbours
            // have to pass.
            area.push_back(centre->GetProvinceID());
            for (const SAdjacency& adjacency : centre->GetTemplate()->GetAdjacencies())
            {
                // Ids come from the map's data: one without a province is passed over.
                const CGraphicalProvince* neighbour = entryOf(adjacency.m_Neighbour);
                if (neighbour == nullptr || neighbour->m_pMapProvince == nullptr || !neighbour->m_pMapProvince->IsSea())
                    continue;
                // A canal closed to the viewer's country is left out of the area, although it is
                // adjacent.
                if (neighbour->m_pProvince != nullptr && neighbour->m_pProvince->IsCanalClosedFor(viewer.m_Tag))
                    continue;
                area.push_back(adjacency.m_Neighbour);
            }
        }
        else if (kind == ESCORT_ORDER)
        {
            // The order's number alone does not prove its class, and the id may belong to no
            // convoy. Both casts give null in such a case and the order is passed over.
            const auto* escort = dynamic_cast<const CConvoyEscortOrder*>(&order);
            const auto* convoy = escort != nullptr ? dynamic_cast<const CConvoy*>(
                                                         CIdRegistry::GetInstance().FindById(escort->GetConvoyId()))
                                                   : nullptr;
            if (convoy == nullptr || escort->GetStretchStart() == nullptr || escort->GetStretchEnd() == nullptr)
                continue;
            area = GetEscortedStretch(convoy->GetRoute(), escort->GetStretchStart()->GetProvinceID(),
                                      escort->GetStretchEnd()->GetProvinceID());
        }
        // Raids take the secondary half, patrols and escorts the primary, so a raid and a patrol
        // in one province can both be seen.
        for (const int id : area)
            if (CGraphicalProvince* entry = entryOf(id))
                Mark(*entry, kind != RAID_ORDER, kind == RAID_ORDER ? RAID : PATROL);
    }
}

// Works in two passes: first every province is coloured by whether the order accepts it, then the
// chosen targets are painted on top. The passes cannot be swapped, since the first overwrites both
// halves.
void CProvinceManager::FillOrderTargetMapMode(const CUnit& unit, const COrder& order)
{
    static const CColor GREY(0.4f, 0.4f, 0.4f, 1.0f);
    static const CColor HOSTILE(0.7f, 0.4f, 0.4f, 1.0f);
    static const CColor FRIENDLY(0.4f, 0.7f, 0.4f, 1.0f);
    static const std::uint32_t CHOSEN = CColor(0.5f, 0.8f, 0.8f, 1.0f).ToARGB();
    static const std::uint32_t INVALID = CColor(1.0f, 0.0f, 0.0f, 1.0f).ToARGB();
    static const std::uint32_t CLEAR = CColor(0.0f, 0.0f, 0.0f, 0.0f).ToARGB();
    // The air orders keep a list of chosen targets; any other order has its
    // one target province.
    const auto* air = dynamic_cast<const CAirOrder*>(&order);
    const auto accepts = [air, &order](const CProvince& province) {
        return air != nullptr ? air->IsValidTarget(province) : order.TargetsProvince(province);
    };
    const CCountry* owner = unit.GetOwner().IsValid() ? unit.GetOwner().GetCountry() : nullptr;
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        // Entries without a game province keep the colours they had.
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        if (!accepts(province))
        {
            SetBothColours(*entry, CLEAR);
            continue;
        }
        const bool sea = entry->m_pMapProvince != nullptr && entry->m_pMapProvince->IsSea();
        const CDiplomacyStatus* relation =
            owner != nullptr ? owner->GetRelation(province.GetController().GetIndex()) : nullptr;
        CColor colour = GREY;
        // Sea and the unit owner's own provinces come before the war test. What is neither, and
        // not at war with the owner, stays grey.
        if (sea || province.GetController() == unit.GetOwner())
            colour = FRIENDLY;
        else if (relation != nullptr && relation->HasWar())
            colour = HOSTILE;
        // The base colours are lifted by 0.2, so friendly (0.4, 0.7, 0.4) is drawn as (0.6, 0.9,
        // 0.6). The largest base channel is 0.7, which is why no cap is needed; a new base colour
        // above 0.8 would need one.
        SetBothColours(*entry, CColor(colour.m_R + 0.2f, colour.m_G + 0.2f, colour.m_B + 0.2f, 1.0f).ToARGB());
    }
    std::vector<const CProvince*> chosen;
    if (air != nullptr)
        chosen.assign(air->GetTargets().begin(), air->GetTargets().end());
    else if (order.GetTargetProvince() != nullptr)
        chosen.push_back(order.GetTargetProvince());
    for (const CProvince* province : chosen)
    {
        // A null target gets id 0 and is skipped by the next test, so the dereference further down
        // is not reached with null.
        const auto id = province != nullptr ? static_cast<std::size_t>(province->GetProvinceID()) : 0;
        if (id == 0 || id >= m_Provinces.size() || m_Provinces[id] == nullptr)
            continue;
        // A target that was chosen earlier but is no longer accepted turns red instead of
        // vanishing.
        SetBothColours(*m_Provinces[id], accepts(*province) ? CHOSEN : INVALID);
    }
}
