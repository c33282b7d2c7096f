// The sample world's counters, unit models and mesh effects.

#include "worldgen/counter_writer.h"

#include "worldgen/tga_picture.h"
#include "worldgen/unit_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace
{
// Builds the files that draw unit counters and small models: texture pictures, text .x meshes, a
// graphics definition and shader texts. BuildCounterFiles drives it, fetching the unit type names
// once and using that one list both for the mesh definitions and for the model files, so that each
// definition has its file. The pictures come from per-pixel functions handed to BuildTga32, the
// models from vertex and face lists that XMesh turns into text. The pieces are tied together by
// literal names, paths and sizes, so a change to a texture or model path must be made on both
// sides.
constexpr int W = COUNTER_BACKGROUND_WIDTH;
constexpr int H = COUNTER_BACKGROUND_HEIGHT;

// Leaves a clear border of two pixels, so the plate covers x 2 to 93 and y 2 to 61. Background and
// mask share this test, which keeps the tinted area equal to the drawn one.
bool InsidePlate(int x, int y) { return x >= 2 && x < W - 2 && y >= 2 && y < H - 2; }

// Light grey, darker at the rim: the country colour multiplies it.
std::vector<std::uint8_t> BackgroundPicture()
{
    return BuildTga32(W, H, [](int x, int y) -> std::uint32_t {
        if (!InsidePlate(x, y))
            return 0x00000000u;
        // The rim is four pixels wide, x 2 to 5 on the left, because the border was already cut
        // off above.
        const bool rim = x < 6 || x >= W - 6 || y < 6 || y >= H - 6;
        // Both greys stay below white, as the counter shader multiplies them: a country red of 0.5
        // turns 0xE8 (232) into 116 and the rim's 0x90 (144) into 72.
        return rim ? 0xFF909090u : 0xFFE8E8E8u;
    });
}

// White where the plate is.
std::vector<std::uint8_t> MaskPicture()
{
    return BuildTga32(W, H, [](int x, int y) { return InsidePlate(x, y) ? 0xFFFFFFFFu : 0x00000000u; });
}

// Four frames of 16 x 16: one to four dots.
std::vector<std::uint8_t> SizePicture()
{
    // The strip must keep its frames side by side at equal width, since the shader steps through
    // it by SizeOffset, a quarter of the width for four frames.
    return BuildTga32(16 * COUNTER_SIZE_FRAMES, 16, [](int x, int y) -> std::uint32_t {
        const int frame = x / 16;
        const int fx = x % 16;
        const int dots = frame + 1;
        const int slot = fx / 4;
        // Each frame has four slots of four pixels, and a dot fills the middle two columns of its
        // slot. For x = 21 the frame is 1 and fx is 5, so slot 1 is below the 2 dots and 5 % 4 = 1
        // lies in the dot. A fifth frame would need narrower slots.
        const bool dot = y >= 6 && y < 10 && slot < dots && (fx % 4) >= 1 && (fx % 4) < 3;
        return dot ? 0xFF101010u : 0x00000000u;
    });
}

// A plain cross: the fourth picture, loaded with the others.
std::vector<std::uint8_t> FourthPicture()
{
    return BuildTga32(16, 16, [](int x, int y) { return x == y || x == 15 - y ? 0xFF000000u : 0x00000000u; });
}

struct SVertex
{
    float x, y, z;
};

// Four fixed decimals keep exponents out of the mesh text. The decimal sign follows the C locale,
// which must use a point because commas separate list entries in a .x file.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

// One flat normal a face, facing the side its corners run clockwise on,
// which is the outside of every model here.
std::string MeshNormals(const std::vector<SVertex>& vertices, const std::vector<std::array<int, 3>>& faces)
{
    std::string text = " MeshNormals {\n  " + std::to_string(faces.size()) + ";\n";
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        const SVertex& a = vertices[static_cast<std::size_t>(faces[i][0])];
        const SVertex& b = vertices[static_cast<std::size_t>(faces[i][1])];
        const SVertex& c = vertices[static_cast<std::size_t>(faces[i][2])];
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        // The cross product of the edges a-b and a-c, so the order of the corners decides the
        // sign. The arrow face {0, 3, 5} has edges (0, 1, 0) and (2, 1, 1.5), which give (1.5, 0,
        // -2), length 2.5 and the normal (0.6, 0, -0.8).
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A face without area, such as the side of a box of height 0, keeps the normal 0, 0, 0
        // instead of dividing by zero.
        if (length > 0.0f)
            nx /= length, ny /= length, nz /= length;
        text += "  " + Number(nx) + ";" + Number(ny) + ";" + Number(nz) + (i + 1 < faces.size() ? ";,\n" : ";;\n");
    }
    // The second list assigns normals to faces. It needs the same count and order as the faces of
    // the mesh, and naming normal i for all three corners gives flat shading.
    text += "  " + std::to_string(faces.size()) + ";\n";
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        const std::string n = std::to_string(i);
        text += "  3;" + n + "," + n + "," + n + (i + 1 < faces.size() ? ";,\n" : ";;\n");
    }
    return text + " }\n";
}

