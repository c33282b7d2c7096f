#include "application/in_game_screen.h"

#include "ai/ai_script_context.h"
#include "application/in_game_idler.h"
#include "application/orv_gui.h"
#include "application/orv_minimap.h"
#include "commands/chat_buffer.h"
#include "console/console.h"
#include "gamestate/current_game_state.h"
#include "graphics/2d_object.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/text_buffer.h"
#include "gui/window.h"
#include "rules/game_settings.h"

#include <string>

namespace
{
constexpr const char* MENU_BAR_TYPE = "menubar";

// The console of the game screen that the scripts print into.
CConsole* s_ScriptConsole = nullptr;

void ShowScriptLine(const std::string& line)
{
    if (s_ScriptConsole != nullptr)
        s_ScriptConsole->AddLine(line);
}
constexpr const char* CHAT_LIST_TYPE = "chat_list";
constexpr const char* MENU_TYPE = "menu";
constexpr const char* MULTI_UNIT_PANEL_TYPE = "multi_unitpanel";
constexpr const char* DIPLOMATIC_ICONS_TYPE = "diplomessageicons_window";
constexpr const char* MESSAGE_LOG_WINDOW = "messagelog_window";
constexpr const char* CHAT_WINDOW = "chat_window";
constexpr const char* OPEN_LOG_BUTTON = "OPENbutton";
constexpr const char* CHAT_FONT = "Main_14";

constexpr const char* MAP_MODE_BUTTON_PREFIX = "mapmode_";
constexpr int MAP_MODE_BUTTONS = 16;

constexpr const char* MENU_BUTTONS[][2] = {
    {"menu_panel", "menu_close_button"},  {"menu_panel", "menu_resign_button"},
    {"menu_panel", "menu_quit_button"},   {"menu_panel", "menu_save_button"},
    {"menu_panel", "menu_message_button"}, {"menu_panel", "menu_options_button"},
    {"menu_save", "cancel"},              {"menu_save", "save"},
    {"menu_message_settings", "close"},   {"menu_message_settings", "reset"},
};
constexpr const char* MULTI_UNIT_BUTTONS[] = {
    "mergebutton",       "reinforcebutton",   "reorganizebutton",    "load_multiunit",
    "load_on_air_multiunit", "unmount_multiunit", "disband_multiunit", "highercomm_multiunit",
    "detach_multiunit",  "upgrade_all",
};
constexpr const char* MULTI_UNIT_BOXES[] = {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox"};
constexpr const char* MESSAGE_SETTINGS_BOXES[] = {
    "messagecat_combat", "messagecat_diplomacy", "messagecat_units", "messagecat_provinces",
    "messagecat_events", "messagecat_others",    "messagecat_all",
};

template <class TElement>
void Kill(TElement*& element)
{
    if (element != nullptr)
        element->Kill();
    element = nullptr;
}

CWindow* FindSubWindow(const CWindow* window, const char* name)
{
    return window != nullptr ? window->FindWindow(name) : nullptr;
}

CButtonObserverGlue<CInGameIdler> ClickGlue(CInGameIdler& idler, void (CInGameIdler::*onClick)())
{
    CButtonObserverGlue<CInGameIdler> glue(&idler);
    glue.m_OnClick = onClick;
    return glue;
}

CButtonObserverGlue<CInGameIdler> ButtonGlue(CInGameIdler& idler, void (CInGameIdler::*onClicked)(CButton*))
{
    CButtonObserverGlue<CInGameIdler> glue(&idler);
    glue.m_OnButtonClicked = onClicked;
    return glue;
}

CCheckBoxObserverGlue<CInGameIdler> CheckedGlue(CInGameIdler& idler, void (CInGameIdler::*onChecked)(CCheckBox*))
{
    CCheckBoxObserverGlue<CInGameIdler> glue(&idler);
    glue.m_OnChecked = onChecked;
    return glue;
}

CCheckBoxObserverGlue<CInGameIdler> ChangedGlue(CInGameIdler& idler, void (CInGameIdler::*onChanged)(CCheckBox*))
{
    CCheckBoxObserverGlue<CInGameIdler> glue(&idler);
    glue.m_OnChanged = onChanged;
    return glue;
}
} // namespace

CInGameScreen::CInGameScreen(CInGameIdler& idler, COrvGui& gui)
    : m_Idler(idler), m_Gui(gui), m_GotoGlue(ClickGlue(idler, &CInGameIdler::ToggleGotoBox)),
      m_CapitalGlue(ClickGlue(idler, &CInGameIdler::GoToCapital)),
      m_GoalsGlue(ClickGlue(idler, &CInGameIdler::ToggleGoalsWindow)),
      m_PlansOpenGlue(ClickGlue(idler, &CInGameIdler::TogglePlansWindow)),
      m_PlansToggleGlue(ClickGlue(idler, &CInGameIdler::TogglePlanDisplay)),
      m_ModifiersGlue(ClickGlue(idler, &CInGameIdler::ToggleModifiersWindow)),
      m_MapModeGlue(ButtonGlue(idler, &CInGameIdler::OnMapModeButton)),
      m_ZoomInGlue(ClickGlue(idler, &CInGameIdler::ZoomIn)), m_ZoomOutGlue(ClickGlue(idler, &CInGameIdler::ZoomOut)),
      m_MessageLogGlue(ClickGlue(idler, &CInGameIdler::ToggleMessageLog)),
      m_ChatCloseGlue(ClickGlue(idler, &CInGameIdler::CloseChatWindow)),
      m_ChatAlliesGlue(ClickGlue(idler, &CInGameIdler::ChatToAllies)),
      m_ChatNoneGlue(ClickGlue(idler, &CInGameIdler::ChatToNone)),
      m_ChatEnemiesGlue(ClickGlue(idler, &CInGameIdler::ChatToEnemies)),
      m_ChatAllGlue(ClickGlue(idler, &CInGameIdler::ChatToAll)),
      m_MenuGlue(ButtonGlue(idler, &CInGameIdler::OnMenuButton)),
      m_MultiUnitGlue(ButtonGlue(idler, &CInGameIdler::OnMultiUnitButton)),
      m_MultiUnitCloseGlue(ClickGlue(idler, &CInGameIdler::ClearSelection)),
      m_MultiUnitBoxGlue(ChangedGlue(idler, &CInGameIdler::OnMultiUnitCheckBox)),
      m_CategoryCheckedGlue(CheckedGlue(idler, &CInGameIdler::OnMessageCategoryChecked)),
      m_CategoryUncheckedGlue(&idler)
{
    m_CategoryUncheckedGlue.m_OnChanged = &CInGameIdler::OnMessageCategoryUnchecked;
}

CInGameScreen::~CInGameScreen()
{
    if (s_ScriptConsole == m_Console.get())
    {
        SetScriptConsoleSink(nullptr);
        s_ScriptConsole = nullptr;
    }
    DestroyMenuBarAndChatList();
    DestroyCornerSprites();
    Kill(m_Menu);
    Kill(m_MultiUnitPanel);
    m_UpgradeAllWindow = nullptr;
    m_MultiUnitSlider = nullptr;
    Kill(m_DiplomaticIcons);
}

void CInGameScreen::BuildFirstHalf()
{
    BuildChatBuffer();
    BuildMenuBar();
    BuildChatList();
    if (CWindow* log = GetMessageLogWindow())
        if (CListBox* rows = log->FindListBox("messagelog"))
            rows->SetScrollPosition(1.0f);
    AttachMenuBarButtons();
    BuildMenu();
    BuildMultiUnitPanel();
    BuildCornerSprites();
    AttachLogAndChatButtons();
    if (m_MenuBar != nullptr)
    {
        m_MenuBar->Show();
        m_MenuBar->BringToFront();
    }
    if ((m_DiplomaticIcons = m_Gui.CreateWindow(DIPLOMATIC_ICONS_TYPE)) != nullptr)
        m_DiplomaticIcons->Show();
    if (CButton* open = GetOpenLogButton())
        open->Hide();
    m_Console = std::make_unique<CConsole>(m_Gui, m_Gui.GetRootGroup());
    // The computer's scripts print into this console; their lines reach it
    // on the main thread.
    s_ScriptConsole = m_Console.get();
    SetScriptConsoleSink(ShowScriptLine);
    if (CWindow* chat = GetChatWindow())
        chat->Hide();
    if (CWindow* log = GetMessageLogWindow())
        log->Show();
    // The log is open: the toggle closes it and shows its open button.
    m_Idler.ToggleMessageLog();
}

void CInGameScreen::BuildSecondHalf(std::vector<int>& categoryFilter)
{
    CWindow* settings = FindSubWindow(m_Menu, "menu_message_settings");
    for (const char* name : MESSAGE_SETTINGS_BOXES)
        AttachCheckBox(settings, name, m_CategoryCheckedGlue);
    for (const char* name : MESSAGE_SETTINGS_BOXES)
        AttachCheckBox(settings, name, m_CategoryUncheckedGlue);
    if (m_ChatList != nullptr)
        m_ChatList->SetScrollPosition(0.0f);
    const auto& categories = CSettings::GetInstance().GetCategories();
    categoryFilter.assign(categories.begin(), categories.end());
    categoryFilter.resize(std::size(CATEGORY_BOXES), 1);
    SetCategoryBoxes(categoryFilter);
    m_Idler.RefillMessageLog();
}

void CInGameScreen::Rebuild()
{
    if (m_MenuBar == nullptr)
        return;
    DestroyMenuBarAndChatList();
    BuildMenuBar();
    BuildChatList();
    AttachMenuBarButtons();
    AttachLogAndChatButtons();
    if (m_MenuBar != nullptr)
        m_MenuBar->Show();
    if (CWindow* chat = GetChatWindow())
        chat->Hide();
    DestroyCornerSprites();
    BuildCornerSprites();
}

CWindow* CInGameScreen::GetMessageLogWindow() const
{
    return FindSubWindow(m_MenuBar, MESSAGE_LOG_WINDOW);
}

CWindow* CInGameScreen::GetChatWindow() const
{
    return FindSubWindow(m_MenuBar, CHAT_WINDOW);
}

CButton* CInGameScreen::GetOpenLogButton() const
{
    return m_MenuBar != nullptr ? dynamic_cast<CButton*>(m_MenuBar->FindButton(OPEN_LOG_BUTTON)) : nullptr;
}

void CInGameScreen::ShowHourOnOverlay()
{
    if (m_MinimapOverlay != nullptr)
        m_MinimapOverlay->SetState(CCurrentGameState::Get().GetDate().GetHour());
}

void CInGameScreen::CloseUpgradeAllWindow()
{
    SetUpgradeAllFrame(1);
    if (m_UpgradeAllWindow != nullptr)
        m_UpgradeAllWindow->Hide();
}

void CInGameScreen::SetUpgradeAllFrame(int frame)
{
    if (m_MultiUnitPanel != nullptr)
        if (auto* button = dynamic_cast<CSpriteButton*>(m_MultiUnitPanel->FindButton("upgrade_all"));
            button != nullptr && button->GetSprite() != nullptr)
            button->GetSprite()->SetFrame(static_cast<std::uint16_t>(frame - 1));
}

void CInGameScreen::SwitchButton(const CWindow* window, const char* name, bool on)
{
    auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
    if (button == nullptr)
        return;
    const bool off = button->IsDisabled();
    if (on && off)
        button->Enable();
    else if (!on && !off)
        button->Disable();
}

// The chat keeps one identity on every machine, so that the chat command
// finds it.
void CInGameScreen::BuildChatBuffer()
{
    auto text = std::make_unique<CTextBuffer>(m_Gui.GetClipboard(), FindGuiFont(m_Gui.GetGraphics(), CHAT_FONT));
    m_ChatBuffer = std::make_unique<CChatBuffer>(CChatBuffer::INGAME_ID, std::move(text));
    m_ChatBuffer->SetLogLines(CHAT_LIST_LINES);
}

void CInGameScreen::BuildMenuBar()
{
    if ((m_MenuBar = m_Gui.CreateWindow(MENU_BAR_TYPE)) == nullptr)
        return;
    m_MenuBar->Show();
    m_MenuBar->BringToFront();
}

void CInGameScreen::BuildChatList()
{
    if ((m_ChatList = m_Gui.CreateListBox(CHAT_LIST_TYPE)) != nullptr)
        m_ChatList->Show();
}

void CInGameScreen::AttachMenuBarButtons()
{
    AttachButton(m_MenuBar, "button_goto", m_GotoGlue);
    AttachButton(m_MenuBar, "button_capital", m_CapitalGlue);
    AttachButton(m_MenuBar, "menubar_goals_button", m_GoalsGlue);
    AttachButton(m_MenuBar, "menubar_plans_open", m_PlansOpenGlue);
    AttachButton(m_MenuBar, "menubar_plans_toggle", m_PlansToggleGlue);
    AttachButton(m_MenuBar, "menubar_modifiers_button", m_ModifiersGlue);
    for (int mode = 1; mode <= MAP_MODE_BUTTONS; ++mode)
        AttachButton(m_MenuBar, (MAP_MODE_BUTTON_PREFIX + std::to_string(mode)).c_str(), m_MapModeGlue);
    m_Idler.UpdateMapModeButtons(1);
    AttachButton(m_MenuBar, "map_zoom_in", m_ZoomInGlue);
    AttachButton(m_MenuBar, "map_zoom_out", m_ZoomOutGlue);
}

void CInGameScreen::AttachLogAndChatButtons()
{
    AttachButton(GetMessageLogWindow(), "closebutton", m_MessageLogGlue);
    CWindow* chat = GetChatWindow();
    AttachButton(chat, "closebutton", m_ChatCloseGlue);
    AttachButton(chat, "allies", m_ChatAlliesGlue);
    AttachButton(chat, "none", m_ChatNoneGlue);
    AttachButton(chat, "enemies", m_ChatEnemiesGlue);
    AttachButton(chat, "all", m_ChatAllGlue);
    AttachButton(m_MenuBar, OPEN_LOG_BUTTON, m_MessageLogGlue);
}

void CInGameScreen::BuildMenu()
{
    if ((m_Menu = m_Gui.CreateWindow(MENU_TYPE)) == nullptr)
        return;
    m_Menu->Hide();
    if (CIcon* icon = m_Menu->FindIcon("menu"))
        icon->SetState(1);
    for (const auto& [window, button] : MENU_BUTTONS)
        AttachButton(FindSubWindow(m_Menu, window), button, m_MenuGlue);
}

void CInGameScreen::BuildMultiUnitPanel()
{
    if ((m_MultiUnitPanel = m_Gui.CreateWindow(MULTI_UNIT_PANEL_TYPE)) == nullptr)
        return;
    m_MultiUnitPanel->Hide();
    for (const char* name : MULTI_UNIT_BUTTONS)
        AttachButton(m_MultiUnitPanel, name, m_MultiUnitGlue);
    AttachButton(m_MultiUnitPanel, "close_multiunit", m_MultiUnitCloseGlue);
    for (const char* name : MULTI_UNIT_BOXES)
        AttachCheckBox(m_MultiUnitPanel, name, m_MultiUnitBoxGlue);
    m_UpgradeAllWindow = m_MultiUnitPanel->FindWindow("upgrades_window");
    CloseUpgradeAllWindow();
    if ((m_MultiUnitSlider = m_MultiUnitPanel->FindScrollbar("multiunit_slider")) != nullptr)
        m_MultiUnitSlider->Hide();
}

void CInGameScreen::BuildCornerSprites()
{
    if ((m_MenuBackground = m_Gui.CreateIcon(CInGameIdler::MENU_BACKGROUND_TYPE, 0)) != nullptr)
        m_MenuBackground->Hide();
    if ((m_MinimapBackground = m_Gui.CreateIcon(CInGameIdler::MINIMAP_BACKGROUND_TYPE, 0)) != nullptr)
        m_MinimapBackground->Show();
    if ((m_Minimap = m_Gui.CreateMinimap(CInGameIdler::MINIMAP_TYPE, 0)) != nullptr)
        m_Minimap->Show();
    if ((m_MinimapOverlay = m_Gui.CreateIcon(CInGameIdler::MINIMAP_OVERLAY_TYPE, 0)) != nullptr)
    {
        ShowHourOnOverlay();
        m_MinimapOverlay->Show();
    }
}

void CInGameScreen::DestroyCornerSprites()
{
    Kill(m_MenuBackground);
    Kill(m_MinimapBackground);
    Kill(m_Minimap);
    Kill(m_MinimapOverlay);
}

void CInGameScreen::DestroyMenuBarAndChatList()
{
    if (m_MenuBar != nullptr)
        m_MenuBar->Hide();
    Kill(m_MenuBar);
    if (m_ChatList != nullptr)
        m_ChatList->Hide();
    Kill(m_ChatList);
}

void CInGameScreen::AttachButton(CWindow* window, const char* name, CButtonObserver& glue) const
{
    if (window == nullptr)
        return;
    if (auto* button = dynamic_cast<CButton*>(window->FindButton(name)))
        button->AddObserver(&glue);
}

void CInGameScreen::AttachCheckBox(CWindow* window, const char* name, CCheckBoxObserver& glue) const
{
    if (window == nullptr)
        return;
    if (CCheckBox* box = window->FindCheckBox(name))
        box->AddObserver(&glue);
}

// A box in state 1 hides its category: it is set quietly for a filter of 0
// and cleared quietly otherwise.
void CInGameScreen::SetCategoryBoxes(const std::vector<int>& categoryFilter) const
{
    CWindow* log = GetMessageLogWindow();
    if (log == nullptr)
        return;
    for (std::size_t category = 0; category < std::size(CATEGORY_BOXES); ++category)
        if (CCheckBox* box = log->FindCheckBox(CATEGORY_BOXES[category]))
        {
            if (categoryFilter[category] == 0)
                box->SetCheckedSilently();
            else
                box->ResetSilently();
        }
}
