/*
 * Runs a fixed chain of tests and returns at the first that settles the matter, so their order is
 * part of the rule. Refusals come first, then the allowed routes, and running off the end of the
 * chain refuses again. Every outcome leaves through LendLeaseRouteAnswer, which pairs the route
 * with a text key and fills the caller's string only when there is one. Nothing is stored between
 * calls.
 */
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
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{
// Null when there is no map, no capital province or no continent for it; the caller then passes
// over the overland route.
const CContinent* LendLeaseCapitalContinent(const CCountry& country)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* capital = map != nullptr ? map->GetProvince(country.GetCapital()) : nullptr;
    return capital != nullptr ? capital->GetContinent() : nullptr;
}

// Asks the receiver twice: its own neighbour test by index, then its list of neighbour tags, and
// either is enough. The giver's side is not read.
bool AreLendLeaseNeighbours(const CCountry& receiver, const CCountry& giver)
{
    const int giverIndex = giver.GetTag().GetIndex();
    if (receiver.IsNeighbour(giverIndex))
        return true;
    const std::vector<CCountryTag>& neighbours = receiver.GetNeighbours();
    return std::any_of(neighbours.begin(), neighbours.end(),
                       [giverIndex](const CCountryTag& tag) { return tag.GetIndex() == giverIndex; });
}

// The answer, with the key's text when the caller wants one; the texts
// are looked up only then, as the hourly upkeep asks for none.
ELendLeaseRoute LendLeaseRouteAnswer(ELendLeaseRoute route, std::string* text, const char* key,
                                     std::initializer_list<std::pair<const char*, std::string>> parameters = {})
{
    // The parameters are already built when this test runs, which is why callers pass empty
    // strings for country names when no text is wanted.
    if (text == nullptr)
        return route;
    CLocalisedText reason(key);
    for (const auto& [name, value] : parameters)
        reason.SetParameter(name, value);
    *text = reason.Format(GetCurrentTextFormat());
    return route;
}
} // namespace

ELendLeaseRoute GetLendLeaseRouteType(const CCountry& giver, const CCountry& receiver, ELendLeaseWording wording,
                                      std::string* text)
{
    const bool request = wording == ELendLeaseWording::REQUEST;
    if (giver.IsGovernmentInExile() || receiver.IsGovernmentInExile())
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text, "ACT_LENDLEASE_ANY_GOI",
                                    {{"ACTOR", text != nullptr ? receiver.GetName() : std::string()},
                                     {"RECIPIENT", text != nullptr ? giver.GetName() : std::string()}});
    const CFixedPoint limit = CDefines::GetInstance().Get(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT);
    // Strictly above: a giver exactly at the limit passes on to the next test.
    if (giver.GetNeutrality() > limit)
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text,
                                    request ? "ACT_LENDLEASE_NEUTRALITY" : "ACT_LENDLEASE_OUR_NEUTRALITY",
                                    {{"LIMIT", FixedToStringTrimmed(limit.GetRaw())},
                                     {"VAL", FixedToStringTrimmed(giver.GetNeutrality().GetRaw())}});
    if (!receiver.IsAtWar())
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text,
                                    request ? "ACT_LENDLEASE_ONLY_AT_WAR" : "ACT_LENDLEASE_THEM_ONLY_AT_WAR");
    if (receiver.IsAtWarWith(giver.GetTag(), nullptr))
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text, "WEWAR");
    // Has to come after the war tests, or two enemies with a common border would be given a route.
    if (AreLendLeaseNeighbours(receiver, giver))
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NEIGHBOURS, text, "LEND_LEASE_ALLOWED_NEIGHBOUR");
    const CContinent* giverContinent = LendLeaseCapitalContinent(giver);
    const CContinent* receiverContinent = LendLeaseCapitalContinent(receiver);
    // Continents are compared by name, not by pointer. An unknown one on either side falls through
    // to the naval bases.
    if (giverContinent != nullptr && receiverContinent != nullptr &&
        giverContinent->GetName() == receiverContinent->GetName())
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_OVERLAND, text, "LEND_LEASE_ALLOWED_TELEPORT");
    // One base on each side is enough; no path between them is checked.
    if (!giver.GetNavalBases().empty() && !receiver.GetNavalBases().empty())
        return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_CONVOY, text, "LEND_LEASE_ALLOWED_CONVOY",
                                    {{"COUNTRY", text != nullptr ? receiver.GetName() : std::string()}});
    return LendLeaseRouteAnswer(LEND_LEASE_ROUTE_NONE, text, "LEND_LEASE_NOT_ALLOWED");
}
