// The texture file readers and writers.

#include "graphics/device/texture_codecs.h"

#include "graphics/device/device_types.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace
{
// The bytes are joined lowest first whatever the host's byte order, so 7C 00 00 00 reads as 124.
// The caller must have checked that four bytes remain. The top byte is widened before its shift
// because a set high bit would not fit a signed int.
std::uint32_t CodecRead32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t CodecRead16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Each level halves the edge, rounding down and stopping at 1: an edge of 5 gives 5, 2, 1, 1.
// Narrow pictures need the stop, since their short edge reaches 1 before the long one does.
int CodecLevelEdge(int edge, int level) { return std::max(1, edge >> level); }

constexpr std::uint32_t DDS_MAGIC = 0x20534444;
// The 4 magic bytes plus the 124-byte header, whose own size field ReadDds compares with 124.
// Texel data starts here.
constexpr std::size_t DDS_HEADER_BYTES = 128;
constexpr std::uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr std::uint32_t DDPF_ALPHA = 0x2;
constexpr std::uint32_t DDPF_FOURCC = 0x4;
constexpr std::uint32_t DDPF_RGB = 0x40;
constexpr std::uint32_t DDPF_LUMINANCE = 0x20000;
constexpr std::uint32_t DDSCAPS2_VOLUME = 0x200000;
constexpr std::uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr std::uint32_t DDSD_DEPTH = 0x800000;

// The first character lands in the lowest byte, so the result compares directly with a code read
// by CodecRead32 and is written in reading order by CodecPut32.
constexpr std::uint32_t CodecFourCc(char a, char b, char c, char d)
{
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 | static_cast<std::uint32_t>(c) << 16 |
           static_cast<std::uint32_t>(d) << 24;
}

// ReadDds fills this by position from consecutive header fields at offsets 80 to 104, so the
// members must keep the file's order.
struct SDdsPixelFormat
{
    std::uint32_t m_Flags;
    std::uint32_t m_FourCc;
    std::uint32_t m_Bits;
    std::uint32_t m_Red;
    std::uint32_t m_Green;
    std::uint32_t m_Blue;
    std::uint32_t m_Alpha;
};

// The format of the file's texels; R8G8B8 files are read as 3 bytes and
// widened, and stand here as FMT_UNKNOWN with bits 24.
EFormat DdsFormat(const SDdsPixelFormat& pf)
{
    // A four-character code decides alone: the bit count and masks are not consulted, and an
    // unlisted code is unsupported rather than tried as plain RGB.
    if (pf.m_Flags & DDPF_FOURCC)
    {
        if (pf.m_FourCc == CodecFourCc('D', 'X', 'T', '1'))
            return FMT_DXT1;
        if (pf.m_FourCc == CodecFourCc('D', 'X', 'T', '3'))
            return FMT_DXT3;
        if (pf.m_FourCc == CodecFourCc('D', 'X', 'T', '5'))
            return FMT_DXT5;
        return FMT_UNKNOWN;
    }
    const bool alpha = (pf.m_Flags & DDPF_ALPHAPIXELS) != 0;
    if (pf.m_Flags & DDPF_RGB)
    {
        // Size and colour masks must all match exactly. Alpha counts only when both the flag and
        // the mask announce it; otherwise the same layout is taken as X8, and its fourth byte
        // carries no alpha.
        if (pf.m_Bits == 32 && pf.m_Red == 0xFF0000 && pf.m_Green == 0xFF00 && pf.m_Blue == 0xFF)
            return alpha && pf.m_Alpha == 0xFF000000 ? FMT_A8R8G8B8 : FMT_X8R8G8B8;
        if (pf.m_Bits == 16 && pf.m_Red == 0xF800 && pf.m_Green == 0x7E0 && pf.m_Blue == 0x1F)
            return FMT_R5G6B5;
        if (pf.m_Bits == 16 && pf.m_Red == 0x7C00 && pf.m_Green == 0x3E0 && pf.m_Blue == 0x1F)
            return alpha && pf.m_Alpha == 0x8000 ? FMT_A1R5G5B5 : FMT_X1R5G5B5;
        // This layout is recognised by its alpha mask alone; the alpha flag is not asked for, and
        // there is no variant without alpha to fall back on.
        if (pf.m_Bits == 16 && pf.m_Red == 0xF00 && pf.m_Green == 0xF0 && pf.m_Blue == 0xF && pf.m_Alpha == 0xF000)
            return FMT_A4R4G4B4;
        // Leaving here keeps an RGB file with unlisted masks from being matched by the luminance
        // and alpha tests below, which look only at flags and bit counts.
        return FMT_UNKNOWN;
    }
    if ((pf.m_Flags & DDPF_LUMINANCE) && pf.m_Bits == 8)
        return FMT_L8;
    if ((pf.m_Flags & DDPF_LUMINANCE) && pf.m_Bits == 16 && alpha)
        return FMT_A8L8;
    if ((pf.m_Flags & DDPF_ALPHA) && pf.m_Bits == 8)
        return FMT_A8;
    return FMT_UNKNOWN;
}

// Asked before DdsFormat, because a 3-byte layout has no format of its own there. ReadDds then
// treats the file as X8R8G8B8 while measuring its data at 3 bytes a texel.
bool DdsIsRgb24(const SDdsPixelFormat& pf)
{
    return (pf.m_Flags & DDPF_RGB) && pf.m_Bits == 24 && pf.m_Red == 0xFF0000 && pf.m_Green == 0xFF00 &&
           pf.m_Blue == 0xFF;
}

bool DdsIsCompressed(EFormat format) { return format == FMT_DXT1 || format == FMT_DXT3 || format == FMT_DXT5; }

// Bytes of one level of one slice in the file.
std::size_t DdsLevelBytes(EFormat format, bool rgb24, int width, int height)
{
    // Compressed levels are stored in whole 4 x 4 blocks, so edges round up: a 5 x 5 DXT1 level
    // has 2 x 2 blocks of 8 bytes, 32 in all, and a 1 x 1 DXT5 level still takes a full 16.
    if (DdsIsCompressed(format))
    {
        const std::size_t blocks = static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4);
        return blocks * (format == FMT_DXT1 ? 8u : 16u);
    }
    const int texel = rgb24 ? 3 : GetFormatBytes(format);
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(texel);
}

