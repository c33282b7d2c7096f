// The keyboard while a popup or the in-game menu is open, on a recording
// device: every key but Return and Escape goes nowhere; Return agrees to the
// popup in front, Escape declines it, else steps the menu back a level; a
// popup takes the focus and gives it back; Return in the save window's name
// box saves.

#include "application/confirmations.h"
#include "application/in_game_idler.h"
#include "application/in_game_menu.h"
#include "application/orv_gui.h"
#include "application/save_game_window.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gui/edit_box.h"
#include "gui/window.h"
#include "input/window_message.h"
#include "test_dialog_types.h"
#include "valkenrathlib/gui/widgets_fixture.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace gui_test;

namespace
{
constexpr const char* DIALOG_KEYS_MENU_TYPES = R"(
windowType = {
    name = "menu"
    size = { x = 300 y = 300 }
    windowType = {
        name = "menu_panel"
        size = { x = 300 y = 300 }
        guiButtonType = { name = "menu_save_button" spriteType = "GFX_button" position = { x = 10 y = 10 } }
    }
    windowType = {
        name = "menu_save"
        size = { x = 300 y = 300 }
        listBoxType = { name = "games" position = { x = 0 y = 0 } size = { x = 200 y = 200 } }
        editBoxType = { name = "game_name" position = { x = 0 y = 210 } size = { x = 200 y = 20 } font = "test_font" }
        guiButtonType = { name = "save" spriteType = "GFX_button" position = { x = 10 y = 240 } }
    }
}
)";

// A confirmation that writes its answers into a log; the shell owns it.
class CAnsweredDialog : public COrvDialog
{
public:
    CAnsweredDialog(COrvIdler* idler, CGui& gui, const std::string& name, std::vector<std::string>& log)
        : COrvDialog(idler, gui, "DefaultConfirm"), m_Name(name), m_Log(log)
    {
    }
    void Agree() override
    {
        m_Log.push_back(m_Name + " agreed");
        COrvDialog::Agree();
    }
    void Decline() override
    {
        m_Log.push_back(m_Name + " declined");
        COrvDialog::Decline();
    }

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

class InGameDialogKeysTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ReadGui(std::string(DIALOG_KEYS_MENU_TYPES) + TEST_DIALOG_TYPES);
        m_User = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(m_User);
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CCurrentGameState::SetInstance(nullptr);
        m_Shell = std::make_unique<CInGameIdler>(m_Graphics.get(), m_Gui.get(), nullptr, false, SConnectRequest());
        m_Window = m_Gui->CreateWindow("menu");
        ASSERT_NE(m_Window, nullptr);
        m_Window->Hide();
        m_Shell->BuildMenu(m_Window, *m_Gui);
        m_NameBox = m_Window->FindWindow(CInGameMenu::SAVE_WINDOW)->FindEditBox("game_name");
        ASSERT_NE(m_NameBox, nullptr);
        if (m_Shell->IsPaused())
            m_Shell->TogglePause();
        // The manager's first dispatch runs no updates, so hands no focus over.
        Frame();
    }
    void TearDown() override
    {
        m_Shell.reset();
        CCurrentGameState::SetInstance(nullptr);
        WidgetsTest::TearDown();
    }

    // The event after the shell's map input took it, in a frame that began
    // after everything the test opened.
    SInputEvent Press(int key, int message)
    {
        m_Shell->RememberOpenDialogs();
        return PressInThisFrame(key, message);
    }
    SInputEvent PressInThisFrame(int key, int message)
    {
        SInputEvent event = KeyEvent(key, message);
        m_Shell->HandleKey(event);
        return event;
    }
    bool IsShown(const char* subWindow) const { return m_Window->FindWindow(subWindow)->IsVisible(); }
    CAnsweredDialog* Open(const std::string& name)
    {
        auto* dialog = new CAnsweredDialog(m_Shell.get(), *m_Gui, name, m_Answers);
        m_Shell->AddUpdateable(dialog);
        return dialog;
    }

    std::filesystem::path m_User;
    std::unique_ptr<CInGameIdler> m_Shell;
    CWindow* m_Window = nullptr;
    CEditBox* m_NameBox = nullptr;
    std::vector<std::string> m_Answers;
};

struct SDialogTestKey
{
    int m_Key;
    int m_Message;
    const char* m_What;
};

