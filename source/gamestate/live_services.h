#pragma once
// The answers the live game state gives to the objects that ask it through
// their own narrow interfaces: countries (human, local player, reading a
// save) and units (game running, scenario, a country's war, officers,
// manpower and names in use, a province's weather) and scope switches
// (capitals, overlords, allies, neighbours, owned provinces, units holding
// sub-units).

class CScopeWorld;

// Installs them once; they consult the live game state at every question
// and give the defaults while there is none.
void InstallLiveServices();
// The scope switches' answers, read from the countries and units themselves.
const CScopeWorld& GetLiveScopeWorld();
