// The start lists' rows and the head of a saved game.

#include "gamesetup/start_list_rows.h"

#include "application/startup_utilities.h"
#include "bookmarks/bookmark.h"
#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "country/country.h"
#include "country/country_database.h"
#include "frontend/front_end.h"
#include "gamesetup/game_setup.h"
#include "gamestate/current_game_state.h"
#include "gamestate/session_door.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/fixed_window.h"
#include "gui/sprite_button.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/date_text.h"
#include "rules/game_settings.h"
#include "rules/scenario.h"
#include "vfs/file.h"

#include <algorithm>
#include <memory>

namespace
{
// Builds the rows of the start lists, turns presses on them into commands for the session and
// reads the first members of a saved game. Each row looks up its elements by name in its window
// and tolerates missing ones, then attaches one glue to the picture and another to the row's
// background. Bookmark and scenario rows post a command on a press, and their Refresh compares the
// screen's start with their own to set the frame. A saved-game row reads its file's head while it
// is built, and a press checks its box or, once selected, takes its country.
constexpr const char* SAVED_GAME_EXTENSION = ".kvnr";

// Without a session the command is dropped and destroyed, so a press then has no effect.
void PostCommand(std::unique_ptr<CCommand> command)
{
    if (CSession* session = GetGameSession())
        session->PostCommand(std::move(command));
}

int LocalPlayerId()
{
    const CSession* session = GetGameSession();
    return session != nullptr ? session->GetMachineId() : CHumanPlayer::NO_PLAYER;
}

void ShowIcon(CButton* button, const std::string& sprite)
{
    // An empty sprite name leaves the picture that the window type gave the button.
    if (sprite.empty())
        return;
    if (auto* icon = dynamic_cast<CIcon*>(button))
        icon->ReplaceSprite(sprite);
    else if (auto* labelled = dynamic_cast<CLabelledButton*>(button))
        labelled->ChangeSpriteType(sprite);
}

void ShowCountry(CButton* shield, int index)
{
    if (auto* icon = dynamic_cast<CIcon*>(shield))
        icon->SetCountryIndex(index);
}

} // namespace

CButton* FindPressable(const CWindow* window, const char* name)
{
    if (window == nullptr)
        return nullptr;
    // A plain button of that name wins; the icon is only looked up when there is none.
    if (auto* button = dynamic_cast<CButton*>(window->FindButton(name)))
        return button;
    return window->FindIcon(name);
}

CButton* FindRowBackground(const CWindow* window)
{
    const auto* fixed = dynamic_cast<const CFixedWindow*>(window);
    return fixed != nullptr ? fixed->GetBackground() : nullptr;
}

// A button shows its second frame held down; it is let go only when it
// held, so that the hover and the press of the others stay theirs.
void SetElementFrame(CGuiObject* element, int frame)
{
    if (auto* icon = dynamic_cast<CIcon*>(element))
    {
        // Callers count frames from 1 and the icon's states from 0, so frame 2 becomes state 1.
        icon->SetState(frame - 1);
        return;
    }
    auto* button = dynamic_cast<CButton*>(element);
    const bool held = frame == 2;
    // Rows call this on every refresh, so an unchanged button must be left alone: setting it to
    // idle each time would wipe its hover or press state.
    if (button == nullptr || button->IsDisabled() || held == button->IsStayDown())
        return;
    button->SetStayDown(held);
    button->SetState(held ? CButton::STATE_PRESSED : CButton::STATE_IDLE);
}

// The row keeps references to the bookmark and the screen, so both must outlive it. The glues get
// their handlers before they are attached, and without a window both button pointers stay null,
// which the other methods allow for.
CBookmarkEntry::CBookmarkEntry(CGui* gui, C3dObjectGroup* parent, const CBookmark& bookmark, CGameSetup& screen,
                               bool stagedSetup)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_Bookmark(bookmark), m_Glue(this), m_RowGlue(this),
      m_Screen(screen), m_StagedSetup(stagedSetup)
{
    m_Glue.m_OnClick = &CBookmarkEntry::OnPress;
    m_RowGlue.m_OnPress = &CBookmarkEntry::OnPress;
    if (m_Window == nullptr)
        return;
    if ((m_Button = FindPressable(m_Window, "bookmark")) != nullptr)
    {
        ShowIcon(m_Button, bookmark.GetIcon());
        m_Button->AddObserver(&m_Glue);
    }
    if ((m_Background = FindRowBackground(m_Window)) != nullptr)
        m_Background->AddObserver(&m_RowGlue);
    SetElementText(*m_Window, "title", bookmark.GetName());
    SetElementText(*m_Window, "date", ToLongText(bookmark.GetDate()));
}

