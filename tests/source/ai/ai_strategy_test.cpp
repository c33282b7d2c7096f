// The strategy record's goal lists: added to by value, kept in descending
// order, cut to their limits.

#include "ai/ai_strategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> Listed(const std::vector<CAIStrategy::SGoal>& list)
{
    std::vector<std::string> entries;
    for (const CAIStrategy::SGoal& goal : list)
        entries.push_back(goal.m_Country.ToString() + " " + std::to_string(goal.m_Value));
    return entries;
}

// "C02" for the index 2.
CCountryTag Tag(int index)
{
    return CCountryTag(std::string(index < 10 ? "C0" : "C") + std::to_string(index), index);
}
} // namespace

TEST(AIStrategy, CountryListsAddByValue)
{
    CAIStrategy strategy(Tag(1));
    strategy.AddAntagonize(100, Tag(2));
    strategy.AddAntagonize(200, Tag(3));
    // An equal value goes behind the older entry.
    strategy.AddAntagonize(100, Tag(4));
    // Nothing for the strategy's own country, a change of 0, or a new entry below 1.
    strategy.AddAntagonize(500, Tag(1));
    strategy.AddAntagonize(0, Tag(5));
    strategy.AddAntagonize(-50, Tag(6));
    EXPECT_EQ(Listed(strategy.GetAntagonize()), (std::vector<std::string>{"C03 200", "C02 100", "C04 100"}));
    // A change moves the entry by its new value; at 0 it goes.
    strategy.AddAntagonize(150, Tag(4));
    strategy.AddAntagonize(-100, Tag(2));
    EXPECT_EQ(Listed(strategy.GetAntagonize()), (std::vector<std::string>{"C04 250", "C03 200"}));
    // The other lists are apart.
    EXPECT_TRUE(strategy.GetBefriend().empty());
    EXPECT_TRUE(strategy.GetVassal().empty());
}

TEST(AIStrategy, ListsAreCutToTheirLimits)
{
    const struct { int personality; int befriend; int conquer; } cases[] = {
        {CAIGoals::AI_BALANCED, CAIStrategy::MAX_BEFRIEND, CAIStrategy::MAX_CONQUER},
        {CAIGoals::AI_DIPLOMAT, CAIStrategy::MAX_BEFRIEND_DIPLOMAT, CAIStrategy::MAX_CONQUER},
        {CAIGoals::AI_MILITARIST, CAIStrategy::MAX_BEFRIEND, CAIStrategy::MAX_CONQUER_MILITARIST},
    };
    for (const auto& c : cases)
    {
        CAIStrategy strategy(Tag(1));
        strategy.SetPersonality(c.personality);
        for (int n = 2; n < 80; ++n)
        {
            strategy.AddAntagonize(n, Tag(n));
            strategy.AddBefriend(n, Tag(n));
            strategy.AddVassal(n, Tag(n));
            strategy.AddConquerProvince(n, n);
        }
        EXPECT_EQ(strategy.GetAntagonize().size(), static_cast<std::size_t>(CAIStrategy::MAX_ANTAGONIZE));
        EXPECT_EQ(strategy.GetBefriend().size(), static_cast<std::size_t>(c.befriend)) << c.personality;
        EXPECT_EQ(strategy.GetVassal().size(), static_cast<std::size_t>(CAIStrategy::MAX_VASSAL));
        ASSERT_EQ(strategy.GetConquer().size(), static_cast<std::size_t>(c.conquer)) << c.personality;
        // The entries of least value went.
        EXPECT_EQ(strategy.GetConquer().front().m_Province, 79);
        EXPECT_EQ(strategy.GetConquer().back().m_Value, 80 - c.conquer);
        EXPECT_EQ(strategy.GetBefriend().back().m_Country.GetIndex(), 80 - c.befriend);
    }
}

TEST(AIStrategy, BuildingListAddsByProvinceAndName)
{
    CAIStrategy strategy(Tag(1));
    strategy.AddBuildingProvince(5, "industry", 100);
    strategy.AddBuildingProvince(5, "fort", 300);
    strategy.AddBuildingProvince(6, "industry", 200);
    // Nothing for a change of 0 or a new entry below 1.
    strategy.AddBuildingProvince(7, "industry", 0);
    strategy.AddBuildingProvince(7, "fort", -5);
    // The same name in the same province adds up; an entry at 0 goes.
    strategy.AddBuildingProvince(5, "industry", 150);
    strategy.AddBuildingProvince(6, "industry", -200);
    std::vector<std::string> entries;
    for (const CAIStrategy::SBuildingGoal& goal : strategy.GetBuildings())
        entries.push_back(goal.m_Building + " " + std::to_string(goal.m_Province) + " " + std::to_string(goal.m_Value));
    EXPECT_EQ(entries, (std::vector<std::string>{"fort 5 300", "industry 5 250"}));
    // No limit: far more entries than any other list keeps.
    for (int n = 10; n < 200; ++n)
        strategy.AddBuildingProvince(n, "industry", n);
    EXPECT_EQ(strategy.GetBuildings().size(), 192u);
}
