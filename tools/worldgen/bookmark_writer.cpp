// The start bookmarks of the sample world.

#include "worldgen/bookmark_writer.h"

#include "worldgen/country_writer.h"

#include <algorithm>
#include <cstddef>

namespace
{
// Turns constant bookmark samples and the world's countries into bookmark script text, and the
// same samples into icon names and localisation rows. Both script builders first reduce the
// countries to the great powers that hold land, then take as many from the front as the bookmark
// asks for. Description keys and icon names come from shared helpers, so script, sprites and texts
// agree.
struct SBookmarkSample
{
    const char* m_Key;
    const char* m_Date;
    const char* m_Name;
    const char* m_Description;
    // An upper limit: the builders cap it by the number of landed powers.
    std::size_t m_CountryCount;
};

// The first is the default start; the others fall on the later campaigns'
// start dates, which the history covers.
constexpr SBookmarkSample BOOKMARKS[] = {
    {"BOOKMARK_GATHERING_STORM", "1936.1.1", "The Gathering Storm", "The great powers rearm.", 4},
    {"BOOKMARK_BLITZKRIEG", "1939.1.1", "Blitzkrieg", "The war in Europe is near.", 5},
    {"BOOKMARK_TOTAL_WAR", "1941.1.1", "Total War", "The war spreads across the world.", 7},
};

// The staged setup's bookmark: the default start, its countries passing the
// stages before the clock runs.
constexpr SBookmarkSample CGM_BOOKMARK = {"BOOKMARK_STAGED_SETUP", "1936.1.1", "The Long Prelude",
                                         "Set up your country before the storm.", 4};

// The order decides who is named: a bookmark of four takes GER, ENG, SOV and USA if they hold
// land, and a landless one gives its place to the next.
constexpr const char* GREAT_POWERS[] = {"GER", "ENG", "SOV", "USA", "JAP", "FRA", "ITA"};

// The great powers that hold land in the world, in their fixed order.
std::vector<std::string> GetLandedGreatPowers(const std::vector<SWorldCountry>& countries)
{
    std::vector<std::string> tags;
    // With the tags in the outer loop the result follows the fixed order, however the world lists
    // its countries.
    for (const char* tag : GREAT_POWERS)
        for (const SWorldCountry& country : countries)
            if (country.m_Tag == tag && !country.m_Provinces.empty())
                tags.push_back(tag);
    return tags;
}

std::string DescriptionKey(const SBookmarkSample& bookmark)
{
    return std::string(bookmark.m_Key) + "_DESC";
}

// The first four characters of the date are the year, so "1936.1.1" gives bookmark_1936. The year
// must have four digits, and two bookmarks of one year would share an icon.
std::string IconName(const SBookmarkSample& bookmark)
{
    return "bookmark_" + std::string(bookmark.m_Date).substr(0, 4);
}
} // namespace

std::string BuildBookmarks(const std::vector<SWorldCountry>& countries)
{
    const std::vector<std::string> powers = GetLandedGreatPowers(countries);
    std::string text;
    for (const SBookmarkSample& bookmark : BOOKMARKS)
    {
        const std::string key = bookmark.m_Key;
        text += "bookmark =\n{\n";
        text += "\tname = \"" + key + "\"\n";
        text += "\tdesc = \"" + DescriptionKey(bookmark) + "\"\n";
        text += "\ticon = \"" + IconName(bookmark) + "\"\n";
        text += std::string("\tdate = ") + bookmark.m_Date + "\n";
        // With three landed powers and a bookmark of four, the loop would read past the end of the
        // list without this cap.
        const std::size_t count = std::min(bookmark.m_CountryCount, powers.size());
        for (std::size_t i = 0; i < count; ++i)
            text += "\tcountry = " + powers[i] + "\n";
        text += "}\n";
    }
    return text;
}

std::string BuildCgmBookmarks(const std::vector<SWorldCountry>& countries)
{
    const std::vector<std::string> powers = GetLandedGreatPowers(countries);
    const SBookmarkSample& start = BOOKMARKS[0];
    std::string text = "# The staged setup mode's start bookmarks, each with the folder of its templates.\n";
    text += "bookmark =\n{\n";
    text += std::string("\tname = \"") + CGM_BOOKMARK.m_Key + "\"\n";
    text += "\tdesc = \"" + DescriptionKey(CGM_BOOKMARK) + "\"\n";
    // Icon and date come from the first ordinary bookmark, so moving the default start moves the
    // staged one too.
    text += "\ticon = \"" + IconName(start) + "\"\n";
    text += std::string("\tdate = ") + start.m_Date + "\n";
    for (std::size_t i = 0; i < std::min(CGM_BOOKMARK.m_CountryCount, powers.size()); ++i)
        text += "\tcountry = " + powers[i] + "\n";
    text += "\tis_cgm = yes\n";
    text += "\tcgm_folder = \"standard\"\n";
    return text + "}\n";
}

// The staged bookmark adds no name here, as it shows the first one's icon.
std::vector<std::string> GetBookmarkIconNames()
{
    std::vector<std::string> names;
    for (const SBookmarkSample& bookmark : BOOKMARKS)
        names.push_back(IconName(bookmark));
    return names;
}

std::vector<SLocalisationRow> GetBookmarkRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SBookmarkSample& bookmark : BOOKMARKS)
    {
        rows.push_back({bookmark.m_Key, bookmark.m_Name});
        rows.push_back({DescriptionKey(bookmark), bookmark.m_Description});
    }
    rows.push_back({CGM_BOOKMARK.m_Key, CGM_BOOKMARK.m_Name});
    rows.push_back({DescriptionKey(CGM_BOOKMARK), CGM_BOOKMARK.m_Description});
    return rows;
}
