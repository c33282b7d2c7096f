// The beach manager: wave lists, wave meshes and the beach pass.

#include "maprender/beach_manager.h"

#include "application/map_camera.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "maprender/province_manager.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/directory_settings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// Collects wave pixels in one list per map quad, turns each pixel into a small four-cornered card
// and draws the cards of the visible quads with the beach effect. AddWavePixel only fills the
// lists; CreateWaves must run afterwards to build the vertex buffers, since Draw reads the meshes
// and not the lists. All quads share one index buffer, which works because each mesh stores its
// cards as consecutive groups of four vertices. The templates and texture coordinates at the top
// decide the shape of a card, and the wave's two shore offsets then shift some of its corners.
struct SWaveCorner
{
    float x;
    float z;
};

struct SWaveTemplate
{
    // Selects two things that must agree: which corners BuildWaveVertices shifts by the shore
    // offsets, and which KIND_UVS entry supplies the texture coordinates.
    int m_Kind;
    // Corner order matters, as the indices join 0-1-2 and 2-3-0. Two equal corners collapse the
    // card to a triangle: kind 1 repeats corners 2 and 3, kind 2 repeats corners 0 and 1.
    SWaveCorner m_Corners[4];
};

// The corners of each wave type around its wave pixel, and the kind that
// says how the shore segment moves them.
constexpr SWaveTemplate WAVE_TEMPLATES[52] = {
    {0, {{-0.5f, 0}, {-0.5f, 1}, {0.5f, 1}, {0.5f, 0}}},
    {0, {{0, 0}, {-0.5f, 1}, {0.5f, 1}, {0, 0}}},
    {5, {{-0.5f, 0}, {0, 0.5f}, {0, 0.5f}, {0.5f, 0}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0.5f, 1}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {-0.5f, 1}, {-0.5f, 1}}},
    {2, {{0.5f, 0}, {0.5f, 0}, {-0.5f, 1}, {0.5f, 1}}},
    {2, {{-0.5f, 0}, {-0.5f, 0}, {-0.5f, 1}, {0.5f, 1}}},
    {0, {{-0.5f, 0}, {-0.5f, -1}, {0.5f, -1}, {0.5f, 0}}},
    {0, {{0, 0}, {-0.5f, -1}, {0.5f, -1}, {0, 0}}},
    {5, {{-0.5f, 0}, {0, -0.5f}, {0, -0.5f}, {0.5f, 0}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {0.5f, -1}, {0.5f, -1}}},
    {1, {{-0.5f, 0}, {0.5f, 0}, {-0.5f, -1}, {-0.5f, -1}}},
    {2, {{0.5f, 0}, {0.5f, 0}, {-0.5f, -1}, {0.5f, -1}}},
    {2, {{-0.5f, 0}, {-0.5f, 0}, {-0.5f, -1}, {0.5f, -1}}},
    {0, {{0, 0.5f}, {-1, 0.5f}, {-1, -0.5f}, {0, -0.5f}}},
    {0, {{0, 0}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0, 0}}},
    {5, {{0, 0.5f}, {-0.5f, 0}, {-0.5f, 0}, {0, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {-1, -0.5f}, {-1, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {-1, 0.5f}, {-1, 0.5f}}},
    {2, {{0, -0.5f}, {0, -0.5f}, {-1, -0.5f}, {-1, 0.5f}}},
    {2, {{0, 0.5f}, {0, 0.5f}, {-1, -0.5f}, {-1, 0.5f}}},
    {0, {{0, 0.5f}, {1, 0.5f}, {1, -0.5f}, {0, -0.5f}}},
    {0, {{0, 0}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0}}},
    {5, {{0, 0.5f}, {0.5f, 0}, {0.5f, 0}, {0, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {1, -0.5f}, {1, -0.5f}}},
    {1, {{0, 0.5f}, {0, -0.5f}, {1, 0.5f}, {1, 0.5f}}},
    {2, {{0, -0.5f}, {0, -0.5f}, {1, 0.5f}, {1, -0.5f}}},
    {2, {{0, 0.5f}, {0, 0.5f}, {1, 0.5f}, {1, -0.5f}}},
    {0, {{-0.5f, 0}, {-1.5f, 1}, {-1, 1.5f}, {0, 0.5f}}},
    {10, {{0, 0.5f}, {-0.5f, 1}, {-1, 1}, {-0.25f, 0.25f}}},
    {11, {{0, 0.5f}, {-1, 1.5f}, {-1, 1}, {-0.25f, 0.25f}}},
    {12, {{-0.5f, 0}, {-1, 0.5f}, {-1, 1}, {-0.25f, 0.25f}}},
    {13, {{-0.5f, 0}, {-1.5f, 1}, {-1, 1}, {-0.25f, 0.25f}}},
    {0, {{0, -0.5f}, {-1, 0.5f}, {-0.5f, 1}, {0.5f, 0}}},
    {0, {{0, 0.5f}, {1, 1.5f}, {1.5f, 1}, {0.5f, 0}}},
    {10, {{0, 0.5f}, {0.5f, 1}, {1, 1}, {0.25f, 0.25f}}},
    {11, {{0, 0.5f}, {1, 1.5f}, {1, 1}, {0.25f, 0.25f}}},
    {12, {{0.5f, 0}, {1, 0.5f}, {1, 1}, {0.25f, 0.25f}}},
    {13, {{0.5f, 0}, {1.5f, 1}, {1, 1}, {0.25f, 0.25f}}},
    {0, {{-0.5f, 0}, {0.5f, 1}, {1, 0.5f}, {0, -0.5f}}},
    {0, {{0, -0.5f}, {-1, -1.5f}, {-1.5f, -1}, {-0.5f, 0}}},
    {10, {{-0.5f, 0}, {-1, -0.5f}, {-1, -1}, {-0.25f, -0.25f}}},
    {11, {{-0.5f, 0}, {-1.5f, -1}, {-1, -1}, {-0.25f, -0.25f}}},
    {12, {{0, -0.5f}, {-0.5f, -1}, {-1, -1}, {-0.25f, -0.25f}}},
    {13, {{0, -0.5f}, {-1, -1.5f}, {-1, -1}, {-0.25f, -0.25f}}},
    {0, {{0.5f, 0}, {-0.5f, -1}, {-1, -0.5f}, {0, 0.5f}}},
    {0, {{0.5f, 0}, {1.5f, -1}, {1, -1.5f}, {0, -0.5f}}},
    {10, {{0.5f, 0}, {1, -0.5f}, {1, -1}, {0.25f, -0.25f}}},
    {11, {{0.5f, 0}, {1.5f, -1}, {1, -1}, {0.25f, -0.25f}}},
    {12, {{0, -0.5f}, {0.5f, -1}, {1, -1}, {0.25f, -0.25f}}},
    {13, {{0, -0.5f}, {1, -1.5f}, {1, -1}, {0.25f, -0.25f}}},
    {0, {{0, 0.5f}, {1, -0.5f}, {0.5f, -1}, {-0.5f, 0}}},
};

struct SWaveUv
{
    std::int16_t u;
    std::int16_t v;
};

// The texture coordinates of a kind: ordinary wave pixels, then every fourth.
struct SKindUvs
{
    int m_Kind;
    SWaveUv m_Ordinary[4];
    SWaveUv m_Fourth[4];
};

// Every kind used in WAVE_TEMPLATES needs an entry here, with coordinates in the same corner order
// as the template. A new kind without one would silently get the coordinates of kind 0.
constexpr SKindUvs KIND_UVS[] = {
    {0, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {{0, 0}, {0, 110}, {110, 110}, {110, 0}}},
    {1, {{100, 0}, {0, 0}, {0, 100}, {100, 100}}, {{110, 0}, {0, 0}, {0, 110}, {110, 110}}},
    {2, {{100, 0}, {0, 0}, {0, 100}, {100, 100}}, {{110, 0}, {0, 0}, {0, 110}, {110, 110}}},
    {5, {{0, 0}, {50, 50}, {50, 50}, {100, 0}}, {{0, 0}, {55, 55}, {55, 55}, {110, 0}}},
    {10, {{0, 0}, {0, 50}, {50, 75}, {50, 0}}, {{0, 0}, {0, 55}, {60, 82}, {60, 0}}},
    {11, {{0, 0}, {0, 100}, {50, 75}, {50, 0}}, {{0, 0}, {0, 110}, {55, 82}, {55, 0}}},
    {12, {{100, 0}, {100, 50}, {50, 75}, {50, 0}}, {{110, 0}, {110, 55}, {55, 82}, {55, 0}}},
    {13, {{100, 0}, {100, 100}, {50, 75}, {50, 0}}, {{110, 0}, {110, 110}, {55, 82}, {55, 0}}},
};

// A linear search is enough for so short a table. An unknown kind falls back to the first entry,
// so the returned reference is always valid.
const SKindUvs& UvsOfKind(int kind)
{
    for (const SKindUvs& uvs : KIND_UVS)
        if (uvs.m_Kind == kind)
            return uvs;
    return KIND_UVS[0];
}

std::int16_t HalfPixels(float offset, float corner)
{
    return static_cast<std::int16_t>(std::trunc(2.0 * static_cast<double>(offset + corner)));
}
} // namespace

