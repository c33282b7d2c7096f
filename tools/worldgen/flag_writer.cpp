// The sample world's flags, loading pictures and masked shields.

#include "worldgen/flag_writer.h"

#include "graphics/device/texture_codecs.h"
#include "worldgen/country_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Width and height go in low byte first, so 93 becomes 0x5D, 0x00. The last byte sets the origin
// to the top left (0x20), which is why BuildTga can write its rows from the top down; for 32 bits
// it also declares eight bits of alpha (0x28).
std::vector<std::uint8_t> TgaHeader(int type, int width, int height, int bits)
{
    return {0, 0, static_cast<std::uint8_t>(type), 0, 0, 0, 0, 0, 0, 0, 0, 0,
            static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
            static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
            static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits == 32 ? 0x28 : 0x20)};
}

// Writes blue, green, red and then alpha, the order TGA stores. With 24 bits the alpha is dropped,
// so such a picture can't carry a shape.
void AppendTexel(std::vector<std::uint8_t>& bytes, std::uint32_t argb, int bits)
{
    bytes.push_back(static_cast<std::uint8_t>(argb));
    bytes.push_back(static_cast<std::uint8_t>(argb >> 8));
    bytes.push_back(static_cast<std::uint8_t>(argb >> 16));
    if (bits == 32)
        bytes.push_back(static_cast<std::uint8_t>(argb >> 24));
}

// Rows top first; run-length packets of up to 128 equal texels, never across a row.
std::vector<std::uint8_t> BuildTga(const std::vector<std::uint32_t>& texels, int width, int height, int bits,
                                   bool runLength)
{
    // Type 10 is run-length true colour and type 2 the plain kind; the rows below must be packed
    // to match. The texels must number at least width times height.
    std::vector<std::uint8_t> bytes = TgaHeader(runLength ? 10 : 2, width, height, bits);
    for (int y = 0; y < height; ++y)
    {
        const std::uint32_t* row = &texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        if (!runLength)
        {
            for (int x = 0; x < width; ++x)
                AppendTexel(bytes, row[x], bits);
            continue;
        }
        for (int x = 0; x < width;)
        {
            int run = 1;
            // The width test comes before the read of row[x + run], so the scan neither leaves the
            // row nor joins equal texels of two rows.
            while (x + run < width && run < 128 && row[x + run] == row[x])
                ++run;
            // The high bit marks a repeated texel and the low seven bits hold the run less one,
            // hence the limit of 128. A flag row of 93 equal texels becomes 0xDC and one texel. A
            // lone texel is written as a run of one (0x80); raw packets are not used.
            bytes.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            AppendTexel(bytes, row[x], bits);
            x += run;
        }
    }
    return bytes;
}

// Replaces whatever the top byte held. Shade returns colours with a zero top byte, which would be
// fully transparent in a 32-bit picture.
std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000u | (rgb & 0xFFFFFFu); }

// A lighter or darker shade of the colour, so that neighbouring bands differ.
std::uint32_t Shade(std::uint32_t rgb, int amount)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8)
    {
        // Each channel is clamped by itself, so none carries into its neighbour: 0x2040F0 with 96
        // gives 0x80A0FF, where blue stops at 255 instead of reaching 336.
        const int channel = std::clamp(static_cast<int>((rgb >> shift) & 0xFF) + amount, 0, 255);
        result |= static_cast<std::uint32_t>(channel) << shift;
    }
    return result;
}

// A picture of B, G, R, A texels, top row first, as a DDS file.
std::vector<std::uint8_t> BuildDds(int size, std::uint32_t (*texel)(int x, int y, int size))
{
    // The image has a single level, without smaller mipmaps. Its texels are laid down lowest byte
    // first, which is the B, G, R, A order of A8R8G8B8 in memory.
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = size;
    image.m_Height = size;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const std::uint32_t argb = texel(x, y, size);
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(argb >> shift));
        }
    image.m_Levels.push_back(std::move(bytes));
    return CTextureCodecs::WriteDds(image);
}

