// The owner areas worth a seaborne operation: enemy islands and capitals,
// areas allies asked for, and own or friendly areas from which a large
// enemy front can be struck, ranked once in the AI's own hour (or for one
// of the player's handed-over agents), and forgotten when an area goes.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "ai/ai_area_tests.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_rules.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "persistence/script_call_context.h"
#include "rules/defines.h"
#include "rules/strategic_resource.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace area_targets
{
using SScoredArea = COrvAI::SScoredArea;

constexpr int MAX_SCORED_AREAS = 10;
// Sea lift for this many infantry brigades is needed before any area counts.
constexpr int MIN_BRIGADES_CARRIED = 4;
// Sea range from the reach areas, shorter while the capital's area is at the front.
constexpr int FRONT_RANGE = 2000;
constexpr int FAR_RANGE = 5000;
// Undivided by distance, this score lifts the floor in TrimWeakEntries to at least 10000, so
// ordinary targets drop out beside it while a staging area worth ALLIED_STAGING_SCORE can stay.
constexpr float ALLIED_OBJECTIVE_SCORE = 100001.0F;
constexpr int ISLAND_PROVINCES = 5;
constexpr float ISLAND_BASE = 51.0F;
constexpr float ISLAND_PER_NAVAL_BASE = 10.0F;
constexpr float GERMAN_ISLAND_SCORE = -99.0F;
constexpr int GERMAN_ISLAND_YEAR = 1944;
constexpr int MAX_CAPITAL_PROVINCES = 100;
// Compared with GetRaw() directly, like the manpower limit below, so both must stay in raw units.
constexpr int SOVIET_SURRENDER_RAW = 300;
constexpr std::int64_t SOVIET_MANPOWER_RAW = 90000;
constexpr float WEAK_SOVIET_GERMAN_CAPITAL = 900.0F;
constexpr float PACIFIC_ENEMY = 200.0F;
constexpr float PACIFIC_ISLAND = 600.0F;
constexpr float DUTCH_COLONIES = 200.0F;
constexpr float PHILIPPINES = 100.0F;
constexpr std::int64_t STRAIT_VALUE = 120;
constexpr int VALUED_PROVINCES = 60;
constexpr int VALUE_GROUP = 20;
constexpr std::int64_t NAVAL_BASE_VALUE = 8;
constexpr std::int64_t WEIGHT_VALUE = 40;
constexpr std::int64_t BUILDING_VALUE = 30;
constexpr std::int64_t RESOURCE_VALUE = 40;
constexpr std::int64_t OWN_PROVINCE_VALUE = 5;
// The building slots of the province value: the types at these indices.
constexpr int FIRST_VALUED_BUILDING = 3;
constexpr int LAST_VALUED_BUILDING = 6;
// The random part of a score ranges over a fifth of it: a base of 500 draws from 0 to 99.
constexpr float RANDOM_SHARE = 5.0F;
constexpr int MIN_RANDOM_RANGE = 5;
constexpr int DISTANCE_STEP = 200;
constexpr float STAGING_SCORE = 500.0F;
constexpr float ALLIED_STAGING_SCORE = 10500.0F;
constexpr int STAGING_PER_PROVINCE = 5;
constexpr int FRONT_WITH_CAPITAL = 25;
constexpr int FRONT_WITHOUT_CAPITAL = 40;
constexpr int TRIM_SHARE = 10;

// Scores are computed as floats but sorted and stored as integers, and DrawBelow takes its range
// from here too.
int RoundScore(float value)
{
    // Clamping passes a NaN through, and rounding it to an integer has no defined value, so it is
    // caught first.
    if (std::isnan(value))
        return 0;
    // The largest int has no exact float and would round up past the integer range. Half of it
    // rounds to 2^30, which fits.
    const float limited = std::clamp(value, static_cast<float>(std::numeric_limits<int>::min()),
                                     static_cast<float>(std::numeric_limits<int>::max() / 2));
    return static_cast<int>(std::lround(limited));
}

const CProvince* FindMapProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(id) : nullptr;
}

// Stands in for the whole area where a war test wants a province. It is nullptr for an area
// without provinces.
const CProvince* FirstProvince(const COwnerArea& area)
{
    return area.IsEmpty() ? nullptr : area.GetProvinces().front();
}

// Callers compare the result by address. A country without a capital yields the shared null area,
// which equals no valid candidate.
const COwnerArea& ActingCapitalArea(const CCountry* country)
{
    const CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
    return capital != nullptr ? capital->GetOwnerArea() : GetNullOwnerArea();
}

bool IsCapitalAreaOfHolder(const COwnerArea& area)
{
    const CCountryTag holder = area.GetOwnerTag();
    return holder.IsValid() && &ActingCapitalArea(holder.GetCountry()) == &area;
}

// At most four provinces and no link to a neighbouring area. Both are needed, so a small area on a
// mainland does not count.
bool IsIslandShaped(const COwnerArea& area)
{
    return area.GetProvinceCount() < ISLAND_PROVINCES && area.GetNeighbourLinks().empty();
}

