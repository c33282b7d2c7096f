// The four effects of the 3-D map in the sample world's looks.

#include "worldgen/map_effect_writer.h"

#include <cstring>

namespace
{
// The land, coast and border programs of the terrain effect. Land vertices
// carry their position relative to the quad centre and the province id in
// two halves; the terrain-offset texture holds, per map pixel of the quad's
// window, the sheet positions of its own terrain and of the terrains to its
// lower left, left and below.
constexpr const char* TERRAIN_EFFECT = R"(// TerrainShader: the land in the terrain look (the sheet by the four terrain
// priorities of each pixel, tinted by the colour map) or in the map mode's
// colours with their stripes; the coast; the province borders.
//@technique TerrainShader_Graphical
//@pass vs=LandVertex fs=LandGraphical
//@technique TerrainShader_General
//@pass vs=LandVertex fs=LandGeneral
//@technique TerrainShader_General_Low
//@pass vs=LandVertex fs=LandGeneral
//@technique TerrainShader_Border
//@pass vs=BorderVertex fs=BorderFragment
//@technique BeachShader_Graphical
//@pass vs=CoastVertex fs=CoastFragment
//@technique BeachShader_General
//@pass vs=CoastVertex fs=CoastFragment
//@technique BeachShader_General_Low
//@pass vs=CoastVertex fs=CoastFragment
//@technique PTIShader
//@pass vs=LandVertex fs=LandGraphical
//@technique TreeShader
//@pass vs=TreeVertex fs=TreeFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA
//@sampler tex0 unit=0 filter=linear
//@sampler tex1 unit=1 filter=point
//@sampler tex2 unit=2 filter=point
//@sampler tex3 unit=3 filter=point
//@sampler tex4 unit=4 filter=linear
//@sampler tex5 unit=5 filter=linear
//@sampler tex6 unit=6 filter=point
//@sampler tex7 unit=7 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform mat4 AbsoluteWorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform vec3 LightDirection = vec3(0.4, -1.0, 0.3);
uniform float ColorMapHeight;
uniform float ColorMapWidth;
uniform float ColorMapTextureHeight;
uniform float ColorMapTextureWidth;
uniform float MapWidth = 1.0;
uniform float MapHeight = 1.0;
uniform float BorderWidth;
uniform float BorderHeight;
uniform float TerrainIndexOffsetX;
uniform float TerrainIndexOffsetY;
uniform float TerrainIndexSizeX;
uniform float TerrainIndexSizeY;
uniform float vAlpha = 1.0;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D tex2;
uniform sampler2D tex3;
uniform sampler2D tex4;
uniform sampler2D tex5;
uniform sampler2D tex6;
uniform sampler2D tex7;

#ifdef VERTEX_SHADER
in vec4 inPosition;
in vec4 inTexCoord0;
in vec4 inColor0;
out vec2 vMap;
out vec2 vId;
out vec4 vColor;
void Place(vec2 local, float lift)
{
    vec4 position = vec4(local.x, lift, local.y, 1.0);
    gl_Position = WorldViewProjectionMatrix * position;
    vMap = (AbsoluteWorldMatrix * position).xz;
}
void LandVertex()
{
    Place(inPosition.xy, 0.0);
    vId = inTexCoord0.xy;
    vColor = vec4(1.0);
}
// A tree card: its corner relative to the quad centre, its atlas cell.
void TreeVertex()
{
    vec4 position = vec4(inPosition.xyz, 1.0);
    gl_Position = ProjectionMatrix * (ViewMatrix * (WorldMatrix * position));
    vMap = (AbsoluteWorldMatrix * position).xz;
    vId = inTexCoord0.xy;
    vColor = vec4(1.0);
}
void CoastVertex()
{
    Place(inPosition.xy, 0.02);
    vId = vec2(0.0);
    vColor = inColor0;
}
// The stored border position is moved 1000 back or forward by its corner.
float Unfold(float value, out float corner)
{
    corner = value > 500.0 ? 1.0 : (value < -500.0 ? 0.0 : 0.5);
    return value > 500.0 ? value - 1000.0 : (value < -500.0 ? value + 1000.0 : value);
}
void BorderVertex()
{
    float u;
    float v;
    vec2 local = vec2(Unfold(inPosition.x, u), Unfold(inPosition.y, v));
    Place(local + vec2(0.5), 0.04);
    vId = vec2(u, v);
    vColor = inColor0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vMap;
in vec2 vId;
in vec4 vColor;
vec3 SheetColour(float step)
{
    return texture(tex6, vec2((step * 255.0 + 0.5) / 256.0, fract(vMap.y / 16.0))).rgb;
}
vec3 TerrainColour()
{
    ivec2 size = textureSize(tex1, 0);
    ivec2 at = ivec2(floor(vMap)) - ivec2(int(TerrainIndexOffsetX), int(TerrainIndexOffsetY));
    at = clamp(at, ivec2(0), max(size - 1, ivec2(0)));
    vec4 steps = texelFetch(tex1, at, 0);
    vec2 f = fract(vMap);
    // Own terrain in r; lower left, left and below in g, b and a.
    float weights[4] = float[4](1.0, 0.35 * (1.0 - f.x) * f.y, 0.35 * (1.0 - f.x), 0.35 * f.y);
    float values[4] = float[4](steps.r, steps.g, steps.b, steps.a);
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        if (values[k] > 0.999)
            continue;
        sum += SheetColour(values[k]) * weights[k];
        total += weights[k];
    }
    return total > 0.0 ? sum / total : SheetColour(steps.r);
}
vec2 MapUv()
{
    return vMap / vec2(MapWidth, MapHeight);
}
float Shade()
{
    return 0.75 + 0.25 * clamp(-normalize(LightDirection).y, 0.0, 1.0);
}
void LandGraphical()
{
    vec3 tint = texture(tex4, MapUv()).rgb * 2.0;
    vec3 colour = TerrainColour() * mix(vec3(1.0), tint, 0.5);
    outColor = vec4(colour * Shade(), 1.0);
}
void LandGeneral()
{
    ivec2 id = ivec2(vId + 0.5);
    vec3 primary = texelFetch(tex2, id, 0).rgb;
    vec3 secondary = texelFetch(tex3, id, 0).rgb;
    float stripe = texture(tex7, vMap / 16.0).r;
    vec3 colour = mix(primary, secondary, step(0.5, stripe) * step(0.001, dot(secondary, vec3(1.0))));
    float detail = texture(tex5, vMap / 32.0).r;
    outColor = vec4(colour * (0.85 + 0.15 * detail), 1.0);
}
void TreeFragment()
{
    vec4 tree = texture(tex0, vId);
    if (tree.a < 0.3)
        discard;
    outColor = vec4(tree.rgb * Shade(), tree.a * vAlpha);
}
void CoastFragment()
{
    vec3 sand = texture(tex0, vMap / 32.0).rgb;
    outColor = vec4(sand * 0.25, vColor.a * 0.5);
}
void BorderFragment()
{
    float line = texture(tex2, vec2(0.5, vId.y)).a;
    // The border code's region bit, times eight, in blue.
    float region = vColor.b >= 0.5 ? 1.0 : 0.6;
    outColor = vec4(vec3(0.08, 0.06, 0.05), line * region);
}
#endif
)";