// A negative count is treated as zero. The other two vectors take their size from m_WavePixels, so
// that member has to be declared before them in the class; all three then share the same quad
// index.
CBeachManager::CBeachManager(int quadCount)
    : m_WavePixels(static_cast<std::size_t>(quadCount > 0 ? quadCount : 0)),
      m_OverflowLogged(m_WavePixels.size(), 0), m_WaveMeshes(m_WavePixels.size())
{
}

// Quads are numbered row by row, so 4 columns and 3 rows give 12 lists. If either count is not
// positive there are no quads at all, which also keeps two negative counts from multiplying to a
// positive one.
CBeachManager::CBeachManager(int quadWidth, int quadHeight, CGraphics& graphics, int columns, int rows)
    : CBeachManager(columns > 0 && rows > 0 ? columns * rows : 0)
{
    // Has to be set before CreateWaveIndices is called below, as that method finds the device
    // through this pointer.
    m_pGraphics = &graphics;
    m_QuadWidth = quadWidth;
    m_QuadHeight = quadHeight;
    m_QuadsAcross = columns;
    m_QuadsDown = rows;
    graphics.RegisterLostDeviceInterface(this);
    for (CPrimitivesContainer& mesh : m_WaveMeshes)
        mesh.SetManaged(true);
    CreateWaveIndices(MAX_WAVE_PIXELS);
    CTextureHandler& textures = graphics.GetTextureHandler();
    const CDirectorySettings& folders = CDirectorySettings::Get();
    const auto load = [&](const char* name) { return textures.LoadTexture(folders.GetFilePath(DIRECTORY_MAP, name), true); };
    m_ShoreTexture = load("/terrain/shore.tga");
    m_ShoreAlphaTexture = load("/terrain/shore_alpha.tga");
    m_ShoreGradientTexture = load("/terrain/shore_alpha_gradient.tga");
    m_ShoreOutlineTexture = load("/terrain/shore_alpha_outline.tga");
    CDevice* device = graphics.GetDevice();
    // Without a device the textures have been requested, but the effect and the vertex declaration
    // stay unset.
    if (device == nullptr)
        return;
    m_BeachEffectId =
        graphics.GetEffectHandler().LoadEffect(folders.GetFilePath(DIRECTORY_GFX, EFFECT_FILE), EFFECT_NAME, *device);
    // One element of four shorts covers the whole vertex: x and z in half pixels, then u and v. It
    // must stay in step with what BuildWaveVertices writes.
    const std::vector<SVertexElement> elements = {{0, 0, DECLTYPE_SHORT4, DECLUSAGE_POSITION, 0}};
    if (device->CreateVertexDeclaration(elements, m_pWavesVertexDecl) != DEVICE_OK || m_pWavesVertexDecl == nullptr)
    {
        const std::string text = "CreateVertexDeclaration failed!! (WavesVertexDecl)";
        LOG(LOG_CATEGORY_ERROR) << text << std::endl;
        if (CSystem* system = CSystem::GetInstance())
            system->ShowMessageBox("ERROR", text);
        // The program ends here, so after construction with a device the declaration can be relied
        // on to exist.
        std::exit(1);
    }
}

