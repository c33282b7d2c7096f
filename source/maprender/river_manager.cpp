// The river manager of the 3-D map.

#include "maprender/river_manager.h"

#include "application/map_camera.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/primitives_container.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "map/orv_map_cache.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/province_manager.h"
#include "maths/mersenne_twister.h"
#include "platform/log.h"
#include "rules/directory_settings.h"

#include <algorithm>
#include <cstring>

namespace
{
// The box of a river reaches from below the map to above its ribbons.
constexpr float BOX_BOTTOM = -10.0f;
constexpr float BOX_TOP = 50.0f;
// Position (12 bytes) and two texture coordinate pairs (16 bytes) give the 28 bytes of
// SRiverVertex; FillContainer copies the vertices raw, so the format and the struct must change
// together.
constexpr std::uint32_t RIVER_FVF = FVF_XYZ | FVF_TEX2;

// The game map as the tracer reads it. Heights past the map's edge sample
// the nearest edge pixel.
class CGameRiverMap : public CRiverMapView
{
public:
    explicit CGameRiverMap(const CMap& map) : m_Map(map) {}
    int GetWidth() const override { return m_Map.GetWidth(); }
    int GetHeight() const override { return m_Map.GetHeight(); }
    int GetRiverValue(int x, int y) const override { return m_Map.GetRiverAtPixel(x, y); }
    bool IsWaterPixel(int x, int y) const override { return m_Map.IsWaterAtPixel(x, y); }
    bool IsSeaProvincePixel(int x, int y) const override
    {
        // On an empty map the upper bound of the clamps below would be -1, under the lower bound
        // 0, which std::clamp does not allow.
        if (m_Map.GetWidth() <= 0 || m_Map.GetHeight() <= 0)
            return false;
        x = std::clamp(x, 0, m_Map.GetWidth() - 1);
        y = std::clamp(y, 0, m_Map.GetHeight() - 1);
        const int id = m_Map.GetProvinceAtPixel(x, y);
        // The template is looked up first, so that IsSea is asked only about a province that
        // exists; a pixel without one counts as land.
        return m_Map.GetProvinceTemplate(id) != nullptr && m_Map.IsSea(id);
    }

private:
    const CMap& m_Map;
};

// The smallest power of two not below the size (1 for 0 and 1).
float PowerOfTwoAbove(std::uint32_t size)
{
    std::uint32_t power = 1;
    // A size of 1000 gives 1024, and 1024 stays 1024. The second condition stops at 2^30, so the
    // shift cannot overflow to zero and loop for ever.
    while (power < size && power < (1u << 30))
        power <<= 1;
    return static_cast<float>(power);
}

// The strip type is set even when there is no device or no vertex; the container then simply stays
// without a buffer.
void FillContainer(CDevice* device, CPrimitivesContainer& container, const std::vector<SRiverVertex>& vertices)
{
    container.SetManaged(true);
    container.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_STRIP);
    if (device == nullptr || vertices.empty())
        return;
    container.CreateVertexBuffer(*device, static_cast<int>(vertices.size()), sizeof(SRiverVertex), RIVER_FVF, false);
    if (void* bytes = container.LockVertices())
    {
        std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(SRiverVertex));
        container.UnlockVertices();
    }
}
} // namespace

// The order matters: BuildMeshes reads both the random generator and the exit step, so the
// generator and the exit texture's size must come before it. Without a device the rivers are still
// traced and their boxes kept, but the containers stay empty and no effect is loaded.
CRiverManager::CRiverManager(CProvinceManager& provinceManager, CGraphics& graphics, const COrvMapCache& mapCache)
    : m_Graphics(graphics), m_ProvinceManager(provinceManager), m_Map(provinceManager.GetMap())
{
    m_pRandom = std::make_unique<CMersenneTwister>();
    // The fixed seed gives the same ribbon widths for the same map in every run. All rivers share
    // this one generator in turn, so a change to one river's length also shifts the jitter of the
    // rivers after it.
    m_pRandom->Seed(static_cast<std::int32_t>(CProvinceManager::RANDOM_SEED));
    m_BodyTexture = LoadMapTexture("/terrain/river_body.tga");
    m_MovementTexture = LoadMapTexture("/terrain/river_movement.tga");
    m_WaterColorMapTexture = LoadMapTexture("/terrain/colormap_water.dds");
    m_ExitTexture = LoadMapTexture("/terrain/river_exit.dds");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (m_ExitTexture >= 0)
        graphics.GetTextureHandler().GetTextureSize(m_ExitTexture, width, height);
    // Without an exit texture one column spans it all.
    m_ExitStep = width > 0 ? static_cast<float>(EXIT_COLUMN_PIXELS) / static_cast<float>(width) : 1.0f;

    // The tracer keeps a reference to this view, so the view must be declared before it. Both are
    // needed only while the constructor runs.
    const CGameRiverMap view(m_Map);
    CRiverTracer tracer(view);
    const std::vector<STracedRiver> rivers = tracer.TraceRivers(mapCache.GetRiverPoints());
    BuildMeshes(rivers, view);

    if (CDevice* device = graphics.GetDevice())
    {
        m_EffectId = graphics.GetEffectHandler().LoadEffect(EFFECT_FILE, EFFECT_NAME, *device);
        // The id is kept beside the pointer so that ReloadEffect can fetch the pointer again.
        m_pEffect = graphics.GetEffectHandler().GetEffect(m_EffectId);
        if (m_pEffect == nullptr)
            LOG(LOG_CATEGORY_ERROR) << "The river effect " << EFFECT_FILE << " could not be loaded; no river is drawn"
                                    << std::endl;
    }
}

