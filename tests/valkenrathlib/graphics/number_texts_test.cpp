/*
 * Checks the number formatters against tables of inputs and expected texts, and the key tests
 * against hand-built key events. Shift and control come from a small keyboard stub whose flags
 * change between checks, so each expectation depends on the flags set above it.
 */
#include "graphics/key_tests.h"
#include "graphics/number_texts.h"
#include "input/keyboard.h"
#include "input/window_message.h"

#include <gtest/gtest.h>

namespace
{
TEST(NumberTextsTest, ColoredPercent)
{
    // The input counts tenths of a percent, so 999 reads 99.90%. The letter after the marker is R
    // below 1000, Y at exactly 1000 and G above it.
    const std::pair<int, std::string> cases[] = {
        {1000, "\xA7Y100.00%\xA7!"}, {1250, "\xA7G125.00%\xA7!"}, {999, "\xA7R" "99.90%\xA7!"},
        {0, "\xA7R" "0.00%\xA7!"},   {-5, "\xA7R-0.50%\xA7!"},
    };
    for (const auto& [ratio, text] : cases)
        EXPECT_EQ(FormatColoredPercent(ratio), text) << ratio;
}

TEST(NumberTextsTest, LargeIntegerAndThousandths)
{
    // The remainder is dropped towards zero, so -1999 gives -1k. The lowest int is written as a
    // subtraction because 2147483648 does not fit in an int.
    const std::pair<int, std::string> large[] = {
        {999, "999"}, {1000, "1k"}, {-1999, "-1k"}, {1500000, "1M"}, {2147483647, "2G"}, {-2147483647 - 1, "-2G"},
    };
    for (const auto& [value, text] : large)
        EXPECT_EQ(FormatLargeInteger(value), text) << value;
    // The value is first cut to whole thousands: 999999 leaves 999, while 1000000 leaves 1000,
    // which shortens to 1k.
    const std::pair<int, std::string> thousandths[] = {{999999, "999"}, {1000000, "1k"}, {-1500, "-1"}};
    for (const auto& [value, text] : thousandths)
        EXPECT_EQ(FormatThousandths(value), text) << value;
}

class CHeldKeys : public CNullKeyboard
{
public:
    bool IsKeyStateDown(int key) const override { return (key == VK_SHIFT && m_Shift) || (key == VK_CONTROL && m_Control); }
    bool m_Shift = false;
    bool m_Control = false;
};

TEST(KeyTestsTest, CharactersAndKeys)
{
    CHeldKeys keys;
    const SKeyEvent charLeft{VK_LEFT, MESSAGE_CHAR};
    const SKeyEvent keyLeft{VK_LEFT, MESSAGE_KEY_DOWN};
    EXPECT_TRUE(IsPlainLeftKey(charLeft, keys));
    EXPECT_TRUE(IsPlainRightKey(SKeyEvent{VK_RIGHT, MESSAGE_CHAR}, keys));
    // With shift held, the key-down event counts as the shifted key but the character event does
    // not.
    keys.m_Shift = true;
    EXPECT_FALSE(IsShiftLeftKey(charLeft, keys));
    EXPECT_TRUE(IsShiftLeftKey(keyLeft, keys));
    EXPECT_FALSE(IsPlainLeftKey(keyLeft, keys));
    keys.m_Shift = false;
    keys.m_Control = true;
    EXPECT_FALSE(IsPlainRightKey(SKeyEvent{VK_RIGHT, MESSAGE_KEY_DOWN}, keys));
    // Bits above the low byte are dropped: 0x141 leaves 0x41, the letter A.
    EXPECT_EQ(KeyEventChar(SKeyEvent{0x141, MESSAGE_CHAR}), "A");
    EXPECT_EQ(KeyEventChar(SKeyEvent{'A', MESSAGE_KEY_DOWN}), "");
    EXPECT_TRUE(IsDownKey(SKeyEvent{VK_DOWN, MESSAGE_KEY_DOWN}));
    EXPECT_FALSE(IsDownKey(SKeyEvent{VK_DOWN, MESSAGE_CHAR}));
    EXPECT_TRUE(IsPauseKey(SKeyEvent{VK_PAUSE, MESSAGE_KEY_DOWN}));
    EXPECT_TRUE(IsHomeKey(SKeyEvent{VK_HOME, MESSAGE_KEY_DOWN}));
    EXPECT_TRUE(IsEndKey(SKeyEvent{VK_END, MESSAGE_KEY_DOWN}));
    EXPECT_FALSE(IsEndKey(SKeyEvent{VK_HOME, MESSAGE_KEY_DOWN}));
}
} // namespace
