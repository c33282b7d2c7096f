// The keys of the map screen: the pause keys, the console keys, the ten
// selection groups, the speed keys, Home, Alt for theatre editing, the
// hierarchy lines and Escape; the popups and the menu that hold the
// keyboard while they are open; the speed operations and the zoom buttons.
// Keys a focused window or a button's shortcut took never get here
// unconsumed.

#include "application/in_game_idler.h"
#include "application/message_dialog.h"

#include "application/map_camera.h"
#include "application/in_game_screen.h"
#include "application/orv_dialog.h"
#include "commands/clock_commands.h"
#include "console/console.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/selection_groups.h"
#include "input/keyboard.h"
#include "input/window_message.h"
#include "map/map_mode.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/game_settings.h"
#include "screens/goto_box.h"
#include "sound/sound_configurator.h"
#include "unitcommands/expedition_commands.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
constexpr int SECTION_SIGN = 0xA7;
constexpr int GRAVE_ACCENT = 0x60;
constexpr float ZOOM_STEP = 0.2f;

bool IsCharacter(const SInputEvent& event)
{
    return event.m_Message == MESSAGE_CHAR;
}

bool IsEscapeKeyDown(const SInputEvent& event)
{
    return event.m_Key == VK_ESCAPE && event.m_Message == MESSAGE_KEY_DOWN;
}

// Return comes typed (the window procedure queues no key-down for it); with
// Alt held it switches the full screen and answers nothing.
bool IsAnsweringReturn(const SInputEvent& event, const CKeyboard* keyboard)
{
    if (event.m_Key != VK_RETURN || (event.m_Message != MESSAGE_CHAR && event.m_Message != MESSAGE_KEY_DOWN))
        return false;
    return keyboard == nullptr || !keyboard->IsDown(VK_MENU);
}
} // namespace

void CInGameIdler::HandleKey(SInputEvent& event)
{
    if (event.m_Keyboard == 0 || HandleDialogKey(event))
        return;
    HandlePauseKey(event);
    HandleMapKey(event);
    HandleEscape(event);
}

COrvDialog* CInGameIdler::FindFrontDialog() const
{
    return FindFrontDialog(false);
}

COrvDialog* CInGameIdler::FindFrontDialog(bool openAtFrameStart) const
{
    // The list holds the popups in the order they opened: the last one
    // stands in front.
    COrvDialog* front = nullptr;
    for (const SUpdateableNode& node : GetUpdateables())
    {
        auto* dialog = dynamic_cast<COrvDialog*>(node.m_Updateable);
        if (dialog == nullptr || node.m_RemovalPending || dialog->IsClosed() || dialog->GetWindow() == nullptr ||
            !dialog->GetWindow()->IsVisible())
            continue;
        if (!openAtFrameStart || std::find(m_OpenDialogsAtFrameStart.begin(), m_OpenDialogsAtFrameStart.end(),
                                           dialog) != m_OpenDialogsAtFrameStart.end())
            front = dialog;
    }
    return front;
}

void CInGameIdler::RememberOpenDialogs()
{
    m_OpenDialogsAtFrameStart.clear();
    for (const SUpdateableNode& node : GetUpdateables())
        if (const auto* dialog = dynamic_cast<const COrvDialog*>(node.m_Updateable))
            m_OpenDialogsAtFrameStart.push_back(dialog);
}

void CInGameIdler::BringOpenDialogsToFront()
{
    for (const SUpdateableNode& node : GetUpdateables())
    {
        auto* dialog = dynamic_cast<COrvDialog*>(node.m_Updateable);
        if (dialog != nullptr && !node.m_RemovalPending && !dialog->IsClosed())
            dialog->BringToFront();
    }
}

bool CInGameIdler::IsKeyboardHeldByDialog() const
{
    return IsMenuOpen() || FindFrontDialog(true) != nullptr;
}

