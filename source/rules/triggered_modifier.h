#pragma once
// Triggered modifiers: named modifiers that apply to a country while their
// conditions hold. "potential" says whether a modifier concerns a country at
// all (the window of triggered modifiers lists those), "trigger" whether it
// applies now; the country update applies or removes each one daily.

#include "persistence/database.h"
#include "rules/static_modifier.h"
#include "script/trigger.h"

#include <memory>

class CCountryTag;
class CReader;

class CTriggeredModifier : public CStaticModifier
{
public:
    explicit CTriggeredModifier(std::string tag);
    ~CTriggeredModifier() override;

    // "potential" and "trigger" read their condition blocks; every other key
    // is read as a modifier's ("icon" and modifier keys).
    bool ReadMember(CReader& reader, int token) override;

    // Whether potential holds in the scope of the country (from-country the
    // null tag, no province). An empty potential holds.
    bool IsPotential(const CCountryTag& country) const;
    // Whether potential and trigger both hold; trigger is tested only when
    // potential holds.
    bool IsActive(const CCountryTag& country) const;

    const CAndTrigger& GetPotential() const { return m_Potential; }
    const CAndTrigger& GetTrigger() const { return m_Trigger; }

private:
    CAndTrigger m_Potential;
    CAndTrigger m_Trigger;
};

class CTriggeredModifierDataBase : public CDataBase<CTriggeredModifier, CTagKey<CTriggeredModifier>>
{
public:
    // The program's database, made empty on first use.
    static CTriggeredModifierDataBase& GetInstance();
    // Replaces the program's database, deleting the old one with its
    // modifiers; null leaves the next GetInstance to make an empty one.
    static void SetInstance(std::unique_ptr<CTriggeredModifierDataBase> database);
};

// Empties the database, then reads a file of triggered modifiers into it
// (name = { potential = { .. } trigger = { .. } modifier keys }) and lists
// every entry in the setup log ("TriggeredModifier #<n> tag = <tag> name =
// <name>"). Deletes the reader at the end.
void LoadTriggeredModifiers(CTriggeredModifierDataBase& database, std::unique_ptr<CReader> reader);

// The start-up's loading of "triggered_modifiers.txt" of the "common" folder
// into the program's database, then the log line "Triggered Modifiers
// Initialized".
void InitialiseTriggeredModifiers();
