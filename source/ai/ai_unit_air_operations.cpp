// How a military agent runs its air units: it pulls them out of bases an
// enemy army is about to enter, lets worn ones rest, moves the rest to the
// best air bases, splits badly mixed units and merges small ones, then sends
// the fit ones on missions by weather, daylight and range: ground attacks
// on the front's battles, interception, strikes on the enemy's rear,
// strategic or nuclear bombing and strikes on enemy fleets.
//
// Everything leaves as commands. A split wing goes to a unit that only the
// outbox's token names: the pass makes no identity of its own.

#include "ai/ai_unit.h"

#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "map/weather.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "unitcommands/organisation_commands.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace air_operations
{
// Wear thresholds in thousandths of the maximum: damaged, must rest by
// strength, tired, must rest by organisation.
struct SWearLimits
{
    // Compared with current strength: a wing under this share makes its idle unit at base stay
    // down, while a unit already on an order keeps flying until the lower rest limit.
    std::int64_t m_Damaged;
    std::int64_t m_RestStrength;
    std::int64_t m_Tired;
    std::int64_t m_RestOrganisation;
};
// A unit without an order whose wing fell under 70 percent must be back at 85 percent before it
// becomes a candidate again, so it does not hop between resting and flying.
constexpr SWearLimits NORMAL_WEAR = {850, 700, 850, 700};
// On the offensive the same gap sits lower: flying stops under 50 percent and idle units start
// again from 75 percent.
constexpr SWearLimits OFFENSIVE_WEAR = {750, 500, 750, 500};
constexpr int OFFENSIVE_AIR_STANCE = SUPPORT_STANCE_ATTACK;
// With this stance units still leave threatened bases, rebase and reorganise; the run ends just
// before missions are handed out.
constexpr int NO_MISSIONS_AIR_STANCE = SUPPORT_STANCE_PREPARE;

// Start value of the search in ChooseBase; a base whose value is not below it can never be chosen.
constexpr float NO_BASE_SCORE = 1000000.0F;
// Unit and type values, raw thousandths.
constexpr std::int64_t HEAVY_STRATEGIC_ATTACK = 50000;
// At war and without an operations area, a mixed bomber unit with at least this much strategic
// attack joins the strategic group instead of the ground group.
constexpr std::int64_t LIGHT_STRATEGIC_ATTACK = 1000;
// Missions accept a severity up to and including this value; ground attacks on invasion targets
// tolerate the slightly higher landing limit.
constexpr std::int64_t FAIR_WEATHER = 330;
constexpr std::int64_t LANDING_WEATHER = 400;
constexpr std::int64_t LOW_POWER_RATIO = 750;
constexpr std::int64_t ONE_BOMB = 1000;
constexpr int WHOLE_LEVEL = 1000;
// The intel level a province needs before its battles are looked for or interceptors may patrol
// it.
constexpr int SIGHTED = 2;
constexpr int NAVAL_STRIKES_PER_THREAT = 4;
constexpr int ATTACKERS_PER_PROVINCE = 2;
// Hours that must remain until sunset for ground attacks and naval strikes to start; interception
// and strategic strikes do not ask for daylight.
constexpr int MIN_DAYLIGHT_HOURS = 3;
constexpr int INTERCEPT_HOURS = 120;
constexpr int STRIKE_HOURS = 24;
// The split and merge limits per unit.
constexpr int MAX_STRATEGIC = 3;
// Limits tactical and naval wings when splitting; when merging it also caps tactical, naval and
// transport wings taken together.
constexpr int MAX_BOMBER_PAIR = 2;
constexpr int MAX_TRANSPORTS = 1;
constexpr int MAX_MULTI_ROLE = 1;
constexpr int MAX_INTERCEPTORS = 3;
constexpr int MAX_CAS = 2;
// Units of one or two wings look for a partner; larger ones do not, though a smaller unit may
// still pick them as its partner.
constexpr int MERGE_BELOW = 3;
// The kind of unit a split asks for.
constexpr int AIR_UNIT_KIND = 2;

// The kinds up to WING_TRANSPORT must keep the order of WING_KEYS, because Classify casts the
// index of a key straight to a kind. WING_OTHER doubles as the size of that table and WING_KINDS
// as the size of the counters.
enum EWing
{
    WING_STRATEGIC,
    WING_TACTICAL,
    WING_CAS,
    WING_CAG,
    WING_NAVAL,
    WING_INTERCEPTOR,
    WING_MULTI_ROLE,
    WING_TRANSPORT,
    WING_OTHER,
    WING_KINDS
};
using CWingCounts = std::array<int, WING_KINDS>;

// The kind of a wing, by its type's key (each wing holds its own copy of
// its type).
constexpr std::array<std::string_view, WING_OTHER> WING_KEYS = {
    "strategic_bomber", "tactical_bomber", "cas",        "cag",
    "naval_bomber",     "interceptor",     "multi_role", "transport_plane"};

// A type whose key is not in the table falls to WING_OTHER, which still counts as a wing in the
// unit's total.
EWing Classify(const CSubUnitDefinition& type)
{
    const std::string& key = type.GetKey();
    for (std::size_t kind = 0; kind < WING_KEYS.size(); ++kind)
        if (WING_KEYS[kind] == key)
            return static_cast<EWing>(kind);
    return WING_OTHER;
}

CWingCounts CountWings(const CUnit& unit)
{
    // The braces set all counters to zero, which the increments below rely on.
    CWingCounts counts{};
    for (const std::unique_ptr<CSubUnit>& wing : unit.GetSubUnits())
        ++counts[Classify(wing->GetType())];
    return counts;
}

std::int64_t Statistic(const CUnit& unit, EUnitStatistic statistic)
{
    return unit.GetStatistics().GetStatistic(statistic).GetRaw();
}

// Judged by the unit's statistic and not by its wings' keys, so a unit without a strategic_bomber
// wing can be heavy too. The limit itself, raw 50000, is not yet heavy.
bool IsHeavyBomber(const CUnit& unit)
{
    return Statistic(unit, STAT_STRATEGIC_ATTACK) > HEAVY_STRATEGIC_ATTACK;
}

std::int64_t Distance(const CProvince& a, const CProvince& b)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetDistance(a.GetProvinceID(), b.GetProvinceID()) : 0;
}

