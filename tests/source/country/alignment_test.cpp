// The alignment triangle, the drift and its clamps, and the distances, on a
// triangle with its apex at (0, -100) and its base from (-100, 100) to (100, 100).

#include "country/alignment.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "rules/defines.h"
#include "source/institutions/institutions_fixture.h"
#include "support/fixed_raw.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace
{
// Drives country alignments around a triangle whose corners are three ideology groups, with four
// countries to place in it. Values are raw thousandths, so Fixed(1000) is 1.000, and y grows
// downwards from the apex to the base. The alignment defines are shared by the whole process and
// are zeroed before and after each test, so a test switches on just the weights it measures. Tests
// set a position, then call a clamp, a pull term, ComputeDrift or Update. ComputeDrift also stores
// the signed pull of each group, which GetLastDrift reads back by group index.
class AlignmentTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        ClearDefines();
        CCurrentGameState::SetInstance(nullptr);
        // The three positions are the corners used in the expected numbers: democracy is the apex,
        // fascism the left end of the base and communism the right. The faction tags are those the
        // tests later join or measure against.
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { position = { x = 0 y = -100 } faction = { tag = allies } liberal = { } }\n"
                   "fascism = { position = { x = -100 y = 100 } faction = { tag = axis } nazi = { } }\n"
                   "communism = { position = { x = 100 y = 100 } faction = { tag = comintern } stalinist = { } }\n"));
        CCountryDataBase::GetInstance().Load(Reader("GER = { color = { 1 1 1 } }\nENG = { color = { 1 1 1 } }\n"
                                                    "FRA = { color = { 1 1 1 } }\nITA = { color = { 1 1 1 } }\n"));
        ClearLog();
    }
    void TearDown() override
    {
        // The singletons are reset before the base fixture's own teardown, so the next test starts
        // without these countries or weights.
        CCurrentGameState::SetInstance(nullptr);
        CCountryDataBase::DeleteInstance();
        ClearDefines();
        CInstitutionsTest::TearDown();
    }

    static void ClearDefines()
    {
        // The span refers to the live values, so filling it changes the defines themselves.
        const std::span<std::int32_t> values = CDefines::GetInstance().GetGroup(CDefines::GROUP_ALIGNMENT);
        std::fill(values.begin(), values.end(), 0);
    }
    // The value is raw: 5000 sets a weight of 5.000, and 30000 a distance of 30.
    static void SetDefine(EAlignmentDefine index, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_ALIGNMENT)[static_cast<std::size_t>(index)] = raw;
    }
    // The result is dereferenced unchecked, so the letters must name one of the four countries
    // loaded in SetUp.
    static CCountry& Country(const char* letters) { return *CCountryDataBase::GetInstance().GetTag(letters).GetCountry(); }
    static CIdeologyGroup& Group(const char* key) { return *CIdeologyDataBase::GetInstance().FindGroup(key); }
    static CFaction& Faction(const char* tag) { return CIdeologyDataBase::GetInstance().GetFaction(tag); }
    static int Index(const char* letters) { return CCountryDataBase::GetInstance().GetTag(letters).GetIndex(); }
};
} // namespace

TEST_F(AlignmentTest, TriangleSpansTheCornersAndCentres)
{
    CAlignment alignment;
    EXPECT_EQ(alignment.GetBoxLeft(), Fixed(-100000));
    EXPECT_EQ(alignment.GetBoxTop(), Fixed(-100000));
    EXPECT_EQ(alignment.GetBoxWidth(), Fixed(200000));
    EXPECT_EQ(alignment.GetBoxHeight(), Fixed(200000));
    EXPECT_EQ(alignment.GetCentreX(), Fixed(0));
    // The centre is the mean of the corners: (-100 + 100 + 100) / 3 is 33.333, cut to three
    // decimals.
    EXPECT_EQ(alignment.GetCentreY(), Fixed(33333));

    // At height y the triangle reaches (y + 100) / 2 to either side of the centre line. At y = 0
    // that is 50, so x = 90 is brought back to 50 with y kept. At y = -100 it is 0, so a point
    // beside the apex lands on it.
    const struct
    {
        int x, y, clampedX, clampedY;
    } cases[] = {
        {0, 0, 0, 0},                        // inside
        {50000, -100000, 0, -100000},        // beside the apex: onto the edge
        {500000, 500000, 100000, 100000},    // outside the box: its corner
        {90000, 0, 50000, 0},                // beyond the right edge at mid-height
        {-90000, 0, -50000, 0},              // beyond the left edge
        {-100000, 100000, -100000, 100000},  // on a corner
    };
    for (const auto& c : cases)
    {
        alignment.SetPosition(Fixed(c.x), Fixed(c.y));
        alignment.ClampPosition();
        EXPECT_EQ(alignment.GetX(), Fixed(c.clampedX)) << c.x << "," << c.y;
        EXPECT_EQ(alignment.GetY(), Fixed(c.clampedY)) << c.x << "," << c.y;
    }
}

