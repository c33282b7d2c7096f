#pragma once
// The answer dialogs of proposals and their strip: interface/diplomacy_dialogs.gui
// holds the strip's icon "diplomessageicon_entry_window" (the button
// "diplomessageicon_button" with one frame a kind of proposal, the proposer's
// flag text "flag" and the overlay "messageicon_bg_overlay") and the
// positions "diplomessageicon_start" and "diplomessageicon_offset";
// interface/diplomacy_dialogs.gfx their sprites; and the texts of the
// dialogs' descriptions and of the icons' tooltips. The dialogs' own window
// is the core interface's "DiplomacyAnswerDialog".

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* DIPLOMACY_DIALOGS_GUI_PATH = "interface/diplomacy_dialogs.gui";
inline constexpr const char* DIPLOMACY_DIALOGS_GFX_PATH = "interface/diplomacy_dialogs.gfx";
// One frame a kind of proposal, numbered from 1.
inline constexpr int DIPLOMESSAGE_ICON_FRAMES = 13;

std::string BuildDiplomacyDialogsGui();
std::string BuildDiplomacyDialogsGfx();
std::vector<SLocalisationRow> GetDiplomacyDialogTextRows();
std::vector<SGeneratedFile> BuildDiplomacyDialogFiles();
