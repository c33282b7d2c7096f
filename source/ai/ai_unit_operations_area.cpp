// The operations area of the headquarters at the top of a command chain: a
// theatre headquarters without a theatre adopts a free one of its country;
// any other picks the stretch of front its plan leads to, takes a share of
// it by the divisions it commands, adds the fronts beside the areas its own
// divisions hold, and sends the area as a command. The front data of the
// whole agent tree follows at once. Also the replanning a changed plan asks
// of the agent of its unit, on the machine of the unit's owner.

#include "ai/ai_unit.h"

#include "ai/ai_events.h"
#include "ai/ai_own_call.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "map/area_border.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "unitcommands/plan_commands.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace operations_area
{
constexpr double NO_TARGET_COST = 1000000.0;
constexpr int NO_DISTANCE = 1000000;
// An objective's record is taken on fallback within this reach of it, when
// it faces a small hostile area.
constexpr int OBJECTIVE_REACH = 600;
constexpr int SMALL_AREA_PROVINCES = 5;
// A negative power leaves the plan's power as it is.
const CFixedPoint UNCHANGED_POWER = CFixedPoint::FromRaw(-1000);

// A front of a theatre of the country or of one on its side.
struct SFrontRecord
{
    const CTheatre* m_Theatre = nullptr;
    const CAreaBorder* m_Front = nullptr;
};

// What the target search found.
struct STarget
{
    CProvince* m_Province = nullptr;
    const SFrontRecord* m_Record = nullptr;
    std::vector<const SFrontRecord*> m_Touched;
};

// The agent of the highest unit of the chain that has one.
const CAIAgent* FindTopAgent(const CUnit& unit)
{
    const CAIAgent* top = nullptr;
    for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
        if (up->GetAIAgent() != nullptr)
            top = up->GetAIAgent();
    return top;
}

bool IsPartner(const CCountry& country, const CCountryTag& tag)
{
    return country.IsWarPartnerOf(tag);
}

// Whether the test holds for a land neighbour in play of a real area.
template <typename F>
bool AnyAreaNeighbour(const CProvince& province, F test)
{
    bool found = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        found = found || (neighbour.GetOwnerArea().IsValid() && test(neighbour));
    });
    return found;
}

// The fronts of the theatres of the country and of the countries on its
// side, in the order of the country list.
std::vector<SFrontRecord> GatherFrontRecords(const CCountry& country)
{
    std::vector<SFrontRecord> records;
    for (const CCountry* other : CCountryDataBase::GetInstance().GetCountries())
    {
        if (other == nullptr || (other != &country && !IsPartner(country, other->GetTag())))
            continue;
        for (const std::unique_ptr<CTheatre>& theatre : other->GetAIStrategy().GetTheatres())
            for (const std::unique_ptr<CAreaBorder>& front : theatre->GetFronts())
                records.push_back({theatre.get(), front.get()});
    }
    return records;
}

// The first path province held by someone off the country's side, or the
// last one when it faces such a holder.
CProvince* FindPathTarget(const CCountry& country, const std::vector<int>& path)
{
    for (std::size_t index = 0; index < path.size(); ++index)
    {
        CProvince* province = CUnit::FindProvince(path[index]);
        if (province == nullptr)
            continue;
        if (index + 1 < path.size())
        {
            if (!IsPartner(country, province->GetController()))
                return province;
            continue;
        }
        if (AnyAreaNeighbour(*province,
                             [&](const CProvince& next) { return !IsPartner(country, next.GetController()); }))
            return province;
    }
    return nullptr;
}

// The cost of reaching the objective from a front province: its distance,
// a tenth of it on the theatre where the headquarters stands, and a tenth
// again in or beside the headquarters' area.
double GetFrontCost(const CMap& map, const CProvince& objective, const CProvince& front, const SFrontRecord& record,
                    const CProvince* location)
{
    double cost = map.GetDistance(objective.GetProvinceID(), front.GetProvinceID()) + 10;
    if (location == nullptr)
        return cost;
    if (!location->GetTheatre().IsNull() && record.m_Theatre->GetId() == location->GetTheatre())
        cost *= 0.1;
    const COwnerArea& home = location->GetOwnerArea();
    if (home.IsValid() && (&front.GetOwnerArea() == &home || home.IsNeighbourOf(front.GetOwnerArea())))
        cost *= 0.1;
    return cost;
}

