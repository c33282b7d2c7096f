// The province entry of the 3-D map.

#include "application/graphical_province.h"

#include "map/building.h"
#include "maprender/province_collision_object.h"
#include "rules/game_settings.h"

namespace
{
// How many entries live; a new entry's icon frame follows it.
int g_EntryCount = 0;
} // namespace

CCountryTag GetNoCountryTag() { return CCountryTag("NON", 0); }

CGraphicalProvince::CGraphicalProvince(CProvince* province, CProvinceCollisionObject* pickObject,
                                       CProvinceTemplate* mapProvince)
    : m_pMapProvince(mapProvince), m_pProvince(province), m_pCollisionObject(pickObject), m_Tag(GetNoCountryTag()),
      m_BuildingIcons(static_cast<std::size_t>(CBuildingDataBase::GetInstance().GetCount())),
      m_WeatherIconFlat(CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters),
      m_FrameCounter(g_EntryCount++ % ICON_FRAMES)
{
}

CGraphicalProvince::~CGraphicalProvince()
{
    --g_EntryCount;
    delete m_pCollisionObject;
}
