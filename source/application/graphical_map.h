#pragma once
// CGraphicalMap: the game world's 3-D map. It owns the twenty object groups
// of the map objects, in their fixed order, and the province manager, which
// it builds once behind the loading screen and tears down when the world
// goes; its camera looks at the map. It makes, places and deletes the
// icons of the map modes (graphical_map_icons.cpp) and the provinces' own
// icons (graphical_map_entries.cpp), and switches the provinces' fills
// between the country colours, the political map and the theatre edit.

#include "application/map_camera.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class C3dObject;
class CAnimatedMapText;
class CAnimatedMapTextType;
class CBuilding;
class CTextBlock;
class C3dObjectGroup;
class CGraphicalProvince;
class CGraphics;
class CLoadingScreen;
class CMap;
class CProvince;
class CProvinceManager;
class CSelectable;
class CUnit;
class CUnitMapGraphics;
struct SIconSlot;
template <class T>
class CList;
using CSelection = CList<CSelectable*>;
struct SVector3;

class CGraphicalMap
{
public:
    static constexpr int GROUP_COUNT = 20;
    // The groups the province manager fills or draws, in its order.
    static constexpr std::array<int, 13> PROVINCE_MANAGER_GROUPS = {0, 4, 5, 10, 9, 19, 13, 14, 15, 7, 8, 16, 17};