// A text .x mesh of the vertices and triangles, one grey material.
std::string XMesh(const std::string& name, const std::vector<SVertex>& vertices,
                  const std::vector<std::array<int, 3>>& faces, const char* colour)
{
    // The colour comes as four numbers without a closing semicolon, as the two that end it are
    // added here. The material is declared ahead of the mesh, which refers to it by name at the
    // end.
    std::string text = "xof 0302txt 0032\n\nMaterial " + name + "Material {\n " + colour +
                       ";;\n 8.000000;\n 0.200000;0.200000;0.200000;;\n 0.000000;0.000000;0.000000;;\n}\n\nMesh " +
                       name + " {\n " + std::to_string(vertices.size()) + ";\n";
    // Entries are parted by ";," and the last one ends the list with ";;". An empty list would get
    // no end mark at all, so callers must pass at least one vertex and one face.
    for (std::size_t i = 0; i < vertices.size(); ++i)
        text += " " + Number(vertices[i].x) + ";" + Number(vertices[i].y) + ";" + Number(vertices[i].z) +
                (i + 1 < vertices.size() ? ";,\n" : ";;\n");
    text += " " + std::to_string(faces.size()) + ";\n";
    for (std::size_t i = 0; i < faces.size(); ++i)
        text += " 3;" + std::to_string(faces[i][0]) + "," + std::to_string(faces[i][1]) + "," +
                std::to_string(faces[i][2]) + (i + 1 < faces.size() ? ";,\n" : ";;\n");
    text += MeshNormals(vertices, faces);
    // One material, then one index per face, all 0. The count must equal the number of faces.
    text += " MeshMaterialList {\n  1;\n  " + std::to_string(faces.size()) + ";\n";
    for (std::size_t i = 0; i < faces.size(); ++i)
        text += i + 1 < faces.size() ? "  0,\n" : "  0;\n";
    text += "  {" + name + "Material}\n }\n}\n";
    return text;
}

// The twelve triangles of a box, clockwise seen from outside.
void AddBox(std::vector<SVertex>& vertices, std::vector<std::array<int, 3>>& faces, SVertex low, SVertex high)
{
    // Corner indices are relative to the box, so this offset lets a box be added to lists that
    // already hold other shapes.
    const int first = static_cast<int>(vertices.size());
    // The bits of i choose the corner: bit 0 takes the high x, bit 1 the high y, bit 2 the high z.
    // Corner 5 (binary 101) is high x, low y, high z.
    for (int i = 0; i < 8; ++i)
        vertices.push_back({(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z});
    // The sides in the order low z, high z, low x, high x, low y, high y. The winding points
    // outward only while low is below high on every axis; swapping one axis turns all the normals
    // inward.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    for (const auto& q : quads)
    {
        // Both halves share the diagonal from q[0] to q[2] and keep the direction of the quad.
        faces.push_back({first + q[0], first + q[1], first + q[2]});
        faces.push_back({first + q[0], first + q[2], first + q[3]});
    }
}
} // namespace

// The definition and any user of the model must build the name here: "tank" becomes "tank_model".
std::string GetUnitModelTypeName(const std::string& unitType) { return unitType + "_model"; }

std::string GetUnitModelPath(const std::string& unitType) { return "gfx/models/" + unitType + ".x"; }