TEST_F(AlignmentTest, DriftClampsAtTheBoxAndSlantedEdges)
{
    CAlignment alignment;
    // The clamped result is a drift, not a position. From (0, 0) by (80, 10) the end height is 10,
    // where the half width is (10 + 100) / 2 = 55, so x is cut to 55. From y = 90 a drift of 50 is
    // cut to the 10 left before the base, and from -90 to the 10 left before the apex.
    const struct
    {
        int x, y, dx, dy, allowedX, allowedY;
    } cases[] = {
        {0, 0, 10000, 10000, 10000, 10000},     // free
        {0, 0, 80000, 10000, 55000, 10000},     // slanted edge: y kept, x stops on the edge
        {0, 0, -80000, 10000, -55000, 10000},   // the left edge alike
        {0, 90000, 0, 50000, 0, 10000},         // the base
        {0, -90000, 0, -50000, 0, -10000},      // the top, at the apex
    };
    for (const auto& c : cases)
    {
        alignment.SetPosition(Fixed(c.x), Fixed(c.y));
        const SDrift allowed = alignment.ClampDrift(SDrift{Fixed(c.dx), Fixed(c.dy)});
        EXPECT_EQ(allowed.m_X, Fixed(c.allowedX)) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
        EXPECT_EQ(allowed.m_Y, Fixed(c.allowedY)) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
    }
}

TEST_F(AlignmentTest, FactionLeaderStaysAndMembersCopyIt)
{
    CCountry& eng = Country("ENG");
    CCountry& fra = Country("FRA");
    eng.JoinFaction(&Faction("allies"), false, false);
    fra.JoinFaction(&Faction("allies"), false, false);
    eng.GetAlignment().SetPosition(Fixed(5000), Fixed(-20000));
    fra.GetAlignment().SetPosition(Fixed(1000), Fixed(1000));
    // A weight of 5 together with a ruling ideology from another corner would move ENG if it were
    // free to drift, so its standing still below shows that the faction leader is exempt.
    SetDefine(EAlignmentDefine::IDEOLOGY_WEIGHT, 5000);
    eng.SetRulingIdeology(*CIdeologyDataBase::GetInstance().FindByName("nazi"));
    for (int step = 0; step < 3; ++step)
    {
        // FRA starts at (1, 1) and is on ENG's position after a single update. It copies the place
        // outright rather than drifting towards it, and the later rounds show that it stays there.
        eng.GetAlignment().Update(eng);
        fra.GetAlignment().Update(fra);
        EXPECT_EQ(eng.GetAlignment().GetX(), Fixed(5000));
        EXPECT_EQ(eng.GetAlignment().GetY(), Fixed(-20000));
        EXPECT_EQ(fra.GetAlignment().GetX(), Fixed(5000));
        EXPECT_EQ(fra.GetAlignment().GetY(), Fixed(-20000));
    }
    // Every pull term is 0 for a faction member.
    EXPECT_EQ(eng.GetAlignment().GetIdeologyPull(Group("fascism"), eng), Fixed(0));
}

TEST_F(AlignmentTest, ACountryOnACornerFeelsNoPullFromIt)
{
    SetDefine(EAlignmentDefine::IDEOLOGY_WEIGHT, 2000);
    CCountry& ger = Country("GER");
    ger.SetRulingIdeology(*CIdeologyDataBase::GetInstance().FindByName("liberal"));
    CAlignment& alignment = ger.GetAlignment();
    // On the corner itself the direction to it has no length. The pull of 2.000 is still recorded
    // for the group, but it adds nothing to the drift.
    alignment.SetPosition(Fixed(0), Fixed(-100000));
    const SDrift drift = alignment.ComputeDrift(ger);
    EXPECT_EQ(alignment.GetLastDrift(Group("democracy").GetIndex()), Fixed(2000));
    EXPECT_EQ(drift.m_X, Fixed(0));
    EXPECT_EQ(drift.m_Y, Fixed(0));

    // From the centre line the same pull draws it straight up.
    alignment.SetPosition(Fixed(0), Fixed(0));
    const SDrift up = alignment.ComputeDrift(ger);
    EXPECT_EQ(up.m_X, Fixed(0));
    EXPECT_EQ(up.m_Y, Fixed(-2000));
    // Reaching -2.000, not -4.000, shows that the ComputeDrift call above left the position alone
    // and that Update applied the drift once.
    alignment.Update(ger);
    EXPECT_EQ(alignment.GetY(), Fixed(-2000));
}