// The observers are members of this row, so the buttons must let go of them before the row's
// memory goes.
CBookmarkEntry::~CBookmarkEntry()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    if (m_Background != nullptr)
        m_Background->RemoveObserver(&m_RowGlue);
}

void CBookmarkEntry::OnPress()
{
    // The background is not disabled along with the button, so a press on it still arrives here
    // and has to be turned away.
    if (m_Button != nullptr && m_Button->IsDisabled())
        return;
    PostCommand(std::make_unique<CSelectBookmark>(m_Bookmark));
}

void CBookmarkEntry::Refresh()
{
    // The name alone is not enough: a bookmark of the same name in the other half would light up
    // as well.
    const bool chosen =
        m_Screen.GetStartName() == m_Bookmark.GetName() && m_StagedSetup == m_Screen.IsStagedSetupStart();
    SetElementFrame(m_Button, chosen ? 2 : 1);
}

void CBookmarkEntry::Disable()
{
    if (m_Button != nullptr)
        m_Button->Disable();
}

// Wired like the bookmark's row: the picture reports a click and the background a press, and both
// lead to OnPress. The scenario is held by reference and has to outlive the row.
CScenarioEntry::CScenarioEntry(CGui* gui, C3dObjectGroup* parent, const CScenario& scenario, CGameSetup& screen)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_Scenario(scenario), m_Glue(this), m_RowGlue(this),
      m_Screen(screen)
{
    m_Glue.m_OnClick = &CScenarioEntry::OnPress;
    m_RowGlue.m_OnPress = &CScenarioEntry::OnPress;
    if (m_Window == nullptr)
        return;
    if ((m_Button = FindPressable(m_Window, "bookmark")) != nullptr)
    {
        ShowIcon(m_Button, scenario.GetIcon());
        m_Button->AddObserver(&m_Glue);
    }
    if ((m_Background = FindRowBackground(m_Window)) != nullptr)
        m_Background->AddObserver(&m_RowGlue);
    SetElementText(*m_Window, "title", scenario.GetLocalisedName());
    SetElementText(*m_Window, "date", ToLongText(scenario.GetStartDate()));
}

CScenarioEntry::~CScenarioEntry()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    if (m_Background != nullptr)
        m_Background->RemoveObserver(&m_RowGlue);
}

void CScenarioEntry::OnPress()
{
    // The scenario is posted before any country, so that the country command follows the choice it
    // depends on.
    PostCommand(std::make_unique<CSelectScenario>(m_Scenario.GetName()));
    CCurrentGameState& state = CCurrentGameState::Get();
    const CHumanPlayer& player = state.FindHumanPlayer(LocalPlayerId());
    const CList<CCountryTag>& countries = m_Scenario.GetCountries();
    // Nothing more is needed for a player who holds no country yet, and an empty list has no first
    // country to take.
    if (player.IsNull() || player.GetCountry().GetIndex() == 0 || countries.IsEmpty())
        return;
    // A country the scenario lists is kept. With a list of A and B, a player holding B stays
    // there, while one holding C is moved to A.
    if (std::find(countries.begin(), countries.end(), player.GetCountry()) != countries.end())
        return;
    PostCommand(std::make_unique<CSetCountryControllerCommand>(*countries.begin(), state.GetLocalTag(),
                                                               player.GetId()));
}

void CScenarioEntry::Refresh()
{
    // Compared by address: the row lights up only for the very scenario object it was built from.
    SetElementFrame(m_Button, m_Screen.GetSelectedScenario() == &m_Scenario ? 2 : 1);
}

std::string CutSavedGameTitle(const std::string& fileName)
{
    // The search finds the first match, so "a.kvnr.kvnr" gives "a"; a name without the extension
    // is shown whole.
    const std::size_t at = fileName.find(SAVED_GAME_EXTENSION);
    return at == std::string::npos ? fileName : fileName.substr(0, at);
}

std::string GetSavedGameFolder()
{
    const std::string mod = CSettings::GetInstance().GetModName();
    return mod.empty() ? "save games" : "mod/" + mod + "/save games";
}

std::vector<std::string> ListSavedGames()
{
    std::vector<std::string> names;
    ListFolderFiles(GetSavedGameFolder(), "kvnr", names, true);
    return names;
}

