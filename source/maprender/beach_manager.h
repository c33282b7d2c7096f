#pragma once
// The beach manager: the wave pixels of every map quad, the water pixels
// along the shore on which surf is drawn. The quad mesh build hands them in
// while it classifies the coast, and the quad cache reader when it reads the
// quad records back. Once the quads are loaded every quad's wave pixels become
// a small mesh of wave quads, drawn each frame with the beach effect.

#include "graphics/lost_device_interface.h"
#include "graphics/primitives_container.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CCamera;
class CGraphics;
class CMapCamera;
class CProvinceManager;
class CShaderEffect;
class CVertexDeclaration;

// One wave pixel: the water pixel, its wave type (0 to 51) and the ends of
// its shore segment relative to the centre of the land pixel beside it.
struct CWavePixel
{
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::int32_t m_Type = 0;
    float m_AX = 0.0f;
    float m_AY = 0.0f;
    float m_BX = 0.0f;
    float m_BY = 0.0f;

    bool operator==(const CWavePixel&) const = default;
};
static_assert(sizeof(CWavePixel) == 28, "wave pixels are stored as 28 bytes");

// One corner of a wave quad: x and z in half map pixels from the quad
// centre, u and v in hundredths.
struct SWaveVertex
{
    std::int16_t m_X = 0;
    std::int16_t m_Z = 0;
    std::int16_t m_U = 0;
    std::int16_t m_V = 0;

    bool operator==(const SWaveVertex&) const = default;
};
static_assert(sizeof(SWaveVertex) == 8, "wave vertices are four int16");

class CBeachManager : public CLostDeviceInterface
{
public:
    // A quad's wave list longer than this is logged; the shared index buffer
    // covers this many wave quads until a longer list needs more.
    static constexpr int MAX_WAVE_PIXELS = 5000;
    // 16-bit indices reach this many wave quads of four vertices.
    static constexpr int MAX_INDEXED_WAVE_QUADS = 16383;
    static constexpr const char* EFFECT_FILE = "/FX/beach.fx";
    static constexpr const char* EFFECT_NAME = "BeachShader";
    static constexpr float WATER_HEIGHT = 0.31f;

    // The wave lists alone, without drawing (the quad build and its tests).
    explicit CBeachManager(int quadCount);
    // The beach manager of a world: the lists, the shared index buffer, the
    // shore textures, the effect and the vertex declaration.
    CBeachManager(int quadWidth, int quadHeight, CGraphics& graphics, int columns, int rows);
    ~CBeachManager() override;
    CBeachManager(const CBeachManager&) = delete;
    CBeachManager& operator=(const CBeachManager&) = delete;

    // Appends a copy to the quad's list; a quad outside the grid is ignored.
    void AddWavePixel(int quad, const CWavePixel& wave);
    // Empties every quad's list (before the quad records are read back).
    void ClearWavePixels();
    // The quad's list; empty outside the grid.
    const std::vector<CWavePixel>& GetWavePixels(int quad) const;
    int GetQuadCount() const { return static_cast<int>(m_WavePixels.size()); }
    std::size_t GetLargestWaveList() const { return m_LargestWaveList; }

    // The wave meshes of every quad with wave pixels.
    void CreateWaves();
    // The four corners of every wave pixel of a list around the quad centre.
    static std::vector<SWaveVertex> BuildWaveVertices(const std::vector<CWavePixel>& waves, int centreX, int centreY);
    // The technique of the camera height: the colour look above any of the
    // terrain sheet heights.
    static const char* ChooseTechnique(float height, const std::vector<int>& sheetHeights);
    // The beach pass over the visible quads.
    void Draw(CMapCamera& camera, CProvinceManager& manager, CCamera& view, const std::deque<int>& visibleQuads);
    void ReloadShaders();

    const CPrimitivesContainer& GetWaveMesh(int quad) const { return m_WaveMeshes[static_cast<std::size_t>(quad)]; }
    // The wave quads the shared index buffer covers.
    int GetIndexedWaveQuads() const { return m_IndexedWaveQuads; }

    // All buffers live in the managed pool.
    void OnDeviceLost() override {}
    void OnDeviceReset() override {}

private:
    void CreateWaveIndices(int waveQuads);

    CGraphics* m_pGraphics = nullptr;
    int m_QuadWidth = 0;
    int m_QuadHeight = 0;
    int m_QuadsAcross = 0;
    int m_QuadsDown = 0;
    std::vector<std::vector<CWavePixel>> m_WavePixels;
    // The quads whose overlong list was logged.
    std::vector<std::uint8_t> m_OverflowLogged;
    std::size_t m_LargestWaveList = 0;
    CPrimitivesContainer m_WaveIndices;
    int m_IndexedWaveQuads = 0;
    bool m_TruncationLogged = false;
    std::vector<CPrimitivesContainer> m_WaveMeshes;
    CVertexDeclaration* m_pWavesVertexDecl = nullptr;
    int m_BeachEffectId = 0;
    int m_ShoreTexture = -1;
    int m_ShoreAlphaTexture = -1;
    int m_ShoreGradientTexture = -1;
    int m_ShoreOutlineTexture = -1;
};
