// The trees of the forest terrain: placed once per world from the terrain
// bitmap, held in a pool of sixteen vertex buffers for the visible quads and
// drawn with the terrain effect while the camera is low. Also the two small
// services that live beside them: the build's last clean-up and the drawing
// of one province's land for the projections.

#include "maprender/province_manager.h"

#include "application/map_camera.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "map/map_mode.h"
#include "map/map_province.h"
#include "map/map_terrain.h"
#include "map/orv_map_cache.h"
#include "map/terrain.h"
#include "maths/mersenne_twister.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Levels run from 1 to 4 and 0 means no trees. Level 4 uses row 0 of the texture and level 1 uses
// row 3, each row a quarter of its height.
constexpr int MAX_TREE_LEVEL = 4;
constexpr float TREE_LAND_HEIGHT = 0.02f;
constexpr float TREE_RADIUS = 1.2f;
constexpr int WINTER_TEMPERATURE = -5000;
constexpr std::uint32_t TREE_FVF = FVF_XYZ | FVF_TEX1;

// Keeps the low 31 bits and divides by 2 to the power 31. The double stays below 1, but the
// largest values round up to exactly 1.0 as a float, so callers must accept both ends of the
// range.
float RandomFraction(CMersenneTwister& random)
{
    return static_cast<float>(static_cast<double>(random.Next() & 0x7FFFFFFF) * (1.0 / 2147483648.0));
}

// One horizontal layer of a tree: its height and the stretch of the texture it shows from left to
// right.
struct SCard
{
    float m_Y;
    float m_U0;
    float m_U1;
};
// The layers go from the top of the tree to the bottom, each an eighth of the texture wide.
// Together they fill the left half, from 0 to 0.5, which is why UpdateTrees can reach the winter
// picture by adding 0.5.
constexpr SCard CARDS[4] = {{0.5f, 0.375f, 0.5f}, {0.375f, 0.25f, 0.375f}, {0.225f, 0.125f, 0.25f}, {0.05f, 0.0f, 0.125f}};
} // namespace

// A density of zero or more decides alone, and one above 4 gives 0. A negative density leaves it
// to the colour's place in the list: the first colour gives 4, the second 3, and from the fifth on
// 0. A byte missing from the list counts as standing just past its end, so with two colours it
// gives 2. An empty list gives 4.
int CProvinceManager::ComputeTreeLevel(const std::vector<int>& colors, int density, int byte)
{
    if (density >= 0)
        return density > MAX_TREE_LEVEL ? 0 : density;
    if (colors.empty())
        return MAX_TREE_LEVEL;
    const auto found = std::find(colors.begin(), colors.end(), byte);
    const auto position = found != colors.end() ? static_cast<int>(found - colors.begin()) : static_cast<int>(colors.size());
    return std::max(MAX_TREE_LEVEL - position, 0);
}

// For a treeHeight of 100 the trees are opaque up to 30, have alpha 127 at 70 and 31 at 100, and
// vanish above that. The slope is spread over 0.8 of the height, not the remaining 0.7, so the
// fade ends in a small step. A treeHeight of zero is settled by the first two tests and never
// reaches the division.
int CProvinceManager::ComputeTreeAlpha(float h, float treeHeight)
{
    if (h > treeHeight)
        return 0;
    if (h <= 0.3f * treeHeight)
        return 255;
    const float alpha = (1.0f - (h - 0.3f * treeHeight) / (0.8f * treeHeight)) * 255.0f;
    const int truncated = static_cast<int>(alpha);
    return std::min(truncated, 255);
}

