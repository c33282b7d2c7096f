// How a build queue row shows a construction.

#include "screens/production/construction_look.h"

#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/gui.h"
#include "map/building.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <cstdint>

// Derives what a queue row shows of a construction from its current state, without touching
// widgets or keeping anything between calls. Sprite and kind marker both start from the first item
// of a military construction, so items of mixed types are shown as the first one. Building a
// sprite name does not check that the sprite exists; HasSpriteType answers that separately.
bool HasSpriteType(const CGui* gui, const std::string& sprite)
{
    const CGraphics* graphics = gui != nullptr ? gui->GetGraphics() : nullptr;
    return !sprite.empty() && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr;
}

const CSubUnitDefinition* GetFirstItemType(const CConstruction& construction)
{
    const CMilitaryConstruction* military = construction.GetMilitary();
    // The empty test has to come before front(), which is undefined on an empty list.
    if (military == nullptr || military->GetBrigades().empty())
        return nullptr;
    return &military->GetBrigades().front()->GetType();
}

std::string GetConstructionSprite(const CConstruction& construction)
{
    // A military construction without items falls through both casts below and ends with the empty
    // name.
    if (const CSubUnitDefinition* type = GetFirstItemType(construction))
        return "GFX_counter_" + type->GetKey();
    if (const auto* convoy = dynamic_cast<const CConvoyConstruction*>(&construction))
        return convoy->IsEscort() ? "icon_build_escort" : "icon_build_convoy";
    if (const auto* building = dynamic_cast<const CBuildingConstruction*>(&construction))
        return building->GetBuilding() != nullptr ? "icon_build_" + building->GetBuilding()->GetKey() : "";
    return "";
}

const char* GetConstructionKindIcon(const CConstruction& construction)
{
    const CSubUnitDefinition* type = GetFirstItemType(construction);
    if (type == nullptr)
        return nullptr;
    // The indices rely on the order of CONSTRUCTION_KIND_ICONS; its fourth entry is not returned
    // here.
    if (type->IsLand())
        return CONSTRUCTION_KIND_ICONS[0];
    if (type->IsNaval())
        return CONSTRUCTION_KIND_ICONS[1];
    return type->IsAir() ? CONSTRUCTION_KIND_ICONS[2] : nullptr;
}

int GetConstructionPercent(const CConstruction& construction)
{
    const std::int64_t duration = construction.GetDuration().GetRaw();
    if (duration <= 0)
        return 0;
    // Raw progress 4500 of duration 30000 gives 150 thousandths, which the next line turns into
    // 15. Both steps truncate, so 29990 of 30000 still shows 99.
    const std::int64_t done = std::int64_t{construction.GetProgress().GetRaw()} * 1000 / duration;
    return static_cast<int>(std::clamp<std::int64_t>(done * 100000 / 1000 / 1000, 0, 100));
}

std::string GetSeriesText(const CConstruction& construction)
{
    const int size = construction.GetSize();
    // The unit under way is not counted: a size of 5 gives "+4".
    return size < 2 ? std::string() : "+" + std::to_string(size - 1);
}
