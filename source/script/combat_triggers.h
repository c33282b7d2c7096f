#pragma once
// Leaf conditions on a running battle seen from one side, the scope's
// combatant: attacker or defender, frontage, reserves, leaders' skill and
// traits, the battle province's terrain and temperature, the side's battle
// modifiers, convoy, outcome, armour and combined arms; and the ratio of the
// country's IC to its enemies'. Without a combatant every leaf that reads
// the battle is false.

#include "script/trigger.h"

#include <memory>
#include <string>

class CTrait;
struct SUnitGroup;

// "is_attacker": the side attacks ("yes") or defends ("no").
class CIsAttackerTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "frontage_full": a land side's front units exceed the combat width.
class CFrontageFullTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "reserves": a land side holds reserve units.
class CReservesTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "skill_advantage": own best leader's skill less the enemy's, at least the value.
class CSkillAdvantageTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "skill": the side's best leader's skill is at least the value.
class CSkillTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "trait": the side's best leader has the trait, found by name when read
// (the null trait for an unknown name).
class CTraitTrigger final : public CTrigger
{
public:
    CTraitTrigger();
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    const CTrait& GetTrait() const { return *m_Trait; }

private:
    const CTrait* m_Trait;
};

// "terrain": the battle province's terrain has exactly that name.
class CCombatTerrainTrigger final : public CStringTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "province_temperature": the battle province is colder than the value.
class CCombatTemperatureTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "has_combat_modifier": the side's flag of the battle modifier the key
// names; the key is turned into its index when read (-1 for no key).
class CCombatModifierTrigger final : public CStringTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    int GetModifierIndex() const { return m_Index; }

private:
    int m_Index = -1;
};

// "is_convoy": the battle was started by an attack on a convoy.
class CCombatIsConvoyTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "is_winner": the battle has ended and the side is ("yes") or is not
// ("no") defeated.
class CCombatIsWinnerTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "has_armour_unit": a front unit of a land side holds an armour sub-unit.
class CCombatHasArmourUnitTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "has_combined_arms": a unit of a land side (under the scope's leader,
// when it names one) has a combined-arms bonus; the value is not read.
class CHasCombinedArmsBonus final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "enemy_ic_ratio": the country's maximum IC over its enemies' is at most
// the value.
class CEnemyIcRatioTrigger final : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// A combined-arms category's name: a unit of a land side holds the
// category ("yes"), or none does ("no").
class CCombinedArmsTrigger final : public CBoolTrigger
{
public:
    explicit CCombinedArmsTrigger(const SUnitGroup& group);
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

    int GetGroupIndex() const { return m_Group; }

private:
    int m_Group;
    std::string m_Name;
};

// The leaf of a combat-tactic keyword; null for another token.
std::unique_ptr<CTrigger> MakeCombatTrigger(int token);