// Builds the four colours a block's 2-bit indices choose from, in B, G, R, A byte order. For DXT3
// and DXT5 the alpha set here is only provisional, since DecodeDxt overwrites it from the block's
// alpha half.
void DxtColours(const std::uint8_t* block, bool dxt1, std::uint8_t colours[4][4])
{
    const std::uint16_t c0 = CodecRead16(block);
    const std::uint16_t c1 = CodecRead16(block + 2);
    // Scales each field to the full byte range, so the largest value becomes exactly 255: a 5-bit
    // 31 gives 255 and 16 gives 16 * 255 / 31 = 131. Green has 6 bits and divides by 63.
    auto expand = [](std::uint16_t c, std::uint8_t* out) {
        out[2] = static_cast<std::uint8_t>(((c >> 11) & 31) * 255 / 31);
        out[1] = static_cast<std::uint8_t>(((c >> 5) & 63) * 255 / 63);
        out[0] = static_cast<std::uint8_t>((c & 31) * 255 / 31);
        out[3] = 255;
    };
    expand(c0, colours[0]);
    expand(c1, colours[1]);
    for (int i = 0; i < 3; ++i)
    {
        // In DXT1 the order of the two stored colours selects the mode: c0 above c1 gives two
        // blends at thirds, otherwise one midpoint and a transparent black. DXT3 and DXT5 use
        // thirds whatever the order. With ends 0 and 255 the thirds are 85 and 170.
        if (c0 > c1 || !dxt1)
        {
            colours[2][i] = static_cast<std::uint8_t>((2 * colours[0][i] + colours[1][i]) / 3);
            colours[3][i] = static_cast<std::uint8_t>((colours[0][i] + 2 * colours[1][i]) / 3);
        }
        else
        {
            colours[2][i] = static_cast<std::uint8_t>((colours[0][i] + colours[1][i]) / 2);
            colours[3][i] = 0;
        }
    }
    colours[2][3] = 255;
    // Must use the same condition as the loop above, so that index 3 is transparent exactly when
    // its colour was set to black.
    colours[3][3] = (c0 > c1 || !dxt1) ? 255 : 0;
}

