// The military agent's province values, its threatened provinces, its
// target list and the scores of its candidate air bases. Values are summed
// in single precision in one fixed order, which the compile flags keep alike
// on every machine.

#include "ai/ai_unit.h"

#include "ai/ai_strategy.h"
#include "ai/ai_target.h"
#include "ai/ai_unit_rules.h"
#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "institutions/faction.h"
#include "map/id_marks.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "orders/unit_plan.h"
#include "persistence/id_registry.h"
#include "rules/modifier_key.h"
#include "rules/strategic_resource.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{
// The continental power's land battles less its sea battles from which it
// values the coast again.
constexpr int CONTINENTAL_BATTLE_MARGIN = 2000;
// In whole threat units and inclusive: a sum of exactly 100 counts. FacesThreat and ScoreProvince
// both measure threat, plus antagonism where they add it, against this floor.
constexpr int THREAT_FLOOR = 100;
// Stands in for an average when there is neither a province list nor an objective to measure to.
// Base lists sort upwards, so it ranks behind nearer averages.
constexpr float NO_DISTANCE = 10000.0F;

int WholeLevel(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetSize().GetTruncated() : 0;
}

// The threat the country poses to the other, as the other's strategy keeps
// it.
int ThreatTowards(const CCountryTag& other, const CCountryTag& country)
{
    // The direction matters: this reads the strategy of the other country, not that of the country
    // asking. A tag without a country poses no threat.
    const CCountry* held = other.GetCountry();
    return held != nullptr ? held->GetAIStrategy().GetThreat(country) : 0;
}

// The continental power at war with its rival standing and its land battles
// not far ahead of its sea battles cares nothing for the coast.
bool ValuesCoast(const CCountry& country)
{
    // For other countries, and for the continental power at peace, the coast counts without
    // looking at the rival.
    if (!IsRuleCountry(country.GetTag(), AI_UNIT_RULES.m_ContinentalPower) || !country.IsAtWar())
        return true;
    const CCountry* rival = GetRuleTag(AI_UNIT_RULES.m_ContinentalRival).GetCountry();
    if (rival == nullptr || !GetRuleTag(AI_UNIT_RULES.m_ContinentalRival).IsValid() || !rival->Exists() ||
        rival->IsGovernmentInExile())
        return true;
    // With 5000 land and 3500 sea battles the difference is 1500 and the coast is ignored; at 3000
    // sea battles it reaches 2000 and the coast counts again.
    const int difference =
        country.GetBattlesFought(CCountry::BATTLE_LAND) - country.GetBattlesFought(CCountry::BATTLE_NAVAL);
    return difference >= CONTINENTAL_BATTLE_MARGIN;
}

bool IsNavalPower(const CCountryTag& tag)
{
    return IsRuleCountry(tag, AI_UNIT_RULES.m_FirstNavalPower) || IsRuleCountry(tag, AI_UNIT_RULES.m_SecondNavalPower);
}

// Adds the air base level to a naval base value, which for the two naval powers is scaled up. The
// result feeds GetProvinceValue when the country values its coast.
int GetBasesValue(const CCountry& country, const CProvince& province)
{
    int bases = WholeLevel(province.GetAirBaseBuilding());
    if (const int naval = WholeLevel(province.GetNavalBaseBuilding()); naval > 0)
    {
        int value = naval;
        if (IsNavalPower(country.GetTag()))
        {
            // Level 5 gives 80. Values over 100 are compressed: level 10 gives 130, then 30 / 5 +
            // 90 = 96.
            value = 10 * naval + 30;
            if (value > 100)
                value = (value - 100) / 5 + 90;
        }
        bases += value;
    }
    const CCountry* controller = province.GetController().GetCountry();
    // The capital is that of the province's controller, which need not be the country doing the
    // valuing.
    const CProvince* capital = controller != nullptr ? controller->GetActingCapitalLocation() : nullptr;
    const COwnerArea& area = province.GetOwnerArea();
    const bool capitalArea = capital != nullptr && &capital->GetOwnerArea() == &area;
    // Bases in an area of fewer than 15 provinces count double, unless the controller's acting
    // capital lies there: an air base of level 4 and a plain naval base of level 3 give 14 instead
    // of 7.
    if (!capitalArea && area.GetProvinceCount() < 15)
        bases *= 2;
    return bases;
}

