// The edit box: which keystrokes it takes, masking, activation and the caret.

#include "graphics/2d_object.h"
#include "graphics/bitmap_font.h"
#include "gui/edit_box.h"
#include "input/keyboard.h"
#include "input/window_message.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace
{
// The cursor offset, border, position and size all differ between x and y, so a sum in the tests
// that mixes up the axes or leaves out one term comes out wrong.
constexpr const char* EDIT_TYPES = R"(
editBoxType = {
    name = "nameField"
    position = { x = 40 y = 50 }
    size = { x = 200 y = 24 }
    cursor = { x = 1 y = 2 }
    borderSize = { x = 4 y = 3 }
    font = "test_font"
    text = ""
}
)";

// Keyboard whose Shift and Ctrl are plain flags that a test sets; any other key reads as up. It is
// the only source of modifiers here, since a key event itself carries none.
class CEditBoxKeys : public CNullKeyboard
{
public:
    bool IsKeyStateDown(int key) const override
    {
        return (key == VK_SHIFT && m_Shift) || (key == VK_CONTROL && m_Control);
    }
    bool m_Shift = false;
    bool m_Control = false;
};

class EditBoxTest : public WidgetsTest
{
protected:
    // The font and the sprite are read before the box is created, and the box is shown and focused
    // last, because a hidden or unfocused box refuses every keystroke the tests send.
    void SetUp() override
    {
        WidgetsTest::SetUp();
        m_Font = ReadTestFont();
        ReadSprites("spriteType = { name = \"cursor\" texturefile = \"gfx/button.tga\" }\n");
        ReadGui(EDIT_TYPES);
        m_Box = m_Gui->CreateEditBox("nameField");
        ASSERT_NE(m_Box, nullptr);
        m_Box->Show();
        m_Gui->SetFocus(m_Box);
        // The manager reads Shift and Ctrl from the keyboard of its last dispatch.
        std::vector<SInputEvent> none;
        // One dispatch without events is enough: Send later flips the flags inside this same
        // m_Keys, so the manager sees each change without another frame.
        m_Gui->DispatchInput(&m_Mouse, &m_Keys, none);
    }

    // The event after the box saw it.
    SInputEvent Send(int key, int message, bool shift = false, bool control = false)
    {
        m_Keys.m_Shift = shift;
        m_Keys.m_Control = control;
        SInputEvent event = KeyEvent(key, message);
        // The event goes straight to the box, past the manager's dispatch, so m_Handled tells what
        // the box itself decided and not what some other widget did.
        m_Box->HandleInput(event, &m_Mouse);
        // Both keys are released again, so the modifiers of one call cannot leak into the next
        // Send or Type.
        m_Keys.m_Shift = false;
        m_Keys.m_Control = false;
        return event;
    }
    void Type(const std::string& text)
    {
        // The cast through unsigned char keeps a character above 127 from becoming a negative key
        // code. Each character has to be handled, so Type suits only text that the box takes.
        for (const char c : text)
            EXPECT_TRUE(Send(static_cast<unsigned char>(c), CTextBuffer::MESSAGE_CHARACTER).m_Handled) << c;
    }

    CBitmapFont* m_Font = nullptr;
    CEditBox* m_Box = nullptr;
    CEditBoxKeys m_Keys;
};
} // namespace

TEST_F(EditBoxTest, AMaskedBoxShowsOnlyTheMask)
{
    m_Box->SetMask("*");
    Type("abc");
    EXPECT_EQ(m_Box->GetText(), "abc");
    EXPECT_EQ(m_Box->GetShownText(), "***");
    EXPECT_EQ(m_Box->GetMaskedLine(), "***");
    ASSERT_NE(m_Box->GetTextObject(), nullptr);
    // The text object holds what is drawn, so the typed letters must be absent there as well and
    // not just from the getters.
    EXPECT_EQ(m_Box->GetTextObject()->GetText().find('a'), std::string::npos);

    m_Box->Update(&m_Mouse);
    // Caret offset + border + position + the masked line's width and the gap.
    const int x = 1 + 4 + 40 + m_Font->GetTextWidth("***") + 3;
    // Across, that is 48 plus the width of three asterisks; down, 2 + 3 + 50 = 55. Measuring the
    // mask and not "abc" ties the caret to what is shown.
    EXPECT_EQ(m_Box->GetCaretPosition(), (SGuiPoint{static_cast<std::int16_t>(x), 2 + 3 + 50}));

    // An empty mask switches masking off. The typed text was kept all along, so it shows again
    // unchanged.
    m_Box->SetMask("");
    EXPECT_EQ(m_Box->GetShownText(), "abc");
}

