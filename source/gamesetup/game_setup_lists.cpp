// The game setup's start lists: the four tabs, the bookmark rows, the
// scenario and saved-game rows made when their tab opens, the choice of a
// saved game and the revert of a loaded one.

#include "gamesetup/game_setup.h"

#include "application/orv_application.h"
#include "bookmarks/bookmark.h"
#include "commands/setup_commands.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/current_game_state.h"
#include "gamestate/new_game.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "platform/log.h"
#include "rules/scenario.h"
#include "text/localised_text.h"

namespace
{
// ShowOnly hides and shows just the windows named here, so a start list's window missing from this
// array would stay on screen when another tab opens.
constexpr const char* START_WINDOWS[] = {"bookmarks", "cgm_bookmarks", "scenarios", "save_games"};
constexpr const char* TABS[] = {"savedgame_tab", "scenario_tab", "newgame_tab", "cgm_tab"};
} // namespace

// Rebuilds both bookmark lists from the bookmark store. The two list boxes share the name
// "bookmarks_list" and are told apart by their window. Old rows are deleted first, so a repeated
// call leaves no duplicates, and a list the window lacks is skipped.
void CGameSetup::FillBookmarkLists()
{
    CGui* gui = m_FrontEnd.GetGui();
    const CBookmarkList& bookmarks = CBookmarkList::GetInstance();
    const bool client = GetMode() == SETUP_CLIENT;
    const std::pair<const char*, CBookmarkList::EHalf> halves[] = {{"bookmarks", CBookmarkList::HALF_NORMAL},
                                                                    {"cgm_bookmarks", CBookmarkList::HALF_STAGED_SETUP}};
    for (const auto& [window, half] : halves)
    {
        CListBox* list = FindList(window, "bookmarks_list");
        if (list == nullptr)
            continue;
        list->DeleteAllRows();
        for (const CBookmark& bookmark : bookmarks.GetBookmarks(half))
        {
            auto* row = new CBookmarkEntry(gui, m_FrontEnd.GetObjectGroup(), bookmark, *this,
                                           half == CBookmarkList::HALF_STAGED_SETUP);
            // On a client the rows are still listed, so the player sees the starts, but they are
            // disabled.
            if (client)
                row->Disable();
            list->AddRow(row, true);
            row->Hide();
        }
    }
}

void CGameSetup::ShowCurrentStartList()
{
    OnNewGameTab();
}

// Gives the current tab frame 2 and the others frame 1: with "cgm_tab", that tab gets 2 and the
// other three get 1. The string_view makes the comparison go by text; two plain char pointers
// would compare addresses.
void CGameSetup::SetTabFrames(const char* current)
{
    if (m_Window == nullptr)
        return;
    for (const char* tab : TABS)
        SetElementFrame(FindPressable(m_Window, tab), std::string_view(tab) == current ? 2 : 1);
}

// Null matches no name and so hides all the start windows, which the tabs use while they refill a
// list.
void CGameSetup::ShowOnly(const char* shown)
{
    for (const char* name : START_WINDOWS)
        if (CWindow* window = FindSubWindow(name))
        {
            if (shown != nullptr && std::string_view(name) == shown)
                window->Show();
            else
                window->Hide();
        }
}

// Reverts a loaded saved game when the player turns to another kind of start. The reset is a
// posted command, so callers must not count on the state being fresh when this returns.
void CGameSetup::PostResetWhenLoaded()
{
    if (CCurrentGameState::Get().IsLoadedGame())
        Post(std::make_unique<CResetGame>(false));
}

// During a pending transfer this does nothing at all, so the frames and the visible list stay as
// they were. ShowCurrentStartList comes through here and is held back too.
void CGameSetup::OnNewGameTab()
{
    if (m_TransferPending)
        return;
    SetTabFrames("newgame_tab");
    ShowOnly("bookmarks");
    PostResetWhenLoaded();
}

void CGameSetup::OnCgmTab()
{
    // Here a pending transfer holds back just the reset; the tab itself still opens.
    if (!m_TransferPending)
        PostResetWhenLoaded();
    SetTabFrames("cgm_tab");
    ShowOnly("cgm_bookmarks");
}

void CGameSetup::OnScenarioTab()
{
    if (!m_TransferPending)
        PostResetWhenLoaded();
    SetTabFrames("scenario_tab");
    ShowOnly(nullptr);
    if (CListBox* list = FindList("scenarios", "bookmarks_list"))
    {
        list->DeleteAllRows();
        for (CScenario* scenario : CScenarioList::GetInstance().GetScenarios())
        {
            auto* row = new CScenarioEntry(m_FrontEnd.GetGui(), m_FrontEnd.GetObjectGroup(), *scenario, *this);
            list->AddRow(row, true);
            row->Hide();
        }
    }
    ShowOnly("scenarios");
}

// Unlike the other tabs this posts no reset, so opening the list leaves a loaded game in place.
void CGameSetup::OnSavedGameTab()
{
    SetTabFrames("savedgame_tab");
    ShowOnly(nullptr);
    if (CListBox* list = FindList("save_games", "save_games_list"))
    {
        list->DeleteAllRows();
        // The saves are listed anew at each opening, so one added since the last time appears.
        for (const std::string& name : ListSavedGames())
        {
            auto* row = new CSavegameItem(m_FrontEnd.GetGui(), m_FrontEnd.GetObjectGroup(), name, *this);
            if (CCheckBox* box = row->GetCheckBox())
                box->AddObserver(&m_SaveGameGlue);
            list->AddRow(row, true);
        }
    }
    ShowOnly("save_games");
}

// Makes the checked row the single choice. With rows A, B and C and B's box checked, B's file name
// is kept while A and C are deselected and their boxes reset. If no row owns the box, the name
// stays empty and SendSelectedSave still runs.
void CGameSetup::OnSaveGameChecked(CCheckBox* box)
{
    Post(std::make_unique<CClearBookmark>());
    m_SelectedSaveName.clear();
    m_ExpectedSaveChecksum = -1;
    if (CListBox* list = FindList("save_games", "save_games_list"))
        for (CStandardlistboxItem* option : list->GetOptions())
        {
            auto* row = dynamic_cast<CSavegameItem*>(option);
            if (row == nullptr)
                continue;
            CCheckBox* rowBox = row->GetCheckBox();
            if (rowBox != nullptr && rowBox == box)
            {
                m_SelectedSaveName = row->GetFileName();
                row->SetSelected(true);
                continue;
            }
            row->SetSelected(false);
            // A reset that notified m_SaveGameGlue would re-enter this method for the other rows
            // and replace the choice just made.
            if (rowBox != nullptr)
                rowBox->ResetSilently();
        }
    SendSelectedSave();
}

// Carries out the reset command; the date is not used. The game state is reset before the map
// refresh, which has to see the new state, and the choice of save returns to none: an empty name
// and checksum -1.
void CGameSetup::ResetGame(bool clear, const COrvDate&)
{
    m_FrontEnd.SetCursor(CURSOR_BUSY);
    ResetGameState(clear);
    m_FrontEnd.SetCursor(CURSOR_NORMAL);
    ReleaseSaveTransfers();
    m_SavedGameStart = false;
    m_SaveHolders.Clear();
    m_SelectedSaveName.clear();
    m_ExpectedSaveChecksum = -1;
    RefreshMapForNewState();
    AddChatLine(GetLocalisedText("REVERT_SAVE_CAL"));
}
