// Combat-tactic conditions.

#include "script/combat_triggers.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/combatant_kinds.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "persistence/keywords.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "text/localised_text.h"
#include "units/battle_modifier.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/traits.h"
#include "units/unit.h"

#include <cstdint>
#include <cstring>

namespace
{
// Tests conditions on a battle from one side of it: the battle tests take the combatant from the
// scope, follow it to its leader, its units, the battle or the enemy, and compare what they find
// with the script's value. Those that need a front, reserves or units use a second helper that
// gives null for a side not fighting on land. A missing side makes them false for "yes" and "no"
// alike. The IC ratio works on countries and needs no battle. The factory at the end turns a
// keyword into its condition object.
const CCombatant* Side(const CEventScope& scope)
{
    return scope.GetCombatant();
}

// IsLand() is asked before the static_cast, which checks nothing itself. Callers get the same null
// for a missing side and for one that is not a land side, so one test covers both.
const CLandCombatant* LandSide(const CEventScope& scope)
{
    const CCombatant* side = scope.GetCombatant();
    return side != nullptr && side->IsLand() ? static_cast<const CLandCombatant*>(side) : nullptr;
}

const CCombatant& Enemy(const CCombatant& side)
{
    const CCombat& battle = side.GetBattle();
    return side.IsAttacker() ? battle.GetDefender() : battle.GetAttacker();
}

// v × 100 with two decimals: 0.5 shows "50.00"; exact, and 64-bit.
std::string PercentText(std::int32_t raw)
{
    const std::int64_t hundredths = std::int64_t{raw} * 10;
    // The sign is taken off first and put back as text. For -0.005 the raw value is -5 and the
    // hundredths are -50, shown as "-0.50"; dividing the signed number would lose the minus,
    // because -50 / 100 is 0.
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    // The hundredths are a multiple of ten, so 0 is the only fraction that needs padding: raw 1234
    // gives 123 and 40, "123.40", and raw 1000 gives 100 and 0, "100.00".
    const std::int64_t fraction = magnitude % 100;
    return std::string(hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction);
}

std::string SkillText(const char* key, int value)
{
    return GetLocalisedText(key) + "\xA7Y" + std::to_string(value) + "\xA7!\n";
}
} // namespace

bool CIsAttackerTrigger::IsTrue(const CEventScope& scope) const
{
    const CCombatant* side = Side(scope);
    return side != nullptr && side->IsAttacker() == GetValue();
}

std::string CIsAttackerTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, GetValue(), "IS_ATTACKER", "IS_NOT_ATTACKER"));
}

bool CFrontageFullTrigger::IsTrue(const CEventScope& scope) const
{
    const CLandCombatant* side = LandSide(scope);
    // Room at the front is the opposite of a full one, hence the inequality: "yes" needs no room
    // left, "no" needs some.
    return side != nullptr && side->HasFrontRoom() != GetValue();
}

std::string CFrontageFullTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, GetValue(), "HAS_FULL_FRONTAGE", "HAS_NO_FULL_FRONTAGE"));
}

bool CReservesTrigger::IsTrue(const CEventScope& scope) const
{
    const CLandCombatant* side = LandSide(scope);
    // An empty reserve list is the opposite of what the keyword asks, so "yes" holds when empty()
    // is false.
    return side != nullptr && side->GetReserves().empty() != GetValue();
}

std::string CReservesTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, GetValue(), "HAS_RESERVES", "HAS_NO_RESERVES"));
}

bool CSkillAdvantageTrigger::IsTrue(const CEventScope& scope) const
{
    const CCombatant* side = Side(scope);
    if (side == nullptr)
        return false;
    // The first operand is widened so that the subtraction runs in 64 bits. Skills of 4 against 2
    // give 2, which meets a value of 2 but not 3; equal skills meet a value of 0, and a negative
    // value allows a worse leader.
    const std::int64_t advantage =
        std::int64_t{side->GetBestLeader().GetSkill()} - Enemy(*side).GetBestLeader().GetSkill();
    return advantage >= GetValue();
}

std::string CSkillAdvantageTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return SkillText(ChooseTriggerKey(negated, "SKILL_ADVANTAGE_MORE", "SKILL_ADVANTAGE_LESS"), GetValue());
}

bool CSkillTrigger::IsTrue(const CEventScope& scope) const
{
    const CCombatant* side = Side(scope);
    return side != nullptr && side->GetBestLeader().GetSkill() >= GetValue();
}

std::string CSkillTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return SkillText(ChooseTriggerKey(negated, "SKILL_MORE", "SKILL_LESS"), GetValue());
}