// The cheapest front province facing the holder of an objective off the
// country's friends; every record that faces one is touched.
void FindObjectiveTarget(const CCountry& country, const CUnit& unit, const std::vector<SFrontRecord>& records,
                         STarget& target)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    double best = NO_TARGET_COST;
    for (const CObjective& objective : unit.GetPlan().GetObjectives())
    {
        const CProvince* aim = CUnit::FindProvince(objective.GetProvince());
        if (aim == nullptr || country.IsFriend(aim->GetController(), true))
            continue;
        const CCountryTag& holder = aim->GetController();
        const bool hostile = IsHostileHolder(country, holder, aim);
        const auto faces = [&](const CProvince& next) {
            return next.GetController() == holder ||
                   (hostile && IsHostileHolder(country, next.GetController(), &next));
        };
        for (const SFrontRecord& record : records)
            for (CProvince* front : record.m_Front->GetProvinces())
            {
                if (!AnyAreaNeighbour(*front, faces))
                    continue;
                if (std::find(target.m_Touched.begin(), target.m_Touched.end(), &record) == target.m_Touched.end())
                    target.m_Touched.push_back(&record);
                const double cost = GetFrontCost(*map, *aim, *front, record, unit.GetLocation());
                if (cost < best)
                {
                    best = cost;
                    target.m_Province = front;
                    target.m_Record = &record;
                }
            }
    }
}

const SFrontRecord* FindRecordHolding(const std::vector<SFrontRecord>& records, const CProvince& province)
{
    for (const SFrontRecord& record : records)
        if (record.m_Front->Contains(province))
            return &record;
    return nullptr;
}

// The divisions of the country: its land units without units below.
template <typename F>
void ForEachDivision(const CCountry& country, F visit)
{
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (unit->IsLand() && unit->GetChildren().empty() &&
            unit->GetOwner().GetIndex() == country.GetTag().GetIndex())
            visit(*unit);
}

int CountSubtreeDivisions(const CUnit& unit)
{
    if (!unit.IsLand())
        return 0;
    if (unit.GetChildren().empty())
        return 1;
    int count = 0;
    for (const CUnit* child : unit.GetChildren())
        count += CountSubtreeDivisions(*child);
    return count;
}

int CountOwnDivisions(const CUnit& unit)
{
    int count = unit.IsLand() && unit.GetLevel() >= LEVEL_DIVISION ? 1 : 0;
    for (const CUnit* child : unit.GetChildren())
        count += CountSubtreeDivisions(*child);
    return count;
}

// How many provinces of the record the agent's own divisions take: its
// share of the divisions that stand on the record, at least one, never more
// than its divisions.
int GetShare(int own, int others, int recordProvinces)
{
    const double perProvince = static_cast<double>(own + others) / std::max(recordProvinces, 1);
    int share = 1;
    if (perProvince > 0.0)
        share = std::max(1, static_cast<int>(std::lround(own / perProvince)));
    return std::min(share, own);
}

// The target, then the record provinces nearest to it, up to the share.
void TakeNearestOfRecord(std::vector<CProvince*>& area, CProvince& target, const CAreaBorder& front, int share)
{
    area.clear();
    area.push_back(&target);
    const CMap* map = CMap::GetInstance();
    while (map != nullptr && static_cast<int>(area.size()) < share)
    {
        CProvince* nearest = nullptr;
        int best = NO_DISTANCE;
        for (CProvince* province : front.GetProvinces())
            if (const int distance = map->GetDistance(province->GetProvinceID(), target.GetProvinceID());
                distance < best && std::find(area.begin(), area.end(), province) == area.end())
            {
                best = distance;
                nearest = province;
            }
        if (nearest == nullptr)
            break;
        area.push_back(nearest);
    }
}

// Own ground or a partner's, off the target's area, where the agent's own
// divisions stand.
std::vector<const COwnerArea*> FindHeldAreas(const CAIUnit& agent, const CCountry& country, const CProvince& target,
                                             const SFrontRecord& record, int& others)
{
    std::vector<const COwnerArea*> areas;
    others = 0;
    ForEachDivision(country, [&](const CUnit& division) {
        if (FindTopAgent(division) != &agent)
        {
            const CProvince* position = CAIUnit::GetPosition(division);
            if (position != nullptr && record.m_Front->Contains(*position))
                ++others;
            return;
        }
        const CProvince* location = division.GetLocation();
        if (location == nullptr)
            return;
        const COwnerArea& area = location->GetOwnerArea();
        const CCountryTag holder = area.GetOwnerTag();
        if (area.IsValid() && &area != &target.GetOwnerArea() && !holder.IsRebel() && IsPartner(country, holder) &&
            std::find(areas.begin(), areas.end(), &area) == areas.end())
            areas.push_back(&area);
    });
    return areas;
}

