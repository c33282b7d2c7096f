// The game's idler base: its list of updateables, the province refresh queue,
// the mouse tooltip driven by a test clock, and the pass that opens the
// answer dialogs of the proposals waiting for the local player.

#include "application/in_game_idler.h"
#include "application/orv_idler.h"
#include "application/updateable.h"
#include "diplomacy/diplomatic_action.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "platform/clock.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include "support/stepped_clock.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace
{
// An updateable that logs its frames and its deletion, stays for a number
// of frames and may run a step of its own inside Update.
class CLoggingUpdateable : public CUpdateable
{
public:
    CLoggingUpdateable(std::vector<std::string>& log, std::string name, int frames)
        : m_Log(log), m_Name(std::move(name)), m_Frames(frames)
    {
    }
    ~CLoggingUpdateable() override { m_Log.push_back("delete " + m_Name); }

    // Returns true while frames are left: made with 3 it answers true, true, false, and made with
    // 1 it is finished after its first update.
    bool Update() override
    {
        m_Log.push_back("update " + m_Name);
        // The step runs after the object's own log line, so whatever it adds to the idler logs
        // later than its parent.
        if (m_Step)
            m_Step();
        return --m_Frames > 0;
    }
    bool OwnsElement(const CGuiObject* element) const override { return element == m_Element; }
    STooltip GetTooltip(const CGuiObject*) const override
    {
        STooltip tooltip;
        tooltip.m_Texts[0] = m_Name;
        return tooltip;
    }

    std::function<void()> m_Step;
    // Used as an identity only: it is compared and never followed, so a test may point it at any
    // address.
    const CGuiObject* m_Element = nullptr;

private:
    // The destructor writes here too, so the log has to outlive the object. The tests declare the
    // log before the idler that holds the object.
    std::vector<std::string>& m_Log;
    std::string m_Name;
    int m_Frames;
};

// An idler whose mouse, tooltip, viewport and text layout the test sets.
// A laid-out text is 10 pixels a character wide and 20 a line high.
class CTooltipIdler : public COrvIdler
{
public:
    STooltip GetTooltip() const override { return m_Tooltip; }
    SGameViewport GetViewport() const override { return m_Viewport; }

    SMousePoint m_Mouse;
    STooltip m_Tooltip;
    SGameViewport m_Viewport{0, 0, 800, 600};
    // Counts the layouts asked for, which shows whether a frame with an unchanged text was
    // measured again.
    int m_Measured = 0;

protected:
    SMousePoint GetMousePosition() const override { return m_Mouse; }
    STooltipSize MeasureTooltip(const std::string& text) const override
    {
        // The override has to be const, so the count is raised through a cast. That is defined
        // behaviour here because the fixture's idler is not a const object.
        ++const_cast<CTooltipIdler*>(this)->m_Measured;
        int lines = 1;
        int width = 0;
        int line = 0;
        for (char c : text)
        {
            if (c == '\n')
            {
                ++lines;
                line = 0;
                continue;
            }
            // The widest line sets the width: "ab\nabcd" measures 40 by 40, since the line break
            // restarts the column count and takes no width itself.
            width = std::max(width, 10 * ++line);
        }
        return STooltipSize{width, 20 * lines};
    }
};

// Packs a position the way the tooltip's number carries it, with x in the low 16 bits and y in the
// high 16: (100, 100) becomes 0x00640064.
int PackPosition(int x, int y)
{
    // The mask keeps a negative x out of y's half: -30 is 0xFFFFFFE2 and only 0xFFE2 may stay. The
    // shifts are done unsigned so that a negative y is well defined; (-30, -10) gives 0xFFF6FFE2.
    return static_cast<int>((static_cast<std::uint32_t>(y) << 16) | (static_cast<std::uint32_t>(x) & 0xFFFFu));
}

TEST(OrvIdlerUpdateables, UpdatesInOrderAndDeletesFinishedOnesThatFrameInListOrder)
{
    std::vector<std::string> log;
    COrvIdler idler;
    idler.AddUpdateable(new CLoggingUpdateable(log, "a", 1));
    idler.AddUpdateable(new CLoggingUpdateable(log, "b", 3));
    idler.AddUpdateable(new CLoggingUpdateable(log, "c", 1));

    idler.Update(true);
    // Both deletions come after the last update, so an object finishing early in the pass is still
    // there while the later ones run.
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b", "update c", "delete a", "delete c"}));
    ASSERT_EQ(idler.GetUpdateables().size(), 1u);

    log.clear();
    idler.Update(true);
    EXPECT_EQ(log, (std::vector<std::string>{"update b"}));
}

TEST(OrvIdlerUpdateables, AnObjectAddedDuringUpdateIsUpdatedInTheSameFrame)
{
    std::vector<std::string> log;
    COrvIdler idler;
    auto* parent = new CLoggingUpdateable(log, "parent", 5);
    // The step runs in each of the parent's updates; the size check lets it add a child only while
    // the parent is alone in the list.
    parent->m_Step = [&] {
        if (idler.GetUpdateables().size() == 1)
            idler.AddUpdateable(new CLoggingUpdateable(log, "child", 1));
    };
    idler.AddUpdateable(parent);

    idler.Update(true);
    // The list grows from one to two in the middle of the pass. The child has a single frame, so
    // it is updated and deleted before the pass ends, while the parent has four frames left.
    EXPECT_EQ(log, (std::vector<std::string>{"update parent", "update child", "delete child"}));
    EXPECT_EQ(idler.GetUpdateables().size(), 1u);
}

TEST(OrvIdlerUpdateables, AddingAHeldObjectAgainKeepsOneNodeAndDeletesItOnce)
{
    std::vector<std::string> log;
    COrvIdler idler;
    auto* dialog = new CLoggingUpdateable(log, "dialog", 1);
    SUpdateableNode* first = idler.AddUpdateable(dialog);
    // The same node comes back. A second node for this pointer would update the dialog twice and
    // delete it twice.
    EXPECT_EQ(idler.AddUpdateable(dialog), first);
    EXPECT_EQ(idler.GetUpdateables().size(), 1u);

    idler.Update(true);
    EXPECT_EQ(log, (std::vector<std::string>{"update dialog", "delete dialog"}));
    EXPECT_TRUE(idler.GetUpdateables().empty());
}

TEST(OrvIdlerUpdateables, LeaveAndTheDestructorDeleteWhatIsHeld)
{
    std::vector<std::string> log;
    {
        COrvIdler idler;
        idler.Enter();
        idler.AddUpdateable(new CLoggingUpdateable(log, "a", 5));
        idler.AddUpdateable(new CLoggingUpdateable(log, "b", 5));
        idler.Leave();
        // No update ran between Enter and Leave, so the deletions are the only entries, in the
        // order the objects were added.
        EXPECT_EQ(log, (std::vector<std::string>{"delete a", "delete b"}));
        EXPECT_TRUE(idler.GetUpdateables().empty());

        // Added after Leave: nothing updates it before the idler goes.
        idler.AddUpdateable(new CLoggingUpdateable(log, "late", 5));
    }
    EXPECT_EQ(log.back(), "delete late");
    // Two deletions from Leave and one from the destructor: what Leave deleted is not deleted
    // again.
    EXPECT_EQ(log.size(), 3u);
}

TEST(OrvIdlerUpdateables, AnIdlerNeverEnteredIsDestroyedCleanly)
{
    std::vector<std::string> log;
    {
        // Covers destruction with an empty list and without Enter or Leave.
        COrvIdler empty;
    }
    {
        COrvIdler idler;
        idler.AddUpdateable(new CLoggingUpdateable(log, "held", 5));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"delete held"}));
}