bool IsHumanLed(const CCountryTag& tag)
{
    return GetCountryGameState().IsHuman(tag.GetIndex());
}

bool IsAnyRuleCountry(const CCountryTag& tag, std::initializer_list<int> slots)
{
    return std::any_of(slots.begin(), slots.end(), [&tag](int slot) { return IsRuleCountry(tag, slot); });
}

// Keeps the order of first insertion. That order matters, because areas are scored in turn and
// each draw takes the next number from the generator.
template <class T>
void AddOnce(std::vector<T*>& list, T* value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// The raw size, 0 without a base. Callers divide by 1000 to get whole levels, so 3000 counts as 3.
int NavalBaseSize(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base != nullptr ? base->GetSize().GetRaw() : 0;
}

// Summed in 64 bits and then limited, so a very large fleet cannot wrap round to a negative
// capability.
int TotalTransportCapability(const CCountry& country)
{
    std::int64_t sum = 0;
    for (const auto& unit : country.GetUnits().GetUnits())
        sum += unit->GetTransportCapability();
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Inside a script call for this same country the call's own generator is used, otherwise the AI's
// generator for this pass. Adding or dropping a draw shifts the results of those that follow.
CMersenneTwister& PassRandom(int countryIndex)
{
    const CScriptCallContext* context = CScriptCallContext::GetCurrent();
    if (context != nullptr && context->GetCountry() == countryIndex && context->GetRandom() != nullptr)
        return *context->GetRandom();
    return CCurrentGameState::Get().GetAIRandom(countryIndex, CGameState::AI_SITE_PASS);
}

// A draw below the range, which is at least the minimum: the generator
// gives no negative values.
int DrawBelow(CMersenneTwister& random, float share)
{
    // A share of 100 draws 0 to 99. A tiny or negative share still draws 0 to 4, and the range can
    // never be zero for the remainder below.
    const std::int64_t range = std::max<std::int64_t>(RoundScore(share), MIN_RANDOM_RANGE);
    return static_cast<int>(static_cast<std::int64_t>(random.Next()) % range);
}

// The sea zone whose passages a province sails through: its own for a sea
// province, its port's for a land province; itself when it has none.
const CProvince& SeaSide(const CProvince& province)
{
    const CProvinceTemplate* definition = province.GetTemplate();
    if (definition == nullptr || definition->IsSea())
        return province;
    const CProvince* sea = GetPortSeaProvince(province);
    return sea != nullptr ? *sea : province;
}

// The province's place in the sea-distance table, as the naval distance
// takes it: its own, else its port's sea zone's; -1 for none.
int NavalIndex(const CProvince& province)
{
    const CProvinceTemplate* definition = province.GetTemplate();
    if (definition == nullptr)
        return -1;
    if (definition->GetNavalIndex() >= 0)
        return definition->GetNavalIndex();
    const CProvince* sea = definition->GetPortSeaZone() != 0 ? FindMapProvince(definition->GetPortSeaZone()) : nullptr;
    return sea != nullptr && sea->GetTemplate() != nullptr ? sea->GetTemplate()->GetNavalIndex() : -1;
}

// The whole sea distance between two provinces; -1 when no sea joins them
// (the table gives 0 for those, as for one place).
int SeaDistance(const CProvince& from, const CProvince& to)
{
    const CMap* map = CMap::GetInstance();
    const int first = NavalIndex(from);
    const int second = NavalIndex(to);
    if (map == nullptr || first < 0 || second < 0)
        return -1;
    // Two ports on one sea zone are at distance 0. This has to be settled before the table is
    // asked, where 0 would read as not joined.
    if (first == second)
        return 0;
    const int distance = map->GetSeaDistance(first, second);
    return distance > 0 ? distance : -1;
}

// One evaluation of the AI's area targets. The ports a landing may sail
// from are gathered once; the strait test between two ports depends only on
// their sea zones and is made once per pair of zones.
class CAreaTargetPass
{
public:
    // The capital's area, the front flag and the range are each worked out from the one before.
    // Members are initialised in the order they are declared, so that order must not change.
    CAreaTargetPass(COrvAI& ai, const CCountry& country, CMersenneTwister& random)
        : m_AI(ai),
          m_Country(country),
          m_Tag(country.GetTag()),
          m_Random(random),
          m_CapitalArea(ActingCapitalArea(&country)),
          m_AtFront(m_CapitalArea.BordersEnemy()),
          m_Range(m_AtFront ? FRONT_RANGE : FAR_RANGE)
    {
    }

    // Fills the entries: none without the sea lift, or for an agent without a unit.
    void Run(const CAIUnit* agent);
    // Sorted from the highest score down once Run has finished, and empty if it returned early.
    std::vector<SScoredArea>& GetEntries() { return m_Entries; }

private:
    bool HasSeaLift() const;
    void CollectAgentCandidates(const CAIUnit& agent);
    void CollectEnemyCandidates();
    bool IsEnemyCandidate(const CCountry& enemy, const COwnerArea& area) const;
    void CollectAlliedObjectiveAreas();
    void CollectReachPorts();
    bool QualifiesAsReachPort(const COwnerArea& area, const CProvince& port);
    bool IsPassageOpen(const CProvince& from, const CProvince& to);
    void Evaluate(COwnerArea& candidate, bool forAgent);
    bool WalkStagingAreas(const COwnerArea& candidate, const CCountryTag& holder);
    bool MayStageFrom(const CCountry& holder, const COwnerArea& staging) const;
    bool IsReachable(const COwnerArea& candidate);
    bool IsWithinReach(const CProvince& from, const CProvince& to);
    float ScoreCandidate(const COwnerArea& candidate, int navalBase) const;
    float BaseScore(const COwnerArea& candidate, const CCountry* holder, int navalBase) const;
    float ScoreNamedCountries(const COwnerArea& candidate, const CCountryTag& holder) const;
    std::int64_t ProvinceValue(const COwnerArea& candidate) const;
    bool HoldsDefineProvince(const COwnerArea& area, EMapDefine define) const;
    void ScoreStagingAreas();
    bool IsStagingAlliedArea(const COwnerArea& area) const;
    bool FacesLargeFront(const COwnerArea& area) const;
    void Insert(COwnerArea& area, float score, int distance);
    void TrimToCount(std::size_t count);
    void TrimWeakEntries();
    bool IsRejected(const COwnerArea& area) const;
    void Reject(COwnerArea& area);
    bool IsAlliedObjectiveArea(const COwnerArea& area) const;
    bool IsWeakSoviet() const;

    COrvAI& m_AI;
    const CCountry& m_Country;
    CCountryTag m_Tag;
    CMersenneTwister& m_Random;
    const COwnerArea& m_CapitalArea;
    bool m_AtFront;
    int m_Range;
    std::vector<COwnerArea*> m_Candidates;
    std::vector<COwnerArea*> m_AlliedAreas;
    // Filled while candidates are evaluated and extended with allied areas afterwards; it is read
    // only once all candidates are done.
    std::vector<COwnerArea*> m_Staging;
    std::vector<const CProvince*> m_OwnPorts;
    std::vector<const CProvince*> m_ReachPorts;
    // Holds closed passages as well as open ones, so a failed test is not repeated either.
    std::unordered_map<std::uint64_t, bool> m_Passages;
    std::vector<SScoredArea> m_Entries;
};

// The order of steps matters. The allied areas must be known before any candidate is scored, the
// reach ports before any is tested, and the staging areas are complete only after the last
// candidate.
void CAreaTargetPass::Run(const CAIUnit* agent)
{
    if (!HasSeaLift())
        return;
    if (agent != nullptr)
    {
        if (agent->GetUnit() == nullptr)
            return;
        CollectAgentCandidates(*agent);
    }
    else
        CollectEnemyCandidates();
    CollectAlliedObjectiveAreas();
    // Only Evaluate needs the reach ports, so the search through all countries is saved when there
    // is nothing to evaluate. Allied areas may still be scored as staging areas.
    if (!m_Candidates.empty())
        CollectReachPorts();
    for (COwnerArea* candidate : m_Candidates)
        Evaluate(*candidate, agent != nullptr);
    TrimToCount(MAX_SCORED_AREAS);
    ScoreStagingAreas();
    // Runs after the staging areas have joined, since one of them may be the new best and so raise
    // the floor for the rest.
    TrimWeakEntries();
    // The staging areas come after the first trim; the list stays short.
    TrimToCount(MAX_SCORED_AREAS);
}

bool CAreaTargetPass::HasSeaLift() const
{
    const CSubUnitDataBase* types = CSubUnitDataBase::Peek();
    if (types == nullptr)
        return false;
    const CSubUnitDefinition& infantry = types->GetSlot(SLOT_INFANTRY_BRIGADE);
    // The raw weight is cut to whole units: with a raw weight of 10000 a brigade weighs 10, and
    // the fleet must carry at least 40.
    const int weight = infantry.GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw() / 1000;
    return TotalTransportCapability(m_Country) >= MIN_BRIGADES_CARRIED * weight;
}

// The candidates are the areas of the provinces the agent's unit has as objectives. Goals we
// control ourselves, and those of a holder who is neither friend nor enemy, are passed over.
void CAreaTargetPass::CollectAgentCandidates(const CAIUnit& agent)
{
    for (const CObjective& objective : agent.GetUnit()->GetPlan().GetObjectives())
    {
        const CProvince* goal = FindMapProvince(objective.GetProvince());
        if (goal == nullptr || !goal->GetOwnerArea().IsValid() || goal->GetController() == m_Tag)
            continue;
        const CCountryTag& holder = goal->GetController();
        if (!m_Country.IsFriend(holder, false) && !m_Country.IsAtWarWith(holder, goal))
            continue;
        COwnerArea& area = goal->GetOwnerArea();
        // An area in which the agent already has operations provinces is not offered to it as a
        // landing target.
        const bool ownArea =
            std::any_of(agent.m_OperationsArea.begin(), agent.m_OperationsArea.end(),
                        [&area](const CProvince* province) { return &province->GetOwnerArea() == &area; });
        if (!area.IsPortLess() && !ownArea)
            AddOnce(m_Candidates, &area);
    }
}

void CAreaTargetPass::CollectEnemyCandidates()
{
    const bool german = IsRuleCountry(m_Tag, SLOT_GER);
    for (const CCountryTag& tag : m_Country.GetCurrentAtWarWith())
    {
        const CCountry* enemy = tag.GetCountry();
        if (enemy == nullptr || !enemy->Exists())
            continue;
        // With its capital's area at the front, the SLOT_GER country looks only at enemies from
        // these four slots and leaves the others out altogether.
        if (german && m_AtFront && !IsAnyRuleCountry(tag, {SLOT_NOR, SLOT_SWE, SLOT_FIN, SLOT_DEN}))
            continue;
        for (COwnerArea* area : enemy->GetOwnerAreas())
            if (area != nullptr && area->IsValid() && !area->IsPortLess() && IsEnemyCandidate(*enemy, *area))
                AddOnce(m_Candidates, area);
    }
}

// Finland, and the capitals of the Balkan states, are left to the land war
// of a faction.
bool CAreaTargetPass::IsEnemyCandidate(const CCountry& enemy, const COwnerArea& area) const
{
    // The exceptions below need a faction on both sides; if either has none, every area qualifies.
    if (!enemy.GetFaction().IsValid() || !m_Country.GetFaction().IsValid())
        return true;
    if (IsRuleCountry(enemy.GetTag(), SLOT_FIN))
        return false;
    return &area != &ActingCapitalArea(&enemy) ||
           !IsAnyRuleCountry(enemy.GetTag(), {SLOT_ROM, SLOT_BUL, SLOT_YUG});
}

// Several requested provinces in one area add it only once. Areas are taken whoever holds them;
// IsStagingAlliedArea sorts them out later.
void CAreaTargetPass::CollectAlliedObjectiveAreas()
{
    for (const CList<int>::CNode* node = m_AI.GetAlliedObjectiveProvinces().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        const CProvince* province = node->IsRemoved() ? nullptr : FindMapProvince(node->GetValue());
        if (province != nullptr && province->GetOwnerArea().IsValid())
            AddOnce(m_AlliedAreas, &province->GetOwnerArea());
    }
}

// The ports a landing may sail from: those of our own areas, and, while the
// capital's area is not at the front, those of the countries that grant us
// access which our own ports reach (or ENG's home ports).
void CAreaTargetPass::CollectReachPorts()
{
    for (const COwnerArea* area : m_Country.GetOwnerAreas())
        m_OwnPorts.insert(m_OwnPorts.end(), area->GetNavalBasePorts().begin(), area->GetNavalBasePorts().end());
    // Our own ports are listed first and kept apart as well, because a host's port is judged by
    // its distance from them.
    m_ReachPorts = m_OwnPorts;
    if (m_AtFront)
        return;
    // Index 0 is left out, and so are our own index and countries that grant no access.
    for (int index = 1; index < m_Country.GetPerCountryTableSize(); ++index)
    {
        const CDiplomacyStatus* status = m_Country.GetRelation(index);
        const CCountry* host = status != nullptr && status->HasMilitaryAccess() && index != m_Tag.GetIndex()
                                   ? status->GetTarget().GetCountry()
                                   : nullptr;
        if (host == nullptr)
            continue;
        for (const COwnerArea* area : host->GetOwnerAreas())
            for (const CProvince* port : area->GetNavalBasePorts())
                if (QualifiesAsReachPort(*area, *port))
                    m_ReachPorts.push_back(port);
    }
}

// The holder is checked first, as that needs no search. The last test compares the port with our
// own ports until one is close enough.
bool CAreaTargetPass::QualifiesAsReachPort(const COwnerArea& area, const CProvince& port)
{
    const CCountryTag holder = area.GetOwnerTag();
    if (holder == m_Tag)
        return true;
    if (IsRuleCountry(holder, SLOT_ENG) && &ActingCapitalArea(holder.GetCountry()) == &area)
        return true;
    return std::any_of(m_OwnPorts.begin(), m_OwnPorts.end(),
                       [&](const CProvince* own) { return IsWithinReach(*own, port); });
}

// The limit itself is out of reach: at the front 1999 passes and 2000 does not. A distance of -1,
// meaning no sea route, fails too. The passage is tested only when the distance fits.
bool CAreaTargetPass::IsWithinReach(const CProvince& from, const CProvince& to)
{
    const int distance = SeaDistance(from, to);
    return distance >= 0 && distance < m_Range && IsPassageOpen(from, to);
}

bool CAreaTargetPass::IsPassageOpen(const CProvince& from, const CProvince& to)
{
    const CProvince& start = SeaSide(from);
    const CProvince& goal = SeaSide(to);
    // The start zone fills the upper 32 bits and the goal zone the lower, so the two directions
    // between a pair are remembered separately. Going through an unsigned 32-bit value keeps a
    // negative number from spilling into the other half.
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(start.GetProvinceID())) << 32 |
                              static_cast<std::uint32_t>(goal.GetProvinceID());
    const auto known = m_Passages.find(key);
    if (known != m_Passages.end())
        return known->second;
    const bool open = CCountry::CheckProvinceRegionBorder(m_Country, start, goal, false);
    m_Passages.emplace(key, open);
    return open;
}

void CAreaTargetPass::Evaluate(COwnerArea& candidate, bool forAgent)
{
    const CCountryTag holder = candidate.GetOwnerTag();
    // Done before the rejection test on purpose of order: even a candidate turned down earlier
    // still contributes its neighbours as staging areas.
    const bool nextToOurs = WalkStagingAreas(candidate, holder);
    if (IsRejected(candidate))
        return;
    // An area with a usable neighbour can be attacked from there, so it is turned down as a
    // landing target, except for a single agent, whose objectives are taken as they are.
    if ((nextToOurs && !forAgent) || !IsValidAreaTarget(m_AI, candidate))
    {
        Reject(candidate);
        return;
    }
    int navalBase = 0;
    // Each port is cut to whole levels before adding: two ports of raw size 1500 count as 2, not
    // 3.
    for (const CProvince* port : candidate.GetNavalBasePorts())
        navalBase += NavalBaseSize(*port) / 1000;
    // Tested before scoring, so an unreachable area uses up no random number.
    if (!IsReachable(candidate))
    {
        Reject(candidate);
        return;
    }
    const int distance = candidate.GetPortDistanceTo(m_CapitalArea);
    float score = ScoreCandidate(candidate, navalBase);
    // Whole steps only: up to 399 the score is unchanged, at 1000 it is divided by 5. The test
    // also prevents a division by zero for distances below 200.
    if (distance / DISTANCE_STEP > 0)
        score /= static_cast<float>(distance / DISTANCE_STEP);
    Insert(candidate, score, distance);
}

// The neighbouring areas with a naval base a landing could start from join
// the staging list; true when one of them is ours.
bool CAreaTargetPass::WalkStagingAreas(const COwnerArea& candidate, const CCountryTag& holder)
{
    bool ours = false;
    const CCountry* held = holder.GetCountry();
    // A friend's area is considered for staging only beside the capital area of the candidate's
    // holder; beside other targets only our own areas count.
    const bool capitalArea = held != nullptr && &ActingCapitalArea(held) == &candidate;
    for (const COwnerArea::SNeighbourLink& link : candidate.GetNeighbourLinks())
    {
        COwnerArea& staging = *link.m_Area;
        if (staging.IsPortLess())
            continue;
        if (staging.GetOwnerTag() == m_Tag)
        {
            ours = true;
            // Our capital's area still makes the candidate a neighbour, but it is never listed as
            // a staging area itself.
            if (&staging != &m_CapitalArea)
                AddOnce(m_Staging, &staging);
        }
        else if (capitalArea && MayStageFrom(*held, staging))
        {
            // A usable friend's area counts like one of ours, so in a pass for the whole AI the
            // enemy capital beside it is turned down and this area is scored instead.
            ours = true;
            AddOnce(m_Staging, &staging);
        }
    }
    return ours;
}

// A friend's area next to an enemy capital, in a war against that enemy,
// that our own land forces cannot walk to.
bool CAreaTargetPass::MayStageFrom(const CCountry& holder, const COwnerArea& staging) const
{
    const CCountryTag friendTag = staging.GetOwnerTag();
    const CCountry* friendly = friendTag.GetCountry();
    if (friendly == nullptr || !m_Country.IsFriend(friendTag, false))
        return false;
    // Being our friend is not enough: unless it is the holder itself, the friend must also be at
    // war with the holder.
    if (friendTag != holder.GetTag() && !holder.IsAtWarWith(friendTag, FirstProvince(staging)))
        return false;
    if (IsHumanLed(friendTag))
        return false;
    // Factions are compared by address and only when both countries have one, so a friend without
    // a faction passes.
    if (m_Country.GetFaction().IsValid() && friendly->GetFaction().IsValid() &&
        &m_Country.GetFaction() != &friendly->GetFaction())
        return false;
    if (staging.GetOwnerAreaGroup() != nullptr && staging.GetOwnerAreaGroup() == m_CapitalArea.GetOwnerAreaGroup())
        return false;
    // Settled here for puppets: only their overlord may stage from them, and the country
    // exceptions below do not apply.
    if (friendly->IsPuppet())
        return friendly->GetOverlord() == m_Tag;
    return !IsRuleCountry(m_Tag, SLOT_JAP) && !IsAnyRuleCountry(friendTag, {SLOT_JAP, SLOT_POL, SLOT_DEN});
}

// One pair of ports within reach is enough. The passage is tested from the candidate's port
// towards ours.
bool CAreaTargetPass::IsReachable(const COwnerArea& candidate)
{
    for (const CProvince* port : candidate.GetNavalBasePorts())
        for (const CProvince* reach : m_ReachPorts)
            if (IsWithinReach(*port, *reach))
                return true;
    return false;
}

float CAreaTargetPass::ScoreCandidate(const COwnerArea& candidate, int navalBase) const
{
    const CCountryTag holder = candidate.GetOwnerTag();
    float score = BaseScore(candidate, holder.GetCountry(), navalBase);
    score += ScoreNamedCountries(candidate, holder);
    score += static_cast<float>(ProvinceValue(candidate));
    // The draw comes last because its range is a fifth of the sum so far: a score of 150 gains 0
    // to 29.
    score += static_cast<float>(DrawBelow(m_Random, score / RANDOM_SHARE));
    return score;
}

// The first matching case decides. An island that an ally asked for gets the allied score, not the
// island score.
float CAreaTargetPass::BaseScore(const COwnerArea& candidate, const CCountry* holder, int navalBase) const
{
    if (IsAlliedObjectiveArea(candidate))
        return ALLIED_OBJECTIVE_SCORE;
    if (navalBase >= 1 && IsIslandShaped(candidate))
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // Without a game state the year is 0, which falls before GERMAN_ISLAND_YEAR.
        const int year = state != nullptr ? state->GetDate().GetYear() : 0;
        // A negative base, not a ban: the province value is still added, so a single naval base of
        // level 3 brings -99 to -75 before other additions.
        if (IsRuleCountry(m_Tag, SLOT_GER) && year < GERMAN_ISLAND_YEAR)
            return GERMAN_ISLAND_SCORE;
        // A naval base of level 3 gives 3 * 10 + 51 = 81.
        return static_cast<float>(navalBase) * ISLAND_PER_NAVAL_BASE + ISLAND_BASE;
    }
    if (holder != nullptr && &ActingCapitalArea(holder) == &candidate)
    {
        // A capital area of 30 provinces scores 31, or 15.5 for a puppet. Beyond 100 provinces the
        // score stays at 101.
        const float score = static_cast<float>(std::min(candidate.GetProvinceCount(), MAX_CAPITAL_PROVINCES) + 1);
        return holder->IsPuppet() ? score / 2.0F : score;
    }
    return 1.0F;
}

