#pragma once
// How many sub-units of each type an order asks for: one count per type of
// the sub-unit database, in the database's index order. The air missions
// keep the wings they request in one.

#include <cstdint>
#include <vector>

class CSubUnitTypeCount
{
public:
    // One zero per type of the sub-unit database as it is now.
    CSubUnitTypeCount();

    int GetTypeCount() const { return static_cast<int>(m_Counts.size()); }
    // The count of a type; 0 outside the types.
    std::int32_t Get(int type) const;
    // Sets the count of a type; a type outside the types is ignored.
    void Set(int type, std::int32_t count);
    // True when no count is above zero.
    bool IsEmpty() const;

private:
    std::vector<std::int32_t> m_Counts;
};
