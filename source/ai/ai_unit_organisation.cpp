// How a military agent keeps the command tree below its unit in shape: its
// unit's level fits its task, every division is under a corps, every corps
// under an army, every army under an army group, each within radio reach of
// its headquarters and no headquarters with more than five direct
// subordinates. Missing headquarters are borrowed from the country's other
// agents or made. Every change leaves as a posted command; the pending
// children counts let the later steps of a pass see what it already posted.

#include "ai/ai_unit.h"

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "commands/create_unit_command.h"
#include "country/country.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "rules/defines.h"
#include "unitcommands/headquarters_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{
// Indexed directly by a headquarters' level in GetRadioReach, so the entries must stay in level
// order from theatre down to corps; a new level in between needs its entry at the matching place.
constexpr EMilitaryDefine RADIO_DISTANCES[] = {
    EMilitaryDefine::RADIO_THEATHRE_LEADER_DISTANCE, EMilitaryDefine::RADIO_ARMYGROUP_LEADER_DISTANCE,
    EMilitaryDefine::RADIO_ARMY_LEADER_DISTANCE, EMilitaryDefine::RADIO_CORPS_LEADER_DISTANCE};

// A headquarters takes at most this many direct subordinates of the next
// level before the pass looks elsewhere for them.
constexpr int FULL_LOAD = 4;
// The current parent keeps a unit against a slightly nearer one.
constexpr float PARENT_BONUS = 0.85F;
// Start value of the search in ChooseHeadquarters. A headquarters whose score is this high or
// higher is not chosen.
constexpr float NO_HEADQUARTERS = 1000000.0F;

// The first subunit alone decides: a unit with the slot's type in second place does not match. An
// empty unit or a slot without a valid definition gives false.
bool IsMainTypeOf(const CUnit& unit, ESubUnitSlot slot)
{
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetSlot(slot);
    return type.IsValid() && !unit.GetSubUnits().empty() &&
           unit.GetSubUnits().front()->GetType().GetIndex() == type.GetIndex();
}

// Unlike IsMainTypeOf, this accepts the type at any place in the unit.
bool HasSubUnitOfType(const CUnit& unit, ESubUnitSlot slot)
{
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetSlot(slot);
    if (!type.IsValid())
        return false;
    return std::any_of(unit.GetSubUnits().begin(), unit.GetSubUnits().end(),
                       [&type](const std::unique_ptr<CSubUnit>& subUnit) {
                           return subUnit->GetType().GetIndex() == type.GetIndex();
                       });
}

// A missing map or province gives 0, not an error. Callers then take the two places to be on the
// same spot, so a unit without a location does not count as out of radio reach.
int MapDistance(const CProvince* a, const CProvince* b)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || a == nullptr || b == nullptr)
        return 0;
    return map->GetDistance(a->GetProvinceID(), b->GetProvinceID());
}

int GetOverseasTarget(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    return army != nullptr ? army->GetTargetProvince() : 0;
}

// The direct subordinates of the next level, with those the pass sent.
int GetHeadquartersLoad(const CUnit& headquarters)
{
    // The pending count may be negative. A child posted elsewhere stays in GetChildren until its
    // command runs, and the -1 noted for it cancels it out: five children with one posted away
    // give 5 - 1 = 4.
    int load = headquarters.GetAIPendingChildren();
    for (const CUnit* child : headquarters.GetChildren())
        if (child->GetLevel() == headquarters.GetLevel() + 1)
            ++load;
    return load;
}

// Used to rank units by how far down the tree they hang: 0 for a unit without a parent, 2 for a
// division under a corps that is under an army at the top.
int CountCommandAncestors(const CUnit& unit)
{
    int count = 0;
    for (const CUnit* up = unit.GetParent(); up != nullptr; up = up->GetParent())
        ++count;
    return count;
}

COwnerArea& OrganisationAreaOf(const CProvince* province)
{
    return province != nullptr ? province->GetOwnerArea() : GetNullOwnerArea();
}

