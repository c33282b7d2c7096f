#pragma once
// The screens' theatre button (the production screen's and the order of
// battle's): the country's computer opponent attaches the units whose chain
// of command leaves their theatre to the theatre's headquarters.

class CCurrentGameState;

namespace theatre_forces
{
// Runs the country's AI in a call context of its own, with a stream and an
// outbox of its own: the button draws nothing from the game's streams and
// changes the game only through the commands it posts. Nothing for a
// country without an AI.
void AttachToHeadquarters(const CCurrentGameState& state, int countryIndex);
} // namespace theatre_forces
