#pragma once
// Enumerations in running text: "A, B and C" from lists of map objects,
// countries and factions, with an optional "*" after marked entries.

#include "persistence/country_tag.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// The separator after an entry when `remaining` entries are still to come:
// ", " before two or more, " " and the localised "AND" before the last one.
std::string GetNameListSeparator(std::size_t remaining);

// The names of the objects (anything with GetName), each object once: an
// object that occurs again later is named at its last place.
template <class T>
std::string FormatNameList(const std::vector<const T*>& objects)
{
    std::vector<const T*> distinct;
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (std::find(objects.begin() + static_cast<std::ptrdiff_t>(i) + 1, objects.end(), objects[i]) ==
            objects.end())
            distinct.push_back(objects[i]);
    std::string text;
    for (std::size_t i = 0; i < distinct.size(); ++i)
        text += distinct[i]->GetName() + GetNameListSeparator(distinct.size() - i - 1);
    return text;
}

// The countries' localised names, "*" after those whose index is marked.
std::string FormatTagList(const std::vector<CCountryTag>& tags, const std::vector<CCountryTag>& marked);
// The same for a fixed array of tags.
std::string FormatTagArray(const CCountryTag* tags, std::size_t count, const std::vector<CCountryTag>& marked);
// The names of the countries' factions, "*" after marked countries.
std::string FormatFactionNameList(const std::vector<CCountryTag>& tags, const std::vector<CCountryTag>& marked);
// "<name> (@<TAG>)" for each country.
std::string FormatCountryNameList(const std::vector<CCountryTag>& tags);
