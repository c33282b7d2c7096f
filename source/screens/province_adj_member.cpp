// The province window's adjacency rows.

#include "screens/province_adj_member.h"

#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "map/adjacency.h"
#include "map/map_lookups.h"
#include "map/province.h"
#include "map/province_template.h"

// Fills a list row from one adjacency record, found by a fixed position in the shown province's
// template. Set can be called again for another province; it looks up the record, then the
// neighbour, and stops at the first that is missing.
CAdjMember::CAdjMember(CGui* gui, C3dObjectGroup* parent, int recordIndex)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_RecordIndex(recordIndex)
{
}

std::string CAdjMember::GetSpriteType(int adjacencyType, bool neighbourIsLand)
{
    switch (adjacencyType)
    {
    case 1: return "GFX_provinceview_strait";
    case 2: return "GFX_provinceview_river";
    case 3: return "GFX_provinceview_impassable";
    // The neighbour's terrain matters only here; types 1 to 3 have one sprite each.
    default: return neighbourIsLand ? "GFX_provinceview_passable" : "GFX_provinceview_ocean";
    }
}

void CAdjMember::Set(const CProvince& province)
{
    m_ProvinceId = province.GetProvinceID();
    // Cleared first, so an early return does not leave the neighbour of the province shown before.
    m_OtherProvince = 0;
    const CProvinceTemplate* map = province.GetTemplate();
    if (map == nullptr || m_RecordIndex < 0 || m_RecordIndex >= static_cast<int>(map->GetAdjacencies().size()))
        return;
    const SAdjacency& record = map->GetAdjacencies()[static_cast<std::size_t>(m_RecordIndex)];
    const CProvince* other = FindGameStateProvince(record.m_Neighbour);
    if (other == nullptr)
        return;
    // Stored before the window test, so the id is known even for a row without a window.
    m_OtherProvince = record.m_Neighbour;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, TEXT, other->GetName());
    if (CIcon* icon = m_Window->FindIcon(ICON))
    {
        // A neighbour without a template counts as sea.
        const bool land = other->GetTemplate() != nullptr && other->GetTemplate()->IsLand();
        icon->ReplaceSprite(GetSpriteType(record.m_Type, land));
    }
}
