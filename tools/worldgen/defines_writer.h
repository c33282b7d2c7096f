#pragma once
// The sample world's script/autoexec.lua: the Lua table "defines" with every
// tuning constant of the game, for the world generator to write.

#include <array>
#include <string>

// What depends on the generated world; the tuning constants themselves are
// the same in every world.
struct SAutoexecSettings
{
    std::string m_StartDate = "1936.1.1";
    std::string m_EndDate = "1948.1.1";
    // Names of technology categories of the generated technology tree.
    std::string m_LandCombat = "land_doctrines";
    std::string m_NavalCombat = "naval_doctrines";
    std::string m_AirCombat = "air_doctrines";
    std::string m_Bombing = "bombing_doctrines";
    // The generated militia's sub-unit type.
    std::string m_BaseMilitia = "militia_brigade";
    // Province ids of the map group in its element order: SUEZ, SUEZ_BLOCKER,
    // PANAMA, PANAMA_BLOCKER, BALTIC, BALTIC_BLOCKER, BLACKSEA,
    // BLACKSEA_BLOCKER, GIBRALTAR, GIBRALTAR_BLOCKER.
    std::array<int, 10> m_MapProvinces = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
};

// The text of script/autoexec.lua (LF line ends). Texts are written as Lua
// string literals with their quotes, backslashes and control bytes escaped.
std::string BuildAutoexecLua(const SAutoexecSettings& settings = SAutoexecSettings());