// Some land neighbour's controller, not a friend, threatens or is an enemy.
bool FacesThreat(const CAIUnit& agent, const CCountry& country, const CProvince& province, bool full)
{
    // Antagonism joins the threat in peacetime, under full AI control and in the short valuation.
    // ScoreProvince asks for the full one and adds antagonism in its own neighbour walk instead.
    const bool addAntagonism = !country.IsAtWar() && agent.GetAI().IsInControl() && !full;
    bool found = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        const CCountryTag& holder = neighbour.GetController();
        // The callback cannot end the walk, so once a threat is found the remaining neighbours are
        // passed over. Without this test a later harmless neighbour would overwrite the result.
        if (found || country.IsFriend(holder, true))
            return;
        int threat = ThreatTowards(holder, country.GetTag());
        if (addAntagonism)
            threat += country.GetAIStrategy().GetAntagonism(holder);
        found = threat >= THREAT_FLOOR || country.GetAIStrategy().IsEnemy(holder);
    });
    return found;
}

int CountPortRoutes(const CProvince& province)
{
    if (province.GetPort() == nullptr)
        return 0;
    return static_cast<int>(province.GetConvoys().size());
}

// Owned provinces count even while someone else controls them. Foreign provinces count while the
// country controls them and their owner still exists; the rest give 0.
float GetVictoryValue(const CCountry& country, const CProvince& province)
{
    const int points = province.GetVictoryPoints();
    if (points <= 0)
        return 0.0F;
    const bool owned = province.GetOwner() == country.GetTag();
    // The share of the country's whole points: nothing while they are below one.
    const std::int64_t total = country.GetProvinceVictoryPoints().GetRaw() / 1000;
    // Widened to 64 bits before the multiplication. Owning 20 of 25 points gives a share of 80,
    // which beats 2 * 20 + 5 = 45; owning 5 of 50 gives 10, and 2 * 5 + 5 = 15 wins.
    const std::int64_t share = owned && total > 0 ? std::int64_t{points} * 100 / total : 0;
    const CCountry* owner = province.GetOwner().GetCountry();
    const bool held = province.GetController() == country.GetTag() && owner != nullptr && owner->Exists();
    if (!owned && !held)
        return 0.0F;
    return static_cast<float>(std::max<std::int64_t>(2 * std::int64_t{points} + 5, share));
}

// The first objective of each province of one objective list, by province
// id, while a target list is built from it: a theatre's list runs to
// thousands of provinces and every candidate asks for its own.
struct SObjectiveIndex
{
    // Null while no list is indexed. Otherwise its address tells which list the positions in
    // m_First belong to, and FindObjective compares it before using them.
    const std::vector<CObjective>* m_Objectives = nullptr;
    CIdValues<std::uint32_t> m_First;
    std::size_t m_ProvinceCount = 0;
};

// One index per thread, so agents working on different threads don't share it.
thread_local SObjectiveIndex t_ObjectiveIndex;

// Indexes the unit's objectives while it lives, unless another list is
// indexed already. The plan stands still meanwhile: the agent only posts.
class CObjectiveIndexScope
{
public:
    // Stores the address of the plan's list and positions within it, so the list must not be
    // changed, moved or freed before the scope ends. A nested scope finds the index taken and
    // leaves it alone; its lookups in another list fall back to the linear search.
    explicit CObjectiveIndexScope(const CUnit& unit)
    {
        SObjectiveIndex& index = t_ObjectiveIndex;
        const CMap* map = CMap::GetInstance();
        if (index.m_Objectives != nullptr || map == nullptr)
            return;
        m_Owner = true;
        index.m_Objectives = &unit.GetPlan().GetObjectives();
        // One more than the map's maximum, so that an id equal to the maximum is still within the
        // table.
        index.m_ProvinceCount = static_cast<std::size_t>(std::max(map->GetMaxProvinces(), 0)) + 1;
        index.m_First.Begin();
        const std::vector<CObjective>& objectives = *index.m_Objectives;
        for (std::size_t i = 0; i < objectives.size(); ++i)
        {
            const auto id = static_cast<std::size_t>(objectives[i].GetProvince());
            // The first entry wins, as in the linear search of FindObjective: for objectives in
            // provinces 12, 7, 12, province 12 keeps position 0. Negative or too large ids stay
            // out of the index.
            if (objectives[i].GetProvince() >= 0 && id < index.m_ProvinceCount && index.m_First.Find(id) == nullptr)
                index.m_First.Set(id, static_cast<std::uint32_t>(i));
        }
    }
    ~CObjectiveIndexScope()
    {
        // A nested scope must not clear the index, as the outer one still relies on it.
        if (m_Owner)
            t_ObjectiveIndex.m_Objectives = nullptr;
    }
    CObjectiveIndexScope(const CObjectiveIndexScope&) = delete;
    CObjectiveIndexScope& operator=(const CObjectiveIndexScope&) = delete;

private:
    bool m_Owner = false;
};

