// Scroll bar and scroll-bar group element types.

#include "gui/scrollbar_type.h"

#include "gui/button_type.h"
#include "gui/icon_type.h"
#include "gui/type_inheritance.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <array>

namespace
{
// Reads the scroll-bar and scroll-bar group types key by key and fills their gaps from parent
// types. ReadMember stores the value of a key it knows and passes the rest to CGuiType; nested
// types are read as children. Resolve has to come after reading, because it tells from the
// members' values which keys are unset. The two tables guide it: an entry pairs a key with a test
// for being set and a function that copies the member. The key templates take the member as a
// template argument, so their lambdas need no capture.
template <std::string CScrollbarType::*Member>
SInheritedKey<CScrollbarType> ScrollbarTypeStringKey(int token)
{
    return {token, [](const CScrollbarType& type) { return !(type.*Member).empty(); },
            [](CScrollbarType& type, const CScrollbarType& ancestor) { type.*Member = ancestor.*Member; }};
}

// Points go through IsGuiPointSet instead of a comparison written here, so what counts as an unset
// point is decided in that one function.
template <CPoint<int> CScrollbarType::*Member>
SInheritedKey<CScrollbarType> ScrollbarTypePointKey(int token)
{
    return {token, [](const CScrollbarType& type) { return IsGuiPointSet(type.*Member); },
            [](CScrollbarType& type, const CScrollbarType& ancestor) { type.*Member = ancestor.*Member; }};
}

// Zero stands for unset: a type that writes minValue 0 under a parent with minValue 10 ends up
// with 10.
template <float CScrollbarType::*Member>
SInheritedKey<CScrollbarType> ScrollbarTypeDecimalKey(int token)
{
    return {token, [](const CScrollbarType& type) { return type.*Member != 0.0f; },
            [](CScrollbarType& type, const CScrollbarType& ancestor) { type.*Member = ancestor.*Member; }};
}

// Only the keys listed here pass from parent to child. The lockable, drag and range-limit keys are
// not among them and keep what the type itself read, or their defaults. For horizontal 0 is a set
// value, so UNSET_HORIZONTAL, -10, marks the unset state instead. The array size has to grow with
// each new entry.
const std::array<SInheritedKey<CScrollbarType>, 13> SCROLLBAR_TYPE_INHERITANCE = {
    ScrollbarTypeStringKey<&CScrollbarType::m_Track>(TOKEN_track),
    ScrollbarTypeStringKey<&CScrollbarType::m_Slider>(TOKEN_slider),
    ScrollbarTypeStringKey<&CScrollbarType::m_RightButton>(TOKEN_rightButton),
    ScrollbarTypeStringKey<&CScrollbarType::m_LeftButton>(TOKEN_leftButton),
    ScrollbarTypePointKey<&CScrollbarType::m_Position>(TOKEN_position),
    ScrollbarTypeDecimalKey<&CScrollbarType::m_Priority>(TOKEN_priority),
    ScrollbarTypePointKey<&CScrollbarType::m_Size>(TOKEN_size),
    ScrollbarTypePointKey<&CScrollbarType::m_BorderSize>(TOKEN_borderSize),
    ScrollbarTypeDecimalKey<&CScrollbarType::m_MaxValue>(TOKEN_maxValue),
    ScrollbarTypeDecimalKey<&CScrollbarType::m_MinValue>(TOKEN_minValue),
    ScrollbarTypeDecimalKey<&CScrollbarType::m_StepSize>(TOKEN_stepSize),
    ScrollbarTypeDecimalKey<&CScrollbarType::m_StartValue>(TOKEN_startValue),
    SInheritedKey<CScrollbarType>{
        TOKEN_horizontal,
        [](const CScrollbarType& type) { return type.m_Horizontal != CScrollbarType::UNSET_HORIZONTAL; },
        [](CScrollbarType& type, const CScrollbarType& ancestor) { type.m_Horizontal = ancestor.m_Horizontal; }},
};

// Priority is the one key a group inherits, and 0 counts as unset. Member names are not inherited,
// so a group has to list its own bars.
const std::array<SInheritedKey<CScrollbarGroupType>, 1> SCROLLBAR_GROUP_TYPE_INHERITANCE = {
    SInheritedKey<CScrollbarGroupType>{
        TOKEN_priority, [](const CScrollbarGroupType& type) { return type.m_Priority != 0; },
        [](CScrollbarGroupType& type, const CScrollbarGroupType& ancestor) { type.m_Priority = ancestor.m_Priority; }},
};
} // namespace

