// Game rules: the definition table and the rule sets of factions and countries.

#include "rules/rule.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"

#include <vector>

namespace
{
// Indexed by the rule type. Built once while loading, before a game runs; no
// lock guards it.
std::vector<CRuleDefinition*>& Definitions()
{
    static std::vector<CRuleDefinition*> definitions;
    return definitions;
}

} // namespace

void BuildRuleDefinitions()
{
    std::vector<CRuleDefinition*>& definitions = Definitions();
    if (!definitions.empty())
        return;
    definitions.reserve(RULE_COUNT);
    // The order of these calls must follow the RuleType values: GetRuleDefinition looks up by
    // position, and the index given to each definition has to equal that position.
    definitions.push_back(new CRuleDefinition("NONE", TOKEN_none, _RULE_NONE_, true));
    definitions.push_back(new CRuleDefinition("RULE_LIMITED_WAR", TOKEN_limited_war, _RULE_LIMITED_WAR_, true));
    definitions.push_back(
        new CRuleDefinition("RULE_ALLIANCE_GUARANTEE", TOKEN_allience_wide_guarantee, _RULE_ALLIANCE_GUARANTEE_, true));
    definitions.push_back(
        new CRuleDefinition("RULE_FREE_RESOURCE_GIFTS", TOKEN_free_resource_gifts, _RULE_FREE_RESOURCE_GIFTS_, true));
}

void DeleteRuleDefinitions()
{
    std::vector<CRuleDefinition*>& definitions = Definitions();
    for (CRuleDefinition* definition : definitions)
        delete definition;
    // Emptying the table removes the deleted pointers and lets BuildRuleDefinitions fill it again.
    definitions.clear();
}

int GetRuleDefinitionCount()
{
    return static_cast<int>(Definitions().size());
}

const CRuleDefinition* GetRuleDefinition(int index)
{
    const std::vector<CRuleDefinition*>& definitions = Definitions();
    if (index < 0 || index >= static_cast<int>(definitions.size()))
        return nullptr;
    return definitions[static_cast<size_t>(index)];
}

// Ties slot i to definition i once, at construction. A set made before the table is built keeps
// null definitions, and ReadMember then recognises no rule key for it.
CRule::CRule()
{
    for (int i = 0; i < RULE_COUNT; ++i)
        m_Slots[i].m_Definition = GetRuleDefinition(i);
}

CRule::~CRule() = default;

void CRule::WriteMembers(CWriter&) const
{
}

bool CRule::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_icon)
    {
        // The icon is a single number. A block in its place is reported and consumed whole, and
        // m_Icon keeps its earlier value.
        if (reader.IsValueBlock())
        {
            reader.ReportMalformed();
            reader.SkipValue();
            return true;
        }
        m_Icon = reader.GetValueToken().GetInt();
        return true;
    }
    for (SSlot& slot : m_Slots)
    {
        if (slot.m_Definition == nullptr || slot.m_Definition->GetKeyToken() != token)
            continue;
        // A value that can't be read as yes or no stores false, even if the slot held true before.
        bool value = false;
        if (!reader.ReadBool(value))
            value = false;
        slot.m_Value = value;
        return true;
    }
    LOG(LOG_CATEGORY_ERROR) << "unknown rule '" << reader.GetKeyText() << "' in file " << reader.GetPath()
                            << std::endl;
    reader.SkipValue();
    return true;
}

void CRule::PostRead()
{
}

std::string CRule::GetName() const
{
    return std::string();
}

std::string CRule::GetColouredValue(int index) const
{
    const SSlot& slot = m_Slots[index];
    const bool yesIsGood = slot.m_Definition == nullptr || slot.m_Definition->IsYesGood();
    // Green means the value agrees with what is good: yes where yes is good, or no where it isn't.
    // A slot without a definition counts yes as good.
    std::string text = (slot.m_Value == yesIsGood) ? COLOUR_GREEN : COLOUR_RED;
    text += GetLocalisedText(slot.m_Value ? "YES" : "NO");
    text += COLOUR_WHITE;
    return text;
}

std::string CRule::GetDescription() const
{
    std::string text;
    bool first = true;
    for (int i = 0; i < RULE_COUNT; ++i)
    {
        // Rules that don't hold get no line, so with slots 1 and 3 true the text has two lines and
        // a single newline between them.
        if (!m_Slots[i].m_Value)
            continue;
        if (!first)
            text += '\n';
        first = false;
        if (m_Slots[i].m_Definition != nullptr)
            text += GetLocalisedText(m_Slots[i].m_Definition->GetName());
        text += ": ";
        text += GetColouredValue(i);
    }
    return text;
}

std::string CRule::GetRuleText(int index) const
{
    if (index < 0 || index >= RULE_COUNT)
        return std::string();
    return GetName() + ": " + GetColouredValue(index);
}

std::string CRule::GetRuleTooltip(int index) const
{
    if (index < 0 || index >= RULE_COUNT || m_InTooltip)
        return std::string();
    std::string text;
    // Only a set without sources speaks for itself. In a merged set the value came from elsewhere,
    // and the loop below lets each source give its own line.
    if (m_Sources.IsEmpty() && m_Slots[index].m_Value)
        text = GetRuleText(index);

    m_InTooltip = true;
    // A newline separates the lines of two sources only when the text grew
    // since the last one, so that sources without a line leave no gap.
    size_t lineStart = 0;
    for (const CRule* source : m_Sources)
    {
        // For sources giving "a", nothing and "b", the second pass adds the newline and sets
        // lineStart to 2. The third finds the size still 2 and adds none, so the result is "a",
        // one newline, "b".
        if (text.size() > lineStart)
        {
            text += '\n';
            lineStart = text.size();
        }
        text += source->GetRuleTooltip(index);
    }
    m_InTooltip = false;
    return text;
}

bool CRule::GetValue(RuleType type) const
{
    if (type < 0 || type >= RULE_COUNT)
        return false;
    return m_Slots[type].m_Value;
}

void CRule::SetValue(RuleType type, bool value)
{
    if (type >= 0 && type < RULE_COUNT)
        m_Slots[type].m_Value = value;
}

void CRule::Merge(CRule& other)
{
    if (&other == this)
        return;
    // A rule holds if either set has it, so the order of merges doesn't affect the values, only
    // the order of tooltip lines. The values are copied now: a later change in the other set shows
    // in its tooltip but not here until the sets are merged again.
    for (int i = 0; i < RULE_COUNT; ++i)
        m_Slots[i].m_Value = m_Slots[i].m_Value || other.m_Slots[i].m_Value;
    m_Sources.AddTail(&other);
}

// Needed before merging afresh, since Merge can turn a value on but never off. The slots keep
// their definitions, so the set can still read keys and show names.
void CRule::Clear()
{
    for (SSlot& slot : m_Slots)
        slot.m_Value = false;
    m_Sources.RemoveAll();
}
