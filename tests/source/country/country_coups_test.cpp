// Coups: support from the target's cabinet, the test whether a coup may be
// tried, its chance, what an attempt spends and the espionage screen's text;
// and covert operations: whether one can be sent and what sending pays.

#include "country/country.h"

#include "commands/covert_commands.h"
#include "gamestate/human_player.h"
#include "institutions/covert_ops_mission.h"
#include "institutions/government_position.h"
#include "institutions/ideology_data.h"
#include "institutions/spy_presence.h"
#include "maths/mersenne_twister.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// England is the usual plotter and Germany its target. Italy is ruled by the same ideology as
// Germany, so it serves as the plotter that finds support there but may not use it.
class CountryCoupsTest : public CDiplomacyTest
{
protected:
    // The text test compares whole strings built from these rows, so a change of wording here has
    // to be repeated there.
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"COUP_DESC", "Overthrow $TARGET$"},
                {"COUP_NOT_ENOUGH_SUPPORT", "No friends in $TARGET$"},
                {"COUP_DESC_DISABLED", "No coup"},
                {"COV_OPS_COST", "Cost: "},
                {"COV_OPS_COST_LACKING", "Need $COST$, have $CURRENT$"}};
    }
    // liberal 1 and social 2 share a group, nazi 3 stands alone; ten
    // positions share the cabinet.
    void LoadDefinitions() override
    {
        // The order of these definitions fixes the ideology indexes. SetGermanSeats writes
        // popularity by position and the support test reads the cabinet at 1 and 2, so an ideology
        // inserted ahead of another shifts both.
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { faction = { tag = allies } liberal = { } social = { } }\n"
                   "fascism = { faction = { tag = axis } nazi = { } }\n"));
        std::string positions;
        // With ten posts a seat stands for 10 per cent of popularity: 20, 10 and 70 per cent
        // become 2, 1 and 7 seats.
        for (int i = 1; i <= 10; ++i)
            positions += "post" + std::to_string(i) + " = { }\n";
        CGovernmentPositionDataBase::GetInstance().Load(Reader(positions));
    }
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        Country("GER").SetRulingIdeology(Ideology("nazi"));
        Country("ITA").SetRulingIdeology(Ideology("nazi"));
        Country("ENG").SetRulingIdeology(Ideology("liberal"));
        // Two liberal, one social and seven nazi seats in Germany.
        SetGermanSeats({20000, 10000, 70000});
        // Raw fixed-point values are thousandths: a unity of 50, a chance of 0.100 per seat and a
        // coup cost of 5 points.
        Country("GER").SetNationalUnity(CFixedPoint::FromRaw(50000));
        SetCountryDefine(ECountryDefine::COUP_CHANCE_PER_POSITION, 100);
        SetCountryDefine(ECountryDefine::COUP_COVERT_OPS_COST, 5000);
    }
    void TearDown() override
    {
        // LoadMission fills a shared database, which is dropped here so that "op" does not outlive
        // the test that defined it.
        CCovertOpsMissionDataBase::SetInstance(nullptr);
        CDiplomacyTest::TearDown();
    }

    // The key must be one that LoadDefinitions declares, because the pointer found is dereferenced
    // at once.
    static CIdeology& Ideology(const char* key) { return *CIdeologyDataBase::GetInstance().FindByName(key); }
    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    // Popularity of liberal, social and nazi in thousandths; the seats follow.
    static void SetGermanSeats(const std::vector<int>& raw)
    {
        CCountry& germany = Country("GER");
        // Index 0 is left out, so raw[0] belongs to ideology 1. Callers pass three values that add
        // up to 100000.
        for (std::size_t i = 0; i < raw.size(); ++i)
            germany.AccessIdeologyPopularity().SetValueAt(static_cast<int>(i) + 1, CFixedPoint::FromRaw(raw[i]), 0);
        // Support is counted in seats, not in popularity, so the seats have to be dealt out again
        // after a change.
        germany.DistributeCabinetSeats();
    }
    // The owner of the spies comes first here, while GetCoupChance and StageCoup take the target
    // first. Swapping the two names reads a different record.
    static CSpyPresence& Presence(const char* owner, const char* target)
    {
        return *Country(owner).GetSpyPresence(Tag(target).GetIndex());
    }
    // Germany's province, held by Germany.
    static int GermanProvince()
    {
        const int id = Tag("GER").GetIndex();
        State().GetProvince(id)->ChangeController(Tag("GER"));
        return id;
    }
    static int Chance() { return CCountry::GetCoupChance(Country("GER"), Country("ENG")).GetRaw(); }
};

