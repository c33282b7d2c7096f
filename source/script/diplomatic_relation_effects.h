#pragma once
// The effects that begin and end the standing ties between the scope's
// country and a target: guarantees, military access, non-aggression pacts,
// alliances left, a target taken out of a war, and a target made a vassal.
// They change the records of the running game directly; each describes
// itself with COUNTRY and TARGET_COUNTRY, or with the empty text where it
// would change nothing (the null country and the scope's own country among
// those cases).

#include "script/effect_values.h"

// The common form: whether the effect would change anything, and the change.
class CRelationChangeEffect : public CCountryTargetEffect
{
public:
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const final;
    void Execute(CEventScope& scope, int option) const final;

protected:
    // The text's key.
    virtual const char* GetKey() const = 0;
    // The pair is real and the effect would change it.
    virtual bool Applies(const CCountryTag& own, const CCountryTag& target) const = 0;
    virtual void Change(const CCountryTag& own, const CCountryTag& target) const = 0;
};

// guarantee = <tag|this|from>: the scope's country guarantees the target. A
// guarantee of the target for the scope's country gives way: the pair holds one.
class CGuaranteeEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "START_GUARANTEE_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};

// end_guarantee: ends the guarantee the scope's country gives the target.
class CEndGuaranteeEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "END_GUARANTEE_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};

// military_access: set in the scope's country's status towards the target only.
class CGrantMilitaryAccessEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "GRANT_MILITARY_ACCESS_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};

class CRevokeMilitaryAccessEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "REVOKE_MILITARY_ACCESS_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};

class CStartNonAggressionEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "START_NON_AGGRESSION_PACT_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};

class CEndNonAggressionEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "END_NON_AGGRESSION_PACT_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};

class CLeaveAllianceEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "LEAVE_ALLIANCE_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};

// end_war: the target and those of its vassals that fight leave the pair's
// war, without history entries; the scope's country stays in it.
class CEndWarEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "END_WAR_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};

// create_vassal: the target, owning land and not yet a vassal of the scope's
// country, becomes one.
class CCreateVassalEffect final : public CRelationChangeEffect
{
protected:
    const char* GetKey() const override { return "CREATE_VASSAL_EFFECT"; }
    bool Applies(const CCountryTag& own, const CCountryTag& target) const override;
    void Change(const CCountryTag& own, const CCountryTag& target) const override;
};
