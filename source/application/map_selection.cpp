// The map's selection: the marker, the chain of command and the arrow.

#include "application/map_selection.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/map_camera.h"
#include "graphics/arrow_type.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/projection_type.h"
#include "mapobjects/unit_arrow.h"
#include "maprender/province_manager.h"
#include "rules/game_settings.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// Where units are drawn in the province of the id; false for an id the map
// does not know.
bool SelectionUnitPoint(const CMap& map, int id, SVector3& point)
{
    const CProvinceTemplate* place = map.GetProvinceTemplate(id);
    if (id <= 0 || place == nullptr)
        return false;
    point = {static_cast<float>(place->GetUnitX()), 0.0f, static_cast<float>(place->GetUnitY())};
    return true;
}

const CUnit* FindStandingLandUnit(const CProvince& province)
{
    for (const CUnit* unit : province.GetUnits())
        if (unit != nullptr && CHierarchyLines::Qualifies(*unit))
            return unit;
    return nullptr;
}
} // namespace

CMapSelection::CMapSelection(CGraphics& graphics, CGraphicalMap& map) : m_Graphics(graphics), m_Map(map)
{
    m_Lines.Init(graphics);
}

CMapSelection::~CMapSelection() = default;

std::vector<SVector3> CMapSelection::MakeArrowPath(const CUnit& unit)
{
    std::vector<SVector3> points;
    const CMap* map = CMap::GetInstance();
    const CProvince* start = unit.GetLocation();
    SVector3 point;
    if (map == nullptr || start == nullptr || !SelectionUnitPoint(*map, start->GetProvinceID(), point))
        return points;
    points.push_back(point);
    const auto width = static_cast<float>(map->GetWidth());
    for (const int id : unit.GetPath())
        if (SelectionUnitPoint(*map, id, point))
        {
            // A step across the east-west seam goes the short way, past the
            // map's edge; the arrow's second draw shows it on the other edge.
            const float previous = points.back().x;
            if (point.x - previous > width / 2.0f)
                point.x -= width;
            else if (previous - point.x > width / 2.0f)
                point.x += width;
            points.push_back(point);
        }
    if (points.size() < 2)
        return {};
    const SVector3 before = points[0] - (points[1] - points[0]) * 0.5f;
    const SVector3 after = points.back() + (points.back() - points[points.size() - 2]) * 0.5f;
    points.insert(points.begin(), before);
    points.push_back(after);
    return points;
}

void CMapSelection::Select(CGraphicalProvince* entry, const CUnit* unit)
{
    m_Projection.reset();
    m_Arrow.reset();
    m_pUnit = nullptr;
    m_UnitGiven = unit != nullptr;
    m_pEntry = entry;
    if (entry == nullptr || entry->m_pCollisionObject == nullptr)
    {
        m_Lines.Update(nullptr, 0);
        return;
    }
    CObjectTypeTables& types = m_Graphics.GetTypes();
    // While the counters always show, they mark a selected unit alone.
    const bool marked = unit == nullptr || !CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters;
    auto* type = dynamic_cast<CProjectionType*>(types.Find3dType(PROJECTION_TYPE));
    if (type != nullptr && marked)
    {
        m_Projection = std::make_unique<CProjectionObject>(type, entry->m_pCollisionObject, &m_Map.GetProvinceManager());
        // A fleet in port and an air unit at its base stand off the map.
        if (unit != nullptr && (unit->IsNaval() || unit->IsAir()) && unit->IsAtBase())
            m_Projection->Hide();
        else
            m_Projection->Show();
    }
    m_pUnit = unit != nullptr ? unit : entry->m_pProvince != nullptr ? FindStandingLandUnit(*entry->m_pProvince) : nullptr;
    if (m_pUnit == nullptr)
        return;
    auto* arrowType = dynamic_cast<CArrowType*>(types.Find3dType(ARROW_TYPE));
    const std::vector<SVector3> path = MakeArrowPath(*m_pUnit);
    if (arrowType != nullptr && path.size() >= 2)
    {
        m_Arrow = std::make_unique<CUnitArrow>(arrowType, &m_Graphics, nullptr, CMap::GetInstance(), path, true);
        m_Arrow->Show();
    }
}

void CMapSelection::Draw(const CMapCamera& camera)
{
    for (CProjectionObject* finished : TakeFinishedProjections())
        if (finished == m_Projection.get())
            m_Projection.reset();
    const CMap* map = CMap::GetInstance();
    const int width = map != nullptr ? map->GetWidth() : 0;
    // A unit that left the province is no longer the selection's.
    if (m_pUnit != nullptr && !m_UnitGiven && (m_pEntry == nullptr || m_pEntry->m_pProvince == nullptr ||
                               FindStandingLandUnit(*m_pEntry->m_pProvince) != m_pUnit))
    {
        m_pUnit = nullptr;
        m_Arrow.reset();
    }
    m_Lines.Update(m_pUnit, width);
    if (m_Projection)
        m_Projection->RenderAtIdentity(m_Graphics);
    if (m_Lines.IsVisible())
        m_Lines.Render(camera.m_X, camera.m_Z, 0.0f, width);
    if (m_Arrow)
        if (CDevice* device = m_Graphics.GetDevice())
            m_Arrow->Render(m_Graphics, *device,
                            MatrixTranslation(ArrowShift(*m_Arrow, camera.m_X, width), 0.0f, -camera.m_Z), 0.0f, 0,
                            nullptr);
}

float CMapSelection::ArrowShift(const CUnitArrow& arrow, float cameraX, int mapWidth)
{
    // The arrow starts within half a map width of the camera; its second
    // draw covers what lies beyond the other edge.
    float shift = -cameraX;
    const std::vector<SVector3>& points = arrow.GetPoints();
    if (points.size() < 2 || mapWidth <= 0)
        return shift;
    const auto width = static_cast<float>(mapWidth);
    const float start = points[1].x + shift;
    if (start > width / 2.0f)
        shift -= width;
    else if (start < -width / 2.0f)
        shift += width;
    return shift;
}
