// The edit box.

#include "gui/edit_box.h"

#include "graphics/2d_object.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/text_sprite.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/orientation.h"
#include "gui/text_box_type.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "platform/clock.h"
#include "platform/idler.h"
#include "platform/system.h"

#include <algorithm>

namespace
{
// The characters that a font with restricted characters refuses: its own
// codes (colour, flag and icon marks) and the quotes and braces of the data
// language.
constexpr unsigned char RESTRICTED_CHARACTERS[] = {0x22, 0xA7, 0xA4, 0xA3, 0x40, 0x7B, 0x7D};

// The constructor needs the clipboard while it builds the CTextBuffer base, so the null check on
// the GUI sits in this helper.
std::string* ClipboardOf(CGui* gui) { return gui != nullptr ? gui->GetClipboard() : nullptr; }
} // namespace

CEditBox::CEditBox(const CGuiType* type, CGraphics* graphics, CGui* gui, const SEditBoxDescription& description,
                   CGraphicalObject* drawList)
    : CTextEntryObject(type, gui),
      CTextBuffer(ClipboardOf(gui), FindGuiFont(graphics, description.m_Font)),
      m_Graphics(graphics),
      m_FontName(description.m_Font),
      m_TextureFile(description.m_TextureFile),
      m_BorderX(description.m_BorderX),
      m_BorderY(description.m_BorderY),
      m_InitialPosition(description.m_Position),
      m_Position(description.m_Position),
      m_Width(description.m_Width),
      m_Height(description.m_Height),
      m_BlinkTimer(CSystem::GetInstance()->CreateClock()),
      m_Orientation(description.m_Orientation),
      m_ReferenceWidth(description.m_ReferenceWidth),
      m_ReferenceHeight(description.m_ReferenceHeight),
      m_CaretX(description.m_CaretX),
      m_CaretY(description.m_CaretY),
      m_DrawList(drawList)
{
    // The text area is the box less a border on both sides: a width of 100 with a border of 5
    // leaves 90. Borders wider than the box give 0, not a negative size.
    CTextBuffer::SetSize(std::max(m_Width - 2 * m_BorderX, 0), std::max(m_Height - 2 * m_BorderY, 0));
    SetMaxLength(MAX_LENGTH);
    CTextBuffer::SetText(description.m_Text);
    if (m_Graphics != nullptr)
    {
        CGraphics::STextDescription text;
        text.m_TypeName = description.m_TypeName;
        text.m_Text = description.m_Text;
        text.m_FontName = m_FontName;
        text.m_BackgroundName = m_TextureFile;
        text.m_Width = m_Width;
        text.m_Height = m_Height;
        text.m_MarginX = m_BorderX;
        text.m_MarginY = m_BorderY;
        m_TextObject = m_Graphics->CreateTextObject(text, drawList);
    }
    m_ShownText = description.m_Text;
    // This comes after the text object is made, because without one SetPosition stores the
    // position but has nothing to move.
    SetPosition(m_Position);
    if (m_TextObject != nullptr)
        m_Graphics->AddMouseListener(this, m_TextObject);
    if (m_BlinkTimer != nullptr)
        m_BlinkTimer->Start();
    if (m_Graphics != nullptr)
        m_Caret = m_Graphics->Create2dObject(CARET_SPRITE, drawList, "");
    if (m_Caret != nullptr)
        m_Caret->Hide();
    // Last, so that the type's text is taken whole before the box's height
    // limits what may be typed.
    SetMultiLine(false);
}

CEditBox::~CEditBox()
{
    // Both sprites are made through the graphics object alone, so without it there is nothing to
    // delete.
    if (m_Graphics == nullptr)
        return;
    if (m_Caret != nullptr)
        m_Graphics->Delete2dObject(m_Caret, false);
    if (m_TextObject != nullptr)
        m_Graphics->Delete2dObject(m_TextObject, false);
}

CPoint<int> CEditBox::GetOrientedPoint() const
{
    // The border is added before the orientation is applied, so the point is where the text
    // starts, not the corner of the box. The text object and the caret both start from it.
    return GetOrientedPosition(m_BorderX + m_Position.m_X, m_BorderY + m_Position.m_Y, m_Orientation, false,
                               m_ReferenceWidth, m_ReferenceHeight, m_Width);
}

