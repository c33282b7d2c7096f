#pragma once
// Counts the changes of what a country's lists read of the other countries
// themselves: spies coming to be present or gone, faction memberships, and
// countries made. While it stands, with the owner map, which countries take
// part, which of them spy on a country and which share its faction stand.
// Any thread.

#include <cstdint>

std::uint64_t GetTiesRevision();
void NoteTiesChange();
