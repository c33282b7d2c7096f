// The rebel side of the core, secession and revolt effects: the scope's
// rebel faction and the revolts the effects start. Rebel factions and types
// come with the rebels; until then no faction is found and no revolt starts.

#include "script/core_effects.h"

#include "script/event_scope.h"

CCountryTag GetRebelCoreTag(const CEventScope&, const CCountryTag& rebels)
{
    return rebels;
}

CCountryTag GetRebelSecessionTag(const CEventScope&)
{
    return CCountryTag();
}

void StartEffectRevolt(CProvince&, std::int32_t)
{
}
