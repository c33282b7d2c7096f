// The sample world's files of the 3-D map's world build.

#include "worldgen/map_render_writer.h"

#include "graphics/device/texture_codecs.h"
#include "rules/map_effect_names.h"
#include "worldgen/map_effect_writer.h"
#include "worldgen/map_surf_writer.h"
#include "worldgen/terrain_writer.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
using FTexel = std::function<std::uint32_t(int x, int y)>;

// A 32-bit TGA picture, origin at the bottom left.
std::vector<std::uint8_t> BuildTga(int width, int height, const FTexel& texel)
{
    // The uncompressed true-colour TGA header is 18 bytes: width and height go low byte first, so
    // a width of 256 is stored as 0, 1. The closing 32 and 8 give the bits per pixel and the alpha
    // bits, and leave the origin at the bottom left.
    std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8), 32, 8,
    };
    // The bottom row is written first to suit that origin, so the texel functions can count y from
    // the top here just as they do for BuildDds.
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x)
        {
            // The shifts 0, 8, 16 and 24 turn the ARGB value into the byte order blue, green, red,
            // alpha.
            const std::uint32_t argb = texel(x, row);
            for (int shift : {0, 8, 16, 24})
                bytes.push_back(static_cast<std::uint8_t>(argb >> shift));
        }
    return bytes;
}

