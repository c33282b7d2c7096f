// The map markers of the sample world.

#include "worldgen/marker_type_writer.h"

#include "worldgen/tga_picture.h"

#include "graphics/device/texture_codecs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace
{
std::uint32_t MarkerArgb(int a, int r, int g, int b)
{
    // The pictures below subtract a rim value without checking the result, for instance 40 - 80 =
    // -40. Clamping turns that into 0; cast directly, it would set bits in the other channels.
    const auto clamp = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return clamp(a) << 24 | clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// Four 16 x 16 frames of a shield: red, orange, yellow and white, each a
// diamond on a transparent ground.
std::vector<std::uint8_t> BillboardPicture()
{
    static constexpr int COLOURS[4][3] = {{220, 40, 40}, {230, 140, 30}, {230, 220, 60}, {240, 240, 240}};
    return BuildTga32(64, 16, [](int x, int y) {
        // The strip is 64 wide, so this gives 0 to 3, the row of the colour table. A further frame
        // needs a wider picture, another row there and a new noOfFrames in BuildMarkerTypes.
        const int frame = x / 16;
        // The distance from the frame's middle is counted in half texels, because the middle falls
        // between texels 7 and 8: both give 1, while texels 0 and 15 give 15. This keeps the shape
        // symmetric in whole numbers.
        const int dx = std::abs(2 * (x % 16) - 15);
        const int dy = std::abs(2 * y - 15);
        // The sum of the two distances makes the diamond. In row 7, where dy is 1, x = 1 gives 13
        // + 1 = 14 and is inside, while x = 0 gives 16 and is outside.
        if (dx + dy > 15)
            return MarkerArgb(0, 0, 0, 0);
        const int* c = COLOURS[frame];
        // Both distances are odd, so their sum is even, and the darker rim takes the sums 12 and
        // 14.
        const int rim = dx + dy > 11 ? -80 : 0;
        return MarkerArgb(255, c[0] + rim, c[1] + rim, c[2] + rim);
    });
}

// The battle status marker's frames, side by side: the player's side
// winning (green), undecided (yellow), losing (red); the close one is a
// dark plate of the same colour under the disc, for the label.
std::vector<std::uint8_t> CombatStatusPicture(bool plate)
{
    static constexpr int COLOURS[3][3] = {{60, 190, 70}, {230, 200, 50}, {210, 50, 40}};
    return BuildTga32(48, 16, [plate](int x, int y) {
        // The frame index 0 to 2 picks the colour, so the order of the table is the order of the
        // frames in the strip.
        const int* c = COLOURS[x / 16];
        const int dx = std::abs(2 * (x % 16) - 15);
        const int dy = std::abs(2 * y - 15);
        // The plate fills rows 10 to 15 and leaves out the first and last column of its frame, so
        // neighbouring frames do not touch. A third of the colour keeps it dark behind the label.
        if (plate)
            return y < 10 || dx > 13 ? MarkerArgb(0, 0, 0, 0) : MarkerArgb(220, c[0] / 3, c[1] / 3, c[2] / 3);
        // The radius is 15 half texels, hence 225. An offset of 9 and 9 gives 162, which is inside
        // but above 144 = 12 * 12, and so belongs to the darker rim; 11 and 11 gives 242 and is
        // clear.
        if (dx * dx + dy * dy > 225)
            return MarkerArgb(0, 0, 0, 0);
        const int rim = dx * dx + dy * dy > 144 ? -70 : 0;
        return MarkerArgb(255, c[0] + rim, c[1] + rim, c[2] + rim);
    });
}

// A white band with darker edges across v: the layer colour tints it.
std::vector<std::uint8_t> ArrowBodyPicture()
{
    return BuildTga32(32, 16, [](int x, int y) {
        const int edge = std::min(y, 15 - y);
        // Stripes of four columns alternate between 235 and 215. The pattern repeats every 8
        // columns and so fits the width of 32, which lets the battle arrow effect repeat the
        // picture along the body without a break.
        const int stripe = (x / 4) % 2 == 0 ? 0 : 20;
        // The two outermost rows on either side are darker, and the very first of them is also
        // more transparent. The picture stays grey because the effect multiplies it by the layer
        // colour.
        const int light = edge < 2 ? 150 : 235 - stripe;
        return MarkerArgb(edge < 1 ? 160 : 230, light, light, light);
    });
}

// The pictures of the path arrows that the units choose by what they do.
struct SPathArrowPicture
{
    // The path under which the picture is written; it must match the textureFile and bodytexture
    // of an arrow type in BuildMarkerTypes, since the two lists are kept by hand.
    const char* m_Path;
    // The full-strength colour, 0 to 255 per channel; PathArrowPicture takes a percentage of it
    // for the different parts of the ribbon.
    int m_Red, m_Green, m_Blue;
};
const SPathArrowPicture PATH_ARROW_PICTURES[] = {
    {"gfx/markers/move_arrow.tga", 80, 200, 80},      {"gfx/markers/attack_arrow.tga", 220, 60, 50},
    {"gfx/markers/retreat_arrow.tga", 230, 200, 60},  {"gfx/markers/strat_arrow.tga", 90, 140, 230},
    {"gfx/markers/unit_invasion_arrow.tga", 200, 90, 220}, {"gfx/markers/invasion_arrow.tga", 240, 140, 40},
    {"gfx/markers/automation_arrow.tga", 250, 220, 60}, {"gfx/markers/other_automation_arrow.tga", 60, 150, 250},
};

// The plans' objective marker's two frames side by side: the selected
// unit's objectives (a gold ring) and the other planned units' (a grey one).
std::vector<std::uint8_t> ObjectiveMarkerPicture()
{
    static constexpr int COLOURS[2][3] = {{250, 210, 50}, {180, 180, 195}};
    return BuildTga32(32, 16, [](int x, int y) {
        const int* c = COLOURS[x / 16];
        const int dx = std::abs(2 * (x % 16) - 15);
        const int dy = std::abs(2 * y - 15);
        const int d = dx * dx + dy * dy;
        // Keeps a ring between 8 and 15 half texels from the middle. In row 7, dx = 15 gives 226
        // and is clear, dx = 11 gives 122 and is in the ring, and dx = 7 gives 50 and falls into
        // the hole.
        if (d > 225 || d < 64)
            return MarkerArgb(0, 0, 0, 0);
        // Darkens both borders of the ring: beyond 13 half texels (169) and within 10 (100). The
        // full colour remains between them.
        const int rim = d > 169 || d < 100 ? -90 : 0;
        return MarkerArgb(255, c[0] + rim, c[1] + rim, c[2] + rim);
    });
}

// A white triangle pointing along u.
std::vector<std::uint8_t> ArrowHeadPicture()
{
    return BuildTga32(16, 16, [](int x, int y) {
        // The half height shrinks from 7.5 at x = 0 to about 0.47 at x = 15. The two middle rows
        // are 0.5 away from the axis, so the tip ends at column 14 and the last column stays
        // clear.
        const float half = 7.5f * (1.0f - static_cast<float>(x) / 16.0f);
        const bool inside = std::fabs(static_cast<float>(y) - 7.5f) <= half;
        return inside ? MarkerArgb(240, 245, 245, 245) : MarkerArgb(0, 0, 0, 0);
    });
}

// A round icon: a white ring around a pale middle.
std::vector<std::uint8_t> MapIconPicture()
{
    return BuildTga32(16, 16, [](int x, int y) {
        const float dx = static_cast<float>(x) - 7.5f;
        const float dy = static_cast<float>(y) - 7.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The corners lie about 10.6 from the middle and are cut off here. The ring is two texels
        // wide and opaque, while the middle is slightly transparent so that the ground shows
        // through.
        if (d > 7.5f)
            return MarkerArgb(0, 0, 0, 0);
        return d > 5.5f ? MarkerArgb(255, 250, 250, 250) : MarkerArgb(200, 200, 200, 200);
    });
}

// A path arrow's ribbon picture: the colour across the middle, darker
// towards both edges, with chevrons along u.
std::vector<std::uint8_t> PathArrowPicture(int r, int g, int b)
{
    return BuildTga32(32, 16, [=](int x, int y) {
        const int edge = std::min(y, 15 - y);
        // The offset is 0 in the middle rows and 7 at the edges, so the edges of a chevron trail
        // its middle and it points towards growing x. Row 7 is lit at x = 0 to 3 and 16 to 19. The
        // period of 16 fits the width twice, so the ribbon can repeat the picture without a break.
        const bool chevron = (x + std::abs(y * 2 - 15) / 2) % 16 < 4;
        // Percentages of the given colour: 60 in the two rows along either edge, 100 on a chevron
        // and 85 between them. A green of 200 becomes 120, 200 or 170.
        const int shade = edge < 2 ? 60 : (chevron ? 100 : 85);
        return MarkerArgb(edge < 1 ? 140 : 230, r * shade / 100, g * shade / 100, b * shade / 100);
    });
}

// The unit arrows' plain pictures.
std::vector<std::uint8_t> UnitArrowPicture(int r, int g, int b)
{
    // The first and last row are about half transparent, which softens the long sides; the colour
    // is the same throughout.
    return BuildTga32(16, 16, [=](int, int y) { return MarkerArgb(y == 0 || y == 15 ? 120 : 255, r, g, b); });
}

// A quarter of a ring around texel (31, 31), where the circle's centre takes
// the corner (1, 1): only the rim shows, so that a range marks its edge and
// leaves the map's colours inside it, and what lies off the map, unpainted.
std::vector<std::uint8_t> SectorPicture()
{
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = 32;
    image.m_Height = 32;
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            // The centre is the far corner of the quarter, half a texel beyond the middle line of
            // row and column 31 in these units, so that the four mirrored quarters can meet there.
            const float dx = 31.5f - static_cast<float>(x);
            const float dy = 31.5f - static_cast<float>(y);
            const float d = std::sqrt(dx * dx + dy * dy) / 32.0f;
            // Distances are in units of 32 texels, so the rim is about three texels thick. In row
            // 31, x = 2 gives about 0.92 and is opaque, x = 3 gives about 0.89 and is clear. The
            // corner (0, 0), at about 1.39, is outside the circle.
            const int alpha = d > 1.0f || d <= 0.9f ? 0 : 255;
            // The bytes are blue, green, red, alpha. Clear texels are white as well, because the
            // circle effect filters linearly and a dark colour there would bleed into the rim.
            texels.insert(texels.end(), {255, 255, 255, static_cast<std::uint8_t>(alpha)});
        }
    image.m_Levels.push_back(texels);
    return CTextureCodecs::WriteDds(image);
}

void AddMarkerText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    // Copies the characters alone, without a closing zero byte, so the file holds exactly the
    // text.
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace

std::string BuildMarkerTypes()
{
    // The frame counts must agree with the strips drawn above: 4 for BillboardPicture, 3 for
    // CombatStatusPicture and 2 for ObjectiveMarkerPicture, at 16 texels per frame. The literal is
    // raw, so the backslashes in "gfx\FX\arrow.fx" reach the file as they stand; in an ordinary
    // string they would be read as escapes. The border type uses the body picture for both
    // textures, which leaves it without an arrow head.
    return R"(objectTypes = {
	billboardType = {
		name = "battle_billboard"
		textureFile = "gfx/markers/battle_billboard.tga"
		noOfFrames = 4
		scale = 1.0
		font = "allies_country"
		font_size = 8.0
		offset2 = { 0 -16 0 }
	}
	billboardType = {
		name = "combat_status"
		textureFile = "gfx/markers/combat_status.tga"
		noOfFrames = 3
		scale = 1.0
	}
	billboardType = {
		name = "combat_status_close"
		textureFile = "gfx/markers/combat_status_close.tga"
		noOfFrames = 3
		scale = 0.8
		font = "allies_country"
		font_size = 8.0
		offset2 = { 0 -14 0 }
	}
	arrowType = {
		name = "unit_arrow"
		size = 1.0
		endAt = 0.9
		height = 0.2
		heading = 0.25
		type = 1
		textureFile = "gfx/markers/unit_arrow.tga"
		bodytexture = "gfx/markers/unit_arrow_body.tga"
		effect = "gfx\FX\arrow.fx"
		color = { 200 40 40 }
		colortwo = { 40 40 200 }
	}
	arrowType = {
		name = "moveArrow"
		textureFile = "gfx/markers/move_arrow.tga"
		bodytexture = "gfx/markers/move_arrow.tga"
		effect = "gfx\FX\arrow.fx"
	}
	arrowType = {
		name = "attackArrow"
		textureFile = "gfx/markers/attack_arrow.tga"
		bodytexture = "gfx/markers/attack_arrow.tga"
		effect = "gfx\FX\arrow.fx"
	}
	arrowType = {
		name = "retreatArrow"
		textureFile = "gfx/markers/retreat_arrow.tga"
		bodytexture = "gfx/markers/retreat_arrow.tga"
		effect = "gfx\FX\arrow.fx"
	}
	arrowType = {
		name = "stratArrow"
		textureFile = "gfx/markers/strat_arrow.tga"
		bodytexture = "gfx/markers/strat_arrow.tga"
		effect = "gfx\FX\arrow.fx"
	}
	arrowType = {
		name = "unitInvasionArrow"
		textureFile = "gfx/markers/unit_invasion_arrow.tga"
		bodytexture = "gfx/markers/unit_invasion_arrow.tga"
		effect = "gfx\FX\arrow.fx"
	}
	arrowType = {
		name = "invasionArrow"
		textureFile = "gfx/markers/invasion_arrow.tga"
		bodytexture = "gfx/markers/invasion_arrow.tga"
		effect = "gfx\FX\arrow.fx"
	}
	arrowType = {
		name = "AutomationArrow"
		textureFile = "gfx/markers/automation_arrow.tga"
		bodytexture = "gfx/markers/automation_arrow.tga"
		effect = "gfx\FX\arrow.fx"
	}
	arrowType = {
		name = "OtherAutomationArrow"
		textureFile = "gfx/markers/other_automation_arrow.tga"
		bodytexture = "gfx/markers/other_automation_arrow.tga"
		effect = "gfx\FX\arrow.fx"
	}
	billboardType = {
		name = "objective_marker"
		textureFile = "gfx/markers/objective_marker.tga"
		noOfFrames = 2
		scale = 3.0
	}
	animatedmaptext = {
		name = "MapObjective"
		textblock = {
			text = "Objective"
			font = "vic_18"
			color = { 255 225 90 }
		}
	}
	animatedmaptext = {
		name = "MapObjectiveOther"
		textblock = {
			text = "Objective"
			font = "vic_18"
			color = { 205 205 215 }
		}
	}
	battlearrow = {
		name = "battle_plan_arrow"
		font = "allies_country"
		x = 3.0
		y = 1.5
		textureFile = "gfx/markers/battle_arrow_body.tga"
		textureFile1 = "gfx/markers/battle_arrow_head.tga"
		start = 1.2
		stop = 0.6
		nofade = no
		textureloop = 4.0
	}
	mapinfo = {
		name = "battle_plan_icon"
		textureFile = "gfx/markers/battle_plan_icon.tga"
		scale = 2.0
	}
	battlearrow = {
		name = "battle_plan_arrow_thin"
		font = "allies_country"
		x = 2.0
		y = 1.0
		textureFile = "gfx/markers/battle_arrow_body.tga"
		textureFile1 = "gfx/markers/battle_arrow_head.tga"
		start = 0.6
		stop = 0.4
		nofade = no
		textureloop = 4.0
	}
	battlearrow = {
		name = "battle_plan_border"
		font = "allies_country"
		x = 0.5
		y = 0.5
		textureFile = "gfx/markers/battle_arrow_body.tga"
		textureFile1 = "gfx/markers/battle_arrow_body.tga"
		start = 0.5
		stop = 0.5
		nofade = yes
		textureloop = 2.0
	}
	mapinfo = {
		name = "battle_plan_icon_defend"
		textureFile = "gfx/markers/battle_plan_icon.tga"
		scale = 1.5
	}
	mapinfo = {
		name = "mi_text"
		textureFile = "gfx/markers/battle_plan_icon.tga"
		scale = 1.0
	}
}
)";
}

