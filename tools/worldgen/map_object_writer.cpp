// The selection markers and chain-of-command lines of the sample world.

#include "worldgen/map_object_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Builds the weather and projection type lists, the effects for projections and chain-of-command
// lines, and the pictures they use. The picture functions each write an 18-byte TGA header and
// then the pixels from the top row down, in the order blue, green, red, alpha. BuildMapObjectFiles
// calls every builder once for each file it needs and pairs the bytes with their paths. The type
// lists repeat the picture paths as plain text, so a path has to be changed in both places.
constexpr int PROJECTION_RING_SIDE = 64;

// A ring in the colour, transparent inside and outside, on an uncompressed
// 32-bit TGA with its origin at the top left.
std::vector<std::uint8_t> ProjectionRingPicture(int r, int g, int b)
{
    // Width and height are written as a low byte and a fixed high byte of 0, so the side must stay
    // below 256. The last two bytes mean 32 bits a pixel, 8 alpha bits and rows starting at the
    // top left.
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, PROJECTION_RING_SIDE, 0, PROJECTION_RING_SIDE, 0, 32, 8 | 0x20};
    for (int y = 0; y < PROJECTION_RING_SIDE; ++y)
        for (int x = 0; x < PROJECTION_RING_SIDE; ++x)
        {
            // Measured from the middle of the pixel to the middle of the picture, so the ring is
            // symmetrical: columns 31 and 32 give -0.5 and 0.5. Dividing by half the side makes
            // the distance 1 at the middle of each edge.
            const float dx = static_cast<float>(x) + 0.5f - PROJECTION_RING_SIDE / 2.0f;
            const float dy = static_cast<float>(y) + 0.5f - PROJECTION_RING_SIDE / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy) / (PROJECTION_RING_SIDE / 2.0f);
            // A notch at the top shows the spin.
            const bool notch = std::fabs(dx) < 3.0f && dy < 0.0f && d > 0.6f && d < 0.9f;
            // The ring has alpha 230, the area inside it a faint 50 and the outside 0. The notch
            // lengthens the ring inwards over six columns: at (32, 10) the distance is about 0.67,
            // which would be faint, but the notch makes it 230.
            const int alpha = (d > 0.72f && d < 0.95f) || notch ? 230 : (d < 0.72f ? 50 : 0);
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                                       static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(alpha)});
        }
    return bytes;
}

// The chain-of-command line: opaque along its middle, fading to both edges,
// with brighter dashes along v.
std::vector<std::uint8_t> HierarchyLinePicture()
{
    constexpr int SIDE = 16;
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, SIDE, 0, SIDE, 0, 32, 8 | 0x20};
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
        {
            // Columns from the nearer side edge, 0 to 7. Alpha climbs by 60 a column, 0, 60, 120,
            // 180, 240, and the limit of 255 makes columns 5 to 10 opaque; without it, 300 would
            // wrap in the cast to a byte.
            const int edge = std::min(x, SIDE - 1 - x);
            const auto alpha = static_cast<std::uint8_t>(std::min(255, edge * 60));
            // The upper half is the bright dash. HierarchyFragment reads this as line.r and scales
            // the link's colour by 0.7 + 0.3 * r, so the dim half still shows about 92 percent of
            // it.
            const std::uint8_t light = y < SIDE / 2 ? 255 : 190;
            bytes.insert(bytes.end(), {light, light, light, alpha});
        }
    return bytes;
}