// One covert operation read from its definition text.
const CCovertOpsMission& LoadMission(const std::string& text)
{
    // Every call defines the same name, "op". A test that calls this repeatedly should finish with
    // one mission before it loads the next.
    CCovertOpsMissionDataBase::GetInstance().Load(script_test::MakeTextReader("op = { " + text + " }"));
    return *CCovertOpsMissionDataBase::GetInstance().FindByName("op");
}
} // namespace

TEST_F(CountryCoupsTest, SupportComesFromTheCabinetSeatsOfThePlottersGroup)
{
    const CCountry& germany = Country("GER");
    // The expected numbers below rest on these three seats, so the test stops here if the dealing
    // gives anything else.
    ASSERT_EQ(germany.GetCabinet()[1] + germany.GetCabinet()[2], 3);
    // GetCoupSupport takes the plotter first, CanStageCoup the target. England is liberal, but the
    // social seat counts as well because both ideologies belong to democracy: 2 + 1 = 3.
    EXPECT_EQ(CCountry::GetCoupSupport(Country("ENG"), germany), 3);
    EXPECT_TRUE(CCountry::CanStageCoup(germany, Country("ENG")));
    // Italy shares Germany's group: the seven nazi seats are support, but no coup.
    EXPECT_EQ(CCountry::GetCoupSupport(Country("ITA"), germany), 7);
    EXPECT_FALSE(CCountry::CanStageCoup(germany, Country("ITA")));

    // A cabinet of the ruling group alone has no foreign members.
    SetGermanSeats({0, 0, 100000});
    EXPECT_FALSE(germany.HasForeignCabinetMembers());
    EXPECT_FALSE(CCountry::CanStageCoup(germany, Country("ENG")));
}

TEST_F(CountryCoupsTest, ChanceFallsWithUnityAndInsideAFaction)
{
    // 0.100 per seat, three seats, half the unity left.
    EXPECT_EQ(Chance(), 150);
    // The chance is 0.100 x 3 seats x the missing share of unity. Unity 1 gives 0.3 x 0.99 = 0.297
    // and unity 75 gives 0.3 x 0.25 = 0.075. At 99.999 the result is below a thousandth and
    // truncates to 0.
    const struct
    {
        int m_Unity;
        int m_Chance;
    } cases[] = {{100000, 0}, {1000, 297}, {99999, 0}, {75000, 75}};
    for (const auto& c : cases)
    {
        Country("GER").SetNationalUnity(CFixedPoint::FromRaw(c.m_Unity));
        EXPECT_EQ(Chance(), c.m_Chance) << c.m_Unity;
    }

    // Unity goes back to 50, where the chance was 150, so the drop to 50 below comes from the
    // faction alone.
    Country("GER").SetNationalUnity(CFixedPoint::FromRaw(50000));
    // Italy joins first, since the checks below take it as the leader and Germany as a mere
    // member.
    Country("ITA").JoinFaction(&Faction("axis"), false, false);
    Country("GER").JoinFaction(&Faction("axis"), false, false);
    EXPECT_EQ(Chance(), 50);
    // The leader of a faction cannot fall.
    EXPECT_EQ(CCountry::GetCoupChance(Country("ITA"), Country("ENG")).GetRaw(), 0);
}

