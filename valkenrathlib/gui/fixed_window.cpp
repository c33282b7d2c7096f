// The engine's window and the window factory.

#include "gui/fixed_window.h"

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/3d_button.h"
#include "gui/3d_gui_type.h"
#include "gui/button_type.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/icon_type.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/list_box_type.h"
#include "gui/overlapping_box_type.h"
#include "gui/overlapping_elements_box.h"
#include "gui/orientation.h"
#include "gui/scrollbar.h"
#include "gui/scrollbar_type.h"
#include "gui/sprite_button.h"
#include "gui/text_box_type.h"
#include "gui/window_type.h"
#include "input/mouse.h"
#include "platform/idler.h"
#include "platform/log.h"
#include "sound/sound.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr const char* GRAPH_ENTRY = "graph_entry";

// Stored and searched names both pass through here, which makes the look-ups ignore case. The cast
// to unsigned char is needed because tolower is undefined for negative characters.
std::string Lowered(const std::string& name)
{
    std::string lowered = name;
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// The name list of the type that feeds each kind of child.
CWindowType::EChildKind TypeListOf(CFixedWindow::EKind kind)
{
    switch (kind)
    {
    case CFixedWindow::KIND_BUTTON: return CWindowType::CHILD_BUTTON;
    case CFixedWindow::KIND_MULTI_SPRITE_BUTTON: return CWindowType::CHILD_MULTI_SPRITE_BUTTON;
    case CFixedWindow::KIND_ICON: return CWindowType::CHILD_ICON;
    case CFixedWindow::KIND_INSTANT_TEXT_BOX: return CWindowType::CHILD_INSTANT_TEXT_BOX;
    case CFixedWindow::KIND_OVERLAPPING_BOX: return CWindowType::CHILD_OVERLAPPING_BOX;
    case CFixedWindow::KIND_CHECK_BOX: return CWindowType::CHILD_CHECK_BOX;
    case CFixedWindow::KIND_TEXT_BOX: return CWindowType::CHILD_TEXT_BOX;
    case CFixedWindow::KIND_3D_BUTTON: return CWindowType::CHILD_3D_BUTTON;
    case CFixedWindow::KIND_EDIT_BOX: return CWindowType::CHILD_EDIT_BOX;
    case CFixedWindow::KIND_LIST_BOX: return CWindowType::CHILD_LIST_BOX;
    case CFixedWindow::KIND_SCROLLBAR: return CWindowType::CHILD_SCROLLBAR;
    case CFixedWindow::KIND_3D_GUI_OBJECT: return CWindowType::CHILD_3D_GUI_OBJECT;
    // BuildChildren does not get here, since each kind in BUILD_ORDER has its own case above. A
    // kind added there needs a case too, or it would read the button names.
    default: return CWindowType::CHILD_BUTTON;
    }
}

// The order in which the kinds are built.
constexpr CFixedWindow::EKind BUILD_ORDER[] = {
    CFixedWindow::KIND_ICON,          CFixedWindow::KIND_SCROLLBAR,       CFixedWindow::KIND_LIST_BOX,
    CFixedWindow::KIND_OVERLAPPING_BOX, CFixedWindow::KIND_3D_GUI_OBJECT, CFixedWindow::KIND_INSTANT_TEXT_BOX,
    CFixedWindow::KIND_BUTTON,        CFixedWindow::KIND_MULTI_SPRITE_BUTTON, CFixedWindow::KIND_TEXT_BOX,
    CFixedWindow::KIND_3D_BUTTON,     CFixedWindow::KIND_EDIT_BOX,        CFixedWindow::KIND_CHECK_BOX,
};
} // namespace

// The window's glue on its background: a press records the mouse, a click
// moves the window, a press of a click-to-front window brings it forward.
class CFixedWindow::CGlue : public CButtonObserver
{
public:
    using FEvent = void (CFixedWindow::*)();
    // A null member pointer means that the glue ignores that event, so one class serves all three
    // glues of the window.
    CGlue(CFixedWindow& window, FEvent onPress, FEvent onClick) : m_Window(window), m_OnPress(onPress), m_OnClick(onClick) {}

    void OnClick() override
    {
        if (m_OnClick != nullptr)
            (m_Window.*m_OnClick)();
    }
    void OnPress() override
    {
        if (m_OnPress != nullptr)
            (m_Window.*m_OnPress)();
    }
    void OnRepeat() override {}
    void OnRelease() override {}
    void OnMouseOver() override {}

private:
    CFixedWindow& m_Window;
    FEvent m_OnPress;
    FEvent m_OnClick;
};

