#pragma once
// The events of the sample world: country and province events by theme in
// the events folder, the chains of triggered-only events that effects and
// on-actions fire, one file per sample scenario, the sample mod's own events,
// the on-action lists, and the texts of all of them.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"
#include "worldgen/world_map.h"

#include <string>
#include <vector>

// The events file a sample scenario of the year names, below "events/".
std::string GetScenarioEventFileName(int year);

// The event files of a world of the size: about 15 (tiny), 150 (default) or
// 600 (large) events with unique ids, spread over the theme files and the
// scenario files of the years given. Their conditions and effects use only
// keywords that the game carries out, so that nothing logs in play.
std::vector<SGeneratedFile> BuildEventFiles(EWorldSize size, const std::vector<int>& scenarioYears);
// "common/on_actions.txt": a list for every moment the game names, of the
// chain file's triggered-only events.
std::string BuildOnActions();
// The sample mod's events, below the mod's folder ("events/<name>").
SGeneratedFile BuildModEventFile(const std::string& modFolder);

// The titles, descriptions and option names of every event above, filled
// with the scope's parameters, and the minister entry of event messages.
std::vector<SLocalisationRow> GetEventTextRows(EWorldSize size, const std::vector<int>& scenarioYears);
