// The sides of a battle: joining and leaving, the round reset, the losses of
// a round, defeat, retreat and release, the tactic choice, and the side's
// saved form.

#include "combat/combatant.h"

#include "combat/combat.h"
#include "combat/combat_services.h"
#include "combat/combat_tactic.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/trait_gain_tracker.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "orders/path_find.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "country/value_lists.h"
#include "rules/defines.h"
#include "script/event_scope.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// A side whose total strength falls below this is beaten.
constexpr std::int64_t LEAST_SIDE_STRENGTH = 10;
// Both organisation thresholds are raw values and are compared differently: IsDisorganised uses a
// strict less-than, so 999 counts and 1000 does not, while IsBroken includes its limit, so 4999
// counts and 5000 does not.
constexpr std::int64_t DISORGANISED = 1000;
constexpr std::int64_t BROKEN = 4999;

// Narrows a 64-bit intermediate back to the 32-bit raw form by clamping. A sum of 3000000000
// becomes 2147483647 instead of wrapping to a negative number, so callers can do their arithmetic
// in 64 bits and convert once at the end.
CFixedPoint Raw(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
}

// Adds to one slot of a per-type tally. An index outside the vector is ignored, which matters
// after loading, when a tally has been filled from saved data.
void AddAt(std::vector<CFixedPoint>& values, int index, std::int64_t amount)
{
    if (index >= 0 && static_cast<std::size_t>(index) < values.size())
        values[static_cast<std::size_t>(index)] = Raw(values[static_cast<std::size_t>(index)].GetRaw() + amount);
}

// Lets WriteMembers leave out a tally that holds only zeros; on reading, the zeros set by the
// constructor then stand.
bool AnyNonZero(const std::vector<CFixedPoint>& values)
{
    return std::any_of(values.begin(), values.end(), [](CFixedPoint value) { return value.GetRaw() != 0; });
}

// Appends at the end, so the list keeps the order of joining. ChooseTactic and FirstCountry take
// the front entry as the side's country, which makes that order significant.
void AddTagOnce(std::vector<CCountryTag>& tags, const CCountryTag& tag)
{
    if (std::none_of(tags.begin(), tags.end(), [&tag](const CCountryTag& other) { return other == tag; }))
        tags.push_back(tag);
}

// The saved tags in their order, each once; letters of no country are passed over.
std::vector<CCountryTag> ReadTags(CReader& reader)
{
    std::vector<std::string> letters;
    ReadStringVector(reader, letters);
    std::vector<CCountryTag> tags;
    for (const std::string& text : letters)
    {
        const CCountryTag tag = CCountryTag::FromText(text);
        if (tag.IsValid())
            AddTagOnce(tags, tag);
    }
    return tags;
}

std::vector<std::string> TagLetters(const std::vector<CCountryTag>& tags)
{
    std::vector<std::string> letters;
    for (const CCountryTag& tag : tags)
        letters.push_back(tag.ToString());
    return letters;
}

// A saved sub-unit's combat target: the sub-unit and the target, both by identity.
struct STargetEntry : public CPersistent
{
    CID m_SubUnit;
    CID m_Target;
    void WriteMembers(CWriter& writer) const override
    {
        writer.WriteMemberName(TOKEN_unit);
        writer.WriteId(m_SubUnit);
        writer.WriteMemberName(TOKEN_target);
        writer.WriteId(m_Target);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_unit: reader.ReadId(m_SubUnit); return true;
        case TOKEN_target: reader.ReadId(m_Target); return true;
        default: return false;
        }
    }
};
} // namespace

// The per-type vectors are sized from the sub-unit database and indexed by type index, so the
// database must hold its types before a battle side is built; AddAt drops amounts for an index
// past the end.
CCombatant::CCombatant(CCombat& battle, bool attacker) : m_Attacker(attacker), m_Battle(battle)
{
    const std::size_t types = static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount());
    m_Size.assign(types, CFixedPoint());
    m_TypeLosses.assign(types, CFixedPoint());
    m_TypeDamage.assign(types, CFixedPoint());
}

CCombatant::~CCombatant() = default;