std::string BuildBoxModel(float halfX, float height, float halfZ)
{
    std::vector<SVertex> vertices;
    std::vector<std::array<int, 3>> faces;
    // The box is centred on x and z but starts at y = 0, so height is the full height while the
    // other two are half sizes.
    AddBox(vertices, faces, {-halfX, 0.0f, -halfZ}, {halfX, height, halfZ});
    return XMesh("Box", vertices, faces, "0.600000;0.620000;0.560000;1.000000");
}

std::string BuildArrowModel()
{
    std::vector<SVertex> vertices;
    std::vector<std::array<int, 3>> faces;
    AddBox(vertices, faces, {-3.0f, 0.0f, -0.5f}, {1.0f, 1.0f, 0.5f});
    // The head: a wedge from x = 1 to the tip at x = 3.
    const int first = static_cast<int>(vertices.size());
    // Points 0 to 2 are the underside and 3 to 5 the same outline at y = 1. The back is 3 wide
    // against the shaft's 1, which makes the barbs.
    const SVertex head[6] = {{1.0f, 0.0f, -1.5f}, {1.0f, 0.0f, 1.5f}, {3.0f, 0.0f, 0.0f},
                             {1.0f, 1.0f, -1.5f}, {1.0f, 1.0f, 1.5f}, {3.0f, 1.0f, 0.0f}};
    vertices.insert(vertices.end(), std::begin(head), std::end(head));
    // Underside, top, two triangles for each slanted side and two for the back, wound like the box
    // so that MeshNormals faces them outward.
    const int wedge[8][3] = {{0, 2, 1}, {3, 4, 5}, {0, 3, 5}, {0, 5, 2}, {1, 2, 5}, {1, 5, 4}, {0, 1, 4}, {0, 4, 3}};
    for (const auto& f : wedge)
        faces.push_back({first + f[0], first + f[1], first + f[2]});
    return XMesh("Arrow", vertices, faces, "0.850000;0.750000;0.200000;1.000000");
}

std::string BuildCounterTypes(const std::vector<std::string>& unitTypes)
{
    // The block opened by objectTypes stays open here and is closed after the loop. The frame
    // count and the paths are literals and must agree with COUNTER_SIZE_FRAMES and the files of
    // BuildCounterFiles.
    std::string text = R"(objectTypes = {
	CounterType = {
		name = "unit_counter"
		textureFile = "gfx/counters/counter_background.tga"
		textureFile2 = "gfx/counters/counter_mask.tga"
		textureFile3 = "gfx/counters/counter_size.tga"
		textureFile4 = "gfx/counters/counter_fourth.tga"
		noOfFrames = 4
		effectFile = "gfx/FX/counter.fx"
		font = "counter_font"
		scale = 3.0
		size = 14.0
		level_scale = 0.1
		offset2 = { -12.0 8.5 0.0 }
		offset3 = { -14.0 -9.0 0.0 }
		color1 = { 255 200 40 }
		color2 = { 80 200 255 }
	}
	CounterType = {
		name = "unit_counter_close"
		textureFile = "gfx/counters/counter_background.tga"
		textureFile2 = "gfx/counters/counter_mask.tga"
		textureFile3 = "gfx/counters/counter_size.tga"
		textureFile4 = "gfx/counters/counter_fourth.tga"
		noOfFrames = 4
		effectFile = "gfx/FX/counter.fx"
		font = "counter_font"
		scale = 2.0
		level_scale = 0.1
		offset2 = { -2.0 -2.0 0.0 }
		offset3 = { -2.0 1.0 0.0 }
	}
	meshType = {
		name = "counter_arrow"
		xFile = "gfx/models/counter_arrow.x"
		effectFile = "gfx/FX/mesh.fx"
		effect = "MeshEffect"
	}
)";
    for (const std::string& type : unitTypes)
        text += "\tmeshType = {\n\t\tname = \"" + GetUnitModelTypeName(type) + "\"\n\t\txFile = \"" +
                GetUnitModelPath(type) + "\"\n\t\teffectFile = \"gfx/FX/mesh.fx\"\n\t\teffect = \"MeshEffect\"\n\t}\n";
    return text + "}\n";
}

