#include "country/lend_lease_route.h"

#include "country/country.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <vector>

namespace
{
const CContinent* LendLeaseCapitalContinent(const CCountry& country)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* capital = map != nullptr ? map->GetProvince(country.GetCapital()) : nullptr;
    return capital != nullptr ? capital->GetContinent() : nullptr;
}

bool AreLendLeaseNeighbours(const CCountry& receiver, const CCountry& giver)
{
    const int giverIndex = giver.GetTag().GetIndex();
    if (receiver.IsNeighbour(giverIndex))
        return true;
    const std::vector<CCountryTag>& neighbours = receiver.GetNeighbours();
    return std::any_of(neighbours.begin(), neighbours.end(),
                       [giverIndex](const CCountryTag& tag) { return tag.GetIndex() == giverIndex; });
}

// The answer with its text when the caller wants one.
ELendLeaseRoute LendLeaseRouteAnswer(ELendLeaseRoute route, std::string* text, const CLocalisedText& reason)
{
    if (text != nullptr)
        *text = reason.Format(GetCurrentTextFormat());
    return route;
}
} // namespace

ELendLeaseRoute GetLendLeaseRouteType(const CCountry& giver, const CCountry& receiver, ELendLeaseWording wording,
                                      std::string* text)
{
    const bool request = wording == ELendLeaseWording::REQUEST;
    if (giver.IsGovernmentInExile() || receiver.IsGovernmentInExile())
    {
        CLocalisedText reason("ACT_LENDLEASE_ANY_GOI");
        if (text != nullptr)
        {
            reason.SetParameter("ACTOR", receiver.GetName());
            reason.SetParameter("RECIPIENT", giver.GetName());
        }
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text, reason);
    }
    const CFixedPoint limit = CDefines::GetInstance().Get(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT);
    if (giver.GetNeutrality() > limit)
    {
        CLocalisedText reason(request ? "ACT_LENDLEASE_NEUTRALITY" : "ACT_LENDLEASE_OUR_NEUTRALITY");
        if (text != nullptr)
        {
            reason.SetParameter("LIMIT", FixedToStringTrimmed(limit.GetRaw()));
            reason.SetParameter("VAL", FixedToStringTrimmed(giver.GetNeutrality().GetRaw()));
        }
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text, reason);
    }
    if (!receiver.IsAtWar())
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text,
                                    CLocalisedText(request ? "ACT_LENDLEASE_ONLY_AT_WAR"
                                                           : "ACT_LENDLEASE_THEM_ONLY_AT_WAR"));
    if (receiver.IsAtWarWith(giver.GetTag(), nullptr))
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text, CLocalisedText("WEWAR"));
    if (AreLendLeaseNeighbours(receiver, giver))
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NEIGHBOURS, text,
                                    CLocalisedText("LEND_LEASE_ALLOWED_NEIGHBOUR"));
    const CContinent* giverContinent = LendLeaseCapitalContinent(giver);
    const CContinent* receiverContinent = LendLeaseCapitalContinent(receiver);
    if (giverContinent != nullptr && receiverContinent != nullptr &&
        giverContinent->GetName() == receiverContinent->GetName())
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_OVERLAND, text, CLocalisedText("LEND_LEASE_ALLOWED_TELEPORT"));
    if (!giver.GetNavalBases().empty() && !receiver.GetNavalBases().empty())
    {
        CLocalisedText reason("LEND_LEASE_ALLOWED_CONVOY");
        if (text != nullptr)
            reason.SetParameter("COUNTRY", receiver.GetName());
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_CONVOY, text, reason);
    }
    return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text, CLocalisedText("LEND_LEASE_NOT_ALLOWED"));
}