// Without graphics nothing was registered or loaded, so there is nothing to give back. Otherwise
// the graphics object must outlive this manager, since both the unregistering and the texture
// releases go through it.
CBeachManager::~CBeachManager()
{
    if (m_pGraphics == nullptr)
        return;
    m_pGraphics->UnregisterLostDeviceInterface(this);
    CTextureHandler& textures = m_pGraphics->GetTextureHandler();
    // A negative slot stands for no texture and is skipped.
    for (const int slot : {m_ShoreTexture, m_ShoreAlphaTexture, m_ShoreGradientTexture, m_ShoreOutlineTexture})
        if (slot >= 0)
            textures.ReleaseTexture(slot);
    for (CPrimitivesContainer& mesh : m_WaveMeshes)
        mesh.Release();
    m_WaveIndices.Release();
    if (m_pWavesVertexDecl != nullptr)
        m_pWavesVertexDecl->Release();
}

// Replaces the shared index buffer with one for waveQuads cards, two triangles each.
void CBeachManager::CreateWaveIndices(int waveQuads)
{
    m_WaveIndices.Release();
    // Zero until the new buffer is completely filled. If there is no device or the lock fails,
    // Draw then computes zero triangles instead of reading unfilled indices.
    m_IndexedWaveQuads = 0;
    CDevice* device = m_pGraphics != nullptr ? m_pGraphics->GetDevice() : nullptr;
    if (device == nullptr)
        return;
    m_WaveIndices.SetManaged(true);
    m_WaveIndices.CreateIndexBuffer(*device, waveQuads * 6);
    std::uint16_t* indices = m_WaveIndices.LockIndices();
    if (indices == nullptr)
        return;
    for (int q = 0; q < waveQuads; ++q)
    {
        // Card 2, for example, uses vertices 8 to 11 and gets the indices 8, 9, 10, 10, 11, 8. A
        // 16-bit index reaches 65535, so q may be at most 16383 before the value wraps.
        const auto v = static_cast<std::uint16_t>(4 * q);
        const std::uint16_t pattern[6] = {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
                                          static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 3), v};
        std::memcpy(indices + 6 * q, pattern, sizeof(pattern));
    }
    m_WaveIndices.UnlockIndices();
    m_IndexedWaveQuads = waveQuads;
}

