#pragma once
// The staged setup mode's data: its bar "cgm_window" in interface/cgm.gui
// (the stage icons "diplomacy", "technology" and "deployment" of three
// frames, "progress" of 101, "player_flag", the buttons "menupause",
// "continue" and "reset", the texts "progress_points" and "awaiting_text",
// the child windows "cgm_deploy_window" and "cgm_constructions_window")
// with its sprites, the network game's "cgm_deployment_mp_offset", the
// templates of the "standard" folder, the settings file and the mode's texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* STAGED_SETUP_GUI_PATH = "interface/cgm.gui";
inline constexpr const char* STAGED_SETUP_GFX_PATH = "interface/cgm.gfx";
inline constexpr const char* STAGED_SETUP_TEMPLATES_PATH = "cgm/standard/templates.txt";
inline constexpr const char* STAGED_SETUP_SETTINGS_PATH = "cgm/cgm_settings.txt";
// The folder the staged-setup bookmark names.
inline constexpr const char* STAGED_SETUP_FOLDER = "standard";

std::string BuildStagedSetupGui();
std::string BuildStagedSetupGfx();
// "template_default" and "template_GER", each with all three blocks and two
// technology minimums.
std::string BuildStagedSetupTemplates();
std::string BuildStagedSetupSettings();
std::vector<SLocalisationRow> GetStagedSetupTextRows();
std::vector<SGeneratedFile> BuildStagedSetupFiles();
