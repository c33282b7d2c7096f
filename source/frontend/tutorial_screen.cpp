// The tutorial screen: the chapter buttons' start of a tutorial game and
// the way back.

#include "frontend/tutorial_screen.h"

#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "frontend/front_end.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/new_game.h"
#include "gui/button.h"
#include "gui/window.h"
#include "messagehandler/message_handler.h"
#include "net/session.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "script/tutorial_script.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_chapter.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace
{
constexpr std::string_view BUTTON_PREFIX = "tutorial_button_";
constexpr const char* SAVE_SUFFIX = ".kvnr";

// One plain file name ending ".kvnr": a saved game of the tutorial folder
// itself, never one elsewhere.
bool IsTutorialSaveName(const std::string& name)
{
    // The suffix is five characters long and the name must be longer, so ".kvnr" alone is refused
    // while "a.kvnr" passes the length test. The comparison is case-sensitive.
    const std::string_view suffix = SAVE_SUFFIX;
    return CVirtualFileSystem::IsPlainName(name) && name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
} // namespace

// A chapter's start runs in two halves: OnTutorialButton readies the state and posts commands,
// then PrepareLaunch holds the launch until those commands have taken effect. m_PendingChapter and
// m_NewGamePending carry the request from one half to the other.
CTutorialScreen::CTutorialScreen(CWindow& window, CFrontEnd& frontEnd, const std::string& folder)
    : m_FrontEnd(frontEnd), m_Window(window), m_Tutorial(std::make_unique<CTutorial>(nullptr, folder)), m_ChapterGlue(this),
      m_BackGlue(this)
{
    m_ChapterGlue.m_OnButtonClicked = &CTutorialScreen::OnTutorialButton;
    m_BackGlue.m_OnClick = &CTutorialScreen::OnBack;
    BindButtons(true);
}

CTutorialScreen::~CTutorialScreen()
{
    m_Tutorial.reset();
    // The glues are members of this screen while the buttons belong to the window, so the buttons
    // must drop them before the members are destroyed.
    BindButtons(false);
}

void CTutorialScreen::BindButtons(bool bind)
{
    // Number 0 stands for the back button and 1 to 6 for the chapters, hence the inclusive bound.
    // A button the window lacks is skipped.
    for (int number = 0; number <= CHAPTER_BUTTONS; ++number)
    {
        const std::string name = number == 0 ? "back_button" : std::string(BUTTON_PREFIX) + std::to_string(number);
        auto* button = dynamic_cast<CButton*>(m_Window.FindButton(name));
        if (button == nullptr)
            continue;
        CButtonObserverGlue<CTutorialScreen>& glue = number == 0 ? m_BackGlue : m_ChapterGlue;
        if (bind)
            button->AddObserver(&glue);
        else
            button->RemoveObserver(&glue);
    }
}

void CTutorialScreen::Show()
{
    m_Window.Show();
}

void CTutorialScreen::Hide()
{
    m_Window.Hide();
}

int CTutorialScreen::ChapterOfButton(const std::string& name)
{
    // The prefix has 16 characters, so only names of exactly 17 go on: "tutorial_button_3" gives
    // 3, "tutorial_button_7" fails the digit range and "tutorial_button_10" is too long; both give
    // 0.
    if (name.size() != BUTTON_PREFIX.size() + 1 || name.compare(0, BUTTON_PREFIX.size(), BUTTON_PREFIX) != 0)
        return 0;
    const char digit = name.back();
    return digit >= '1' && digit <= '0' + CHAPTER_BUTTONS ? digit - '0' : 0;
}

void CTutorialScreen::OnTutorialButton(CButton* button)
{
    const int number = button != nullptr ? ChapterOfButton(button->GetName()) : 0;
    const CTutorialChapter* chapter = m_Tutorial->GetChapter(number);
    CSession* session = m_FrontEnd.GetSession();
    // Once a launch is requested further clicks are ignored, so the player and country commands
    // are not posted a second time.
    if (chapter == nullptr || session == nullptr || m_FrontEnd.IsLaunchRequested())
        return;
    // The load comes first because it can fail: up to here neither the tutorial marks nor the
    // pending chapter have been touched.
    if (!chapter->GetSaveGame().empty() && !LoadChapterSave(*chapter))
        return;
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetTutorial(true);
    state.SetTutorialNumber(number);
    state.SetLocalTag(chapter->GetCountry());
    CMessageHandler::GetInstance().SetEnabled(false);
    m_NewGamePending = chapter->GetSaveGame().empty();
    // Must be set before PostNewGame, which reads it to mark the chapter again after its reset.
    m_PendingChapter = number;
    if (m_NewGamePending)
        PostNewGame(*chapter);
    // The machine id serves as the player's id in both commands, which ties the country to the
    // player just added.
    const int player = session->GetMachineId();
    session->PostCommand(std::make_unique<CAddPlayer>(PLAYER_NAME, player, true, false));
    session->PostCommand(std::make_unique<CSetCountryControllerCommand>(chapter->GetCountry(), CCountryTag(), player));
    m_FrontEnd.RequestLaunch();
}

// The saved game of the chapter, refused outside the tutorial folder; a
// missing or unreadable one leaves the game as it was and starts nothing.
bool CTutorialScreen::LoadChapterSave(const CTutorialChapter& chapter)
{
    const std::string name = chapter.GetSaveGame();
    if (!IsTutorialSaveName(name))
    {
        LOG(LOG_CATEGORY_ERROR) << "The tutorial's saved game \"" << name
                                << "\" is no file name of the tutorial folder ending .kvnr; nothing starts"
                                << std::endl;
        return false;
    }
    const std::string path = m_Tutorial->GetFolder() + name;
    std::string error = "no such file";
    m_FrontEnd.SetCursor(1);
    // A negative length means there is no file; the load is then skipped and error keeps its first
    // text. No return stands between the two cursor calls, so the cursor is put back on failure
    // too.
    const bool loaded = CVirtualFileSystem::GetFileLength(path) >= 0 && CCurrentGameState::Get().LoadSavedGame(path, error);
    m_FrontEnd.SetCursor(0);
    if (!loaded)
        LOG(LOG_CATEGORY_ERROR) << "Cannot load the tutorial's saved game " << path << ": " << error
                                << "; nothing starts" << std::endl;
    return loaded;
}

// A new game of history at the chapter's date: the reset, then the date by
// a command as a bookmark start posts it.
void CTutorialScreen::PostNewGame(const CTutorialChapter& chapter)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    // Read before the reset, so the comparison below is with the date the game stood at when the
    // button was pressed.
    const COrvDate before = state.GetDate();
    ResetGameState(true);
    // The caller set these marks already, but the reset comes after that, so they are set again.
    state.SetTutorial(true);
    state.SetTutorialNumber(m_PendingChapter);
    state.SetLocalTag(chapter.GetCountry());
    if (!(before == chapter.GetDate()))
        if (CSession* session = m_FrontEnd.GetSession())
            session->PostCommand(std::make_unique<CSetHistoryDate>(chapter.GetDate()));
}

