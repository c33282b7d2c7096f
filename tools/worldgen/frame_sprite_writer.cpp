// The engine's named interface sprites and their pictures.

#include "worldgen/frame_sprite_writer.h"

#include "graphics/device/texture_codecs.h"

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace
{
// One row of the table that both the sprite entries and the picture files are made from. The width
// is that of one frame; the picture is as wide as all its frames side by side. The file name is
// relative to gfx/interface/.
struct SFramePicture
{
    std::string m_Name;
    std::string m_File;
    int m_Frames = 1;
    int m_Width = 16;
    int m_Height = 16;
    bool m_Alpha = true;
};

// B, G, R, A of a texel.
using FTexel = std::function<std::uint32_t(int x, int y)>;

// A TGA picture, origin at the bottom left; 32 bits with alpha, 24 without.
std::vector<std::uint8_t> BuildTga(int width, int height, bool alpha, const FTexel& texel)
{
    // The last header byte leaves the origin at the bottom left and gives only the number of alpha
    // bits, 8 or 0.
    std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
        static_cast<std::uint8_t>(alpha ? 32 : 24), static_cast<std::uint8_t>(alpha ? 8 : 0),
    };
    // The file starts with the bottom row, so the rows are walked backwards. The texel functions
    // can still count y from the top.
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t argb = texel(x, row);
            bytes.push_back(static_cast<std::uint8_t>(argb));
            bytes.push_back(static_cast<std::uint8_t>(argb >> 8));
            bytes.push_back(static_cast<std::uint8_t>(argb >> 16));
            if (alpha)
                bytes.push_back(static_cast<std::uint8_t>(argb >> 24));
        }
    return bytes;
}

// The parts are not masked, so each must lie between 0 and 255; a larger one would spill into the
// channel above it.
std::uint32_t Argb(int a, int r, int g, int b)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// Four states side by side: a rounded bar whose corners are transparent,
// blue up, dark down, bright over, grey disabled.
std::uint32_t ButtonTexel(int x, int y)
{
    // With frames 48 wide, x = 100 is texel 4 of frame 2, the bright one.
    const int frame = x / FRAME_BUTTON_FRAME_WIDTH;
    const int inner = x % FRAME_BUTTON_FRAME_WIDTH;
    // The corners are squares of 3 x 3 texels in every frame. They are tested before the rim,
    // which would otherwise paint over them.
    const bool corner = (inner < 3 || inner >= FRAME_BUTTON_FRAME_WIDTH - 3) && (y < 3 || y >= FRAME_BUTTON_HEIGHT - 3);
    if (corner)
        return 0;
    const bool rim = inner < 2 || inner >= FRAME_BUTTON_FRAME_WIDTH - 2 || y < 2 || y >= FRAME_BUTTON_HEIGHT - 2;
    static const std::uint32_t FACES[4] = {0xFF3060B0, 0xFF183060, 0xFF60A0F0, 0xFF707070};
    return rim ? 0xFFE0C040 : FACES[frame % 4];
}

std::uint32_t CounterTexel(std::size_t index, int x, int y, int width, int height)
{
    const bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    // Steps of 37 modulo 160 give neighbouring pictures clearly different colours, and none
    // repeats within 160 of them. Index 3 gives shade 111 and so red 115, green 127, blue 151. The
    // largest shade, 159, still keeps every channel below 256.
    const int shade = static_cast<int>(index * 37 % 160);
    return rim ? 0xFF101010 : Argb(255, 60 + shade / 2, 90 + shade / 3, 40 + shade);
}

// The order matters: a picture's position is the index that colours its counter, so a row put in
// front changes the shades of those after it. The three fixed pictures come first, and the first
// unit type's counters have the indices 3 to 5.
std::vector<SFramePicture> GetFramePictures(const std::vector<std::string>& unitTypes)
{
    std::vector<SFramePicture> pictures = {
        {"GFX_tooltip_money", "tooltip_money.tga", 1, 16, 16, true},
        {"GFX_tooltip_strength", "tooltip_strength.tga", STRENGTH_MARK_FRAMES, 12, 12, true},
        {FRAME_BUTTON_SPRITE, "frame_button.tga", 4, FRAME_BUTTON_FRAME_WIDTH, FRAME_BUTTON_HEIGHT, true},
    };
    for (const std::string& type : unitTypes)
    {
        pictures.push_back({"GFX_counter_" + type, "counter_" + type + ".tga", 1, 24, 16, false});
        pictures.push_back({"GFX_small_counter_" + type, "small_counter_" + type + ".tga", 1, 12, 8, false});
        pictures.push_back({"GFX_map_counter_" + type, "map_counter_" + type + ".tga", 1, 24, 16, false});
    }
    // The counters of units the player knows too little of name no type.
    pictures.push_back({"GFX_counter_unknown", "counter_unknown.tga", 1, 24, 16, false});
    // The name is the prefix with an empty type after it, so the trailing underscore belongs to
    // it. Only the file name says "unknown".
    pictures.push_back({"GFX_small_counter_", "small_counter_unknown.tga", 1, 12, 8, false});
    pictures.push_back({"GFX_map_counter_", "map_counter_unknown.tga", 1, 24, 16, false});
    return pictures;
}

