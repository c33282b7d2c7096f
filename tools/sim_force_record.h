#pragma once
// What a headless run's armed forces came to, for the driver's summary: the
// divisions at the end and those of them without supplies or organisation,
// the country-months at war and those of them without a division on
// enemy-held ground (an enemy's own or occupied) (taken at each month's end), the ships laid down and the
// air wings built (ordered), the nuclear weapons detonated, the alliances
// made and faction joins, the technology levels researched and the largest
// military build queue at the end. It only reads the game between hours and
// the commands that ran.

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

class CCommand;
class CCountry;
class CGameState;

class CSimForceRecord
{
public:
    // The game as it stands before the first hour.
    void Start(const CGameState& state);
    // After each hour of the run.
    void RecordHour(const CGameState& state);
    // After each command that ran.
    void NoteCommand(const CCommand& command);
    // The summary lines, of the game as the last hour left it.
    void Print(const CGameState& state, std::FILE* out) const;

    // Whether a land division of the country stands on ground a country it is
    // at war with owns or controls: taken from it, or being taken.
    static bool HasDivisionOnEnemyGround(const CCountry& country);

private:
    using CPair = std::pair<int, int>;

    void RecordMonthEnd(const CGameState& state);
    void RecordAlliancesAndFactions(const CGameState& state, bool count);
    void RecordResearch(const CGameState& state, bool count);
    void PrintDivisions(const CGameState& state, std::FILE* out) const;
    void PrintLargestQueue(const CGameState& state, std::FILE* out) const;

    int m_LastMonth = -1;
    int m_LastDay = -1;
    int m_CountryMonthsAtWar = 0;
    int m_MonthsWithoutEnemyGround = 0;
    int m_ShipsLaidDown = 0;
    int m_AirWingsBuilt = 0;
    int m_NukesAtStart = 0;
    int m_AlliancesAndJoins = 0;
    int m_TechnologiesResearched = 0;
    std::set<CPair> m_Alliances;
    // Every country's faction (by its first member's index, -1 for none) and
    // the sum of its technology levels, by country index.
    std::vector<const void*> m_Factions;
    std::vector<long long> m_TechnologyLevels;
};