// The constructor builds the background, the children and the sub-windows first, then fixes the
// position, and only then attaches them to the draw object. The reading order looks parts up by
// name, so all of them must exist before it is walked.
CFixedWindow::CFixedWindow(CGraphics* graphics, CGui* gui, const CWindowType& type, const SWindowPlacement& placement)
    : CWindow(&type, gui), m_Graphics(graphics), m_Type(&type), m_BackgroundName(type.m_Background),
      m_MoveGlue(std::make_unique<CGlue>(*this, nullptr, &CFixedWindow::OnBackgroundClick)),
      m_PressGlue(std::make_unique<CGlue>(*this, &CFixedWindow::OnBackgroundPress, nullptr)),
      m_FrontGlue(std::make_unique<CGlue>(*this, &CFixedWindow::BringToFront, nullptr)),
      m_Position{static_cast<std::int16_t>(type.m_Position.m_X), static_cast<std::int16_t>(type.m_Position.m_Y)},
      m_Moveable(static_cast<std::int16_t>(type.m_Moveable)), m_Orientation(type.m_OrientationCode),
      m_Parent(placement.m_Parent), m_Width(type.m_Size.m_X), m_Height(type.m_Size.m_Y),
      m_UpSound(type.m_UpSound.empty() ? -1 : FindGuiSound(type.m_UpSound)),
      m_DownSound(type.m_DownSound.empty() ? -1 : FindGuiSound(type.m_DownSound)), m_AreaWidth(placement.m_AreaWidth),
      m_AreaHeight(placement.m_AreaHeight)
{
    const int screenWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : 0;
    const int screenHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : 0;
    // The draw object carries everything the window shows, so moving or detaching it takes the
    // content along. It is made even without graphics, and the other methods use it without a null
    // check.
    m_DrawObject = new C2dObject(screenWidth, screenHeight);
    if (m_Graphics != nullptr)
        m_DrawObject->AttachTo(&m_Graphics->GetBaseRoot());
    if (!m_BackgroundName.empty())
        BuildBackground();
    BuildChildren();
    if (m_Background != nullptr)
    {
        m_Background->AddObserver(m_MoveGlue.get());
        m_Background->AddObserver(m_PressGlue.get());
    }
    // Sub-windows are built before the reading order is walked, since that order may name them.
    BuildSubWindows();
    // Orienting the point 0, 0 gives the origin that the type's position is measured from. If the
    // orientation puts it at x 800, a type position of -200 becomes 600.
    const CPoint<int> offset = GetOrientedPosition(0, 0, m_Orientation, false, m_AreaWidth, m_AreaHeight, 0);
    m_Position = {static_cast<std::int16_t>(m_Position.m_X + offset.m_X),
                  static_cast<std::int16_t>(m_Position.m_Y + offset.m_Y)};
    PlaceDrawObject(m_Position.m_X, m_Position.m_Y);
    // The draw object was hung under the base root above, so it must be detached before it goes
    // under another object.
    if (placement.m_HangUnder != nullptr)
    {
        m_DrawObject->Detach();
        m_DrawObject->AttachTo(placement.m_HangUnder);
    }
    // The background goes in first, the children follow and the tooltip boxes come last, so that
    // the later ones lie over the earlier.
    if (m_Background != nullptr)
        m_Background->AttachToDrawList(m_DrawObject);
    AttachInReadingOrder();
    HangTooltipBoxes();
    m_DrawObject->SetHitSize(static_cast<std::int16_t>(m_Width), static_cast<std::int16_t>(m_Height));
    if (m_Graphics != nullptr)
        m_Graphics->AddMouseListener(this, m_DrawObject);
}

CFixedWindow::~CFixedWindow()
{
    // Only the draw object is freed here, by the graphics object when there is one. Children,
    // background and sub-windows were handed to the GUI and are not deleted by the window.
    if (m_Graphics != nullptr)
        m_Graphics->Delete2dObject(m_DrawObject, false);
    else
        delete m_DrawObject;
}

void CFixedWindow::BuildBackground()
{
    // A missing type and a type of another kind both come out as null. The window then goes on
    // without a background, which is why m_Background is checked for null throughout.
    const auto* type = dynamic_cast<const CButtonType*>(m_Type->FindChildType(m_BackgroundName));
    if (type == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Background " << m_BackgroundName << " of window " << m_Type->GetName()
                                           << " has no button type; the window has no background" << std::endl;
        return;
    }
    m_Background = type->CreateSpriteButton(this);
    if (m_Gui != nullptr)
        m_Gui->AddElement(m_Background);
    // The background takes the window's size, since GetSize and CheckBounds read the extent from
    // it.
    m_Background->SetObjectSize({static_cast<std::int16_t>(m_Width), static_cast<std::int16_t>(m_Height)});
    // This glue is tied to the press, so the window comes forward when the button goes down, not
    // at the click.
    if (m_Type->m_ClickToFront)
        m_Background->AddObserver(m_FrontGlue.get());
}