const CObjective* FindObjective(const CAIUnit& agent, const CProvince& province)
{
    const CUnit* unit = agent.GetUnit();
    if (unit == nullptr)
        return nullptr;
    const std::vector<CObjective>& objectives = unit->GetPlan().GetObjectives();
    const SObjectiveIndex& index = t_ObjectiveIndex;
    const int id = province.GetProvinceID();
    // The index answers when it was built from this very list and the id lies in its range; in
    // other cases the list is searched from the front, with the same result.
    if (index.m_Objectives == &objectives && id >= 0 && static_cast<std::size_t>(id) < index.m_ProvinceCount)
    {
        const std::uint32_t* first = index.m_First.Find(static_cast<std::size_t>(id));
        return first != nullptr ? &objectives[*first] : nullptr;
    }
    for (const CObjective& objective : objectives)
        if (objective.GetProvince() == id)
            return &objective;
    return nullptr;
}

// The relation runs one way. The main front power looks to both enemies, the first enemy looks to
// the second, and the second has no main enemy here.
bool IsMainEnemy(const CCountryTag& country, const CCountryTag& holder)
{
    if (country == holder)
        return false;
    if (IsRuleCountry(country, AI_UNIT_RULES.m_MainFrontPower))
        return IsRuleCountry(holder, AI_UNIT_RULES.m_MainFrontEnemy) ||
               IsRuleCountry(holder, AI_UNIT_RULES.m_MainFrontSecondEnemy);
    return IsRuleCountry(country, AI_UNIT_RULES.m_MainFrontEnemy) &&
           IsRuleCountry(holder, AI_UNIT_RULES.m_MainFrontSecondEnemy);
}

// The balancing power has lost its land or stands with the country.
bool IsBalancingPowerAside(const CCountry& country)
{
    const CCountryTag& tag = GetRuleTag(AI_UNIT_RULES.m_BalancingPower);
    const CCountry* power = tag.IsValid() ? tag.GetCountry() : nullptr;
    // A rule without a valid tag or country means the power is not aside, whereas a country that
    // no longer exists counts as aside.
    if (power == nullptr)
        return false;
    if (!power->Exists())
        return true;
    const CFaction& faction = country.GetFaction();
    return faction.IsValid() && faction.IsMember(tag);
}

bool IsListed(const CList<CProvince*>& list, const CProvince* province)
{
    // Removed nodes can still be linked into the list, so they are skipped here and in the other
    // walks.
    for (const CList<CProvince*>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == province)
            return true;
    return false;
}

// A hostile army in a land neighbour steps into the province next.
bool IsAboutToBeEntered(const CCountry& country, const CProvince& province)
{
    bool entered = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        if (entered)
            return;
        // The front of a path is the army's next step, so an army merely heading this way over
        // several provinces doesn't count yet. The neighbour is passed on so that an undeclared
        // war covering the army's present position makes it hostile too.
        for (const CUnit* unit : neighbour.GetUnits())
            if (unit->IsLand() && !unit->GetPath().empty() && unit->GetPath().front() == province.GetProvinceID() &&
                IsHostileHolder(country, unit->GetOwner(), &neighbour))
            {
                entered = true;
                return;
            }
    });
    return entered;
}

CUnit* FindUnit(const CID& id)
{
    // An id that resolves to nothing, or to an object that is no unit, gives null.
    return dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
}

// The marks of the provinces a target list has seen, and whether a list
// being built holds them.
struct STargetScratch
{
    CIdMarks m_Seen;
    bool m_InUse = false;
};

// The candidates of one target list: the scores and provinces in rank
// order, the provinces seen so far marked in the thread's table. Only the
// targets kept at the end become entries of the agent's list.
class CTargetBuilder
{
public:
    // Lease must run before the marks are begun, since it decides which table this builder uses.
    CTargetBuilder() : m_Scratch(Lease()) { m_Scratch.m_Seen.Begin(); }
    // Gives the thread's table back to the next builder. For a builder with its own table this
    // clears a flag nobody else reads; m_Own is still alive while the destructor body runs.
    ~CTargetBuilder() { m_Scratch.m_InUse = false; }
    CTargetBuilder(const CTargetBuilder&) = delete;
    CTargetBuilder& operator=(const CTargetBuilder&) = delete;

