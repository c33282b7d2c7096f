#pragma once
// The set flags of a flag set in the state hash: each name, lowered, in the
// order the set is saved. Cleared flags, which a save drops, stay out.

class CFlags;
class CStateHash;

void HashSetFlags(CStateHash& hash, const CFlags& flags);
