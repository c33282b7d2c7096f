// The confirmation that holds a command: agreeing posts it once, declining
// or destroying the dialog deletes it unposted, and a dialog holding none
// only closes.

#include "screens/standard_post_confirm.h"

#include "application/orv_gui.h"
#include "application/orv_idler.h"
#include "gui/instant_text_box.h"
#include "net/command.h"
#include "net/session.h"
#include "source/application/test_dialog_types.h"
#include "support/local_session.h"
#include "valkenrathlib/gui/widgets_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace gui_test;

namespace
{
// A command that counts the copies of it still alive.
class CCountedCommand : public CCommand
{
public:
    // The counter lives in the fixture and is held by reference, so every copy raises the same
    // number and the destructor lowers it again. The counter must outlive the last copy.
    explicit CCountedCommand(int& alive) : CCommand(1), m_Alive(alive) { ++m_Alive; }
    ~CCountedCommand() override { --m_Alive; }
    int GetType() const override { return 1; }
    bool IsKeptForSynch() const override { return false; }
    // A clone goes through the counting constructor on the same counter, so a copy made while
    // posting is counted like the command it came from.
    std::unique_ptr<CCommand> Clone(const std::string&) const override
    {
        return std::make_unique<CCountedCommand>(m_Alive);
    }
    bool IsValid() const override { return true; }

private:
    int& m_Alive;
};

// Overrides the idler's update with an empty body, leaving an idler that serves the dialog just as
// the holder of the session.
class CSessionIdler : public COrvIdler
{
public:
    void Update(bool) override {}
};

class StandardPostConfirmTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ReadGui(TEST_DIALOG_TYPES);
        // The idler receives a bare pointer while the fixture keeps ownership, so the session may
        // be dropped just when the idler is no longer used.
        m_Idler.SetSession(m_Session.get());
    }

    std::unique_ptr<CStandardPostConfirm> Make(bool withCommand)
    {
        auto dialog = std::make_unique<CStandardPostConfirm>(
            m_Idler, *m_Gui, "DefaultConfirm", "Cancel?", "The construction is lost.",
            withCommand ? std::make_unique<CCountedCommand>(m_Alive) : nullptr);
        Frame();
        Frame();
        return dialog;
    }

    std::unique_ptr<CSession> m_Session = MakeLocalSession();
    CSessionIdler m_Idler;
    int m_Alive = 0;
};
} // namespace

TEST_F(StandardPostConfirmTest, AgreeingPostsTheCommandOnceAndDecliningDeletesIt)
{
    {
        auto dialog = Make(true);
        ASSERT_NE(dialog->GetWindow(), nullptr);
        EXPECT_EQ(dialog->GetWindow()->FindInstantTextBox("Title")->GetShownText(), "Cancel?");
        ClickAt(*dialog->GetWindow()->GetAgreeButton());
        // False from Update reports that the dialog has been answered; an unanswered one returns
        // true, as the third block below shows.
        EXPECT_FALSE(dialog->Update());
        EXPECT_FALSE(dialog->HoldsCommand());
        EXPECT_EQ(m_Session->GetPostedCommandCount(), 1u);
        // A second agreement posts nothing more.
        dialog->Agree();
        EXPECT_EQ(m_Session->GetPostedCommandCount(), 1u);
    }
    {
        auto dialog = Make(true);
        ClickAt(*dialog->GetWindow()->GetDeclineButton());
        EXPECT_FALSE(dialog->Update());
        // Declining leaves the command in the dialog, so its deletion falls to the dialog's
        // destructor at the end of this block.
        EXPECT_TRUE(dialog->HoldsCommand());
    }
    {
        // Closed without an answer: the command goes with the dialog.
        auto dialog = Make(true);
        EXPECT_TRUE(dialog->Update());
    }
    EXPECT_EQ(m_Session->GetPostedCommandCount(), 1u);
    {
        auto dialog = Make(false);
        ClickAt(*dialog->GetWindow()->GetAgreeButton());
        EXPECT_FALSE(dialog->Update());
    }
    EXPECT_EQ(m_Session->GetPostedCommandCount(), 1u);
    // The posted command may still live in the session, so the session goes first. Zero then
    // accounts for the agreed, the declined and the unanswered command together.
    m_Session.reset();
    EXPECT_EQ(m_Alive, 0);
}