// One level of DXT blocks into A8R8G8B8 texels.
void DecodeDxt(EFormat format, const std::uint8_t* source, int width, int height, std::uint8_t* out)
{
    const int blockBytes = format == FMT_DXT1 ? 8 : 16;
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx)
        {
            // Blocks run left to right, then top to bottom, with the same rounded-up row width
            // that DdsLevelBytes uses. ReadDds has already checked that the source holds every
            // block, so no bound is tested here.
            const std::uint8_t* block = source + (static_cast<std::size_t>(by) * ((width + 3) / 4) + bx) * blockBytes;
            // DXT3 and DXT5 put 8 bytes of alpha before the colour half; a DXT1 block is the
            // colour half alone.
            const std::uint8_t* colourBlock = format == FMT_DXT1 ? block : block + 8;
            std::uint8_t colours[4][4];
            DxtColours(colourBlock, format == FMT_DXT1, colours);
            const std::uint32_t indices = CodecRead32(colourBlock + 4);
            std::uint8_t alphas[8] = {};
            // The order of the two stored alphas selects the table. With 255 and 0, six steps lie
            // between them, and entry 2 is (6 * 255 + 0) / 7 = 218. With 0 and 255 there are four
            // steps, entry 2 being 255 / 5 = 51, and entries 6 and 7 are fixed at 0 and 255.
            if (format == FMT_DXT5)
            {
                alphas[0] = block[0];
                alphas[1] = block[1];
                for (int i = 2; i < 8; ++i)
                    alphas[i] = alphas[0] > alphas[1]
                                    ? static_cast<std::uint8_t>(((8 - i) * alphas[0] + (i - 1) * alphas[1]) / 7)
                                    : i < 6 ? static_cast<std::uint8_t>(((6 - i) * alphas[0] + (i - 1) * alphas[1]) / 5)
                                            : (i == 6 ? 0 : 255);
            }
            // Gathers bytes 2 to 7 into one 48-bit number, sixteen 3-bit indices with texel 0
            // lowest, because an index can straddle two bytes. The read stays inside even an
            // 8-byte DXT1 block, and the result is used only for DXT5.
            std::uint64_t alphaBits = 0;
            for (int i = 0; i < 6; ++i)
                alphaBits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
            for (int py = 0; py < 4; ++py)
                for (int px = 0; px < 4; ++px)
                {
                    const int x = bx * 4 + px;
                    const int y = by * 4 + py;
                    // Blocks on the right and bottom edges can reach past the picture; those
                    // texels are dropped. At width 5 the second block supplies only column 4, and
                    // writing the others would spill into the next row or past the buffer.
                    if (x >= width || y >= height)
                        continue;
                    const int texel = py * 4 + px;
                    std::uint8_t* target = out + (static_cast<std::size_t>(y) * width + x) * 4;
                    std::memcpy(target, colours[(indices >> (2 * texel)) & 3], 4);
                    if (format == FMT_DXT3)
                    {
                        // Two texels share a byte, the even one in the low four bits. Multiplying
                        // by 17 spreads 0 to 15 over 0 to 255 exactly: 15 gives 255 and 8 gives
                        // 136.
                        const int nibble = (block[texel / 2] >> ((texel & 1) * 4)) & 15;
                        target[3] = static_cast<std::uint8_t>(nibble * 17);
                    }
                    else if (format == FMT_DXT5)
                        target[3] = alphas[(alphaBits >> (3 * texel)) & 7];
                }
        }
}

// Returns false so that a reader can record the reason and leave in a single statement.
bool CodecFail(std::string& error, const char* reason)
{
    error = reason;
    return false;
}
} // namespace