std::string BuildBillboardEffect()
{
    // vXOffset is a fraction of the strip's width: the third of four frames starts at 0.5. Point
    // filtering keeps the neighbouring frame from showing at a frame's edge. A vFlip of -1 mirrors
    // the card by negating its x, and the highlight is capped at 1.0. The weather scroll uses
    // fract, so it starts over after two units of vTime, which needs a picture that repeats
    // vertically to look smooth.
    return R"(// Billboards: the frame of tex0 that starts at vXOffset on a square facing
// the camera; vMultiplier brightens a highlighted one, vFlip mirrors it.
// "weather" draws a weather card's layer: the frame at vXOffset, its rain
// or snow running down with vTime.
//@technique standard
//@pass vs=BillboardVertex fs=BillboardFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0
//@technique weather
//@pass vs=WeatherVertex fs=WeatherFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0 CullMode=NONE
//@sampler tex0 unit=0 filter=point
uniform mat4 ViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform float vMultiplier;
uniform float vXOffset;
uniform float vScale;
uniform float vFlip;
uniform float vTime;
uniform sampler2D tex0;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void BillboardVertex()
{
    vec4 corner = vec4(inPosition.x * vScale * vFlip, inPosition.y * vScale, inPosition.z, 1.0);
    gl_Position = ViewProjectionMatrix * (WorldMatrix * corner);
    vUv = vec2(inTexCoord0.x + vXOffset, inTexCoord0.y);
}
void WeatherVertex()
{
    gl_Position = ViewProjectionMatrix * (WorldMatrix * vec4(inPosition, 1.0));
    vUv = vec2(inTexCoord0.x + vXOffset, inTexCoord0.y - fract(vTime * 0.5));
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void BillboardFragment()
{
    vec4 texel = texture(tex0, vUv);
    outColor = vec4(min(texel.rgb * vMultiplier, vec3(1.0)), texel.a);
}
void WeatherFragment()
{
    outColor = texture(tex0, vUv);
}
#endif
)";
}

