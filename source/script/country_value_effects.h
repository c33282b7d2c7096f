#pragma once
// The effects that add a number to a quantity of the scope's country: its
// war exhaustion, its manpower, and the research of one technology (made by
// the technology's name used as a key). A value written "this" or "from"
// reads 0.

#include "script/effect_values.h"

class CTechnology;

class CWarexhaustionEffect final : public CValueEffect
{
public:
    // "WAREXHAUSTION_EFFECT" with the value texts.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Adds the value; a result below 0 becomes 0.
    void Execute(CEventScope& scope, int option) const override;
};

class CManpowerEffect final : public CValueEffect
{
public:
    // "ADD_MANPOWER_EFFECT" or, below 0, "REMOVE_MANPOWER_EFFECT", with the
    // amount to one decimal (cut, not rounded).
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // Adds the value; a result below 0 becomes 0.
    void Execute(CEventScope& scope, int option) const override;
};

class CTechnologyInvestmentEffect final : public CIntEffect
{
public:
    explicit CTechnologyInvestmentEffect(const CTechnology& technology) : m_Technology(&technology) {}

    // "TECH_INVEST" with TECH, DIRECTION and VALUE (followed by a line break).
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // One day of research with the value as the technology's investment; a
    // whole level completes, never one past the maximum.
    void Execute(CEventScope& scope, int option) const override;

    const CTechnology& GetTechnology() const { return *m_Technology; }

private:
    const CTechnology* m_Technology;
};