TEST(OrvIdlerUpdateables, TheTooltipComesFromTheFirstOwnerOfTheElement)
{
    std::vector<std::string> log;
    // Supplies three distinct addresses to stand for interface objects. They are only compared,
    // never read as a CGuiObject.
    const int elements[3] = {};
    const auto* element = reinterpret_cast<const CGuiObject*>(&elements[0]);
    const auto* unowned = reinterpret_cast<const CGuiObject*>(&elements[1]);
    COrvIdler idler;
    auto* other = new CLoggingUpdateable(log, "other", 5);
    other->m_Element = reinterpret_cast<const CGuiObject*>(&elements[2]);
    idler.AddUpdateable(other);
    for (const char* name : {"first", "second"})
    {
        auto* owner = new CLoggingUpdateable(log, name, 5);
        owner->m_Element = element;
        idler.AddUpdateable(owner);
    }
    // The object added first owns another element and is passed over; of the two that own this
    // one, the earlier in the list answers.
    EXPECT_EQ(idler.GetUpdateableTooltip(element).m_Texts[0], "first");

    // An element nobody owns yields a default tooltip, whose flag is true rather than false.
    const STooltip none = idler.GetUpdateableTooltip(unowned);
    EXPECT_EQ(none.m_Texts[0], "");
    EXPECT_EQ(none.m_Number, 0);
    EXPECT_TRUE(none.m_Flag);
}

