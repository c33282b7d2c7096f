// Unit movement arrows: thinning the path, the ribbon along its curve and
// the two draws across the seam.

#include "mapobjects/unit_arrow.h"

#include "graphics/arrow_type.h"
#include "graphics/camera.h"
#include "graphics/device/curve_maths.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/primitives_container.h"
#include "graphics/texture_handler.h"
#include "map/map.h"

#include <algorithm>
#include <cmath>

namespace
{
// Samples closer than this (squared) to the last vertex on their edge share it.
constexpr float ARROW_SHARED_VERTEX_DISTANCE = 0.001f;
// Only the samples of the last segments brighten towards the head.
constexpr int ARROW_FADING_SEGMENTS = 6;
constexpr float ARROW_RIGHT_EDGE_V = 0.5f;
constexpr float ARROW_MIN_BRIGHTNESS = 0.5f;

// Stays squared to save the root, so the limit of 0.001 it is compared with means a distance of
// about 0.032 units.
float ArrowSquaredDistance(const SVector3& a, const SVector3& b)
{
    const SVector3 d = a - b;
    return Vec3Dot(d, d);
}

// The index of a vertex on one edge of the strip: the edge's last vertex
// when the point lies on it, else a new one.
std::uint16_t AddArrowEdgeVertex(std::vector<CUnitArrow::SVertex>& vertices, int& previous, const SVector3& point,
                            float brightness, float edge)
{
    // A negative previous means that this edge has no vertex yet. In a tight bend the inner edge's
    // samples bunch up and share one vertex, which keeps the brightness of the first of them. The
    // caller still stores an index, so left and right keep alternating and the strip merely gains
    // triangles without area.
    if (previous >= 0)
    {
        const CUnitArrow::SVertex& last = vertices[static_cast<std::size_t>(previous)];
        if (ArrowSquaredDistance({last.x, last.y, last.z}, point) < ARROW_SHARED_VERTEX_DISTANCE)
            return static_cast<std::uint16_t>(previous);
    }
    previous = static_cast<int>(vertices.size());
    vertices.push_back({point.x, point.y, point.z, 0.0f, 0.0f, brightness, edge});
    return static_cast<std::uint16_t>(previous);
}
} // namespace

// The mesh is built in the body because BuildMesh reads the map, the graphics and the thinned
// points, which must all be set by then.
CUnitArrow::CUnitArrow(CArrowType* type, CGraphics* graphics, void* userValue, const CMap* map,
                       const std::vector<SVector3>& path, bool onLand)
    : C3dVisibleObject(type), m_pArrowType(type), m_pGraphics(graphics), m_pUserValue(userValue), m_pMap(map),
      m_Points(ThinPath(path))
{
    SetOwner(userValue);
    BuildMesh(onLand);
}

CUnitArrow::~CUnitArrow() { ReleaseMesh(); }

// Clearing the pointer lets BuildMesh and the destructor both call this, whether or not a mesh
// exists.
void CUnitArrow::ReleaseMesh()
{
    if (m_pMesh == nullptr)
        return;
    m_pMesh->Release();
    delete m_pMesh;
    m_pMesh = nullptr;
}

// Each inner point is compared with its successor in the original path, not with the last point
// kept, so a run of close points collapses into its final one. For x values 0, 5, 5.05, 5.1, 10 on
// a straight line, 5 and 5.05 are dropped and 0, 5.1, 10 remain.
std::vector<SVector3> CUnitArrow::ThinPath(const std::vector<SVector3>& path)
{
    std::vector<SVector3> points;
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        const bool inner = i > 0 && i + 1 < path.size();
        if (inner && std::fabs(path[i].x - path[i + 1].x) < THINNING_DISTANCE &&
            std::fabs(path[i].y - path[i + 1].y) < THINNING_DISTANCE &&
            std::fabs(path[i].z - path[i + 1].z) < THINNING_DISTANCE)
            continue;
        points.push_back(path[i]);
    }
    return points;
}

