#pragma once
// The orders room's door to the search for a unit's path between provinces:
// the plain search and the safe one, which avoids provinces held by enemies.
// Paths are not searched yet; until the path finder is installed the inert
// one answers that no path is found.

#include <vector>

class CProvince;
class CUnit;

class CPathFinder
{
public:
    virtual ~CPathFinder();

    // The provinces after the start up to the goal, in order; false, the
    // path left empty, when there is none.
    virtual bool FindPath(const CUnit& unit, const CProvince& from, const CProvince& to, bool safe,
                          std::vector<int>& path) const;
};

// The installed path finder; the inert one when none is installed.
const CPathFinder& GetPathFinder();
// Installs one (not owned); null installs the inert one again.
void SetPathFinder(const CPathFinder* finder);
