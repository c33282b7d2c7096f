#pragma once
// What the intelligence screen computes from the game state before showing
// it: priority frames and their steps, the missions a list offers, the
// home figures, the colour of a spy count and whether a coup may be
// attempted. Each reads the state and changes nothing.

#include "persistence/country_tag.h"

#include <string>
#include <vector>

class CCountry;
class CIcon;

namespace espionage
{
inline constexpr int PRIORITY_FRAME_COUNT = 4;
// The colour codes of the screen's texts.
inline constexpr const char* RED = "\xA7R";
inline constexpr const char* YELLOW = "\xA7Y";
inline constexpr const char* GREEN = "\xA7G";
inline constexpr const char* WHITE = "\xA7W";

// A priority (0 to 3) as the frame of its button; a value outside the
// range shows the nearest frame.
int PriorityFrame(int priority);
// The country of the tag; null for index 0 and for a tag of no country.
const CCountry* CountryOf(const CCountryTag& tag);
// Raised: 4 wraps to 1; lowered: 1 wraps to 4. The command carries the new
// frame less 1.
int StepPriorityFrame(int frame, bool raise);
// The button's frame stepped and shown at once; the new frame.
int StepPriorityButton(CIcon& button, bool raise);
// The missions the list of the country offers the player, in mission
// order: abroad 0 to 6 and 8, at home 0, 3 and 7.
std::vector<int> GetListedMissions(const CCountryTag& listCountry, const CCountryTag& player);
// The partisan efficiency (thousandths) trimmed, red above 50.000, yellow
// above 0, plain otherwise.
std::string PartisanEfficiencyText(int raw);
// The player's whole spies abroad: each other country that owns a
// province adds its own truncated count.
int CountSpiesAbroad(const CCountry& player);
// Shown while the spies at home exceed 30 % of the most a country may have
// and another country that owns a province has spies in the player's.
bool IsForeignSpyIndicatorShown(const CCountry& player);
// The colour code of the spy count by the effective level (thousandths of
// the highest level less counter-intelligence): red up to 0.3, yellow up
// to 0.6, green above.
std::string SpyCountColour(int effectiveLevel);
// The places of the continent buttons: one for each listed continent,
// numbered by its place in the map's list, from the first position by the
// step; a button whose x reaches the right limit starts a new line at the
// first x, one line step lower.
struct SButtonPlace
{
    int m_Index = 0;
    int m_X = 0;
    int m_Y = 0;
};
std::vector<SButtonPlace> PlaceContinentButtons(const std::vector<bool>& listed, SButtonPlace first,
                                                SButtonPlace step, int rightLimit, int lineStep);
// Spies there, the coup's covert points gathered and the coup possible,
// tested in that order.
bool CanAttemptCoup(const CCountry& player, const CCountry& target);
} // namespace espionage
