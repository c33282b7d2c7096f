#pragma once
// What the window tests that play on the map look for: a screen point where
// the map picks what the test wants (the first or the most central one), a
// camera come to rest, an army's own neighbouring province to march to and
// the player's land units.

#include "application/graphical_map.h"
#include "application/map_camera.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/gui_object.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Walks a grid over the map's part of a screen of that size (the bars and the
// map's corner left out), row by row, until the visit answers true; whether
// it did.
inline bool WalkPickGrid(int screenWidth, int screenHeight, const std::function<bool(SGuiPoint)>& visit)
{
    constexpr int STEP = 4;
    constexpr int MARGIN = 80;
    constexpr int CORNER = 260;
    for (int y = MARGIN; y < screenHeight - MARGIN; y += STEP)
        for (int x = 0; x < screenWidth - CORNER; x += STEP)
            if (visit({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}))
                return true;
    return false;
}

// Whether the map picks what the test wants (the object picked, the
// province's id) at the point.
inline bool PicksWanted(CGraphicalMap& map, const std::function<bool(CSelectable*, int)>& wanted, SGuiPoint at)
{
    const CSelection none;
    int province = 0;
    CSelectable* picked = map.PickSelectable(static_cast<float>(at.m_X), static_cast<float>(at.m_Y), none, province);
    return picked != nullptr && wanted(picked, province);
}

// The first point of the grid where the map picks what the test wants;
// false when there is none.
inline bool FindPickPoint(CGraphicalMap& map, const std::function<bool(CSelectable*, int)>& wanted, SGuiPoint& at,
                          int screenWidth = 1024, int screenHeight = 768)
{
    return WalkPickGrid(screenWidth, screenHeight, [&](SGuiPoint point) {
        if (!PicksWanted(map, wanted, point))
            return false;
        at = point;
        return true;
    });
}

// The point of the grid where the map picks what the test wants that lies
// nearest the middle of all such points: a first point lies on the edge of a
// unit's model, which the model's animation moves off it. False when there
// is none.
inline bool FindCentralPickPoint(CGraphicalMap& map, const std::function<bool(CSelectable*, int)>& wanted, SGuiPoint& at,
                                 int screenWidth = 1024, int screenHeight = 768)
{
    std::vector<SGuiPoint> hits;
    WalkPickGrid(screenWidth, screenHeight, [&](SGuiPoint point) {
        if (PicksWanted(map, wanted, point))
            hits.push_back(point);
        return false;
    });
    if (hits.empty())
        return false;
    long sumX = 0;
    long sumY = 0;
    for (const SGuiPoint& hit : hits)
    {
        sumX += hit.m_X;
        sumY += hit.m_Y;
    }
    const long middleX = sumX / static_cast<long>(hits.size());
    const long middleY = sumY / static_cast<long>(hits.size());
    const auto distance = [&](const SGuiPoint& hit) {
        return (hit.m_X - middleX) * (hit.m_X - middleX) + (hit.m_Y - middleY) * (hit.m_Y - middleY);
    };
    at = *std::min_element(hits.begin(), hits.end(),
                           [&](const SGuiPoint& a, const SGuiPoint& b) { return distance(a) < distance(b); });
    return true;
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
