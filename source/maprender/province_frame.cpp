// The province manager's frame: the quads in view with their camera-relative
// matrices, and the province under a screen point.

#include "maprender/province_manager.h"

#include "application/graphical_province.h"
#include "application/map_camera.h"
#include "graphics/camera.h"
#include "map/map.h"
#include "map/province_template.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/province_collision_object.h"

#include <algorithm>
#include <cmath>

namespace
{
// The half-width of the horizontal window around the camera: its scale and base.
constexpr float WINDOW_SCALE = 1410.0f;
constexpr float WINDOW_BASE = 70.0f;
// A quad wraps when its centre lies this far beyond the opposite window edge.
constexpr float WRAP_MARGIN = 80.0f;
// The vertical extent of a quad in the frustum test.
constexpr float QUAD_BOX_BOTTOM = -10.0f;
constexpr float QUAD_BOX_TOP = 50.0f;
// Map coordinates beyond this are no pixel of any map.
constexpr float MAX_PICK_COORDINATE = 1.0e9f;

// The map plane y = 0 cut by the line through the two points; false when the
// line runs parallel to it.
bool IntersectMapPlane(const SVector3& p0, const SVector3& p1, SVector3& hit)
{
    const SPlane plane = PlaneFromPoints({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    const SVector3 direction{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const float denominator = plane.a * direction.x + plane.b * direction.y + plane.c * direction.z;
    if (denominator == 0.0f)
        return false;
    const float t = -PlaneDotCoord(plane, p0) / denominator;
    hit = {p0.x + t * direction.x, p0.y + t * direction.y, p0.z + t * direction.z};
    return std::isfinite(hit.x) && std::isfinite(hit.z);
}
} // namespace

void CProvinceManager::UpdateMap(CMapCamera& camera, const CCamera& view, bool)
{
    m_pMapCamera = &camera;
    const bool moved =
        camera.m_X != m_LastCameraX || camera.m_Z != m_LastCameraZ || camera.m_Height != m_LastCameraHeight;
    if (moved && !m_Quads.empty())
    {
        ComputeVisibleQuads(camera, view);
        m_LastCameraX = camera.m_X;
        m_LastCameraZ = camera.m_Z;
        m_LastCameraHeight = camera.m_Height;
    }
    // The border manager's own refresh, the name texts, the decorations, the
    // province objects and the layers join the frame with their issues.
    if (m_pViewsTextureManager != nullptr)
        m_pViewsTextureManager->Tick();
}

void CProvinceManager::ComputeVisibleQuads(CMapCamera& camera, const CCamera& view)
{
    ++m_VisibilityPasses;
    camera.UpdateFrustum();
    const float h = camera.m_Height;
    const int range = std::max(camera.m_HighestHeight - camera.m_LowestHeight, 1);
    const int g = static_cast<int>(h / static_cast<float>(range) * WINDOW_SCALE + WINDOW_BASE) / 2;
    const auto gf = static_cast<float>(g);
    const auto w = static_cast<float>(m_Map.GetWidth());
    std::vector<int> visible;
    std::vector<int> neighbours;
    for (int q = 0; q < static_cast<int>(m_Quads.size()); ++q)
    {
        SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        const int column = q % m_QuadsAcross;
        const int row = q / m_QuadsAcross;
        quad.m_Visible = false;
        float dx = static_cast<float>(column * QUAD_SIZE + QUAD_SIZE / 2) - camera.m_X;
        const float dz = static_cast<float>(row * QUAD_SIZE + QUAD_SIZE / 2) - camera.m_Z;
        const auto left = static_cast<int>(static_cast<float>(column * QUAD_SIZE) - camera.m_X);
        const auto right = static_cast<int>(static_cast<float>(column * QUAD_SIZE + QUAD_SIZE) - camera.m_X);
        const auto top = static_cast<int>(static_cast<float>(row * QUAD_SIZE) - camera.m_Z);
        const auto bottom = static_cast<int>(static_cast<float>(row * QUAD_SIZE + QUAD_SIZE) - camera.m_Z);
        const auto outside = [g](int value) { return value < -g || value > g; };
        if (outside(left) && outside(right))
        {
            if (dx + WRAP_MARGIN > w - gf)
            {
                dx -= w;
                quad.m_Visible = true;
            }
            else if (-(w - gf) > dx - WRAP_MARGIN)
            {
                dx += w;
                quad.m_Visible = true;
            }
        }
        if (!quad.m_Visible)
        {
            const SVector3 minimum{static_cast<float>(left), QUAD_BOX_BOTTOM, static_cast<float>(top)};
            const SVector3 maximum{static_cast<float>(right), QUAD_BOX_TOP, static_cast<float>(bottom)};
            quad.m_Visible = camera.Get3dCamera().ClassifyBox(minimum, maximum) != C3dCamera::BOX_OUTSIDE;
        }
        if (quad.m_Visible)
        {
            visible.push_back(q);
            for (const int n : quad.m_Neighbours)
                if (n >= 0 && static_cast<std::size_t>(n) < m_Quads.size())
                {
                    neighbours.push_back(n);
                    m_Quads[static_cast<std::size_t>(n)].m_Visible = true;
                }
        }
        for (const int id : quad.m_Provinces)
            if (id > 0 && static_cast<std::size_t>(id) < m_Provinces.size() && m_Provinces[static_cast<std::size_t>(id)])
                m_Provinces[static_cast<std::size_t>(id)]->m_pCollisionObject->SetInView(quad.m_Visible);
        quad.m_World = MatrixTranslation(dx, 0.0f, dz);
        MatrixInverse(quad.m_World, quad.m_WorldInverse);
    }
    visible.insert(visible.end(), neighbours.begin(), neighbours.end());
    std::sort(visible.begin(), visible.end());
    visible.erase(std::unique(visible.begin(), visible.end()), visible.end());
    m_VisibleQuads.assign(visible.begin(), visible.end());
    const SMatrix viewProjection =
        MatrixMultiply(view.Get3dCamera().GetViewMatrix(), view.Get3dCamera().GetProjectionMatrix());
    for (const int q : m_VisibleQuads)
    {
        SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        quad.m_WorldViewProjection = MatrixMultiply(quad.m_World, viewProjection);
    }
}

CGraphicalProvince* CProvinceManager::PickProvince(float x, float y, const CCamera& view) const
{
    const SMatrix viewMatrix = view.Get3dCamera().GetViewMatrix();
    const SMatrix projection = view.Get3dCamera().GetProjectionMatrix();
    const SMatrix world;
    const SVector3 p0 = Vec3Unproject({x, y, 0.0f}, view.GetViewport(), projection, viewMatrix, world);
    const SVector3 p1 = Vec3Unproject({x, y, 1.0f}, view.GetViewport(), projection, viewMatrix, world);
    SVector3 hit;
    if (!IntersectMapPlane(p0, p1, hit))
        return nullptr;
    // The map is drawn relative to the camera.
    const float cameraX = m_pMapCamera != nullptr ? m_pMapCamera->m_X : 0.0f;
    const float cameraZ = m_pMapCamera != nullptr ? m_pMapCamera->m_Z : 0.0f;
    const float mapX = cameraX + hit.x;
    const float mapZ = cameraZ + hit.z;
    if (!(std::fabs(mapX) < MAX_PICK_COORDINATE && std::fabs(mapZ) < MAX_PICK_COORDINATE))
        return nullptr;
    int px = static_cast<int>(mapX);
    const int pz = static_cast<int>(mapZ);
    const int width = m_Map.GetWidth();
    if (px < 0)
        px += width;
    if (px >= width)
        px -= width;
    if (pz < 0 || pz >= m_Map.GetHeight() || px < 0 || px >= width)
        return nullptr;
    const CProvinceTemplate* province = m_Map.GetProvinceTemplate(m_Map.GetProvinceAtPixel(px, pz));
    if (province == nullptr)
        return nullptr;
    const int index = province->GetId();
    if (index < 0 || static_cast<std::size_t>(index) >= m_Provinces.size())
        return nullptr;
    return m_Provinces[static_cast<std::size_t>(index)];
}
