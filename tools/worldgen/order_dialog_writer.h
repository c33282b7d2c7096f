#pragma once
// The three order dialogs of the units: interface/order_dialogs.gui with the
// windows "land_unit_order", "naval_unit_order" and "air_unit_order", the
// row "order_entry" (its radio box "checkbox" and text "name") and the
// position types where the dialogs place their date widgets;
// interface/order_dialogs.gfx with the day-or-night icon and the target
// shape buttons (two frames each); their pictures and texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* ORDER_DIALOG_GUI_PATH = "interface/order_dialogs.gui";
inline constexpr const char* ORDER_DIALOG_GFX_PATH = "interface/order_dialogs.gfx";

std::string BuildOrderDialogGui();
std::vector<SLocalisationRow> GetOrderDialogTextRows();
std::vector<SGeneratedFile> BuildOrderDialogFiles();
