#pragma once
// The naval and air tasks a country's military agents plan from for a day:
// the enemy convoys each may raid, the enemy fleets it hunts, the fleets of
// its side it covers, the enemy provinces it may bomb and the sea provinces
// where convoys of its side were attacked lately. Each agent is judged by
// the theatre at the root of its tree: the naval and air bases of that
// theatre decide whether it can take a task at all, and their distance to
// the task which agent takes it.
//
// The lists are built aside and swapped into the agents at the end, so an
// agent's lists are always one whole day's. Nothing of the game is changed:
// the convoys, units and combat history of every country are only read.

#include "core/list.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "rules/date.h"

#include <cstdint>
#include <vector>

class CAIAgent;
class CAIUnit;
class CCombatHistory;
class CConvoy;
class CCountry;
class CMap;
class CProvince;
class CTheatre;
class CUnit;

class CAITaskAssignment
{
public:
    // Task lists from a theatre whose bases add up to less than this go to
    // no agent of it.
    static constexpr double MIN_BASE_WEIGHT = 1.0;
    // Sea distances within which a theatre's ports serve a convoy's route,
    // and meet a fleet or a convoy battle.
    static constexpr int CONVOY_REACH = 3000;
    static constexpr int FLEET_REACH = 2000;
    // The land distance within which an air base reaches a bombing target.
    static constexpr int BOMBING_REACH = 800;
    // Transports a raider takes on per unit of its convoy count.
    static constexpr int TRANSPORTS_PER_CONVOY = 20;
    // A fleet near the capital's own theatre ranks as five times closer.
    static constexpr double CAPITAL_THEATRE_FACTOR = 0.2;
    // A bombing target with a strategic resource ranks as twice as close.
    static constexpr double RESOURCE_FACTOR = 2.0;

    // For the country's military agents among the list (other agents and
    // removed entries are passed over).
    CAITaskAssignment(const CCountry& country, const CList<CAIAgent*>& agents);

    // Every agent's lists afresh. Without a combat history no agent gets a
    // convoy battle zone; now dates the battles.
    void Run(const CCombatHistory* history, const COrvDate& now);

    // The countries the tasks are found among, in the order found: at war
    // with the country, then in an undeclared war with it, then its
    // strategy's war targets; each once.
    static std::vector<CCountryTag> CollectHostileCountries(const CCountry& country);

private:
    // A sea zone the provinces of a theatre reach the sea by (their own or
    // their port's), with how many of them share it and their naval bases.
    struct SSeaZone
    {
        // The first of them in the theatre's order.
        const CProvince* m_First = nullptr;
        int m_NavalIndex = -1;
        std::int64_t m_Provinces = 0;
        std::int64_t m_BaseLevelRaw = 0;
    };
    struct SAirBase
    {
        const CProvince* m_Province = nullptr;
        std::int64_t m_SizeRaw = 0;
    };
    // What the searches need of one theatre, gathered once per run.
    struct STheatreReach
    {
        const CTheatre* m_Theatre = nullptr;
        // Provinces without a sea zone reach no sea and are not among them.
        std::vector<SSeaZone> m_SeaZones;
        std::int64_t m_ProvinceCount = 0;
        std::vector<SAirBase> m_AirBases;
        bool m_HoldsCapitalArea = false;
    };
    // The sums of one task over one theatre's provinces.
    struct SReachSums
    {
        std::int64_t m_BaseLevelRaw = 0;
        std::int64_t m_Distance = 0;
        std::int64_t m_Count = 0;
        double GetWeight() const { return static_cast<double>(m_BaseLevelRaw) / 1000.0; }
    };
    // One agent's lists while they are built.
    struct SAgentTasks
    {
        CAIUnit* m_Agent = nullptr;
        // Index into the theatre reaches; -1 for an agent that takes no task.
        int m_Reach = -1;
        CList<CID> m_Convoys;
        std::int64_t m_ConvoyTransports = 0;
        CList<CID> m_Hunted;
        std::int64_t m_HuntedShips = 0;
        std::vector<CProvince*> m_Bombing;
        std::vector<CProvince*> m_BattleZones;
        CList<CID> m_Covered;
    };

    void GatherReaches();
    void GatherReach(STheatreReach& reach) const;
    // The zone a province reaches the sea by: its own naval index, or its
    // port's sea zone's; -1 for none.
    int GetNavalIndex(const CProvince* province) const;
    // The map's sea distance between the zones; -1 when there is no way
    // between them (a missing zone, or the table's 0 between two zones).
    int GetSeaDistance(int first, int second) const;
    // Sums over the theatre's provinces within the reach of the zone
    // (strictly closer with below).
    SReachSums SumSeaReach(const STheatreReach& reach, int navalIndex, int limit, bool below) const;

    void AssignConvoy(const CConvoy& convoy);
    void AssignEnemyFleet(const CUnit& fleet);
    void AssignBombingTargets(const CCountry& enemy);
    void AssignBattleZones(const CCombatHistory& history, const COrvDate& now);
    void AssignCoveredFleet(const CUnit& fleet);
    bool IsConvoyBattleOfOurSide(const CCountryTag& defender) const;
    bool ReachesBattle(const STheatreReach& reach, const CProvince& location, int navalIndex) const;
    // The agent of the lowest score among the theatre scores (below 0: no
    // candidate), first in list order on a tie; null for none.
    template <class FScore>
    SAgentTasks* FindBest(FScore score);
    void SwapIntoAgents();

    const CCountry& m_Country;
    const CMap* m_Map;
    std::vector<STheatreReach> m_Reaches;
    std::vector<SAgentTasks> m_Tasks;
    // Per theatre reach, the sums of the task at hand.
    std::vector<SReachSums> m_Sums;
    std::vector<int> m_RouteZones;
};