TEST(OrvIdlerRefreshQueue, QueuesPositiveIdsUpToTheCapacityAndPutsEverythingFirst)
{
    COrvIdler idler;
    // Zero and negative ids are dropped without a trace, which keeps them from using up places in
    // the queue.
    idler.RequestProvinceRefresh(0, 0);
    idler.RequestProvinceRefresh(-5, 0);
    EXPECT_TRUE(idler.GetRefreshQueue().empty());

    for (int id = 1; id <= COrvIdler::MAX_QUEUED_REFRESHES; ++id)
        idler.RequestProvinceRefresh(id, 0);
    EXPECT_EQ(idler.GetRefreshFlags(), 0u);

    // The queue is full, so id 500 is dropped and the last entry stays as it was. Its flag is
    // still merged, because the flags belong to the queue as a whole and not to one id.
    idler.RequestProvinceRefresh(500, COrvIdler::REFRESH_OWNER);
    EXPECT_EQ(idler.GetRefreshQueue().size(), static_cast<std::size_t>(COrvIdler::MAX_QUEUED_REFRESHES));
    EXPECT_EQ(idler.GetRefreshQueue().back(), COrvIdler::MAX_QUEUED_REFRESHES);
    EXPECT_EQ(idler.GetRefreshFlags(), COrvIdler::REFRESH_OWNER);

    // The request for everything is let in past the capacity and goes to the front, hence one
    // entry more than the maximum. Asking a second time adds no second entry, and passing no flags
    // clears none.
    idler.RequestProvinceRefresh(COrvIdler::REFRESH_ALL, COrvIdler::REFRESH_DISPLAY_STATE);
    idler.RequestProvinceRefresh(COrvIdler::REFRESH_ALL, 0);
    EXPECT_EQ(idler.GetRefreshQueue().front(), COrvIdler::REFRESH_ALL);
    EXPECT_EQ(idler.GetRefreshQueue()[1], 1);
    EXPECT_EQ(idler.GetRefreshQueue().size(), static_cast<std::size_t>(COrvIdler::MAX_QUEUED_REFRESHES) + 1);
    EXPECT_EQ(idler.GetRefreshFlags(), COrvIdler::REFRESH_OWNER | COrvIdler::REFRESH_DISPLAY_STATE);

    idler.ClearProvinceRefreshes();
    EXPECT_TRUE(idler.GetRefreshQueue().empty());
    EXPECT_EQ(idler.GetRefreshFlags(), 0u);
}

TEST(OrvIdlerRefreshQueue, TheInGameViewQueuesAProvinceDrawnAgainWithTheDisplayStateBit)
{
    CInGameIdler idler;
    CProvince province(12);
    // The caller gives no flags here; the display state bit is added by the in-game view.
    idler.RefreshProvinceOnMap(province);
    EXPECT_EQ(idler.GetRefreshQueue(), (std::deque<int>{12}));
    EXPECT_EQ(idler.GetRefreshFlags(), COrvIdler::REFRESH_DISPLAY_STATE);
}

class OrvIdlerTooltip : public ::testing::Test
{
protected:
    void SetUp() override { m_Idler.SetTimer(&m_Clock); }
    // One frame at the time given, with the mouse where given.
    const STooltipBox& Frame(double seconds, int x = 0, int y = 0)
    {
        // Time and mouse have to be set before the update, which takes both as the state of this
        // frame.
        m_Clock.m_Seconds = seconds;
        m_Idler.m_Mouse = SMousePoint{x, y};
        m_Idler.UpdateTooltip();
        // This refers to the idler's own box and is no copy, so a result kept from one frame
        // changes with the next.
        return m_Idler.GetTooltipBox();
    }

    // Declared before the idler, so it is destroyed after it and the timer pointer stays valid for
    // the idler's whole life.
    CSteppedClock m_Clock;
    CTooltipIdler m_Idler;
};

