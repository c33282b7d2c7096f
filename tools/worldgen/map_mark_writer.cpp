// The sample world's fronts and map flags.

#include "worldgen/map_mark_writer.h"

#include "worldgen/tga_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace
{
// Builds the flag type list, two shader effects and four small pictures, and gathers them as paths
// with bytes in BuildMapMarkFiles. Each picture is a function of the pixel position handed to
// BuildTga32, which returns a colour packed here with alpha in the top byte. Channels are clamped
// to 0..255 first, so a value out of range cannot spill into its neighbour. The type list names
// its pictures by literal paths, which must stay equal to the paths in BuildMapMarkFiles.
std::uint32_t MarkArgb(int a, int r, int g, int b)
{
    const auto clamp = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return clamp(a) << 24 | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// A red chevron pointing along u on a transparent ground.
std::vector<std::uint8_t> FrontArrowPicture()
{
    return BuildTga32(32, 32, [](int x, int y) {
        // Twice the distance from the centre line, which lies between rows 15 and 16, so whole
        // numbers suffice. The tip moves back one pixel per row away from the centre: at y = 15
        // the body covers x = 17 to 26, at y = 2 it covers 4 to 13. Rows 0, 1, 30 and 31 stay
        // empty.
        const int across = std::abs(2 * y - 31);
        const int tip = 26 - across / 2;
        const bool body = x <= tip && x >= tip - 9;
        if (!body || across > 27)
            return MarkArgb(0, 0, 0, 0);
        return MarkArgb(230, 200, 30, 25);
    });
}

// A rounded rectangle: opaque inside.
std::vector<std::uint8_t> FlagMaskPicture()
{
    return BuildTga32(32, 24, [](int x, int y) {
        // Distances are doubled to keep the centre whole. Only the part beyond the inner rectangle
        // counts, and 64 is the square of a doubled corner radius of 8, that is 4 pixels. At (0,
        // 12) this is 8 and 0, so opaque; at (0, 0) it is 8 and 8, a sum of 128, so transparent.
        const int dx = std::max(0, std::abs(2 * x - 31) - 23);
        const int dy = std::max(0, std::abs(2 * y - 23) - 15);
        return dx * dx + dy * dy <= 64 ? MarkArgb(255, 255, 255, 255) : MarkArgb(0, 0, 0, 0);
    });
}

// Frames side by side: a rim in a colour of its own per frame.
std::vector<std::uint8_t> FlagFramePicture(int frames)
{
    static constexpr int COLOURS[4][3] = {{240, 210, 80}, {200, 200, 210}, {180, 110, 50}, {60, 60, 70}};
    return BuildTga32(32 * frames, 24, [](int x, int y) {
        const int frame = x / 32;
        // The column within its own frame, so every frame repeats the same outline: x = 70 is
        // column 6 of frame 2.
        const int fx = x % 32;
        const int dx = std::max(0, std::abs(2 * fx - 31) - 23);
        const int dy = std::max(0, std::abs(2 * y - 23) - 15);
        const int distance = dx * dx + dy * dy;
        const bool edge = fx <= 1 || fx >= 30 || y <= 1 || y >= 22;
        // Clear outside the rounded outline of FlagMaskPicture and clear in the middle, where the
        // flag must show through. The two outermost rows and columns form the rim.
        if (distance > 64 || !(edge || distance > 36))
            return MarkArgb(0, 0, 0, 0);
        // The remainder keeps the index inside the table; a fifth frame would reuse the first
        // colour.
        const int* c = COLOURS[frame % 4];
        return MarkArgb(255, c[0], c[1], c[2]);
    });
}

void AddMarkText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace

std::string BuildMapFlagTypes()
{
    // The noOfFrames of the framed type is written out here, while its picture is drawn with
    // FRAMED_MASKED_FLAG_FRAMES frames. Both must change together, as must the names here and the
    // type constants in the header.
    return R"(objectTypes = {
	flagType = {
		name = "flag_cloth"
	}
	flagType = {
		name = "flag_cloth_wide"
		size = { x = 6.0 y = 3.0 }
	}
	Masked3dFlag = {
		name = "masked_flag"
		textureFile1 = "gfx/mapitems/flag_frame.tga"
		textureFile2 = "gfx/mapitems/flag_mask.tga"
	}
	Masked3dFlag = {
		name = "masked_flag_framed"
		noOfFrames = 4
		textureFile1 = "gfx/mapitems/flag_frames.tga"
		textureFile2 = "gfx/mapitems/flag_mask.tga"
		size = { x = 3.0 y = 2.25 }
	}
}
)";
}