// These bonuses add up on top of the base score. For the SLOT_USA country, a SLOT_JAP island with
// a base score of 81 reaches 881 before the province value and the draw.
float CAreaTargetPass::ScoreNamedCountries(const COwnerArea& candidate, const CCountryTag& holder) const
{
    float score = 0.0F;
    const bool weakSoviet = IsWeakSoviet();
    if (IsRuleCountry(holder, SLOT_GER) && weakSoviet && m_Country.IsMajor() &&
        &ActingCapitalArea(holder.GetCountry()) == &candidate)
        score += WEAK_SOVIET_GERMAN_CAPITAL;
    // Withheld while IsWeakSoviet holds, so that the Pacific does not compete with the bonus
    // above.
    if (IsRuleCountry(m_Tag, SLOT_USA) && IsRuleCountry(holder, SLOT_JAP) && !weakSoviet)
    {
        score += PACIFIC_ENEMY;
        if (IsIslandShaped(candidate))
            score += PACIFIC_ISLAND;
    }
    if (IsRuleCountry(m_Tag, SLOT_JAP))
    {
        if (IsRuleCountry(holder, SLOT_USA) && IsIslandShaped(candidate))
            score += PACIFIC_ISLAND;
        if (IsRuleCountry(holder, SLOT_HOL))
            score += DUTCH_COLONIES;
        if (IsRuleCountry(holder, SLOT_PHI))
            score += PHILIPPINES;
    }
    return score;
}

