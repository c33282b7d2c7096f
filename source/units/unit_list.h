#pragma once
// A list of units, not owned, in the order added: the ships in a port, the
// units of a country, the units in a province. Its sums walk the list from
// head to tail; counts are whole numbers, strengths and widths thousandths.

#include "core/list.h"
#include "maths/fixed_point.h"

class CCountryTag;
class CSubUnitDefinition;
class CUnit;

class CUnitList : public CList<CUnit*>
{
public:
    // Read by the AI scripts.
    // Armies of more than one sub-unit.
    int GetTotalAmountOfDivisions() const;
    int GetTotalAmountOfArmies() const;
    int GetTotalNumOfRegiments() const;
    int GetTotalNumOfShips() const;
    int GetTotalNumOfPlanes() const;
    int GetTotalNumOfWarShips() const;
    int GetTotalNumOfTransports() const;
    // Sub-units whose type has the type's index, upgraded copies included.
    int GetCount(const CSubUnitDefinition& type) const;
    CFixedPoint GetTotalStrength() const;

    int GetTotalNumOfSubUnits() const;
    // The same; kept beside it for the fleets' lists that mark removed ships.
    int CountAllSubUnits() const;
    // Each unit's whole points, summed.
    int GetTotalTransportWeight() const;
    int GetTotalTransportCapability() const;
    CFixedPoint GetTotalLandStrength() const;
    // The armies of the list and, recursively, of their children.
    CFixedPoint GetLandStrengthInHierarchy() const;
    // For a fleet one per ship of the type; else the strength of the type's sub-units.
    CFixedPoint GetTypeAmount(const CSubUnitDefinition& type) const;
    CFixedPoint GetPendingLossesOfType(const CSubUnitDefinition& type) const;
    // Weighted by sub-units; 0 without any.
    CFixedPoint GetAverageOrganisation() const;
    // Over the units not disengaging; 0 without sub-units.
    CFixedPoint GetAverageMaxSpeed() const;
    // Each unit at least 1.000, scaled by its country's `combat_width` modifier.
    CFixedPoint GetTotalCombatWidth() const;
    CFixedPoint GetFriendlyAirAttack(const CCountryTag& tag) const;
    // Armies (or fleets) whose owner is at war with the tag where they stand.
    int CountHostileRegiments(const CCountryTag& tag) const;
    int GetHostileLandStrength(const CCountryTag& tag) const;
    int GetHostileNavalStrength(const CCountryTag& tag) const;
    // Air units of other countries hostile to the country of the index.
    int GetHostileAirStrength(const CCountryTag& tag, int countryIndex) const;
    CFixedPoint GetNavalStackPenalty() const;

    // The unit may fight every unit of the list, each where it stands (an
    // air mission strikes with airMode); false for none or an empty list.
    bool CanEngageAll(const CUnit* unit, bool airMode) const;
    // Every unit's destroyed sub-units leave it; fleets then drop the cargo
    // they can no longer carry.
    void RemoveDestroyedSubUnits(bool navalOnly) const;

    // Sets the out-of-access mark of every unit whose owner may not enter
    // where it stands (clears it for the rebels); others keep theirs.
    void MarkUnitsOutsideAccess() const;
};
