// Terrain and tree definitions.
//
// terrain definition: `terrain` (tile count); `categories` with one member per
// terrain type: `color` (0-255 channels), `movement_cost`, `attack`,
// `defence`, `attrition`, `temperature`, `humidity`, `precipitation`,
// `is_water` and `inland_sea` for the waters; then one terrain look per type,
// its key the type's name: `type`, `color` (terrain image indices),
// `altitude`, `has_texture`, `priority`, `tree` and `tree_density` where trees
// grow, `objects` where rocks or dunes lie.
// tree definition: one member per tree type: `texture`, `tree_density`.

#include "worldgen/terrain_writer.h"

#include "worldgen/world_map.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Turns two constant tables into the text of the terrain and tree definitions, and answers colour,
// name and texture lookups from the same rows, so the lookups and the written text agree. A
// terrain's number is its row's index, and the terrain builder passes over the rows twice: first
// for the categories, then for the looks that refer back to them by name. The tables are filled by
// position, so a field added or moved here must be added or moved in every row too. Nothing is
// kept between calls, so the functions can be called in any order.
struct STerrainSample
{
    // Used as the category's key, the look's key, the look's `type` and the localisation key, so a
    // rename here changes all four together but not text that names the terrain elsewhere.
    const char* m_Name;
    const char* m_English;
    // 0xRRGGBB without alpha.
    std::uint32_t m_Colour;
    // Fixed-point values in thousandths.
    int m_MovementCost;
    // Zero in this field, in the defence or in the attrition leaves its line out of the category;
    // a negative value is written with its sign.
    int m_Attack;
    int m_Defence;
    int m_Attrition;
    // Written even when zero: the mountain's 0 becomes "0.000", the arctic's -20000 "-20.000".
    int m_Temperature;
    int m_Humidity;
    int m_Precipitation;
    // Also keeps the row out of the tile lookup, as both waters carry priority 0.
    bool m_Water;
    bool m_InlandSea;
    // The look.
    const char* m_Altitude;
    // Distinct among the land rows (1 to 10), which lets GetSampleTileColour find one row per
    // tile.
    int m_Priority;
    // Must be the name of a row in TREES; "" leaves out both tree lines, whatever the density.
    const char* m_Tree;
    int m_TreeDensity;
    // With "" no objects line is written and the amount is not read.
    const char* m_Object;
    const char* m_ObjectAmount;
};

// The terrain tiles of the texture sheet: every look's priority is its
// tile, and the renderer's step value priority x (256 / tiles) stays below
// the 255 that marks no value.
constexpr int TERRAIN_TILE_COUNT = 16;

// In the order of ESampleTerrain.
const STerrainSample TERRAINS[SAMPLE_TERRAIN_COUNT] = {
    {"plains", "Plains", 0x8CBE5A, 1000, 0, 0, 0, 15000, 400, 300, false, false, "0.05", 1, "", 0, "", ""},
    {"woods", "Woods", 0x5A963C, 1250, -100, 100, 0, 12000, 500, 400, false, false, "0.08", 2, "leaf_tree", 2, "", ""},
    {"forest", "Forest", 0x286E28, 1500, -200, 200, 50, 10000, 600, 500, false, false, "0.10", 3, "pine_tree", 3, "", ""},
    {"hills", "Hills", 0xAA9664, 1500, -250, 250, 50, 10000, 400, 400, false, false, "0.25", 4, "", 0, "rock", "0.10"},
    {"mountain", "Mountains", 0x827870, 2000, -500, 500, 150, 0, 300, 500, false, false, "0.60", 5, "", 0, "rock", "0.30"},
    {"desert", "Desert", 0xE6D28C, 1200, 0, 0, 300, 30000, 100, 50, false, false, "0.04", 6, "", 0, "dune", "0.20"},
    {"arctic", "Arctic", 0xEBF0FA, 1500, -200, 0, 300, -20000, 200, 300, false, false, "0.06", 7, "", 0, "", ""},
    {"jungle", "Jungle", 0x1E783C, 2000, -300, 300, 200, 27000, 900, 800, false, false, "0.08", 8, "palm_tree", 4, "", ""},
    {"marsh", "Marsh", 0x64826E, 2000, -400, 200, 100, 14000, 800, 600, false, false, "0.02", 9, "", 0, "", ""},
    {"urban", "Urban", 0x969696, 1000, -300, 400, 0, 15000, 400, 300, false, false, "0.05", 10, "", 0, "", ""},
    {"ocean", "Ocean", 0x2850A0, 1000, 0, 0, 0, 10000, 1000, 500, true, false, "-0.20", 0, "", 0, "", ""},
    {"freshwater", "Lake", 0x4678C8, 1000, 0, 0, 0, 10000, 900, 400, true, true, "-0.10", 0, "", 0, "", ""},
};

// Holds the density as ready decimal text, unlike the whole number a terrain look carries for its
// own `tree_density`.
struct STreeSample
{
    const char* m_Name;
    const char* m_Texture;
    const char* m_Density;
};

// The row order is the order of both the tree definition and the texture list, so a texture's
// place in the list matches its tree's block.
const STreeSample TREES[] = {
    {"leaf_tree", "terrain/leaf_tree.dds", "0.35"},
    {"pine_tree", "terrain/pine_tree.dds", "0.5"},
    {"palm_tree", "terrain/palm_tree.dds", "0.4"},
    {"bush", "terrain/bush.dds", "0.2"},
};

