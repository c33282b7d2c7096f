// How a military agent plans air landings: it picks the enemy bases that a
// transport plane reaches from a friendly air base, gathers its paratrooper
// armies at those bases, brings planes to them, loads the armies aboard and
// sends the planes on their drops. The armies' target and staging province
// change only by command, as do loads, moves and the planes' orders.

#include "ai/ai_unit.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/transport_commands.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace air_landings
{
// The start values of the nearest-base, army and plane searches.
constexpr std::int64_t NO_BASE_DISTANCE = 1000000;
constexpr std::int64_t NO_ARMY_SCORE = 1000000;
constexpr std::int64_t NO_PLANE_DISTANCE = 1000000;
// An army that cannot reach the base over safe owner areas scores this much worse.
constexpr std::int64_t UNREACHABLE_BASE_PENALTY = 100000;
// A base of at least this level (raw, a whole level) takes planes that load armies.
constexpr std::int32_t LOADING_BASE_LEVEL = 1000;

std::int64_t Distance(const CProvince& a, const CProvince& b)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetDistance(a.GetProvinceID(), b.GetProvinceID()) : 0;
}

// Where the unit is heading (its AI destination), else where it stands.
CProvince* HeadingOrLocation(const CUnit& unit)
{
    if (COrvAI::GetReadableAIDestination(unit) > 0)
        if (CProvince* destination = CUnit::FindProvince(COrvAI::GetReadableAIDestination(unit)))
            return destination;
    return unit.GetLocation();
}

bool IsInRunningCombat(const CUnit& unit)
{
    return GetUnitOwners().IsCombatActiveForSide(unit);
}

// The province of the plane's home base; null for a carrier's air group.
CProvince* BaseProvince(const CAir& plane)
{
    const CUnitBase* base = plane.GetBase();
    return base != nullptr ? base->GetProvince() : nullptr;
}

bool HasLoadingBase(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetAirBaseBuilding();
    return base != nullptr && base->GetCurrentSize().GetRaw() >= LOADING_BASE_LEVEL;
}

// The country's armies may stage on the holder's ground: it is the country
// itself, its overlord or puppet, or a country fighting beside it that it
// does not count as an enemy.
bool MayStageWith(const CCountry& country, const CCountryTag& holder)
{
    if (!holder.IsValid() || holder.IsRebel())
        return false;
    if (country.IsMasterOrPuppetOf(holder))
        return true;
    const CDiplomacyStatus* status = country.GetRelation(holder.GetIndex());
    return status != nullptr && status->IsFightingWarTogether() && !country.IsEnemy(holder);
}

// The province of the list nearest to the goal; the first of equal ones stays.
CProvince* FindNearest(const std::vector<CProvince*>& provinces, const CProvince& goal)
{
    CProvince* best = nullptr;
    std::int64_t bestDistance = NO_BASE_DISTANCE;
    for (CProvince* province : provinces)
        if (const std::int64_t distance = Distance(*province, goal); distance < bestDistance)
        {
            bestDistance = distance;
            best = province;
        }
    return best;
}

// One drop of the run: the enemy base jumped on and the air base it is
// flown from.
struct SDrop
{
    CProvince* m_Target;
    CProvince* m_Base;
};

// An army's target and staging province as this run leaves them: the
// commands that set them run only after the pass.
struct SArmyParams
{
    const CArmy* m_Army;
    int m_Target;
    int m_Staging;
};

class CAirLandingRun
{
public:
    CAirLandingRun(CAIUnit& agent, const CCountry& country) : m_Agent(agent), m_Country(country) {}

    bool Run();

private:
    void ChooseDrops(std::size_t wanted, std::int64_t range);
    CProvince* FindStagingBase(const CProvince& target) const;
    void AssignArmies();
    CArmy* PickArmy(const CProvince& base) const;
    void SendToBase(CArmy& army, CProvince& base);
    void LoadArmies();
    CAir* FindFreePlane(const CProvince& near) const;
    void Launch();
    CArmy* FindArmyToLoad(const CAir& plane, const CProvince& base) const;
    void Load(CArmy& army, CAir& plane, int mission);

    SArmyParams& Params(const CArmy& army);
    void PostParams(CArmy& army, int target, int staging);
    bool IsFree(const CArmy& army) const;
    static bool Contains(const std::vector<CArmy*>& armies, const CArmy& army);

    CAIUnit& m_Agent;
    const CCountry& m_Country;
    std::vector<SDrop> m_Drops;
    std::vector<CArmy*> m_Chosen;
    std::vector<CArmy*> m_Loaded;
    std::vector<const CAir*> m_UsedPlanes;
    std::vector<SArmyParams> m_Params;
    bool m_Acted = false;
};

bool CAirLandingRun::Run()
{
    const std::size_t wanted = std::min(m_Agent.m_AirTransports.size(), m_Agent.m_Paratroopers.size());
    if (wanted < 1 || CAIUnit::GetTheatre(m_Agent) == nullptr)
        return false;
    const CAir& first = *m_Agent.m_AirTransports.front();
    const std::int64_t range =
        first.GetSubUnits().empty() ? 0 : first.GetSubUnits().front()->GetType().GetStatistic(STAT_DISTANCE).GetRaw();
    ChooseDrops(wanted, range);
    AssignArmies();
    LoadArmies();
    Launch();
    return m_Acted;
}

