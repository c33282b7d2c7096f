#pragma once
// The tutorial's data: interface/tutorial.gui with the text window
// "tutorial_text_window" ("Text1" to "Text10", "NextButton", "background"),
// the three task windows "tutorial_task_window", "tutorial_hint_window" and
// "tutorial_done_window" (each "Text1", "NextButton", "HintButton",
// "CloseButton") and the small marker window the pages place over the map;
// the six chapter files of tutorial/, each led by a country of the world at
// a date its history covers; and their texts.

#include "worldgen/country_writer.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* TUTORIAL_GUI_PATH = "interface/tutorial.gui";
inline constexpr const char* TUTORIAL_TEXT_WINDOW = "tutorial_text_window";
inline constexpr const char* TUTORIAL_TASK_WINDOWS[] = {"tutorial_task_window", "tutorial_hint_window",
                                                       "tutorial_done_window"};
inline constexpr const char* TUTORIAL_MARKER_WINDOW = "tutorial_marker_window";
inline constexpr int TUTORIAL_CHAPTER_COUNT = 6;

std::string BuildTutorialGui();
// The chapter file of number 1 to 6.
std::string BuildTutorialChapter(int number, const std::vector<SWorldCountry>& countries);
std::vector<SLocalisationRow> GetTutorialTextRows();
std::vector<SGeneratedFile> BuildTutorialFiles(const std::vector<SWorldCountry>& countries);
