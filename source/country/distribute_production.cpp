// The production setting.

#include "country/distribute_production.h"

#include "country/country.h"
#include "text/localised_text.h"

using namespace distribution;

CFixedPoint64 CDistributeProduction::ApplyDaily(CFixedPoint64, bool)
{
    m_SpentToday = CFixedPoint64();
    CalculateNeed();
    return CFixedPoint64();
}

void CDistributeProduction::CalculateNeed()
{
    m_Need = CFixedPoint64();
}

std::string CDistributeProduction::GetTooltip(CFixedPoint64) const
{
    return std::string();
}

std::string CDistributeProduction::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_PRODUCTION");
}
