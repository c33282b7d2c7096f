#pragma once
// The effect leaves that act between two countries, made by keyword for the
// effect factory: casus belli, relations, alliances, fog, guarantees, access,
// pacts, wars, vassals, annexation, releases, elections and leaders.

#include <memory>

class CEffect;

// The leaf of the keyword token; null for a keyword of another family.
std::unique_ptr<CEffect> MakeDiplomaticEffect(int keywordToken);