// The keys of the map screen, each of which would act on the game.
const SDialogTestKey KEYS_OF_THE_MAP[] = {
    {VK_SPACE, MESSAGE_CHAR, "space"},
    {VK_PAUSE, MESSAGE_KEY_DOWN, "Pause"},
    {'+', MESSAGE_CHAR, "plus"},
    {'-', MESSAGE_CHAR, "minus"},
    {'`', MESSAGE_CHAR, "the grave accent"},
    {'1', MESSAGE_CHAR, "a selection group"},
    {'h', MESSAGE_CHAR, "the hierarchy lines"},
    {VK_HOME, MESSAGE_KEY_DOWN, "Home"},
    {VK_LEFT, MESSAGE_KEY_DOWN, "an arrow"},
    {VK_ESCAPE, MESSAGE_CHAR, "Escape typed"},
};
} // namespace

// The open menu holds the keyboard: none of the map's keys acts, the pause
// it took stays; closed, the same shell pauses on space again.
TEST_F(InGameDialogKeysTest, TheOpenMenuLetsNoKeyReachTheGame)
{
    EXPECT_FALSE(m_Shell->IsKeyboardHeldByDialog());
    m_Shell->ToggleMenu(false);
    ASSERT_TRUE(m_Shell->IsMenuOpen());
    ASSERT_TRUE(m_Shell->IsPaused());
    EXPECT_TRUE(m_Shell->IsKeyboardHeldByDialog());
    for (const SDialogTestKey& key : KEYS_OF_THE_MAP)
    {
        EXPECT_TRUE(Press(key.m_Key, key.m_Message).m_Handled) << key.m_What;
        EXPECT_TRUE(m_Shell->IsPaused()) << key.m_What;
        EXPECT_TRUE(m_Shell->IsMenuOpen()) << key.m_What;
    }

    EXPECT_TRUE(Press(VK_ESCAPE, MESSAGE_KEY_DOWN).m_Handled);
    EXPECT_FALSE(m_Shell->IsMenuOpen());
    EXPECT_FALSE(m_Shell->IsPaused()) << "the menu gave its pause back";
    EXPECT_FALSE(m_Shell->IsKeyboardHeldByDialog());
    Press(VK_SPACE, MESSAGE_CHAR);
    EXPECT_TRUE(m_Shell->IsPaused()) << "without the menu space pauses";
}

// Escape closes what is in front first: the notice of a refused name over the
// save window, then the save window, then the menu. The notice takes the
// name box's focus and gives it back when it goes.
TEST_F(InGameDialogKeysTest, EscapeClosesTheNoticeThenTheSaveWindowThenTheMenu)
{
    m_Shell->ToggleMenu(false);
    m_Shell->OpenSaveWindow();
    Frame();
    ASSERT_EQ(m_Gui->GetFocus(), m_NameBox) << "the save window focuses its name box";
    m_Shell->GetSaveWindow()->SetTypedName("../outside");
    m_Shell->OnSaveButton();
    COrvDialog* notice = m_Shell->FindFrontDialog();
    ASSERT_NE(dynamic_cast<CSaveNotice*>(notice), nullptr);
    EXPECT_EQ(m_Gui->GetFocus(), nullptr) << "the notice holds the keyboard, not the box behind it";

    EXPECT_TRUE(Press(VK_ESCAPE, MESSAGE_KEY_DOWN).m_Handled);
    EXPECT_TRUE(notice->IsClosed());
    EXPECT_TRUE(IsShown(CInGameMenu::SAVE_WINDOW));
    m_Shell->UpdateHousekeeping();
    EXPECT_EQ(m_Shell->FindFrontDialog(), nullptr);
    EXPECT_EQ(m_Gui->GetFocus(), m_NameBox) << "the focus is back in the name box";

    EXPECT_TRUE(Press(VK_ESCAPE, MESSAGE_KEY_DOWN).m_Handled);
    EXPECT_TRUE(m_Shell->IsMenuOpen());
    EXPECT_TRUE(IsShown(CInGameMenu::MAIN_PANEL));
    EXPECT_FALSE(IsShown(CInGameMenu::SAVE_WINDOW));
    EXPECT_FALSE(m_Gui->HasVisibleFocus()) << "the hidden name box let the focus go";
    EXPECT_TRUE(m_Shell->IsPaused());

    EXPECT_TRUE(Press(VK_ESCAPE, MESSAGE_KEY_DOWN).m_Handled);
    EXPECT_FALSE(m_Shell->IsMenuOpen());
    EXPECT_FALSE(m_Shell->IsPaused());
}

