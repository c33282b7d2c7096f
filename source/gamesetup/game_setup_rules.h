#pragma once
// The game setup's decisions, apart from its window: whether a game can
// start from what the screen holds, the play button's tooltip, the first
// shield's place and the start date's clamp.

#include "rules/date.h"

#include <string>
#include <vector>

class CGameState;

// The start list shown, the first visible one in this order.
enum class EStartList
{
    NONE,
    BOOKMARKS,
    CGM_BOOKMARKS,
    SCENARIOS,
    SAVE_GAMES,
};

// What the screen holds when it asks whether play may start.
struct SStartChoice
{
    bool m_TransferPending = false;
    bool m_VictoryWindowOpen = false;
    bool m_SavedGameStart = false;
    bool m_StagedSetupStart = false;
    bool m_ScenarioSelected = false;
    bool m_Authority = true;
    EStartList m_VisibleList = EStartList::NONE;
};

// One human player as the start sees it. A saved game chosen for the start
// must be held by the player: loaded, from the bytes the host sent.
struct SPlayerStanding
{
    bool m_HasCountry = false;
    bool m_OwnsProvince = false;
    std::string m_CountryName;
    bool m_HoldsChosenGame = true;
    int m_Id = -1;
    std::string m_Name;
};

// The key of a text and the value of its one parameter (empty when none):
// the country name "TAG" takes, or the player name "NAME" takes.
struct SSetupText
{
    std::string m_Key;
    std::string m_Parameter;

    bool operator==(const SSetupText&) const = default;
};

// No player, a player without a country, with a country that owns no
// province or without the chosen saved game, a pending transfer or the open
// victory window: false without a reason. A machine without authority may
// then start; on the others the visible list decides, and its key is the
// reason when it says no.
bool CheckCanStart(const SStartChoice& choice, const std::vector<SPlayerStanding>& players, std::string* reasonKey);
// Fewer than two players away from single player: "MP_FEW_PLAYERS"; else the
// first player without a country ("NOT_SELECT") or whose country owns no
// province ("NOT_EXIST" with the country); else the first player without the
// chosen saved game ("CANT_START_REASON_SAVE_NOT_HELD" with the name); else
// the can-start reason.
SSetupText ChoosePlayTooltip(const std::vector<SPlayerStanding>& players, bool singlePlayer,
                             const std::string& canStartReasonKey);
std::vector<SPlayerStanding> GetPlayerStandings(const CGameState& state);

// The first shield of a row of count: the anchor's x plus half the screen
// width, less the row's steps halved toward zero.
int FirstShieldX(int anchorX, int screenWidth, int stepX, int count);
COrvDate ClampStartDate(const COrvDate& date, const COrvDate& earliest, const COrvDate& latest);