// Rings of dark green and olive around a lighter centre.
std::uint32_t FirstLoadingTexel(int x, int y, int size)
{
    // Distances are doubled so that the centre can lie between two texels: at size 256, x = 127
    // gives -1 and x = 128 gives 1. Dividing by 24 therefore makes rings 12 texels wide.
    const int dx = 2 * x - size + 1;
    const int dy = 2 * y - size + 1;
    const int ring = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) / 24;
    return ring % 2 == 0 ? 0xFF2F4A2Au : 0xFF5A6A32u;
}

// A chequer of steel blue and slate with a diagonal band.
std::uint32_t SecondLoadingTexel(int x, int y, int size)
{
    // Tested before the chequer so that the band lies over it. At size 256 it takes the texels
    // whose x and y differ by less than 16.
    if (std::abs(x - y) < size / 16)
        return 0xFFB08A30u;
    return ((x / 32) + (y / 32)) % 2 == 0 ? 0xFF30405Au : 0xFF4A5E80u;
}

// A shield shape: a rectangle whose lower part narrows to a point.
bool InsideShield(int x, int y, int width, int height)
{
    // For the 32 x 40 mask the full width ends at row 25. From there the inset grows to 14 * 16 /
    // 15 = 14 in row 39, which leaves x 14 to 17: the tip is four texels wide. The inset stays
    // below half the width, so no row is empty.
    const int top = height * 5 / 8;
    if (y < top)
        return true;
    const int half = width / 2;
    const int inset = (y - top) * half / (height - top);
    return x >= inset && x < width - inset;
}

// Only the alpha matters to the masked shield effect, which takes its colour from the flag atlas.
// Outside the shape it is zero and the flag vanishes.
std::vector<std::uint32_t> ShieldMaskTexels()
{
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < SHIELD_MASK_HEIGHT; ++y)
        for (int x = 0; x < SHIELD_MASK_WIDTH; ++x)
            texels.push_back(InsideShield(x, y, SHIELD_MASK_WIDTH, SHIELD_MASK_HEIGHT) ? 0xFFFFFFFFu : 0u);
    return texels;
}

// The mask's shape, four texels larger all round, as a gold rim.
std::vector<std::uint32_t> ShieldOuterTexels()
{
    // The larger shape is filled throughout, not hollow as the small shield's outer picture is.
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < SHIELD_OUTER_HEIGHT; ++y)
        for (int x = 0; x < SHIELD_OUTER_WIDTH; ++x)
            texels.push_back(InsideShield(x, y, SHIELD_OUTER_WIDTH, SHIELD_OUTER_HEIGHT) ? 0xFFD0A030u : 0u);
    return texels;
}

// Each path is used twice in BuildShieldFiles, for the sprite entry and for the file itself, so
// the two can't drift apart.
constexpr const char* SMALL_SHIELD_MASK_PATH = "gfx/interface/small_shield_mask.tga";
constexpr const char* SMALL_SHIELD_OUTER_PATH = "gfx/interface/small_shield_outer.tga";

// The small flag's mask is its whole oblong; its picture, laid over the
// flag, only the rim around it.
std::vector<std::uint32_t> SmallShieldTexels(bool outer)
{
    // The outer picture is two texels larger each way, so its rim of one texel surrounds the 16 x
    // 12 mask. Its inside has zero alpha and lets the flag show.
    const int width = outer ? SMALL_SHIELD_OUTER_WIDTH : SMALL_SHIELD_MASK_WIDTH;
    const int height = outer ? SMALL_SHIELD_OUTER_HEIGHT : SMALL_SHIELD_MASK_HEIGHT;
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool rim = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            texels.push_back(!outer ? 0xFFFFFFFFu : (rim ? 0xFF202020u : 0u));
        }
    return texels;
}

