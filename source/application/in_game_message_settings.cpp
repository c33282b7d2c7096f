// The in-game menu's message settings: the list of message types with their
// four boxes, filtered by the seven category boxes, the reset to the base
// file's settings and the close that writes the player's custom file. The
// settings are this player's, not the game's: nothing is posted.

#include "application/in_game_idler.h"

#include "application/in_game_menu.h"
#include "application/in_game_screen.h"
#include "application/message_settings_item.h"
#include "application/message_setting_window.h"
#include "stagedsetup/staged_setup_manager.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"

#include <array>
#include <string_view>
#include <vector>

namespace
{
// The filter boxes in the order of the categories, "messagecat_all" last.
constexpr std::array<const char*, 7> SETTINGS_CATEGORY_BOXES = {
    "messagecat_combat", "messagecat_diplomacy", "messagecat_units", "messagecat_provinces",
    "messagecat_events", "messagecat_others",    "messagecat_all"};
constexpr int ALL_CATEGORIES = 6;

CWindow* SettingsWindow(const CInGameScreen* screen)
{
    const CWindow* menu = screen != nullptr ? screen->GetMenu() : nullptr;
    return menu != nullptr ? menu->FindWindow(CInGameMenu::MESSAGE_SETTINGS) : nullptr;
}

int CategoryOfBox(const CCheckBox* box)
{
    for (std::size_t index = 0; index < SETTINGS_CATEGORY_BOXES.size(); ++index)
        if (box != nullptr && box->GetName() == SETTINGS_CATEGORY_BOXES[index])
            return static_cast<int>(index);
    return ALL_CATEGORIES;
}
} // namespace

// The list "settings" of the panel: every type of the category (all for 6),
// in the handler's order, each row showing the type's "_SETUP" text.
void FillMessageSettingsList(const CWindow& settings, int category, CGui* gui, C3dObjectGroup* parent)
{
    CListBox* list = settings.FindListBox("settings");
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    std::vector<CMessageType*> types;
    CMessageHandler::GetInstance().GetMessageTypes(types);
    for (CMessageType* type : types)
    {
        if (type == nullptr || (category != ALL_CATEGORIES && type->GetCategory() != category))
            continue;
        auto* row = new CMessageSettingsItem(gui, parent, *type);
        if (row->GetWindow() != nullptr)
            SetElementText(*row->GetWindow(), CMessageSettingsItem::TEXT, MakeMessageSetupText(*type));
        list->AddRow(row, true);
    }
}

bool CInGameIdler::IsMessageSettingsOpen() const
{
    const CWindow* settings = SettingsWindow(m_Screen.get());
    return settings != nullptr && settings->IsVisible() && m_Screen->GetMenu()->IsVisible();
}

void CInGameIdler::OpenMessageSettings()
{
    if (m_Screen == nullptr || m_Screen->GetMenu() == nullptr)
        return;
    m_Screen->GetMenu()->Show();
    m_Screen->GetMenu()->BringToFront();
    ShowMessageSettings();
}

// Every type is listed, whatever the category boxes show.
void CInGameIdler::ShowMessageSettings()
{
    CWindow* settings = SettingsWindow(m_Screen.get());
    if (settings == nullptr || !m_Screen->GetMenu()->IsVisible())
        return;
    FillMessageSettingsList(*settings, ALL_CATEGORIES, m_Gui, m_RootWindow.get());
    if (m_Menu != nullptr)
        m_Menu->ShowOnly(CInGameMenu::MESSAGE_SETTINGS);
    else
        settings->Show();
}

// A settings window's OK changed a type: the open panel's rows show it.
void CInGameIdler::RebuildMessageSettingsMenu()
{
    if (IsMessageSettingsOpen())
        ShowMessageSettings();
}

// The other boxes go quietly; the list shows the box's category.
void CInGameIdler::OnMessageCategoryChecked(CCheckBox* box)
{
    CWindow* settings = SettingsWindow(m_Screen.get());
    if (settings == nullptr || box == nullptr)
        return;
    for (const char* name : SETTINGS_CATEGORY_BOXES)
        if (CCheckBox* other = settings->FindCheckBox(name); other != nullptr && other != box)
            other->ResetSilently();
    FillMessageSettingsList(*settings, CategoryOfBox(box), m_Gui, m_RootWindow.get());
}

// With no box left checked, every type is listed again.
void CInGameIdler::OnMessageCategoryUnchecked(CCheckBox*)
{
    CWindow* settings = SettingsWindow(m_Screen.get());
    if (settings == nullptr)
        return;
    for (const char* name : SETTINGS_CATEGORY_BOXES)
        if (const CCheckBox* box = settings->FindCheckBox(name); box != nullptr && box->IsChecked())
            return;
    if (CCheckBox* all = settings->FindCheckBox("messagecat_all"))
        all->ResetSilently();
    FillMessageSettingsList(*settings, ALL_CATEGORIES, m_Gui, m_RootWindow.get());
}

// The rows are filled again, so that they show the restored settings and a
// later click cannot write the old ones back.
void CInGameIdler::ResetMessageSettings()
{
    CMessageHandler::GetInstance().RestoreBaseMessageTypes();
    CWindow* settings = SettingsWindow(m_Screen.get());
    if (settings == nullptr)
        return;
    int category = ALL_CATEGORIES;
    for (const char* name : SETTINGS_CATEGORY_BOXES)
        if (const CCheckBox* box = settings->FindCheckBox(name); box != nullptr && box->IsChecked())
            category = CategoryOfBox(box);
    FillMessageSettingsList(*settings, category, m_Gui, m_RootWindow.get());
}

void CInGameIdler::CloseMessageSettings()
{
    CMessageHandler::GetInstance().WriteCustomMessageTypes();
    ToggleMenu(CStagedSetupManager::GetInstance().IsActive());
}