// A fixed-point number from thousandths: 1250 as "1.250", -100 as "-0.100".
std::string TerrainThousandths(int value)
{
    char text[32];
    // The sign is written apart from the digits because -100 / 1000 is 0 in integer division and
    // would lose it. The remainder is padded to three digits, so 1050 gives "1.050" and not
    // "1.50".
    std::snprintf(text, sizeof(text), "%s%d.%03d", value < 0 ? "-" : "", std::abs(value) / 1000, std::abs(value) % 1000);
    return text;
}

std::string Colour(std::uint32_t colour)
{
    // The shift binds tighter than the mask, so each channel is moved down first and then cut to 8
    // bits: 0x8CBE5A gives "{ 140 190 90 }".
    return "{ " + std::to_string(colour >> 16 & 0xFF) + " " + std::to_string(colour >> 8 & 0xFF) + " " +
           std::to_string(colour & 0xFF) + " }";
}
} // namespace

std::uint32_t GetSampleTerrainColour(int terrain)
{
    return terrain >= 0 && terrain < SAMPLE_TERRAIN_COUNT ? TERRAINS[terrain].m_Colour : 0;
}

int GetSampleTerrainTileCount() { return TERRAIN_TILE_COUNT; }

std::uint32_t GetSampleTileColour(int tile)
{
    // Tile 4 finds the hills and returns 0xAA9664. Without the water test tile 0 would return the
    // ocean's colour.
    for (const STerrainSample& t : TERRAINS)
        if (!t.m_Water && t.m_Priority == tile)
            return t.m_Colour;
    // Reached for tile 0, for the spare tiles 11 to 15 and for numbers outside the sheet.
    return 0;
}

std::vector<std::string> GetSampleTreeTextures()
{
    std::vector<std::string> textures;
    for (const STreeSample& tree : TREES)
        textures.emplace_back(tree.m_Texture);
    return textures;
}

const char* GetSampleTerrainName(int terrain)
{
    // The result points to a string literal, so it stays valid for the whole run and the caller
    // must not free it.
    return terrain >= 0 && terrain < SAMPLE_TERRAIN_COUNT ? TERRAINS[terrain].m_Name : "";
}

std::string BuildTerrainDefinition()
{
    // The count of sheet tiles, 16, and not the 12 terrain types.
    std::string text = "terrain = " + std::to_string(TERRAIN_TILE_COUNT) + "\n\ncategories = {\n";
    for (const STerrainSample& t : TERRAINS)
    {
        text += "\t" + std::string(t.m_Name) + " = {\n";
        text += "\t\tcolor = " + Colour(t.m_Colour) + "\n";
        text += "\t\tmovement_cost = " + TerrainThousandths(t.m_MovementCost) + "\n";
        if (t.m_Attack != 0)
            text += "\t\tattack = " + TerrainThousandths(t.m_Attack) + "\n";
        if (t.m_Defence != 0)
            text += "\t\tdefence = " + TerrainThousandths(t.m_Defence) + "\n";
        if (t.m_Attrition != 0)
            text += "\t\tattrition = " + TerrainThousandths(t.m_Attrition) + "\n";
        text += "\t\ttemperature = " + TerrainThousandths(t.m_Temperature) + "\n";
        text += "\t\thumidity = " + TerrainThousandths(t.m_Humidity) + "\n";
        text += "\t\tprecipitation = " + TerrainThousandths(t.m_Precipitation) + "\n";
        if (t.m_Water)
            text += "\t\tis_water = yes\n";
        if (t.m_InlandSea)
            text += "\t\tinland_sea = yes\n";
        text += "\t}\n";
    }
    text += "}\n";
    // Counts by index because GetTerrainImageIndex needs the terrain's number as well as the row.
    for (int terrain = 0; terrain < SAMPLE_TERRAIN_COUNT; ++terrain)
    {
        const STerrainSample& t = TERRAINS[terrain];
        text += "\n" + std::string(t.m_Name) + " = {\n";
        text += "\ttype = " + std::string(t.m_Name) + "\n";
        text += "\tcolor = {";
        for (int variant = 0; variant < TERRAIN_IMAGE_VARIANTS; ++variant)
            text += " " + std::to_string(GetTerrainImageIndex(terrain, variant));
        text += " }\n";
        // Copied as it stands in the table, without passing through TerrainThousandths.
        text += "\taltitude = " + std::string(t.m_Altitude) + "\n";
        text += "\thas_texture = yes\n";
        text += "\tpriority = " + std::to_string(t.m_Priority) + "\n";
        if (*t.m_Tree != '\0')
        {
            text += "\ttree = " + std::string(t.m_Tree) + "\n";
            text += "\ttree_density = " + std::to_string(t.m_TreeDensity) + "\n";
        }
        if (*t.m_Object != '\0')
            text += "\tobjects = { " + std::string(t.m_Object) + " = " + t.m_ObjectAmount + " }\n";
        text += "}\n";
    }
    return text;
}

std::string BuildTreeDefinition()
{
    std::string text;
    for (const STreeSample& tree : TREES)
    {
        text += std::string(tree.m_Name) + " = {\n";
        text += "\ttexture = \"" + std::string(tree.m_Texture) + "\"\n";
        text += "\ttree_density = " + std::string(tree.m_Density) + "\n";
        text += "}\n";
    }
    return text;
}

std::vector<SLocalisationRow> GetTerrainTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const STerrainSample& t : TERRAINS)
        rows.push_back({t.m_Name, t.m_English});
    return rows;
}
