// The result of a finished game, faction by faction.

#include "application/back_end_result.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The victory and defeat keys of levels 1 to 3.
constexpr const char* VICTORY_KEYS[] = {"STRATEGIC_VICTORY", "OPERATIONAL_VICTORY", "TACTICAL_VICTORY"};
// Both tables must keep the same order, as GetLineKey uses one index for either.
constexpr const char* DEFEAT_KEYS[] = {"STRATEGIC_DEFEAT", "OPERATIONAL_DEFEAT", "TACTICAL_DEFEAT"};
} // namespace

// All levels are computed before a winner is sought. Lower level numbers are better, so a
// strategic victory beats another faction's operational one.
CBackEndResult::CBackEndResult(const TStandings& standings, int required)
{
    for (int position = 0; position < FACTION_COUNT; ++position)
        m_Levels[static_cast<std::size_t>(position)] = ComputeLevel(standings, position, required);
    // A later faction takes an earlier one's place at the same level; the
    // best level held by any faction wins.
    std::array<int, LEVEL_COUNT> holders;
    holders.fill(NO_FACTION);
    for (int position = 0; position < FACTION_COUNT; ++position)
        holders[static_cast<std::size_t>(GetLevel(position))] = position;
    for (int level = LEVEL_WORLD_ORDER; level <= LEVEL_TACTICAL; ++level)
        if (holders[static_cast<std::size_t>(level)] != NO_FACTION)
        {
            m_Winner = holders[static_cast<std::size_t>(level)];
            return;
        }
}

int CBackEndResult::ComputeLevel(const TStandings& standings, int position, int required)
{
    const SFactionStanding& self = standings[static_cast<std::size_t>(position)];
    if (!self.m_Valid)
        return LEVEL_NONE;
    // The remainder wraps round to the other two factions: position 2 is compared with 0 and 1.
    const SFactionStanding& first = standings[static_cast<std::size_t>((position + 1) % FACTION_COUNT)];
    const SFactionStanding& second = standings[static_cast<std::size_t>((position + 2) % FACTION_COUNT)];
    const bool mostConditions = self.m_Fulfilled > first.m_Fulfilled && self.m_Fulfilled > second.m_Fulfilled;
    // The sum is made in 64 bits, since two large int values could overflow.
    const std::int64_t othersPoints = std::int64_t{first.m_Points} + second.m_Points;
    // A tie in conditions rules this out. With 3 required and 4, 2 and 1 fulfilled, 70 points
    // against 30 + 30 give world order, but 50 give strategic.
    if (self.m_Fulfilled >= required && mostConditions)
        return self.m_Points <= othersPoints ? LEVEL_STRATEGIC : LEVEL_WORLD_ORDER;
    if (self.m_Points > first.m_Points && self.m_Points > second.m_Points)
    {
        // Points of 50 against 30 and 10 exceed their sum of 40. Against 40 and 30 they only lead,
        // which needs the most conditions too.
        if (self.m_Points > othersPoints)
            return LEVEL_OPERATIONAL;
        return mostConditions ? LEVEL_TACTICAL : LEVEL_NONE;
    }
    return LEVEL_NONE;
}

int CBackEndResult::GetWinningLevel() const
{
    return m_Winner == NO_FACTION ? LEVEL_NONE : GetLevel(m_Winner);
}

std::string CBackEndResult::GetLineKey(int playerPosition) const
{
    const int level = GetWinningLevel();
    if (level == LEVEL_NONE)
        return STALEMATE_KEY;
    if (level == LEVEL_WORLD_ORDER)
        return WORLD_ORDER_KEY;
    const std::size_t index = static_cast<std::size_t>(level - LEVEL_STRATEGIC);
    // A player outside the factions never matches the winner and reads the defeat line.
    return playerPosition == m_Winner ? VICTORY_KEYS[index] : DEFEAT_KEYS[index];
}

const char* CBackEndResult::GetTheme(int playerPosition) const
{
    // Without the first test, a player with no faction would match a missing winner and hear the
    // victory theme.
    return m_Winner != NO_FACTION && playerPosition == m_Winner ? VICTORY_THEME : DEFEAT_THEME;
}

int CBackEndResult::GetProgressPercent(int points, int sum)
{
    // A sum of 0 skips the division. Otherwise the share is cut to a whole percent: 1 of 3 gives
    // 33.
    const std::int64_t share = sum == 0 ? std::int64_t{100} * points : std::int64_t{100} * points / sum;
    return static_cast<int>(std::clamp<std::int64_t>(share, 0, 100));
}