// The controller's enemy bases, in its order, that a plane reaches from the
// nearest friendly air base; a base listed twice is dropped on once.
void CAirLandingRun::ChooseDrops(std::size_t wanted, std::int64_t range)
{
    for (const COrvAI::SEnemyBase& enemy : m_Agent.GetAI().GetEnemyBases())
    {
        if (m_Drops.size() >= wanted)
            return;
        CProvince* target = CUnit::FindProvince(enemy.m_Province);
        if (target == nullptr || std::any_of(m_Drops.begin(), m_Drops.end(),
                                             [target](const SDrop& drop) { return drop.m_Target == target; }))
            continue;
        CProvince* base = FindStagingBase(*target);
        if (base != nullptr && range >= Distance(*base, *target) * 1000)
            m_Drops.push_back({target, base});
    }
}

// The air base nearest to the target among those of the countries whose
// ground the armies may stage on, each country's list in turn; on the
// offensive another country's bases count only on the continent where the
// agent's unit stands.
CProvince* CAirLandingRun::FindStagingBase(const CProvince& target) const
{
    const CUnit* unit = m_Agent.GetUnit();
    const bool sameContinent = unit == nullptr || unit->GetLocation() == nullptr ||
                               unit->GetLocation()->GetContinent() == target.GetContinent();
    CProvince* best = nullptr;
    std::int64_t bestDistance = NO_BASE_DISTANCE;
    for (const CCountry* holder : CCountryDataBase::GetInstance().GetCountries())
    {
        if (holder == nullptr || !MayStageWith(m_Country, holder->GetTag()))
            continue;
        if (holder != &m_Country && m_Agent.m_Offensive && !sameContinent)
            continue;
        for (CProvince* base : holder->GetAirBases())
            if (const std::int64_t distance = Distance(*base, target); distance < bestDistance)
            {
                bestDistance = distance;
                best = base;
            }
    }
    return best;
}

// Each base draws one army per pass; passes go on while one found an army
// and some army is still unchosen.
void CAirLandingRun::AssignArmies()
{
    if (m_Drops.empty())
        return;
    bool chose = true;
    while (chose && m_Chosen.size() < m_Agent.m_Paratroopers.size())
    {
        chose = false;
        for (const SDrop& drop : m_Drops)
        {
            CArmy* army = PickArmy(*drop.m_Base);
            if (army == nullptr)
                break;
            m_Chosen.push_back(army);
            chose = true;
            SendToBase(*army, *drop.m_Base);
        }
    }
}

// An army already bound for the base or standing there first, else the
// nearest by map distance, those that cannot walk there safely last.
CArmy* CAirLandingRun::PickArmy(const CProvince& base) const
{
    CArmy* best = nullptr;
    std::int64_t bestScore = NO_ARMY_SCORE;
    for (CArmy* army : m_Agent.m_Paratroopers)
    {
        if (!IsFree(*army) || Contains(m_Chosen, *army))
            continue;
        if (HeadingOrLocation(*army) == &base)
            return army;
        const CProvince* location = army->GetLocation();
        if (location == nullptr)
            continue;
        std::int64_t score = Distance(base, *location);
        if (!m_Country.HasAreaPath(*location, base, true))
            score += UNREACHABLE_BASE_PENALTY;
        if (score < bestScore)
        {
            bestScore = score;
            best = army;
        }
    }
    return best;
}

void CAirLandingRun::SendToBase(CArmy& army, CProvince& base)
{
    const SArmyParams params = Params(army);
    if (params.m_Staging != base.GetProvinceID())
        PostParams(army, params.m_Target, base.GetProvinceID());
    CProvince* location = army.GetLocation();
    if (location == nullptr || location == &base)
        return;
    COrvAI& ai = m_Agent.GetAI();
    if (m_Country.HasAreaPath(*location, base, true))
    {
        ai.MoveUnit(&army, base.GetProvinceID(), 0, true, true);
        m_Acted = true;
        return;
    }
    // Cut off from the base by land: to a port of its own area first, else
    // a landing beside the base for the overseas planning.
    if (CProvince* port = FindNearest(location->GetOwnerArea().GetNavalBasePorts(), *location))
    {
        if (port != HeadingOrLocation(army))
        {
            ai.MoveUnit(&army, port->GetProvinceID(), 0, true, true);
            m_Acted = true;
        }
        return;
    }
    if (Params(army).m_Target != 0)
        return;
    if (CProvince* landing = FindNearest(base.GetOwnerArea().GetAirBases(), base))
        PostParams(army, landing->GetProvinceID(), base.GetProvinceID());
}

