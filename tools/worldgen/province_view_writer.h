#pragma once
// The province window's interface, which interface/province_view.gui
// holds: the window "province_view" with its sub-windows "underground" and
// "cov_ops", the staged setup's stand-alone button "cgm_underground_build",
// and the rows: the building row "building_member" (the building's button
// and ten level pips of three frames: built, damaged, under construction),
// the adjacency row "adj_member", the allied co-operation row
// "allied_coop_item", the covert operation row "cov_ops_mission_entry" and
// the flag row "prov_claims_entry"; interface/province_view.gfx with their
// sprites (a button picture per building type, the five kinds of
// adjacency, a picture per terrain, a small icon per strategic resource,
// the weather's, wind's and underground's framed icons); the pictures of a
// few provinces; and the texts the window shows.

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
// The pictures of the provinces that have one of their own, and which.
std::string GetProvincePicturePath(int provinceId);
std::vector<int> GetPicturedProvinces();
// The .gui and .gfx files and their pictures.
std::vector<SGeneratedFile> BuildProvinceViewFiles();
