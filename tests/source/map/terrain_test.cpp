/*
 * Checks how definition text becomes terrain types and their looks, and how image pixels then lead
 * to a province's terrain. Text runs through an in-memory reader into CTerrain or CMapTerrain, and
 * the log is read back to check what was refused. A look claims image indices, so a pixel leads to
 * a look and from there to a terrain type and a tree type. ChooseProvinceTerrain follows that path
 * around a province's name and unit positions. Coastal flags and climate values are checked on
 * their own, and the last tests send generated definitions and a generated world down the same
 * path.
 */
#include "map/climate.h"
#include "map/map_terrain.h"
#include "map/terrain.h"

#include "map_definitions_fixture.h"
#include "vfs/bitmap.h"
#include "worldgen/map_generator.h"
#include "worldgen/terrain_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TerrainTest : public CMapDefinitionsTest
{
protected:
    // Reads the text as the block of one terrain category.
    static CTerrain ReadTerrain(const std::string& name, const std::string& text)
    {
        // Key and index come from the constructor, not from the text, which holds only what would
        // stand between the category's braces.
        CTerrain terrain(name, 0);
        auto reader = Reader(text);
        terrain.Read(*reader);
        return terrain;
    }
};

// An 8-bit image of the given indices, top row first.
CBitmap MakeImage(int width, int height, const std::vector<std::uint8_t>& pixels)
{
    CBitmap bitmap;
    // Eight bits per pixel make one byte the whole index, which lets the loop write through
    // GetPixel's pointer. The vector must hold width * height entries, row by row: in a 2-wide
    // image, pixel (1, 1) is element 3.
    bitmap.Create(width, height, 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *bitmap.GetPixel(x, y) = pixels[static_cast<std::size_t>(y * width + x)];
    return bitmap;
}

// Terrain types plains (0), woods (1), ocean (2, water), each with a look
// claiming one index: 1 plains, 2 woods, 3 ocean.
const char* const SMALL_DEFINITION = "terrain = 4\n"
                                     "categories = {\n"
                                     "  plains = { movement_cost = 1.0 temperature = 10.0 }\n"
                                     "  woods = { movement_cost = 1.5 }\n"
                                     "  ocean = { movement_cost = 1.0 is_water = yes }\n"
                                     "}\n"
                                     "plains_look = { type = plains color = { 1 } }\n"
                                     "woods_look = { type = woods color = { 2 } }\n"
                                     "ocean_look = { type = ocean color = { 3 } }\n";
} // namespace