void CFixedWindow::BuildChildren()
{
    for (const EKind kind : BUILD_ORDER)
        for (const std::string& name : m_Type->GetChildNames(TypeListOf(kind)))
        {
            CGuiObject* child = BuildChild(kind, name);
            // A child that could not be built is left out and the rest of the window is still
            // made.
            if (child == nullptr)
                continue;
            if (m_Gui != nullptr)
                m_Gui->AddElement(child);
            if (kind != KIND_CHECK_BOX && kind != KIND_3D_GUI_OBJECT)
                CheckBounds(child);
            // Filed by kind, so a button and a text box may share a name and still be found apart.
            m_Children[kind].push_back({Lowered(name), child});
        }
}

CGuiObject* CFixedWindow::BuildChild(EKind kind, const std::string& name)
{
    const CGuiType* type = m_Type->FindChildType(name);
    // The window's size from the type is the area in which children are oriented; an edit box, for
    // one, takes it as its reference width and height.
    const int width = m_Type->m_Size.m_X;
    const int height = m_Type->m_Size.m_Y;
    CGuiObject* child = nullptr;
    // Each case casts the type to the class its kind needs. A null type stays null through the
    // cast, so a missing type and a wrong one both reach the log line at the end.
    switch (kind)
    {
    case KIND_ICON:
        if (const auto* icon = dynamic_cast<const CIconType*>(type))
            child = icon->CreateIcon(nullptr, 0, width, height);
        break;
    case KIND_INSTANT_TEXT_BOX:
        if (const auto* text = dynamic_cast<const CInstantTextBoxType*>(type))
            child = text->CreateTextBox(nullptr, width, height);
        break;
    case KIND_BUTTON:
        if (const auto* button = dynamic_cast<const CButtonType*>(type))
            child = button->CreateButton(this, width, height);
        break;
    case KIND_MULTI_SPRITE_BUTTON:
        // Plain buttons, multi-sprite buttons and check boxes share one type class. The list that
        // names the child decides which of the three is created, not the type itself.
        if (const auto* button = dynamic_cast<const CButtonType*>(type))
            child = button->CreateMultiSpriteButton(this);
        break;
    case KIND_TEXT_BOX:
        if (const auto* text = dynamic_cast<const CTextBoxType*>(type))
            child = text->CreateTextBox(nullptr, width, height);
        break;
    case KIND_CHECK_BOX:
        if (const auto* button = dynamic_cast<const CButtonType*>(type))
            child = button->CreateCheckBox(this, width, height);
        break;
    case KIND_EDIT_BOX:
        if (const auto* edit = dynamic_cast<const CEditBoxType*>(type))
            child = edit->CreateEditBox(nullptr, width, height);
        break;
    case KIND_SCROLLBAR:
        if (const auto* bar = dynamic_cast<const CScrollbarType*>(type))
            child = bar->CreateScrollbar(m_Graphics, m_Gui, 0);
        break;
    case KIND_LIST_BOX:
        if (const auto* list = dynamic_cast<const CListBoxType*>(type))
            child = list->CreateListBox(m_Graphics, m_Gui);
        break;
    case KIND_OVERLAPPING_BOX:
        if (const auto* box = dynamic_cast<const COverlappingElementsBoxType*>(type))
            child = box->CreateBox(m_Graphics, m_Gui);
        break;
    case KIND_3D_BUTTON:
        // The meshes stand in the scene the window stands in.
        if (const auto* button = dynamic_cast<const C3dButtonType*>(type))
            child = button->CreateButton(m_Parent);
        break;
    case KIND_3D_GUI_OBJECT:
        if (const auto* object = dynamic_cast<const C3dGuiType*>(type))
            child = object->CreateObject(m_Gui, this);
        break;
    case KIND_COUNT: return nullptr;
    }
    if (child == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Child " << name << " of window " << m_Type->GetName()
                                           << " has no type of its kind; skipped" << std::endl;
    return child;
}

void CFixedWindow::BuildSubWindows()
{
    SWindowPlacement placement;
    // A sub-window stands in the same scene but is oriented within this window's size instead of
    // the screen's.
    placement.m_Parent = m_Parent;
    placement.m_AreaWidth = m_Type->m_Size.m_X;
    placement.m_AreaHeight = m_Type->m_Size.m_Y;
    for (const std::string& name : m_Type->GetChildNames(CWindowType::CHILD_WINDOW))
    {
        const auto* type = dynamic_cast<const CWindowType*>(m_Type->FindChildType(name));
        if (type == nullptr)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Child " << name << " of window " << m_Type->GetName()
                                               << " has no type; skipped" << std::endl;
            continue;
        }
        // The new window's constructor builds its own children and sub-windows, so the nesting is
        // built from here downwards.
        CFixedWindow* window = CreateFixedWindow(m_Graphics, m_Gui, *type, placement);
        if (m_Gui != nullptr)
            m_Gui->AddElement(window);
        m_SubWindows.emplace_back(Lowered(name), window);
    }
}