// SheetVertex takes the map position from inPosition.xy and the texture position from zw. It
// subtracts the camera's x and z itself, so ViewProjectionMatrix must not shift by them again: map
// x 1010 under a camera at 1000 is drawn at 10. vMap keeps the unshifted position, which holds
// stripes and ripples still on the map while the camera moves. SeaColour clamps its lookup to
// MinMaxUV, lowest corner in xy and highest in zw. The ripple scales the colour by 0.9 to 1.1, and
// a red of 0.5 leaves it unchanged. Stripe values from 0.5 up take color1, lower ones color0,
// mixed half and half with the sea.
constexpr const char* WATER_EFFECT = R"(// WaterShader: the sea over the whole map and once to each side, its colour
// from the water colour map, rippled by the sea normal moving with Time, with
// the map mode's colours in stripes in the Color techniques. It lies a unit
// below the land, which hides it. The water object draws tex0 bumped by tex1.
// The overlay and the fog of war take no part in this look.
//@technique WaterObject
//@pass vs=ObjectVertex fs=WaterObjectFragment
//@technique WaterFar
//@pass vs=SheetVertex fs=WaterPlain
//@technique WaterFarColor
//@pass vs=SheetVertex fs=WaterStriped
//@technique WaterSimple
//@pass vs=SheetVertex fs=WaterPlain
//@technique WaterSimpleColor
//@pass vs=SheetVertex fs=WaterStriped
//@technique WaterNear
//@pass vs=SheetVertex fs=WaterRippled
//@technique WaterNearColor
//@pass vs=SheetVertex fs=WaterStriped
//@sampler tex0 unit=0 filter=linear
//@sampler tex1 unit=1 filter=linear
//@sampler ColorTex unit=2 filter=linear
//@sampler NormalTex unit=3 filter=linear
//@sampler color0 unit=4 filter=point
//@sampler color1 unit=5 filter=point
//@sampler stripes unit=6 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 ViewProjectionMatrix;
uniform vec4 CameraPosition;
uniform vec4 MinMaxUV = vec4(0.0, 0.0, 1.0, 1.0);
uniform float Time;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform sampler2D ColorTex;
uniform sampler2D NormalTex;
uniform sampler2D color0;
uniform sampler2D color1;
uniform sampler2D stripes;

