// What the unit plans read of the generated worlds: the stance texts and the
// countries of the fixed border rule with land beside each other.

#include "generated_world_fixture.h"

#include "worldgen/country_writer.h"
#include "worldgen/plan_text_writer.h"

#include <algorithm>
#include <set>

namespace
{
// Checks two things the unit plans need from the generators: a text and a description for each
// listed stance, and land borders between certain countries of the default world. FindCountry
// gives a pointer into the caller's list, or null for an unknown tag, so that list must stay alive
// and unchanged while the pointer is used.
const SWorldCountry* FindCountry(const std::vector<SWorldCountry>& countries, const std::string& tag)
{
    const auto found = std::find_if(countries.begin(), countries.end(),
                                    [&tag](const SWorldCountry& country) { return country.m_Tag == tag; });
    return found != countries.end() ? &*found : nullptr;
}

// Looks from a's provinces to their neighbours and stops at the first that b holds. The ids index
// the map's province list directly, so each must lie within it; a country without provinces
// borders nothing.
bool Borders(const SWorldMap& map, const SWorldCountry& a, const SWorldCountry& b)
{
    const std::set<int> theirs(b.m_Provinces.begin(), b.m_Provinces.end());
    for (const int id : a.m_Provinces)
        for (const int neighbour : map.m_Provinces[static_cast<std::size_t>(id)].m_Neighbours)
            if (theirs.count(neighbour) != 0)
                return true;
    return false;
}
} // namespace

TEST(PlanWorld, StanceTextsComeInPairs)
{
    std::set<std::string> keys;
    for (const SLocalisationRow& row : GetPlanTextRows())
        keys.insert(row.m_Key);
    for (const char* key : {"STANCE_WITHDRAW", "STANCE_PREPARE", "STANCE_DEFEND", "STANCE_ATTACK", "STANCE_BLITZ",
                            "STANCE_AIR_PREPARE", "STANCE_AIR_DEFEND", "STANCE_AIR_ATTACK", "STANCE_NAVAL_PREPARE",
                            "STANCE_NAVAL_DEFEND", "STANCE_NAVAL_ATTACK"})
    {
        EXPECT_EQ(keys.count(key), 1u) << key;
        EXPECT_EQ(keys.count(std::string(key) + "_DESC"), 1u) << key;
    }
}

TEST(PlanWorld, TheFixedRulesFindTheirCountries)
{
    const SWorldMap& map = GetGeneratedWorld(EWorldSize::DEFAULT).GetMap();
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
    std::map<std::string, const SWorldCountry*> fixed;
    for (const char* tag : {"GER", "ITA", "FRA", "BEL", "LUX"})
    {
        fixed[tag] = FindCountry(countries, tag);
        // The pointers are dereferenced below, so a missing country ends the test.
        ASSERT_NE(fixed[tag], nullptr) << tag;
        EXPECT_FALSE(fixed[tag]->m_Provinces.empty()) << tag;
    }
    // France needs only one of the two as its neighbour, while Belgium and Luxembourg must touch
    // each other.
    EXPECT_TRUE(Borders(map, *fixed["FRA"], *fixed["BEL"]) || Borders(map, *fixed["FRA"], *fixed["LUX"]));
    EXPECT_TRUE(Borders(map, *fixed["BEL"], *fixed["LUX"]));
}