// A strip of four 32 x 32 frames: a cloud (kind 0), rain (1), snow (2) or
// lightning (3), each frame shifted a little.
std::vector<std::uint8_t> WeatherStripPicture(int kind)
{
    constexpr int FRAME = 32;
    constexpr int FRAMES = 4;
    // The strip is 128 pixels wide, which still fits the single low byte of the width; more or
    // wider frames would need the high byte too.
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, FRAME * FRAMES, 0, FRAME, 0, 32, 8 | 0x20};
    for (int y = 0; y < FRAME; ++y)
        for (int x = 0; x < FRAME * FRAMES; ++x)
        {
            const int frame = x / FRAME;
            const int fx = x % FRAME;
            // Pixels that no branch below touches stay transparent.
            std::uint8_t r = 0, g = 0, b = 0, a = 0;
            if (kind == 0)
            {
                // An ellipse with half-axes of 15 and 9 pixels whose centre moves one pixel to the
                // right with each frame, from 15.5 to 18.5.
                const float dx = (static_cast<float>(fx) - 15.5f - static_cast<float>(frame)) / 15.0f;
                const float dy = (static_cast<float>(y) - 15.5f) / 9.0f;
                if (dx * dx + dy * dy < 1.0f)
                    r = g = b = 225, a = 230;
            }
            else if (kind == 3)
            {
                // A bolt three pixels wide that jumps 3 to the right every other group of four
                // rows: in frame 0 it covers columns 15 to 17 in rows 0 to 3 and 18 to 20 in rows
                // 4 to 7. Each frame moves it one pixel to the left.
                if (std::abs(fx - 16 - (y / 4) % 2 * 3 + frame) < 2)
                    r = g = 255, b = 140, a = 255;
            }
            else if ((fx + frame * 2) % 6 == 0 && (y + fx) % (kind == 1 ? 5 : 9) < 3)
            {
                // Streaks stand in every sixth column, two pixels further left per frame: columns
                // 0, 6, 12 in frame 0 and 4, 10, 16 in frame 1. Three pixels are lit out of every
                // 5 rows for rain and out of every 9 for snow, and adding fx staggers neighbouring
                // streaks. Rain is bluish, snow nearly white.
                r = g = kind == 1 ? 150 : 250;
                b = 255;
                a = 200;
            }
            bytes.insert(bytes.end(), {b, g, r, a});
        }
    return bytes;
}
} // namespace

std::string BuildWeatherTypes()
{
    // Every type starts with the cloud strip and adds its own strips after it, with repeated
    // textureFile keys. The noOfFrames of 4 must equal FRAMES in WeatherStripPicture, which draws
    // all these strips.
    return R"(objectTypes = {
	weatherBillboardType = {
		name = "weather_clouds"
		effect = "weather"
		textureFile = "gfx/weather/clouds.tga"
		noOfFrames = 4
		scale = 2.0
		animation = 1.5
	}
	weatherBillboardType = {
		name = "weather_rain"
		effect = "weather"
		textureFile = "gfx/weather/clouds.tga"
		textureFile = "gfx/weather/rain.tga"
		noOfFrames = 4
		scale = 2.0
	}
	weatherBillboardType = {
		name = "weather_snow"
		effect = "weather"
		textureFile = "gfx/weather/clouds.tga"
		textureFile = "gfx/weather/snow.tga"
		noOfFrames = 4
		scale = 2.0
		simple = yes
	}
	weatherBillboardType = {
		name = "weather_storm"
		effect = "weather"
		textureFile = "gfx/weather/clouds.tga"
		textureFile = "gfx/weather/rain.tga"
		textureFile = "gfx/weather/lightning.tga"
		noOfFrames = 4
		scale = 2.0
	}
}
)";
}

std::string BuildProjectionTypes()
{
    // Each type has a ring picture of its own, and they differ in how they move: the first pulses
    // and spins, the second expands, the third is drawn for a limited duration with a fadeout.
    return R"(objectTypes = {
	projectionType = {
		name = "selection_projection"
		textureFile = "gfx/markers/selection_projection.tga"
		pulsating = yes
		pulseLowest = 0.5
		pulseSpeed = 2.0
		size = 8
		spin = 0.1
	}
	projectionType = {
		name = "legal_selection_projection"
		textureFile = "gfx/markers/legal_selection_projection.tga"
		expanding = 0.3
		size = 7
	}
	projectionType = {
		name = "illegal_selection_projection"
		textureFile = "gfx/markers/illegal_selection_projection.tga"
		additative = yes
		size = 7
		duration = 1.5
		fadeout = 0.5
	}
}
)";
}