#ifdef VERTEX_SHADER
in vec4 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
out vec2 vMap;
void SheetVertex()
{
    vec4 position = vec4(inPosition.x - CameraPosition.x, -1.0, inPosition.y - CameraPosition.z, 1.0);
    gl_Position = ViewProjectionMatrix * position;
    vUv = inPosition.zw;
    vMap = inPosition.xy;
}
void ObjectVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition.xyz, 1.0);
    vUv = inTexCoord0;
    vMap = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
in vec2 vMap;
vec3 SeaColour()
{
    return texture(ColorTex, clamp(vUv, MinMaxUV.xy, MinMaxUV.zw)).rgb;
}
void WaterPlain()
{
    outColor = vec4(SeaColour(), 1.0);
}
void WaterRippled()
{
    vec3 normal = texture(NormalTex, vMap / 24.0 + vec2(Time * 0.01, 0.0)).rgb;
    outColor = vec4(SeaColour() * (0.9 + 0.2 * normal.r), 1.0);
}
void WaterStriped()
{
    vec3 first = texture(color0, vUv).rgb;
    vec3 second = texture(color1, vUv).rgb;
    float stripe = texture(stripes, vMap / 16.0).r;
    outColor = vec4(mix(SeaColour(), mix(first, second, step(0.5, stripe)), 0.5), 1.0);
}
void WaterObjectFragment()
{
    vec4 picture = texture(tex0, vUv);
    outColor = vec4(picture.rgb * (0.8 + 0.2 * texture(tex1, vUv).b), picture.a);
}
#endif
)";

// The sheet lies at height 0.5, over the land at 0 and the border strips at 0.05; lowering it
// beneath those would let them show through the dark. As in the water effect, the camera's x and z
// are taken off in the shader, so the matrix must leave them out. The red of FOWTex says how far a
// place is known: 1 gives alpha 0, 0.25 gives 0.75, and linear filtering softens the edge between.
// The pass sets no blending, so this alpha counts only where blending is already on. The grain
// repeats 64 times over the texture range and lifts the colour by at most 0.05.
constexpr const char* TERRA_INCOGNITA_EFFECT = R"(// TerraIncognitaShader: the unexplored world dark, over the map and once to
// each side, a little above everything else.
//@technique TerraIncognitaFar
//@pass vs=SheetVertex fs=Unexplored
//@technique TerraIncognitaNear
//@pass vs=SheetVertex fs=Unexplored
//@sampler FOWTex unit=0 filter=linear
//@sampler OverlayTex unit=1 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform mat4 ViewProjectionMatrix;
uniform vec4 CameraPosition;
uniform float Time;
uniform sampler2D FOWTex;
uniform sampler2D OverlayTex;

