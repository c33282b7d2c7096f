#pragma once
// The generated map of a sample world, before it is written: the province-id
// image with its terrain, river and climate images, the provinces with their
// geometry, positions and ports, the crossings of the adjacency file, the
// continents and regions, and the weather zones. The map writers turn it into
// the files of the map folder.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class EWorldSize
{
    TINY,     // about a dozen provinces, for unit tests
    DEFAULT,  // a few hundred provinces, the world that is played
    LARGE,    // about 14,000 province ids, for benchmarks
    ISLANDS,  // a small mainland and an island across a sea no strait spans, for war at sea
};

// "tiny", "default", "large" and "islands"; false for any other text.
bool ParseWorldSize(const std::string& text, EWorldSize& size);
const char* GetWorldSizeName(EWorldSize size);

// The game's terrain types in the order of the terrain definition's
// categories. Land types come first, so that a land province that stands on
// water falls back to plains.
enum ESampleTerrain : int
{
    SAMPLE_TERRAIN_PLAINS,
    SAMPLE_TERRAIN_WOODS,
    SAMPLE_TERRAIN_FOREST,
    SAMPLE_TERRAIN_HILLS,
    SAMPLE_TERRAIN_MOUNTAIN,
    SAMPLE_TERRAIN_DESERT,
    SAMPLE_TERRAIN_ARCTIC,
    SAMPLE_TERRAIN_JUNGLE,
    SAMPLE_TERRAIN_MARSH,
    SAMPLE_TERRAIN_URBAN,
    SAMPLE_TERRAIN_OCEAN,
    SAMPLE_TERRAIN_LAKE,
    SAMPLE_TERRAIN_COUNT
};

// Every terrain has this many indices in the terrain image, one per look.
inline constexpr int TERRAIN_IMAGE_VARIANTS = 4;
// The terrain image index of a terrain's look: its first index is
// terrain x TERRAIN_IMAGE_VARIANTS.
constexpr std::uint8_t GetTerrainImageIndex(int terrain, int variant)
{
    return static_cast<std::uint8_t>(terrain * TERRAIN_IMAGE_VARIANTS + variant % TERRAIN_IMAGE_VARIANTS);
}

// The rivers image: a river pixel on the background.
inline constexpr std::uint8_t RIVER_PIXEL = 0;
inline constexpr std::uint8_t NO_RIVER_PIXEL = 255;
// The rivers image's codes: 0 a source, 1 a junction marker, 2 to 11 a river
// pixel by width class, 12 to 22 a pixel before the sea with its exit type.
// A river pixel that no drawn river takes keeps a value below 254, so that
// the province borders it runs along still count as river crossings.
inline constexpr std::uint8_t JUNCTION_PIXEL = 1;
inline constexpr std::uint8_t FIRST_RIVER_CODE = 2;
inline constexpr std::uint8_t FIRST_EXIT_CODE = 12;
inline constexpr std::uint8_t LAST_RIVER_CODE = 22;
inline constexpr std::uint8_t HIDDEN_RIVER_PIXEL = 100;
// The climate image value that leaves a terrain's temperature as it is.
inline constexpr std::uint8_t NEUTRAL_CLIMATE = 100;
// No province of the province image covers more pixels than this.
inline constexpr int MAX_PROVINCE_PIXELS = 10000;
// The map renderer gives each land province this many border codes: one for
// each adjacency (every province touching it, and a strait's far shore), then
// one for each corner pixel, a pixel of the province whose neighbours above or
// below and left or right are two other provinces, neither of them water (the
// outside of the image counts as such a province). No more than
// MAX_PROVINCE_CORNERS of them have codes of their own.
inline constexpr int MAX_BORDER_CODES = 14;
inline constexpr int MAX_PROVINCE_CORNERS = 7;

struct SWorldProvince
{
    int m_Id = 0;
    std::string m_Name;  // English, ASCII
    bool m_Sea = false;
    bool m_Lake = false;  // water enclosed by land; listed by the "lake" continent
    std::uint32_t m_Colour = 0;  // 0xRRGGBB in the province image
    int m_PixelCount = 0;
    int m_Left = 0, m_Top = 0, m_Right = -1, m_Bottom = -1;  // inclusive bounds
    // A pixel of the province, as far from its border as any: where units
    // stand and the name and city are drawn.
    int m_UnitX = 0, m_UnitY = 0;
    // Land provinces on the open sea: the naval base position (a pixel of the
    // province whose first sea neighbour, tested right, below, left, above,
    // lies in the port's sea province).
    bool m_HasPort = false;
    int m_NavalBaseX = 0, m_NavalBaseY = 0;
    int m_PortSea = 0;
    int m_Terrain = SAMPLE_TERRAIN_PLAINS;  // the terrain most of it stands on
    int m_Continent = -1;                   // index into the continents; -1 for water
    int m_Region = -1;                      // index into the regions
    std::vector<int> m_Neighbours;          // ids touching in the image (east-west wrap), ascending
};

// A line of the adjacency file.
struct SWorldCrossing
{
    int m_From = 0;
    int m_To = 0;
    const char* m_Type = "";  // "sea", "river" or "impassable"
    int m_Through = 0;        // the sea province a strait crosses
    std::string m_Comment;
};

// A continent or a region: a key, its English name and its province ids.
struct SWorldArea
{
    std::string m_Key;
    std::string m_Name;
    std::vector<int> m_Provinces;
    bool m_Sea = false;
    bool m_Peace = false;
    bool m_AiPriority = false;
};

struct SWorldMap
{
    // The size the map was made for; the other files of the world follow it.
    EWorldSize m_Size = EWorldSize::DEFAULT;
    int m_Width = 0;
    int m_Height = 0;
    // One entry per pixel, row by row from the top row.
    std::vector<std::uint16_t> m_ProvinceImage;
    std::vector<std::uint8_t> m_TerrainImage;
    std::vector<std::uint8_t> m_RiverImage;
    std::vector<std::uint8_t> m_ClimateImage;

    // Indexed by id; entry 0 is the null province. max_provinces is the size.
    std::vector<SWorldProvince> m_Provinces;
    std::vector<SWorldCrossing> m_Crossings;
    std::vector<SWorldArea> m_Continents;
    std::vector<SWorldArea> m_Regions;
    std::vector<std::string> m_CoastlineRegions;  // keys of the sea regions
    std::vector<int> m_HighPressureZones;
    std::vector<std::pair<int, int>> m_LowPressureZones;  // province id, season mask
    // The canal and strait provinces of the defines, each followed by the
    // province that blocks it: SUEZ, SUEZ_BLOCKER, PANAMA, ... GIBRALTAR_BLOCKER.
    std::array<int, 10> m_Canals{};

    int GetMaxProvinces() const { return static_cast<int>(m_Provinces.size()); }
    int GetProvinceAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
            return 0;
        return m_ProvinceImage[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                               static_cast<std::size_t>(x)];
    }
};