// The picture is chosen by the sprite's name, and any name not matched here is drawn as a counter.
// A new sprite that is no counter needs a branch of its own.
std::vector<std::uint8_t> BuildFramePicture(const SFramePicture& picture, std::size_t index)
{
    const int width = picture.m_Frames * picture.m_Width;
    const int height = picture.m_Height;
    if (picture.m_Name == FRAME_BUTTON_SPRITE)
        return BuildTga(width, height, true, ButtonTexel);
    if (picture.m_Name == "GFX_tooltip_money")
        return BuildTga(width, height, true, [](int x, int y) {
            // A disc in doubled coordinates, centred between texels 7 and 8, with a radius of 15
            // half texels. Texel (1, 4) gives 169 + 49 = 218 and is inside; (0, 7) gives 225 + 1
            // and is outside.
            const int dx = 2 * x - 15;
            const int dy = 2 * y - 15;
            return dx * dx + dy * dy <= 225 ? 0xFFE0B020u : 0u;
        });
    if (picture.m_Name == "GFX_tooltip_strength")
        return BuildTga(width, height, true, [&picture](int x, int y) {
            // Twelve rows are shared among eleven frames, multiplied before dividing: frame 0
            // fills 12 / 11 = 1 row, frame 4 fills 60 / 11 = 5 and frame 10 all 12. The unfilled
            // part is half transparent.
            const int frame = x / picture.m_Width;
            // Frame f fills f + 1 of the strip's steps from the bottom: the
            // last frame, 10, the whole bar.
            return y >= picture.m_Height - (frame + 1) * picture.m_Height / STRENGTH_MARK_FRAMES ? 0xFF40C040u
                                                                                                 : 0x80202020u;
        });
    return BuildTga(width, height, picture.m_Alpha, [index, width, height](int x, int y) {
        return CounterTexel(index, x, y, width, height);
    });
}

// A 16 x 16 DXT3 icon: a diamond whose outside is transparent.
std::vector<std::uint8_t> BuildMaskedIcon()
{
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = 16;
    image.m_Height = 16;
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The top row keeps only x = 7 and 8, where the sum is 1 + 15 = 16; x = 6 gives 18 and
            // falls outside.
            const bool inside = std::abs(2 * x - 15) + std::abs(2 * y - 15) <= 16;
            // The bytes are blue, green, red, alpha, so the diamond is red. Its alpha is either 0
            // or 255, and DXT3's four-bit alpha holds both exactly.
            texels.insert(texels.end(), {40, 40, 200, static_cast<std::uint8_t>(inside ? 255 : 0)});
        }
    image.m_Levels.push_back(std::move(texels));
    return CTextureCodecs::WriteDxtDds(image, FMT_DXT3);
}
} // namespace

std::string BuildFrameSpriteTypes(const std::vector<std::string>& unitTypes)
{
    std::string text;
    // The same list feeds BuildFrameSpritePictures, so each entry written here has its picture
    // there if both get the same unit types.
    for (const SFramePicture& picture : GetFramePictures(unitTypes))
    {
        text += "\tspriteType = {\n";
        text += "\t\tname = \"" + picture.m_Name + "\"\n";
        text += "\t\ttextureFile = \"gfx/interface/" + picture.m_File + "\"\n";
        text += "\t\tnoOfFrames = " + std::to_string(picture.m_Frames) + "\n";
        if (picture.m_Name == FRAME_BUTTON_SPRITE)
        {
            text += "\t\ttransparencecheck = yes\n";
            text += "\t\tclicksound = \"click\"\n";
        }
        text += "\t}\n";
    }
    // The tile and the icon are not in the picture list. Their paths are repeated in
    // BuildFrameSpritePictures and must be changed in both places.
    text += "\ttileSpriteType = {\n";
    text += std::string("\t\tname = \"") + FRAME_TILE_SPRITE + "\"\n";
    text += "\t\ttextureFile = \"gfx/interface/frame_tile.tga\"\n";
    // This is the size of the sprite, not of its texture: 160 x 64 holds the 32 x 32 picture five
    // times across and twice down.
    text += "\t\tsize = { x = " + std::to_string(FRAME_TILE_WIDTH) + " y = " + std::to_string(FRAME_TILE_HEIGHT) +
            " }\n";
    text += "\t}\n";
    text += "\tspriteType = {\n";
    text += std::string("\t\tname = \"") + FRAME_DXT3_SPRITE + "\"\n";
    text += "\t\ttextureFile = \"gfx/interface/frame_masked_icon.dds\"\n";
    text += "\t\ttransparencecheck = yes\n";
    text += "\t\tnorefcount = yes\n";
    text += "\t}\n";
    return text;
}

std::vector<SGeneratedFile> BuildFrameSpritePictures(const std::vector<std::string>& unitTypes)
{
    std::vector<SGeneratedFile> files;
    std::size_t index = 0;
    // The index rises with each picture, special ones included, which keeps the counter colours
    // the same from run to run for the same unit types.
    for (const SFramePicture& picture : GetFramePictures(unitTypes))
        files.push_back({"gfx/interface/" + picture.m_File, BuildFramePicture(picture, index++)});
    // A 32 x 32 checker of two greens, repeated over the tile.
    files.push_back({"gfx/interface/frame_tile.tga", BuildTga(32, 32, false, [](int x, int y) {
                         // Squares of 8 texels fit four times into 32, an even number, so the
                         // colours still alternate where two copies meet.
                         return ((x / 8) + (y / 8)) % 2 == 0 ? 0xFF305030u : 0xFF508050u;
                     })});
    files.push_back({"gfx/interface/frame_masked_icon.dds", BuildMaskedIcon()});
    return files;
}