std::string BuildCounterEffect()
{
    // The size mark is blended after the unit picture and wins where the two overlap. SizeFrame
    // counts from 1: with 2 and an offset of 0.25, the mark reads u from 0.25 to 0.5, the two-dot
    // frame. The selection colour is mixed after the alert colour, so a full selection hides the
    // alert on the rim. Alpha is taken from the background, which keeps the border clear.
    return R"(// Unit counters: the plate faces the camera (WorldMatrix holds the rotation
// of the inverse view and the counter's place); the background is tinted by
// the country colour inside the mask, the unit picture and the size mark of
// the level lie over it, alerts and selections colour the rim.
//@technique Counter
//@pass vs=CounterVertex fs=CounterFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA DestBlend=INVSRCALPHA
//@sampler BackgroundTex unit=0 filter=linear
//@sampler MaskTex unit=1 filter=point
//@sampler SizeTex unit=2 filter=point
//@sampler CounterTex unit=3 filter=linear
uniform mat4 ViewProjectionMatrix;
uniform mat4 WorldMatrix;
uniform vec4 CountryColor = vec4(1.0);
uniform vec4 vOtherColor = vec4(0.0);
uniform vec4 SelectionColor = vec4(1.0);
uniform float SizeOffset = 0.25;
uniform float SizeFrame = 0.0;
uniform float Selected = 0.0;
uniform float SelectionIntensity = 1.0;
uniform float CounterScale = 1.0;
uniform sampler2D BackgroundTex;
uniform sampler2D MaskTex;
uniform sampler2D SizeTex;
uniform sampler2D CounterTex;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec2 inTexCoord0;
out vec2 vUv;
out vec2 vPlate;
void CounterVertex()
{
    gl_Position = ViewProjectionMatrix * (WorldMatrix * vec4(inPosition * CounterScale, 1.0));
    vUv = inTexCoord0;
    vPlate = vec2(inTexCoord0.x / 0.75, inTexCoord0.y);
}
#endif

#ifdef FRAGMENT_SHADER
in vec2 vUv;
in vec2 vPlate;
void CounterFragment()
{
    vec4 background = texture(BackgroundTex, vUv);
    float mask = texture(MaskTex, vUv).r;
    vec3 colour = background.rgb * mix(vec3(1.0), CountryColor.rgb, mask);
    vec2 picture = (vPlate - vec2(0.3, 0.25)) / vec2(0.4, 0.5);
    if (all(greaterThanEqual(picture, vec2(0.0))) && all(lessThanEqual(picture, vec2(1.0))))
    {
        vec4 unit = texture(CounterTex, picture);
        colour = mix(colour, unit.rgb, unit.a);
    }
    vec2 mark = (vPlate - vec2(0.62, 0.08)) / vec2(0.3, 0.25);
    if (all(greaterThanEqual(mark, vec2(0.0))) && all(lessThanEqual(mark, vec2(1.0))))
    {
        vec4 size = texture(SizeTex, vec2((SizeFrame - 1.0 + mark.x) * SizeOffset, mark.y));
        colour = mix(colour, size.rgb, size.a);
    }
    float rim = 1.0 - step(0.08, min(min(vPlate.x, 1.0 - vPlate.x), min(vPlate.y, 1.0 - vPlate.y)));
    colour = mix(colour, vOtherColor.rgb, vOtherColor.a * rim);
    colour = mix(colour, SelectionColor.rgb, Selected * SelectionIntensity * rim);
    outColor = vec4(colour, background.a);
}
#endif
)";
}

std::string BuildMeshEffect()
{
    // Normals are transformed with w = 0 so that the model's position does not shift them.
    // LightDirection runs from the light to the object and is negated: under the defaults a top
    // face gets 0.3 + 1.0, so a diffuse red of 0.6 becomes 0.78, while a side face gets 0.18.
    return R"(// Lit meshes: the material's diffuse colour under the light.
//@technique Mesh
//@pass vs=MeshVertex fs=MeshFragment
uniform mat4 WorldMatrix;
uniform mat4 WorldViewProjectionMatrix;
uniform vec4 LightDirection = vec4(0.0, -1.0, 0.0, 1.0);
uniform vec4 LightColor = vec4(1.0);
uniform vec4 LightAmbient = vec4(0.3, 0.3, 0.3, 1.0);
uniform vec4 Diffuse = vec4(1.0);

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec3 inNormal;
out vec3 vNormal;
void MeshVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vNormal = (WorldMatrix * vec4(inNormal, 0.0)).xyz;
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 vNormal;
void MeshFragment()
{
    vec3 n = normalize(vNormal);
    float lit = max(dot(n, -normalize(LightDirection.xyz)), 0.0);
    outColor = vec4(Diffuse.rgb * (LightAmbient.rgb + LightColor.rgb * lit), Diffuse.a);
}
#endif
)";
}

