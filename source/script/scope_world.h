#pragma once
// What scope switches and the effects over many targets read of the
// countries and units: the country table, capitals, overlords, allies, owned
// and controlled provinces, neighbours and whether a unit holds a sub-unit.
// The country and unit owners install their answers; until they do, the null
// world finds nothing, so a switch that needs it finds no target.

#include "persistence/country_tag.h"

#include <vector>

class CUnit;

class CScopeWorld
{
public:
    virtual ~CScopeWorld();
    // The acting capital's province id; 0 for none.
    virtual int GetCapital(const CCountryTag& country) const;
    // The null tag for a country without an overlord.
    virtual CCountryTag GetOverlord(const CCountryTag& country) const;
    // In list order; references stay valid while the game state does not change.
    virtual const std::vector<CCountryTag>& GetAllies(const CCountryTag& country) const;
    virtual const std::vector<CCountryTag>& GetNeighbours(const CCountryTag& country) const;
    virtual const std::vector<int>& GetOwnedProvinces(const CCountryTag& country) const;
    virtual const std::vector<int>& GetControlledProvinces(const CCountryTag& country) const;
    // The country table by position, the null country at 0 included.
    virtual int GetCountryCount() const;
    // The tag of the country at the position; the null tag outside the table.
    virtual CCountryTag GetCountryAt(int position) const;
    virtual bool HoldsSubUnit(const CUnit& unit) const;
};

// The installed world (not owned; it must outlive its use); null restores the
// null world.
void SetScopeWorld(const CScopeWorld* world);
const CScopeWorld& GetScopeWorld();
