// The intelligence screen's figures.

#include "screens/espionage/espionage_figures.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/icon.h"
#include "institutions/spy_presence.h"
#include "maths/fixed_point.h"
#include "rules/defines.h"

#include <algorithm>
#include <cstdint>

namespace
{
// In thousandths, so 50000 is 50.000.
constexpr int RED_PARTISANS_ABOVE = 50000;
// In thousandths of the highest spy count, so 300 is 30 %.
constexpr std::int64_t INDICATOR_SHARE = 300;

// Cuts the level down to whole spies: 2900 gives 2 and 900 gives 0. No presence counts as no
// spies.
int WholeSpies(const CSpyPresence* presence)
{
    return presence != nullptr ? presence->GetLevel().GetRaw() / 1000 : 0;
}

// The pointer test settles the usual case; the index test also rules out a different object that
// carries the player's tag.
bool IsOtherLiveCountry(const CCountry* country, const CCountry& player)
{
    return country != nullptr && country != &player && country->GetTag().GetIndex() != player.GetTag().GetIndex() &&
           country->Exists();
}
} // namespace

namespace espionage
{
// Frames count from 1 and priorities from 0: priority 0 gives frame 1, 3 gives 4, and -2 is first
// raised to 0 and gives 1.
int PriorityFrame(int priority)
{
    return std::clamp(priority, 0, CSpyPresence::MAX_SPY_PRIORITY) + 1;
}

const CCountry* CountryOf(const CCountryTag& tag)
{
    return tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
}

// The frame is brought into range before the step, so an unset 0 is taken as 1 and raised to 2,
// and a 9 is taken as 4 and lowered to 3.
int StepPriorityFrame(int frame, bool raise)
{
    frame = std::clamp(frame, 1, PRIORITY_FRAME_COUNT);
    if (raise)
        return frame > 3 ? 1 : frame + 1;
    return frame < 2 ? PRIORITY_FRAME_COUNT : frame - 1;
}

// The frame on the button is the starting value, not the game's priority, so quick clicks add up
// before the game has answered.
int StepPriorityButton(CIcon& button, bool raise)
{
    const int frame = StepPriorityFrame(button.GetObjectParameter(), raise);
    button.SetObjectParameter(frame);
    return frame;
}

std::vector<int> GetListedMissions(const CCountryTag& listCountry, const CCountryTag& player)
{
    std::vector<int> missions;
    for (int mission = 0; mission < SPYMISSION_MAX; ++mission)
        if (MissionAllowed(mission, player, listCountry))
            missions.push_back(mission);
    return missions;
}

std::string PartisanEfficiencyText(int raw)
{
    const std::string value = FixedToStringTrimmed(raw);
    // Both limits are strict and the higher one is tested first: 50000 is yellow, 50001 red, and 0
    // or less stays plain.
    if (raw > RED_PARTISANS_ABOVE)
        return RED + value;
    if (raw > 0)
        return YELLOW + value;
    return value;
}

int CountSpiesAbroad(const CCountry& player)
{
    int total = 0;
    // Each country's level is truncated before adding: 1.900 in two countries counts as 2 spies,
    // not 3.
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (IsOtherLiveCountry(country, player))
            total += WholeSpies(player.GetSpyPresence(country->GetTag().GetIndex()));
    return total;
}

bool IsForeignSpyIndicatorShown(const CCountry& player)
{
    // The division and multiplication cut the maximum down to whole spies, so 10500 becomes 10000.
    // The 64-bit type keeps the later product with 1000 from overflowing.
    const std::int64_t most = std::int64_t{CDefines::GetInstance().Get(ECountryDefine::MAX_NUMBER_OF_SPIES).GetRaw()} /
                              1000 * 1000;
    // Guards the division below, since a maximum under one whole spy becomes 0.
    if (most <= 0)
        return false;
    const CSpyPresence* home = player.GetSpyPresence(player.GetTag().GetIndex());
    const std::int64_t level = home != nullptr ? home->GetLevel().GetRaw() : 0;
    // Integer division truncates the share. With a maximum of 10000, a level of 3009 gives 300 and
    // hides the indicator, while 3010 gives 301 and passes.
    if (level * 1000 / most <= INDICATOR_SHARE)
        return false;
    const int playerIndex = player.GetTag().GetIndex();
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (IsOtherLiveCountry(country, player))
            if (const CSpyPresence* spies = country->GetSpyPresence(playerIndex);
                spies != nullptr && spies->GetLevel().GetRaw() > 0)
                return true;
    return false;
}

std::string SpyCountColour(int effectiveLevel)
{
    // The quotient is rounded as a float before it is compared as a double. 300 comes out just
    // above 0.3 and is yellow while 299 is red; likewise 600 is green and 599 yellow.
    const double ratio = static_cast<double>(static_cast<float>(effectiveLevel) / 1000.0f);
    if (ratio <= 0.3)
        return RED;
    if (ratio <= 0.6)
        return YELLOW;
    return GREEN;
}

std::vector<SButtonPlace> PlaceContinentButtons(const std::vector<bool>& listed, SButtonPlace first,
                                                SButtonPlace step, int rightLimit, int lineStep)
{
    std::vector<SButtonPlace> places;
    int x = first.m_X;
    int y = first.m_Y;
    for (std::size_t index = 0; index < listed.size(); ++index)
    {
        // An unlisted continent takes no place on screen but keeps its number: {true, false, true}
        // gives indices 0 and 2 in neighbouring places.
        if (!listed[index])
            continue;
        places.push_back({static_cast<int>(index), x, y});
        x = static_cast<std::int16_t>(x + step.m_X);
        y = static_cast<std::int16_t>(y + step.m_Y);
        // The test is made on the next button's x, after the current one is placed. From x 0 with
        // step 50 and limit 100, buttons stand at 0 and 50, then a new line begins at 0. The y
        // keeps the steps already added and gains the line step.
        if (x >= rightLimit)
        {
            x = first.m_X;
            y = static_cast<std::int16_t>(y + lineStep);
        }
    }
    return places;
}

bool CanAttemptCoup(const CCountry& player, const CCountry& target)
{
    const CSpyPresence* presence = player.GetSpyPresence(target.GetTag().GetIndex());
    // A level below one whole spy, such as 900, is not enough. Covert points equal to the cost
    // are.
    if (presence == nullptr || WholeSpies(presence) <= 0)
        return false;
    const CFixedPoint cost = CDefines::GetInstance().Get(ECountryDefine::COUP_COVERT_OPS_COST);
    if (presence->GetCovertPoints().GetRaw() < cost.GetRaw())
        return false;
    return CCountry::CanStageCoup(target, player);
}
} // namespace espionage
