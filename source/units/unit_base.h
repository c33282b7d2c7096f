#pragma once
// A home base of fleets and air units: one of the two bases of a province or
// the deck of a carrier. A base keeps the units based on it, in arrival
// order; it does not own them.

#include "core/list.h"

#include <cstdint>

class CProvince;
class CUnit;

class CUnitBase
{
public:
    CUnitBase() = default;
    CUnitBase(const CUnitBase&) = delete;
    CUnitBase& operator=(const CUnitBase&) = delete;
    virtual ~CUnitBase();

    // The province where the base lies.
    virtual CProvince* GetProvince() const = 0;
    // True for a carrier deck.
    virtual bool IsCarrier() const = 0;

    CList<CUnit*>& GetUnits() { return m_Units; }
    const CList<CUnit*>& GetUnits() const { return m_Units; }

    // An interface mark of the outliner: the row of a base whose fleet or
    // air unit is gone shows the base opened. Only the outliner's rows write
    // it; no save, hash or command carries it.
    bool IsExpanded() const { return m_Expanded; }
    void SetExpanded(bool expanded) { m_Expanded = expanded; }

private:
    CList<CUnit*> m_Units;
    bool m_Expanded = false;
};
