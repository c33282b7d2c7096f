// Scope-switch blocks of effects.

#include "script/context_effect.h"

#include "gamestate/current_game_state.h"

namespace
{
// Runs a block of child effects, or builds their text, in the scope its target names. Execute and
// both description methods each redo the switch from the caller's scope, so no result is kept
// between them.
CCountryTag LocalPlayer()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetLocalTag() : CCountryTag();
}
} // namespace

std::string CContextEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CEventScope switched = scope.SwitchScope(m_Target);
    // Without a running game LocalPlayer gives the null tag. The validity tests have already ruled
    // that tag out, so the last comparison cannot drop a real country's heading.
    if (!switched.IsValid() || !switched.GetCountry().IsValid() || switched.GetCountry() == LocalPlayer())
        return std::string();
    return "(" + switched.GetCountry().GetName() + "): ";
}

std::string CContextEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                               int counter) const
{
    const std::string indent = EffectIndent(depth);
    // The heading takes the unswitched scope because GetDescription makes the switch itself.
    std::string head = indent + GetDescription(scope, std::move(merged), counter);
    const CEventScope switched = scope.SwitchScope(m_Target);
    const std::string body = DescribeChildren(switched, depth + 1, indent, counter, true);
    if (body.empty())
        return std::string();
    if (body.find('\n') == std::string::npos)
        head += "\n";
    return head + body;
}

void CContextEffect::Execute(CEventScope& scope, int) const
{
    CEventScope switched = scope.SwitchScope(m_Target);
    if (switched.IsValid())
        ExecuteChildren(switched, 0);
}