std::int64_t CAreaTargetPass::ProvinceValue(const COwnerArea& candidate) const
{
    std::int64_t value = 0;
    if (IsAnyRuleCountry(m_Tag, {SLOT_ENG, SLOT_USA}))
    {
        if (HoldsDefineProvince(candidate, EMapDefine::GIBRALTAR_BLOCKER))
            value = STRAIT_VALUE;
        if (HoldsDefineProvince(candidate, EMapDefine::SUEZ_BLOCKER))
            value += STRAIT_VALUE;
    }
    const std::vector<CProvince*>& provinces = candidate.GetProvinces();
    // Only the first 60 provinces in the area's order are looked at, which bounds the work for
    // very large areas.
    const std::size_t visited = std::min<std::size_t>(provinces.size(), VALUED_PROVINCES);
    for (std::size_t i = 0; i < visited; ++i)
    {
        const CProvince& province = *provinces[i];
        value += NavalBaseSize(province) / 1000 * NAVAL_BASE_VALUE;
        if (province.GetVictoryPoints() > 0)
            value += WEIGHT_VALUE;
        for (int slot = FIRST_VALUED_BUILDING; slot <= LAST_VALUED_BUILDING; ++slot)
            if (const CProvinceBuilding* building = province.GetBuilding(slot);
                building != nullptr && building->GetSize().GetRaw() > 0)
            {
                value += BUILDING_VALUE;
                // One building of the valued types is enough, so a province gains this bonus at
                // most once however many it has.
                break;
            }
        if (province.GetStrategicResource().IsValid())
            value += RESOURCE_VALUE;
        if (province.GetOwner() == m_Tag)
            value += OWN_PROVINCE_VALUE;
    }
    // Large areas count a province beyond the valued ones.
    const int counted = provinces.size() > VALUED_PROVINCES ? VALUED_PROVINCES + 1 : static_cast<int>(visited);
    // Tempers the advantage of sheer size: 39 provinces make one group and keep the full value, 45
    // make two and halve it, 60 or more make three. The strait bonus is divided along with the
    // rest.
    const int groups = counted / VALUE_GROUP;
    return groups >= 2 ? value / groups : value;
}

