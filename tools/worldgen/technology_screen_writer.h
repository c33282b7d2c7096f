#pragma once
// The technology screen's interface: interface/country_technology.gui holds
// the screen's window "country_technology" (the country screens' frame, one
// tab "techtree_<folder>" and one backdrop "bg_tech_<folder>" per folder,
// the tree and category panels, the details panel "tech_details", the
// research queue and the two leadership labels), its background
// "topcolor_technology", the slider window "country_leadership_sliders",
// the rows ("tech_slider", "tech_entry", "tech_category_entry",
// "tech_category_skill_entry", "current_research_entry", "detail_entry")
// and the positions of the sliders, of every category and of every
// technology; interface/country_technology.gfx holds their sprites, the
// category icons and the picture shown for a technology without one; a few
// technologies get a picture of their own; and the texts the screen shows.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* TECHNOLOGY_SCREEN_GUI_PATH = "interface/country_technology.gui";
inline constexpr const char* TECHNOLOGY_SCREEN_GFX_PATH = "interface/country_technology.gfx";
// A technology's picture: this prefix, the technology's key, ".tga".
inline constexpr const char* TECHNOLOGY_PICTURE_PREFIX = "gfx/pictures/tech/";
inline constexpr int TECHNOLOGY_SKILL_FRAMES = 20;

std::string BuildTechnologyScreenGui();
std::string BuildTechnologyScreenGfx();
// The technologies that have a picture: the first of each folder.
std::vector<std::string> GetPicturedTechnologies();
std::vector<SLocalisationRow> GetTechnologyScreenTextRows();
std::vector<SGeneratedFile> BuildTechnologyScreenFiles();
