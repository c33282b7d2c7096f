// A military agent's land attacks: every hostile province on the border of
// its operations area is scored; from the best score down, divisions of the
// country and its allies next to it are gathered, cheapest first, while
// each raises the estimated combat ratio (ai_unit_combat_estimate.cpp), and
// the country's own are sent in once the ratio is good enough for the
// stance (allies count only beside an own division that moves); hopeless
// attacks are called off, and running attacks that go badly are cancelled.
//
// Scores, costs and threats live in the run's own records. Every order
// leaves as a command through the controller, which notes the AI
// destination on the country's own units only; no unit of another country
// is written. Other countries' units are read by what is saved with them
// (their path and order), never by the AI members their own computer
// opponent keeps on another thread.

#include "ai/ai_unit.h"

#include "ai/ai_unit_ground.h"
#include "ai/land_defenders.h"
#include "ai/orv_ai.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "orders/objective.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace land_attacks
{
// Scoring.
constexpr float SUSPENDED_SCORE = 100.0F;
constexpr float DISTANCE_SCORE = 500.0F;
constexpr float FLAT_SCORE = 1.0F;
constexpr int SMALL_AREA = 3;
constexpr float AXIS_SCORE = 90.0F;
constexpr float AXIS_NEIGHBOUR_SCORE = 45.0F;
constexpr float POCKET_SCORE = 1000.0F;
constexpr float FRIEND_SCORE_ATTACK = 20.0F;
constexpr float FRIEND_SCORE_BLITZ = 10.0F;
constexpr float FRIEND_SCORE_OTHER = 50.0F;
constexpr float RELIEF_SCORE = 1000.0F;
constexpr float RELIEF_NEIGHBOUR_SCORE = 500.0F;
constexpr int NARROW_ENEMY_AREA = 5;
constexpr int NARROW_FRIEND_AREA = 3;
constexpr int NARROW_FEW_FRIENDS = 3;
constexpr int NARROW_LEAST_FRIENDS = 2;
constexpr float NARROW_FACTOR_ATTACK = 0.25F;
constexpr float NARROW_FACTOR_OTHER = 0.5F;
constexpr int POCKETED_ENEMIES = 2;
constexpr float POCKET_ENEMY_SCORE_ATTACK = 125.0F;
constexpr float POCKET_ENEMY_SCORE_OTHER = 250.0F;
constexpr float SPLIT_FRIENDS_SCORE_ATTACK = 200.0F;
constexpr float SPLIT_FRIENDS_SCORE_OTHER = 400.0F;
constexpr float NAVAL_BASE_BONUS = 20.0F;
constexpr float NAVAL_BASE_FACTOR = 5.0F;
// Attacks.
constexpr float BLITZ_SCORE = 500.0F;
constexpr int OPEN_AREA = 6;
constexpr int LARGE_AREA = 5;
constexpr float COST_PER_ENEMY = 10.0F;
constexpr float COST_PER_TERRAIN = 10.0F;
constexpr float GARRISON_FIT = 95.0F;
constexpr float GARRISON_COST = 100.0F;
constexpr float OWN_BUSY_DIVISOR = 5.0F;
constexpr float OTHER_BUSY_DIVISOR = 10.0F;
constexpr float DEFEND_LEVEL = 3.0F;
constexpr float BLITZ_LEVEL = 1.1F;
constexpr float ATTACK_LEVEL = 1.5F;
constexpr float RETREAT_LEVEL = 0.8F;
constexpr float SURROUNDING_LEVEL = 0.2F;
constexpr float SURROUNDING_RETREAT_LEVEL = 0.01F;
// A division leaves only with fuel for this many hours of its consumption,
// which it draws once a day.
constexpr std::int64_t FUEL_HOURS = 24;
constexpr std::int64_t DRAW_HOURS = 24;
// A running attack is given up when its army loses a fight it defends.
constexpr float LOSING_SHARE = 0.5F;

bool Holds(const std::vector<CProvince*>& provinces, const CProvince* province)
{
    return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
}

template <class TList, class TValue>
bool Contains(const TList& list, const TValue* value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsNeighbour(const CProvince& province, int other)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    const int index = shape != nullptr ? shape->GetAdjacencyIndex(other) : -1;
    return index >= 0 && shape->GetAdjacencies()[static_cast<std::size_t>(index)].m_Type != ADJACENCY_IMPASSABLE;
}

bool HoldsArmy(const CProvince& province)
{
    return AnyArmyIn(province, [](const CArmy&) { return true; });
}

int AreaSize(const CProvince& province)
{
    return province.GetOwnerArea().GetProvinceCount();
}

// The province is cut off from its controller's capital: nothing supplies it.
bool IsCutOffFromCapital(const CProvince& province)
{
    return province.GetSupplySource() == 0;
}

// The daily update of the countries is never suspended while agents plan.
bool IsDailyUpdateSuspended()
{
    return false;
}

// The AI flag of the game state, which only the debug console would set.
bool IsGameAIFlagSet()
{
    return false;
}

int WholeNavalBaseLevel(const CProvince& province)
{
    const CProvinceBuilding* building = province.GetNavalBaseBuilding();
    return building != nullptr ? building->GetSize().GetTruncated() : 0;
}

// Where the unit heads, as this agent may know it. The country's own units:
// the end of their path while their AI destination is the path's next step
// (as each hour leaves it), else their AI destination (a move of this hour)
// or the target of their order. Another country's units, which its own AI
// moves: the target of their order or the end of their path.
int GetDestination(const CUnit& unit, const CCountryTag& own)
{
    if (unit.GetOwner() == own)
    {
        const int next = unit.GetAIDestination();
        if (next > 0 && unit.HasPath() && unit.GetPath().front() == next)
            return unit.GetPath().back();
        return COrvAI::GetUnitDestinationAnyOrder(unit);
    }
    const COrder& order = unit.GetOrder();
    if (order.IsAssigned() && order.GetTargetProvince() != nullptr)
        return order.GetTargetProvince()->GetProvinceID();
    return unit.HasPath() ? unit.GetPath().back() : 0;
}

bool IsBusy(const CUnit& unit, const CCountryTag& own)
{
    if (unit.GetOwner() == own)
        return IsUnitBusy(unit);
    return unit.HasPath() || COrvAI::HasActiveOrder(unit);
}

// The agents above the unit: the nearest and the topmost; both null for
// another country's unit, whose agents are its own AI's.
struct SChainAgents
{
    const CAIAgent* m_Nearest = nullptr;
    const CAIAgent* m_Top = nullptr;
};

SChainAgents FindChainAgents(const CUnit& unit, const CCountryTag& own)
{
    SChainAgents agents;
    if (unit.GetOwner() != own)
        return agents;
    for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
        if (const CAIAgent* agent = up->GetAIAgent())
        {
            if (agents.m_Nearest == nullptr)
                agents.m_Nearest = agent;
            agents.m_Top = agent;
        }
    return agents;
}

bool HasActivePlanUp(const CUnit& unit)
{
    for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
        if (up->GetPlan().IsActive())
            return true;
    return false;
}

// Whether any battle of the unit is a land battle; false too for a unit in none.
bool FightsOnLand(const CUnit& unit)
{
    for (const CCombat* battle : CUnitBattles::GetInstance().GetBattles(unit))
        if (battle != nullptr && battle->GetKind() == CCombat::KIND_LAND)
            return true;
    return false;
}

// The unit defends a fight whose attackers hold more than half the values.
bool IsLosingDefence(const CUnit& unit)
{
    for (const CCombat* battle : CUnitBattles::GetInstance().GetBattles(unit))
    {
        if (battle == nullptr || !battle->GetDefender().HasUnit(unit))
            continue;
        CFixedPoint share;
        battle->GetAttackerShare(share);
        if (static_cast<float>(share.GetRaw()) / 1000.0F > LOSING_SHARE)
            return true;
    }
    return false;
}

// Enough fuel for a day's consumption; the fuel, a share of the last day's
// need, is read before the costlier consumption.
bool HasFuelToAttack(const CUnit& unit)
{
    if (std::int64_t{unit.GetFuel().GetRaw()} * DRAW_HOURS >= std::int64_t{1000} * FUEL_HOURS)
        return true;
    return unit.GetFuelConsumption().GetRaw() <= 0;
}

struct SAttackRecord
{
    CProvince* m_Province;
    float m_Score;
};

// Descending by score; a new record goes after those of an equal or higher one.
void InsertRecord(std::vector<SAttackRecord>& records, const SAttackRecord& record)
{
    const auto at = std::find_if(records.begin(), records.end(),
                                 [&record](const SAttackRecord& held) { return held.m_Score < record.m_Score; });
    records.insert(at, record);
}

// A division that may join the attack, with its cost and the threats it
// would leave uncovered.
struct SCandidate
{
    CArmy* m_Division;
    float m_Cost;
    int m_Threats;
};

// Ascending by cost; a new candidate goes before the first of a higher one.
void InsertCandidate(std::vector<SCandidate>& candidates, const SCandidate& candidate)
{
    const auto at = std::find_if(candidates.begin(), candidates.end(),
                                 [&candidate](const SCandidate& held) { return held.m_Cost > candidate.m_Cost; });
    candidates.insert(at, candidate);
}

// One run of the planner.
class CLandAttackPlanner
{
public:
    CLandAttackPlanner(CAIUnit& agent, const CCountry& country)
        : m_Agent(agent), m_Country(country), m_Own(country.GetTag()), m_Plan(agent.GetUnit()->GetPlan()),
          m_Stance(m_Plan.GetStance()), m_FullControl(agent.GetAI().IsInControl())
    {
        for (const CObjective& objective : m_Plan.GetObjectives())
            m_Priorities.emplace(objective.GetProvince(), objective.GetPriority());
    }

    bool Run()
    {
        FindOwnHeadings();
        bool ordered = false;
        for (const SAttackRecord& record : ScoreBorder())
            ordered = Attack(record) || ordered;
        return CleanUpAttacks() || ordered;
    }

private:
    // ---- Scoring ----

    int GetPriority(int province) const
    {
        const auto found = m_Priorities.find(province);
        return found != m_Priorities.end() ? found->second : 0;
    }

    bool IsEnemyHeld(const CProvince& province) const
    {
        return m_Country.IsAtWarWith(province.GetController(), &province);
    }

    bool IsPartnerHeld(const CProvince& province) const { return m_Country.IsWarPartnerOf(province.GetController()); }

    // The distances of the border from the capital the operations area
    // answers to; a spread of 0 scores every province alike.
    void FindDistanceBase()
    {
        const CMap* map = CMap::GetInstance();
        const CCountry* holder =
            m_Agent.m_OperationsArea.empty() ? nullptr : m_Agent.m_OperationsArea.front()->GetController().GetCountry();
        m_Capital = holder != nullptr ? holder->GetActingCapital() : 0;
        if (map == nullptr || m_Capital <= 0 || map->GetProvince(m_Capital) == nullptr)
            return;
        int nearest = 1000000;
        m_Farthest = 0;
        for (const CProvince* border : m_Agent.m_BorderProvinces)
        {
            const int distance = map->GetDistance(border->GetProvinceID(), m_Capital);
            m_Farthest = std::max(m_Farthest, distance);
            nearest = std::min(nearest, distance);
        }
        m_Spread = m_Farthest - nearest;
    }

    float GetDistanceScore(const CProvince& province) const
    {
        if (IsDailyUpdateSuspended())
            return SUSPENDED_SCORE;
        if (m_Spread <= 0)
            return FLAT_SCORE;
        const int distance = CMap::GetInstance()->GetDistance(province.GetProvinceID(), m_Capital);
        return static_cast<float>(m_Farthest - distance) * DISTANCE_SCORE / static_cast<float>(m_Spread);
    }

    // What the neighbour scan of a border province finds.
    struct SBorderScan
    {
        std::vector<CProvince*> m_Hostile;
        std::vector<CProvince*> m_Friendly;
        bool m_AllFriendsCutOff = true;
        bool m_TouchesOwnGround = false;
        int m_Priorities = 0;
    };

    SBorderScan ScanBorder(const CProvince& province) const
    {
        SBorderScan scan;
        ForEachAILandNeighbour(province, [&](CProvince& neighbour, int) {
            const CCountryTag& controller = neighbour.GetController();
            if (IsEnemyHeld(neighbour))
            {
                scan.m_Priorities += GetPriority(neighbour.GetProvinceID()) / 2;
                scan.m_Hostile.push_back(&neighbour);
            }
            if (!m_Country.IsWarPartnerOf(controller))
                return;
            scan.m_Friendly.push_back(&neighbour);
            scan.m_AllFriendsCutOff = scan.m_AllFriendsCutOff && Holds(m_Agent.m_CutOffProvinces, &neighbour);
            if (IsGameAIFlagSet() || controller == m_Own || GetCountryGameState().IsHuman(controller.GetIndex()))
                scan.m_TouchesOwnGround = true;
        });
        return scan;
    }

    float GetAxisScore(const CProvince& province, const std::vector<int>& axis) const
    {
        float score = 0.0F;
        for (const int entry : axis)
            if (entry == province.GetProvinceID())
                score += AXIS_SCORE;
            else if (IsNeighbour(province, entry))
                score += AXIS_NEIGHBOUR_SCORE;
        return score;
    }

    float GetFriendFactor() const
    {
        return m_Stance == STANCE_ATTACK ? FRIEND_SCORE_ATTACK
                                         : m_Stance == STANCE_BLITZ ? FRIEND_SCORE_BLITZ : FRIEND_SCORE_OTHER;
    }

    // The relief paths' score; onPath when the province lies on one.
    float GetReliefScore(const CProvince& province, bool& onPath) const
    {
        float score = 0.0F;
        for (const CProvince* entry : m_Agent.m_ReliefPath)
            if (entry == &province)
            {
                score += RELIEF_SCORE;
                onPath = true;
            }
            else if (IsNeighbour(province, entry->GetProvinceID()))
                score += RELIEF_NEIGHBOUR_SCORE;
        return score;
    }

    // Another hostile border province of the area whose friendly neighbour
    // lies outside the friend's partner provinces.
    bool HasWiderApproach(const CProvince& province, const std::vector<CProvince*>& partners) const
    {
        const auto area = m_BorderByArea.find(&province.GetOwnerArea());
        if (area == m_BorderByArea.end())
            return false;
        for (const CProvince* other : area->second)
        {
            if (other == &province)
                continue;
            bool wider = false;
            ForEachAILandNeighbour(*other, [&](CProvince& neighbour, int) {
                wider = wider || (IsPartnerHeld(neighbour) && !Holds(partners, &neighbour));
            });
            if (wider)
                return true;
        }
        return false;
    }

    // A province reached only through one friendly province that leads on
    // to few partner provinces, when the area offers a wider way in: false
    // when the province is not to be attacked at all.
    bool ScoreNarrowApproach(const CProvince& province, const SBorderScan& scan, float& score) const
    {
        if (scan.m_Friendly.size() != 1 || AreaSize(province) <= NARROW_ENEMY_AREA)
            return true;
        const CProvince& friendly = *scan.m_Friendly.front();
        if (AreaSize(friendly) <= NARROW_FRIEND_AREA || friendly.GetTemplate() == nullptr)
            return true;
        std::vector<CProvince*> partners;
        bool sharedSea = false;
        const bool coastal = province.GetTemplate() != nullptr && province.GetTemplate()->IsCoastalLand();
        for (const SAdjacency& adjacency : friendly.GetTemplate()->GetAdjacencies())
        {
            CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
            const CProvinceTemplate* shape = neighbour != nullptr ? neighbour->GetTemplate() : nullptr;
            if (adjacency.m_Type == ADJACENCY_IMPASSABLE || shape == nullptr || !shape->IsInPlay())
                continue;
            if (shape->IsLand())
            {
                if (IsPartnerHeld(*neighbour))
                    partners.push_back(neighbour);
            }
            else if (coastal && IsNeighbour(province, neighbour->GetProvinceID()))
                sharedSea = true;
        }
        if (static_cast<int>(partners.size()) >= NARROW_FEW_FRIENDS || sharedSea ||
            !HasWiderApproach(province, partners))
            return true;
        if (static_cast<int>(partners.size()) < NARROW_LEAST_FRIENDS || m_Stance < STANCE_ATTACK)
            return false;
        score *= m_Stance == STANCE_ATTACK ? NARROW_FACTOR_ATTACK : NARROW_FACTOR_OTHER;
        return true;
    }

    // An enemy province next door that an ally borders and few enemy
    // provinces surround.
    bool HasPocketedEnemy(const CProvince& province, const SBorderScan& scan) const
    {
        for (const CProvince* hostile : scan.m_Hostile)
        {
            bool allied = false;
            int enemies = 0;
            ForEachAILandNeighbour(*hostile, [&](CProvince& neighbour, int) {
                if (IsPartnerHeld(neighbour))
                    allied = true;
                if (IsEnemyHeld(neighbour) || &neighbour == &province)
                    ++enemies;
            });
            if (allied && enemies <= POCKETED_ENEMIES)
                return true;
        }
        return false;
    }

    // A friendly neighbour that touches none of the others.
    static bool HasSplitFriends(const SBorderScan& scan)
    {
        for (const CProvince* friendly : scan.m_Friendly)
        {
            const bool touches = std::any_of(scan.m_Friendly.begin(), scan.m_Friendly.end(), [&](const CProvince* other) {
                return other != friendly && IsNeighbour(*friendly, other->GetProvinceID());
            });
            if (!touches)
                return true;
        }
        return false;
    }

    // False when the province gets no record.
    bool ScoreProvince(CProvince& province, float& score) const
    {
        score = GetDistanceScore(province);
        if (AreaSize(province) < SMALL_AREA)
            score *= 2.0F;
        const SBorderScan scan = ScanBorder(province);
        score += static_cast<float>(scan.m_Priorities);
        if (!scan.m_TouchesOwnGround)
            return false;
        if (m_Stance >= STANCE_ATTACK)
        {
            score += static_cast<float>(GetPriority(province.GetProvinceID()));
            score += GetAxisScore(province, m_Plan.GetPath()) + GetAxisScore(province, m_Plan.GetPath2());
            if (scan.m_AllFriendsCutOff)
                score += POCKET_SCORE;
            if (const auto closeness = m_Agent.m_ObjectiveCloseness.find(province.GetProvinceID());
                closeness != m_Agent.m_ObjectiveCloseness.end())
                score += closeness->second;
        }
        score += static_cast<float>(static_cast<int>(scan.m_Friendly.size()) - 1) * GetFriendFactor();
        bool onReliefPath = false;
        score += GetReliefScore(province, onReliefPath);
        if (!onReliefPath && !ScoreNarrowApproach(province, scan, score))
            return false;
        if (m_Stance > STANCE_DEFEND)
        {
            const bool attack = m_Stance == STANCE_ATTACK;
            if (HasPocketedEnemy(province, scan))
                score += attack ? POCKET_ENEMY_SCORE_ATTACK : POCKET_ENEMY_SCORE_OTHER;
            if (scan.m_Friendly.size() > 1 && HasSplitFriends(scan))
                score += attack ? SPLIT_FRIENDS_SCORE_ATTACK : SPLIT_FRIENDS_SCORE_OTHER;
        }
        if (const int naval = WholeNavalBaseLevel(province); naval > 0)
            score += (static_cast<float>(naval) + NAVAL_BASE_BONUS) * NAVAL_BASE_FACTOR;
        return true;
    }

    std::vector<SAttackRecord> ScoreBorder()
    {
        FindDistanceBase();
        for (CProvince* province : m_Agent.m_BorderProvinces)
            if (IsEnemyHeld(*province))
                m_BorderByArea[&province->GetOwnerArea()].push_back(province);
        std::vector<SAttackRecord> records;
        for (CProvince* province : m_Agent.m_BorderProvinces)
        {
            float score = 0.0F;
            if (IsEnemyHeld(*province) && ScoreProvince(*province, score))
                InsertRecord(records, SAttackRecord{province, score});
        }
        return records;
    }

    // ---- The attack on one province ----

    // What one record's attack works with.
    struct STarget
    {
        CProvince* m_Province = nullptr;
        float m_Score = 0.0F;
        int m_Stance = STANCE_DEFEND;
        int m_Groups = 0;
        bool m_MayAttack = false;
        bool m_HoldsArmy = false;
        std::vector<CUnit*> m_Defenders;
        std::vector<CUnit*> m_Movers;
    };

    // The owner-area groups of the allied provinces around the target.
    int CountAlliedGroups(const CProvince& target) const
    {
        std::vector<const void*> groups;
        ForEachAILandNeighbour(target, [&](CProvince& neighbour, int) {
            if (!IsPartnerHeld(neighbour))
                return;
            const COwnerArea& area = neighbour.GetOwnerArea();
            const void* group = area.GetOwnerAreaGroup() != nullptr ? static_cast<const void*>(area.GetOwnerAreaGroup())
                                                                    : static_cast<const void*>(&area);
            if (!Contains(groups, group))
                groups.push_back(group);
        });
        return static_cast<int>(groups.size());
    }

    bool MayAttack(const STarget& target) const
    {
        const CProvince& province = *target.m_Province;
        if (province.GetController().IsRebel() || AreaSize(province) < OPEN_AREA)
            return true;
        if (m_Stance > STANCE_PREPARE || (!target.m_HoldsArmy && target.m_Stance > STANCE_DEFEND))
            return true;
        return target.m_Groups > 1;
    }

    void FindDefendersAndMovers(STarget& target) const
    {
        CProvince& province = *target.m_Province;
        const int id = province.GetProvinceID();
        ForEachArmyIn(province, [&](CArmy& army) {
            if (m_Country.IsAtWarWith(army.GetOwner(), &province))
                target.m_Defenders.push_back(&army);
        });
        ForEachAILandNeighbour(province, [&](CProvince& neighbour, int) {
            ForEachArmyIn(neighbour, [&](CArmy& army) {
                if (m_Country.IsAtWarWith(army.GetOwner(), &province))
                {
                    if (army.HasPath() && army.GetPath().front() == id)
                        target.m_Defenders.push_back(&army);
                }
                else if (m_Country.IsWarPartnerOf(army.GetOwner()) && GetDestination(army, m_Own) == id)
                    target.m_Movers.push_back(&army);
            });
        });
    }

    // The provinces the country's own armies head for, which cover a
    // threat at the blitz stance.
    void FindOwnHeadings()
    {
        for (const std::unique_ptr<CUnit>& unit : m_Country.GetUnits().GetUnits())
            if (unit->AsArmy() != nullptr)
                if (const int destination = GetDestination(*unit, m_Own); destination > 0)
                    m_OwnHeadings.insert(destination);
    }

    // Armies of either side are about to enter the province. No path
    // changes during the run, so each province is looked at once.
    bool IsBeingEntered(const CProvince& province) const
    {
        const auto known = m_BeingEntered.find(province.GetProvinceID());
        if (known != m_BeingEntered.end())
            return known->second;
        std::vector<CArmy*> armies;
        m_Agent.CollectArmiesMovingInto(province, armies, true, m_Own);
        if (armies.empty())
            m_Agent.CollectArmiesMovingInto(province, armies, false, m_Own);
        m_BeingEntered.emplace(province.GetProvinceID(), !armies.empty());
        return !armies.empty();
    }

    // A war partner's army beside the division covers the threat by
    // heading there; at the blitz stance any army of the country does.
    bool IsCovered(const CProvince& threat, const CProvince& from, int stance) const
    {
        const int id = threat.GetProvinceID();
        if (stance == STANCE_BLITZ && m_OwnHeadings.count(id) != 0)
            return true;
        bool covered = false;
        ForEachArmyIn(from, [&](CArmy& army) {
            covered = covered || (m_Country.IsWarPartnerOf(army.GetOwner()) && GetDestination(army, m_Own) == id);
        });
        return covered;
    }

    // The enemy provinces beside the division, and those of them (other than
    // the target) that threaten its province and nobody covers.
    void CountThreats(const CArmy& division, const STarget& target, int& enemies, int& threats) const
    {
        const CProvince& from = *division.GetLocation();
        const bool lone = AreaSize(from) == 1;
        ForEachAILandNeighbour(from, [&](CProvince& neighbour, int) {
            if (!IsEnemyHeld(neighbour))
                return;
            ++enemies;
            if (&neighbour == target.m_Province)
                return;
            const bool threatening = !neighbour.GetUnits().IsEmpty() || IsBeingEntered(neighbour) ||
                                     (AreaSize(neighbour) > LARGE_AREA && lone);
            if (threatening && !IsCovered(neighbour, from, target.m_Stance))
                ++threats;
        });
    }

    float GetCost(const CArmy& division, const STarget& target, int enemies) const
    {
        float cost = COST_PER_ENEMY * static_cast<float>(enemies) -
                     COST_PER_TERRAIN * m_Agent.GetTerrainValue(*target.m_Province, division, true);
        if (m_Agent.GetGarrisonValue(division) > GARRISON_FIT)
            cost += GARRISON_COST;
        if (IsBusy(division, m_Own))
        {
            const SChainAgents agents = FindChainAgents(division, m_Own);
            if (agents.m_Top == &m_Agent)
                cost /= OWN_BUSY_DIVISOR;
            else if (agents.m_Top != nullptr)
                cost /= OTHER_BUSY_DIVISOR;
        }
        return cost;
    }

    // No enemy army stands in the target or is on its way in: a division
    // beside it takes it in passing, even one that holds its ground or the
    // front, and leaves no hole but the capital.
    static bool IsUndefended(const STarget& target) { return target.m_Defenders.empty(); }

    // Whether the division is one this agent may send to the target.
    bool IsCandidate(const CArmy& division, const STarget& target) const
    {
        if (!division.GetChildren().empty() || division.GetLocation() == nullptr ||
            Contains(target.m_Movers, static_cast<const CUnit*>(&division)))
            return false;
        const CCountryTag& owner = division.GetOwner();
        const bool own = owner == m_Own;
        if (!own && !m_Country.IsWarPartnerOf(owner))
            return false;
        const int destination = GetDestination(division, m_Own);
        const CProvince* heading = destination > 0 ? CUnit::FindProvince(destination) : nullptr;
        if (heading != nullptr && IsEnemyHeld(*heading))
            return false;
        const bool inPocket = Holds(m_Agent.m_CutOffProvinces, division.GetLocation());
        if (inPocket && target.m_Groups <= 1 && target.m_Score < BLITZ_SCORE)
            return false;
        if (own)
        {
            if ((division.IsAIHoldingPosition() && !IsUndefended(target)) || m_Agent.IsOnOverseasTask(division))
                return false;
            const SChainAgents agents = FindChainAgents(division, m_Own);
            if (agents.m_Top == nullptr || (destination > 0 && agents.m_Nearest != &m_Agent))
                return false;
            if (agents.m_Top != &m_Agent && m_Agent.GetUnit()->GetLevel() != LEVEL_THEATRE)
                return false;
        }
        else
        {
            if (destination > 0)
                return false;
            if (GetCountryGameState().IsHuman(owner.GetIndex()) && !HasActivePlanUp(division))
                return false;
        }
        if (!target.m_MayAttack)
            return destination <= 0 && inPocket && target.m_Groups > 1;
        if (GetUnitOwners().IsCombatActiveForSide(division) || !HasFuelToAttack(division))
            return false;
        // Whether it can reach the target is asked only once it is taken
        // (Gather): the test is costly, and the list's order never depends
        // on it.
        return !(own && division.IsAIFrontLine() && target.m_Groups <= 1 && !IsUndefended(target));
    }

    std::vector<SCandidate> FindCandidates(const STarget& target) const
    {
        std::vector<SCandidate> candidates;
        ForEachAILandNeighbour(*target.m_Province, [&](CProvince& neighbour, int) {
            ForEachArmyIn(neighbour, [&](CArmy& division) {
                if (!IsCandidate(division, target))
                    return;
                int enemies = 0;
                int threats = 0;
                CountThreats(division, target, enemies, threats);
                InsertCandidate(candidates, SCandidate{&division, GetCost(division, target, enemies), threats});
            });
        });
        return candidates;
    }

    int CountHostileNeighbours(const CProvince& province) const
    {
        int count = 0;
        ForEachAILandNeighbour(province, [&](CProvince& neighbour, int) {
            count += m_Country.IsAtWarWith(neighbour.GetController(), &neighbour) ? 1 : 0;
        });
        return count;
    }

    // Too weak for the stance where the enemy has room to fight back.
    bool IsTooWeak(const CArmy& division, const STarget& target) const
    {
        if (AreaSize(*target.m_Province) <= LARGE_AREA || target.m_Groups >= 2 ||
            (!target.m_HoldsArmy && target.m_Stance > STANCE_DEFEND))
            return false;
        double strength = 0.0;
        double organisation = 0.0;
        division.GetStrengthAndOrganisation(strength, organisation);
        return organisation < CAIUnit::GetMinOrganisationRatio(target.m_Stance) ||
               strength < CAIUnit::GetMinStrengthRatio(target.m_Stance);
    }

    // Another allied army, out of combat and going nowhere, that is not in
    // the attack, stays with the division.
    bool IsRelievedBy(const CArmy& division, const std::vector<CUnit*>& attack) const
    {
        bool relieved = false;
        ForEachArmyIn(*division.GetLocation(), [&](CArmy& army) {
            relieved = relieved || (&army != &division && m_Country.IsWarPartnerOf(army.GetOwner()) &&
                                    !GetUnitOwners().IsInCombat(army) && GetDestination(army, m_Own) <= 0 &&
                                    !Contains(attack, static_cast<CUnit*>(&army)));
        });
        return relieved;
    }

    bool LeavesHole(const STarget& target, const SCandidate& candidate, const std::vector<CUnit*>& attack) const
    {
        const CProvince& from = *candidate.m_Division->GetLocation();
        if (IsUndefended(target) && m_Country.GetActingCapitalLocation() != &from)
            return false;
        return candidate.m_Threats > 0 && !IsCutOffFromCapital(from) && !Holds(m_Agent.m_CutOffProvinces, &from) &&
               !IsRelievedBy(*candidate.m_Division, attack);
    }

    // Takes the candidate when it raises the ratio.
    void TryCandidate(STarget& target, CLandDefenders& defenders, const SCandidate& candidate,
                      std::vector<CUnit*>& holes, float& ratio) const
    {
        std::vector<CUnit*>& attack = target.m_Movers;
        CArmy& division = *candidate.m_Division;
        if (CAIUnit::IsMoveLocked(division) || (!target.m_Defenders.empty() && division.GetAttackDelay().GetRaw() > 0))
            return;
        if (CAIUnit::GetAttackWeightRatio(target.m_Stance) <= ratio && CountHostileNeighbours(*division.GetLocation()) > 1)
            return;
        if (IsTooWeak(division, target) || !target.m_Province->CanBeReachedBy(division, false, false))
            return;
        const bool hole = LeavesHole(target, candidate, attack);
        attack.push_back(&division);
        const float raised = m_Agent.EstimateCombatRatio(attack, defenders);
        if (raised >= ratio)
        {
            ratio = raised;
            if (hole)
                holes.push_back(&division);
        }
        else
            attack.pop_back();
    }

    // Takes candidates, cheapest first, while each raises the ratio. Only
    // the country's own divisions are ordered, so an ally's division joins
    // only once the attack holds one of them that moves: until then it waits
    // its turn, and it is taken in its order after the others.
    float Gather(STarget& target, CLandDefenders& defenders, const std::vector<SCandidate>& candidates,
                 std::vector<CUnit*>& holes, float ratio) const
    {
        bool ownMover = HasOwnMover(target);
        std::vector<const SCandidate*> waiting;
        for (const SCandidate& candidate : candidates)
        {
            const CArmy& division = *candidate.m_Division;
            if (!ownMover && !(division.GetOwner() == m_Own))
            {
                waiting.push_back(&candidate);
                continue;
            }
            TryCandidate(target, defenders, candidate, holes, ratio);
            ownMover = ownMover || (Contains(target.m_Movers, static_cast<const CUnit*>(&division)) && MaySendIn(division));
        }
        if (ownMover)
            for (const SCandidate* candidate : waiting)
                TryCandidate(target, defenders, *candidate, holes, ratio);
        return ratio;
    }

    // Some mover stands cut off from its capital while the target is a port
    // the attack can land at.
    bool IsLanding(const STarget& target) const
    {
        const CProvince& province = *target.m_Province;
        if (!province.GetOwner().IsValid() || WholeNavalBaseLevel(province) <= 0 || province.GetTemplate() == nullptr ||
            !province.GetTemplate()->IsCoastalLand())
            return false;
        return std::any_of(target.m_Movers.begin(), target.m_Movers.end(), [](const CUnit* mover) {
            return mover->GetLocation() != nullptr && IsCutOffFromCapital(*mover->GetLocation());
        });
    }

    // The country's own division that this agent may order: not locked and,
    // unless the AI leads the country, under some agent.
    bool MayOrder(const CUnit& unit) const
    {
        if (unit.GetOwner() != m_Own || CAIUnit::IsMoveLocked(unit))
            return false;
        return m_FullControl || CAIUnit::FindCommandingAgent(unit) != nullptr;
    }

    // A division of the attack that this agent sends in.
    bool MaySendIn(const CUnit& unit) const
    {
        if (!unit.GetChildren().empty() || !MayOrder(unit))
            return false;
        const int destination = GetDestination(unit, m_Own);
        const CProvince* heading = destination > 0 ? CUnit::FindProvince(destination) : nullptr;
        return heading == nullptr || !IsEnemyHeld(*heading);
    }

    bool HasOwnMover(const STarget& target) const
    {
        return std::any_of(target.m_Movers.begin(), target.m_Movers.end(),
                           [this](const CUnit* unit) { return MaySendIn(*unit); });
    }

    bool SendIn(const STarget& target, const std::vector<CUnit*>& holes) const
    {
        const int id = target.m_Province->GetProvinceID();
        bool ordered = false;
        for (CUnit* unit : target.m_Movers)
        {
            if (!MaySendIn(*unit))
                continue;
            assert(unit->GetOwner() == m_Own && "no AI orders a unit of another country");
            if (Contains(holes, unit))
                m_Agent.GetAI().OrderUnit(id, TOKEN_support_attack, *unit);
            else
                m_Agent.GetAI().MoveUnit(unit, id, 0, false, false);
            ordered = true;
        }
        return ordered;
    }

    void CallOff(const STarget& target) const
    {
        const int id = target.m_Province->GetProvinceID();
        for (CUnit* unit : target.m_Movers)
        {
            if (!unit->GetChildren().empty() || !MayOrder(*unit) || GetDestination(*unit, m_Own) != id)
                continue;
            if (!CUnitBattles::GetInstance().GetBattles(*unit).empty() && !FightsOnLand(*unit))
                continue;
            assert(unit->GetOwner() == m_Own && "no AI orders a unit of another country");
            m_Agent.GetAI().CancelUnitMove(*unit);
        }
    }

    bool Attack(const SAttackRecord& record)
    {
        STarget target;
        target.m_Province = record.m_Province;
        target.m_Score = record.m_Score;
        target.m_Stance = record.m_Score >= BLITZ_SCORE ? STANCE_BLITZ : m_Stance;
        target.m_HoldsArmy = HoldsArmy(*record.m_Province);
        target.m_Groups = CountAlliedGroups(*record.m_Province);
        target.m_MayAttack = MayAttack(target);
        FindDefendersAndMovers(target);
        const std::vector<SCandidate> candidates = FindCandidates(target);
        CLandDefenders defenders(*target.m_Province, target.m_Defenders, &m_OwnAttacks);
        const float before = m_Agent.EstimateCombatRatio(target.m_Movers, defenders);
        std::vector<CUnit*> holes;
        const float ratio = Gather(target, defenders, candidates, holes, before);
        const bool surrounding = target.m_Groups > 1 || IsLanding(target);
        float level = target.m_Stance == STANCE_DEFEND ? DEFEND_LEVEL
                      : target.m_Stance == STANCE_BLITZ ? BLITZ_LEVEL
                                                         : ATTACK_LEVEL;
        float retreat = RETREAT_LEVEL;
        if (surrounding)
        {
            level = SURROUNDING_LEVEL;
            retreat = SURROUNDING_RETREAT_LEVEL;
        }
        if (target.m_MayAttack && ratio >= level && target.m_Movers.size() > holes.size() && HasOwnMover(target))
            return SendIn(target, holes);
        if (before < retreat && ratio < retreat && !target.m_Movers.empty())
            CallOff(target);
        return false;
    }

    // ---- Running attacks ----

    // A friend holds a land neighbour of the destination in another owner
    // area than the army's: the pocket is attacked from outside too.
    bool IsJoinedFromOutside(const CProvince& destination, const CProvince& from) const
    {
        bool joined = false;
        ForEachAILandNeighbour(destination, [&](CProvince& neighbour, int) {
            joined = joined || (m_Country.IsFriend(neighbour.GetController(), false) &&
                                &neighbour.GetOwnerArea() != &from.GetOwnerArea());
        });
        return joined;
    }

    bool CleanUpAttacks() const
    {
        bool cancelled = false;
        const std::vector<CArmy*> armies = m_Agent.m_Armies;
        for (CArmy* army : armies)
        {
            const CProvince* from = army->GetLocation();
            if (from == nullptr || !GetUnitOwners().IsInCombat(*army) || army->GetOwner() != m_Own)
                continue;
            const int destination = GetDestination(*army, m_Own);
            const CProvince* heading = destination > 0 ? CUnit::FindProvince(destination) : nullptr;
            if (heading == nullptr || !IsEnemyHeld(*heading) || Holds(m_Agent.m_ReliefPath, heading))
                continue;
            const bool give = Holds(m_Agent.m_CutOffProvinces, from)
                                  ? !IsJoinedFromOutside(*heading, *from)
                                  : IsLosingDefence(*army) && FightsOnLand(*army);
            if (!give)
                continue;
            assert(army->GetOwner() == m_Own && "no AI orders a unit of another country");
            m_Agent.GetAI().CancelUnitMove(*army);
            cancelled = true;
        }
        return cancelled;
    }

    CAIUnit& m_Agent;
    const CCountry& m_Country;
    const CCountryTag& m_Own;
    const CUnitPlan& m_Plan;
    int m_Stance;
    bool m_FullControl;
    std::unordered_map<int, int> m_Priorities;
    std::unordered_set<int> m_OwnHeadings;
    // The hostile border provinces by owner area, in the border's order.
    std::unordered_map<const COwnerArea*, std::vector<const CProvince*>> m_BorderByArea;
    mutable std::unordered_map<int, bool> m_BeingEntered;
    CLandDefenders::COwnAttacks m_OwnAttacks;
    int m_Capital = 0;
    int m_Farthest = 0;
    int m_Spread = 0;
};
} // namespace land_attacks

bool CAIUnit::PlanLandAttacks()
{
    const CCountry* country = GetCountry();
    if (m_Unit == nullptr || country == nullptr)
        return false;
    if (m_Unit->GetLevel() == LEVEL_THEATRE && !m_TheatreId.IsNull() && GetParent() != nullptr)
        return false;
    if (m_ReserveDivisions.empty() || !m_Offensive || !m_HoldsGround)
        return false;
    m_AI->GetCombatValues().BeginRun();
    return land_attacks::CLandAttackPlanner(*this, *country).Run();
}
