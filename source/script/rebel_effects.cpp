// The rebel side of the core, secession and revolt effects: the scope's
// rebel faction, the rebel-type effect and the revolts the effects start.

#include "script/core_effects.h"

#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <string>

namespace
{
// The scope's faction, looked up only when its identity is a rebel
// faction's.
const CRebelFaction* FindScopeFaction(const CEventScope& scope)
{
    const CID& id = scope.GetRebelFaction();
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // The type is compared first, so an identity of another kind is never looked up as a faction.
    // Without a game state there is no faction either.
    if (state == nullptr || id.GetType() != CRebelFaction::ID_TYPE)
        return nullptr;
    return state->FindRebelFactionById(id);
}
} // namespace

// Independence is asked before defection, so a type with both gives the independence country. The
// caller's own tag comes back unchanged when there is no faction, when it has no type, or when its
// type has neither trait.
CCountryTag GetRebelCoreTag(const CEventScope& scope, const CProvince& province, const CCountryTag& rebels)
{
    const CRebelFaction* faction = FindScopeFaction(scope);
    if (faction == nullptr || faction->GetType() == nullptr)
        return rebels;
    if (faction->GetType()->HasIndependence())
        return faction->GetIndependence();
    if (faction->GetType()->HasDefection())
        return faction->GetDefectionTarget(province);
    return rebels;
}

CCountryTag GetRebelSecessionTag(const CEventScope& scope, const CProvince& province)
{
    const CRebelFaction* faction = FindScopeFaction(scope);
    // Unlike GetRebelCoreTag, this does not look at the faction's type. The null tag makes the
    // secession effect do nothing.
    return faction != nullptr ? faction->GetDefectionTarget(province) : CCountryTag();
}

void StartEffectRevolt(CProvince& province, std::int32_t size)
{
    // The type is chosen for this province, and no revolt starts when there is none to choose.
    const CRebelType* type = ChooseRebelType(CRebelTypeDataBase::GetInstance(), province, false, CCountryTag());
    if (type != nullptr)
        province.StartRevolt(type, size, false, CCountryTag());
}

std::string CCreateRebelsEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    if (province == nullptr)
        return std::string();
    CLocalisedText text("CREATE_REBELS");
    text.SetParameter("WHERE", "\xA7Y" + province->GetName() + "\xA7W");
    text.SetParameter("TYPE", "\xA7R" + m_Type->GetTitle() + "\xA7W");
    // The same GetSize call feeds Execute, so text and revolt agree on the size.
    text.SetParameter("SIZE", "\xA7R" + std::to_string(GetSize(*province)) + "\xA7W");
    return text.Format(GetCurrentTextFormat());
}

void CCreateRebelsEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    // The effect brings its own rebel type, so the choice made in StartEffectRevolt is not needed
    // here.
    if (province != nullptr)
        province->StartRevolt(m_Type, GetSize(*province), false, CCountryTag());
}
