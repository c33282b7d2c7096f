#pragma once
// Who is told when the game discards a unit: the map's fronts drop the unit's
// lines. The simulation calls it; the room that shows the map installs it.

#include "persistence/id.h"

#include <functional>

using FUnitDiscarded = std::function<void(const CID&)>;

// Replaces the listener (an empty one removes it).
void SetUnitDiscardHook(FUnitDiscarded hook);
void NotifyUnitDiscarded(const CID& unit);
