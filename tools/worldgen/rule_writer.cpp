// The game rules in the sample world.

#include "worldgen/rule_writer.h"

namespace
{
// Writes a faction's rule settings as an indented script block and lists the texts for the rule
// names and the yes and no values.
void AddLine(std::string& text, int depth, const std::string& line)
{
    // A negative depth counts as zero; cast unchecked, it would become a huge size and append
    // would throw.
    text.append(static_cast<size_t>(depth > 0 ? depth : 0), '\t');
    text += line;
    text += '\n';
}

const char* YesNo(bool value)
{
    return value ? "yes" : "no";
}
} // namespace

// The braces sit at the given depth and the three settings one tab deeper.
std::string BuildRuleBlock(const SRuleSettings& settings, int depth)
{
    std::string text;
    AddLine(text, depth, "rule =");
    AddLine(text, depth, "{");
    AddLine(text, depth + 1, std::string("limited_war = ") + YesNo(settings.m_LimitedWar));
    AddLine(text, depth + 1, std::string("allience_wide_guarantee = ") + YesNo(settings.m_AllianceGuarantee));
    AddLine(text, depth + 1, std::string("free_resource_gifts = ") + YesNo(settings.m_FreeResourceGifts));
    AddLine(text, depth, "}");
    return text;
}

std::vector<SLocalisationRow> GetRuleTextRows()
{
    return {
        {"NONE", "None"},
        {"RULE_LIMITED_WAR", "Limited war"},
        {"RULE_ALLIANCE_GUARANTEE", "Alliance-wide guarantee"},
        {"RULE_FREE_RESOURCE_GIFTS", "Free resource gifts"},
        {"YES", "Yes"},
        {"NO", "No"},
    };
}
