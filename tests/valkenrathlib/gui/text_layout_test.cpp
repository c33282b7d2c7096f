// Breaking a line for the boxes that cut it, in a font of 10-pixel glyphs.

#include "gui/text_layout.h"
#include "valkenrathlib/graphics/font_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using TLines = std::vector<std::string>;

TEST(BreakToWidth, EachLineIsNarrowerThanTheWidthAndKeepsItsBytes)
{
    const auto font = graphics_test::MakeFont();
    // A width of 100 holds nine glyphs.
    const struct
    {
        const char* text;
        int width;
        TLines lines;
    } cases[] = {
        {"", 100, {""}},
        {"  fits  ", 100, {"  fits  "}},
        {"ninechars", 100, {"ninechars"}},
        {"tenchars!!", 100, {"tenchars!", "!"}},
        {"aaaa bbbb cccc", 100, {"aaaa bbbb", "cccc"}},
        {"aaaa    bbbbbbbb", 100, {"aaaa", "bbbbbbbb"}},
        {"aa/bb/cc/dd/ee", 100, {"aa/bb/cc/", "dd/ee"}},
        {"debug [Arguments: info/profile/tooltips/nopopup]", 200,
         {"debug [Arguments:", "info/profile/", "tooltips/nopopup]"}},
        {"abcdefghijklmnopqrstuvwxyz", 100, {"abcdefghi", "jklmnopqr", "stuvwxyz"}},
        // A colour code has no width and is never split.
        {"abcdefghi\xA7Wj", 100, {"abcdefghi\xA7W", "j"}},
        {"abcdefgh\xA7Wij", 100, {"abcdefgh\xA7Wi", "j"}},
        // Too narrow for one glyph: one glyph a line.
        {"abc", 5, {"a", "b", "c"}},
        {"no width", 0, {"no width"}},
    };
    for (const auto& c : cases)
    {
        const TLines lines = BreakToWidth(*font, c.text, c.width);
        EXPECT_EQ(lines, c.lines) << c.text;
        if (c.width >= 10)
            for (const std::string& line : lines)
                EXPECT_LT(font->GetTextWidth(line), c.width) << line;
    }
}
} // namespace