    bool IsSeen(const CProvince& province) const
    {
        return m_Scratch.m_Seen.IsMarked(static_cast<std::size_t>(province.GetProvinceID()));
    }
    // After every record with an equal or higher score.
    void Insert(CProvince& province, float score)
    {
        // Marking happens on insertion, so a province that a caller turns down for its score stays
        // unseen and can be considered again.
        m_Scratch.m_Seen.Mark(static_cast<std::size_t>(province.GetProvinceID()));
        // Scores run downwards. Inserting 50 into 90, 50, 50, 20 gives position 3, so among equals
        // the province found first keeps its lead.
        const auto at = std::upper_bound(m_Scores.begin(), m_Scores.end(), score, std::greater<float>());
        // Taken before the insertion, which may invalidate the iterator. Both vectors must receive
        // the entry at the same position or scores and provinces drift apart.
        const auto index = at - m_Scores.begin();
        m_Scores.insert(at, score);
        m_Provinces.insert(m_Provinces.begin() + index, &province);
    }
    std::size_t GetCount() const { return m_Scores.size(); }

    // The best limit candidates, best first, each weighted by its rounded score.
    void TakeBest(std::size_t limit, std::vector<std::unique_ptr<SAITarget>>& targets) const
    {
        const std::size_t count = std::min(limit, m_Scores.size());
        targets.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            auto target = std::make_unique<SAITarget>();
            target->m_Province = m_Provinces[i];
            // Rounding comes after ranking: 10.4 stays ahead of 10.2 though both get the weight
            // 10.
            target->m_Weight = std::round(m_Scores[i]);
            targets.push_back(std::move(target));
        }
    }

private:
    // The thread's table, or a table of its own for a list built while
    // another is (the table's marks belong to one walk).
    STargetScratch& Lease()
    {
        thread_local STargetScratch scratch;
        // A second builder on the same thread would wipe or mix the marks of the first, so it gets
        // its own table.
        if (scratch.m_InUse)
            return m_Own.emplace();
        scratch.m_InUse = true;
        return scratch;
    }

    // Must be declared before m_Scratch: members are built in declaration order, and Lease, which
    // initialises m_Scratch, may fill this one.
    std::optional<STargetScratch> m_Own;
    STargetScratch& m_Scratch;
    std::vector<float> m_Scores;
    std::vector<CProvince*> m_Provinces;
};

// An army of the owner stands in the province or is on its way there.
bool IsTakenByOwnerArmy(const CAIUnit& agent, const CProvince& province, const CCountryTag& owner)
{
    for (const CUnit* unit : province.GetUnits())
        if (unit->IsLand() && unit->GetOwner() == owner)
            return true;
    // Destinations are known for the agent's own armies, so they are checked when the owner is the
    // agent's country. For another owner an army must already stand there.
    if (!(owner == agent.GetCountryTag()))
        return false;
    return std::any_of(agent.m_Armies.begin(), agent.m_Armies.end(), [&](const CArmy* army) {
        return army->GetAIDestination() == province.GetProvinceID();
    });
}

bool IsOwnOrPuppetArea(const CCountryTag& country, const COwnerArea& area)
{
    const CCountryTag owner = area.GetOwnerTag();
    if (owner == country)
        return true;
    const CCountry* held = owner.GetCountry();
    return held != nullptr && held->GetOverlord() == country;
}

void InsertByValue(std::vector<CProvinceFloat>& list, int province, float value)
{
    // Lists run from the smallest value up and equal values keep their order of insertion, so ties
    // between bases follow the order of the candidates.
    const auto at = std::upper_bound(list.begin(), list.end(), value,
                                     [](float v, const CProvinceFloat& entry) { return v < entry.m_Value; });
    list.insert(at, CProvinceFloat(province, value));
}

bool HasRoomForAir(const CProvince& province)
{
    const int level = WholeLevel(province.GetAirBaseBuilding());
    if (level <= 0)
        return false;
    // Room is counted in subunits, not units: at level 4, two air units of 2 and 1 subunits leave
    // room, while two of 2 each fill the base.
    int based = 0;
    for (const CUnit* unit : province.GetAirBase().GetUnits())
        based += unit->GetSubUnitCount();
    return based < level;
}

void AddAirBases(const CCountry& country, const CTheatre* theatre, std::vector<CProvince*>& candidates)
{
    for (const CList<CProvince*>::CNode* node = country.GetControlledProvinces().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        CProvince* province = node->GetValue();
        // Without a theatre there is no limit on place, which is how the bases of overlords and
        // hosts are gathered. The node is tested first, before its province is looked at.
        if (node->IsRemoved() || !HasRoomForAir(*province) ||
            (theatre != nullptr && !IsTheatreProvince(*theatre, *province)))
            continue;
        // ScoreBases calls this for several countries, and one may come up twice, such as an
        // overlord that also grants military access. A repeated candidate would be scored twice.
        if (std::find(candidates.begin(), candidates.end(), province) == candidates.end())
            candidates.push_back(province);
    }
}

