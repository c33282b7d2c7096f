#pragma once
// Triggered-only sample events whose options carry the effects between two
// countries (casus belli, relations, alliances, fog, guarantees, access,
// pacts, wars, vassals, annexation, releases, elections and leaders) with
// every form of their values, so that each world reads them; and the texts
// of those effects and events. The events sit behind a country flag that no
// script sets, so a generated game keeps its countries and peace.

#include "worldgen/country_writer.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"
#include "worldgen/world_map.h"

#include <vector>

// "events/diplomatic_effect_samples.txt", for the countries and regions of the world.
SGeneratedFile BuildDiplomaticEffectSampleEvents(const SWorldMap& map, const std::vector<SWorldCountry>& countries);
// The effects' tooltip texts and the sample events' texts.
std::vector<SLocalisationRow> GetDiplomaticEffectTextRows();
