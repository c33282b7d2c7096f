// Human players: the defaults and the local player's automation keys.

#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "source/gamestate/records_fixture.h"

using namespace records_test;

namespace
{
// Checks how a human player's automation state starts out, is read from text and is written back.
// ReadAutomation feeds a text through a copy of a player and returns the copy, so a test can chain
// several reads and see what each leaves from the one before. The tests share the current game
// state singleton, so the fixture drops the instance after each test, before the base teardown,
// and a date set in one cannot reach the next.
class HumanPlayerTest : public RecordsTest
{
protected:
    void TearDown() override
    {
        CCurrentGameState::SetInstance(nullptr);
        RecordsTest::TearDown();
    }
};

// The player comes in by value, so the caller's object changes only when the result is assigned
// back. A key the player does not recognise fails the expectation and prints the text.
CHumanPlayer ReadAutomation(const std::string& text, CHumanPlayer player)
{
    auto reader = script_test::MakeTextReader(text);
    while (reader->NextMember())
        EXPECT_TRUE(player.ReadAutomationMember(*reader, reader->GetKey())) << text;
    return player;
}
} // namespace

TEST_F(HumanPlayerTest, NewAndNullPlayers)
{
    // The date must be set before the player is built: the constructor takes its last reported
    // date from the current game state.
    CCurrentGameState::GetInstance().SetDate(COrvDate("1939.9.1.5"));
    const CHumanPlayer player("Anna", 3, true);
    EXPECT_EQ(player.GetAutomation(), (std::array<int, 7>{}));
    EXPECT_EQ(player.GetAutomationNumber(), 7);
    EXPECT_EQ(player.GetLastReportedDate(), COrvDate("1939.9.1.5"));
    EXPECT_TRUE(player.IsHotJoin());
    EXPECT_FALSE(player.IsTradeAutomated());
    EXPECT_EQ(player.GetSliderAutomation(), 0);

    const CHumanPlayer& null = CCurrentGameState::GetInstance().GetNullPlayer();
    EXPECT_EQ(null.GetId(), -1);
    EXPECT_EQ(null.GetCountry().ToString(), "---");
    EXPECT_FALSE(null.IsHotJoin());
    EXPECT_TRUE(null.GetName().empty());
}

TEST_F(HumanPlayerTest, SavedListKeepsEntryFiveApartAndStoresOnlyZeroOrOne)
{
    CHumanPlayer player("Anna", 3, false);
    player.SetAutomation(5, 1);
    player.SetAutomation(2, 1);
    // The sixth number, 7, goes to the automation number, while entry 5 keeps the 1 set above.
    player = ReadAutomation("ai = { 1 0 1 0 0 7 1 }", player);
    EXPECT_EQ(player.GetAutomation(), (std::array<int, 7>{1, 0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(player.GetAutomationNumber(), 7);

    // Out-of-range values leave their entries alone: 5 keeps the earlier 0 and -1 keeps the
    // earlier 1.
    player = ReadAutomation("ai = { 0 5 -1 1 1 3 1 }", player);
    EXPECT_EQ(player.GetAutomation(), (std::array<int, 7>{0, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(player.GetAutomationNumber(), 3);

    // The older key stores every value, entry 5 included, unchecked.
    player = ReadAutomation("controller = { 2 2 2 2 2 2 2 }", player);
    EXPECT_EQ(player.GetAutomation(), (std::array<int, 7>{2, 2, 2, 2, 2, 2, 2}));
    // The older key leaves the automation number at 3, although its sixth value was 2.
    EXPECT_EQ(player.GetAutomationNumber(), 3);

    // Lists of another length store nothing.
    for (const char* text : {"ai = { 0 0 0 }", "controller = { 1 1 1 1 1 1 1 1 }"})
    {
        const CHumanPlayer before = player;
        player = ReadAutomation(text, player);
        EXPECT_EQ(player.GetAutomation(), before.GetAutomation()) << text;
    }
}

TEST_F(HumanPlayerTest, AutomationRoundTrips)
{
    CHumanPlayer player("Anna", 3, false);
    player.SetAutomation(0, 1);
    player.SetAutomation(6, 1);
    player.SetAutomationNumber(4);
    player.SetTradeAutomation(true);
    player.SetSliderAutomation(2);
    player.SetResearchSliderAutomation(1);
    // The 4 in sixth place is the automation number; entry 5 itself, still 0, is not written.
    EXPECT_EQ(Write(TEXT, [&](CWriter& writer) { player.WriteAutomation(writer); }),
              "ai=\n{\n1 0 0 0 0 4 1 }\nautomate_trade=yes\nautomate_sliders=2\nautomate_tech_sliders=1\n");
    ExpectRoundTrip([&](CWriter& writer) { player.WriteAutomation(writer); },
                    [](CReader& reader, CWriter& writer) {
                        // The copy has another name and id, which shows that neither is part of
                        // the automation text.
                        CHumanPlayer copy("Bert", 4, false);
                        while (reader.NextMember())
                            copy.ReadAutomationMember(reader, reader.GetKey());
                        copy.WriteAutomation(writer);
                    });
}
