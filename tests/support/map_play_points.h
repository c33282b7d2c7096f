#pragma once
// What the window tests that play on the map look for: a screen point where
// the map picks what the test wants, a camera come to rest, an army's own
// neighbouring province to march to and the player's land units.

#include "application/graphical_map.h"
#include "application/map_camera.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/gui_object.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The first point of a grid over the map's part of a screen of that size
// (the bars and the map's corner left out) where the map picks what the test
// wants (the object picked, the province's id); false when there is none.
inline bool FindPickPoint(CGraphicalMap& map, const std::function<bool(CSelectable*, int)>& wanted, SGuiPoint& at,
                          int screenWidth = 1024, int screenHeight = 768)
{
    constexpr int STEP = 4;
    constexpr int MARGIN = 80;
    constexpr int CORNER = 260;
    const CSelection none;
    for (int y = MARGIN; y < screenHeight - MARGIN; y += STEP)
        for (int x = 0; x < screenWidth - CORNER; x += STEP)
        {
            int province = 0;
            CSelectable* picked = map.PickSelectable(static_cast<float>(x), static_cast<float>(y), none, province);
            if (picked != nullptr && wanted(picked, province))
            {
                at = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
                return true;
            }
        }
    return false;
}

// Frames until the camera stands still (it glides to its target and keeps
// to the map's edges).
inline void SettleCamera(const CMapCamera& camera, const std::function<void()>& frame)
{
    for (int i = 0; i < 200; ++i)
    {
        const float x = camera.m_X;
        const float z = camera.m_Z;
        const float height = camera.m_Height;
        frame();
        if (camera.m_X == x && camera.m_Z == z && camera.m_Height == height)
            return;
    }
}

// A neighbouring province of the unit's own country that the unit can march to.
inline CProvince* FindOwnNeighbour(const CUnit& unit)
{
    const CProvince* place = unit.GetLocation();
    for (const SAdjacency& adjacency : place->GetTemplate()->GetAdjacencies())
    {
        CProvince* next = CCurrentGameState::Get().GetProvince(adjacency.m_Neighbour);
        if (next != nullptr && next->GetTemplate() != nullptr && next->GetTemplate()->IsLand() &&
            next->GetController() == unit.GetOwner() && next->CanBeReachedBy(unit, false, false))
            return next;
    }
    return nullptr;
}

// The player's land units standing on land, in list order.
inline std::vector<CUnit*> LandUnitsOf(const CCountry& player)
{
    std::vector<CUnit*> units;
    for (const std::unique_ptr<CUnit>& unit : player.GetUnits().GetUnits())
    {
        const CProvince* place = unit->GetLocation();
        if (unit->IsLand() && place != nullptr && place->GetTemplate() != nullptr && place->GetTemplate()->IsLand())
            units.push_back(unit.get());
    }
    return units;
}
