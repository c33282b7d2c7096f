// The effects on a country's AI strategy.

#include "script/ai_strategy_effects.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"

// Adds a script-written strategy record to a country's event strategy and recomputes the live
// strategy, or sets the live strategy's static flag directly; both do nothing when no country is
// found.
CAddAIStrategyEffect::CAddAIStrategyEffect() : m_Strategy(std::make_unique<CAIStrategy>(CCountryTag()))
{
}

CAddAIStrategyEffect::~CAddAIStrategyEffect() = default;

void CAddAIStrategyEffect::Read(CReader& reader)
{
    m_Strategy->Read(reader);
}

void CAddAIStrategyEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = FindEffectCountry(scope.GetCountry());
    if (country == nullptr)
        return;
    CAIStrategy& event = country->GetEventAIStrategy();
    event.Add(*m_Strategy);
    // An undefined personality is not copied over the one set before.
    if (m_Strategy->GetPersonality() != CAIGoals::AI_UNDEFINED)
        event.SetPersonality(m_Strategy->GetPersonality());
    // Comes last, so that the new goals and personality are already in place.
    country->GetAIStrategy().Recalculate();
}

void CFixedAIStrategyEffect::Execute(CEventScope& scope, int) const
{
    if (CCountry* country = FindEffectCountry(scope.GetCountry()))
        country->GetAIStrategy().SetStatic(GetValue());
}
