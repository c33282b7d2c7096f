#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/bitmap.h"
#include "vfs/byte_buffer.h"
#include "vfs/disc_file.h"
#include "vfs/memory_stream.h"
#include "vfs_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct SBmp
{
    std::int32_t m_Width = 1;
    std::int32_t m_Height = 1;
    std::uint16_t m_Bits = 24;
    std::uint32_t m_Compression = 0;
    std::uint32_t m_HeaderSize = 40;
    std::uint32_t m_PaletteBytes = 0;
    // Overrides the pixel offset (54 + palette) when not zero.
    std::uint32_t m_Offset = 0;
    Bytes m_Data;

    Bytes Build() const
    {
        // Room for at least the 40 bytes written below, whatever size the header claims.
        const std::size_t headerRoom = m_HeaderSize < 40 || m_HeaderSize > 100000 ? 40 : m_HeaderSize;
        Bytes bytes(14 + headerRoom + m_PaletteBytes, 0);
        bytes[0] = 'B';
        bytes[1] = 'M';
        const auto offset = m_Offset != 0 ? m_Offset : static_cast<std::uint32_t>(bytes.size());
        Put32(bytes, 10, offset);
        Put32(bytes, 14, m_HeaderSize);
        Put32(bytes, 18, static_cast<std::uint32_t>(m_Width));
        Put32(bytes, 22, static_cast<std::uint32_t>(m_Height));
        Put16(bytes, 26, 1);
        Put16(bytes, 28, m_Bits);
        Put32(bytes, 30, m_Compression);
        // The palette is filled with a pattern that must never show in pixels.
        for (std::size_t i = 14 + headerRoom; i < bytes.size(); ++i)
            bytes[i] = 0xEE;
        bytes.insert(bytes.end(), m_Data.begin(), m_Data.end());
        Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
        return bytes;
    }
};

// A stream over bytes whose reads behave like a virtual-file-system file:
// a short read throws instead of answering false.
class CThrowingStream : public CMemoryStream
{
public:
    explicit CThrowingStream(const Bytes& bytes)
        : CMemoryStream(new CByteBuffer(bytes.data(), bytes.size()), TYPE_BINARY, true)
    {
    }
    bool Read(void* buffer, std::size_t count) override
    {
        if (!CMemoryStream::Read(buffer, count))
            throw CFileException(__FILE__, __LINE__, "Past end of file");
        return true;
    }
};

std::unique_ptr<CMemoryStream> StreamOf(const Bytes& bytes)
{
    return std::make_unique<CMemoryStream>(new CByteBuffer(bytes.data(), bytes.size()), CStream::TYPE_BINARY, true);
}

Bytes Saved(CBitmap& bitmap)
{
    CByteBuffer buffer;
    CMemoryStream stream(&buffer, CStream::TYPE_BINARY, false, true);
    bitmap.Save(stream);
    return Bytes(buffer.GetBytes().begin(), buffer.GetBytes().end());
}

Bytes Row(const CBitmap& bitmap, int row)
{
    const std::uint8_t* start = bitmap.GetPixels() + static_cast<std::ptrdiff_t>(row) * bitmap.GetRowBytes();
    return Bytes(start, start + CBitmap::GetPixelRowBytes(bitmap.GetWidth(), bitmap.GetBitsPerPixel()));
}

class BitmapTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLogger(new CRecordingLogger(&m_Log)); }
    void TearDown() override { ResetLogging(); }

    bool Logged(unsigned category, const std::string& text) const
    {
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category && line.m_Text == text + "\n")
                return true;
        return false;
    }

    // Loads from a stream that answers false and from one that throws, and
    // checks that both agree.
    bool LoadBoth(const Bytes& bytes, CBitmap& bitmap, bool keepFileOrder = false)
    {
        CBitmap thrown;
        CThrowingStream throwing(bytes);
        const bool viaThrow = thrown.Load(throwing, keepFileOrder);
        auto stream = StreamOf(bytes);
        const bool loaded = bitmap.Load(*stream, keepFileOrder);
        EXPECT_EQ(viaThrow, loaded);
        if (!loaded)
        {
            EXPECT_EQ(bitmap.GetWidth(), 0);
            EXPECT_EQ(bitmap.GetHeight(), 0);
            EXPECT_EQ(bitmap.GetPixelSize(), 0u);
        }
        return loaded;
    }

    std::vector<SLoggedLine> m_Log;
};