CRiverManager::~CRiverManager()
{
    // The containers are released here by hand, while the graphics device side is still reachable
    // through m_Graphics; the unique pointers free the objects themselves afterwards.
    for (auto* list : {&m_RiverMeshes, &m_ExitMeshes})
        for (std::unique_ptr<CPrimitivesContainer>& mesh : *list)
            if (mesh != nullptr)
                mesh->Release();
    CTextureHandler& textures = m_Graphics.GetTextureHandler();
    for (const int slot : {m_BodyTexture, m_MovementTexture, m_WaterColorMapTexture, m_ExitTexture})
        if (slot != -1)
            textures.ReleaseTexture(slot);
}

int CRiverManager::LoadMapTexture(const std::string& name)
{
    return m_Graphics.GetTextureHandler().LoadTexture(CDirectorySettings::Get().GetFilePath(DIRECTORY_MAP, name), true);
}

// Meshes, exit meshes and boxes are parallel lists: index i means the same river in each, and the
// getters and Draw rely on that.
void CRiverManager::BuildMeshes(const std::vector<STracedRiver>& rivers, const CRiverMapView& view)
{
    CDevice* device = m_Graphics.GetDevice();
    for (const STracedRiver& river : rivers)
    {
        const SRiverMesh mesh = BuildRiverMesh(river, view, *m_pRandom, m_ExitStep);
        m_RiverMeshes.push_back(std::make_unique<CPrimitivesContainer>());
        FillContainer(device, *m_RiverMeshes.back(), mesh.m_Ribbon);
        // A river without a mouth still gets an empty container, which keeps the indexes in step.
        m_ExitMeshes.push_back(std::make_unique<CPrimitivesContainer>());
        if (!mesh.m_Exit.empty())
            FillContainer(device, *m_ExitMeshes.back(), mesh.m_Exit);
        m_RiverBoxes.push_back(mesh.m_Box);
    }
    // Sized once for the case that every river is in view, so Draw can write into it without
    // growing it.
    m_VisibleRivers.assign(m_RiverMeshes.size(), 0);
}

// The index is not checked; it must lie between 0 and GetRiverCount() - 1.
const CPrimitivesContainer& CRiverManager::GetRiverMesh(int river) const
{
    return *m_RiverMeshes[static_cast<std::size_t>(river)];
}

const CPrimitivesContainer& CRiverManager::GetExitMesh(int river) const
{
    return *m_ExitMeshes[static_cast<std::size_t>(river)];
}

// Draw calls this inside an open effect pass, so CommitChanges has to come after the last value
// for the ribbons to be drawn with them.
void CRiverManager::SetEffectValues(CShaderEffect& effect, const SMatrix& world, const CCamera& view, float time)
{
    CTextureHandler& textures = m_Graphics.GetTextureHandler();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (m_WaterColorMapTexture >= 0)
        textures.GetTextureSize(m_WaterColorMapTexture, width, height);
    effect.SetFloat("ColorMapHeight", static_cast<float>(height));
    effect.SetFloat("ColorMapWidth", static_cast<float>(width));
    // The shader gets the image size and the power of two that holds it, for example 1000 and
    // 1024. Without a colour map the pair is 0 and 1.
    effect.SetFloat("ColorMapTextureHeight", PowerOfTwoAbove(height));
    effect.SetFloat("ColorMapTextureWidth", PowerOfTwoAbove(width));
    effect.SetFloat("MapWidth", static_cast<float>(m_Map.GetWidth()));
    effect.SetFloat("MapHeight", static_cast<float>(m_Map.GetHeight()));
    effect.SetMatrix("WorldMatrix", world);
    effect.SetMatrix("ViewMatrix", view.Get3dCamera().GetViewMatrix());
    effect.SetMatrix("ProjectionMatrix", view.Get3dCamera().GetProjectionMatrix());
    effect.SetTexture("tex0", textures.GetTexture(m_BodyTexture));
    effect.SetTexture("tex1", textures.GetTexture(m_MovementTexture));
    effect.SetTexture("tex3", textures.GetTexture(m_WaterColorMapTexture));
    const CViewsTextureManager* views = m_ProvinceManager.GetViewsTextureManager();
    effect.SetTexture("tex2", views != nullptr ? views->GetFogOfWarTexture() : nullptr);
    effect.SetMatrix("AbsoluteWorldMatrix", SMatrix());
    effect.SetFloat("vTime", time);
    effect.CommitChanges();
}

