// The staged setup's commands as peers send them: each travels whole in both
// forms, is refused outside the mode, from a machine that does not play the
// country, and with values outside their tables and ranges; the stage moves
// on once every player confirmed or left.

#include "source/stagedsetup/staged_setup_fixture.h"

#include "country/country.h"
#include "gamestate/player_screen.h"
#include "map/building.h"
#include "messagehandler/message_handler.h"
#include "stagedsetup/staged_setup_commands.h"
#include "support/command_round_trip.h"
#include "units/unit.h"

#include <functional>
#include <vector>

namespace
{
using namespace staged_setup_test;

// The screen that tells which diplomacy refreshes the commands asked for.
class CDiplomacyRefreshes final : public CPlayerScreen
{
public:
    // Passes on to the other overload, so a plain refresh is recorded too, as false.
    void RefreshDiplomacyView(const CCountryTag& tag) override { RefreshDiplomacyView(tag, false); }
    void RefreshDiplomacyView(const CCountryTag&, bool reset) override { m_Resets.push_back(reset); }
    // One entry for each refresh in the order they came: true if it asked for a reset.
    std::vector<bool> m_Resets;
};

class StagedSetupCommandsTest : public StagedSetupTest
{
protected:
    void SetUp() override
    {
        StagedSetupTest::SetUp();
        // The maximum of 10 is what makes level 10 valid and level 11 refused in the deployment
        // cases.
        CBuildingDataBase::GetInstance().Load(
            script_test::MakeTextReader("industry = { max_level = 10 }\nfort = { max_level = 10 }\n"));
        Hold(1, "GER");
        Hold(2, "ENG");
        Hold(3, "SOV");
    }
    void TearDown() override
    {
        // The database outlives a single test, so the instance is dropped here and its buildings
        // do not reach the next one.
        CBuildingDataBase::SetInstance(nullptr);
        StagedSetupTest::TearDown();
    }
    static const CBuilding* Industry() { return CBuildingDataBase::GetInstance().FindByName("industry"); }
    // Both players of GER confirm the current stage, then ENG's.
    static void ConfirmAll()
    {
        // Worked out once for both commands. The stage moves when ENG, the last one missing,
        // confirms, so the first command leaves it where it was.
        const int next = Manager().GetStage() + 1;
        CCgmSetStageCommand german(Tag("GER"), next);
        CCgmSetStageCommand english(Tag("ENG"), next);
        // A failing ASSERT in a helper returns from the helper alone and the test goes on, which
        // is why the tests check the stage themselves where they depend on it.
        ASSERT_TRUE(Run(german, HOST_PLAYER));
        ASSERT_TRUE(Run(english, ENGLISH_PLAYER));
    }
};

// Read back and cloned, the command writes the same text; none is kept for
// players who join later.
void ExpectRoundTrip(const CCommand& command)
{
    ExpectCommandRoundTrip(command);
    EXPECT_FALSE(command.IsKeptForSynch());
}

TEST_F(StagedSetupCommandsTest, EveryCommandTravelsWholeInBothForms)
{
    CUnit& unit = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    ExpectRoundTrip(CCgmSetStageCommand(Tag("GER"), 1));
    ExpectRoundTrip(CCgmOnPlayerDisconnectCommand(3));
    // Raw values count thousandths: 45500 is 45.5, a fraction that a round trip through whole
    // numbers would lose.
    ExpectRoundTrip(CCgmNeutralityChangeCommand(Tag("GER"), CFixedPoint::FromRaw(45500)));
    ExpectRoundTrip(CCgmAlignmentChangeCommand(Tag("ENG"), CFixedPoint::FromRaw(-250), CFixedPoint::FromRaw(125)));
    ExpectRoundTrip(CCgmLeaveFactionCommand(Tag("GER"), false));
    ExpectRoundTrip(CCgmResetCurrentStageCommand(Tag("GER")));
    // A null technology must survive the trip as well. Whether a command makes sense is decided by
    // IsValid, not by reading it.
    ExpectRoundTrip(CCgmTechResearchChangeCommand(Tag("GER"), nullptr, 2));
    ExpectRoundTrip(CCgmTechResearchResetCommand(Tag("GER"), nullptr));
    ExpectRoundTrip(CCgmTechResearchClearAllCommand(Tag("GER")));
    ExpectRoundTrip(CCgmTechResearchExecuteStackedCommand(Tag("GER"), nullptr));
    ExpectRoundTrip(CCgmTechResearchSetProgressCommand(Tag("GER"), nullptr, CFixedPoint64::FromRaw(12345)));
    ExpectRoundTrip(CCgmTeleportUnitCommand(unit, 4));
    ExpectRoundTrip(CCgmSetBuildingLevelCommand(Industry(), 2, 5));
    ExpectRoundTrip(CCgmSetUndergroundCommand(Tag("SOV"), 3, false));
    ExpectRoundTrip(CCgmSetConvoyEscortCommand(Tag("GER"), false, 17));
}

TEST_F(StagedSetupCommandsTest, PeersAreCheckedForTheModeTheSenderAndTheRanges)
{
    struct SCase
    {
        const char* m_What;
        // A factory and not a finished command, so that the same table can be checked before and
        // after the mode starts, with a fresh command each time.
        std::function<std::unique_ptr<CCommand>()> m_Make;
        int m_Sender;
        bool m_Valid;
    };
    // The inner lambda copies the tag pointer and the value. Captured by reference they would
    // dangle, since the outer call has ended by the time the factory runs.
    const auto neutrality = [](const char* tag, int raw) {
        return [=] { return std::make_unique<CCgmNeutralityChangeCommand>(Tag(tag), CFixedPoint::FromRaw(raw)); };
    };
    const auto stage = [](const char* tag, int next) {
        return [=] { return std::make_unique<CCgmSetStageCommand>(Tag(tag), next); };
    };
    // Expected results for stage 0. Stage commands may go one step ahead, from 0 to 1, and
    // neutrality runs from 0 to 100 with both ends included, so raw 100000 passes and 100001 does
    // not.
    const SCase inStageZero[] = {
        {"the next stage", stage("GER", 1), HOST_PLAYER, true},
        {"the same stage", stage("GER", 0), HOST_PLAYER, false},
        {"a jump", stage("GER", 2), HOST_PLAYER, false},
        {"another machine's country", stage("GER", 1), ENGLISH_PLAYER, false},
        {"a computer's country", stage("SOV", 1), HOST_PLAYER, false},
        {"the null tag", stage("---", 1), HOST_PLAYER, false},
        {"neutrality 100", neutrality("GER", 100000), SECOND_GERMAN_PLAYER, true},
        {"neutrality 0", neutrality("GER", 0), HOST_PLAYER, true},
        {"neutrality above 100", neutrality("GER", 100001), HOST_PLAYER, false},
        {"negative neutrality", neutrality("GER", -1), HOST_PLAYER, false},
        {"neutrality of another's country", neutrality("ENG", 50000), HOST_PLAYER, false},
        {"neutrality of a computer's country", neutrality("SOV", 50000), HOST_PLAYER, false},
        {"reset", [] { return std::make_unique<CCgmResetCurrentStageCommand>(Tag("ENG")); }, ENGLISH_PLAYER, true},
        {"a building outside the deployment",
         [] { return std::make_unique<CCgmSetBuildingLevelCommand>(Industry(), 1, 1); }, HOST_PLAYER, false},
        {"a present player's leave",
         [] { return std::make_unique<CCgmOnPlayerDisconnectCommand>(ENGLISH_PLAYER); }, HOST_PLAYER, false},
    };
    // Before the mode starts, even the entries marked valid must be refused. For the others the
    // condition is false whatever IsValid says.
    for (const SCase& entry : inStageZero)
        EXPECT_FALSE(entry.m_Make()->IsValid() && entry.m_Valid) << "inactive: " << entry.m_What;
    StartMode();
    for (const SCase& entry : inStageZero)
    {
        std::unique_ptr<CCommand> command = entry.m_Make();
        // The sender decides as much as the content: stage 1 for GER is valid from the host and
        // refused from the English player.
        command->SetSender(entry.m_Sender);
        EXPECT_EQ(command->IsValid(), entry.m_Valid) << entry.m_What;
    }

    // Two rounds take the stage from 0 to 2, the deployment, where building and unit commands can
    // be valid.
    ConfirmAll();
    ConfirmAll();
    ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_DEPLOYMENT);
    // The factories below hold references to these two units, so the units must stay in place
    // until the loop is done.
    CUnit& german = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    CUnit& english = Make(LEVEL_DIVISION, 2, {"infantry_brigade"}, "ENG");
    // Leaves province 4 without an owner area, which makes it the refused target for a teleport,
    // while province 5 is accepted.
    Province(4).SetOwnerArea(GetNullOwnerArea());
    const SCase inDeployment[] = {
        {"a level in a province another country holds",
         [] { return std::make_unique<CCgmSetBuildingLevelCommand>(Industry(), 3, 1); }, HOST_PLAYER, false},
        {"a level in its own province", [] { return std::make_unique<CCgmSetBuildingLevelCommand>(Industry(), 1, 10); },
         HOST_PLAYER, true},
        {"a level above the maximum",
         [] { return std::make_unique<CCgmSetBuildingLevelCommand>(Industry(), 1, 11); }, HOST_PLAYER, false},
        {"a level below 0", [] { return std::make_unique<CCgmSetBuildingLevelCommand>(Industry(), 1, -1); },
         HOST_PLAYER, false},
        {"no building", [] { return std::make_unique<CCgmSetBuildingLevelCommand>(nullptr, 1, 1); }, HOST_PLAYER,
         false},
        {"a province beyond the map", [] { return std::make_unique<CCgmSetBuildingLevelCommand>(Industry(), 99, 1); },
         HOST_PLAYER, false},
        {"its own unit", [&german] { return std::make_unique<CCgmTeleportUnitCommand>(german, 5); }, HOST_PLAYER,
         true},
        {"another's unit", [&english] { return std::make_unique<CCgmTeleportUnitCommand>(english, 5); }, HOST_PLAYER,
         false},
        {"a land province outside every area",
         [&german] { return std::make_unique<CCgmTeleportUnitCommand>(german, 4); }, HOST_PLAYER, false},
        {"no province", [&german] { return std::make_unique<CCgmTeleportUnitCommand>(german, 0); }, HOST_PLAYER,
         false},
        {"escorts", [] { return std::make_unique<CCgmSetConvoyEscortCommand>(Tag("GER"), true, 40); }, HOST_PLAYER,
         true},
        {"too many escorts",
         [] {
             return std::make_unique<CCgmSetConvoyEscortCommand>(Tag("GER"), true,
                                                                 CCgmSetConvoyEscortCommand::MAX_COUNT + 1);
         },
         HOST_PLAYER, false},
        {"negative transports", [] { return std::make_unique<CCgmSetConvoyEscortCommand>(Tag("GER"), false, -1); },
         HOST_PLAYER, false},
        {"escorts of another's country",
         [] { return std::make_unique<CCgmSetConvoyEscortCommand>(Tag("ENG"), true, 1); }, HOST_PLAYER, false},
        {"progress of no technology",
         [] {
             // Refused for its null technology, though the same kind of command travels whole in
             // the round trip test.
             return std::make_unique<CCgmTechResearchSetProgressCommand>(Tag("GER"), nullptr, CFixedPoint64());
         },
         HOST_PLAYER, false},
    };
    for (const SCase& entry : inDeployment)
    {
        // The command is checked but not run, so no case changes the state that the next one sees.
        std::unique_ptr<CCommand> command = entry.m_Make();
        command->SetSender(entry.m_Sender);
        EXPECT_EQ(command->IsValid(), entry.m_Valid) << entry.m_What;
    }