TEST_F(AlignmentTest, PushTermsOnlyWithinTwoHundred)
{
    SetDefine(EAlignmentDefine::REPULSION_WEIGHT, 1000);
    CCountry& ger = Country("GER");
    CAlignment& alignment = ger.GetAlignment();
    const int democracy = Group("democracy").GetIndex();
    // With a weight of 1.000 the push is 200 minus the distance to the apex. At y = 99 the
    // distance is 199 and the push 1; at y = 90 it is 190 and the push 10. Stored values are
    // negative because the group drives the country away.
    const struct
    {
        int y, pull;
    } cases[] = {
        {100000, 0},     // exactly 200 away: not pushed
        {99000, -1000},  // 199 away: one unit of repulsion
        {90000, -10000},
    };
    for (const auto& c : cases)
    {
        alignment.SetPosition(Fixed(0), Fixed(c.y));
        // Called for the pulls it records; the returned drift is not needed here.
        alignment.ComputeDrift(ger);
        EXPECT_EQ(alignment.GetLastDrift(democracy), Fixed(c.pull)) << c.y;
    }
}

TEST_F(AlignmentTest, ThreatAndRepulsionFactors)
{
    CCountry& ger = Country("GER");
    CCountry& eng = Country("ENG");
    eng.JoinFaction(&Faction("allies"), false, false);
    // A threat of 10.000 at weight 1.000, multiplied by the factor of -0.001, gives the -0.010
    // expected first.
    ger.GetRelation(Index("ENG"))->SetThreat(Fixed(10000));
    SetDefine(EAlignmentDefine::THREAT_WEIGHT, 1000);
    ger.SetMaxIC(5);
    // LARGE_COUNTRY_IC 0: the size factor is the quotient rule's -0.001.
    EXPECT_EQ(ger.GetAlignment().GetThreatPull(Group("democracy"), ger), Fixed(-10));
    SetDefine(EAlignmentDefine::LARGE_COUNTRY_IC, 100000);
    EXPECT_EQ(ger.GetAlignment().GetThreatPull(Group("democracy"), ger), Fixed(0));

    // A faction of no base IC at all repels by the full multiplier of 100.
    SetDefine(EAlignmentDefine::REPULSION_WEIGHT, 1000);
    SetDefine(EAlignmentDefine::REPULSION_IC_FACTOR, 1000);
    ger.SetRulingIdeology(*CIdeologyDataBase::GetInstance().FindByName("nazi"));
    // At 199 from the apex the plain repulsion is 1.000, so the two results below show the
    // multiplier directly: 100.000 with it and 1.000 without. GetRepulsionPull returns a positive
    // size, whereas the pull recorded by ComputeDrift is negative.
    ger.GetAlignment().SetPosition(Fixed(0), Fixed(99000));
    EXPECT_EQ(ger.GetAlignment().GetRepulsionPull(Group("democracy"), ger), Fixed(100000));
    // A leader four times as large: u = 1.000 × 5 / 20 stays below 1, no multiplier.
    eng.SetMaxIC(20);
    EXPECT_EQ(ger.GetAlignment().GetRepulsionPull(Group("democracy"), ger), Fixed(1000));
}

TEST_F(AlignmentTest, DistancesAndJoinLimitsAreStrict)
{
    SetDefine(EAlignmentDefine::FACTION_JOIN_DIST, 30000);
    SetDefine(EAlignmentDefine::FACTION_STRAT_BONUS_DIST, 50000);
    SetDefine(EAlignmentDefine::FACTION_THREAT_DIST, 0);
    CAlignment alignment;
    alignment.SetPosition(Fixed(0), Fixed(-70000));
    // GetDistanceFrom gives the squared distance: 30 units from the apex is 900.000. GetDistance
    // gives the plain 30.
    EXPECT_EQ(alignment.GetDistanceFrom(Group("democracy")), Fixed(900000));
    EXPECT_FLOAT_EQ(alignment.GetDistance(Group("democracy")), 30.0f);
    // The join distance is 30 and the country is exactly that far away, which does not count as
    // close. One thousandth nearer, at -70.001, it does. The bonus distance of 50 is met in both
    // places.
    EXPECT_FALSE(alignment.IsCloseTo(Faction("allies")));
    EXPECT_TRUE(alignment.CanGiveStrategicBonus(Faction("allies")));
    // Raw -1 is -0.001, the same value a zero divisor gives for the size factor in the threat
    // test.
    EXPECT_EQ(alignment.GetThreatDistanceFactor(Group("democracy")), Fixed(-1));
    alignment.SetPosition(Fixed(0), Fixed(-70001));
    EXPECT_TRUE(alignment.IsCloseTo(Faction("allies")));
}

TEST_F(AlignmentTest, ALoadedPositionKeepsZeroPulls)
{
    CAlignment alignment;
    Read(alignment, "position = { x = 12.500 y = -3.250 }", CStream::TYPE_TEXT);
    EXPECT_EQ(alignment.GetX(), Fixed(12500));
    EXPECT_EQ(alignment.GetY(), Fixed(-3250));
    // The text holds a position and no pulls, so after loading the pulls must still be at their
    // initial zero.
    for (int group = 0; group < alignment.GetLastPullCount(); ++group)
        EXPECT_EQ(alignment.GetLastDrift(group), Fixed(0));
    // Finding the key at index 0 means the written text opens with the position.
    EXPECT_EQ(Write(alignment, CStream::TYPE_TEXT).find("position"), 0u);
}
