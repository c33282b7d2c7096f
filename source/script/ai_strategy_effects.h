#pragma once
// The effects that steer a country's AI strategy: "add_ai_strategy" adds its
// own record's goals (and personality) to the scope country's event strategy
// and computes the live strategy again; "fixed_ai_strategy" freezes or
// releases the live strategy. Both describe themselves with no text.

#include "script/effect_values.h"

#include <memory>

class CAIStrategy;

class CAddAIStrategyEffect final : public CEffect
{
public:
    CAddAIStrategyEffect();
    ~CAddAIStrategyEffect() override;

    // The whole block is the embedded strategy record's; no effect nests in it.
    void Read(CReader& reader) override;
    void Execute(CEventScope& scope, int option) const override;

    const CAIStrategy& GetStrategy() const { return *m_Strategy; }

private:
    std::unique_ptr<CAIStrategy> m_Strategy;
};

class CFixedAIStrategyEffect final : public CBoolEffect
{
public:
    // The live strategy's static flag becomes the value; nothing is computed.
    void Execute(CEventScope& scope, int option) const override;
};
