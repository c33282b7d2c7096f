// The strategy record's goal lists: added to by value, kept in descending
// order, cut to their limits.

#include "ai/ai_strategy.h"

#include "persistence/keywords.h"
#include "rules/value_records.h"
#include "support/command_streams.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string_view>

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

// A full list against one more entry: a new country of no more value than
// the last is cut at once, a held one still grows, and a list above the
// limit its personality now sets is cut to it.
TEST(AIStrategy, AFullListTakesOnlyWhatOutranksItsLast)
{
    const auto full = [] {
        auto strategy = std::make_unique<CAIStrategy>(Tag(1));
        for (int n = 2; n < 2 + CAIStrategy::MAX_ANTAGONIZE; ++n)
            strategy->AddAntagonize(100 * n, Tag(n));
        return strategy;
    };
    const std::vector<std::string> before = Listed(full()->GetAntagonize());
    ASSERT_EQ(before.back(), "C02 200");
    const struct { int change; int country; const char* last; const char* top; } cases[] = {
        {200, 20, "C02 200", "C08 800"},  // an equal value goes behind the older entry: cut
        {150, 20, "C02 200", "C08 800"},
        {201, 20, "C20 201", "C08 800"},
        {50, 2, "C02 250", "C08 800"},    // the last entry grows though the change is small
        {700, 2, "C03 300", "C02 900"},
        {-150, 8, "C02 200", "C07 700"},  // a held entry falls
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CAIStrategy> strategy = full();
        strategy->AddAntagonize(c.change, Tag(c.country));
        const std::vector<std::string> after = Listed(strategy->GetAntagonize());
        SCOPED_TRACE(std::to_string(c.change) + " for " + std::to_string(c.country));
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.back(), c.last);
        EXPECT_EQ(after.front(), c.top);
    }
    // A diplomat's 14 friends, then a balanced personality's limit of 7: the
    // next entry, however small, leaves the list at 7.
    CAIStrategy strategy(Tag(1));
    strategy.SetPersonality(CAIGoals::AI_DIPLOMAT);
    for (int n = 2; n < 2 + CAIStrategy::MAX_BEFRIEND_DIPLOMAT; ++n)
        strategy.AddBefriend(100 * n, Tag(n));
    strategy.SetPersonality(CAIGoals::AI_BALANCED);
    strategy.AddBefriend(1, Tag(40));
    EXPECT_EQ(strategy.GetBefriend().size(), static_cast<std::size_t>(CAIStrategy::MAX_BEFRIEND));
    EXPECT_EQ(strategy.GetFriendliness(Tag(40)), 0);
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

namespace
{
// Tags "C01" to "C99" stand for the countries of those indices; nothing
// else names a country.
class CNumberedCountries : public CCountryLookup
{
public:
    CCountry* GetCountryByIndex(int) const override { return nullptr; }
    CCountryTag GetTag(std::string_view text) const override
    {
        if (text.size() < 3 || text[0] != 'C' || !std::isdigit(static_cast<unsigned char>(text[1])) ||
            !std::isdigit(static_cast<unsigned char>(text[2])))
            return CCountryTag();
        const int index = (text[1] - '0') * 10 + (text[2] - '0');
        return index > 0 ? Tag(index) : CCountryTag();
    }
};

class AIStrategyBlock : public ::testing::Test
{
protected:
    void SetUp() override { CCountryTag::SetCountryLookup(&m_Lookup); }
    void TearDown() override { CCountryTag::SetCountryLookup(nullptr); }

    static std::string Write(const CAIStrategy& strategy, int form)
    {
        CByteBuffer buffer;
        {
            CWriter writer(new CMemoryStream(&buffer, form, false, true), true);
            writer.WriteObjectMember(TOKEN_ai, strategy);
            writer.Close();
        }
        return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
    }
    // Reads the first member's block of the bytes into the strategy; the
    // reader's error count.
    static int Read(CAIStrategy& strategy, const std::string& bytes, int form)
    {
        const std::unique_ptr<CReader> reader = MakeCommandReader(bytes, form, "strategy.txt");
        if (!reader->NextMember())
            return -1;
        reader->ReadBlock(strategy);
        return reader->GetErrorCount();
    }

    CNumberedCountries m_Lookup;
};
} // namespace

