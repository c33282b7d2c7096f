// The distribution settings' common part.

#include "country/distribution_setting.h"

CDistributionSetting::CDistributionSetting(CCountry* country)
    : m_Share(1), m_Factor(1), m_Country(country)
{
}

CDistributionSetting::~CDistributionSetting() = default;

void CDistributionSetting::SetShare(CFixedPoint64 share)
{
    if (share == m_Share)
        return;
    m_Share = share;
    OnShareChanged();
}

void CDistributionSetting::OnShareChanged()
{
}
