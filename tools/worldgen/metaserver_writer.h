#pragma once
// The online lobby's client screens: interface/metaserver.gui with the login
// windows ("MetaseverMainLoginWindow", "MetaserverLoginWindow"), the main
// window ("MetaseverMainWindow") and the windows that lie over it (the
// channels "ChannelListActionWindow", the chat "MetaserverChatWindow", the
// open games "GameListActionWindow" and "GamesInfowindow"), the dialogs
// ("CreateMetaGameWindow", "JoinGamePassword", "ConnectionFailedWindow",
// "NetworkInfoWindow"), the list rows "ChannelSelectionItem",
// "ChannelUserSelectionItem" and "chat_message", and the lobby's texts. All
// laid out for a 1024 x 768 screen.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* METASERVER_GUI_PATH = "interface/metaserver.gui";

std::string BuildMetaserverGui();
std::vector<SLocalisationRow> GetMetaserverTextRows();
std::vector<SGeneratedFile> BuildMetaserverFiles();