// A paratrooper army stands in the province's area or in an area next to it.
bool IsParadropBase(const CAIUnit& agent, const CProvince& province)
{
    const COwnerArea& area = province.GetOwnerArea();
    return std::any_of(agent.m_Paratroopers.begin(), agent.m_Paratroopers.end(), [&](const CArmy* army) {
        const CProvince* location = army->GetLocation();
        if (location == nullptr)
            return false;
        const COwnerArea& at = location->GetOwnerArea();
        return &at == &area || (area.IsValid() && at.IsValid() && area.IsNeighbourOf(at));
    });
}
} // namespace

bool IsHostileHolder(const CCountry& country, const CCountryTag& holder, const CProvince* where)
{
    // Tested before the rebel rule, so a country is not hostile to itself even when it is the
    // rebels.
    if (!holder.IsValid() || holder == country.GetTag())
        return false;
    if (holder.IsRebel() || country.GetTag().IsRebel())
        return true;
    const CDiplomacyStatus* relation = country.GetRelation(holder.GetIndex());
    if (relation == nullptr)
        return false;
    if (relation->HasWar())
        return true;
    const CUndeclaredWar* undeclared = relation->GetUndeclaredWar();
    // An undeclared war counts within the provinces it covers. Callers that pass no province
    // therefore learn of declared wars and rebels alone.
    return undeclared != nullptr && where != nullptr && undeclared->CoversProvince(*where);
}

int GetRoadValue(const CProvince& province)
{
    // The raw fixed-point number, so ROAD_FLOOR has to be given in the same raw units.
    return province.GetInfrastructure().GetRaw();
}

bool IsTheatreProvince(const CTheatre& theatre, const CProvince& province)
{
    // A null theatre id has to be refused first, as it would otherwise equal the null id of a
    // province assigned to no theatre.
    return !theatre.GetId().IsNull() && province.GetTheatre() == theatre.GetId();
}

bool IsCapitalProvince(const CProvince& province)
{
    const CCountry* controller = province.GetController().GetCountry();
    return controller != nullptr && controller->GetActingCapital() == province.GetProvinceID();
}

// Adds up forts, coast, bases, victory points, capital and industry. The full form, used by
// ScoreProvince, weighs industry by unrest and adds the acting capital and convoy traffic.
// Provinces with roads below the floor are worth 0 whatever they hold.
float CAIUnit::GetProvinceValue(const CProvince& province, const CAIUnit& agent, bool full)
{
    const CCountry* country = agent.GetCountry();
    if (country == nullptr || GetRoadValue(province) < ROAD_FLOOR)
        return 0.0F;
    const bool threatened = FacesThreat(agent, *country, province, full);
    const bool coast = ValuesCoast(*country);

    float value = 0.0F;
    if (threatened)
        value = static_cast<float>(3 * province.GetFortLevel());
    // The 5 extra points come with the first level: level 1 gives 10, level 2 gives 15, and no
    // coastal fort gives nothing.
    if (const int coastal = province.GetCoastalFortLevel(); coast && coastal > 0)
        value += static_cast<float>(5 * coastal + 5);
    if (coast)
        value += static_cast<float>(GetBasesValue(*country, province));
    value += GetVictoryValue(*country, province);
    if (province.GetProvinceID() == country->GetCapital())
        value += 100.0F;
    if (coast && province.GetStrategicResource().IsValid())
        value += 60.0F;

    const CProvinceModifier& modifier = province.GetModifier();
    // Raw thousandths to units, then halved: a raw value of 4000 gives 2.0.
    const float industry = static_cast<float>(modifier.GetValue(MODIFIER_IC).GetRaw()) / 1000.0F * 0.5F;
    float result = industry + value;
    if (full)
    {
        // This looks at the acting capital of the province's controller, while the 100 above is
        // for the country's own capital, so one province can earn both.
        const float whole = value + (IsCapitalProvince(province) ? 100.0F : 0.0F);
        const std::int32_t least = std::max(0, modifier.GetValue(MODIFIER_MINIMUM_REVOLT_RISK).GetRaw());
        const std::int32_t unrest = std::max(province.GetRevoltRisk().GetRaw(), least);
        // Industry is multiplied by the unrest: 2.0 of industry at a raw unrest of 3000 adds 6.0,
        // and at zero unrest it adds nothing. The province's minimum risk is the lower bound,
        // itself held at zero or above.
        result = static_cast<float>(unrest) / 1000.0F * industry + whole;
        const int routes = CountPortRoutes(province);
        if (coast && WholeLevel(province.GetNavalBaseBuilding()) > 0 && routes > 0)
            result = static_cast<float>(2 * routes) + value + 30.0F;
    }
    // A quarter of the priority. BuildTargets adds the whole priority for objectives on top, so a
    // priority of 40 weighs 50 in the target list.
    if (const CObjective* objective = FindObjective(agent, province))
        result += 0.25F * static_cast<float>(objective->GetPriority());
    return result;
}