    // The sound ones take effect at once.
    CCgmTeleportUnitCommand teleport(german, 5);
    ASSERT_TRUE(Run(teleport, HOST_PLAYER));
    EXPECT_EQ(german.GetLocation(), &Province(5));
    CCgmSetConvoyEscortCommand transports(Tag("GER"), false, 9);
    ASSERT_TRUE(Run(transports, HOST_PLAYER));
    EXPECT_EQ(Country("GER").GetTransports(), 9);
    EXPECT_TRUE(Manager().IsRefreshNeeded()) << "the deployment's budget is worked out again";
}

TEST_F(StagedSetupCommandsTest, OneCommandConfirmsEveryPlayerOfTheCountry)
{
    StartMode();
    CCgmSetStageCommand german(Tag("GER"), 1);
    // Sent by the second German player, yet the host is confirmed too: a confirmation counts for
    // the country and not for the machine that sent it.
    ASSERT_TRUE(Run(german, SECOND_GERMAN_PLAYER));
    EXPECT_TRUE(Manager().HasLocalPlayerConfirmed()) << "the host plays GER too";
    EXPECT_TRUE(Manager().FindPlayer(SECOND_GERMAN_PLAYER)->m_Confirmed);
    EXPECT_FALSE(Manager().FindPlayer(ENGLISH_PLAYER)->m_Confirmed);
    CCgmSetStageCommand again(Tag("GER"), 1);
    // Confirming twice is accepted but does not stand in for ENG, so the stage stays at 0.
    EXPECT_TRUE(Run(again, HOST_PLAYER)) << "still valid while the stage has not moved";
    EXPECT_EQ(Manager().GetStage(), 0);

    CCgmSetStageCommand english(Tag("ENG"), 1);
    ASSERT_TRUE(Run(english, ENGLISH_PLAYER));
    EXPECT_EQ(Manager().GetStage(), 1);
    // The flags are cleared when the stage moves on. Left set, they would count as confirmations
    // of the next stage.
    for (const CCgmPlayerEntry& entry : Manager().GetPlayers())
        EXPECT_FALSE(entry.m_Confirmed) << entry.m_PlayerName;
    EXPECT_FALSE(CMessageHandler::GetInstance().IsEnabled()) << "no messages once the diplomacy stage is over";
}

