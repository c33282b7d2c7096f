#pragma once
// The theatre screen's build buttons: the force build step run against the
// player's country, each step with a generator of its own seeded from this
// machine's clock (never the game's), its orders posted through the shell's
// session as CConstructUnitCommand for units under the theatre's
// headquarters, built at the acting capital.

#include "screens/theatres/force_build_step.h"

#include <cstdint>
#include <vector>

class CCountry;
class CID;
class CInGameIdler;
class CUnit;

namespace theatres
{
// Every sub-unit type of the database, in its order.
std::vector<SForceType> GetForceTypes();
// A fresh generator per step, seeded from the high-resolution clock mixed
// with a count of the steps drawn.
CForceBuildStep::TDrawSource MakeLocalDraws();
// The player's country can place orders: it has an acting capital.
bool CanOrderUnits(const CCountry* country);
// The player's manpower in thousandths; 0 without a country.
std::int64_t GetManpowerBudget(const CInGameIdler& shell);
// Steps over the needs until one stops; nothing without the theatre, its
// headquarters, the player's country or its acting capital. The number of
// steps that ordered.
int BuildFromNeeds(CInGameIdler& shell, const CID& theatre, std::vector<int>& needs, std::int64_t& budget,
                   const CForceBuildStep::TDrawSource& draws);
// The same for units under the headquarters.
int BuildForHeadquarters(CInGameIdler& shell, const CUnit& headquarters, std::vector<int>& needs,
                         std::int64_t& budget, const CForceBuildStep::TDrawSource& draws);
// A fresh generator per step, seeded from the identity mixed with a count
// of the steps drawn: never the game's generators.
CForceBuildStep::TDrawSource MakeSeededDraws(std::uint32_t seed);
} // namespace theatres