std::string BuildProjectionEffect()
{
    // The vertex's y becomes z on the map plane, at a height of 0.06. The same position goes
    // through TextureMatrix, and dividing by w in the fragment gives the place in the picture.
    // Fragments outside 0..1 are discarded, since sampling there would repeat or smear the picture
    // over the rest of the surface. Alpha scales the picture's own transparency.
    return R"(// Projections: tex0 cast straight down onto the province's surface (land,
// positions x and z on the map plane) or a square at sea, through
// TextureMatrix; outside the projected square nothing is drawn.
//@technique projection
//@pass vs=ProjectVertex fs=ProjectFragment
//@sampler tex0 unit=0 filter=linear
uniform mat4 TextureMatrix;
uniform mat4 WorldViewMatrix;
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform float Alpha;
uniform sampler2D tex0;

#ifdef VERTEX_SHADER
in vec4 inPosition;
out vec4 vProjected;
void ProjectVertex()
{
    vec4 position = vec4(inPosition.x, 0.06, inPosition.y, 1.0);
    gl_Position = ProjectionMatrix * (WorldViewMatrix * position);
    vProjected = TextureMatrix * position;
}
#endif

#ifdef FRAGMENT_SHADER
in vec4 vProjected;
void ProjectFragment()
{
    vec2 uv = vProjected.xy / vProjected.w;
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        discard;
    vec4 texel = texture(tex0, uv);
    outColor = vec4(texel.rgb, texel.a * Alpha);
}
#endif
)";
}

std::string BuildHierarchyEffect()
{
    // CameraPosition is subtracted from the map position, so the matrix must expect coordinates
    // relative to the camera. Subtracting Time from v moves the dashes along the link, which needs
    // a line texture that repeats. A full highlight adds 0.1 to each channel, and min caps the
    // sum: 0.95 becomes 1.0, not 1.05. The picture's alpha is multiplied by the link's, which
    // keeps the soft edges.
    return R"(// Chain-of-command lines: map positions (x, y) placed around the camera's
// map position; the line picture runs along each link with Time, tinted by
// the link's colour, and the highlight lifts the linked ones.
//@technique Hierarchy
//@pass vs=HierarchyVertex fs=HierarchyFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0 ZWriteEnable=0 CullMode=NONE
//@sampler LineTexture unit=0 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform vec2 CameraPosition;
uniform float Time;
uniform sampler2D LineTexture;

#ifdef VERTEX_SHADER
in vec4 inPosition;
in vec4 inTexCoord0;
in vec4 inColor0;
out vec2 vUv;
out float vHighlight;
out vec4 vColor;
void HierarchyVertex()
{
    gl_Position = WorldViewProjectionMatrix *
                  vec4(inPosition.x - CameraPosition.x, 0.8, inPosition.y - CameraPosition.y, 1.0);
    vUv = vec2(inTexCoord0.x, inTexCoord0.y - Time);
    vHighlight = inTexCoord0.z;
    vColor = inColor0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
in float vHighlight;
in vec4 vColor;
void HierarchyFragment()
{
    vec4 line = texture(LineTexture, vUv);
    vec3 colour = vColor.rgb * (0.7 + 0.3 * line.r) + vec3(0.1 * vHighlight);
    outColor = vec4(min(colour, vec3(1.0)), line.a * vColor.a);
}
#endif
)";
}

std::vector<SGeneratedFile> BuildMapObjectFiles()
{
    // The texts are kept in variables because each is read through a begin and an end iterator,
    // which must belong to the same string; two calls to a builder would give iterators into two
    // different ones.
    const std::string types = BuildProjectionTypes();
    const std::string effect = BuildProjectionEffect();
    const std::string hierarchy = BuildHierarchyEffect();
    const std::string weather = BuildWeatherTypes();
    // The numbers given to WeatherStripPicture choose the drawing, so each must agree with the
    // file name beside it. The rings differ only in colour: yellow for the selection, green for a
    // legal one and red for an illegal one.
    return {
        {WEATHER_GFX_PATH, std::vector<std::uint8_t>(weather.begin(), weather.end())},
        {"gfx/weather/clouds.tga", WeatherStripPicture(0)},
        {"gfx/weather/rain.tga", WeatherStripPicture(1)},
        {"gfx/weather/snow.tga", WeatherStripPicture(2)},
        {"gfx/weather/lightning.tga", WeatherStripPicture(3)},
        {HIERARCHY_EFFECT_PATH, std::vector<std::uint8_t>(hierarchy.begin(), hierarchy.end())},
        {HIERARCHY_LINE_PATH, HierarchyLinePicture()},
        {PROJECTIONS_GFX_PATH, std::vector<std::uint8_t>(types.begin(), types.end())},
        {PROJECTION_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())},
        {"gfx/markers/selection_projection.tga", ProjectionRingPicture(250, 240, 120)},
        {"gfx/markers/legal_selection_projection.tga", ProjectionRingPicture(90, 220, 90)},
        {"gfx/markers/illegal_selection_projection.tga", ProjectionRingPicture(230, 60, 50)},
    };
}