// Checks the header, then walks the mip levels from largest to smallest, turning each into texels
// of image.m_Format. DXT data is unpacked to A8R8G8B8 while m_FileFormat keeps what the file held.
// On failure the image is empty and error holds the reason.
bool CTextureCodecs::ReadDds(const std::uint8_t* data, std::size_t size, SImage& image, std::string& error)
{
    image = SImage();
    // The size test comes first in effect: once 128 bytes are known to be present, the fixed
    // header offsets below can be read without further checks.
    if (data == nullptr || size < DDS_HEADER_BYTES || CodecRead32(data) != DDS_MAGIC || CodecRead32(data + 4) != 124)
        return CodecFail(error, "not a DDS file");
    const std::uint32_t flags = CodecRead32(data + 8);
    const int height = static_cast<int>(CodecRead32(data + 12));
    const int width = static_cast<int>(CodecRead32(data + 16));
    const std::uint32_t depthField = CodecRead32(data + 24);
    const std::uint32_t mipField = CodecRead32(data + 28);
    const SDdsPixelFormat pf{CodecRead32(data + 80), CodecRead32(data + 84), CodecRead32(data + 88),
                             CodecRead32(data + 92), CodecRead32(data + 96), CodecRead32(data + 100),
                             CodecRead32(data + 104)};
    const bool volume = (CodecRead32(data + 112) & DDSCAPS2_VOLUME) != 0;
    // Sizes above the int range become negative in the casts and are turned away here, before any
    // product of them is formed.
    if (width <= 0 || height <= 0 || width > MAX_EDGE || height > MAX_EDGE)
        return CodecFail(error, "bad size");
    // The depth field counts only when the file is marked as a volume and also declares the field;
    // otherwise it is ignored and the picture has one slice.
    const int depth = volume && (flags & DDSD_DEPTH) ? static_cast<int>(depthField) : 1;
    if (depth <= 0 || depth > MAX_DEPTH)
        return CodecFail(error, "bad depth");
    const bool rgb24 = DdsIsRgb24(pf);
    const EFormat fileFormat = rgb24 ? FMT_X8R8G8B8 : DdsFormat(pf);
    if (fileFormat == FMT_UNKNOWN)
        return CodecFail(error, "unsupported pixel format");
    // Counts the levels down to 1 for the largest edge: 256 x 64 gives 256, 128 and so on to 1,
    // which is 9 levels.
    int largest = std::max(std::max(width, height), depth);
    int fullChain = 1;
    while (largest > 1)
    {
        largest >>= 1;
        ++fullChain;
    }
    // A missing or zero count means the top level alone. The count is capped at 32 before the cast
    // so that a huge value cannot turn negative; an int edge has at most 31 levels, so a capped
    // count still fails the test below.
    int levels = (flags & DDSD_MIPMAPCOUNT) && mipField > 0 ? static_cast<int>(std::min<std::uint32_t>(mipField, 32)) : 1;
    if (levels > fullChain)
        return CodecFail(error, "more mip levels than the size has");

    image.m_FileFormat = DdsIsCompressed(fileFormat) ? fileFormat : fileFormat;
    image.m_Format = DdsIsCompressed(fileFormat) ? FMT_A8R8G8B8 : fileFormat;
    image.m_Width = width;
    image.m_Height = height;
    image.m_Depth = depth;
    image.m_Volume = volume;
    std::size_t offset = DDS_HEADER_BYTES;
    for (int level = 0; level < levels; ++level)
    {
        const int w = CodecLevelEdge(width, level);
        const int h = CodecLevelEdge(height, level);
        // A volume loses slices along with width and height: depth 4 has 4, 2 and then 1 slices.
        // All slices of a level are stored together before the next level begins.
        const int d = volume ? CodecLevelEdge(depth, level) : 1;
        const std::size_t sliceBytes = DdsLevelBytes(fileFormat, rgb24, w, h);
        const std::size_t levelBytes = sliceBytes * static_cast<std::size_t>(d);
        // Comparing with the bytes left, rather than adding to offset, cannot wrap: offset starts
        // within size and advances only after this test passes. It also comes before the level's
        // texels are allocated.
        if (levelBytes > size - offset)
        {
            // Levels already read are discarded, so a caller never sees a partial mip chain.
            image = SImage();
            return CodecFail(error, "file shorter than its levels");
        }
        const std::uint8_t* source = data + offset;
        std::vector<std::uint8_t> texels;
        if (DdsIsCompressed(fileFormat))
        {
            texels.resize(static_cast<std::size_t>(w) * h * d * 4);
            for (int slice = 0; slice < d; ++slice)
                DecodeDxt(fileFormat, source + sliceBytes * slice, w, h,
                          texels.data() + static_cast<std::size_t>(w) * h * 4 * slice);
        }
        else if (rgb24)
        {
            // The three stored bytes are already blue, green, red, as X8R8G8B8 has them in memory,
            // so they are copied unchanged and the fourth byte is filled with 255.
            const std::size_t count = static_cast<std::size_t>(w) * h * d;
            texels.resize(count * 4);
            for (std::size_t i = 0; i < count; ++i)
            {
                std::memcpy(&texels[i * 4], source + i * 3, 3);
                texels[i * 4 + 3] = 255;
            }
        }
        else
            texels.assign(source, source + levelBytes);
        image.m_Levels.push_back(std::move(texels));
        offset += levelBytes;
    }
    return true;
}