// One entry for inside the spriteTypes block. The outer picture goes in as textureFile1 and the
// mask as textureFile2; swapping the arguments would swap their roles. The strings are not
// escaped, so they must hold no quotes.
std::string MaskedShieldEntry(const char* name, const char* outer, const char* mask)
{
    return std::string("\tmaskedShieldType = {\n\t\tname = \"") + name + "\"\n\t\ttextureFile1 = \"" + outer +
           "\"\n\t\ttextureFile2 = \"" + mask + "\"\n\t\teffectFile = \"" + MASKED_SHIELD_EFFECT_PATH + "\"\n\t}\n";
}

// The retreat cut of the map's flag cards: white, with diagonal bands of
// zero alpha through which the card is cut away.
constexpr int FLAG_RETREAT_SIDE = 32;
// Bands alternate along x + y with a period of 16 texels. The side of 32 is a multiple of that, so
// the pattern also continues across the picture's edges. The cut texels stay white beneath their
// zero alpha, so blending between texels brings in no dark fringe.
constexpr int FLAG_RETREAT_BAND = 8;
std::vector<std::uint32_t> FlagRetreatTexels()
{
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < FLAG_RETREAT_SIDE; ++y)
        for (int x = 0; x < FLAG_RETREAT_SIDE; ++x)
            texels.push_back(((x + y) / FLAG_RETREAT_BAND) % 2 == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu);
    return texels;
}
} // namespace

std::vector<std::uint8_t> BuildFlagPicture(const SWorldCountry& country, std::size_t index)
{
    const std::uint32_t first = Opaque(country.m_Colour);
    // A country whose two colours are equal gets a lighter shade of the first instead, as its
    // bands would otherwise merge.
    const std::uint32_t second = Opaque(country.m_Colour2 != country.m_Colour ? country.m_Colour2
                                                                               : Shade(country.m_Colour, 96));
    const std::uint32_t colours[3] = {first, second, Opaque(Shade(country.m_Colour, -80))};
    // Index 0 gives three bands across, 1 two bands down, 2 three across, 3 two across, 4 three
    // down and 5 two down; then the pattern repeats. The third colour is used only with three
    // bands.
    const int bands = index % 2 == 0 ? 3 : 2;
    const bool across = index % 3 != 1;
    std::vector<std::uint32_t> texels;
    texels.reserve(static_cast<std::size_t>(FLAG_PICTURE_WIDTH) * FLAG_PICTURE_HEIGHT);
    for (int y = 0; y < FLAG_PICTURE_HEIGHT; ++y)
        for (int x = 0; x < FLAG_PICTURE_WIDTH; ++x)
        {
            // Multiplying before dividing spreads the remainder: three bands over 64 rows take
            // rows 0 to 21, 22 to 42 and 43 to 63. The result stays below the number of bands, so
            // it is a valid index into the colours.
            const int band = across ? y * bands / FLAG_PICTURE_HEIGHT : x * bands / FLAG_PICTURE_WIDTH;
            texels.push_back(colours[band]);
        }
    // The bit depth follows the same parity as the band count, so three bands go with 32 bits and
    // two with 24.
    return BuildTga(texels, FLAG_PICTURE_WIDTH, FLAG_PICTURE_HEIGHT, index % 2 == 0 ? 32 : 24, index == 0);
}

// The position in the list is the index that picks the layout, so reordering the countries changes
// their flags and which of them is written as run-length data.
std::vector<SGeneratedFile> BuildFlagFiles(const std::vector<SWorldCountry>& countries)
{
    std::vector<SGeneratedFile> files;
    for (std::size_t i = 0; i < countries.size(); ++i)
        files.push_back({std::string(FLAG_FOLDER_PATH) + "/" + countries[i].m_Tag + ".tga",
                         BuildFlagPicture(countries[i], i)});
    return files;
}

std::vector<SGeneratedFile> BuildLoadingScreenFiles()
{
    const std::string folder = std::string(LOADING_SCREEN_FOLDER_PATH) + "/";
    return {{folder + "load_1.dds", BuildDds(LOADING_PICTURE_SIZE, FirstLoadingTexel)},
            {folder + "load_2.dds", BuildDds(LOADING_PICTURE_SIZE, SecondLoadingTexel)}};
}