CTraitTrigger::CTraitTrigger() : m_Trait(&CNullTrait::GetInstance())
{
}

// Keeps m_Trait non-null even for an unknown name, because the test, the text and GetTrait()
// dereference it without a check.
void CTraitTrigger::ReadValue(CToken token)
{
    const CTrait* trait = CTraitDataBase::GetInstance().FindByName(token.GetTextView());
    m_Trait = trait != nullptr ? trait : &CNullTrait::GetInstance();
}

bool CTraitTrigger::IsTrue(const CEventScope& scope) const
{
    const CCombatant* side = Side(scope);
    return side != nullptr && side->GetBestLeader().HasTrait(*m_Trait);
}

std::string CTraitTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedTextWithParameter("NAME", ChooseTriggerKey(negated, "HAS_TRAIT", "DOESNT_HAVE_TRAIT"),
                                         m_Trait->GetName());
}

bool CCombatTerrainTrigger::IsTrue(const CEventScope& scope) const
{
    const CCombatant* side = Side(scope);
    const CTerrain* terrain = side != nullptr ? side->GetBattle().GetTerrain() : nullptr;
    return terrain != nullptr && terrain->GetKey() == GetValue();
}

std::string CCombatTerrainTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

bool CCombatTemperatureTrigger::IsTrue(const CEventScope& scope) const
{
    const CCombatant* side = Side(scope);
    const CProvince* province = side != nullptr ? side->GetBattle().GetLocation() : nullptr;
    // The value is in whole degrees, so it is scaled by CFixedPoint::ONE before the raw numbers
    // are compared, in 64 bits to avoid overflow. The comparison is strict: a province at exactly
    // the value is not colder.
    return province != nullptr &&
           std::int64_t{province->GetWeather().GetTemperature().GetRaw()} < std::int64_t{GetValue()} * CFixedPoint::ONE;
}

std::string CCombatTemperatureTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

// The key is compared with every modifier name once, at reading, so that tests need only an index.
// The index is reset first; otherwise reading an unknown key after a known one would leave the
// earlier modifier in force.
void CCombatModifierTrigger::ReadValue(CToken token)
{
    CStringTrigger::ReadValue(token);
    m_Index = -1;
    for (std::uint32_t type = 0; type < BM_COUNT; ++type)
    {
        if (GetValue() == GetBattleModifierKey(type))
            m_Index = static_cast<int>(type);
    }
}

bool CCombatModifierTrigger::IsTrue(const CEventScope& scope) const
{
    const CCombatant* side = Side(scope);
    // The index is checked before it is used, since an unknown key leaves it at -1; such a
    // condition is false for every side.
    return side != nullptr && m_Index >= 0 && side->GetModifierFlag(m_Index);
}

std::string CCombatModifierTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

bool CCombatIsConvoyTrigger::IsTrue(const CEventScope& scope) const
{
    // A battle that an attack on a convoy starts is resolved at once.
    const CCombatant* side = Side(scope);
    return side != nullptr && side->GetBattle().IsResolvedAtOnce() == GetValue();
}

std::string CCombatIsConvoyTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

bool CCombatIsWinnerTrigger::IsTrue(const CEventScope& scope) const
{
    const CCombatant* side = Side(scope);
    // While the battle still runs, "yes" and "no" are both false, so "no" means defeated and not
    // merely undecided. Once it has ended, "yes" asks that the side is not defeated.
    return side != nullptr && side->GetBattle().IsEnded() && side->IsDefeated() != GetValue();
}

std::string CCombatIsWinnerTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

bool CCombatHasArmourUnitTrigger::IsTrue(const CEventScope& scope) const
{
    const CLandCombatant* side = LandSide(scope);
    if (side == nullptr)
        return false;
    bool armour = false;
    // Only units at the front count; armour waiting in reserve does not make "yes" true. With an
    // empty front the flag stays false, so "no" holds.
    for (const CUnit* unit : side->GetFront())
    {
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            armour = armour || subUnit->GetType().IsArmor();
    }
    return armour == GetValue();
}

std::string CCombatHasArmourUnitTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

bool CHasCombinedArmsBonus::IsTrue(const CEventScope& scope) const
{
    const CLandCombatant* side = LandSide(scope);
    if (side == nullptr)
        return false;
    const CLeader* leader = scope.GetLeader();
    for (const CUnit* unit : side->GetUnits())
    {
        // Leaders are compared by address, so the unit must be under the very leader object the
        // scope names. Without a leader in the scope no unit is left out.
        if (leader != nullptr && &unit->GetLeader() != leader)
            continue;
        if (unit->GetCombinedArmsBase().GetRaw() > 0)
            return true;
    }
    return false;
}