// Each layer is a square whose corners lie TREE_RADIUS from the trunk, a quarter turn apart; at
// theta 0 they are (0, -1.2), (-1.2, 0), (0, 1.2) and (1.2, 0) in x and z. All four layers share
// the same turn. The corners go round in order, as the index pattern in CreateProvinceTrees
// expects.
std::array<CProvinceManager::STreeVertex, 16> CProvinceManager::MakeTreeShape(float theta)
{
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    const float r = TREE_RADIUS;
    std::array<STreeVertex, 16> shape{};
    for (int card = 0; card < 4; ++card)
    {
        const SCard& k = CARDS[card];
        shape[static_cast<std::size_t>(4 * card + 0)] = {r * s, k.m_Y, -r * c, k.m_U1, 0.0f};
        shape[static_cast<std::size_t>(4 * card + 1)] = {-r * c, k.m_Y, -r * s, k.m_U0, 0.0f};
        shape[static_cast<std::size_t>(4 * card + 2)] = {-r * s, k.m_Y, r * c, k.m_U0, 0.25f};
        shape[static_cast<std::size_t>(4 * card + 3)] = {r * c, k.m_Y, r * s, k.m_U1, 0.25f};
    }
    return shape;
}

// All quads are planted before any buffer is made, because the vertex and index buffers are sized
// for the fullest quad. With no tree on the whole map there is no pool, and UpdateTrees and
// DrawTrees return early.
void CProvinceManager::CreateProvinceTrees()
{
    for (int q = 0; q < m_QuadsAcross * m_QuadsDown; ++q)
        PlaceQuadTrees(q);
    if (m_MaxTreesPerQuad == 0)
        return;
    const std::size_t types = m_Map.GetMapTerrain().GetTreeTypes().size();
    m_TreeSlotCount = TREE_POOL_SIZE;
    for (int e = 0; e < TREE_POOL_SIZE; ++e)
    {
        // Buffer e and slot e belong together, and CreateDecorationBuffers touches both, so the
        // two lists must be filled before it is called.
        m_TreeSlotBuffers.push_back(std::make_unique<CPrimitivesContainer>());
        m_TreeSlots.push_back({-1, std::vector<int>(types, 0), std::vector<int>(types, 0)});
    }
    CreateDecorationBuffers();
    m_TreeIndices.SetManaged(true);
    if (m_pDevice != nullptr)
    {
        m_TreeIndices.CreateIndexBuffer(*m_pDevice, TREE_INDICES * m_MaxTreesPerQuad);
        if (std::uint16_t* indices = m_TreeIndices.LockIndices())
        {
            for (int j = 0; j < m_MaxTreesPerQuad; ++j)
                for (int k = 0; k < 4; ++k)
                {
                    // Each layer becomes two triangles over its four corners. For tree 1 and layer
                    // 2, v is 24 and the indices are 24, 25, 26, 26, 27, 24. Indices of 16 bits
                    // reach vertex 65535, which is enough for 4096 trees in a quad.
                    const int v = 16 * j + 4 * k;
                    const int pattern[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
                    for (int i = 0; i < 6; ++i)
                        indices[TREE_INDICES * j + 6 * k + i] = static_cast<std::uint16_t>(pattern[i]);
                }
            m_TreeIndices.UnlockIndices();
        }
    }
    m_TreeShapeCount = TREE_SHAPE_COUNT;
    m_TreeShapes.clear();
    m_TreeShapes.reserve(static_cast<std::size_t>(TREE_SHAPE_COUNT * TREE_SHAPE_VERTICES));
    for (int shape = 0; shape < TREE_SHAPE_COUNT; ++shape)
    {
        // The shapes draw from the same generator as the placement, so their angles depend on how
        // many numbers PlaceQuadTrees has used.
        const float f = RandomFraction(*m_pRandom);
        const auto theta = static_cast<float>(static_cast<double>(f) * 2.0 * static_cast<double>(3.1415927f));
        for (const STreeVertex& vertex : MakeTreeShape(theta))
            m_TreeShapes.push_back(vertex);
    }
}

// Works in two passes over the quad's pixels. The first decides where trees stand and counts them
// per province and type; the second fills lists reserved to those counts. The random numbers are
// drawn only in the first, so the second has to read its choices from the pixel array.
void CProvinceManager::PlaceQuadTrees(int q)
{
    SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
    const CMapTerrain& terrain = m_Map.GetMapTerrain();
    const std::vector<CTree>& trees = terrain.GetTreeTypes();
    const int types = static_cast<int>(trees.size());
    const int column = q % m_QuadsAcross;
    const int row = q / m_QuadsAcross;
    const int x0 = column * m_QuadWidth;
    const int y0 = row * m_QuadHeight;
    // Quads at the right and lower edge are cut to the map. On a map 1000 wide with quads of 256,
    // column 3 starts at 768 and is 232 wide.
    const int w = std::max(0, std::min(m_QuadWidth, m_Map.GetWidth() - x0));
    const int h = std::max(0, std::min(m_QuadHeight, m_Map.GetHeight() - y0));
    quad.m_TreeProvinces.clear();
    quad.m_TreePositions.assign(static_cast<std::size_t>(types), {});
    quad.m_TreeRows.assign(static_cast<std::size_t>(types), {});
    quad.m_TreeCount = 0;
    if (types == 0 || w == 0 || h == 0)
        return;
    // The slot of each province id in this quad, -1 before its first tree.
    std::vector<int> slotOf(static_cast<std::size_t>(std::max(m_Map.GetMaxProvinces(), 0)), -1);
    std::vector<std::vector<int>> counts;
    // Holds the tree type of each pixel, with -1 for no tree; a signed byte can number types up to
    // 127.
    std::vector<std::int8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
    std::array<int, 256> levels{};
    for (int byte = 0; byte < 256; ++byte)
    {
        const CTerrainGraphical* entry = terrain.GetGraphicalAtIndex(byte);
        levels[static_cast<std::size_t>(byte)] =
            entry != nullptr ? ComputeTreeLevel(entry->GetColors(), entry->GetTreeDensity(), byte) : MAX_TREE_LEVEL;
        // The list of reported terrains outlives this call, so each terrain is logged once and not
        // again for every quad.
        if (entry != nullptr && entry->GetTreeDensity() > MAX_TREE_LEVEL &&
            std::find(m_TreeDensityLogged.begin(), m_TreeDensityLogged.end(), entry) == m_TreeDensityLogged.end())
        {
            m_TreeDensityLogged.push_back(entry);
            LOG(LOG_CATEGORY_ERROR) << "The terrain " << entry->GetName() << " has tree_density "
                                    << entry->GetTreeDensity() << ", past the four rows of the tree atlas; it grows no"
                                    << " trees" << std::endl;
        }
    }
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
        {
            const int id = m_Map.GetProvinceAtPixel(x, y);
            if (id <= 0 || m_Map.GetProvinceTemplate(id) == nullptr)
                continue;
            const int byte = m_Map.GetTerrainIndexAtPixel(x, y);
            const int type = terrain.GetTreeTypeAtIndex(byte);
            if (type < 0 || type >= types || levels[static_cast<std::size_t>(byte)] == 0)
                continue;
            // A tree density of 0.25 keeps about a quarter of the pixels. Any change to the tests
            // before this draw shifts the random sequence, and with it the trees of all later
            // pixels and quads.
            if (RandomFraction(*m_pRandom) > trees[static_cast<std::size_t>(type)].GetTreeDensity())
                continue;
            int& slot = slotOf[static_cast<std::size_t>(id)];
            // Provinces are numbered within the quad in the order of their first tree. That number
            // indexes m_TreeProvinces and counts here, and the inner lists of m_TreePositions and
            // m_TreeRows afterwards.
            if (slot == -1)
            {
                slot = static_cast<int>(quad.m_TreeProvinces.size());
                quad.m_TreeProvinces.push_back(id);
                counts.emplace_back(static_cast<std::size_t>(types), 0);
            }
            pixels[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - x0)] =
                static_cast<std::int8_t>(type);
            ++counts[static_cast<std::size_t>(slot)][static_cast<std::size_t>(type)];
        }
    const std::size_t slots = quad.m_TreeProvinces.size();
    for (int type = 0; type < types; ++type)
    {
        quad.m_TreePositions[static_cast<std::size_t>(type)].resize(slots);
        quad.m_TreeRows[static_cast<std::size_t>(type)].resize(slots);
        for (std::size_t s = 0; s < slots; ++s)
        {
            const int count = counts[s][static_cast<std::size_t>(type)];
            quad.m_TreePositions[static_cast<std::size_t>(type)][s].reserve(static_cast<std::size_t>(count));
            quad.m_TreeRows[static_cast<std::size_t>(type)][s].reserve(static_cast<std::size_t>(count));
            quad.m_TreeCount += count;
        }
    }
    // The centre is that of the uncut quad, also at the map's edge, and positions are stored
    // relative to it because the quad's world matrix is applied when drawing.
    const int cx = column * m_QuadWidth + m_QuadWidth / 2;
    const int cy = row * m_QuadHeight + m_QuadHeight / 2;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
        {
            const int type =
                pixels[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - x0)];
            if (type < 0)
                continue;
            const int id = m_Map.GetProvinceAtPixel(x, y);
            const auto s = static_cast<std::size_t>(slotOf[static_cast<std::size_t>(id)]);
            const float height = m_Map.IsSea(id) ? 0.0f : TREE_LAND_HEIGHT;
            quad.m_TreePositions[static_cast<std::size_t>(type)][s].push_back(
                {static_cast<float>(x - cx), height, static_cast<float>(y - cy)});
            // Rows and positions are pushed in step, so entry i of both lists describes the same
            // tree.
            quad.m_TreeRows[static_cast<std::size_t>(type)][s].push_back(
                MAX_TREE_LEVEL - levels[static_cast<std::size_t>(m_Map.GetTerrainIndexAtPixel(x, y))]);
        }
    m_MaxTreesPerQuad = std::max(m_MaxTreesPerQuad, quad.m_TreeCount);
}