TEST_F(CountryCoupsTest, AnAttemptSpendsTheSpiesAndTheCostAndDrawsOnce)
{
    // The cost is 5 points: 8 leaves 3 and 5 leaves 0. Having less than the cost does not stop the
    // attempt, and the remainder is held at 0 instead of going negative.
    const struct
    {
        int m_Points;
        int m_Left;
    } cases[] = {{8000, 3000}, {5000, 0}, {4999, 0}, {0, 0}};
    for (const auto& c : cases)
    {
        CSpyPresence& presence = Presence("ENG", "GER");
        // The level is set anew each round because the attempt empties it. Otherwise the check for
        // 0 would prove nothing after the first case.
        presence.SetLevel(CFixedPoint::FromRaw(4000));
        presence.SetCovertPoints(CFixedPoint::FromRaw(c.m_Points));
        // One draw is expected whatever the points are. A draw more or less would shift every
        // later number taken from the same sequence.
        const auto draws = GetRandomCount();
        CCountry::StageCoup(Country("GER"), Country("ENG"));
        EXPECT_EQ(GetRandomCount(), draws + 1);
        EXPECT_EQ(presence.GetLevel().GetRaw(), 0);
        EXPECT_EQ(presence.GetCovertPoints().GetRaw(), c.m_Left) << c.m_Points;
    }
    // The attempt does not test whether a coup is possible.
    SetGermanSeats({0, 0, 100000});
    Presence("ITA", "GER").SetCovertPoints(CFixedPoint::FromRaw(6000));
    // CanStageCoup would refuse Italy, yet the 5 points are taken from its 6. Callers therefore
    // have to ask first, as the coup command does in IsValid.
    CCountry::StageCoup(Country("GER"), Country("ITA"));
    EXPECT_EQ(Presence("ITA", "GER").GetCovertPoints().GetRaw(), 1000);
}

TEST_F(CountryCoupsTest, TheTextNamesTheTargetAndTheCost)
{
    Presence("ENG", "GER").SetCovertPoints(CFixedPoint::FromRaw(5000));
    EXPECT_EQ(CCountry::GetCoupText(Country("GER"), Country("ENG")),
              "Overthrow " + Country("GER").GetName() + "\nCost: 5");
    // The amount held is cut to whole points, so 4.999 shows as 4 and never as a 5 that seems to
    // cover the cost.
    Presence("ENG", "GER").SetCovertPoints(CFixedPoint::FromRaw(4999));
    // The two lines of the text are chosen separately: the first by whether a coup is possible,
    // the second by whether the points suffice. Italy fails both, England below only the second.
    EXPECT_EQ(CCountry::GetCoupText(Country("GER"), Country("ITA")), "No coup\nNeed 5, have 0");
    EXPECT_EQ(CCountry::GetCoupText(Country("GER"), Country("ENG")),
              "Overthrow " + Country("GER").GetName() + "\nNeed 5, have 4");
}

TEST_F(CountryCoupsTest, ACovertOperationIsSentOnlyWhenItsCostIsCovered)
{
    const int germanProvince = GermanProvince();
    CSpyPresence& presence = Presence("ENG", "GER");
    const CCovertOpsMission& mission = LoadMission("cost = 3");
    // The script gives the cost in whole points while the presence counts thousandths, so cost 3
    // needs 3000 and 2999 falls just short.
    presence.SetCovertPoints(CFixedPoint::FromRaw(2999));
    EXPECT_FALSE(mission.CanSend(Tag("ENG"), germanProvince));
    presence.SetCovertPoints(CFixedPoint::FromRaw(3000));
    EXPECT_TRUE(mission.CanSend(Tag("ENG"), germanProvince));
    // The points suffice at this stage, so it is the province id alone that causes the refusal.
    EXPECT_FALSE(mission.CanSend(Tag("ENG"), 0));
    EXPECT_FALSE(mission.CanSend(Tag("ENG"), 9999));

    // No effect: sending only pays.
    presence.SetCovertPoints(CFixedPoint::FromRaw(3500));
    mission.Send(Tag("ENG"), germanProvince);
    EXPECT_EQ(presence.GetCovertPoints().GetRaw(), 500);
}

TEST_F(CountryCoupsTest, AFreeOperationNeedsNoPointsButItsCondition)
{
    const int germanProvince = GermanProvince();
    // England is given no points in this test, so a missing cost has to count as 0 and a missing
    // condition as fulfilled.
    EXPECT_TRUE(LoadMission("").CanSend(Tag("ENG"), germanProvince));
    EXPECT_TRUE(LoadMission("is_selectable = { always = yes }").CanSend(Tag("ENG"), germanProvince));
    EXPECT_FALSE(LoadMission("is_selectable = { always = no }").CanSend(Tag("ENG"), germanProvince));

    // A negative cost is reported and costs nothing.
    ClearLog();
    const CCovertOpsMission& free = LoadMission("cost = -4");
    EXPECT_EQ(ErrorLines().size(), 1u);
    // The cost is raised to 0 on reading. Kept at -4, it would make Send add 4 points instead of
    // leaving the 0.7 alone.
    EXPECT_EQ(free.GetCost(), 0);
    Presence("ENG", "GER").SetCovertPoints(CFixedPoint::FromRaw(700));
    free.Send(Tag("ENG"), germanProvince);
    EXPECT_EQ(Presence("ENG", "GER").GetCovertPoints().GetRaw(), 700);
}