// Asks the battle for the opposite side, so both sides must exist by the time this is called.
CCombatant& CCombatant::GetEnemy() const
{
    return m_Attacker ? m_Battle.GetDefender() : m_Battle.GetAttacker();
}

bool CCombatant::HasUnit(const CUnit& unit) const
{
    // The nodes are walked by hand so that entries marked as removed but still linked in the list
    // do not count as present.
    for (auto node = m_Units.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == &unit)
            return true;
    return false;
}

bool CCombatant::GetModifierFlag(int type) const
{
    return type >= 0 && type < MODIFIER_COUNT && m_ModifierFlags[static_cast<std::size_t>(type)];
}

void CCombatant::SetModifierFlag(int type, bool set)
{
    if (type >= 0 && type < MODIFIER_COUNT)
        m_ModifierFlags[static_cast<std::size_t>(type)] = set;
}

void CCombatant::AddSunkShip(const CSubUnit& ship)
{
    m_SunkShips.push_back(ship.GetId());
}

void CCombatant::AddSize(const CSubUnit& subUnit, CFixedPoint amount)
{
    AddAt(m_Size, subUnit.GetType().GetIndex(), amount.GetRaw());
}

void CCombatant::AddUnit(CUnit& unit)
{
    // Runs even when the unit is already on the side: joining again clears the targets but does
    // not list the unit twice.
    unit.ForgetCombatTargets();
    if (!HasUnit(unit))
        m_Units.AddTail(&unit);
    AddTagOnce(m_Countries, unit.GetOwner());
    // Participants record who has taken part. Unlike m_Countries, this list is not rebuilt when a
    // unit leaves, so it can still name a country that has no unit left here.
    AddTagOnce(m_Participants, unit.GetOwner());
}

void CCombatant::AddCountry(const CCountryTag& tag)
{
    if (tag.IsValid())
        AddTagOnce(m_Countries, tag);
}

void CCombatant::RemoveUnit(CUnit& unit)
{
    // Must come before the removal: SettleTraitGain walks m_Units, so once the unit is out of the
    // list its leader would miss the evaluation.
    SettleTraitGain();
    m_Units.RemoveValue(&unit);
    RebuildCountries();
}

// Starts from nothing and takes the owners in unit order, so the front country can change when the
// first unit leaves.
void CCombatant::RebuildCountries()
{
    m_Countries.clear();
    for (const CUnit* unit : m_Units)
        AddTagOnce(m_Countries, unit->GetOwner());
}

void CCombatant::Fight(CCombatant&)
{
}

void CCombatant::PrepareRound(CCombatant&)
{
    // Flags and modifiers belong to a single round. Without this reset, those of the last round
    // would carry over into the next one.
    m_ModifierFlags.fill(false);
    for (CUnit* unit : m_Units)
    {
        unit->ResetBattleModifiers();
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            subUnit->ClearBattleModifiers();
    }
}

bool CCombatant::CanEngage(const CUnit& unit) const
{
    return m_Units.CanEngageAll(&unit, m_Battle.IsBombing());
}

// Weights each unit's average by its number of sub-units, so a large army counts for more than a
// small one. Averages of 2000 over three sub-units and 6000 over one give (6000 + 6000) / 4 =
// 3000. A side without sub-units yields zero, which also makes it disorganised and broken.
CFixedPoint CCombatant::GetAverageOrganisation() const
{
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (const CUnit* unit : m_Units)
    {
        sum += std::int64_t{unit->GetAverageOrganisation().GetRaw()} * unit->GetSubUnitCount();
        count += unit->GetSubUnitCount();
    }
    return count > 0 ? Raw(sum / count) : CFixedPoint();
}

bool CCombatant::IsDisorganised() const
{
    return GetAverageOrganisation().GetRaw() < DISORGANISED;
}

bool CCombatant::IsBroken() const
{
    return GetAverageOrganisation().GetRaw() <= BROKEN || !HasFrontLine();
}

// Strength is tested first and decides in every battle: a raw total of 9 is beaten, 10 is not. Low
// organisation ends the fight only where the battle allows a rout.
bool CCombatant::IsDefeated() const
{
    if (m_Units.GetTotalStrength().GetRaw() < LEAST_SIDE_STRENGTH)
        return true;
    return m_Battle.AllowsRout() && IsDisorganised();
}

