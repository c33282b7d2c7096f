// The selection's marker on the map: the projection over the province of the
// first selected object and, for a unit, its chain of command and the arrow
// of its path. The marker is made again only when what it shows changes; the
// unit is found again through the selection every frame.

#include "application/in_game_idler.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/map_selection.h"
#include "map/province.h"
#include "maprender/province_manager.h"
#include "units/unit.h"

namespace
{
CGraphicalProvince* FindEntry(CGraphicalMap& map, int provinceId)
{
    const std::vector<CGraphicalProvince*>& entries = map.GetProvinceManager().GetProvinceEntries();
    const auto index = static_cast<std::size_t>(provinceId);
    return provinceId > 0 && index < entries.size() ? entries[index] : nullptr;
}
} // namespace

void CInGameIdler::UpdateSelectionHighlight()
{
    CGraphicalMap* map = GetGraphicalMap();
    if (m_Graphics == nullptr || map == nullptr)
        return;
    if (m_SelectionMarker == nullptr)
        m_SelectionMarker = std::make_unique<CMapSelection>(*m_Graphics, *map);
    CSelectable* first = GetSelectedObject();
    auto* unit = dynamic_cast<CUnit*>(first);
    const auto* province = unit != nullptr ? unit->GetLocation() : dynamic_cast<const CProvince*>(first);
    const int provinceId = province != nullptr ? province->GetProvinceID() : 0;
    const CID unitId = unit != nullptr ? unit->GetId() : CID();
    static const std::vector<int> noPath;
    const std::vector<int>& path = unit != nullptr ? unit->GetPath() : noPath;
    if (provinceId == m_MarkedProvince && unitId == m_MarkedUnit && path == m_MarkedPath)
        return;
    m_MarkedProvince = provinceId;
    m_MarkedUnit = unitId;
    m_MarkedPath = path;
    m_SelectionMarker->Select(FindEntry(*map, provinceId), unit);
}

void CInGameIdler::DrawSelectionMarker(const CMapCamera& camera)
{
    if (m_SelectionMarker != nullptr)
        m_SelectionMarker->Draw(camera);
}
