#include "institutions/strategic_warfare.h"

#include "institutions_fixture.h"
#include "support/fixed_raw.h"

namespace
{
using StrategicWarfareTest = CInstitutionsTest;

} // namespace

TEST_F(StrategicWarfareTest, TotalsAreClampedSums)
{
    CStrategicWarfare warfare;
    const COrvDate day("1940.5.1.0");
    for (int i = 0; i < 3; ++i)
        warfare.GetConvoyImpacts().Append(day, Fixed(1000));
    warfare.GetAlliesImpacts().Append(day, Fixed(-2500));
    warfare.GetBombingImpacts().Append(day, Fixed(700));
    warfare.GetBombingImpacts().Append(day, Fixed(-200));
    warfare.RecalculateTotals();
    EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(2000));
    EXPECT_EQ(warfare.GetAlliesImpact(), Fixed(-2000));
    EXPECT_EQ(warfare.GetBombingImpact(), Fixed(500));

    warfare.Reset();
    EXPECT_TRUE(warfare.GetConvoyImpacts().GetImpacts().empty());
    EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(0));
    EXPECT_EQ(warfare.GetAlliesImpact(), Fixed(0));
}

TEST_F(StrategicWarfareTest, BlockRoundTripsAndReadingSetsTheTotals)
{
    CStrategicWarfare empty;
    EXPECT_EQ(Write(empty, CStream::TYPE_TEXT), "alliance=\n{\n}\nconvoy=\n{\n}\nground_bombing=\n{\n}\n");
    ExpectObjectRoundTrip(empty, [] { return std::make_unique<CStrategicWarfare>(); });

    CStrategicWarfare warfare;
    warfare.GetConvoyImpacts().Append(COrvDate("1940.5.1.0"), Fixed(1250));
    warfare.GetConvoyImpacts().Append(COrvDate("1940.5.2.13"), Fixed(-3));
    warfare.GetAlliesImpacts().Append(COrvDate("1940.4.30.23"), Fixed(500));
    warfare.GetBombingImpacts().Append(COrvDate("1940.5.3.0"), Fixed(-900));
    ExpectObjectRoundTrip(warfare, [] { return std::make_unique<CStrategicWarfare>(); });

    CStrategicWarfare read;
    Read(read, Write(warfare, CStream::TYPE_BINARY), CStream::TYPE_BINARY);
    EXPECT_EQ(read.GetConvoyImpact(), Fixed(1247));
    EXPECT_EQ(read.GetAlliesImpact(), Fixed(500));
    EXPECT_EQ(read.GetBombingImpact(), Fixed(-900));
    ASSERT_EQ(read.GetConvoyImpacts().GetImpacts().size(), 2u);
    EXPECT_EQ(read.GetConvoyImpacts().GetImpacts()[1].m_Date, COrvDate("1940.5.2.13"));
}

TEST_F(StrategicWarfareTest, MalformedBlocksKeepWhatCanBeRead)
{
    CStrategicWarfare read;
    Read(read,
         "convoy = { 1940.1.1.0 = 1.5 nonsense = 4 1940.1.2.0 = { 3 } 1940.1.3.0 = 0.25 } "
         "ground_bombing = 7 unknown = { x = 1 } alliance = { 1940.1.1.0 = -0.5 }",
         CStream::TYPE_TEXT);
    ASSERT_EQ(read.GetConvoyImpacts().GetImpacts().size(), 2u);
    EXPECT_EQ(read.GetConvoyImpact(), Fixed(1750));
    EXPECT_EQ(read.GetAlliesImpact(), Fixed(-500));
    EXPECT_TRUE(read.GetBombingImpacts().GetImpacts().empty());
    EXPECT_FALSE(ErrorLines().empty());
}