// Each product of two fixed-point numbers carries the scale twice, hence a division by RAW_ONE
// after each step. Defence 1.2 with amphibious 0.5 gives 0.6, attack 1.0 with amphibious 0.5 gives
// 0.5, and the result is 0.3.
CFixedPoint CCombatant::GetUnitRoundMultiplier(const CUnit& unit) const
{
    const std::int64_t defence =
        std::int64_t{unit.GetDefenceMultiplier().GetRaw()} * unit.GetAmphibiousDefenceMultiplier().GetRaw() / RAW_ONE;
    const std::int64_t attack =
        std::int64_t{unit.GetAttackMultiplier().GetRaw()} * unit.GetAmphibiousAttackMultiplier().GetRaw() / RAW_ONE;
    return Raw(defence * attack / RAW_ONE);
}

// Sums organisation times strength times a multiplier over all sub-units. Regiments take the
// multiplier from their unit and their type's statistics, other sub-units from their own two
// battle multipliers.
CFixedPoint CCombatant::GetCombatValue() const
{
    std::int64_t value = 0;
    for (const CUnit* unit : m_Units)
    {
        const std::int64_t unitMultiplier = GetUnitRoundMultiplier(*unit).GetRaw();
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            std::int64_t m = 0;
            if (subUnit->IsRegiment())
            {
                m = unitMultiplier;
                const CSubUnitDefinition& type = subUnit->GetType();
                // Attackers count toughness and defenders count defensiveness, so the same
                // regiment can be worth a different amount on each side.
                const std::int64_t e = std::int64_t{type.GetStatistic(STAT_SOFT_ATTACK).GetRaw()} +
                                       type.GetStatistic(STAT_HARD_ATTACK).GetRaw() +
                                       (m_Attacker ? type.GetStatistic(STAT_TOUGHNESS).GetRaw()
                                                   : type.GetStatistic(STAT_DEFENSIVENESS).GetRaw());
                // The statistics can only raise the multiplier. A raw sum of 15000 gives a factor
                // of 1.5 and lifts m by half; a sum of 8000 gives 0.8, which is not above one, so
                // m stays at the unit multiplier.
                const std::int64_t f = e * RAW_ONE / 10000;
                if (f > RAW_ONE)
                    m = m * f / RAW_ONE;
            }
            else
                m = std::int64_t{subUnit->GetFirstBattleMultiplier().GetRaw()} *
                    subUnit->GetSecondBattleMultiplier().GetRaw() / RAW_ONE;
            const std::int64_t strength =
                std::int64_t{subUnit->GetOrganisation().GetRaw()} * subUnit->GetStrength().GetRaw() / RAW_ONE;
            value += strength * m / RAW_ONE;
        }
    }
    // The total is kept in 64 bits and clamped only here, so a very large side reaches the ceiling
    // instead of overflowing.
    return Raw(value);
}

const CLeader& CCombatant::GetBestLeader() const
{
    const CLeader* best = nullptr;
    // The strict comparison keeps the earlier leader on a tie: with ranks 2, 3 and 3, the second
    // unit's leader is returned.
    for (const CUnit* unit : m_Units)
    {
        const CLeader& leader = unit->GetLeader();
        if (leader.IsValid() && (best == nullptr || leader.GetRank() > best->GetRank()))
            best = &leader;
    }
    return best != nullptr ? *best : CNullLeader::GetInstance();
}

