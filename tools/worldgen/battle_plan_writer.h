#pragma once
// The battle plans' data of the sample world: the drawing tools' settings
// (battleplans/bp_settings.txt: colours, one of them white, arrow, border
// and icon options naming types of interface/markers.gfx), the four tool
// icons with a frame per option (interface/battleplans.gfx), and one or two
// historical plan files per playable country.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* BATTLE_PLAN_SETTINGS_PATH = "battleplans/bp_settings.txt";
inline constexpr const char* BATTLE_PLAN_GFX_PATH = "interface/battleplans.gfx";
inline constexpr const char* BATTLE_PLAN_HISTORICAL_FOLDER = "battleplans/historical/";

struct SBattlePlanToolData
{
    const char* m_Key;   // tool_color, tool_arrow, ...
    const char* m_Icon;  // its sprite
    std::vector<std::string> m_Options;  // the names (text keys)
    std::vector<std::string> m_Types;    // map-object types; empty for colours
};

// The four tools as the settings file names them.
const std::vector<SBattlePlanToolData>& GetBattlePlanTools();
std::string BuildBattlePlanSettings();
// The plans of a country: its first plan, and for every second country a
// second with a shared flag.
std::vector<SGeneratedFile> BuildHistoricalPlans(const std::vector<std::string>& playableTags);
std::vector<SGeneratedFile> BuildBattlePlanFiles(const std::vector<std::string>& playableTags);
// The texts of the option names.
std::vector<SLocalisationRow> GetBattlePlanTextRows();
