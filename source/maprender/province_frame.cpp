// The province manager's frame: the quads in view with their camera-relative
// matrices, the updates of the province entries in or near the view, and
// the province under a screen point.

#include "maprender/province_manager.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "graphics/3d_object_group.h"
#include "application/map_camera.h"
#include "graphics/camera.h"
#include "map/map.h"
#include "map/province_template.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/province_collision_object.h"
#include "rules/game_settings.h"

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
// The horizontal range of province objects relative to the camera.
constexpr float OBJECT_WRAP_MARGIN = 400.0f;
// The colour of tinted province objects.
constexpr float SHADING_GREY = 0.6f;
// Texts of a quad leaving the view give their slots back only this far
// below the highest camera height.
constexpr int TEXT_RELEASE_MARGIN = 30;
// Map coordinates beyond this are no pixel of any map.
constexpr float MAX_PICK_COORDINATE = 1.0e9f;

// The map plane y = 0 cut by the line through the two points; false when the
// line runs parallel to it.
bool IntersectMapPlane(const SVector3& p0, const SVector3& p1, SVector3& hit)
{
    // The three points span y = 0. The sign of the plane's normal does not matter, because it
    // cancels in the division below.
    const SPlane plane = PlaneFromPoints({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    const SVector3 direction{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const float denominator = plane.a * direction.x + plane.b * direction.y + plane.c * direction.z;
    // Exactly zero means the line keeps its height. A nearly parallel line passes this test, and
    // the finite check at the end rejects it if the division overflows.
    if (denominator == 0.0f)
        return false;
    // With p0 at y = 10 and p1 at y = -10, t is 0.5 and the hit lies halfway. The value is not
    // limited to 0..1, so the line counts as endless in both directions.
    const float t = -PlaneDotCoord(plane, p0) / denominator;
    hit = {p0.x + t * direction.x, p0.y + t * direction.y, p0.z + t * direction.z};
    return std::isfinite(hit.x) && std::isfinite(hit.z);
}
} // namespace

// The window widens in proportion to the height. At height 500 with heights from 0 to 1000 it is
// 0.5 * 1410 + 70 = 775, and the halved integer result is 387.
int CProvinceManager::GetWindowHalfWidth(float height, int lowest, int highest)
{
    // A camera whose heights leave no range has the narrowest window.
    const int range = highest - lowest;
    // This also keeps the division below from a zero or negative range; the result is then 70 / 2
    // = 35.
    if (range <= 0)
        return static_cast<int>(WINDOW_BASE) / 2;
    return static_cast<int>(height / static_cast<float>(range) * WINDOW_SCALE + WINDOW_BASE) / 2;
}

// Visible quads come first, because the tree, text and entry updates that follow work from the
// current view. A forced call refreshes the province objects but does not recompute the quads of a
// camera that stands still.
void CProvinceManager::UpdateMap(CMapCamera& camera, const CCamera& view, bool force)
{
    m_pMapCamera = &camera;
    const float h = camera.m_Height;
    // The comparison is exact, so even the smallest change of position or height triggers a full
    // visibility pass.
    const bool moved = camera.m_X != m_LastCameraX || camera.m_Z != m_LastCameraZ || h != m_LastCameraHeight;
    if (moved && !m_Quads.empty())
        ComputeVisibleQuads(camera, view);
    if (m_pOwnedBorderManager != nullptr && m_pViewsTextureManager != nullptr)
        m_pOwnedBorderManager->Update(*m_pViewsTextureManager);
    if (m_pViewsTextureManager != nullptr)
        m_pViewsTextureManager->Tick();
    if (h < CLOSE_HEIGHT)
    {
        UpdateTrees();
        UpdateProvinceTexts();
    }
    // The position is recorded only after the visibility test has used the old one, so each frame
    // is compared with the frame before it.
    m_LastCameraX = camera.m_X;
    m_LastCameraZ = camera.m_Z;
    m_LastCameraHeight = h;
    // This is decided once per frame, so every entry updated in the frame gets the same answer.
    const bool zoomedOut = h > CSettings::GetInstance().GetMapRenderingOptions().m_CounterDistance;
    if (m_pGraphicalMap != nullptr && m_pGraphics != nullptr)
        UpdateProvinceEntries(zoomedOut);
    UpdateLayerVisibility(camera);
    if (moved || force)
        UpdateAllProvinceObjects(camera);
}

void CProvinceManager::UpdateProvinceEntries(bool zoomedOut)
{
    // The frame number must advance before any entry is updated, because UpdateProvinceEntry
    // derives the number of missed frames from it.
    ++m_EntryFrame;
    m_EntriesUpdated = 0;
    // Without quads there is no list of entries in view, so every entry is walked. Slot 0 is left
    // out, as ids start at 1.
    if (m_UpdatingEveryEntry || m_Quads.empty())
    {
        for (std::size_t i = 1; i < m_Provinces.size(); ++i)
            if (m_Provinces[i] != nullptr)
                UpdateProvinceEntry(*m_Provinces[i], zoomedOut);
        return;
    }
    // Most frames update only the entries in view: their list is walked as
    // it is.
    m_FrameEntries.assign(m_EntriesWithTexts.begin(), m_EntriesWithTexts.end());
    // The extra entries are gathered first: those with texts still waiting or running, and those
    // the graphical map reports. They need updates even when their province is out of view.
    m_pGraphicalMap->FindUnitsAwayFromModels(m_EntryInView, m_FrameEntries);
    const std::vector<int>* ids = &m_EntriesInView;
    // Merging is done only when there are extras. With texts on {7, 12} and {3, 7} in view, the
    // joined list 7, 12, 3, 7 becomes 3, 7, 12, so province 7 is updated once.
    if (!m_FrameEntries.empty())
    {
        m_FrameEntries.insert(m_FrameEntries.end(), m_EntriesInView.begin(), m_EntriesInView.end());
        std::sort(m_FrameEntries.begin(), m_FrameEntries.end());
        m_FrameEntries.erase(std::unique(m_FrameEntries.begin(), m_FrameEntries.end()), m_FrameEntries.end());
        ids = &m_FrameEntries;
    }
    for (const int id : *ids)
        if (CGraphicalProvince* entry = FindEntry(id))
            UpdateProvinceEntry(*entry, zoomedOut);
    // Entries leave the text list only after their update, which may have ended their last text.
    // Removal keeps the remaining ids in order, as the binary search in KeepUpdatingTexts
    // requires.
    std::erase_if(m_EntriesWithTexts, [this](int id) {
        const CGraphicalProvince* entry = FindEntry(id);
        return entry == nullptr || (entry->m_WaitingTexts.empty() && entry->m_RunningTexts.empty());
    });
}

// Zero, negative and too large ids give null, as does an empty slot, so callers can pass ids from
// quad lists without checking them first.
CGraphicalProvince* CProvinceManager::FindEntry(int id) const
{
    return id > 0 && static_cast<std::size_t>(id) < m_Provinces.size() ? m_Provinces[static_cast<std::size_t>(id)]
                                                                        : nullptr;
}

void CProvinceManager::UpdateProvinceEntry(CGraphicalProvince& entry, bool zoomedOut)
{
    // The frames skipped since the last update: in frame 10 an entry last updated in frame 7 has
    // missed 2, frames 8 and 9. A second update in the same frame would give 0 - 1, a huge
    // unsigned number, so each id may appear only once in the walked list.
    const std::uint32_t missed = m_EntryFrame - entry.m_UpdatedFrame - 1;
    entry.m_UpdatedFrame = m_EntryFrame;
    // The missed frames are made up before the normal update, so an entry returning to view
    // continues from the state it would have reached.
    m_pGraphicalMap->CatchUpProvince(entry, missed);
    m_pGraphicalMap->UpdateProvince(entry, *m_pGraphics, zoomedOut);
    ++m_EntriesUpdated;
}

// Adds the entry to a list that is kept sorted and free of duplicates. Calling it again for an
// entry already listed changes nothing.
void CProvinceManager::KeepUpdatingTexts(const CGraphicalProvince& entry)
{
    if (entry.m_pCollisionObject == nullptr)
        return;
    // The collision object is the source of the province's index here; an entry without one cannot
    // be listed.
    const int id = entry.m_pCollisionObject->GetIndex();
    const auto place = std::lower_bound(m_EntriesWithTexts.begin(), m_EntriesWithTexts.end(), id);
    if (place == m_EntriesWithTexts.end() || *place != id)
        m_EntriesWithTexts.insert(place, id);
}

void CProvinceManager::CollectEntriesInView()
{
    m_EntriesInView.clear();
    // One flag for each province slot. It filters out provinces that lie on several visible quads,
    // and FindUnitsAwayFromModels later receives the same flags.
    m_EntryInView.assign(m_Provinces.size(), 0);
    for (const int q : m_VisibleQuads)
        for (const int id : m_Quads[static_cast<std::size_t>(q)].m_Provinces)
        {
            if (FindEntry(id) == nullptr || m_EntryInView[static_cast<std::size_t>(id)] != 0)
                continue;
            m_EntryInView[static_cast<std::size_t>(id)] = 1;
            m_EntriesInView.push_back(id);
        }
    // Sorting gives the entries a fixed update order by id, whatever order the quads were visited
    // in.
    std::sort(m_EntriesInView.begin(), m_EntriesInView.end());
}

void CProvinceManager::UpdateAllProvinceObjects(const CMapCamera& camera)
{
    // The groups are updated before the walk, which adds visible objects to their draw lists.
    if (m_pGraphicalMap != nullptr)
        m_pGraphicalMap->UpdateGroups();
    // The height is left at 0, so objects keep their own height over the map plane and only move
    // sideways with the camera.
    const SVector3 position{camera.m_X, 0.0f, camera.m_Z};
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pCollisionObject == nullptr)
            continue;
        // The shade is used as a bit mask further down: 1 selects children with the lowest display
        // bit, while -1 has all bits set and so selects any child with a nonzero mask.
        const bool grey = entry->m_pMapProvince != nullptr && entry->m_pMapProvince->GetShadingMode() == 1;
        UpdateProvinceObjects(position, m_Map.GetWidth(), *entry->m_pCollisionObject, grey ? 1 : -1);
    }
}

