// The setup and session commands.

#include "commands/setup_commands.h"

#include "commands/lobby_interface.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "net/session.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/scenario.h"

#include <utility>

// The start closes the session's lobby on every machine alike: from here
// on only the host hands out countries, until a lobby is reopened.
void CStartGame::Execute()
{
    // A game without a session has no lobby to close and starts all the same.
    if (CSession* session = GetGameSession())
        session->SetLobbyOpen(false);
    CPlayerScreen::GetCurrent().StartGame();
}

void CLobbyStartGame::Execute()
{
    CPlayerScreen::GetCurrent().LobbyStartGame();
}

CSelectScenario::CSelectScenario(std::string scenario) : m_Scenario(std::move(scenario))
{
}

void CSelectScenario::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_scenario, m_Scenario);
}

bool CSelectScenario::ReadMember(CReader& reader, int token)
{
    // The base class gets each token this command does not know, and its answer tells the caller
    // whether the member was recognised. The other commands here follow the same pattern.
    if (token != TOKEN_scenario)
        return CCommand::ReadMember(reader, token);
    reader.ReadString(m_Scenario);
    return true;
}

void CSelectScenario::Execute()
{
    // Only the name travels; each machine looks it up in its own scenario list.
    if (const CScenario* scenario = CScenarioList::GetInstance().FindByName(m_Scenario))
        CPlayerScreen::GetCurrent().SelectScenario(*scenario);
}

CSelectBookmark::CSelectBookmark(const CBookmark& bookmark) : m_Bookmark(bookmark)
{
}

void CSelectBookmark::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    // Unlike a scenario, the bookmark is sent whole, so the receiver needs no look-up by name.
    writer.WriteObjectMember(TOKEN_bookmark, m_Bookmark);
}

bool CSelectBookmark::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_bookmark)
        return CCommand::ReadMember(reader, token);
    // The failure is remembered instead of returned, because the return value only says that the
    // token was known. IsValid refuses the command later by this flag.
    m_BookmarkMalformed = !reader.ReadBlock(m_Bookmark);
    m_Bookmark.MakePlain();
    return true;
}

bool CSelectBookmark::IsValid() const
{
    if (!IsSentByHost() || m_BookmarkMalformed || m_Bookmark.HasReadErrors() || m_Bookmark.WasFolderRefused())
        return false;
    // Without a country database the limit is 0, so only a bookmark that names no country passes.
    const int countries = CCountryDataBase::HasInstance() ? CCountryDataBase::GetInstance().GetCountryCount() : 0;
    // The number of country entries and the size of the country list are each held to the limit:
    // with 100 countries in the database, 100 passes and 101 fails.
    return m_Bookmark.GetCountryEntryCount() <= countries &&
           static_cast<int>(m_Bookmark.GetCountries().size()) <= countries;
}

void CSelectBookmark::Execute()
{
    CPlayerScreen::GetCurrent().SelectBookmark(m_Bookmark);
}

void CClearBookmark::Execute()
{
    CPlayerScreen::GetCurrent().ClearBookmark();
}

CResetGame::CResetGame(bool clear) : m_Clear(clear)
{
}

void CResetGame::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteBool(TOKEN_clear, m_Clear);
}

bool CResetGame::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_clear)
        return CCommand::ReadMember(reader, token);
    reader.ReadBool(m_Clear);
    return true;
}

void CResetGame::Execute()
{
    // Where no lobby interface is found the reset does nothing. The date handed over is a default
    // one, as the command carries only the flag.
    if (CLobbyInterface* setup = CLobbyInterface::Find())
        setup->Reset(m_Clear, COrvDate());
}

CSetGamePlayOptions::CSetGamePlayOptions(std::vector<int> options) : m_Options(std::move(options))
{
}

void CSetGamePlayOptions::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    // The list is stored under the same token that names the command, so a change to that keyword
    // affects both.
    WriteIntVector(writer, TOKEN_setgameplayoptions, m_Options);
}

bool CSetGamePlayOptions::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_setgameplayoptions)
        return CCommand::ReadMember(reader, token);
    ReadIntVector(reader, m_Options);
    return true;
}