TEST_F(TerrainTest, CategoryKeysAndDefaults)
{
    // Fixed-point values are compared as raw thousandths: 1.5 is 1500 and -0.25 is -250. The text
    // says "defender" where the getter says GetDefence.
    const CTerrain terrain = ReadTerrain("hills", "color = { 170 150 100 } movement_cost = 1.5 defender = 0.25 "
                                                  "attack = -0.25 attrition = 0.05 temperature = -3.5 "
                                                  "humidity = 0.4 precipitation = 0.3 is_water = no "
                                                  "inland_sea = yes");
    EXPECT_EQ(terrain.GetKey(), "hills");
    EXPECT_EQ(terrain.GetMovementCost().GetRaw(), 1500);
    EXPECT_EQ(terrain.GetDefence().GetRaw(), 250);
    EXPECT_EQ(terrain.GetAttack().GetRaw(), -250);
    EXPECT_EQ(terrain.GetAttrition().GetRaw(), 50);
    EXPECT_EQ(terrain.GetTemperature().GetRaw(), -3500);
    EXPECT_EQ(terrain.GetHumidity().GetRaw(), 400);
    EXPECT_EQ(terrain.GetPrecipitation().GetRaw(), 300);
    EXPECT_FALSE(terrain.IsWater());
    EXPECT_TRUE(terrain.IsInlandSea());
    // Colour parts are written as 0 to 255 and stored as fractions, so 170 becomes 170 / 255. The
    // text gives no fourth part, and alpha is then 1.
    EXPECT_FLOAT_EQ(terrain.GetColor().m_R, 170.0f / 255.0f);
    EXPECT_FLOAT_EQ(terrain.GetColor().m_B, 100.0f / 255.0f);
    EXPECT_FLOAT_EQ(terrain.GetColor().m_A, 1.0f);
    EXPECT_TRUE(ErrorLines().empty());

    const CTerrain fresh("x", 3);
    EXPECT_EQ(fresh.GetIndex(), 3);
    // The cost starts at 0, below the minimum of raw 10 that applies to a cost read from text.
    EXPECT_EQ(fresh.GetMovementCost().GetRaw(), 0);
    EXPECT_EQ(fresh.GetColor(), CColor(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST_F(TerrainTest, DefenceAndAttackAliasesLastOneWins)
{
    // The two pairs are written in opposite order, alias second for defence and alias first for
    // attack. Both spellings write one value, so 2 replaces 1 and 4 replaces 3, whichever spelling
    // comes later.
    const CTerrain terrain = ReadTerrain("t", "defence = 1 defender = 2 attacker = 3 attack = 4");
    EXPECT_EQ(terrain.GetDefence().GetRaw(), 2000);
    EXPECT_EQ(terrain.GetAttack().GetRaw(), 4000);
}

TEST_F(TerrainTest, MovementCostIsRaisedToOneHundredth)
{
    // The limit itself draws the warning too: "0.010" is raw 10 and is reported although its value
    // does not change, while "0.011", raw 11, is the first that passes silently.
    const struct
    {
        const char* text;
        int raw;
        bool warned;
    } cases[] = {{"0", 10, true}, {"0.010", 10, true}, {"-2", 10, true}, {"0.011", 11, false}, {"2.5", 2500, false}};
    for (const auto& c : cases)
    {
        // Cleared for each row, since a warning from an earlier one would otherwise fail the
        // silent cases.
        ClearLog();
        const CTerrain terrain = ReadTerrain("t", std::string("movement_cost = ") + c.text);
        EXPECT_EQ(terrain.GetMovementCost().GetRaw(), c.raw) << c.text;
        const std::vector<std::string> warnings = LogLines(LOG_CATEGORY_ERROR);
        if (c.warned)
            EXPECT_EQ(warnings, std::vector<std::string>{"WARNING: Terrain with movement_cost < 0.01 \n"}) << c.text;
        else
            EXPECT_TRUE(warnings.empty()) << c.text;
    }
}

TEST_F(TerrainTest, NameFlagsAreExactAndCaseSensitive)
{
    const struct
    {
        const char* name;
        bool plains, mountain, urban, desert, arctic;
    } cases[] = {
        {"plains", true, false, false, false, false}, {"Plains", false, false, false, false, false},
        {"mountain", false, true, false, false, false}, {"mountains", false, false, false, false, false},
        {"urban", false, false, true, false, false}, {"desert", false, false, false, true, false},
        {"arctic", false, false, false, false, true},
    };
    for (const auto& c : cases)
    {
        // No text is read here, so the flags depend on the constructor's name alone. "Plains" and
        // "mountains" set none of them.
        const CTerrain terrain(c.name, 0);
        EXPECT_EQ(terrain.IsPlains(), c.plains) << c.name;
        EXPECT_EQ(terrain.IsMountain(), c.mountain) << c.name;
        EXPECT_EQ(terrain.IsUrban(), c.urban) << c.name;
        EXPECT_EQ(terrain.IsDesert(), c.desert) << c.name;
        EXPECT_EQ(terrain.IsArctic(), c.arctic) << c.name;
    }
}

TEST_F(TerrainTest, UnknownKeyIsLoggedAndItsBlockSkipped)
{
    // If the unknown block were entered, its inner value would show as 9000. Reading resumes after
    // the closing brace, so attack = 1 still arrives, and a later unknown key with a plain value
    // is reported as well.
    const CTerrain terrain = ReadTerrain("t", "strange = { attack = 9 } attack = 1 odd = 3");
    EXPECT_EQ(terrain.GetAttack().GetRaw(), 1000);
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR),
              (std::vector<std::string>{"unknown key 'strange' in file memory.txt\n",
                                        "unknown key 'odd' in file memory.txt\n"}));
}

TEST_F(TerrainTest, Tooltip)
{
    const CTerrain bare = ReadTerrain("t", "movement_cost = 1.25");
    // Attack, defence and attrition are zero here and get no line; the movement cost stands alone.
    EXPECT_EQ(GetTerrainTooltip(bare), "Movement cost: \xA7Y" "1.25\xA7W\n");
    const CTerrain full = ReadTerrain("t", "movement_cost = 2 attack = -0.5 defence = 0.333 attrition = 0.1");
    // Values are shown with two decimals whatever was stored: 2 becomes 2.00 and raw 333 becomes
    // 0.33.
    EXPECT_EQ(GetTerrainTooltip(full), "Movement cost: \xA7Y" "2.00\xA7W\n"
                                       "Attack: \xA7Y-0.50\xA7W\n"
                                       "Defence: \xA7Y" "0.33\xA7W\n"
                                       "Attrition: \xA7Y" "0.10\xA7W\n");
}

TEST_F(TerrainTest, GraphicalKeysDefaultsAndHostileIndices)
{
    CMapTerrain map;
    auto reader = Reader("categories = { grass = { } }\n"
                         "plain = {}\n"
                         "look = { type = grass color = { 4 300 -1 5 { 6 } 7 } altitude = 0.25 has_texture = no "
                         "tree = pine priority = 3 tree_density = 40 objects = { rock = 0.5 dune = 2 } "
                         "sparkle = { a = b } }\n"
                         "nowhere = { type = sand color = { 9 } }\n");
    map.ReadTerrainDefinition(*reader);

    // The categories block is not a look, so plain, look and nowhere take positions 0, 1 and 2 in
    // the order of the text.
    ASSERT_EQ(map.GetTerrainGraphicals().size(), 3u);
    const CTerrainGraphical& plain = *map.GetTerrainGraphicals()[0];
    // With an empty block there is no type, so code that follows a look to its terrain has to
    // allow for null. The -1 values below stand for a density and a tile index that were not set.
    EXPECT_EQ(plain.GetTerrain(), nullptr);
    EXPECT_TRUE(plain.HasTexture());
    EXPECT_EQ(plain.GetTreeDensity(), -1);
    EXPECT_EQ(plain.GetTileIndex(), -1);

    const CTerrainGraphical& look = *map.GetTerrainGraphicals()[1];
    EXPECT_EQ(look.GetIndex(), 1);
    EXPECT_EQ(look.GetName(), "look");
    EXPECT_EQ(look.GetTerrain(), map.FindTerrainByName("grass"));
    // Bad entries are dropped one by one and do not end the list: 300 and -1 are out of range and
    // { 6 } is a block, yet 5 and 7 behind them are still taken.
    EXPECT_EQ(look.GetColors(), (std::vector<int>{4, 5, 7}));
    EXPECT_FLOAT_EQ(look.GetAltitude(), 0.25f);
    EXPECT_FALSE(look.HasTexture());
    EXPECT_EQ(look.GetTree(), "pine");
    EXPECT_EQ(look.GetPriority(), 3);
    EXPECT_EQ(look.GetTileIndex(), 3);
    EXPECT_EQ(look.GetTreeDensity(), 40);
    ASSERT_EQ(look.GetObjects().size(), 2u);
    EXPECT_EQ(look.GetObjects()[0].first, "rock");
    EXPECT_FLOAT_EQ(look.GetObjects()[0].second, 0.5f);
    EXPECT_EQ(look.GetObjects()[1].first, "dune");

    // An unknown terrain type name leaves the look without a type.
    EXPECT_EQ(map.GetTerrainGraphicals()[2]->GetTerrain(), nullptr);
    // The index is claimed, but the look's type "sand" does not exist. The terrain lookup
    // therefore gives null while the look lookup on the next line succeeds.
    EXPECT_EQ(map.GetTerrainAtIndex(9), nullptr);
    EXPECT_EQ(map.GetGraphicalAtIndex(9), map.GetTerrainGraphicals()[2]);

    // The indices outside 0 to 255 are logged, the look without any too.
    const std::vector<std::string> warnings = LogLines(LOG_CATEGORY_ERROR);
    // Exactly three lines also means that the unknown type "sand" and the unknown key "sparkle"
    // pass without an entry here, unlike an unknown key inside a category.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "Terrain <plain> has no colors assigned to it.\n");
    EXPECT_NE(warnings[1].find("Terrain <look> names the index (300)"), std::string::npos);
    EXPECT_NE(warnings[2].find("Terrain <look> names the index (-1)"), std::string::npos);
    // The nested block is a reader error of the look's block.
    EXPECT_EQ(LogLines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
}

TEST_F(TerrainTest, DefinitionTablesAndDoubleClaims)
{
    CMapTerrain map;
    auto trees = Reader("leaf = { texture = \"leaf.dds\" }\npine = { texture = \"pine.dds\" tree_density = 1.5 }\n");
    map.ReadTreeTypes(*trees);
    ASSERT_EQ(map.GetTreeTypes().size(), 2u);
    // The first tree gives no tree_density and gets 1.0.
    EXPECT_FLOAT_EQ(map.GetTreeTypes()[0].GetTreeDensity(), 1.0f);
    EXPECT_FLOAT_EQ(map.GetTreeTypes()[1].GetTreeDensity(), 1.5f);

    // Both looks claim index 11, and "oak" is missing from the tree table read above, so one
    // definition covers the double claim and the failed tree lookup.
    auto definition = Reader("terrain = 8\n"
                             "categories = { land = { movement_cost = 1 } sea = { is_water = yes } }\n"
                             "first = { type = land color = { 10 11 } tree = pine }\n"
                             "second = { type = sea color = { 11 12 } tree = oak }\n");
    map.ReadTerrainDefinition(*definition);
    EXPECT_EQ(map.GetTerrainTileCount(), 8);
    ASSERT_EQ(map.GetTerrainTypes().size(), 2u);
    EXPECT_EQ(map.GetTerrainTypes()[1]->GetIndex(), 1);
    EXPECT_EQ(map.FindTerrainByName("sea"), map.GetTerrainTypes()[1]);
    EXPECT_EQ(map.FindTerrainByName("Sea"), nullptr);

    const CTerrainGraphical* first = map.GetTerrainGraphicals()[0];
    const CTerrainGraphical* second = map.GetTerrainGraphicals()[1];
    EXPECT_EQ(map.GetGraphicalAtIndex(10), first);
    // The later look takes over a disputed index: 11 was claimed by first and now leads to second,
    // while 10 stays with first. The clash is logged, not refused.
    EXPECT_EQ(map.GetGraphicalAtIndex(11), second);
    EXPECT_EQ(map.GetGraphicalAtIndex(12), second);
    EXPECT_EQ(map.GetGraphicalAtIndex(13), nullptr);
    // 256 and -1 lie just outside the range of an 8-bit index and give null like the unclaimed 13.
    EXPECT_EQ(map.GetGraphicalAtIndex(256), nullptr);
    EXPECT_EQ(map.GetGraphicalAtIndex(-1), nullptr);
    // The result is a position in the tree table: pine is its second entry, so 1. Index 11 gives
    // -1 because second's "oak" was not found, and 13 gives -1 because no look claims it.
    EXPECT_EQ(map.GetTreeTypeAtIndex(10), 1);
    EXPECT_EQ(map.GetTreeTypeAtIndex(11), -1);
    EXPECT_EQ(map.GetTreeTypeAtIndex(13), -1);
    // Each look appears once, in definition order, however many indices lead to it.
    EXPECT_EQ(map.GetUsedTerrainGraphicals(), (std::vector<CTerrainGraphical*>{map.GetTerrainGraphicals()[0],
                                                                             map.GetTerrainGraphicals()[1]}));

    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR),
              std::vector<std::string>{"Terrain <second> attempts to use index (11), which is already used.\n"});
    // The logged colour counts are those written in each block, so first still reports 2 although
    // it lost index 11.
    EXPECT_EQ(LogLines(LOG_CATEGORY_SETUP),
              (std::vector<std::string>{"Tree #0 name = leaf with texture leaf.dds added.\n",
                                        "Tree #1 name = pine with texture pine.dds added.\n",
                                        "Terrain #0 name = first with 2 colors assigned.\n",
                                        "Terrain #1 name = second with 2 colors assigned.\n"}));

    const CBitmap image = MakeImage(2, 1, {10, 11});
    // Pixel index 10 leads to first and so to land, 11 to second and so to sea. A position outside
    // the image or a missing image counts as not water.
    EXPECT_FALSE(map.IsWaterAtPixel(&image, 0, 0));
    EXPECT_TRUE(map.IsWaterAtPixel(&image, 1, 0));
    EXPECT_FALSE(map.IsWaterAtPixel(&image, 2, 0));
    EXPECT_FALSE(map.IsWaterAtPixel(nullptr, 0, 0));
}

