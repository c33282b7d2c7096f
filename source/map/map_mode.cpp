// The map modes' table.

#include "map/map_mode.h"

#include <array>

namespace
{
// Answers questions about map modes from one constant table, indexed by the mode's number.
// IsMapMode guards the index in GetMapModeInfo, which falls back to this empty row, while the two
// searches walk the table and return the index of the matching row.
const SMapModeInfo NO_MODE{};

// A row's position is its mode number, so rows must stay in the order of MAPMODE. The empty row
// holds place 16; without it the theatre edit, air and naval rows would each move down by one.
const std::array<SMapModeInfo, MAPMODE_COUNT> MODES = {{
    {"terrain", "mapmode_1", "MAPMODE_1", 0xffff, 0},
    {"political", "mapmode_2", "MAPMODE_2", 0xffbe, 2},
    {"diplomacy", "mapmode_6", "MAPMODE_6", 0xffba, 6},
    {"region", "mapmode_7", "MAPMODE_7G", 0xffba, 8},
    // The supply mode answers to "culture".
    {"culture", "mapmode_8", "MAPMODE_8", 0xffba, 9},
    {nullptr, "mapmode_9", "MAPMODE_9", 0xffba, 9},
    {nullptr, "mapmode_4", "MAPMODE_4", 0xffba, 12},
    {nullptr, "mapmode_10", "MAPMODE_10", 0xffba, 13},
    {"theatre", "mapmode_11", "MAPMODE_11", 0xffba, 14},
    {"strength", "mapmode_12", "MAPMODE_12", 0xffba, 15},
    {nullptr, "mapmode_13", "MAPMODE_13", 0xffaa, 20},
    {nullptr, "mapmode_3", "MAPMODE_3", 0xffbb, 0},
    {nullptr, "mapmode_5", "MAPMODE_5", 0xffbe, 2},
    {nullptr, "mapmode_14", "MAPMODE_14", 0xffba, 8},
    {nullptr, nullptr, nullptr, 0xffba, 11},
    {nullptr, nullptr, nullptr, 0xffba, 16},
    {},
    {nullptr, nullptr, nullptr, 0xffbe, 2},
    {nullptr, "mapmode_15", "MAPMODE_15", 0xff9a, 18},
    {nullptr, "mapmode_16", "MAPMODE_16", 0xff9a, 19},
}};
} // namespace

bool IsMapMode(int mode)
{
    return mode >= 0 && mode < MAPMODE_COUNT && mode != 16;
}

const SMapModeInfo& GetMapModeInfo(int mode)
{
    return IsMapMode(mode) ? MODES[static_cast<std::size_t>(mode)] : NO_MODE;
}

bool GetMapModeFlag(int mode)
{
    return mode == MAPMODE_RESOURCES;
}

int FindMapModeByScriptWord(std::string_view word)
{
    for (int mode = 0; mode < MAPMODE_COUNT; ++mode)
    {
        // Rows without a word hold null, which must not reach the string comparison. The match is
        // exact, case included.
        const char* known = MODES[static_cast<std::size_t>(mode)].m_ScriptWord;
        if (known != nullptr && word == known)
            return mode;
    }
    return -1;
}

int FindMapModeByButton(std::string_view button)
{
    for (int mode = 0; mode < MAPMODE_COUNT; ++mode)
    {
        const char* known = MODES[static_cast<std::size_t>(mode)].m_Button;
        if (known != nullptr && button == known)
            return mode;
    }
    return -1;
}

int GetMapModeToReturnTo(int popped)
{
    // Tested first because 17 is a valid mode and would otherwise be returned unchanged.
    if (popped == MAPMODE_THEATRE_EDIT)
        return MAPMODE_THEATRE;
    if (!IsMapMode(popped) || popped == MAPMODE_TERRAIN || popped == MAPMODE_DEPLOYMENT ||
        popped == MAPMODE_KEEP_COLORS)
        return MAPMODE_TERRAIN;
    return popped;
}
