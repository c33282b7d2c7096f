// The game world's 3-D map.

#include "application/graphical_map.h"

#include "graphics/3d_object_group.h"
#include "graphics/billboard_object.h"
#include "graphics/graphics.h"
#include "map/map.h"
#include "maprender/province_manager.h"

namespace
{
CGraphicalMap* g_pGraphicalMap = nullptr;
} // namespace

CGraphicalMap* CGraphicalMap::GetInstance() { return g_pGraphicalMap; }

CGraphicalMap::CGraphicalMap(CGraphics& graphics, const CMap& map, CLoadingScreen* loadingScreen)
    : m_pGraphics(&graphics), m_Camera(graphics.GetScreenWidth(), graphics.GetScreenHeight())
{
    MakeGroupsAndManager(map, loadingScreen);
    m_ProvinceManager->BuildWorld();
}

CGraphicalMap::CGraphicalMap(CGraphics& graphics, const CMap& map, SEntriesOnly)
    : m_pGraphics(&graphics), m_Camera(graphics.GetScreenWidth(), graphics.GetScreenHeight())
{
    MakeGroupsAndManager(map, nullptr);
    m_ProvinceManager->CreateProvinces();
}

void CGraphicalMap::MakeGroupsAndManager(const CMap& map, CLoadingScreen* loadingScreen)
{
    g_pGraphicalMap = this;
    m_Camera.SetMapSize(map.GetWidth(), map.GetHeight());
    // Labels over the map are drawn over whatever stands in front of them.
    CBillboardObject::SetLabelDepthTest(0);
    for (std::unique_ptr<C3dObjectGroup>& group : m_Groups)
        group = std::make_unique<C3dObjectGroup>();
    CProvinceManager::TObjectGroups groups{};
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i] = m_Groups[static_cast<std::size_t>(PROVINCE_MANAGER_GROUPS[i])].get();
    m_ProvinceManager = std::make_unique<CProvinceManager>(*m_pGraphics, map, groups, loadingScreen);
    m_ProvinceManager->SetGraphicalMap(this);
}

CGraphicalMap::~CGraphicalMap()
{
    if (g_pGraphicalMap == this)
        g_pGraphicalMap = nullptr;
    // The circles go while their group is there to take them.
    m_ProvinceManager->ReleaseAreaCircles();
    m_ProvinceManager->ClearProvinceEntries();
    m_ProvinceManager.reset();
}

void CGraphicalMap::Update()
{
    m_ProvinceManager->UpdateMap(m_Camera, m_Camera, m_Redraw);
    m_Redraw = false;
}

void CGraphicalMap::RefreshCapitalAndBuildings(CGraphicalProvince&, CProvince&) {}

void CGraphicalMap::RefreshSupplyDepot(CGraphicalProvince&, CProvince&) {}

void CGraphicalMap::UpdateGroups()
{
    // The province object trees fill the draw lists again right after.
    for (const std::unique_ptr<C3dObjectGroup>& group : m_Groups)
    {
        group->Update();
        group->ClearDrawList();
    }
}

void CGraphicalMap::UpdateProvince(CGraphicalProvince&, CGraphics&, bool) {}