std::string BuildShadowMapEffect()
{
    // The blend multiplies the scene by one minus the written colour. Full shadow writes 0.5 and
    // halves the scene, lit ground writes 0 and leaves it alone, and a filtered edge value of 0.5
    // writes 0.25 and keeps 75 percent. Points outside the map count as lit. The negative y factor
    // flips the picture: light-space (0, 1) reads uv (0.5, 0).
    return R"(// The shadow map: objects drawn from the light write 0 into a white target;
// the scene is then darkened where its view-space points fall on them.
//@technique RenderShadow
//@pass vs=ShadowVertex fs=ShadowFragment
//@technique RenderShadowToScene
//@pass vs=SceneVertex fs=SceneFragment AlphaBlendEnable=1 SrcBlend=ZERO DestBlend=INVSRCCOLOR ZWriteEnable=0
//@sampler ShadowTexture unit=0 filter=linear
uniform mat4 WorldViewMatrix;
uniform mat4 ProjectionMatrix;
uniform mat4 ViewToLightProjectionMatrix;
uniform sampler2D ShadowTexture;

#ifdef VERTEX_SHADER
in vec3 inPosition;
out vec4 vLight;
void ShadowVertex()
{
    gl_Position = ProjectionMatrix * (WorldViewMatrix * vec4(inPosition, 1.0));
    vLight = vec4(0.0);
}
void SceneVertex()
{
    vec4 view = WorldViewMatrix * vec4(inPosition, 1.0);
    gl_Position = ProjectionMatrix * view;
    vLight = ViewToLightProjectionMatrix * view;
}
#endif

#ifdef FRAGMENT_SHADER
in vec4 vLight;
void ShadowFragment()
{
    outColor = vec4(0.0, 0.0, 0.0, 1.0);
}
void SceneFragment()
{
    vec2 uv = vLight.xy / vLight.w * vec2(0.5, -0.5) + 0.5;
    bool inside = all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0)));
    float lit = inside ? clamp(texture(ShadowTexture, uv).r, 0.0, 1.0) : 1.0;
    outColor = vec4(vec3(0.5 * (1.0 - lit)), 1.0);
}
#endif
)";
}

std::vector<SGeneratedFile> BuildCounterFiles()
{
    const auto text = [](const std::string& path, const std::string& content) {
        // The bytes are the characters alone, without a terminating zero.
        return SGeneratedFile{path, std::vector<std::uint8_t>(content.begin(), content.end())};
    };
    const std::vector<std::string> unitTypes = GetUnitTypeNames();
    std::vector<SGeneratedFile> files;
    files.push_back(text(COUNTERS_GFX_PATH, BuildCounterTypes(unitTypes)));
    files.push_back(text(COUNTER_EFFECT_PATH, BuildCounterEffect()));
    files.push_back(text(MESH_EFFECT_PATH, BuildMeshEffect()));
    files.push_back(text(SHADOW_EFFECT_PATH, BuildShadowMapEffect()));
    files.push_back(text(COUNTER_ARROW_MODEL, BuildArrowModel()));
    // Each unit type gets the same box, 2 wide, 1.5 high and 3 deep, under its own path. A name
    // listed twice would yield two entries with one path.
    for (const std::string& type : unitTypes)
        files.push_back(text(GetUnitModelPath(type), BuildBoxModel(1.0f, 1.5f, 1.5f)));
    files.push_back({"gfx/counters/counter_background.tga", BackgroundPicture()});
    files.push_back({"gfx/counters/counter_mask.tga", MaskPicture()});
    files.push_back({"gfx/counters/counter_size.tga", SizePicture()});
    files.push_back({"gfx/counters/counter_fourth.tga", FourthPicture()});
    return files;
}
