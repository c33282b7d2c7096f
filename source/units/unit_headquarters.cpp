// Where in a command tree a newly deployed unit belongs: the headquarters
// with free places and a plan that wants its sub-unit types.

#include "units/unit.h"

#include "units/subunit_database.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// Walks a command tree from the unit the search is called on, scoring the units that may take the
// new one. Both searches count the new unit's sub-units by type, hand KeepBest a scoring function
// and add WantOverlap to the room they find. They differ in who may be a candidate, how room is
// counted and what comes back when nobody fits.
constexpr std::int64_t HEADQUARTERS_BASE_SCORE = 3;
constexpr std::int64_t HEADQUARTERS_FIRST_BEST = -100000;
constexpr std::int64_t BRIGADE_ROOM = 4;

bool SameKind(const CUnit& a, const CUnit& b)
{
    return a.IsLand() == b.IsLand() && a.IsNaval() == b.IsNaval() && a.IsAir() == b.IsAir();
}

// The new unit's sub-units the candidate's want list asks for, type by type.
std::int64_t WantOverlap(const CUnit& candidate, const std::vector<int>& counts)
{
    const std::vector<int>* wants = candidate.GetWantList();
    if (wants == nullptr)
        return 0;
    std::int64_t overlap = 0;
    for (std::size_t type = 0; type < counts.size() && type < wants->size(); ++type)
        if (counts[type] > 0)
            overlap += std::min(counts[type], (*wants)[type]);
    return overlap;
}

int CountChildrenAtLevel(const CUnit& unit, int level)
{
    int count = 0;
    for (const CUnit* child : unit.GetChildren())
        if (child->GetLevel() == level)
            ++count;
    return count;
}

// The walk of the tree in the order of CollectSelfAndDescendants, keeping the
// first candidate of the highest score.
template <class TScore>
void KeepBest(CUnit& unit, TScore score, CUnit*& best, std::int64_t& bestScore)
{
    // A refused candidate is skipped, but its children are still visited. The strict comparison
    // leaves ties with the unit met first, so a parent wins over its descendants.
    if (std::int64_t value = 0; score(unit, value) && value > bestScore)
    {
        bestScore = value;
        best = &unit;
    }
    for (CUnit* child : unit.GetChildren())
        KeepBest(*child, score, best, bestScore);
}
} // namespace

const std::vector<int>* CUnit::GetWantList() const
{
    if (!IsHeadquarters() || !m_Plan.IsActive())
        return nullptr;
    const std::vector<int>& forces = m_Plan.GetForces();
    // The list is indexed by sub-unit type, so one of another length is treated as no list.
    if (static_cast<int>(forces.size()) != CSubUnitDataBase::GetInstance().GetTypeCount())
        return nullptr;
    return &forces;
}

CUnit* CUnit::FindHeadquartersFor(const CUnit& unit)
{
    std::vector<int> counts;
    unit.CountSubUnitsByType(counts);
    const int level = unit.GetLevel();
    auto score = [&](const CUnit& candidate, std::int64_t& value) {
        if (candidate.GetLevel() >= LEVEL_DIVISION || candidate.GetLevel() >= level)
            return false;
        value = HEADQUARTERS_BASE_SCORE;
        // Only a level directly above loses points for its children: with five at the new unit's
        // level it scores -2 before wants, while a higher headquarters keeps 3.
        if (candidate.GetLevel() == level - 1)
            value -= CountChildrenAtLevel(candidate, level);
        value += WantOverlap(candidate, counts);
        return true;
    };
    CUnit* best = nullptr;
    // Starts far below zero so that an overfull headquarters can still be chosen.
    std::int64_t bestScore = HEADQUARTERS_FIRST_BEST;
    KeepBest(*this, score, best, bestScore);
    // Falls back to the starting unit, unlike the brigade search, which may return null.
    return best != nullptr ? best : this;
}

CUnit* CUnit::FindHeadquartersForBrigade(const CUnit& unit)
{
    std::vector<int> counts;
    unit.CountSubUnitsByType(counts);
    auto score = [&](const CUnit& candidate, std::int64_t& value) {
        if (candidate.GetLevel() >= unit.GetLevel() || !SameKind(candidate, unit))
            return false;
        // On land, 2 sub-units plus 1 new one leave a score of 1, while 3 plus 1 leave 0. Other
        // kinds start at 0 and depend on the want list.
        value = candidate.IsLand() ? BRIGADE_ROOM - candidate.GetSubUnitCount() - unit.GetSubUnitCount() : 0;
        value += WantOverlap(candidate, counts);
        return true;
    };
    CUnit* best = nullptr;
    // Only a score above zero wins, so a full candidate needs matching wants to be chosen.
    std::int64_t bestScore = 0;
    KeepBest(*this, score, best, bestScore);
    return best;
}