// The unit's range reaches the province from where it stands.
bool InRange(const CUnit& unit, const CProvince& province)
{
    const CProvince* location = unit.GetLocation();
    // The map distance is in whole units and the range in thousandths, hence the factor: a
    // province at distance 600 needs a raw range of at least 600000.
    return location != nullptr && Distance(*location, province) * 1000 <= Statistic(unit, STAT_RANGE);
}

// How hard the weather makes flying there: the air combat penalty of the
// province's weather, in thousandths.
std::int64_t Severity(const CProvince& province)
{
    return province.GetWeather().GetAirPenalty().GetRaw();
}

// Null both for a unit without a base and for a base that belongs to no province; callers take
// either as a unit that has no land base to act from.
CProvince* BaseProvince(const CUnit& unit)
{
    const CUnitBase* base = unit.GetBase();
    return base != nullptr ? base->GetProvince() : nullptr;
}

// An assigned order of type none counts as no order, so a unit told to stand down is treated as
// idle.
bool HasRealOrder(const CUnit& unit)
{
    return unit.GetOrder().IsAssigned() && unit.GetOrder().GetType() != TOKEN_none;
}

// An id may name nothing any more or something that is no unit; both give null here, so callers
// need just one check.
CUnit* FindUnit(const CID& id)
{
    return id.IsNull() ? nullptr : dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
}