// What the organisation pass sorts the agent's land units into.
struct SLevelLists
{
    std::vector<CUnit*> m_ArmyGroups;
    std::vector<CUnit*> m_Armies;
    std::vector<CUnit*> m_Corps;
    // Kept apart from the divisions because a garrison is attached straight to the agent's own
    // unit and is not handed to a corps.
    std::vector<CUnit*> m_Garrisons;
    std::vector<CUnit*> m_Divisions;
};
} // namespace

// The reach in whole map distance units, taken from the first subunit's radio strength times the
// define for the level. Both are in thousandths: a strength of 1500 and a distance of 200000 give
// 1500 * 200000 / 1000 = 300000, then 300. A unit without subunits reaches 0, and a level outside
// theatre to corps keeps the bare strength.
int CAIUnit::GetRadioReach(const CUnit& headquarters)
{
    if (headquarters.GetSubUnits().empty())
        return 0;
    std::int64_t reach = headquarters.GetSubUnits().front()->GetType().GetStatistic(STAT_RADIO_STRENGTH).GetRaw();
    const int level = headquarters.GetLevel();
    if (level >= LEVEL_THEATRE && level <= LEVEL_CORPS)
        reach = reach * CDefines::GetInstance().Get(RADIO_DISTANCES[level]).GetRaw() / 1000;
    return static_cast<int>(reach / 1000);
}

// Plans with where the unit will be, so that one already under way is not judged by the place it
// is leaving. A destination that names no known province falls back to the location, which callers
// must be ready to find null.
CProvince* CAIUnit::GetPosition(const CUnit& unit)
{
    if (const int destination = COrvAI::GetUnitDestination(unit); destination > 0)
        if (CProvince* province = CUnit::FindProvince(destination))
            return province;
    return unit.GetLocation();
}

// The result tells whether a level command was posted; a new anchor province alone leaves it
// false. Units without children are passed over, since they command nobody.
bool CAIUnit::UpdateCommandLevel(bool full)
{
    if (m_Unit == nullptr || !m_Unit->IsLand() || m_Unit->GetChildren().empty())
        return false;
    bool posted = false;
    const int desired = GetDesiredCommandLevel(*this);
    // Level numbers grow downwards, so this can raise a unit and not lower it: at level 3 with 2
    // desired it is raised, at 2 with 3 desired it stays. An agent under another agent leaves its
    // level alone.
    if (GetParent() == nullptr && m_Unit->GetLevel() > desired && m_AI->IsInControl())
    {
        PostCommand(std::make_unique<CSetCommandLevel>(*m_Unit, desired));
        posted = true;
    }
    const CProvince* location = m_Unit->GetLocation();
    // The anchor is kept between passes and is chosen again when there is none, on a full pass, or
    // while the unit stands at the front.
    if (m_AnchorProvince == nullptr || full || (location != nullptr && location->IsFrontProvince(false)))
        m_AnchorProvince = ChooseAnchorProvince(*this);
    return posted;
}

