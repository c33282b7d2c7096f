// The game state's side of the supply network: when the distances are
// rebuilt, the daily order and flow, and the network's start of play.

#include "gamestate/game_state.h"
#include "gamestate/phase_times.h"

#include "map/province.h"

#include <algorithm>
#include <vector>

void CGameState::RecomputeSupplyDistances()
{
    const CGamePhaseScope phase(EGamePhase::SUPPLY);
    m_SupplyDirty = false;
    m_SupplyNetwork.RecomputeDistances(m_Provinces);
}

void CGameState::SettleSupplyDistances()
{
    const CGamePhaseScope phase(EGamePhase::SUPPLY);
    if (m_SupplyDirty)
        RecomputeSupplyDistances();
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

void CGameState::DistributeSupplies(bool freshInputs)
{
    if (!m_GamePlaySettings.IsArcade())
        m_SupplyNetwork.Distribute(m_Provinces, freshInputs);
}

std::vector<int> CGameState::GetSupplySources() const
{
    std::vector<int> sources(m_Provinces.size(), 0);
    for (std::size_t id = 0; id < m_Provinces.size(); ++id)
        if (m_Provinces[id] != nullptr)
            sources[id] = m_Provinces[id]->GetSupplySource();
    return sources;
}

// A province's source is chosen when its areas change, or daily, from the
// capitals and buildings of that moment; taken up again later the same
// province could choose another. So the sources a save holds stand as they
// were. Without them (a new game, or an older save) every province that has
// none chooses one; a loaded game counts no day without supply for it.
void CGameState::SetUpSupplyNetwork(const std::vector<int>& savedSources)
{
    if (std::any_of(savedSources.begin(), savedSources.end(), [](int source) { return source != 0; }))
    {
        for (CProvince* province : m_Provinces)
            if (province != nullptr)
            {
                const auto id = static_cast<std::size_t>(province->GetProvinceID());
                province->SetSupplySource(id < savedSources.size() ? savedSources[id] : 0);
            }
    }
    else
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