// Starts from the full province value and adds pressure from land neighbours, a bonus for
// threatened provinces and, under full control, the controller's wish to defend it.
float CAIUnit::ScoreProvince(const CAIUnit& agent, const CProvince& province)
{
    const CCountry* country = agent.GetCountry();
    if (country == nullptr || GetRoadValue(province) < ROAD_FLOOR)
        return 0.0F;
    const CCountryTag& tag = country->GetTag();
    const CAIStrategy& strategy = country->GetAIStrategy();
    const bool exposed = province.GetVictoryPoints() == 0 && !IsCapitalProvince(province);
    const bool addAntagonism = !country->IsAtWar() && agent.GetAI().IsInControl();
    const bool balancingAside = IsBalancingPowerAside(*country);
    std::int64_t sum = 0;
    std::int64_t count = 0;
    bool worthless = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        if (worthless)
            return;
        const CCountryTag& holder = neighbour.GetController();
        // One hostile neighbour is enough to zero a province that has no victory points and is no
        // acting capital, whatever the neighbours before it added. The bonuses further down are
        // then skipped too.
        if (exposed && strategy.IsHostile(holder))
        {
            worthless = true;
            return;
        }
        // Comes before the friend and threat tests, so a main enemy counts in full regardless of
        // its stored threat.
        if (IsMainEnemy(tag, holder))
        {
            sum += 4000;
            ++count;
            return;
        }
        const CCountry* held = holder.GetCountry();
        if (held == nullptr || country->IsFriend(holder, true))
            return;
        // Apart from the country's puppets, neighbours at peace with it count once the balancing
        // power is aside.
        if (!(held->GetOverlord() == tag) && !balancingAside && !country->IsAtWarWith(holder, nullptr))
            return;
        std::int64_t threat = ThreatTowards(holder, tag);
        if (addAntagonism)
            threat += strategy.GetAntagonism(holder);
        // The surrender level is in thousandths, so a holder at a raw 100 or more, close enough to
        // giving up, no longer adds pressure.
        if (threat >= THREAT_FLOOR && held->GetSurrenderLevel().GetRaw() / 1000.0F < 0.1F)
        {
            sum += threat;
            ++count;
        }
    });
    if (worthless)
        return 0.0F;
    // The average, scaled down, plus one per counted neighbour. One main enemy gives 4000 / 20 + 1
    // = 201; with a second neighbour of threat 200 it becomes 4200 / 2 / 20 + 2 = 107. Divisions
    // are whole, and the test on count prevents dividing by zero.
    if (count > 0)
        sum = sum / count / 20 + count;
    float score = GetProvinceValue(province, agent, true) + static_cast<float>(sum);
    if (IsListed(agent.m_ThreatenedProvinces, &province))
        score += 200.0F;
    if (agent.GetAI().IsInControl())
        if (const CCountry* controller = province.GetController().GetCountry())
            score += static_cast<float>(controller->GetAIStrategy().GetDefendValue(province.GetProvinceID()));
    return score;
}

float CAIUnit::GetAverageDistance(const std::vector<CProvince*>& provinces, const CAIUnit& agent,
                                  const CProvince& province)
{
    const CMap* map = CMap::GetInstance();
    const auto distance = [&](int other) {
        return map != nullptr ? map->GetDistance(province.GetProvinceID(), other) : 0;
    };
    // An empty list falls back to the unit's objectives, so a base can still be ranked when there
    // are no enemy bases or strike targets.
    if (provinces.empty())
    {
        const CUnit* unit = agent.GetUnit();
        if (unit == nullptr || unit->GetPlan().GetObjectives().empty())
            return NO_DISTANCE;
        const std::vector<CObjective>& objectives = unit->GetPlan().GetObjectives();
        float sum = 0.0F;
        for (const CObjective& objective : objectives)
            sum += static_cast<float>(distance(objective.GetProvince()));
        return sum / static_cast<float>(objectives.size());
    }
    float sum = 0.0F;
    bool listed = false;
    for (const CProvince* other : provinces)
    {
        sum += static_cast<float>(distance(other->GetProvinceID()));
        listed = listed || other == &province;
    }
    // A base that is itself in the list is pushed back: distances of 0, 60 and 90 average 100
    // instead of 50.
    if (listed)
        sum *= 2.0F;
    return sum / static_cast<float>(provinces.size());
}

