#pragma once
// The countries whose name labels on the map may have changed: set by the
// game when land changes owner or controller, when a country is annexed or
// released and when it joins or leaves a faction; taken by the map's labels
// before they draw. Display only: never saved, never hashed.

#include <vector>

void MarkCountryLabel(int countryIndex);
// The marked countries, each once, in index order; the marks are cleared.
std::vector<int> TakeCountryLabelMarks();
