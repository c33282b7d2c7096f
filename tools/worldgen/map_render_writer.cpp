// The sample world's files of the 3-D map's world build.

#include "worldgen/map_render_writer.h"

#include "graphics/device/texture_codecs.h"
#include "maprender/map_effects.h"

#include <functional>

namespace
{
using FTexel = std::function<std::uint32_t(int x, int y)>;

// A 32-bit TGA picture, origin at the bottom left.
std::vector<std::uint8_t> BuildTga(int width, int height, const FTexel& texel)
{
    std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8), 32, 8,
    };
    for (int row = height - 1; row >= 0; --row)
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t argb = texel(x, row);
            for (int shift : {0, 8, 16, 24})
                bytes.push_back(static_cast<std::uint8_t>(argb >> shift));
        }
    return bytes;
}

std::vector<std::uint8_t> BuildDds(int width, int height, const FTexel& texel)
{
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = width;
    image.m_Height = height;
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int shift : {0, 8, 16, 24})
                texels.push_back(static_cast<std::uint8_t>(texel(x, y) >> shift));
    image.m_Levels.push_back(texels);
    return CTextureCodecs::WriteDds(image);
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Terrain bands: a checker of two greens, darker for higher bands.
FTexel SheetTexel(int band)
{
    return [band](int x, int y) {
        const int shade = ((x / 8 + y / 8) % 2 == 0 ? 150 : 120) - band * 20;
        return 0xFF000000u | static_cast<std::uint32_t>(shade / 2) << 16 | static_cast<std::uint32_t>(shade) << 8 |
               static_cast<std::uint32_t>(shade / 3);
    };
}

// Border strips: a dark line across the middle of each tile, fading out.
FTexel BorderTexel(int band)
{
    return [band](int, int y) {
        const int distance = y % 16 < 8 ? 8 - y % 16 : y % 16 - 7;
        const int alpha = std::max(0, 255 - distance * 48 - band * 16);
        return static_cast<std::uint32_t>(alpha) << 24 | 0x202020u;
    };
}

std::string Technique(const std::string& name)
{
    return "//@technique " + name + "\n//@pass vs=MapVertex fs=MapFragment AlphaBlendEnable=1 SrcBlend=SRCALPHA "
                                    "DestBlend=INVSRCALPHA\n";
}

const SMapEffectEntry* FindEntry(const std::string& file)
{
    for (const SMapEffectEntry& entry : GetMapEffectEntries())
        if (file == entry.m_File)
            return &entry;
    return nullptr;
}

std::string UniformDeclaration(const std::string& name)
{
    if (name.rfind("tex", 0) == 0)
        return "uniform sampler2D " + name + ";\n";
    if (name.find("Matrix") != std::string::npos)
        return "uniform mat4 " + name + ";\n";
    if (name.find("Position") != std::string::npos || name.find("Direction") != std::string::npos)
        return "uniform vec4 " + name + ";\n";
    return "uniform float " + name + ";\n";
}
} // namespace

std::string BuildMapEffect(const std::string& file)
{
    const SMapEffectEntry* entry = FindEntry(file);
    if (entry == nullptr)
        return {};
    std::string text = "// " + std::string(entry->m_Name) +
                       ": the map's plain shading until the map passes give it its looks.\n";
    for (const char* technique : entry->m_Techniques)
        text += Technique(technique);
    bool hasMatrix = false;
    for (const char* parameter : entry->m_Parameters)
    {
        text += UniformDeclaration(parameter);
        hasMatrix = hasMatrix || std::string(parameter) == "WorldViewProjectionMatrix";
    }
    if (!hasMatrix)
        text += "uniform mat4 WorldViewProjectionMatrix;\n";
    text += R"(
#ifdef VERTEX_SHADER
in vec3 inPosition;
void MapVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
}
#endif

#ifdef FRAGMENT_SHADER
void MapFragment()
{
    outColor = vec4(0.35, 0.55, 0.3, 1.0);
}
#endif
)";
    return text;
}

std::vector<SGeneratedFile> BuildMapRenderFiles(std::size_t terrainSheetBands, std::size_t borderBands)
{
    std::vector<SGeneratedFile> files;
    for (const SMapEffectEntry& entry : GetMapEffectEntries())
        files.push_back({std::string("gfx") + entry.m_File, Bytes(BuildMapEffect(entry.m_File))});

    const std::string types = R"(lightTypes = {
	lightType = {
		name = "MapSetLight"
		light = "DirectionalLight"
		diffuse = { 1.0 1.0 0.95 1.0 }
		specular = { 0.3 0.3 0.3 1.0 }
		ambient = { 0.35 0.35 0.4 1.0 }
		position = { 0.0 1000.0 0.0 }
		direction = { 0.4 -1.0 0.3 }
		attenuation = { 1.0 0.0 0.0 }
		range = 10000.0
	}
}
objectTypes = {
	provinceType = {
		name = "province"
	}
	provinceWaterType = {
		name = "provinceWater"
	}
}
)";
    files.push_back({MAP_RENDER_TYPES_PATH, Bytes(types)});

    const std::string folder = "map/terrain/";
    files.push_back({folder + "texturesheet.tga", BuildTga(64, 64, SheetTexel(0))});
    for (std::size_t k = 1; k <= terrainSheetBands; ++k)
        files.push_back({folder + "texturesheet" + std::to_string(k + 1) + ".tga",
                         BuildTga(64, 64, SheetTexel(static_cast<int>(k)))});
    files.push_back({folder + "borders.tga", BuildTga(16, 16, BorderTexel(0))});
    for (std::size_t k = 1; k <= borderBands; ++k)
        files.push_back({folder + "borders" + std::to_string(k + 1) + ".tga",
                         BuildTga(16, 16, BorderTexel(static_cast<int>(k)))});
    files.push_back({folder + "water_borders.tga", BuildTga(16, 16, BorderTexel(0))});
    files.push_back({folder + "water_diag_borders.tga", BuildTga(16, 16, [](int x, int y) {
                         return x + y < 16 ? 0x80303060u : 0u;
                     })});
    files.push_back({folder + "sea_normal.dds", BuildDds(32, 32, [](int x, int y) {
                         return 0xFF000000u | static_cast<std::uint32_t>(128 + (x % 8) * 4) << 16 |
                                static_cast<std::uint32_t>(128 + (y % 8) * 4) << 8 | 0xFFu;
                     })});
    files.push_back({folder + "map_overlay_tile.dds", BuildDds(32, 32, [](int x, int y) {
                         return (x + y) % 4 == 0 ? 0x20FFFFFFu : 0u;
                     })});
    return files;
}

std::vector<SLocalisationRow> GetWorldBuildTextRows()
{
    return {
        {"CREATING_PROVINCE", "Creating the provinces..."},
        {"CREATING_BORDERS", "Drawing the borders..."},
        {"CREATING_TEXTS", "Writing the province names..."},
        {"CREATING_TREES", "Planting the forests..."},
        {"CREATING_RIVERS", "Tracing the rivers..."},
        {"CREATING_THE_WORLD", "Creating the world..."},
        {"MAP_PROPERLY_INIT", "The map is ready."},
        {"CREATE_WAVES", "Raising the waves..."},
    };
}
