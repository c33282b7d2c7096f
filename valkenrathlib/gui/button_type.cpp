// Button element types: their keys and their inheritance.

#include "gui/button_type.h"

#include "gui/orientation.h"
#include "gui/type_inheritance.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <array>

namespace
{
// Makes the inheritance entry of one string key: the first lambda tells whether a type has its own
// value, the second copies the ancestor's. An empty string counts as unset, so a type cannot block
// an inherited text by setting it to "". The member is a template argument, so the lambdas capture
// nothing.
template <std::string CButtonType::*Member>
SInheritedKey<CButtonType> ButtonTypeStringKey(int token)
{
    return {token, [](const CButtonType& type) { return !(type.*Member).empty(); },
            [](CButtonType& type, const CButtonType& ancestor) { type.*Member = ancestor.*Member; }};
}

// The same entry for 3-D buttons. The two button types are siblings with string fields of their
// own, so a member pointer of one does not fit the other.
template <std::string C3dButtonType::*Member>
SInheritedKey<C3dButtonType> Button3dTypeStringKey(int token)
{
    return {token, [](const C3dButtonType& type) { return !(type.*Member).empty(); },
            [](C3dButtonType& type, const C3dButtonType& ancestor) { type.*Member = ancestor.*Member; }};
}

// A flat button's position always counts as set, so it is never inherited.
const std::array<SInheritedKey<CButtonType>, 5> BUTTON_TYPE_INHERITANCE = {
    ButtonTypeStringKey<&CButtonType::m_DelayedTooltipText>(TOKEN_delayedTooltipText),
    SInheritedKey<CButtonType>{TOKEN_position, [](const CButtonType&) { return true; }, nullptr},
    ButtonTypeStringKey<&CButtonType::m_TooltipText>(TOKEN_tooltipText),
    ButtonTypeStringKey<&CButtonType::m_Parent>(TOKEN_parent),
    ButtonTypeStringKey<&CButtonType::m_SpriteType>(TOKEN_spriteType),
};

// A 3-D button's position counts as set unless a coordinate is negative.
const std::array<SInheritedKey<C3dButtonType>, 9> BUTTON_3D_TYPE_INHERITANCE = {
    Button3dTypeStringKey<&C3dButtonType::m_Mesh>(TOKEN_buttonMesh),
    Button3dTypeStringKey<&C3dButtonType::m_Parent>(TOKEN_parent),
    Button3dTypeStringKey<&C3dButtonType::m_TooltipText>(TOKEN_tooltipText),
    SInheritedKey<C3dButtonType>{
        TOKEN_position,
        [](const C3dButtonType& type) { return type.m_Position.m_X >= 0 && type.m_Position.m_Y >= 0; },
        [](C3dButtonType& type, const C3dButtonType& ancestor) { type.m_Position = ancestor.m_Position; }},
    Button3dTypeStringKey<&C3dButtonType::m_DelayedTooltipText>(TOKEN_delayedTooltipText),
    Button3dTypeStringKey<&C3dButtonType::m_Tooltip>(TOKEN_tooltip),
    Button3dTypeStringKey<&C3dButtonType::m_ButtonText>(TOKEN_buttonText),
    Button3dTypeStringKey<&C3dButtonType::m_Font>(TOKEN_buttonFont),
    SInheritedKey<C3dButtonType>{TOKEN_3dposition, [](const C3dButtonType&) { return true; }, nullptr},
};

// Fills an empty text only. It has to run after the inheritance, or the fallback would count as
// the type's own value and hide an ancestor's text.
void ButtonTypeDefault(std::string& text, const char* fallback)
{
    if (text.empty())
        text = fallback;
}
} // namespace

CButtonType::CButtonType(CGraphics* graphics, CGui* gui) : m_Graphics(graphics), m_Gui(gui)
{
}

