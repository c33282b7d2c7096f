#pragma once
// The tooltip of a province under the pointer: what the shell reads to build
// it (the selection, the map mode, the regions flag) and the record it gets.

#include "map/selectable.h"

#include <string>

// A tooltip as the shell shows it: three texts, a number and a flag.
struct STooltip
{
    std::string m_Texts[3];
    int m_Number = 0;
    bool m_Flag = true;
};

// The map modes whose province tooltips differ.
enum EMapMode : int
{
    MAPMODE_TERRAIN = 0,
    MAPMODE_TERRAIN_FLAT = 1,
    MAPMODE_DIPLOMACY = 2,
    MAPMODE_REGIONS = 3,
    MAPMODE_SUPPLY = 4,
    MAPMODE_INFRASTRUCTURE = 5,
    MAPMODE_INTELLIGENCE = 6,
    MAPMODE_VICTORY_POINTS = 7,
    MAPMODE_THEATRES = 8,
    MAPMODE_RESOURCES = 10,
    MAPMODE_WEATHER = 11,
    MAPMODE_TERRAIN_RELIEF = 13,
    MAPMODE_THEATRE_FRONTS = 17,
    MAPMODE_AIR = 18,
    MAPMODE_NAVAL = 19,
};

// What the province tooltip reads of the in-game shell. The shell installs
// its own; until then the selection is empty, the mode is 0 and the regions
// flag is clear.
class CProvinceTooltipView
{
public:
    virtual ~CProvinceTooltipView();
    virtual const CSelection& GetSelection() const;
    virtual int GetMapMode() const { return MAPMODE_TERRAIN; }
    // Set while the shell draws the regions itself: the regions map mode
    // then lists no region.
    virtual bool IsRegionsFlagSet() const { return false; }
};
const CProvinceTooltipView& GetProvinceTooltipView();
// Null puts the default view back (the view is not owned).
void SetProvinceTooltipView(const CProvinceTooltipView* view);

// The tooltip debug flag: the owner's tag and index and the province id
// under the title. Off at start; the console flips it.
bool IsTooltipDebug();
void SetTooltipDebug(bool on);
