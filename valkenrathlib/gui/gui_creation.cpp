// The GUI manager's widgets by type name.

#include "gui/gui.h"

#include "graphics/graphics.h"
#include "gui/3d_button.h"
#include "gui/button_type.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/fixed_window.h"
#include "gui/icon.h"
#include "gui/icon_type.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/list_box_type.h"
#include "gui/overlapping_box_type.h"
#include "gui/overlapping_elements_box.h"
#include "gui/scrolling_area.h"
#include "gui/radio_button_group.h"
#include "gui/radio_button_group_type.h"
#include "gui/scrollbar.h"
#include "gui/scrollbar_group.h"
#include "gui/scrollbar_type.h"
#include "gui/window_type.h"
#include "gui/gui_text_box.h"
#include "gui/sprite_button.h"
#include "gui/text_box_type.h"
#include "gui/text_buffer.h"
#include "platform/log.h"

#include <cctype>

namespace
{
constexpr const char* DEFAULT_TEXT_BOX = "defaultTextBox";
constexpr const char* MISSING_TEXT_BOX_TEXT = "ERROR: The textbox didn't exist";
} // namespace

// The cast makes a name of the wrong kind count as missing: asking for a window type under the
// name of a button type gives null, just as an unknown name does. A hit returns before the name is
// copied or lowered, so the usual case stays cheap.
template <class T>
T* CGui::FindTypeOfKind(std::string_view name, const char* kind)
{
    if (auto* type = dynamic_cast<T*>(FindType(name)))
        return type;
    // Names are looked up without regard to case, and so reported.
    std::string lowered(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char outside ASCII can have.
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // insert tells whether the name is new, so "OkButton" and then "OKBUTTON" give one line, for
    // "okbutton". The set holds names without their kind: a name reported as a missing button type
    // stays silent when it is later missing as a window type.
    if (m_ReportedNames.insert(lowered).second)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No " << kind << " named \"" << name << "\"" << std::endl;
    return nullptr;
}

// The kinds that managers derived elsewhere look up.
template CIconType* CGui::FindTypeOfKind<CIconType>(std::string_view name, const char* kind);

// The graphics object's screen size wins over the manager's own. Without graphics the stored size
// counts, which is 0 until SetScreenSize or ChangeScreenSize has run, so it must be set before
// widgets are placed.
int CGui::GetPlacementWidth() const { return m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : m_ScreenWidth; }

int CGui::GetPlacementHeight() const { return m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : m_ScreenHeight; }

CSpriteButton* CGui::CreateButton(std::string_view typeName)
{
    const CButtonType* type = FindTypeOfKind<CButtonType>(typeName, "button type");
    if (type == nullptr)
        return nullptr;
    // A sprite button is built without a placement size, unlike the labelled button and the check
    // box made from the same kind of type.
    CSpriteButton* button = type->CreateSpriteButton(nullptr);
    AddElement(button);
    return button;
}

CGuiTextBox* CGui::CreateTextBox(std::string_view typeName)
{
    if (auto* type = dynamic_cast<CTextBoxType*>(FindType(typeName)))
    {
        CGuiTextBox* box = type->CreateTextBox(nullptr, GetPlacementWidth(), GetPlacementHeight());
        AddElement(box);
        return box;
    }
    // The last resort has to exist itself: without a text box type of this name the failure is
    // logged under the default name, not the requested one, and the caller gets null.
    const CTextBoxType* fallback = FindTypeOfKind<CTextBoxType>(DEFAULT_TEXT_BOX, "text box type");
    if (fallback == nullptr)
        return nullptr;
    CGuiTextBox* box = fallback->CreateTextBox(nullptr, GetPlacementWidth(), GetPlacementHeight());
    box->SetText(MISSING_TEXT_BOX_TEXT + std::string(typeName));
    AddElement(box);
    return box;
}

CGuiTextBox* CGui::CreateTextBoxOfType(std::string_view typeName)
{
    // For callers that test for null: the same lookup as for the other widgets, so a missing name
    // is logged and nothing appears on screen.
    const CTextBoxType* type = FindTypeOfKind<CTextBoxType>(typeName, "text box type");
    if (type == nullptr)
        return nullptr;
    CGuiTextBox* box = type->CreateTextBox(nullptr, GetPlacementWidth(), GetPlacementHeight());
    AddElement(box);
    return box;
}

CLabelledButton* CGui::CreateTypeButton(std::string_view typeName)
{
    const CButtonType* type = FindTypeOfKind<CButtonType>(typeName, "button type");
    if (type == nullptr)
        return nullptr;
    CLabelledButton* button = type->CreateButton(nullptr, GetPlacementWidth(), GetPlacementHeight());
    AddElement(button);
    return button;
}

CCheckBox* CGui::CreateCheckBox(std::string_view typeName)
{
    const CButtonType* type = FindTypeOfKind<CButtonType>(typeName, "button type");
    if (type == nullptr)
        return nullptr;
    CCheckBox* box = type->CreateCheckBox(nullptr, GetPlacementWidth(), GetPlacementHeight());
    AddElement(box);
    return box;
}

CRadioButtonGroup* CGui::CreateRadioButtonGroup(std::string_view typeName)
{
    const CRadioButtonGroupType* type = FindTypeOfKind<CRadioButtonGroupType>(typeName, "radio button group type");
    if (type == nullptr)
        return nullptr;
    // The group's type gets the graphics and the manager instead of a placement size; scroll bars,
    // list boxes and overlapping boxes are built the same way.
    CRadioButtonGroup* group = type->CreateGroup(m_Graphics, this);
    AddElement(group);
    return group;
}

CScrollbarGroup* CGui::CreateScrollbarGroup(std::string_view typeName)
{
    const CScrollbarGroupType* type = FindTypeOfKind<CScrollbarGroupType>(typeName, "scroll-bar group type");
    if (type == nullptr)
        return nullptr;
    CScrollbarGroup* group = type->CreateGroup(m_Graphics, this);
    AddElement(group);
    return group;
}

CScrollbar* CGui::CreateScrollbar(std::string_view typeName, int ownerValue)
{
    const CScrollbarType* type = FindTypeOfKind<CScrollbarType>(typeName, "scroll bar type");
    if (type == nullptr)
        return nullptr;
    CScrollbar* bar = type->CreateScrollbar(m_Graphics, this, ownerValue);
    AddElement(bar);
    return bar;
}

CTooltipButton* CGui::CreateButtonVariant(std::string_view typeName, CWindow* window)
{
    const CButtonType* type = FindTypeOfKind<CButtonType>(typeName, "button type");
    if (type == nullptr)
        return nullptr;
    CTooltipButton* button = type->CreateTooltipButton(window);
    // The button is entered with the manager first, with or without a window, so it is dispatched
    // and deleted like other widgets. The window's list is an additional entry, under the name as
    // the caller spelled it, not lowered.
    AddElement(button);
    if (window != nullptr)
        window->AddElement(std::string(typeName), button);
    return button;
}

CWindow* CGui::CreateWindow(std::string_view typeName)
{
    // The root group is made in the constructor and lives as long as the manager, so this parent
    // is not null.
    return CreateWindowIn(typeName, m_RootGroup.get());
}

CWindow* CGui::CreateWindowIn(std::string_view typeName, C3dObjectGroup* parent)
{
    const CWindowType* type = FindTypeOfKind<CWindowType>(typeName, "window type");
    if (type == nullptr)
        return nullptr;
    // The parent is passed on as given, without falling back to the root group; the area is the
    // whole placement size, against which the window is placed.
    SWindowPlacement placement;
    placement.m_Parent = parent;
    placement.m_AreaWidth = GetPlacementWidth();
    placement.m_AreaHeight = GetPlacementHeight();
    CWindow* window = CreateFixedWindow(m_Graphics, this, *type, placement);
    AddElement(window);
    return window;
}

CScrollingArea* CGui::CreateScrollingArea(std::string_view windowTypeName)
{
    const CWindowType* type = FindTypeOfKind<CWindowType>(windowTypeName, "window type");
    if (type == nullptr)
        return nullptr;
    // Built directly from a window type, so one type name can serve both CreateWindow and this
    // method. No parent or placement size is passed.
    auto* area = new CScrollingArea(m_Graphics, this, *type);
    AddElement(area);
    return area;
}

CEditBox* CGui::CreateEditBox(std::string_view typeName)
{
    const CEditBoxType* type = FindTypeOfKind<CEditBoxType>(typeName, "edit box type");
    if (type == nullptr)
        return nullptr;
    CEditBox* box = type->CreateEditBox(nullptr, GetPlacementWidth(), GetPlacementHeight());
    AddElement(box);
    return box;
}

CInstantTextBox* CGui::CreateInstantTextBox(std::string_view typeName)
{
    const CInstantTextBoxType* type = FindTypeOfKind<CInstantTextBoxType>(typeName, "instant text box type");
    if (type == nullptr)
        return nullptr;
    CInstantTextBox* box = type->CreateTextBox(nullptr, GetPlacementWidth(), GetPlacementHeight());
    AddElement(box);
    return box;
}

COverlappingElementsBox* CGui::CreateOverlappingElementsBox(std::string_view typeName)
{
    const auto* type = FindTypeOfKind<COverlappingElementsBoxType>(typeName, "overlapping elements box type");
    if (type == nullptr)
        return nullptr;
    COverlappingElementsBox* box = type->CreateBox(m_Graphics, this);
    AddElement(box);
    return box;
}

C3dButton* CGui::Create3dButton(std::string_view typeName, C3dObjectGroup* scene)
{
    const C3dButtonType* type = FindTypeOfKind<C3dButtonType>(typeName, "3-D button type");
    if (type == nullptr)
        return nullptr;
    // Replaces a null scene with the root group, so the type is handed a group in either case.
    C3dButton* button = type->CreateButton(scene != nullptr ? scene : m_RootGroup.get());
    AddElement(button);
    return button;
}

CIcon* CGui::CreateIcon(std::string_view typeName, int ownerValue)
{
    const CIconType* type = FindTypeOfKind<CIconType>(typeName, "icon type");
    if (type == nullptr)
        return nullptr;
    // The owner value is passed through unread, as in CreateScrollbar; its meaning is the caller's
    // business.
    CIcon* icon = type->CreateIcon(nullptr, ownerValue, GetPlacementWidth(), GetPlacementHeight());
    AddElement(icon);
    return icon;
}

CListBox* CGui::CreateListBox(std::string_view typeName)
{
    const CListBoxType* type = FindTypeOfKind<CListBoxType>(typeName, "list box type");
    if (type == nullptr)
        return nullptr;
    CListBox* box = type->CreateListBox(m_Graphics, this);
    AddElement(box);
    return box;
}

CTextBuffer* CGui::CreateTextBuffer()
{
    // The buffer gets a pointer to the manager's own string, so text cut in one buffer can be
    // pasted in another. It must therefore not be used after the manager is gone.
    return new CTextBuffer(&m_ClipboardText, FindGuiFont(m_Graphics, "fps"));
}
