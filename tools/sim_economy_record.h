#pragma once
// What a headless run's economies came to, for the driver's summary: the
// world's effective IC at the start and the end, the countries that ended
// below half of the IC they started with (and the raw materials they ran
// short of), the trade routes agreed and cancelled, by quarter of the run,
// and the largest countries at the end with their IC, divisions and wars. It
// only reads the game between hours.

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class CCountry;
class CGameState;

class CSimEconomyRecord
{
public:
    static constexpr int QUARTERS = 4;
    static constexpr int LARGEST_SHOWN = 10;

    // The run's length in hours, which the quarters divide.
    explicit CSimEconomyRecord(int runHours);

    // The game as it stands before the first hour.
    void Start(const CGameState& state);
    // After the run's hour of the number (from 1).
    void RecordHour(const CGameState& state, int hourOfRun);
    // The summary lines, of the game as the last hour left it.
    void Print(const CGameState& state, std::FILE* out) const;

    // The world's effective IC: the sum over the countries that exist.
    static int GetWorldIC(const CGameState& state);
    // The raw materials ("metal", "energy", "rare materials", "crude oil")
    // the country holds less than a day of, with the day's balance below 0.
    static std::string DescribeShortages(const CCountry& country);

private:
    // A standing route: its seller, its buyer and its start in hours.
    using CRouteKey = std::tuple<int, int, int>;

    // The routes standing, and the route revision they were taken at.
    std::set<CRouteKey> CollectRoutes(const CGameState& state);
    int GetQuarter(int hourOfRun) const;
    void PrintCountriesBelowHalf(const CGameState& state, std::FILE* out) const;
    void PrintLargest(const CGameState& state, std::FILE* out) const;

    int m_RunHours;
    // The effective IC of every country by index as the run began; -1 for a
    // country that did not exist.
    std::vector<int> m_StartIC;
    int m_StartWorldIC = 0;
    bool m_StartTaken = false;
    std::set<CRouteKey> m_Routes;
    std::size_t m_StartRoutes = 0;
    std::uint64_t m_RouteRevision = 0;
    int m_RoutesAgreed[QUARTERS] = {};
    int m_RoutesCancelled[QUARTERS] = {};
};