// The date is the first member whatever its key; a scenario member may come
// next, then the player: no more than three members are read.
SSavedGameHead ReadSavedGameHead(const std::string& path)
{
    SSavedGameHead head;
    try
    {
        CReader reader("UNNAMED_SESSION", new CTextLexer(new CFile(CStream::TYPE_TEXT, path, false), true));
        if (!reader.NextMember())
            return head;
        head.m_Date = COrvDate(reader.GetValueText());
        // Set only after the text was turned into a date, so a throw there leaves the flag false
        // and the row shows no date.
        head.m_DateRead = true;
        if (!reader.NextMember())
            return head;
        // Without a scenario member the reader stays on the second member, which is then tested as
        // the player.
        if (reader.GetKey() == TOKEN_scenario)
        {
            head.m_Scenario = std::string(reader.GetValueText());
            if (CScenarioList::GetInstance().FindByName(head.m_Scenario) == nullptr)
            {
                CreateLogStream(CGameSetup::LOG_SOURCE, __LINE__, LOG_CATEGORY_GAME)
                    << "loading scenario that doesnt exist: " << head.m_Scenario << std::endl;
                // An unknown scenario is cleared, not treated as an error, and the reading goes on
                // to the player.
                head.m_Scenario.clear();
            }
            if (!reader.NextMember())
                return head;
        }
        if (reader.GetKey() == TOKEN_player)
            head.m_Player = CCountryTag::FromText(reader.GetValueText());
    }
    catch (const CException& error)
    {
        // Whatever was read before the exception stays in the head that is returned, so a broken
        // file still gets a row.
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The head of " << path << " cannot be read: " << error.GetDescription()
                                           << std::endl;
    }
    catch (const std::exception& error)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The head of " << path << " cannot be read: " << error.what()
                                           << std::endl;
    }
    return head;
}

// The head is read here once per row, so building the list opens every saved game it shows. That
// happens before the window test, so GetHead works for a row without a window too.
CSavegameItem::CSavegameItem(CGui* gui, C3dObjectGroup* parent, std::string fileName, CGameSetup& screen)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_FileName(std::move(fileName)), m_Screen(screen),
      m_Glue(this), m_RowGlue(this)
{
    m_Glue.m_OnClick = &CSavegameItem::OnShield;
    m_RowGlue.m_OnPress = &CSavegameItem::OnRowPressed;
    m_Head = ReadSavedGameHead(GetSavedGameFolder() + "/" + m_FileName);
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, "title", CutSavedGameTitle(m_FileName));
    if (m_Head.m_DateRead)
        SetElementText(*m_Window, "date", ToLongText(m_Head.m_Date));
    m_Shield = FindPressable(m_Window, "shield");
    ShowCountry(m_Shield, m_Head.m_Player.GetIndex());
    // With no player country in the head there is nothing for the shield to pick, so its clicks
    // are not observed.
    if (m_Shield != nullptr && m_Head.m_Player.GetIndex() != 0)
        m_Shield->AddObserver(&m_Glue);
    if ((m_Background = FindRowBackground(m_Window)) != nullptr)
        m_Background->AddObserver(&m_RowGlue);
}

CSavegameItem::~CSavegameItem()
{
    if (m_Shield != nullptr)
        m_Shield->RemoveObserver(&m_Glue);
    if (m_Background != nullptr)
        m_Background->RemoveObserver(&m_RowGlue);
}

void CSavegameItem::OnRowPressed()
{
    CCheckBox* box = GetCheckBox();
    // A checked box stays checked: pressing the same row again neither clears it nor tells the
    // screen twice.
    if (box == nullptr || box->IsChecked())
        return;
    box->Check();
    m_Screen.OnSaveGameChecked(box);
}

CCheckBox* CSavegameItem::GetCheckBox() const
{
    return m_Window != nullptr ? m_Window->FindCheckBox("save_game") : nullptr;
}

void CSavegameItem::Select()
{
    const CCountry* country = m_Head.m_Player.GetCountry();
    // A row that is not selected, or whose country is unknown, falls through to the check box
    // below.
    if (m_RowSelected && country != nullptr)
    {
        // A country without a capital province skips the click and the camera move, but the player
        // can still take it.
        if (CProvince* capital = CCurrentGameState::Get().GetProvince(country->GetCapital()))
        {
            m_Screen.OnCountryClicked(*capital);
            m_Screen.GetFrontEnd().CenterOnProvince(*capital);
        }
        CCurrentGameState& state = CCurrentGameState::Get();
        const CHumanPlayer& player = state.FindHumanPlayer(LocalPlayerId());
        // A player who already holds this country posts nothing, so repeated presses only move the
        // view.
        if (!player.IsNull() && player.GetCountry() != m_Head.m_Player)
            PostCommand(std::make_unique<CSetCountryControllerCommand>(m_Head.m_Player, state.GetLocalTag(),
                                                                       player.GetId()));
        return;
    }
    CCheckBox* box = GetCheckBox();
    if (box == nullptr || box->IsChecked())
        return;
    box->Check();
    m_Screen.OnSaveGameChecked(box);
}
