// The text buffer: wrapping, limits and the fixed-height rule, the queries of
// display lines, and editing by keys, selection and the clipboard. Without a
// font every character is one 16-pixel cell and the margin (the width of
// "O") is 16.

#include "gui/text_buffer.h"

#include "input/keyboard.h"
#include "input/window_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int CHARACTER = CTextBuffer::MESSAGE_CHARACTER;
constexpr int KEY_DOWN = 256;

// Shift and Ctrl as the test holds them.
class CBufferKeys : public CNullKeyboard
{
public:
    bool IsKeyStateDown(int key) const override
    {
        return (key == VK_SHIFT && m_Shift) || (key == VK_CONTROL && m_Control);
    }
    bool m_Shift = false;
    bool m_Control = false;
};

struct STextCounts
{
    int m_Changed = 0;
    int m_Enter = 0;
    int m_Cut = 0;
    void OnChanged() { ++m_Changed; }
    void OnEnter() { ++m_Enter; }
    void OnCut() { ++m_Cut; }
};

class TextBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Buffer.SetKeyboard(&m_Keys);
        m_Glue.m_OnTextChanged = &STextCounts::OnChanged;
        m_Glue.m_OnEnter = &STextCounts::OnEnter;
        m_Glue.m_OnTextCut = &STextCounts::OnCut;
        m_Buffer.AddObserver(&m_Glue);
    }
    void TearDown() override { m_Buffer.RemoveObserver(&m_Glue); }

    void Type(const std::string& text)
    {
        for (const char c : text)
            m_Buffer.HandleKey(static_cast<unsigned char>(c), CHARACTER);
    }
    void Key(int key, bool shift = false, bool control = false)
    {
        m_Keys.m_Shift = shift;
        m_Keys.m_Control = control;
        m_Buffer.HandleKey(key, KEY_DOWN);
        m_Keys.m_Shift = false;
        m_Keys.m_Control = false;
    }
    std::uint32_t Cursor(int column, int line) const { return PackPair(column, line); }

    std::string m_Clipboard;
    CTextBuffer m_Buffer{&m_Clipboard, nullptr};
    CBufferKeys m_Keys;
    STextCounts m_Counts;
    CTextBufferObserverGlue<STextCounts> m_Glue{&m_Counts};
};
} // namespace

TEST_F(TextBufferTest, WrapsIntoDisplayLines)
{
    using SLine = CTextBuffer::SDisplayLine;
    const struct
    {
        const char* m_Text;
        int m_Width;
        std::vector<SLine> m_Lines;
    } cases[] = {
        {"hello", 256, {{"hello", false}}},
        // A trailing newline ends the last line; no empty line follows.
        {"hello\n", 256, {{"hello\n", false}}},
        {"ab\ncd", 256, {{"ab\n", false}, {"cd", false}}},
        // A space gives way to the break; the last space before the fit is taken.
        {"aaa bb cccc", 130, {{"aaa bb\n", false}, {"cccc", false}}},
        // A word wider than the box is cut where its width first reaches
        // the limit (84 pixels: 6 cells); the added newline is flagged.
        {"abcdefghij", 100, {{"abcdef\n", true}, {"ghij", false}}},
        // One character wider than the whole box still makes progress.
        {"xy", 8, {{"x\n", true}, {"y\n", true}}},
        {"", 256, {}},
    };
    for (const auto& c : cases)
    {
        m_Buffer.SetSize(c.m_Width, 64);
        m_Buffer.SetText(c.m_Text);
        EXPECT_EQ(m_Buffer.GetDisplayLines(), c.m_Lines) << c.m_Text;
    }
}

TEST_F(TextBufferTest, OffsetsAfterACutWordMatchTheRawText)
{
    m_Buffer.SetSize(100, 0);
    const std::string text = "abcdefghijklmnopq rs";
    m_Buffer.SetText(text);
    ASSERT_TRUE(m_Buffer.GetDisplayLines().front().m_Break);
    m_Buffer.MoveToTextStart();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        EXPECT_EQ(m_Buffer.GetCharAt(m_Buffer.GetCursor()), text[i]) << i;
        m_Buffer.MoveRight();
    }
    EXPECT_EQ(m_Buffer.GetCharAt(m_Buffer.GetCursor()), '\0') << "the end reads nothing";
    EXPECT_EQ(m_Buffer.GetCharAt(PackPair(400, 1)), '\0') << "a column past the text reads nothing";
    EXPECT_EQ(m_Buffer.GetCharAt(PackPair(1, 9)), 'a') << "a line past the last maps to the start";
}

