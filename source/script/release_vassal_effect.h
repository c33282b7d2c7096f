#pragma once
// release_vassal = <tag|this|from|random>: the scope's country releases a
// country it may make its puppet: the released country receives those of
// its cores the overlord owns and controls (the overlord's capital kept),
// becomes its vassal, takes over its alignment, faction, government and
// ministers, and grows much closer to it. "random" (and a tag no country
// has) draws among the possible puppets; "REB" lets the scope's rebel
// faction win its independence instead.

#include "persistence/country_tag.h"
#include "script/effect.h"

class CRebelFaction;

class CReleaseVassalEffect final : public CEffect
{
public:
    // The relation gain between the overlord and the released country.
    static constexpr int RELATION_GAIN_RAW = 500000;

    void ReadValue(CToken token) override;
    // "RELEASE_VASSAL_EFFECT" with TARGET; empty without a country. The
    // random form draws on a copy of the scope, so that describing leaves
    // the draws of the run that follows as they were.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    void Execute(CEventScope& scope, int option) const override;

    // The country to release; the random form advances the scope's random state.
    CCountryTag GetTargetCountry(const CEventScope& scope) const;

    const CCountryTag& GetTag() const { return m_Target; }
    bool IsRandom() const { return m_Random; }

private:
    void Release(const CCountryTag& overlord, const CCountryTag& target) const;

    CCountryTag m_Target;
    bool m_Random = false;
};
