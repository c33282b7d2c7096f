// The game setup's decisions.

#include "gamesetup/game_setup_rules.h"

#include "country/country.h"
#include "gamestate/game_state.h"
#include "gamestate/human_player.h"

#include <algorithm>

namespace
{
// Answers whether play may start, and why not, from plain records and flags, keeping nothing
// between calls. GetPlayerStandings flattens the game state's human players into those records,
// CheckCanStart judges them together with the screen's flags, and ChoosePlayTooltip takes the
// reason key as its last resort, after the players' own shortcomings. The shield's place and the
// date clamp are separate arithmetic.
bool IsPlayable(const SPlayerStanding& player)
{
    return player.m_HasCountry && player.m_OwnsProvince && player.m_HoldsChosenGame;
}

// The reason key of the visible list, or empty when the list lets play start.
std::string ListReason(const SStartChoice& choice)
{
    switch (choice.m_VisibleList)
    {
    case EStartList::BOOKMARKS:
        // The bookmark list works the other way round from the rest: it refuses while another kind
        // of start is set and passes when none is.
        return choice.m_SavedGameStart || choice.m_StagedSetupStart || choice.m_ScenarioSelected
                   ? "CANT_START_REASON_SELECT_BOOKMARK"
                   : "";
    case EStartList::CGM_BOOKMARKS: return choice.m_StagedSetupStart ? "" : "CANT_START_REASON_SELECT_CGM";
    case EStartList::SCENARIOS: return choice.m_ScenarioSelected ? "" : "CANT_START_REASON_SELECT_SCENARIO";
    case EStartList::SAVE_GAMES: return choice.m_SavedGameStart ? "" : "CANT_START_REASON_SELECT_SAVE_GAME";
    // With no list visible the reason stays empty, so a machine with authority may start.
    case EStartList::NONE: break;
    }
    return "";
}
} // namespace

bool CheckCanStart(const SStartChoice& choice, const std::vector<SPlayerStanding>& players, std::string* reasonKey)
{
    // Cleared first, so the early returns below leave no reason from a former call.
    if (reasonKey != nullptr)
        reasonKey->clear();
    // all_of is true for an empty range, hence the separate test for no players.
    if (choice.m_TransferPending || choice.m_VictoryWindowOpen || players.empty() ||
        !std::all_of(players.begin(), players.end(), IsPlayable))
        return false;
    if (!choice.m_Authority)
        return true;
    const std::string reason = ListReason(choice);
    if (reasonKey != nullptr)
        *reasonKey = reason;
    return reason.empty();
}

SSetupText ChoosePlayTooltip(const std::vector<SPlayerStanding>& players, bool singlePlayer,
                             const std::string& canStartReasonKey)
{
    if (players.size() < 2 && !singlePlayer)
        return {"MP_FEW_PLAYERS", ""};
    for (const SPlayerStanding& player : players)
    {
        if (!player.m_HasCountry)
            return {"NOT_SELECT", ""};
        if (!player.m_OwnsProvince)
            return {"NOT_EXIST", player.m_CountryName};
    }
    // A second pass, so a later player's missing country is told before an earlier player's
    // missing save.
    for (const SPlayerStanding& player : players)
        if (!player.m_HoldsChosenGame)
            return {"CANT_START_REASON_SAVE_NOT_HELD", player.m_Name};
    return {canStartReasonKey, ""};
}

std::vector<SPlayerStanding> GetPlayerStandings(const CGameState& state)
{
    std::vector<SPlayerStanding> standings;
    for (const CHumanPlayer& player : state.GetHumanPlayers())
    {
        SPlayerStanding standing;
        standing.m_Id = player.GetId();
        standing.m_Name = player.GetName();
        const CCountryTag& tag = player.GetCountry();
        standing.m_HasCountry = tag.GetIndex() != 0;
        if (standing.m_HasCountry)
        {
            const CCountry* country = tag.GetCountry();
            standing.m_OwnsProvince = country != nullptr && country->Exists();
            standing.m_CountryName = tag.GetName();
        }
        // m_HoldsChosenGame keeps its default of true, as nothing here looks at saved games.
        standings.push_back(standing);
    }
    return standings;
}

int FirstShieldX(int anchorX, int screenWidth, int stepX, int count)
{
    // Both halves are cut separately: anchor 10, width 1024, step 25 and count 3 give 10 + 512 -
    // 37 = 485.
    return anchorX + screenWidth / 2 - (stepX * count) / 2;
}

COrvDate ClampStartDate(const COrvDate& date, const COrvDate& earliest, const COrvDate& latest)
{
    // Both bounds are themselves allowed; were they crossed, a date before the earliest would
    // still give the earliest.
    if (date < earliest)
        return earliest;
    if (latest < date)
        return latest;
    return date;
}