CScrollbarType::CScrollbarType(CGraphics* graphics, CGui* gui) : CGuiContainerType(graphics, gui)
{
}

bool CScrollbarType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_slider: reader.ReadString(m_Slider); return true;
    case TOKEN_track: reader.ReadString(m_Track); return true;
    case TOKEN_rightButton: reader.ReadString(m_RightButton); return true;
    case TOKEN_leftButton: reader.ReadString(m_LeftButton); return true;
    case TOKEN_rangeLimitMinIcon: reader.ReadString(m_RangeLimitMinIcon); return true;
    case TOKEN_rangeLimitMaxIcon: reader.ReadString(m_RangeLimitMaxIcon); return true;
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_size: ReadPoint(reader, m_Size); return true;
    case TOKEN_borderSize: ReadPoint(reader, m_BorderSize); return true;
    case TOKEN_maxValue: reader.ReadFloat(m_MaxValue); return true;
    case TOKEN_minValue: reader.ReadFloat(m_MinValue); return true;
    case TOKEN_stepSize: reader.ReadFloat(m_StepSize); return true;
    case TOKEN_startValue: reader.ReadFloat(m_StartValue); return true;
    case TOKEN_priority: reader.ReadFloat(m_Priority); return true;
    // Read as a whole number rather than a flag, so that the unset marker -10 can be held too.
    case TOKEN_horizontal: reader.ReadInt(m_Horizontal); return true;
    case TOKEN_lockable: reader.ReadBool(m_Lockable); return true;
    case TOKEN_drag: reader.ReadBool(m_Drag); return true;
    case TOKEN_rangeLimitMin: reader.ReadFixedPoint(m_RangeLimitMin); return true;
    case TOKEN_rangeLimitMax: reader.ReadFixedPoint(m_RangeLimitMax); return true;
    case TOKEN_useRangeLimit: reader.ReadBool(m_UseRangeLimit); return true;
    // The child starts with this type's graphics and GUI and goes to ReadChild as a unique_ptr, so
    // no owner is left here.
    case TOKEN_guiButtonType: ReadChild(reader, std::make_unique<CButtonType>(GetGraphics(), GetGui())); return true;
    case TOKEN_iconType: ReadChild(reader, std::make_unique<CIconType>(GetGraphics(), GetGui())); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CScrollbarType::Resolve(const CGuiTypeTable& table)
{
    ResolveChildren();
    InheritFromParents<CScrollbarType>(*this, table, SCROLLBAR_TYPE_INHERITANCE);
}

// Only the button type is made here; other tokens, iconType among them, go to CGuiTypeFactory. The
// new type is returned as a raw pointer that nothing here keeps, so the caller has to take it
// over.
CGuiType* CScrollbarType::CreateType(CReader& reader, int token)
{
    if (token != TOKEN_guiButtonType)
        return CGuiTypeFactory::CreateType(reader, token);
    auto* type = new CButtonType(GetGraphics(), GetGui());
    type->SetSourceFile(reader.GetPath());
    return type;
}

CScrollbarGroupType::CScrollbarGroupType(CGraphics* graphics, CGui* gui) : CGuiContainerType(graphics, gui)
{
}

bool CScrollbarGroupType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_radioScrollbar:
    {
        // The key may occur many times, and each name adds one bar to the group. An empty name is
        // dropped, though the key still counts as read. A repeated name stays in the list: the
        // group then builds two bars from the same child type, and FindBar returns the first.
        std::string name = reader.ReadString();
        if (!name.empty())
            m_Members.push_back(std::move(name));
        return true;
    }
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_priority: reader.ReadUShort(m_Priority); return true;
    case TOKEN_scrollbarType:
        ReadChild(reader, std::make_unique<CScrollbarType>(GetGraphics(), GetGui()));
        return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CScrollbarGroupType::Resolve(const CGuiTypeTable& table)
{
    ResolveChildren();
    InheritFromParents<CScrollbarGroupType>(*this, table, SCROLLBAR_GROUP_TYPE_INHERITANCE);
}

CGuiType* CScrollbarGroupType::CreateType(CReader& reader, int token)
{
    if (token != TOKEN_scrollbarType)
        return CGuiTypeFactory::CreateType(reader, token);
    auto* type = new CScrollbarType(GetGraphics(), GetGui());
    type->SetSourceFile(reader.GetPath());
    return type;
}
