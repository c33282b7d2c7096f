#pragma once
// STooltip: what the tooltip queries of rows, views and dialogs answer: up to
// three texts and where to show them.

#include <cstdint>
#include <string>

struct STooltip
{
    std::string m_First;
    std::string m_Second;
    std::string m_Third;
    // Two signed 16-bit coordinates, x in the low half.
    std::uint32_t m_Position = 0;
    // True: the tooltip follows the mouse; false: it stands at m_Position.
    bool m_AtMouse = true;

    bool operator==(const STooltip&) const = default;
};
