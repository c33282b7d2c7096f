#pragma once
// Game rules: yes/no switches that change what a country may do (a limited
// war, an alliance-wide guarantee, free resource gifts). A faction reads its
// rule set from data; a country's set is rebuilt by merging its faction's set
// into a cleared one, and remembers where its values came from for tooltips.

#include "core/list.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>
#include <utility>

// The rule types; the scripts see them as _RULE_NONE_ to _RULE_FREE_RESOURCE_GIFTS_.
enum RuleType : int
{
    _RULE_NONE_ = 0,
    _RULE_LIMITED_WAR_ = 1,
    _RULE_ALLIANCE_GUARANTEE_ = 2,
    _RULE_FREE_RESOURCE_GIFTS_ = 3,
};

inline constexpr int RULE_COUNT = 4;

class CRuleDefinition
{
public:
    CRuleDefinition(std::string name, int keyToken, int index, bool yesIsGood)
        : m_Name(std::move(name)), m_KeyToken(keyToken), m_Index(index), m_YesIsGood(yesIsGood ? 1 : 0)
    {
    }
    virtual ~CRuleDefinition() = default;

    // Also the key of the rule's localised text.
    const std::string& GetName() const { return m_Name; }
    int GetKeyToken() const { return m_KeyToken; }
    int GetIndex() const { return m_Index; }
    bool IsYesGood() const { return m_YesIsGood != 0; }

private:
    std::string m_Name;
    int m_KeyToken;
    std::int32_t m_Index;
    std::uint8_t m_YesIsGood;
};

// Fills the table with the four definitions when it is empty; does nothing
// when it holds any. Called once while loading, before any rule set is made.
void BuildRuleDefinitions();
// Deletes the definitions; rule sets made before must not be used afterwards.
void DeleteRuleDefinitions();
// The number of definitions in the table (4 once built, 0 before).
int GetRuleDefinitionCount();
// The definition of the rule type; null outside the table.
const CRuleDefinition* GetRuleDefinition(int index);

class CRule : public CPersistent
{
public:
    // Every value false, the definitions taken from the table (null while the
    // table is not built), icon 0.
    CRule();
    // Copies the values, the icon and the list of sources (not the sources).
    CRule(const CRule& other) = default;
    CRule& operator=(const CRule& other) = default;
    // Frees the nodes of the source list, not the sources.
    ~CRule() override;

    // Nothing of a rule set goes into a saved game.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override;

    // The text that names the set in tooltips; empty for a rule set.
    virtual std::string GetName() const;
    // One line per rule that holds: its localised name, ": " and the coloured value.
    virtual std::string GetDescription() const;
    // GetName, ": " and the coloured value of the rule; empty outside the table.
    virtual std::string GetRuleText(int index) const;
    // The rule's text when this set was not merged from others; otherwise the
    // tooltips of its sources, one after another on lines of their own.
    virtual std::string GetRuleTooltip(int index) const;

    // False for a type outside the table.
    bool GetValue(RuleType type) const;
    void SetValue(RuleType type, bool value);
    std::int32_t GetIcon() const { return m_Icon; }

    // Each value becomes this value or the other's; the other set is appended
    // to the sources (it must outlive this set or be removed by Clear).
    // Merging a set into itself does nothing.
    void Merge(CRule& other);
    // Every value false and no sources, as before a country takes its
    // faction's rules into account. The icon stays.
    void Clear();
    const CList<CRule*>& GetSources() const { return m_Sources; }

private:
    struct SSlot
    {
        bool m_Value = false;
        const CRuleDefinition* m_Definition = nullptr;
    };

    // Green "YES" or red "NO" (the colours swapped where yes is bad), ending in white.
    std::string GetColouredValue(int index) const;

    CList<CRule*> m_Sources;
    SSlot m_Slots[RULE_COUNT];
    std::int32_t m_Icon = 0;
    // Set while the tooltip is being built, so that sources merged in a
    // circle end the walk instead of recursing forever.
    mutable bool m_InTooltip = false;
};
