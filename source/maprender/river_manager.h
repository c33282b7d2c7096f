#pragma once
// The river manager: traces every river of the rivers image once when the
// world is built, keeps one ribbon (a triangle strip over the terrain) and
// one mouth quad per river, and draws the ribbons in view each frame with the
// river effect, animated by the clock.

#include "graphics/device/d3d_maths.h"
#include "maprender/river_tracer.h"

#include <memory>
#include <string>
#include <vector>

class CCamera;
class CGraphics;
class CMap;
class CMapCamera;
class CMersenneTwister;
class COrvMapCache;
class CPrimitivesContainer;
class CProvinceManager;
class CShaderEffect;

class CRiverManager
{
public:
    static constexpr const char* EFFECT_FILE = "gfx/FX/river.fx";
    static constexpr const char* EFFECT_NAME = "RiverShader";
    // Each exit type has a column of this many pixels in the exit texture.
    static constexpr int EXIT_COLUMN_PIXELS = 128;

    // Loads the textures, traces the rivers from the map cache's sources,
    // builds the meshes (on the graphics' device, when it has one) and loads
    // the effect.
    CRiverManager(CProvinceManager& provinceManager, CGraphics& graphics, const COrvMapCache& mapCache);
    ~CRiverManager();
    CRiverManager(const CRiverManager&) = delete;
    CRiverManager& operator=(const CRiverManager&) = delete;

    // The river pass, relative to the camera's ground position; time is the
    // clock's seconds.
    void Draw(CMapCamera& camera, CCamera& view, float time);
    // The effect, the four textures and the handles again; the meshes stay.
    void ReloadEffect();

    int GetRiverCount() const { return static_cast<int>(m_RiverMeshes.size()); }
    const CPrimitivesContainer& GetRiverMesh(int river) const;
    const CPrimitivesContainer& GetExitMesh(int river) const;
    const SRiverBox& GetRiverBox(int river) const { return m_RiverBoxes[static_cast<std::size_t>(river)]; }
    float GetExitStep() const { return m_ExitStep; }
    int GetVisibleCount() const { return m_VisibleCount; }

private:
    int LoadMapTexture(const std::string& name);
    void BuildMeshes(const std::vector<STracedRiver>& rivers, const CRiverMapView& view);
    void SetEffectValues(CShaderEffect& effect, const SMatrix& world, const CCamera& view, float time);

    CGraphics& m_Graphics;
    CProvinceManager& m_ProvinceManager;
    const CMap& m_Map;
    float m_ExitStep = 0.0f;
    std::vector<std::unique_ptr<CPrimitivesContainer>> m_RiverMeshes;
    std::vector<std::unique_ptr<CPrimitivesContainer>> m_ExitMeshes;
    std::vector<SRiverBox> m_RiverBoxes;
    int m_EffectId = 0;
    CShaderEffect* m_pEffect = nullptr;
    std::unique_ptr<CMersenneTwister> m_pRandom;
    int m_WaterColorMapTexture = -1;
    int m_BodyTexture = -1;
    int m_MovementTexture = -1;
    int m_ExitTexture = -1;
    int m_VisibleCount = 0;
    std::vector<int> m_VisibleRivers;
};
