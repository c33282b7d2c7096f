// Windows bitmap files of the map images.

#include "worldgen/map_image_writer.h"

#include "worldgen/terrain_writer.h"

#include <algorithm>
#include <stdexcept>

namespace
{
// Turns the pixel arrays of a SWorldMap into complete bitmap files held in memory. Each of the
// four map builders prepares a table of colours and passes it with the map's pixels to
// BuildBitmap24 or BuildBitmap8. Those two start from the bytes that Headers returns and append
// the palette, if there is one, and then the padded rows. Everything goes to the end of one byte
// vector, so the order of the pushes is the layout of the file. No state is kept between calls.
constexpr std::uint32_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::uint32_t PIXELS_PER_METRE = 2834;

void Put16(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low byte first, as the bitmap format wants: 1078 (0x436) is written as 36 04 00 00.
void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t RowBytes(int width, int bytesPerPixel)
{
    // Bitmap rows fill whole groups of four bytes, so the length is rounded up: 5 pixels of 3
    // bytes give 15, and 15 + 3 with the low two bits cleared is 16. A length of 12 stays 12.
    return (static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bytesPerPixel) + 3u) & ~3u;
}

// The two headers of an uncompressed image with the given palette size.
std::vector<std::uint8_t> Headers(int width, int height, int bitsPerPixel, std::uint32_t paletteColours)
{
    // This has to come before the casts below, which would turn a negative size into a huge
    // unsigned one. Both bitmap builders call Headers first and rely on this check for their own
    // casts and loops.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("a bitmap needs a width and a height");
    // The palette lies between the headers and the pixels at four bytes a colour: 54 without a
    // palette, 14 + 40 + 1024 = 1078 with 256 colours.
    const std::uint32_t pixelOffset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + paletteColours * 4;
    const std::uint32_t imageSize = RowBytes(width, bitsPerPixel / 8) * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> bytes;
    // Room for the whole file, so the palette and rows appended by the caller fit without another
    // allocation.
    bytes.reserve(pixelOffset + imageSize);
    bytes.push_back('B');
    bytes.push_back('M');
    Put32(bytes, pixelOffset + imageSize);
    Put32(bytes, 0);
    Put32(bytes, pixelOffset);
    Put32(bytes, INFO_HEADER_SIZE);
    Put32(bytes, static_cast<std::uint32_t>(width));
    Put32(bytes, static_cast<std::uint32_t>(height));  // positive: bottom row first
    Put16(bytes, 1);
    Put16(bytes, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(bytes, 0);  // no compression
    Put32(bytes, imageSize);
    Put32(bytes, PIXELS_PER_METRE);
    Put32(bytes, PIXELS_PER_METRE);
    Put32(bytes, paletteColours);
    Put32(bytes, 0);
    return bytes;
}

std::size_t PixelCount(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}
} // namespace

std::vector<std::uint8_t> BuildBitmap24(int width, int height, const std::vector<std::uint16_t>& indices,
                                        const std::vector<std::uint32_t>& colours)
{
    std::vector<std::uint8_t> bytes = Headers(width, height, 24, 0);
    // The loops below index the pixels unchecked, so a vector that is too short must be refused
    // here; one that is too long is refused as well.
    if (indices.size() != PixelCount(width, height))
        throw std::invalid_argument("the pixels do not fill the bitmap");
    const std::uint32_t padding = RowBytes(width, 3) - static_cast<std::uint32_t>(width) * 3;
    // Memory holds the top row first, but the positive height in the header promises the bottom
    // row first, so the rows are written from the last to the first.
    for (int y = height - 1; y >= 0; --y)
    {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x)
        {
            const std::uint16_t index = indices[row + static_cast<std::size_t>(x)];
            // An index without a colour becomes black instead of reading past the end of the
            // table.
            const std::uint32_t colour = index < colours.size() ? colours[index] : 0;
            // The file stores blue, green, red, which is the 0xRRGGBB value from its low byte
            // upwards.
            bytes.push_back(static_cast<std::uint8_t>(colour));
            bytes.push_back(static_cast<std::uint8_t>(colour >> 8));
            bytes.push_back(static_cast<std::uint8_t>(colour >> 16));
        }
        bytes.insert(bytes.end(), padding, 0);
    }
    return bytes;
}