// Works in a fixed order: ask for missing headquarters, reset the pending counts and sort the
// units, move garrisons and navies to the agent's unit, then attach level by level. The result
// leaves out what CreateMissingHeadquarters posted.
bool CAIUnit::OrganiseSubordinates()
{
    if (m_Unit == nullptr || GetTheatre(*this) == nullptr)
        return false;
    const bool reorganise = m_AI->IsInControl() || m_Unit->GetPlan().IsHQReorgAllowed();
    // Runs before the pending counts are cleared below. The commands take effect after the pass,
    // so a headquarters created here is not yet in m_Armies and gets its subordinates in a later
    // pass.
    if (reorganise)
        CreateMissingHeadquarters();
    SLevelLists lists;
    for (CArmy* army : m_Armies)
    {
        // Comes before the skip test on purpose: the agent's own unit and units at sea can still
        // be somebody's parent, and a count left from the last pass would distort their load.
        army->SetAIPendingChildren(0);
        if (army == m_Unit || army->IsCarried() || IsOnOverseasTask(*army))
            continue;
        switch (army->GetLevel())
        {
        case LEVEL_ARMYGROUP: lists.m_ArmyGroups.push_back(army); break;
        case LEVEL_ARMY:      lists.m_Armies.push_back(army); break;
        case LEVEL_CORPS:     lists.m_Corps.push_back(army); break;
        default:
            (IsMainTypeOf(*army, SLOT_GARRISON_BRIGADE) ? lists.m_Garrisons : lists.m_Divisions).push_back(army);
            break;
        }
    }
    bool posted = false;
    if (reorganise)
    {
        for (CUnit* garrison : lists.m_Garrisons)
        {
            if (garrison->GetParent() == m_Unit)
                continue;
            // Moves one place from the old parent to the agent's unit, so that the attach steps
            // below already see room in the headquarters the garrison leaves.
            if (CUnit* old = garrison->GetParent())
                old->SetAIPendingChildren(old->GetAIPendingChildren() - 1);
            m_Unit->SetAIPendingChildren(m_Unit->GetAIPendingChildren() + 1);
            PostCommand(std::make_unique<CAttachUnitCommand>(*garrison, *m_Unit));
            posted = true;
        }
        for (CNavy* navy : m_Navies)
            if (navy->GetParent() != m_Unit)
            {
                PostCommand(std::make_unique<CAttachUnitCommand>(*navy, *m_Unit));
                posted = true;
            }
    }
    // The call stands left of the || so that it runs even when something was posted before; the
    // other way round it would be skipped. The levels go bottom up, divisions to corps first.
    posted = AttachToNearestHeadquarters(lists.m_Divisions, lists.m_Corps) || posted;
    posted = AttachToNearestHeadquarters(lists.m_Corps, lists.m_Armies) || posted;
    posted = AttachToNearestHeadquarters(lists.m_Armies, lists.m_ArmyGroups) || posted;
    return posted;
}

namespace
{
// Whether the pass looks for another headquarters for the unit, and how far
// out of its parent's reach it stands (x1000; -1000 without a parent).
bool ShouldLookForHeadquarters(const CUnit& unit, bool reorganise, std::int64_t& outOfReach)
{
    // Set before the first return, since ChooseHeadquarters reads it whichever case applies. A
    // parent at distance 350 with a reach of 300 gives 50000; zero or less means within reach.
    outOfReach = -1000;
    const CUnit* parent = unit.GetParent();
    if (parent == nullptr)
        return true;
    outOfReach = (std::int64_t{MapDistance(CAIUnit::GetPosition(unit), CAIUnit::GetPosition(*parent))} -
                  CAIUnit::GetRadioReach(*parent)) *
                 1000;
    // A parent's level must be exactly one less than the unit's. Any other parent is a misfit,
    // left only when the agent may reorganise.
    if (parent->GetLevel() != unit.GetLevel() - 1)
        return reorganise;
    if (!reorganise || IsUnitBusy(unit))
        return false;
    // A busy parent is not left for being too far off, since its place may still change. It can
    // still be left for being overloaded.
    if (!IsUnitBusy(*parent) && outOfReach > 0)
        return true;
    // True from five subordinates on. When one of the five is posted elsewhere, the parent's
    // pending count drops, the load reads 4, and the remaining units stay where they are.
    return GetHeadquartersLoad(*parent) > FULL_LOAD;
}

// Picks the lowest score among the headquarters that may take the unit, or null when none may. The
// caller then leaves the unit where it is.
CUnit* ChooseHeadquarters(const CUnit& unit, const std::vector<CUnit*>& upper, std::int64_t outOfReach)
{
    CUnit* best = nullptr;
    float bestScore = NO_HEADQUARTERS;
    const CProvince* position = CAIUnit::GetPosition(unit);
    for (CUnit* headquarters : upper)
    {
        const bool isParent = headquarters == unit.GetParent();
        // The one added stands for the unit itself, although a current parent of the right level
        // already counts it. A parent with four subordinates thus reads 5 and passes by the
        // isParent case; with five it reads 6 and is refused, which forces a move if another has
        // room.
        const int load = GetHeadquartersLoad(*headquarters) + 1;
        const bool mayTake = load <= FULL_LOAD ||
                             (load == FULL_LOAD + 1 &&
                              ((outOfReach > 0 && !unit.IsAIHoldingPosition()) || isParent));
        if (!mayTake)
            continue;
        // Distance between the present locations, plus what the planned positions lie beyond radio
        // reach. At distance 100 and 50 out of reach the score is 150; for the current parent it
        // is 150 * 0.85 = 127.5, so a rival must score below that.
        auto score = static_cast<float>(MapDistance(unit.GetLocation(), headquarters->GetLocation()));
        const std::int64_t beyond =
            (std::int64_t{MapDistance(position, CAIUnit::GetPosition(*headquarters))} -
             CAIUnit::GetRadioReach(*headquarters)) *
            1000;
        if (beyond > 0)
            score += static_cast<float>(beyond / 1000);
        if (isParent)
            score *= PARENT_BONUS;
        if (bestScore > score)
        {
            best = headquarters;
            bestScore = score;
        }
    }
    return best;
}
} // namespace

