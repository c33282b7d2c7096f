#pragma once
// A standing sea route of one country between two ports.

#include <vector>

class CCountryTag;
class CProvince;

class CConvoy
{
public:
    // The cheapest sea route from start to goal for the country's convoys:
    // the provinces after the start up to the goal, in order. False, the
    // route left empty, when there is none.
    static bool FindRoute(const CProvince& start, const CProvince& goal, std::vector<int>& path,
                          const CCountryTag& tag);
};
