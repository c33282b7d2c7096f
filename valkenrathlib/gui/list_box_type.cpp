// List box and drop-down menu element types.

#include "gui/list_box_type.h"

#include "gui/orientation.h"
#include "gui/type_inheritance.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <array>

namespace
{
// Turns type definitions read from a file into the settings list boxes and drop-down menus are
// built from. ReadMember stores one value per keyword, and Resolve later fills gaps from the
// parent types. The key helpers describe, per keyword, how to tell that a value is set and how to
// copy it from an ancestor; the two tables built from them drive InheritFromParents. Reading has
// to finish before Resolve, because a parent is only a name until the type table can be searched.
template <class TType, CPoint<int> TType::*Member>
SInheritedKey<TType> ListTypePointKey(int token)
{
    return {token, [](const TType& type) { return IsGuiPointSet(type.*Member); },
            [](TType& type, const TType& ancestor) { type.*Member = ancestor.*Member; }};
}

// An empty string counts as not set, so a type cannot use one to cancel a parent's background.
template <class TType, std::string TType::*Member>
SInheritedKey<TType> ListTypeStringKey(int token)
{
    return {token, [](const TType& type) { return !(type.*Member).empty(); },
            [](TType& type, const TType& ancestor) { type.*Member = ancestor.*Member; }};
}

// The null copy function goes with a key for which nothing is taken from an ancestor.
template <class TType>
SInheritedKey<TType> ListTypeNeverSetKey(int token)
{
    return {token, [](const TType&) { return false; }, nullptr};
}

// step never counts as set and orientation always does: neither is taken
// from a parent, and a list box type with a parent walks its whole chain.
const std::array<SInheritedKey<CListBoxType>, 6> LIST_BOX_TYPE_INHERITANCE = {
    ListTypePointKey<CListBoxType, &CListBoxType::m_Size>(TOKEN_size),
    ListTypePointKey<CListBoxType, &CListBoxType::m_Position>(TOKEN_position),
    ListTypeStringKey<CListBoxType, &CListBoxType::m_Background>(TOKEN_background),
    ListTypeNeverSetKey<CListBoxType>(TOKEN_step),
    ListTypePointKey<CListBoxType, &CListBoxType::m_BorderSize>(TOKEN_borderSize),
    SInheritedKey<CListBoxType>{TOKEN_orientation, [](const CListBoxType&) { return true; }, nullptr},
};

// No key of the kind sets background or size: they never count as set.
const std::array<SInheritedKey<CDropDownMenuType>, 3> DROP_DOWN_MENU_TYPE_INHERITANCE = {
    ListTypeNeverSetKey<CDropDownMenuType>(TOKEN_background),
    ListTypePointKey<CDropDownMenuType, &CDropDownMenuType::m_Position>(TOKEN_position),
    ListTypeNeverSetKey<CDropDownMenuType>(TOKEN_size),
};
} // namespace

CListBoxType::CListBoxType(CGraphics* graphics, CGui* gui) : CGuiContainerType(graphics, gui)
{
}

bool CListBoxType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_orientation: reader.ReadString(m_Orientation); return true;
    // Only the parent's name is kept here; Resolve follows it through the type table.
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_background: reader.ReadString(m_Background); return true;
    case TOKEN_dropDown: reader.ReadString(m_DropDown); return true;
    case TOKEN_heading: reader.ReadString(m_Heading); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_offset: ReadPoint(reader, m_Offset); return true;
    case TOKEN_size: ReadPoint(reader, m_Size); return true;
    case TOKEN_borderSize: ReadPoint(reader, m_BorderSize); return true;
    case TOKEN_priority: reader.ReadFloat(m_Priority); return true;
    // Both keywords write the same field, so the later one in a definition wins.
    case TOKEN_spacing:
    case TOKEN_step: reader.ReadInt(m_Spacing); return true;
    case TOKEN_horizontal: reader.ReadBool(m_Horizontal); return true;
    case TOKEN_scrollbarType: reader.ReadString(m_ScrollbarType); return true;
    case TOKEN_membername: reader.ReadString(m_MemberName); return true;
    case TOKEN_allwaystransparent: reader.ReadBool(m_AlwaysTransparent); return true;
    // The result tells the caller whether the token was taken; for keywords not listed here
    // CGuiType decides.
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CListBoxType::Resolve(const CGuiTypeTable& table)
{
    ResolveChildren();
    // Only the table's keys can be inherited. The scroll bar type, offset, spacing and heading are
    // not among them, so a derived type has to state its own.
    InheritFromParents<CListBoxType>(*this, table, LIST_BOX_TYPE_INHERITANCE);
}

CDropDownMenuType::CDropDownMenuType(CGraphics* graphics, CGui* gui) : CGuiContainerType(graphics, gui)
{
}

// Accepts fewer keywords than the list box type; background, size and the scroll bar type have no
// case here and go to CGuiType.
bool CDropDownMenuType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_dropDown: reader.ReadString(m_DropDown); return true;
    case TOKEN_heading: reader.ReadString(m_Heading); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_priority: reader.ReadFloat(m_Priority); return true;
    case TOKEN_orientation: reader.ReadString(m_Orientation); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CDropDownMenuType::Resolve(const CGuiTypeTable& table)
{
    ResolveChildren();
    // Of the three keys in the table only the position can come from a parent.
    InheritFromParents<CDropDownMenuType>(*this, table, DROP_DOWN_MENU_TYPE_INHERITANCE);
    // The name is turned into a code once, after reading is complete. It is the type's own name,
    // since orientation is not in the table. List box types keep the name, and the CListBox
    // constructor converts it.
    m_OrientationCode = OrientationFromName(m_Orientation);
}