TEST_F(TerrainTest, TreeDensityIsReadAsThousandths)
{
    CMapTerrain map;
    auto trees = Reader("oak = { tree_density = 0.750 size = { 1 2 } }\nelm = { tree_density = 0.0004 }\n");
    map.ReadTreeTypes(*trees);
    ASSERT_EQ(map.GetTreeTypes().size(), 2u);
    EXPECT_EQ(map.GetTreeTypes()[0].GetTreeDensity(), 0.75f);
    // 0.0004 is less than one thousandth, the smallest step kept, so it becomes exactly 0. That
    // and 0.75 are exact as floats, which allows a plain equality check.
    EXPECT_EQ(map.GetTreeTypes()[1].GetTreeDensity(), 0.0f) << "below a thousandth";
    EXPECT_TRUE(ErrorLines().empty()) << "other keys are passed over silently";
}

TEST_F(TerrainTest, HostileTileCountIsRefused)
{
    CMapTerrain map;
    // Both ends are tried, a count of none and one far too large. Each value logs its own line,
    // and the count reads 0 afterwards.
    auto reader = Reader("terrain = 0\nterrain = 100000\n");
    map.ReadTerrainDefinition(*reader);
    EXPECT_EQ(map.GetTerrainTileCount(), 0);
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR).size(), 2u);
}