bool CSetGamePlayOptions::IsValid() const
{
    constexpr int DIFFICULTY_LEVELS = 5;
    constexpr int ARCADE_VALUES = 2;
    if (!IsSentByHost())
        return false;
    // Each entry is tested only where the list has it, so an empty list is valid. {4, 1} passes,
    // {5} fails on the difficulty and {2, 2} fails on the arcade value.
    if (!m_Options.empty() && (m_Options[0] < 0 || m_Options[0] >= DIFFICULTY_LEVELS))
        return false;
    return m_Options.size() < 2 || (m_Options[1] >= 0 && m_Options[1] < ARCADE_VALUES);
}

void CSetGamePlayOptions::Execute()
{
    // Leaving here also spares the setup a notice about options that did not change.
    if (m_Options.empty())
        return;
    CCurrentGameState::GetInstance().GetGamePlaySettings().SetOptions(m_Options);
    // Told after the settings are stored, so that the setup finds the new values. Outside the
    // setup the options are stored without any notice.
    if (CLobbyInterface* setup = CLobbyInterface::Find())
        setup->OnOptionsChanged();
}

CSetFreeDiplomacy::CSetFreeDiplomacy(bool on) : m_On(on)
{
}

void CSetFreeDiplomacy::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteBool(TOKEN_value, m_On);
}

bool CSetFreeDiplomacy::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_value)
        return CCommand::ReadMember(reader, token);
    reader.ReadBool(m_On);
    return true;
}

void CSetFreeDiplomacy::Execute()
{
    CCurrentGameState::GetInstance().GetGamePlaySettings().SetFreeDiplomacy(m_On);
}

CSetHistoryDate::CSetHistoryDate(const COrvDate& date) : m_Date(date)
{
}

void CSetHistoryDate::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    // The date travels as text and is rebuilt by COrvDate's string constructor, so ToString must
    // keep to a form which that constructor reads back.
    writer.WriteStringMember(TOKEN_date, m_Date.ToString());
}

bool CSetHistoryDate::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_date)
        return CCommand::ReadMember(reader, token);
    std::string text;
    // A failed read keeps the date the command already had, which is the default date for a newly
    // made one.
    if (reader.ReadString(text))
        m_Date = COrvDate(text);
    return true;
}

// The history is moved from the date the world stands at, forward or back,
// before the date changes; the relations and the intelligence then follow
// the world the history left.
void CSetHistoryDate::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    // Needs the old date still in the state: if SetDate ran first, both arguments would be the
    // same date and there would be no span of history to move over.
    CHistoryDataBase::GetInstance().MoveToDate(m_Date, state.GetDate());
    state.SetDate(m_Date);
    state.RefreshIntel();
    state.ChooseVictoryConditions();
}

void CReopenLobby::Execute()
{
    CPlayerScreen& view = CPlayerScreen::GetCurrent();
    CSession* session = GetGameSession();
    // On a machine without authority an open lobby means that an earlier command has already done
    // the work, so a repeat stops here. A machine without a session has no such flag to go by and
    // reopens each time.
    if (session != nullptr && !session->HasAuthority() && session->IsLobbyOpen())
        return;
    view.ReopenLobby();
    // This is the flag the test above reads when the next such command arrives. CStartGame clears
    // it, so the lobby can be reopened again after another start.
    if (session != nullptr)
        session->SetLobbyOpen(true);
}

CAutosave::CAutosave(bool start) : m_Start(start)
{
}

void CAutosave::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteBool(TOKEN_start, m_Start);
}

bool CAutosave::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_start)
        return CCommand::ReadMember(reader, token);
    reader.ReadBool(m_Start);
    return true;
}

void CAutosave::Execute()
{
    CPlayerScreen::GetCurrent().Autosave(m_Start);
}

CSaveLoadedReport::CSaveLoadedReport(bool loaded, std::int32_t checksum) : m_Loaded(loaded), m_Checksum(checksum)
{
}

void CSaveLoadedReport::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    // Both members are written even for a failed load, so the receiver must look at the success
    // flag before it makes anything of the checksum.
    writer.WriteBool(TOKEN_success, m_Loaded);
    writer.WriteInt(TOKEN_checksum, m_Checksum);
}

bool CSaveLoadedReport::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_success: reader.ReadBool(m_Loaded); return true;
    case TOKEN_checksum: reader.ReadInt(m_Checksum); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CSaveLoadedReport::Execute()
{
    // The sender's id says whose report this is, as the command carries no player of its own. A
    // machine without a lobby interface drops the report.
    if (CLobbyInterface* setup = CLobbyInterface::Find())
        setup->OnSaveLoaded(GetSender(), m_Loaded, m_Checksum);
}