TEST(AIStrategy, NormaliseScalesTheTopTo400)
{
    CAIStrategy strategy(Tag(1));
    strategy.AddThreat(1000, Tag(2));
    strategy.AddThreat(500, Tag(3));
    strategy.AddThreat(3, Tag(4));
    strategy.AddAntagonize(400, Tag(2));
    strategy.AddAntagonize(399, Tag(3));
    strategy.Normalise(CAIStrategy::LIST_THREAT);
    strategy.Normalise(CAIStrategy::LIST_ANTAGONIZE);
    // 1,000 over a factor of 2.5; 3 / 2.5 = 1.2 rounds to 1.
    EXPECT_EQ(Listed(strategy.GetThreats()), (std::vector<std::string>{"C02 400", "C03 200", "C04 1"}));
    // A top of 400 leaves the list as it is.
    EXPECT_EQ(Listed(strategy.GetAntagonize()), (std::vector<std::string>{"C02 400", "C03 399"}));
}

TEST(AIStrategy, RoundingGoesToTheNearestTiesToEven)
{
    const struct { int raw; int whole; } cases[] = {
        {500, 0}, {1500, 2}, {2500, 2}, {3500, 4}, {-500, 0}, {-1500, -2}, {1499, 1}, {1501, 2}, {-2501, -3}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundFixedTiesEven(CFixedPoint::FromRaw(c.raw)), c.whole) << c.raw;
}

TEST(AIStrategy, RemainingListsTheirLimitsAndMerging)
{
    CAIStrategy strategy(Tag(1));
    for (int n = 2; n < 30; ++n)
    {
        strategy.AddProtect(n, Tag(n));
        strategy.AddRival(n, Tag(n));
        strategy.AddMilitaryAccess(n, Tag(n));
        strategy.AddThreat(n, Tag(n));
    }
    EXPECT_EQ(strategy.GetProtect().size(), static_cast<std::size_t>(CAIStrategy::MAX_PROTECT));
    EXPECT_EQ(strategy.GetRivals().size(), static_cast<std::size_t>(CAIStrategy::MAX_RIVAL));
    EXPECT_EQ(strategy.GetMilitaryAccess().size(), static_cast<std::size_t>(CAIStrategy::MAX_MILITARY_ACCESS));
    // The threat list has no limit.
    EXPECT_EQ(strategy.GetThreats().size(), 28u);
    EXPECT_EQ(strategy.GetThreat(Tag(29)), 29);
    EXPECT_EQ(strategy.GetThreat(Tag(40)), 0);
    // A diplomat keeps up to 12 protect entries.
    CAIStrategy diplomat(Tag(1));
    diplomat.SetPersonality(CAIGoals::AI_DIPLOMAT);
    for (int n = 2; n < 30; ++n)
        diplomat.AddProtect(n, Tag(n));
    EXPECT_EQ(diplomat.GetProtect().size(), static_cast<std::size_t>(CAIStrategy::MAX_PROTECT_DIPLOMAT));

    // Merging adds the other's values; a country listed in both grows.
    CAIStrategy other(Tag(2));
    other.AddRival(100, Tag(3));
    other.AddBefriend(5, Tag(1));  // the owner's own tag in another record
    CAIStrategy merged(Tag(1));
    merged.AddRival(10, Tag(3));
    merged.Add(other);
    EXPECT_EQ(merged.GetValue(CAIStrategy::LIST_RIVAL, 3), 110);
    EXPECT_TRUE(merged.GetBefriend().empty());
    merged.Clear(false);
    EXPECT_TRUE(merged.GetRivals().empty());
}

TEST_F(AIStrategyBlock, AFullRecordRoundTripsInBothForms)
{
    const std::string text = "ai = {\n"
                             " initialized = yes consolidate = yes static = yes personality = diplomacy\n"
                             " max_subunits = 15 land_perc = 0.650 air_perc = 0.100 naval_perc = 0.250 armor_bias = 0.330\n"
                             " conquer_prov = { id = 12 value = 50 } conquer_prov = { id = 14 value = 70 }\n"
                             " defend_prov = { id = 3 value = 200 }\n"
                             " building_prov = { key = \"industry\" id = 3 value = 20 }\n"
                             " threat = { id = \"C02\" value = 300 } antagonize = { id = \"C03\" value = 40 }\n"
                             " befriend = { id = \"C04\" value = 5 } protect = { id = \"C05\" value = 6 }\n"
                             " rival = { id = \"C06\" value = 7 } vassal = { id = \"C07\" value = 8 }\n"
                             " military_access = { id = \"C08\" value = 9 }\n"
                             " war_with = { id = \"C09\" value = 1.250000 limited = yes date = \"1936.2.3.4\" }\n"
                             "}\n";
    CAIStrategy read(Tag(1));
    EXPECT_EQ(Read(read, text, CStream::TYPE_TEXT), 0);
    EXPECT_EQ(read.GetPersonality(), CAIGoals::AI_DIPLOMAT);
    EXPECT_TRUE(read.IsStatic());
    EXPECT_TRUE(read.IsInitialised());
    EXPECT_EQ(read.GetMaxSubUnits(), 15);
    EXPECT_EQ(read.GetArmourBias().GetRaw(), 330);
    ASSERT_EQ(read.GetConquer().size(), 2u);
    EXPECT_EQ(read.GetConquer().front().m_Province, 14);
    EXPECT_EQ(read.GetAccessScore(Tag(8)), 9);
    ASSERT_EQ(read.GetWarTargets().size(), 1u);
    EXPECT_FLOAT_EQ(read.GetWarScoreWith(9), 1.25f);
    EXPECT_EQ(read.GetWarScoreWith(5), -1.0f);
    EXPECT_TRUE(read.GetWarTarget(9)->m_Limited);

    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = Write(read, form);
        CAIStrategy again(Tag(1));
        EXPECT_EQ(Read(again, written, form), 0) << form;
        EXPECT_EQ(Write(again, form), written) << form;
    }
}

