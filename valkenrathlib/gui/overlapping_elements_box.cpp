// The overlapping elements box and the row container under it.

#include "gui/overlapping_elements_box.h"

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/listbox_item.h"
#include "gui/overlapping_box_type.h"

#include <algorithm>
#include <cmath>

namespace
{
// Holds list rows in a choice and spreads them across a fixed width, overlapping them when they
// need more room. Changes to the row list go through CChoiceBox, which then calls the derived
// Relayout; that computes one common step, positions the rows and ends in Restack, which sets the
// drawing order. Update repeats the restacking and then raises the row under the mouse. The box's
// visible flag gates the layout, so Show sets it first. Pixel values are saturated to 16 bits on
// the way.
std::int16_t BoxPixel(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }

// Truncation towards zero into 16 bits, saturating what does not fit.
std::int16_t TruncatePixel(float value)
{
    // Only NaN differs from itself; it would pass through the clamp, and converting it to int is
    // undefined.
    if (!(value == value))
        return 0;
    return BoxPixel(static_cast<int>(std::clamp(value, -32768.0f, 32767.0f)));
}
} // namespace

CChoiceBox::CChoiceBox(const COverlappingElementsBoxType* type, CGui* gui, int screenWidth, int screenHeight)
    : CGuiObject(type, gui), m_ReferenceWidth(screenWidth), m_ReferenceHeight(screenHeight), m_BoxType(type)
{
    if (type != nullptr)
    {
        m_Position = {BoxPixel(type->m_Position.m_X), BoxPixel(type->m_Position.m_Y)};
        m_Size = {BoxPixel(type->m_Size.m_X), BoxPixel(type->m_Size.m_Y)};
        m_Orientation = type->m_OrientationCode;
    }
    m_Choice.SetSingleChoice(true);
}

CChoiceBox::~CChoiceBox() = default;

void CChoiceBox::Kill()
{
    if (m_Killed)
        return;
    // Walks a copy of the list, so the loop does not depend on the choice staying unchanged while
    // windows are destroyed.
    for (CStandardlistboxItem* row : TRows(m_Choice.GetOptions()))
        row->DestroyWindow();
    m_Choice.Clear();
    m_Killed = true;
}

void CChoiceBox::SetName(const std::string& name)
{
    m_Name = name;
    for (CStandardlistboxItem* row : m_Choice.GetOptions())
        row->SetWindowName(name);
}

void CChoiceBox::AppendList(const TRows& rows)
{
    for (CStandardlistboxItem* row : rows)
        if (row != nullptr)
            m_Choice.Append(row);
    // One layout after the loop, since each added row changes the step of all the others.
    Relayout();
}

void CChoiceBox::Append(CStandardlistboxItem* row, bool relayout)
{
    if (row == nullptr)
        return;
    m_Choice.Append(row);
    // Passing false lets a caller add several rows cheaply; they keep their old positions until
    // the next layout.
    if (relayout)
        Relayout();
}

void CChoiceBox::Prepend(CStandardlistboxItem* row, bool relayout)
{
    if (row == nullptr)
        return;
    m_Choice.Prepend(row);
    if (relayout)
        Relayout();
}

void CChoiceBox::Remove(CStandardlistboxItem* row, bool relayout)
{
    m_Choice.Remove(row);
    if (relayout)
        Relayout();
}

void CChoiceBox::DeleteAll()
{
    // The copy is needed because Clear empties the choice. Clearing before deleting means the
    // choice never holds pointers to deleted rows.
    const TRows rows = m_Choice.GetOptions();
    m_Choice.Clear();
    for (CStandardlistboxItem* row : rows)
        delete row;
    Relayout();
}

void CChoiceBox::Clear()
{
    m_Choice.Clear();
    Relayout();
}

COverlappingElementsBox::COverlappingElementsBox(const COverlappingElementsBoxType* type, CGraphics* graphics,
                                                 CGui* gui)
    : CChoiceBox(type, gui, graphics != nullptr ? graphics->GetScreenWidth() : 0,
                 graphics != nullptr ? graphics->GetScreenHeight() : 0),
      m_Graphics(graphics)
{
    if (type != nullptr)
    {
        m_Format = type->m_Format;
        m_FirstOnTop = type->m_FirstOnTop;
    }
    // The frame is made even without graphics, with a reference size of 0 by 0, so the other
    // methods use it without a null check.
    m_Frame = new C2dObject(m_ReferenceWidth, m_ReferenceHeight);
    m_Frame->SetHitSize(m_Size.m_X, m_Size.m_Y);
    if (graphics != nullptr)
        m_Frame->AttachTo(&graphics->GetBaseRoot());
    SetPosition(m_Position);
}

