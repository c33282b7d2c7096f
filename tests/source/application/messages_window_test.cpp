// The message log and the message settings in a real window on the tiny
// generated world, pressed with the mouse through SDL's queue: the log's
// open button shows its rows, drawn as a golden picture, and a row's click
// centres the map on the message's province; the in-game menu's message
// button opens the settings, drawn as a golden picture, a pause box changes
// its type, and closing writes the player's custom file. Needs a display
// (the CTest entry runs it under Xvfb with Mesa's software renderer) and
// skips without one.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/map_camera.h"
#include "application/message_log.h"
#include "application/message_settings_item.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "support/golden_frame.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"
#include "vfs/file.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class MessagesWindow : public TInGameWindowSuite<MessagesWindow>
{
public:
    static constexpr const char* USER_FOLDER = "messages_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
    }

    void Click(const CGuiObject* element, const char* what) const
    {
        ASSERT_NE(element, nullptr) << what;
        ClickAndMoveAway(element, what);
    }

    void CompareWindow(const CWindow& window, const SGuiPoint& corner, const std::string& name) const
    {
        CompareScreenPiece(KORVANE_MESSAGES_GOLDEN_DIR, name, corner, window.GetSize());
    }

    static CProvince* FirstLandProvince()
    {
        for (CProvince* province : CCurrentGameState::Get().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0)
                return province;
        return nullptr;
    }
};
} // namespace

TEST_F(MessagesWindow, TheLogAndTheMessageSettingsWorkByMouse)
{
    CInGameScreen* screen = m_InGame->GetScreen();
    ASSERT_NE(screen, nullptr);
    CWindow* log = screen->GetMessageLogWindow();
    ASSERT_NE(log, nullptr);
    CProvince* province = FirstLandProvince();
    ASSERT_NE(province, nullptr);
    std::vector<CMessageType*> types;
    CMessageHandler::GetInstance().GetMessageTypes(types);
    ASSERT_GE(types.size(), 3u);
    // Each row's action centres the map on the province, as the game's own
    // place messages do.
    for (std::size_t n = 0; n < 3; ++n)
        m_InGame->AddMessageToLog(std::make_unique<CFunctionMessage<CPlayerScreen>>(
            m_InGame, &CPlayerScreen::GoToMessageProvince, CMessage(types[n], CMessage::CTextValues{}, province)));
    RunFrames(1);
    if (log->IsVisible())
        Click(log->FindButton("closebutton"), "the log's close button");
    ASSERT_FALSE(log->IsVisible());
    Click(screen->GetOpenLogButton(), "the log's open button");
    ASSERT_TRUE(log->IsVisible());
    CListBox* rows = log->FindListBox("messagelog");
    ASSERT_NE(rows, nullptr);
    ASSERT_GE(rows->GetRowCount(), 3);
    // Buttons stand at their screen place: the window's corner is the close
    // button's less its place in the window.
    const SGuiPoint close = log->FindButton("closebutton")->GetPosition();
    CompareWindow(*log, {static_cast<std::int16_t>(close.m_X - 394), static_cast<std::int16_t>(close.m_Y - 6)},
                  "message_log");

    // A row's click runs its message: the map centres on the province.
    auto* row = dynamic_cast<CMessageListboxItem*>(rows->GetOptions().back());
    ASSERT_NE(row, nullptr);
    const CMapCamera* camera = m_InGame->GetCamera();
    ASSERT_NE(camera, nullptr);
    const float x = camera->GetTargetX();
    const float z = camera->GetTargetZ();
    Click(row->GetButton(), "the newest row");
    EXPECT_TRUE(camera->GetTargetX() != x || camera->GetTargetZ() != z) << "the map centred on the province";

    // The menu's message button, a pause box, and the close that writes.
    m_InGame->ToggleMenu(true);
    RunFrames(2);
    CWindow* menu = screen->GetMenu();
    ASSERT_NE(menu, nullptr);
    Click(menu->FindWindow("menu_panel")->FindButton("menu_message_button"), "the menu's message button");
    ASSERT_TRUE(m_InGame->IsMessageSettingsOpen());
    CWindow* settings = menu->FindWindow("menu_message_settings");
    CListBox* list = settings->FindListBox("settings");
    ASSERT_NE(list, nullptr);
    const SGuiPoint done = settings->FindButton("close")->GetPosition();
    CompareWindow(*settings, {static_cast<std::int16_t>(done.m_X - 20), static_cast<std::int16_t>(done.m_Y - 346)},
                  "message_settings");
    auto* item = dynamic_cast<CMessageSettingsItem*>(list->GetOptions().front());
    ASSERT_NE(item, nullptr);
    CMessageType& type = item->GetType();
    const bool pause = type.IsPausePopup();
    Click(item->GetWindow()->FindCheckBox(CMessageSettingsItem::PAUSE_BOX), "the first type's pause box");
    EXPECT_NE(type.IsPausePopup(), pause);
    Click(settings->FindButton("close"), "the settings' close button");
    EXPECT_FALSE(m_InGame->IsMessageSettingsOpen());
    EXPECT_TRUE(CFile::Exists("messagetypes_custom.txt"));
    type.SetPausePopup(pause);
    if (m_InGame->IsMenuOpen())
        m_InGame->ToggleMenu(false);
}
