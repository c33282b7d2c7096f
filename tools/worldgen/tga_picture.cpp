// Uncompressed 32-bit TGA and DDS pictures.

#include "worldgen/tga_picture.h"

#include "graphics/device/texture_codecs.h"

namespace
{
// The texels as B, G, R, A bytes, top row first.
std::vector<std::uint8_t> Texels(int width, int height, const FTgaTexel& texel, std::vector<std::uint8_t> bytes)
{
    // `bytes` comes in holding the header, if there is one, and the texels go behind it. The sizes
    // are widened before they are multiplied, so a large picture does not overflow int.
    bytes.reserve(bytes.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t argb = texel(x, y);
            // Lowest byte first: 0xFF34506E is stored as 6E 50 34 FF.
            for (int shift : {0, 8, 16, 24})
                bytes.push_back(static_cast<std::uint8_t>(argb >> shift));
        }
    return bytes;
}
} // namespace

std::vector<std::uint8_t> BuildTga32(int width, int height, const FTgaTexel& texel)
{
    // The 18-byte header stores each size in two bytes, low byte first (1024 as 0, 4), so neither
    // side may exceed 65535. The 0x20 bit marks the top row as first, matching the order Texels
    // writes.
    return Texels(width, height, texel,
                  {
                      0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
                      static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
                      32, 8 | 0x20,
                  });
}

std::vector<std::uint8_t> BuildDds32(int width, int height, const FTgaTexel& texel)
{
    // The texels start from an empty vector here, because WriteDds makes the file from the image,
    // with the texels as its single level.
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = width;
    image.m_Height = height;
    image.m_Levels.push_back(Texels(width, height, texel, {}));
    return CTextureCodecs::WriteDds(image);
}
