// Statistics series.

#include "gamestate/graph_statistics.h"
#include "source/gamestate/records_fixture.h"

using namespace records_test;

namespace
{
// Builds series point by point or from text and checks them through the series list, their written
// form and the logged errors.
class GraphStatisticsTest : public RecordsTest
{
};

// Writes the members alone, without a key or braces around the record.
std::string WriteMembers(const CPersistent& record)
{
    return Write(TEXT, [&](CWriter& writer) { record.WriteMembers(writer); });
}
} // namespace

TEST_F(GraphStatisticsTest, PointsOfOneNameJoinOneSeriesInCallOrder)
{
    CGraphStatistics statistics;
    statistics.AddPoint("GER", 12, 1936);
    statistics.AddPoint("ENG", 30, 1936);
    statistics.AddPoint("GER", 15, 1937);
    // Names are compared by case, so this opens a third series instead of joining the first.
    statistics.AddPoint("ger", 1, 1937);
    ASSERT_EQ(statistics.GetSeries().size(), 3u);
    const SGraphStatisticsItem& german = statistics.GetSeries()[0];
    EXPECT_EQ(german.m_Name, "GER");
    // The second argument of AddPoint lands in m_Y and the third in m_X, index by index.
    EXPECT_EQ(german.m_Y, (std::vector<int>{12, 15}));
    EXPECT_EQ(german.m_X, (std::vector<int>{1936, 1937}));
    EXPECT_EQ(statistics.GetSeries()[2].m_Name, "ger");

    ExpectMembersRoundTrip(statistics);
    statistics.Clear();
    EXPECT_TRUE(statistics.GetSeries().empty());
}

TEST_F(GraphStatisticsTest, EmptySeriesAndMissingNames)
{
    SGraphStatisticsItem empty;
    empty.m_Name = "GER";
    CGraphStatistics statistics;
    statistics.Read(*script_test::MakeTextReader(
        "ledger_data = { name = \"GER\" }\nledger_data = { ledger_data_y = { 4 } ledger_data_x = { 1940 } }\n"
        "other = { name = \"X\" }\n"));
    // The block under the key "other" adds no series and, as the end of the test shows, logs no
    // error.
    ASSERT_EQ(statistics.GetSeries().size(), 2u);
    // Empty lists are left out of the written form altogether.
    EXPECT_EQ(WriteMembers(statistics.GetSeries()[0]), "name=\"GER\"\n");
    EXPECT_TRUE(statistics.GetSeries()[0].m_X.empty());
    EXPECT_TRUE(statistics.GetSeries()[0].m_Y.empty());
    // A series read without a name gets this one, and it is written out like any other name.
    EXPECT_EQ(statistics.GetSeries()[1].m_Name, "Empty");
    EXPECT_EQ(WriteMembers(statistics),
              "ledger_data=\n{\nname=\"GER\"\n}\n"
              "ledger_data=\n{\nledger_data_y=\n{\n4 }\nledger_data_x=\n{\n1940 }\nname=\"Empty\"\n}\n");
    ExpectMembersRoundTrip(statistics);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(GraphStatisticsTest, SeriesOfUnequalListsFailTheWholeRead)
{
    CGraphStatistics statistics;
    statistics.AddPoint("SOV", 1, 1936);
    statistics.Read(*script_test::MakeTextReader(
        "ledger_data = { ledger_data_y = { 4 5 } ledger_data_x = { 1940 } name = \"GER\" }\n"
        "ledger_data = { ledger_data_y = { 4 } ledger_data_x = { 1940 } name = \"ENG\" }\n"));
    // Two y values against one x value reject the first block, and the well-formed ENG block is
    // dropped with it. The series held before the read stays.
    ASSERT_EQ(statistics.GetSeries().size(), 1u);
    EXPECT_EQ(statistics.GetSeries()[0].m_Name, "SOV");
    EXPECT_EQ(ErrorLines().size(), 1u);
}
