#pragma once
// The hour's count of the victory points a country holds: a province's
// points go to its controller and to the controller's faction.

class CCountry;

void AddHeldVictoryPoints(CCountry& holder, int points);
