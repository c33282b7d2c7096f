// The province manager's draw of a frame: the device state, the map passes
// in their fixed order over the visible quads, then the object groups.

#include "maprender/province_manager.h"

#include "application/animation_driver.h"
#include "application/map_camera.h"
#include "graphics/3d_object_group.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "map/map.h"
#include "maprender/beach_manager.h"
#include "maprender/river_manager.h"
#include "rules/game_settings.h"

namespace
{
// The map rendering flags of the passes.
constexpr std::uint32_t FLAG_TREES = 0x1;
constexpr std::uint32_t FLAG_BORDERS = 0x2;
constexpr std::uint32_t FLAG_TEXTS = 0x8;
constexpr std::uint32_t FLAG_RIVERS = 0x80;
constexpr std::uint32_t FLAG_WATER = 0x100;
constexpr std::uint32_t FLAG_WATER_BORDERS = 0x200;
} // namespace

// The index must be a valid slot of m_ObjectGroups, since it is not range-checked; an empty slot
// or a hidden group is skipped. m_pView must have been set by Draw or UseCamera, otherwise nothing
// is drawn.
void CProvinceManager::DrawGroup(int index, bool countFrame)
{
    C3dObjectGroup* group = m_ObjectGroups[static_cast<std::size_t>(index)];
    if (group == nullptr || !group->IsShown() || m_pGraphics == nullptr || m_pView == nullptr)
        return;
    if (countFrame)
        m_pGraphics->Render(*group, *m_pView);
    else
        m_pGraphics->RenderScene(*m_pView, *group);
}

void CProvinceManager::Draw(CMapCamera& camera, CCamera& view)
{
    const CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    // A layer needs its bit in both masks. With 0x182 in the options and 0x102 from the map mode
    // the result is 0x102: water and borders are drawn, rivers (0x80) are not.
    const std::uint32_t flags = options.m_LayerMask & options.m_MapModeLayerMask;
    // Both cameras are stored before the device test, so DrawGroup and PickProvince can use them
    // even if this frame draws nothing.
    m_pMapCamera = &camera;
    m_pView = &view;
    if (m_pGraphics != nullptr)
        m_pGraphics->SetCurrentCamera(&view);
    if (m_pDevice == nullptr)
        return;
    // The actors advance once per call, and only after the device test, so they stand still while
    // there is no device.
    if (CAnimationDriver* driver = CAnimationDriver::GetInstance())
        driver->AdvanceActors();
    const float h = camera.m_Height;
    const bool close = h < CLOSE_HEIGHT;
    m_pDevice->SetViewport(view.GetViewport());
    // The world matrix starts as the identity because map geometry is placed relative to the
    // camera; the quads carry their own translation from ComputeVisibleQuads.
    m_pDevice->SetTransform(TS_WORLD, SMatrix());
    m_pDevice->SetTransform(TS_VIEW, view.Get3dCamera().GetViewMatrix());
    m_pDevice->SetTransform(TS_PROJECTION, view.Get3dCamera().GetProjectionMatrix());
    for (const int sampler : {0, 1})
    {
        m_pDevice->SetSamplerState(sampler, SAMP_MINFILTER, FILTER_LINEAR);
        m_pDevice->SetSamplerState(sampler, SAMP_MAGFILTER, FILTER_LINEAR);
        m_pDevice->SetSamplerState(sampler, SAMP_MIPFILTER, FILTER_NONE);
    }
    m_pDevice->SetRenderState(RS_CULLMODE, CULL_NONE);

    DrawTerrain();
    DrawCoast();
    // The world matrix and depth writing are set again here, so the river and border passes do not
    // depend on what the terrain and coast passes leave behind.
    m_pDevice->SetTransform(TS_WORLD, SMatrix());
    m_pDevice->SetRenderState(RS_ZWRITEENABLE, 1);
    if ((flags & FLAG_RIVERS) != 0 && m_pRiverManager != nullptr)
        m_pRiverManager->Draw(camera, view, static_cast<float>(GetMapTime()));
    // The cutoff is strict: with a cutoff of 600 the borders appear at height 599 and are gone at
    // 600.
    if (m_pBorderManager != nullptr && m_Map.GetBorderCutoff() > h && (flags & FLAG_BORDERS) != 0)
        DrawBorders();
    m_pDevice->SetTransform(TS_WORLD, SMatrix());
    m_pDevice->SetRenderState(RS_ZWRITEENABLE, 1);
    if ((flags & FLAG_WATER) != 0)
        DrawWater();
    m_pDevice->SetRenderState(RS_ZENABLE, 1);
    if (m_BeachesEnabled && m_pBeachManager != nullptr)
        m_pBeachManager->Draw(camera, *this, view, m_VisibleQuads);
    if ((flags & FLAG_WATER_BORDERS) != 0 && m_pBorderManager != nullptr)
        DrawWaterBorders();
    // Trees and province texts share the height limit under which UpdateMap updates them, so
    // neither is drawn from data that has stopped being updated.
    if (close && (flags & FLAG_TREES) != 0)
        DrawTrees();
    if (IsTerraIncognitaOn())
        DrawTerraIncognita();
    // The unit counters are not drawn in this pass: each queues itself as its
    // group is walked, and the late 3-D hook draws the queue in one batch.
    DrawGroup(2, false);
    DrawGroup(1, false);
    if (close)
    {
        if ((flags & FLAG_TEXTS) != 0)
            DrawProvinceTexts();
        // Depth writing and testing are turned back on after the texts, before the remaining
        // object groups are drawn.
        m_pDevice->SetRenderState(RS_ZWRITEENABLE, 1);
        m_pDevice->SetRenderState(RS_ZENABLE, 1);
    }
    DrawGroup(6, true);
    DrawGroup(11, true);
    DrawGroup(8, true);
    DrawGroup(7, true);
    // The hook below starts from a fixed state: depth written and tested with less-or-equal, and
    // blending off, whatever the last group used.
    m_pDevice->SetRenderState(RS_ZWRITEENABLE, 1);
    m_pDevice->SetRenderState(RS_ZENABLE, 1);
    m_pDevice->SetRenderState(RS_ALPHABLENDENABLE, 0);
    m_pDevice->SetRenderState(RS_ZFUNC, CMP_LESSEQUAL);
    if (m_AfterMapDrawer)
        m_AfterMapDrawer(*this);
}