// The 3 x 2 24-bit image used by several tests: memory row 0 is the top row.
CBitmap MakeThreeByTwo()
{
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.Create(3, 2, 24));
    for (int i = 0; i < 18; ++i)
        bitmap.GetPixels()[i] = static_cast<std::uint8_t>(i + 1);
    return bitmap;
}
} // namespace

TEST_F(BitmapTest, SavesAThreeByTwoImageAs78BytesAndReadsItBack)
{
    CBitmap bitmap = MakeThreeByTwo();
    const Bytes file = Saved(bitmap);
    ASSERT_EQ(file.size(), 78u);
    const Bytes header(file.begin(), file.begin() + 54);
    const Bytes expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // signature, file size, reserved, pixel offset
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,           // header size, width, height
        1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0,           // planes, bits, compression, image size
        0x12, 0x0B, 0, 0, 0x12, 0x0B, 0, 0,            // pixels per metre
        0, 0, 0, 0, 0, 0, 0, 0};                       // colours used and important
    EXPECT_EQ(header, expected);
    // Not top-down: memory row 0 is written first, as the file's bottom row.
    const Bytes rows(file.begin() + 54, file.end());
    const Bytes expectedRows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0};
    EXPECT_EQ(rows, expectedRows);

    CBitmap loaded;
    ASSERT_TRUE(LoadBoth(file, loaded));
    EXPECT_EQ(loaded.GetWidth(), 3);
    EXPECT_EQ(loaded.GetHeight(), 2);
    EXPECT_EQ(loaded.GetBitsPerPixel(), 24);
    EXPECT_EQ(loaded.GetBytesPerPixel(), 3);
    EXPECT_EQ(loaded.GetRowBytes(), 9);
    EXPECT_EQ(loaded.GetFileRowSize(), 12);
    // Memory row 0 is the top row: the file's last row.
    EXPECT_EQ(Row(loaded, 0), Bytes(expectedRows.begin() + 12, expectedRows.begin() + 21));
    EXPECT_EQ(Row(loaded, 1), Bytes(expectedRows.begin(), expectedRows.begin() + 9));
    EXPECT_EQ(*loaded.GetPixel(1, 0), 13);

    CBitmap fileOrder;
    ASSERT_TRUE(LoadBoth(file, fileOrder, true));
    EXPECT_EQ(Row(fileOrder, 0), Row(loaded, 1));

    // A top-down bitmap is written with its last memory row first, so that the
    // loaded image (top row first) is the one that was saved.
    bitmap.SetTopDown(true);
    CBitmap topDown;
    ASSERT_TRUE(LoadBoth(Saved(bitmap), topDown));
    EXPECT_EQ(Row(topDown, 0), Row(bitmap, 0));
    EXPECT_EQ(Row(topDown, 1), Row(bitmap, 1));

    // Saving the loaded bitmap (top row first) gives the same file again.
    loaded.SetTopDown(true);
    EXPECT_EQ(Saved(loaded), file);
}

TEST_F(BitmapTest, SavesOtherDepthsAndRefusesPixelsThatDoNotCoverTheImage)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(3, 1, 32));
    const Bytes file = Saved(bitmap);
    EXPECT_EQ(file.size(), 54u + 12u);
    EXPECT_EQ(file[28], 32);

    CBitmap eight;
    ASSERT_TRUE(eight.Create(5, 2, 8));
    eight.GetPixels()[5] = 7;
    const Bytes eightFile = Saved(eight);
    EXPECT_EQ(eightFile.size(), 54u + 2 * 8u);
    CBitmap loaded;
    ASSERT_TRUE(LoadBoth(eightFile, loaded, true));
    EXPECT_EQ(Row(loaded, 1), Bytes({7, 0, 0, 0, 0}));

    // Row bytes that point past the pixels are a programming error reported
    // as an exception, not a read past the array.
    eight.SetRowBytes(100);
    EXPECT_THROW(Saved(eight), CFileException);
    CBitmap widened = MakeThreeByTwo();
    widened.SetWidth(4);
    EXPECT_THROW(Saved(widened), CFileException);
    widened.SetHeight(-1);
    EXPECT_THROW(Saved(widened), CFileException);
}

