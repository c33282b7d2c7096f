#pragma once
// What the military agent's province scores and power counts share: the
// road value, the capital and theatre marks, and the hostility test; the
// land neighbours come from the agents' one walk (ai_unit_ground.h).

#include "ai/ai_unit_ground.h"

#include <cstdint>

class CCountry;
class CCountryTag;
class CTheatre;
class CUnit;

// Provinces whose road value is below this are worth nothing to the agents.
constexpr int ROAD_FLOOR = 200;

// The province's effective infrastructure, in thousandths.
int GetRoadValue(const CProvince& province);
// The province carries the theatre's mark (a theatre's own provinces, not
// the enemy provinces of its fronts).
bool IsTheatreProvince(const CTheatre& theatre, const CProvince& province);
// The acting capital of its controller.
bool IsCapitalProvince(const CProvince& province);
// The holder is another country at war with the country, either side is the
// rebels, or an undeclared war between them covers the place.
bool IsHostileHolder(const CCountry& country, const CCountryTag& holder, const CProvince* where);

// The transport weight of the unit's sub-units, in thousandths, untruncated.
std::int64_t GetRawTransportWeight(const CUnit& unit);

