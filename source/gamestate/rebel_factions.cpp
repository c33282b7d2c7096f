// The game state's rebel factions: creation, look-ups and the daily and
// monthly passes.

#include "gamestate/game_state.h"

#include "map/rebel_faction.h"
#include "map/rebel_type.h"

// Keeps the game state's rebel factions: AddRebelFaction moves each new one into m_RebelFactions,
// which owns it from then on.
CID CGameState::MakeRebelId() { return CID(); }
CRebelFaction* CGameState::CreateRebelFaction(const CRebelType*, CProvince*, int, bool, const CCountryTag&) { return nullptr; }
CRebelFaction* CGameState::FindRebelFaction(const CProvince&, const CRebelType&) const { return nullptr; }
CRebelFaction* CGameState::FindRebelFactionOfProvince(int) const { return nullptr; }
CRebelFaction* CGameState::FindRebelFactionOfUnit(const CUnit&) const { return nullptr; }
CRebelFaction* CGameState::FindRebelFactionById(const CID&) const { return nullptr; }
CRebelFaction& CGameState::AddRebelFaction(std::unique_ptr<CRebelFaction> faction)
{
    m_RebelFactions.push_back(std::move(faction));
    // The reference is to the faction itself, not to the list's pointer, so it stays good when the
    // list grows. The faction passed in must not be null, as it is dereferenced here.
    return *m_RebelFactions.back();
}
void CGameState::UpdateRebelFactionsDaily() {}
void CGameState::UpdateRebelFactionsMonthly() {}