    // The groups whose objects the map's light lights.
    static constexpr std::array<int, 2> LIT_GROUPS = {0, 10};
    // The groups of the map-mode icons (air, naval and the area circles) and
    // of the resource icons.
    static constexpr int ICON_GROUP = 14;
    static constexpr int RESOURCE_ICON_GROUP = 16;
    // Capitals, buildings, objectives and supply depots; the weather; the
    // message texts; the group drawn over everything.
    static constexpr int PROVINCE_ICON_GROUP = 13;
    static constexpr int WEATHER_ICON_GROUP = 15;
    static constexpr int MESSAGE_TEXT_GROUP = 17;
    // The map's texts: the message texts and the labels of the objectives.
    static constexpr int TEXT_GROUP = MESSAGE_TEXT_GROUP;
    static constexpr int TOP_GROUP = 18;
    // The plans' axis arrows and the convoy routes.
    static constexpr int AXIS_ARROW_GROUP = 1;
    static constexpr int ARROW_GROUP = 2;
    // The order in which the frame updates the groups.
    static constexpr std::array<int, 20> GROUP_UPDATE_ORDER = {0,  1,  2,  3,  4,  5, 6,  7,  8,  13,
                                                               14, 17, 15, 16, 9, 10, 11, 12, 18, 19};
    static constexpr const char* CAPITAL_ICON = "capital";
    static constexpr const char* SUPPLY_DEPOT_ICON = "supply_depot";
    static constexpr const char* BUILDING_ICON_PREFIX = "building_";
    static constexpr const char* WEATHER_SIMPLE_SUFFIX = "_simple";
    static constexpr const char* OBJECTIVE_STRIP_ICON = "icon_objective_strip";
    static constexpr const char* ALLIED_OBJECTIVE_ICON = "allied_objective";
    // A plan's objective; its frames are the variants, 0 for the selected
    // unit's objectives and 1 for the others'.
    static constexpr const char* OBJECTIVE_MARKER = "objective_marker";
    // A message text rises this high.
    static constexpr float MAP_TEXT_HEIGHT = 2.0f;
    // Below this height the map casts shadows.
    static constexpr float SHADOW_HEIGHT = 100.0f;
    // The map rendering flag of the shadows.
    static constexpr std::uint32_t SHADOW_FLAG = 4;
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
    // A large base icon grows by this share per level past the first.
    static constexpr float LEVEL_SCALE_STEP = 0.2f;
    // The height of a resource icon whose goods index names no building type.
    static constexpr float RESOURCE_DEFAULT_HEIGHT = 0.52f;
    // Where the allied objective stands from the province's point.
    static constexpr float ALLIED_OBJECTIVE_OFFSET = -2.0f;
    // The flag card beside the allied objective: west of the icon, away
    // from the province's own icons, the size of a counter's flag.
    static constexpr float ALLIED_FLAG_OFFSET_X = -1.5f;
    static constexpr float ALLIED_FLAG_WIDTH = 3.6f;
    static constexpr float ALLIED_FLAG_HEIGHT = 2.5f;
    // Above the ground, level with the icon's middle.
    static constexpr float ALLIED_FLAG_LIFT = 1.5f;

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
    // The province's capital icon (shown while it is its owner's acting
    // capital) and one icon per building type shown on the map.
    void RefreshCapitalAndBuildings(CGraphicalProvince& entry, CProvince& province);
    // The supply depot icon, while the layer is on, for a province that is
    // its own supply source and that the player knows well (intel above 5).
    void RefreshSupplyDepot(CGraphicalProvince& entry, CProvince& province);
    // The province's weather icon, "_simple" in flat view. The key is read
    // when there is weather to draw and no icon, when the province's weather
    // changed (the flag is cleared here) or when the flat view was switched;
    // an icon left over clear sky goes.
    void UpdateWeatherIcon(CGraphicalProvince& entry, CProvince& province);
    // The states of the naval base, air base and underground building
    // icons: ships in port, planes at base, the underground's action.
    void RefreshNavalBaseState(CGraphicalProvince& entry, CProvince& province);
    void RefreshAirBaseState(CGraphicalProvince& entry, CProvince& province);
    void RefreshUndergroundState(CGraphicalProvince& entry, CProvince& province);
    // The world matrices of every group's objects from their roots, in the
    // groups' update order; the draw lists are emptied for the province
    // object trees.
    void UpdateGroups();
    // The frame's update of a province entry: its texts rise, and on one
    // frame in fifteen its icons are rebuilt; a province without owner or
    // controller loses its icons.
    void UpdateProvince(CGraphicalProvince& entry, CGraphics& graphics, bool zoomedOut);
    // Brings an entry that the last missedFrames frames left out (it was out
    // of view) to where those frames would have left it, before this frame's
    // update: its icon frame keeps its place in the stagger; its icons are
    // rebuilt when one of its icon frames was missed or when they were made
    // for another owner or controller; its weather icon follows the weather;
    // its stack's current unit moves on as often as it would have.
    void CatchUpProvince(CGraphicalProvince& entry, std::uint32_t missedFrames);
    // Adds the provinces where units stand whose models still lie in a
    // province they have left that is marked (a nonzero flag by province
    // id): their entries' update takes the models away.
    void FindUnitsAwayFromModels(const std::vector<std::uint8_t>& marked, std::vector<int>& provinces) const;
    // The entry's unit models for this frame: each follows its unit; the
    // stack shows its current unit and the units on the move, the current
    // unit passing on while it moves or attacks.
    void UpdateUnitModels(CGraphicalProvince& entry, bool zoomedOut);
    // What lies under the screen point (viewport pixels): a unit's counter
    // or model, a large base icon, a port or air base building, else the
    // province itself; null with province 0 when no province is there.
    // With one unit selected, clicks on its stack step through the stack.
    CSelectable* PickSelectable(float x, float y, const CSelection& selection, int& province);
    CGraphicalProvince* GetLastPicked() const { return m_LastPicked; }
    void SetLastPicked(CGraphicalProvince* entry) { m_LastPicked = entry; }
    // The units' avatars; null on a back-end without the game's graphics.
    CUnitMapGraphics* GetUnitGraphics() const { return m_UnitGraphics.get(); }
    // A text of the type rising over the province from the text block.
    void AddMapText(CGraphicalProvince& entry, CAnimatedMapTextType* type, const CTextBlock& textBlock);
    // The shadow pass before the map is drawn, and the groups drawn after
    // it in their order and render states.
    void RenderShadow();
    void RenderMapIcons();
    // Whether the frame draws the map's shadow at the camera's height, and
    // the shadow onto the terrain (below the counter distance).
    bool CastsShadow() const;
    bool DrawsTerrainShadow() const;
    void SetWeatherLayer(bool on) { m_WeatherLayer = on; }
    bool IsWeatherLayerOn() const { return m_WeatherLayer; }
    void SetSupplyDepotLayer(bool on) { m_SupplyDepotLayer = on; }
    bool IsSupplyDepotLayerOn() const { return m_SupplyDepotLayer; }

