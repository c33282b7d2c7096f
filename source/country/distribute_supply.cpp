// The supply setting.

#include "country/distribute_supply.h"

#include "country/country.h"
#include "text/localised_text.h"

using namespace distribution;

CFixedPoint64 CDistributeSupply::ApplyDaily(CFixedPoint64, bool)
{
    return CFixedPoint64();
}

CFixedPoint64 CDistributeSupply::GetNeeded() const
{
    return CFixedPoint64();
}

CFixedPoint64 CDistributeSupply::GetSuppliesFromIC(CFixedPoint64, CFixedPoint64) const
{
    return CFixedPoint64();
}

std::string CDistributeSupply::GetTooltip(CFixedPoint64) const
{
    return std::string();
}

std::string CDistributeSupply::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_SUPPLY");
}
