// The player and controller commands.

#include "commands/player_commands.h"

#include "commands/command_members.h"
#include "commands/lobby_interface.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "net/session.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "stagedsetup/staged_setup_manager.h"
#include "platform/log.h"

#include <utility>

namespace
{
// Moves countries between humans and the computer, and keeps the list of human players that those
// moves rely on. A command with members of its own writes them under keys, and ReadMember takes
// them back one key at a time, leaving unknown keys to CCommand. IsValid judges the sender and the
// values; Execute then changes the shared CCurrentGameState, or the in-game lobby for arrivals and
// departures. A player has to be added before a country can be given to that player, because the
// controller command looks the player up by id and assigns nothing when the id is unknown.
const CSession* GetLocalSession()
{
    return GetGameSession();
}
} // namespace

CSetCountryControllerCommand::CSetCountryControllerCommand(const CCountryTag& country, const CCountryTag& previous,
                                                           int playerId)
    : m_PlayerId(playerId), m_Country(country), m_Previous(previous)
{
}

void CSetCountryControllerCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_machineid, m_PlayerId);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    // The key is left out when there is no previous country. The reading side then never meets
    // TOKEN_other and keeps its default tag, which counts as none.
    if (m_Previous.GetIndex() != 0)
        WriteCountryMember(writer, TOKEN_other, m_Previous);
}

bool CSetCountryControllerCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_machineid: reader.ReadInt(m_PlayerId); return true;
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_other: ReadCountryMember(reader, m_Previous); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CSetCountryControllerCommand::IsValid() const
{
    // The host takes a country from a player who left: no new country.
    if (m_Country.GetIndex() == 0)
        return m_Previous.GetIndex() != 0 && IsSentByHost();
    // The host passes without the checks on lobby, holder and previous country; those bind only a
    // player picking for itself.
    return IsSentByHost() || IsPlayersOwnPick();
}

bool CSetCountryControllerCommand::IsPlayersOwnPick() const
{
    if (GetSender() != m_PlayerId)
        return false;
    const CCurrentGameState& state = CCurrentGameState::GetInstance();
    const CSession* session = GetLocalSession();
    const bool lobbyOpen = session != nullptr && session->IsLobbyOpen();
    // A running game without a session counts as having no open lobby, so the pick is refused
    // there too.
    if (state.IsGameRunning() && !lobbyOpen)
        return false;
    // Stays an empty tag when the player is not listed or holds nothing; a pick that names a
    // previous country then fails the last test.
    CCountryTag held;
    for (const CHumanPlayer& player : state.GetHumanPlayers())
    {
        if (player.GetId() == m_PlayerId)
            held = player.GetCountry();
        else if (player.GetCountry() == m_Country)
            return false;
    }
    // Naming no previous country is accepted even if the player holds one. Naming one is accepted
    // only if it is the player's own: a player holding country 5 may give up 5, but not 7.
    return m_Previous.GetIndex() == 0 || m_Previous == held;
}

// Hands the previous country to the computer unless another human still holds it. The leaving
// player's own entry is skipped, since it still carries the old country at this point.
void CSetCountryControllerCommand::ReleasePreviousCountry(int playerId) const
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    bool heldByOther = false;
    for (const CHumanPlayer& other : state.GetHumanPlayers())
        if (other.GetId() != playerId && other.GetCountry() == m_Previous)
            heldByOther = true;
    // With two humans on one country, the first to leave changes no controller; the computer takes
    // over when the last one goes.
    if (!heldByOther)
    {
        state.SetController(m_Previous.GetIndex(), CCurrentGameState::CONTROLLER_AI);
        state.SetPlayersChanged(true);
        LOG(LOG_CATEGORY_GAME) << "AI will control " << m_Previous.ToString() << std::endl;
    }
    state.QueueProvinceUpdate(CCurrentGameState::ALL_PROVINCES);
}

// Expects a listed player and a real country, both checked by Execute. The primary flag is settled
// before the player's country is set, then the controller, then the lobby interface is told.
void CSetCountryControllerCommand::AssignCountry(CHumanPlayer& player) const
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    bool primaryTaken = false;
    // The player cannot find itself here as the primary holder, because Execute has already
    // cleared its flag.
    for (const CHumanPlayer& other : state.GetHumanPlayers())
        if (other.GetCountry() == m_Country && other.IsPrimaryLocal())
            primaryTaken = true;
    if (!primaryTaken)
    {
        player.SetPrimaryLocal(true);
        LOG(LOG_CATEGORY_GAME) << "Human " << player.GetName() << " set as primary local" << std::endl;
    }
    player.SetCountry(m_Country);

    const CSession* session = GetLocalSession();
    // The player is local when the session's machine id equals the player's id. For player 3,
    // machine 3 records a local human and sets its local tag, while machine 1 records a remote
    // human. Without a session the player counts as remote.
    const bool local = session != nullptr && session->GetMachineId() == player.GetId();
    if (local)
    {
        state.SetController(m_Country.GetIndex(), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
        state.SetLocalTag(m_Country);
        LOG(LOG_CATEGORY_GAME) << "Local player will control " << m_Country.ToString() << std::endl;
    }
    else
    {
        LOG(LOG_CATEGORY_GAME) << "Remote player will control " << m_Country.ToString() << std::endl;
        state.SetController(m_Country.GetIndex(), CCurrentGameState::CONTROLLER_REMOTE_HUMAN);
    }
    state.SetPlayersChanged(true);

    if (session != nullptr && session->IsLobbyOpen())
        state.TurnOffAI(local, m_Country, m_Country.GetIndex());
    // There may be no lobby interface, and then nobody is told.
    if (CLobbyInterface* setup = CLobbyInterface::Find())
        setup->OnPlayerChanged(player);
}

void CSetCountryControllerCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    // The lookup returns a reference, so an unknown id shows as IsNull() and not as a null
    // pointer.
    CHumanPlayer& player = state.FindHumanPlayer(m_PlayerId);
    // The flag belongs to the country being left, so it goes before the new country is examined;
    // AssignCountry sets it again if no one else there has it.
    if (!player.IsNull() && player.IsPrimaryLocal())
    {
        player.SetPrimaryLocal(false);
        LOG(LOG_CATEGORY_GAME) << "Human " << player.GetName() << " unset as primary local" << std::endl;
    }
    // Releasing comes before assigning. If both tags name the same country, the release may set it
    // to the computer, and the assignment then sets it back to a human; the reverse order would
    // leave it with the computer.
    if (m_Previous.GetIndex() != 0)
        ReleasePreviousCountry(player.GetId());
    if (!player.IsNull() && m_Country.GetIndex() != 0)
        AssignCountry(player);
    else if (m_Country.GetIndex() != 0)
        LOG(LOG_CATEGORY_GAME) << "Attempted to assign " << m_Country.ToString() << " to nonextistant human "
                               << m_PlayerId << std::endl;
    CPlayerScreen::GetCurrent().RefreshTopPanel();
    CPlayerScreen::GetCurrent().RequestOutlinerRebuild();
}

// Resets both sides of the link: each controller slot goes to the computer and each human's
// country becomes an empty tag. The humans stay in the list and can be given countries again.
void CClearAllControllersCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    for (int index = 0; index < state.GetControllerCount(); ++index)
        state.SetController(index, CCurrentGameState::CONTROLLER_AI);
    state.SetPlayersChanged(true);
    for (CHumanPlayer& player : state.GetHumanPlayers())
        player.SetCountry(CCountryTag());
}

CAddPlayer::CAddPlayer(std::string name, int playerId, bool add, bool hotJoin)
    : m_Name(std::move(name)), m_PlayerId(playerId), m_Add(add), m_HotJoin(hotJoin)
{
}

void CAddPlayer::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteInt(TOKEN_machineid, m_PlayerId);
    writer.WriteBool(TOKEN_value, m_Add);
    writer.WriteBool(TOKEN_hotjoin, m_HotJoin);
}

bool CAddPlayer::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_machineid: reader.ReadInt(m_PlayerId); return true;
    case TOKEN_value: reader.ReadBool(m_Add); return true;
    case TOKEN_hotjoin: reader.ReadBool(m_HotJoin); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CAddPlayer::IsValid() const
{
    // These checks cover removal as well, so a removal also needs a name. A name of 64 bytes
    // passes, one of 65 does not.
    if (m_Name.empty() || m_Name.size() > MAX_NAME_LENGTH || !IsSentByHostOrPlayer(m_PlayerId))
        return false;
    if (!m_Add)
        return true;
    if (m_PlayerId == CHumanPlayer::NO_PLAYER)
        return false;
    // An entry with the same id is skipped, so a player's own existing entry does not block its
    // name.
    for (const CHumanPlayer& other : CCurrentGameState::GetInstance().GetHumanPlayers())
        if (other.GetId() != m_PlayerId && other.GetName() == m_Name)
            return false;
    return true;
}

void CAddPlayer::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    CLobbyInterface* setup = CLobbyInterface::Find();
    if (m_Add)
    {
        state.AddHumanPlayer(CHumanPlayer(m_Name, m_PlayerId, m_HotJoin));
        // The player is looked up again so that the setup manager gets the listed entry, not the
        // temporary passed to AddHumanPlayer.
        CStagedSetupManager::GetInstance().OnPlayerAdded(state.FindHumanPlayer(m_PlayerId));
        if (setup != nullptr)
            setup->OnPlayerAdded(m_Name, m_PlayerId);
        return;
    }
    state.RemoveHumanPlayer(m_PlayerId);
    state.SetPlayersChanged(true);
    if (setup != nullptr)
        setup->OnPlayerRemoved(m_Name, m_PlayerId);
}

CPlayerConnected::CPlayerConnected(std::string name, int playerId, bool arrived, const CID& lobby)
    : m_Name(std::move(name)), m_PlayerId(playerId), m_Arrived(arrived), m_Lobby(lobby)
{
}

void CPlayerConnected::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteInt(TOKEN_machineid, m_PlayerId);
    writer.WriteBool(TOKEN_value, m_Arrived);
    writer.WriteMemberName(TOKEN_object);
    writer.WriteId(m_Lobby);
}

bool CPlayerConnected::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_machineid: reader.ReadInt(m_PlayerId); return true;
    case TOKEN_value: reader.ReadBool(m_Arrived); return true;
    case TOKEN_object: reader.ReadId(m_Lobby); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CPlayerConnected::IsValid() const
{
    return IsSentByHostOrPlayer(m_PlayerId) && CRef<CIngameLobby>::Resolve(m_Lobby) != nullptr;
}

void CPlayerConnected::Execute()
{
    // Resolved again from the identity, since the command holds no pointer; if the lobby no longer
    // resolves, nothing happens.
    CIngameLobby* lobby = CRef<CIngameLobby>::Resolve(m_Lobby);
    if (lobby == nullptr)
        return;
    if (m_Arrived)
        lobby->OnPlayerArrived(m_Name, m_PlayerId);
    else
        lobby->OnPlayerLeft(m_Name, m_PlayerId);
}

void CStartAICommand::Execute()
{
    CCurrentGameState::GetInstance().AITakeOver(GetCountry(), GetCountry().GetIndex());
}
