#pragma once
// The tests of the alert strip's kinds: each looks at the local player's
// country and the game and answers whether its kind holds, with the lines
// of its tooltip. They only read: every condition runs in a scope of its
// own and nothing is drawn from the game's generators.

#include "gui/tooltip.h"
#include "persistence/country_tag.h"

#include <cstdint>
#include <string>
#include <vector>

class CCountry;
class CGameState;
class CHumanPlayer;
class CNap;
class CProvince;
class CUnit;

struct SAlertResult
{
    bool m_Holds = false;
    std::string m_Lines;
};

namespace AlertTests
{
// Kinds 1, 10 and 11 write at most this many lines.
constexpr int LINE_CAP = 20;
// The automation words the tests read, by the country screens' numbers.
constexpr int PRODUCTION_AUTOMATION = 1;
constexpr int TECHNOLOGY_AUTOMATION = 2;
constexpr int POLITICS_AUTOMATION = 3;

// Kind 0: the pacts whose unbreakable period ends within the alert months,
// or has ended, in the country's relation order. The lines are the whole
// second text of the tooltip.
SAlertResult TestNapExpiry(const CCountry& country, const CGameState& game, std::vector<const CNap*>* pacts);
// Kind 1: deployments wait; the sum of their identities' second words.
SAlertResult TestDeployableUnits(const CCountry& country, std::uint32_t* identitySum);
// Kind 2: land and air units stand where a neutral controller gave no
// access; the provinces in order, each once; the lines name them.
SAlertResult TestTroopsInForeignTerritory(const CCountry& country, std::vector<const CProvince*>* provinces);
// Kind 4: the leader of a faction could invite these countries.
bool TestCanInviteToFaction(const CCountry& country, const CGameState& game, std::vector<CCountryTag>* invitable);
// Kind 5: goods run out within 30 days.
SAlertResult TestResourcePanic(const CCountry& country, const CHumanPlayer& player);
// Kind 6: a law listed after the current one of its group is allowed.
SAlertResult TestPossibleLaw(const CCountry& country, const CHumanPlayer& player);
// Kind 7: research slots stand empty.
bool TestFreeTechSlots(const CCountry& country, const CHumanPlayer& player);
// Kind 8: IC is given beyond need.
SAlertResult TestWastedIC(const CCountry& country, const CHumanPlayer& player);
// Kind 9: a researched technology's next level lies two years or more ahead.
SAlertResult TestTechFarAhead(const CCountry& country, const CHumanPlayer& player, const CGameState& game);
// Kind 10: units the computer commands lack troops for their plans.
SAlertResult TestLackOfTroops(const CCountry& country);
// Kind 11: units are short of supplies.
SAlertResult TestBadSupply(const CCountry& country);
// Kind 12: decisions that may be taken, by their titles.
SAlertResult TestNationalDecisions(const CCountry& country);
// Kind 13.
bool TestMobilizedInPeace(const CCountry& country);
// Kind 14: another faction fulfilled three quarters of its conditions.
// Without conditions no faction is near victory.
bool TestVictoryConditions(const CCountry& country, const CGameState& game);
// Kind 15: allies ask the country for objectives.
bool TestAlliedObjectives(const CCountry& country, const CGameState& game);

// The tooltips of kinds 14 and 15, built when asked for.
STooltip BuildVictoryConditionsTooltip(const CCountry& country, const CGameState& game);
STooltip BuildAlliedObjectivesTooltip(const CCountry& country, const CGameState& game);

// The unit tests the strip's presses cycle by: a unit the computer commands
// (and nothing above it) whose plan has objectives and too little power,
// sub-units or not; a unit with supplies below 1.
bool LacksTroops(const CUnit& unit);
bool IsShortOfSupply(const CUnit& unit);
} // namespace AlertTests
