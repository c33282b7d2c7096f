#pragma once
// The registry of command classes: one prototype of each, filed under its
// type token, so that a command read from a stream or a message is re-made
// from its token. The program registers them once at start.

#include <vector>

// The type tokens of every command class, in registration order.
const std::vector<int>& GetCommandTypeTokens();
// Registers a prototype of each class that exists, in the order above;
// answers how many prototypes the table then holds. A token registered
// already keeps its prototype, so calling it again changes nothing.
int RegisterCommandPrototypes();
// The tokens of the order whose classes are not built, in order.
std::vector<int> GetMissingCommandTypeTokens();
