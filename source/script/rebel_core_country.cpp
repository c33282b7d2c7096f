// The rebel faction's country for the core conditions.

#include "script/rebel_core_country.h"

#include "script/event_scope.h"

SRebelCoreCountry GetRebelCoreCountry(const CEventScope&)
{
    // The rebel factions are not built yet: no faction is found.
    return SRebelCoreCountry();
}