    // The icon setters of the map modes: a count below 1 hides and deletes
    // the slot's icon; 1 or more makes it when the slot is empty (in the icon
    // group, placed in the province, shown) and keeps it otherwise. The
    // count-driven icons stand at fixed offsets from the province's point.
    // For the large bases and the anti-air the count is the building's
    // level: the icon stands at the building's placement, is drawn at
    // 1 + (level - 1) x 0.2, and a large base refreshes its building icon's
    // state.
    void SetAirBattleIcon(CGraphicalProvince& entry, int count);
    void SetBombedUsIcon(CGraphicalProvince& entry, int count);
    void SetBombedThemIcon(CGraphicalProvince& entry, int count);
    void SetLargeAirBaseIcon(CGraphicalProvince& entry, int level);
    void SetLargeAntiAirIcon(CGraphicalProvince& entry, int level);
    void SetConvoyRaidedIcon(CGraphicalProvince& entry, int count);
    void SetConvoySunkIcon(CGraphicalProvince& entry, int count);
    void SetRaiderDefendedIcon(CGraphicalProvince& entry, int count);
    void SetRaiderAttackedIcon(CGraphicalProvince& entry, int count);
    void SetLargeNavalBaseIcon(CGraphicalProvince& entry, int level);
    // The objective icons, made hidden and placed; their owners set the
    // state and show them.
    void AddObjectiveStrip(CGraphicalProvince& entry);
    void AddAlliedObjective(CGraphicalProvince& entry);
    // The flag of the country (by its index) beside the allied objective,
    // made on first use; Hide... hides the icon and its flag.
    void ShowAlliedObjectiveFlag(CGraphicalProvince& entry, int country);
    void HideAlliedObjective(CGraphicalProvince& entry);
    // An object of the type in the group; null, named once in the log, for
    // a type the .gfx files lack.
    C3dObject* MakeIcon(const std::string& typeName, int group);
    static void StoreIcon(SIconSlot& slot, C3dObject* icon);
    // Hides and deletes the slot's icon from the icon group and empties the
    // slot; an icon the group no longer holds (its lists were cleared) is
    // only forgotten.
    void ReleaseIcon(SIconSlot& slot);
    // The icon group that still holds the slot's icon; null for an empty
    // slot or an icon deleted with its group's objects.
    C3dObjectGroup* FindIconGroup(const SIconSlot& slot) const;
    // The province's resource icons (one per goods it may produce among
    // crude oil, metal, energy and rare materials, at the building type of
    // the same index) and its strategic-resource icon, made anew while the
    // province's changed flag is set; otherwise the icons stay as they are
    // (the strategic one goes).
    void RefreshResourceIcons(CGraphicalProvince& entry, CProvince& province);
    void RefreshStrategicResourceIcon(CGraphicalProvince& entry, CProvince& province);
    // Puts the object at the province: its world matrix follows the pick
    // object's, which becomes its parent. With raise the object first
    // stands one unit higher.
    void PlaceObjectInProvince(CGraphicalProvince& entry, C3dObject& object, bool raise);
    // The same by province index; false, and nothing done, for an index
    // without an entry.
    bool PlaceInProvince(int provinceIndex, C3dObject& object, bool raise);

    // The map-mode switches: each takes the supply depots away and hides
    // every overlay first. The country colours are the owners' and
    // controllers'; the political map also takes the air and naval icons
    // and the range circles away; the second fill is the theatre edit's.
    void ShowCountryColors();
    void ShowPoliticalMap();
    void ShowSecondFill();
    // The views textures take every province's colours again, and the fog
    // with updateFog.
    void RefreshProvinceTextures(bool updateFog);
    // The province's name text goes back to the placement its template
    // keeps.
    void ResetNamePlacement(int provinceIndex);

    // The one graphical map of the program, or null.
    static CGraphicalMap* GetInstance();

    C3dObjectGroup& GetGroup(int index) const { return *m_Groups[static_cast<std::size_t>(index)]; }
    CGraphics& GetGraphics() const { return *m_pGraphics; }
    CProvinceManager& GetProvinceManager() const { return *m_ProvinceManager; }
    // The camera the map is seen through: its own, or one a mode lent it.
    CMapCamera& GetCamera() { return *m_Camera; }
    CMapCamera& GetOwnCamera() { return m_OwnCamera; }
    // Sees the map through the camera (not owned) until it is taken back
    // with null, which returns to the map's own camera.
    void UseCamera(CMapCamera* camera);
    void SetRedraw() { m_Redraw = true; }
    bool IsRedrawPending() const { return m_Redraw; }

