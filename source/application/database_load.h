#pragma once
// The database load phase as far as its databases exist: the definition
// files of the common folder in the order in which later loaders find what
// earlier ones made (modifier keys before modifiers, ideologies before
// governments, laws before the countries). The map loads between the two
// halves.

// The modifier keys and rules, the ideologies, the technology folders and
// categories, the static and event modifiers, the minister types and
// government positions, the building types (with their completion
// categories) and the governments.
void LoadDatabasesBeforeMap();
// The unit types (their terrain adjusters name the map's terrains), the laws,
// the leader traits, the graphical cultures, the countries and their colours,
// the occupation policies, the strategic resources, the triggered modifiers,
// the casus belli types and the covert operations.
void LoadDatabasesAfterMap();
// Deletes what the two loads made, the countries first, then the rules and
// the modifier keys, so that a load can start over.
void UnloadDatabases();
