#pragma once
// The texts of the multi-channel chat of a multiplayer game: its channels,
// notices, slash-command lines and errors.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetChatTextRows();
