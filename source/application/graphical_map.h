#pragma once
// CGraphicalMap: the game world's 3-D map. It owns the twenty object groups
// of the map objects, in their fixed order, and the province manager, which
// it builds once behind the loading screen and tears down when the world
// goes; its camera looks at the map. The map objects it places in the
// provinces (capitals, buildings, supply depots, icons) come with their issues.

#include "application/map_camera.h"

#include <array>
#include <memory>

class C3dObjectGroup;
class CGraphicalProvince;
class CGraphics;
class CLoadingScreen;
class CMap;
class CProvince;
class CProvinceManager;

class CGraphicalMap
{
public:
    static constexpr int GROUP_COUNT = 20;
    // The groups the province manager fills or draws, in its order.
    static constexpr std::array<int, 13> PROVINCE_MANAGER_GROUPS = {0, 4, 5, 10, 9, 19, 13, 14, 15, 7, 8, 16, 17};

    // Makes the groups and the province manager and builds the world.
    CGraphicalMap(CGraphics& graphics, const CMap& map, CLoadingScreen* loadingScreen);
    // The province entries go first, then the manager, then the groups.
    ~CGraphicalMap();
    CGraphicalMap(const CGraphicalMap&) = delete;
    CGraphicalMap& operator=(const CGraphicalMap&) = delete;

    // The frame's map update with the map's camera; a pending full refresh
    // (after a map-mode switch) is handed over once.
    void Update();
    // Places or removes the province's capital and building models, and its
    // supply-depot model; nothing until the map objects exist.
    void RefreshCapitalAndBuildings(CGraphicalProvince& entry, CProvince& province);
    void RefreshSupplyDepot(CGraphicalProvince& entry, CProvince& province);
    // The world matrices of every group's objects from their roots; the
    // draw lists are emptied for the province object trees.
    void UpdateGroups();
    // The frame's update of a province's map objects (counters when not
    // near, models when near); nothing until the map objects exist.
    void UpdateProvince(CGraphicalProvince& entry, CGraphics& graphics, bool nearView);

    C3dObjectGroup& GetGroup(int index) const { return *m_Groups[static_cast<std::size_t>(index)]; }
    CProvinceManager& GetProvinceManager() const { return *m_ProvinceManager; }
    CMapCamera& GetCamera() { return m_Camera; }
    void SetRedraw() { m_Redraw = true; }

private:
    std::array<std::unique_ptr<C3dObjectGroup>, GROUP_COUNT> m_Groups;
    CMapCamera m_Camera;
    std::unique_ptr<CProvinceManager> m_ProvinceManager;
    bool m_Redraw = false;
};