CGuiObject* CFixedWindow::FindInReadingOrder(const std::string& name) const
{
    // When kinds share a name, the first kind in this list wins: of an icon and a button with the
    // same name, the button is taken. Sub-windows come next, then 3D objects and overlapping
    // boxes.
    static constexpr EKind SEARCH_BEFORE_WINDOWS[] = {
        KIND_SCROLLBAR, KIND_BUTTON, KIND_MULTI_SPRITE_BUTTON, KIND_TEXT_BOX, KIND_INSTANT_TEXT_BOX,
        KIND_3D_BUTTON, KIND_EDIT_BOX, KIND_ICON, KIND_CHECK_BOX, KIND_LIST_BOX,
    };
    for (const EKind kind : SEARCH_BEFORE_WINDOWS)
        if (CGuiObject* found = FindOfKind(kind, name))
            return found;
    const std::string lowered = Lowered(name);
    for (const auto& [windowName, window] : m_SubWindows)
        if (windowName == lowered)
            return window;
    if (CGuiObject* found = FindOfKind(KIND_3D_GUI_OBJECT, name))
        return found;
    return FindOfKind(KIND_OVERLAPPING_BOX, name);
}

void CFixedWindow::AttachInReadingOrder()
{
    // Children the order names are attached to the draw object and entered in m_ChildList, in that
    // order. A child it leaves out stays in m_Children, where it is still shown, hidden and found
    // by name.
    for (const std::string& name : m_Type->GetReadingOrder())
    {
        CGuiObject* child = FindInReadingOrder(name);
        if (child == nullptr)
            continue;
        child->AttachToDrawList(m_DrawObject);
        m_ChildList.push_back(child);
    }
}

void CFixedWindow::HangTooltipBoxes()
{
    // Tooltip boxes stand by their buttons inside the window and over every child.
    const auto hang = [this](CGuiTextBox* box) {
        if (box != nullptr)
            box->AttachToDrawList(m_DrawObject);
    };
    // The cast lets a button of another class pass without a tooltip box.
    for (const SChild& child : m_Children[KIND_BUTTON])
        if (auto* button = dynamic_cast<CLabelledButton*>(child.m_Element))
            hang(button->GetTooltipBox());
    for (const SChild& child : m_Children[KIND_CHECK_BOX])
        if (auto* box = dynamic_cast<CCheckBox*>(child.m_Element))
            hang(box->GetTooltipBox());
    for (const SChild& child : m_Children[KIND_3D_BUTTON])
        if (auto* button = dynamic_cast<C3dButton*>(child.m_Element))
            hang(button->GetTooltipBox());
}

void CFixedWindow::CheckBounds(const CGuiObject* element) const
{
    // Without a background there is no extent to compare with.
    if (m_Background == nullptr || element == nullptr)
        return;
    const SGuiPoint position = element->GetLayoutPosition();
    const SGuiPoint extent = m_Background->GetObjectExtent();
    // Only the child's position is compared, not its far edge, and a position equal to the extent
    // passes. In a window 200 wide, x 250 is logged; the child is kept all the same.
    if (position.m_X > extent.m_X || position.m_Y > extent.m_Y)
        LOG(LOG_CATEGORY_SYSTEM_INTERFACE) << " Illegal object boundaries with x: " << position.m_X
                                           << " and y: " << position.m_Y << " in a window with size x: " << extent.m_X
                                           << " and y: " << extent.m_Y << std::endl;
}

template <class F>
void CFixedWindow::ForEachChild(F visit) const
{
    // Visits the children built from the type and then the added ones, but not m_SubWindows, which
    // callers go through themselves where they need them. The visit must not add or remove
    // elements, as that would invalidate the running loops.
    for (const auto& kind : m_Children)
        for (const SChild& child : kind)
            visit(child.m_Element);
    for (const SChild& child : m_Added)
        visit(child.m_Element);
}

CGuiObject* CFixedWindow::FindOfKind(EKind kind, const std::string& name) const
{
    const std::string lowered = Lowered(name);
    // The first child with the name wins, in the order in which the type lists them.
    for (const SChild& child : m_Children[kind])
        if (child.m_Name == lowered)
            return child.m_Element;
    return nullptr;
}

void CFixedWindow::PlaceDrawObject(int x, int y) { m_DrawObject->SetOffsetPosition(x, y); }

void CFixedWindow::SetPosition(SGuiPoint position)
{
    m_Position = position;
    PlaceDrawObject(position.m_X, position.m_Y);
}

void CFixedWindow::FollowScreenSize(int oldWidth, int oldHeight, int width, int height)
{
    // Only a window laid out in an area of the old screen size follows; one oriented in another
    // area, such as a parent window, stays put.
    if (m_AreaWidth != oldWidth || m_AreaHeight != oldHeight)
        return;
    // The window moves by as much as its oriented origin does, which keeps the distance the player
    // dragged it to. If the origin goes from x 800 to 1024, a window at 700 goes to 924.
    const CPoint<int> before = GetOrientedPosition(0, 0, m_Orientation, false, oldWidth, oldHeight, 0);
    const CPoint<int> after = GetOrientedPosition(0, 0, m_Orientation, false, width, height, 0);
    // The new area is stored so that the next change of the screen size matches again.
    m_AreaWidth = width;
    m_AreaHeight = height;
    SetPosition({static_cast<std::int16_t>(m_Position.m_X + after.m_X - before.m_X),
                 static_cast<std::int16_t>(m_Position.m_Y + after.m_Y - before.m_Y)});
}

