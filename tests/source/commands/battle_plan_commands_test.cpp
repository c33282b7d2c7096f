// The battle plan commands: who may send and delete which slot, what they
// do to the game state's plans on every machine, their bytes, and the
// plans' blocks in a saved game.

#include "commands/battle_plan_commands.h"

#include "command_fixture.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"
#include "gamestate/human_player.h"
#include "support/command_streams.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Extends the shared world with two human players: machine 2 leads GER and machine 3 leads ENG.
// Machine 1, the host, gets no player here, so SOV stands in the tests for a country that no human
// leads.
class BattlePlanCommandsTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it resets the game state instance, so players added
        // before it would be lost with the old state.
        CommandFixture::SetUp();
        CHumanPlayer local("Local", 2, false);
        local.SetCountry(Tag("GER"));
        State().AddHumanPlayer(local);
        CHumanPlayer remote("Remote", 3, false);
        remote.SetCountry(Tag("ENG"));
        State().AddHumanPlayer(remote);
    }

    CBattlePlanStore& Store() { return State().GetBattlePlans(); }

    // Builds a plan with one arrow of three points. The x argument moves the second and third
    // point, so two plans can differ in their records and not only in their title: x = 7 gives (7,
    // 2) and (10, 2.5).
    static std::unique_ptr<CBattlePlan> MakePlan(const char* country, const char* title, float x = 1.0f)
    {
        auto plan = std::make_unique<CBattlePlan>();
        plan->SetCountry(Tag(country));
        plan->SetTitle(title);
        SBattlePlanArrowData arrow;
        arrow.m_Points = {{0.0f, 0.0f}, {x, 2.0f}, {x + 3.0f, 2.5f}};
        arrow.m_Type = "battle_plan_arrow";
        plan->GetRecords().m_Arrows.push_back(arrow);
        return plan;
    }

    // Turns a plan into its text form so that two plans can be compared by content. The text holds
    // only the plan's members, without a surrounding block; the saved game test adds the braces
    // itself.
    static std::string Text(const CBattlePlan& plan)
    {
        CByteBuffer buffer;
        {
            CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
            plan.Write(writer, false);
            writer.Close();
        }
        return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
    }

    // Writes the whole store, with the blocks of every country that has plans, as the saved game
    // would hold them. It goes through the static getter because State() is not const and cannot
    // be called from this const method.
    std::string SaveText() const
    {
        CByteBuffer buffer;
        {
            CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
            CCurrentGameState::Get().GetBattlePlans().Write(writer);
            writer.Close();
        }
        return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
    }
};
} // namespace

TEST_F(BattlePlanCommandsTest, OnlyTheCountrysMachineMaySendOrDeleteASlotOfTheList)
{
    // Slots run from 0 to 63, so 63 passes and 64 and -1 fail. A country with a human player takes
    // orders from that player's machine alone: even the host (1) is refused for GER, while for SOV
    // the host is accepted and machine 2 is not. REB and the unknown XYZ are refused from a
    // machine that may send for GER.
    const struct
    {
        int m_Sender;
        const char* m_Country;
        int m_Slot;
        bool m_Valid;
    } cases[] = {
        {2, "GER", 0, true},  {2, "GER", 63, true}, {3, "ENG", 5, true},  {1, "SOV", 0, true},
        {3, "GER", 0, false}, {1, "GER", 0, false}, {2, "SOV", 0, false}, {2, "GER", -1, false},
        {2, "GER", 64, false}, {2, "GER", 1000000, false}, {2, "REB", 0, false}, {2, "XYZ", 0, false},
    };
    // Both commands are held to the same expected value, so the rules for sending and deleting
    // cannot drift apart unnoticed.
    for (const auto& c : cases)
    {
        CBattlePlanSendCommand send(*MakePlan(c.m_Country, "P"), c.m_Slot);
        send.SetSender(c.m_Sender);
        EXPECT_EQ(send.IsValid(), c.m_Valid) << "send " << c.m_Sender << " " << c.m_Country << " " << c.m_Slot;
        CBattlePlanDeleteCommand remove(Tag(c.m_Country), c.m_Slot);
        remove.SetSender(c.m_Sender);
        EXPECT_EQ(remove.IsValid(), c.m_Valid) << "delete " << c.m_Sender << " " << c.m_Country << " " << c.m_Slot;
    }
    // A send made without arguments must be refused by the check instead of failing in it,
    // although its sender leads a country.
    CBattlePlanSendCommand empty;
    empty.SetSender(2);
    EXPECT_FALSE(empty.IsValid());
    // Sender, country and slot match the first valid row of the table, so the quotes in the title
    // are the one thing that can cause the refusal.
    auto quoted = MakePlan("GER", "a \"quoted\" title");
    CBattlePlanSendCommand badTitle(*quoted, 0);
    badTitle.SetSender(2);
    EXPECT_FALSE(badTitle.IsValid());
}

