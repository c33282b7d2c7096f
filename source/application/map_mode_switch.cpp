// The map-mode switch of the shell.

#include "application/map_mode_switch.h"

#include "application/graphical_map.h"
#include "map/map.h"
#include "map/map_mode.h"
#include "maprender/province_manager.h"
#include "rules/game_settings.h"
#include "sound/sound.h"
#include "sound/sound_configurator.h"

CMapModeSwitch::CMapModeSwitch(CGraphicalMap& graphicalMap, CMap* map) : m_GraphicalMap(graphicalMap), m_Map(map)
{
    m_GraphicalMap.GetProvinceManager().SetMapModeShell(this);
}

CMapModeSwitch::~CMapModeSwitch()
{
    m_GraphicalMap.GetProvinceManager().SetMapModeShell(nullptr);
}

void CMapModeSwitch::PlayClick() const
{
    CSound* sound = CSound::GetInstance();
    const int click = CSoundConfigurator::GetSound("click", false);
    if (sound != nullptr && click >= 0 && !sound->IsPlaying(click))
        sound->PlayOnce(click);
}

void CMapModeSwitch::ReleaseModeObjects(int mode)
{
    CProvinceManager& manager = m_GraphicalMap.GetProvinceManager();
    if (mode == MAPMODE_AIR)
    {
        manager.ReleaseAirIcons();
        manager.ReleaseAreaCircles();
    }
    else if (mode == MAPMODE_NAVAL)
        manager.ReleaseNavalIcons();
}

void CMapModeSwitch::WriteRenderingOptions(int mode)
{
    const SMapModeInfo& info = GetMapModeInfo(mode);
    CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    options.m_MapModeLayerMask = info.m_LayerMask;
    options.m_MapMode = info.m_RenderMapMode;
    options.m_MapModeFlag = GetMapModeFlag(mode);
}

void CMapModeSwitch::RefreshTextures()
{
    m_GraphicalMap.RefreshProvinceTextures(false);
    m_GraphicalMap.SetRedraw();
}

bool CMapModeSwitch::SwitchTo(int mode)
{
    if (!IsMapMode(mode))
        return false;
    // Keeping the colours is no switch the player hears.
    if (mode != m_Mode && mode != MAPMODE_KEEP_COLORS)
        PlayClick();
    ReleaseModeObjects(m_Mode);
    m_Mode = mode;
    if (m_Map != nullptr)
        m_Map->SetMapMode(mode);
    // The trees are refilled under the new mode; the mode buttons are set
    // once the shell's windows exist.
    if (CSettings::GetInstance().GetMapRenderingOptions().IsLayerVisible(CMapRenderingOptions::LAYER_TREES))
    {
        CProvinceManager& trees = m_GraphicalMap.GetProvinceManager();
        for (CProvinceManager::STreeSlot& slot : trees.GetTreeSlots())
            slot.m_Quad = -1;
        trees.UpdateTrees();
    }
    WriteRenderingOptions(mode);
    if (mode == MAPMODE_KEEP_COLORS)
        return true;
    CProvinceManager& manager = m_GraphicalMap.GetProvinceManager();
    manager.HideProvinceOverlays();
    if (mode == MAPMODE_AIR)
    {
        manager.BuildAirIcons();
        manager.BuildAreaCircles();
    }
    else if (mode == MAPMODE_NAVAL)
        manager.BuildNavalIcons();
    manager.FillMapMode(mode);
    RefreshTextures();
    return true;
}

bool CMapModeSwitch::PushAndSwitch(int mode)
{
    if (!IsMapMode(mode))
        return false;
    m_Stack.push_back(m_Mode);
    return SwitchTo(mode);
}

bool CMapModeSwitch::GoBack()
{
    if (m_Stack.empty())
        return false;
    const int popped = m_Stack.back();
    m_Stack.pop_back();
    return SwitchTo(GetMapModeToReturnTo(popped));
}

void CMapModeSwitch::RefreshTheatres()
{
    if (m_Mode != MAPMODE_THEATRE)
        return;
    m_GraphicalMap.GetProvinceManager().FillTheatreMapMode();
    RefreshTextures();
}

void CMapModeSwitch::EnterDeployment(const CID& object)
{
    m_Deployed = object;
    PushAndSwitch(MAPMODE_DEPLOYMENT);
}

void CMapModeSwitch::LeaveDeployment()
{
    m_Deployed = CID();
    if (m_Mode == MAPMODE_DEPLOYMENT && !GoBack())
        SwitchTo(MAPMODE_TERRAIN);
}

void CMapModeSwitch::EnterTheatreEdit(const CUnit* headquarters, const std::vector<int>& provinces)
{
    m_EditedHeadquarters = headquarters;
    m_EditedProvinces = provinces;
    PushAndSwitch(MAPMODE_THEATRE_EDIT);
}

void CMapModeSwitch::RefreshAreaCircles()
{
    if (m_Mode == MAPMODE_AIR)
        m_GraphicalMap.GetProvinceManager().BuildAreaCircles();
}
