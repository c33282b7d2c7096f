// The technology minister's weights from the technologies met in the walk
// over a country's units, and what the local player's technology automation
// lets its script do.

#include "ai/ai_tech_minister.h"

#include "persistence/country_tag.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SArmy = CAITechMinister::SArmyTechnology;

// {index, folder, can upgrade, researchable, completion size}
SArmy Met(int index, int folder, bool upgrade, bool researchable, float size = 1.0f)
{
    SArmy technology;
    technology.m_Index = index;
    technology.m_Folder = folder;
    technology.m_CanUpgrade = upgrade;
    technology.m_Researchable = researchable;
    technology.m_CompletionSize = size;
    return technology;
}

std::vector<float> Technologies(const std::vector<SArmy>& walk, int count)
{
    CArray<float> weights;
    CAITechMinister::WeighTechnologies(walk, count, weights);
    return std::vector<float>(weights.begin(), weights.end());
}

std::vector<float> Folders(const std::vector<SArmy>& walk, int count)
{
    CArray<float> weights;
    CAITechMinister::WeighFolders(walk, count, weights);
    return std::vector<float>(weights.begin(), weights.end());
}

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " " << i;
}
} // namespace

TEST(TechMinisterWeights, EachArrayHasOneWeightPerEntryAndASpareOne)
{
    const struct
    {
        const char* m_Name;
        std::vector<SArmy> m_Walk;
        std::vector<float> m_Technologies;
        std::vector<float> m_Folders;
    } cases[] = {
        // No units: no technology weighs anything, every folder alike.
        {"no units", {}, {0, 0, 0, 0}, {1, 1, 1, 1}},
        // One type's two technologies: the upgrade 1.0, the other 0.3 (0.2 for its folder).
        {"upgrade and not", {Met(1, 1, true, true), Met(2, 2, false, true)},
         {0, 1.0f / 1.3f, 0.3f / 1.3f, 0}, {0, 1.0f / 1.2f, 0.2f / 1.2f, 0}},
        // A completion size below 1 counts once, 2.0 twice.
        {"completion sizes", {Met(1, 1, true, true, 0.5f), Met(2, 1, true, true, 2.0f)},
         {0, 1.0f / 3.0f, 2.0f / 3.0f, 0}, {0, 1, 0, 0}},
        // Not researchable now: only its folder weighs it.
        {"not researchable", {Met(1, 1, true, true), Met(2, 2, true, false)},
         {0, 1, 0, 0}, {0, 0.5f, 0.5f, 0}},
        // Nothing researchable: the technologies all 0, the folders as met.
        {"nothing researchable", {Met(1, 2, false, false)}, {0, 0, 0, 0}, {0, 0, 1, 0}},
        // The same technology met again adds up.
        {"met twice", {Met(2, 1, true, true), Met(2, 1, true, true), Met(1, 1, false, true)},
         {0, 0.3f / 2.3f, 2.0f / 2.3f, 0}, {0, 1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        ExpectWeights(Technologies(c.m_Walk, 3), c.m_Technologies, c.m_Name);
        ExpectWeights(Folders(c.m_Walk, 3), c.m_Folders, c.m_Name);
    }
}

// An index beyond the database (a type's list outliving a reload) is passed over.
TEST(TechMinisterWeights, IndicesOutsideTheArraysArePassedOver)
{
    ExpectWeights(Technologies({Met(9, 9, true, true), Met(1, 1, true, true)}, 2), {0, 1, 0}, "technologies");
    ExpectWeights(Folders({Met(9, 9, true, true), Met(-1, -1, true, true)}, 2), {1, 1, 1}, "folders");
}

TEST(TechMinisterAutomation, TheLevelDecidesWhatTheScriptMayDo)
{
    const struct
    {
        int m_Level;
        bool m_Leadership;
        bool m_Research;
    } cases[] = {{1, true, true}, {2, false, true}, {3, true, false}, {0, false, false}, {4, false, false}};
    CAITechMinister minister(CCountryTag(), nullptr);
    EXPECT_TRUE(minister.MayDistributeLeadership());
    EXPECT_TRUE(minister.MayChooseResearch());
    for (const auto& c : cases)
    {
        minister.SetAutomationLevel(c.m_Level);
        EXPECT_EQ(minister.MayDistributeLeadership(), c.m_Leadership) << c.m_Level;
        EXPECT_EQ(minister.MayChooseResearch(), c.m_Research) << c.m_Level;
    }
}
