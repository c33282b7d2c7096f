// The picture, chart, bar, water, particle and map text types of the sample world.

#include "worldgen/picture_type_writer.h"

#include "worldgen/tga_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace
{

// Generates picture types, shader texts and the small pictures they use, all from code. The
// BuildTga32 callbacks compute one colour per texel and pack it through PictureArgb; the type
// definitions and shaders are fixed raw strings. BuildPictureTypeFiles gathers everything into a
// list of paths and bytes. The parts are tied together by paths and measures repeated in the
// strings, such as picture sizes, border widths and frame counts, so a change to a picture often
// needs the same change in BuildPictureTypes.
std::uint32_t PictureArgb(int a, int r, int g, int b)
{
    // Callers may pass sums outside 0 to 255. The brightest gem texel has a green of 278, which
    // becomes 255; unclamped it would spill into the red bits.
    const auto clamp = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    // Alpha takes the top byte, then red, green and blue.
    return clamp(a) << 24 | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// A 48 x 48 panel: a border of 16 texels (bevelled, darker at its outer
// rim) around a 16 x 16 middle of the alpha given (0: a frame around what
// lies behind).
std::vector<std::uint8_t> CorneredPicture(int r, int g, int b, int middleR, int middleG, int middleB, int middleAlpha)
{
    return BuildTga32(48, 48, [=](int x, int y) {
        // Distance to the nearest side, from 0 at the rim to 23 in the middle. Values of 16 and
        // more are exactly the texels 16 to 31 both ways, the 16 x 16 middle.
        const int edge = std::min(std::min(x, 47 - x), std::min(y, 47 - y));
        if (edge >= 16)
            return PictureArgb(middleAlpha, middleR + ((x + y) % 4 == 0 ? 12 : 0), middleG, middleB + ((x + y) % 4 == 0 ? 12 : 0));
        // The outermost two texels take a third of the colour: 150 becomes 50.
        if (edge < 2)
            return PictureArgb(255, r / 3, g / 3, b / 3);
        // The bevel falls and rises again: 24 at edge 2, 9 at edge 7, 0 at edge 8 and 21 at edge
        // 15.
        const int light = edge < 8 ? 30 - edge * 3 : (edge - 8) * 3;
        return PictureArgb(255, r + light, g + light, b + light);
    });
}

// Four 16 x 16 frames of a pulsing gem.
std::vector<std::uint8_t> ResizeablePicture()
{
    return BuildTga32(64, 16, [](int x, int y) {
        const int frame = x / 16;
        // The centre of a 16 texel frame lies between texels 7 and 8, hence 7.5. The remainder
        // restarts the count in each frame, so all four gems have the same shape.
        const float dx = static_cast<float>(x % 16) - 7.5f;
        const float dy = static_cast<float>(y) - 7.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Later frames glow more: the factor climbs from 12 to 30, so a texel next to the centre
        // (d about 0.71) goes from 87 to 218. From a distance of 8 on, the glow is 0 and only the
        // opaque ground colour is left.
        const int glow = static_cast<int>(std::max(0.0f, 8.0f - d) * (12 + 6 * frame));
        return PictureArgb(255, 30 + glow / 2, 60 + glow, 50 + glow / 3);
    });
}

std::vector<std::uint8_t> StripePicture()
{
    return BuildTga32(64, 16, [](int x, int y) {
        // Diagonal bands 8 texels wide, repeating every 16. As the width of 64 is a multiple of
        // 16, the right edge runs on into the left one when the band scrolls.
        const bool light = ((x + y) / 8) % 2 == 0;
        return light ? PictureArgb(255, 230, 190, 60) : PictureArgb(255, 60, 50, 40);
    });
}

// A round spot fading to transparent at its rim.
std::vector<std::uint8_t> SpotPicture(int r, int g, int b)
{
    return BuildTga32(16, 16, [=](int x, int y) {
        const float dx = static_cast<float>(x) - 7.5f;
        const float dy = static_cast<float>(y) - 7.5f;
        // Only alpha fades; the colour stays the same up to the corners. Next to the centre alpha
        // is 232, and at 8 texels or more it is 0; without the max the corners would turn
        // negative.
        const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f);
        return PictureArgb(static_cast<int>(255.0f * fade), r, g, b);
    });
}

std::vector<std::uint8_t> WaterPicture()
{
    return BuildTga32(64, 64, [](int x, int y) {
        // Slanted waves, since y counts double. The swing of at most 20 keeps green within 40 to
        // 80 and blue within 120 to 160.
        const int wave = static_cast<int>(20.0 * std::sin((x + 2 * y) * 0.3));
        return PictureArgb(255, 20, 60 + wave, 140 + wave);
    });
}

std::vector<std::uint8_t> BumpPicture()
{
    return BuildTga32(64, 64, [](int x, int y) {
        // The height goes into the blue channel and stays within 27 to 227, so it is never cut
        // off; red and green hold a constant 128.
        const int height = static_cast<int>(127.0 + 100.0 * std::sin(x * 0.4) * std::cos(y * 0.3));
        return PictureArgb(255, 128, 128, height);
    });
}

void AddPictureText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace

// The measures here repeat those of the pictures: the borderSize of 16 is the border
// CorneredPicture draws, noOfFrames = 4 matches the four gems of ResizeablePicture, and the
// progress bar's 100 x 30 is the size of its two textures. The gem picture serves two types, so
// changing its frames affects both.
std::string BuildPictureTypes()
{
    return R"(spriteTypes = {
	corneredTileSpriteType = {
		name = "GFX_panel_cornered"
		textureFile = "gfx/interface/panel_cornered.tga"
		size = { x = 320 y = 200 }
		borderSize = { x = 16 y = 16 }
		tilingCenter = yes
	}
	corneredTileSpriteType = {
		name = "GFX_button_cornered"
		textureFile = "gfx/interface/button_cornered.tga"
		size = { x = 128 y = 48 }
		borderSize = { x = 16 y = 16 }
		effectFile = "gfx/FX/buttonstate.fx"
	}
	resizeableSpriteType = {
		name = "GFX_resizeable_box"
		textureFile = "gfx/interface/resizeable_gems.tga"
		noOfFrames = 4
		defaultAnimationTime = 0.5
		size = { x = 120 y = 40 }
	}
	scrollingSprite = {
		name = "GFX_scrolling_band"
		textureFile1 = "gfx/interface/scrolling_band.tga"
		size = { x = 160 y = 16 }
		effectFile = "gfx/FX/scrolling.fx"
		horizontal = yes
		step = 16
	}
	spriteType = {
		name = "GFX_animated_gems"
		textureFile = "gfx/interface/resizeable_gems.tga"
		noOfFrames = 4
	}
	PieChartType = {
		name = "GFX_pie_chart"
		size = 64
	}
	BarChartType = {
		name = "GFX_bar_chart"
		size = { x = 200 y = 80 }
		effectFile = "gfx/FX/barchart.fx"
	}
	progressbartype = {
		name = "GFX_progress_bar"
		textureFile1 = "gfx/interface/progress_done.tga"
		textureFile2 = "gfx/interface/progress_rest.tga"
		size = { x = 100 y = 30 }
		color = { 60 200 80 }
		colortwo = { 120 60 50 }
		effectFile = "gfx/FX/progressbar.fx"
		horizontal = yes
	}
}
objectTypes = {
	primitiveType = {
		name = "water_surface"
		textureFile = "gfx/water_surface.tga"
		size = { 1024 512 }
		position = { 0 0 0.5 }
	}
	progressbar3dType = {
		name = "progress_bar_3d"
		size = { x = 100 y = 16 }
		color = { 40 200 60 }
		colortwo = { 90 20 20 }
		effectFile = "gfx/FX/progressbar3d.fx"
		borderSize = 3
		vertical = yes
	}
	flareType = {
		name = "flare_sparks"
		textureFile = { "gfx/particles/spark.tga" "gfx/particles/glow.tga" }
	}
	gunSmoke = {
		name = "gun_smoke"
		nr = 5
		mode = 5
		interval = 2.0
		textureFile = { "gfx/particles/smoke.tga" }
	}
	particleType = {
		name = "particle_fountain"
		textureFile = "gfx/particles/spark.tga"
	}
	mapTextType = {
		name = "map_text"
	}
	animatedmaptext = {
		name = "animated_map_text"
		position = { 0 1 0 }
		scale = 1.5
		speed = 0.02
		textblock = {
			text = "Korvane"
			font = "vic_18"
			color = { 255 230 160 }
		}
	}
}
)";
}

