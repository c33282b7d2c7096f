// The automation command: who may send it, which values it takes (from a
// made command and from bytes), that it changes only the sender's record,
// and that a save holds what it set.

#include "commands/set_automation_command.h"

#include "command_fixture.h"
#include "gamestate/human_player.h"
#include "support/command_streams.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Stands in for the screen and turns each request to redraw the country view into a count,
// whatever flag comes with it. A test can then tell no refresh from one refresh, which the state
// of the game alone would not show.
class CRefreshCountingView : public CRecordingView
{
public:
    void RefreshCountryView(bool) override { ++m_Refreshes; }
    int m_Refreshes = 0;
};

class SetAutomationCommandTest : public CommandFixture
{
protected:
    // The base set-up runs first because the lines after it use m_Session and the game state. The
    // counting view must be the current screen before a command executes, or its refreshes would
    // not reach m_Refreshes.
    void SetUp() override
    {
        CommandFixture::SetUp();
        m_Counting.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_Counting);
        // Machine 1 is the one the tests run as and machine 2 a peer. Senders 0, 3 and NO_PLAYER
        // get no record here, and the validity rows below rely on that.
        State().AddHumanPlayer(CHumanPlayer("Local", 1, false));
        State().AddHumanPlayer(CHumanPlayer("Remote", 2, false));
    }

    CRefreshCountingView m_Counting;
};

using EField = CSetAutomationCommand::EField;
} // namespace

// Only a sender with a player's record, and only values in the field's
// range; entry 5 is the automation number's place in the save.
TEST_F(SetAutomationCommandTest, IsValidChecksTheSenderAndTheRange)
{
    const struct
    {
        int m_Sender;
        // A plain int rather than EField, so that rows can hold values that name no field, such as
        // -1 and FIELD_COUNT.
        int m_Field;
        int m_Entry;
        int m_Value;
        bool m_Valid;
    } cases[] = {
        {1, CSetAutomationCommand::FIELD_ENTRY, 0, 1, true},
        {2, CSetAutomationCommand::FIELD_ENTRY, 4, 0, true},
        {1, CSetAutomationCommand::FIELD_ENTRY, 6, 1, true},
        {3, CSetAutomationCommand::FIELD_ENTRY, 0, 1, false},
        {0, CSetAutomationCommand::FIELD_ENTRY, 0, 1, false},
        {CHumanPlayer::NO_PLAYER, CSetAutomationCommand::FIELD_ENTRY, 0, 1, false},
        {1, CSetAutomationCommand::FIELD_ENTRY, 5, 1, false},
        {1, CSetAutomationCommand::FIELD_ENTRY, 7, 1, false},
        {1, CSetAutomationCommand::FIELD_ENTRY, -1, 1, false},
        {1, CSetAutomationCommand::FIELD_ENTRY, 0, 2, false},
        {1, CSetAutomationCommand::FIELD_ENTRY, 0, -1, false},
        {1, CSetAutomationCommand::FIELD_SLIDERS, 0, 0, true},
        {1, CSetAutomationCommand::FIELD_SLIDERS, 0, 3, true},
        {1, CSetAutomationCommand::FIELD_SLIDERS, 0, 4, false},
        {1, CSetAutomationCommand::FIELD_SLIDERS, 0, -1, false},
        {2, CSetAutomationCommand::FIELD_RESEARCH_SLIDERS, 0, 3, true},
        {2, CSetAutomationCommand::FIELD_RESEARCH_SLIDERS, 0, 4, false},
        {1, CSetAutomationCommand::FIELD_TRADE, 0, 1, true},
        {1, CSetAutomationCommand::FIELD_TRADE, 0, 2, false},
        {1, CSetAutomationCommand::FIELD_COUNT, 0, 0, false},
        {1, -1, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        // The cast carries a bad field number into the command unchanged, so it is IsValid that
        // has to refuse it. Nothing is executed here, so the rows don't affect one another.
        CSetAutomationCommand command(static_cast<EField>(c.m_Field), c.m_Entry, c.m_Value);
        command.SetSender(c.m_Sender);
        EXPECT_EQ(command.IsValid(), c.m_Valid)
            << "sender " << c.m_Sender << " field " << c.m_Field << " entry " << c.m_Entry << " value " << c.m_Value;
    }
}

// A field or value read from a peer's bytes is checked like a made one.
TEST_F(SetAutomationCommandTest, ABadValueReadFromBytesIsRefused)
{
    // ForEntry(2, 1) writes index=2, value=1 and type=0. Each pass forges a fresh copy of that
    // text in one place, for example index=2 to index=44, so a refusal can be put down to that
    // single change.
    const std::string text = WriteCommandText(CSetAutomationCommand::ForEntry(2, 1));
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"value=1", "value=9"},
                                   {"index=2", "index=44"}, {"type=0", "type=12"}})
    {
        std::string forged = text;
        const std::size_t at = forged.find(from);
        // Without this check a change in the written form would leave the text sound, and the test
        // would fail later with a misleading message.
        ASSERT_NE(at, std::string::npos) << from << " in " << text;
        forged.replace(at, from.size(), to);
        const auto read = ReadCommandBytes(forged, CStream::TYPE_TEXT);
        // Reading succeeds even with the forged number; the range is checked only by IsValid.
        // Sender 1 has a record, so the sender can't be the ground for the refusal.
        ASSERT_NE(read, nullptr) << forged;
        read->SetSender(1);
        EXPECT_FALSE(read->IsValid()) << forged;
    }
}