TEST_F(EditBoxTest, RefusedKeystrokesStayUnhandled)
{
    m_Box->AddForbiddenCharacter('x');
    const struct
    {
        int m_Key;
        int m_Message;
        bool m_Shift;
        bool m_Control;
        const char* m_What;
    } cases[] = {
        {VK_TAB, CTextBuffer::MESSAGE_CHARACTER, false, false, "Tab stays for the focus"},
        {'x', CTextBuffer::MESSAGE_CHARACTER, false, false, "a forbidden character"},
        {VK_DELETE, 256, true, false, "Shift+Delete"},
        {VK_LEFT, 256, false, true, "Ctrl+Left"},
        {VK_UP, 256, false, false, "Up"},
        {VK_INSERT, 256, false, false, "Insert alone"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(Send(c.m_Key, c.m_Message, c.m_Shift, c.m_Control).m_Handled) << c.m_What;
        // One box serves all cases, so a character that slipped in would also fail every later
        // case.
        EXPECT_EQ(m_Box->GetText(), "") << c.m_What;
    }
    // '@' is taken first with the unrestricted font, so its refusal two lines on can come only
    // from the font's restriction.
    EXPECT_TRUE(Send('@', CTextBuffer::MESSAGE_CHARACTER).m_Handled);
    m_Font->SetRestrictedCharacters(true);
    EXPECT_FALSE(Send('@', CTextBuffer::MESSAGE_CHARACTER).m_Handled) << "a restricting font";
    EXPECT_FALSE(Send('{', CTextBuffer::MESSAGE_CHARACTER).m_Handled);
    EXPECT_EQ(m_Box->GetText(), "@");
    EXPECT_TRUE(Send(0, 0).m_Handled) << "an empty keystroke is taken and does nothing";
}

TEST_F(EditBoxTest, SelectsCopiesAndPastesThroughTheManagersClipboard)
{
    Type("abcd");
    // Typing leaves the caret at the end; each Shift+Left stretches the selection one character
    // back, over "d" and then "c".
    EXPECT_TRUE(Send(VK_LEFT, 256, true).m_Handled);
    EXPECT_TRUE(Send(VK_LEFT, 256, true).m_Handled);
    EXPECT_EQ(m_Box->GetSelectedText(), "cd");
    EXPECT_TRUE(Send(VK_INSERT, 256, false, true).m_Handled);
    EXPECT_EQ(m_Gui->GetClipboardText(), "cd");
    // Home without Shift drops the selection and goes to the front, so the paste inserts "cd"
    // before "abcd" instead of replacing anything.
    EXPECT_TRUE(Send(VK_HOME, 256).m_Handled);
    EXPECT_TRUE(Send(VK_INSERT, 256, true).m_Handled);
    EXPECT_EQ(m_Box->GetText(), "cdabcd");
}

TEST_F(EditBoxTest, OnlyAnActiveVisibleBoxTakesKeys)
{
    m_Gui->SetFocus(nullptr);
    EXPECT_FALSE(m_Box->IsActive());
    EXPECT_FALSE(Send('a', CTextBuffer::MESSAGE_CHARACTER).m_Handled);

    m_Box->SetReadOnly(true);
    m_Gui->SetFocus(m_Box);
    EXPECT_FALSE(m_Box->IsActive()) << "a read-only box cannot be activated";
    EXPECT_FALSE(m_Box->IsTabStop());
    m_Box->MarkActive();
    EXPECT_TRUE(m_Box->IsActive());
    EXPECT_FALSE(m_Box->IsCaretShown()) << "MarkActive leaves the caret alone";

    m_Box->Hide();
    EXPECT_FALSE(Send('a', CTextBuffer::MESSAGE_CHARACTER).m_Handled);
    // Covers both refused keystrokes: neither the unfocused nor the hidden box stored its 'a'.
    EXPECT_EQ(m_Box->GetText(), "");
}

TEST_F(EditBoxTest, AStillTimerGivesASteadyCaret)
{
    // The inert system's clock stands at 0 seconds.
    for (int frame = 0; frame < 5; ++frame)
    {
        m_Box->Update(&m_Mouse);
        EXPECT_TRUE(m_Box->IsCaretShown()) << frame;
    }
    Type("a");
    m_Box->Update(&m_Mouse);
    EXPECT_FALSE(m_Box->IsCaretShown()) << "out in the frame the text changed";
    m_Box->Update(&m_Mouse);
    EXPECT_TRUE(m_Box->IsCaretShown()) << "and back in the next";
    m_Gui->SetFocus(nullptr);
    // No Update runs in between, so losing the focus must itself take the caret away.
    EXPECT_FALSE(m_Box->IsCaretShown());
}

TEST_F(EditBoxTest, TheTypeLimitsTheTextToOneLineOf250Characters)
{
    // EDIT_TYPES sets neither a length nor a line mode, so both values are defaults of the type.
    EXPECT_EQ(m_Box->GetMaxLength(), 250);
    EXPECT_FALSE(m_Box->IsMultiLine());
    // The border is taken off on both sides, leaving 192 x 18 for the text.
    EXPECT_EQ(m_Box->GetWidth(), 200 - 2 * 4);
    EXPECT_EQ(m_Box->GetHeight(), 24 - 2 * 3);
    // Type expects every keystroke to be handled, so the 50 characters beyond the limit must be
    // swallowed too, not passed on to other widgets.
    Type(std::string(300, 'w'));
    EXPECT_LE(m_Box->GetText().size(), 250u);
    EXPECT_EQ(m_Box->GetShownText().find('\n'), std::string::npos);
}