void CEditBox::SetPosition(SGuiPoint position)
{
    // Stored even without a text object, since GetLayoutPosition and the caret's placing read it.
    m_Position = position;
    if (m_TextObject == nullptr)
        return;
    const CPoint<int> point = GetOrientedPoint();
    m_TextObject->SetPosition({point.m_X, point.m_Y});
}

void CEditBox::SetMask(const std::string& mask)
{
    m_Mask = mask;
    // PlaceCaret measures the masked line whenever it is not empty, so a leftover one would keep
    // the caret at the old mask's width after the mask is gone.
    if (m_Mask.empty())
        m_MaskedLine.clear();
    UpdateDisplayedText();
}

void CEditBox::SetRepeatKey(int key, int message)
{
    m_RepeatKey = key;
    m_RepeatMessage = message;
}

void CEditBox::SetBlinkTimer(std::unique_ptr<CClock> timer)
{
    // The new clock is started here, so the caller need not do it. With a null clock the elapsed
    // time counts as 0, and the caret stays in its visible phase.
    m_BlinkTimer = std::move(timer);
    if (m_BlinkTimer != nullptr)
        m_BlinkTimer->Start();
}

bool CEditBox::IsCaretShown() const { return m_Caret != nullptr && m_Caret->IsVisible(); }

void CEditBox::LayOut(const std::string& text)
{
    m_ShownText = text;
    // Only a text sprite can be laid out again; for any other text object, or none, just the shown
    // text is recorded.
    if (auto* sprite = dynamic_cast<CTextSprite*>(m_TextObject))
        sprite->SetupTextEx(text, m_FontName, m_TextureFile, m_Width, m_Height, m_BorderX, m_BorderY, 0, false);
}

void CEditBox::UpdateDisplayedText()
{
    if (m_TextObject == nullptr)
        return;
    const std::vector<SDisplayLine>& lines = GetDisplayLines();
    std::string line;
    if (!lines.empty())
        line = lines[std::min<std::size_t>(static_cast<std::size_t>(GetCursorLine()), lines.size() - 1)].m_Text;
    if (!m_Mask.empty())
    {
        std::string shown;
        m_MaskedLine.clear();
        // Each byte but a line feed is replaced by the whole mask, and a line feed starts the
        // masked line afresh. With the mask "*", the line "ab\ncd" is shown as "**\n**", while
        // m_MaskedLine keeps only the last "**".
        for (const char c : line)
            if (c == '\n')
            {
                shown += '\n';
                m_MaskedLine.clear();
            }
            else
            {
                shown += m_Mask;
                m_MaskedLine += m_Mask;
            }
        line = std::move(shown);
    }
    LayOut(line);
}

void CEditBox::ShowFirstLine()
{
    const std::vector<SDisplayLine>& lines = GetDisplayLines();
    if (lines.empty() || m_TextObject == nullptr)
        return;
    LayOut(lines.front().m_Text);
}

// Input.

bool CEditBox::IsRefused(int key) const
{
    // Only the low byte counts. Going through unsigned char lets a character that arrived as a
    // negative number match the codes above 0x7F: -89 becomes 0xA7.
    const auto byte = static_cast<unsigned char>(key & 0xFF);
    if (CFont* font = GetFont(); font != nullptr && font->HasRestrictedCharacters())
        for (const unsigned char restricted : RESTRICTED_CHARACTERS)
            if (byte == restricted)
                return true;
    if (byte == VK_TAB)
        return true;
    return std::find(m_Forbidden.begin(), m_Forbidden.end(), static_cast<char>(byte)) != m_Forbidden.end();
}

// Character messages pass at once; of the other messages only the cursor and editing keys listed
// below do. Without a keyboard no modifier counts as held, so the arrows and Delete pass but
// Insert does not.
bool CEditBox::IsPassingKey(int key, int message) const
{
    if (message == MESSAGE_CHARACTER)
        return true;
    const CKeyboard* keyboard = m_Gui != nullptr ? m_Gui->GetKeyboard() : nullptr;
    const bool control = keyboard != nullptr && keyboard->IsKeyStateDown(VK_CONTROL);
    const bool shift = keyboard != nullptr && keyboard->IsKeyStateDown(VK_SHIFT);
    switch (key)
    {
    // Shift selects; a word move with Ctrl stays with the box's owner.
    case VK_LEFT:
    case VK_RIGHT: return !control;
    case VK_HOME:
    case VK_END: return true;
    case VK_DELETE: return !shift;
    // Ctrl+Insert copies, Shift+Insert pastes.
    case VK_INSERT: return control || shift;
    default: return false;
    }
}

