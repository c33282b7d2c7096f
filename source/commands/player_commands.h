#pragma once
// The commands that decide which human plays which country: adding and
// removing players, the in-game lobby's arrivals and departures, giving a
// country to a human, and handing countries back to the computer.

#include "commands/country_command.h"
#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"

#include <cstddef>
#include <string>

class CHumanPlayer;

class CSetCountryControllerCommand : public TCommand<CSetCountryControllerCommand, TOKEN_set_controller, true>
{
public:
    CSetCountryControllerCommand() = default;
    CSetCountryControllerCommand(const CCountryTag& country, const CCountryTag& previous, int playerId);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A real country, or none from the host, which takes the previous one
    // from a player who left. The host may give any country at any time; the
    // player's own machine only picks for itself while the game is being set
    // up or its lobby is open, a country no other human holds, giving up
    // only the country its player holds.
    bool IsValid() const override;
    void Execute() override;

private:
    bool IsPlayersOwnPick() const;
    void ReleasePreviousCountry(int playerId) const;
    void AssignCountry(CHumanPlayer& player) const;

    int m_PlayerId = -1;
    CCountryTag m_Country;
    CCountryTag m_Previous;
};

class CClearAllControllersCommand
    : public TCommand<CClearAllControllersCommand, TOKEN_clear_all_controllers, true>
{
public:
    bool IsValid() const override { return IsSentByHost(); }
    void Execute() override;
};

class CAddPlayer : public TCommand<CAddPlayer, TOKEN_addplayer, true>
{
public:
    // The longest name a player may take, in bytes.
    static constexpr std::size_t MAX_NAME_LENGTH = 64;

    CAddPlayer() = default;
    // add: true adds the player, false removes it.
    CAddPlayer(std::string name, int playerId, bool add, bool hotJoin);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A name of at most MAX_NAME_LENGTH bytes, a player id and a name no
    // other player holds when adding, and the player's own machine or the host.
    bool IsValid() const override;
    void Execute() override;

private:
    std::string m_Name;
    int m_PlayerId = -1;
    bool m_Add = true;
    bool m_HotJoin = false;
};

class CPlayerConnected : public TCommand<CPlayerConnected, TOKEN_playerconnected, true>
{
public:
    CPlayerConnected() = default;
    // lobby: the identity of the in-game lobby.
    CPlayerConnected(std::string name, int playerId, bool arrived, const CID& lobby);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The in-game lobby is registered here, and the player's own machine or
    // the host sent it.
    bool IsValid() const override;
    void Execute() override;

private:
    std::string m_Name;
    int m_PlayerId = -1;
    bool m_Arrived = true;
    CID m_Lobby;
};

class CStartAICommand : public TCountryCommand<CStartAICommand, TOKEN_ai_will_do, false>
{
public:
    using TCountryCommand::TCountryCommand;
    bool IsValid() const override { return IsSentByHost(); }
    void Execute() override;
};
