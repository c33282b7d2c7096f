/*
 * Feeds hand-built DDS and TGA files to the texture codecs and checks format, levels and texel
 * bytes, then reads back what the writers produce. DdsFile and TgaHeader assemble the bytes
 * without checking them, so the same helpers serve for valid files and for files whose header
 * promises more than follows. Reads fill an SImage and, on failure, return false with a reason in
 * the error string. The last test takes a file through to a texture on a recording device, where
 * padding is added.
 */
#include "graphics/device/recording_device.h"
#include "graphics/device/texture_codecs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Appends the value low byte first, as DDS files store their numbers, whatever the byte order of
// the machine: 0x20534444 becomes 44 44 53 20, which reads "DDS ".
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Describes the header of a DDS file to build. The defaults give one 32-bit texel with alpha, so a
// test sets just the fields it is about. Nothing ties the fields to each other or to the texels,
// which lets a test describe a file that contradicts itself.
struct SDdsFixture
{
    int m_Width = 1;
    int m_Height = 1;
    int m_Depth = 0;
    // Zero also leaves the mip count flag out of the header; such a file still reads as one level.
    int m_Mips = 0;
    std::uint32_t m_PixelFlags = 0x41; // RGB with alpha
    // Read as the format when m_PixelFlags is 0x4; the bit count and masks then do not matter.
    std::uint32_t m_FourCc = 0;
    std::uint32_t m_Bits = 32;
    // In file order: red, green, blue, alpha.
    std::uint32_t m_Masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // Sets the depth flag and the volume capability together; m_Depth has to be set as well.
    bool m_Volume = false;
};

// Writes 4 bytes of signature and a header of 124, so the texels start at byte 128. The order of
// the calls is the file layout: a field added, dropped or moved shifts all that follows.
std::vector<std::uint8_t> DdsFile(const SDdsFixture& f, const std::vector<std::uint8_t>& texels)
{
    std::vector<std::uint8_t> out;
    Put32(out, 0x20534444);
    Put32(out, 124);
    // The base flags announce capabilities, height, width and pixel format; the mip count and
    // depth flags are added only when the fixture uses them.
    Put32(out, 0x1007 | (f.m_Mips ? 0x20000 : 0) | (f.m_Volume ? 0x800000 : 0));
    // Height comes before width in this header.
    Put32(out, static_cast<std::uint32_t>(f.m_Height));
    Put32(out, static_cast<std::uint32_t>(f.m_Width));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(f.m_Depth));
    Put32(out, static_cast<std::uint32_t>(f.m_Mips));
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    // The pixel format block begins here and gives its own size first: eight numbers of four
    // bytes, down to the last mask.
    Put32(out, 32);
    Put32(out, f.m_PixelFlags);
    Put32(out, f.m_FourCc);
    Put32(out, f.m_Bits);
    for (std::uint32_t mask : f.m_Masks)
        Put32(out, mask);
    Put32(out, 0x1000);
    Put32(out, f.m_Volume ? 0x200000 : 0);
    for (int i = 0; i < 3; ++i)
        Put32(out, 0);
    out.insert(out.end(), texels.begin(), texels.end());
    return out;
}

constexpr std::uint32_t FourCc(const char* text)
{
    // The first character goes in the lowest byte, so Put32 writes the code in reading order:
    // "DXT1" gives 0x31545844. The text must have at least four characters.
    return static_cast<std::uint32_t>(text[0]) | static_cast<std::uint32_t>(text[1]) << 8 |
           static_cast<std::uint32_t>(text[2]) << 16 | static_cast<std::uint32_t>(text[3]) << 24;
}

// Builds a header of 18 bytes with no identification text and no colour map, so pixel data may
// follow at once. The types used below are 2 for plain colour, 3 for grey, 10 for run-length
// colour and 1 for colour-mapped.
std::vector<std::uint8_t> TgaHeader(int type, int width, int height, int bits, bool topFirst)
{
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = static_cast<std::uint8_t>(type);
    // Only the low byte of each size is written, so pictures can be at most 255 texels wide or
    // high.
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[16] = static_cast<std::uint8_t>(bits);
    // Bit 0x20 says that the top row is stored first; without it the bottom row comes first.
    bytes[17] = topFirst ? 0x20 : 0;
    return bytes;
}
} // namespace