TEST_F(TextBufferTest, AForbiddenCharacterIsRefusedAloneButNotInsideAPaste)
{
    m_Buffer.ForbidCharacter('#');
    Type("a#b");
    EXPECT_EQ(m_Buffer.GetText(), "ab");
    m_Clipboard = "#x#";
    m_Buffer.Paste();
    EXPECT_EQ(m_Buffer.GetText(), "ab#x#");
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(5, 0));
}

TEST_F(TextBufferTest, TheLengthLimitIsTestedBeforeEachInsertion)
{
    m_Buffer.SetNoWrap(true);
    m_Buffer.SetMaxLength(250);
    Type(std::string(250, 'x'));
    EXPECT_EQ(m_Counts.m_Cut, 0);
    Type(std::string(10, 'x'));
    EXPECT_EQ(m_Buffer.GetText().size(), 250u);
    EXPECT_EQ(m_Counts.m_Cut, 10) << "each refused character is told";

    m_Buffer.SetText(std::string(249, 'y'));
    m_Clipboard = std::string(20, 'z');
    m_Buffer.Paste();
    EXPECT_EQ(m_Buffer.GetText().size(), 269u);
    Type("q");
    EXPECT_EQ(m_Buffer.GetText().size(), 269u);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(269, 0)) << "a refused character leaves the cursor";
}

TEST_F(TextBufferTest, AFixedBoxUndoesTheThirdLineAtOnce)
{
    m_Buffer.SetMultiLine(false);
    m_Buffer.SetSize(256, 16);
    m_Buffer.SetNewlineOnEnter(true);
    Type("a\rb\rc");
    EXPECT_EQ(m_Buffer.GetText(), "a\nbc") << "the third line's newline is taken back";
    EXPECT_EQ(m_Counts.m_Enter, 2);
    EXPECT_EQ(m_Counts.m_Cut, 1);
    EXPECT_EQ(m_Buffer.GetCursorPixelPosition() >> 16, 0u) << "one row only";

    m_Buffer.SetMaxLines(0);
    m_Buffer.SetText("abc");
    EXPECT_EQ(m_Buffer.GetText(), "") << "no line allowed: everything goes, and the loop ends";
}

TEST_F(TextBufferTest, JoinsDisplayLines)
{
    m_Buffer.SetText("one\ntwo\nthree");
    EXPECT_EQ(m_Buffer.GetFirstLinesText(2), "one\ntwo\n...");
    EXPECT_EQ(m_Buffer.GetFirstLinesText(3), "one\ntwo\nthree");
    EXPECT_EQ(m_Buffer.GetLastLinesText(2), "two\nthree");
    EXPECT_EQ(m_Buffer.GetLinesText(1, 2), "two\n");
    EXPECT_EQ(m_Buffer.GetLinesText(2, 1), "");
    EXPECT_EQ(m_Buffer.GetLinesText(1, 1), "");
    EXPECT_EQ(m_Buffer.GetLinesText(1, 99), "two\nthree");
}

TEST_F(TextBufferTest, TypingPlacesTheCursorAfterEachCharacter)
{
    Type("%'");
    EXPECT_EQ(m_Buffer.GetText(), "%'");
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(2, 0));
    // Control characters other than Backspace and Enter are not text.
    Type("\x1b\t");
    EXPECT_EQ(m_Buffer.GetText(), "%'");
    // "$" and "#" are characters like any other, though their codes are
    // those of Home and End.
    Type("$#");
    EXPECT_EQ(m_Buffer.GetText(), "%'$#");
    Key(VK_LEFT);
    Type("x");
    EXPECT_EQ(m_Buffer.GetText(), "%'$x#");
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(4, 0));
}

