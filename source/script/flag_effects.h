#pragma once
// The flag effects: set or clear a named flag of the scope's country, of the
// scope's province or of the whole game. Clearing only marks a flag as not
// set; a flag never set stays missing. They describe nothing. The province
// forms do nothing in a scope without a province of the map.

#include "script/effect_values.h"

class CFlags;

// The flag set one effect acts on; null where the scope has none.
class CFlagSetEffect : public CFlagEffect
{
public:
    void Execute(CEventScope& scope, int option) const override;

protected:
    // Set (true) or clear (false).
    explicit CFlagSetEffect(bool set) : m_Set(set) {}
    virtual CFlags* FindFlags(const CEventScope& scope) const = 0;

private:
    bool m_Set;
};

class CCountryFlagEffect : public CFlagSetEffect
{
protected:
    using CFlagSetEffect::CFlagSetEffect;
    CFlags* FindFlags(const CEventScope& scope) const override;
};

class CProvinceFlagEffect : public CFlagSetEffect
{
protected:
    using CFlagSetEffect::CFlagSetEffect;
    CFlags* FindFlags(const CEventScope& scope) const override;
};

class CGlobalFlagEffect : public CFlagSetEffect
{
protected:
    using CFlagSetEffect::CFlagSetEffect;
    CFlags* FindFlags(const CEventScope& scope) const override;
};

class CSetCountryFlagEffect final : public CCountryFlagEffect
{
public:
    CSetCountryFlagEffect() : CCountryFlagEffect(true) {}
};

class CClrCountryFlagEffect final : public CCountryFlagEffect
{
public:
    CClrCountryFlagEffect() : CCountryFlagEffect(false) {}
};

class CSetProvinceFlagEffect final : public CProvinceFlagEffect
{
public:
    CSetProvinceFlagEffect() : CProvinceFlagEffect(true) {}
};

class CClrProvinceFlagEffect final : public CProvinceFlagEffect
{
public:
    CClrProvinceFlagEffect() : CProvinceFlagEffect(false) {}
};

class CSetGlobalFlagEffect final : public CGlobalFlagEffect
{
public:
    CSetGlobalFlagEffect() : CGlobalFlagEffect(true) {}
};

class CClrGlobalFlagEffect final : public CGlobalFlagEffect
{
public:
    CClrGlobalFlagEffect() : CGlobalFlagEffect(false) {}
};