std::string BuildMaskedShieldEffect()
{
    // One text serves both shader stages, split by the two #ifdef blocks. The vertex stage shrinks
    // the flag's coordinates to one atlas cell and moves them to its origin: with 8 columns and an
    // origin of 0.375, u runs from 0.375 to 0.5. The mask has its own coordinates and is always
    // read whole. The techniques differ only in the fragment function, and the //@ lines tie the
    // functions to them, so a renamed function must be renamed there too.
    return R"(// A country's flag from the atlas in the shape of the mask: tex0 is the atlas,
// FlagCoords its columns, rows and the cell's origin, tex1 the mask.
//@technique tec0
//@pass vs=ShieldVertex fs=ShieldUp AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@technique down
//@pass vs=ShieldVertex fs=ShieldDown AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@technique over
//@pass vs=ShieldVertex fs=ShieldOver AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@technique disable
//@pass vs=ShieldVertex fs=ShieldDisable AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@sampler tex0 unit=0 filter=point
//@sampler tex1 unit=1 filter=point
//@semantic WorldViewProjectionMatrix WORLDVIEWPROJECTION
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform vec4 FlagCoords = vec4(1.0, 1.0, 0.0, 0.0);

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
in vec2 inTexCoord1;
out vec2 vFlagUv;
out vec2 vMaskUv;
void ShieldVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vFlagUv = FlagCoords.zw + inTexCoord0 / FlagCoords.xy;
    vMaskUv = inTexCoord1;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vFlagUv;
in vec2 vMaskUv;
vec4 ShieldColour()
{
    return vec4(texture(tex0, vFlagUv).rgb, texture(tex1, vMaskUv).a);
}
void ShieldUp()
{
    outColor = ShieldColour();
}
void ShieldDown()
{
    vec4 c = ShieldColour();
    outColor = vec4(c.rgb * 0.6, c.a);
}
void ShieldOver()
{
    vec4 c = ShieldColour();
    outColor = vec4(mix(c.rgb, vec3(1.0), 0.35), c.a);
}
void ShieldDisable()
{
    vec4 c = ShieldColour();
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    outColor = vec4(vec3(grey), c.a * 0.75);
}
#endif
)";
}

std::vector<SGeneratedFile> BuildShieldFiles()
{
    const std::string gfx =
        "spriteTypes = {\n" +
        MaskedShieldEntry(MASKED_SHIELD_SPRITE, "gfx/interface/shield_outer.tga", "gfx/interface/shield_mask.tga") +
        MaskedShieldEntry(SMALL_SHIELD_SPRITE, SMALL_SHIELD_OUTER_PATH, SMALL_SHIELD_MASK_PATH) + "}\n";
    const std::string effect = BuildMaskedShieldEffect();
    // The mask and outer paths of the large shield are written out both here and in the entry
    // above and must stay alike. The shield pictures use 32 bits because their shape is in the
    // alpha.
    return {
        {SHIELDS_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
        {"gfx/interface/shield_mask.tga", BuildTga(ShieldMaskTexels(), SHIELD_MASK_WIDTH, SHIELD_MASK_HEIGHT, 32, false)},
        {"gfx/interface/shield_outer.tga",
         BuildTga(ShieldOuterTexels(), SHIELD_OUTER_WIDTH, SHIELD_OUTER_HEIGHT, 32, false)},
        {MASKED_SHIELD_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())},
        {FLAG_RETREAT_PATH, BuildTga(FlagRetreatTexels(), FLAG_RETREAT_SIDE, FLAG_RETREAT_SIDE, 32, false)},
        {SMALL_SHIELD_MASK_PATH,
         BuildTga(SmallShieldTexels(false), SMALL_SHIELD_MASK_WIDTH, SMALL_SHIELD_MASK_HEIGHT, 32, false)},
        {SMALL_SHIELD_OUTER_PATH,
         BuildTga(SmallShieldTexels(true), SMALL_SHIELD_OUTER_WIDTH, SMALL_SHIELD_OUTER_HEIGHT, 32, false)},
    };
}