// Posts an attach command for units of the lower list that get a better headquarters from the
// upper one. It reads the pending counts and changes them as it goes, so the order of the lower
// list matters: earlier units take the free places first.
bool CAIUnit::AttachToNearestHeadquarters(std::vector<CUnit*>& lower, std::vector<CUnit*>& upper)
{
    if (m_Unit == nullptr)
        return false;
    const bool reorganise = m_AI->IsInControl() || m_Unit->GetPlan().IsHQReorgAllowed();
    bool posted = false;
    for (CUnit* unit : lower)
    {
        CUnit* parent = unit->GetParent();
        // A unit with an overseas target, or whose parent has one, keeps its place in the tree
        // until the target is gone, even when it is out of reach.
        if (GetOverseasTarget(*unit) > 0 || (parent != nullptr && GetOverseasTarget(*parent) > 0))
            continue;
        std::int64_t outOfReach = 0;
        if (!ShouldLookForHeadquarters(*unit, reorganise, outOfReach))
            continue;
        CUnit* best = ChooseHeadquarters(*unit, upper, outOfReach);
        if (best == nullptr || best == parent)
            continue;
        // Both counts change together with the posted command. Without this the next unit in the
        // list would see the old loads, and several could be sent to the same last free place.
        if (parent != nullptr)
            parent->SetAIPendingChildren(parent->GetAIPendingChildren() - 1);
        best->SetAIPendingChildren(best->GetAIPendingChildren() + 1);
        PostCommand(std::make_unique<CAttachUnitCommand>(*unit, *best));
        posted = true;
    }
    return posted;
}

namespace
{
using CLevelCounts = std::array<int, LEVEL_DIVISION + 1>;

// Idle headquarters of the level that other agents of the country can
// spare and that can reach the agent's unit safely; each taken one counts.
void BorrowHeadquarters(CAIUnit& agent, int level, int need, CLevelCounts& counts, std::vector<CUnit*>& taken)
{
    // The counts are the caller's own array, so a headquarters borrowed here also shortens the
    // caller's loop. Each attach command goes to the agent's unit itself; a later pass places the
    // headquarters further down the tree.
    const CCountry* country = agent.GetCountry();
    const CProvince* goal = agent.GetUnit()->GetLocation();
    if (country == nullptr || goal == nullptr)
        return;
    for (const CList<CAIAgent*>::CNode* node = agent.GetAI().GetUnitAgents().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        if (counts[level] >= need)
            return;
        const CAIAgent* other = node->GetValue();
        if (node->IsRemoved() || other == nullptr || other == &agent || !other->IsUnitAgent())
            continue;
        for (CArmy* headquarters : static_cast<const CAIUnit*>(other)->m_SubHQs)
        {
            const CProvince* location = headquarters->GetLocation();
            // Idle means no children and none pending. The area test must come before HasAreaPath,
            // where the location is dereferenced. The taken list is needed because the command has
            // not run yet, so the headquarters still stands in its old agent's list.
            if (headquarters->GetLevel() != level || !headquarters->GetChildren().empty() ||
                headquarters->GetAIPendingChildren() > 0 || !OrganisationAreaOf(location).IsValid() ||
                std::find(taken.begin(), taken.end(), headquarters) != taken.end() ||
                !country->HasAreaPath(*location, *goal, true))
                continue;
            taken.push_back(headquarters);
            ++counts[level];
            agent.PostCommand(std::make_unique<CAttachUnitCommand>(*headquarters, *agent.GetUnit()));
        }
    }
}

// The unit of the level with the shortest chain of command above it, not
// chosen before, standing on land; null for none.
CUnit* ChooseUnitToHead(const std::vector<CArmy*>& armies, int level, const std::vector<CUnit*>& chosen)
{
    CUnit* best = nullptr;
    int fewest = 1000;
    for (CArmy* army : armies)
    {
        // Garrisons are left out as they are not counted in CreateMissingHeadquarters either. The
        // chosen list keeps one unit from being given two new headquarters in the same pass.
        if (army->GetLevel() != level || IsMainTypeOf(*army, SLOT_GARRISON_BRIGADE) ||
            !IsLandProvince(army->GetLocation()) ||
            std::find(chosen.begin(), chosen.end(), army) != chosen.end())
            continue;
        const int ancestors = CountCommandAncestors(*army);
        // Strictly fewer, so the first of equals in the agent's list wins. Units without any
        // parent have 0 ancestors and go first, which gives loose units a headquarters soonest.
        if (ancestors < fewest)
        {
            best = army;
            fewest = ancestors;
        }
    }
    return best;
}
} // namespace