// The index from the texture coordinate is rounded by adding 0.5 and held within 0 to 19, the
// bounds of the array of 20. Heights count upwards while the screen's y counts downwards: in a
// chart 80 tall, a bar of 0.25 has its top at 80 * (1 - 0.25) = 60 below the chart's upper edge.
std::string BuildBarChartEffect()
{
    // The lines starting with //@ are comments to GLSL but name the technique, its functions and
    // its render states, so a renamed function must be renamed there too. Both stages share one
    // text; the defines pick the stage.
    return R"(// Bar charts: bar i of the shared bars takes the colour and height of
// vColorBarheight[i]; vScreenPosWidthHeight places the chart in pixels and
// InverseView takes pixels to clip space.
//@technique barchart
//@pass vs=BarVertex fs=BarFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
uniform mat4 InverseView;
uniform vec4 vColorBarheight[20];
uniform vec4 vScreenPosWidthHeight;

#ifdef VERTEX_SHADER
in vec2 inPosition;
in vec2 inTexCoord0;
out vec4 vColour;
void BarVertex()
{
    vec4 bar = vColorBarheight[clamp(int(inTexCoord0.x + 0.5), 0, 19)];
    float x = vScreenPosWidthHeight.x + inPosition.x * vScreenPosWidthHeight.z;
    float y = vScreenPosWidthHeight.y + vScreenPosWidthHeight.w * (1.0 - inPosition.y * bar.w);
    gl_Position = InverseView * vec4(x, y, 0.0, 1.0);
    vColour = vec4(bar.rgb, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec4 vColour;
void BarFragment()
{
    outColor = vColour;
}
#endif
)";
}

// Uses no textures: each fragment compares its u with CurrentState. At 0.25 the first quarter
// takes vFirstColor, the boundary itself included.
std::string BuildProgressBarEffect()
{
    return R"(// 3-D progress bars: vFirstColor up to CurrentState across the bar, vSecondColor after it.
//@technique tec0
//@pass vs=ProgressVertex fs=ProgressFragment ZEnable=0
uniform mat4 WorldViewProjectionMatrix;
uniform float CurrentState;
uniform vec4 vFirstColor;
uniform vec4 vSecondColor;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void ProgressVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vUv = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void ProgressFragment()
{
    outColor = vUv.x <= CurrentState ? vFirstColor : vSecondColor;
}
#endif
)";
}

