// Enumerations in running text.

#include "country/name_lists.h"

#include "country/country.h"
#include "institutions/faction.h"
#include "text/localised_text.h"

#include <functional>

namespace
{
bool IsMarked(const CCountryTag& tag, const std::vector<CCountryTag>& marked)
{
    return std::find(marked.begin(), marked.end(), tag) != marked.end();
}

// Joins the entries in order and keeps duplicates. A null `marked` means no stars at all; a star
// goes before the separator, as in "A*, B".
std::string FormatTags(const CCountryTag* tags, std::size_t count, const std::vector<CCountryTag>* marked,
                       const std::function<std::string(const CCountryTag&)>& name)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
    {
        text += name(tags[i]);
        if (marked != nullptr && IsMarked(tags[i], *marked))
            text += "*";
        // Counts what is still to come: with three entries the calls get 2, 1 and 0, giving a
        // comma, the localised word and nothing.
        text += GetNameListSeparator(count - i - 1);
    }
    return text;
}

std::string CountryName(const CCountryTag& tag)
{
    return tag.GetName();
}
} // namespace

std::string GetNameListSeparator(std::size_t remaining)
{
    if (remaining >= 2)
        return ", ";
    // No space is added after the word, so any gap before the last name comes from the localised
    // text.
    if (remaining == 1)
        return " " + GetLocalisedText("AND");
    return std::string();
}

std::string FormatTagList(const std::vector<CCountryTag>& tags, const std::vector<CCountryTag>& marked)
{
    return FormatTags(tags.data(), tags.size(), &marked, CountryName);
}

std::string FormatTagArray(const CCountryTag* tags, std::size_t count, const std::vector<CCountryTag>& marked)
{
    return FormatTags(tags, count, &marked, CountryName);
}

// Names one faction per country, so two members of the same faction name it twice. A tag without a
// country gets the null faction's name.
std::string FormatFactionNameList(const std::vector<CCountryTag>& tags, const std::vector<CCountryTag>& marked)
{
    return FormatTags(tags.data(), tags.size(), &marked, [](const CCountryTag& tag) {
        const CCountry* country = tag.GetCountry();
        return country != nullptr ? country->GetFaction().GetName() : CNullFaction::GetInstance().GetName();
    });
}

std::string FormatCountryNameList(const std::vector<CCountryTag>& tags)
{
    return FormatTags(tags.data(), tags.size(), nullptr, [](const CCountryTag& tag) {
        return tag.GetName() + " (@" + tag.ToString() + ")";
    });
}
