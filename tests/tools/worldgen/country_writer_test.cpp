/*
 * Generates countries from maps and checks what the result must keep: unique tags, colours and
 * minister ids, each land province owned once, and land shared out by size class. The tests of
 * tags, adjectives and land shares use a bare map of numbered provinces, so the expected counts
 * follow from the amount of land. The repeat test takes a generated map instead and compares the
 * built files byte by byte. The political keys are checked apart from the countries, against the
 * keyword table and the text rows. That table is shared state, and the tests that look up keywords
 * set it up first.
 */
#include "worldgen/country_writer.h"

#include "country/country_database.h"
#include "persistence/keyword_table.h"
#include "persistence/token.h"
#include "worldgen/map_generator.h"
#include "worldgen/political_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace
{
// A map of land provinces only, with ids 1 to count.
SWorldMap LandMap(int count)
{
    SWorldMap map;
    // There is one entry more than there are provinces, so that an id is also its index; entry 0
    // is a filler. A count of 12 gives 13 entries.
    map.m_Provinces.resize(static_cast<std::size_t>(count) + 1);
    for (int id = 0; id <= count; ++id)
        map.m_Provinces[static_cast<std::size_t>(id)].m_Id = id;
    return map;
}

bool IsStaticKeyword(const std::string& text)
{
    // An id of 0 counts as not found, and ids from TOKEN_FIRST_DYNAMIC_KEYWORD upwards are not
    // static.
    const int id = FindKeyword(text);
    return id != 0 && id < TOKEN_FIRST_DYNAMIC_KEYWORD;
}
} // namespace

TEST(CountryWriter, CountriesTagsLandColoursAndMinisters)
{
    InitKeywordTable();
    // Each row pairs the land provinces with the countries expected, the rebels at index 0
    // included: 12 provinces give the rebels and three countries. The last row covers a map with
    // hardly any land.
    const struct { int land; std::size_t countries; } sizes[] = {{12, 4}, {400, 41}, {3000, 201}, {2, 3}};
    for (const auto& size : sizes)
    {
        const std::vector<SWorldCountry> countries = GenerateWorldCountries(LandMap(size.land), 1);
        ASSERT_EQ(countries.size(), size.countries) << size.land;
        EXPECT_EQ(countries[0].m_Tag, "REB");
        EXPECT_TRUE(countries[0].m_Provinces.empty());
        std::set<std::string> tags;
        // Both colours of a country go into this one set, so a first colour may not equal a second
        // colour either, in the same country or in another.
        std::set<std::uint32_t> colours;
        std::set<int> ministerIds;
        std::vector<int> owners(static_cast<std::size_t>(size.land) + 1, 0);
        for (std::size_t n = 0; n < countries.size(); ++n)
        {
            const SWorldCountry& country = countries[n];
            EXPECT_TRUE(tags.insert(country.m_Tag).second) << country.m_Tag;
            // Index 0 is the rebels, so the fixed tags start at index 1 with slot 0. Countries
            // past the slots must have tags of capital letters that are not static keywords.
            if (n >= 1 && n <= COUNTRY_SLOT_COUNT)
            {
                EXPECT_EQ(country.m_Tag, GetFixedTagLetters(static_cast<int>(n) - 1));
            }
            if (n > COUNTRY_SLOT_COUNT)
            {
                EXPECT_FALSE(IsStaticKeyword(country.m_Tag)) << country.m_Tag;
                EXPECT_TRUE(std::all_of(country.m_Tag.begin(), country.m_Tag.end(),
                                        [](char c) { return c >= 'A' && c <= 'Z'; }));
            }
            EXPECT_TRUE(colours.insert(country.m_Colour).second);
            EXPECT_TRUE(colours.insert(country.m_Colour2).second);
            // The last country of the larger worlds has no land, only a
            // capital and a core in its history, in another's province.
            if (country.m_HistoricalCapital != 0)
            {
                EXPECT_EQ(n + 1, countries.size());
                EXPECT_TRUE(country.m_Provinces.empty());
                // Entry 1 of the first country's list is its second province; entry 0 is that
                // country's own capital.
                EXPECT_EQ(country.m_HistoricalCapital, countries[1].m_Provinces[1]);
            }
            else if (n > 0)
            {
                // Asserted, since calling front on an empty list is undefined.
                ASSERT_FALSE(country.m_Provinces.empty());
                EXPECT_EQ(country.m_Capital, country.m_Provinces.front());
            }
            for (const int province : country.m_Provinces)
                ++owners[static_cast<std::size_t>(province)];
            std::map<std::string, int> perPosition;
            for (const SWorldMinister& minister : country.m_Ministers)
            {
                EXPECT_TRUE(ministerIds.insert(minister.m_Id).second) << minister.m_Id;
                // A minister with several positions counts once for each, so the tally is of
                // candidates per position. The rebels are held to the same two or three as the
                // other countries.
                for (const auto& pair : minister.m_Positions)
                    ++perPosition[pair.first];
            }
            EXPECT_EQ(perPosition.size(), GetPoliticalChoices().m_Positions.size());
            for (const auto& [position, count] : perPosition)
                EXPECT_TRUE(count == 2 || count == 3) << position;
            EXPECT_EQ(country.m_Cabinet.size(), perPosition.size());
        }
        // Counts the provinces with exactly one owner, leaving out the unused id 0. Of 12
        // provinces, one owned twice and one by nobody would give 10, although the owners still
        // add up to 12.
        EXPECT_EQ(std::count(owners.begin() + 1, owners.end(), 1), size.land);
    }
}