TEST(TextureCodecs, DdsUncompressedFormatsKeepTheirTexels)
{
    SImage image;
    std::string error;
    // A8R8G8B8 with two mip levels.
    SDdsFixture argb;
    argb.m_Width = 2;
    argb.m_Height = 2;
    argb.m_Mips = 2;
    // The 2 x 2 level takes 16 bytes and the 1 x 1 level 4. Numbering the bytes shows where the
    // second level was cut out: it must hold 16 to 19.
    std::vector<std::uint8_t> texels(20);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<std::uint8_t>(i);
    // The file is built twice, once for its address and once for its size. The temporary behind
    // data() lives until the call has returned, so the pointer stays valid during the read.
    ASSERT_TRUE(CTextureCodecs::ReadDds(DdsFile(argb, texels).data(), DdsFile(argb, texels).size(), image, error))
        << error;
    EXPECT_EQ(image.m_Format, FMT_A8R8G8B8);
    ASSERT_EQ(image.m_Levels.size(), 2u);
    EXPECT_EQ(image.m_Levels[0].size(), 16u);
    EXPECT_EQ(image.m_Levels[1], (std::vector<std::uint8_t>{16, 17, 18, 19}));

    struct SCase
    {
        const char* m_Name;
        std::uint32_t m_Flags;
        std::uint32_t m_Bits;
        std::uint32_t m_Masks[4];
        EFormat m_Format;
    };
    // Bit depth alone does not settle the format: the 16-bit rows differ in their masks, and L8
    // and A8 in their flags and in which mask is filled.
    const SCase cases[] = {
        {"X8R8G8B8", 0x40, 32, {0xFF0000, 0xFF00, 0xFF, 0}, FMT_X8R8G8B8},
        {"R5G6B5", 0x40, 16, {0xF800, 0x7E0, 0x1F, 0}, FMT_R5G6B5},
        {"A1R5G5B5", 0x41, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}, FMT_A1R5G5B5},
        {"A4R4G4B4", 0x41, 16, {0xF00, 0xF0, 0xF, 0xF000}, FMT_A4R4G4B4},
        {"L8", 0x20000, 8, {0xFF, 0, 0, 0}, FMT_L8},
        {"A8", 0x2, 8, {0, 0, 0, 0xFF}, FMT_A8},
    };
    for (const SCase& c : cases)
    {
        SDdsFixture f;
        f.m_Width = 2;
        f.m_PixelFlags = c.m_Flags;
        f.m_Bits = c.m_Bits;
        std::memcpy(f.m_Masks, c.m_Masks, sizeof f.m_Masks);
        // Two texels in one row: 4 bytes at 16 bits, 2 bytes at 8 bits.
        const std::vector<std::uint8_t> file = DdsFile(f, std::vector<std::uint8_t>(2 * c.m_Bits / 8, 7));
        // The same image is used for each case, so a read has to replace what the one before left
        // in it.
        ASSERT_TRUE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error)) << c.m_Name << ": " << error;
        EXPECT_EQ(image.m_Format, c.m_Format) << c.m_Name;
        EXPECT_EQ(image.m_Levels[0].size(), 2u * c.m_Bits / 8) << c.m_Name;
    }
}

