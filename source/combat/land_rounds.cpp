// The land side's lines and shots: deployment into front and reserves, the
// width of the hour, the lines kept each hour, reserves joining, and every
// front unit's shots with the land draws, armour and dice.

#include "combat/combatant_kinds.h"

#include "combat/combat.h"
#include "combat/round_arithmetic.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/strategic_warfare.h"
#include "institutions/technology.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>

using namespace combat_arithmetic;

namespace
{
// Keeps the two lines of a land side and fires its shots. Deploy ranks the units and fills front
// and reserves; from then on Fight calls ManageLines to retire, admit and push back units before
// the front shoots. The width that limits the front comes from the attacker's directions for both
// sides. One seed, drawn at the start of the hour, passes by reference through PickTarget and
// UnitAttack, so adding, dropping or reordering a seeded draw changes the results that follow.
// Amounts are in thousandths, and each division cuts off the remainder.
constexpr std::int64_t PERCENT = 100;
constexpr std::int64_t SKILL_SCALE = 1000;
constexpr std::int64_t CROWDED_DIVISOR = 1000;

std::int64_t UnitStat(const CUnit& unit, EUnitStatistic statistic)
{
    return unit.GetStatistics().GetStatistic(statistic).GetRaw();
}

// A die's size from its define in whole numbers; a define below 1.000 rolls
// a die of size 1 (reported once at start-up).
std::int64_t LandDiceSize(EMilitaryDefine define)
{
    return std::max<std::int64_t>(Military(define) / RAW_ONE, 1);
}

// r(s) mod n: two steps of the side's seed, the product of their 15-bit
// outputs; never negative.
std::int64_t SeedDraw(std::uint32_t& seed, std::int64_t n)
{
    return GetScopeRandom(&seed) % n;
}

// The province a unit fights from for the width: where it stands, or, in
// the battle's province, where it came from.
const CProvince* WidthDirection(const CUnit& unit, const CProvince* battleProvince)
{
    if (unit.GetLocation() == battleProvince && unit.GetPreviousLocation() != nullptr)
        return unit.GetPreviousLocation();
    return unit.GetLocation();
}

// The province a unit occupies width in: where it stands, or, outside the
// battle's province, where it came from.
const CProvince* OccupiedProvince(const CUnit& unit, const CProvince* battleProvince)
{
    if (unit.GetLocation() != battleProvince && unit.GetPreviousLocation() != nullptr)
        return unit.GetPreviousLocation();
    return unit.GetLocation();
}

// The distinct provinces counted by the width, kept per thread so that the
// width allocates nothing once warm.
thread_local std::vector<const CProvince*> t_WidthDirections;

// The unit must be in the source line, since erasing the end position is undefined. The erase also
// invalidates iterators, so callers must not be walking that line with a range loop.
void MoveToEnd(std::vector<CUnit*>& from, std::vector<CUnit*>& to, CUnit* unit)
{
    from.erase(std::find(from.begin(), from.end(), unit));
    to.push_back(unit);
}
} // namespace

// Starts from the tactic's effect, adds the base width for the attacker's first direction and the
// additional width for each further distinct one. With 10.000 and 5.000, three directions give
// 20.000 plus the effect. Without a land attacker the tactic's effect is all there is.
CFixedPoint CLandCombatant::GetCombatWidth() const
{
    const CLandCombatant* attacking = IsAttacker() ? this : dynamic_cast<const CLandCombatant*>(&GetEnemy());
    std::int64_t width = GetBattle().GetTacticEffect(CCombat::EFFECT_COMBAT_WIDTH).GetRaw();
    if (attacking == nullptr)
        return SaturatedRaw(width);
    const CProvince* battleProvince = GetBattle().GetLocation();
    // Conditions ask for the width from several threads at once: the room
    // for the directions belongs to the thread, not to the side.
    std::vector<const CProvince*>& directions = t_WidthDirections;
    directions.clear();
    bool parachuted = false;
    for (const CUnit* unit : attacking->GetUnits())
    {
        // All dropped units together open at most one direction, whatever provinces they came
        // from.
        if (unit->WasParadropped())
        {
            if (parachuted)
                continue;
            parachuted = true;
        }
        const CProvince* direction = WidthDirection(*unit, battleProvince);
        if (std::find(directions.begin(), directions.end(), direction) != directions.end())
            continue;
        width += directions.empty() ? Military(EMilitaryDefine::BASE_COMBAT_WIDTH)
                                    : Military(EMilitaryDefine::ADDITIONAL_COMBAT_WIDTH);
        directions.push_back(direction);
    }
    return SaturatedRaw(width);
}