// The define holds a province number; one that is not on the map simply gives false.
bool CAreaTargetPass::HoldsDefineProvince(const COwnerArea& area, EMapDefine define) const
{
    const CProvince* province = FindMapProvince(CDefines::GetInstance().Get(define));
    return province != nullptr && &province->GetOwnerArea() == &area;
}

// Works on the neighbours collected by WalkStagingAreas, then on suitable allied areas. Nothing
// may be added to the staging list while its loop runs.
void CAreaTargetPass::ScoreStagingAreas()
{
    for (COwnerArea* area : m_AlliedAreas)
        if (IsStagingAlliedArea(*area))
            AddOnce(m_Staging, area);
    for (COwnerArea* staging : m_Staging)
    {
        if (IsRejected(*staging))
            continue;
        if (!CCountry::CanReachAreaBySea(m_Country, m_CapitalArea, *staging))
        {
            Reject(*staging);
            continue;
        }
        // Skipped without being rejected, so the area can still qualify in a later pass if the
        // enemy front beside it grows.
        if (staging->GetOwnerTag() == m_Tag && !FacesLargeFront(*staging))
            continue;
        const float base = IsAlliedObjectiveArea(*staging) ? ALLIED_STAGING_SCORE : STAGING_SCORE;
        // An ordinary area of 20 provinces scores 400 to 499, and twice that if it is its holder's
        // capital area. Larger areas score lower here, unlike capital targets.
        float score = static_cast<float>(DrawBelow(m_Random, base / RANDOM_SHARE)) + base -
                      static_cast<float>(STAGING_PER_PROVINCE * staging->GetProvinceCount());
        if (IsCapitalAreaOfHolder(*staging))
            score *= 2.0F;
        // Staging areas are entered with distance 0, and their score is not reduced for distance.
        Insert(*staging, score, 0);
    }
}

