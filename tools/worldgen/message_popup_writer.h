#pragma once
// The in-game message popups of the sample world: interface/messagepopups.gui
// with the popup window types ("DefaultPopup", "CombatStartPopup",
// "ElectionResultPopup"), the settings window of a message type
// ("MessageSettingWindow"), the row of a government position
// ("minister_entry2") and the position types the popups' layout reads;
// interface/messagepopups.gfx with their opaque panels, title bars, divider,
// the election chart and the ideology colour swatch, the pictures, and the
// texts the windows show besides the message types' own.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* MESSAGE_POPUP_GUI_PATH = "interface/messagepopups.gui";
inline constexpr const char* MESSAGE_POPUP_GFX_PATH = "interface/messagepopups.gfx";
// The popups' width and the y of the buttons' foot below the text's foot.
inline constexpr int MESSAGE_POPUP_WIDTH = 420;
inline constexpr int ELECTION_POPUP_WIDTH = 520;
inline constexpr int ELECTION_POPUP_HEIGHT = 360;

std::string BuildMessagePopupGui();
std::string BuildMessagePopupGfx();
std::vector<SGeneratedFile> BuildMessagePopupFiles();
// The labels of the settings window and the cancel button.
std::vector<SLocalisationRow> GetMessagePopupTextRows();
