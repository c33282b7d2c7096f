#pragma once
// The searches for a country rather than a unit (land and coastal paths,
// convoy routes): best first over a heap of path nodes, each province
// reached once, with the step rule of the search deciding which records
// pass and what a step costs.

#include <cstdint>
#include <optional>
#include <vector>

class CProvince;
struct SAdjacency;

struct CProvincePathNode
{
    const CProvince* m_Province = nullptr;
    std::int64_t m_Estimate = 0;  // cost so far plus the heuristic
    std::int64_t m_Cost = 0;
    const CProvincePathNode* m_Parent = nullptr;
};

class CProvinceStepRule
{
public:
    virtual ~CProvinceStepRule() = default;
    // Nothing when the record does not pass (the neighbour stays open to a
    // step from elsewhere); else the step's cost, negative to keep the
    // search out of the neighbour for good.
    virtual std::optional<std::int64_t> GetStepCost(const CProvince& current, const SAdjacency& record,
                                                    const CProvince& neighbour) const = 0;
};

// The provinces after the start up to the goal, in order; false, the path
// empty, when the goal is not reached.
bool FindProvinceHeapPath(const CProvince& start, const CProvince& goal, const CProvinceStepRule& rule,
                          std::vector<int>& path);
