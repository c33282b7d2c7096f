#pragma once
// The game setup screen's interface, which the front end's files hold: the
// full-screen "lobby" window with its panels round the screen's edges (the
// map stays visible in the middle, where the player picks a nation), the row
// types of its lists, the shield row's two positions and the shield icon;
// the sprites, pictures (start pictures of the bookmarks and campaigns, the
// ministers' portrait) and the texts they show.

#include "worldgen/gui_block.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

// The lobby's left column from the upper left corner: the tabs over the
// start lists, whose place ends at the given y; the column's room below it
// is left to the option window.
inline constexpr int LOBBY_MARGIN = 8;
inline constexpr int LOBBY_COLUMN_WIDTH = 320;
inline constexpr int LOBBY_START_LISTS_BOTTOM = 336;

// "lobby" and the top-level types its screen creates by name.
std::vector<CGuiBlock> BuildLobbyTypes();
// The spriteType entries of the lobby's sprites, for the front end's .gfx.
std::string BuildLobbySpriteTypes();
// The pictures of the lobby's sprites and the ministers' portraits.
std::vector<SGeneratedFile> BuildLobbyPictures();
// The portrait of the picture name a minister gives.
std::string GetPortraitPath(const std::string& picture);
// The labels, the setup screen's notices and its chat's lines.
std::vector<SLocalisationRow> GetLobbyTextRows();