// The slot, the country and the texts come from the bytes: a forged one is
// refused as a made one would be (or the message dropped as unreadable),
// never taken as slot 0 or shown with its control bytes.
TEST_F(BattlePlanCommandsTest, ASlotOrCountryForgedInTheBytesIsRefused)
{
    // One valid command in text form is the base for all the forgeries; each of them replaces a
    // single value in a copy of it.
    const std::string text = WriteCommandText(CBattlePlanSendCommand(*MakePlan("GER", "P"), 2));
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"index=2", "index=-1"}, {"index=2", "index=1000000"},
          {"index=2", "index=99999999999"}, {"index=2", "index=two"}, {"country=\"GER\"", "country=\"ENG\""},
          {"title=\"P\"", "title=\"P\x1b[31m\""}, {"title=\"P\"", "title=\"\a\""}})
    {
        std::string forged = text;
        const std::size_t at = forged.find(from);
        // If the writer ever spelled a member differently, the search would find nothing and
        // replace would throw at npos. The assert stops first and shows the text.
        ASSERT_NE(at, std::string::npos) << from << " in " << text;
        forged.replace(at, from.size(), to);
        const auto read = ReadCommandBytes(forged, CStream::TYPE_TEXT);
        // A null result means that the reader dropped the whole message, which counts as a refusal
        // too.
        if (read == nullptr)
            continue;
        // Machine 2 may send for GER, so a refusal below comes from the forged value and not from
        // the sender.
        read->SetSender(2);
        EXPECT_FALSE(read->IsValid()) << forged;
    }
    // The counter-check: the unchanged text is accepted from the same sender and gives the same
    // plan, so the refusals above do not come from the reading itself.
    const auto intact = ReadCommandBytes(text, CStream::TYPE_TEXT);
    ASSERT_NE(intact, nullptr);
    intact->SetSender(2);
    EXPECT_TRUE(intact->IsValid());
    EXPECT_EQ(Text(*static_cast<CBattlePlanSendCommand&>(*intact).GetPlan()), Text(*MakePlan("GER", "P")));
}

// The owner's machine too changes its plans only when the command runs;
// a second send to the slot updates the plan object already there.
TEST_F(BattlePlanCommandsTest, ASendFillsItsSlotAndASecondUpdatesTheSameObject)
{
    CBattlePlanSendCommand first(*MakePlan("GER", "First"), 0);
    EXPECT_EQ(Store().GetPlan(Tag("GER").GetIndex(), 0), nullptr) << "not before the command runs";
    ASSERT_TRUE(Run(first, 2));
    CBattlePlan* held = Store().GetPlan(Tag("GER").GetIndex(), 0);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetTitle(), "First");
    EXPECT_FALSE(held->IsChanged());

    // The second plan differs in title, arrow points and shared flag, so an update that forgot one
    // of them would show in the text comparison at the end.
    auto second = MakePlan("GER", "Second", 7.0f);
    second->SetShared(true);
    CBattlePlanSendCommand update(*second, 0);
    ASSERT_TRUE(Run(update, 2));
    // The address must stay the same, because code that holds a pointer to the plan in this slot
    // would be left dangling if the update replaced the object.
    EXPECT_EQ(Store().GetPlan(Tag("GER").GetIndex(), 0), held);
    EXPECT_EQ(held->GetTitle(), "Second");
    EXPECT_TRUE(held->IsShared());
    EXPECT_EQ(Text(*held), Text(*second));
}

TEST_F(BattlePlanCommandsTest, ASlotPastTheEndLeavesEmptySlotsBeforeIt)
{
    CBattlePlanSendCommand send(*MakePlan("ENG", "Far"), 3);
    ASSERT_TRUE(Run(send, 3));
    const CBattlePlanStore::TSlots& slots = Store().GetPlans(Tag("ENG").GetIndex());
    // A slot list grows just far enough to hold the highest slot used: sending to slot 3 makes
    // four entries, and the three before it are null. Readers of the list must expect null
    // entries.
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(slots[2], nullptr);
    ASSERT_NE(slots[3], nullptr);
    EXPECT_EQ(slots[3]->GetTitle(), "Far");
}

