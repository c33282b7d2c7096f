#pragma once
// A scope-switch block: its key names a scope (a country tag, a province id
// or a scope word such as "owner", "from" or "capital_scope"), and its
// children run and describe themselves there.

#include "script/effect.h"
#include "script/event_scope.h"

class CContextEffect : public CEffect
{
public:
    explicit CContextEffect(const CToken& key) : m_Target(key) {}

    // "(" + the country's name + "): " when the switch finds a country other
    // than the local player's; else empty.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The heading, then the children one level deeper in the switched scope
    // (switched or not); empty when the children say nothing.
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
    // The children with option 0 in the switched scope; nothing when the
    // switch finds no scope.
    void Execute(CEventScope& scope, int option) const override;

    const CScopeTarget& GetTarget() const { return m_Target; }

private:
    CScopeTarget m_Target;
};