void CFixedWindow::SetPositionByOrientation(SGuiPoint position)
{
    // The position is taken as an offset in the window's orientation, while SetPosition takes it
    // as already worked out.
    const CPoint<int> point =
        GetOrientedPosition(position.m_X, position.m_Y, m_Orientation, false, m_AreaWidth, m_AreaHeight, 0);
    SetPosition({static_cast<std::int16_t>(point.m_X), static_cast<std::int16_t>(point.m_Y)});
}

void CFixedWindow::SetDrawPosition(SGuiPoint point)
{
    // The point is recorded as well, so a later drag goes on from here.
    m_Position = point;
    m_DrawObject->SetPosition({point.m_X, point.m_Y});
}

void CFixedWindow::ShowFrame()
{
    // The frame is the background and the draw object. Children and sub-windows get no call, and
    // no sound is played.
    m_Visible = true;
    if (m_Background != nullptr)
        m_Background->Show();
    m_DrawObject->Show();
}

void CFixedWindow::HideFrame()
{
    m_Visible = false;
    if (m_Background != nullptr)
        m_Background->Hide();
    m_DrawObject->Hide();
}

void CFixedWindow::Show()
{
    m_Visible = true;
    m_DrawObject->Show();
    if (m_Background != nullptr)
        m_Background->Show();
    ForEachChild([](CGuiObject* child) { child->Show(); });
    for (const auto& entry : m_SubWindows)
        entry.second->Show();
    // A sound of -1 means that the type names none, so 0 is a valid sound. Even a valid one is
    // played only while m_AuxFlag is set.
    if (m_UpSound >= 0 && m_AuxFlag)
        CSound::GetInstance()->PlayOnce(m_UpSound);
}

void CFixedWindow::Hide()
{
    // A hidden window takes no keys: a focus inside it would hold the
    // keyboard for nobody.
    if (m_Gui != nullptr)
        m_Gui->ReleaseFocusOnHide(this);
    m_DrawObject->Hide();
    // Observers are told while m_Visible is still true and before the children get their Hide, so
    // they can still see the window's state from before.
    Notify([](CWindowObserver& observer) { observer.OnWindowHidden(); });
    m_Visible = false;
    if (m_Background != nullptr)
        m_Background->Hide();
    ForEachChild([](CGuiObject* child) { child->Hide(); });
    for (const auto& entry : m_SubWindows)
        entry.second->Hide();
    if (m_DownSound >= 0 && m_AuxFlag)
        CSound::GetInstance()->PlayOnce(m_DownSound);
}

void CFixedWindow::BringToFront()
{
    if (m_Graphics == nullptr)
        return;
    // Attaching anew moves the window to the end of the base root's list. A window that hung under
    // another object leaves it this way.
    m_DrawObject->Detach();
    m_DrawObject->AttachTo(&m_Graphics->GetBaseRoot());
}

void CFixedWindow::MoveToTopOfGroup() { BringToFront(); }

CGuiObject* CFixedWindow::FindElement(const std::string& name) const
{
    // Just these five kinds are searched, then the sub-windows and the added elements. Icons,
    // check boxes, list boxes and the rest have their own look-ups. If a button and an edit box
    // share a name, the button is answered.
    for (const EKind kind : {KIND_BUTTON, KIND_MULTI_SPRITE_BUTTON, KIND_3D_BUTTON, KIND_TEXT_BOX, KIND_EDIT_BOX})
        if (CGuiObject* found = FindOfKind(kind, name))
            return found;
    const std::string lowered = Lowered(name);
    for (const auto& [windowName, window] : m_SubWindows)
        if (windowName == lowered)
            return window;
    for (const SChild& child : m_Added)
        if (child.m_Name == lowered)
            return child.m_Element;
    return nullptr;
}

CGuiObject* CFixedWindow::FindButton(const std::string& name) const
{
    for (const EKind kind : {KIND_BUTTON, KIND_MULTI_SPRITE_BUTTON, KIND_3D_BUTTON})
        if (CGuiObject* found = FindOfKind(kind, name))
            return found;
    return nullptr;
}

CGuiTextBox* CFixedWindow::FindTextBox(const std::string& name) const
{
    // The cast of a null result stays null, so a missing name and an element of another class give
    // the same answer.
    return dynamic_cast<CGuiTextBox*>(FindOfKind(KIND_TEXT_BOX, name));
}

CInstantTextBox* CFixedWindow::FindInstantTextBox(const std::string& name) const
{
    return dynamic_cast<CInstantTextBox*>(FindOfKind(KIND_INSTANT_TEXT_BOX, name));
}