bool CAreaTargetPass::IsStagingAlliedArea(const COwnerArea& area) const
{
    const CCountryTag holder = area.GetOwnerTag();
    if (!holder.IsValid() || holder.IsRebel())
        return false;
    // A master or puppet qualifies without further conditions; other holders must grant military
    // access and not be an enemy.
    if (m_Country.IsMasterOrPuppetOf(holder))
        return true;
    const CDiplomacyStatus* status = m_Country.GetRelation(holder.GetIndex());
    return status != nullptr && status->HasMilitaryAccess() && !m_Country.IsEnemy(holder);
}

// Our area borders enough enemy provinces (fewer when an enemy capital's
// area is among them) to be worth striking from.
bool CAreaTargetPass::FacesLargeFront(const COwnerArea& area) const
{
    int enemyProvinces = 0;
    bool enemyCapital = false;
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
    {
        const COwnerArea& neighbour = *link.m_Area;
        const CCountryTag holder = neighbour.GetOwnerTag();
        if (holder == m_Tag || !m_Country.IsAtWarWith(holder, FirstProvince(neighbour)))
            continue;
        // The neighbour counts with all its provinces, not only those on the border. Neighbours of
        // 18 and 9 provinces make 27, which is enough only if one of them is an enemy capital's
        // area.
        enemyProvinces += neighbour.GetProvinceCount();
        enemyCapital = enemyCapital || IsCapitalAreaOfHolder(neighbour);
    }
    return enemyProvinces >= (enemyCapital ? FRONT_WITH_CAPITAL : FRONT_WITHOUT_CAPITAL);
}

