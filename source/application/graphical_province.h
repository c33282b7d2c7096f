#pragma once
// CGraphicalProvince: one province as the 3-D map knows it: its two map-mode
// colours (ARGB), its map and game provinces, its collision object (the root
// of the map objects placed in it), its optional overlay and the icon slots
// of the map modes. The province manager keeps one per province id; the
// entry owns its collision object, the graphical map makes and deletes the
// icons.

#include "persistence/country_tag.h"

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class C3dObject;
class CAnimatedMapText;
class CGraphicalObject;
class CProvince;
class CProvinceCollisionObject;
class CProvinceTemplate;

// A map object in an icon slot, with the creation number it was made under:
// a slot whose object its group has deleted since is known to be empty.
struct SIconSlot
{
    C3dObject* m_pObject = nullptr;
    std::uint64_t m_Sequence = 0;

    bool IsEmpty() const { return m_pObject == nullptr; }
};

class CGraphicalProvince
{
public:
    // One resource icon per goods type.
    static constexpr int RESOURCE_ICON_COUNT = 7;

    // Every province rebuilds its icons once in this many frames.
    static constexpr int ICON_FRAMES = 15;

    // The entry takes the pick object. Entries are numbered as they are
    // made: consecutive provinces rebuild their icons on consecutive frames.
    CGraphicalProvince(CProvince* province, CProvinceCollisionObject* pickObject, CProvinceTemplate* mapProvince);
    // The texts stay in their group, which deletes them.
    ~CGraphicalProvince();
    CGraphicalProvince(const CGraphicalProvince&) = delete;
    CGraphicalProvince& operator=(const CGraphicalProvince&) = delete;

    std::uint32_t m_PrimaryColor = 0;
    std::uint32_t m_SecondaryColor = 0;
    CProvinceTemplate* m_pMapProvince;
    CProvince* m_pProvince;
    CProvinceCollisionObject* m_pCollisionObject;
    // Shown by the supply mode, hidden by every other; not owned.
    CGraphicalObject* m_pOverlay = nullptr;

    std::array<SIconSlot, RESOURCE_ICON_COUNT> m_ResourceIcons{};
    SIconSlot m_StrategicResourceIcon;
    SIconSlot m_AirBombedUsIcon;
    SIconSlot m_AirBombedThemIcon;
    SIconSlot m_AirBattleIcon;
    SIconSlot m_AirBaseIcon;
    SIconSlot m_AntiAirIcon;
    SIconSlot m_ConvoyRaidedIcon;
    SIconSlot m_ConvoySunkIcon;
    SIconSlot m_RaiderDefendedIcon;
    SIconSlot m_RaiderAttackedIcon;
    SIconSlot m_NavalBaseIcon;

    // The message texts waiting to rise and those rising (their group owns
    // them).
    std::list<CAnimatedMapText*> m_WaitingTexts;
    std::list<CAnimatedMapText*> m_RunningTexts;
    SIconSlot m_CapitalIcon;
    // "NON" until the game sets it, and again when the province has no
    // owner or controller.
    CCountryTag m_Tag;
    // One slot per building type.
    std::vector<SIconSlot> m_BuildingIcons;
    SIconSlot m_WeatherIcon;
    // The weather icon's type name.
    std::string m_WeatherKey;
    // alwaysCounters when the weather icon was last updated.
    bool m_WeatherIconFlat = false;
    SIconSlot m_ObjectiveStripIcon;
    SIconSlot m_AlliedObjectiveIcon;
    // The flag card of the country the allied objective names.
    SIconSlot m_AlliedObjectiveFlag;
    SIconSlot m_SupplyDepotIcon;
    int m_FrameCounter = 0;
    // The map frame of the entry's last update: a frame that leaves the entry
    // out (it is out of view) brings it up to date when it comes back.
    std::uint32_t m_UpdatedFrame = 0;
    // The owner and controller the icons were last rebuilt for.
    CCountryTag m_IconOwner;
    CCountryTag m_IconController;
    // The game setup's chosen nation: the political colours draw lighter. A
    // mark of the screen, never game state.
    bool m_Highlighted = false;
    // The stack's current unit: an index into the province's units that the
    // map moves on as units move or fight; the map's own, never saved.
    int m_CurrentUnit = 0;
    // The map objects registered under the province (route and plan arrows).
    std::int32_t m_MapObjectCount = 0;
    // The marker of a plan's objective in the province: made when first
    // needed, then only hidden and shown again. Marks hang on the collision
    // object, the entry's anchor.
    SIconSlot m_ObjectiveMarker;
};

// The tag an entry shows for a province without owner or controller.
CCountryTag GetNoCountryTag();
