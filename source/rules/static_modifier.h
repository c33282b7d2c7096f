#pragma once
// Named modifiers of the "common" folder: the static ones, which the game code
// applies whenever a situation holds (war, a coastal province, a difficulty
// level ...), and the event ones, which events and decisions add for a time.
// Both kinds share one class and one database; the game code reaches the
// situations' modifiers through the database's named references.

#include "persistence/database.h"
#include "rules/modifier.h"

#include <array>
#include <memory>
#include <string>

class CReader;

class CStaticModifier : public CModifier
{
public:
    explicit CStaticModifier(std::string tag);
    ~CStaticModifier() override;

    // The key the modifier was given in its file.
    const std::string& GetTag() const { return m_Tag; }
    // The localised text of the tag.
    std::string GetName() const override;
    // The localised text of "desc_" + the tag.
    virtual std::string GetDescription() const;

private:
    std::string m_Tag;
};

// The hash key of the named definitions: their tag, not their localised name.
template <class T>
struct CTagKey
{
    static const std::string& Get(const T& entry) { return entry.GetTag(); }
};

// The situations the game code applies a static modifier for, in the order in
// which their modifiers are looked up.
enum EStaticModifierName : int
{
    STATIC_MODIFIER_WAR = 0,
    STATIC_MODIFIER_PEACE,
    STATIC_MODIFIER_WAR_EXHAUSTION,
    STATIC_MODIFIER_TOTAL_BLOCKADED,
    STATIC_MODIFIER_OVERSEAS,
    STATIC_MODIFIER_COASTAL,
    STATIC_MODIFIER_NON_COASTAL,
    STATIC_MODIFIER_COASTAL_SEA,
    STATIC_MODIFIER_NO_ADJACENT_CONTROLLED,
    STATIC_MODIFIER_OUT_OF_SUPPLY,
    STATIC_MODIFIER_BLOCKADED,  // 10
    STATIC_MODIFIER_LAND_PROVINCE,
    STATIC_MODIFIER_SEA_ZONE,
    STATIC_MODIFIER_NON_CORE,
    STATIC_MODIFIER_MANPOWER,
    STATIC_MODIFIER_NATIONALISM,
    STATIC_MODIFIER_REVOLT_RISK,
    STATIC_MODIFIER_LAND_MAINTENANCE,
    STATIC_MODIFIER_NAVAL_MAINTENANCE,
    STATIC_MODIFIER_BASE_VALUES,
    STATIC_MODIFIER_VERY_EASY_PLAYER,  // 20
    STATIC_MODIFIER_EASY_PLAYER,
    STATIC_MODIFIER_HARD_PLAYER,
    STATIC_MODIFIER_VERY_HARD_PLAYER,
    STATIC_MODIFIER_VERY_EASY_AI,
    STATIC_MODIFIER_EASY_AI,
    STATIC_MODIFIER_HARD_AI,
    STATIC_MODIFIER_VERY_HARD_AI,
    STATIC_MODIFIER_DISRUPT_PRODUCTION,
    STATIC_MODIFIER_DISRUPT_RESEARCH,
    STATIC_MODIFIER_GOVERNMENT_IN_EXILE,  // 30
    STATIC_MODIFIER_FRACTURED_GOVERNMENT,
    STATIC_MODIFIER_SPY_LOWER_NATIONAL_UNITY,
    STATIC_MODIFIER_SPY_RAISE_NATIONAL_UNITY,
    STATIC_MODIFIER_SPY_LOWER_NEUTRALITY,
    STATIC_MODIFIER_SPY_SUPPORT_RESISTANCE,
    STATIC_MODIFIER_DISSENT,
    STATIC_MODIFIER_NEUTRALITY,
    STATIC_MODIFIER_INITIAL_MOBILIZATION,
    STATIC_MODIFIER_NAME_COUNT  // 39
};

// The tag of a situation's modifier ("war", "coastal" ...); null outside the list.
const char* GetStaticModifierName(int name);

class CStaticModifierDataBase : public CDataBase<CStaticModifier, CTagKey<CStaticModifier>>
{
public:
    // The program's database, made empty on first use.
    static CStaticModifierDataBase& GetInstance();
    // Replaces the program's database, deleting the old one with its
    // modifiers; null leaves the next GetInstance to make an empty one.
    static void SetInstance(std::unique_ptr<CStaticModifierDataBase> database);

    // The modifier of a situation, as last resolved; null when no file
    // defined it (the situation then adds nothing) or outside the list.
    CStaticModifier* GetNamed(int name) const;
    // Looks every situation's tag up again, exactly and case-sensitively.
    void ResolveNamedModifiers();

    // Deletes every modifier; the named references become null.
    void Clear();

private:
    std::array<CStaticModifier*, STATIC_MODIFIER_NAME_COUNT> m_Named{};
};

// Copies the values of a situation's modifier into a working copy that takes
// its tag, making the copy when it is missing or names another modifier;
// false, leaving the copy as it was, when no file defined the situation.
bool CopyNamedStaticModifier(std::unique_ptr<CStaticModifier>& copy, int name);

// Reads a file of static or event modifiers into the database: each member at
// the top level is a modifier named by its key, whose block holds "icon" and
// modifier keys. Then lists every entry of the database in the setup log
// ("StaticModifier #<n> tag = <tag> name = <name>") and resolves the named
// references. A member whose value is no block is logged and skipped. Deletes
// the reader at the end.
void LoadStaticModifiers(CStaticModifierDataBase& database, std::unique_ptr<CReader> reader);

// The start-up's loading: "static_modifiers.txt" and then
// "event_modifiers.txt" of the "common" folder into the program's database,
// then the log line "Static Modifiers Initialized". A file that cannot be
// opened is logged and passed over.
void InitialiseStaticModifiers();
