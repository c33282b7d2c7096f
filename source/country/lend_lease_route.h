#pragma once
// Whether and how a giver's lend-lease reaches a receiver: not at all, by
// convoy, across a common border, or overland on one continent. The hourly
// upkeep asks without a text; the lend-lease actions show the reason.

#include <string>

class CCountry;

enum ELendLeaseRoute
{
    LEND_LEASE_ROUTE_NONE = 0,
    LEND_LEASE_ROUTE_CONVOY = 1,
    LEND_LEASE_ROUTE_NEIGHBOURS = 2,
    LEND_LEASE_ROUTE_OVERLAND = 3,
};

// The texts differ for the receiver asking and the giver offering.
enum class ELendLeaseWording
{
    REQUEST,
    OFFER,
};

// The first rule that applies decides: an exile on either side, a giver
// above the neutrality limit, a receiver at peace or at war with the giver
// refuse; neighbours, then capitals on one continent, then naval bases on
// both sides allow. The reason text goes to `text` when one is given.
ELendLeaseRoute GetLendLeaseRouteType(const CCountry& giver, const CCountry& receiver, ELendLeaseWording wording,
                                      std::string* text = nullptr);
