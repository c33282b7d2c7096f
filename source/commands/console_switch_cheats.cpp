// The console cheats that turn switches of the game.

#include "commands/console_switch_cheats.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomatic_score.h"
#include "gamestate/current_game_state.h"
#include "gamestate/fog_of_war.h"

#include <atomic>

namespace console_switch_cheats
{
// Read by the espionage screen on the main thread and by nothing in the
// parallel passes; atomic all the same, as the console's other switches.
std::atomic<bool> g_SuperiorEspionage{false};
// Called by ApplyDebugCheat after the fog of war has flipped. While it is null, the fog changes
// without any reset.
FConsoleMapModeReset g_MapModeReset = nullptr;

CCountryTag OpponentTag(const std::string& word)
{
    return CCountryDataBase::GetInstance().GetTag(word);
}

// The computer opponent of the country of the tag index; null for a country
// a human plays (whose AI object only serves its player) and for an index
// outside the game. Opponents live on the machine that keeps time.
COrvAI* FindOpponent(int index)
{
    // Peek allows the question to be asked with no game running; the answer is then null, like
    // that for a human's country.
    const CCurrentGameState* state = CCurrentGameState::Peek();
    COrvAI* ai = state != nullptr ? state->FindAI(index) : nullptr;
    return ai != nullptr && ai->IsInControl() ? ai : nullptr;
}

// Needs one argument with a valid tag, so it may only follow CheckAIPause. It is kept out of that
// check because the check also runs on machines that hold no opponents, where it would refuse
// every country.
std::optional<SConsoleResult> RefuseHumanCountry(const CConsoleWords& arguments)
{
    if (arguments[0] == "all")
        return std::nullopt;
    const CCountryTag tag = OpponentTag(arguments[0]);
    if (FindOpponent(tag.GetIndex()) == nullptr)
        return SConsoleResult{false, tag.GetName() + " is not controlled by AI"};
    return std::nullopt;
}

// Every living country's opponent, in tag index order.
template <class FVisit>
void ForEachOpponent(FVisit visit)
{
    // Index 0 is not visited. Countries without an opponent in control are passed over by
    // FindOpponent.
    const int count = CCountryDataBase::GetInstance().GetCountryCount();
    for (int index = 1; index < count; ++index)
        if (COrvAI* ai = FindOpponent(index))
            visit(index, *ai);
}

std::string ListPausedOpponents()
{
    std::string text = "AI is paused for:\n";
    // The count serves two ends: it breaks the line after every sixth name, so seven paused
    // opponents fill one line and start a second, and it tells when "None" is due.
    int listed = 0;
    ForEachOpponent([&](int index, const COrvAI& ai) {
        if (!ai.IsSuspended())
            return;
        const CCountry* country = CCountryDataBase::GetInstance().GetCountries()[static_cast<std::size_t>(index)];
        text += (country != nullptr ? country->GetTag().ToString() : std::string("---")) + ", ";
        if (++listed % 6 == 0)
            text += "\n";
    });
    return listed == 0 ? text + "None" : text;
}
} // namespace console_switch_cheats

// ApplyDebugCheat takes whatever is neither "fow" nor "spy" for "yesmen", so an option added here
// needs its own branch there.
bool IsDebugCheatOption(std::string_view option)
{
    return option == "fow" || option == "spy" || option == "yesmen";
}

std::optional<SConsoleResult> CheckDebugCheat(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    if (arguments.empty() || !IsDebugCheatOption(arguments[0]))
        return SConsoleResult{false, CONSOLE_DEBUG_OPTIONS};
    return std::nullopt;
}

