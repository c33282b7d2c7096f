#pragma once
// The traits ticked in the trait filter of each kind of leader list (land,
// sea, air), kept while windows close and open; not saved.

#include <array>
#include <map>
#include <vector>

class CTrait;

// Traits in database order, so that a filter walks them the same way on
// every run.
struct STraitOrder
{
    bool operator()(const CTrait* a, const CTrait* b) const;
};
using CTraitFlags = std::map<const CTrait*, bool, STraitOrder>;

class CTraitFilters
{
public:
    enum EKind : int
    {
        KIND_LAND = 0,
        KIND_SEA = 1,
        KIND_AIR = 2,
        KIND_COUNT = 3,
    };

    // Keeps the ticked traits of the map, in its order. A kind outside 0..2
    // changes nothing.
    void StoreTraitFilter(int kind, const CTraitFlags& flags);
    // Nothing stored for the kind: ticks every trait of the database that is
    // valid or allowed for the kind, leaving the map's other flags. Stored:
    // clears every flag, then ticks the stored traits.
    void RestoreTraitFilter(CTraitFlags& flags, int kind) const;
    void Clear();

    // Empty outside 0..2.
    const std::vector<const CTrait*>& GetStored(int kind) const;

private:
    std::array<std::vector<const CTrait*>, KIND_COUNT> m_Stored;
};
