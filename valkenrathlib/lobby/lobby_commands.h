#pragma once
// Files one prototype of every lobby request and answer with the command
// prototypes, so that both the game and the lobby server re-make them from
// their type tokens.

#include <memory>
#include <vector>

class CCommand;

// The lobby's type tokens, requests and answers alike.
const std::vector<int>& GetLobbyCommandTypeTokens();
// A new lobby command of the token's class; null for any other token.
std::unique_ptr<CCommand> MakeLobbyCommand(int token);
// Registers the prototypes not registered yet; answers how many it filed.
int RegisterLobbyCommandPrototypes();
