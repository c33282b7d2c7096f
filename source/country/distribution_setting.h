#pragma once
// The sliders of the production and technology screens: each setting holds
// its share of a daily budget (the IC of the day for the six production
// settings, the leadership for the four leadership settings). The country
// makes the ten, saves their shares as two lists, and writes every share
// through SetShare.

#include "maths/fixed_point.h"

class CCountry;

// The settings in the order of the country's two vectors.
enum EProductionSlider : int
{
    PRODUCTION_SLIDER_LENDLEASE,
    PRODUCTION_SLIDER_CONSUMER_GOODS,
    PRODUCTION_SLIDER_PRODUCTION,
    PRODUCTION_SLIDER_SUPPLY,
    PRODUCTION_SLIDER_REINFORCEMENT,
    PRODUCTION_SLIDER_UPGRADE,
    PRODUCTION_SLIDER_COUNT
};

enum ELeadershipSlider : int
{
    LEADERSHIP_SLIDER_NCO,
    LEADERSHIP_SLIDER_DIPLOMACY,
    LEADERSHIP_SLIDER_ESPIONAGE,
    LEADERSHIP_SLIDER_RESEARCH,
    LEADERSHIP_SLIDER_COUNT
};

// The settings' own daily work, needs and texts derive from this base.
class CDistributionSetting
{
public:
    // Share and factor 1.0.
    explicit CDistributionSetting(CCountry* country);
    CDistributionSetting(const CDistributionSetting&) = delete;
    CDistributionSetting& operator=(const CDistributionSetting&) = delete;
    virtual ~CDistributionSetting();

    // Stores the share; only a different share runs OnShareChanged. Shares
    // are not normalised: a group may hand out more or less than its budget.
    void SetShare(CFixedPoint64 share);
    CFixedPoint64 GetShare() const { return m_Share; }
    // Every amount the setting receives is multiplied by it; not saved.
    CFixedPoint64 GetFactor() const { return m_Factor; }
    CCountry* GetCountry() const { return m_Country; }

protected:
    // The setting's work that follows a new share.
    virtual void OnShareChanged();

private:
    CFixedPoint64 m_Share;
    CFixedPoint64 m_Factor;
    CCountry* m_Country;
};
