#pragma once
// The keywords of the condition table, in its order: the keys that a
// condition block reads as a condition of the game rather than as a named
// object.

#include <vector>

std::vector<int> GetConditionKeywordTokens();