// The launch waits for the player the button posted and, for a new game,
// for its date; a saved game was loaded already.
bool CTutorialScreen::PrepareLaunch()
{
    // No chapter is waiting, so this screen has nothing to hold the launch back for.
    if (m_PendingChapter == 0)
        return true;
    CCurrentGameState& state = CCurrentGameState::Get();
    const std::vector<CHumanPlayer>& players = state.GetHumanPlayers();
    const bool joined = std::any_of(players.begin(), players.end(),
                                    [](const CHumanPlayer& player) { return player.GetName() == PLAYER_NAME; });
    const CTutorialChapter* chapter = m_Tutorial->GetChapter(m_PendingChapter);
    // Returning false keeps the pending chapter, so a later call makes the same tests again.
    if (!joined || chapter == nullptr || (m_NewGamePending && !(state.GetDate() == chapter->GetDate())))
        return false;
    if (m_NewGamePending)
        SetUpNewGame(state.GetScenario());
    m_NewGamePending = false;
    state.SetTutorial(true);
    state.SetTutorialNumber(m_PendingChapter);
    // Clearing the request makes any further call return true at once, so the new game is set up
    // only once.
    m_PendingChapter = 0;
    return true;
}

void CTutorialScreen::OnBack()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetTutorial(false);
    state.SetTutorialNumber(0);
    // Dropping the request here keeps a chapter left behind from holding back or setting up a
    // later launch.
    m_NewGamePending = false;
    m_PendingChapter = 0;
    m_FrontEnd.SetScreen(CSettings::GetInstance().IsSimple() ? CFrontEnd::SCREEN_QUICK_START
                                                             : CFrontEnd::SCREEN_MAIN_MENU);
}
