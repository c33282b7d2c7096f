// Uncompressed 32-bit TGA pictures.

#include "worldgen/tga_picture.h"

std::vector<std::uint8_t> BuildTga32(int width, int height, const FTgaTexel& texel)
{
    std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
        32, 8 | 0x20,
    };
    bytes.reserve(bytes.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t argb = texel(x, y);
            for (int shift : {0, 8, 16, 24})
                bytes.push_back(static_cast<std::uint8_t>(argb >> shift));
        }
    return bytes;
}