std::string CHasCombinedArmsBonus::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

// The raw value is in thousandths, and so is the ratio computed here. A country that is missing or
// at peace gives false before its enemies are looked at.
bool CEnemyIcRatioTrigger::IsTrue(const CEventScope& scope) const
{
    // The scope's own country comes first; the from-country stands in only when that tag is not
    // valid.
    const CCountryTag& tag = scope.GetCountry().IsValid() ? scope.GetCountry() : scope.GetFromCountry();
    if (!tag.IsValid())
        return false;
    const CCountry* country = GetTriggerCountry(tag);
    if (country == nullptr || !country->IsAtWar())
        return false;
    const std::int64_t own = std::int64_t{country->GetMaxIC()} * 1000;
    std::int64_t sum = 0;
    for (const CCountryTag& enemyTag : country->GetCurrentAtWarWith())
    {
        const CCountry* enemy = GetTriggerCountry(enemyTag);
        const std::int64_t ic = enemy != nullptr ? enemy->GetMaxIC() : 0;
        // One enemy that is missing or has no IC makes the whole condition false, however strong
        // the others are; it is not simply left out of the sum.
        if (ic == 0)
            return false;
        sum += ic * 1000;
    }
    // Reached with a zero sum when the list of enemies is empty; returning here keeps the division
    // below from dividing by zero. The ratio then counts as 0, which meets a value of 0 or more.
    if (sum <= 0)
        return GetValue().GetRaw() >= 0;
    // Own and enemy IC are both scaled by 1000, so the scales cancel and the extra factor gives
    // thousandths: 50 against 60 and 40 is 50000 * 1000 / 100000 = 500, or 0.5. Division drops the
    // remainder, so a ratio just above the value by less than a thousandth still passes.
    return own * 1000 / sum <= GetValue().GetRaw();
}

std::string CEnemyIcRatioTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedTextWithParameter("RATIO",
                                         ChooseTriggerKey(negated, "ENEMY_IC_RATIO_DESC", "ENEMY_IC_RATIO_NOT_DESC"),
                                         PercentText(GetValue().GetRaw())) +
           "\n";
}

// The index and name are copied into members, so the condition keeps no reference to the group.
CCombinedArmsTrigger::CCombinedArmsTrigger(const SUnitGroup& group) : m_Group(group.m_Index), m_Name(group.m_Name)
{
}

bool CCombinedArmsTrigger::IsTrue(const CEventScope& scope) const
{
    const CLandCombatant* side = LandSide(scope);
    if (side == nullptr)
        return false;
    bool held = false;
    for (const CUnit* unit : side->GetUnits())
        held = held || unit->IsUnitGroupPresent(m_Group);
    // All units of the side are asked, not just the front. "no" needs every one of them to lack
    // the category, and therefore also holds for a side with no units.
    return held == GetValue();
}

std::string CCombinedArmsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedText(GetLocalisedText(m_Name)) + ": " + GetLocalisedText(GetValue() != negated ? "YES" : "NO") +
           "\n";
}

// The caller owns the new condition and must test for null, which tells it that the token belongs
// to no keyword here. Combined-arms category conditions are not made by this switch, as their
// constructor needs a group and not just a token.
std::unique_ptr<CTrigger> MakeCombatTrigger(int token)
{
    switch (token)
    {
    case TOKEN_is_attacker: return std::make_unique<CIsAttackerTrigger>();
    case TOKEN_frontage_full: return std::make_unique<CFrontageFullTrigger>();
    case TOKEN_reserves: return std::make_unique<CReservesTrigger>();
    case TOKEN_skill_advantage: return std::make_unique<CSkillAdvantageTrigger>();
    case TOKEN_skill: return std::make_unique<CSkillTrigger>();
    case TOKEN_trait: return std::make_unique<CTraitTrigger>();
    case TOKEN_terrain: return std::make_unique<CCombatTerrainTrigger>();
    case TOKEN_province_temperature: return std::make_unique<CCombatTemperatureTrigger>();
    case TOKEN_has_combat_modifier: return std::make_unique<CCombatModifierTrigger>();
    case TOKEN_is_convoy: return std::make_unique<CCombatIsConvoyTrigger>();
    case TOKEN_is_winner: return std::make_unique<CCombatIsWinnerTrigger>();
    case TOKEN_has_armour_unit: return std::make_unique<CCombatHasArmourUnitTrigger>();
    case TOKEN_has_combined_arms: return std::make_unique<CHasCombinedArmsBonus>();
    case TOKEN_enemy_ic_ratio: return std::make_unique<CEnemyIcRatioTrigger>();
    default: return nullptr;
    }
}