bool CInGameIdler::HandleDialogKey(SInputEvent& event)
{
    if (event.m_Keyboard == 0 || !IsKeyboardHeldByDialog())
        return false;
    if (event.m_Handled)
        return true;
    COrvDialog* front = FindFrontDialog(true);
    // A popup that leaves the game running leaves it the pause keys too.
    if (const auto* popup = dynamic_cast<const CMessageDialog*>(front);
        popup != nullptr && !IsMenuOpen() && !popup->PausesTheGame() && IsPauseKey(event))
        return false;
    event.m_Handled = true;
    if (IsAnsweringReturn(event, GetKeyboard()))
    {
        if (front != nullptr)
            front->Agree();
    }
    else if (IsEscapeKeyDown(event))
    {
        if (front != nullptr)
            front->Decline();
        else
            CloseMenuLevel(false);
    }
    return true;
}

// Pause, or space typed, toggles the pause of a game of one machine; in a
// multiplayer game only Pause pauses, every machine alike, once the host
// started it (also while the room holds the clock for a machine on its
// way in). A key a window consumed (space typed into an edit box) pauses
// nothing.
bool CInGameIdler::IsPauseKey(const SInputEvent& event)
{
    return (event.m_Key == VK_PAUSE && !IsCharacter(event)) || (event.m_Key == VK_SPACE && IsCharacter(event));
}

void CInGameIdler::HandlePauseKey(const SInputEvent& event)
{
    if (event.m_Handled || event.m_Keyboard == 0)
        return;
    const bool pause = event.m_Key == VK_PAUSE && !IsCharacter(event);
    if (IsPauseKey(event) && !IsMultiplayerGame())
    {
        TogglePause();
        return;
    }
    if (pause && HasGameStarted())
        if (CSession* session = GetSession())
            session->PostCommand(
                std::make_unique<CPauseGame>(CCurrentGameState::Get().GetLocalHumanPlayer().GetName(), false));
}

// The first row that matches acts; a key no row takes is left for the
// camera's arrow keys and the battle plans.
void CInGameIdler::HandleMapKey(SInputEvent& event)
{
    if (event.m_Handled || event.m_Keyboard == 0)
        return;
    const int low = event.m_Key & 0xFF;
    const bool character = IsCharacter(event);
    if ((event.m_Key == VK_UP || event.m_Key == VK_DOWN) && !character && IsConsoleOpen())
        BrowseConsoleHistory(event.m_Key == VK_UP);
    else if (low == SECTION_SIGN || low == GRAVE_ACCENT)
        ToggleConsole();
    else if (low >= '0' && low <= '9')
        RecallSelectionGroup(low - '0');
    else if (low == '+' && MayChangeSpeed())
        IncreaseSpeed();
    else if (low == '-' && MayChangeSpeed())
        DecreaseSpeed();
    else if (event.m_Key == VK_HOME && !character)
        GoToCapital();
    else if (const CUnit* headquarters = event.m_Key == VK_MENU ? FindTheatreToEditWithAlt() : nullptr)
    {
        SetMapModeForObject(headquarters);
        MarkTheatreEditingStartedByAlt();
    }
    else if (event.m_Key == VK_RETURN && character && IsMultiplayerGame())
        OpenChatWindow();
    else if (low == 'h')
    {
        CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
        options.m_RenderHierarchy = !options.m_RenderHierarchy;
    }
}

// Escape closes the open console, else the go-to box, else clears the
// selection, or with nothing selected opens the menu.
void CInGameIdler::HandleEscape(SInputEvent& event)
{
    if (event.m_Handled || event.m_Keyboard == 0 || !IsEscapeKeyDown(event))
        return;
    if (IsConsoleOpen())
        ToggleConsole();
    else if (m_GotoBox != nullptr && m_GotoBox->IsVisible())
        m_GotoBox->Cancel();
    else if (!m_Selection.IsEmpty())
    {
        ClearSelection();
        m_SelectionChanged = true;
    }
    else
        ToggleMenu(false);
    event.m_Handled = true;
}

// The selected theatre headquarters of the player's, when no theatre is
// being edited; null otherwise.
const CUnit* CInGameIdler::FindTheatreToEditWithAlt() const
{
    if (GetMapMode() == MAPMODE_THEATRE_EDIT)
        return nullptr;
    const auto* unit = dynamic_cast<const CUnit*>(GetSelectedObject());
    if (unit == nullptr || unit->GetOwner() != GetPlayerTag() || unit->GetLevel() != LEVEL_THEATRE)
        return nullptr;
    return unit;
}

