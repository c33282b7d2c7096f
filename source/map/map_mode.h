#pragma once
// The map modes: what the 3-D map tells the player about each province. Each
// mode has a fill of the province manager that colours the provinces, and
// every switch writes the mode's layer mask, render map mode and per-mode
// byte into the map rendering options. The table below gives each mode's
// console word, its button and tooltip key and those three values.

#include <cstdint>
#include <string_view>

enum MAPMODE : int
{
    MAPMODE_TERRAIN = 0,
    MAPMODE_POLITICAL = 1,
    MAPMODE_DIPLOMACY = 2,
    MAPMODE_REGION = 3,
    MAPMODE_SUPPLY = 4,
    MAPMODE_INFRASTRUCTURE = 5,
    MAPMODE_INTELLIGENCE = 6,
    MAPMODE_VICTORY_POINTS = 7,
    MAPMODE_THEATRE = 8,
    MAPMODE_STRENGTH = 9,
    MAPMODE_RESOURCES = 10,
    MAPMODE_WEATHER = 11,
    MAPMODE_REVOLT_RISK = 12,
    MAPMODE_TERRAIN_TYPE = 13,
    MAPMODE_DEPLOYMENT = 14,
    MAPMODE_KEEP_COLORS = 15,
    // 16 names no mode.
    MAPMODE_THEATRE_EDIT = 17,
    MAPMODE_AIR = 18,
    MAPMODE_NAVAL = 19,
    MAPMODE_COUNT = 20,
};

// One row of the mode table. A null word, button or tooltip: none.
struct SMapModeInfo
{
    const char* m_ScriptWord = nullptr;
    const char* m_Button = nullptr;
    const char* m_Tooltip = nullptr;
    std::uint32_t m_LayerMask = 0;
    int m_RenderMapMode = 0;
};

// The row of a mode; value 16 and values outside the enumeration have an
// empty row (no mask, render mode 0).
const SMapModeInfo& GetMapModeInfo(int mode);
// Whether the value is one of the enumeration's modes (16 is not).
bool IsMapMode(int mode);
// The per-mode byte every switch writes: set for the resources mode only.
bool GetMapModeFlag(int mode);
// The mode of a console word ("political", "culture" ...); -1 for a word no
// mode answers to.
int FindMapModeByScriptWord(std::string_view word);
// The mode of a button name ("mapmode_11" is the theatres); -1 for a name no
// mode's button has.
int FindMapModeByButton(std::string_view button);
// The mode a popped mode returns to: the theatre edit goes back to the
// theatres; every mode without an entry of its own (0, 14, 15, 16 and any
// value outside the table) to the terrain.
int GetMapModeToReturnTo(int popped);