CEditBox* CFixedWindow::FindEditBox(const std::string& name) const
{
    return dynamic_cast<CEditBox*>(FindOfKind(KIND_EDIT_BOX, name));
}

CIcon* CFixedWindow::FindIcon(const std::string& name) const
{
    return dynamic_cast<CIcon*>(FindOfKind(KIND_ICON, name));
}

CCheckBox* CFixedWindow::FindCheckBox(const std::string& name) const
{
    return dynamic_cast<CCheckBox*>(FindOfKind(KIND_CHECK_BOX, name));
}

CScrollbar* CFixedWindow::FindScrollbar(const std::string& name) const
{
    // Unchecked, because this slot is filled only with what CreateScrollbar returned; a null
    // result stays null.
    return static_cast<CScrollbar*>(FindOfKind(KIND_SCROLLBAR, name));
}

CListBox* CFixedWindow::FindListBox(const std::string& name) const
{
    // As with scroll bars, the cast relies on BuildChild filing only list boxes under this kind.
    return static_cast<CListBox*>(FindOfKind(KIND_LIST_BOX, name));
}

COverlappingElementsBox* CFixedWindow::FindOverlappingElementsBox(const std::string& name) const
{
    return dynamic_cast<COverlappingElementsBox*>(FindOfKind(KIND_OVERLAPPING_BOX, name));
}

CGuiObject* CFixedWindow::FindThreeDGui(const std::string& name) const { return FindOfKind(KIND_3D_GUI_OBJECT, name); }

CWindow* CFixedWindow::FindWindow(const std::string& name) const
{
    const std::string lowered = Lowered(name);
    // Only windows in m_SubWindows count here. One given to AddWindow is filed with the added
    // elements and is found through FindElement instead.
    for (const auto& [windowName, window] : m_SubWindows)
        if (windowName == lowered)
            return window;
    LOG(LOG_CATEGORY_KERNEL_DEBUG) << "Warning: Atempt to access nonexistant subwindow " << name << " in window 2 "
                                   << m_Type->GetName() << std::endl;
    return nullptr;
}

void CFixedWindow::Destroy()
{
    // The parts are marked as killed and not deleted here. Sub-windows are destroyed the same way,
    // down through their own children.
    m_Killed = true;
    ForEachChild([](CGuiObject* child) { child->Kill(); });
    for (const auto& entry : m_SubWindows)
        entry.second->Destroy();
    if (m_Background != nullptr && !m_Background->IsKilled())
    {
        // The background may be deleted before the window: it keeps no glue.
        m_Background->RemoveObserver(m_MoveGlue.get());
        m_Background->RemoveObserver(m_PressGlue.get());
        m_Background->RemoveObserver(m_FrontGlue.get());
        m_Background->Kill();
    }
}

void CFixedWindow::AddElement(const std::string& name, CGuiObject* element)
{
    if (element == nullptr)
        return;
    // Entered in both lists: m_Added serves the look-up by name and the visits, m_ChildList the
    // order and the modal search.
    m_Added.push_back({Lowered(name), element});
    m_ChildList.push_back(element);
    // An element added to a disabled window is disabled too, since SetEnabled has already run for
    // the others.
    element->SetEnabled(m_Enabled);
    element->AttachToDrawList(m_DrawObject);
}

void CFixedWindow::RemoveElement(CGuiObject* element)
{
    // Only the window's records are dropped. The element stays alive and attached to the draw
    // object, and one built from the type also stays in m_Children.
    m_Added.erase(std::remove_if(m_Added.begin(), m_Added.end(),
                                 [element](const SChild& child) { return child.m_Element == element; }),
                  m_Added.end());
    m_ChildList.erase(std::remove(m_ChildList.begin(), m_ChildList.end(), element), m_ChildList.end());
}

SGuiPoint CFixedWindow::GetSize() const
{
    // The background's extent comes before the stored size, which serves windows without a
    // background.
    if (m_Background != nullptr)
        return m_Background->GetObjectExtent();
    return {static_cast<std::int16_t>(m_Width), static_cast<std::int16_t>(m_Height)};
}

void CFixedWindow::SetSize(SGuiPoint size)
{
    if (m_Background != nullptr)
        m_Background->SetObjectSize(size);
    // Stored even when a background took the size, so that both agree.
    m_Width = size.m_X;
    m_Height = size.m_Y;
}

SGuiPoint CFixedWindow::GetScreenPosition() const
{
    const SScreenPoint position = m_DrawObject->GetPosition();
    // The draw object's y has the opposite sign to the window's: -120 there is 120 here.
    return {static_cast<std::int16_t>(position.x), static_cast<std::int16_t>(-position.y)};
}

void CFixedWindow::HideSubWindows()
{
    for (const auto& entry : m_SubWindows)
        entry.second->Hide();
}

