// The text box widget.

#include "gui/gui_text_box.h"

#include "graphics/2d_object.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/text_sprite.h"
#include "gui/orientation.h"
#include "gui/text_box_type.h"
#include "platform/log.h"

#include <algorithm>
#include <set>

CFont* FindGuiFont(CGraphics* graphics, const std::string& name)
{
    if (graphics == nullptr)
        return nullptr;
    CObjectTypeTables& types = graphics->GetTypes();
    if (auto* font = dynamic_cast<CFont*>(types.FindFont(name)))
        return font;
    CFont* first = nullptr;
    // The null test makes the first CFont win; an entry the cast rejects leaves first null, so the
    // walk goes on to the next one.
    types.GetBitmapFonts().ForEach([&first](CObjectType* type) {
        if (first == nullptr)
            first = dynamic_cast<CFont*>(type);
    });
    // Main thread only, as every widget.
    static std::set<std::string> reported;
    // insert answers true in second only for a name not yet in the set, so many boxes with the
    // same missing font log one line.
    if (reported.insert(name).second)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No font named \"" << name << "\": the first bitmap font stands in"
                                           << std::endl;
    return first;
}

CGuiTextBox::CGuiTextBox(const CGuiType* type, CGraphics* graphics, CGui* gui, const STextBoxDescription& description,
                         CGraphicalObject* drawList)
    : CGuiObject(type, gui), m_Graphics(graphics), m_DrawList(drawList), m_TypeName(description.m_TypeName),
      m_FontName(description.m_Font), m_TextureFile(description.m_TextureFile), m_MaxWidth(description.m_MaxWidth),
      m_MaxHeight(description.m_MaxHeight), m_BorderWidth(description.m_BorderWidth),
      m_BorderHeight(description.m_BorderHeight), m_InitialPosition(description.m_Position),
      m_Position(description.m_Position), m_Format(description.m_Format), m_FixedSize(description.m_FixedSize),
      m_Orientation(description.m_Orientation), m_ReferenceWidth(description.m_ReferenceWidth),
      m_ReferenceHeight(description.m_ReferenceHeight), m_TextBlocks(description.m_TextBlocks)
{
    // Without graphics the box has neither font nor drawing object. A non-null m_DrawingObject
    // therefore implies a non-null m_Graphics, so the other methods test only the former before
    // using both.
    if (m_Graphics != nullptr)
    {
        m_Font = FindGuiFont(m_Graphics, m_FontName);
        CGraphics::STextDescription text;
        text.m_TypeName = m_TypeName;
        text.m_FontName = m_FontName;
        text.m_BackgroundName = m_TextureFile;
        text.m_Width = m_MaxWidth;
        text.m_Height = m_MaxHeight;
        text.m_MarginX = m_BorderWidth;
        text.m_MarginY = m_BorderHeight;
        text.m_Alignment = m_Format;
        text.m_FixedBox = m_FixedSize;
        m_DrawingObject = m_Graphics->CreateTextObject(text, drawList);
        if (m_DrawingObject != nullptr)
            m_Graphics->AddMouseListener(this, m_DrawingObject);
    }
    if (m_Font != nullptr)
    {
        // Has to be set before SetText below, because LayOut pushes m_CurrentColour onto the font
        // for the first layout.
        m_BaseColour = m_Font->GetColor();
        m_CurrentColour = m_BaseColour;
    }
    SetPosition(m_InitialPosition);
    SetText(description.m_Text);
}

CGuiTextBox::~CGuiTextBox()
{
    // This body runs before the base destructor, so the drawing object is gone by the time the
    // manager is told to forget the widget.
    if (m_DrawingObject != nullptr)
        m_Graphics->Delete2dObject(m_DrawingObject, false);
}

CTextSprite* CGuiTextBox::GetTextSprite() const { return dynamic_cast<CTextSprite*>(m_DrawingObject); }

void CGuiTextBox::LayOut(const std::string& text, int maxHeight, int format)
{
    m_Text = text;
    ++m_LayoutCount;
    CTextSprite* sprite = GetTextSprite();
    if (sprite == nullptr)
        return;
    // Boxes with the same font name can share one CFont, so the colour is pushed for this layout
    // only. A return between push and pop would leave it on the font for the next user.
    if (m_Font != nullptr)
        m_Font->PushColor(m_CurrentColour);
    // The sprite looks its font up by name; a missing one is drawn in the
    // stand-in font.
    const std::string& fontName = m_Font != nullptr ? m_Font->GetName() : m_FontName;
    sprite->SetupTextEx(text, fontName, m_TextureFile, m_MaxWidth, maxHeight, m_BorderWidth, m_BorderHeight, format,
                        m_FixedSize);
    if (m_Font != nullptr)
        m_Font->PopColor();
}

void CGuiTextBox::SetText(const std::string& text)
{
    // A count of 0 forces the layout, which lets an empty text through in the constructor, where
    // m_Text is empty too. A new current colour shows only from the next layout.
    if (text == m_Text && m_LayoutCount > 0)
        return;
    LayOut(text, m_MaxHeight, m_Format);
}