TEST_F(TerrainTest, ProvinceTerrainChoice)
{
    CMapTerrain map;
    auto reader = Reader(SMALL_DEFINITION);
    map.ReadTerrainDefinition(*reader);
    CTerrain* plains = map.FindTerrainByName("plains");
    CTerrain* woods = map.FindTerrainByName("woods");
    CTerrain* ocean = map.FindTerrainByName("ocean");

    // A 30 x 30 map: province 5 on the left half, province 6 on the right.
    // Province 5's terrain: woods in rows 10-21, plains elsewhere; ocean in a
    // column under its unit position.
    const int size = 30;
    // One id and one terrain index per pixel, both addressed as y * size + x. The terrain starts
    // as index 1, plains.
    std::vector<std::uint16_t> ids(size * size);
    std::vector<std::uint8_t> terrain(size * size, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y * size + x);
            ids[i] = x < 15 ? 5 : 6;
            if (x < 15 && y >= 10 && y < 22)
                terrain[i] = 2;
            // Runs after the woods assignment on purpose: column 2 must be ocean in rows 10 to 21
            // too, so that the unit position always lies on water.
            if (x == 2)
                terrain[i] = 3;
        }
    const CBitmap terrainImage = MakeImage(size, size, terrain);
    SMapImages images;
    // SMapImages only points at the ids and the bitmap, so both must stay alive and unresized
    // while queries run.
    images.m_ProvinceIds = ids.data();
    images.m_Width = size;
    images.m_Height = size;
    images.m_Terrain = &terrainImage;

    SProvinceTerrainQuery province;
    province.m_Id = 5;
    province.m_UnitX = 2;
    province.m_UnitY = 2;
    // Name and unit position disagree: the unit stands on ocean at (2, 2), while the square around
    // the name holds 12 * 14 = 168 woods and 8 * 14 = 112 plains pixels. A result of woods shows
    // that the count decides. m_Land is left at its default, which is land.
    province.m_TextX = 10.7f;
    province.m_TextY = 14.9f;
    // The square around (10, 14), rows 4-23, holds columns 0-14 of province 5,
    // 14 of them without the ocean column: 12 rows of woods, 8 of plains.
    EXPECT_EQ(map.ChooseProvinceTerrain(province, images), woods);

    // A sea province keeps the terrain under its unit position.
    province.m_Land = false;
    EXPECT_EQ(map.ChooseProvinceTerrain(province, images), ocean);

    // A name in another province counts only the own pixels; with none the
    // terrain under the unit position stays, and a land province never ends
    // on water: the first dry type.
    province.m_Land = true;
    // The square now begins at column 18, beyond province 5's last column 14, so no own pixel can
    // be counted whatever the row.
    province.m_TextX = 28.0f;
    province.m_TextY = 28.0f;
    province.m_UnitX = 25;  // plains of province 6
    EXPECT_EQ(map.ChooseProvinceTerrain(province, images), plains);
    // The fallback finds ocean at (2, 2), which a land province may not keep. Plains is first
    // among the types and not water, so it is taken instead.
    province.m_UnitX = 2;  // the ocean column
    EXPECT_EQ(map.ChooseProvinceTerrain(province, images), plains);

    // Equal counts: the earlier terrain type wins. A square of 10 plains and
    // 10 woods pixels per row.
    std::vector<std::uint8_t> halves(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            halves[static_cast<std::size_t>(y * size + x)] = x < 5 ? 2 : 1;
    const CBitmap halvesImage = MakeImage(size, size, halves);
    images.m_Terrain = &halvesImage;
    province.m_TextX = 5.0f;
    province.m_TextY = 15.0f;
    province.m_UnitX = 2;
    EXPECT_EQ(map.ChooseProvinceTerrain(province, images), plains);

    // Province 1737 takes the terrain under its name and counts nothing.
    province.m_Id = CMapTerrain::TEXT_TERRAIN_PROVINCE;
    // The name position (3, 15) lies in the first five columns, which hold index 2, woods.
    province.m_TextX = 3.0f;
    EXPECT_EQ(map.ChooseProvinceTerrain(province, images), woods);

    // Hostile positions far outside the image read index 0, which has no
    // look here: a land province takes the first dry type.
    province.m_Id = 5;
    // 3.0e9 does not fit a 32-bit int, and converting such a float directly would be undefined.
    // The unit coordinates sit at the edge of the int range, where adding an offset could
    // overflow.
    province.m_TextX = 3.0e9f;
    province.m_TextY = -3.0e9f;
    province.m_UnitX = 2147483647;
    province.m_UnitY = -2147483647;
    EXPECT_EQ(map.ChooseProvinceTerrain(province, images), plains);
    // The sea counterpart: with no look under the unit position, the province still ends on a
    // water type, and ocean is the only one defined.
    province.m_Land = false;
    EXPECT_EQ(map.ChooseProvinceTerrain(province, images), ocean);

    // The batch form gives one result per query, in query order, equal to what the single call
    // returned for the same province.
    const std::vector<CTerrain*> many = map.ChooseProvinceTerrains({province, province}, images);
    EXPECT_EQ(many, (std::vector<CTerrain*>{ocean, ocean}));
}