TEST_F(TextBufferTest, BackspaceAndDelete)
{
    m_Buffer.SetText("abc");
    m_Buffer.MoveToTextStart();
    const int changed = m_Counts.m_Changed;
    Type("\b");
    EXPECT_EQ(m_Buffer.GetText(), "bc") << "at the very start the first character goes";
    EXPECT_EQ(m_Counts.m_Changed, changed + 1);

    m_Buffer.MoveToTextEnd();
    Key(VK_DELETE);
    EXPECT_EQ(m_Buffer.GetText(), "bc") << "nothing after the cursor";
    m_Buffer.MoveToTextStart();
    Key(VK_DELETE);
    EXPECT_EQ(m_Buffer.GetText(), "c");
    Key(VK_DELETE, true);
    EXPECT_EQ(m_Buffer.GetText(), "c") << "Shift+Delete is not Delete";
    EXPECT_EQ(m_Counts.m_Changed, changed + 1) << "Delete tells no observer";

    // Backspace over a newline leaves the cursor where the lines join.
    m_Buffer.SetText("ab\ncd");
    m_Buffer.SetCursor(Cursor(0, 1));
    Type("\b");
    EXPECT_EQ(m_Buffer.GetText(), "abcd");
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(2, 0));
}

TEST_F(TextBufferTest, ShiftArrowsSelectAndCutFillsTheClipboard)
{
    m_Buffer.SetText("abc");
    Key(VK_LEFT, true);
    Key(VK_LEFT, true);
    EXPECT_TRUE(m_Buffer.HasSelection());
    EXPECT_EQ(m_Buffer.GetSelectedText(), "bc");
    const int changed = m_Counts.m_Changed;
    m_Buffer.Cut();
    EXPECT_EQ(m_Buffer.GetText(), "a");
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(1, 0));
    EXPECT_EQ(m_Clipboard, "bc");
    EXPECT_FALSE(m_Buffer.HasSelection());
    EXPECT_EQ(m_Counts.m_Changed, changed) << "Cut tells no observer";

    m_Buffer.SetText("abc");
    m_Buffer.MoveToTextStart();
    Key(VK_RIGHT, true);
    Key(VK_RIGHT, true);
    m_Buffer.Cut();
    EXPECT_EQ(m_Buffer.GetText(), "c");
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(0, 0));
    EXPECT_EQ(m_Clipboard, "ab");

    // Ctrl+Insert copies, Shift+Insert pastes at the cursor.
    m_Buffer.SetText("xyz");
    Key(VK_LEFT, true);
    Key(VK_INSERT, false, true);
    EXPECT_EQ(m_Clipboard, "z");
    m_Buffer.MoveToTextStart();
    Key(VK_INSERT, true);
    EXPECT_EQ(m_Buffer.GetText(), "zxyz");
}

TEST_F(TextBufferTest, EnterWithASelectionDoesNothing)
{
    m_Buffer.SetNewlineOnEnter(true);
    m_Buffer.SetText("abc");
    Key(VK_LEFT, true);
    Type("\r");
    EXPECT_EQ(m_Buffer.GetText(), "abc");
    EXPECT_EQ(m_Counts.m_Enter, 0);
    Key(VK_RIGHT);
    Type("\r");
    EXPECT_EQ(m_Buffer.GetText(), "abc\n");
    EXPECT_EQ(m_Counts.m_Enter, 1);
}

TEST_F(TextBufferTest, MovesByLine)
{
    m_Buffer.SetText("ab\nlonger line");
    m_Buffer.SetCursor(Cursor(0, 1));
    Key(VK_UP);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(2, 0)) << "the end of the shorter line above";
    Key(VK_UP);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(2, 0));
    Key(VK_DOWN);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(2, 1));
    m_Buffer.MoveToLineEnd();
    Key(VK_DOWN);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(11, 1)) << "nothing below the last line";
    Key(VK_HOME);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(0, 1));
}

TEST_F(TextBufferTest, MovesByWord)
{
    m_Buffer.SetText("ab cd ef");
    Key(VK_LEFT, false, true);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(6, 0));
    Key(VK_LEFT, false, true);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(3, 0));
    Key(VK_LEFT, false, true);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(0, 0));
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(3, 0));
    Key(VK_RIGHT, false, true);
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(8, 0));
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(8, 0));

    // Ctrl+Shift+Left moves by a word, then selects one character further.
    Key(VK_LEFT, true, true);
    EXPECT_EQ(m_Buffer.GetCursor(), Cursor(5, 0));
    EXPECT_EQ(m_Buffer.GetSelectedText(), " ");
}

TEST_F(TextBufferTest, OverwriteReplacesTheCharacterUnderTheCursor)
{
    m_Buffer.SetText("abc");
    m_Buffer.SetInsertMode(false);
    m_Buffer.MoveToTextStart();
    Type("x");
    EXPECT_EQ(m_Buffer.GetText(), "xbc");
    m_Buffer.MoveToTextEnd();
    Type("d");
    EXPECT_EQ(m_Buffer.GetText(), "xbcd");
}