std::string BuildBattleArrowEffect()
{
    // The third texture coordinate chooses the picture: above 0.5 the head, otherwise the body,
    // whose u is wrapped so that it repeats along the arrow. The fade rises from 0.55 at u = 0 to
    // 1.0 at u = 1 and stays there, so just the first repeat of the body is paler; the head and
    // arrows with NoFade skip it.
    return R"(// Battle-plan arrows on the map plane (x, z): the body's texture (tex0)
// and the head's (tex1) tinted by the layer colour, fading towards the tail
// unless NoFade, more transparent while ArrowTransparency pulses.
//@technique BattleArrow
//@pass vs=ArrowVertex fs=ArrowFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0
//@sampler tex0 unit=0 filter=linear
//@sampler tex1 unit=1 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform vec2 CameraPosition;
uniform vec4 ArrowColorAlpha;
uniform float ArrowTransparency;
uniform float NoFade;
uniform sampler2D tex0;
uniform sampler2D tex1;

#ifdef VERTEX_SHADER
in vec2 inPosition;
in vec3 inTexCoord0;
out vec3 vArrow;
void ArrowVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition.x, 0.0, inPosition.y, 1.0);
    vArrow = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 vArrow;
void ArrowFragment()
{
    vec4 body = texture(tex0, vec2(fract(vArrow.x), vArrow.y));
    vec4 head = texture(tex1, vArrow.xy);
    vec4 texel = vArrow.z > 0.5 ? head : body;
    float fade = NoFade > 0.5 || vArrow.z > 0.5 ? 1.0 : mix(0.55, 1.0, clamp(vArrow.x, 0.0, 1.0));
    outColor = vec4(texel.rgb * ArrowColorAlpha.rgb, texel.a * ArrowColorAlpha.a * ArrowTransparency * fade);
}
#endif
)";
}

