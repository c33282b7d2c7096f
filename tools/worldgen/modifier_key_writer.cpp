// English names of the modifier keys, made from their keywords.

#include "worldgen/modifier_key_writer.h"

#include "persistence/keyword_table.h"
#include "rules/modifier_key.h"

#include <set>
#include <string>
#include <string_view>

// Makes one English row for each distinct text key of the modifier keys, mostly by turning a
// keyword into a title. Words are split at underscores and joined with single spaces, and a few
// abbreviations become capitals throughout: "global_ic" gives "Global IC". GetModifierKeyRows
// picks the wording by the form of the text key and uses TitleCase for the variable part.
std::string TitleCase(std::string_view words)
{
    static const std::set<std::string_view> upper = {"ic", "aa", "sw", "amm"};
    std::string text;
    size_t begin = 0;
    // Equality is allowed so that a trailing underscore or an empty input ends in one empty word,
    // which is skipped; substr accepts a start equal to the size.
    while (begin <= words.size())
    {
        size_t end = words.find('_', begin);
        if (end == std::string_view::npos)
            end = words.size();
        const std::string_view word = words.substr(begin, end - begin);
        if (!word.empty())
        {
            if (!text.empty())
                text += ' ';
            std::string part(word);
            if (upper.count(word) != 0)
                for (char& c : part)
                    c = static_cast<char>(c - 'a' + 'A');
            else if (part[0] >= 'a' && part[0] <= 'z')
                part[0] = static_cast<char>(part[0] - 'a' + 'A');
            text += part;
        }
        begin = end + 1;
    }
    return text;
}

namespace
{
constexpr std::string_view FACTION_PREFIX = "suseptibility_";
constexpr std::string_view MISSION_SUFFIX = "_eff";
} // namespace

std::vector<SLocalisationRow> GetModifierKeyRows()
{
    std::vector<SLocalisationRow> rows;
    std::set<std::string> seen;
    for (int index = 0; index < GetModifierKeyCount(); ++index)
    {
        const CModifierDefinition& key = *GetModifierKey(index);
        const std::string& textKey = key.GetTextKey();
        // Several keys may share a text key; the first one in index order supplies its English
        // name.
        if (!seen.insert(textKey).second)
            continue;
        const std::string_view keyword = GetTokenTextView(key.GetToken());
        // The length test admits the suffix only where it comes on top of the keyword, so a
        // keyword that ends in "_eff" itself falls through to the plain title.
        std::string english;
        if (textKey.starts_with(FACTION_PREFIX))
            english = "Susceptibility to " + TitleCase(std::string_view(textKey).substr(FACTION_PREFIX.size()));
        else if (textKey.ends_with(MISSION_SUFFIX) && textKey.size() == keyword.size() + MISSION_SUFFIX.size())
            english = TitleCase(keyword) + " Efficiency";
        else if (textKey == "MANPOWER")
            english = "Manpower";
        else
            english = TitleCase(keyword);
        rows.push_back({textKey, english});
    }
    return rows;
}
