// File names between the code page of the game's texts and UTF-8 on disc:
// every name of the code page goes to disc and back unchanged, and a name on
// disc that the code page cannot spell is refused.

#include "text/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(CodePageFileNames, GoToUtf8AndBackUnchanged)
{
    const struct
    {
        std::string name;
        std::string utf8;
    } cases[] = {
        {"plain save.kvnr", "plain save.kvnr"},
        {"\xDC" "bung_\xE9t\xE9", "\xC3\x9C" "bung_\xC3\xA9t\xC3\xA9"},
        {"\x80\x9F\xFF", "\xE2\x82\xAC\xC5\xB8\xC3\xBF"},          // euro sign, Y diaeresis, y diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // unassigned: their own code points
        {std::string("a\x01\x7F", 3), std::string("a\x01\x7F", 3)},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FileNameToUtf8(c.name), c.utf8) << c.name;
        std::string back = "stale";
        EXPECT_TRUE(FileNameFromUtf8(c.utf8, back)) << c.utf8;
        EXPECT_EQ(back, c.name) << c.utf8;
    }
    // Every byte, in one name.
    std::string every;
    for (int byte = 1; byte < 256; ++byte)
        every.push_back(static_cast<char>(byte));
    std::string back;
    EXPECT_TRUE(FileNameFromUtf8(FileNameToUtf8(every), back));
    EXPECT_EQ(back, every);
}

TEST(CodePageFileNames, NamesOnDiscTheCodePageCannotSpellAreRefused)
{
    const char* cases[] = {
        "caf\xE9.kvnr",          // the code page's own bytes: not UTF-8
        ("\xC5\x82" "odz.kvnr"), // l with stroke, which the code page lacks
        "\xC2\x80.kvnr",         // a C1 control whose byte is the euro sign's
        "\xF0\x9F\x98\x80.kvnr", // outside the basic plane
        "\xC0\xAF.kvnr",         // overlong
        "a\xE2\x82",             // cut short
    };
    for (const char* utf8 : cases)
    {
        std::string name = "stale";
        EXPECT_FALSE(FileNameFromUtf8(utf8, name)) << utf8;
        EXPECT_TRUE(name.empty()) << utf8;
    }
}

// Typed text: a character the code page lacks can stand as a mark, so the
// reader sees that it was there; control characters are never text.
TEST(CodePageText, MissingCharactersBecomeTheMarkWhenOneIsGiven)
{
    const std::string typed = "\xC3\x9C" "ber \xC5\x82\xE4\xB8\xAD\x01\xC2\x85!";
    EXPECT_EQ(Utf8ToWindows1252(typed, '?'), "\xDC" "ber ?" "?!");
    EXPECT_EQ(Utf8ToWindows1252(typed), "\xDC" "ber !");
}
} // namespace