// Appends to the quad's list and ignores a quad number outside the map. The meshes do not change
// until CreateWaves runs.
void CBeachManager::AddWavePixel(int quad, const CWavePixel& wave)
{
    if (quad < 0 || static_cast<std::size_t>(quad) >= m_WavePixels.size())
        return;
    std::vector<CWavePixel>& list = m_WavePixels[static_cast<std::size_t>(quad)];
    list.push_back(wave);
    // CreateWaves sizes the shared index buffer from this maximum, so any other code that adds to
    // a list must update it too.
    if (list.size() > m_LargestWaveList)
        m_LargestWaveList = list.size();
    // One line per quad whose list passes the limit, not one per pixel.
    std::uint8_t& logged = m_OverflowLogged[static_cast<std::size_t>(quad)];
    // Passing the limit is only reported; the pixel stays in the list.
    if (list.size() > static_cast<std::size_t>(MAX_WAVE_PIXELS) && logged == 0)
    {
        logged = 1;
        LOG(LOG_CATEGORY_ERROR) << "Too many wave pixels " << m_LargestWaveList << std::endl;
    }
}

// Empties the lists and restarts the per-quad reporting, so a quad that overflows again is logged
// again. The index buffer keeps its size.
void CBeachManager::ClearWavePixels()
{
    for (std::vector<CWavePixel>& list : m_WavePixels)
        list.clear();
    m_LargestWaveList = 0;
    std::fill(m_OverflowLogged.begin(), m_OverflowLogged.end(), 0);
}

const std::vector<CWavePixel>& CBeachManager::GetWavePixels(int quad) const
{
    // Static, so that the returned reference stays valid after the call for a quad number out of
    // range.
    static const std::vector<CWavePixel> none;
    if (quad < 0 || static_cast<std::size_t>(quad) >= m_WavePixels.size())
        return none;
    return m_WavePixels[static_cast<std::size_t>(quad)];
}