    // The province entry of the index; null outside the table or where the
    // province has no entry.
    CGraphicalProvince* FindEntry(int provinceIndex) const;
    // The map objects registered under provinces, for look-ups only: the
    // registration raises the province entry's object count (when the entry
    // exists) and forgetting lowers it again.
    void RegisterMapObject(const C3dObject& object, int provinceIndex);
    // The object is compared by its address only: it may be gone already.
    void ForgetMapObject(const C3dObject* object);
    // The province the object is registered under; -1 when it is not.
    int FindMapObjectProvince(const C3dObject* object) const;
    // The entry's objective marker, made hidden in the province icon group
    // when it has none (or its group deleted it); null for a type the .gfx
    // files lack.
    C3dObject* RequireObjectiveMarker(CGraphicalProvince& entry);
    // Hides the marker of every entry that has one.
    void HideObjectiveMarkers();

private:
    // The large base icon's scale for the building's level.
    void SetLevelScale(SIconSlot& slot, int level);
    void UpdateTexts(CGraphicalProvince& entry);
    // Whether the province shows icons: in play, with an owner and a
    // controller.
    static bool HasIcons(const CGraphicalProvince& entry);
    // The icon frame's work: the icons and the building states rebuilt.
    void RefreshIcons(CGraphicalProvince& entry, CProvince& province);
    // Every icon of a province without owner or controller goes.
    void ReleaseProvinceIcons(CGraphicalProvince& entry);
    // The weather icon of a frame that is not the entry's icon frame.
    void UpdateWeather(CGraphicalProvince& entry);
    // The stack's current unit after one frame, with the units' models as
    // they are (graphical_map_units.cpp).
    int NextCurrentUnit(const std::vector<CUnit*>& units, int currentUnit, const CProvince& province) const;
    // The stack's current unit moved on as the frames would have moved it.
    void AdvanceStackUnit(CGraphicalProvince& entry, std::uint32_t frames);
    void DeleteMapText(CAnimatedMapText* text);
    void RefreshBuildings(CGraphicalProvince& entry, CProvince& province);
    // Draws the group when its render flag is set.
    void DrawGroup(int index);
    // The picking steps (graphical_map_picking.cpp).
    CSelectable* PickCounters(CGraphicalProvince& entry, float x, float y, const CSelection& selection);
    void MakeGroupsAndManager(const CMap& map, CLoadingScreen* loadingScreen);
    // The slot's icon for the count, of the type, in the group, at the
    // local position from the province's point; true when the slot holds
    // an icon afterwards.
    bool SetIcon(CGraphicalProvince& entry, SIconSlot& slot, int count, const std::string& type, int group,
                 const SVector3& position);
    // A large base icon at its building type's placement, scaled for the
    // level; true when the slot holds an icon afterwards.
    bool SetLevelIcon(CGraphicalProvince& entry, SIconSlot& slot, int level, const std::string& type,
                      const CBuilding& building);
    // A made icon, hidden, placed in the province and stored in the slot.
    void AddHiddenIcon(CGraphicalProvince& entry, SIconSlot& slot, const std::string& type, const SVector3& position);
    // The building icon of the type when the province shows the building at
    // a level above 0; null otherwise.
    C3dObject* FindSpecialBuildingIcon(CGraphicalProvince& entry, CProvince& province, const CBuilding& type);
    // Switch preamble: no supply depots, no overlays.
    void ClearMapModeLayers();

    CGraphics* m_pGraphics;
    std::array<std::unique_ptr<C3dObjectGroup>, GROUP_COUNT> m_Groups;
    CMapCamera m_OwnCamera;
    CMapCamera* m_Camera = &m_OwnCamera;
    std::unique_ptr<CProvinceManager> m_ProvinceManager;
    bool m_Redraw = false;
    bool m_SupplyDepotLayer = true;
    bool m_WeatherLayer = false;
    std::set<std::string> m_MissingIconTypes;
    std::unique_ptr<CUnitMapGraphics> m_UnitGraphics;
    CGraphicalProvince* m_LastPicked = nullptr;
    std::map<const C3dObject*, int> m_ObjectProvinces;
};
