// The rivers', shores' and trees' files of the sample world.

#include "worldgen/map_surf_writer.h"

#include "graphics/device/texture_codecs.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
using FTexel = std::function<std::uint32_t(int x, int y)>;

std::vector<std::uint8_t> Tga(int width, int height, const FTexel& texel)
{
    // Width and height get two bytes each, so neither may exceed 65535. The descriptor byte 8
    // declares eight alpha bits with the first stored row at the bottom.
    std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8), 32, 8,
    };
    // Going from the last row down to row 0 keeps y = 0 at the top of the picture for the callers,
    // which matters for those that fade along y.
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x)
            for (int shift : {0, 8, 16, 24})
                bytes.push_back(static_cast<std::uint8_t>(texel(x, row) >> shift));
    return bytes;
}

std::vector<std::uint8_t> Dds(int width, int height, const FTexel& texel)
{
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = width;
    image.m_Height = height;
    std::vector<std::uint8_t> texels;
    // The texel function runs once per byte, so it must depend on nothing but its coordinates; a
    // result that changed between calls would mix the channels of different colours.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int shift : {0, 8, 16, 24})
                texels.push_back(static_cast<std::uint8_t>(texel(x, y) >> shift));
    image.m_Levels.push_back(texels);
    return CTextureCodecs::WriteDds(image);
}

std::uint32_t Argb(int a, int r, int g, int b)
{
    // Clamping comes before the cast because a negative int would turn into a large unsigned value
    // and set bits in the channels above its own.
    const auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

int Noise(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    // Multiplication wraps modulo 2^32, and the shifts mix high bits into the low byte that is
    // returned, so the result is repeatable and lies in 0 to 255.
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 0xFF);
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A tree atlas: four cards of four rows in the left (summer) half, the same
// in white-tipped winter colours in the right half. Each card is the cut of
// a cone at its height: the bottom card widest.
FTexel TreeAtlas(int size)
{
    return [size](int x, int y) {
        const int half = size / 2;
        const bool winter = x >= half;
        // The size must be at least 8, or half / 4 becomes zero and this divides by it. For 128,
        // half is 64 and a cell is 16 wide: x = 70 lies in the winter half, and 70 % 64 = 6 puts
        // it in column 0.
        const int column = (x % half) / (half / 4);
        const int cell = half / 4;
        const int cx = (x % half) % cell - cell / 2;
        const int row = y / (size / 4);
        // Both offsets are measured from the middle of the cell. For 128, cx runs from -8 to 7 and
        // cy from -16 to 15, as a cell is 16 wide but 32 high.
        const int cy = y % (size / 4) - size / 8;
        // Card 3 (the bottom one) is leftmost and widest.
        const float radius = static_cast<float>(cell) * (0.2f + 0.1f * static_cast<float>(column));
        // Comparing squares avoids a root. With a cell of 16 the radius goes from 3.2 in column 0
        // to 8 in column 3, so the disc does not reach into the next cell.
        if (static_cast<float>(cx * cx + cy * cy) > radius * radius)
            return 0u;
        // The shade runs from 60 to 139: 18 more per row, plus up to 25 of noise that breaks up
        // the flat disc. Summer uses it mainly for green, winter adds a fraction of it to a pale
        // base.
        const int shade = 60 + row * 18 + Noise(x, y, 11) / 10;
        if (winter)
            return Argb(255, 200 + shade / 4, 210 + shade / 4, 220 + shade / 5);
        return Argb(255, shade / 3, shade + 20, shade / 3);
    };
}
} // namespace

std::string BuildRiverEffect()
{
    // The whole literal is written to the file, including its comment lines; those starting with
    // //@ carry the technique, the entry points, the blend states and the sampler units, so they
    // must stay in step with the function names below. The ripple scales the body colour by 0.8 to
    // 1.2. Subtracting time from the coordinate moves the pattern towards growing vFlow.y, by two
    // units per unit of vTime (0.25 / 0.125).
    return R"(// RiverShader: the ribbons of the rivers, their body scrolled by the
// movement texture downstream, and the quads at their mouths.
//@technique RiverShader
//@pass vs=RiverVertex fs=RiverFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA
//@sampler tex0 unit=0 filter=linear
//@sampler tex1 unit=1 filter=linear
//@sampler tex2 unit=2 filter=linear
//@sampler tex3 unit=3 filter=linear
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform float ColorMapHeight;
uniform float ColorMapWidth;
uniform float ColorMapTextureHeight;
uniform float ColorMapTextureWidth;
uniform float MapWidth = 1.0;
uniform float MapHeight = 1.0;
uniform float vTime;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D tex3;

#ifdef VERTEX_SHADER
in vec4 inPosition;
in vec4 inTexCoord0;
in vec4 inTexCoord1;
out vec2 vBody;
out vec2 vFlow;
void RiverVertex()
{
    gl_Position = ProjectionMatrix * (ViewMatrix * (WorldMatrix * vec4(inPosition.xyz, 1.0)));
    vBody = inTexCoord0.xy;
    vFlow = inTexCoord1.xy;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vBody;
in vec2 vFlow;
void RiverFragment()
{
    vec4 body = texture(tex0, vBody);
    float ripple = texture(tex1, vec2(vFlow.x * 0.5, vFlow.y * 0.125 - vTime * 0.25)).r;
    outColor = vec4(body.rgb * (0.8 + 0.4 * ripple), body.a);
}
#endif
)";
}

