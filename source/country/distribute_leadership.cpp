// The leadership settings.

#include "country/distribute_leadership.h"

#include "text/localised_text.h"

CIdleLeadershipSetting::CIdleLeadershipSetting(CCountry* country, const char* nameKey)
    : CDistributionSetting(country), m_NameKey(nameKey)
{
}

CFixedPoint64 CIdleLeadershipSetting::ApplyDaily(CFixedPoint64, bool)
{
    return CFixedPoint64();
}

std::string CIdleLeadershipSetting::GetName() const
{
    return GetLocalisedText(m_NameKey);
}
