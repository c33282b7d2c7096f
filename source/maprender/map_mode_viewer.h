#pragma once
// What the map-mode fills share: the viewer (the local player's country),
// its intelligence on a province, the visibility factor and the packing of a
// scaled colour.

#include "core/color.h"
#include "persistence/country_tag.h"

#include <cstdint>
#include <vector>

class CCountry;
class CGraphicalProvince;
class CProvince;

struct SMapViewer
{
    CCountryTag m_Tag;
    int m_Index = 0;
    CCountry* m_Country = nullptr;

    // The game state's local player; none without a game state or a player.
    static SMapViewer FindLocal();
    // The viewer's level on the province; 0 without a viewer or a byte.
    int GetIntelLevel(const CProvince& province) const;
    // 1.0 at level 2 and above, else 0.5; 0 for a province not in play.
    float GetVisibility(const CGraphicalProvince& entry) const;
};

// The colour (r, g, b) with alpha 1, each channel times f capped at 1.0,
// packed.
std::uint32_t ScaledColour(float r, float g, float b, float f);
std::uint32_t ScaledColour(const CColor& colour, float f);
void SetBothColours(CGraphicalProvince& entry, std::uint32_t colour);

// The provinces an escort covers: the route from the start up to and
// including the end (to the route's end when the end is not on it); none
// when the start is not on the route.
std::vector<int> GetEscortedStretch(const std::vector<int>& route, int start, int end);
// The strength mode's shade of a total: capped at 500, from 0.5 to 1.0.
float GetStrengthShade(double total);
