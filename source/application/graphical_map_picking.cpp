// What lies under the cursor on the 3-D map: a unit (cycling through its
// stack on repeated clicks), a large base icon, a port or air base building,
// or the province itself. The unit and object lists are read afresh on every
// call; nothing picked is kept as a pointer but the entry last picked.

#include "application/graphical_map.h"

#include "application/graphical_province.h"
#include "application/unit_map_graphics.h"
#include "core/list.h"
#include "map/port.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "mapobjects/kvn_avatar.h"
#include "rules/game_settings.h"
#include "units/unit.h"

#include <algorithm>
#include <vector>

namespace
{
// Above this height only the large bases and the provinces can be picked.
constexpr float UNIT_PICK_HEIGHT = 500.0f;
constexpr int BETTER_INTEL = 1;

// The cursor as a view ray, tested against one object at a time.
class CCursorRay
{
public:
    CCursorRay(const CCamera& camera, float x, float y) : m_X(x), m_Y(y)
    {
        const SViewport& viewport = camera.GetViewport();
        const SMatrix projection = camera.Get3dCamera().GetProjectionMatrix();
        m_View = camera.Get3dCamera().GetViewMatrix();
        m_PickMode = camera.GetPickMode();
        m_Valid = viewport.m_Width > 0 && viewport.m_Height > 0 && projection.m[0][0] != 0.0f &&
                  projection.m[1][1] != 0.0f;
        if (!m_Valid)
            return;
        const float inX = x - static_cast<float>(viewport.m_X);
        const float inY = y - static_cast<float>(viewport.m_Y);
        m_RayX = (2.0f * inX / static_cast<float>(viewport.m_Width) - 1.0f) / projection.m[0][0];
        m_RayY = -(2.0f * inY / static_cast<float>(viewport.m_Height) - 1.0f) / projection.m[1][1];
    }

    // The object's pick value; 0 or less is a miss.
    float Test(C3dObject* object) const
    {
        if (!m_Valid || object == nullptr)
            return -1.0f;
        return object->Pick(m_X, m_Y, m_View, m_RayX, m_RayY, 1.0f, nullptr, m_PickMode);
    }

private:
    float m_X;
    float m_Y;
    SMatrix m_View;
    float m_RayX = 0.0f;
    float m_RayY = 0.0f;
    bool m_PickMode = false;
    bool m_Valid = false;
};

// The one selected unit, when the selection is one army, fleet or air unit.
CUnit* GetSelectedUnit(const CSelection& selection)
{
    if (selection.GetSize() != 1)
        return nullptr;
    CSelectable* selected = *selection.begin();
    if (selected == nullptr || selected->GetSelectableType() > CSelectable::TYPE_AIR ||
        selected->GetSelectableType() < CSelectable::TYPE_ARMY)
        return nullptr;
    return dynamic_cast<CUnit*>(selected);
}

int GetBuildingIndex(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetType().GetIndex() : -1;
}

// What a click on a building icon selects: the port, the air base, else the
// province (its other buildings are not selectable on their own).
CSelectable* GetBuildingSelectable(CProvince& province, std::size_t index)
{
    if (static_cast<int>(index) == GetBuildingIndex(province.GetNavalBaseBuilding()) && province.GetPort() != nullptr)
        return province.GetPort();
    if (static_cast<int>(index) == GetBuildingIndex(province.GetAirBaseBuilding()))
        return &province.GetAirBase();
    return &province;
}

// The walk of one object over the province's units.
struct SCounterSearch
{
    CUnit* m_Reference = nullptr;
    float m_Best = 0.0f;
    CSelectable* m_Result = nullptr;
    CUnit* m_Fallback = nullptr;
    std::vector<CUnit*> m_Collected;
    bool m_Ended = false;
};

bool UnitsArePickable()
{
    return CSettings::GetInstance().GetMapRenderingOptions().IsLayerVisible(CMapRenderingOptions::LAYER_COUNTERS);
}

bool BuildingsArePickable(const CProvince& province)
{
    return !province.IsUnderFogForPlayer() &&
           CSettings::GetInstance().GetMapRenderingOptions().IsLayerVisible(CMapRenderingOptions::LAYER_WEATHER);
}

// One unit of the walk over the stack, against the object hit.
void ConsiderUnit(CUnit& unit, const CUnitMapGraphics& avatars, const C3dObject& object, float value,
                  SCounterSearch& search)
{
    if (search.m_Reference == nullptr)
    {
        if (avatars.Find(unit) == &object && object.IsVisible())
        {
            search.m_Result = &unit;
            search.m_Best = value;
        }
        return;
    }
    search.m_Collected.push_back(&unit);
    if (object.IsVisible())
        search.m_Fallback = &unit;
}

// The province's units against the object hit: the whole stack is walked
// from its current unit when the units show as models, or the current unit
// is selected or at its base; otherwise the current unit alone answers.
void SearchUnits(const CGraphicalProvince& entry, bool nearView, const CUnitMapGraphics& avatars,
                 const C3dObject& object, float value, SCounterSearch& search)
{
    const std::vector<CUnit*> units(entry.m_pProvince->GetUnits().begin(), entry.m_pProvince->GetUnits().end());
    const int count = static_cast<int>(units.size());
    const bool validIndex = entry.m_CurrentUnit >= 0 && entry.m_CurrentUnit < count;
    CUnit* current = validIndex ? units[static_cast<std::size_t>(entry.m_CurrentUnit)] : nullptr;
    CUnit* reference = search.m_Reference;
    if (nearView || current == nullptr || current->IsSelected() || current->IsAtBase())
    {
        const int start = validIndex ? entry.m_CurrentUnit : 0;
        for (int step = 0; step < count; ++step)
        {
            if (current != nullptr && current->GetIntelLevel() <= BETTER_INTEL)
                break;
            CUnit& unit = *units[static_cast<std::size_t>((start + step) % count)];
            const bool stacked = reference == nullptr || (unit.GetOwner() == reference->GetOwner() &&
                                                          unit.GetLocation() == reference->GetLocation() &&
                                                          !unit.IsAtBase());
            if (stacked)
                ConsiderUnit(unit, avatars, object, value, search);
        }
        search.m_Ended = reference != nullptr;
        return;
    }
    if (current->GetIntelLevel() <= BETTER_INTEL)
        return;
    ConsiderUnit(*current, avatars, object, value, search);
    search.m_Ended = reference != nullptr;
}

void SearchBuildingIcons(const CGraphicalProvince& entry, const C3dObject& object, float value,
                         SCounterSearch& search)
{
    if (search.m_Reference != nullptr || !object.IsVisible() || !BuildingsArePickable(*entry.m_pProvince))
        return;
    for (std::size_t index = 0; index < entry.m_BuildingIcons.size(); ++index)
        if (entry.m_BuildingIcons[index].m_pObject == &object)
        {
            search.m_Result = GetBuildingSelectable(*entry.m_pProvince, index);
            search.m_Best = value;
            return;
        }
}
} // namespace

