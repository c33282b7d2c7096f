#pragma once
// The politics screen's interface: interface/country_politics.gui holds the
// screen's window "country_politics" (the country screens' frame, the
// government header, the popularity chart with its legend, the organisation
// chart with one "<ideology>_org" bar per ideology, the strategic-warfare
// tallies, the cabinet lists, the law and policy lists, the command buttons
// and the five choosers and lists that open over it), its background
// "topcolor_politics" and the rows of its lists; interface/country_politics.gfx
// holds their sprites, the pie and the bars; and the texts they show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* POLITICS_GUI_PATH = "interface/country_politics.gui";
inline constexpr const char* POLITICS_GFX_PATH = "interface/country_politics.gfx";

std::string BuildPoliticsGui();
std::string BuildPoliticsGfx();
std::vector<SLocalisationRow> GetPoliticsTextRows();
std::vector<SGeneratedFile> BuildPoliticsFiles();