TEST_F(BitmapTest, EightBitImagesSkipThePaletteAndKeepTheIndexes)
{
    SBmp bmp;
    bmp.m_Width = 2;
    bmp.m_Height = 2;
    bmp.m_Bits = 8;
    bmp.m_PaletteBytes = 1024;
    bmp.m_Data = {1, 2, 0, 0, 3, 4, 0, 0};
    const Bytes file = bmp.Build();
    CBitmap bitmap;
    ASSERT_TRUE(LoadBoth(file, bitmap));
    EXPECT_EQ(bitmap.GetRowBytes(), 2);
    EXPECT_EQ(Row(bitmap, 0), Bytes({3, 4}));
    EXPECT_EQ(Row(bitmap, 1), Bytes({1, 2}));

    // A stream that seeks (a real file) reaches the same pixels.
    const std::string path = ::testing::TempDir() + "bitmap_palette_" + std::to_string(getpid()) + ".bmp";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    CBufferedDiscFile disc(path);
    CBitmap fromDisc;
    ASSERT_TRUE(fromDisc.Load(disc, false));
    EXPECT_EQ(Row(fromDisc, 0), Bytes({3, 4}));
    std::filesystem::remove(path);
}

TEST_F(BitmapTest, OneBitRowsOfAnyWidth)
{
    const struct
    {
        std::int32_t width;
        std::int32_t rowBytes;
        std::int32_t fileRowSize;
    } cases[] = {{1, 1, 4},  {7, 1, 4},  {8, 1, 4},  {9, 2, 4},  {17, 3, 4},
                 {31, 4, 4}, {32, 4, 4}, {33, 5, 8}, {65, 9, 12}};
    for (const auto& c : cases)
    {
        SBmp bmp;
        bmp.m_Width = c.width;
        bmp.m_Height = 2;
        bmp.m_Bits = 1;
        bmp.m_PaletteBytes = 8;
        // Bottom row bytes 0x80 + i, top row 0x40 + i; padding 0xAA.
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < c.fileRowSize; ++i)
                bmp.m_Data.push_back(i < c.rowBytes ? static_cast<std::uint8_t>((row == 0 ? 0x80 : 0x40) + i) : 0xAA);
        CBitmap bitmap;
        ASSERT_TRUE(LoadBoth(bmp.Build(), bitmap)) << c.width;
        EXPECT_EQ(bitmap.GetRowBytes(), c.rowBytes) << c.width;
        EXPECT_EQ(bitmap.GetFileRowSize(), c.fileRowSize) << c.width;
        EXPECT_EQ(bitmap.GetBytesPerPixel(), 1);
        Bytes top, bottom;
        for (int i = 0; i < c.rowBytes; ++i)
        {
            top.push_back(static_cast<std::uint8_t>(0x40 + i));
            bottom.push_back(static_cast<std::uint8_t>(0x80 + i));
        }
        EXPECT_EQ(Row(bitmap, 0), top) << c.width;
        EXPECT_EQ(Row(bitmap, 1), bottom) << c.width;
        EXPECT_EQ(bitmap.GetPixel(c.width - 1, 1), bitmap.GetPixels() + bitmap.GetRowBytes() + (c.width - 1) / 8);
        EXPECT_EQ(bitmap.GetPixel(c.width, 1), nullptr);
    }
}

TEST_F(BitmapTest, RefusesWhatItDoesNotRead)
{
    SBmp thirtyTwo;
    thirtyTwo.m_Bits = 32;
    thirtyTwo.m_Data = {1, 2, 3, 4};
    CBitmap bitmap;
    EXPECT_FALSE(LoadBoth(thirtyTwo.Build(), bitmap));
    EXPECT_TRUE(Logged(LOG_CATEGORY_SYSTEM_DEBUG, "We do not support bitdepth at 32"));

    // A wrong signature fails silently in Load and with a message in ReadPixels.
    Bytes notBitmap = SBmp{}.Build();
    notBitmap[0] = 'X';
    m_Log.clear();
    EXPECT_FALSE(LoadBoth(notBitmap, bitmap));
    EXPECT_TRUE(m_Log.empty());
    std::uint8_t pixels[16] = {};
    auto stream = StreamOf(notBitmap);
    EXPECT_FALSE(bitmap.ReadPixels(*stream, pixels, sizeof(pixels), -1, false));
    EXPECT_TRUE(Logged(LOG_CATEGORY_SYSTEM_DEBUG, "Attempting to load an illegal bitmap-type with a corrupt header."));

    SBmp bitFields;
    bitFields.m_Bits = 16;
    bitFields.m_Compression = 3;
    bitFields.m_Data = {1, 2, 0, 0};
    EXPECT_FALSE(LoadBoth(bitFields.Build(), bitmap));

    // Top-down files (negative height) are refused instead of giving no rows.
    SBmp topDown;
    topDown.m_Height = -1;
    topDown.m_Data = {1, 2, 3, 0};
    EXPECT_FALSE(LoadBoth(topDown.Build(), bitmap));
}