TEST_F(CountryCoupsTest, TheCommandsTestAgainWhatTheScreensOffered)
{
    const int germanProvince = GermanProvince();
    const CCovertOpsMission& mission = LoadMission("cost = 2");
    CSendCovertOpsMission send(Tag("ENG"), germanProvince, &mission);
    CPerformCoupCommand coup(Tag("GER"), Tag("ENG"));
    // The host may act for England as long as no human holds it; the last part of the test takes
    // that right away.
    send.SetSender(CCommand::HOST_MACHINE_ID);
    coup.SetSender(CCommand::HOST_MACHINE_ID);

    // Points for neither, then for the operation, then for the coup too.
    EXPECT_FALSE(send.IsValid());
    EXPECT_FALSE(coup.IsValid());
    // 4.999 points cover the operation's 2 but not the coup's 5.
    Presence("ENG", "GER").SetCovertPoints(CFixedPoint::FromRaw(4999));
    EXPECT_TRUE(send.IsValid());
    EXPECT_FALSE(coup.IsValid());
    Presence("ENG", "GER").SetCovertPoints(CFixedPoint::FromRaw(5000));
    EXPECT_TRUE(coup.IsValid());
    // Italy shares Germany's group; a country cannot plot against itself.
    EXPECT_FALSE(CPerformCoupCommand(Tag("GER"), Tag("ITA")).IsValid());
    EXPECT_FALSE(CPerformCoupCommand(Tag("ENG"), Tag("ENG")).IsValid());

    // Once a human holds England, only that human's machine acts for it.
    CHumanPlayer player("Anna", 5, false);
    player.SetCountry(Tag("ENG"));
    State().AddHumanPlayer(player);
    EXPECT_FALSE(send.IsValid());
    EXPECT_FALSE(coup.IsValid());
    // 5 is the machine number given to the player above. Only the sender changes, so it alone
    // turns both commands valid again.
    send.SetSender(5);
    coup.SetSender(5);
    EXPECT_TRUE(send.IsValid());
    EXPECT_TRUE(coup.IsValid());

    // The coup was checked before this line because the operation takes 2 of the 5 points, and the
    // 3 left would no longer pay for it.
    send.Execute();
    EXPECT_EQ(Presence("ENG", "GER").GetCovertPoints().GetRaw(), 3000);
}

TEST_F(CountryCoupsTest, TheCommandsKeepTheirMembersThroughText)
{
    const CCovertOpsMission& mission = LoadMission("cost = 2");
    const CSendCovertOpsMission send(Tag("ENG"), 17, &mission);
    CSendCovertOpsMission sendCopy;
    // The text carries the mission's name, and reading looks it up in the database. The copy gets
    // the same pointer only while that definition is still loaded.
    Read(sendCopy, Write(send, CStream::TYPE_TEXT), CStream::TYPE_TEXT);
    EXPECT_EQ(sendCopy.GetMission(), &mission);
    EXPECT_EQ(sendCopy.GetActor(), Tag("ENG"));
    EXPECT_EQ(sendCopy.GetProvince(), 17);

    const CPerformCoupCommand coup(Tag("GER"), Tag("ENG"));
    CPerformCoupCommand coupCopy;
    Read(coupCopy, Write(coup, CStream::TYPE_TEXT), CStream::TYPE_TEXT);
    // Target and actor are different countries, so a mix-up of the two in writing or reading would
    // show.
    EXPECT_EQ(coupCopy.GetTarget(), Tag("GER"));
    EXPECT_EQ(coupCopy.GetActor(), Tag("ENG"));

    // A province that is no number reads as none.
    CSendCovertOpsMission bad;
    // The number must be clean to its end: "12x" is not taken as 12, and the resulting province 0
    // makes the command invalid.
    Read(bad, "id = \"op\" actor = \"ENG\" target = \"12x\"", CStream::TYPE_TEXT);
    EXPECT_EQ(bad.GetProvince(), 0);
    EXPECT_FALSE(bad.IsValid());
}