// Compares addresses, so lists of const and of non-const pointers both work, and two units are
// equal only if they are the same object.
template <class TList, class TValue> bool Contains(const TList& list, const TValue* value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Counts wings rather than units, since base capacity is measured in wings: units of three and one
// wings make four.
int CountBasedWings(const CUnitBase& base)
{
    int wings = 0;
    // A node marked as removed can still be linked in the list, so it has to be skipped by hand.
    for (const CList<CUnit*>::CNode* node = base.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            wings += node->GetValue()->GetSubUnitCount();
    return wings;
}

// Whether the wing of the kind is split off the unit with the counts left.
bool ShouldSplitOff(EWing kind, const CSubUnitDefinition& type, const CWingCounts& c, int fighterless)
{
    // The counts include the wing being judged and fall as wings leave, so a limit is reached and
    // the rest stays. With four strategic wings the first sees 4 > 3 and leaves; the other three
    // see 3 and stay.
    switch (kind)
    {
    case WING_STRATEGIC:
        return c[WING_STRATEGIC] > MAX_STRATEGIC;
    case WING_TACTICAL:
        // Bomber kinds do not share a unit. With one tactical and one naval wing, in that order,
        // the tactical wing leaves because of the naval one; its count is then zero, so the naval
        // wing stays.
        return c[WING_TACTICAL] > MAX_BOMBER_PAIR || c[WING_STRATEGIC] > 0 || c[WING_NAVAL] > 0 ||
               c[WING_TRANSPORT] > 0 || c[WING_CAS] > 0;
    case WING_NAVAL:
        return c[WING_NAVAL] > MAX_BOMBER_PAIR || c[WING_STRATEGIC] > 0 || c[WING_TACTICAL] > 0 ||
               c[WING_TRANSPORT] > 0 || c[WING_CAS] > 0;
    case WING_TRANSPORT:
        return c[WING_TRANSPORT] > MAX_TRANSPORTS || c[WING_STRATEGIC] > 0 || c[WING_TACTICAL] > 0 ||
               c[WING_NAVAL] > 0 || c[WING_CAS] > 0;
    case WING_CAS:
        return c[WING_CAS] > MAX_CAS || c[WING_STRATEGIC] > 0 || c[WING_TACTICAL] > 0 || c[WING_NAVAL] > 0 ||
               c[WING_TRANSPORT] > 0;
    case WING_INTERCEPTOR:
        // Interceptors leave as soon as the unit holds a wing that is neither interceptor nor
        // multi-role. Two interceptors with one tactical wing give a value of 1: both interceptors
        // go and the bomber remains.
        return fighterless > 0;
    default:
        // Multi-role wings, carrier wings and unknown types end here. Of two multi-role wings the
        // first leaves at a count of 2 and the second stays at 1.
        return type.GetStatistic(STAT_STRATEGIC_ATTACK).GetRaw() > HEAVY_STRATEGIC_ATTACK || c[WING_MULTI_ROLE] > 1 ||
               c[WING_STRATEGIC] > 0 || c[WING_INTERCEPTOR] > 0 || c[WING_CAS] > 0;
    }
}

// Whether two units of the summed counts (and the wings of each) make one
// sound unit.
bool MayMerge(const CWingCounts& c, int wings, int otherWings)
{
    // The three kinds that may not be mixed are added up, so comparing one kind with the sum shows
    // whether another is present.
    const int x = c[WING_TACTICAL] + c[WING_NAVAL] + c[WING_TRANSPORT];
    if (c[WING_CAG] != 0 || c[WING_STRATEGIC] > MAX_STRATEGIC || x > MAX_BOMBER_PAIR)
        return false;
    // One tactical and one naval wing add up to 2, which passes the pair limit, but the tactical
    // count of 1 differs from the sum and the merge is refused.
    if ((c[WING_STRATEGIC] > 0 && x != 0) || (c[WING_TACTICAL] > 0 && x != c[WING_TACTICAL]) ||
        (c[WING_NAVAL] > 0 && x != c[WING_NAVAL]) || (c[WING_TRANSPORT] > 0 && x != c[WING_TRANSPORT]))
        return false;
    if (c[WING_TRANSPORT] > MAX_TRANSPORTS || c[WING_MULTI_ROLE] > MAX_MULTI_ROLE)
        return false;
    // A multi-role wing may accompany bombers of the pair kinds, but neither strategic bombers nor
    // interceptors.
    if (c[WING_MULTI_ROLE] > 0 && (c[WING_STRATEGIC] != 0 || c[WING_INTERCEPTOR] != 0))
        return false;
    if (c[WING_INTERCEPTOR] > MAX_INTERCEPTORS || (c[WING_INTERCEPTOR] > 0 && (c[WING_STRATEGIC] != 0 || x != 0)))
        return false;
    // Close air support merges only with its own kind: the count must equal the wings of both
    // units. Two single wings give 2 of 2 and pass; a pair and a single give 3, which is over the
    // limit.
    return c[WING_CAS] == 0 || (c[WING_CAS] >= wings + otherWings && c[WING_CAS] <= MAX_CAS);
}

// One object serves one pass. Its orders and transfers are posted as commands, so the units may
// not show them yet; the lists of handled units and reserved wings are what tell later stages what
// earlier ones decided.
class CAirOperationsRun
{
public:
    // War state and date are read once, so all stages of a pass agree on them and mission windows
    // start at the same moment. Agent, country and plan are held by reference and must outlive the
    // object.
    CAirOperationsRun(CAIUnit& agent, const CCountry& country, const CUnitPlan& plan)
        : m_Agent(agent), m_AI(agent.GetAI()), m_Country(country), m_Tag(country.GetTag()), m_Plan(plan),
          m_AtWar(country.IsAtWar() || country.IsInUndeclaredWar()), m_Now(CCurrentGameState::Get().GetDate())
    {
    }

    bool Run(bool daily);

private:
    // The first pass: threatened bases, wear, and who may act.
    void SortUnits(const SWearLimits& limits);
    void SortUnit(CAir& unit, const SWearLimits& limits);
    void Rebase();
    CProvince* ChooseBase(const CAir& unit, const CWingCounts& c) const;
    // The wings the base would hold with the unit there, over its whole
    // levels; -1 for a province without a whole level of air base.
    double GetLoad(const CAir& unit, const CProvince& province) const;
    // At peace a wing at a base that holds it settles there: the scores,
    // taken from where the wings stand today, would send it to and fro.
    // Transport planes still follow the paratroopers they carry.
    bool IsSettled(const CAir& unit) const;
    // Null means that no base is to be chosen, so the unit stays where it is.
    const std::vector<CProvinceFloat>* ChooseScoreList(const CAir& unit, const CWingCounts& c) const;
    // True when the missions must wait for a later run.
    bool Reorganise();
    void Split(CAir& unit, CWingCounts& c);
    void Merge(CAir& unit, const CWingCounts& c);
    void GroupForMissions();
    void FlyGroundAttacks();
    CProvince* ChooseGroundTarget(const CAir& unit, const std::vector<CProvince*>& battles) const;
    void FlyInterceptions();
    void FlyRearStrikes();
    void FlyStrategicBombing();
    void FlyNavalStrikes();

    // Threatened bases are left behind and are also ruled out as destinations.
    bool IsThreatened(const CProvince& province) const;
    bool IsHostileController(const CProvince& province) const;
    // The hours of daylight left for a mission from the unit's base; false
    // when too few are left to start one.
    bool GetDaylight(const CAir& unit, int& hours) const;
    int CountGroundAttackers(const CProvince& province) const;
    void Handle(const CAir& unit);
    bool IsHandled(const CAir& unit) const { return Contains(m_Handled, &unit); }
    void Order(int type, CAir& unit, const CProvince& province);
    void OrderArea(int type, CAir& unit, const CProvince& target, const std::vector<CProvince*>& area, int hours,
                   const CID& targetUnit = CID());
    void OrderFirstInRange(int type, CAir& unit, const std::vector<CProvince*>& targets, int hours);

    CAIUnit& m_Agent;
    COrvAI& m_AI;
    const CCountry& m_Country;
    const CCountryTag& m_Tag;
    const CUnitPlan& m_Plan;
    const bool m_AtWar;
    const COrvDate m_Now;
    // Starts as the daily flag and is also raised when a base is threatened, which makes rebasing
    // and reorganising run in a pass that is not the daily one.
    bool m_Forced = false;
    bool m_Acted = false;
    // Units that are rebased, split or merged in this pass, or already bound to a running merge;
    // later stages leave them alone.
    std::vector<const CAir*> m_Handled;
    // The units SortUnit lets through; rebasing, reorganising and mission grouping all draw from
    // this list and add their own checks.
    std::vector<CAir*> m_Candidates;
    // Province id to the wings sent to its air base in this run.
    std::unordered_map<int, std::int64_t> m_Reserved;
    // The four groups do not overlap: GroupForMissions puts a unit in one of them at most, and
    // transports or pure multi-role units in none.
    std::vector<CAir*> m_Ground;
    std::vector<CAir*> m_Interceptors;
    std::vector<CAir*> m_Strategic;
    std::vector<CAir*> m_Naval;
};

// Returns whether an order or a split was issued. The stages depend on their order: sorting fills
// the candidates and may force the pass, rebasing marks units as handled, and reorganising must be
// finished before missions use the wings as they stand.
bool CAirOperationsRun::Run(bool daily)
{
    m_Forced = daily;
    const bool offensive = m_Plan.GetAirStance() == OFFENSIVE_AIR_STANCE;
    SortUnits(offensive ? OFFENSIVE_WEAR : NORMAL_WEAR);
    // Tested after the sorting on purpose, because a threatened base found there raises the flag.
    if (m_Forced)
        Rebase();
    // While units are still being split or merged no missions go out in this pass, not even for
    // units that were left unchanged.
    if (Reorganise())
        return m_Acted;
    // At peace just the daily pass gets as far as missions, and there the ground attacks are the
    // only kind tried.
    if ((!m_Forced && !m_AtWar) || m_Plan.GetAirStance() == NO_MISSIONS_AIR_STANCE)
        return m_Acted;
    GroupForMissions();
    FlyGroundAttacks();
    if (m_AtWar)
        FlyInterceptions();
    // Strikes on the rear, strategic bombing and naval strikes belong to the offensive stance;
    // with other stances their groups are filled but not used.
    if (!offensive)
        return m_Acted;
    FlyRearStrikes();
    FlyStrategicBombing();
    FlyNavalStrikes();
    return m_Acted;
}

void CAirOperationsRun::SortUnits(const SWearLimits& limits)
{
    for (CAir* unit : m_Agent.m_AirUnits)
        if (unit != nullptr)
            SortUnit(*unit, limits);
}

void CAirOperationsRun::SortUnit(CAir& unit, const SWearLimits& limits)
{
    if (CAIUnit::IsMoveLocked(unit))
    {
        m_Candidates.push_back(&unit);
        return;
    }
    CProvince* base = BaseProvince(unit);
    // A running merge ties up both units, so both are marked before another stage can order
    // either. If the target is gone or is no air unit, the order is cancelled and the unit is
    // sorted like any other.
    if (unit.GetOrder().GetType() == TOKEN_join_air)
    {
        if (CUnit* target = unit.GetOrder().GetTargetUnit(); target != nullptr && target->AsAir() != nullptr)
        {
            Handle(*target->AsAir());
            Handle(unit);
            return;
        }
        if (base != nullptr)
            Order(TOKEN_none, unit, *base);
    }
    // At peace wear is not checked at all, and without a base province neither threat nor rest can
    // be judged; such units become candidates directly.
    if (!m_AtWar || base == nullptr)
    {
        m_Candidates.push_back(&unit);
        return;
    }
    // Escape goes before rest: even a badly worn unit becomes a candidate here. A mission is
    // called off first, but a rebase already under way is left to finish.
    if (IsThreatened(*base))
    {
        if (HasRealOrder(unit) && unit.GetOrder().GetType() != TOKEN_rebase_air)
            Order(TOKEN_none, unit, *base);
        m_Candidates.push_back(&unit);
        m_Forced = true;
        return;
    }
    const CWingCounts c = CountWings(unit);
    // Units with carrier wings or interceptors fly on down to half the usual limits. By integer
    // division 850 becomes 425 and 700 becomes 350, so at 40 percent strength such a unit is
    // damaged but need not rest.
    const int divisor = c[WING_CAG] > 0 || c[WING_INTERCEPTOR] > 0 ? 2 : 1;
    bool damaged = false;
    bool tired = false;
    bool rest = false;
    for (const std::unique_ptr<CSubUnit>& wing : unit.GetSubUnits())
    {
        // Both sides are multiplied instead of divided, in 64 bits. At raw strength 8000 of 10000
        // the test is 8000000 against 8500000, so the wing is damaged, while the rest limit of
        // 7000000 is not undercut.
        const std::int64_t strength = std::int64_t{wing->GetStrength().GetRaw()} * 1000;
        const std::int64_t maxStrength = wing->GetMaxStrength(false, false).GetRaw();
        const std::int64_t organisation = std::int64_t{wing->GetOrganisation().GetRaw()} * 1000;
        const std::int64_t maxOrganisation = wing->GetMaxOrganisation(false, false).GetRaw();
        // The flags gather over all wings, so a single worn wing holds back the whole unit.
        damaged |= strength < limits.m_Damaged / divisor * maxStrength;
        tired |= organisation < limits.m_Tired / divisor * maxOrganisation;
        rest |= strength < limits.m_RestStrength / divisor * maxStrength ||
                organisation < limits.m_RestOrganisation / divisor * maxOrganisation;
    }
    // The unit's mission ends and it is not made a candidate, so this pass gives it nothing else
    // to do. An air group based on a carrier returns to protecting it, others get the empty order.
    if (rest && HasRealOrder(unit))
    {
        const bool onCarrier = unit.IsCarrierAirGroup() && unit.GetBase()->IsCarrier();
        Order(onCarrier ? TOKEN_carrier_protection : TOKEN_none, unit, *base);
        return;
    }
    // Worn units already idle at home are simply left there to recover; with no candidate entry
    // they are neither rebased nor merged on their own account.
    if ((damaged || tired) && !HasRealOrder(unit) && unit.IsAtBase())
        return;
    if (!IsUnitBusy(unit) && !unit.IsInCombat())
        m_Candidates.push_back(&unit);
}

double CAirOperationsRun::GetLoad(const CAir& unit, const CProvince& province) const
{
    const CProvinceBuilding* airBase = province.GetAirBaseBuilding();
    // Only whole levels count: a raw size of 2500 gives 2, and 999 gives 0 and thus no usable
    // base.
    const std::int64_t level = airBase != nullptr ? airBase->GetSize().GetRaw() / WHOLE_LEVEL : 0;
    if (level < 1)
        return -1.0;
    const auto reserved = m_Reserved.find(province.GetProvinceID());
    // The reserved number can be negative when wings are leaving; added to the wings still listed
    // at the base it gives the strength expected after the moves.
    std::int64_t wings = (reserved != m_Reserved.end() ? reserved->second : 0) + CountBasedWings(province.GetAirBase());
    // A unit based here is already in the count; a newcomer adds its own wings. At a level 2 base
    // with three wings, a visiting pair gives 5 / 2 = 2.5.
    if (unit.GetBase() != &province.GetAirBase())
        wings += unit.GetSubUnitCount();
    return static_cast<double>(wings) / static_cast<double>(level);
}

bool CAirOperationsRun::IsSettled(const CAir& unit) const
{
    if (m_AtWar || !unit.IsAtBase())
        return false;
    const CProvince* base = BaseProvince(unit);
    if (base == nullptr || IsThreatened(*base))
        return false;
    const double load = GetLoad(unit, *base);
    // The negative load of a province without a usable base must not pass as uncrowded, hence the
    // lower bound.
    return load >= 0.0 && load <= 1.0;
}

void CAirOperationsRun::Rebase()
{
    for (CAir* unit : m_Candidates)
    {
        const CWingCounts c = CountWings(*unit);
        // Units with carrier wings are never rebased here. Units with a transport wing skip the
        // settled test, so they may move at peace too.
        if (c[WING_CAG] > 0 || (c[WING_TRANSPORT] == 0 && IsSettled(*unit)))
            continue;
        CProvince* best = ChooseBase(*unit, c);
        CProvince* base = BaseProvince(*unit);
        if (best == nullptr || best == base)
            continue;
        Order(TOKEN_rebase_air, *unit, *best);
        const int wings = unit->GetSubUnitCount();
        // Wings are booked in at the new base and out of the old one, so the next candidates see
        // the changed load. A pair leaving a base with four listed wings makes it count as two.
        m_Reserved[best->GetProvinceID()] += wings;
        if (base != nullptr)
            m_Reserved[base->GetProvinceID()] -= wings;
        Handle(*unit);
    }
}

const std::vector<CProvinceFloat>* CAirOperationsRun::ChooseScoreList(const CAir& unit, const CWingCounts& c) const
{
    // The first match decides for a mixed unit: strategic, then naval, then transport, and the
    // general scores for the rest.
    if (c[WING_STRATEGIC] > 0 || IsHeavyBomber(unit))
        return &m_Agent.m_StrategicBaseScores;
    if (c[WING_NAVAL] > 0)
        return &m_Agent.m_NavalBaseScores;
    // With paratroopers at hand the landing planning brings the planes to the armies, so no list
    // is offered here; without them the planes wait at the best paradrop base.
    if (c[WING_TRANSPORT] > 0)
        return m_Agent.m_Paratroopers.empty() ? &m_Agent.m_ParadropBaseScores : nullptr;
    return &m_Agent.m_BaseScores;
}

// The lowest score wins; a crowded base's score grows by how far it is over
// its capacity, a base below a whole level takes no unit that counts there.
CProvince* CAirOperationsRun::ChooseBase(const CAir& unit, const CWingCounts& c) const
{
    const std::vector<CProvinceFloat>* scores = ChooseScoreList(unit, c);
    if (scores == nullptr)
        return nullptr;
    const CUnit* parent = unit.GetParent();
    const CUnit* agentUnit = m_Agent.GetUnit();
    const CProvince* anchor = agentUnit != nullptr ? agentUnit->GetLocation() : nullptr;
    // Below theatre level the bases near the agent's own unit are favoured; for an agent directly
    // under a theatre, or one without a known location, the plain scores decide.
    const bool nearAgent = parent != nullptr && parent->GetLevel() != LEVEL_THEATRE && anchor != nullptr;
    CProvince* best = nullptr;
    double bestValue = NO_BASE_SCORE;
    for (const CProvinceFloat& record : *scores)
    {
        CProvince* province = CUnit::FindProvince(record.m_Province);
        if (province == nullptr || IsThreatened(*province))
            continue;
        double value = record.m_Value;
        // Distance and score weigh the same: distance 300 with score 100 gives 200, and a base
        // with score 150 beside the agent gives 75 and wins.
        if (nearAgent)
            value = (static_cast<double>(Distance(*anchor, *province)) + record.m_Value) * 0.5;
        // Units with a transport wing skip the capacity test, so neither crowding nor a missing
        // air base level counts against a province for them.
        if (c[WING_TRANSPORT] == 0)
        {
            const double load = GetLoad(unit, *province);
            if (load < 0.0)
                continue;
            // A score of 200 at a load of 1.5 becomes 300; at a load of 1.0 or less the score
            // stays as it is.
            if (load > 1.0)
                value *= load;
        }
        // The strict comparison keeps the first of equal bases.
        if (value < bestValue)
        {
            bestValue = value;
            best = province;
        }
    }
    return best;
}

bool CAirOperationsRun::Reorganise()
{
    // The agent's flag survives between passes: a change in one pass makes the next look again,
    // until a pass finds nothing left to split or merge.
    if (!m_Agent.m_AirReorganise && !m_Forced)
        return false;
    if (!m_AI.IsInControl() && !m_Plan.IsHQReorgAllowed())
        return false;
    // Cleared before the loop and set again by Split or Merge, so the value returned below tells
    // whether this pass changed anything.
    m_Agent.m_AirReorganise = false;
    for (CAir* unit : m_Candidates)
    {
        // The handled test has to be repeated for each candidate, because a merge earlier in the
        // loop may already have claimed this one.
        if (unit->IsInCombat() || !unit->IsAtBase() || IsUnitBusy(*unit) || IsHandled(*unit))
            continue;
        CWingCounts c = CountWings(*unit);
        if (c[WING_CAG] > 0)
            continue;
        // A plane with troops aboard is not split. Split lowers the counts it is given, so Merge
        // afterwards adds up the wings that remain.
        if (unit->GetSubUnitCount() > 1 && unit->GetCarriedUnits().empty())
            Split(*unit, c);
        if (unit->GetSubUnitCount() < MERGE_BELOW)
            Merge(*unit, c);
    }
    return m_Agent.m_AirReorganise;
}

// Each wing split off goes to a unit of its own, asked for at the unit's
// place and based at its base; the transfer names the new unit's token.
void CAirOperationsRun::Split(CAir& unit, CWingCounts& c)
{
    CProvince* base = BaseProvince(unit);
    CProvince* location = unit.GetLocation();
    if (base == nullptr || location == nullptr)
        return;
    // Taken once before the loop, so interceptors judged late still leave even if the other wings
    // were split off before them.
    const int fighterless = unit.GetSubUnitCount() - c[WING_INTERCEPTOR] - c[WING_MULTI_ROLE];
    bool split = false;
    for (const std::unique_ptr<CSubUnit>& wing : unit.GetSubUnits())
    {
        const EWing kind = Classify(wing->GetType());
        if (!ShouldSplitOff(kind, wing->GetType(), c, fighterless))
            continue;
        const std::uint32_t token = m_Agent.NewUnitToken();
        // Outside a call that may post no unit is asked for.
        if (m_Agent.RequestNewUnit(token, *location, AIR_UNIT_KIND, base) == nullptr)
            break;
        // Posted after the request for the new unit, since the transfer names that unit by its
        // token. The wing changes units when the command runs, so the loop walks an unchanged
        // list.
        m_Agent.PostCommand(std::make_unique<CTransferSubUnitCommand>(token, *wing));
        // Without this the limits would never be met and every wing of an oversized kind would be
        // split off.
        --c[kind];
        split = true;
    }
    if (!split)
        return;
    Handle(unit);
    m_Agent.m_AirReorganise = true;
    m_Acted = true;
}

void CAirOperationsRun::Merge(CAir& unit, const CWingCounts& c)
{
    if (IsHeavyBomber(unit))
        return;
    // Partners come from all air units of the agent and not just the candidates, and the first one
    // that fits is taken.
    for (CAir* other : m_Agent.m_AirUnits)
    {
        if (other == nullptr || other == &unit || IsHandled(*other) || IsHeavyBomber(*other) ||
            other->GetLocation() == nullptr)
            continue;
        // Counts of both units are added kind by kind, so MayMerge judges the unit that would
        // result.
        CWingCounts sum = CountWings(*other);
        for (std::size_t kind = 0; kind < sum.size(); ++kind)
            sum[kind] += c[kind];
        if (!MayMerge(sum, unit.GetSubUnitCount(), other->GetSubUnitCount()))
            continue;
        m_Agent.m_AirReorganise = true;
        // The partner is given by its id and its location; the area is empty and the window has no
        // length.
        OrderArea(TOKEN_join_air, unit, *other->GetLocation(), {}, 0, other->GetId());
        // Marking the partner as well stops it from joining a third unit in the same pass.
        Handle(*other);
        Handle(unit);
        return;
    }
}

void CAirOperationsRun::GroupForMissions()
{
    // A quota for the mixed bombers below: two threatened provinces let eight of them go to sea
    // duty. Pure naval bombers join the naval group without using it up.
    int navalStrikes = NAVAL_STRIKES_PER_THREAT * m_Agent.m_ThreatenedProvinces.GetSize();
    const bool hasArea = !m_Agent.m_OperationsArea.empty();
    for (CAir* unit : m_Candidates)
    {
        if (unit->IsInCombat() || !unit->IsAtBase() || IsUnitBusy(*unit) || IsHandled(*unit))
            continue;
        const CWingCounts c = CountWings(*unit);
        const bool heavy = IsHeavyBomber(*unit);
        // Without tactical, close support or carrier wings the role follows from the wings.
        // Transports and pure multi-role units match no branch and get no mission here.
        if (c[WING_TACTICAL] == 0 && c[WING_CAS] == 0 && c[WING_CAG] == 0)
        {
            if (c[WING_STRATEGIC] > 0 || heavy)
                m_Strategic.push_back(unit);
            else if (c[WING_NAVAL] > 0)
                m_Naval.push_back(unit);
            else if (c[WING_INTERCEPTOR] > 0)
                m_Interceptors.push_back(unit);
            continue;
        }
        // Mixed bombers able to hit ships fill the quota first. The others attack ground targets,
        // unless at war, without an operations area and with enough strategic attack, they are
        // freed for bombing; units with carrier wings never are.
        if (navalStrikes > 0 && Statistic(*unit, STAT_SEA_ATTACK) > 0)
        {
            m_Naval.push_back(unit);
            --navalStrikes;
        }
        else if (hasArea || !m_AtWar || Statistic(*unit, STAT_STRATEGIC_ATTACK) < LIGHT_STRATEGIC_ATTACK ||
                 c[WING_CAG] > 0)
            m_Ground.push_back(unit);
        else
            m_Strategic.push_back(unit);
    }
}

void CAirOperationsRun::FlyGroundAttacks()
{
    if (m_Ground.empty())
        return;
    // The border provinces with a battle their defenders did not start.
    std::vector<CProvince*> battles;
    for (CProvince* province : m_Agent.m_BorderProvinces)
    {
        if (province == nullptr || province->GetIntelLevel(m_Tag) < SIGHTED)
            continue;
        for (const CList<CUnit*>::CNode* node = province->GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        {
            const CUnit* unit = node->IsRemoved() ? nullptr : node->GetValue();
            if (unit != nullptr && unit->AsArmy() != nullptr && unit->IsInCombat() &&
                !GetUnitOwners().HasAttackCombat(*unit))
            {
                battles.push_back(province);
                // One such army is enough; stopping here keeps the province from being entered
                // again for its other armies.
                break;
            }
        }
    }
    for (CAir* unit : m_Ground)
    {
        int hours = 0;
        if (IsHandled(*unit) || BaseProvince(*unit) == nullptr || !GetDaylight(*unit, hours))
            continue;
        CProvince* target = ChooseGroundTarget(*unit, battles);
        if (target == nullptr)
            continue;
        OrderArea(TOKEN_ground_attack, *unit, *target, {target}, hours);
        // The attack just posted may not show in the count of attackers yet, so the battle leaves
        // the list and gets one new unit per pass. Invasion targets are not used up this way and
        // can draw several.
        battles.erase(std::remove(battles.begin(), battles.end(), target), battles.end());
    }
}

// An invasion target with enemy troops first, else a battle fewer than two
// of the agent's air units attack.
CProvince* CAirOperationsRun::ChooseGroundTarget(const CAir& unit, const std::vector<CProvince*>& battles) const
{
    for (CProvince* province : m_Agent.m_InvasionTargets)
        if (province != nullptr && province->GetUnits().CountHostileRegiments(m_Tag) >= 1 &&
            Severity(*province) <= LANDING_WEATHER && InRange(unit, *province))
            return province;
    // Battles are tried in the order of the border provinces, so the first that fits wins and not
    // the nearest.
    for (CProvince* province : battles)
        if (Severity(*province) <= FAIR_WEATHER && CountGroundAttackers(*province) < ATTACKERS_PER_PROVINCE &&
            InRange(unit, *province))
            return province;
    return nullptr;
}

int CAirOperationsRun::CountGroundAttackers(const CProvince& province) const
{
    // Counts orders the units already hold, including those given in earlier passes.
    int attackers = 0;
    for (const CAir* unit : m_Agent.m_AirUnits)
        if (unit != nullptr && unit->GetOrder().GetType() == TOKEN_ground_attack &&
            unit->GetOrder().GetTargetProvince() == &province)
            ++attackers;
    return attackers;
}

// The provinces interceptors may patrol, in id order, are found once; each
// unit takes those within its range.
void CAirOperationsRun::FlyInterceptions()
{
    const CMap* map = CMap::GetInstance();
    if (m_Interceptors.empty() || map == nullptr)
        return;
    std::vector<CProvince*> area;
    for (CMapProvince* province : map->GetProvinces())
    {
        if (province == nullptr || province->GetProvinceID() <= 0 || province->GetIntelLevel(m_Tag) < SIGHTED ||
            !m_Country.CanEnterProvince(*province, false))
            continue;
        const CProvinceBuilding* airBase = province->GetAirBaseBuilding();
        // Enemy provinces with an air base, however small, are kept out of the patrol area.
        if (airBase != nullptr && airBase->GetCurrentSize().GetRaw() > 0 && IsHostileController(*province))
            continue;
        area.push_back(province);
    }
    std::vector<CProvince*> reach;
    for (CAir* unit : m_Interceptors)
    {
        if (IsHandled(*unit))
            continue;
        // The list is reused for the next unit, so the reach of the previous one has to go first.
        reach.clear();
        for (CProvince* province : area)
            if (InRange(*unit, *province))
                reach.push_back(province);
        // The order is placed on the province with the lowest id in reach and covers all the
        // others as its area.
        if (!reach.empty())
            OrderArea(TOKEN_air_intercept, *unit, *reach.front(), reach, INTERCEPT_HOURS);
    }
}

// Enemy road hubs just behind the front, when the agent is the weaker side.
void CAirOperationsRun::FlyRearStrikes()
{
    // A raw ratio of 750 or more ends the stage, so these strikes are flown only below three
    // quarters.
    if (m_Strategic.empty() || m_Plan.GetPowerRatio().GetRaw() >= LOW_POWER_RATIO)
        return;
    std::vector<CProvince*> rear;
    for (CProvince* border : m_Agent.m_BorderProvinces)
    {
        if (border == nullptr || !IsHostileController(*border))
            continue;
        // A hub can border several front provinces, so it is looked up before being added;
        // otherwise it would appear in the area more than once.
        ForEachAILandNeighbour(*border,
                               [&](CProvince& neighbour, int)
                               {
                                   if (IsHostileController(neighbour) && GetRoadValue(neighbour) >= ROAD_FLOOR &&
                                       !neighbour.IsFrontProvince(false) && !Contains(rear, &neighbour))
                                       rear.push_back(&neighbour);
                               });
    }
    for (CAir* unit : m_Strategic)
        if (!IsHandled(*unit))
            OrderFirstInRange(TOKEN_logistical_strike, *unit, rear, STRIKE_HOURS);
}

// With a bomb in stock only the enemy's own core provinces are targets, and
// they are nuked.
void CAirOperationsRun::FlyStrategicBombing()
{
    if (m_Strategic.empty())
        return;
    // The stock is in thousandths, so a bomb at 999 is still unfinished and the conventional order
    // is used.
    const bool nuclear = m_Country.GetNukes().GetRaw() >= ONE_BOMB;
    std::vector<CProvince*> targets;
    for (CProvince* province : m_Agent.m_StrategicTargets)
    {
        if (province == nullptr || !IsHostileController(*province))
            continue;
        if (nuclear && !province->HasCore(province->GetController()))
            continue;
        targets.push_back(province);
    }
    for (CAir* unit : m_Strategic)
        if (!IsHandled(*unit))
            OrderFirstInRange(nuclear ? TOKEN_nuke_mission : TOKEN_strategic_bomb, *unit, targets, STRIKE_HOURS);
}

// Enemy fleets at sea (and the next sea of a moving one) first, else those
// in port.
void CAirOperationsRun::FlyNavalStrikes()
{
    if (m_Naval.empty())
        return;
    std::vector<CProvince*> seas;
    std::vector<CProvince*> ports;
    // Several fleets may share a sea or a port, and one may be heading where another lies; each
    // province is still listed once.
    const auto add = [](std::vector<CProvince*>& list, CProvince* province)
    {
        if (province != nullptr && !Contains(list, province))
            list.push_back(province);
    };
    for (const CList<CID>::CNode* node = m_Agent.m_EnemyFleets.GetHead(); node != nullptr; node = node->GetNext())
    {
        const CUnit* fleet = node->IsRemoved() ? nullptr : FindUnit(node->GetValue());
        CProvince* location = fleet != nullptr ? fleet->GetLocation() : nullptr;
        // A known location implies that the fleet was found, so the tests after the first may use
        // it. The weather is judged where the fleet is now.
        if (location == nullptr || fleet->AsNavy() == nullptr || location->GetTemplate() == nullptr ||
            !m_Country.IsAtWarWith(fleet->GetOwner(), location) || Severity(*location) > FAIR_WEATHER)
            continue;
        // A fleet located in a land province is lying in port.
        if (location->GetTemplate()->IsLand())
        {
            add(ports, location);
            continue;
        }
        add(seas, location);
        // The front of the path is the next province the fleet enters; the path check keeps this
        // from reading an empty one.
        if (fleet->HasPath())
            add(seas, CUnit::FindProvince(fleet->GetPath().front()));
    }
    std::vector<CProvince*> reach;
    for (CAir* unit : m_Naval)
    {
        int hours = 0;
        if (IsHandled(*unit) || BaseProvince(*unit) == nullptr || !GetDaylight(*unit, hours))
            continue;
        int order = TOKEN_naval_strike;
        reach.clear();
        for (CProvince* province : seas)
            if (InRange(*unit, *province))
                reach.push_back(province);
        // Ports are looked at only when no listed sea is within this unit's range, so one order
        // never mixes seas and ports.
        if (reach.empty())
        {
            order = TOKEN_port_strike;
            for (CProvince* province : ports)
                if (InRange(*unit, *province))
                    reach.push_back(province);
        }
        if (!reach.empty())
            OrderArea(order, *unit, *reach.front(), reach, hours);
    }
}

bool CAirOperationsRun::IsThreatened(const CProvince& province) const
{
    return CAIUnit::HasHostileArmyMovingInto(province, m_Tag);
}

// Own and ownerless provinces are never hostile; the war is tested for this very province.
bool CAirOperationsRun::IsHostileController(const CProvince& province) const
{
    const CCountryTag& holder = province.GetController();
    return holder.IsValid() && holder != m_Tag && m_Country.IsAtWarWith(holder, &province);
}

bool CAirOperationsRun::GetDaylight(const CAir& unit, int& hours) const
{
    const CProvince* base = BaseProvince(unit);
    if (base == nullptr)
        return false;
    const int month = m_Now.GetMonthOfYear();
    const int hour = m_Now.GetHour();
    const int sunset = base->GetSunsetHour(month);
    const int sunrise = base->GetSunriseHour(month);
    // With sunset at 18 and the time at 14 four hours remain and the mission may start; at 16 two
    // remain and it may not; at 22 the value is negative.
    hours = sunset - hour;
    return (hour <= sunset || hour >= sunrise) && hours >= MIN_DAYLIGHT_HOURS;
}

void CAirOperationsRun::Handle(const CAir& unit)
{
    if (!IsHandled(unit))
        m_Handled.push_back(&unit);
}

void CAirOperationsRun::Order(int type, CAir& unit, const CProvince& province)
{
    m_AI.OrderUnit(province.GetProvinceID(), type, unit);
    m_Acted = true;
}

void CAirOperationsRun::OrderArea(int type, CAir& unit, const CProvince& target, const std::vector<CProvince*>& area,
                                  int hours, const CID& targetUnit)
{
    std::vector<int> ids;
    ids.reserve(area.size());
    for (const CProvince* province : area)
        ids.push_back(province->GetProvinceID());
    // The window runs from the date of the pass for the given hours: 120 keeps interceptors on
    // patrol for five days, 0 closes it at once.
    COrvDate end = m_Now;
    end.AddHours(hours);
    m_AI.IssueUnitOrder(type, unit, target.GetProvinceID(), ids, m_Now, end, targetUnit);
    m_Acted = true;
}

// The targets in fair weather within the unit's range, the first of them
// the order's province.
void CAirOperationsRun::OrderFirstInRange(int type, CAir& unit, const std::vector<CProvince*>& targets, int hours)
{
    // The order of the targets is kept, so the first usable one becomes the order's province. If
    // none is usable no order is given and the unit keeps what it had.
    std::vector<CProvince*> reach;
    for (CProvince* province : targets)
        if (Severity(*province) <= FAIR_WEATHER && InRange(unit, *province))
            reach.push_back(province);
    if (!reach.empty())
        OrderArea(type, unit, *reach.front(), reach, hours);
}
} // namespace air_operations

// Returns whether a command was issued. The agent's own unit is required because its plan supplies
// the air stance, the power ratio and the leave to reorganise.
bool CAIUnit::PlanAirOperations(bool daily)
{
    const CCountry* country = GetCountry();
    if (m_AirUnits.empty() || country == nullptr || m_Unit == nullptr)
        return false;
    return air_operations::CAirOperationsRun(*this, *country, m_Unit->GetPlan()).Run(daily);
}
