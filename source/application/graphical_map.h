#pragma once
// CGraphicalMap: the game world's 3-D map. It owns the twenty object groups
// of the map objects, in their fixed order, and the province manager, which
// it builds once behind the loading screen and tears down when the world
// goes; its camera looks at the map. It makes, places and deletes the
// icons of the map modes (graphical_map_icons.cpp); the other map objects it
// places in the provinces (capitals, buildings, supply depots) come with
// their issues.

#include "application/map_camera.h"

#include <array>
#include <memory>
#include <string>

class C3dObject;
class C3dObjectGroup;
class CGraphicalProvince;
class CGraphics;
class CLoadingScreen;
class CMap;
class CProvince;
class CProvinceManager;
struct SIconSlot;

class CGraphicalMap
{
public:
    static constexpr int GROUP_COUNT = 20;
    // The groups the province manager fills or draws, in its order.
    static constexpr std::array<int, 13> PROVINCE_MANAGER_GROUPS = {0, 4, 5, 10, 9, 19, 13, 14, 15, 7, 8, 16, 17};

    // The groups of the map-mode icons (air, naval and the area circles) and
    // of the resource icons.
    static constexpr int ICON_GROUP = 14;
    static constexpr int RESOURCE_ICON_GROUP = 16;
    // The icons' map-object types.
    static constexpr const char* AIR_BOMBED_US_ICON = "air_bombed_us_icon";
    static constexpr const char* AIR_BOMBED_THEM_ICON = "air_bombed_them_icon";
    static constexpr const char* AIR_BATTLE_ICON = "air_battle_icon";
    static constexpr const char* AIR_BASE_ICON = "large_air_base";
    static constexpr const char* ANTI_AIR_ICON = "large_anti_air";
    static constexpr const char* CONVOY_RAIDED_ICON = "naval_convoy_raided_icon";
    static constexpr const char* CONVOY_SUNK_ICON = "naval_convoy_sunk_icon";
    static constexpr const char* RAIDER_DEFENDED_ICON = "naval_raider_defended_icon";
    static constexpr const char* RAIDER_ATTACKED_ICON = "naval_raider_attacked_icon";
    static constexpr const char* NAVAL_BASE_ICON = "large_naval_base";
    static constexpr const char* RESOURCE_ICON_PREFIX = "resource_";
    static constexpr const char* STRATEGIC_ICON_PREFIX = "STRATEGIC_";
    // Icons of one province stand this far apart, in map units.
    static constexpr float ICON_SPACING = 4.0f;

    // Makes the groups and the province manager and builds the world.
    CGraphicalMap(CGraphics& graphics, const CMap& map, CLoadingScreen* loadingScreen);
    // The same with only the province entries made, no meshes (the tests of
    // what the map modes place).
    struct SEntriesOnly
    {
    };
    CGraphicalMap(CGraphics& graphics, const CMap& map, SEntriesOnly);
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

    // The icon setters of the map modes: a count below 1 hides and deletes
    // the slot's icon; 1 or more makes it when the slot is empty (in the icon
    // group, placed in the province, shown) and keeps it otherwise.
    void SetAirBattleIcon(CGraphicalProvince& entry, int count);
    void SetAirBombedUsIcon(CGraphicalProvince& entry, int count);
    void SetAirBombedThemIcon(CGraphicalProvince& entry, int count);
    void SetAirBaseIcon(CGraphicalProvince& entry, int count);
    void SetAntiAirIcon(CGraphicalProvince& entry, int count);
    void SetConvoyRaidedIcon(CGraphicalProvince& entry, int count);
    void SetConvoySunkIcon(CGraphicalProvince& entry, int count);
    void SetRaiderDefendedIcon(CGraphicalProvince& entry, int count);
    void SetRaiderAttackedIcon(CGraphicalProvince& entry, int count);
    void SetNavalBaseIcon(CGraphicalProvince& entry, int count);
    // Hides and deletes the slot's icon from the icon group and empties the
    // slot; an icon the group no longer holds (its lists were cleared) is
    // only forgotten.
    void ReleaseIcon(SIconSlot& slot);
    // The province's resource icons (one per goods it may produce among
    // crude oil, metal, energy and rare materials) and its strategic-resource
    // icon, made anew; nothing for a province not in play.
    void RefreshResourceIcons(CGraphicalProvince& entry, CProvince& province);
    void RefreshStrategicResourceIcon(CGraphicalProvince& entry, CProvince& province);
    // Puts the object at the province: its world matrix follows the pick
    // object's, which becomes its parent. With raise the object first
    // stands one unit higher.
    void PlaceObjectInProvince(CGraphicalProvince& entry, C3dObject& object, bool raise);

    // The one graphical map of the program, or null.
    static CGraphicalMap* GetInstance();

    C3dObjectGroup& GetGroup(int index) const { return *m_Groups[static_cast<std::size_t>(index)]; }
    CGraphics& GetGraphics() const { return *m_pGraphics; }
    CProvinceManager& GetProvinceManager() const { return *m_ProvinceManager; }
    CMapCamera& GetCamera() { return m_Camera; }
    void SetRedraw() { m_Redraw = true; }

private:
    void MakeGroupsAndManager(const CMap& map, CLoadingScreen* loadingScreen);
    // The slot's icon for the count, of the type, in the group, at the
    // offset along x from the province's point.
    void SetIcon(CGraphicalProvince& entry, SIconSlot& slot, int count, const std::string& type, int group,
                 float offset);

    CGraphics* m_pGraphics;
    std::array<std::unique_ptr<C3dObjectGroup>, GROUP_COUNT> m_Groups;
    CMapCamera m_Camera;
    std::unique_ptr<CProvinceManager> m_ProvinceManager;
    bool m_Redraw = false;
};
