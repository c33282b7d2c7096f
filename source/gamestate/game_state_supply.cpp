// The game state's side of the supply network: when the distances are
// rebuilt, the daily order and flow, and the network's start of play.

#include "gamestate/game_state.h"

#include "map/province.h"

void CGameState::RecomputeSupplyDistances()
{
    m_SupplyDirty = false;
    m_SupplyNetwork.RecomputeDistances(m_Provinces);
}

void CGameState::RefreshSupplyOrder()
{
    if (m_SupplyDirty)
        RecomputeSupplyDistances();
    if (CProvince* farthest = m_SupplyNetwork.RefreshOrder(m_Provinces))
    {
        farthest->UpdateSupplySource();
        m_SupplyDirty = true;
    }
}

void CGameState::DistributeSupplies()
{
    if (!m_GamePlaySettings.IsArcade())
        m_SupplyNetwork.Distribute(m_Provinces);
}

// Sources are not saved: a loaded game chooses them again as the running
// game had them, and its provinces' days without supply stay as saved.
void CGameState::SetUpSupplyNetwork()
{
    for (CProvince* province : m_Provinces)
    {
        if (province == nullptr || province->GetSupplySource() != 0)
            continue;
        const int days = province->GetOutOfSupplyDays();
        province->UpdateSupplySource();
        if (m_LoadedGame)
            province->SetOutOfSupplyDays(days);
    }
    RecomputeSupplyDistances();
}
