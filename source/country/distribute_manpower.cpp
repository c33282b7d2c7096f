// The reinforcement and upgrade settings.

#include "country/distribute_manpower.h"

#include "text/localised_text.h"

CFixedPoint64 CDistributeReinforcement::ApplyDaily(CFixedPoint64, bool)
{
    return CFixedPoint64();
}

std::string CDistributeReinforcement::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_REINFORCE");
}

CFixedPoint64 CDistributeUpgrade::ApplyDaily(CFixedPoint64, bool)
{
    return CFixedPoint64();
}

std::string CDistributeUpgrade::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_UPGRADE");
}