void CGuiTextBox::SetMaxWidth(int width)
{
    // Clamped before the narrowing: 0 becomes 1 and 70000 becomes 65535, where a bare cast would
    // give 4464.
    const auto clamped = static_cast<std::uint16_t>(std::clamp(width, 1, 0xFFFF));
    if (clamped == m_MaxWidth)
        return;
    m_MaxWidth = clamped;
    // Lets the next SetText through even with the same text. The sprite keeps its old layout until
    // then, and GetLayoutCount starts over from 0.
    m_LayoutCount = 0;
}

void CGuiTextBox::SetTextWithoutHeight(const std::string& text)
{
    if (text == m_Text && m_LayoutCount > 0)
        return;
    // The zeros replace m_MaxHeight and m_Format for this layout only; both members keep their
    // values for a later SetText.
    LayOut(text, 0, 0);
}

void CGuiTextBox::SetPosition(SGuiPoint position)
{
    m_Position = position;
    const CPoint<int> point = GetOrientedPosition(position.m_X, position.m_Y, m_Orientation, m_Format == 2,
                                                  m_ReferenceWidth, m_ReferenceHeight, m_MaxWidth);
    if (m_DrawingObject != nullptr)
        m_DrawingObject->SetPosition({point.m_X, point.m_Y});
}

void CGuiTextBox::ShowFirstTime()
{
    if (m_FirstShown)
        return;
    if (m_DrawingObject != nullptr)
        m_DrawingObject->Show();
    m_FirstShown = true;
}

void CGuiTextBox::Withdraw()
{
    // A drawing object shown by Show alone carries no mark and stays shown. Clearing the mark lets
    // ShowFirstTime work again.
    if (m_FirstShown && m_DrawingObject != nullptr)
        m_DrawingObject->Hide();
    m_FirstShown = false;
}

void CGuiTextBox::MoveToTopList()
{
    if (m_DrawingObject == nullptr)
        return;
    // m_DrawList is left as it was, so a later Reattach takes the object back out of the top list.
    m_DrawingObject->Detach();
    m_DrawingObject->AttachTo(&m_Graphics->GetTopRoot());
}

void CGuiTextBox::HandleInput(SInputEvent&, CMouse*) {}

void CGuiTextBox::Update(CMouse*) {}

void CGuiTextBox::Kill()
{
    if (m_DrawingObject != nullptr)
    {
        // The box leaves the screen at once, while the widget itself lives on until the manager
        // deletes it. m_DrawingObject stays set because the destructor still has to delete it.
        m_DrawingObject->Detach();
        m_DrawingObject->Hide();
    }
    m_Killed = true;
}

void CGuiTextBox::Show()
{
    // The lock holds back only this method; Hide and ShowFirstTime work in spite of it.
    if (m_ShowLock)
        return;
    m_Visible = true;
    if (m_DrawingObject != nullptr)
        m_DrawingObject->Show();
}

void CGuiTextBox::Hide()
{
    m_Visible = false;
    if (m_DrawingObject != nullptr)
        m_DrawingObject->Hide();
}

SGuiPoint CGuiTextBox::GetPosition() const
{
    if (m_DrawingObject == nullptr)
        return {};
    const SVector2 position = m_DrawingObject->GetScreenPosition();
    return {static_cast<std::int16_t>(position.x), static_cast<std::int16_t>(position.y)};
}

void CGuiTextBox::AttachToDrawList(CGraphicalObject* drawList)
{
    // Stored before the test, so a null list makes Reattach and Detach fall back to the base root,
    // while the drawing object stays where it is.
    m_DrawList = drawList;
    if (m_DrawingObject == nullptr || drawList == nullptr)
        return;
    m_DrawingObject->Detach();
    m_DrawingObject->AttachTo(drawList);
}

void CGuiTextBox::Reattach()
{
    if (m_DrawingObject == nullptr)
        return;
    m_DrawingObject->Detach();
    m_DrawingObject->AttachTo(m_DrawList != nullptr ? m_DrawList : &m_Graphics->GetBaseRoot());
}

void CGuiTextBox::Detach()
{
    if (m_DrawingObject == nullptr)
        return;
    m_DrawingObject->Detach();
    // Despite the method's name the object does not end up without a list: it goes back into the
    // same one as in Reattach, but through AttachFirstTo.
    m_DrawingObject->AttachFirstTo(m_DrawList != nullptr ? m_DrawList : &m_Graphics->GetBaseRoot());
}

CGuiTextBox* CTextBoxType::CreateTextBox(C2dObject* drawList, int referenceWidth, int referenceHeight) const
{
    STextBoxDescription description;
    description.m_TypeName = GetName();
    description.m_Text = m_Text;
    description.m_Font = m_Font;
    description.m_TextureFile = m_TextureFile;
    description.m_Position = {static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    description.m_MaxWidth = static_cast<std::uint16_t>(m_MaxWidth);
    description.m_MaxHeight = static_cast<std::uint16_t>(m_MaxHeight);
    description.m_BorderWidth = m_BorderSize.m_X;
    description.m_BorderHeight = m_BorderSize.m_Y;
    description.m_Format = m_Format;
    description.m_FixedSize = m_FixedSize;
    description.m_Orientation = m_OrientationCode;
    description.m_ReferenceWidth = referenceWidth;
    description.m_ReferenceHeight = referenceHeight;
    // The box gets a pointer to this type's own blocks, and to the type itself below, so the type
    // must outlive it.
    description.m_TextBlocks = &m_TextBlocks;
    return new CGuiTextBox(this, m_Graphics, m_Gui, description, drawList);
}
