// The shared targets of the effect leaves.

#include "script/effect_targets.h"

#include "ai/orv_ai.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "persistence/token.h"
#include "script/event_scope.h"

CProvince* FindEffectProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    // Zero and negative ids stop here, so GetProvince is asked for positive ids alone.
    if (map == nullptr || id <= 0)
        return nullptr;
    return map->GetProvince(id);
}

CCountry* FindEffectCountry(const CCountryTag& tag)
{
    return tag.IsValid() ? tag.GetCountry() : nullptr;
}

void AttachLocalPlayerUnits(const CCountryTag& country)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (state == nullptr || state->GetScenario() == nullptr || !country.IsValid() || country != state->GetLocalTag())
        return;
    if (COrvAI* ai = state->FindAI(country.GetIndex()))
        ai->AttachNewUnitsToHeadquarters();
}

void CWarTarget::Read(const CToken& token)
{
    m_This = token.Is(TOKEN_this);
    m_From = token.Is(TOKEN_from);
    // The two keywords are tested first so that neither is looked up as a tag, and they clear any
    // tag read before.
    m_Tag = m_This || m_From ? CCountryTag() : CCountryTag::FromText(token.GetTextView());
}

CCountryTag CWarTarget::GetTarget(const CEventScope& scope) const
{
    if (m_This)
        return scope.GetRootCountry();
    if (m_From)
        return scope.GetFromCountry();
    // An unknown tag was read as the null tag, so it ends at the province's controller too. A
    // "this" or "from" that finds no country has returned already and gets no such fall-back.
    if (!m_Tag.IsValid())
    {
        const CProvince* province = FindEffectProvince(scope.GetProvince());
        return province != nullptr ? province->GetController() : CCountryTag();
    }
    return m_Tag;
}
