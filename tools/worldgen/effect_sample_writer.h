#pragma once
// Triggered-only sample events whose options carry the province, force and
// intelligence effects with every form of their values, so that each world
// reads them; and their texts.

#include "worldgen/country_writer.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <vector>

// "events/effect_samples.txt", for the countries of the world.
SGeneratedFile BuildEffectSampleEvents(const std::vector<SWorldCountry>& countries);
std::vector<SLocalisationRow> GetEffectSampleTextRows();