// Works in two stages: the texels are first brought into raw in file order, unpacking runs if
// needed, and then copied to top-first rows. The image is filled only after the data has been read
// in full, so every failure leaves it empty.
bool CTextureCodecs::ReadTga(const std::uint8_t* data, std::size_t size, SImage& image, std::string& error)
{
    image = SImage();
    if (data == nullptr || size < 18)
        return CodecFail(error, "not a TGA file");
    const int idLength = data[0];
    const int colourMapType = data[1];
    const int imageType = data[2];
    const int colourMapLength = CodecRead16(data + 5);
    const int colourMapBits = data[7];
    const int width = CodecRead16(data + 12);
    const int height = CodecRead16(data + 14);
    const int bits = data[16];
    const bool topFirst = (data[17] & 0x20) != 0;
    const bool rle = imageType == 10 || imageType == 11;
    const bool grey = imageType == 3 || imageType == 11;
    if (imageType != 2 && imageType != 3 && imageType != 10 && imageType != 11)
        return CodecFail(error, "unsupported TGA image type");
    if (colourMapType > 1 || width <= 0 || height <= 0 || width > MAX_EDGE || height > MAX_EDGE)
        return CodecFail(error, "bad TGA header");
    // The accepted depths are tied to the picture type: grey is 8 bits only, colour 16, 24 or 32.
    // The texel sizes and the format choice further down rely on this.
    if (grey ? bits != 8 : (bits != 16 && bits != 24 && bits != 32))
        return CodecFail(error, "unsupported TGA depth");
    // Pixels follow the 18-byte header, the optional id text and the colour map. The map is
    // skipped, not used; its entries round up to whole bytes, so 15-bit entries take 2 bytes each.
    std::size_t offset = 18 + static_cast<std::size_t>(idLength);
    if (colourMapType == 1)
        offset += static_cast<std::size_t>(colourMapLength) * static_cast<std::size_t>((colourMapBits + 7) / 8);
    if (offset > size)
        return CodecFail(error, "file shorter than its header");

    const int fileTexel = bits / 8;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Nothing is allocated for more texels than the file can hold: plain data
    // holds each texel, and a run-length packet byte stands for at most 128.
    const std::size_t left = size - offset;
    // For run-length data this is only a rough lower limit that bounds the allocation; the exact
    // checks are made packet by packet below.
    if (rle ? count > left * 128 : count * static_cast<std::size_t>(fileTexel) > left)
        return CodecFail(error, "file shorter than its pixels");
    // The texels in file order, as the file stores them.
    std::vector<std::uint8_t> raw(count * static_cast<std::size_t>(fileTexel));
    if (!rle)
        std::memcpy(raw.data(), data + offset, raw.size());
    else
    {
        std::size_t written = 0;
        while (written < count)
        {
            if (offset >= size)
                return CodecFail(error, "run-length data ends early");
            const std::uint8_t packet = data[offset++];
            // The low seven bits store the length less one, so a packet covers 1 to 128 texels:
            // 0x83 repeats one texel 4 times, and 0x03 is followed by 4 separate texels.
            const std::size_t run = static_cast<std::size_t>(packet & 0x7F) + 1;
            // Written as a subtraction from count, this keeps every packet inside raw. A run may
            // cross the end of a row, since raw is treated as one long sequence.
            if (run > count - written)
                return CodecFail(error, "run-length packet past the picture");
            if (packet & 0x80)
            {
                if (static_cast<std::size_t>(fileTexel) > size - offset)
                    return CodecFail(error, "run-length data ends early");
                for (std::size_t i = 0; i < run; ++i)
                    std::memcpy(&raw[(written + i) * fileTexel], data + offset, static_cast<std::size_t>(fileTexel));
                offset += static_cast<std::size_t>(fileTexel);
            }
            else
            {
                const std::size_t bytes = run * static_cast<std::size_t>(fileTexel);
                if (bytes > size - offset)
                    return CodecFail(error, "run-length data ends early");
                std::memcpy(&raw[written * fileTexel], data + offset, bytes);
                offset += bytes;
            }
            written += run;
        }
    }

    image.m_Width = width;
    image.m_Height = height;
    const int texel = bits == 24 ? 4 : fileTexel;
    image.m_Format = grey ? FMT_L8 : bits == 16 ? FMT_A1R5G5B5 : bits == 24 ? FMT_X8R8G8B8 : FMT_A8R8G8B8;
    image.m_FileFormat = image.m_Format;
    std::vector<std::uint8_t> texels(count * static_cast<std::size_t>(texel));
    for (int row = 0; row < height; ++row)
    {
        // Images are held top row first. A file stored bottom first is flipped: with height 4, row
        // 0 is taken from file row 3.
        const int fileRow = topFirst ? row : height - 1 - row;
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* source = &raw[(static_cast<std::size_t>(fileRow) * width + x) * fileTexel];
            std::uint8_t* target = &texels[(static_cast<std::size_t>(row) * width + x) * texel];
            std::memcpy(target, source, static_cast<std::size_t>(fileTexel));
            if (bits == 24)
                target[3] = 255;
        }
    }
    image.m_Levels.push_back(std::move(texels));
    return true;
}

// TGA data has no leading mark to test, so whatever does not begin with the DDS mark goes to
// ReadTga. Null or very short data ends there too and is refused with its message.
bool CTextureCodecs::ReadImage(const std::uint8_t* data, std::size_t size, SImage& image, std::string& error)
{
    if (data != nullptr && size >= 4 && CodecRead32(data) == DDS_MAGIC)
        return ReadDds(data, size, image, error);
    return ReadTga(data, size, image, error);
}

namespace
{
void CodecPut32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// PNG stores its numbers highest byte first, the reverse of CodecPut32: 13 is written as 00 00 00
// 0D.
void CodecPutBig32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Appends length, type, body and checksum. The type must have at least four characters, and the
// length counts the body alone.
void PngChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body)
{
    CodecPutBig32(out, static_cast<std::uint32_t>(body.size()));
    // An index rather than a pointer, because the inserts below may move the buffer. The checksum
    // starts here, covering type and body but not the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    CodecPutBig32(out, static_cast<std::uint32_t>(crc));
}

