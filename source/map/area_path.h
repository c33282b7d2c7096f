#pragma once
// Paths over owner areas: whether, and through which areas, a country can go
// from one area to another over land, with a cost callback that prices
// entering an area for the asking country (a negative cost: it may not).

#include "persistence/country_tag.h"

#include <vector>

class COwnerArea;

class CAreaCostCallback
{
public:
    explicit CAreaCostCallback(const CCountryTag& tag) : m_Tag(tag) {}
    virtual ~CAreaCostCallback();
    virtual float GetCost(const COwnerArea& area) const = 0;

protected:
    const CCountryTag m_Tag;
};

// No enemy areas; only areas the country may enter.
class CSafeAreaCostCallback : public CAreaCostCallback
{
public:
    using CAreaCostCallback::CAreaCostCallback;
    float GetCost(const COwnerArea& area) const override;
};

// Only areas the country may enter.
class CAccessAreaCostCallback : public CAreaCostCallback
{
public:
    using CAreaCostCallback::CAreaCostCallback;
    float GetCost(const COwnerArea& area) const override;
};

// Enterable areas cheap, the country's own free, other owned areas dear.
class CMilAccessAreaCostCallback : public CAreaCostCallback
{
public:
    using CAreaCostCallback::CAreaCostCallback;
    float GetCost(const COwnerArea& area) const override;
};

// True when the goal can be reached; the areas from the first step to the
// goal are then put in front of the path's old contents. Nothing is added
// when the start is the goal (true) or no path exists (false). Areas are
// given a node once, when first met, so with equal costs the search walks
// breadth first. Safe on worker threads: it keeps no shared scratch.
bool FindAreaPath(COwnerArea& start, COwnerArea& goal, const CAreaCostCallback& callback,
                  std::vector<COwnerArea*>& path);

// The paths from the start to each goal in one walk, each the one
// FindAreaPath would find alone: paths[i] the areas to goals[i] (empty for
// the start itself or a goal out of reach), reached[i] whether it is reached.
void FindAreaPaths(COwnerArea& start, const std::vector<COwnerArea*>& goals, const CAreaCostCallback& callback,
                   std::vector<std::vector<COwnerArea*>>& paths, std::vector<char>& reached);
