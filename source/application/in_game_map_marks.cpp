// The player's marks on the map: the fog of war, the convoy routes of the
// supply and naval modes and the marks of the player's plans.

#include "application/in_game_idler.h"

#include "application/convoy_arrows.h"
#include "application/map_entry_steps.h"
#include "application/map_mode_switch.h"
#include "application/map_selection.h"
#include "application/orv_application.h"
#include "application/plan_marks.h"
#include "application/player_fog.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/fog_of_war.h"
#include "maprender/province_manager.h"
#include "units/unit.h"

void CInGameIdler::RefreshProvinceDisplays()
{
    // The work below covers every redraw the passes asked for so far.
    if (CMapEntrySteps* steps = m_Application != nullptr ? m_Application->GetMapEntrySteps() : nullptr)
        steps->TakeRedrawn();
    const std::vector<int>& changed = m_PlayerFog->Refresh(CCurrentGameState::Get(), GetPlayerTag(), g_bFogOfWar);
    for (const int provinceId : changed)
        RequestProvinceRefresh(provinceId, CProvinceManager::REFRESH_FOG);
}

bool CInGameIdler::ReloadFrontRenderer()
{
    return m_PlanMarks->ReloadFronts();
}

void CInGameIdler::ReloadHierarchyRenderer()
{
    if (m_SelectionMarker != nullptr)
        m_SelectionMarker->ReloadHierarchyLines();
}

void CInGameIdler::FollowIntelRedraws()
{
    CMapEntrySteps* steps = m_Application != nullptr ? m_Application->GetMapEntrySteps() : nullptr;
    if (steps != nullptr && steps->TakeRedrawn())
        RefreshProvinceDisplays();
}

int CInGameIdler::CountConvoyArrows() const
{
    const CCountry* player = GetPlayerTag().GetCountry();
    return player != nullptr ? static_cast<int>(CConvoyArrows::FindDrawnConvoys(*player).size()) : 0;
}

void CInGameIdler::PlaceConvoyArrows()
{
    if (const CCountry* player = GetPlayerTag().GetCountry())
        m_ConvoyArrows->Place(*player);
    else
        m_ConvoyArrows->Clear();
}

void CInGameIdler::ClearMapArrows()
{
    m_ConvoyArrows->Clear();
}

// The routes are placed again when more convoys are due than were drawn at
// the last placement, or when the player's convoys changed; a convoy with
// an empty path counts as drawn, so it is placed once, not every frame.
void CInGameIdler::UpdateConvoyArrows()
{
    if (GetMapMode() != MAPMODE_SUPPLY && GetMapMode() != MAPMODE_NAVAL)
    {
        ClearMapArrows();
        return;
    }
    CCountry* player = GetPlayerTag().GetCountry();
    if (player == nullptr)
        return;
    const bool changed = player->HaveConvoysChanged();
    if (changed)
        player->SetConvoysChanged(false);
    if (m_ConvoyArrows->IsPlacementDue(CountConvoyArrows(), changed))
        PlaceConvoyArrows();
}

void CInGameIdler::ShowMapObjectives(CUnit* unit)
{
    m_PlanMarks->Show(unit, GetPlayerTag());
}

void CInGameIdler::RefreshPlanMarks(const CUnit& unit)
{
    if (m_PlanMarksUnit.IsNull() || unit.GetOwner() != GetPlayerTag())
        return;
    ShowMapObjectives(dynamic_cast<CUnit*>(GetSelectedObject()));
}

// Selecting a unit shows the plans' marks for it; selecting anything else,
// or nothing, takes them away.
void CInGameIdler::FollowPlanMarksSelection()
{
    auto* unit = dynamic_cast<CUnit*>(GetSelectedObject());
    const CID selected = unit != nullptr ? unit->GetId() : CID();
    if (selected == m_PlanMarksUnit)
        return;
    m_PlanMarksUnit = selected;
    ShowMapObjectives(unit);
}
