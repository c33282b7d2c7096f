#pragma once

#include <cstdint>

// The crop margins a drawing object keeps and copies into its sprite type
// before the type draws it.
struct SSpriteCrop
{
    std::uint16_t m_Left = 0;
    std::uint16_t m_Top = 0;
    std::uint16_t m_Right = 0;
    std::uint16_t m_Bottom = 0;
};