// True means that the key was known and its value has been read; other keys go on to CGuiType. Two
// pairs of keys share a field, so the rest of the code cannot tell which of the two a data file
// used.
bool CButtonType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_upSprite: reader.ReadString(m_UpSprite); return true;
    case TOKEN_downSprite: reader.ReadString(m_DownSprite); return true;
    case TOKEN_buttonFont:
    case TOKEN_origo: reader.ReadString(m_Font); return true;
    case TOKEN_overSprite: reader.ReadString(m_OverSprite); return true;
    case TOKEN_dissableSprite: reader.ReadString(m_DisableSprite); return true;
    // The inheritance entry of spriteType tests the field, not the key, so a sprite given as
    // quadTextureSprite also keeps an ancestor's from being taken.
    case TOKEN_spriteType:
    case TOKEN_quadTextureSprite: reader.ReadString(m_SpriteType); return true;
    case TOKEN_tooltip: reader.ReadString(m_Tooltip); return true;
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_oversound: reader.ReadString(m_OverSound); return true;
    case TOKEN_clicksound: reader.ReadString(m_ClickSound); return true;
    case TOKEN_downsound: reader.ReadString(m_DownSound); return true;
    case TOKEN_upsound: reader.ReadString(m_UpSound); return true;
    case TOKEN_luaClick: reader.ReadString(m_LuaClick); return true;
    case TOKEN_shortcut: reader.ReadString(m_Shortcut); return true;
    // From here on the field holds the localised text, while the tooltip texts below are stored
    // just as they were read.
    case TOKEN_buttonText: m_ButtonText = LocaliseGuiText(reader.ReadString()); return true;
    case TOKEN_tooltipText: reader.ReadString(m_TooltipText); return true;
    case TOKEN_delayedTooltipText: reader.ReadString(m_DelayedTooltipText); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_orientation: reader.ReadString(m_Orientation); return true;
    case TOKEN_size: ReadPoint(reader, m_Size); return true;
    case TOKEN_format: ReadGuiFormat(reader, m_Format); return true;
    case TOKEN_rotation: reader.ReadFloat(m_Rotation); return true;
    case TOKEN_scale: reader.ReadFloat(m_Scale); return true;
    case TOKEN_borderSize: ReadPoint(reader, m_BorderSize); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

// BUTTON_TYPE_INHERITANCE decides what may come from a parent: sprites, sounds, font, size and
// orientation have no entry there, so each type must state them itself.
void CButtonType::Resolve(const CGuiTypeTable& table)
{
    // A type with tooltipText "A", no delayed text and no ancestor that has one keeps "A" and gets
    // NO_DELAYED_TOOLTIP_TEXT. When the call returns false, both texts stay as they are, even
    // empty.
    if (InheritFromParents<CButtonType>(*this, table, BUTTON_TYPE_INHERITANCE))
    {
        ButtonTypeDefault(m_TooltipText, NO_TOOLTIP_TEXT);
        ButtonTypeDefault(m_DelayedTooltipText, NO_DELAYED_TOOLTIP_TEXT);
    }
    // Done whatever the walk returned, since m_OrientationCode is 0 until here. A type without the
    // key gets the code of "UPPER_LEFT", the name's initial value.
    m_OrientationCode = OrientationFromName(m_Orientation);
}

C3dButtonType::C3dButtonType(CGraphics* graphics, CGui* gui) : m_Graphics(graphics), m_Gui(gui)
{
}

bool C3dButtonType::ReadMember(CReader& reader, int token)
{
    // The token is replaced, not just tested, so the switch and the base class both work with what
    // GuiKeyToken returns.
    token = GuiKeyToken(reader, token);
    switch (token)
    {
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_tooltip: reader.ReadString(m_Tooltip); return true;
    case TOKEN_buttonText: reader.ReadString(m_ButtonText); return true;
    case TOKEN_tooltipText: reader.ReadString(m_TooltipText); return true;
    case TOKEN_delayedTooltipText: reader.ReadString(m_DelayedTooltipText); return true;
    case TOKEN_buttonFont: reader.ReadString(m_Font); return true;
    case TOKEN_buttonMesh: reader.ReadString(m_Mesh); return true;
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_3dposition: reader.ReadVector3(m_Position3d); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

// The texture file has no inheritance entry and the scene position always counts as set, so both
// stay what the type itself read. A position of (-1, 40) fails the test on x and is replaced as a
// whole, the 40 included; (0, 0) counts as set.
void C3dButtonType::Resolve(const CGuiTypeTable& table)
{
    if (InheritFromParents<C3dButtonType>(*this, table, BUTTON_3D_TYPE_INHERITANCE))
    {
        // Unlike a flat button, a 3-D one also gets a name for its tooltip type. Button text, mesh
        // and font have no fallback and may stay empty.
        ButtonTypeDefault(m_Tooltip, "NOTOOLTIP");
        ButtonTypeDefault(m_TooltipText, CButtonType::NO_TOOLTIP_TEXT);
        ButtonTypeDefault(m_DelayedTooltipText, CButtonType::NO_DELAYED_TOOLTIP_TEXT);
    }
}
