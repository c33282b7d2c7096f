#pragma once
// What the finders ask of the unit whose path search runs on this thread,
// read once for the search: nothing the search reads changes while it runs.
// Asked of another unit, or outside every search, the answers are read anew.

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

private:
    const CUnit& m_Unit;
    const CCountry* m_Owner;
    // Unknown until first asked: -1; else the answer.
    mutable int m_EnemyEntry = -1;
    CSearchingUnit* m_Previous;
};