std::uint32_t CodecBig32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Picks whichever of left (a), up (b) and upper left (c) lies nearest to a + b - c. For 10, 20 and
// 12 the estimate is 18, the distances are 8, 2 and 6, and the result is 20. Ties must go to a,
// then b, or the rows decode differently from how they were encoded.
int PngPaeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}
} // namespace

// Writes only the top level, and only for A8R8G8B8 or L8; another format, a missing level or one
// with too few bytes gives an empty vector. ReadDds reads the result back in the same format.
std::vector<std::uint8_t> CTextureCodecs::WriteDds(const SImage& image)
{
    if ((image.m_Format != FMT_A8R8G8B8 && image.m_Format != FMT_L8) || image.m_Levels.empty() ||
        image.m_Width <= 0 || image.m_Height <= 0)
        return {};
    const bool grey = image.m_Format == FMT_L8;
    const std::size_t bytes =
        static_cast<std::size_t>(image.m_Width) * image.m_Height * static_cast<std::size_t>(grey ? 1 : 4);
    if (image.m_Levels[0].size() < bytes)
        return {};
    std::vector<std::uint8_t> out;
    out.reserve(DDS_HEADER_BYTES + bytes);
    CodecPut32(out, DDS_MAGIC);
    CodecPut32(out, 124);
    CodecPut32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000); // caps, height, width, pitch, pixel format
    CodecPut32(out, static_cast<std::uint32_t>(image.m_Height));
    CodecPut32(out, static_cast<std::uint32_t>(image.m_Width));
    CodecPut32(out, static_cast<std::uint32_t>(image.m_Width * (grey ? 1 : 4)));
    CodecPut32(out, 0);
    CodecPut32(out, 0);
    // Eleven unused fields bring the header to offset 76, where the pixel format block starts with
    // its own size, 32. ReadDds finds its fields by fixed offsets, so the number of values written
    // here must not change.
    for (int i = 0; i < 11; ++i)
        CodecPut32(out, 0);
    CodecPut32(out, 32);
    CodecPut32(out, grey ? DDPF_LUMINANCE : DDPF_RGB | DDPF_ALPHAPIXELS);
    CodecPut32(out, 0);
    CodecPut32(out, grey ? 8 : 32);
    CodecPut32(out, grey ? 0xFF : 0xFF0000);
    CodecPut32(out, grey ? 0 : 0xFF00);
    CodecPut32(out, grey ? 0 : 0xFF);
    CodecPut32(out, grey ? 0 : 0xFF000000);
    CodecPut32(out, 0x1000); // texture
    for (int i = 0; i < 4; ++i)
        CodecPut32(out, 0);
    out.insert(out.end(), image.m_Levels[0].begin(), image.m_Levels[0].begin() + static_cast<std::ptrdiff_t>(bytes));
    return out;
}

namespace
{
// The texel's colour as 5-6-5 bits.
std::uint16_t DxtPack565(const std::uint8_t* bgra)
{
    // Keeps the high bits of each channel: 5 of red, 6 of green and 5 of blue. Pure red, with
    // bytes 0, 0, 255, becomes 0xF800.
    return static_cast<std::uint16_t>(((bgra[2] >> 3) << 11) | ((bgra[1] >> 2) << 5) | (bgra[0] >> 3));
}

// One block of 4 x 4 texels from the picture at the block's corner; texels
// past the picture's edge repeat the last row and column.
void DxtEncodeBlock(const SImage& image, int blockX, int blockY, EFormat format, std::vector<std::uint8_t>& out)
{
    const std::vector<std::uint8_t>& texels = image.m_Levels[0];
    // Takes a texel number from 0 to 15, row by row within the block, and clamps it to the
    // picture. At width 5, columns 5 to 7 of the second block all read column 4.
    const auto texel = [&](int i) {
        const int x = std::min(blockX * 4 + i % 4, image.m_Width - 1);
        const int y = std::min(blockY * 4 + i / 4, image.m_Height - 1);
        return &texels[(static_cast<std::size_t>(y) * image.m_Width + x) * 4];
    };
    // Sixteen 4-bit alphas in 8 bytes, the even texel in the low half as DecodeDxt expects. Only
    // the upper four bits survive: 128 becomes 8 and decodes to 136.
    if (format == FMT_DXT3)
        for (int i = 0; i < 16; i += 2)
            out.push_back(static_cast<std::uint8_t>((texel(i)[3] >> 4) | ((texel(i + 1)[3] >> 4) << 4)));
    if (format == FMT_DXT5)
    {
        // Alpha 255 and 0 as the two ends; each texel takes the nearer.
        out.push_back(255);
        out.push_back(0);
        std::uint64_t indices = 0;
        for (int i = 0; i < 16; ++i)
            indices |= static_cast<std::uint64_t>(texel(i)[3] >= 128 ? 0 : 1) << (3 * i);
        for (int i = 0; i < 6; ++i)
            out.push_back(static_cast<std::uint8_t>(indices >> (8 * i)));
    }
    // One colour, the block's first texel, with every index 0.
    const std::uint16_t colour = DxtPack565(texel(0));
    // Both end colours are the same, which in DXT1 selects the mode with a transparent entry.
    // Index 0 still decodes to the stored colour, opaque, so a DXT1 block loses the source alpha
    // entirely.
    for (int i = 0; i < 2; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(colour));
        out.push_back(static_cast<std::uint8_t>(colour >> 8));
    }
    for (int i = 0; i < 4; ++i)
        out.push_back(0);
}
} // namespace