void CProvinceManager::UpdateProvinceObjects(const SVector3& cameraPosition, int mapWidth,
                                             CProvinceCollisionObject& object, int shade)
{
    SMatrix world = object.GetLocalMatrix();
    // Row 3 of the matrix holds the translation. Taking the camera position away places the object
    // in the camera-relative space in which the quads are drawn.
    world.m[3][0] -= cameraPosition.x;
    world.m[3][1] -= cameraPosition.y;
    world.m[3][2] -= cameraPosition.z;
    const auto width = static_cast<float>(mapWidth);
    // A map without width cannot wrap. On a map no wider than the margin the
    // window would lie wholly west of the camera: it is centred on it instead.
    if (width > 0.0f)
    {
        // On a map 5000 wide, x is brought into -400..4600, so an object at 4700 moves to -300,
        // just west of the camera. On a map 300 wide the margin is 150 and the range is -150..150.
        const float margin = width > OBJECT_WRAP_MARGIN ? OBJECT_WRAP_MARGIN : width / 2.0f;
        while (world.m[3][0] > width - margin)
            world.m[3][0] -= width;
        while (world.m[3][0] < -margin)
            world.m[3][0] += width;
    }
    object.SetWorldMatrix(world);
    const bool visible = object.IsVisible() && object.IsInView();
    if (visible)
        if (C3dObjectGroup* group = object.GetObjectGroup())
            group->AddToDrawList(&object);
    // Nothing below an unseen province needs updating unless map objects are placed there; those
    // still get their matrices and their cleared in-view flags.
    if (!visible && !object.HasPlacedObjects())
        return;
    UpdateChildObjects(world, object.GetFirstChild(), visible, shade);
}