std::vector<std::uint8_t> BuildDds(int width, int height, const FTexel& texel)
{
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = width;
    image.m_Height = height;
    std::vector<std::uint8_t> texels;
    // The function is called four times per texel, once for each byte, so it must return the same
    // value for the same x and y. Rows are stored top first, in a single level without smaller mip
    // levels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int shift : {0, 8, 16, 24})
                texels.push_back(static_cast<std::uint8_t>(texel(x, y) >> shift));
    image.m_Levels.push_back(texels);
    return CTextureCodecs::WriteDds(image);
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

constexpr int SHEET_WIDTH = 256;
constexpr int SHEET_HEIGHT = 32;
constexpr int MAP_PICTURE_SIZE = 64;

// The terrain sheet of one level: one column of tiles per terrain priority,
// each in its look's colour, shaded in rows (evenly at the far levels).
FTexel SheetTexel(int band)
{
    const int tiles = GetSampleTerrainTileCount();
    return [band, tiles](int x, int y) {
        // Maps the column to a tile index below the tile count, even when the count does not
        // divide 256. With 5 tiles, x = 51 gives 255 / 256 = 0 and x = 52 gives 260 / 256 = 1.
        const int tile = x * tiles / SHEET_WIDTH;
        std::uint32_t colour = GetSampleTileColour(tile);
        // A colour of zero counts as "none given" and takes a fallback, so a tile cannot be
        // painted pure black through its look.
        if (colour == 0)
            colour = 0x8C9A5A;
        // Shades are in 96ths: band 0 alternates every four rows between 100 and 88, so a channel
        // of 140 becomes 145 or 128. The other bands use 96 / 96, which leaves the colour as it
        // is.
        const int shade = band == 0 ? ((y / 4) % 2 == 0 ? 100 : 88) : 96;
        const auto channel = [&](int shift) {
            // The cap keeps a bright channel from running into its neighbour: 255 * 100 / 96 is
            // 265, which no longer fits in eight bits.
            return static_cast<std::uint32_t>(std::min(255, static_cast<int>(colour >> shift & 0xFF) * shade / 96))
                   << shift;
        };
        return 0xFF000000u | channel(16) | channel(8) | channel(0);
    };
}

// Border strips: a dark line across the middle of the strip, thinner at the
// higher levels.
FTexel BorderTexel(int band)
{
    return [band](int, int y) {
        // Rows 7 and 8 both have distance 1, so the line is symmetric in a strip of 16 rows, and
        // rows 0 and 15 have distance 8.
        const int distance = y < 8 ? 8 - y : y - 7;
        // Band 0 loses 48 per row, from 207 in the middle to 15 at distance 5, then nothing. Band
        // 1 loses 72 per row and is gone at distance 4. The floor at zero matters because a
        // negative value would wrap in the cast below.
        const int alpha = std::max(0, 255 - distance * (48 + band * 24));
        return static_cast<std::uint32_t>(alpha) << 24 | 0x202020u;
    };
}

// A little deterministic noise, 0 to 255.
int Noise(int x, int y, int seed)
{
    // The arithmetic is unsigned so that overflow wraps in a defined way; equal arguments
    // therefore give equal noise, and the generated pictures are the same on each run.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

FTexel Grey(int seed, int low, int high)
{
    return [seed, low, high](int x, int y) {
        // Noise 0 gives low and 255 gives high, both included: with 120 and 136, noise 128 gives
        // 120 + 2048 / 255 = 128. Both limits must lie in 0 to 255, as the value is shifted into
        // the channels without a mask.
        const auto v = static_cast<std::uint32_t>(low + Noise(x, y, seed) * (high - low) / 255);
        return 0xFF000000u | v << 16 | v << 8 | v;
    };
}

std::uint32_t Rgb(int r, int g, int b)
{
    // There is no clamping here, so callers must keep each part within 0 to 255; a larger one
    // would spill into the next channel.
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}
} // namespace

std::string BuildMapEffect(const std::string& file) { return BuildMapEffectSource(file); }

std::vector<SGeneratedFile> BuildMapRenderFiles(std::size_t terrainSheetBands, std::size_t borderBands)
{
    std::vector<SGeneratedFile> files;
    // The entry's file name brings its own leading slash, as in "/FX/terrain_2_0.fx", so "gfx" is
    // joined to it without one.
    for (const SMapEffectEntry& entry : GetMapEffectEntries())
        files.push_back({std::string("gfx") + entry.m_File, Bytes(BuildMapEffect(entry.m_File))});

    const std::string types = R"(lightTypes = {
	lightType = {
		name = "MapSetLight"
		light = "DirectionalLight"
		diffuse = { 1.0 1.0 0.95 1.0 }
		specular = { 0.3 0.3 0.3 1.0 }
		ambient = { 0.35 0.35 0.4 1.0 }
		position = { 0.0 1000.0 0.0 }
		direction = { 0.4 -1.0 0.3 }
		attenuation = { 1.0 0.0 0.0 }
		range = 10000.0
	}
}
objectTypes = {
	provinceType = {
		name = "province"
	}
	provinceWaterType = {
		name = "provinceWater"
	}
}
)";
    files.push_back({MAP_RENDER_TYPES_PATH, Bytes(types)});

    const std::string folder = "map/terrain/";
    files.push_back({folder + "texturesheet.tga", BuildTga(SHEET_WIDTH, SHEET_HEIGHT, SheetTexel(0))});
    // Numbering skips 1: with two bands the files are texturesheet.tga, texturesheet2.tga and
    // texturesheet3.tga. Zero bands leave just the unnumbered sheet. The border files below follow
    // the same rule.
    for (std::size_t k = 1; k <= terrainSheetBands; ++k)
        files.push_back({folder + "texturesheet" + std::to_string(k + 1) + ".tga",
                         BuildTga(SHEET_WIDTH, SHEET_HEIGHT, SheetTexel(static_cast<int>(k)))});
    files.push_back({folder + "borders.tga", BuildTga(16, 16, BorderTexel(0))});
    for (std::size_t k = 1; k <= borderBands; ++k)
        files.push_back({folder + "borders" + std::to_string(k + 1) + ".tga",
                         BuildTga(16, 16, BorderTexel(static_cast<int>(k)))});
    files.push_back({folder + "water_borders.tga", BuildTga(16, 16, BorderTexel(0))});
    files.push_back({folder + "water_diag_borders.tga", BuildTga(16, 16, [](int x, int y) {
                         // Fills the triangle at the top left with a half-transparent colour and
                         // leaves the rest clear.
                         return x + y < 16 ? 0x80303060u : 0u;
                     })});
    files.push_back({folder + "sea_normal.dds", BuildDds(32, 32, [](int x, int y) {
                         // Red and green climb from 128 to 156 over eight texels and then start
                         // again. As 8 divides 32, the ripple continues across the edges when the
                         // picture is tiled.
                         return 0xFF000000u | static_cast<std::uint32_t>(128 + (x % 8) * 4) << 16 |
                                static_cast<std::uint32_t>(128 + (y % 8) * 4) << 8 | 0xFFu;
                     })});
    files.push_back({folder + "map_overlay_tile.dds", BuildDds(32, 32, [](int x, int y) {
                         return (x + y) % 4 == 0 ? 0x20FFFFFFu : 0u;
                     })});
    constexpr int size = MAP_PICTURE_SIZE;
    files.push_back({folder + "base.dds", BuildDds(32, 32, [](int x, int y) {
                         const int n = Noise(x, y, 1) / 8;
                         return Rgb(200 + n, 185 + n, 140 + n);
                     })});
    // Neutral grey tints the terrain by nothing; the poles are paler.
    files.push_back({folder + "colormap.dds", BuildDds(size, size, [](int, int y) {
                         // Lightens towards the top and bottom: y = 0 adds 24, giving 152, while
                         // the middle row 32 adds nothing and stays at 128.
                         const int pole = std::abs(2 * y - size) * 24 / size;
                         return Rgb(128 + pole, 128 + pole, 128 + pole);
                     })});
    files.push_back({folder + "colormap_political.dds", BuildDds(size, size, Grey(2, 120, 136))});
    files.push_back({folder + "stripes.dds", BuildDds(16, 16, [](int x, int y) {
                         return (x + y) % 8 < 4 ? 0xFFFFFFFFu : 0xFF000000u;
                     })});
    files.push_back({folder + "colormap_water.dds", BuildDds(size, size, [](int x, int y) {
                         // Dividing the coordinates by 8 gives one noise value per 8 x 8 patch.
                         // Noise adds up to 7 and the distance from the middle row up to 10, so
                         // blue stays at or below 157.
                         const int depth = Noise(x / 8, y / 8, 3) / 32 + std::abs(2 * y - size) * 10 / size;
                         return Rgb(30 + depth, 70 + depth, 140 + depth);
                     })});
    files.push_back({folder + "terrainalpha.tga", BuildTga(32, 32, Grey(4, 0, 255))});
    files.push_back({folder + "noise-2d.dds", BuildDds(32, 32, Grey(5, 0, 255))});
    files.push_back({folder + "water_blur_20_pixels_tilable.dds", BuildDds(32, 32, Grey(6, 96, 160))});
    files.push_back({folder + "water.dds", BuildDds(32, 32, [](int x, int y) {
                         const int n = Noise(x, y, 7) / 16;
                         return Rgb(40 + n, 80 + n, 150 + n);
                     })});
    files.push_back({folder + "test_noise.dds", BuildDds(32, 32, Grey(8, 0, 255))});
    files.push_back({folder + "noise_test2.dds", BuildDds(32, 32, Grey(9, 64, 192))});
    // The returned list is a temporary that lives until the loop ends, so its entries can be moved
    // out instead of copying the picture bytes.
    for (SGeneratedFile& file : BuildMapSurfFiles(GetSampleTreeTextures()))
        files.push_back(std::move(file));
    return files;
}

std::vector<SLocalisationRow> GetWorldBuildTextRows()
{
    return {
        {"CREATING_PROVINCE", "Creating the provinces..."},
        {"CREATING_BORDERS", "Drawing the borders..."},
        {"CREATING_TEXTS", "Writing the province names..."},
        {"CREATING_TREES", "Planting the forests..."},
        {"CREATING_RIVERS", "Tracing the rivers..."},
        {"CREATING_THE_WORLD", "Creating the world..."},
        {"MAP_PROPERLY_INIT", "The map is ready."},
        {"CREATE_WAVES", "Raising the waves..."},
    };
}