// Old entries are dropped first, then landings are added. A province listed for a landing doesn't
// survive the first pass unless a land neighbour's army is also about to enter it, and the second
// pass lists it again while the landing army's path still leads there.
void CAIUnit::UpdateThreatenedProvinces(CAIUnit& agent)
{
    const CCountry* country = agent.GetCountry();
    if (country == nullptr)
        return;
    const CTheatre* theatre = GetTheatre(agent);
    CList<CProvince*>& threatened = agent.m_ThreatenedProvinces;
    for (CList<CProvince*>::CNode* node = threatened.GetHead(); node != nullptr;)
    {
        // Fetched before the node may be removed, as its link can't be relied on afterwards.
        CList<CProvince*>::CNode* next = node->GetNext();
        const CProvince* province = node->GetValue();
        // Without a theatre all entries go.
        if (!node->IsRemoved() &&
            (theatre == nullptr || !IsTheatreProvince(*theatre, *province) ||
             !IsAboutToBeEntered(*country, *province)))
            threatened.RemoveNode(node);
        node = next;
    }
    for (const CList<CID>::CNode* node = agent.m_EnemyFleets.GetHead(); node != nullptr; node = node->GetNext())
    {
        const CUnit* unit = node->IsRemoved() ? nullptr : FindUnit(node->GetValue());
        const CNavy* fleet = unit != nullptr ? unit->AsNavy() : nullptr;
        if (fleet == nullptr)
            continue;
        for (const CArmy* army : fleet->GetCarriedUnits())
        {
            // A carried army with a path is about to go ashore in the first province of that path;
            // one without is just being transported.
            if (army->GetPath().empty())
                continue;
            CProvince* next = CUnit::FindProvince(army->GetPath().front());
            if (next != nullptr && next->GetController() == country->GetTag() && !IsListed(threatened, next))
                threatened.AddTail(next);
        }
    }
}

void CAIUnit::BuildTargets()
{
    m_Targets.clear();
    const CCountry* country = GetCountry();
    if (m_Unit == nullptr || country == nullptr)
        return;
    const CCountryTag& tag = country->GetTag();
    // Covers the whole build, since each ScoreProvince call ends in FindObjective for its
    // province.
    const CObjectiveIndexScope objectiveIndex(*m_Unit);
    CTargetBuilder builder;

    for (const CObjective& objective : m_Unit->GetPlan().GetObjectives())
    {
        CProvince* province = CUnit::FindProvince(objective.GetProvince());
        // A province with several objectives enters once, with the priority of the first one that
        // passes the tests below.
        if (province == nullptr || builder.IsSeen(*province))
            continue;
        const CCountryTag& holder = province->GetController();
        if (!holder.IsValid() || holder.IsRebel())
            continue;
        if ((!country->IsMasterOrPuppetOf(holder) && !country->IsAtWarWith(holder, nullptr)) ||
            country->GetAIStrategy().IsEnemy(holder))
            continue;
        builder.Insert(*province, ScoreProvince(*this, *province) + static_cast<float>(objective.GetPriority()));
    }
    for (const COrvAI::SEnemyBase& base : m_AI->GetEnemyBases())
    {
        CProvince* province = CUnit::FindProvince(base.m_Province);
        // A base already entered as an objective doesn't get the 200 bonus as well. Passing the
        // province lets undeclared wars covering it count.
        if (province != nullptr && !builder.IsSeen(*province) &&
            IsHostileHolder(*country, province->GetController(), province))
            builder.Insert(*province, ScoreProvince(*this, *province) + 200.0F);
    }
    m_TargetsBuilt = true;
    // Counted before the theatre's own provinces join, and used below as a minimum length. It
    // reserves no places: a well scored theatre province can still push an objective out.
    const std::size_t kept = builder.GetCount();

    const CTheatre* theatre = GetTheatre(*this);
    if (theatre != nullptr && m_Unit->GetLevel() == LEVEL_THEATRE && !country->IsPuppet())
    {
        const CProvince* capital = country->GetActingCapitalLocation();
        const auto consider = [&](CProvince& province, const CCountryTag& owner) {
            if (builder.IsSeen(province) || IsTakenByOwnerArmy(*this, province, owner))
                return;
            const float score = ScoreProvince(*this, province);
            // Leaves out provinces scored 0, such as those without roads or next to a hostile
            // neighbour with nothing to defend.
            if (score >= 0.1F)
                builder.Insert(province, score);
        };
        for (const COwnerArea* area : m_TheatreAreas)
        {
            if (area == nullptr || !IsOwnOrPuppetArea(tag, *area))
                continue;
            // Under full control the area of the acting capital is passed over here; its provinces
            // can still enter through the theatre's list below.
            if (m_AI->IsInControl() && capital != nullptr && &capital->GetOwnerArea() == area)
                continue;
            const CCountryTag owner = area->GetOwnerTag();
            for (CProvince* province : area->GetProvinces())
                consider(*province, owner);
        }
        for (CProvince* province : theatre->GetProvinces())
            consider(*province, province->GetController());
    }

    // Compared before subtracting because the sizes are unsigned. With 12 armies, 3 of them
    // headquarters, and 5 earlier candidates up to 9 targets are kept; with 14 earlier candidates,
    // 14.
    const std::size_t divisions = m_Armies.size() > m_SubHQs.size() ? m_Armies.size() - m_SubHQs.size() : 0;
    builder.TakeBest(std::max(kept, divisions), m_Targets);
}