void CProvinceManager::UpdateChildObjects(const SMatrix& parentWorld, CGraphicalObject* firstChild, bool visible,
                                          int shade)
{
    // Walks the siblings in a loop and their children by recursion, handing down the parent's
    // world matrix, the visibility and the shade unchanged.
    for (CGraphicalObject* child = firstChild; child != nullptr; child = child->GetNextSibling())
    {
        // The flag is set before the group test, so a child in a hidden group still learns whether
        // it is in view. Its own children are skipped together with it.
        child->SetInView(visible);
        C3dObjectGroup* group = child->GetObjectGroup();
        if (group != nullptr && !group->IsShown())
            continue;
        // The child's local matrix stands on the left, so its own placement is applied first and
        // the parent's second. Swapping the two would turn or scale the child's offset wrongly.
        const SMatrix world = MatrixMultiply(child->GetLocalMatrix(), parentWorld);
        child->SetWorldMatrix(world);
        // Colour and draw list are touched only for visible children that match the shade. The
        // matrices above are kept current for the others too.
        if (visible && (shade & child->GetDisplayMask()) != 0)
        {
            if (shade == 1)
                child->SetColor(CColor(SHADING_GREY, SHADING_GREY, SHADING_GREY, 1.0f), false);
            else
                child->SetColor(CColor(1.0f, 1.0f, 1.0f, 1.0f), true);
            if (group != nullptr)
                if (auto* object = dynamic_cast<C3dObject*>(child))
                    group->AddToDrawList(object);
        }
        UpdateChildObjects(world, child->GetFirstChild(), visible, shade);
    }
}

