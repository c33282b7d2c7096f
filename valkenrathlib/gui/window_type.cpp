// Window element types: their keys, their children and their inheritance.

#include "gui/window_type.h"

#include "gui/3d_gui_type.h"
#include "gui/button_type.h"
#include "gui/gui.h"
#include "gui/icon_type.h"
#include "gui/list_box_type.h"
#include "gui/orientation.h"
#include "gui/overlapping_box_type.h"
#include "gui/scrollbar_type.h"
#include "gui/text_box_type.h"
#include "gui/type_inheritance.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

namespace
{
// Makes the list entry for a string setting. The member is a template argument, so neither lambda
// captures anything and both convert to the plain function pointers that SInheritedKey holds. An
// empty string counts as unset: a window type that writes an empty background still takes its
// ancestor's.
template <std::string CWindowType::*Member>
SInheritedKey<CWindowType> WindowTypeStringKey(int token)
{
    return {token, [](const CWindowType& type) { return !(type.*Member).empty(); },
            [](CWindowType& type, const CWindowType& ancestor) { type.*Member = ancestor.*Member; }};
}

// A window at x = 0 or y = 0 counts as having no position and inherits the
// whole of it; the same for the size.
const std::array<SInheritedKey<CWindowType>, 5> WINDOW_TYPE_INHERITANCE = {
    SInheritedKey<CWindowType>{TOKEN_size, [](const CWindowType& type) { return IsGuiPointSet(type.m_Size); },
                               [](CWindowType& type, const CWindowType& ancestor) { type.m_Size = ancestor.m_Size; }},
    SInheritedKey<CWindowType>{
        TOKEN_position, [](const CWindowType& type) { return IsGuiPointSet(type.m_Position); },
        [](CWindowType& type, const CWindowType& ancestor) { type.m_Position = ancestor.m_Position; }},
    WindowTypeStringKey<&CWindowType::m_Background>(TOKEN_background),
    WindowTypeStringKey<&CWindowType::m_VerticalBorder>(TOKEN_verticalBorder),
    WindowTypeStringKey<&CWindowType::m_HorizontalBorder>(TOKEN_horizontalBorder),
};
} // namespace

CWindowType::CWindowType(CGraphics* graphics, CGui* gui) : CGuiContainerType(graphics, gui)
{
}

CWindowType::~CWindowType() = default;

