// The flag effects.

#include "script/flag_effects.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "rules/flags.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"

void CFlagSetEffect::Execute(CEventScope& scope, int) const
{
    // The subclass picks the flag set and this method does the change, so a scope without a target
    // is handled once for all of them.
    CFlags* flags = FindFlags(scope);
    if (flags == nullptr)
        return;
    if (m_Set)
        flags->SetFlag(GetName());
    else
        flags->ClearFlag(GetName());
}

CFlags* CCountryFlagEffect::FindFlags(const CEventScope& scope) const
{
    CCountry* country = GetScopeCountry(scope);
    return country != nullptr ? &country->GetFlags() : nullptr;
}

CFlags* CProvinceFlagEffect::FindFlags(const CEventScope& scope) const
{
    // A null here makes Execute do nothing.
    CProvince* province = FindEffectProvince(scope.GetProvince());
    return province != nullptr ? &province->GetFlags() : nullptr;
}

CFlags* CGlobalFlagEffect::FindFlags(const CEventScope&) const
{
    // The scope plays no part. Peek may return null, so without a current game state the effect
    // changes nothing.
    CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? &state->GetGlobalFlags() : nullptr;
}