std::string BuildMapInfoEffect()
{
    // The rotation works on the offset from IconPosition, so the icon turns in place; a quarter
    // turn takes the offset (1, 0) to (0, 1). Text corners are transformed as given, without that
    // rotation. Text takes its shape from the font picture's alpha and ignores the picture's
    // colour. Both use IconTransparency for the opacity, and the alpha of ArrowColorAlpha has no
    // effect here.
    return R"(// Map icons on the map plane (x, z), turned by IconRotation about
// IconPosition and tinted by the layer colour; their texts in dark ink from
// the font picture the device's stage 0 holds.
//@technique MapInfo
//@pass vs=IconVertex fs=IconFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0
//@technique MapInfoText
//@pass vs=TextVertex fs=TextFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0
//@sampler tex0 unit=0 filter=point
uniform mat4 WorldViewProjectionMatrix;
uniform vec2 CameraPosition;
uniform vec4 ArrowColorAlpha;
uniform float IconTransparency;
uniform float IconRotation;
uniform vec2 IconPosition;
uniform sampler2D tex0;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void IconVertex()
{
    vec2 d = inPosition.xy - IconPosition;
    float c = cos(IconRotation);
    float s = sin(IconRotation);
    vec2 p = IconPosition + vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    gl_Position = WorldViewProjectionMatrix * vec4(p.x, 0.0, p.y, 1.0);
    vUv = inTexCoord0;
}
void TextVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vUv = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void IconFragment()
{
    vec4 texel = texture(tex0, vUv);
    outColor = vec4(texel.rgb * ArrowColorAlpha.rgb, texel.a * IconTransparency);
}
void TextFragment()
{
    vec4 texel = texture(tex0, vUv);
    outColor = vec4(vec3(0.08, 0.08, 0.1), texel.a * IconTransparency);
}
#endif
)";
}