// Works in two passes. The first reads the pending damage of every sub-unit into the per-type
// tallies, and the second applies the losses. Merging them would let one unit's losses change or
// relocate others before they were tallied.
void CCombatant::TallyRoundLosses()
{
    // Units may leave while their losses are applied (a shattered army is
    // relocated): the walk goes over the units as they stood, kept in a
    // list whose room the hours reuse.
    m_TallyUnits.assign(m_Units.begin(), m_Units.end());
    const std::vector<CUnit*>& units = m_TallyUnits;
    const bool naval = m_Battle.GetKind() == CCombat::KIND_NAVAL || IsNavalTarget();
    // Starts from the total so far, since m_Losses runs over the whole battle and not just this
    // round.
    std::int64_t losses = m_Losses.GetRaw();
    for (CUnit* unit : units)
    {
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            const int type = subUnit->GetType().GetIndex();
            const std::int64_t pending = subUnit->GetPendingStrengthLoss().GetRaw();
            // Damage beyond what the sub-unit has left is not a loss: 500 pending against a
            // strength of 300 tallies 300.
            if (!naval)
                AddAt(m_TypeLosses, type, std::min<std::int64_t>(pending, subUnit->GetStrength().GetRaw()));
            else if (pending > subUnit->GetStrength().GetRaw())
            {
                // At sea losses are counted in whole ships. Pending damage above the remaining
                // strength counts as one ship in both the type tally and the side total; damage
                // exactly equal to the strength goes to the damage tally instead.
                AddAt(m_TypeLosses, type, RAW_ONE);
                losses += RAW_ONE;
            }
            else
                AddAt(m_TypeDamage, type, subUnit->ApplyPendingLosses().GetRaw());
        }
    }
    for (CUnit* unit : units)
    {
        const std::int64_t lost = unit->ApplyLosses(this).GetRaw();
        // Naval totals were already raised by whole ships in the first pass, so adding the
        // strength lost here would mix two measures in one number.
        if (!naval)
            losses += lost;
    }
    m_Losses = Raw(losses);
}

// Ends in one of four ways: the unit is destroyed for want of a destination or a path, it stays
// where it stands, it is marked to retreat while other naval battles go on, or it is sent along a
// path.
void CCombatant::RetreatUnit(CUnit& unit)
{
    CProvince* location = unit.GetLocation();
    // A unit fighting from a province other than the battle's, such as an attacker from next door,
    // simply falls back on where it stands. Only a unit inside the battle province needs a new
    // target.
    CProvince* destination = location != m_Battle.GetLocation() ? location : unit.ChooseRebelMoveTarget();

    // The unit has left this battle before anything can destroy it.
    CUnitBattles::GetInstance().RemoveCombat(unit, m_Battle);
    RemoveUnit(unit);

    const CCombatServices& services = GetCombatServices();
    // The loss is credited to the enemy's first participant, or to no country when that list is
    // empty. Participants are used because they outlast the departure of a country's units.
    const CCountryTag enemy =
        GetEnemy().GetParticipants().empty() ? CCountryTag() : GetEnemy().GetParticipants().front();
    if (destination == nullptr)
    {
        services.RecordUnitLost(unit, enemy);
        services.DestroyUnit(unit);
        return;
    }
    // A fleet still engaged in another battle cannot be sent off yet: only its destination and the
    // retreating flag are set. The check relies on this battle having been taken off the unit's
    // list above, or it would find this one.
    if (unit.IsNaval() && !CUnitBattles::GetInstance().GetBattles(unit).empty() && !unit.IsCarrierAirGroup())
    {
        unit.SetPossibleRetreat(destination->GetProvinceID());
        unit.SetRetreating(true);
        return;
    }
    std::vector<int> path;
    const bool stays = destination == location;
    // The search is skipped for a unit that stays, since start and goal are the same province. A
    // failed search means the unit is cut off and is lost.
    if (!stays && !CPathFind::FindPath(CPathFind(), &unit, location, destination, path))
    {
        services.RecordUnitLost(unit, enemy);
        services.DestroyUnit(unit);
        return;
    }
    if (unit.IsLand())
        unit.SetOrder(COrder::Create(TOKEN_none, &unit, nullptr));
    if (stays)
        unit.SetPath(std::vector<int>(), true);
    else
    {
        unit.SetPath(path, true);
        const COrvDate now = GetUnitServices().GetDate();
        unit.SetOrderDates(now, now);
        if (unit.IsLand())
        {
            // The head start measures the defending side's units.
            std::int64_t progress = 0;
            // Takes the furthest step progress among the defenders and scales it by the define: a
            // progress of 0.4 and a define of 0.5 give 0.2. A retreating defender has already left
            // the list, so its own progress does not count, and with no defenders left the start
            // is zero.
            for (const CUnit* other : m_Battle.GetDefender().GetUnits())
                progress = std::max<std::int64_t>(progress, other->GetStepProgress().GetRaw());
            unit.SetStepProgress(Raw(progress * MilitaryDefine(EMilitaryDefine::RETREAT_PROGRESS).GetRaw() / RAW_ONE));
        }
    }
    unit.SetRetreating(true);
}

