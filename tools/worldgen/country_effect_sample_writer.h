#pragma once
// Triggered-only sample events whose options carry the effects on one
// country or province (war exhaustion, manpower, research, goods, politics,
// ministers, parties, flags and timed modifiers) with every form of their
// values, so that each world reads them; their texts and the texts of the
// effects' tooltips.

#include "worldgen/country_writer.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <vector>

// The ids of the country event and of the province event.
inline constexpr int COUNTRY_EFFECT_SAMPLE_COUNTRY_EVENT = 80131;
inline constexpr int COUNTRY_EFFECT_SAMPLE_PROVINCE_EVENT = 80132;

// "events/country_effect_samples.txt", for the countries of the world.
SGeneratedFile BuildCountryEffectSampleEvents(const std::vector<SWorldCountry>& countries);
// The titles, descriptions and option names of those events.
std::vector<SLocalisationRow> GetCountryEffectSampleTextRows();
// The tooltip texts of the effects on one country or province.
std::vector<SLocalisationRow> GetCountryEffectTextRows();