// Produces a single-level file whose blocks are flat in colour, so the result is a coarse picture
// rather than a close copy. Only A8R8G8B8 input and the three DXT formats are accepted; anything
// else gives an empty vector.
std::vector<std::uint8_t> CTextureCodecs::WriteDxtDds(const SImage& image, EFormat format)
{
    if (image.m_Format != FMT_A8R8G8B8 || image.m_Levels.empty() || image.m_Width <= 0 || image.m_Height <= 0 ||
        (format != FMT_DXT1 && format != FMT_DXT3 && format != FMT_DXT5) ||
        image.m_Levels[0].size() < static_cast<std::size_t>(image.m_Width) * image.m_Height * 4)
        return {};
    const int blocksWide = (image.m_Width + 3) / 4;
    const int blocksHigh = (image.m_Height + 3) / 4;
    const int blockBytes = format == FMT_DXT1 ? 8 : 16;
    std::vector<std::uint8_t> out;
    CodecPut32(out, DDS_MAGIC);
    CodecPut32(out, 124);
    CodecPut32(out, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000); // caps, height, width, pixel format, linear size
    CodecPut32(out, static_cast<std::uint32_t>(image.m_Height));
    CodecPut32(out, static_cast<std::uint32_t>(image.m_Width));
    CodecPut32(out, static_cast<std::uint32_t>(blocksWide * blocksHigh * blockBytes));
    CodecPut32(out, 0);
    CodecPut32(out, 0);
    for (int i = 0; i < 11; ++i)
        CodecPut32(out, 0);
    CodecPut32(out, 32);
    CodecPut32(out, DDPF_FOURCC);
    CodecPut32(out, format == FMT_DXT1 ? CodecFourCc('D', 'X', 'T', '1')
                                       : (format == FMT_DXT3 ? CodecFourCc('D', 'X', 'T', '3')
                                                             : CodecFourCc('D', 'X', 'T', '5')));
    // The bit count and the four masks, which mean nothing beside a four-character code but still
    // occupy their places in the header.
    for (int i = 0; i < 5; ++i)
        CodecPut32(out, 0);
    CodecPut32(out, 0x1000); // texture
    for (int i = 0; i < 4; ++i)
        CodecPut32(out, 0);
    for (int y = 0; y < blocksHigh; ++y)
        for (int x = 0; x < blocksWide; ++x)
            DxtEncodeBlock(image, x, y, format, out);
    return out;
}

