#pragma once
// The alert strip of the game screen: interface/alerts.gui with the window
// "alerticon_window" (the kind's icon "alerticon" and its banner
// "alerticon_banner") and the position types "alerticon_startposition",
// "alerticon_offset" and "alerticon_mp_offset"; interface/alerts.gfx with
// the icon's sixteen frames (frame k + 1 for kind k) and the banner; and
// the texts of every kind's tooltip and lines.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* ALERT_GUI_PATH = "interface/alerts.gui";
inline constexpr const char* ALERT_GFX_PATH = "interface/alerts.gfx";
inline constexpr int ALERT_ICON_FRAMES = 16;
inline constexpr int ALERT_ICON_SIZE = 24;
inline constexpr int ALERT_BANNER_HEIGHT = 4;

std::string BuildAlertGui();
std::string BuildAlertGfx();
std::vector<SLocalisationRow> GetAlertTextRows();
std::vector<SGeneratedFile> BuildAlertFiles();