SMatrix CUnitArrow::GetSeamCopyWorld(const SMatrix& world, float mapWidth)
{
    SMatrix copy = world;
    // With a map 2048 wide, a translation of 100 becomes -1948, while 0 becomes 2048. A width of
    // 0, which Render passes when there is no map, puts the copy exactly on the first.
    copy.m[3][0] += copy.m[3][0] > 0.0f ? -mapWidth : mapWidth;
    return copy;
}

void CUnitArrow::BuildMesh(bool onLand)
{
    ReleaseMesh();
    m_Vertices.clear();
    m_Indices.clear();
    // Created before the length check, so an arrow with too few points still owns a mesh object.
    // HasMesh therefore also looks at the indices.
    m_pMesh = new CPrimitivesContainer();
    // The curve runs from P[1] to P[s], s = n - 2: the outer points only steer it.
    if (static_cast<int>(m_Points.size()) - 2 <= 1)
        return;
    // At least four points are present here. Four give s = 2: a single segment of 20 samples and
    // 40 indices.
    BuildStrip();
    // Vertex indices are 16 bits wide and were narrowed while the strip was built, so a strip over
    // the limit is discarded whole.
    if (m_Vertices.empty() || m_Vertices.size() > static_cast<std::size_t>(CPrimitivesContainer::MAX_INDEXED_VERTICES))
    {
        m_Vertices.clear();
        m_Indices.clear();
        return;
    }
    // Each sample added one left and one right index, so half is the number of samples. With 40
    // indices and no shared vertices, vertices 0 and 1 get progress 0, and 38 and 39 get 19 / 20 =
    // 0.95.
    const std::size_t half = m_Indices.size() / 2;
    for (std::size_t i = 0; i < m_Vertices.size(); ++i)
        m_Vertices[i].u0 = static_cast<float>(i / 2) / static_cast<float>(half);
    // Must come before the bounds and the buffers, since both take the final heights.
    LiftVertices(onLand);
    m_BoundsMinimum = m_BoundsMaximum = {m_Vertices[0].x, m_Vertices[0].y, m_Vertices[0].z};
    for (const SVertex& vertex : m_Vertices)
    {
        m_BoundsMinimum = {std::min(m_BoundsMinimum.x, vertex.x), std::min(m_BoundsMinimum.y, vertex.y),
                           std::min(m_BoundsMinimum.z, vertex.z)};
        m_BoundsMaximum = {std::max(m_BoundsMaximum.x, vertex.x), std::max(m_BoundsMaximum.y, vertex.y),
                           std::max(m_BoundsMaximum.z, vertex.z)};
    }
    CreateBuffers();
}

// The bits of i pick the corner: 5 takes the maximum x, the minimum y and the maximum z. The
// transformed corners are boxed again along the axes, so the test may accept a copy whose ribbon
// is just out of view, at the cost of a needless draw.
bool CUnitArrow::IsCopyInView(const SMatrix& world, const C3dCamera& eye) const
{
    SVector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = Vec3TransformCoord({(i & 1) != 0 ? m_BoundsMaximum.x : m_BoundsMinimum.x,
                                         (i & 2) != 0 ? m_BoundsMaximum.y : m_BoundsMinimum.y,
                                         (i & 4) != 0 ? m_BoundsMaximum.z : m_BoundsMinimum.z},
                                        world);
    SVector3 minimum;
    SVector3 maximum;
    ComputeBoundingBox(corners, 8, minimum, maximum);
    return eye.ClassifyBox(minimum, maximum) != C3dCamera::BOX_OUTSIDE;
}