// Writes four vertices per wave in list order, so wave k starts at vertex 4k as the index buffer
// expects. For a type 0 wave at (10, 6), centre (8, 8) and zero shore offsets, the positions are
// (3, -4), (3, -2), (5, -2) and (5, -4).
std::vector<SWaveVertex> CBeachManager::BuildWaveVertices(const std::vector<CWavePixel>& waves, int centreX,
                                                          int centreY)
{
    std::vector<SWaveVertex> vertices;
    vertices.reserve(waves.size() * 4);
    for (std::size_t k = 0; k < waves.size(); ++k)
    {
        const CWavePixel& wave = waves[k];
        // A type outside the table is drawn as type 0.
        const SWaveTemplate& shape = WAVE_TEMPLATES[wave.m_Type >= 0 && wave.m_Type < 52 ? wave.m_Type : 0];
        SWaveCorner corners[4] = {shape.m_Corners[0], shape.m_Corners[1], shape.m_Corners[2], shape.m_Corners[3]};
        const auto add = [](SWaveCorner& corner, float x, float z) {
            corner.x += x;
            corner.z += z;
        };
        switch (shape.m_Kind)
        {
        // The shore edge runs from corner 0 to corner 1 here, so each end follows its own offset.
        case 1:
            add(corners[0], wave.m_AX, wave.m_AY);
            add(corners[1], wave.m_BX, wave.m_BY);
            break;
        // Corners 0 and 1 are the same point in this kind; both take offset A so that they stay
        // together.
        case 2:
            add(corners[0], wave.m_AX, wave.m_AY);
            add(corners[1], wave.m_AX, wave.m_AY);
            break;
        // In the remaining kinds the shore side lies between corners 0 and 3. Where a template
        // starts them at the same point, differing offsets pull them apart.
        default:
            add(corners[0], wave.m_AX, wave.m_AY);
            add(corners[3], wave.m_BX, wave.m_BY);
            break;
        }
        const SKindUvs& uvs = UvsOfKind(shape.m_Kind);
        // Counted by position in the list, so waves 0, 4, 8 and so on take the fourth set, and
        // reordering a list changes which waves get it.
        const SWaveUv* row = k % 4 == 0 ? uvs.m_Fourth : uvs.m_Ordinary;
        const auto dx = static_cast<float>(wave.m_X - centreX);
        const auto dy = static_cast<float>(wave.m_Y - centreY);
        for (int j = 0; j < 4; ++j)
            vertices.push_back({HalfPixels(dx, corners[j].x), HalfPixels(dy, corners[j].z), row[j].u, row[j].v});
    }
    return vertices;
}

// Rebuilds the mesh of each quad that has wave pixels. Call it once the lists are filled; without
// a device it does nothing.
void CBeachManager::CreateWaves()
{
    CDevice* device = m_pGraphics != nullptr ? m_pGraphics->GetDevice() : nullptr;
    if (device == nullptr)
        return;
    // A quad with more wave pixels than the buffer covers gets a larger one,
    // within the reach of 16-bit indices.
    const int needed = static_cast<int>(std::min<std::size_t>(m_LargestWaveList, MAX_INDEXED_WAVE_QUADS));
    // Sized for the largest list because all quads share the buffer. It only grows here, and must
    // do so before the loop, which compares each list with m_IndexedWaveQuads.
    if (needed > m_IndexedWaveQuads)
        CreateWaveIndices(needed);
    for (int q = 0; q < GetQuadCount(); ++q)
    {
        const std::vector<CWavePixel>& waves = m_WavePixels[static_cast<std::size_t>(q)];
        if (waves.empty() || m_QuadsAcross <= 0)
            continue;
        // With 4 quads across, quad 5 is column 1, row 1; at a quad size of 100 its centre is
        // (150, 150). An odd size rounds the half down.
        const int column = q % m_QuadsAcross;
        const int row = q / m_QuadsAcross;
        const std::vector<SWaveVertex> vertices = BuildWaveVertices(
            waves, column * m_QuadWidth + m_QuadWidth / 2, row * m_QuadHeight + m_QuadHeight / 2);
        CPrimitivesContainer& mesh = m_WaveMeshes[static_cast<std::size_t>(q)];
        mesh.Release();
        mesh.SetManaged(true);
        mesh.CreateVertexBuffer(*device, static_cast<int>(vertices.size()), sizeof(SWaveVertex), 0, false);
        if (void* bytes = mesh.LockVertices())
        {
            std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(SWaveVertex));
            mesh.UnlockVertices();
        }
        // One flag serves all quads and ClearWavePixels leaves it set, so only the first truncated
        // quad is named.
        if (static_cast<int>(waves.size()) > m_IndexedWaveQuads && !m_TruncationLogged)
        {
            m_TruncationLogged = true;
            LOG(LOG_CATEGORY_ERROR) << "Quad " << q << " has " << waves.size() << " wave pixels; only the first "
                                    << m_IndexedWaveQuads << " are drawn" << std::endl;
        }
    }
}