TEST(CountryWriter, SameMapGivesSameCountries)
{
    const SWorldMap map = GenerateWorldMap(1, EWorldSize::TINY);
    const std::vector<SGeneratedFile> first = BuildCountryFiles(GenerateWorldCountries(map, 5));
    // Both calls get the same arguments, so state carried over from the first would show up as a
    // difference.
    const std::vector<SGeneratedFile> second = BuildCountryFiles(GenerateWorldCountries(map, 5));
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
    {
        EXPECT_EQ(first[i].m_Path, second[i].m_Path);
        EXPECT_EQ(first[i].m_Bytes, second[i].m_Bytes);
    }
}

TEST(PoliticalWriter, KeysAreUniqueAndNeverKeywords)
{
    InitKeywordTable();
    std::set<std::string> seen;
    for (const std::string& key : GetPoliticalKeys())
    {
        // The key is lowered before the insert, so two keys that differ only in case count as
        // duplicates. The cast to unsigned char is needed because tolower is undefined for most
        // negative values.
        std::string lowered = key;
        for (char& c : lowered)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(seen.insert(lowered).second) << key;
        EXPECT_FALSE(IsStaticKeyword(key)) << key;
    }
    // Every category the building types and the defines name is defined.
    const std::string technology = BuildTechnologyStructure();
    for (const char* category : {"industry_practical", "construction_practical", "electronics_practical",
                                 "nuclear_practical", "rocket_practical", "land_doctrines", "naval_doctrines",
                                 "air_doctrines", "bombing_doctrines", "infantry_theory"})
        EXPECT_NE(technology.find(category), std::string::npos) << category;
    std::set<std::string> texts;
    for (const SLocalisationRow& row : GetPoliticalTextRows())
        texts.insert(row.m_Key);
    for (const std::string& key : GetPoliticalKeys())
        EXPECT_EQ(texts.count(key), 1u) << key;
}

// The named countries take their own adjectives, the drawn ones the name's
// "-n" form; a war between the first two reads "German-English War".
TEST(CountryWriter, CountriesHaveTheirAdjectives)
{
    InitKeywordTable();
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(LandMap(3000), 1);
    std::map<std::string, std::string> adjectives;
    for (const SWorldCountry& country : countries)
        adjectives[country.m_Tag] = country.m_Adjective;
    const std::pair<const char*, const char*> named[] = {
        {"GER", "German"}, {"ENG", "English"}, {"SOV", "Soviet"}, {"USA", "American"}, {"HOL", "Dutch"}, {"SCH", "Swiss"}};
    // A tag that was not generated gives an empty adjective, since operator[] inserts one, and so
    // fails the comparison.
    for (const auto& [tag, adjective] : named)
        EXPECT_EQ(adjectives[tag], adjective) << tag;
    for (std::size_t n = 0; n < countries.size(); ++n)
    {
        const SWorldCountry& country = countries[n];
        EXPECT_FALSE(country.m_Adjective.empty()) << country.m_Tag;
        // A drawn country named Astra, for example, must have the adjective Astran.
        if (n > COUNTRY_SLOT_COUNT)
            EXPECT_EQ(country.m_Adjective, country.m_Name + "n") << country.m_Tag;
    }
}

// The great powers hold several times a small country's land and the
// middle countries lie between, at every size with enough land; a tiny
// world's countries are all great powers and alike.
TEST(CountryWriter, GreatPowersMiddleAndSmallCountriesDifferInLand)
{
    InitKeywordTable();
    for (const int land : {400, 3000})
    {
        const std::vector<SWorldCountry> countries = GenerateWorldCountries(LandMap(land), 1);
        // Leaves out the rebels at the front and the landless country at the end: 41 countries
        // give 39 slots, and each slot's country stands at the slot's number plus one.
        const int playable = static_cast<int>(countries.size()) - 2;
        // Starts at the whole land, which no holding can exceed, so the minimum ends up as a real
        // great power's share.
        std::size_t smallestGreat = static_cast<std::size_t>(land);
        std::size_t largestSmall = 0;
        std::size_t middle = 0;
        for (int slot = 0; slot < playable; ++slot)
        {
            const std::size_t held = countries[static_cast<std::size_t>(slot) + 1].m_Provinces.size();
            // The weight sorts a slot into its class: slot 0's weight marks a great power, the
            // last slot's a small country, and one that differs from both a middle country. The
            // major flag must follow the same division.
            const int weight = GetCountrySizeWeight(slot, playable);
            EXPECT_EQ(countries[static_cast<std::size_t>(slot) + 1].m_Major, weight == GetCountrySizeWeight(0, playable))
                << slot;
            if (weight == GetCountrySizeWeight(0, playable))
                smallestGreat = std::min(smallestGreat, held);
            else if (weight == GetCountrySizeWeight(playable - 1, playable))
                largestSmall = std::max(largestSmall, held);
            else
                middle = std::max(middle, held);
            EXPECT_GT(held, 0u) << land << " " << slot;
        }
        // If the largest small country holds 5 provinces, the smallest great power needs at least
        // 15. The middle figure is that of the largest middle country and must fall strictly
        // between the two.
        EXPECT_GE(smallestGreat, 3 * largestSmall) << land;
        EXPECT_GT(middle, largestSmall) << land;
        EXPECT_LT(middle, smallestGreat) << land;
    }
    // Twelve provinces over three countries make four each; the loop starts at 1 to pass over the
    // landless rebels.
    const std::vector<SWorldCountry> tiny = GenerateWorldCountries(LandMap(12), 1);
    for (std::size_t n = 1; n < tiny.size(); ++n)
        EXPECT_EQ(tiny[n].m_Provinces.size(), 4u) << n;
}
