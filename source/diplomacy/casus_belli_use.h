#pragma once
// Using and losing casus belli: whether a country may use a type against
// another, and the loss of a held casus belli with its message.

class CCasusBelli;
class CCountryTag;
class CDiplomacyStatus;

// Whether the actor may use the type at the index against the target; status
// is the actor's status towards the target. A type without "always" needs a
// held casus belli of its index; then its validity condition decides, tested
// with the target as country under a root whose country is the actor.
bool CanUseCasusBelli(int typeIndex, const CDiplomacyStatus& status, const CCountryTag& actor,
                      const CCountryTag& target);
// Whether some type but the null type is usable.
bool CanUseAnyCasusBelli(const CDiplomacyStatus& status, const CCountryTag& actor, const CCountryTag& target);
// The "always" flag of the type at the index (the first type outside the database).
bool IsAlwaysCasusBelliType(int typeIndex);
// Takes the casus belli out of the holder's status towards the target; with
// notify, the holding player hears of it while a game runs and the target
// still exists. The relation stays in the container: its caller ends it.
void LoseCasusBelli(CCasusBelli& casusBelli, CDiplomacyStatus& status, bool notify);
// A casus belli of the holder against the target from today, never lapsing;
// nothing for the target's own country.
void AddCasusBelliFor(const CCountryTag& target, const CCountryTag& holder);