std::vector<std::uint8_t> BuildBitmap8(int width, int height, const std::vector<std::uint8_t>& pixels,
                                       const std::array<std::uint32_t, 256>& palette)
{
    std::vector<std::uint8_t> bytes = Headers(width, height, 8, 256);
    if (pixels.size() != PixelCount(width, height))
        throw std::invalid_argument("the pixels do not fill the bitmap");
    // The array type fixes 256 entries, matching the count given to Headers; the pixel offset in
    // the header would be wrong with any other number. The fourth byte of an entry is reserved and
    // zero.
    for (const std::uint32_t colour : palette)
    {
        bytes.push_back(static_cast<std::uint8_t>(colour));
        bytes.push_back(static_cast<std::uint8_t>(colour >> 8));
        bytes.push_back(static_cast<std::uint8_t>(colour >> 16));
        bytes.push_back(0);
    }
    const std::uint32_t padding = RowBytes(width, 1) - static_cast<std::uint32_t>(width);
    for (int y = height - 1; y >= 0; --y)
    {
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
        bytes.insert(bytes.end(), row, row + width);
        bytes.insert(bytes.end(), padding, 0);
    }
    return bytes;
}

std::vector<std::uint8_t> BuildProvinceBitmap(const SWorldMap& map)
{
    // Colours are looked up by position in m_Provinces, so a pixel value of n takes the colour of
    // the province at index n.
    std::vector<std::uint32_t> colours;
    colours.reserve(map.m_Provinces.size());
    for (const SWorldProvince& province : map.m_Provinces)
        colours.push_back(province.m_Colour);
    return BuildBitmap24(map.m_Width, map.m_Height, map.m_ProvinceImage, colours);
}

std::vector<std::uint8_t> BuildTerrainBitmap(const SWorldMap& map)
{
    std::array<std::uint32_t, 256> palette{};
    for (int terrain = 0; terrain < SAMPLE_TERRAIN_COUNT; ++terrain)
    {
        const std::uint32_t colour = GetSampleTerrainColour(terrain);
        for (int variant = 0; variant < TERRAIN_IMAGE_VARIANTS; ++variant)
        {
            // Looks of a terrain in slightly different shades.
            const auto shade = [variant](std::uint32_t channel) {
                // Every variant is 3 percent darker than the one before: a channel of 200 gives
                // 200, 194, 188 for variants 0, 1, 2. The subtraction is unsigned, so a variant
                // must not exceed 33.
                return std::min<std::uint32_t>(255, channel * (100 - 3 * static_cast<std::uint32_t>(variant)) / 100);
            };
            palette[GetTerrainImageIndex(terrain, variant)] =
                shade(colour >> 16 & 0xFF) << 16 | shade(colour >> 8 & 0xFF) << 8 | shade(colour & 0xFF);
        }
    }
    return BuildBitmap8(map.m_Width, map.m_Height, map.m_TerrainImage, palette);
}

std::vector<std::uint8_t> BuildRiverBitmap(const SWorldMap& map)
{
    std::array<std::uint32_t, 256> palette;
    palette.fill(0xFFFFFF);
    for (int value = RIVER_PIXEL; value <= LAST_RIVER_CODE; ++value)
        palette[static_cast<std::size_t>(value)] = 0x2040C0;
    // Set after the loop, so hidden rivers keep their paler blue even if their value lies inside
    // the range of river codes.
    palette[HIDDEN_RIVER_PIXEL] = 0x6080C0;
    return BuildBitmap8(map.m_Width, map.m_Height, map.m_RiverImage, palette);
}

std::vector<std::uint8_t> BuildClimateBitmap(const SWorldMap& map)
{
    std::array<std::uint32_t, 256> palette{};
    // Red rises and blue falls with the value while green peaks in the middle: 0 is 0x0000FF, 128
    // is 0x80FE7F and 255 is 0xFF0000.
    for (std::uint32_t i = 0; i < 256; ++i)
        palette[i] = i << 16 | (i < 128 ? i * 2 : (255 - i) * 2) << 8 | (255 - i);
    return BuildBitmap8(map.m_Width, map.m_Height, map.m_ClimateImage, palette);
}
