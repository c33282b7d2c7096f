#pragma once
// The position editor's window: interface/nudge.gui with "nudge_window" (the
// province's name, the choice of what to move, the coordinates with their
// step buttons, the label's scale and rotation, the naval base warning, the
// list of map building types and the save button) and the row type
// "building_item" of that list; and the texts they show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* NUDGE_GUI_PATH = "interface/nudge.gui";

// Every element of "nudge_window" that the editor looks up, by kind.
struct SNudgeWindowElements
{
    std::vector<std::string> m_Texts;
    std::vector<std::string> m_Buttons;
    std::vector<std::string> m_CheckBoxes;
    std::vector<std::string> m_Lists;
};
SNudgeWindowElements GetNudgeWindowElements();

std::string BuildNudgeGui();
std::vector<SLocalisationRow> GetNudgeTextRows();
std::vector<SGeneratedFile> BuildNudgeFiles();
