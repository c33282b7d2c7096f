#pragma once
// One neighbour of a province: the record the map keeps per adjacency in each
// province template and stores unchanged in cache/adjacencies.bin.

#include <cstdint>

enum EAdjacencyType : std::int32_t
{
    ADJACENCY_NONE = 0,
    ADJACENCY_SEA = 1,
    ADJACENCY_RIVER = 2,
    ADJACENCY_IMPASSABLE = 3,
};

// Five 32-bit fields in this order; the cache file holds the same 20 bytes.
struct SAdjacency
{
    std::int32_t m_Type = ADJACENCY_NONE;
    std::int32_t m_Neighbour = 0;  // id of the adjacent province
    std::int32_t m_Through = 0;    // the sea province a strait crossing passes, 0 for none
    std::int32_t m_Cost = 0;       // terrain movement costs (thousandths) summed along the walk
    std::int32_t m_Angle = 0;      // direction to the neighbour in thousandths of a turn
};

static_assert(sizeof(SAdjacency) == 20, "adjacency records are stored as 20 bytes");
