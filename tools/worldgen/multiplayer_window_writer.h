#pragma once
// The windows of a running multiplayer game: the lost-player window, the
// rows of the chat lines over the map and the recipient rows of the
// menu-bar chat window, with their texts.

#include "worldgen/gui_block.h"
#include "worldgen/localisation_writer.h"

#include <vector>

// Where the text of a chat line over the map starts in its row, past the
// flag of a message's first line.
inline constexpr int CHAT_ENTRY_TEXT_X = 40;

std::vector<CGuiBlock> BuildMultiplayerWindowTypes();
// The recipient list of the menu-bar chat window, between its buttons and
// its edit box.
CGuiBlock BuildChatRecipientList();
std::vector<SLocalisationRow> GetMultiplayerWindowTextRows();