TEST_F(BattlePlanCommandsTest, ACloneOwnsItsOwnCopyOfThePlan)
{
    auto source = std::make_unique<CBattlePlanSendCommand>(*MakePlan("GER", "Cloned"), 1);
    const std::string expected = Text(*source->GetPlan());
    const std::unique_ptr<CCommand> clone = source->Clone("test");
    // The source goes before the clone runs. A clone that shared the plan instead of copying it
    // would read freed memory here.
    source.reset();
    ASSERT_TRUE(Run(*clone, 2));
    ASSERT_NE(Store().GetPlan(Tag("GER").GetIndex(), 1), nullptr);
    EXPECT_EQ(Text(*Store().GetPlan(Tag("GER").GetIndex(), 1)), expected);
}

// A delete empties its slot and no other; a later send keeps its own slot.
TEST_F(BattlePlanCommandsTest, ADeleteEmptiesItsSlotOnly)
{
    // Fills slots 0, 1 and 2 with plans titled by their slot number, so a plan that moved would be
    // recognised by its title.
    for (int slot = 0; slot < 3; ++slot)
    {
        CBattlePlanSendCommand send(*MakePlan("GER", std::to_string(slot).c_str()), slot);
        ASSERT_TRUE(Run(send, 2));
    }
    CBattlePlanDeleteCommand remove(Tag("GER"), 1);
    ASSERT_TRUE(Run(remove, 2));
    const int ger = Tag("GER").GetIndex();
    EXPECT_EQ(Store().GetPlan(ger, 1), nullptr);
    ASSERT_NE(Store().GetPlan(ger, 2), nullptr);
    EXPECT_EQ(Store().GetPlan(ger, 2)->GetTitle(), "2");
    // The send to slot 4 must not slide into the hole left at slot 1. It extends the list from
    // three entries to five, with slot 3 empty as well.
    CBattlePlanSendCommand later(*MakePlan("GER", "later"), 4);
    ASSERT_TRUE(Run(later, 2));
    EXPECT_EQ(Store().GetPlan(ger, 1), nullptr);
    EXPECT_EQ(Store().GetPlan(ger, 4)->GetTitle(), "later");
    // Slot 40 is inside the valid range but past the end of the list. The delete is accepted and
    // does nothing; above all it does not grow the list, which keeps its five entries.
    CBattlePlanDeleteCommand beyond(Tag("GER"), 40);
    ASSERT_TRUE(Run(beyond, 2));
    EXPECT_EQ(Store().GetPlans(ger).size(), 5u);
}

// Every country's plans in country order with their slots; the save reads
// back into the same slots and writes the same bytes. A block without a
// slot takes the next one of its country.
TEST_F(BattlePlanCommandsTest, TheSavedBlocksKeepTheSlotsAndReadBackAlike)
{
    // ENG is sent before GER on purpose: the save must list GER first all the same, which shows
    // that the order follows the countries and not the sends.
    CBattlePlanSendCommand english(*MakePlan("ENG", "E2"), 2);
    ASSERT_TRUE(Run(english, 3));
    CBattlePlanSendCommand german(*MakePlan("GER", "G1"), 1);
    ASSERT_TRUE(Run(german, 2));
    const std::string saved = SaveText();
    EXPECT_LT(saved.find("\"G1\""), saved.find("\"E2\"")) << saved;
    EXPECT_NE(saved.find("visibility=yes"), std::string::npos) << saved;
    EXPECT_NE(saved.find("index=2"), std::string::npos) << saved;

    CBattlePlanStore read;
    // GER already holds slot 1 when this block is read last, so the next free place after it is
    // slot 2, which the checks below expect.
    const std::string withoutSlot = "battle_plan={\n" + Text(*MakePlan("GER", "next")) + "}\n";
    const std::unique_ptr<CReader> reader = MakeCommandReader(saved + withoutSlot, CStream::TYPE_TEXT, "save");
    while (reader->NextMember())
    {
        ASSERT_EQ(reader->GetKey(), TOKEN_battle_plan);
        read.ReadBlock(*reader);
    }
    EXPECT_EQ(reader->GetErrorCount(), 0) << reader->GetErrorText();
    ASSERT_NE(read.GetPlan(Tag("ENG").GetIndex(), 2), nullptr);
    ASSERT_NE(read.GetPlan(Tag("GER").GetIndex(), 1), nullptr);
    ASSERT_NE(read.GetPlan(Tag("GER").GetIndex(), 2), nullptr);
    EXPECT_EQ(read.GetPlan(Tag("GER").GetIndex(), 2)->GetTitle(), "next");
    // Takes out the extra plan again, so that the store holds what was saved. The emptied slot
    // must write no block, or the final comparison with the saved bytes would fail.
    read.Remove(Tag("GER").GetIndex(), 2);
    CByteBuffer buffer;
    {
        CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
        read.Write(writer);
        writer.Close();
    }
    EXPECT_EQ(std::string(buffer.GetBytes().begin(), buffer.GetBytes().end()), saved);
}