// Popups over the map: the newest is in front; Return agrees to it, Escape
// declines it, and keys of the map do nothing while one is open.
TEST_F(InGameDialogKeysTest, ReturnAgreesAndEscapeDeclinesThePopupInFront)
{
    Open("first");
    Open("second");
    m_Shell->RememberOpenDialogs();
    EXPECT_TRUE(m_Shell->IsKeyboardHeldByDialog());
    for (const SDialogTestKey& key : KEYS_OF_THE_MAP)
        EXPECT_TRUE(Press(key.m_Key, key.m_Message).m_Handled) << key.m_What;
    EXPECT_FALSE(m_Shell->IsPaused());
    EXPECT_TRUE(m_Answers.empty());

    Press(VK_RETURN, MESSAGE_CHAR);
    Press(VK_RETURN, MESSAGE_CHAR);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"second agreed", "first agreed"}));
    EXPECT_FALSE(m_Shell->IsKeyboardHeldByDialog());
    m_Shell->UpdateHousekeeping();
    EXPECT_TRUE(m_Shell->GetUpdateables().empty());

    m_Answers.clear();
    Open("third");
    Press(VK_ESCAPE, MESSAGE_CHAR);
    EXPECT_TRUE(m_Answers.empty()) << "Escape typed is not the key going down";
    Press(VK_ESCAPE, MESSAGE_KEY_DOWN);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"third declined"}));
    EXPECT_FALSE(m_Shell->IsPaused());
}

// A popup that opened while the frame ran (a command executed, an hour
// passed) was never seen by the player who pressed the key: the key acts on
// the game, and the popup holds the keyboard from the next frame on.
TEST_F(InGameDialogKeysTest, APopupOpenedDuringTheFrameTakesNoKeyPressedBeforeIt)
{
    m_Shell->RememberOpenDialogs();
    Open("unseen");
    PressInThisFrame(VK_PAUSE, MESSAGE_KEY_DOWN);
    EXPECT_TRUE(m_Shell->IsPaused()) << "the Pause key reached the game";
    PressInThisFrame(VK_RETURN, MESSAGE_CHAR);
    EXPECT_TRUE(m_Answers.empty()) << "Return answered no popup the player had not seen";

    EXPECT_TRUE(Press(VK_PAUSE, MESSAGE_KEY_DOWN).m_Handled);
    EXPECT_TRUE(m_Shell->IsPaused());
    Press(VK_RETURN, MESSAGE_CHAR);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"unseen agreed"}));
}

// A screen opened over standing popups (the menu here) comes in front of
// the map; the popups, which hold the keyboard, come back in front of it in
// the order they opened, so the keys go to a window the player sees.
TEST_F(InGameDialogKeysTest, PopupsStayInFrontOfAScreenOpenedAfterThem)
{
    CAnsweredDialog* first = Open("first");
    CAnsweredDialog* second = Open("second");
    m_Window->Show();
    m_Window->BringToFront();
    const CGraphicalObject& root = m_Graphics->GetBaseRoot();
    ASSERT_EQ(root.GetLastChild(), m_Window->GetDrawObject());

    m_Shell->BringOpenDialogsToFront();
    EXPECT_EQ(root.GetLastChild(), second->GetWindow()->GetDrawObject());
    EXPECT_EQ(root.GetLastChild()->GetPreviousSibling(), first->GetWindow()->GetDrawObject());
    EXPECT_EQ(root.GetLastChild()->GetPreviousSibling()->GetPreviousSibling(), m_Window->GetDrawObject());

    Press(VK_RETURN, MESSAGE_CHAR);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"second agreed"}));
}

// Return typed into the name box saves under the typed name, as the save
// button does.
TEST_F(InGameDialogKeysTest, ReturnInTheNameBoxSaves)
{
    m_Shell->ToggleMenu(false);
    m_Shell->OpenSaveWindow();
    Frame();
    m_Shell->GetSaveWindow()->SetTypedName("typed");
    std::vector<SInputEvent> events{KeyEvent(VK_RETURN, MESSAGE_CHAR)};
    Frame(events);
    EXPECT_TRUE(events.empty()) << "the box took Return";
    EXPECT_TRUE(std::filesystem::exists(m_User / "save games" / "typed.kvnr"));
    EXPECT_TRUE(IsShown(CInGameMenu::MAIN_PANEL));
}