bool CWindowType::ReadMember(CReader& reader, int token)
{
    // The switch and the default call both work on the token that GuiKeyToken returns; the one the
    // caller passed is gone from here on.
    token = GuiKeyToken(reader, token);
    CGraphics* const graphics = GetGraphics();
    CGui* const gui = GetGui();
    switch (token)
    {
    case TOKEN_size: ReadPoint(reader, m_Size); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_fullScreen: reader.ReadBool(m_FullScreen); return true;
    // Just the name is kept. Resolve looks it up in the table later, so the parent need not have
    // been read before this type.
    case TOKEN_parent: reader.ReadString(m_Parent); return true;
    case TOKEN_priority: reader.ReadFloat(m_Priority); return true;
    // ReadWindowChild compares button names with this value while it reads, so the key has to
    // stand before the button it names for that button to stay out of the lists.
    case TOKEN_background: reader.ReadString(m_Background); return true;
    case TOKEN_moveable: reader.ReadInt(m_Moveable); return true;
    case TOKEN_verticalScrollbar: reader.ReadString(m_VerticalScrollbar); return true;
    case TOKEN_horizontalScrollbar: reader.ReadString(m_HorizontalScrollbar); return true;
    case TOKEN_horizontalBorder: reader.ReadString(m_HorizontalBorder); return true;
    case TOKEN_verticalBorder: reader.ReadString(m_VerticalBorder); return true;
    case TOKEN_orientation: m_OrientationCode = OrientationFromName(reader.ReadString()); return true;
    case TOKEN_upsound: reader.ReadString(m_UpSound); return true;
    case TOKEN_downsound: reader.ReadString(m_DownSound); return true;
    case TOKEN_click_to_front: reader.ReadBool(m_ClickToFront); return true;

    case TOKEN_guiButtonType:
        ReadWindowChild(reader, std::make_unique<CButtonType>(graphics, gui), CHILD_BUTTON, true, true);
        return true;
    // The same class as a labelled button, told apart by the list its name goes into. It stays out
    // of the reading order but can still be the background.
    case TOKEN_multiSpriteButtonType:
        ReadWindowChild(reader, std::make_unique<CButtonType>(graphics, gui), CHILD_MULTI_SPRITE_BUTTON, false, true);
        return true;
    case TOKEN_checkboxType:
        ReadWindowChild(reader, std::make_unique<CButtonType>(graphics, gui), CHILD_CHECK_BOX, true, false);
        return true;
    case TOKEN_3dButtonType:
        ReadWindowChild(reader, std::make_unique<C3dButtonType>(graphics, gui), CHILD_3D_BUTTON, true, false);
        return true;
    case TOKEN_textBoxType:
        ReadWindowChild(reader, std::make_unique<CTextBoxType>(graphics, gui), CHILD_TEXT_BOX, true, false);
        return true;
    case TOKEN_instantTextBoxType:
        ReadWindowChild(reader, std::make_unique<CInstantTextBoxType>(graphics, gui), CHILD_INSTANT_TEXT_BOX, true,
                        false);
        return true;
    case TOKEN_editBoxType:
        ReadWindowChild(reader, std::make_unique<CEditBoxType>(graphics, gui), CHILD_EDIT_BOX, true, false);
        return true;
    case TOKEN_scrollbarType:
        ReadWindowChild(reader, std::make_unique<CScrollbarType>(graphics, gui), CHILD_SCROLLBAR, true, false);
        return true;
    case TOKEN_listBoxType:
        ReadWindowChild(reader, std::make_unique<CListBoxType>(graphics, gui), CHILD_LIST_BOX, true, false);
        return true;
    case TOKEN_iconType:
        ReadWindowChild(reader, std::make_unique<CIconType>(graphics, gui), CHILD_ICON, true, false);
        return true;
    // Shares CHILD_ICON with iconType, so that list mixes both kinds in the order read; the class
    // of the filed type tells them apart.
    case TOKEN_spriteIconType:
        ReadWindowChild(reader, std::make_unique<CSpriteIconType>(graphics, gui), CHILD_ICON, true, false);
        return true;
    case TOKEN_OverlappingElementsBoxType:
        ReadWindowChild(reader, std::make_unique<COverlappingElementsBoxType>(graphics, gui), CHILD_OVERLAPPING_BOX,
                        true, false);
        return true;
    case TOKEN_threeDguiType:
        ReadWindowChild(reader, std::make_unique<C3dGuiType>(graphics, gui), CHILD_3D_GUI_OBJECT, true, false);
        return true;
    // The nested window type keeps its own name lists, so the lists here name direct children and
    // not grandchildren.
    case TOKEN_windowType:
        ReadWindowChild(reader, std::make_unique<CWindowType>(graphics, gui), CHILD_WINDOW, true, false);
        return true;
    // Names CGuiType and not the direct base CGuiContainerType, so any key handling a container
    // has of its own is not run for a window.
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CWindowType::ReadWindowChild(CReader& reader, std::unique_ptr<CGuiType> child, EChildKind kind,
                                  bool inReadingOrder, bool mayBeBackground)
{
    // Ownership moves into ReadChild, so child must not be used after this; filed is a plain
    // pointer, and when it is null no name is listed.
    const CGuiType* filed = ReadChild(reader, std::move(child));
    if (filed == nullptr)
        return;
    // The background button is found by name but is no listed child.
    if (mayBeBackground && filed->GetName() == m_Background)
        return;
    // Button A, text box T and button B, read in that order, give the button list A, B, the text
    // box list T and the reading order A, T, B. Duplicate names are not filtered here.
    m_ChildNames[kind].push_back(filed->GetName());
    if (inReadingOrder)
        m_ReadingOrder.push_back(filed->GetName());
}

void CWindowType::Resolve(const CGuiTypeTable& table)
{
    ResolveChildren();
    // The template argument is spelled out because a std::array does not deduce to the span
    // parameter. The answer is dropped, since a window gives its unset keys no defaults.
    InheritFromParents<CWindowType>(*this, table, WINDOW_TYPE_INHERITANCE);
    // Runs after the inheritance so that the screen size replaces an own or inherited size.
    // m_FullScreen is not in the inheritance list, so each window type has to set it itself.
    // Without a GUI the size stays as it is.
    if (m_FullScreen && GetGui() != nullptr)
        m_Size = {GetGui()->GetScreenWidth(), GetGui()->GetScreenHeight()};
}

CGuiType* CWindowType::CreateType(CReader& reader, int token)
{
    // Just the button key is handled here. This branch does not pass through the factory's
    // CreateType, so it sets the source file itself, and it returns a raw pointer that nothing
    // here keeps.
    if (token != TOKEN_guiButtonType)
        return CGuiTypeFactory::CreateType(reader, token);
    auto* type = new CButtonType(GetGraphics(), GetGui());
    type->SetSourceFile(reader.GetPath());
    return type;
}