bool CInGameIdler::MayChangeSpeed() const
{
    if (!IsMultiplayerGame())
        return true;
    const CSession* session = GetSession();
    return session != nullptr && session->HasAuthority();
}

void CInGameIdler::IncreaseSpeed()
{
    if (!MayChangeSpeed())
        return;
    if (CSession* session = GetSession())
        session->PostCommand(std::make_unique<CIncreaseGameSpeedCommand>());
    PlayClickSound();
}

void CInGameIdler::DecreaseSpeed()
{
    if (!MayChangeSpeed())
        return;
    if (CSession* session = GetSession())
        session->PostCommand(std::make_unique<CDecreaseGameSpeedCommand>());
    PlayClickSound();
}

void CInGameIdler::PlayClickSound() const
{
    CSoundConfigurator::PlayUnlessPlaying("click");
}

// With Ctrl the units the panel shows become the group, through a command so
// that every machine and every save holds it; without, the group is
// recalled, and the same digit again centres the map on it.
void CInGameIdler::RecallSelectionGroup(int group)
{
    if (group < 0 || group >= SSelectionGroupBlock::GROUP_COUNT)
        return;
    const CKeyboard* keyboard = GetKeyboard();
    if (keyboard != nullptr && keyboard->IsDown(VK_CONTROL))
    {
        StoreSelectionGroup(group);
        return;
    }
    if (group != m_LastRecalledGroup || !PanelShowsUnits())
    {
        SelectGroup(group);
        return;
    }
    CSelectable* first = GetSelectedObject();
    if (first == nullptr || first->GetSelectableType() > CSelectable::TYPE_AIR)
        return;
    if (auto* unit = dynamic_cast<CUnit*>(first); unit != nullptr && unit->GetLocation() != nullptr)
        CentreOnProvince(*unit->GetLocation());
}

void CInGameIdler::StoreSelectionGroup(int group)
{
    std::vector<CID> ids;
    for (CSelectable* object : m_Selection)
        if (const auto* unit = dynamic_cast<const CUnit*>(object))
            ids.push_back(unit->GetId());
    if (ids.empty())
        return;
    if (CSession* session = GetSession())
        session->PostCommand(std::make_unique<CSelectionGroupCommand>(GetPlayerTag(), ids, group));
}

void CInGameIdler::SelectGroup(int group)
{
    EmptySelectionForReplacement();
    const CCurrentGameState& state = CCurrentGameState::Get();
    const SSelectionGroupBlock* block = state.GetSelectionGroups().GetBlock(GetPlayerTag().GetIndex());
    if (block != nullptr)
        for (const CID& id : block->m_Groups[static_cast<std::size_t>(group)])
        {
            // A unit that is gone is no longer registered.
            auto* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
            if (unit == nullptr || !unit->CanBeSelected())
                continue;
            const CSelectable* first = GetSelectedObject();
            if (first == nullptr || first->GetSelectableType() == unit->GetSelectableType())
                AddToSelection(*unit);
        }
    m_LastRecalledGroup = group;
}

void CInGameIdler::ZoomIn()
{
    PlayClickSound();
    if (CMapCamera* camera = GetCamera())
    {
        const float height = camera->GetHeight();
        camera->SetTargetHeight(std::max(height - ZOOM_STEP * height, camera->GetLowestHeight()));
    }
}

void CInGameIdler::ZoomOut()
{
    PlayClickSound();
    if (CMapCamera* camera = GetCamera())
    {
        const float height = camera->GetHeight();
        camera->SetTargetHeight(std::min(height + ZOOM_STEP * height, camera->GetHighestHeight()));
    }
}

bool CInGameIdler::IsConsoleOpen() const
{
    const CConsole* console = m_Screen != nullptr ? m_Screen->GetConsole() : nullptr;
    return console != nullptr && console->IsOpen();
}

void CInGameIdler::BrowseConsoleHistory(bool older)
{
    CConsole* console = m_Screen != nullptr ? m_Screen->GetConsole() : nullptr;
    if (console == nullptr)
        return;
    if (older)
        console->ShowOlder();
    else
        console->ShowNewer();
}

void CInGameIdler::ToggleConsole()
{
    if (CConsole* console = m_Screen != nullptr ? m_Screen->GetConsole() : nullptr)
        console->Toggle();
}