#ifdef VERTEX_SHADER
in vec4 inPosition;
out vec2 vUv;
void SheetVertex()
{
    vec4 position = vec4(inPosition.x - CameraPosition.x, 0.5, inPosition.y - CameraPosition.z, 1.0);
    gl_Position = ViewProjectionMatrix * position;
    vUv = inPosition.zw;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void Unexplored()
{
    float known = texture(FOWTex, vUv).r;
    float grain = texture(OverlayTex, vUv * 64.0).a;
    outColor = vec4(vec3(0.05, 0.05, 0.07) + grain * 0.05, 1.0 - known);
}
#endif
)";

// The strips lie at height 0.05, just over the province borders of the terrain effect at 0.04, so
// the two do not share a plane. Unlike the water sheet, their positions go through
// WorldViewProjectionMatrix with no camera offset. The last two texture coordinates act as
// switches: above 0, the first turns on the straight line and the second the diagonal one. The
// straight line is read at a fixed u of 0.5, so it varies only with v, while the diagonal uses
// both. The stronger of the two counts, not their sum: 0.8 and 0.5 give an alpha of 0.8 * 0.6 =
// 0.48. The digits in tex1 and tex3 are not their units, which are 0 and 1.
constexpr const char* BORDERS_EFFECT = R"(// Borders: the water-border strips, a dark blue line where sea provinces
// meet, the diagonal texture along diagonal coasts.
//@technique WaterBorderShader
//@pass vs=StripVertex fs=StripFragment
//@sampler tex1 unit=0 filter=linear
//@sampler tex3 unit=1 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex1;
uniform sampler2D tex3;

#ifdef VERTEX_SHADER
in vec4 inPosition;
in vec4 inTexCoord0;
out vec2 vUv;
out vec2 vCodes;
void StripVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition.x, 0.05, inPosition.y, 1.0);
    vUv = inTexCoord0.xy;
    vCodes = inTexCoord0.zw;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
in vec2 vCodes;
void StripFragment()
{
    float straight = vCodes.x > 0.0 ? texture(tex1, vec2(0.5, vUv.y)).a : 0.0;
    float diagonal = vCodes.y > 0.0 ? texture(tex3, vUv).a : 0.0;
    outColor = vec4(0.1, 0.15, 0.35, max(straight, diagonal) * 0.6);
}
#endif
)";

// Ties an effect's path to its text. Both members point at string literals, which live as long as
// the program, so nothing here is owned or freed and the table can be constexpr.
struct SEffectSource
{
    // The full path with its leading slash and folder. It is compared character by character, so
    // upper and lower case matter.
    const char* m_File;
    // The whole effect as one text for both shader stages. VERTEX_SHADER and FRAGMENT_SHADER
    // select the half to compile, and the "//@" lines name the entry points of each pass. The raw
    // literal ends at the first closing parenthesis followed by a double quote, so a shader text
    // must not contain that pair.
    const char* m_Source;
};

// The one list the lookup reads: an effect constant that has no entry here cannot be fetched. The
// array takes its size from the entries, so a new effect needs only its own line, below the
// definition of its text. Paths must differ, since of two equal ones the later would never be
// reached.
constexpr SEffectSource EFFECT_SOURCES[] = {
    {"/FX/terrain_2_0.fx", TERRAIN_EFFECT},
    {"/FX/water.fx", WATER_EFFECT},
    {"/FX/terraincognita.fx", TERRA_INCOGNITA_EFFECT},
    {"/FX/borders_2_0.fx", BORDERS_EFFECT},
};
} // namespace

// Walks the table from the top and returns a fresh string copied from the matching literal, which
// the caller may change without touching the table. The path must be given whole: "/FX/water.fx"
// finds the water effect, while "water.fx" or "FX/water.fx" finds nothing.
std::string BuildMapEffectSource(const std::string& file)
{
    // The left side is a std::string, so "==" compares the characters; between two plain char
    // pointers it would compare addresses. Four entries need no faster search.
    for (const SEffectSource& source : EFFECT_SOURCES)
        if (file == source.m_File)
            return source.m_Source;
    // An unknown path gives an empty string and no exception. As none of the listed texts is
    // empty, a caller can take an empty result to mean that the path is not in the table.
    return {};
}
