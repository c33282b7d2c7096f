#pragma once
// Triggered-only sample events and never-allowed sample decisions whose
// effects raise divisions, build and rename, split forces, load a unit file,
// remove brigades and form governments in exile, so that each world reads
// them; the unit file they load, and the texts of the effects, events and
// decisions. The decisions wait for a country flag no script sets, so a
// generated game never takes them.

#include "worldgen/country_writer.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

// The ids of the country event and of the province event.
inline constexpr int MILITARY_EFFECT_SAMPLE_COUNTRY_EVENT = 80141;
inline constexpr int MILITARY_EFFECT_SAMPLE_PROVINCE_EVENT = 80142;
// The unit file "load_oob" names, in the units folder of the history.
inline constexpr const char* MILITARY_EFFECT_SAMPLE_UNIT_FILE = "sample_reinforcements.txt";
inline constexpr const char* MILITARY_EFFECT_DECISION_FILE_PATH = "decisions/military_decisions.txt";

// The country whose forces the samples change: the first playable one
// with two provinces; null for none.
const SWorldCountry* ChooseMilitarySampleCountry(const std::vector<SWorldCountry>& countries);

// "events/military_effect_samples.txt".
SGeneratedFile BuildMilitaryEffectSampleEvents(const std::vector<SWorldCountry>& countries);
// One political and one diplomatic decision.
std::string BuildMilitaryEffectSampleDecisions(const std::vector<SWorldCountry>& countries);
// The names of those decisions, political first.
std::vector<std::string> GetMilitaryEffectSampleDecisionNames();
// "history/units/sample_reinforcements.txt": a division of two brigades in
// the sample country's first province.
SGeneratedFile BuildMilitaryEffectSampleUnitFile(const std::vector<SWorldCountry>& countries);
// The effects' tooltip texts and the texts of the events and decisions.
std::vector<SLocalisationRow> GetMilitaryEffectTextRows();