SConsoleResult ApplyDebugCheat(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    const std::string& option = arguments[0];
    if (option == "fow")
    {
        // The old state is kept for the reply, and the map mode is reset only after the flip so
        // that it works with the new state.
        const bool wasOn = g_bFogOfWar;
        g_bFogOfWar = !wasOn;
        if (const FConsoleMapModeReset reset = console_switch_cheats::g_MapModeReset)
            reset();
        return {true, wasOn ? "Fog of war turned OFF" : "Fog of war turned ON"};
    }
    if (option == "spy")
    {
        const bool on = !IsSuperiorEspionage();
        SetSuperiorEspionage(on);
        return {true, on ? "Superior espionage turned ON." : "Superior espionage turned OFF."};
    }
    const bool on = !IsYesMen();
    SetYesMen(on);
    return {true, on ? "AI now always responds favorably" : "AI now uses normal responses."};
}

// A bare "debug" gets a reply of its own. A wrong option goes on to the posting, where
// CheckDebugCheat refuses it with the list of options.
SConsoleResult TypeDebugCheat(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    if (arguments.empty())
        return {false, "Please specify some arguments."};
    return PostConsoleCheat("debug", arguments, context);
}

std::optional<SConsoleResult> CheckAIPause(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    if (arguments.size() != 1)
        return SConsoleResult{false, "Please specify country tag, or \"all\" argument"};
    // "all" has to be accepted before the lookup, as it is not meant as a country tag.
    if (arguments[0] == "all")
        return std::nullopt;
    const CCountryTag tag = console_switch_cheats::OpponentTag(arguments[0]);
    if (!tag.IsValid() || tag.GetCountry() == nullptr)
        return SConsoleResult{false, "Invalid country tag"};
    return std::nullopt;
}

SConsoleResult ApplyAIPause(const CConsoleWords& arguments, const SConsoleCheatContext&)
{
    using console_switch_cheats::ForEachOpponent;
    if (arguments[0] == "all")
    {
        // The first pass must finish before the second changes anything. If even one opponent is
        // paused, all are set running; only when none is paused are all paused. With one of three
        // paused, the first "all" frees that one and the next pauses the three.
        bool anyPaused = false;
        ForEachOpponent([&](int, const COrvAI& ai) { anyPaused = anyPaused || ai.IsSuspended(); });
        ForEachOpponent([&](int, COrvAI& ai) { ai.SetSuspended(!anyPaused); });
        return {true, anyPaused ? "AI Unpaused for all" : "AI Paused for all"};
    }
    const CCountryTag tag = console_switch_cheats::OpponentTag(arguments[0]);
    COrvAI* ai = console_switch_cheats::FindOpponent(tag.GetIndex());
    // A country may have no opponent on this machine, or a human may have taken it over since the
    // line was typed, so the apply tests again and changes nothing.
    if (ai == nullptr)
        return {false, tag.GetName() + " is not controlled by AI"};
    ai->SetSuspended(!ai->IsSuspended());
    return {true, tag.GetName() + (ai->IsSuspended() ? " AI is now Paused" : " AI is now Unpaused")};
}

SConsoleResult TypeAIPause(const CConsoleWords& arguments, const SConsoleCheatContext& context)
{
    // Listing changes nothing in the game, so it is answered at once and no command is posted.
    if (arguments.empty())
        return {true, console_switch_cheats::ListPausedOpponents()};
    // PostConsoleCheat will run this check again, but it is needed here first because
    // RefuseHumanCountry reads arguments[0] and names the country of the tag.
    if (std::optional<SConsoleResult> refusal = CheckAIPause(arguments, context))
        return *refusal;
    if (std::optional<SConsoleResult> refusal = console_switch_cheats::RefuseHumanCountry(arguments))
        return *refusal;
    return PostConsoleCheat("aipause", arguments, context);
}

bool IsSuperiorEspionage()
{
    return console_switch_cheats::g_SuperiorEspionage;
}

void SetSuperiorEspionage(bool on)
{
    console_switch_cheats::g_SuperiorEspionage = on;
}

void SetConsoleMapModeReset(FConsoleMapModeReset reset)
{
    console_switch_cheats::g_MapModeReset = reset;
}

FConsoleMapModeReset GetConsoleMapModeReset()
{
    return console_switch_cheats::g_MapModeReset;
}