// Every machine changes the sender's record and no other; only the
// sender's own machine shows its country screen again.
TEST_F(SetAutomationCommandTest, ExecutingChangesOnlyTheSendersRecord)
{
    // A copy of all seven entries, taken before any command runs, so that the later comparison
    // would catch a change in any entry and not just in entry 3.
    const std::array<int, 7> untouched = State().FindHumanPlayer(1).GetAutomation();
    // Four orders from player 2, one for each kind of field, with values that differ from the 0
    // and false expected of player 1's record below.
    CSetAutomationCommand entry = CSetAutomationCommand::ForEntry(3, 1);
    ASSERT_TRUE(Run(entry, 2));
    CSetAutomationCommand sliders = CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_SLIDERS, 3);
    ASSERT_TRUE(Run(sliders, 2));
    CSetAutomationCommand research = CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_RESEARCH_SLIDERS, 2);
    ASSERT_TRUE(Run(research, 2));
    CSetAutomationCommand trade = CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_TRADE, 1);
    ASSERT_TRUE(Run(trade, 2));

    const CHumanPlayer& remote = State().FindHumanPlayer(2);
    EXPECT_EQ(remote.GetAutomation(3), 1);
    EXPECT_EQ(remote.GetSliderAutomation(), 3);
    EXPECT_EQ(remote.GetResearchSliderAutomation(), 2);
    EXPECT_TRUE(remote.IsTradeAutomated());
    const CHumanPlayer& local = State().FindHumanPlayer(1);
    EXPECT_EQ(local.GetAutomation(), untouched);
    EXPECT_EQ(local.GetSliderAutomation(), 0);
    EXPECT_EQ(local.GetResearchSliderAutomation(), 0);
    EXPECT_FALSE(local.IsTradeAutomated());
    EXPECT_EQ(m_Counting.m_Refreshes, 0) << "machine 1 does not show player 2's screen";

    // The same kind of command from machine 1 itself: its own record changes and the refresh count
    // goes from 0 to 1.
    CSetAutomationCommand own = CSetAutomationCommand::ForEntry(0, 1);
    ASSERT_TRUE(Run(own, 1));
    EXPECT_EQ(State().FindHumanPlayer(1).GetAutomation(0), 1);
    EXPECT_EQ(m_Counting.m_Refreshes, 1);
    // Switching the entry off again shows that 0 is stored like any other value, while player 2's
    // entry 3 keeps its 1.
    CSetAutomationCommand back = CSetAutomationCommand::ForEntry(0, 0);
    ASSERT_TRUE(Run(back, 1));
    EXPECT_EQ(State().FindHumanPlayer(1).GetAutomation(0), 0);
    EXPECT_EQ(State().FindHumanPlayer(2).GetAutomation(3), 1);
}

// The single-player save holds what the command set in the local record.
TEST_F(SetAutomationCommandTest, ASaveAfterTheCommandHoldsTheValues)
{
    // Each command is copied into the loop variable because the elements of an initializer list
    // are const. Together the five set entries 4 and 6, one on each side of the refused entry 5,
    // and the three single fields.
    for (CSetAutomationCommand command :
         {CSetAutomationCommand::ForEntry(4, 1), CSetAutomationCommand::ForEntry(6, 1),
          CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_SLIDERS, 2),
          CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_RESEARCH_SLIDERS, 3),
          CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_TRADE, 1)})
        ASSERT_TRUE(Run(command, 1)) << WriteCommandText(command);
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    // The save is asked for in text form, so whole lines such as automate_sliders=2 can be
    // searched for in it.
    const std::string text(bytes.begin(), bytes.end());
    for (const char* line : {"automate_trade=yes", "automate_sliders=2", "automate_tech_sliders=3"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // A new player without any automation reads the save back. The loop offers it each member in
    // turn; a member it does not take has to be skipped, or the reader would still stand before
    // that value at the next step.
    CHumanPlayer reread("Local", 1, false);
    const std::unique_ptr<CReader> reader = MakeCommandReader(text, CStream::TYPE_TEXT, "save");
    while (reader->NextMember())
        if (!reread.ReadAutomationMember(*reader, reader->GetKey()))
            reader->SkipValue();
    const CHumanPlayer& local = State().FindHumanPlayer(1);
    // Comparing the whole array covers the entries that were not set as well; the single checks
    // after it make sure that the two arrays are not equal merely by both being unset.
    EXPECT_EQ(reread.GetAutomation(), local.GetAutomation());
    EXPECT_EQ(reread.GetAutomation(4), 1);
    EXPECT_EQ(reread.GetAutomation(6), 1);
    EXPECT_EQ(reread.GetSliderAutomation(), 2);
    EXPECT_EQ(reread.GetResearchSliderAutomation(), 3);
    EXPECT_TRUE(reread.IsTradeAutomated());
}