// Armies standing at a friendly air base that is not their staging base are
// flown there by the nearest empty plane, which is first brought to them.
void CAirLandingRun::LoadArmies()
{
    COrvAI& ai = m_Agent.GetAI();
    for (CArmy* army : m_Agent.m_Paratroopers)
    {
        CProvince* position = HeadingOrLocation(*army);
        const CProvince* location = army->GetLocation();
        if (!IsFree(*army) || position == nullptr || location == nullptr || !HasLoadingBase(*position) ||
            !MayStageWith(m_Country, position->GetController()))
            continue;
        CAir* plane = FindFreePlane(*location);
        if (plane == nullptr)
            continue;
        m_UsedPlanes.push_back(plane);
        if (BaseProvince(*plane) != position)
        {
            ai.OrderUnit(position->GetProvinceID(), TOKEN_rebase_air, *plane);
            m_Acted = true;
            continue;
        }
        // A staging base of none gives the flight no goal.
        const int staging = Params(*army).m_Staging;
        if (staging > 0 && staging != position->GetProvinceID() && position == location &&
            plane->CanParadropArmy(*army))
            Load(*army, *plane, staging);
    }
}

CAir* CAirLandingRun::FindFreePlane(const CProvince& near) const
{
    CAir* best = nullptr;
    std::int64_t bestDistance = NO_PLANE_DISTANCE;
    for (CAir* plane : m_Agent.m_AirTransports)
    {
        const CProvince* base = BaseProvince(*plane);
        if (base == nullptr || !plane->GetCarriedUnits().empty() ||
            std::find(m_UsedPlanes.begin(), m_UsedPlanes.end(), plane) != m_UsedPlanes.end())
            continue;
        if (const std::int64_t distance = Distance(*base, near); distance < bestDistance)
        {
            bestDistance = distance;
            best = plane;
        }
    }
    return best;
}

// The idle planes at each drop's base take off against enemy-held targets:
// an empty one with an army standing there, a loaded one at once.
void CAirLandingRun::Launch()
{
    for (const SDrop& drop : m_Drops)
    {
        const CCountryTag& holder = drop.m_Target->GetController();
        if (!holder.IsValid() || holder == m_Country.GetTag() || !m_Country.IsAtWarWith(holder, drop.m_Target))
            continue;
        const int target = drop.m_Target->GetProvinceID();
        for (CAir* plane : m_Agent.m_AirTransports)
        {
            const int order = plane->GetOrder().GetType();
            if (BaseProvince(*plane) != drop.m_Base || COrvAI::GetReadableAIDestination(*plane) != 0 ||
                (order != TOKEN_none && order != TOKEN_support_attack && order != TOKEN_carrier_protection))
                continue;
            if (plane->GetCarriedUnits().empty())
            {
                if (CArmy* army = FindArmyToLoad(*plane, *drop.m_Base))
                    Load(*army, *plane, target);
            }
            else if (order == TOKEN_none && !plane->IsInCombat() && plane->IsAtBase())
            {
                m_Agent.GetAI().OrderUnit(target, TOKEN_paradrop_mission, *plane);
                m_Acted = true;
            }
        }
    }
}

CArmy* CAirLandingRun::FindArmyToLoad(const CAir& plane, const CProvince& base) const
{
    for (CArmy* army : m_Agent.m_Paratroopers)
        if (army->GetLocation() == &base && IsFree(*army) && !Contains(m_Loaded, *army) &&
            plane.CanParadropArmy(*army))
            return army;
    return nullptr;
}

// The load runs before the order: both commands run in the order posted.
void CAirLandingRun::Load(CArmy& army, CAir& plane, int mission)
{
    m_Agent.PostCommand(std::make_unique<CLoadOnPlaneCommand>(army, plane));
    m_Loaded.push_back(&army);
    m_Agent.GetAI().OrderUnit(mission, TOKEN_paradrop_mission, plane);
    m_Acted = true;
}

SArmyParams& CAirLandingRun::Params(const CArmy& army)
{
    const auto found = std::find_if(m_Params.begin(), m_Params.end(),
                                    [&army](const SArmyParams& params) { return params.m_Army == &army; });
    if (found != m_Params.end())
        return *found;
    m_Params.push_back({&army, army.GetTargetProvince(), army.GetStagingProvince()});
    return m_Params.back();
}

void CAirLandingRun::PostParams(CArmy& army, int target, int staging)
{
    SArmyParams& params = Params(army);
    params.m_Target = target;
    params.m_Staging = staging;
    m_Agent.PostCommand(std::make_unique<CSetAIParamCommand>(army, target, staging));
    m_Acted = true;
}

// Not aboard a ship or plane and not held by a running combat.
bool CAirLandingRun::IsFree(const CArmy& army) const
{
    return !army.IsCarried() && !IsInRunningCombat(army);
}

bool CAirLandingRun::Contains(const std::vector<CArmy*>& armies, const CArmy& army)
{
    return std::find(armies.begin(), armies.end(), &army) != armies.end();
}
} // namespace air_landings

bool CAIUnit::PlanAirLandings()
{
    const CCountry* country = GetCountry();
    return country != nullptr && air_landings::CAirLandingRun(*this, *country).Run();
}
