/*
 * Reads players given as text and seats them in the loaded game by executing the add-player and
 * set-controller commands directly, one player after another. Parsing checks only the form, the
 * id's range and the name's length; whether the country exists and the machine id is still free is
 * asked at seating, against the game state.
 */
#include "sim_players.h"

#include "commands/player_commands.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "net/game_server.h"
#include "net/session.h"
#include "persistence/id_registry.h"

#include <cerrno>
#include <cstdlib>

namespace
{
// A player's name, as the add-player command takes it.
constexpr std::size_t NAME_LIMIT = 64;
} // namespace

bool ParseSimPlayer(const std::string& text, SSimPlayer& player)
{
    // Both colons are searched from the right, so only the name can hold more of them: "A:B:GER:3"
    // gives the name "A:B", the country "GER" and the id 3.
    const std::size_t idColon = text.rfind(':');
    if (idColon == std::string::npos || idColon == 0)
        return false;
    const std::size_t tagColon = text.rfind(':', idColon - 1);
    if (tagColon == std::string::npos || tagColon == 0 || tagColon + 1 == idColon)
        return false;
    const std::string id = text.substr(idColon + 1);
    // strtol reports an overflow through errno and never clears it, so an old error would refuse a
    // good id.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(id.c_str(), &end, 10);
    if (id.empty() || errno != 0 || *end != '\0' || value < CCommand::HOST_MACHINE_ID ||
        value > CGameServer::HIGHEST_MACHINE_ID)
        return false;
    player.m_Name = text.substr(0, tagColon);
    player.m_Country = text.substr(tagColon + 1, idColon - tagColon - 1);
    player.m_MachineId = static_cast<int>(value);
    return player.m_Name.size() <= NAME_LIMIT;
}

std::string SeatSimPlayers(const std::vector<SSimPlayer>& players, CSession& session)
{
    if (players.empty())
        return {};
    const int own = players.front().m_MachineId;
    session.SetMachineId(own);
    CIdRegistry::GetInstance().SetMachineSlot(static_cast<std::uint16_t>(own));
    CCurrentGameState& state = CCurrentGameState::Get();
    // An error return undoes nothing: the players before the failing one stay seated.
    for (const SSimPlayer& player : players)
    {
        const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(player.m_Country);
        if (!tag.IsValid() || tag.GetIndex() <= 0)
            return "no country " + player.m_Country;
        if (!state.FindHumanPlayer(player.m_MachineId).IsNull())
            return "two players on machine " + std::to_string(player.m_MachineId);
        // What the players' machines posted as they came, executed here
        // without a sender to check.
        CAddPlayer(player.m_Name, player.m_MachineId, true, false).Execute();
        CSetCountryControllerCommand(tag, CCountryTag(), player.m_MachineId).Execute();
    }
    return {};
}