// Ribbons come first, then the mouths of the same visible rivers, all within one effect pass. The
// early return stands before any state is changed, so nothing needs restoring there.
void CRiverManager::Draw(CMapCamera& camera, CCamera& view, float time)
{
    CDevice* device = m_Graphics.GetDevice();
    if (device == nullptr || m_pEffect == nullptr || m_RiverMeshes.empty())
        return;
    device->SetRenderState(RS_ZWRITEENABLE, 0);
    // The world moves under the camera: with the camera at x 1000 a vertex at 1010 lands at 10.
    // The boxes below subtract the same offset and must keep doing so, or culling and drawing
    // would disagree.
    const SMatrix world = MatrixTranslation(-camera.m_X, 0.0f, -camera.m_Z);
    CShaderEffect& effect = *m_pEffect;
    effect.SetTechniqueByName(EFFECT_NAME);
    effect.Begin();
    effect.BeginPass(0);
    SetEffectValues(effect, world, view, time);
    m_VisibleCount = 0;
    for (std::size_t i = 0; i < m_RiverMeshes.size(); ++i)
    {
        const SRiverBox& box = m_RiverBoxes[i];
        const SVector3 minimum{static_cast<float>(box.m_X) - camera.m_X, BOX_BOTTOM,
                               static_cast<float>(box.m_Y) - camera.m_Z};
        const SVector3 maximum{static_cast<float>(box.m_X + box.m_Width) - camera.m_X, BOX_TOP,
                               static_cast<float>(box.m_Y + box.m_Height) - camera.m_Z};
        if (camera.Get3dCamera().ClassifyBox(minimum, maximum) == C3dCamera::BOX_OUTSIDE)
            continue;
        m_RiverMeshes[i]->Draw(*device);
        // Visible indexes are packed at the front: if rivers 0, 3 and 4 are in view, the first
        // three entries hold 0, 3, 4. Entries from m_VisibleCount on are left from earlier frames.
        m_VisibleRivers[static_cast<std::size_t>(m_VisibleCount++)] = static_cast<int>(i);
    }
    // Only the first texture differs for the mouths. Drawing them after all ribbons needs one
    // switch per frame instead of one per river, and the commit makes it take effect within the
    // open pass.
    effect.SetTexture("tex0", m_Graphics.GetTextureHandler().GetTexture(m_ExitTexture));
    effect.CommitChanges();
    for (int k = 0; k < m_VisibleCount; ++k)
        if (CPrimitivesContainer* exit = m_ExitMeshes[static_cast<std::size_t>(m_VisibleRivers[static_cast<std::size_t>(k)])].get())
            exit->Draw(*device);
    effect.EndPass();
    effect.End();
    device->SetRenderState(RS_ZENABLE, 1);
    device->SetRenderState(RS_ZWRITEENABLE, 1);
}

void CRiverManager::ReloadEffect()
{
    CEffectHandler& effects = m_Graphics.GetEffectHandler();
    if (CDevice* device = m_Graphics.GetDevice())
    {
        // A failed reload keeps the old effect.
        effects.ReloadEffect(EFFECT_NAME, *device);
        // The handler may have replaced the effect object, so the pointer Draw uses is fetched
        // again by id.
        m_pEffect = effects.GetEffect(m_EffectId);
    }
    CTextureHandler& textures = m_Graphics.GetTextureHandler();
    // Textures are reloaded by slot, with or without a device, and the four slot members keep
    // their numbers.
    for (const int slot : {m_BodyTexture, m_MovementTexture, m_WaterColorMapTexture, m_ExitTexture})
        if (slot >= 0)
            textures.ReloadTexture(slot);
}