// Both textures are read at the same vUv, so the bar uncovers the done picture and does not
// squeeze it: at 0.4 the first 40 of the 100 texel columns come from tex0 and the other 60 from
// tex1.
std::string BuildInterfaceProgressBarEffect()
{
    return R"(// Interface progress bars: the done part up to CurrentState along u in
// vFirstColor, the rest in vSecondColor; "ColorProgress" tints the two
// textures with them, "tec0" draws the plain colours.
//@technique tec0
//@pass vs=BarVertex fs=BarPlain AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@technique ColorProgress
//@pass vs=BarVertex fs=BarTextured AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@sampler tex0 unit=0 filter=point
//@sampler tex1 unit=1 filter=point
uniform mat4 WorldViewProjectionMatrix;
uniform float CurrentState;
uniform vec4 vFirstColor;
uniform vec4 vSecondColor;
uniform sampler2D tex0;
uniform sampler2D tex1;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void BarVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vUv = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void BarPlain()
{
    outColor = vUv.x <= CurrentState ? vFirstColor : vSecondColor;
}
void BarTextured()
{
    outColor = vUv.x <= CurrentState ? texture(tex0, vUv) * vFirstColor : texture(tex1, vUv) * vSecondColor;
}
#endif
)";
}

// Adding CurrentState to u slides the picture towards smaller u. With the 64 texel stripes a shift
// of 0.25 is 16 texels, one full repeat, and looks the same as no shift.
std::string BuildScrollingEffect()
{
    return R"(// Scrolling sprites: "ScrollTech" moves the texture of tex0 by CurrentState
// along u; "tec0" (no texture) draws a plain band.
//@technique tec0
//@pass vs=ScrollVertex fs=ScrollPlain AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@technique ScrollTech
//@pass vs=ScrollVertex fs=ScrollTexture AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@sampler tex0 unit=0 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform float CurrentState;
uniform sampler2D tex0;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void ScrollVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vUv = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void ScrollPlain()
{
    outColor = vec4(0.6, 0.6, 0.6, 1.0);
}
void ScrollTexture()
{
    outColor = texture(tex0, vUv + vec2(CurrentState, 0.0));
}
#endif
)";
}

