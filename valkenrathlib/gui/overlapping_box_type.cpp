// The overlapping elements box type.

#include "gui/overlapping_box_type.h"

#include "gui/orientation.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

// Reads the description of an overlapping box from a data file, one key at a time, into plain
// fields that the box later copies or consults. ReadMember handles the keys of this type and hands
// the others to CGuiType.
COverlappingElementsBoxType::COverlappingElementsBoxType(CGraphics* graphics, CGui* gui)
    : m_Graphics(graphics), m_Gui(gui)
{
}

bool COverlappingElementsBoxType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_size: ReadPoint(reader, m_Size); return true;
    case TOKEN_orientation: m_OrientationCode = OrientationFromName(reader.ReadString()); return true;
    case TOKEN_format:
        // The codes must equal COverlappingElementsBox::EFormat, because the box compares them
        // directly. An unknown word keeps the earlier value, left by default, and the key still
        // counts as read.
        switch (reader.GetValueType())
        {
        case TOKEN_centre:
        case TOKEN_center: m_Format = 0; break;
        case TOKEN_right: m_Format = 1; break;
        case TOKEN_left: m_Format = 2; break;
        default: break;
        }
        // A block given as the value is stepped over, so that its contents are not taken for
        // further keys.
        if (reader.IsValueBlock())
            reader.SkipValue();
        return true;
    case TOKEN_spacing: reader.ReadInt(m_Spacing); return true;
    case TOKEN_first_on_top: reader.ReadBool(m_FirstOnTop); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}
