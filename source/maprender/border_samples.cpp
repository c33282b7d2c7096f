// The per-id facts the border passes read, gathered once per pass.

#include "maprender/border_samples.h"

#include "gamestate/fog_of_war.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province_template.h"

#include <algorithm>

// Copies the template, region, controller and fog facts of each province into arrays indexed by
// id, so that a sample costs only array reads. The copies are a snapshot: a later change of
// controller or fog shows only in a new object. The id image is merely pointed at and must outlive
// the samples.
CBorderSamples::CBorderSamples(const CMap& map)
    : m_Ids(map.GetProvinceIdImage()), m_Width(map.GetWidth()), m_Height(map.GetHeight()),
      m_Exists(CMap::MAX_PROVINCE_IDS, 0), m_Land(CMap::MAX_PROVINCE_IDS, 0), m_Hidden(CMap::MAX_PROVINCE_IDS, 0),
      m_Regions(CMap::MAX_PROVINCE_IDS, nullptr), m_Controllers(CMap::MAX_PROVINCE_IDS, 0)
{
    const int count = std::min(map.GetMaxProvinces(), CMap::MAX_PROVINCE_IDS);
    for (int id = 0; id < count; ++id)
    {
        const CProvinceTemplate* provinceTemplate = map.GetProvinceTemplate(id);
        // Such an id keeps m_Exists at 0, which makes At return EMPTY for its pixels.
        if (provinceTemplate == nullptr)
            continue;
        const auto index = static_cast<std::size_t>(id);
        m_Exists[index] = 1;
        m_Land[index] = provinceTemplate->IsLand() ? 1 : 0;
        if (const CMapProvince* province = map.GetProvince(id))
        {
            m_Regions[index] = province->GetFirstRegion();
            m_Controllers[index] = province->GetController().GetIndex();
        }
        m_Hidden[index] = g_bFogOfWar && provinceTemplate->GetHiddenByFog() != 0 ? 1 : 0;
    }
}