// Compares the headquarters of each level with the units below and fills the gap, by borrowing
// first if the AI is in control, then by creating. The result is true when a creation was posted;
// borrowing alone leaves it false.
bool CAIUnit::CreateMissingHeadquarters()
{
    const CCountry* country = GetCountry();
    const CSubUnitDefinition& headquarters = CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
    // Without manpower for one headquarters brigade the step ends here, so nothing is borrowed
    // either.
    if (m_Unit == nullptr || country == nullptr || !headquarters.IsValid() ||
        country->GetManpower().GetRaw() < headquarters.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw())
        return false;
    CLevelCounts counts{};
    // The range test also guards the array index below, since counts has a place for the levels
    // from theatre to division and no other.
    for (const CArmy* army : m_Armies)
        if (army->GetLevel() >= LEVEL_THEATRE && army->GetLevel() <= LEVEL_DIVISION &&
            !IsMainTypeOf(*army, SLOT_GARRISON_BRIGADE))
            ++counts[static_cast<std::size_t>(army->GetLevel())];
    bool created = false;
    std::vector<CUnit*> borrowed;
    // Bottom up, because what is added at one level raises the need of the next. Nine divisions,
    // two corps and no army need 9 / 4 + 1 = 3 corps, so one is added; three corps need 3 / 4 + 1
    // = 1 army, and that one army needs one army group.
    for (int level = LEVEL_DIVISION; level >= LEVEL_ARMY; --level)
    {
        const int need = counts[static_cast<std::size_t>(level)] / 4 + 1;
        int& above = counts[static_cast<std::size_t>(level - 1)];
        std::vector<CUnit*> chosen;
        while (above < need)
        {
            if (m_AI->IsInControl())
            {
                BorrowHeadquarters(*this, level - 1, need, counts, borrowed);
                if (above >= need)
                    break;
            }
            // Looks among units that exist already. A headquarters posted in this pass is in the
            // counts but cannot be picked, so a level may stay short until the next pass.
            CUnit* unit = ChooseUnitToHead(m_Armies, level, chosen);
            if (unit == nullptr)
                break;
            PostCommand(std::make_unique<CCreateHigherCommand>(*unit));
            ++above;
            chosen.push_back(unit);
            created = true;
        }
    }
    return created;
}