std::string BuildFrontEffect()
{
    // The u coordinate counts map units along the band: 9 units give 1.5, and fract turns that
    // into 0.5, the middle of the second arrow. The fraction is taken per fragment because one
    // triangle can span several arrows.
    return R"(// Fronts: bands on the map plane (x, z) a little above the land, the arrow
// picture repeated along them once every six map units.
//@technique Front
//@pass vs=FrontVertex fs=FrontFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0 ZWriteEnable=0
//@sampler ArrowTexture unit=0 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform vec2 CameraPosition;
uniform sampler2D ArrowTexture;

#ifdef VERTEX_SHADER
in vec2 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void FrontVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition.x, 0.05, inPosition.y, 1.0);
    vUv = vec2(inTexCoord0.x / 6.0, inTexCoord0.y);
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void FrontFragment()
{
    outColor = texture(ArrowTexture, vec2(fract(vUv.x), vUv.y));
}
#endif
)";
}

std::string BuildMasked3dFlagEffect()
{
    // The corner offset is multiplied by centre.w, which the perspective division cancels, so
    // distance does not change the size. With FlagOffset (4, 2, 0.25, 0.5), the middle of the quad
    // samples (0.375, 0.75). FrameOffset (0.25, 0.5) picks the third of four frames. The larger of
    // mask and frame alpha is used, so the rim shows even where the mask is clear.
    return R"(// Masked 3-D flags: a quad around CameraPosition (the flag's place) that faces
// the camera; the country's cell of the atlas (FlagOffset: columns, rows, u,
// v) in the alpha of the mask, under the frame of FrameOffset (width, start).
//@technique Masked3dFlag
//@pass vs=FlagVertex fs=FlagFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0 ZWriteEnable=0
//@sampler FlagTexture unit=0 filter=point
//@sampler FrameTexture unit=1 filter=point
//@sampler MaskTexture unit=2 filter=point
uniform mat4 WorldViewProjectionMatrix;
uniform vec3 CameraPosition;
uniform vec4 FlagOffset = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec2 FrameOffset = vec2(1.0, 0.0);
uniform sampler2D FlagTexture;
uniform sampler2D FrameTexture;
uniform sampler2D MaskTexture;

#ifdef VERTEX_SHADER
in vec2 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void FlagVertex()
{
    // The same size on the screen at every distance.
    vec4 centre = WorldViewProjectionMatrix * vec4(CameraPosition, 1.0);
    gl_Position = centre + vec4(inPosition * vec2(0.75, 1.0) * 0.03 * centre.w, 0.0, 0.0);
    vUv = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void FlagFragment()
{
    vec3 flag = texture(FlagTexture, FlagOffset.zw + vUv / FlagOffset.xy).rgb;
    float mask = texture(MaskTexture, vUv).a;
    vec4 frame = texture(FrameTexture, vec2(FrameOffset.y + vUv.x * FrameOffset.x, vUv.y));
    outColor = vec4(mix(flag, frame.rgb, frame.a), max(mask, frame.a));
}
#endif
)";
}

std::vector<SGeneratedFile> BuildMapMarkFiles()
{
    std::vector<SGeneratedFile> files;
    AddMarkText(files, MAP_FLAGS_GFX_PATH, BuildMapFlagTypes());
    AddMarkText(files, FRONT_EFFECT_PATH, BuildFrontEffect());
    AddMarkText(files, MASKED_FLAG_EFFECT_PATH, BuildMasked3dFlagEffect());
    files.push_back({FRONT_ARROW_PATH, FrontArrowPicture()});
    // One mask serves both masked types, since each frame has the mask's size and outline.
    files.push_back({"gfx/mapitems/flag_mask.tga", FlagMaskPicture()});
    files.push_back({"gfx/mapitems/flag_frame.tga", FlagFramePicture(1)});
    // A strip of 32 pixels per frame, 128 wide for four frames.
    files.push_back({"gfx/mapitems/flag_frames.tga", FlagFramePicture(FRAMED_MASKED_FLAG_FRAMES)});
    return files;
}
