// The line chart, animated sprite and panel types of the chart windows.

#include "worldgen/window_chart_writer.h"

#include "worldgen/tga_picture.h"

#include <cstdint>
#include <functional>

namespace
{

// Four 8 x 8 frames of a dot that grows and brightens.
std::vector<std::uint8_t> PulsePicture()
{
    // The picture is 32 x 8 pixels and holds the four frames side by side, so x / 8 gives the
    // frame and x % 8 the column within it. The frame count and size stand again as text in
    // BuildWindowChartTypes (noOfFrames 4, 8 x 8) and have to change with it.
    return BuildTga32(32, 8, [](int x, int y) {
        const int frame = x / 8;
        // Distances are doubled because the centre of an even frame lies between pixels 3 and 4:
        // columns 0 to 7 give -7, -5 ... 5, 7. The radius is in the same half pixels, 3, 5, 7 and
        // 9. Frame 0 (9 when squared) lights just the four middle pixels, as 1 + 1 fits and 9 + 1
        // does not; frame 3 (81) leaves out only the corners, 49 + 49 = 98.
        const int dx = 2 * (x % 8) - 7;
        const int dy = 2 * y - 7;
        const int radius = 3 + 2 * frame;
        const bool inside = dx * dx + dy * dy <= radius * radius;
        // Runs 150, 180, 210, 240 and so stays below 256; a larger value would spill into the
        // neighbouring channel when shifted.
        const auto light = static_cast<std::uint32_t>(150 + 30 * frame);
        return inside ? 0xFF000000u | light << 16 | light << 8 | 60u : 0x00000000u;
    });
}

// A board with a darker rim.
std::vector<std::uint8_t> PanelPicture()
{
    return BuildTga32(32, 32, [](int x, int y) {
        const bool rim = x < 2 || y < 2 || x > 29 || y > 29;
        // Diagonal stripes: each colour byte drops by 0 to 5 steps of 2, at most 0x0A. The
        // smallest byte, 0x8C, ends at 0x82, so the subtraction never borrows from the byte above
        // it.
        return rim ? 0xFF403020u : 0xFFC8B48Cu - static_cast<std::uint32_t>(((x + y) % 6) * 0x020202);
    });
}

void AddChartText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace

std::string BuildWindowChartTypes()
{
    // The names, pictures and the 240 x 120 size are typed out here and not taken from the
    // header's constants, so both places have to be changed together.
    return R"(spriteTypes = {
	LineChartType = {
		name = "GFX_line_chart"
		size = { x = 240 y = 120 }
		effectFile = "gfx/FX/linechart.fx"
		linewidth = 2
		allwaystransparent = yes
		outline = no
	}
	resizeableSpriteType = {
		name = "GFX_chart_pulse"
		textureFile = "gfx/interface/chart_pulse.tga"
		noOfFrames = 4
		defaultAnimationTime = 0.25
		size = { x = 8 y = 8 }
	}
}
objectTypes = {
	panelType = {
		name = "chart_panel"
		textureFile = "gfx/interface/chart_panel.tga"
	}
}
)";
}

std::string BuildLineChartEffect()
{
    // The array holds 41 points, which is why both indices are clamped to 0 to 40. A point's w is
    // its height as a share of the chart, measured from the bottom: with the top at 10 and a
    // height of 120, w = 0.25 lands at 10 + 120 * 0.75 = 100. Where both points coincide, the
    // direction falls back to the horizontal, so nothing is divided by zero.
    return R"(// Line charts: every vertex of the shared corners names a point (x), the
// segment's start or end (y: 1 or -1, the other point lies that way), a side
// (z) and a corner flag (w). Points are spread over the chart by
// vHalfLineWidthScale.y and stand at their height of vScreenPosWidthHeight.w.
// A corner lies vHalfLineWidthScale.x to side z of the way towards the other
// point, so that the start's and the end's sides are opposite and the two
// triangles tile the segment; flagged corners reach as far past their point,
// so that neighbouring segments overlap at the joints. InverseView takes
// pixels to clip space.
//@technique linechart
//@pass vs=LineVertex fs=LineFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0 CullMode=NONE
uniform mat4 InverseView;
uniform vec4 vColorHeight[41];
uniform vec4 vScreenPosWidthHeight;
uniform vec4 vHalfLineWidthScale;
uniform float bIsOutline;

#ifdef VERTEX_SHADER
in vec4 inPosition;
out vec4 vColour;

vec2 PointPixel(int index)
{
    return vec2(vScreenPosWidthHeight.x + float(index) * vHalfLineWidthScale.y,
                vScreenPosWidthHeight.y + vScreenPosWidthHeight.w * (1.0 - vColorHeight[index].w));
}

void LineVertex()
{
    int index = clamp(int(inPosition.x + 0.5), 0, 40);
    int other = clamp(index + int(inPosition.y), 0, 40);
    vec2 here = PointPixel(index);
    vec2 towards = PointPixel(other) - here;
    float span = length(towards);
    vec2 direction = span > 0.0001 ? towards / span : vec2(inPosition.y, 0.0);
    vec2 normal = vec2(-direction.y, direction.x);
    float halfWidth = vHalfLineWidthScale.x + (bIsOutline > 0.5 ? 1.0 : 0.0);
    vec2 pixel = here + normal * inPosition.z * halfWidth - direction * inPosition.w * halfWidth;
    gl_Position = InverseView * vec4(pixel, 0.0, 1.0);
    vColour = vec4(bIsOutline > 0.5 ? vec3(0.0) : vColorHeight[index].rgb, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec4 vColour;
void LineFragment()
{
    outColor = vColour;
}
#endif
)";
}

std::vector<SGeneratedFile> BuildWindowChartFiles()
{
    std::vector<SGeneratedFile> files;
    AddChartText(files, WINDOW_CHARTS_GFX_PATH, BuildWindowChartTypes());
    AddChartText(files, LINE_CHART_EFFECT_PATH, BuildLineChartEffect());
    // The colour ignores the position: every pixel is opaque white.
    files.push_back({WHITE_TEXTURE_PATH, BuildTga32(8, 8, [](int, int) { return 0xFFFFFFFFu; })});
    files.push_back({CHART_PULSE_TEXTURE_PATH, PulsePicture()});
    files.push_back({CHART_PANEL_TEXTURE_PATH, PanelPicture()});
    return files;
}