std::string BuildUnitArrowEffect()
{
    // The ribbon repeats its picture eight times for u from 0 to 1, and PathArrowPicture draws two
    // chevrons, which makes 16 along the path. The brightness value is doubled, so 0.5 leaves the
    // colour unchanged and larger values lighten it up to the cap. With CurrentProgress at 0.25, a
    // point at 0.2 keeps 0.45 of its alpha and one at 0.3 keeps it in full. Culling is off for the
    // ribbon, so it shows whichever way its triangles wind.
    return R"(// Unit arrows: the arrow's texture (tex0) in its colour ("Arrow"); and the
// path ribbons ("tec0"): the texture along the ribbon, brightened towards the
// head, the part the unit has already covered (below CurrentProgress) faint.
//@technique Arrow
//@pass vs=UnitArrowVertex fs=UnitArrowFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA
//@technique tec0
//@pass vs=RibbonVertex fs=RibbonFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0 CullMode=NONE
//@sampler tex0 unit=0 filter=linear
uniform mat4 WorldViewProjectionMatrix;
uniform vec4 ArrowColor;
uniform float CurrentProgress;
uniform sampler2D tex0;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void UnitArrowVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vUv = inTexCoord0;
}
in vec2 inTexCoord1;
out vec3 vRibbon;
void RibbonVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vUv = inTexCoord0;
    vRibbon = vec3(inTexCoord0.x, inTexCoord1.x, inTexCoord1.y * 2.0);
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void UnitArrowFragment()
{
    vec4 texel = texture(tex0, vUv);
    outColor = texel * ArrowColor;
}
in vec3 vRibbon;
void RibbonFragment()
{
    vec4 texel = texture(tex0, vec2(vRibbon.x * 8.0, vRibbon.z));
    float covered = vRibbon.x < CurrentProgress ? 0.45 : 1.0;
    outColor = vec4(min(texel.rgb * (vRibbon.y * 2.0), vec3(1.0)), texel.a * covered);
}
#endif
)";
}

