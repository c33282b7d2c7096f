// The game world's 3-D map.

#include "application/graphical_map.h"

#include "application/unit_map_graphics.h"
#include "graphics/3d_object_group.h"
#include "graphics/billboard_object.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/shadow_map.h"
#include "map/map.h"
#include "map/province_template.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/province_manager.h"
#include "rules/game_settings.h"

namespace
{
// Not an owner: it points at the map built last, and that map's destructor clears it.
CGraphicalMap* g_pGraphicalMap = nullptr;
} // namespace

// Null while no map exists, so callers must test it.
CGraphicalMap* CGraphicalMap::GetInstance() { return g_pGraphicalMap; }

// Null goes back to the map's own camera. A camera passed in is only borrowed and must outlive its
// use here. The province manager is told as well, so that both work with the same view.
void CGraphicalMap::UseCamera(CMapCamera* camera)
{
    m_Camera = camera != nullptr ? camera : &m_OwnCamera;
    if (m_ProvinceManager != nullptr)
        m_ProvinceManager->UseCamera(m_Camera);
}

CGraphicalMap::CGraphicalMap(CGraphics& graphics, const CMap& map, CLoadingScreen* loadingScreen)
    : m_pGraphics(&graphics), m_OwnCamera(graphics.GetScreenWidth(), graphics.GetScreenHeight())
{
    MakeGroupsAndManager(map, loadingScreen);
    m_ProvinceManager->BuildWorld();
    GetGroup(0).Update();
}

// Creates the province entries without building the world, and so takes no loading screen.
CGraphicalMap::CGraphicalMap(CGraphics& graphics, const CMap& map, SEntriesOnly)
    : m_pGraphics(&graphics), m_OwnCamera(graphics.GetScreenWidth(), graphics.GetScreenHeight())
{
    MakeGroupsAndManager(map, nullptr);
    m_ProvinceManager->CreateProvinces();
}

void CGraphicalMap::MakeGroupsAndManager(const CMap& map, CLoadingScreen* loadingScreen)
{
    // Published before the province manager is made, so GetInstance already answers while the rest
    // of the map is being built; m_ProvinceManager is still null at that point.
    g_pGraphicalMap = this;
    m_OwnCamera.SetMapSize(map.GetWidth(), map.GetHeight());
    // Labels over the map are drawn over whatever stands in front of them.
    CBillboardObject::SetLabelDepthTest(0);
    for (std::unique_ptr<C3dObjectGroup>& group : m_Groups)
        group = std::make_unique<C3dObjectGroup>();
    CProvinceManager::TObjectGroups groups{};
    // The manager gets plain pointers in the order of PROVINCE_MANAGER_GROUPS; m_Groups keeps
    // ownership, so the groups must be made before it and outlive it.
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i] = m_Groups[static_cast<std::size_t>(PROVINCE_MANAGER_GROUPS[i])].get();
    m_ProvinceManager = std::make_unique<CProvinceManager>(*m_pGraphics, map, groups, loadingScreen);
    m_ProvinceManager->SetGraphicalMap(this);
    // The map's light lights the models of the lit groups and casts the
    // map's shadow.
    if (CLightObject* light = m_ProvinceManager->GetMapLight())
        for (const int lit : LIT_GROUPS)
            GetGroup(lit).AddLight(light);
    // With a graphics object of another type the cast gives null and the map has no unit graphics,
    // which is why Update tests the pointer.
    if (auto* game = dynamic_cast<COrvGraphics*>(m_pGraphics))
        m_UnitGraphics = std::make_unique<CUnitMapGraphics>(*game, *this);
}

CGraphicalMap::~CGraphicalMap()
{
    // A map built later may have taken the pointer over, and destroying this one must not clear
    // it.
    if (g_pGraphicalMap == this)
        g_pGraphicalMap = nullptr;
    // The avatars leave their provinces and groups while both are there.
    m_UnitGraphics.reset();
    // The circles go while their group is there to take them.
    m_ProvinceManager->ReleaseAreaCircles();
    m_ProvinceManager->ClearProvinceEntries();
    m_ProvinceManager.reset();
}

void CGraphicalMap::Update()
{
    CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    if (m_UnitGraphics != nullptr)
        m_UnitGraphics->Refresh(options.m_SettingsChanged);
    // Cleared once the unit graphics have seen it, so a change of settings is passed on for one
    // update only.
    options.m_SettingsChanged = false;
    // Objects placed during this update (the entries' icons) ask for the
    // next frame's redraw: the flag is taken before the update, not after.
    const bool redraw = m_Redraw;
    m_Redraw = false;
    m_ProvinceManager->UpdateMap(*m_Camera, *m_Camera, redraw);
}

// Each map mode starts with this call, so that the overlays of the previous mode do not stay under
// the new colours.
void CGraphicalMap::ClearMapModeLayers()
{
    m_SupplyDepotLayer = false;
    m_ProvinceManager->HideProvinceOverlays();
}

void CGraphicalMap::ShowCountryColors()
{
    ClearMapModeLayers();
    m_ProvinceManager->FillCountryColors();
}

// Besides the overlays, this mode drops the air and naval icons and the area circles before
// filling; the other two fills leave those in place.
void CGraphicalMap::ShowPoliticalMap()
{
    ClearMapModeLayers();
    m_ProvinceManager->ReleaseAirIcons();
    m_ProvinceManager->ReleaseNavalIcons();
    m_ProvinceManager->ReleaseAreaCircles();
    m_ProvinceManager->FillPoliticalMapMode();
}

void CGraphicalMap::ShowSecondFill()
{
    ClearMapModeLayers();
    m_ProvinceManager->FillTheatreEditMapMode();
}

