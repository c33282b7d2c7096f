#pragma once
// The effects that put a named static or event modifier on the scope's
// province or country for a number of days, and that take it away again
// before it runs out. The province forms do nothing and describe nothing in
// a scope without a province of the map.

#include "script/effect_values.h"

class CCountry;
class CProvince;

// { name = <modifier> duration = <days> }: a negative duration never ends.
class CAddProvinceModifierEffect final : public CAddModifierEffect
{
public:
    // "MODIFIER_ADDED" while the province does not hold the modifier.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Neither stacks nor renews a modifier the province holds.
    void Execute(CEventScope& scope, int option) const override;
};

class CAddCountryModifierEffect final : public CAddModifierEffect
{
public:
    // "MODIFIER_ADDED" while the country does not hold the modifier.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Neither stacks nor renews a modifier the country holds.
    void Execute(CEventScope& scope, int option) const override;
};

class CRemoveProvinceModifierEffect final : public CRemoveModifierEffect
{
public:
    // "MODIFIER_REMOVED" while the province holds the modifier.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Takes every entry of the modifier away.
    void Execute(CEventScope& scope, int option) const override;
};

class CRemoveCountryModifierEffect final : public CRemoveModifierEffect
{
public:
    // "MODIFIER_REMOVED" while the country holds the modifier.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Takes every entry of the modifier away.
    void Execute(CEventScope& scope, int option) const override;
};

// Whether the province holds a timed entry of the modifier.
bool HoldsTimedModifier(const CProvince& province, const CStaticModifier& modifier);