TEST(TextureCodecs, DdsCompressedBlocksExpandToArgb)
{
    SImage image;
    std::string error;
    // DXT1: colour 0 pure red, colour 1 pure blue; texel 0 takes colour 1, the rest colour 0.
    SDdsFixture dxt1;
    dxt1.m_Width = dxt1.m_Height = 4;
    dxt1.m_PixelFlags = 0x4;
    dxt1.m_FourCc = FourCc("DXT1");
    // The colours are 5-6-5 values stored low byte first: 0xF800 is red and 0x001F blue. The index
    // bytes hold two bits per texel from the lowest up, so 0x01 gives index 1 to texel 0 and index
    // 0 to the others. Colour 0 is the greater value, which selects the mode without transparency.
    const std::vector<std::uint8_t> block1 = {0x00, 0xF8, 0x1F, 0x00, 0x01, 0, 0, 0};
    std::vector<std::uint8_t> file = DdsFile(dxt1, block1);
    ASSERT_TRUE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Format, FMT_A8R8G8B8);
    // The format the file had is kept apart from the format of the expanded texels.
    EXPECT_EQ(image.m_FileFormat, FMT_DXT1);
    // This refers into the image, so it may be used only until the next read refills it.
    const std::vector<std::uint8_t>& t = image.m_Levels[0];
    // Bytes run blue, green, red, alpha, so 255, 0, 0, 255 is opaque blue.
    EXPECT_EQ((std::vector<std::uint8_t>{t[0], t[1], t[2], t[3]}), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ((std::vector<std::uint8_t>{t[4], t[5], t[6], t[7]}), (std::vector<std::uint8_t>{0, 0, 255, 255}));

    // DXT5: alpha 0 = 255, alpha 1 = 0, every alpha index 1; colour all red.
    SDdsFixture dxt5 = dxt1;
    dxt5.m_FourCc = FourCc("DXT5");
    // After the two alpha values come sixteen indices of three bits. Index 1 repeated gives the
    // bit pattern 001001..., which is 0x49, 0x92, 0x24 for each group of eight texels.
    std::vector<std::uint8_t> block5 = {255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24};
    block5.insert(block5.end(), {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0});
    file = DdsFile(dxt5, block5);
    ASSERT_TRUE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Levels[0][3], 0);
    // Red stays at 255 under an alpha of 0: the colour is not multiplied by alpha.
    EXPECT_EQ(image.m_Levels[0][2], 255);

    // DXT3: explicit alpha nibbles, texel 0 has 0xF, texel 1 has 0x8.
    SDdsFixture dxt3 = dxt1;
    dxt3.m_FourCc = FourCc("DXT3");
    // The low nibble belongs to the earlier texel, so 0x8F gives 0xF to texel 0 and 0x8 to texel
    // 1.
    std::vector<std::uint8_t> block3 = {0x8F, 0, 0, 0, 0, 0, 0, 0};
    block3.insert(block3.end(), {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0});
    file = DdsFile(dxt3, block3);
    ASSERT_TRUE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Levels[0][3], 255);
    // A nibble is widened by a factor of 17: 8 * 17 = 136, and 15 * 17 = 255.
    EXPECT_EQ(image.m_Levels[0][7], 136);
}

TEST(TextureCodecs, DdsVolumeHoldsEverySlice)
{
    SDdsFixture f;
    f.m_Width = f.m_Height = 2;
    f.m_Depth = 2;
    f.m_Volume = true;
    std::vector<std::uint8_t> texels(2 * 2 * 2 * 4, 9);
    const std::vector<std::uint8_t> file = DdsFile(f, texels);
    SImage image;
    std::string error;
    ASSERT_TRUE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error)) << error;
    EXPECT_TRUE(image.m_Volume);
    EXPECT_EQ(image.m_Depth, 2);
    // The slices share one level: 2 x 2 texels x 2 slices x 4 bytes = 32.
    EXPECT_EQ(image.m_Levels[0].size(), 32u);
}

