#pragma once
// The multi-channel chat of a multiplayer game: interface/chat.gui with the
// window "chat_window" (the line list "chat", the channel list "channels",
// the user list "users", the edit line "chat_input" and the button "close"),
// the collapsed "chat_inbox_window" (its button "open" of two frames), the
// rows "channel_window" ("name", "select" of three frames, "close"),
// "user_item" ("country_icon", "name", "kick", "whisper") and "chat_item"
// ("country_icon", "text"), interface/chat.gfx with their sprites, and the
// chat's texts: its channels, notices, slash-command lines and errors.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* CHAT_GUI_PATH = "interface/chat.gui";
inline constexpr const char* CHAT_GFX_PATH = "interface/chat.gfx";
// Where a line row's text and a user row's name start: past the flag.
inline constexpr int CHAT_LINE_TEXT_X = 22;

std::string BuildChatGui();
std::vector<SLocalisationRow> GetChatTextRows();
std::vector<SGeneratedFile> BuildChatFiles();