void CCombatant::RetreatAll()
{
    // RetreatUnit takes each unit out of the list: the walk goes over the
    // units as they stood, in their order.
    const std::vector<CUnit*> units(m_Units.begin(), m_Units.end());
    // Membership is checked again for each unit, as the retreat of an earlier one may have taken
    // others off the side.
    for (CUnit* unit : units)
        if (HasUnit(*unit))
            RetreatUnit(*unit);
}

// Does not go through RemoveUnit, so the countries and participants remain for anyone who asks
// after the battle. The list is emptied only after the loop, so each evaluation still sees the
// side's units in place.
void CCombatant::ReleaseAll()
{
    const std::vector<CUnit*> units(m_Units.begin(), m_Units.end());
    for (CUnit* unit : units)
    {
        if (CTraitGainTracker* tracker = unit->GetLeader().FindTracker(); tracker && unit->GetLeader().IsValid())
            tracker->Evaluate(GetTraitGainCombat(), this);
        CUnitBattles::GetInstance().RemoveCombat(*unit, m_Battle);
        unit->StopAttacking(m_Battle.IsBombing());
    }
    m_Units.RemoveAll();
}

namespace
{
// The hour of the day the trait-gain trackers count by.
constexpr std::int64_t TRAIT_GAIN_EPOCH_HOURS = 43800000;

// In C++ the remainder of a negative number is negative, so 24 is added and the remainder taken
// again: -5 hours gives -5, then 19. The result lies in 0 to 23 for dates on either side of the
// epoch.
int TraitGainHourOfDay()
{
    const std::int64_t hours = std::int64_t{GetUnitServices().GetDate().GetHours()} - TRAIT_GAIN_EPOCH_HOURS;
    return static_cast<int>(((hours % 24) + 24) % 24);
}
} // namespace

void CCombatant::CountLeaderHours(const std::vector<CUnit*>& units) const
{
    const int hour = TraitGainHourOfDay();
    for (CUnit* unit : units)
        if (CTraitGainTracker* tracker = unit->GetLeader().FindTracker(); tracker && unit->GetLeader().IsValid())
            tracker->CountHour(hour);
}

void CCombatant::CountLeaderHours() const
{
    CountLeaderHours(std::vector<CUnit*>(m_Units.begin(), m_Units.end()));
}

// Evaluates every leader on the side, not only that of a departing unit. Units whose leader has no
// tracker or is not a real one are passed over.
void CCombatant::SettleTraitGain() const
{
    const int combat = GetTraitGainCombat();
    for (CUnit* unit : m_Units)
        if (CTraitGainTracker* tracker = unit->GetLeader().FindTracker(); tracker && unit->GetLeader().IsValid())
            tracker->Evaluate(combat, this);
}

int CCombatant::GetTraitGainCombat() const
{
    switch (m_Battle.GetKind())
    {
    case CCombat::KIND_LAND:  return TOKEN_land_combat;
    case CCombat::KIND_NAVAL: return TOKEN_naval_combat;
    default:                  return TOKEN_air_combat;
    }
}

// An unknown practical is quietly ignored. Each country receives the full amount; it is not shared
// out among them.
void CCombatant::AddDoctrineExperience(const std::string& practical, CFixedPoint amount) const
{
    const CTechnologyCategory* category = GetTechnologies().FindCategory(practical);
    if (category == nullptr || !category->IsValid())
        return;
    for (const CCountryTag& tag : m_Countries)
        if (CCountry* country = tag.GetCountry())
            country->AddAbility(category->GetIndex(), amount);
}