std::string BuildBeachEffect()
{
    // Both techniques name the same two functions, so a change to either function shows in both
    // looks. The foam's alpha is multiplied by the shape and the fade, so a zero in one of the
    // three hides the surf there. Depth writing is off so that the transparent quads do not cover
    // what is drawn after them. A stored texture coordinate of 100 becomes 1.0.
    return R"(// BeachShader: the surf along the coasts, rolling in with the time; the
// colour look of the high camera outlines it instead.
//@technique BeachShader
//@pass vs=WaveVertex fs=WaveFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0
//@technique BeachShaderColor
//@pass vs=WaveVertex fs=WaveFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0
//@sampler tex0 unit=0 filter=linear
//@sampler tex1 unit=1 filter=linear
//@sampler tex2 unit=2 filter=linear
uniform mat4 WorldMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform float vTime;
uniform float vWaterHeight;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;

#ifdef VERTEX_SHADER
in vec4 inPosition;
out vec2 vUv;
void WaveVertex()
{
    // Corners in half map pixels, texture coordinates in hundredths.
    vec4 local = vec4(inPosition.x * 0.5, vWaterHeight, inPosition.y * 0.5, 1.0);
    gl_Position = ProjectionMatrix * (ViewMatrix * (WorldMatrix * local));
    vUv = inPosition.zw / 100.0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void WaveFragment()
{
    float roll = fract(vUv.y * 0.5 - vTime * 0.3);
    vec4 foam = texture(tex0, vec2(vUv.x, roll));
    float shape = texture(tex1, vUv).a;
    float fade = texture(tex2, vec2(vUv.y, 0.5)).a;
    outColor = vec4(foam.rgb, foam.a * shape * fade);
}
#endif
)";
}

std::vector<SGeneratedFile> BuildMapSurfFiles(const std::vector<std::string>& treeTextures)
{
    std::vector<SGeneratedFile> files;
    files.push_back({"gfx/FX/river.fx", Bytes(BuildRiverEffect())});
    files.push_back({"gfx/FX/beach.fx", Bytes(BuildBeachEffect())});
    const std::string folder = "map/terrain/";
    // White foam in rolling bands.
    files.push_back({folder + "shore.tga", Tga(32, 32, [](int x, int y) {
                         // The band is the alpha, from about 1 to 255. A sine step of 0.39 repeats
                         // after some 16 rows, so the 32 rows hold two bands and nearly meet when
                         // the texture repeats.
                         const int band = 128 + static_cast<int>(127.0 * std::sin(y * 0.39));
                         return Argb(band, 235, 240, 245 - Noise(x, y, 12) / 16);
                     })});
    // Strongest at the shore (v = 0), gone at the open water.
    files.push_back({folder + "shore_alpha.tga", Tga(32, 32, [](int, int y) { return Argb(255 - y * 7, 255, 255, 255); })});
    // Alpha starts at 60 and rises by 12 per column until the cap takes effect: 252 at x = 16, 255
    // from x = 17 on.
    files.push_back({folder + "shore_alpha_gradient.tga",
                     Tga(32, 4, [](int x, int) { return Argb(std::min(255, 60 + x * 12), 255, 255, 255); })});
    files.push_back({folder + "shore_alpha_outline.tga",
                     Tga(32, 32, [](int, int y) { return Argb(y < 6 ? 255 : 0, 255, 255, 255); })});
    // Blue water, clear at the ribbon's banks (u = 0 and u = 1).
    files.push_back({folder + "river_body.tga", Tga(32, 32, [](int x, int y) {
                         // Counts texels from the nearer bank, so alpha goes 0, 40, 80 and so on
                         // up to 240, and is full from the seventh texel inwards.
                         const int edge = std::min(x, 31 - x);
                         return Argb(std::min(255, edge * 40), 40, 90 + Noise(x, y, 13) / 16, 170);
                     })});
    files.push_back({folder + "river_movement.tga", Tga(32, 32, [](int x, int y) {
                         // Noise shifts the wave by 0 to 3 rows for each patch of 8 x 4 texels,
                         // which breaks up the straight crests. The grey stays between 28 and 228.
                         const int v = 128 + static_cast<int>(100.0 * std::sin((y + Noise(x / 8, y / 4, 14) / 64) * 0.4));
                         return Argb(255, v, v, v);
                     })});
    // One 128-pixel column per exit type: a mouth widening into the sea and
    // fading out with the distance.
    files.push_back({folder + "river_exit.dds", Dds(128 * SAMPLE_RIVER_EXIT_TYPES, 64, [](int x, int y) {
                         const int type = x / 128;
                         const float u = static_cast<float>(x % 128) / 127.0f;
                         const float v = static_cast<float>(y) / 63.0f;
                         // The mouth covers half the column at v = 0; at v = 1 it covers 0.9 of it
                         // for type 0 and 1.2 for type 3, where the sides run past the column and
                         // are cut off.
                         const float width = 0.5f + v * (0.4f + 0.1f * static_cast<float>(type));
                         // This is 1 on the centre line and 0 at the side of the mouth, and turns
                         // negative outside it.
                         const float inside = 1.0f - std::fabs(u - 0.5f) * 2.0f / width;
                         // Multiplying by 3 before the cap keeps the inner two thirds at full
                         // strength and fades the outer third. The factor 1 - v then brings the
                         // last row to zero.
                         const int alpha = inside <= 0.0f ? 0 : static_cast<int>(std::min(1.0f, inside * 3.0f) * (1.0f - v) * 255.0f);
                         return Argb(alpha, 40, 95, 170);
                     })});
    // The names are relative to "map/", so "terrain/leaf_tree.dds" becomes
    // "map/terrain/leaf_tree.dds". The listed trees get identical atlases, and an empty list adds
    // none.
    for (const std::string& texture : treeTextures)
        files.push_back({"map/" + texture, Dds(128, 128, TreeAtlas(128))});
    return files;
}