// Also serves to rebuild the pool, so old buffers are released first. Setting m_Quad to -1 makes
// UpdateTrees fill the new, empty buffers again.
void CProvinceManager::CreateDecorationBuffers()
{
    for (std::size_t e = 0; e < m_TreeSlotBuffers.size(); ++e)
    {
        CPrimitivesContainer& buffer = *m_TreeSlotBuffers[e];
        buffer.Release();
        if (m_pDevice != nullptr && m_MaxTreesPerQuad > 0)
            buffer.CreateVertexBuffer(*m_pDevice, TREE_SHAPE_VERTICES * m_MaxTreesPerQuad,
                                      static_cast<int>(sizeof(STreeVertex)), TREE_FVF, true);
        m_TreeSlots[e].m_Quad = -1;
    }
}

// The slots forget their quads along with the buffers, so DrawTrees skips them until they are
// refilled.
void CProvinceManager::ReleaseDecorationBuffers()
{
    for (std::size_t e = 0; e < m_TreeSlotBuffers.size(); ++e)
    {
        m_TreeSlotBuffers[e]->Release();
        m_TreeSlots[e].m_Quad = -1;
    }
}

// Hands pool buffers to visible quads that have none and writes their trees. Quads already in the
// pool are not rewritten, so anything fixed in the vertices, such as the winter picture, stays as
// it was when the slot was filled.
void CProvinceManager::UpdateTrees()
{
    if (!m_TreesCreated || m_MaxTreesPerQuad <= 0 || m_TreeShapes.empty())
        return;
    // Empty slots are listed first, then those whose quad has gone out of view. A recent quad is
    // thus kept as long as possible, and a visible one is never displaced.
    std::vector<std::size_t> free;
    for (std::size_t e = 0; e < m_TreeSlots.size(); ++e)
        if (m_TreeSlots[e].m_Quad == -1)
            free.push_back(e);
    for (std::size_t e = 0; e < m_TreeSlots.size(); ++e)
    {
        const int quad = m_TreeSlots[e].m_Quad;
        if (quad >= 0 && static_cast<std::size_t>(quad) < m_Quads.size() && !m_Quads[static_cast<std::size_t>(quad)].m_Visible)
            free.push_back(e);
    }
    std::size_t next = 0;
    const bool weather = m_Map.GetMapMode() == MAPMODE_WEATHER;
    const int types = static_cast<int>(m_Map.GetMapTerrain().GetTreeTypes().size());
    for (const int q : m_VisibleQuads)
    {
        if (next >= free.size())
            break;
        if (std::any_of(m_TreeSlots.begin(), m_TreeSlots.end(), [q](const STreeSlot& slot) { return slot.m_Quad == q; }))
            continue;
        const std::size_t e = free[next++];
        STreeSlot& slot = m_TreeSlots[e];
        slot.m_Quad = q;
        const SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        int total = 0;
        for (int type = 0; type < types; ++type)
        {
            int trees = 0;
            if (static_cast<std::size_t>(type) < quad.m_TreePositions.size())
                for (const auto& list : quad.m_TreePositions[static_cast<std::size_t>(type)])
                    trees += static_cast<int>(list.size());
            // The trees of one type lie together so that DrawTrees needs one range per type. Two
            // trees of type 0 and three of type 1 give starts 0 and 32 and counts 32 and 48.
            slot.m_FirstVertex[static_cast<std::size_t>(type)] = total;
            slot.m_VertexCount[static_cast<std::size_t>(type)] = TREE_SHAPE_VERTICES * trees;
            total += TREE_SHAPE_VERTICES * trees;
        }
        CPrimitivesContainer& buffer = *m_TreeSlotBuffers[e];
        auto* vertices = static_cast<STreeVertex*>(buffer.LockVertices());
        if (vertices == nullptr)
            continue;
        std::fill_n(vertices, TREE_SHAPE_VERTICES * m_MaxTreesPerQuad, STreeVertex{});
        const std::size_t shapes = m_TreeShapes.size();
        // The prepared shapes are used in turn: whole shapes follow one another, so tree n takes
        // shape n modulo their number and neighbours differ in angle without new random numbers.
        for (int k = 0; k < total; ++k)
            vertices[k] = m_TreeShapes[static_cast<std::size_t>(k) % shapes];
        // Runs on across types and provinces and must follow the same order as the counting above,
        // or trees would land in another type's range.
        int tree = 0;
        for (int type = 0; type < types && static_cast<std::size_t>(type) < quad.m_TreePositions.size(); ++type)
            for (std::size_t s = 0; s < quad.m_TreePositions[static_cast<std::size_t>(type)].size(); ++s)
            {
                // In the weather mode, provinces colder than the limit show the right half of the
                // texture; the top layer then moves from 0.375–0.5 to 0.875–1.0.
                double winter = 0.0;
                if (weather)
                    if (const CMapProvince* province = m_Map.GetProvince(quad.m_TreeProvinces[s]))
                        if (province->GetWeather().GetTemperature().GetRaw() < WINTER_TEMPERATURE)
                            winter = 0.5;
                const auto& positions = quad.m_TreePositions[static_cast<std::size_t>(type)][s];
                const auto& rows = quad.m_TreeRows[static_cast<std::size_t>(type)][s];
                for (std::size_t i = 0; i < positions.size(); ++i, ++tree)
                {
                    // Row 3 shifts v by 0.75, so the tree shows the last quarter of the texture's
                    // height.
                    const double v = 0.25 * rows[i];
                    for (int j = 0; j < TREE_SHAPE_VERTICES; ++j)
                    {
                        STreeVertex& vertex = vertices[TREE_SHAPE_VERTICES * tree + j];
                        vertex.m_X = static_cast<float>(static_cast<double>(vertex.m_X) + positions[i][0]);
                        vertex.m_Y = static_cast<float>(static_cast<double>(vertex.m_Y) + positions[i][1]);
                        vertex.m_Z = static_cast<float>(static_cast<double>(vertex.m_Z) + positions[i][2]);
                        vertex.m_U = static_cast<float>(static_cast<double>(vertex.m_U) + winter);
                        vertex.m_V = static_cast<float>(static_cast<double>(vertex.m_V) + v);
                    }
                }
            }
        buffer.UnlockVertices();
    }
}

