#pragma once
// The questions the computer opponent's seaborne planning asks of owner
// areas and landing provinces: may the area be a target at all, is it one
// the country's own planning aims at, where else to land when the first
// landing province fails, and giving up on an area. They read the world;
// only the abandon writes, and only the AI's own rejected areas.

class CCountry;
class COrvAI;
class COwnerArea;
class CProvince;

// Whether the area may become the target of a seaborne operation of the
// AI's country: always for its own area; a junior faction member needs
// industry (under full AI control) and transports; a major enemy's capital
// area needs assault ships, or another country at war with its holder on
// its borders, before an "allies" country goes for it.
bool IsValidAreaTarget(const COrvAI& ai, const COwnerArea& area);

// Whether the area is one the country's planning aims at, so that units
// there or heading there are left alone: an area of a war partner that an
// allied objective lies in or borders while at war, or that borders a large
// enemy area in a war a computer leads. Sets marked on the allied-objective
// answers; with anyPartner the large-enemy test is left out.
bool IsTargetArea(const CCountry& country, const COwnerArea& area, bool& marked, bool anyPartner);

// The coastal province of an enemy area next to the province's own area
// nearest to it by sea, 34 farther for each hostile regiment in it; null
// when there is none.
CProvince* ChooseOtherLandingProvince(const COrvAI& ai, const CProvince& province);

// The area joins the AI's rejected areas, once.
void AbandonLandingArea(COrvAI& ai, COwnerArea& area);