void CFixedWindow::HideSubWindowFrames()
{
    // The sub-windows' children keep their own visible flags this way, so ShowFrame can bring each
    // window back as it was.
    for (const auto& entry : m_SubWindows)
        entry.second->HideFrame();
}

void CFixedWindow::KillAddedElements()
{
    // Each element is hidden and killed before the records go, because the clearing empties the
    // list that this loop walks.
    for (const SChild& child : m_Added)
    {
        child.m_Element->Hide();
        child.m_Element->Kill();
    }
    ForgetAddedElements();
}

void CFixedWindow::ForgetAddedElements()
{
    // Taken out of m_ChildList one by one, so the children built from the type keep their order
    // there.
    for (const SChild& child : m_Added)
        m_ChildList.erase(std::remove(m_ChildList.begin(), m_ChildList.end(), child.m_Element), m_ChildList.end());
    m_Added.clear();
}

void CFixedWindow::DestroySubWindows()
{
    for (const auto& entry : m_SubWindows)
        entry.second->Destroy();
}

void CFixedWindow::BeginDrag(CMouse* mouse)
{
    // Stored first, because the press reads the pointer's position from this mouse. With a null
    // mouse nothing is recorded.
    m_DragMouse = mouse;
    OnBackgroundPress();
}

void CFixedWindow::AttachElement(CGuiObject* element)
{
    // The element is only drawn with the window: no list records it, so the window's Show, Hide
    // and Destroy do not call it.
    if (element != nullptr)
        element->AttachToDrawList(m_DrawObject);
}

void CFixedWindow::RaiseChild(const std::string& name)
{
    CGuiObject* element = FindElement(name);
    if (element == nullptr)
        return;
    // Attached again to come after the other children, and moved to the end of m_ChildList to
    // match. A child that the reading order left out enters the list here.
    element->AttachToDrawList(m_DrawObject);
    m_ChildList.erase(std::remove(m_ChildList.begin(), m_ChildList.end(), element), m_ChildList.end());
    m_ChildList.push_back(element);
}

void CFixedWindow::AddWindow(const std::string& name, CWindow* window)
{
    if (window == nullptr)
        return;
    // Unlike AddElement, this leaves the window's draw list and its enabled state as they are.
    m_Added.push_back({Lowered(name), window});
    m_ChildList.push_back(window);
}

CWindow* CFixedWindow::AddGraphEntry(int, const std::string& name)
{
    // All entries are made from the one graph entry type, and the name given tells them apart. The
    // number passed is not used.
    const auto* type = dynamic_cast<const CWindowType*>(m_Type->FindChildType(GRAPH_ENTRY));
    if (type == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Window " << m_Type->GetName() << " has no " << GRAPH_ENTRY
                                           << " type; no entry " << name << std::endl;
        return nullptr;
    }
    SWindowPlacement placement;
    placement.m_Parent = m_Parent;
    placement.m_AreaWidth = m_Type->m_Size.m_X;
    placement.m_AreaHeight = m_Type->m_Size.m_Y;
    CFixedWindow* entry = CreateFixedWindow(m_Graphics, m_Gui, *type, placement);
    if (m_Gui != nullptr)
        m_Gui->AddElement(entry);
    entry->SetInstanceName(name);
    // Filed as a sub-window, so FindWindow finds the entry and Show, Hide and Destroy reach it.
    m_SubWindows.emplace_back(Lowered(name), entry);
    // The reading order was walked once in the constructor, so a window made later has to be
    // attached here.
    entry->AttachToDrawList(m_DrawObject);
    return entry;
}

void CFixedWindow::HandleInput(SInputEvent& event, CMouse* mouse)
{
    // The glue's callbacks carry no mouse, so the one of the latest event is kept for the press
    // and the drag that follow.
    m_DragMouse = mouse;
    if (event.m_Keyboard != 1 && event.m_Button == INPUT_BUTTON_WHEEL)
    {
        // The delta is read from the event's own mouse; without one, observers are told of a wheel
        // movement of 0.
        const float wheel = event.m_Mouse != nullptr ? static_cast<float>(event.m_Mouse->GetWheelDelta()) : 0.0f;
        Notify([wheel](CWindowObserver& observer) { observer.OnWheel(wheel); });
        event.m_Handled = true;
    }
    // A visible modal window uses up each event that reaches it, keys included, so nothing behind
    // it should react.
    if (m_Visible && IsModal())
        event.m_Handled = true;
}

void CFixedWindow::OnBackgroundPress()
{
    if (m_DragMouse == nullptr)
        return;
    const SMousePoint point = m_DragMouse->GetPosition();
    // This is the point from which the next move is measured.
    m_RecordedX = point.m_X;
    m_RecordedY = point.m_Y;
}

void CFixedWindow::OnBackgroundClick() { MoveByMouse(); }

