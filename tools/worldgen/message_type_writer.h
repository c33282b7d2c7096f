#pragma once
// The message types of the sample world: "interface/messagetypes.txt" with a
// type for every name the game raises, spread over the six categories, and
// the texts of each type. No custom file: that is the player's.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

// The name of the table of the message texts in the localisation folder.
inline constexpr const char* MESSAGE_TEXT_TABLE_NAME = "messages.csv";

// The type named in the list at position i takes the category i mod 6. A few
// types pop up, pause, show on the map or offer a choice; the last type's
// category is misspelt, so that it reads as "cat_other".
std::string BuildMessageTypes();
// Per type TYPE_HEADER, TYPE_1 to TYPE_6 (from TYPE_3 on the empty text),
// TYPE_BTN1 to TYPE_BTN3, TYPE_LOG, TYPE_MAP and TYPE_SETUP (the header, or
// the type's name where the header takes values).
std::vector<SLocalisationRow> GetMessageTextRows();
