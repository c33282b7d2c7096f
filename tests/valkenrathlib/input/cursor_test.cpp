/*
 * Feeds the cursor readers files built in memory by cursor_files.h and checks the decoded pixels,
 * hot spots, sequences and rates. ReadCurFile takes static cursors, ReadAniFile animated ones, and
 * ReadCursorFile accepts either. The refusal tests start from a well-formed file and cut it short
 * or overwrite one field at a fixed byte offset. Those offsets follow the layout the builders
 * write, so a change to a builder means changing them too.
 */
#include "input/cursor.h"

#include "cursor_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using namespace cursor_files;

// Returns one pixel as red, green, blue, alpha. Rows run from the top without padding: in an image
// 3 wide, pixel (1, 1) starts at byte (1 * 3 + 1) * 4 = 16. The values are widened so that a
// failed comparison prints numbers and not characters. The point must lie inside the image.
std::vector<unsigned> Pixel(const SCursorImage& image, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.m_Width) +
                            static_cast<std::size_t>(x)) * 4;
    return {image.m_Rgba[at], image.m_Rgba[at + 1], image.m_Rgba[at + 2], image.m_Rgba[at + 3]};
}

using Px = std::vector<unsigned>;
} // namespace

TEST(CurFile, MonochromeWithMask)
{
    const Bytes file = MakeCur({MakeMonochromeDib()}, {3}, 1, 1);
    SCursorImage image;
    std::string error;
    ASSERT_TRUE(ReadCurFile(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Width, 3);
    // The header says 4, because it counts the colour rows and the mask rows together; the image
    // itself has half of that.
    EXPECT_EQ(image.m_Height, 2);
    EXPECT_EQ(image.m_HotX, 1);
    EXPECT_EQ(image.m_HotY, 1);
    // White under a set mask bit means inverting the screen, which red, green, blue and alpha
    // cannot express, so opaque black is expected instead. Black under a set mask bit is the
    // transparent pixel at (0, 1).
    EXPECT_EQ(Pixel(image, 0, 0), (Px{0, 0, 0, 255})); // inverting: black
    EXPECT_EQ(Pixel(image, 1, 0), (Px{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(image, 2, 0), (Px{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(image, 0, 1), (Px{0, 0, 0, 0}));   // transparent
    EXPECT_EQ(Pixel(image, 1, 1), (Px{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(image, 2, 1), (Px{0, 0, 0, 255}));
}

TEST(CurFile, AlphaImageAndNearestSize)
{
    // The 2-pixel image is listed as 32 x 32, the monochrome one as 3 x 3: the
    // nearest to the standard size is taken. The hot spot is kept on the image.
    const Bytes file = MakeCur({MakeMonochromeDib(), MakeAlphaDib()}, {3, 32}, 9, 9);
    SCursorImage image;
    std::string error;
    ASSERT_TRUE(ReadCurFile(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Width, 2);
    EXPECT_EQ(image.m_Height, 1);
    // The file gives (9, 9), outside an image of 2 x 1, so each coordinate is held to the last
    // pixel: 1 across and 0 down.
    EXPECT_EQ(image.m_HotX, 1);
    EXPECT_EQ(image.m_HotY, 0);
    // The file stores blue first, so the bytes 30 20 10 80 come out as 10 20 30 80. The partial
    // alpha is kept as it is.
    EXPECT_EQ(Pixel(image, 0, 0), (Px{0x10, 0x20, 0x30, 0x80}));
    EXPECT_EQ(Pixel(image, 1, 0), (Px{0x01, 0x02, 0x03, 0xFF}));
}

// The whole file has 86 bytes: 6 of header, 16 of directory and 64 of image. Every length from 0
// to 85 has to fail, even one that lacks only padding of the last mask row, and each failure must
// leave a message.
TEST(CurFile, EveryTruncationIsRefused)
{
    const Bytes file = MakeCur({MakeMonochromeDib()}, {3}, 0, 0);
    for (std::size_t size = 0; size < file.size(); ++size)
    {
        // A copy of exactly that size, so that the sanitiser sees any read past it.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        SCursorImage image;
        std::string error;
        EXPECT_FALSE(ReadCurFile(cut.data(), cut.size(), image, error)) << size;
        EXPECT_FALSE(error.empty());
    }
}

TEST(CurFile, HostileFieldsAreRefused)
{
    const Bytes good = MakeCur({MakeMonochromeDib()}, {3}, 0, 0);
    // The image begins after the file header and a single directory entry, at byte 22. Offsets
    // below this are directory fields, those from it on are fields of the bitmap header.
    const std::size_t dib = 6 + 16;
    const struct
    {
        const char* what;
        std::size_t at;
        // Some values are chosen to wrap in 32 bits. An image offset of 0xFFFFFFF0 plus its 64
        // bytes would give 48, which looks as if it were inside the file.
        std::uint32_t value;
        // True for a field of four bytes, false for one of two. Writing four bytes into a short
        // field would damage its neighbour as well, and the case would no longer test one field
        // alone.
        bool wide;
    } cases[] = {
        {"image count beyond the directory", 4, 0xFFFF, false},
        {"no image", 4, 0, false},
        {"wrong type", 2, 3, false},
        {"image size beyond the file", 6 + 8, 0xFFFFFFFF, true},
        {"offset beyond the file", 6 + 12, 0xFFFFFFF0, true},
        {"header size beyond the image", dib, 0x7FFFFFFF, true},
        {"header size too small", dib, 12, true},
        {"zero width", dib + 4, 0, true},
        {"negative width", dib + 4, 0xFFFFFFFF, true},
        {"huge width", dib + 4, 100000, true},
        {"huge height", dib + 8, 0x7FFFFFFE, true},
        {"negative height", dib + 8, 0xFFFFFFFC, true},
        {"odd bit count", dib + 14, 7, false},
        {"compressed", dib + 16, 1, true},
        {"too many colours", dib + 32, 3, true},
    };
    for (const auto& c : cases)
    {
        Bytes file = good;
        if (c.wide)
            Set32(file, c.at, c.value);
        else
        {
            file[c.at] = static_cast<unsigned char>(c.value);
            file[c.at + 1] = static_cast<unsigned char>(c.value >> 8);
        }
        SCursorImage image;
        std::string error;
        EXPECT_FALSE(ReadCurFile(file.data(), file.size(), image, error)) << c.what;
    }

    // A wider image than its bytes hold.
    Bytes wide = good;
    // At one bit per pixel 200 pixels need 25 bytes, padded to 28 a row. Two colour rows and two
    // mask rows make 112 bytes where the file holds 16.
    Set32(wide, dib + 4, 200);
    SCursorImage image;
    std::string error;
    EXPECT_FALSE(ReadCurFile(wide.data(), wide.size(), image, error));
    EXPECT_FALSE(ReadCurFile(nullptr, 0, image, error));
}

TEST(AniFile, FramesSequenceAndRates)
{
    const Bytes frameA = MakeCur({MakeMonochromeDib()}, {3}, 1, 0);
    const Bytes frameB = MakeCur({MakeAlphaDib()}, {2}, 0, 0);
    // Four steps over two frames: the sequence holds frame indices, so a frame can be shown more
    // than once, and there is one rate for each step, not for each frame.
    const Bytes file = MakeAni({frameA, frameB}, {0, 1, 1, 0}, {5, 6, 7, 8});
    SCursor cursor;
    std::string error;
    ASSERT_TRUE(ReadCursorFile(file.data(), file.size(), cursor, error)) << error;
    ASSERT_EQ(cursor.m_Frames.size(), 2u);
    EXPECT_EQ(cursor.m_Frames[0].m_Width, 3);
    EXPECT_EQ(cursor.m_Frames[0].m_HotX, 1);
    EXPECT_EQ(cursor.m_Frames[1].m_Width, 2);
    EXPECT_EQ(cursor.m_Sequence, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(cursor.m_Rates, (std::vector<int>{5, 6, 7, 8}));
    EXPECT_TRUE(cursor.IsAnimated());

    // Without a sequence the frames run in order at the header's rate.
    const Bytes plain = MakeAni({frameA, frameB}, {}, {});
    // The cursor still holds the four steps read above, so this also checks that a new read
    // replaces them and does not append.
    ASSERT_TRUE(ReadAniFile(plain.data(), plain.size(), cursor, error)) << error;
    EXPECT_EQ(cursor.m_Sequence, (std::vector<int>{0, 1}));
    EXPECT_EQ(cursor.m_Rates, (std::vector<int>{10, 10}));

    // A static cursor read by the same entry.
    SCursor single;
    ASSERT_TRUE(ReadCursorFile(frameA.data(), frameA.size(), single, error)) << error;
    EXPECT_EQ(single.m_Frames.size(), 1u);
    EXPECT_EQ(single.m_Sequence, (std::vector<int>{0}));
    EXPECT_FALSE(single.IsAnimated());
}

TEST(AniFile, TruncatedAndHostileFilesAreRefused)
{
    const Bytes frame = MakeCur({MakeMonochromeDib()}, {3}, 0, 0);
    const Bytes good = MakeAni({frame, frame}, {0, 1}, {5, 6});
    SCursor cursor;
    std::string error;
    // The untouched file must be accepted first; only then do the refusals below come from the
    // change made to it.
    ASSERT_TRUE(ReadAniFile(good.data(), good.size(), cursor, error)) << error;

    // Cut anywhere, with the RIFF size left as it was: refused, never read past.
    for (std::size_t size = 0; size < good.size(); ++size)
    {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        SCursor result;
        EXPECT_FALSE(ReadCursorFile(cut.data(), cut.size(), result, error)) << size;
    }

    // The header data starts at byte 20, after 12 bytes of RIFF id, size and form type and the 8
    // bytes of the chunk's own id and size. The chunk size is therefore at anih - 4.
    const std::size_t anih = 12 + 8;
    // Comes to 80: 36 bytes of header data, a rate chunk of 8 + 8 for its two rates, and the 8
    // bytes that open the sequence chunk. It holds only while the good file has exactly two rates.
    const std::size_t seq = anih + 36 + 8 + 8 + 8; // after anih and the rate chunk
    const struct
    {
        const char* what;
        std::size_t at;
        // The step count 0x40000000 times four bytes an entry is 0 in 32 bits, so a size worked
        // out that way would seem to fit. A sequence entry of 2 is the first index past the two
        // frames.
        std::uint32_t value;
    } cases[] = {
        {"riff size too small", 4, 2},
        {"chunk size past the end", anih - 4, 0xFFFFFFF0},
        {"more frames than stored", anih + 4, 3},
        {"huge frame count", anih + 4, 0xFFFFFFFF},
        {"no frame", anih + 4, 0},
        {"huge step count", anih + 8, 0x40000000},
        {"no step", anih + 8, 0},
        {"raw bitmap frames", anih + 32, 2},
        {"sequence names a missing frame", seq, 2},
        {"sequence entry far out", seq + 4, 0xFFFFFFFF},
    };
    for (const auto& c : cases)
    {
        Bytes file = good;
        Set32(file, c.at, c.value);
        SCursor result;
        EXPECT_FALSE(ReadAniFile(file.data(), file.size(), result, error)) << c.what;
    }

    // The frame chunk holds a damaged cursor.
    Bytes badFrame = frame;
    // Changes the type word of the inner cursor file from 2 to 9. The first frame stays good, so
    // the test shows that one bad frame refuses the whole file.
    badFrame[2] = 9;
    const Bytes withBadFrame = MakeAni({frame, badFrame}, {}, {});
    EXPECT_FALSE(ReadAniFile(withBadFrame.data(), withBadFrame.size(), cursor, error));

    // Fewer rates than steps.
    const Bytes shortRates = MakeAni({frame, frame}, {0, 1, 0}, {5});
    EXPECT_FALSE(ReadAniFile(shortRates.data(), shortRates.size(), cursor, error));
}
