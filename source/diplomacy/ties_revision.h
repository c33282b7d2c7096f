#pragma once
// Counts the changes of the ties between countries that their lists read
// beside the standing: the relations' links and threats, spies coming to be
// present or gone, and faction memberships. While it stands, with the
// standing revision and the owner map, every country's allies, friends,
// guarantors, vassals, spies and highest threat stand. Any thread.

#include <cstdint>

std::uint64_t GetTiesRevision();
void NoteTiesChange();
