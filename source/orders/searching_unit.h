#pragma once
// What the finders ask of the unit whose path search runs on this thread,
// read once for the search: nothing the search reads changes while it runs.
// Asked of another unit, or outside every search, the answers are read anew.

#include <cstdint>

class CCountry;
class CUnit;

class CSearchingUnit
{
public:
    explicit CSearchingUnit(const CUnit& unit);
    ~CSearchingUnit();
    CSearchingUnit(const CSearchingUnit&) = delete;
    CSearchingUnit& operator=(const CSearchingUnit&) = delete;

    // The country of the unit's owner.
    static const CCountry* GetOwner(const CUnit& unit);
    // An army in an enemy province must be able to fight and be supplied.
    static bool CanEnterEnemyProvince(const CUnit& army);
    // The same, asked of the unit itself, outside every search.
    static bool IsFitForEnemyProvince(const CUnit& army);

private:
    const CUnit& m_Unit;
    const CCountry* m_Owner;
    // Unknown until first asked: -1; else the answer.
    mutable int m_EnemyEntry = -1;
    CSearchingUnit* m_Previous;
};

// What a unit's own path search reads of the unit itself, taken to tell
// whether a search made earlier still holds for it.
struct SSearchingUnitReadings
{
    static SSearchingUnitReadings Take(const CUnit& unit);
    bool operator==(const SSearchingUnitReadings&) const = default;

    const void* m_Location = nullptr;
    const void* m_CarryingNavy = nullptr;
    int m_Owner = 0;
    // Counts the changes of the unit's place, leader, parent and sub-units.
    std::uint32_t m_ValuesChanged = 0;
    std::int32_t m_Strength = 0;
    bool m_FitForEnemyProvince = false;
    bool m_OutsideAccess = false;
    bool m_Retreating = false;
    bool m_InCombat = false;
};
