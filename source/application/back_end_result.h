#pragma once
// How a finished game ended for the three factions of the world war: each
// faction's result level from its fulfilled victory conditions and its
// progress points, the winner, the text key of the result line, the share
// each progress bar shows and the theme that plays.

#include <array>
#include <string>

// What one faction brought to the end of the game.
struct SFactionStanding
{
    int m_Fulfilled = 0;
    int m_Points = 0;
    // The null faction takes part with its zeros but never wins.
    bool m_Valid = true;
};

class CBackEndResult
{
public:
    static constexpr int FACTION_COUNT = 3;
    // Levels 0 to 5; level 4 is never given.
    static constexpr int LEVEL_COUNT = 6;
    static constexpr int LEVEL_WORLD_ORDER = 0;
    static constexpr int LEVEL_STRATEGIC = 1;
    static constexpr int LEVEL_OPERATIONAL = 2;
    static constexpr int LEVEL_TACTICAL = 3;
    static constexpr int LEVEL_NONE = 5;
    static constexpr int NO_FACTION = -1;

    static constexpr const char* WORLD_ORDER_KEY = "WORLD_ORDER";
    static constexpr const char* STALEMATE_KEY = "STALEMATE";
    static constexpr const char* VICTORY_THEME = "music/victorymarchselvo.mp3";
    static constexpr const char* DEFEAT_THEME = "music/diesiraeintro.mp3";

    using TStandings = std::array<SFactionStanding, FACTION_COUNT>;

    // required: the fulfilled conditions a victory needs.
    CBackEndResult(const TStandings& standings, int required);

    int GetLevel(int position) const { return m_Levels[static_cast<std::size_t>(position)]; }
    // The winning faction's position; NO_FACTION after a stalemate.
    int GetWinner() const { return m_Winner; }
    // The winner's level; LEVEL_NONE after a stalemate.
    int GetWinningLevel() const;
    // The key of the result line for a player of the faction at that
    // position (NO_FACTION: outside every faction). A world order's line is
    // the winner's ideology group's name before this key.
    std::string GetLineKey(int playerPosition) const;
    // The victory theme when the player's faction won, else the defeat theme.
    const char* GetTheme(int playerPosition) const;

    // The level of the faction at the position against the other two.
    static int ComputeLevel(const TStandings& standings, int position, int required);
    // The share of the sum of all points, in percent: 100 x points / sum,
    // or 100 x points when the sum is 0; points may be negative, so the
    // share is kept within 0 and 100.
    static int GetProgressPercent(int points, int sum);

private:
    std::array<int, FACTION_COUNT> m_Levels{};
    int m_Winner = NO_FACTION;
};
