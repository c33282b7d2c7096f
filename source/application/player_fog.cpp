// The fog of war of the local player's map.

#include "application/player_fog.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/game_state.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/owned_units.h"
#include "units/unit.h"

namespace
{
// The relation is read from the country's side towards the player. A null country gives null, so
// callers may pass the country of an unset owner or controller unchecked.
const CDiplomacyStatus* RelationTo(const CCountry* country, const CCountryTag& player)
{
    return country != nullptr ? country->GetRelation(player.GetIndex()) : nullptr;
}

bool FightsBeside(const CCountry* country, const CCountryTag& player)
{
    const CDiplomacyStatus* relation = RelationTo(country, player);
    return relation != nullptr && relation->IsFightingWarTogether();
}
} // namespace

// Every province starts at the switch's value, the two passes only clear bytes, and Store then
// compares the outcome with the flags already kept. The returned list is the member itself, so the
// next call overwrites it.
const std::vector<int>& CPlayerFog::Refresh(const CGameState& state, const CCountryTag& player, bool fogOfWar)
{
    m_Fogged.assign(state.GetProvinces().size(), fogOfWar ? 1 : 0);
    if (fogOfWar)
    {
        MarkFromProvinces(state, player);
        MarkFromUnits(state, player);
    }
    // Runs with the switch off too: the buffer is then all 0, which lifts fog left by an earlier
    // refresh.
    Store(state);
    return m_Changed;
}

// An owner or controller that is the player reveals the neighbours too; the
// other rules reveal the province alone.
void CPlayerFog::MarkFromProvinces(const CGameState& state, const CCountryTag& player)
{
    for (const CProvince* province : state.GetProvinces())
    {
        if (province == nullptr)
            continue;
        const CCountryTag& owner = province->GetOwner();
        const CCountryTag& controller = province->GetController();
        // The validity test keeps an unset player tag from matching the unset owner of a province
        // that belongs to nobody.
        if (player.IsValid() && (owner == player || controller == player))
        {
            RevealWithNeighbours(province->GetProvinceID(), state);
            continue;
        }
        const CCountry* ownerCountry = owner.IsValid() ? owner.GetCountry() : nullptr;
        const CCountry* controllerCountry = controller.IsValid() ? controller.GetCountry() : nullptr;
        const CDiplomacyStatus* ownerRelation = RelationTo(ownerCountry, player);
        // War beside the player counts for owner and controller, but alliance and vassalage for
        // the owner alone. An ally's province occupied by an enemy stays clear, while a neutral's
        // province occupied by an ally is not cleared by the alliance here.
        const bool seen = FightsBeside(ownerCountry, player) || FightsBeside(controllerCountry, player) ||
                          (ownerRelation != nullptr && (ownerRelation->HasAlliance() || ownerRelation->IsVassal())) ||
                          (ownerCountry != nullptr && ownerCountry->IsFoWRemovedFor(player));
        if (seen)
            Reveal(province->GetProvinceID());
    }
}

void CPlayerFog::MarkFromUnits(const CGameState& state, const CCountryTag& player)
{
    for (const CCountry* country : state.GetCountries())
    {
        if (country == nullptr || !SharesSight(*country, player))
            continue;
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            if (const CProvince* location = unit->GetLocation())
                RevealWithNeighbours(location->GetProvinceID(), state);
    }
}

// Narrower than the rule for provinces: units of a vassal or of a country merely fighting beside
// the player reveal nothing. The player's own country is matched by its tag, before any relation
// is asked for.
bool CPlayerFog::SharesSight(const CCountry& other, const CCountryTag& player)
{
    if (!player.IsValid())
        return false;
    if (other.GetTag() == player)
        return true;
    const CDiplomacyStatus* relation = RelationTo(&other, player);
    return relation != nullptr && relation->HasAlliance();
}

// An id outside the buffer is ignored. Since a byte only goes from 1 to 0 here, the order of the
// passes does not matter.
void CPlayerFog::Reveal(int provinceId)
{
    if (provinceId >= 0 && provinceId < static_cast<int>(m_Fogged.size()))
        m_Fogged[static_cast<std::size_t>(provinceId)] = 0;
}

// Goes one step out and no further. A province without a template is still revealed itself, just
// without neighbours.
void CPlayerFog::RevealWithNeighbours(int provinceId, const CGameState& state)
{
    Reveal(provinceId);
    const CProvince* province = state.GetProvince(provinceId);
    const CProvinceTemplate* provinceTemplate = province != nullptr ? province->GetTemplate() : nullptr;
    if (provinceTemplate == nullptr)
        return;
    for (const SAdjacency& adjacency : provinceTemplate->GetAdjacencies())
        Reveal(adjacency.m_Neighbour);
}

// The template follows whenever it differs; only a change of the province's
// own flag asks for a redraw. Id 0 is no province of the map.
void CPlayerFog::Store(const CGameState& state)
{
    m_Changed.clear();
    // The index is the province id, so changed ids come out ascending. If province 7 goes from 1
    // to 0, the list holds 7; a second refresh with nothing new returns it empty.
    for (std::size_t id = 1; id < m_Fogged.size(); ++id)
    {
        CProvince* province = state.GetProvinces()[id];
        if (province == nullptr)
            continue;
        const std::uint8_t fogged = m_Fogged[id];
        if (CProvinceTemplate* provinceTemplate = province->GetTemplate();
            provinceTemplate != nullptr && provinceTemplate->GetHiddenByFog() != fogged)
            provinceTemplate->SetHiddenByFog(fogged);
        if (province->GetHiddenByFog() != fogged)
        {
            province->SetHiddenByFog(fogged);
            m_Changed.push_back(static_cast<int>(id));
        }
    }
}