CSelectable* CGraphicalMap::PickSelectable(float x, float y, const CSelection& selection, int& province)
{
    province = 0;
    m_LastPicked = m_ProvinceManager->PickProvince(x, y, *m_Camera);
    if (m_LastPicked == nullptr || m_LastPicked->m_pMapProvince == nullptr)
        return nullptr;
    CGraphicalProvince& entry = *m_LastPicked;
    province = entry.m_pMapProvince->GetId();
    // Battles have no objects of their own on the map: nothing to hit.
    if (CSelectable* hit = PickCounters(entry, x, y, selection))
        return hit;
    const std::vector<CGraphicalProvince*>& entries = m_ProvinceManager->GetProvinceEntries();
    for (const SAdjacency& adjacency : entry.m_pMapProvince->GetAdjacencies())
    {
        const auto index = static_cast<std::size_t>(adjacency.m_Neighbour);
        if (adjacency.m_Neighbour <= 0 || index >= entries.size() || entries[index] == nullptr)
            continue;
        if (CSelectable* hit = PickCounters(*entries[index], x, y, selection))
        {
            province = adjacency.m_Neighbour;
            return hit;
        }
    }
    return entry.m_pProvince;
}

CSelectable* CGraphicalMap::PickCounters(CGraphicalProvince& entry, float x, float y, const CSelection& selection)
{
    CProvince* province = entry.m_pProvince;
    if (province == nullptr)
        return nullptr;
    const CCursorRay ray(*m_Camera, x, y);
    SCounterSearch search;
    if (const float value = ray.Test(entry.m_AirBaseIcon.m_pObject); value > 0.0f)
    {
        search.m_Result = &province->GetAirBase();
        search.m_Best = value;
    }
    if (const float value = ray.Test(entry.m_NavalBaseIcon.m_pObject); value > search.m_Best)
    {
        search.m_Result = province->GetPort();
        search.m_Best = value;
    }
    if (CUnit* selected = GetSelectedUnit(selection))
    {
        CKvnAvatar* avatar = m_UnitGraphics != nullptr ? m_UnitGraphics->Find(*selected) : nullptr;
        if (avatar == nullptr || ray.Test(avatar) > 0.0f)
            search.m_Reference = selected;
    }
    const bool nearView = m_Camera->m_Height <= CSettings::GetInstance().GetMapRenderingOptions().m_CounterDistance;
    if (m_Camera->m_Height <= UNIT_PICK_HEIGHT && entry.m_pCollisionObject != nullptr)
        for (CGraphicalObject* child = entry.m_pCollisionObject->GetFirstChild(); child != nullptr && !search.m_Ended;
             child = child->GetNextSibling())
            if (auto* object = dynamic_cast<C3dObject*>(child))
                if (const float value = ray.Test(object); value > search.m_Best)
                {
                    if (m_UnitGraphics != nullptr && UnitsArePickable())
                        SearchUnits(entry, nearView, *m_UnitGraphics, *object, value, search);
                    if (!search.m_Ended)
                        SearchBuildingIcons(entry, *object, value, search);
                }
    if (search.m_Reference == nullptr)
        return search.m_Result;
    const std::vector<CUnit*>& stack = search.m_Collected;
    const auto reference = std::find(stack.begin(), stack.end(), search.m_Reference);
    if (reference == stack.end())
        return search.m_Fallback;
    return std::next(reference) != stack.end() ? *std::next(reference) : stack.front();
}