TEST_F(BitmapTest, RunLengthImagesDecodeRunsJumpsAndAbsoluteRuns)
{
    SBmp bmp;
    bmp.m_Width = 6;
    bmp.m_Height = 3;
    bmp.m_Bits = 8;
    bmp.m_Compression = 1;
    bmp.m_PaletteBytes = 1024;
    bmp.m_Data = {
        3, 9, 0, 3, 1, 2, 3, 0,  // bottom row: run of three 9s, absolute 1 2 3 with its padding byte
        0, 0,                    // end of line
        0, 2, 1, 1,              // jump one right and one up: to the top row, column 1
        2, 5, 0, 3, 6, 7, 8, 0,  // run of two 5s, absolute 6 7 8 with its padding byte
        0, 1,                    // end of image
        200, 1,                  // never read
    };
    CBitmap bitmap;
    ASSERT_TRUE(LoadBoth(bmp.Build(), bitmap));
    EXPECT_EQ(Row(bitmap, 2), Bytes({9, 9, 9, 1, 2, 3}));
    EXPECT_EQ(Row(bitmap, 1), Bytes({0, 0, 0, 0, 0, 0}));
    // The jump from the middle row's start lands on column 1 of the top row.
    EXPECT_EQ(Row(bitmap, 0), Bytes({0, 5, 5, 6, 7, 8}));
    ASSERT_EQ(bitmap.GetPixelSize(), (6u + 7u) * 3u + 7u);
}

TEST_F(BitmapTest, RunLengthDataIsDecodedTopRowFirstWhateverTheOrderAsked)
{
    SBmp bmp;
    bmp.m_Width = 2;
    bmp.m_Height = 2;
    bmp.m_Bits = 8;
    bmp.m_Compression = 1;
    bmp.m_Data = {2, 1, 0, 0, 2, 2, 0, 0, 0, 1};
    CBitmap bitmap;
    ASSERT_TRUE(LoadBoth(bmp.Build(), bitmap, true));
    EXPECT_EQ(Row(bitmap, 0), Bytes({2, 2}));
    EXPECT_EQ(Row(bitmap, 1), Bytes({1, 1}));
}

TEST_F(BitmapTest, RunsThatReachOutsideTheImageFail)
{
    const Bytes cases[] = {
        {4, 7, 0, 1},                   // a run longer than the row
        {2, 7, 2, 7, 0, 1},             // two runs that together pass the row's end
        {0, 3, 1, 2, 3, 0, 0, 1},       // an absolute run longer than the row
        {0, 0, 0, 0, 0, 0, 1, 7, 0, 1}, // three ends of line: above the top row
        {0, 2, 0, 5, 1, 7, 0, 1},       // a jump above the top row
        {0, 2, 3, 0, 1, 7, 0, 1},       // a jump past the row's end
        {0, 2, 255, 255, 1, 1, 0, 1},   // far jumps, then a write
        {0, 2, 1, 0, 0, 3, 1, 2, 3, 0}, // an absolute run from a jumped column
    };
    for (const Bytes& data : cases)
    {
        SBmp bmp;
        bmp.m_Width = 2;
        bmp.m_Height = 2;
        bmp.m_Bits = 8;
        bmp.m_Compression = 1;
        bmp.m_Data = data;
        CBitmap bitmap;
        m_Log.clear();
        EXPECT_FALSE(LoadBoth(bmp.Build(), bitmap)) << ::testing::PrintToString(data);
        EXPECT_FALSE(m_Log.empty());
    }

    // Runs that exactly fill the rows, an end of line after the last row and
    // jumps that land outside without writing are all fine.
    SBmp exact;
    exact.m_Width = 2;
    exact.m_Height = 2;
    exact.m_Bits = 8;
    exact.m_Compression = 1;
    exact.m_Data = {2, 1, 0, 0, 1, 2, 1, 3, 0, 0, 0, 2, 9, 9, 0, 1};
    CBitmap bitmap;
    ASSERT_TRUE(LoadBoth(exact.Build(), bitmap));
    EXPECT_EQ(Row(bitmap, 0), Bytes({2, 3}));
    EXPECT_EQ(Row(bitmap, 1), Bytes({1, 1}));
}