void CUnitArrow::BuildStrip()
{
    const std::vector<SVector3>& p = m_Points;
    const int s = static_cast<int>(p.size()) - 2;
    // For s = 10 this is 20 * 4 = 80, so samples after number 80 may brighten. With s at 6 or less
    // it is 0 or negative and the whole ribbon qualifies, because t starts at 20.
    const int fadeStart = SAMPLES_PER_SEGMENT * (s - ARROW_FADING_SEGMENTS);
    const SVector3& head = p[static_cast<std::size_t>(s)];
    int previousLeft = -1;
    int previousRight = -1;
    SVector3 previousSide{};
    // Each segment reads the points i - 1 to i + 2. The last i is s - 1, which reaches s + 1, the
    // final point of the path.
    for (int i = 1; i < s; ++i)
    {
        const auto at = [&p, i](int offset) -> const SVector3& { return p[static_cast<std::size_t>(i + offset)]; };
        for (int j = 0; j < SAMPLES_PER_SEGMENT; ++j)
        {
            const int t = SAMPLES_PER_SEGMENT * i + j;
            const float a = static_cast<float>(j) / static_cast<float>(SAMPLES_PER_SEGMENT);
            const SVector3 c = Vec3CatmullRom(at(-1), at(0), at(1), at(2), a);
            // The direction is the step to a point 0.05 further along the curve, the spacing of
            // one sample. The last sample of a segment, at 0.95, looks ahead to its end at 1.
            const SVector3 d = Vec3CatmullRom(at(-1), at(0), at(1), at(2), a + 0.05f) - c;
            // The direction turned a quarter in the ground plane: travel along +x gives a side of
            // +z. Leaving y at 0 keeps the ribbon's width level.
            const SVector3 raw = Vec3Normalize({-d.z, 0.0f, d.x});
            // Past the first segment the side is the mean of this sample's and
            // the last one's, so that the ribbon bends without kinks.
            const SVector3 side = i == 1 ? raw : Vec3Normalize((previousSide + raw) * 0.5f);
            // The unsmoothed side is stored, so the averaging reaches back one sample and does not
            // build up along the ribbon.
            previousSide = raw;
            float brightness = ARROW_MIN_BRIGHTNESS;
            if (t > fadeStart)
            {
                // At distance 1 the brightness is 0.5 + 0.5 * 0.75 = 0.875, and at 4 it is down to
                // 0.5, where the rest of the ribbon starts. The factor 0.25 is the inverse of
                // FADE_DISTANCE and has to change with it. Both points are still on the raw curve,
                // before the lift.
                const float distance = Vec3Length(c - head);
                if (distance <= FADE_DISTANCE)
                    brightness = 0.5f + 0.5f * std::clamp(1.0f - distance * 0.25f, 0.0f, 1.0f);
            }
            // Left goes before right for each sample; the strip's zigzag and the halving of the
            // index count in BuildMesh depend on that order.
            m_Indices.push_back(
                AddArrowEdgeVertex(m_Vertices, previousLeft, c + side * HALF_WIDTH, brightness, 0.0f));
            m_Indices.push_back(
                AddArrowEdgeVertex(m_Vertices, previousRight, c - side * HALF_WIDTH, brightness, ARROW_RIGHT_EDGE_V));
        }
    }
}

// Replaces the curve's own y with the surface height under each vertex plus the lift, so the
// ribbon follows the terrain between path points. Without a usable map the base is 0.02, which
// puts a ship's arrow at 0.07.
void CUnitArrow::LiftVertices(bool onLand)
{
    const float lift = onLand ? LAND_UNIT_HEIGHT : SEA_UNIT_HEIGHT;
    for (SVertex& vertex : m_Vertices)
    {
        float base = 0.02f;
        if (m_pMap != nullptr && m_pMap->GetWidth() > 0 && m_pMap->GetHeight() > 0)
        {
            // The sample one pixel east and half a pixel south can leave the
            // table at its edges: it is kept on the last column and row.
            const int x = std::clamp(static_cast<int>(vertex.x + 1.0f), 0, m_pMap->GetWidth() - 1);
            // Adding 0.5 before the cast rounds to the nearest row: 10.6 gives 11. Vertices beyond
            // the map's edge take the height of the border pixel; they do not wrap round the seam.
            const int z = std::clamp(static_cast<int>(vertex.z + 0.5f), 0, m_pMap->GetHeight() - 1);
            base = m_pMap->GetSurfaceHeightAtPixel(x, z);
        }
        vertex.y = base + lift;
    }
}

