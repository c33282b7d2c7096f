// Dialogs on a recording device: the frame-by-frame life of a dialog (closed
// by its buttons, dropped when no longer valid, hidden while it should not
// show), the description's colour codes, the placement from the screen
// centre, a window without a decline button and the shields.

#include "application/orv_dialog.h"
#include "application/orv_gui.h"
#include "graphics/2d_object.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/sprite_button.h"
#include "persistence/country_tag.h"
#include "valkenrathlib/gui/widgets_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace gui_test;

namespace
{
// "confirm" has every element; "notice" only an agree button and sits up
// and left of the centre; "plainWindow" is no dialog type.
constexpr const char* DIALOG_TYPES = R"(
orvdialogtype = {
    name = "confirm"
    position = { x = 0 y = 0 }
    size = { x = 200 y = 100 }
    background = "bg"
    guiButtonType = { name = "bg" spriteType = "GFX_panel" }
    instantTextBoxType = { name = "Title" font = "test_font" position = { x = 40 y = 4 } maxWidth = 120 maxHeight = 20 }
    instantTextBoxType = { name = "Description" font = "test_font" position = { x = 10 y = 30 } maxWidth = 180 maxHeight = 40 }
    guiButtonType = { name = "AgreeButton" spriteType = "GFX_button" position = { x = 20 y = 76 } }
    guiButtonType = { name = "DeclineButton" spriteType = "GFX_button" position = { x = 160 y = 76 } }
    shieldtype = { name = "LeftShield" spriteType = "GFX_button" position = { x = 4 y = 4 } }
    shieldtype = { name = "RightShield" spriteType = "GFX_button" position = { x = 180 y = 4 } }
}
orvdialogtype = {
    name = "notice"
    position = { x = -50 y = -30 }
    size = { x = 100 y = 60 }
    guiButtonType = { name = "AgreeButton" spriteType = "GFX_button" position = { x = 40 y = 40 } }
}
windowType = { name = "plainWindow" size = { x = 10 y = 10 } }
)";

// A dialog whose validity and wish to be seen the test sets, counting the
// agreements and refusals that reach it.
class CTestDialog : public COrvDialog
{
public:
    using COrvDialog::COrvDialog;

    bool ShouldBeVisible() const override { return m_Visible; }
    bool IsStillValid() const override { return m_Valid; }
    void Agree() override
    {
        ++m_Agreed;
        COrvDialog::Agree();
    }
    void Decline() override
    {
        ++m_Declined;
        COrvDialog::Decline();
    }

    bool m_Visible = true;
    bool m_Valid = true;
    int m_Agreed = 0;
    int m_Declined = 0;
};

class OrvDialogTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        WriteBase("gfx/panel.tga", graphics_test::SolidTga(48, 48, 0xFF406080u));
        ReadSprites("corneredTileSpriteType = { name = \"GFX_panel\" textureFile = \"gfx/panel.tga\" "
                    "size = { x = 48 y = 48 } borderSize = { x = 8 y = 8 } }\n");
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ReadGui(DIALOG_TYPES);
        m_Log.clear();
    }

    std::unique_ptr<CTestDialog> Make(const char* type)
    {
        auto dialog = std::make_unique<CTestDialog>(nullptr, *m_Gui, type);
        // Two frames before input: the manager's first dispatch runs no updates.
        Frame();
        Frame();
        return dialog;
    }

    void Click(const CButton* button) { ClickAt(*button); }
};
} // namespace