// One entry below the camera is enough, so in effect the lowest sheet height decides: with heights
// 500 and 200, a camera at 300 gets the colour technique. A camera exactly at an entry is not
// above it, and an empty list gives the plain technique.
const char* CBeachManager::ChooseTechnique(float height, const std::vector<int>& sheetHeights)
{
    for (const int entry : sheetHeights)
        if (height > static_cast<float>(entry))
            return "BeachShaderColor";
    return "BeachShader";
}

void CBeachManager::Draw(CMapCamera& camera, CProvinceManager& manager, CCamera& view,
                         const std::deque<int>& visibleQuads)
{
    CDevice* device = m_pGraphics != nullptr ? m_pGraphics->GetDevice() : nullptr;
    if (device == nullptr)
        return;
    CShaderEffect* effect = m_pGraphics->GetEffectHandler().GetEffect(m_BeachEffectId);
    if (effect == nullptr)
        return;
    const char* technique = ChooseTechnique(camera.m_Height, manager.GetMap().GetTerrainSheetHeights());
    // The comparison text must match the name ChooseTechnique returns, as it also picks the
    // texture for tex1 below.
    const bool colour = std::strcmp(technique, "BeachShaderColor") == 0;
    device->SetVertexDeclaration(m_pWavesVertexDecl);
    effect->SetTechniqueByName(technique);
    effect->Begin();
    effect->BeginPass(0);
    CTextureHandler& textures = m_pGraphics->GetTextureHandler();
    effect->SetMatrix("ViewMatrix", view.Get3dCamera().GetViewMatrix());
    effect->SetMatrix("ProjectionMatrix", view.Get3dCamera().GetProjectionMatrix());
    effect->SetTexture("tex0", textures.GetTexture(m_ShoreTexture));
    effect->SetTexture("tex1", textures.GetTexture(colour ? m_ShoreOutlineTexture : m_ShoreAlphaTexture));
    effect->SetTexture("tex2", textures.GetTexture(m_ShoreGradientTexture));
    effect->SetFloat("vTime", static_cast<float>(manager.GetMapTime()));
    effect->SetFloat("vWaterHeight", WATER_HEIGHT);
    const std::vector<SQuad>& quads = manager.GetQuads();
    for (const int q : visibleQuads)
    {
        // The visible list, the wave meshes and the manager's quads come from different places, so
        // the number is checked against both arrays before use.
        if (q < 0 || q >= GetQuadCount() || static_cast<std::size_t>(q) >= quads.size())
            continue;
        CPrimitivesContainer& mesh = m_WaveMeshes[static_cast<std::size_t>(q)];
        // A quad that never had wave pixels has no vertex buffer to bind.
        if (mesh.GetVertexCount() == 0)
            continue;
        const SQuad& quad = quads[static_cast<std::size_t>(q)];
        effect->SetMatrix("WorldMatrix", quad.m_World);
        effect->SetMatrix("AbsoluteWorldMatrix", quad.m_AbsoluteWorld);
        // The pass is already open, so the matrices just set reach the shader only after this
        // call; without it the quad would be drawn with the previous quad's placement.
        effect->CommitChanges();
        if (mesh.GetFvf() != 0)
            device->SetFVF(mesh.GetFvf());
        device->SetStreamSource(0, mesh.GetVertexBuffer(), 0, mesh.GetStride());
        device->SetIndices(m_WaveIndices.GetIndexBuffer());
        // Limits the draw to cards the index buffer covers. A mesh of 100 vertices holds 25 cards
        // and draws 50 triangles; with only 20 cards indexed it draws 40.
        const int waveQuads = std::min(mesh.GetVertexCount() / 4, m_IndexedWaveQuads);
        device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, mesh.GetVertexCount(), 0, waveQuads * 2);
    }
    effect->EndPass();
    effect->End();
}

void CBeachManager::ReloadShaders()
{
    if (m_pGraphics == nullptr)
        return;
    CTextureHandler& textures = m_pGraphics->GetTextureHandler();
    for (const int slot : {m_ShoreTexture, m_ShoreAlphaTexture, m_ShoreGradientTexture})
        if (slot >= 0)
            textures.ReloadTexture(slot);
    // Reloading the effect needs a device, so it is skipped without one, while the textures above
    // are reloaded either way.
    if (CDevice* device = m_pGraphics->GetDevice())
        m_pGraphics->GetEffectHandler().ReloadEffect(EFFECT_NAME, *device);
}
