#pragma once
// CGraphicalProvince: one province as the 3-D map knows it: its two map-mode
// colours (ARGB), its map and game provinces, its collision object (the root
// of the map objects placed in it), its optional overlay and the icon slots
// of the map modes. The province manager keeps one per province id; the
// entry owns its collision object, the graphical map makes and deletes the
// icons.

#include <array>
#include <cstdint>

class C3dObject;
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

    // The entry takes the pick object.
    CGraphicalProvince(CProvince* province, CProvinceCollisionObject* pickObject, CProvinceTemplate* mapProvince);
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
};
