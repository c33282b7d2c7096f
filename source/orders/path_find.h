#pragma once
// The search for a unit's path between provinces, with its finders: the
// plain one and variants that keep away from enemies, plan ahead or weigh
// enemy bases at sea. Finders are stateless; the search keeps its working
// arrays per thread, so any thread may search at once.

#include <cstdint>
#include <vector>

class CProvince;
class CUnit;
struct SAdjacency;

class CPathFind
{
public:
    virtual ~CPathFind() = default;

    // The cost of the step over the record into the neighbour; a negative
    // cost keeps the search out of the neighbour for good.
    virtual std::int64_t GetCost(const CUnit& unit, const CProvince& current, const SAdjacency& record,
                                 const CProvince& neighbour) const;
    virtual bool CanSearch(const CUnit& unit, const CProvince& start, const CProvince& goal) const;
    // A refused step leaves the neighbour open to a step from elsewhere.
    virtual bool CanEnter(const CUnit& unit, const CProvince& goal, const CProvince& current,
                          const CProvince& neighbour, const SAdjacency& record) const;
    virtual bool IsGoal(const CUnit& unit, const CProvince& goal, const CProvince& province) const;
    // False only when no search can find the goal: a fleet kept to the port
    // steps never leaves its fleet basin, nor reaches a port whose sea it
    // may not enter (CanFleetEnterGoalPort). A search that fails floods all
    // the start's basin, so this saves the searches for a port across the
    // map's seas. A finder that lets fleets off the port steps, lets a fleet
    // into a sea it may not enter other than out of a port it may not stay
    // in, or takes another province for the goal, must answer true.
    virtual bool MayReach(const CUnit& unit, const CProvince& start, const CProvince& goal) const;

    // The cheapest path found best first, each province's cost fixed when it
    // is first reached; no search runs where the finder rules the goal out. The path runs in travel order from the first step to
    // the goal, or from the start with keepStart. False when any of unit,
    // start and goal is null or the finder refuses the search (the path then
    // untouched), and when there is no path (the path then empty).
    static bool FindPath(const CPathFind& finder, const CUnit* unit, const CProvince* start, const CProvince* goal,
                         std::vector<int>& path, bool keepStart = false);
    // A strait crossing whose crossed province is closed to the unit: held
    // by an enemy on land, or at sea holding an enemy fleet with ships that
    // does not retreat. Air units fly over.
    static bool IsCrossingBlocked(const SAdjacency& record, const CUnit* unit);
    // False only when the unit is a fleet whose goal lies in another fleet
    // basin of the map than the start: a search by a finder that keeps
    // fleets to the port steps (this one's CanEnter does) fails then, and
    // need not run.
    static bool CanFleetEverReach(const CUnit& unit, const CProvince& start, const CProvince& goal);
    // False only when the unit is a fleet bound for a port from elsewhere
    // that may not enter the sea the port opens on (the port's only way in
    // for a finder that keeps fleets to the port steps), unless it puts out
    // to that sea from a port it may not stay in. It reads the hour's state,
    // so a search whose reads are recorded runs in full.
    static bool CanFleetEnterGoalPort(const CUnit& unit, const CProvince& start, const CProvince& goal);

    // While on, a search that a finder rules out runs all the same and
    // answers as it finds; each path it finds counts as a wrong early answer.
    // For tests and checking runs only: the searches cost their full price.
    // The counts run over the process's life.
    static void SetCheckingEarlyAnswers(bool checking);
    static std::uint64_t GetCheckedEarlyAnswers();
    static std::uint64_t GetWrongEarlyAnswers();
};

// Stays out of provinces (other than the goal) whose enemies are stronger
// than the unit.
class CSafePathFind : public CPathFind
{
public:
    bool CanEnter(const CUnit& unit, const CProvince& goal, const CProvince& current, const CProvince& neighbour,
                  const SAdjacency& record) const override;
};

// As the safe finder at sea and in the air; an army keeps out of enemy-held
// provinces and land battles on the way.
class CVerySafePathFind : public CPathFind
{
public:
    bool CanEnter(const CUnit& unit, const CProvince& goal, const CProvince& current, const CProvince& neighbour,
                  const SAdjacency& record) const override;
    // An army's goal beyond the owner areas it may cross is ruled out.
    bool MayReach(const CUnit& unit, const CProvince& start, const CProvince& goal) const override;
};

// The unit's own route ahead: the map's shape and the unit's kind only.
class CPlannedPathFind : public CPathFind
{
public:
    bool CanSearch(const CUnit& unit, const CProvince& start, const CProvince& goal) const override;
    bool CanEnter(const CUnit& unit, const CProvince& goal, const CProvince& current, const CProvince& neighbour,
                  const SAdjacency& record) const override;
};

// Sea provinces beside an enemy's naval or air base cost three times as
// much for each kind of base.
class CSafeNavalPathFind : public CPathFind
{
public:
    std::int64_t GetCost(const CUnit& unit, const CProvince& current, const SAdjacency& record,
                         const CProvince& neighbour) const override;
};