// What one frame's update reports after the dialog was answered by a button
// or went invalid; an invalid dialog is dropped without an answer.
TEST_F(OrvDialogTest, UpdateEndsTheDialogOnceAnsweredOrInvalid)
{
    enum EAction { NONE, AGREE, DECLINE };
    const struct
    {
        const char* m_Type;
        EAction m_Action;
        bool m_Valid;
        bool m_Alive;
        int m_Agreed;
        int m_Declined;
    } cases[] = {
        {"confirm", NONE, true, true, 0, 0},      {"confirm", AGREE, true, false, 1, 0},
        {"confirm", DECLINE, true, false, 0, 1},  {"confirm", NONE, false, false, 0, 0},
        {"notice", AGREE, true, false, 1, 0},     {"notice", NONE, true, true, 0, 0},
    };
    for (const auto& c : cases)
    {
        auto dialog = Make(c.m_Type);
        ASSERT_NE(dialog->GetWindow(), nullptr) << c.m_Type;
        if (c.m_Action != NONE)
        {
            CButton* button = c.m_Action == AGREE ? dialog->GetWindow()->GetAgreeButton()
                                                   : dialog->GetWindow()->GetDeclineButton();
            ASSERT_NE(button, nullptr) << c.m_Type << " " << c.m_Action;
            Click(button);
        }
        dialog->m_Valid = c.m_Valid;
        EXPECT_EQ(dialog->Update(), c.m_Alive) << c.m_Type << " " << c.m_Action << " " << c.m_Valid;
        EXPECT_EQ(dialog->m_Agreed, c.m_Agreed) << c.m_Type << " " << c.m_Action;
        EXPECT_EQ(dialog->m_Declined, c.m_Declined) << c.m_Type << " " << c.m_Action;
        dialog.reset();
        Frame();
    }
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(OrvDialogTest, TheDestroyedDialogLeavesItsElementsToTheManager)
{
    auto dialog = Make("notice");
    COrvDialogGui* window = dialog->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetDeclineButton(), nullptr);
    CButton* agree = window->GetAgreeButton();
    ASSERT_NE(agree, nullptr);
    EXPECT_TRUE(dialog->OwnsElement(agree));
    EXPECT_TRUE(dialog->OwnsElement(window));
    EXPECT_FALSE(dialog->OwnsElement(nullptr));
    EXPECT_EQ(agree->GetObserverCount(), 1u);
    // Labels go to the buttons the window has; the missing one is passed over.
    window->SetAgreeText("Fine");
    window->SetDeclineText("Never");
    EXPECT_EQ(dynamic_cast<CLabelledButton*>(agree)->GetLabel(), "Fine");
    dialog.reset();
    EXPECT_TRUE(window->IsKilled());
    EXPECT_TRUE(agree->IsKilled());
    EXPECT_EQ(agree->GetObserverCount(), 0u);
    Frame();
    Frame();
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(OrvDialogTest, ADialogThatShouldNotShowStaysAliveAndHidden)
{
    auto dialog = Make("confirm");
    COrvDialogGui* window = dialog->GetWindow();
    CIcon* shield = window->FindShield("LeftShield");
    ASSERT_NE(shield, nullptr);
    window->HideShields();
    EXPECT_FALSE(shield->IsVisible());

    dialog->m_Visible = false;
    EXPECT_TRUE(dialog->Update());
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(window->GetAgreeButton()->IsVisible());
    dialog->Show();
    EXPECT_FALSE(window->IsVisible());

    // Shown again, the window also shows the shields hidden before.
    dialog->m_Visible = true;
    EXPECT_TRUE(dialog->Update());
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(window->GetAgreeButton()->IsVisible());
    EXPECT_TRUE(shield->IsVisible());
}

TEST_F(OrvDialogTest, TheDescriptionTurnsEveryWhiteCodeBlue)
{
    const struct
    {
        const char* m_Text;
        const char* m_Shown;
    } cases[] = {
        {"plain", "plain"},
        {"\xA7Wone\xA7W two \xA7W", "\xA7" "bone\xA7" "b two \xA7" "b"},
        {"\xA7R red \xA7W\xA7W", "\xA7R red \xA7" "b\xA7" "b"},
        // A code that a replacement leaves behind is found again.
        {"\xA7\xA7WW", "\xA7\xA7" "bW"},
        {"W\xA7", "W\xA7"},
        {"", ""},
    };
    auto dialog = Make("confirm");
    for (const auto& c : cases)
    {
        dialog->SetDescription(c.m_Text);
        EXPECT_EQ(dialog->GetWindow()->FindInstantTextBox("Description")->GetShownText(), c.m_Shown) << c.m_Text;
    }
    dialog->SetTitle("\xA7WTitle");
    EXPECT_EQ(dialog->GetWindow()->FindInstantTextBox("Title")->GetShownText(), "\xA7WTitle");
}

// The corner stands at the screen centre moved by the type's position;
// positions read back with y upwards.
TEST_F(OrvDialogTest, TheTypePositionIsAnOffsetFromTheScreenCentre)
{
    const struct
    {
        const char* m_Type;
        int m_X;
        int m_Y;
    } cases[] = {
        {"confirm", SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2},
        {"notice", SCREEN_WIDTH / 2 - 50, SCREEN_HEIGHT / 2 - 30},
    };
    for (const auto& c : cases)
    {
        auto dialog = Make(c.m_Type);
        const SGuiPoint corner{static_cast<std::int16_t>(c.m_X), static_cast<std::int16_t>(c.m_Y)};
        EXPECT_EQ(dialog->GetPosition(), corner) << c.m_Type;
        // The agree button draws inside the window where it stands.
        const SGuiPoint button = dialog->GetWindow()->GetAgreeButton()->GetPosition();
        Click(dialog->GetWindow()->GetAgreeButton());
        EXPECT_EQ(dialog->m_Agreed, 1) << c.m_Type << " button at " << button.m_X << "," << button.m_Y;
    }
    auto dialog = Make("notice");
    dialog->SetPosition(100, -40);
    EXPECT_EQ(dialog->GetPosition(), (SGuiPoint{100, -40}));
    dialog->SetPosition(70000, 3);
    EXPECT_EQ(dialog->GetPosition(), (SGuiPoint{70000 - 65536, 3}));
}

TEST_F(OrvDialogTest, ShieldsShowTheCountryAndStayAboveTheWindow)
{
    auto dialog = Make("confirm");
    COrvDialogGui* window = dialog->GetWindow();
    auto other = Make("notice");
    CIcon* left = window->FindShield("LeftShield");
    CIcon* right = window->FindShield("RightShield");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    window->HideShields();
    window->SetLeftShield(CCountryTag("ABC", 3));
    EXPECT_TRUE(left->IsVisible());
    EXPECT_FALSE(right->IsVisible());
    EXPECT_EQ(left->GetObjectParameter(), 3);

    // The second dialog lies above the first until a press on the first's
    // background brings it forward, its shields last within it.
    const CGraphicalObject* top = window->GetDrawObject()->GetParent();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetLastChild(), other->GetWindow()->GetDrawObject());
    CSpriteButton* background = window->GetBackground();
    ASSERT_NE(background, nullptr);
    const SGuiPoint corner = window->GetLayoutPosition();
    m_Mouse.m_Position = {corner.m_X + 100, corner.m_Y + 95};
    Frame();
    m_Mouse.m_Left = true;
    std::vector<SInputEvent> press{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT)};
    Frame(press);
    Frame();
    EXPECT_EQ(top->GetLastChild(), window->GetDrawObject());
    EXPECT_EQ(window->GetDrawObject()->GetLastChild(), right->GetDrawingObject());

    dialog.reset();
    EXPECT_TRUE(left->IsKilled());
    EXPECT_TRUE(right->IsKilled());
    EXPECT_TRUE(background->IsKilled());
}

TEST_F(OrvDialogTest, ANameWithoutADialogTypeIsReportedAndTheDialogEnds)
{
    for (const char* name : {"plainWindow", "nowhere"})
    {
        m_Log.clear();
        CTestDialog dialog(nullptr, *m_Gui, name);
        EXPECT_EQ(dialog.GetWindow(), nullptr) << name;
        EXPECT_FALSE(dialog.Update()) << name;
        EXPECT_EQ(ErrorLines().size(), 1u) << name;
        dialog.SetTitle("ignored");
        dialog.BringToFront();
    }
}