TEST_F(OrvIdlerTooltip, TheFurtherTextsShowOnlyAfterTheMouseRestsMoreThanASecond)
{
    m_Idler.m_Tooltip.m_Texts[0] = "Berlin";
    m_Idler.m_Tooltip.m_Texts[1] = "Capital";
    Frame(10.0, 5, 5);
    EXPECT_EQ(m_Idler.GetTooltipBox().m_Text, "Berlin");
    EXPECT_TRUE(m_Idler.GetTooltipBox().m_Shown);
    // Exactly one second of rest is not enough; the further text comes at 11.1.
    EXPECT_EQ(Frame(11.0, 5, 5).m_Text, "Berlin");
    EXPECT_EQ(Frame(11.1, 5, 5).m_Text, "Berlin\n--------------\nCapital");
    // A move of one pixel starts the rest anew at 11.2, so the full text is due again only after
    // 12.2, and the frame at 12.3 has it.
    EXPECT_EQ(Frame(11.2, 6, 5).m_Text, "Berlin");
    EXPECT_EQ(Frame(12.3, 6, 5).m_Text, "Berlin\n--------------\nCapital");
}

TEST_F(OrvIdlerTooltip, ComposesTheRestedTexts)
{
    struct SCase
    {
        const char* m_Texts[3];
        const char* m_Expected;
    };
    // The second text brings a rule before it even when the first is blank, while the key text
    // gets one only when something stands above it. Blanks and line ends around a text are
    // trimmed.
    const SCase cases[] = {
        {{"a", "", "key"}, "a\n--------------\nkey"},
        {{"", "", "key"}, "key"},
        {{"a", "b", "key"}, "a\n--------------\nb\n--------------\nkey"},
        {{"", "b", ""}, "--------------\nb"},
        {{"  a \r\n", "", ""}, "a"},
    };
    double seconds = 100.0;
    for (const SCase& c : cases)
    {
        for (int i = 0; i < 3; ++i)
            m_Idler.m_Tooltip.m_Texts[i] = c.m_Texts[i];
        // The case before ended with the mouse at (2, 2). Going to (1, 1) and back makes it move,
        // so the rest starts at +0.5 and has lasted 1.5 seconds at +2.0.
        Frame(seconds, 1, 1);
        Frame(seconds + 0.5, 2, 2);
        EXPECT_EQ(Frame(seconds + 2.0, 2, 2).m_Text, c.m_Expected) << c.m_Texts[0] << "|" << c.m_Texts[1];
        seconds += 10.0;
    }
}

TEST_F(OrvIdlerTooltip, BlankTextHidesTheBoxAndAnUnchangedTextIsNotLaidOutAgain)
{
    m_Idler.m_Tooltip.m_Texts[0] = "Paris";
    EXPECT_TRUE(Frame(1.0).m_Shown);
    Frame(1.1);
    // The second frame shows the same text, so the measurement of the first is used again.
    EXPECT_EQ(m_Idler.m_Measured, 1);

    // Nothing but white space counts as no text: the box is hidden and its text emptied, not kept
    // from the frame before.
    m_Idler.m_Tooltip.m_Texts[0] = " \t\r\n \n";
    const STooltipBox& box = Frame(1.2);
    EXPECT_FALSE(box.m_Shown);
    EXPECT_EQ(box.m_Text, "");

    // The text shown before the blank one has to bring the box back, even though it was laid out
    // once already.
    m_Idler.m_Tooltip.m_Texts[0] = "Paris";
    EXPECT_TRUE(Frame(1.3).m_Shown);
}

TEST_F(OrvIdlerTooltip, IsPushedInsideTheViewportOnTheRightAndBottomOnly)
{
    // "0123456789" lays out 100 by 20 pixels in an 800 by 600 viewport.
    struct SCase
    {
        int m_X;
        int m_Y;
        bool m_Below;
        int m_ExpectedX;
        int m_ExpectedY;
    };
    // At x 750 the box would end at 850, so it moves to 700; (700, 580) just fits and stays.
    // Without the below flag the box sits its own height higher, 100 giving 80, and is then pushed
    // in: 610 gives 590, which would end at 610, so it becomes 580. Negative places are left
    // alone.
    const SCase cases[] = {
        {100, 100, true, 100, 100}, {750, 100, true, 700, 100},  {100, 590, true, 100, 580},
        {790, 595, true, 700, 580}, {-30, -10, true, -30, -10},  {100, 100, false, 100, 80},
        {100, 610, false, 100, 580}, {700, 580, true, 700, 580},
    };
    m_Idler.m_Tooltip.m_Texts[0] = "0123456789";
    for (const SCase& c : cases)
    {
        m_Idler.m_Tooltip.m_Number = PackPosition(c.m_X, c.m_Y);
        m_Idler.m_Tooltip.m_Flag = c.m_Below;
        // Text and time are the same in each case, so the place has to be worked out every frame
        // and not only when the text changes.
        const STooltipBox& box = Frame(0.0);
        EXPECT_EQ(box.m_X, c.m_ExpectedX) << c.m_X << "," << c.m_Y;
        EXPECT_EQ(box.m_Y, c.m_ExpectedY) << c.m_X << "," << c.m_Y;
    }
}