void CAreaTargetPass::Insert(COwnerArea& area, float score, int distance)
{
    const SScoredArea entry{&area, RoundScore(score), distance};
    const auto higher = [](const SScoredArea& a, const SScoredArea& b) { return a.m_Score > b.m_Score; };
    // Keeps the list sorted from high to low, which both trims rely on. Among equal scores the
    // earlier entry stays in front.
    m_Entries.insert(std::upper_bound(m_Entries.begin(), m_Entries.end(), entry, higher), entry);
}

void CAreaTargetPass::TrimToCount(std::size_t count)
{
    // The list is sorted, so cutting the end drops the lowest scores.
    if (m_Entries.size() > count)
        m_Entries.resize(count);
}

// From the lowest up, entries below a tenth of the best go, the best
// always staying.
void CAreaTargetPass::TrimWeakEntries()
{
    if (m_Entries.empty())
        return;
    // With a best score of 95 the floor is 9, so an entry of 9 stays and one of 8 goes. With a
    // negative best the floor lies above it, and the size test below is what keeps that entry.
    const int floor = m_Entries.front().m_Score / TRIM_SHARE;
    while (m_Entries.size() >= 2 && m_Entries.back().m_Score < floor)
        m_Entries.pop_back();
}

bool CAreaTargetPass::IsRejected(const COwnerArea& area) const
{
    for (const CList<COwnerArea*>::CNode* node = m_AI.GetRejectedAreas().GetHead(); node != nullptr;
         node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == &area)
            return true;
    return false;
}

