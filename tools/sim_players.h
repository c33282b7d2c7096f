#pragma once
// The human players of a game of several machines played again on one:
// their records are hashed but not saved, so korvane-sim is told each
// player's name, country and machine id, in the order the game added them.

#include <string>
#include <vector>

class CSession;

struct SSimPlayer
{
    std::string m_Name;
    std::string m_Country;
    int m_MachineId = 0;
};

// "NAME:TAG:ID" (the name may hold colons); false when it does not parse.
bool ParseSimPlayer(const std::string& text, SSimPlayer& player);

// The players join the loaded game on this machine as their machines joined
// it: each added and given its country, the first one this machine's own
// (its session's and identities' slot); empty, or why a player cannot play.
std::string SeatSimPlayers(const std::vector<SSimPlayer>& players, CSession& session);

