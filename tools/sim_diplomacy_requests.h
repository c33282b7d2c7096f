#pragma once
// The requests a player sends from the diplomacy screen, made without a
// screen as its dialogs make them: a trade of a day's metal, one unit lent,
// a licence of one run and a declaration of war with a goal (or, where no
// declaration may be made, a goal added to a running war), each towards the
// first country that would take it from this machine.

#include <memory>
#include <string>
#include <vector>

class CCommand;
class CCountryTag;

struct SDiplomacyRequest
{
    std::unique_ptr<CCommand> m_Command;
    // "KIND to TAG", as the run prints it.
    std::string m_Told;
};

// The requests of the actor's player on the machine, those that pass as the
// host would test them; a kind with no country to take it is left out.
std::vector<SDiplomacyRequest> MakeDiplomacyRequests(const CCountryTag& actor, int machineId);
