// The alignment of generated worlds and their countries' daily and hourly
// steps: the defines are plausible, the corners span the triangle every
// country starts in, some countries start in factions behind their leader,
// and a day and some hours run with no error line.

#include "area_world_fixture.h"

#include "country/alignment.h"
#include "institutions/ideology.h"

#include <string>

namespace
{
class AlignmentWorldTest : public OwnerAreaWorldTest
{
};
} // namespace

TEST_P(AlignmentWorldTest, TriangleDefinesAndFactions)
{
    EXPECT_EQ(Errors(), "");
    const CDefines& defines = CDefines::GetInstance();
    for (const EAlignmentDefine index :
         {EAlignmentDefine::ALIGNMENT_INTERVAL, EAlignmentDefine::RELATION_WEIGHT, EAlignmentDefine::IDEOLOGY_WEIGHT,
          EAlignmentDefine::PROXIMITY_WEIGHT, EAlignmentDefine::REVANCHISM_WEIGHT, EAlignmentDefine::THREAT_WEIGHT,
          EAlignmentDefine::REPULSION_WEIGHT, EAlignmentDefine::FACTION_JOIN_DIST,
          EAlignmentDefine::FACTION_STRAT_BONUS_DIST, EAlignmentDefine::FACTION_THREAT_DIST,
          EAlignmentDefine::LARGE_COUNTRY_IC, EAlignmentDefine::REPULSION_IC_FACTOR})
        EXPECT_GT(defines.Get(index), CFixedPoint()) << static_cast<int>(index);
    // Joining asks for less distance than the strategic bonus allows.
    EXPECT_LT(defines.Get(EAlignmentDefine::FACTION_JOIN_DIST), defines.Get(EAlignmentDefine::FACTION_STRAT_BONUS_DIST));

    // The corners span a triangle with its apex on x = 0 at the top.
    CAlignment triangle;
    EXPECT_GT(triangle.GetBoxWidth(), CFixedPoint(100));
    EXPECT_GT(triangle.GetBoxHeight(), CFixedPoint(100));
    int apexes = 0;
    for (const CIdeologyGroup* group : CIdeologyDataBase::GetInstance().GetGroups())
        if (group->IsValid() && group->GetX() == CFixedPoint() && group->GetY() == triangle.GetBoxTop())
            ++apexes;
    EXPECT_EQ(apexes, 1);

    int members = 0;
    for (CCountry* country : Countries())
    {
        // Every country starts inside the triangle.
        CAlignment& alignment = country->GetAlignment();
        const CFixedPoint x = alignment.GetX();
        const CFixedPoint y = alignment.GetY();
        alignment.ClampPosition();
        EXPECT_EQ(alignment.GetX(), x) << country->GetTag().ToString();
        EXPECT_EQ(alignment.GetY(), y) << country->GetTag().ToString();
        const CFaction& faction = country->GetFaction();
        if (!faction.IsValid())
            continue;
        ++members;
        EXPECT_TRUE(faction.IsMember(country->GetTag()));
        EXPECT_TRUE(faction.GetFactionLeader().IsValid());
    }
    EXPECT_GT(members, 0);
}

TEST_P(AlignmentWorldTest, DaysAndHoursOfTheCountriesRunClean)
{
    for (int hour = 0; hour < 3; ++hour)
        State().HourlyUpdate();
    State().DailyUpdate();
    for (CCountry* country : Countries())
        country->GetAlignment().Update(*country);
    EXPECT_EQ(Errors(), "");
    int withNeighbours = 0;
    for (const CCountry* country : Countries())
    {
        EXPECT_GE(country->GetTotalLeadership(), CFixedPoint(1)) << country->GetTag().ToString();
        withNeighbours += country->GetNeighbours().empty() ? 0 : 1;
    }
    EXPECT_GT(withNeighbours, 0);
}

// The large world takes up play, with the countries' lists and leadership,
// in the owner-area world test, which holds it to no error line.
INSTANTIATE_TEST_SUITE_P(Sizes, AlignmentWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