TEST_F(StagedSetupCommandsTest, TheLastUnconfirmedPlayerLeavingMovesTheStageOn)
{
    StartMode();
    // Moves to stage 1. GER then confirms stage 2 and ENG does not, so ENG alone holds the stage
    // back.
    ConfirmAll();
    CCgmSetStageCommand german(Tag("GER"), 2);
    ASSERT_TRUE(Run(german, HOST_PLAYER));

    CCgmOnPlayerDisconnectCommand early(ENGLISH_PLAYER);
    EXPECT_FALSE(Run(early, HOST_PLAYER)) << "the game still holds the player";
    // The order matters: the game has to drop the player before the command that tells of the
    // leave becomes valid. Sent earlier, as above, it is refused.
    ASSERT_TRUE(State().RemoveHumanPlayer(ENGLISH_PLAYER));
    CCgmOnPlayerDisconnectCommand fromPeer(ENGLISH_PLAYER);
    EXPECT_FALSE(Run(fromPeer, SECOND_GERMAN_PLAYER)) << "only the host tells of a leave";
    CCgmOnPlayerDisconnectCommand unknown(42);
    EXPECT_FALSE(Run(unknown, HOST_PLAYER));

    CCgmOnPlayerDisconnectCommand left(ENGLISH_PLAYER);
    ASSERT_TRUE(Run(left, HOST_PLAYER));
    // No further confirmation was sent. The leave itself completed the round and moved the stage
    // from 1 to 2.
    EXPECT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_DEPLOYMENT);
    const CCgmPlayerEntry* gone = Manager().FindPlayer(ENGLISH_PLAYER);
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->m_Connected);
    EXPECT_TRUE(gone->m_Confirmed) << "a player who left keeps counting as confirmed";
    CCgmOnPlayerDisconnectCommand twice(ENGLISH_PLAYER);
    EXPECT_FALSE(Run(twice, HOST_PLAYER)) << "each leave runs once";

    // GER alone ends the mode: the game is a normal one again.
    CCgmSetStageCommand last(Tag("GER"), 3);
    ASSERT_TRUE(Run(last, HOST_PLAYER));
    EXPECT_FALSE(Manager().IsActive());
    EXPECT_TRUE(Manager().GetDiplomacyEntries().empty());
    EXPECT_TRUE(CMessageHandler::GetInstance().IsEnabled());
    CCgmSetStageCommand beyond(Tag("GER"), 4);
    EXPECT_FALSE(Run(beyond, HOST_PLAYER));
}