void CEditBox::HandleInput(SInputEvent& event, CMouse*)
{
    // Anything but a keyboard event can do no more here than take the focus, by a left press over
    // the box. Such an event never reaches the text buffer.
    if (event.m_Keyboard != 1)
    {
        if (m_MouseOver && event.m_Action == INPUT_ACTION_PRESSED && event.m_Button == INPUT_BUTTON_LEFT)
        {
            RequestFocus();
            SetKeepsFocus(false);
            event.m_Handled = true;
        }
        return;
    }
    if (!m_Visible || !m_Active)
        return;
    // An event with neither key nor message is used up without touching the text.
    if (event.m_Key == 0 && event.m_Message == 0)
    {
        event.m_Handled = true;
        return;
    }
    // A key that is turned away leaves m_Handled as it was, so the box does not claim it.
    if (!IsPassingKey(event.m_Key, event.m_Message) || IsRefused(event.m_Key))
        return;
    SetKeyboard(m_Gui != nullptr ? m_Gui->GetKeyboard() : nullptr);
    HandleKey(event.m_Key, event.m_Message);
    // Set for cursor moves as well as for typed characters; the next Update reads it in Blink and
    // then clears it.
    m_TextChanged = true;
    UpdateDisplayedText();
    event.m_Handled = true;
}

void CEditBox::RepeatKey(CMouse* mouse)
{
    if (m_MouseOver && mouse != nullptr && mouse->IsLeftDown())
    {
        RequestFocus();
        SetKeepsFocus(false);
    }
    if (!m_Visible || !m_Active)
        return;
    // Zero in both fields means that no key is held for repetition. The flag for changed text has
    // to be set before Blink, which puts the caret out while it stands.
    if (m_RepeatKey != 0 || m_RepeatMessage != 0)
    {
        SetKeyboard(m_Gui != nullptr ? m_Gui->GetKeyboard() : nullptr);
        HandleKey(m_RepeatKey, m_RepeatMessage);
        if (m_RepeatMessage == MESSAGE_CHARACTER)
            m_TextChanged = true;
    }
    Blink();
    if (m_RepeatKey != 0 || m_RepeatMessage != 0)
        UpdateDisplayedText();
    // Placed after the text is updated, because the masked line measured here is rebuilt there.
    PlaceCaret();
}

// The caret.

void CEditBox::Blink()
{
    if (!m_Visible || !m_Active || m_Caret == nullptr)
        return;
    const double elapsed = m_BlinkTimer != nullptr ? m_BlinkTimer->GetTime() : 0.0;
    // The phase is 0 for the visible half and 1 for the dark one: 0.3 s gives 0 and 0.7 s gives 1.
    // At 1.2 s the clock restarts and the old phase holds for this call, so that the next call
    // begins a new period.
    int phase = m_PreviousPhase;
    if (elapsed < BLINK_HALF_PERIOD)
        phase = 0;
    else if (elapsed > BLINK_HALF_PERIOD && elapsed < 2 * BLINK_HALF_PERIOD)
        phase = 1;
    else if (m_BlinkTimer != nullptr)
        m_BlinkTimer->Restart();
    if (m_TextChanged)
    {
        // The caret goes out while the text changes and the blinking starts
        // again from its visible half, so that it is back in the next frame.
        m_Caret->Hide();
        if (m_BlinkTimer != nullptr)
            m_BlinkTimer->Restart();
        m_PreviousPhase = 1;
        return;
    }
    // The caret is switched only when the phase changes. Setting the previous phase to 1 above
    // makes the next phase 0 count as such a change and shows the caret again.
    if (phase == 1 && m_PreviousPhase == 0)
        m_Caret->Hide();
    else if (phase == 0 && m_PreviousPhase == 1)
        m_Caret->Show();
    m_PreviousPhase = phase;
}

