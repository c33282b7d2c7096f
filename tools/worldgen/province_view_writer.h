#pragma once
// The province window's rows, which interface/province_view.gui holds: the
// building row "building_member" (the building's button and ten level pips
// of three frames: built, damaged, under construction), the adjacency row
// "adj_member", the allied co-operation row "allied_coop_item", the covert
// operation row "cov_ops_mission_entry" and the flag row
// "prov_claims_entry"; interface/province_view.gfx with their sprites (a
// button picture per building type, the five kinds of adjacency); and the
// texts the rows show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* PROVINCE_VIEW_GUI_PATH = "interface/province_view.gui";
inline constexpr const char* PROVINCE_VIEW_GFX_PATH = "interface/province_view.gfx";
// The pips a building row has room for, and their frames.
inline constexpr int PROVINCE_VIEW_PIP_COUNT = 10;
inline constexpr int PROVINCE_VIEW_PIP_FRAMES = 3;

std::string BuildProvinceViewGui();
std::string BuildProvinceViewGfx();
std::vector<SLocalisationRow> GetProvinceViewTextRows();
// The .gui and .gfx files and their pictures.
std::vector<SGeneratedFile> BuildProvinceViewFiles();
