#pragma once
// The answers that the machine running the computer makes to the open offers
// of a country: the computer's by score and draw, and the tutorial's, which
// accepts everything. Each answer is a clone of the offer with its answer set,
// carried by a command to post; the offer itself stays in the list until the
// answer runs.

#include "net/command.h"

#include <memory>
#include <vector>

class CCountry;
class CMersenneTwister;

// Every open offer scored by its GetAIAcceptance; above 30 one draw of the
// stream decides (AcceptsOffer). A trade offer that would be accepted after
// another was accepted in the same turn waits for a later turn.
std::vector<std::unique_ptr<CCommand>> MakeComputerAnswers(const CCountry& country, CMersenneTwister& random);
// Every open offer accepted.
std::vector<std::unique_ptr<CCommand>> MakeTutorialAcceptances(const CCountry& country);
