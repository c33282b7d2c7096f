// The instant text box.

#include "gui/instant_text_box.h"

#include "graphics/graphics.h"
#include "gui/text_box_type.h"
#include "gui/text_object.h"

// Wraps one text object as a GUI element: the constructor translates the description into the text
// object's own, attaches it and registers for the mouse, and the other methods pass their changes
// on to it. The text object is made even without graphics and lives as long as the box, so no
// method tests it for null. m_Graphics may be null, and then the text hangs in no list until
// AttachToDrawList gives it one.
CInstantTextBox::CInstantTextBox(const CGuiType* type, CGraphics* graphics, CGui* gui, CGraphicalObject* drawList,
                                 const SInstantTextBoxDescription& description)
    : CGuiObject(type, gui), m_DrawList(drawList), m_Graphics(graphics), m_FontName(description.m_Font),
      m_MaxWidth(description.m_MaxWidth), m_MaxHeight(description.m_MaxHeight), m_Text(description.m_Text),
      m_Format(description.m_Format)
{
    STextObjectDescription text;
    text.m_Font = description.m_Font;
    text.m_X = description.m_Position.m_X;
    text.m_Y = description.m_Position.m_Y;
    text.m_BoxWidth = description.m_MaxWidth;
    text.m_BoxHeight = description.m_MaxHeight;
    text.m_Text = description.m_Text;
    text.m_BorderWidth = description.m_BorderSize.m_X;
    text.m_BorderHeight = description.m_BorderSize.m_Y;
    text.m_Format = description.m_Format;
    text.m_Orientation = description.m_Orientation;
    text.m_ReferenceWidth = description.m_ReferenceWidth;
    text.m_ReferenceHeight = description.m_ReferenceHeight;
    text.m_FixedSize = description.m_FixedSize;
    text.m_PassThrough = description.m_Transparent;
    m_TextObject = new C2dTextObject(graphics, text);
    if (graphics != nullptr)
    {
        m_TextObject->AttachTo(drawList != nullptr ? drawList : &graphics->GetBaseRoot());
        graphics->AddMouseListener(this, m_TextObject);
    }
}

// With graphics the text object must go back through Delete2dObject, as it was registered there
// with a listener; without graphics the box deletes it itself.
CInstantTextBox::~CInstantTextBox()
{
    if (m_Graphics != nullptr)
        m_Graphics->Delete2dObject(m_TextObject, false);
    else
        delete m_TextObject;
}

// Counts every call, also one that repeats the same text, so m_TextCount tells how often the text
// was handed over and not how often it changed.
void CInstantTextBox::SetText(const std::string& text, bool wrap)
{
    m_Text = text;
    ++m_TextCount;
    m_TextObject->SetText(text, wrap);
}

void CInstantTextBox::SetColour(const CColor& colour)
{
    m_Colour = colour;
    m_TextObject->SetColour(colour);
}

// The text object leaves its list and is hidden, but stays valid until the destructor, so later
// calls on a killed box still have an object to work on.
void CInstantTextBox::Kill()
{
    m_TextObject->Detach();
    m_TextObject->Hide();
    m_Killed = true;
}

void CInstantTextBox::Show()
{
    // While blocked, the call is dropped entirely and m_Visible keeps its value.
    if (m_ShowBlocked)
        return;
    m_Visible = true;
    m_TextObject->Show();
}

void CInstantTextBox::Hide()
{
    m_Visible = false;
    m_TextObject->Hide();
}

SGuiPoint CInstantTextBox::GetPosition() const
{
    const SVector2 position = m_TextObject->GetScreenPosition();
    // The text object reports its left edge. With a left edge at x 100 and m_MaxWidth 80, a
    // right-aligned box gives 180 and the other formats give 100.
    const int x = static_cast<int>(position.x) + (m_Format == FORMAT_RIGHT ? m_MaxWidth : 0);
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(position.y)};
}

// Null is only remembered here and the text stays in its present list, whereas in the constructor
// null chooses the base list.
void CInstantTextBox::AttachToDrawList(CGraphicalObject* drawList)
{
    m_DrawList = drawList;
    if (drawList == nullptr)
        return;
    m_TextObject->Detach();
    m_TextObject->AttachTo(drawList);
}

// Afterwards the text hangs in no list until AttachToDrawList or ReturnToDefaultList is called.
void CInstantTextBox::RemoveFromDrawList()
{
    m_TextObject->Detach();
    m_DrawList = nullptr;
}

// The point is passed on as it is; unlike in GetPosition, no width is added for a right-aligned
// box.
void CInstantTextBox::MoveTo(int x, int y) { m_TextObject->SetPosition({x, y}); }

void CInstantTextBox::ReturnToDefaultList()
{
    m_TextObject->Detach();
    if (m_Graphics != nullptr)
        m_TextObject->AttachTo(&m_Graphics->GetBaseRoot());
}

SGuiPoint CInstantTextBox::GetExtent() const
{
    const SScreenSize size = m_TextObject->GetSize();
    return {static_cast<std::int16_t>(size.m_Width), static_cast<std::int16_t>(size.m_Height)};
}

// The caller gets a new box already attached to the given list. Positions and borders are narrowed
// to 16 bits, so they must lie between -32768 and 32767.
CInstantTextBox* CInstantTextBoxType::CreateTextBox(C2dObject* drawList, int referenceWidth, int referenceHeight) const
{
    SInstantTextBoxDescription description;
    description.m_Font = m_Font;
    description.m_Text = m_Text;
    description.m_Position = {static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    description.m_MaxWidth = m_MaxWidth;
    description.m_MaxHeight = m_MaxHeight;
    description.m_BorderSize = {static_cast<std::int16_t>(m_BorderSize.m_X), static_cast<std::int16_t>(m_BorderSize.m_Y)};
    description.m_Format = m_Format;
    description.m_Orientation = m_OrientationCode;
    description.m_ReferenceWidth = referenceWidth;
    description.m_ReferenceHeight = referenceHeight;
    description.m_FixedSize = m_FixedSize;
    description.m_Transparent = m_AlwaysTransparent;
    return new CInstantTextBox(this, m_Graphics, m_Gui, drawList, description);
}