TEST(TextureCodecs, DdsFilesThatDoNotHoldTheirHeaderAreRefused)
{
    SImage image;
    std::string error;
    SDdsFixture f;
    f.m_Width = f.m_Height = 2;
    f.m_Mips = 2;
    std::vector<std::uint8_t> file = DdsFile(f, std::vector<std::uint8_t>(20, 0));
    // The whole file has 148 bytes. Cutting 1 or 4 damages the last level, 20 leaves the bare
    // header of 128, and 100 ends inside the header.
    for (std::size_t cut : {1u, 4u, 20u, 100u})
    {
        const std::vector<std::uint8_t> shorter(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(CTextureCodecs::ReadDds(shorter.data(), shorter.size(), image, error)) << cut;
        // A refused file leaves no levels behind, not even those that were complete.
        EXPECT_TRUE(image.m_Levels.empty());
    }
    SDdsFixture tooManyMips = f;
    tooManyMips.m_Mips = 3;
    // A 2 x 2 picture has two levels at most. The 24 bytes would cover 16 + 4 + 4, so the refusal
    // comes from the count and not from missing data.
    file = DdsFile(tooManyMips, std::vector<std::uint8_t>(24, 0));
    EXPECT_FALSE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error));
    SDdsFixture huge = f;
    // The width becomes 1048576, with no texels behind the header.
    huge.m_Width = 1 << 20;
    file = DdsFile(huge, {});
    EXPECT_FALSE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error));
    SDdsFixture unknown = f;
    unknown.m_PixelFlags = 0x4;
    unknown.m_FourCc = FourCc("ATI2");
    // 64 bytes would be enough for both levels at 16 bytes a block, so what is refused is the
    // format code.
    file = DdsFile(unknown, std::vector<std::uint8_t>(64, 0));
    EXPECT_FALSE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error));
}

