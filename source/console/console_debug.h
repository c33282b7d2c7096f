#pragma once
// The console's "debug" command: the map renderer's overlays and options,
// the tooltip and assertion switches, the texture report, popups, wireframe
// drawing, the zoom limit and country colours act on this machine only. Fog
// of war, superior espionage and the AI's favourable answers change the game:
// they travel as the host's game command, the cheat "debug"
// (commands/console_switch_cheats.h).

#include "console/console_cheats.h"

#include <cstdint>

// The bits of the map rendering options' layer mask that "debug" toggles.
enum EConsoleRenderBit : std::uint32_t
{
    RENDER_BIT_TREES = 0,
    RENDER_BIT_BORDERS = 1,
    RENDER_BIT_TEXT = 3,
    RENDER_BIT_OVERLAY = 4,
    RENDER_BIT_OBJECTS = 5,
    RENDER_BIT_MAP_OBJECTS = 6,
    RENDER_BIT_RIVERS = 7,
    RENDER_BIT_WATER = 8,
    RENDER_BIT_WATER_BORDERS = 9,
    RENDER_BIT_EFFECTS = 10,
    RENDER_BIT_LOG_PROFILE = 22,
    RENDER_BIT_PROFILE = 23,
    RENDER_BIT_INFO = 25,
};

SConsoleResult RunDebug(const CConsoleWords& arguments);
