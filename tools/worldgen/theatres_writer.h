#pragma once
// The theatre screen's interface: interface/country_theatres.gui holds the
// screen's window "country_theatres" (the country screens' frame, the lists
// of own and allied theatres and the panel "selected_theatre" of the chosen
// one with its stances, needs, forces, objective, invasion plans, buttons
// and the list of its fronts), its background "topcolor_theatres" and the
// two row types "theatre_entry" and "area_entry"; interface/country_theatres.gfx
// holds their sprites and the front pictures: one per continent, one named
// after a province and one after a region; and the texts they show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* THEATRES_GUI_PATH = "interface/country_theatres.gui";
inline constexpr const char* THEATRES_GFX_PATH = "interface/country_theatres.gfx";

// What names the front pictures: the continents' keys, one province id and
// one region key (none when empty or 0).
struct STheatrePictureNames
{
    std::vector<std::string> m_Continents;
    int m_Province = 0;
    std::string m_Region;
};

std::string BuildTheatresGui();
std::string BuildTheatresGfx(const STheatrePictureNames& pictures);
std::vector<SLocalisationRow> GetTheatresTextRows();
std::vector<SGeneratedFile> BuildTheatresFiles(const STheatrePictureNames& pictures);
