#pragma once
// The game screen's fixed windows: interface/menubar.gui with the menu bar
// along the bottom edge (map-mode, zoom and panel buttons, the message log
// and chat windows above it), the chat list, the in-game menu with its main,
// save and message-settings panels, the multi-unit panel, the map corner with
// the minimap, the right-click menu, the goals and modifiers windows, the
// console and the unit list's placement; interface/menubar.gfx with their sprites; the
// minimap picture drawn from the terrain; interface/topbar.gui with the top
// bar along the top edge (the player's flag and name, the goods and the
// country's figures with their icons, the country-screen buttons, the
// date, the speed, the pause, the outliner and the menu button) and
// interface/topbar.gfx with its sprites;
// the top bar's background and one country's top bar skin; and the texts
// they show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"
#include "worldgen/world_map.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* MENU_BAR_GUI_PATH = "interface/menubar.gui";
inline constexpr const char* MENU_BAR_GFX_PATH = "interface/menubar.gfx";
inline constexpr const char* TOP_BAR_GUI_PATH = "interface/topbar.gui";
inline constexpr const char* TOP_BAR_GFX_PATH = "interface/topbar.gfx";
inline constexpr const char* MINIMAP_PICTURE_PATH = "gfx/interface/minimap.dds";
inline constexpr const char* TOPBAR_SPRITE = "GFX_topbar_bg";
inline constexpr const char* TOPBAR_PICTURE_PATH = "gfx/interface/topbar_bg.dds";
// The minimap picture: the whole map scaled into this box.
inline constexpr int MINIMAP_WIDTH = 224;
inline constexpr int MINIMAP_HEIGHT = 112;
// One frame of the minimap overlay per hour of the day.
inline constexpr int MINIMAP_OVERLAY_FRAMES = 24;
// The menu bar's strip along the bottom edge of the screen.
inline constexpr int MENU_BAR_HEIGHT = 40;
inline constexpr int MAP_MODE_BUTTON_COUNT = 16;
// The top bar's strip along the top edge; its speed indicator shows the
// pause and the five speeds, its pause background the pause and the run.
inline constexpr int TOP_BAR_HEIGHT = 52;
inline constexpr int SPEED_INDICATOR_FRAMES = 6;
inline constexpr int PAUSE_BACKGROUND_FRAMES = 2;
// The outliner button shows the outliner closed and open.
inline constexpr int OUTLINER_BUTTON_FRAMES = 2;
// The menu-bar button that carries a keyboard shortcut, and its key.
inline constexpr const char* SHORTCUT_BUTTON = "button_capital";
inline constexpr const char* SHORTCUT_KEY = "c";

// gfx/interface/skins/topbar_<TAG>.dds.
std::string GetTopBarSkinPath(const std::string& tag);
std::string BuildMenuBarGui();
std::string BuildMenuBarGfx();
std::string BuildTopBarGui();
std::string BuildTopBarGfx();
// The terrain colour of every map pixel, scaled to the minimap's box, as an
// A8R8G8B8 DDS picture, north up: the map's last row (the game's
// northernmost) is the picture's top row.
std::vector<std::uint8_t> BuildMinimapPicture(const SWorldMap& map);
// Every text key that menubar.gui and topbar.gui name, the screen's notices,
// the pause texts and the shortcut line of tooltips.
std::vector<SLocalisationRow> GetMenuBarTextRows();
// The texts of the top bar's tooltips (part of GetMenuBarTextRows), with
// their named parameters; the goods names ("IC_IRO" ...) and
// "FROM_TECHNOLOGY" come with the texts of the other screens that show them.
std::vector<SLocalisationRow> GetTopBarTooltipRows();
// menubar.gui, menubar.gfx, topbar.gui, topbar.gfx, their pictures and the
// top bar skin of the country of the tag, in its colour (0xRRGGBB); no skin
// for an empty tag.
std::vector<SGeneratedFile> BuildMenuBarFiles(const SWorldMap& map, const std::string& skinTag,
                                             std::uint32_t skinColour);