// Whether the agent's divisions heading for or standing in the area are at
// least as many as everyone else's.
bool LeadsInArea(const CAIUnit& agent, const CCountry& country, const COwnerArea& area)
{
    int own = 0;
    int others = 0;
    ForEachDivision(country, [&](const CUnit& division) {
        const CProvince* position = CAIUnit::GetPosition(division);
        if (position != nullptr && &position->GetOwnerArea() == &area)
            ++(FindTopAgent(division) == &agent ? own : others);
    });
    return own >= others;
}

// A province of the record that has a hostile neighbour in a small area.
bool FacesSmallHostileArea(const CCountry& country, const CProvince& province)
{
    return AnyAreaNeighbour(province, [&](const CProvince& next) {
        return IsHostileHolder(country, next.GetController(), &next) &&
               next.GetOwnerArea().GetProvinceCount() < SMALL_AREA_PROVINCES;
    });
}

// On fallback, a record against a country fought there is taken when it
// reaches into an objective's area near the objective and faces a small
// hostile area there.
bool IsTakenForObjective(const CCountry& country, const CMap& map, const SFrontRecord& record,
                         const CProvince& objective)
{
    const CAreaBorder& front = *record.m_Front;
    if (front.GetProvinces().empty() ||
        !IsHostileHolder(country, front.GetLocalEnemy(), front.GetProvinces().front()))
        return false;
    for (const CProvince* province : front.GetProvinces())
        if (&province->GetOwnerArea() == &objective.GetOwnerArea() &&
            map.GetDistance(province->GetProvinceID(), objective.GetProvinceID()) <= OBJECTIVE_REACH &&
            FacesSmallHostileArea(country, *province))
            return true;
    return false;
}

// The agents of the controller already run the theatre: one bound to it
// without a unit or with a theatre headquarters.
bool IsTheatreRun(const CAIUnit& agent, const CTheatre& theatre)
{
    for (const CList<CAIAgent*>::CNode* node = agent.GetAI().GetUnitAgents().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        const auto* other = node->IsRemoved() ? nullptr : dynamic_cast<const CAIUnit*>(node->GetValue());
        if (other != nullptr && !other->GetTheatreId().IsNull() && other->GetTheatreId() == theatre.GetId() &&
            (other->GetUnit() == nullptr || other->GetUnit()->GetLevel() == LEVEL_THEATRE))
            return true;
    }
    return false;
}

// The first theatre of the country that no agent runs and whose
// headquarters is the agent's unit: the agent binds to it and plans it.
bool AdoptFreeTheatre(CAIUnit& agent, CCountry& country)
{
    CUnit& unit = *agent.GetUnit();
    for (const std::unique_ptr<CTheatre>& theatre : country.GetAIStrategy().GetTheatres())
    {
        if (IsTheatreRun(agent, *theatre) || theatre->GetUnit() != &unit)
            continue;
        agent.SetTheatreId(theatre->GetId());
        CAIUnit::PlanTheatre(agent, theatre.get());
        agent.PostCommand(std::make_unique<CSetPlanAttributesCommand>(unit, STANCE_PREPARE, SUPPORT_STANCE_PREPARE,
                                                                      SUPPORT_STANCE_PREPARE, UNCHANGED_POWER,
                                                                      UNCHANGED_POWER));
        return true;
    }
    return false;
}

// Posts the area, then refreshes the objective copy and the tree.
void SendOperationsArea(CAIUnit& agent, const std::vector<CProvince*>& area)
{
    agent.PostOperationsArea(area);
    CAIUnit::CopyObjectives(agent);
    agent.ReplanTree();
}

void TakeFrontShare(CAIUnit& agent, const CCountry& country, CProvince& target, const SFrontRecord& record,
                    const std::vector<const SFrontRecord*>& touched)
{
    int others = 0;
    const std::vector<const COwnerArea*> held = FindHeldAreas(agent, country, target, record, others);
    const int own = CountOwnDivisions(*agent.GetUnit());
    const int share = GetShare(own, others, static_cast<int>(record.m_Front->GetProvinces().size()));
    std::vector<CProvince*>& area = agent.m_OperationsArea;
    TakeNearestOfRecord(area, target, *record.m_Front, share);
    for (const COwnerArea* ground : held)
    {
        if (!LeadsInArea(agent, country, *ground))
            continue;
        for (const SFrontRecord* other : touched)
            if (other != &record)
                for (CProvince* province : other->m_Front->GetProvinces())
                    if (&province->GetOwnerArea() == ground)
                        area.push_back(province);
    }
    SendOperationsArea(agent, area);
}