// The paths written out here must equal those named in BuildPictureTypes; the other paths come
// from shared constants. Five texts come first, then eleven pictures.
std::vector<SGeneratedFile> BuildPictureTypeFiles()
{
    std::vector<SGeneratedFile> files;
    AddPictureText(files, PICTURES_GFX_PATH, BuildPictureTypes());
    AddPictureText(files, BAR_CHART_EFFECT_PATH, BuildBarChartEffect());
    AddPictureText(files, PROGRESS_BAR_EFFECT_PATH, BuildProgressBarEffect());
    AddPictureText(files, SCROLLING_EFFECT_PATH, BuildScrollingEffect());
    AddPictureText(files, INTERFACE_PROGRESS_BAR_EFFECT_PATH, BuildInterfaceProgressBarEffect());
    // Kept light, with channels between 200 and 240, because ColorProgress multiplies it by the
    // bar's colour; a dark texture would swallow the tint.
    files.push_back({"gfx/interface/progress_done.tga", BuildTga32(100, 30, [](int x, int y) {
                         return PictureArgb(255, 200 + (y % 6) * 8, 230, 200 + (x % 10) * 4);
                     })});
    // Darker than the done part, with 140 in red and blue, so the two stay apart even under
    // similar tints.
    files.push_back({"gfx/interface/progress_rest.tga", BuildTga32(100, 30, [](int x, int y) {
                         return PictureArgb(255, 140, 140 + ((x + y) % 8) * 6, 140);
                     })});
    // The middle alpha of 0 makes this a mere frame.
    files.push_back({"gfx/interface/panel_cornered.tga", CorneredPicture(150, 120, 60, 0, 0, 0, 0)});
    // The middle alpha of 235 lets a little of the background through.
    files.push_back({"gfx/interface/button_cornered.tga", CorneredPicture(110, 110, 120, 50, 50, 70, 235)});
    files.push_back({"gfx/interface/resizeable_gems.tga", ResizeablePicture()});
    files.push_back({"gfx/interface/scrolling_band.tga", StripePicture()});
    // The three particle pictures share one shape and differ only in colour.
    files.push_back({"gfx/particles/spark.tga", SpotPicture(255, 220, 120)});
    files.push_back({"gfx/particles/glow.tga", SpotPicture(255, 140, 60)});
    files.push_back({"gfx/particles/smoke.tga", SpotPicture(150, 150, 150)});
    files.push_back({"gfx/water_surface.tga", WaterPicture()});
    files.push_back({OCEAN_BUMP_PATH, BumpPicture()});
    return files;
}