void CProvinceManager::DrawTrees()
{
    if (m_pMapCamera == nullptr || m_pView == nullptr || m_TreeSlots.empty() || m_pDevice == nullptr)
        return;
    // The fade depends on the camera height alone, so it is one value for all trees, and at zero
    // the whole pass is saved.
    const int alpha = ComputeTreeAlpha(m_pMapCamera->m_Height, static_cast<float>(m_Map.GetTreeViewDistance()));
    if (alpha <= 0)
        return;
    CShaderEffect* shader = m_Effects[MAP_EFFECT_TERRAIN].m_pEffect;
    if (shader == nullptr || !shader->SetTechniqueByName("TreeShader"))
        return;
    shader->Begin();
    shader->BeginPass(0);
    shader->SetFloat("vAlpha", static_cast<float>(alpha) / 255.0f);
    shader->SetMatrix("ViewMatrix", m_pView->Get3dCamera().GetViewMatrix());
    shader->SetMatrix("ProjectionMatrix", m_pView->Get3dCamera().GetProjectionMatrix());
    // Types form the outer loop so that the texture changes once per type and not once per quad.
    for (std::size_t type = 0; type < m_TreeTextures.size(); ++type)
    {
        shader->SetTexture("tex0", SlotTexture(m_TreeTextures[type]));
        for (std::size_t e = 0; e < m_TreeSlots.size(); ++e)
        {
            const STreeSlot& slot = m_TreeSlots[e];
            if (slot.m_Quad < 0 || static_cast<std::size_t>(slot.m_Quad) >= m_Quads.size() ||
                type >= slot.m_VertexCount.size() || slot.m_VertexCount[type] == 0)
                continue;
            const SQuad& quad = m_Quads[static_cast<std::size_t>(slot.m_Quad)];
            // A quad out of view may still occupy its slot until another one needs it, so
            // visibility is checked again here.
            if (!quad.m_Visible)
                continue;
            shader->SetMatrix("WorldMatrix", quad.m_World);
            shader->SetMatrix("AbsoluteWorldMatrix", quad.m_AbsoluteWorld);
            // Parameters changed inside a begun pass take effect only once they are committed, so
            // this must come before the draw.
            shader->CommitChanges();
            // Every four vertices of a layer have six indices, so a range starting at vertex 32
            // with 48 vertices becomes index 48 with 72 indices. Counts are multiples of 16, which
            // keeps the division exact.
            m_TreeSlotBuffers[e]->DrawIndexedRange(*m_pDevice, slot.m_FirstVertex[type] * 6 / 4,
                                                   slot.m_VertexCount[type] * 6 / 4, m_TreeIndices);
        }
    }
    shader->CommitChanges();
    shader->EndPass();
    shader->End();
}