TEST_F(AIStrategyBlock, AnUndefinedPersonalityStaysUndefined)
{
    CAIStrategy undefined(Tag(1));
    const std::string written = Write(undefined, CStream::TYPE_TEXT);
    EXPECT_EQ(written.find("personality"), std::string::npos) << written;
    // A record read over one with a personality keeps its own.
    CAIStrategy read(Tag(1));
    read.SetPersonality(CAIGoals::AI_MILITARIST);
    Read(read, written, CStream::TYPE_TEXT);
    EXPECT_EQ(read.GetPersonality(), CAIGoals::AI_MILITARIST);
    CAIStrategy fresh(Tag(1));
    Read(fresh, written, CStream::TYPE_TEXT);
    EXPECT_EQ(fresh.GetPersonality(), CAIGoals::AI_UNDEFINED);
    // Any keyword other than the three reads as balanced.
    CAIStrategy other(Tag(1));
    Read(other, "ai = { personality = balanced }", CStream::TYPE_TEXT);
    EXPECT_EQ(other.GetPersonality(), CAIGoals::AI_BALANCED);
    EXPECT_NE(Write(other, CStream::TYPE_TEXT).find("balanced"), std::string::npos);
}

TEST_F(AIStrategyBlock, HostileEntriesAreSkippedAndListsCutAfterTheBlock)
{
    std::string text = "ai = {\n"
                       " threat = { id = \"C02\" value = 10 } threat = { id = \"C02\" value = 90 }\n"
                       " threat = { id = \"XYZ\" value = 50 } threat = 7\n"
                       " conquer_prov = { id = 0 value = 5 } conquer_prov = { id = -4 value = 5 }\n"
                       " conquer_prov = { id = 9 value = 5 } conquer_prov = { id = 9 value = 6 }\n"
                       " building_prov = { key = \"fort\" id = 9 value = 1 } building_prov = { key = \"fort\" id = 9 value = 2 }\n"
                       " building_prov = { key = \"fort\" id = 0 value = 2 }\n"
                       " war_with = { id = \"C03\" value = 1.0 } war_with = { id = \"C03\" value = 2.0 }\n"
                       " war_with = { id = \"QQQ\" value = 2.0 }\n";
    for (int n = 10; n < 20; ++n)
        text += " antagonize = { id = \"C" + std::to_string(n) + "\" value = " + std::to_string(n) + " }\n";
    text += "}\n";
    CAIStrategy read(Tag(1));
    Read(read, text, CStream::TYPE_TEXT);
    EXPECT_EQ(Listed(read.GetThreats()), (std::vector<std::string>{"C02 10"}));
    ASSERT_EQ(read.GetConquer().size(), 1u);
    EXPECT_EQ(read.GetConquer().front().m_Value, 5);
    EXPECT_EQ(read.GetBuildings().size(), 1u);
    ASSERT_EQ(read.GetWarTargets().size(), 1u);
    EXPECT_FLOAT_EQ(read.GetWarScoreWith(3), 1.0f);
    // Ten read, the seven of most value kept.
    ASSERT_EQ(read.GetAntagonize().size(), static_cast<std::size_t>(CAIStrategy::MAX_ANTAGONIZE));
    EXPECT_EQ(read.GetAntagonize().back().m_Value, 13);
    // Taking the kept entries away leaves nothing behind.
    read.AddThreat(-10, Tag(2));
    EXPECT_TRUE(read.GetThreats().empty());
    EXPECT_EQ(read.GetThreat(Tag(2)), 0);
}
