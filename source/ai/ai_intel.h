#pragma once
// A script's estimate of another country's military strength as our spies
// see it: our spy presence there gives a factor and an uncertainty, units
// that we see count exactly and the rest is guessed with an error that
// grows with the uncertainty. The estimate keeps copies of the two tags;
// its draws come from the running country's stream.

#include "persistence/country_tag.h"

class CMersenneTwister;

class CAIIntel
{
public:
    static constexpr float LOWEST_UNCERTAINTY = 0.2f;
    static constexpr float HIGHEST_UNCERTAINTY = 1.0f;
    // A unit in a province where our intelligence level is this or more is seen.
    static constexpr int SEEN_INTEL_LEVEL = 2;

    // Fixes the factor and the uncertainty from the game now.
    CAIIntel(const CCountryTag& ours, const CCountryTag& theirs);

    // Our effective spy level in their country, as a fraction of the highest.
    float GetFactor() const { return m_Factor; }
    float GetUncertaintyFactor() const { return m_Uncertainty; }
    // Their own spy level at home, as a fraction of the highest; read anew.
    float GetTheirFactor() const;
    // Fewer than one spy of ours in their country.
    bool HasNoIntel() const;
    // The strength of our units, in units.
    float CalculateOurMilitaryStrength() const;
    // Their strength as our spies see it, in units: draws one number per
    // unit of theirs and one for the error of the unseen part.
    float CalculateTheirPercievedMilitaryStrengh(CMersenneTwister& random) const;
    // The same with the running call's stream.
    float CalculateTheirPercievedMilitaryStrengh() const;

    const CCountryTag& GetOurTag() const { return m_Ours; }
    const CCountryTag& GetTheirTag() const { return m_Theirs; }

private:
    CCountryTag m_Ours;
    CCountryTag m_Theirs;
    float m_Factor = 0.0f;
    float m_Uncertainty = HIGHEST_UNCERTAINTY;
};