// Each row becomes a filter byte followed by R, G, B, A texels; all rows are compressed as one
// stream into a single IDAT chunk. Null input, an empty size or a failed compression gives an
// empty vector.
std::vector<std::uint8_t> CTextureCodecs::WritePng(const std::uint8_t* bgra, int width, int height)
{
    if (bgra == nullptr || width <= 0 || height <= 0)
        return {};
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 4 + 1));
    for (int y = 0; y < height; ++y)
    {
        // Filter 0 means the row's bytes stand as they are, so ReadPng adds nothing to them.
        rows.push_back(0);
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = bgra + (static_cast<std::size_t>(y) * width + x) * 4;
            rows.insert(rows.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    // compress2 needs room for the worst case up front and then replaces packedSize with the
    // length actually used, to which the buffer is cut afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK)
        return {};
    packed.resize(packedSize);
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    CodecPutBig32(header, static_cast<std::uint32_t>(width));
    CodecPutBig32(header, static_cast<std::uint32_t>(height));
    // Eight bits a channel, colour type 6 (RGBA), then the standard compression and filter methods
    // and no interlacing. ReadPng accepts only this depth, colour type and interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", packed);
    PngChunk(out, "IEND", {});
    return out;
}

// Collects the compressed data from the chunks, unpacks it once, then undoes the row filters from
// top to bottom. The output arguments may already have changed when it returns false, so they are
// meaningful only after true.
bool CTextureCodecs::ReadPng(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& bgra, int& width,
                             int& height)
{
    static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr || size < 8 || std::memcmp(data, SIGNATURE, 8) != 0)
        return false;
    std::vector<std::uint8_t> packed;
    width = height = 0;
    std::size_t offset = 8;
    // A chunk has 12 bytes besides its body: length, type and checksum. The loop condition
    // guarantees them, so the subtraction in the length test below cannot wrap.
    while (offset + 12 <= size)
    {
        const std::uint32_t length = CodecBig32(data + offset);
        if (length > size - offset - 12)
            return false;
        const std::uint8_t* type = data + offset + 4;
        const std::uint8_t* body = data + offset + 8;
        if (std::memcmp(type, "IHDR", 4) == 0)
        {
            if (length < 13 || body[8] != 8 || body[9] != 6 || body[12] != 0)
                return false;
            width = static_cast<int>(CodecBig32(body));
            height = static_cast<int>(CodecBig32(body + 4));
        }
        else if (std::memcmp(type, "IDAT", 4) == 0)
            packed.insert(packed.end(), body, body + length);
        offset += 12 + length;
    }
    // Also catches a file without an IHDR chunk, whose sizes are still 0, and sizes above the int
    // range, which the casts made negative.
    if (width <= 0 || height <= 0 || width > MAX_EDGE || height > MAX_EDGE)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(height) * (rowBytes + 1));
    uLongf unpackedSize = static_cast<uLongf>(rows.size());
    // The unpacked data must fill the rows exactly, one filter byte plus the texels for each. Too
    // much data makes uncompress fail, and too little shows in unpackedSize.
    if (uncompress(rows.data(), &unpackedSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        unpackedSize != rows.size())
        return false;
    // The row above the first one counts as all zeros, so the filters need no special case for the
    // top row.
    std::vector<std::uint8_t> previous(rowBytes, 0);
    bgra.assign(static_cast<std::size_t>(height) * rowBytes, 0);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t filter = rows[static_cast<std::size_t>(y) * (rowBytes + 1)];
        std::uint8_t* line = &rows[static_cast<std::size_t>(y) * (rowBytes + 1) + 1];
        for (std::size_t i = 0; i < rowBytes; ++i)
        {
            // Neighbours are four bytes back, the same channel of the texel to the left, and zero
            // at the row's start. The row is rebuilt in place, so line[i - 4] already holds its
            // final value, as the filters require.
            const int left = i >= 4 ? line[i - 4] : 0;
            const int up = previous[i];
            const int upLeft = i >= 4 ? previous[i - 4] : 0;
            int add = 0;
            switch (filter)
            {
            case 0: break;
            case 1: add = left; break;
            case 2: add = up; break;
            case 3: add = (left + up) / 2; break;
            case 4: add = PngPaeth(left, up, upLeft); break;
            default: return false;
            }
            // The sum wraps at 256 by design of the format: a stored 250 with a prediction of 10
            // gives 4.
            line[i] = static_cast<std::uint8_t>(line[i] + add);
        }
        // The rebuilt row is kept in the file's R, G, B, A order for filtering the next one; the
        // swap to B, G, R, A below goes to the separate output.
        std::memcpy(previous.data(), line, rowBytes);
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* target = &bgra[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 4];
            const std::uint8_t* source = line + static_cast<std::size_t>(x) * 4;
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
            target[3] = source[3];
        }
    }
    return true;
}

// Writes 24-bit texels, dropping alpha. Null input or an empty size gives an empty vector.
std::vector<std::uint8_t> CTextureCodecs::WriteBmp(const std::uint8_t* bgra, int width, int height)
{
    if (bgra == nullptr || width <= 0 || height <= 0)
        return {};
    // Rows are padded to a multiple of 4 bytes: width 3 needs 9 and takes 12, while width 4 needs
    // exactly 12. The size fields in the header count this padding.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> out = {'B', 'M'};
    // The 54 bytes are a 14-byte file header and the 40-byte picture header, so 54 is also the
    // offset of the pixels written below.
    CodecPut32(out, 54 + pixelBytes);
    CodecPut32(out, 0);
    CodecPut32(out, 54);
    CodecPut32(out, 40);
    CodecPut32(out, static_cast<std::uint32_t>(width));
    CodecPut32(out, static_cast<std::uint32_t>(height));
    // Two 16-bit values, low byte first: one plane and 24 bits a texel.
    out.insert(out.end(), {1, 0, 24, 0});
    CodecPut32(out, 0);
    CodecPut32(out, pixelBytes);
    for (int i = 0; i < 4; ++i)
        CodecPut32(out, 0);
    // Bottom row first.
    for (int y = height - 1; y >= 0; --y)
    {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = bgra + (static_cast<std::size_t>(y) * width + x) * 4;
            out.insert(out.end(), {p[0], p[1], p[2]});
        }
        // Growing the row to its full length appends the zero padding, leaving the next row on a
        // 4-byte step from the start of the pixels.
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}
