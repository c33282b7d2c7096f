#pragma once
// How a row of a build queue shows a construction, shared by the production
// screen's queue and the constructions the intelligence screen's spies
// found: the counter's sprite, the kind marker of a military item and the
// whole percent done.

#include <string>

class CConstruction;
class CGui;
class CSubUnitDefinition;

// Whether the graphics of the manager know a sprite type of the name; false
// for an empty name.
bool HasSpriteType(const CGui* gui, const std::string& sprite);
// The type of the first item of a military construction; null for others
// and for one without items.
const CSubUnitDefinition* GetFirstItemType(const CConstruction& construction);
// "GFX_counter_" + the first item's type, "icon_build_convoy" or
// "icon_build_escort", "icon_build_" + the building; empty otherwise.
std::string GetConstructionSprite(const CConstruction& construction);
// "production_queue_division", "_naval" or "_air" by the first item's
// type; null for a construction with no such item.
const char* GetConstructionKindIcon(const CConstruction& construction);
// The four kind markers a row hides before it shows one.
inline constexpr const char* CONSTRUCTION_KIND_ICONS[] = {"production_queue_division", "production_queue_naval",
                                                           "production_queue_air", "production_queue_buildings"};
// The whole percent done, 0 to 100; 0 without a duration.
int GetConstructionPercent(const CConstruction& construction);
// "" for a series of fewer than two, "+" and the units that follow otherwise.
std::string GetSeriesText(const CConstruction& construction);
