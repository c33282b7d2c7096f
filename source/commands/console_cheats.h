#pragma once
// The console commands that change the game, each split into a check and an
// apply. The check runs on the typing machine before anything is posted and
// again on every machine when the game command arrives; the apply makes the
// change, the same on every machine, and answers the reply the typing
// machine's console shows.

#include "commands/console_result.h"
#include "persistence/country_tag.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the typing machine adds to the words: whose country "your country"
// is, and the unit selected there.
struct SConsoleCheatContext
{
    CCountryTag m_Player;
    std::uint32_t m_SelectedUnit = 0;
    // This machine typed the command (never written: each machine knows).
    bool m_TypedHere = false;
};

// A refusal, or nothing when the words may run.
using FConsoleCheatCheck = std::optional<SConsoleResult> (*)(const CConsoleWords& arguments,
                                                             const SConsoleCheatContext& context);
using FConsoleCheatApply = SConsoleResult (*)(const CConsoleWords& arguments, const SConsoleCheatContext& context);

struct SConsoleCheat
{
    const char* m_Word;
    FConsoleCheatCheck m_Check;
    FConsoleCheatApply m_Apply;
};

// The cheat of the command name (not an alias); null for any other word.
const SConsoleCheat* FindConsoleCheat(std::string_view word);
// The context of this machine's player: the country it plays, no unit
// selected. The console adds the unit its shell has selected.
SConsoleCheatContext GetPlayerCheatContext();
// The check at once; a refusal is the reply. Otherwise the change is posted
// as a game command through the game's session (GetGameSession), and the
// reply is true with an empty text: the apply's reply reaches the reply sink
// when the command runs.
SConsoleResult PostConsoleCheat(const std::string& word, const CConsoleWords& arguments,
                                const SConsoleCheatContext& context);

// Where the apply's reply goes on the machine that typed the command; null:
// nowhere.
using FConsoleReplySink = void (*)(const SConsoleResult& reply);
void SetConsoleReplySink(FConsoleReplySink sink);
FConsoleReplySink GetConsoleReplySink();
void SendConsoleReply(const SConsoleResult& reply);

// Untrusted numbers of the console: the C library's decimal reading in 64
// bits (a word that is no number is 0), saturated to 32 bits.
std::int32_t ReadConsoleInteger(const std::string& word);
std::int64_t ReadConsoleInteger64(const std::string& word);
