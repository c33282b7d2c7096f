#pragma once
// The effects on the scope's province: "change_controller" and
// "secede_province" move it between countries, "create_revolt" raises rebels
// in it, and "revolt_risk", "change_manpower" and "leadership" change one of
// its stored values with an entry in its history. In a scope without a
// province of the map each does nothing and describes nothing.

#include "script/effect_values.h"

class CChangeControllerEffect final : public CCountryTargetEffect
{
public:
    // "CHANGE_CONTROLLER_EFFECT"; empty when the target controls the province.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

class CSecedeProvinceEffect final : public CDiplomaticEffect
{
public:
    // "SECEDE_PROVINCE"; empty without a receiving country or when it owns
    // the province already.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    // The receiving country: the root's country for "this", the scope's from
    // country for "from", for "REB" the province's defection target of the
    // scope's rebel faction (the null tag without one), else the tag read.
    CCountryTag GetReceiver(const CEventScope& scope, const CProvince& province) const;
};

class CCreateRevoltEffect final : public CIntEffect
{
public:
    // "CREATE_REVOLT" with WHERE and SIZE, whether or not a revolt can start.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

class CRevoltRiskEffect final : public CValueEffect
{
public:
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

class CChangeManpowerEffect final : public CValueEffect
{
public:
    // "PROV_MANPOWER" with VALUE (men), DIRECTION and WHERE.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};

class CLeadershipEffect final : public CValueEffect
{
public:
    // "PROV_LEADERSHIP" with VALUE (two decimals), DIRECTION and WHERE.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;
};