std::string BuildCircleEffect()
{
    // For the 32-texel sector picture the clamp limits the coordinates to 1/64 and 63/64, so that
    // linear filtering cannot wrap to the opposite side. The picture is white, so the colour comes
    // from the strength: a first value of 1 gives (1, 0.6, 0) and 0 gives (0, 0.6, 1). The second
    // value scales the opacity.
    return R"(// Area circles: the sector picture on the ground, its colour scaled by the
// strength's first value and its alpha by the second.
//@technique circle
//@pass vs=CircleVertex fs=CircleFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZWriteEnable=0
//@sampler SectorTex unit=0 filter=linear
uniform mat4 WorldMatrix;
uniform mat4 ViewMatrix;
uniform mat4 ProjectionMatrix;
uniform vec2 vStrength;
uniform sampler2D SectorTex;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
void CircleVertex()
{
    gl_Position = ProjectionMatrix * (ViewMatrix * (WorldMatrix * vec4(inPosition, 1.0)));
    vUv = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
void CircleFragment()
{
    // Clamped to the texel centres: the quadrants meet without a seam.
    vec2 size = vec2(textureSize(SectorTex, 0));
    vec4 texel = texture(SectorTex, clamp(vUv, 0.5 / size, 1.0 - 0.5 / size));
    outColor = vec4(texel.rgb * vec3(vStrength.x, 0.6, 1.0 - vStrength.x), texel.a * vStrength.y);
}
#endif
)";
}