TEST_F(BitmapTest, HostileHeadersFail)
{
    const auto make = [](auto change) {
        SBmp bmp;
        bmp.m_Width = 2;
        bmp.m_Height = 2;
        bmp.m_Bits = 8;
        bmp.m_Data = Bytes(8, 1);
        change(bmp);
        return bmp.Build();
    };
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"huge width", make([](SBmp& b) { b.m_Width = 0x7FFFFFFF; })},
        {"huge height", make([](SBmp& b) { b.m_Height = 0x7FFFFFFF; })},
        {"huge area", make([](SBmp& b) { b.m_Width = 60000; b.m_Height = 60000; })},
        {"huge 24-bit area", make([](SBmp& b) { b.m_Bits = 24; b.m_Width = 65536; b.m_Height = 65536; })},
        {"negative width", make([](SBmp& b) { b.m_Width = -2; })},
        {"lowest width", make([](SBmp& b) { b.m_Width = INT32_MIN; })},
        {"zero width", make([](SBmp& b) { b.m_Width = 0; })},
        {"zero height", make([](SBmp& b) { b.m_Height = 0; })},
        {"more rows than the file holds", make([](SBmp& b) { b.m_Height = 3; })},
        {"wider than the file holds", make([](SBmp& b) { b.m_Width = 1000; })},
        {"offset inside the headers", make([](SBmp& b) { b.m_Offset = 10; })},
        {"offset past the end", make([](SBmp& b) { b.m_Offset = 1000; })},
        {"offset at the far end", make([](SBmp& b) { b.m_Offset = 0xFFFFFFFF; })},
        {"offset leaving too few rows", make([](SBmp& b) { b.m_Offset = 58; })},
        {"core header", make([](SBmp& b) { b.m_HeaderSize = 12; })},
        {"zero header", make([](SBmp& b) { b.m_HeaderSize = 0; })},
        {"huge header", make([](SBmp& b) { b.m_HeaderSize = 0xFFFFFFF0; })},
        {"header past the offset", make([](SBmp& b) { b.m_HeaderSize = 124; b.m_Offset = 60; })},
        {"24-bit with a header longer than the file", make([](SBmp& b) { b.m_Bits = 24; b.m_HeaderSize = 2000; })},
        {"rle offset past the end", make([](SBmp& b) { b.m_Compression = 1; b.m_Offset = 5000; })},
        {"rle at 24 bits", make([](SBmp& b) { b.m_Compression = 1; b.m_Bits = 24; b.m_Width = 4096; b.m_Height = 4096; })},
        {"rle at 1 bit", make([](SBmp& b) { b.m_Compression = 1; b.m_Bits = 1; })},
        // Half a gigabyte of pixels from 8 bytes of runs.
        {"rle larger than its runs", make([](SBmp& b) { b.m_Compression = 1; b.m_Width = 65536; b.m_Height = 8191; })},
        // 8 bytes of runs give at most 4 x 255 pixels.
        {"rle one pixel too many", make([](SBmp& b) { b.m_Compression = 1; b.m_Width = 1021; b.m_Height = 1; })},
    };
    for (const auto& [name, file] : cases)
    {
        CBitmap bitmap;
        m_Log.clear();
        EXPECT_FALSE(LoadBoth(file, bitmap)) << name;
        EXPECT_FALSE(m_Log.empty()) << name;
    }

    // Runs that can just cover the image are read.
    CBitmap bitmap;
    const Bytes fullRuns = make([](SBmp& b) {
        b.m_Compression = 1;
        b.m_Width = 1020;
        b.m_Height = 1;
        b.m_Data = {255, 1, 255, 2, 255, 3, 255, 4, 0, 1};
    });
    ASSERT_TRUE(LoadBoth(fullRuns, bitmap));
    EXPECT_EQ(Row(bitmap, 0)[1019], 4);

    // A later, longer information header is read for its first 40 bytes.
    SBmp longer;
    longer.m_Width = 2;
    longer.m_Height = 1;
    longer.m_HeaderSize = 124;
    longer.m_Data = {1, 2, 3, 4, 5, 6, 0, 0};
    ASSERT_TRUE(LoadBoth(longer.Build(), bitmap));
    EXPECT_EQ(Row(bitmap, 0), Bytes({1, 2, 3, 4, 5, 6}));
}