TEST_F(TerrainTest, CoastalFlags)
{
    // A true neighbour is land. A province is coastal when at least one neighbour is of the other
    // sort, and the flag set is the one for its own sort: land beside { true, false } is coastal
    // land, sea beside { false, true } coastal sea. Without neighbours neither flag is set.
    const struct
    {
        bool land;
        std::vector<bool> neighbours;
        bool coastalLand, coastalSea;
    } cases[] = {
        {true, {true, true}, false, false}, {true, {true, false}, true, false}, {false, {false, true}, false, true},
        {false, {}, false, false},          {false, {false}, false, false},
    };
    for (const auto& c : cases)
    {
        const SCoastalFlags flags = GetCoastalFlags(c.land, c.neighbours);
        EXPECT_EQ(flags.m_CoastalLand, c.coastalLand);
        EXPECT_EQ(flags.m_CoastalSea, c.coastalSea);
    }
}

TEST_F(TerrainTest, ClimateBase)
{
    const CFixedPoint temperature = CFixedPoint::FromRaw(12000);
    // 100 is the neutral value, and each step away from it moves the result by raw 150. For 0 that
    // is 12000 - 100 * 150 = -3000, for 101 it is 12150.
    EXPECT_EQ(ComputeClimateBase(temperature, 100).GetRaw(), 12000);
    EXPECT_EQ(ComputeClimateBase(temperature, 0).GetRaw(), -3000);
    EXPECT_EQ(ComputeClimateBase(temperature, 101).GetRaw(), 12150);
    EXPECT_EQ(ComputeClimateBase(temperature, 255).GetRaw(), 12000 + 155 * 150);
    // Values from a damaged cache saturate instead of overflowing.
    EXPECT_EQ(ComputeClimateBase(temperature, 2147483647).GetRaw(), 2147483647);
    // The lowest int is written as a subtraction because 2147483648 is no int literal. A step of
    // 150 times such a value exceeds 32 bits, so the sum needs a wider type before it is limited.
    EXPECT_EQ(ComputeClimateBase(temperature, -2147483647 - 1).GetRaw(), -2147483647 - 1);

    const CBitmap climate = MakeImage(2, 2, {0, 50, 150, 255});
    // Results follow the order of the positions. (2, 0) and (-1, 1) lie outside the 2 x 2 image
    // and yield the neutral value instead of reading past its edge.
    EXPECT_EQ(SampleClimateValues(climate, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {-1, 1}}),
              (std::vector<std::int32_t>{0, 50, 150, 255, NEUTRAL_CLIMATE_VALUE, NEUTRAL_CLIMATE_VALUE}));
}