// Gives every usable tactic a weight from its base weight, the country's technology, the preferred
// choice and how near its aggressiveness is, then draws one in proportion to the weights.
void CCombatant::ChooseTactic(CFixedPoint aggressiveness, int preferredIndex, int skillAdvantage)
{
    const CCombatTacticDataBase& tactics = CCombatTacticDataBase::GetInstance();
    const CCountryTag country = m_Countries.empty() ? CCountryTag() : m_Countries.front();
    const CCountry* record = country.GetCountry();
    // The scope takes the first of the two random draws, before any trigger is tested. Moving or
    // dropping either draw shifts the generator's sequence for everything that follows.
    CEventScope scope(GetRandom(), this);
    scope.SetCountry(country);

    const std::int64_t counterFactor = MilitaryDefine(EMilitaryDefine::INITIATIVE_PICK_COUNTER_ADVANTAGE_FACTOR).GetRaw();
    const std::int64_t selectionImpact = MilitaryDefine(EMilitaryDefine::AGGRESSIVNESS_SELECTION_IMPACT).GetRaw();
    const int count = tactics.GetCount();
    // The weights' room is kept from choice to choice.
    std::vector<std::int64_t>& weights = m_TacticWeights;
    weights.assign(static_cast<std::size_t>(std::max(count, 1)), 0);
    // Index 0 is left out and keeps its weight of zero, so it cannot be chosen. Tactics that are
    // invalid or whose trigger fails keep zero in the same way.
    for (int i = 1; i < count; ++i)
    {
        const CCombatTactic& tactic = tactics.GetByIndex(i);
        if (!tactic.IsValid() || !tactic.GetTrigger().IsTrue(scope))
            continue;
        std::int64_t b = tactic.GetBaseWeight().GetRaw();
        if (record != nullptr)
        {
            // The values are indexed by tactic; a tactic beyond the end of the country's list
            // simply gets no bonus.
            const std::vector<CFixedPoint>& values = record->GetTechnologyStatus().GetTacticValues();
            if (static_cast<std::size_t>(i) < values.size())
                b += values[static_cast<std::size_t>(i)].GetRaw();
        }
        // With a skill advantage of 2 and a factor of 0.1 the preferred tactic's weight becomes
        // 1.2 times as large; a negative advantage shrinks it.
        if (i == preferredIndex)
            b = b * (RAW_ONE + std::int64_t{skillAdvantage} * counterFactor) / RAW_ONE;
        // Distance in aggressiveness is capped at one. With a distance of 0.4 and a selection
        // impact of 0.5 the weight is multiplied by 1 - 0.2 = 0.8, and a perfect match keeps its
        // full weight.
        const std::int64_t d =
            std::clamp<std::int64_t>(std::llabs(std::int64_t{aggressiveness.GetRaw()} - tactic.GetAggressiveness().GetRaw()), 0, RAW_ONE);
        weights[static_cast<std::size_t>(i)] = (RAW_ONE - d * selectionImpact / RAW_ONE) * b / RAW_ONE;
    }
    // Drawn before the total is known, so a choice uses up the same two draws whether or not a
    // tactic qualifies.
    const std::int64_t r = GetRandom();
    std::int64_t total = 0;
    for (const std::int64_t weight : weights)
        if (weight > 0)
            total += weight;
    // The old tactic is dropped first, so a side with no candidate ends up with none. The return
    // also keeps the remainder below from dividing by zero.
    m_Tactic = nullptr;
    if (total == 0)
        return;
    // The generator's draws are never negative, so t lies in 0 .. total - 1.
    const std::int64_t t = r % total;
    // Walks the weights until the running sum passes t. For weights 0, 30, 0, 70, a t of 0 to 29
    // picks index 1 and 30 to 99 picks index 3. Weights of zero or less are skipped here as in the
    // total, so the sum is sure to pass t.
    std::int64_t running = 0;
    for (int i = 0; i < count; ++i)
    {
        const std::int64_t weight = weights[static_cast<std::size_t>(i)];
        if (weight <= 0)
            continue;
        running += weight;
        if (running > t)
        {
            const CCombatTactic& chosen = tactics.GetByIndex(i);
            m_Tactic = chosen.IsValid() ? &chosen : nullptr;
            return;
        }
    }
}

