// The three-dimensional GUI object type.

#include "gui/3d_gui_type.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"

// Reads an element's size, position and orientation and turns the last two into a point on the
// screen. ReadMember takes its own three tokens and passes every other one to CGuiType.
// GetPlacement compares the orientation by name and computes in 64 bits, so that large positions
// are clamped to the int range instead of overflowing.
C3dGuiType::C3dGuiType(CGraphics* graphics, CGui* gui) : m_Gui(gui), m_Graphics(graphics)
{
}

bool C3dGuiType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_size: ReadPoint(reader, m_Size); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_orientation: reader.ReadString(m_Orientation); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

CPoint<int> C3dGuiType::GetPlacement(int screenWidth, int screenHeight) const
{
    const auto clip = [](long long value) {
        return static_cast<int>(value < -2147483647LL - 1 ? -2147483647LL - 1 : value > 2147483647LL ? 2147483647LL : value);
    };
    CPoint<int> point;
    if (m_Orientation == "LOWER_LEFT")
    {
        point.m_X = clip(screenWidth / 2 + 1LL * m_Position.m_X);
        // On a 1024 by 768 screen, position (10, 20) gives X = 512 + 10 = 522 and Y = 384 - 768 +
        // 20 = -364.
        point.m_Y = clip(screenHeight / 2 - 1LL * screenHeight + m_Position.m_Y);
    }
    if (m_Orientation == "CENTRE")
    {
        point.m_X = m_Position.m_X;
        point.m_Y = clip(2LL * screenHeight);
    }
    return point;
}