// No target: the fronts near the objectives on the country's side that face
// small hostile areas, posted when there is an area to set or to clear.
bool PlanWithoutTarget(CAIUnit& agent, const CCountry& country, const std::vector<SFrontRecord>& records)
{
    const CUnit& unit = *agent.GetUnit();
    const CMap* map = CMap::GetInstance();
    std::vector<CProvince*>& area = agent.m_OperationsArea;
    area.clear();
    if (map != nullptr)
        for (const CObjective& objective : unit.GetPlan().GetObjectives())
        {
            const CProvince* aim = CUnit::FindProvince(objective.GetProvince());
            const CCountryTag holder = aim != nullptr ? aim->GetController() : CCountryTag();
            if (aim == nullptr || !holder.IsValid() || holder.IsRebel() || !IsPartner(country, holder))
                continue;
            for (const SFrontRecord& record : records)
                if (IsTakenForObjective(country, *map, record, *aim))
                    area.insert(area.end(), record.m_Front->GetProvinces().begin(),
                                record.m_Front->GetProvinces().end());
        }
    // The plan as it stands: the commands posted here have not run yet.
    const bool hadArea = !unit.GetPlan().GetOpsArea().empty();
    bool posted = false;
    if (hadArea || !area.empty())
    {
        SendOperationsArea(agent, area);
        posted = true;
    }
    // Commands run in order: a headquarters that had an area ends with none.
    area.clear();
    if (hadArea)
        SendOperationsArea(agent, area);
    return posted;
}
} // namespace operations_area

bool CAIUnit::PlanOperationsArea()
{
    if (m_Unit == nullptr)
        return false;
    m_AI->RemoveAgentsUnder(*m_Unit);
    CCountry* country = GetCountry();
    if (country == nullptr || operations_area::FindTopAgent(*m_Unit) != this)
        return false;
    // A theatre headquarters plans only the theatre it adopts.
    if (m_Unit->GetLevel() == LEVEL_THEATRE)
        return m_Unit->GetLocation() != nullptr && operations_area::AdoptFreeTheatre(*this, *country);
    const std::vector<operations_area::SFrontRecord> records = operations_area::GatherFrontRecords(*country);
    operations_area::STarget target;
    target.m_Province = operations_area::FindPathTarget(*country, m_Unit->GetPlan().GetPath());
    if (target.m_Province != nullptr)
        target.m_Record = operations_area::FindRecordHolding(records, *target.m_Province);
    else
        operations_area::FindObjectiveTarget(*country, *m_Unit, records, target);
    if (target.m_Province == nullptr || target.m_Record == nullptr)
        return operations_area::PlanWithoutTarget(*this, *country, records);
    operations_area::TakeFrontShare(*this, *country, *target.m_Province, *target.m_Record, target.m_Touched);
    return true;
}

void CAIUnit::ReplanTree()
{
    RefreshFrontData(*this);
    UpdateCommandLevel(true);
    for (const CList<CAIAgent*>::CNode* node = GetChildren().GetHead(); node != nullptr; node = node->GetNext())
        if (auto* child = node->IsRemoved() ? nullptr : dynamic_cast<CAIUnit*>(node->GetValue()))
            child->ReplanTree();
    UpdatePlanAxis();
}

void ReplanAIUnitPlan(CUnit& unit, bool theatreStep)
{
    CAIAgent* root = nullptr;
    for (CUnit* up = &unit; up != nullptr; up = up->GetParent())
        if (up->GetAIAgent() != nullptr)
            root = up->GetAIAgent();
    auto* agent = root == unit.GetAIAgent() ? dynamic_cast<CAIUnit*>(root) : nullptr;
    if (agent == nullptr)
        return;
    const CAIOwnCall call(agent->GetAI());
    agent->PlanOperationsArea();
    if (theatreStep && unit.GetLevel() == LEVEL_THEATRE && agent->GetUnit() != nullptr)
        CAIUnit::PlanTheatre(*agent, CAIUnit::GetTheatre(*agent));
}