// The area is turned down through the AI and not in a list of this pass, so the effect is not
// limited to the pass.
void CAreaTargetPass::Reject(COwnerArea& area)
{
    AbandonLandingArea(m_AI, area);
}

bool CAreaTargetPass::IsAlliedObjectiveArea(const COwnerArea& area) const
{
    return std::find(m_AlliedAreas.begin(), m_AlliedAreas.end(), &area) != m_AlliedAreas.end();
}

bool CAreaTargetPass::IsWeakSoviet() const
{
    const CCountryTag& tag = GetRuleTag(SLOT_SOV);
    const CCountry* soviet = tag.IsValid() ? tag.GetCountry() : nullptr;
    // At least one owned province is required, so a country that has lost everything does not
    // count as weak merely for its lack of manpower.
    return soviet != nullptr && soviet->GetNumberOfOwnedProvinces() >= 1 &&
           (soviet->GetSurrenderLevel().GetRaw() > SOVIET_SURRENDER_RAW ||
            soviet->GetManpower().GetRaw() < SOVIET_MANPOWER_RAW);
}

// Empties the list, or, while a reader walks it, marks every entry gone.
void ClearScoredAreas(CList<SScoredArea>& list)
{
    if (!list.IsIterating())
    {
        list.RemoveAll();
        return;
    }
    // Reading the next node after the removal works because nodes are only marked, not unlinked,
    // while the list is being walked.
    for (CList<SScoredArea>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            list.RemoveNode(node);
}
} // namespace area_targets

void COrvAI::EvaluateAreaTargets(CAIAgent* agent)
{
    // Cleared before the checks, so a missing country or an unsuitable agent leaves an empty list,
    // not old targets.
    area_targets::ClearScoredAreas(m_ScoredAreas);
    if (m_Country == nullptr)
        return;
    const auto* unitAgent = dynamic_cast<const CAIUnit*>(agent);
    // No agent means a pass for the whole AI. An agent that is not a CAIUnit must not be mistaken
    // for that case, since the cast gives nullptr for both.
    if (agent != nullptr && unitAgent == nullptr)
        return;
    area_targets::CAreaTargetPass pass(*this, *m_Country, area_targets::PassRandom(m_Index));
    pass.Run(unitAgent);
    for (const SScoredArea& entry : pass.GetEntries())
    {
        if (entry.m_Area != nullptr)
            entry.m_Area->NoteHeldBy(m_Index);
        m_ScoredAreas.AddTail(entry);
    }
}

// Clears the pointers to the area from the rejected list, the scored list and the theatre areas of
// top-level agents. The area is compared by address only; a new member that stores area pointers
// needs the same treatment here.
void COrvAI::ForgetArea(const COwnerArea& area)
{
    for (CList<COwnerArea*>::CNode* node = m_RejectedAreas.GetHead(); node != nullptr;)
    {
        // Taken before the removal, after which the node may no longer be valid.
        CList<COwnerArea*>::CNode* next = node->GetNext();
        if (!node->IsRemoved() && node->GetValue() == &area)
            m_RejectedAreas.RemoveNode(node);
        node = next;
    }
    for (CList<SScoredArea>::CNode* node = m_ScoredAreas.GetHead(); node != nullptr;)
    {
        CList<SScoredArea>::CNode* next = node->GetNext();
        if (!node->IsRemoved() && node->GetValue().m_Area == &area)
            m_ScoredAreas.RemoveNode(node);
        node = next;
    }
    for (const CList<CAIAgent*>::CNode* node = m_UnitAgents.GetHead(); node != nullptr; node = node->GetNext())
    {
        CAIAgent* agent = node->IsRemoved() ? nullptr : node->GetValue();
        // Only agents without a parent are searched; the theatre areas of their subordinates are
        // not touched.
        if (agent == nullptr || agent->GetParent() != nullptr)
            continue;
        auto* root = dynamic_cast<CAIUnit*>(agent);
        if (root == nullptr)
            continue;
        std::vector<COwnerArea*>& areas = root->m_TheatreAreas;
        // Drops every occurrence and keeps the remaining areas in order.
        areas.erase(std::remove(areas.begin(), areas.end(), &area), areas.end());
    }
}