TEST_F(StagedSetupCommandsTest, TheModeGrantsManpowerAndResetsTheCountrysChoices)
{
    // ENG's own template takes the place of the default amount and is not added to it: ENG goes
    // from 10 to 12 and GER, on the default, from 10 to 15.
    WriteData("cgm/t.txt", "template_default = { deployment = { manpower = 5 } diplomacy = { total_points = 20 } }\n"
                           "template_ENG = { deployment = { manpower = 2 } }\n");
    ASSERT_TRUE(Manager().LoadTemplates("cgm/t.txt"));
    // Set before the mode starts, because the start is what adds the grant.
    Country("GER").SetManpower(CFixedPoint(10));
    Country("ENG").SetManpower(CFixedPoint(10));
    Country("SOV").SetManpower(CFixedPoint(10));
    // The value the reset must bring back after the change to 75.
    Country("GER").SetNeutrality(CFixedPoint(40));
    StartMode();
    EXPECT_EQ(Country("GER").GetManpower(), CFixedPoint(15));
    EXPECT_EQ(Country("ENG").GetManpower(), CFixedPoint(12));
    EXPECT_EQ(Country("SOV").GetManpower(), CFixedPoint(10)) << "no human leads SOV";
    EXPECT_EQ(Manager().GetDiplomacyEntry(Tag("SOV")), nullptr);
    ASSERT_NE(Manager().GetDiplomacyEntry(Tag("GER")), nullptr);

    CCgmNeutralityChangeCommand change(Tag("GER"), CFixedPoint(75));
    ASSERT_TRUE(Run(change, HOST_PLAYER));
    EXPECT_EQ(Country("GER").GetNeutrality(), CFixedPoint(75));
    CCgmResetCurrentStageCommand reset(Tag("GER"));
    CDiplomacyRefreshes screen;
    // The screen is a local object, so it has to be taken out again before this test can return.
    // The results are kept in variables and asserted after that: an ASSERT failing in between
    // would leave the current screen pointing at a dead object.
    CPlayerScreen::SetCurrent(&screen);
    const bool resetRan = Run(reset, SECOND_GERMAN_PLAYER);
    // Read here because the next command sets the neutrality to 60.
    const CFixedPoint afterReset = Country("GER").GetNeutrality();
    CCgmNeutralityChangeCommand again(Tag("GER"), CFixedPoint(60));
    const bool changeRan = Run(again, HOST_PLAYER);
    CPlayerScreen::SetCurrent(nullptr);
    ASSERT_TRUE(resetRan);
    ASSERT_TRUE(changeRan);
    EXPECT_EQ(afterReset, CFixedPoint(40));
    // The reset gives true and the change to 60 gives false. The change to 75 ran before the
    // screen was set and so is not recorded.
    EXPECT_EQ(screen.m_Resets, (std::vector<bool>{true, false})) << "only the undone stage resets the screen's sliders";
    CCgmNeutralityChangeCommand back(Tag("GER"), CFixedPoint(40));
    ASSERT_TRUE(Run(back, HOST_PLAYER));

    // Points: the local player's (GER) diplomacy budget of the default template.
    EXPECT_EQ(Manager().GetStagePoints(0), 20);
    // The templates give stage 1 no points. The fraction is then 0, with no division by the empty
    // budget.
    EXPECT_EQ(Manager().GetRemainingPointsFraction(1), CFixedPoint()) << "a budget of 0";
    // 30 of 20 would be 1.5; the fraction is capped at 1.
    Manager().SetRemainingPoints(0, 30);
    EXPECT_EQ(Manager().GetRemainingPointsFraction(0), CFixedPoint(1)) << "more left than the budget";
    Manager().SetRemainingPoints(0, 7);
    // 7 of 20 is 0.35, which is 350 in thousandths.
    EXPECT_EQ(Manager().GetRemainingPointsFraction(0), CFixedPoint::FromRaw(350));
}

