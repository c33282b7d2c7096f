#pragma once
// What a headless run's war came to, for the driver's summary: wars started
// and ended (and of them those ended by a peace), battles started and fought
// to their end, province controllers that changed, provinces that changed
// owner by a peace and armies landed from the sea on provinces an enemy
// holds, over the whole run and by quarter of it. It reads the game between hours
// and hears of landings through units' owners that answer as the battles'
// own, so that a run with it plays the game a run without it plays.

#include "gamestate/game_unit_owners.h"
#include "persistence/country_tag.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

class CGameState;

class CSimWarRecord
{
public:
    static constexpr int QUARTERS = 4;

    // The run's length in hours, which the quarters divide.
    explicit CSimWarRecord(int runHours);
    ~CSimWarRecord();
    CSimWarRecord(const CSimWarRecord&) = delete;
    CSimWarRecord& operator=(const CSimWarRecord&) = delete;

    // The game as it stands before the first hour, and the landings' owners
    // installed in place of the battles' (put back when the record goes).
    void Start(const CGameState& state);
    // After the run's hour of the number (from 1): what changed in it.
    void RecordHour(const CGameState& state, int hourOfRun);
    // Right after an accepted peace ran: the provinces whose owner changed
    // since the last look changed hands by it.
    void NotePeace(const CGameState& state);
    // The summary lines: the totals, then one line per quarter.
    void Print(std::FILE* out) const;

private:
    struct SFigures
    {
        int m_WarsStarted = 0;
        int m_WarsEnded = 0;
        int m_WarsEndedByPeace = 0;
        int m_Peaces = 0;
        int m_ProvincesByPeace = 0;
        int m_BattlesStarted = 0;
        int m_BattlesFought = 0;
        int m_ControllerChanges = 0;
        int m_Landings = 0;
        int m_ArmiesLanded = 0;
        int m_PlannedArmiesLanded = 0;
        std::string m_EndDate;
    };

    // The game's unit owners that also count the armies that step ashore on a
    // land province an enemy of their owner controls.
    class CLandingOwners : public CGameUnitOwners
    {
    public:
        explicit CLandingOwners(CSimWarRecord& record) : m_Record(record) {}
        void NotifyArmyDisembarking(CArmy& army, CProvince& province) const override;

    private:
        CSimWarRecord& m_Record;
    };

    int GetQuarter(int hourOfRun) const;
    void RecordWars(const CGameState& state, SFigures& figures);
    // The battles that ended since the last look, from the manager's history.
    int CountBattlesEnded(const CCombatManager& manager);
    void RecordControllersAndOwners(const CGameState& state, SFigures& figures);
    void TakeOwners(const CGameState& state);

    int m_RunHours;
    SFigures m_Quarters[QUARTERS];
    // The battles' kinds (1 to 6), 0 for any other.
    static constexpr int KIND_SLOTS = 8;
    int m_BattlesFoughtByKind[KIND_SLOTS] = {};
    int m_LastQuarter = 0;
    int m_BattlesRunningAtQuarterStart = 0;
    int m_BattlesRunningAtLastHour = 0;
    std::set<std::string> m_KnownWars;
    std::set<std::string> m_ActiveWars;
    std::vector<CCountryTag> m_Controllers;
    std::vector<CCountryTag> m_ProvinceOwners;
    // The peaces accepted since the last hour and the provinces they handed on.
    int m_PeacesThisHour = 0;
    int m_ProvincesByPeaceThisHour = 0;
    // The latest end hour in the battles' history and how many entries of
    // that hour were counted.
    int m_LastBattleEndHour = -1;
    int m_BattlesSeenAtLastEndHour = 0;
    // The provinces landed on in the current hour, to count each landing once.
    std::set<int> m_LandedThisHour;
    int m_LandingsThisHour = 0;
    int m_ArmiesLandedThisHour = 0;
    int m_PlannedArmiesLandedThisHour = 0;
    CLandingOwners m_Owners{*this};
    const CUnitOwners* m_PreviousOwners = nullptr;
};