// True for units the organisation pass must leave alone: paratroopers with a staging province, and
// units on their way to the embark or debark area of the plan they belong to.
bool CAIUnit::IsOnOverseasTask(const CUnit& unit) const
{
    const CArmy* army = unit.AsArmy();
    if (army == nullptr)
        return false;
    if (army->GetStagingProvince() > 0 && HasSubUnitOfType(unit, SLOT_PARATROOPER_BRIGADE))
        return true;
    const int target = army->GetTargetProvince();
    if (target <= 0)
        return false;
    const CAIAgent* runner = nullptr;
    // The walk does not stop at the first agent: each one found higher up replaces the last, so
    // the plan read below is that of the topmost agent.
    for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
        if (up->GetAIAgent() != nullptr)
            runner = up->GetAIAgent();
    if (runner == nullptr || !runner->IsUnitAgent())
        return false;
    const CUnit* headquarters = static_cast<const CAIUnit*>(runner)->GetUnit();
    if (headquarters == nullptr)
        return false;
    const CUnitPlan& plan = headquarters->GetPlan();
    const COwnerArea& positionArea = OrganisationAreaOf(GetPosition(unit));
    // The landing leg: the unit is bound for the plan's debark province and heads into its area
    // while still standing in another one. Once it stands in that area this case no longer holds.
    if (plan.GetDebark() == target)
    {
        const COwnerArea& debarkArea = OrganisationAreaOf(CUnit::FindProvince(plan.GetDebark()));
        if (debarkArea.IsValid() && &OrganisationAreaOf(unit.GetLocation()) != &debarkArea &&
            &positionArea == &debarkArea)
            return true;
    }
    // The leg to the port. Areas are compared by address and a missing province gives the null
    // area, so the validity test is what stops two missing provinces from matching.
    return plan.GetEmbark() > 0 && positionArea.IsValid() &&
           &OrganisationAreaOf(CUnit::FindProvince(plan.GetEmbark())) == &positionArea;
}

// Without a current script context the token is 0, which RequestNewUnit refuses.
std::uint32_t CAIUnit::NewUnitToken() const
{
    CAIScriptContext* context = CAIScriptContext::GetCurrentAI();
    return context != nullptr ? context->NewIdToken() : 0;
}

// Posts the creation and returns the record that will hold the new unit's identity, or null when
// refused. The pointer leads into m_RequestedUnits and lives no longer than that record. A token
// that has a record already gets the same one back, without a second callback.
SRequestedUnit* CAIUnit::RequestNewUnit(std::uint32_t token, CProvince& province, int type, CProvince* base)
{
    // A unit that could not be made (a fleet in a port whose naval base is
    // bombed below a whole level) is not asked for: its fillers would fail.
    if (token == 0 || !CCreateUnitCommand::MayBeMadeIn(type, province, base))
        return nullptr;
    PostCommand(std::make_unique<CCreateUnitCommand>(GetCountryTag(), province.GetProvinceID(), type,
                                                     base != nullptr ? base->GetProvinceID() : -1, token));
    const auto found = std::find_if(m_RequestedUnits.begin(), m_RequestedUnits.end(),
                                    [token](const SRequestedUnit& record) { return record.m_Token == token; });
    if (found != m_RequestedUnits.end())
        return &*found;
    // The record starts with a null identity and the token; LearnRequestedUnit's callback swaps
    // the two once the unit exists.
    m_RequestedUnits.push_back(SRequestedUnit{CID(), token, 0});
    LearnRequestedUnit(token);
    return &m_RequestedUnits.back();
}

void CAIUnit::LearnRequestedUnit(std::uint32_t token)
{
    CAIScriptContext* context = CAIScriptContext::GetCurrentAI();
    if (context == nullptr)
        return;
    // The agent is found again by its identity: the flush runs after the pass.
    COrvAI* ai = m_AI;
    const CID agentId = GetId();
    // Captures identities rather than this, so an agent gone by then is simply not found. The
    // COrvAI pointer is captured as it is and must outlive the callback.
    context->LearnTokenId(token, [ai, agentId, token](const CID& unit) {
        CAIAgent* agent = ai->FindAgent(agentId);
        if (agent == nullptr || !agent->IsUnitAgent())
            return;
        // Both conditions matter: the token picks the record and the null identity keeps a filled
        // one from being overwritten. Clearing the token afterwards means the record cannot match
        // again.
        for (SRequestedUnit& record : static_cast<CAIUnit*>(agent)->m_RequestedUnits)
            if (record.m_Token == token && record.m_Unit.IsNull())
            {
                record.m_Unit = unit;
                record.m_Token = 0;
                return;
            }
    });
}