CFixedPoint CLandCombatant::GetFrontWidth() const
{
    std::int64_t width = 0;
    for (const CUnit* unit : GetFront())
        width += unit->GetCombatWidth().GetRaw();
    return SaturatedRaw(width);
}

// Room of exactly zero still counts as room, the same rule that Deploy and ManageLines follow, so
// a front may end up wider than the battle by part of a unit.
bool CLandCombatant::HasFrontRoom() const
{
    return GetCombatWidth().GetRaw() - std::int64_t{GetFrontWidth().GetRaw()} >= 0;
}

// Rebuilds both lines from nothing, so it discards any order they had. Retreating units are left
// out of both; units without a ready subunit go straight to the reserves and are not ranked.
void CLandCombatant::Deploy()
{
    SetDeployed(true);
    GetFront().clear();
    GetReserves().clear();
    m_Ranking.clear();
    for (CUnit* unit : GetUnits())
    {
        if (std::find(GetRetreating().begin(), GetRetreating().end(), unit) != GetRetreating().end())
            continue;
        if (!unit->HasReadySubUnit())
        {
            GetReserves().push_back(unit);
            continue;
        }
        std::int64_t strengths = 0;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            strengths += subUnit->GetStrength().GetRaw();
        // Attackers are ranked by attack and toughness, defenders by defensiveness, attack and the
        // leader's skill. Skill is a whole number and is scaled to thousandths to be added to the
        // statistics.
        const std::int64_t s =
            IsAttacker() ? UnitStat(*unit, STAT_SOFT_ATTACK) + UnitStat(*unit, STAT_HARD_ATTACK) + UnitStat(*unit, STAT_TOUGHNESS)
                         : std::int64_t{unit->GetLeader().GetSkill()} * SKILL_SCALE + UnitStat(*unit, STAT_DEFENSIVENESS) +
                               UnitStat(*unit, STAT_HARD_ATTACK) + UnitStat(*unit, STAT_SOFT_ATTACK);
        // Organisation 50.000, statistics 10.000 and strength 30.000 give 50000 * 11000 / 1000 *
        // 30000 / 1000 = 16500000. The added 1.000 keeps a unit with no statistics ranked by
        // organisation and strength instead of at zero.
        const std::int64_t value = std::int64_t{unit->GetAverageOrganisation().GetRaw()} * (s + RAW_ONE) / RAW_ONE * strengths / RAW_ONE;
        m_Ranking.emplace_back(value, unit);
    }
    // The stable sort leaves equal units in the order of the side's list, so the same state gives
    // the same deployment.
    std::stable_sort(m_Ranking.begin(), m_Ranking.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::int64_t width = GetCombatWidth().GetRaw();
    std::int64_t used = 0;
    std::size_t next = 0;
    for (; next < m_Ranking.size(); ++next)
    {
        // Tested before the unit is added, so the last one may overlap: at width 10.000, units of
        // 3.000 enter at 0, 3, 6 and 9 used, and four of them take 12.000.
        if (width - used < 0)
            break;
        GetFront().push_back(m_Ranking[next].second);
        used += m_Ranking[next].second->GetCombatWidth().GetRaw();
    }
    for (; next < m_Ranking.size(); ++next)
        GetReserves().push_back(m_Ranking[next].second);
}

// The order matters: spent units leave first and free width, reserves then fill it, an excess is
// cut after that, and recovered units return to the reserves last, so they cannot join the front
// in the same call.
void CLandCombatant::ManageLines()
{
    // The unfit are gathered first: retreating a unit takes it out of the
    // front that is walked.
    m_Scratch.clear();
    for (CUnit* unit : GetFront())
        if (!unit->HasReadySubUnit())
            m_Scratch.push_back(unit);
    if (GetBattle().AllowsRout())
        for (CUnit* unit : m_Scratch)
        {
            auto place = std::find(GetFront().begin(), GetFront().end(), unit);
            // An earlier retreat in this loop may already have taken the unit out of the front, so
            // its place is looked up anew.
            if (place == GetFront().end())
                continue;
            GetFront().erase(place);
            RetreatUnit(*unit);
            if (!IsAttacker())
                GetBattle().DamageProvinceBuildings();
        }

    const std::int64_t width = GetCombatWidth().GetRaw();
    std::int64_t room = width - GetFrontWidth().GetRaw();
    // A reserve that failed its draw is drawn for again while room remains; the loop ends at the
    // first pick that yields nobody.
    while (room >= 0 && !GetReserves().empty())
    {
        CUnit* joining = PickReserve();
        if (joining == nullptr)
            break;
        MoveToEnd(GetReserves(), GetFront(), joining);
        room = width - GetFrontWidth().GetRaw();
    }
    if (room < 0 && !GetFront().empty())
    {
        CUnit* last = GetFront().back();
        // The last unit goes back only if the front is still too wide without it. At width 10.000
        // a front of four units of 3.000 stays, as 9.000 fits; at width 5.000 one is sent back. At
        // most one leaves per call, so a sharp loss of width is worked off over several hours.
        if (width - (GetFrontWidth().GetRaw() - std::int64_t{last->GetCombatWidth().GetRaw()}) < 0)
        {
            GetFront().pop_back();
            GetReserves().push_back(last);
        }
    }
    // Gathered before moving, because MoveToEnd erases from the very list that is walked here.
    m_Scratch.clear();
    for (CUnit* unit : GetRetreating())
        if (unit->HasReadySubUnit())
            m_Scratch.push_back(unit);
    for (CUnit* unit : m_Scratch)
        MoveToEnd(GetRetreating(), GetReserves(), unit);
}

int CLandCombatant::GetJoinChance(const CUnit& unit) const
{
    return static_cast<int>(std::int64_t{unit.GetReinforceChance(IsAttacker()).GetRaw()} * PERCENT / RAW_ONE);
}

// Draws for each ready reserve and returns the most valuable of those that pass, or null. Units
// from crowded provinces are marked down, not excluded, so they still join when nobody else does.
CUnit* CLandCombatant::PickReserve()
{
    const CProvince* battleProvince = GetBattle().GetLocation();
    m_Directions.clear();
    for (const std::vector<CUnit*>* line : {&GetFront(), &GetReserves(), &GetRetreating()})
        for (const CUnit* unit : *line)
        {
            const CProvince* province = OccupiedProvince(*unit, battleProvince);
            // Cut to whole numbers per unit before summing: two units of 5.800 count as 10, not
            // 11.
            const std::int64_t whole = unit->GetCombatWidth().GetRaw() / RAW_ONE;
            auto entry = std::find_if(m_Directions.begin(), m_Directions.end(),
                                      [province](const auto& e) { return e.first == province; });
            if (entry == m_Directions.end())
                m_Directions.emplace_back(province, whole);
            else
                entry->second += whole;
        }
    // The hour of the start has nobody joining yet.
    if (GetBattle().GetDuration() <= 1)
        return nullptr;
    const std::int64_t crowded = Military(EMilitaryDefine::BASE_COMBAT_WIDTH) / RAW_ONE;
    CUnit* best = nullptr;
    std::int64_t bestValue = 0;
    for (CUnit* unit : GetReserves())
    {
        if (!unit->HasReadySubUnit())
            continue;
        // The chance is in per cent and a draw equal to it passes. Unready units are skipped above
        // and use up no random number.
        if (GetJoinChance(*unit) < GetRandom() % PERCENT)
            continue;
        std::int64_t value = unit->GetBattleValue();
        const CProvince* province = OccupiedProvince(*unit, battleProvince);
        const auto entry = std::find_if(m_Directions.begin(), m_Directions.end(),
                                        [province](const auto& e) { return e.first == province; });
        // The total includes the candidate's own width and that of units still waiting or
        // retreating, so a province can be crowded before any of its units is in the front.
        if (entry != m_Directions.end() && entry->second >= crowded)
            value /= CROWDED_DIVISOR;
        // The null test lets the first candidate in even when its value is zero or less; ties stay
        // with the earlier reserve.
        if (best == nullptr || value > bestValue)
        {
            best = unit;
            bestValue = value;
        }
    }
    return best;
}

// Leader hours are counted for the front as it stood before ManageLines changes it. Against an
// enemy that is not a land side the lines are still kept and experience gained, but no shots are
// fired.
void CLandCombatant::Fight(CCombatant& enemy)
{
    CountLeaderHours(GetFront());
    ManageLines();
    AddDoctrineExperience(CDefines::GetInstance().GetLandCombat(),
                          CDefines::GetInstance().Get(EMilitaryDefine::LAND_DOCTRINE_INCREASE));
    auto* land = dynamic_cast<CLandCombatant*>(&enemy);
    std::uint32_t seed = static_cast<std::uint32_t>(GetRandom());
    if (land != nullptr)
        for (std::size_t i = 0; i < GetFront().size(); ++i)
            UnitAttack(*land, *GetFront()[i], seed);
    // The hour test limits the allies' impact to midnight, so a battle adds to it at most once a
    // day.
    if (GetUnitServices().GetDate().GetHour() == 0)
        AddAlliesImpact();
}

CUnit* CLandCombatant::PickTarget(CLandCombatant& enemy, std::uint32_t& seed)
{
    if (enemy.GetFront().empty())
        return nullptr;
    return enemy.GetFront()[static_cast<std::size_t>(SeedDraw(seed, static_cast<std::int64_t>(enemy.GetFront().size())))];
}

// Resolves one unit's fire at one target. The number of shots comes from the attack blended by the
// target's softness, the dice from the armour comparison, and the hits are decided shot by shot by
// the target.
void CLandCombatant::UnitAttack(CLandCombatant& enemy, CUnit& unit, std::uint32_t& seed)
{
    CUnit* target = PickTarget(enemy, seed);
    if (target == nullptr)
        return;
    const CCountry* owner = unit.GetOwner().GetCountry();
    const std::int64_t hard =
        UnitStat(unit, STAT_HARD_ATTACK) * (RAW_ONE + CountryModifier(owner, MODIFIER_HARD_ATTACK)) / RAW_ONE;
    const std::int64_t soft =
        UnitStat(unit, STAT_SOFT_ATTACK) * (RAW_ONE + CountryModifier(owner, MODIFIER_SOFT_ATTACK)) / RAW_ONE;
    const std::int64_t softness = UnitStat(*target, STAT_SOFTNESS);
    // With hard 6.000, soft 10.000 and a softness of 0.750 this is 1500 + 7500 = 9000, so a soft
    // target mostly feels the soft attack.
    const std::int64_t attack = hard * (RAW_ONE - softness) / RAW_ONE + soft * softness / RAW_ONE;
    const std::int64_t multiplier =
        std::int64_t{unit.GetAttackMultiplier().GetRaw()} * unit.GetAmphibiousAttackMultiplier().GetRaw() / RAW_ONE;
    const std::int64_t shots = std::max<std::int64_t>(0, attack * multiplier / RAW_ONE);
    std::int64_t count = shots / RAW_ONE;
    // The fraction becomes a chance in per cent: 11250 gives 11 shots and a draw below 25 makes a
    // twelfth. The draw is taken even without a fraction, which keeps the seed's steps the same.
    if (SeedDraw(seed, PERCENT) < shots % RAW_ONE / 10)
        ++count;

    // Two separate comparisons: the shooter's armour against the target's piercing picks the dice,
    // the target's armour against the shooter's piercing weakens the damage. Both can hold at
    // once, and equal values count for neither.
    const bool armoured = UnitStat(unit, STAT_ARMOR_VALUE) > UnitStat(*target, STAT_AP_ATTACK);
    const bool deflected = UnitStat(*target, STAT_ARMOR_VALUE) > UnitStat(unit, STAT_AP_ATTACK);
    const std::int64_t organisationDice = LandDiceSize(armoured ? EMilitaryDefine::LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE
                                                            : EMilitaryDefine::LAND_COMBAT_ORG_DICE_SIZE);
    const std::int64_t strengthDice = LandDiceSize(armoured ? EMilitaryDefine::LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE
                                                        : EMilitaryDefine::LAND_COMBAT_STR_DICE_SIZE);
    const std::int64_t defenceMultiplier =
        std::int64_t{target->GetDefenceMultiplier().GetRaw()} * target->GetAmphibiousDefenceMultiplier().GetRaw() / RAW_ONE;
    // A defender under fire uses its defensiveness, an attacker under fire its toughness;
    // IsAttacker here speaks of the shooter.
    const std::int64_t defence =
        defenceMultiplier * (IsAttacker() ? UnitStat(*target, STAT_DEFENSIVENESS) : UnitStat(*target, STAT_TOUGHNESS)) / RAW_ONE;
    // The bonuses add up before 1.000 is added: 0.100 and 0.050 make 1150, so a die of 3 does
    // 3450.
    const std::int64_t damageFactor =
        std::int64_t{unit.GetStrengthFactor().GetRaw()} +
        GetBattle().GetTacticEffect(IsAttacker() ? CCombat::EFFECT_ATTACKER : CCombat::EFFECT_DEFENDER).GetRaw() + RAW_ONE;
    const std::int64_t strengthDeflection = Military(EMilitaryDefine::LAND_COMBAT_STR_ARMOR_DEFLECTION_FACTOR);
    const std::int64_t organisationDeflection = Military(EMilitaryDefine::LAND_COMBAT_ORG_ARMOR_DEFLECTION_FACTOR);
    const std::int64_t strengthModifier = Military(EMilitaryDefine::LAND_COMBAT_STR_DAMAGE_MODIFIER);
    const std::int64_t organisationModifier = Military(EMilitaryDefine::LAND_COMBAT_ORG_DAMAGE_MODIFIER);

    // Shots left over when the target would be destroyed are lost and not turned on another unit.
    // A shot the target does not take skips both damage dice, so later draws depend on it.
    for (std::int64_t shot = 0; shot < count && !target->WouldBeDestroyed(); ++shot)
    {
        if (!target->TakesHit(SaturatedRaw(defence)))
            continue;
        std::int64_t organisation = (SeedDraw(seed, organisationDice) + 1) * RAW_ONE;
        std::int64_t strength = (SeedDraw(seed, strengthDice) + 1) * RAW_ONE;
        organisation = organisation * damageFactor / RAW_ONE;
        strength = strength * damageFactor / RAW_ONE;
        if (deflected)
        {
            strength = strength * strengthDeflection / RAW_ONE;
            organisation = organisation * organisationDeflection / RAW_ONE;
        }
        strength = strength * strengthModifier / RAW_ONE;
        organisation = organisation * organisationModifier / RAW_ONE;
        target->DistributeDamage(SaturatedRaw(strength), SaturatedRaw(organisation));
    }
}

// Credits the battle to the strategic warfare of the province's controller, who must have allies
// and an acting capital on the same continent, in a province whose owner is friendly to it.
// Failing any of these, nothing is recorded.
void CLandCombatant::AddAlliesImpact()
{
    CProvince* province = GetBattle().GetLocation();
    if (province == nullptr)
        return;
    CCountryTag controller = province->GetController();
    if (IsAttacker() && !GetUnits().IsEmpty())
    {
        const CUnit& first = *GetUnits().GetHead()->GetValue();
        const CCountry* firstOwner = first.GetOwner().GetCountry();
        // Attackers fighting in a friend's province are judged by the province their first unit
        // stands in, and the controller is read again to match it.
        if (firstOwner != nullptr && firstOwner->IsFriend(province->GetOwner(), false) && first.GetLocation() != nullptr)
        {
            province = first.GetLocation();
            controller = province->GetController();
        }
    }
    CCountry* country = controller.GetCountry();
    if (country == nullptr || country->GetAllies().empty())
        return;
    const CProvince* capital = country->GetActingCapitalLocation();
    const CCountry* owner = province->GetOwner().GetCountry();
    if (capital == nullptr || province->GetContinent() == nullptr || capital->GetContinent() != province->GetContinent() ||
        owner == nullptr || !owner->IsFriend(controller, false))
        return;
    const std::vector<CCountryTag>& allies = country->GetAllies();
    const COrvDate now = GetUnitServices().GetDate();
    for (const CUnit* unit : GetUnits())
    {
        std::int64_t per = 0;
        // The controller's own units are tested first and take the no-help value, its allies'
        // units the help value; others are skipped. The amount grows with the subunits: three at
        // 0.050 add 0.150.
        if (unit->GetOwner() == controller)
            per = Military(EMilitaryDefine::STRAT_NO_ALLIES_HELP_PENALTY);
        else if (std::find(allies.begin(), allies.end(), unit->GetOwner()) != allies.end())
            per = Military(EMilitaryDefine::STRAT_ALLIES_HELP);
        else
            continue;
        country->GetStrategicWarfare().AddAlliesImpact(now, SaturatedRaw(std::int64_t{unit->GetSubUnitCount()} * per));
    }
}
