#pragma once
// The four leadership settings: officers, diplomacy, espionage and research.
// Officers, diplomacy and espionage buy nothing until the spies and the
// officer corps take their leadership; research has its own file pair.

#include "country/distribution_setting.h"

// The leadership settings whose day does nothing yet.
class CIdleLeadershipSetting : public CDistributionSetting
{
public:
    CIdleLeadershipSetting(CCountry* country, const char* nameKey);
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    std::string GetName() const override;

private:
    const char* m_NameKey;
};

class CDistributeNCO : public CIdleLeadershipSetting
{
public:
    explicit CDistributeNCO(CCountry* country) : CIdleLeadershipSetting(country, "DISTRIBUTE_NCO") {}
    std::string GetNeedText() const override { return std::string(); }
    std::string GetColorCode(CFixedPoint64) const override { return std::string(); }
};

class CDistributeDiplomacy : public CIdleLeadershipSetting
{
public:
    explicit CDistributeDiplomacy(CCountry* country) : CIdleLeadershipSetting(country, "DISTRIBUTE_DIPLOMACY") {}
};

class CDistributeEspionage : public CIdleLeadershipSetting
{
public:
    explicit CDistributeEspionage(CCountry* country) : CIdleLeadershipSetting(country, "DISTRIBUTE_ESPIONAGE") {}
    std::string GetNeedText() const override { return std::string(); }
    std::string GetColorCode(CFixedPoint64) const override { return std::string(); }
};