TEST_F(BitmapTest, FilesCutShortAtEveryLengthFail)
{
    SBmp plain;
    plain.m_Width = 3;
    plain.m_Height = 2;
    plain.m_Data = Bytes(24, 5);
    SBmp palette;
    palette.m_Width = 5;
    palette.m_Height = 3;
    palette.m_Bits = 8;
    palette.m_PaletteBytes = 64;
    palette.m_Data = Bytes(24, 6);
    SBmp runs;
    runs.m_Width = 4;
    runs.m_Height = 2;
    runs.m_Bits = 8;
    runs.m_Compression = 1;
    runs.m_Data = {4, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 0, 0, 1};
    for (const SBmp* bmp : {&plain, &palette, &runs})
    {
        const Bytes file = bmp->Build();
        CBitmap whole;
        ASSERT_TRUE(LoadBoth(file, whole));
        for (std::size_t length = 0; length < file.size(); ++length)
        {
            CBitmap bitmap;
            EXPECT_FALSE(LoadBoth(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)), bitmap))
                << length << " of " << file.size();
        }
    }
}

TEST_F(BitmapTest, ReadPixelsStaysInsideTheGivenArray)
{
    SBmp bmp;
    bmp.m_Width = 3;
    bmp.m_Height = 2;
    bmp.m_Bits = 8;
    bmp.m_Data = {1, 2, 3, 0, 4, 5, 6, 0};
    const Bytes file = bmp.Build();

    // A stride wider than the row: rows land stride bytes apart.
    std::vector<std::uint8_t> wide(16, 0xCC);
    CBitmap bitmap;
    auto stream = StreamOf(file);
    ASSERT_TRUE(bitmap.ReadPixels(*stream, wide.data(), wide.size(), 8, true));
    EXPECT_EQ(bitmap.GetRowBytes(), 8);
    EXPECT_EQ(wide, Bytes({1, 2, 3, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 4, 5, 6, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}));

    // Stride -1 on a fresh bitmap uses the file row size.
    CBitmap fresh;
    std::vector<std::uint8_t> packed(8, 0);
    stream = StreamOf(file);
    ASSERT_TRUE(fresh.ReadPixels(*stream, packed.data(), packed.size(), -1, false));
    EXPECT_EQ(fresh.GetRowBytes(), 4);
    EXPECT_EQ(packed, Bytes({4, 5, 6, 0, 1, 2, 3, 0}));

    // An array too small for the image, a stride narrower than a row and a
    // null array fail before anything is written.
    const struct
    {
        std::size_t size;
        std::int32_t stride;
    } failures[] = {{10, 8}, {5, 3}, {16, 2}, {16, 0}, {16, -7}};
    for (const auto& f : failures)
    {
        std::vector<std::uint8_t> small(f.size, 0xCC);
        CBitmap target;
        stream = StreamOf(file);
        EXPECT_FALSE(target.ReadPixels(*stream, small.data(), small.size(), f.stride, true))
            << f.size << " " << f.stride;
        EXPECT_EQ(small, Bytes(f.size, 0xCC));
    }
    stream = StreamOf(file);
    EXPECT_FALSE(bitmap.ReadPixels(*stream, nullptr, 0, -1, true));
}

TEST_F(BitmapTest, ReloadReadsTheNewImage)
{
    CBitmap bitmap = MakeThreeByTwo();
    const Bytes first = Saved(bitmap);
    SBmp other;
    other.m_Width = 1;
    other.m_Height = 1;
    other.m_Data = {7, 8, 9, 0};
    CBitmap loaded;
    ASSERT_TRUE(LoadBoth(first, loaded));
    auto stream = StreamOf(other.Build());
    ASSERT_TRUE(loaded.Reload(*stream));
    EXPECT_EQ(loaded.GetWidth(), 1);
    EXPECT_EQ(loaded.GetRowBytes(), 3);
    EXPECT_EQ(Row(loaded, 0), Bytes({7, 8, 9}));
}