void CFixedWindow::MoveByMouse()
{
    if (m_Moveable == 0 || m_DragMouse == nullptr)
        return;
    const SMousePoint point = m_DragMouse->GetPosition();
    // 0, 0 stands for nothing recorded yet. The pointer's own position then becomes the start, and
    // this first step moves the window by nothing instead of making it jump.
    if (m_RecordedX == 0 && m_RecordedY == 0)
    {
        m_RecordedX = point.m_X;
        m_RecordedY = point.m_Y;
    }
    // The window moves by the pointer's way since the last record: at x 100, with 40 recorded and
    // the pointer at 55, it goes to 115.
    int x = m_Position.m_X + point.m_X - m_RecordedX;
    int y = m_Position.m_Y + point.m_Y - m_RecordedY;
    if (x <= 0)
        x = 0;
    if (y <= 0)
        y = 0;
    const SGuiPoint size = GetSize();
    const int screenWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : 0;
    const int screenHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : 0;
    // Limits the far edge to the screen: a window 300 wide at x 800 would reach 1100 on a screen
    // of 1024, so x becomes 724.
    if (x + size.m_X >= screenWidth)
        x = screenWidth - size.m_X;
    if (y + size.m_Y >= screenHeight)
        y = screenHeight - size.m_Y;
    // The pointer's position is recorded at each step, so the next call adds only the way made
    // since then and not the whole drag again.
    m_RecordedX = point.m_X;
    m_RecordedY = point.m_Y;
    SetPosition({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
}

void CFixedWindow::AttachToDrawList(CGraphicalObject* drawList)
{
    if (drawList == nullptr)
        return;
    // An object hangs under one parent at a time, so it leaves the old list before it joins the
    // new one.
    m_DrawObject->Detach();
    m_DrawObject->AttachTo(drawList);
}

std::string CFixedWindow::GetTypeName() const { return m_OwnName.empty() ? m_Type->GetName() : m_OwnName; }

void CFixedWindow::SetAuxFlag(bool flag)
{
    m_AuxFlag = flag;
    if (m_Background != nullptr)
        m_Background->SetAuxFlag(flag);
    // The same flag that decides over this window's sounds is passed on to its children.
    ForEachChild([flag](CGuiObject* child) { child->SetAuxFlag(flag); });
}

void CFixedWindow::SetName(const std::string& name)
{
    if (m_Background != nullptr)
        m_Background->SetName(name);
    ForEachChild([&name](CGuiObject* child) { child->SetName(name); });
    for (const auto& entry : m_SubWindows)
        entry.second->SetName(name);
}

bool CFixedWindow::SetModalChild(const std::string& name)
{
    // Direct children are tried before any of them searches its own, so the nearest match wins.
    // The name is compared with the type name as it stands, with upper and lower case distinct,
    // unlike in the look-ups by name.
    for (CGuiObject* child : m_ChildList)
        if (child->GetTypeName() == name)
        {
            child->SetModal(true);
            return true;
        }
    for (CGuiObject* child : m_ChildList)
        if (child->SetModalChild(name))
            return true;
    return false;
}

void CFixedWindow::ClearModal()
{
    m_Modal = false;
    // Both walks are needed: m_Children may hold elements the reading order leaves out, and
    // m_ChildList may hold sub-windows, which ForEachChild skips. An element in both merely gets
    // the same value twice.
    ForEachChild([](CGuiObject* child) { child->SetModal(false); });
    for (CGuiObject* child : m_ChildList)
        child->SetModal(false);
}

void CFixedWindow::SetEnabled(bool enabled)
{
    // Kept for elements added later, which take it over in AddElement.
    m_Enabled = enabled;
    ForEachChild([enabled](CGuiObject* child) { child->SetEnabled(enabled); });
    for (CGuiObject* child : m_ChildList)
        child->SetEnabled(enabled);
}

void CFixedWindow::SetTooltipScope(const std::string& scope)
{
    // The base class keeps the window's own scope before it is handed down to children and
    // sub-windows.
    CWindow::SetTooltipScope(scope);
    ForEachChild([&scope](CGuiObject* child) { child->SetTooltipScope(scope); });
    for (const auto& entry : m_SubWindows)
        entry.second->SetTooltipScope(scope);
}

bool CFixedWindow::IsSame(const CGuiObject* object) const
{
    // True when the object is a child or sub-window, or lies inside one at any depth they search.
    // The window itself and its background are not compared. Once found, the remaining comparisons
    // are skipped by the short circuit.
    bool found = false;
    ForEachChild([&found, object](CGuiObject* child) { found = found || child == object || (child->IsSame(object)); });
    for (const auto& entry : m_SubWindows)
        found = found || entry.second == object || entry.second->IsSame(object);
    return found;
}

CFixedWindow* CreateFixedWindow(CGraphics* graphics, CGui* gui, const CWindowType& type,
                                const SWindowPlacement& placement)
{
    // The caller receives a plain pointer; the windows made in BuildSubWindows and AddGraphEntry
    // go on to the GUI's AddElement when there is a GUI.
    return new CFixedWindow(graphics, gui, type, placement);
}