void CCombatant::WriteUnitIds(CWriter& writer, int key, const std::vector<CUnit*>& units)
{
    for (const CUnit* unit : units)
    {
        writer.WriteMemberName(key);
        writer.WriteId(unit->GetId());
    }
}

void CCombatant::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_dice, m_Dice);
    // Units are written ahead of the countries, participants and targets. Reading a unit lists its
    // owner, which the later lists replace, and ReadTargets accepts only sub-units whose unit is
    // already linked.
    WriteUnitIds(writer, TOKEN_unit, std::vector<CUnit*>(m_Units.begin(), m_Units.end()));
    for (const CID& ship : m_SunkShips)
    {
        writer.WriteMemberName(TOKEN_sunk_ship);
        writer.WriteId(ship);
    }
    writer.WriteFixedPoint(m_Losses, TOKEN_losses);
    WriteFixedPointVector(TOKEN_size, m_Size, writer);
    if (m_Tactic != nullptr)
        writer.WriteInt(TOKEN_tactic, m_Tactic->GetIndex());

    // The round's state that older saves lack; each key only when it holds
    // something.
    WriteStringVector(writer, TOKEN_participants, TagLetters(m_Participants));
    // The countries keep the order they joined in, which the units' order
    // need not give; written even when empty, so that a read tells an empty
    // list from an older save's missing one.
    if (m_Countries.empty())
    {
        PersistentList::BeginMember(writer, TOKEN_countries);
        writer.EndBlock();
    }
    else
        WriteStringVector(writer, TOKEN_countries, TagLetters(m_Countries));
    if (AnyNonZero(m_TypeLosses))
        WriteFixedPointVector(TOKEN_type_losses, m_TypeLosses, writer);
    if (AnyNonZero(m_TypeDamage))
        WriteFixedPointVector(TOKEN_type_damage, m_TypeDamage, writer);
    // Saved as the numbers of the flags that are set: flags 3 and 7 give a list of 3 and 7.
    std::vector<int> flags;
    for (int type = 0; type < MODIFIER_COUNT; ++type)
        if (m_ModifierFlags[static_cast<std::size_t>(type)])
            flags.push_back(type);
    WriteIntVector(writer, TOKEN_battle_modifiers, flags);
    WriteTargets(writer);
}

// Only sub-units that have a target are saved, each as a pair of identities, so no pointers have
// to be restored in a particular order.
void CCombatant::WriteTargets(CWriter& writer) const
{
    std::vector<STargetEntry> targets;
    for (const CUnit* unit : m_Units)
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            if (subUnit->HasTarget())
            {
                STargetEntry entry;
                entry.m_SubUnit = subUnit->GetId();
                entry.m_Target = subUnit->GetCombatTargetId();
                targets.push_back(entry);
            }
    WritePersistentVector(writer, TOKEN_combat_targets, targets);
}

// Returns false for a key it does not know, leaving the caller to deal with it; each known key has
// its value consumed here, even when that value turns out to be unusable.
bool CCombatant::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_dice:
        // A roll outside the die's faces would index past the rounds' tables.
        m_Dice = std::clamp(reader.ReadInt(), 0, 9);
        return true;
    case TOKEN_unit:
        if (CUnit* unit = ReadUnitId(reader))
            LinkReadUnit(*unit);
        return true;
    case TOKEN_sunk_ship: ReadSunkShip(reader); return true;
    case TOKEN_losses: reader.ReadFixedPoint(m_Losses); return true;
    case TOKEN_size: ReadFixedPointArray(reader, m_Size); return true;
    case TOKEN_tactic:
    {
        // Tactics are saved by index, so the tactic database must be loaded first. An index that
        // leads to no valid tactic leaves the side without one.
        const CCombatTactic& tactic = CCombatTacticDataBase::GetInstance().GetByIndex(reader.ReadInt());
        m_Tactic = tactic.IsValid() ? &tactic : nullptr;
        return true;
    }
    case TOKEN_countries: ReadCountries(reader); return true;
    case TOKEN_participants: ReadParticipants(reader); return true;
    case TOKEN_type_losses: ReadFixedPointArray(reader, m_TypeLosses); return true;
    case TOKEN_type_damage: ReadFixedPointArray(reader, m_TypeDamage); return true;
    case TOKEN_battle_modifiers: ReadModifierFlags(reader); return true;
    case TOKEN_combat_targets: ReadTargets(reader); return true;
    default: return false;
    }
}

