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

    void SetRightBottom(std::uint16_t right, std::uint16_t bottom)
    {
        m_Right = right;
        m_Bottom = bottom;
    }
    void SetLeftTop(std::uint16_t left, std::uint16_t top)
    {
        m_Left = left;
        m_Top = top;
    }
};