// One revealed province is enough to make the whole quad known. Without a revealed list every quad
// counts as known.
bool CProvinceManager::IsQuadKnown(const SQuad& quad) const
{
    if (m_pRevealedProvinces == nullptr)
        return true;
    for (const int id : quad.m_Provinces)
        if (id > 0 && static_cast<std::size_t>(id) < m_pRevealedProvinces->size() &&
            (*m_pRevealedProvinces)[static_cast<std::size_t>(id)] != 0)
            return true;
    return false;
}

void CProvinceManager::UpdateQuadProvinces(const SQuad& quad)
{
    for (const int id : quad.m_Provinces)
    {
        if (id <= 0 || static_cast<std::size_t>(id) >= m_Provinces.size() || m_Provinces[static_cast<std::size_t>(id)] == nullptr)
            continue;
        CGraphicalProvince& entry = *m_Provinces[static_cast<std::size_t>(id)];
        // The request goes through the object's own SetInView, which keeps the flag cleared for a
        // province that may never come into view.
        entry.m_pCollisionObject->SetInView(quad.m_Visible);
        // The unit code counts the objects it places once it lands; until
        // then no province has any.
        entry.m_pCollisionObject->SetHasPlacedObjects(false);
    }
}

void CProvinceManager::ComputeVisibleQuads(CMapCamera& camera, const CCamera& view)
{
    ++m_VisibilityPasses;
    // The frustum and its clip planes must match the moved camera before any ClassifyBox call
    // below; otherwise the quads would be tested against the previous view.
    camera.UpdateFrustum();
    camera.Get3dCamera().UpdateClipPlanes();
    m_QuadsRendered = 0;
    const int g = GetWindowHalfWidth(camera.m_Height, camera.m_LowestHeight, camera.m_HighestHeight);
    const auto gf = static_cast<float>(g);
    const auto w = static_cast<float>(m_Map.GetWidth());
    std::vector<int> visible;
    std::vector<int> neighbours;
    for (int q = 0; q < static_cast<int>(m_Quads.size()); ++q)
    {
        SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        // Quads are stored row by row: with 5 quads across, quad 7 is column 2, row 1.
        const int column = q % m_QuadsAcross;
        const int row = q / m_QuadsAcross;
        // The old flag is remembered so that the end of the loop can tell a quad that just left
        // the view from one that was already out of it.
        const bool wasVisible = quad.m_Visible;
        quad.m_Visible = false;
        const bool known = IsQuadKnown(quad);
        float dx = static_cast<float>(column * QUAD_SIZE + QUAD_SIZE / 2) - camera.m_X;
        const float dz = static_cast<float>(row * QUAD_SIZE + QUAD_SIZE / 2) - camera.m_Z;
        // The edges are measured from the camera, like the frustum they are tested against, and
        // cut to whole units for the window test.
        const auto left = static_cast<int>(static_cast<float>(column * QUAD_SIZE) - camera.m_X);
        const auto right = static_cast<int>(static_cast<float>(column * QUAD_SIZE + QUAD_SIZE) - camera.m_X);
        const auto top = static_cast<int>(static_cast<float>(row * QUAD_SIZE) - camera.m_Z);
        const auto bottom = static_cast<int>(static_cast<float>(row * QUAD_SIZE + QUAD_SIZE) - camera.m_Z);
        const auto outside = [g](int value) { return value < -g || value > g; };
        // Only a quad with both its left and right edge outside the window can be seen across the
        // map's seam.
        if (outside(left) && outside(right))
        {
            // On a map 5000 wide with a half-width of 400, a quad at dx = 4550 gives 4630 > 4600.
            // It moves to -450 and is drawn west of the camera. The branch below does the same for
            // the opposite side.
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
        if (!quad.m_Visible && known)
        {
            const SVector3 minimum{static_cast<float>(left), QUAD_BOX_BOTTOM, static_cast<float>(top)};
            const SVector3 maximum{static_cast<float>(right), QUAD_BOX_TOP, static_cast<float>(bottom)};
            // A box that is partly inside counts as visible; only one wholly outside the frustum
            // is dropped.
            quad.m_Visible = camera.Get3dCamera().ClassifyBox(minimum, maximum) != C3dCamera::BOX_OUTSIDE;
        }
        if (quad.m_Visible)
        {
            visible.push_back(q);
            // Neighbour lists may repeat a quad; the list is made unique below.
            for (const int n : quad.m_Neighbours)
                if (n >= 0 && static_cast<std::size_t>(n) < m_Quads.size())
                {
                    neighbours.push_back(n);
                    m_Quads[static_cast<std::size_t>(n)].m_Visible = true;
                }
        }
        UpdateQuadProvinces(quad);
        // The wrapped dx is used here, so a quad seen across the seam is drawn on the near side.
        // The inverse is stored along with it and must follow every change of the matrix.
        quad.m_World = MatrixTranslation(dx, 0.0f, dz);
        MatrixInverse(quad.m_World, quad.m_WorldInverse);
        // With a highest height of 1000 the slots are released only below 970. Nearer the top, a
        // quad that leaves the view keeps its text slots.
        if (wasVisible && !quad.m_Visible && static_cast<float>(camera.m_HighestHeight - TEXT_RELEASE_MARGIN) > camera.m_Height)
            ReleaseQuadTextSlots(quad);
    }
    // Neighbours are merged after the loop; sorting then lets unique remove quads that were found
    // both directly and as a neighbour.
    visible.insert(visible.end(), neighbours.begin(), neighbours.end());
    std::sort(visible.begin(), visible.end());
    visible.erase(std::unique(visible.begin(), visible.end()), visible.end());
    m_VisibleQuads.assign(visible.begin(), visible.end());
    // The product of view and projection is the same for all quads, so it is computed once and
    // combined with each quad's own world matrix.
    const SMatrix viewProjection =
        MatrixMultiply(view.Get3dCamera().GetViewMatrix(), view.Get3dCamera().GetProjectionMatrix());
    for (const int q : m_VisibleQuads)
    {
        SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        ++m_QuadsRendered;
        quad.m_WorldViewProjection = MatrixMultiply(quad.m_World, viewProjection);
    }
    // This must come last, since it reads the finished m_VisibleQuads.
    CollectEntriesInView();
}

// One camera serves as both map camera and view. Null is allowed: DrawGroup then draws nothing and
// PickProvince measures from the map's origin.
void CProvinceManager::UseCamera(CMapCamera* camera)
{
    m_pMapCamera = camera;
    m_pView = camera;
}

CGraphicalProvince* CProvinceManager::PickProvince(float x, float y, const CCamera& view) const
{
    const SMatrix viewMatrix = view.Get3dCamera().GetViewMatrix();
    const SMatrix projection = view.Get3dCamera().GetProjectionMatrix();
    const SMatrix world;
    // The screen point is unprojected at depth 0 and depth 1, giving two points on the line of
    // sight through that pixel.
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
    // Written as a negated "less than" so that a NaN is rejected too. The limit keeps the casts
    // below within the range of int.
    if (!(std::fabs(mapX) < MAX_PICK_COORDINATE && std::fabs(mapZ) < MAX_PICK_COORDINATE))
        return nullptr;
    int px = static_cast<int>(mapX);
    const int pz = static_cast<int>(mapZ);
    const int width = m_Map.GetWidth();
    // The map wraps once in x: on a width of 5000, -20 becomes 4980 and 5100 becomes 100. Points
    // more than one width away fail the range test below. There is no wrap in z.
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
    // The result can still be null when the province has no graphical entry.
    return m_Provinces[static_cast<std::size_t>(index)];
}