void CEditBox::PlaceCaret()
{
    if (m_Caret == nullptr)
        return;
    const CPoint<int> point = GetOrientedPoint();
    int x = 0;
    int y = 0;
    if (!m_MaskedLine.empty())
        // The masked line stands for the text up to the caret's line end;
        // it is measured on the text's own row.
        x = MeasureWidth(m_MaskedLine) + 3;
    else
    {
        const SGuiPoint offset = SGuiPoint::Unpack(GetCursorPixelPosition());
        x = offset.m_X;
        y = offset.m_Y;
    }
    // The type's caret offset, the text's start and the offset in the text are added: 2 + 100 + 35
    // gives x 137. The sums are narrowed to 16 bits, so they must stay within that range.
    m_CaretPosition = {static_cast<std::int16_t>(m_CaretX + point.m_X + x),
                       static_cast<std::int16_t>(m_CaretY + point.m_Y + y)};
    m_Caret->SetPosition({m_CaretPosition.m_X, m_CaretPosition.m_Y});
}

void CEditBox::Update(CMouse*)
{
    if (m_Visible && m_Active)
    {
        Blink();
        PlaceCaret();
    }
    // Cleared after Blink has read it, and also while the box is hidden or inactive, so an old
    // change cannot put the caret out later.
    m_TextChanged = false;
}

// Widget operations.

void CEditBox::Kill()
{
    // The sprites are only taken out of the drawing here; the destructor deletes them.
    if (m_TextObject != nullptr)
    {
        m_TextObject->Detach();
        m_TextObject->Hide();
    }
    if (m_Caret != nullptr)
        m_Caret->Hide();
    m_Killed = true;
}

void CEditBox::Show()
{
    m_Visible = true;
    if (m_TextObject != nullptr)
        m_TextObject->Show();
    // The caret comes back only to a box that holds the keyboard; otherwise it waits for
    // OnFocusGained.
    if (m_Active && m_Caret != nullptr)
        m_Caret->Show();
}

void CEditBox::Hide()
{
    if (m_Gui != nullptr)
        m_Gui->ReleaseFocusOnHide(this);
    m_Visible = false;
    if (m_TextObject != nullptr)
        m_TextObject->Hide();
    if (m_Caret != nullptr)
        m_Caret->Hide();
}

void CEditBox::OnFocusGained()
{
    // A read-only box does not become active by focus, so HandleInput and RepeatKey pass no keys
    // to its text.
    if (m_ReadOnly)
        return;
    m_Active = true;
    if (m_Caret != nullptr && m_Visible)
        m_Caret->Show();
    // Placed at once, so the caret does not stand at its old spot until the next Update.
    PlaceCaret();
}

void CEditBox::OnFocusLost()
{
    m_Active = false;
    if (m_Caret != nullptr)
        m_Caret->Hide();
}

SGuiPoint CEditBox::GetPosition() const
{
    // This answers where the text object stands on the screen; GetLayoutPosition answers the
    // position that was set. Without a text object it is the default point.
    if (m_TextObject == nullptr)
        return {};
    const SVector2 position = m_TextObject->GetScreenPosition();
    return {static_cast<std::int16_t>(position.x), static_cast<std::int16_t>(position.y)};
}

void CEditBox::AttachToDrawList(CGraphicalObject* drawList)
{
    // A null list is recorded too, but the sprites then stay attached where they are.
    m_DrawList = drawList;
    if (drawList == nullptr)
        return;
    for (C2dObject* object : {m_TextObject, m_Caret})
        if (object != nullptr)
        {
            object->Detach();
            object->AttachTo(drawList);
        }
}

// Creation by the type.

CEditBox* CEditBoxType::CreateEditBox(C2dObject* drawList, int referenceWidth, int referenceHeight) const
{
    SEditBoxDescription description;
    description.m_TypeName = GetName();
    description.m_Text = m_Text;
    description.m_Font = m_Font;
    description.m_TextureFile = m_TextureFile;
    description.m_BorderX = m_BorderSize.m_X;
    description.m_BorderY = m_BorderSize.m_Y;
    description.m_Position = {static_cast<std::int16_t>(m_Position.m_X), static_cast<std::int16_t>(m_Position.m_Y)};
    description.m_Width = m_Size.m_X;
    description.m_Height = m_Size.m_Y;
    description.m_Orientation = m_OrientationCode;
    description.m_ReferenceWidth = referenceWidth;
    description.m_ReferenceHeight = referenceHeight;
    description.m_CaretX = m_Cursor.m_X;
    description.m_CaretY = m_Cursor.m_Y;
    return new CEditBox(this, GetGraphics(), GetGui(), description, drawList);
}