TEST_F(TerrainTest, GeneratedWorldDefinitionsReadWithoutErrors)
{
    // These rows supply the display texts, such as "Forest" for GetName below; GetKey returns the
    // name used in the definition.
    SetTexts(GetTerrainTextRows());
    CMapTerrain map;
    auto trees = Reader(BuildTreeDefinition());
    map.ReadTreeTypes(*trees);
    auto definition = Reader(BuildTerrainDefinition());
    map.ReadTerrainDefinition(*definition);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();

    ASSERT_EQ(map.GetTerrainTypes().size(), static_cast<std::size_t>(SAMPLE_TERRAIN_COUNT));
    for (int terrain = 0; terrain < SAMPLE_TERRAIN_COUNT; ++terrain)
    {
        // The sample constant doubles as the position in the type table, so the generated
        // categories must come in the order of the constants. Every variant index must also lead
        // back to this same type object.
        const CTerrain& type = *map.GetTerrainTypes()[static_cast<std::size_t>(terrain)];
        EXPECT_EQ(type.GetKey(), GetSampleTerrainName(terrain));
        EXPECT_EQ(type.IsWater(), terrain == SAMPLE_TERRAIN_OCEAN || terrain == SAMPLE_TERRAIN_LAKE);
        EXPECT_GE(type.GetMovementCost().GetRaw(), 10);
        for (int variant = 0; variant < TERRAIN_IMAGE_VARIANTS; ++variant)
            EXPECT_EQ(map.GetTerrainAtIndex(GetTerrainImageIndex(terrain, variant)), &type);
    }
    EXPECT_TRUE(map.GetTerrainTypes()[SAMPLE_TERRAIN_LAKE]->IsInlandSea());
    EXPECT_TRUE(map.GetTerrainTypes()[SAMPLE_TERRAIN_PLAINS]->IsPlains());
    EXPECT_TRUE(map.GetTerrainTypes()[SAMPLE_TERRAIN_MOUNTAIN]->IsMountain());
    EXPECT_EQ(map.GetTerrainTypes()[SAMPLE_TERRAIN_FOREST]->GetName(), "Forest");
    // The forest look has to name a tree that the tree definition contains, which gives a position
    // of 0 or more. Plains has no tree, hence -1.
    EXPECT_GE(map.GetTreeTypeAtIndex(GetTerrainImageIndex(SAMPLE_TERRAIN_FOREST, 0)), 0);
    EXPECT_EQ(map.GetTreeTypeAtIndex(GetTerrainImageIndex(SAMPLE_TERRAIN_PLAINS, 0)), -1);
}