std::vector<SGeneratedFile> BuildMarkerFiles()
{
    std::vector<SGeneratedFile> files;
    // The definitions and effects come first, then the pictures they refer to. Paths are literals
    // or constants and are not checked against the definitions, so a renamed picture must be
    // changed in BuildMarkerTypes too.
    AddMarkerText(files, MARKERS_GFX_PATH, BuildMarkerTypes());
    AddMarkerText(files, BILLBOARD_EFFECT_PATH, BuildBillboardEffect());
    AddMarkerText(files, BATTLE_ARROW_EFFECT_PATH, BuildBattleArrowEffect());
    AddMarkerText(files, MAP_INFO_EFFECT_PATH, BuildMapInfoEffect());
    AddMarkerText(files, UNIT_ARROW_EFFECT_PATH, BuildUnitArrowEffect());
    AddMarkerText(files, CIRCLE_EFFECT_PATH, BuildCircleEffect());
    files.push_back({"gfx/markers/battle_billboard.tga", BillboardPicture()});
    files.push_back({"gfx/markers/combat_status.tga", CombatStatusPicture(false)});
    // Uses the same colours and frame order as the distant marker above, so one frame number means
    // the same battle state in both.
    files.push_back({"gfx/markers/combat_status_close.tga", CombatStatusPicture(true)});
    files.push_back({"gfx/markers/unit_arrow.tga", UnitArrowPicture(230, 230, 230)});
    files.push_back({"gfx/markers/unit_arrow_body.tga", UnitArrowPicture(200, 200, 200)});
    for (const SPathArrowPicture& arrow : PATH_ARROW_PICTURES)
        files.push_back({arrow.m_Path, PathArrowPicture(arrow.m_Red, arrow.m_Green, arrow.m_Blue)});
    files.push_back({"gfx/markers/battle_arrow_body.tga", ArrowBodyPicture()});
    files.push_back({"gfx/markers/battle_arrow_head.tga", ArrowHeadPicture()});
    files.push_back({"gfx/markers/battle_plan_icon.tga", MapIconPicture()});
    files.push_back({"gfx/markers/objective_marker.tga", ObjectiveMarkerPicture()});
    // Written as DDS with its alpha rim, unlike the TGA pictures above; the circle effect reads it
    // as SectorTex.
    files.push_back({SECTOR_PICTURE_PATH, SectorPicture()});
    return files;
}
