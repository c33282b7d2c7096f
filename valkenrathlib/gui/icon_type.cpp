// The icon element type.

#include "gui/icon_type.h"

#include "gui/orientation.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

// Reads an icon type's keys into the fields that CIconType later copies into an icon description;
// each ReadMember returns true for a key it took and passes the others to its base class.
CIconType::CIconType(CGraphics* graphics, CGui* gui) : m_Graphics(graphics), m_Gui(gui)
{
}

bool CIconType::ReadMember(CReader& reader, int token)
{
    token = GuiKeyToken(reader, token);
    switch (token)
    {
    // Both keys fill the one name, so the later of the two wins.
    case TOKEN_spriteType:
    case TOKEN_buttonMesh: reader.ReadString(m_Sprite); return true;
    // The two position keys also choose the kind of icon. If position is followed by 3dposition,
    // both values are kept but the icon is 3-D.
    case TOKEN_position:
        ReadPoint(reader, m_Position);
        m_TwoDimensional = true;
        return true;
    case TOKEN_3dposition:
        reader.ReadVector3(m_Position3d);
        m_TwoDimensional = false;
        return true;
    case TOKEN_scale: reader.ReadFloat(m_Scale); return true;
    case TOKEN_orientation:
        // The code at once: icon types have nothing to resolve.
        reader.ReadString(m_Orientation);
        m_OrientationCode = OrientationFromName(m_Orientation);
        return true;
    case TOKEN_frame: reader.ReadInt(m_Frame); return true;
    case TOKEN_rotation: reader.ReadFloat(m_Rotation); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

bool CSpriteIconType::ReadMember(CReader& reader, int token)
{
    if (GuiKeyToken(reader, token) == TOKEN_sprites)
    {
        reader.ReadString(m_Sprites);
        return true;
    }
    // The token goes on as it came, because the base class makes its own GuiKeyToken call.
    return CIconType::ReadMember(reader, token);
}