COverlappingElementsBox::~COverlappingElementsBox()
{
    // The frame is released the way it was registered: through the graphics object when there is
    // one, directly otherwise.
    if (m_Graphics != nullptr)
        m_Graphics->Delete2dObject(m_Frame, false);
    else
        delete m_Frame;
}

void COverlappingElementsBox::SetPosition(SGuiPoint point)
{
    m_Frame->SetOffsetPosition(point.m_X, point.m_Y);
    m_Position = point;
}

void COverlappingElementsBox::Show()
{
    // Must come before Relayout, which returns at once while the flag is false.
    m_Visible = true;
    for (CStandardlistboxItem* row : m_Choice.GetOptions())
        row->ShowObject();
    m_Frame->Show();
    Relayout();
}

void COverlappingElementsBox::Hide()
{
    m_Visible = false;
    for (CStandardlistboxItem* row : m_Choice.GetOptions())
        row->HideObject();
    m_Frame->Hide();
}

void COverlappingElementsBox::AttachToDrawList(CGraphicalObject* list)
{
    if (list == nullptr)
        return;
    // Leaves the current parent first, so the frame is moved from one list to the other.
    m_Frame->Detach();
    m_Frame->AttachTo(list);
}

bool COverlappingElementsBox::IsSame(const CGuiObject* object) const
{
    if (object == this)
        return true;
    const TRows& rows = m_Choice.GetOptions();
    return std::any_of(rows.begin(), rows.end(),
                       [object](const CStandardlistboxItem* row) { return row->ContainsObject(object); });
}

void COverlappingElementsBox::Relayout()
{
    const TRows& rows = m_Choice.GetOptions();
    const int count = static_cast<int>(rows.size());
    if (count == 0 || !m_Visible)
        return;
    // The first row's width stands for all of them; rows of other widths get the same step.
    const int firstWidth = rows.front()->GetSize().m_X;
    const int spacing = m_BoxType != nullptr ? m_BoxType->m_Spacing : 1;
    const int width = m_Size.m_X;
    const float full = static_cast<float>(firstWidth) + static_cast<float>(spacing);
    const float fit = static_cast<float>(width - firstWidth) / static_cast<float>(count);
    // Width 200, five rows 50 wide and spacing 2: full is 52, fit is 150 / 5 = 30, so the step is
    // 30 and neighbours overlap by 20. With two rows fit is 75, and the step stays 52. The early
    // return above keeps count from being zero here.
    const float step = std::min(fit, full);

    int x0 = 0;
    const int y0 = 0;
    if (m_Format == FORMAT_CENTRE)
        x0 += TruncatePixel(static_cast<float>(width) * 0.5f - (static_cast<float>(count) * step + 0.5f) * 0.5f);
    else if (m_Format == FORMAT_RIGHT)
        x0 += BoxPixel(width - firstWidth + spacing);

    for (int i = 0; i < count; ++i)
    {
        // Rounds each offset from the exact product, so a fractional step does not add up errors:
        // a step of 30.4 gives 0, 30, 61, 91.
        const int offset = TruncatePixel(static_cast<float>(i) * step + 0.5f);
        if (m_Format == FORMAT_RIGHT)
            rows[static_cast<std::size_t>(count - 1 - i)]->SetPosition({BoxPixel(x0 - offset), y0});
        else
            rows[static_cast<std::size_t>(i)]->SetPosition({BoxPixel(x0 + offset), y0});
    }
    Restack();
}

void COverlappingElementsBox::Restack()
{
    const TRows rows = m_Choice.GetOptions();
    const auto restack = [this](CStandardlistboxItem* row) {
        row->DetachFromDrawList();
        row->AttachToDrawList(m_Frame);
    };
    // The row attached last is drawn on top, so rows A, B, C are attached as C, B, A when the
    // first must win.
    if (m_FirstOnTop)
        std::for_each(rows.rbegin(), rows.rend(), restack);
    else
        std::for_each(rows.begin(), rows.end(), restack);
}

void COverlappingElementsBox::Update(CMouse*)
{
    // Restores the normal order first, so a row raised in an earlier update drops back once the
    // mouse has left it.
    Restack();
    const CGuiObject* underMouse = m_Gui != nullptr ? m_Gui->GetObjectUnderMouse() : nullptr;
    if (underMouse == nullptr)
        return;
    for (CStandardlistboxItem* row : m_Choice.GetOptions())
    {
        if (row->GetWindow() == nullptr || !row->GetWindow()->IsSame(underMouse))
            continue;
        row->DetachFromDrawList();
        // Attaching the row again puts it after the others, and so above them, without changing
        // its place in the choice.
        row->AttachToDrawList(m_Frame);
        return;
    }
}

COverlappingElementsBox* COverlappingElementsBoxType::CreateBox(CGraphics* graphics, CGui* gui) const
{
    return new COverlappingElementsBox(this, graphics, gui);
}
