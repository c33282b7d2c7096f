// The air base and the naval base of a province.

#include "map/unit_base_province.h"

CUnitBaseProvince::~CUnitBaseProvince() = default;

void CUnitBaseProvince::OnSelected(CSelection& selection)
{
    CSelectionList::RemoveFromSelection(selection, *this);
    // Stepping through the based units, which need the units' owners and
    // their own selection, comes with the units.
}