CUnit* CCombatant::ReadUnitId(CReader& reader) const
{
    CID id;
    reader.ReadId(id);
    // The cast gives null both for an unknown identity and for one that belongs to something other
    // than a unit, so one test covers both.
    auto* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
    if (unit == nullptr)
        LOG(LOG_CATEGORY_ERROR) << "battle side: no unit of identity " << id.GetType() << "/" << id.GetId()
                                << " in file: \"" << reader.GetPath() << "\" near line: " << reader.GetLine()
                                << std::endl;
    return unit;
}

// The first listing wins: a unit named under both sides stays with the side read first. GetEnemy
// is used here, so both sides must exist before either is read.
void CCombatant::LinkReadUnit(CUnit& unit)
{
    // A saved side only links its units: no targets cleared, no positions
    // drawn; a unit listed twice or on both sides is linked once.
    if (HasUnit(unit) || GetEnemy().HasUnit(unit))
    {
        LOG(LOG_CATEGORY_ERROR) << "battle side: unit " << unit.GetId().GetId() << " listed again, linked once"
                                << std::endl;
        return;
    }
    m_Units.AddTail(&unit);
    AddTagOnce(m_Countries, unit.GetOwner());
    AddTagOnce(m_Participants, unit.GetOwner());
}

void CCombatant::ReadSunkShip(CReader& reader)
{
    // A value that is not a block cannot hold an identity; it is skipped whole so that the reader
    // goes on at the next key.
    if (!reader.IsValueBlock())
    {
        reader.SkipValue();
        return;
    }
    CID id;
    reader.ReadId(id);
    if (dynamic_cast<CShip*>(CIdRegistry::GetInstance().FindById(id)) != nullptr)
        m_SunkShips.push_back(id);
    else
        LOG(LOG_CATEGORY_ERROR) << "battle side: no ship of identity " << id.GetType() << "/" << id.GetId()
                                << " in file: \"" << reader.GetPath() << "\" near line: " << reader.GetLine()
                                << std::endl;
}

// A saved list stands as written: a unit that changed hands during the battle
// (an expeditionary force lent or called home) leaves its new owner off both
// lists in the running game, so its owners are no guide to what they held.
// Only a save without the list has it made from the units linked.
void CCombatant::ReadCountries(CReader& reader)
{
    // Replaces the owners gathered by LinkReadUnit instead of adding to them, which is why this
    // key has to follow the units in the file.
    m_Countries = ReadTags(reader);
    m_CountriesRead = true;
}

void CCombatant::ReadParticipants(CReader& reader)
{
    m_Participants = ReadTags(reader);
}

void CCombatant::ReadModifierFlags(CReader& reader)
{
    std::vector<int> flags;
    ReadIntVector(reader, flags);
    // Goes through the setter for its range check: a saved number such as 30 or -1 is dropped
    // instead of being written outside the array.
    for (const int type : flags)
        SetModifierFlag(type, true);
}

void CCombatant::ReadTargets(CReader& reader)
{
    std::vector<STargetEntry> targets;
    ReadPersistentVector(reader, targets);
    for (const STargetEntry& entry : targets)
    {
        auto* subUnit = dynamic_cast<CSubUnit*>(CIdRegistry::GetInstance().FindById(entry.m_SubUnit));
        // Entries are dropped when the sub-unit is gone, belongs to no unit, or its unit is not on
        // this side, so a save cannot give a target to a sub-unit outside this battle side.
        if (subUnit == nullptr || subUnit->GetUnit() == nullptr || !HasUnit(*subUnit->GetUnit()))
            continue;
        // The target is passed on as an identity without being looked up here, so it need not be
        // resolvable at this point of the load.
        subUnit->SetCombatTarget(entry.m_Target);
    }
}
