// The sample world's graphics files.

#include "worldgen/graphics_writer.h"

#include "graphics/device/texture_codecs.h"

// The whole effect is one raw string, so a line that looks like a comment inside it is part of the
// output. The "//@" lines are comments to GLSL, yet they name the vertex and fragment function of
// each technique's pass: a renamed function has to be renamed there as well.
std::string BuildButtonStateEffect()
{
    return R"(// Buttons in their four states: the picture of tex0 times the vertex colour
// and the sprite's Color, its frame picked by vXOffset.
//@technique up
//@pass vs=ButtonVertex fs=ButtonUp AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@technique down
//@pass vs=ButtonVertex fs=ButtonDown AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@technique over
//@pass vs=ButtonVertex fs=ButtonOver AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@technique disable
//@pass vs=ButtonVertex fs=ButtonDisable AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA ZEnable=0
//@sampler tex0 unit=0 filter=linear
//@semantic WorldViewProjectionMatrix WORLDVIEWPROJECTION
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex0;
uniform vec4 Color = vec4(1.0, 1.0, 1.0, 1.0);
uniform float vXOffset = 0.0;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec4 inColor0;
in vec2 inTexCoord0;
out vec2 vUv;
out vec4 vColor;
void ButtonVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vUv = inTexCoord0 + vec2(vXOffset, 0.0);
    vColor = inColor0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
in vec4 vColor;
vec4 ButtonColour()
{
    return texture(tex0, vUv) * vColor * Color;
}
void ButtonUp()
{
    outColor = ButtonColour();
}
void ButtonDown()
{
    vec4 c = ButtonColour();
    outColor = vec4(c.rgb * 0.75, c.a);
}
void ButtonOver()
{
    vec4 c = ButtonColour();
    outColor = vec4(min(c.rgb * 1.25, vec3(1.0)), c.a);
}
void ButtonDisable()
{
    vec4 c = ButtonColour();
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    outColor = vec4(vec3(grey), c.a * 0.75);
}
#endif
)";
}

std::vector<std::uint8_t> BuildLoadingBackground()
{
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = LOADING_BACKGROUND_WIDTH;
    image.m_Height = LOADING_BACKGROUND_HEIGHT;
    // One row after another from the top, four bytes a texel: 256 x 128 x 4 = 131072 bytes. The
    // cast comes first so that the product is worked out in size_t.
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(image.m_Width) * image.m_Height * 4);
    for (int y = 0; y < image.m_Height; ++y)
        for (int x = 0; x < image.m_Width; ++x)
        {
            std::uint8_t* texel = &texels[(static_cast<std::size_t>(y) * image.m_Width + x) * 4];
            const bool frame = x < 4 || y < 4 || x >= image.m_Width - 4 || y >= image.m_Height - 4;
            // Bands are 16 rows high, so the 128 rows hold eight: rows 0 to 15 are light, 16 to 31
            // dark, and so on.
            const bool band = (y / 16) % 2 == 0;
            // B, G, R, A: a gold frame around bands of dark and light blue
            // that brighten from left to right.
            const int shade = 64 + x * 128 / image.m_Width;
            if (frame)
            {
                texel[0] = 40;
                texel[1] = 180;
                texel[2] = 230;
            }
            else
            {
                // Inside the frame x runs from 4 to 251, so shade runs from 66 to 189. The
                // brightest blue is 189 + 60 = 249, which still fits a byte; a larger offset or
                // slope could wrap around.
                texel[0] = static_cast<std::uint8_t>(band ? shade + 60 : shade);
                texel[1] = static_cast<std::uint8_t>(band ? shade / 2 + 30 : shade / 3);
                texel[2] = static_cast<std::uint8_t>(band ? 30 : 15);
            }
            texel[3] = 255;
        }
    // The single level is the full-size picture. The texels are moved, so the local vector must
    // not be used after this.
    image.m_Levels.push_back(std::move(texels));
    return CTextureCodecs::WriteDds(image);
}

// The autosave line stands after the closing brace, at the top level of the file and not as a
// graphics setting.
std::string BuildGraphicsSettings()
{
    return "graphics = {\n"
           "\tsize = { x = 1024 y = 768 }\n"
           "\trefreshRate = 60\n"
           "\tfullScreen = no\n"
           "\tshadows = no\n"
           "\tshadowSize = 2048\n"
           "\tmulti_sampling = 0\n"
           "\tanisotropic_filtering = 0\n"
           "\tgamma = 50.000000\n"
           "}\n"
           "autosave = \"YEARLY\"\n";
}