TEST_F(TerrainTest, GeneratedWorldProvincesTakeTheirTerrain)
{
    CMapTerrain map;
    auto trees = Reader(BuildTreeDefinition());
    map.ReadTreeTypes(*trees);
    auto definition = Reader(BuildTerrainDefinition());
    map.ReadTerrainDefinition(*definition);

    const SWorldMap world = GenerateWorldMap(1, EWorldSize::TINY);
    // The generator delivers a plain array of indices, while the query reads a bitmap, so the
    // pixels are copied over. The province ids below are used in place and rely on world staying
    // alive.
    CBitmap terrainImage;
    terrainImage.Create(world.m_Width, world.m_Height, 8);
    for (int y = 0; y < world.m_Height; ++y)
        for (int x = 0; x < world.m_Width; ++x)
            *terrainImage.GetPixel(x, y) = world.m_TerrainImage[static_cast<std::size_t>(y * world.m_Width + x)];
    SMapImages images;
    images.m_ProvinceIds = world.m_ProvinceImage.data();
    images.m_Width = world.m_Width;
    images.m_Height = world.m_Height;
    images.m_Terrain = &terrainImage;

    for (const SWorldProvince& province : world.m_Provinces)
    {
        if (province.m_Id == 0)
            continue;
        SProvinceTerrainQuery query;
        query.m_Id = province.m_Id;
        query.m_Land = !province.m_Sea;
        query.m_UnitX = province.m_UnitX;
        query.m_UnitY = province.m_UnitY;
        // The name is placed on the unit position, so the counted square lies around a point the
        // generator chose for the province.
        query.m_TextX = static_cast<float>(province.m_UnitX);
        query.m_TextY = static_cast<float>(province.m_UnitY);
        const CTerrain* chosen = map.ChooseProvinceTerrain(query, images);
        ASSERT_NE(chosen, nullptr);
        // For sea provinces only the water property is compared, as both ocean and lake qualify.
        // Land provinces must match the generator's terrain by name.
        EXPECT_EQ(chosen->IsWater(), province.m_Sea) << province.m_Id;
        if (!province.m_Sea)
        {
            EXPECT_EQ(chosen->GetKey(), GetSampleTerrainName(province.m_Terrain)) << province.m_Id;
        }
    }
}
