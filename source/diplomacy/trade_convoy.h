#pragma once
// The sea side of a trade agreement: whether two countries need a convoy to
// trade, the two ports a convoy of the paying country would sail between,
// and the convoy an agreed trade receives.

#include "persistence/id.h"

class CConvoy;
class CCountry;
class CCountryTag;
class CTradeRoute;

// False for neighbours and for two countries whose acting capitals lie on one
// continent or in neighbouring owner-area groups; true otherwise, also when
// either acting capital lies in no owner-area group.
bool NeedConvoyToTradeWith(const CCountry& country, const CCountryTag& other);

// The carrying country's home port and the other country's far port of a
// route, both owned, with a port and a naval base.
struct STradePorts
{
    int m_Home = 0;
    int m_Far = 0;
};
// The ports of the carrying country (GetConvoyResponsible) and the other
// side; false when either is missing or unfit.
bool FindTradePorts(const CTradeRoute& route, STradePorts& ports);

// Gives the agreed route a convoy of its carrying country when the ports
// serve, under an identity drawn from the game's convoy counter; without
// usable ports, or while convoys cannot be made, the trade stands without.
void MakeTradeConvoy(CTradeRoute& route);

// The carrier's new convoy from its home port to the far port under the
// identity (CCountry::CreateConvoy); null when either port is no province.
CConvoy* CreateConvoyForTrade(CCountry& carrier, int homePort, int farPort, const CID& id);