TEST_F(StagedSetupCommandsTest, ASecondGameInTheProcessStartsWithNoPlayersOfTheFirst)
{
    StartMode();
    // Brings the first game to stage 1 with GER confirmed for stage 2, so there are a stage,
    // players and flags for the reset to clear.
    ConfirmAll();
    CCgmSetStageCommand german(Tag("GER"), 2);
    ASSERT_TRUE(Run(german, HOST_PLAYER));
    ASSERT_TRUE(Manager().FindPlayer(HOST_PLAYER)->m_Confirmed);
    Manager().Reset();
    EXPECT_TRUE(Manager().GetPlayers().empty());
    EXPECT_FALSE(Manager().IsStarted());

    // The next game's players: GER alone.
    ASSERT_TRUE(State().RemoveHumanPlayer(ENGLISH_PLAYER));
    ASSERT_TRUE(State().RemoveHumanPlayer(SECOND_GERMAN_PLAYER));
    StartMode();
    ASSERT_EQ(Manager().GetPlayers().size(), 1u);
    EXPECT_FALSE(Manager().HasLocalPlayerConfirmed());
    CCgmSetStageCommand next(Tag("GER"), 1);
    ASSERT_TRUE(Run(next, HOST_PLAYER));
    EXPECT_EQ(Manager().GetStage(), 1) << "no stale entry of the first game holds the stage back";
}
} // namespace