// Does nothing while the manager has no texture manager.
void CGraphicalMap::RefreshProvinceTextures(bool updateFog)
{
    if (CViewsTextureManager* textures = m_ProvinceManager->GetViewsTextureManager())
        textures->RefreshProvinces(m_ProvinceManager->GetProvinceEntries(), updateFog);
}

// Puts the name back to the position, rotation and scale of the province's definition, overriding
// whatever placement was set since. An index without a definition is ignored.
void CGraphicalMap::ResetNamePlacement(int provinceIndex)
{
    const CProvinceTemplate* definition = m_ProvinceManager->GetMap().GetProvinceTemplate(provinceIndex);
    if (definition == nullptr)
        return;
    const CProvincePosition& position = definition->GetPosition();
    m_ProvinceManager->SetProvinceTextPlacement(provinceIndex, position.GetTextPosition(), position.GetTextRotation(),
                                                position.GetTextScale());
}

void CGraphicalMap::UpdateGroups()
{
    // The province object trees fill the draw lists again right after.
    for (const int index : GROUP_UPDATE_ORDER)
    {
        C3dObjectGroup& group = GetGroup(index);
        // The group is updated before its draw list is emptied, in the order that
        // GROUP_UPDATE_ORDER gives.
        group.Update();
        group.ClearDrawList();
    }
}

namespace
{
bool ShadowsOn()
{
    // The shadow bit must be set in both masks, the general one and the map mode's. If the flag
    // were 4, masks 6 and 5 would leave 4 and turn shadows on, while 6 and 3 would leave 0.
    const CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    return (options.m_LayerMask & options.m_MapModeLayerMask & CGraphicalMap::SHADOW_FLAG) != 0;
}
} // namespace

bool CGraphicalMap::CastsShadow() const
{
    return m_Camera->m_Height < SHADOW_HEIGHT && m_pGraphics->GetSettings().HasShadows() && ShadowsOn();
}

// Differs from CastsShadow in its height limit alone: here it is the counter distance from the
// settings, there a constant. At some heights one can therefore be true and the other false.
bool CGraphicalMap::DrawsTerrainShadow() const
{
    const float counterDistance = CSettings::GetInstance().GetMapRenderingOptions().m_CounterDistance;
    return m_Camera->m_Height < counterDistance && m_pGraphics->GetSettings().HasShadows() && ShadowsOn();
}

void CGraphicalMap::RenderShadow()
{
    if (!CastsShadow() || !m_pGraphics->GetShadowMap().IsSupported())
        return;
    const auto lowest = static_cast<float>(m_Camera->m_LowestHeight);
    const auto range = static_cast<float>(m_Camera->m_HighestHeight - m_Camera->m_LowestHeight);
    // The camera's place in its height range: at 300 between 100 and 500 it is 200 / 400 = 0.5. A
    // range of zero gives 0 instead of a division by zero. The result is not clamped, so a camera
    // outside its range gives a value outside 0 to 1.
    const float strength = range > 0.0f ? (m_Camera->m_Height - lowest) / range : 0.0f;
    m_pGraphics->GetShadowMap().RenderShadow(strength, GetGroup(0));
}

void CGraphicalMap::DrawGroup(int index)
{
    m_pGraphics->RenderScene(*m_Camera, GetGroup(index));
}

// The order of the calls is the order of layers, with later groups drawn over or tested against
// earlier ones. Render states changed for one group are set back right after it, since the
// following groups rely on them. Without a device nothing is drawn.
void CGraphicalMap::RenderMapIcons()
{
    CDevice* device = m_pGraphics->GetDevice();
    if (device == nullptr)
        return;
    const auto shown = [this](int index) { return GetGroup(index).IsShown(); };
    device->SetRenderState(RS_ALPHATESTENABLE, 0);
    device->SetRenderState(RS_ALPHABLENDENABLE, 0);
    // Drawn whether or not the group is shown, unlike the others.
    DrawGroup(10);
    if (shown(0))
        DrawGroup(0);
    if (shown(6))
        DrawGroup(6);
    if (shown(3))
    {
        // This group neither tests nor writes depth, so it covers what is already drawn and hides
        // nothing drawn later. Both states come back on for the groups below.
        device->SetRenderState(RS_ZWRITEENABLE, 0);
        device->SetRenderState(RS_ZENABLE, 0);
        DrawGroup(3);
        device->SetRenderState(RS_ZWRITEENABLE, 1);
        device->SetRenderState(RS_ZENABLE, 1);
    }
    // The list is in drawing order, not sorted by number.
    for (const int index : {11, 1, 8, 12})
        if (shown(index))
            DrawGroup(index);
    if (shown(2))
    {
        device->SetRenderState(RS_ZENABLE, 0);
        DrawGroup(2);
        device->SetRenderState(RS_ZENABLE, 1);
    }
    if (shown(7))
        DrawGroup(7);
    // Depends on the camera's height and the shadow settings, not on a group being shown, and
    // comes before the message texts so that they lie over the shadows.
    if (DrawsTerrainShadow())
        m_ProvinceManager->RenderShadows(*m_Camera, *m_Camera);
    if (shown(MESSAGE_TEXT_GROUP))
        DrawGroup(MESSAGE_TEXT_GROUP);
    // The top group lies over everything, raised terrain included.
    if (shown(TOP_GROUP))
    {
        // Only depth and stencil are cleared, so the picture so far stays and the colour argument
        // has no effect. With depth back at 1.0 nothing drawn earlier can hide this group, while
        // its own objects still sort among themselves.
        device->Clear(CLEAR_ZBUFFER | CLEAR_STENCIL, 0xFF000000u, 1.0f, 0);
        DrawGroup(TOP_GROUP);
    }
}
