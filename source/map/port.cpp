// The port of a coastal province.

#include "map/port.h"

CPort::~CPort() = default;

bool CPort::CanBeSelected() const
{
    // No ship can lie in a port until the units exist.
    return false;
}

void CPort::OnSelected(CSelection& selection)
{
    CSelectionList::RemoveFromSelection(selection, *this);
    // Stepping through the ships, which need the units' owners and their own
    // selection, comes with the units.
}