TEST_F(OrvIdlerTooltip, EnterAndLeaveHideTheBox)
{
    m_Idler.m_Tooltip.m_Texts[0] = "Rome";
    EXPECT_TRUE(Frame(0.0).m_Shown);
    m_Idler.Leave();
    // The tooltip text is still set and no further update has run, so it is Leave itself that
    // hides the box.
    EXPECT_FALSE(m_Idler.GetTooltipBox().m_Shown);
}

// Pending proposals: an offer that counts the dialogs it opens.
int g_OpenedDialogs = 0;

// The token is a template parameter, so one class can pose as an alliance or a trade proposal; the
// idler's hold applies to the trade kind only.
template <int TOKEN>
class TCountingOffer final : public CDiplomaticAction
{
public:
    using CDiplomaticAction::CDiplomaticAction;

    void Execute() override {}
    std::string CanDo() const override { return {}; }
    std::string GetDescription() const override { return {}; }
    bool IsValid() const override { return true; }
    int GetActionType() const override { return TOKEN; }
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 0; }
    bool IsOffer() const override { return true; }
    void OpenDialog() override { ++g_OpenedDialogs; }
    std::string GetCommandKey() const override { return "TESTOFFER"; }
};

// Replaces the two questions the idler asks about the local player with plain fields, so a test
// can block all proposals or just the trade ones between frames.
class CProposalIdler : public COrvIdler
{
public:
    int m_StatusWord = 0;
    bool m_HoldTrade = false;

protected:
    int GetPlayerStatusWord(const CHumanPlayer&) const override { return m_StatusWord; }
    bool HoldsTradeProposals(const CHumanPlayer&) const override { return m_HoldTrade; }
};

class OrvIdlerProposals : public diplomacy_test::CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        // The count is a global and would otherwise carry over from the test before.
        g_OpenedDialogs = 0;
        // Both proposals are addressed to GER, so GER has to be the local player for the idler to
        // open them.
        State().SetLocalTag(Tag("GER"));
        Country("GER").AddIncomingProposal(
            std::make_unique<TCountingOffer<TOKEN_allianceaction>>(Tag("ENG"), Tag("GER")));
        Country("GER").AddIncomingProposal(
            std::make_unique<TCountingOffer<TOKEN_trade_action>>(Tag("SOV"), Tag("GER")));
    }

    CProposalIdler m_Idler;
};

TEST_F(OrvIdlerProposals, EachProposalOpensOnceAndStaysOnRecord)
{
    m_Idler.Update(true);
    EXPECT_EQ(g_OpenedDialogs, 2);
    m_Idler.Update(true);
    EXPECT_EQ(g_OpenedDialogs, 2);
    // Opening does not take a proposal off the country's list, so it is the mark on the proposal
    // itself that keeps the second update from opening it again.
    EXPECT_EQ(Country("GER").GetIncomingProposals().size(), 2u);

    // A copy made from an opened proposal is a new one to this screen.
    EXPECT_FALSE(Country("GER").GetIncomingProposals().front()->Clone()->IsDialogOpened());
}

TEST_F(OrvIdlerProposals, AHeldTradeProposalWaitsUntilItIsReleased)
{
    m_Idler.m_HoldTrade = true;
    m_Idler.Update(true);
    m_Idler.Update(true);
    // Only the alliance offer opens, and just once in two updates; the trade offer is passed over
    // without being marked as opened.
    EXPECT_EQ(g_OpenedDialogs, 1);

    m_Idler.m_HoldTrade = false;
    m_Idler.Update(true);
    // The release adds the trade offer alone, one and one making two.
    EXPECT_EQ(g_OpenedDialogs, 2);
}

TEST_F(OrvIdlerProposals, NothingOpensWhileTheStatusWordIsOne)
{
    m_Idler.m_StatusWord = 1;
    m_Idler.Update(true);
    EXPECT_EQ(g_OpenedDialogs, 0);
    m_Idler.m_StatusWord = 0;
    m_Idler.Update(true);
    // The blocked update left both proposals unmarked, so they open together as soon as the word
    // is zero again.
    EXPECT_EQ(g_OpenedDialogs, 2);
}
} // namespace
