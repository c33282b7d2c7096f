#pragma once
// The in-game lobby of a multiplayer game: interface/ingame_lobby.gui with
// the window "ingame_lobby_window" (the player list "multiplayer_list", the
// chat log "chatlog" over the line "lobby_chat_edit", the buttons
// "start_button" and "back_button"), the player
// row "ingame_multiplayer_entry" ("name", "player_shield", "button_kick"),
// the chat row "ingame_lobby_chat_text" ("messagelogtext"), and the
// lobby's notices.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* INGAME_LOBBY_GUI_PATH = "interface/ingame_lobby.gui";

std::string BuildIngameLobbyGui();
std::vector<SLocalisationRow> GetIngameLobbyTextRows();
std::vector<SGeneratedFile> BuildIngameLobbyFiles();
