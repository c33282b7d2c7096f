#pragma once
// The tooltip of a province under the pointer: what the shell reads to build
// it (the selection, the map mode, the regions flag) and the record it gets.

#include "gui/tooltip.h"
#include "map/map_mode.h"
#include "map/selectable.h"

#include <string>


// The tooltip's names of the map modes whose province tooltips differ.
constexpr MAPMODE MAPMODE_TERRAIN_FLAT = MAPMODE_POLITICAL;
constexpr MAPMODE MAPMODE_REGIONS = MAPMODE_REGION;
constexpr MAPMODE MAPMODE_THEATRES = MAPMODE_THEATRE;
constexpr MAPMODE MAPMODE_TERRAIN_RELIEF = MAPMODE_TERRAIN_TYPE;
constexpr MAPMODE MAPMODE_THEATRE_FRONTS = MAPMODE_THEATRE_EDIT;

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