// Whatever reads the cache's river points has to run before this call.
void CProvinceManager::DeleteInitData()
{
    if (m_pMapCache != nullptr)
        m_pMapCache->ClearRiverPoints();
}

// Draws the land triangles of the province from the first visible quad that lists it and then
// stops. A province in no visible quad draws nothing.
void CProvinceManager::DrawProvinceSurface(int id)
{
    if (m_pDevice == nullptr)
        return;
    for (const int q : m_VisibleQuads)
    {
        if (q < 0 || static_cast<std::size_t>(q) >= m_Quads.size())
            continue;
        const SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        for (std::size_t i = 0; i < quad.m_Provinces.size(); ++i)
        {
            if (quad.m_Provinces[i] != id)
                continue;
            // The indices of province i run from its start to the start of the next entry, so the
            // list needs one closing entry past the last province. Starts of 300 and 360 give 60
            // indices, or 20 triangles.
            if (i + 1 >= quad.m_IndexStarts.size())
                return;
            const int start = quad.m_IndexStarts[i];
            const int length = quad.m_IndexStarts[i + 1] - start;
            if (length <= 0)
                return;
            SMatrix world = quad.m_World;
            // The lift is applied to a copy, leaving the quad's matrix alone. Without it the
            // triangles would coincide with the land mesh they are taken from.
            world.m[3][1] += 0.05f;
            m_pDevice->SetTransform(TS_WORLD, world);
            m_pDevice->SetVertexDeclaration(GetProvinceVertexDecl());
            // Setting an FVF replaces the vertex declaration on the device, so it comes second and
            // only when the buffer has one.
            if (quad.m_LandVertices.GetFvf() != 0)
                m_pDevice->SetFVF(quad.m_LandVertices.GetFvf());
            m_pDevice->SetStreamSource(0, quad.m_LandVertices.GetVertexBuffer(), 0, quad.m_LandVertices.GetStride());
            m_pDevice->SetIndices(quad.m_LandIndices.GetIndexBuffer());
            m_pDevice->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, quad.m_LandVertices.GetVertexCount(), start,
                                            length / 3);
            return;
        }
    }
}
