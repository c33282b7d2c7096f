#pragma once
// The multiplayer menu's windows, laid out for a 1024 x 768 screen:
// "multiplayer_menu" (the player's name, the found games, the six buttons)
// and "multiplayer_connect_menu" (the connection log and its way back), both
// panels of the country selection window in the menus' place;
// "naming_window", a small window of its own in the middle of the screen
// for a game's name or an address; and the rows "local_game_entry" and
// "connection_log_text" of their lists. Their texts come with them.

#include "worldgen/localisation_writer.h"

#include <vector>

class CGuiBlock;

inline constexpr const char* MULTIPLAYER_BUTTON_SPRITE = "GFX_fe_multiplayer_button";
inline constexpr int MULTIPLAYER_BUTTON_WIDTH = 170;
inline constexpr int MULTIPLAYER_BUTTON_HEIGHT = 28;

// The two panels, placed in the window of the menus' panel size at x, y.
std::vector<CGuiBlock> BuildMultiplayerPanels(int x, int y, int width, int height);
// The naming window and the two row types.
std::vector<CGuiBlock> BuildMultiplayerTypes();
std::vector<SLocalisationRow> GetMultiplayerMenuTextRows();