// Without a device the vertices, indices and bounds remain available in memory, but no buffers are
// created.
void CUnitArrow::CreateBuffers()
{
    CDevice* device = m_pGraphics != nullptr ? m_pGraphics->GetDevice() : nullptr;
    if (device == nullptr)
        return;
    m_pMesh->SetManaged(true);
    m_pMesh->SetPrimitiveType(CPrimitivesContainer::TRIANGLE_STRIP);
    m_pMesh->CreateVertexBuffer(*device, static_cast<int>(m_Vertices.size()), sizeof(SVertex), FVF_XYZ | FVF_TEX2,
                                false);
    // A lock that fails returns null and the copy is skipped. The same holds for the indices
    // below.
    if (void* vertices = m_pMesh->LockVertices())
    {
        std::copy(m_Vertices.begin(), m_Vertices.end(), static_cast<SVertex*>(vertices));
        m_pMesh->UnlockVertices();
    }
    m_pMesh->CreateIndexBuffer(*device, static_cast<int>(m_Indices.size()));
    if (std::uint16_t* indices = m_pMesh->LockIndices())
    {
        std::copy(m_Indices.begin(), m_Indices.end(), indices);
        m_pMesh->UnlockIndices();
    }
}

bool CUnitArrow::IsDrawable() const { return IsVisible(); }

// The vertices are already in map coordinates, so the identity matrix puts the ribbon in its
// place.
void CUnitArrow::RenderAtIdentity(CGraphics& graphics)
{
    if (CDevice* device = graphics.GetDevice())
        Render(graphics, *device, SMatrix::Identity(), 0.0f, 0, nullptr);
}

void CUnitArrow::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                        CBaseTexture*)
{
    Update();
    // A type whose effect did not load has no way to draw the ribbon.
    CShaderEffect* effect = m_pArrowType != nullptr && m_pArrowType->GetEffectId() > 0
                                ? m_pArrowType->GetArrowEffect()
                                : nullptr;
    CCamera* camera = graphics.GetCurrentCamera();
    if (effect == nullptr || camera == nullptr || !HasMesh() || m_pMesh->GetVertexCount() == 0)
        return;
    const C3dCamera& eye = camera->Get3dCamera();
    // Vectors multiply from the left, so the order is world, view, projection. The last two are
    // the same for both copies and are combined once, ahead of the loop.
    const SMatrix viewProjection = MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix());
    CBaseTexture* texture = graphics.GetTextureHandler().GetTextureByName(m_pArrowType->GetTextureFile());
    const auto mapWidth = static_cast<float>(m_pMap != nullptr ? m_pMap->GetWidth() : 0);
    effect->SetTechniqueByName("tec0");
    // From here the loops skip with continue and never return, so End is reached however many
    // copies or passes are left out.
    const int passes = effect->Begin();
    for (const SMatrix& copy : {world, GetSeamCopyWorld(world, mapWidth)})
    {
        // Mostly one copy is in view; both when the ribbon crosses the seam
        // near the camera.
        if (!IsCopyInView(copy, eye))
            continue;
        // Set anew for each copy and before its passes begin, because the matrix is what tells the
        // two draws apart.
        effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(copy, viewProjection));
        effect->SetFloat("CurrentProgress", m_Progress);
        effect->SetTexture("tex0", texture);
        for (int pass = 0; pass < passes; ++pass)
        {
            // A pass that did not begin is skipped together with its EndPass, which keeps the two
            // calls paired.
            if (!effect->BeginPass(pass))
                continue;
            effect->CommitChanges();
            m_pMesh->Draw(device);
            effect->EndPass();
        }
    }
    effect->End();
}
