#pragma once
// Combat tactics: what a side of a land battle fights with. A tactic is read
// from combat_tactics.txt with its weight, aggressiveness, condition, four
// effects on the battle and the tactic that counters it; the database keeps
// them by index, the null tactic at 0.

#include "institutions/definition_database.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "script/trigger.h"

#include <memory>
#include <string>
#include <string_view>

class CCombatTactic : public CPersistent
{
public:
    // Registers the name as a keyword and looks up its display name.
    CCombatTactic(const std::string& name, int index);
    ~CCombatTactic() override;
    CCombatTactic(const CCombatTactic&) = delete;
    CCombatTactic& operator=(const CCombatTactic&) = delete;

    // Tactics are never written.
    void WriteMembers(CWriter& writer) const override;
    // The tactic's keys; any other is logged and reported as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    virtual std::string GetName() const { return m_DisplayName; }
    virtual bool IsValid() const { return true; }

    // One line per effect that is not zero: combat width, attacker damage,
    // defender damage, movement speed.
    std::string GetEffectsText() const;
    // The effects, the tactic that counters this one and those it counters.
    std::string GetDescription() const;

    const std::string& GetKey() const { return m_Name; }
    const std::string& GetCounteredBy() const { return m_CounteredBy; }
    const std::string& GetPicture() const { return m_Picture; }
    // 0 for none.
    int GetCounterIndex() const { return m_CounterIndex; }
    void SetCounterIndex(int index) { m_CounterIndex = index; }
    int GetToken() const { return m_Token; }
    int GetIndex() const { return m_Index; }
    CFixedPoint GetAggressiveness() const { return m_Aggressiveness; }
    CFixedPoint GetBaseWeight() const { return m_BaseWeight; }
    const CAndTrigger& GetTrigger() const { return m_Trigger; }
    CFixedPoint GetCombatWidth() const { return m_CombatWidth; }
    CFixedPoint GetAttackerDamage() const { return m_AttackerDamage; }
    CFixedPoint GetDefenderDamage() const { return m_DefenderDamage; }
    CFixedPoint GetMovementSpeed() const { return m_MovementSpeed; }

protected:
    // The null tactic: no keyword, no display name look-up.
    CCombatTactic();

private:
    std::string m_Name;
    std::string m_DisplayName;
    std::string m_CounteredBy;
    std::string m_Picture;
    int m_CounterIndex = 0;
    int m_Token = 0;
    int m_Index = 0;
    CFixedPoint m_Aggressiveness;
    CFixedPoint m_BaseWeight;
    CAndTrigger m_Trigger;
    CFixedPoint m_CombatWidth;
    CFixedPoint m_AttackerDamage;
    CFixedPoint m_DefenderDamage;
    CFixedPoint m_MovementSpeed;
};

// "nullCombatTactic": index 0, every value 0, never valid.
class CNullCombatTactic final : public CCombatTactic
{
public:
    static CNullCombatTactic& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullCombatTactic();
};

// One line of an effect: "KEY: +12%" in the colours of its sign. The combat
// width is a whole number, the other effects whole per cent.
std::string FormatTacticEffectLine(const char* key, CFixedPoint value, bool percent);

class CCombatTacticDataBase : public CDataBaseSingleton<CCombatTacticDataBase>
{
public:
    CCombatTacticDataBase();
    // Takes the technologies' tactic look-up back when it is this one's.
    ~CCombatTacticDataBase();
    CCombatTacticDataBase(const CCombatTacticDataBase&) = delete;
    CCombatTacticDataBase& operator=(const CCombatTacticDataBase&) = delete;

    // Empties the database, lists the null tactic, then one tactic per named
    // block in file order, resolves the counters (a counter naming no valid
    // tactic is logged and left at 0) and installs the technologies' look-up.
    // Deletes the reader.
    void Load(std::unique_ptr<CReader> reader);

    // The null tactic outside 0 to GetCount() - 1.
    const CCombatTactic& GetByIndex(int index) const;
    // Null on a miss.
    CCombatTactic* FindByName(std::string_view name) const { return m_Tactics.FindByName(name); }
    int GetCount() const { return m_Tactics.GetCount(); }
    const std::vector<CCombatTactic*>& GetEntries() const { return m_Tactics.GetEntries(); }

private:
    class CLookup;

    CDefinitionDataBase<CCombatTactic> m_Tactics;
    std::unique_ptr<CLookup> m_Lookup;
};

// The start-up's load: "combat_tactics.txt" of the common folder, then
// "CombatTactics Initialized".
void InitialiseCombatTactics(std::unique_ptr<CReader> reader);
