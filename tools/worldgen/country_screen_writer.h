#pragma once
// The frames of the six country screens: interface/country_<screen>.gui for
// each, holding the screen's window type "country_<screen>" (the close
// button, the two automation arrows with the text box that names the
// choice, and the country skin behind them) and its background window type
// "topcolor_<screen>"; interface/country_screens.gfx with their sprites and
// the default skin; the skins of the countries of the tags given; and the
// texts they show.

#include "worldgen/gui_block.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* COUNTRY_SCREEN_GFX_PATH = "interface/country_screens.gfx";
inline constexpr const char* COUNTRY_SKIN_SPRITE = "GFX_country_bg";
inline constexpr const char* COUNTRY_SKIN_DEFAULT_PATH = "gfx/interface/country_bg.dds";
// The countries that get a skin of their own: the first this many that own
// a province. The others keep the default picture.
inline constexpr int COUNTRY_SKIN_COUNT = 2;

// The screens' names in the order of the shell's list: "diplomacy",
// "production", "technology", "politics", "espionage", "theatres".
const std::vector<std::string>& GetCountryScreenNames();
// interface/country_<screen>.gui; the intelligence screen's own file,
// which its writer makes.
std::string GetCountryScreenGuiPath(const std::string& screen);
// gfx/interface/skins/country_bg_<TAG>.dds.
std::string GetCountrySkinPath(const std::string& tag);
std::string BuildCountryScreenGui(const std::string& screen);
// The frame of a screen's window and its background window, for the
// screens whose files add their own elements to the frame.
CGuiBlock BuildCountryScreenWindow(const std::string& screen);
CGuiBlock BuildCountryScreenBackground(const std::string& screen);
// Whether the screen's file is written by a writer of its own (the
// espionage and production screens'); the frames' writer leaves it out.
bool HasOwnScreenFile(const std::string& screen);
std::string BuildCountryScreenGfx();
std::vector<SLocalisationRow> GetCountryScreenTextRows();
// The six .gui files, the .gfx file, the pictures and a skin for each tag,
// each in its colour (0xRRGGBB).
struct SCountrySkin
{
    std::string m_Tag;
    std::uint32_t m_Colour = 0;
};
std::vector<SGeneratedFile> BuildCountryScreenFiles(const std::vector<SCountrySkin>& skins);