TEST(TextureCodecs, TgaDepthsAndOriginsComeOutTopRowFirst)
{
    SImage image;
    std::string error;
    // 24 bits, bottom row first: the file's first row is the picture's last.
    std::vector<std::uint8_t> file = TgaHeader(2, 1, 2, 24, false);
    file.insert(file.end(), {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(CTextureCodecs::ReadTga(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Format, FMT_X8R8G8B8);
    // The rows change places and each texel gains an alpha of 255.
    EXPECT_EQ(image.m_Levels[0], (std::vector<std::uint8_t>{4, 5, 6, 255, 1, 2, 3, 255}));
    // 32 bits, top row first.
    file = TgaHeader(2, 1, 2, 32, true);
    file.insert(file.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(CTextureCodecs::ReadTga(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Format, FMT_A8R8G8B8);
    EXPECT_EQ(image.m_Levels[0], (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // 8-bit grey and 16 bits.
    file = TgaHeader(3, 2, 1, 8, true);
    file.insert(file.end(), {10, 20});
    ASSERT_TRUE(CTextureCodecs::ReadTga(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Format, FMT_L8);
    file = TgaHeader(2, 1, 1, 16, true);
    // Stored low byte first this is 0x801F, the alpha bit and full blue. The two bytes come out as
    // they are, not widened to 32 bits.
    file.insert(file.end(), {0x1F, 0x80});
    ASSERT_TRUE(CTextureCodecs::ReadTga(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Format, FMT_A1R5G5B5);
    EXPECT_EQ(image.m_Levels[0], (std::vector<std::uint8_t>{0x1F, 0x80}));
}

TEST(TextureCodecs, TgaRunLengthPacketsAndTheirBounds)
{
    SImage image;
    std::string error;
    // A run of three copies of one texel, then one raw texel.
    std::vector<std::uint8_t> file = TgaHeader(10, 4, 1, 32, true);
    // The top bit of a packet byte marks a run and the lower seven hold the count less one: 0x82
    // is a run of 3, 0x00 a single raw texel.
    file.insert(file.end(), {0x82, 1, 2, 3, 4, 0x00, 5, 6, 7, 8});
    ASSERT_TRUE(CTextureCodecs::ReadTga(file.data(), file.size(), image, error)) << error;
    EXPECT_EQ(image.m_Levels[0],
              (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8}));
    // A run longer than the picture, data that ends inside a packet, and a
    // plain picture shorter than its size.
    std::vector<std::uint8_t> overrun = TgaHeader(10, 2, 1, 32, true);
    // 0x83 asks for four texels where the picture has two.
    overrun.insert(overrun.end(), {0x83, 1, 2, 3, 4});
    EXPECT_FALSE(CTextureCodecs::ReadTga(overrun.data(), overrun.size(), image, error));
    // Two bytes less leave half of the last raw texel.
    const std::vector<std::uint8_t> cut(file.begin(), file.end() - 2);
    EXPECT_FALSE(CTextureCodecs::ReadTga(cut.data(), cut.size(), image, error));
    std::vector<std::uint8_t> plain = TgaHeader(2, 2, 2, 32, true);
    // A 2 x 2 picture at 32 bits needs 16 bytes and gets 15.
    plain.resize(plain.size() + 15);
    EXPECT_FALSE(CTextureCodecs::ReadTga(plain.data(), plain.size(), image, error));
    // Colour-mapped pictures are not read.
    std::vector<std::uint8_t> mapped = TgaHeader(1, 1, 1, 8, true);
    mapped.push_back(0);
    EXPECT_FALSE(CTextureCodecs::ReadTga(mapped.data(), mapped.size(), image, error));
}

TEST(TextureCodecs, WritersReadBack)
{
    SImage grey;
    grey.m_Format = FMT_L8;
    grey.m_Width = 3;
    grey.m_Height = 2;
    grey.m_Levels.push_back({1, 2, 3, 4, 5, 6});
    const std::vector<std::uint8_t> dds = CTextureCodecs::WriteDds(grey);
    SImage read;
    std::string error;
    ASSERT_TRUE(CTextureCodecs::ReadDds(dds.data(), dds.size(), read, error)) << error;
    EXPECT_EQ(read.m_Format, FMT_L8);
    EXPECT_EQ(read.m_Levels[0], grey.m_Levels[0]);
    grey.m_Format = FMT_R5G6B5;
    // Only the format was changed. A format that WriteDds does not write gives an empty result, so
    // callers have to check for that.
    EXPECT_TRUE(CTextureCodecs::WriteDds(grey).empty());

    // Six texels in which no two bytes are equal, so a swapped channel, texel or row would show.
    // Alpha varies too and must survive the PNG.
    const std::vector<std::uint8_t> bgra = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(bgra.data(), 3, 2);
    std::vector<std::uint8_t> back;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(CTextureCodecs::ReadPng(png.data(), png.size(), back, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(back, bgra);
    const std::vector<std::uint8_t> bmp = CTextureCodecs::WriteBmp(bgra.data(), 3, 2);
    // 54 bytes of headers, then two rows of 3 x 3 = 9 bytes, each padded to 12. Alpha is dropped.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    // Bottom row first, rows padded to four bytes.
    EXPECT_EQ(bmp[54], 13);
    EXPECT_EQ(bmp[54 + 12], 1);
}

TEST(TextureCodecs, TexturesFromFilesArePaddedWithTransparentBlack)
{
    CRecordingDevice device;
    std::vector<std::uint8_t> file = TgaHeader(2, 3, 1, 32, true);
    file.insert(file.end(), {9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255});
    CBaseTexture* texture = nullptr;
    SImageInfo info;
    ASSERT_EQ(CreateTextureFromFileInMemoryEx(device, file.data(), file.size(), STextureLoadOptions(), texture, &info),
              DEVICE_OK);
    // The info reports the size in the file, while the texture made from it is 4 wide, the next
    // power of two.
    EXPECT_EQ(info.m_Width, 3);
    EXPECT_EQ(info.m_Height, 1);
    SSurfaceDesc desc;
    ASSERT_TRUE(texture->GetLevelDesc(0, desc));
    EXPECT_EQ(desc.m_Width, 4);
    EXPECT_EQ(desc.m_Height, 1);
    const std::vector<std::uint8_t>& texels = texture->GetLevelData(0);
    // Byte 11 is the alpha of the third texel, the last one from the file; bytes 12 to 15 are the
    // added column.
    EXPECT_EQ(texels[8 + 3], 255);
    EXPECT_EQ((std::vector<std::uint8_t>(texels.begin() + 12, texels.end())), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    texture->Release();
    const std::vector<std::uint8_t> garbage = {1, 2, 3};
    std::string error;
    // The variable still holds the released pointer at this point, so the null checked below shows
    // that a failing call clears its output. The info pointer may be null.
    EXPECT_EQ(CreateTextureFromFileInMemoryEx(device, garbage.data(), garbage.size(), STextureLoadOptions(), texture,
                                              nullptr, &error),
              DEVICE_INVALID_DATA);
    EXPECT_EQ(texture, nullptr);
    EXPECT_FALSE(error.empty());
}