void CAIUnit::ScoreBases(CAIUnit& agent)
{
    agent.m_BaseScores.clear();
    agent.m_StrategicBaseScores.clear();
    agent.m_NavalBaseScores.clear();
    agent.m_ParadropBaseScores.clear();
    // Set before the country test, so an agent without a country ends with four empty lists that
    // count as built.
    agent.m_BaseScoresBuilt = true;
    const CCountry* country = agent.GetCountry();
    if (country == nullptr)
        return;
    const CTheatre* theatre = GetTheatre(agent);
    // An agent that yields no theatre of its own uses its unit's. If that is missing too, the
    // country's bases are taken from everywhere.
    if (theatre == nullptr && agent.m_Unit != nullptr)
        theatre = agent.m_Unit->GetTheatre();

    std::vector<CProvince*> candidates;
    AddAirBases(*country, theatre, candidates);
    if (const CCountry* overlord = country->GetOverlord().GetCountry(); country->IsPuppet() && overlord != nullptr)
        AddAirBases(*overlord, nullptr, candidates);
    // Index 0 is left out, and a missing relation is treated as no access.
    for (int index = 1; index < country->GetPerCountryTableSize(); ++index)
    {
        const CDiplomacyStatus* relation = country->GetRelation(index);
        const CCountry* host = relation != nullptr && relation->HasMilitaryAccess() ? relation->GetTarget().GetCountry()
                                                                                     : nullptr;
        if (host != nullptr)
            AddAirBases(*host, nullptr, candidates);
    }

    std::vector<CProvince*> enemyBases;
    for (const CCountryTag& enemy : country->GetCurrentAtWarWith())
    {
        const CCountry* held = enemy.GetCountry();
        const CProvince* capital = held != nullptr ? held->GetActingCapitalLocation() : nullptr;
        if (capital == nullptr || !capital->GetOwnerArea().IsValid())
            continue;
        // An enemy is represented by the air bases around its acting capital that it still
        // controls, not by all its bases.
        for (CProvince* base : capital->GetOwnerArea().GetAirBases())
            if (base->GetController() == enemy)
                enemyBases.push_back(base);
    }

    for (const CProvince* province : candidates)
    {
        const int id = province->GetProvinceID();
        // On the offensive, distance is measured to the operations area, otherwise to the enemy's
        // bases.
        float distance = GetAverageDistance(agent.m_Offensive ? agent.m_OperationsArea : enemyBases, agent, *province);
        // Invasion targets take three quarters of the weight: an average of 100 to them and 200 to
        // the rest gives 75 + 50 = 125.
        if (!agent.m_InvasionTargets.empty())
            distance = 0.75F * GetAverageDistance(agent.m_InvasionTargets, agent, *province) + 0.25F * distance;
        InsertByValue(agent.m_BaseScores, id, distance);
        InsertByValue(agent.m_StrategicBaseScores, id, GetAverageDistance(agent.m_StrategicTargets, agent, *province));
        InsertByValue(agent.m_NavalBaseScores, id, GetAverageDistance(agent.m_NavalStrikeTargets, agent, *province));
        if (IsParadropBase(agent, *province))
            InsertByValue(agent.m_ParadropBaseScores, id,
                          GetAverageDistance(agent.m_InvasionTargets, agent, *province));
    }
}
