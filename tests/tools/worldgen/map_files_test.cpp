// The generated map files read as the map will read them: each data-script
// file with typed reads of its keys (so that a decimal where an integer
// belongs, an unknown key or a broken block shows as a reading error), the
// CSV files field by field, the images through CBitmap; then the invariants
// that hold the map together.

#include "generated_world_fixture.h"

#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "rules/modifier_key.h"
#include "vfs/bitmap.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/stream.h"
#include "worldgen/position_writer.h"
#include "worldgen/world_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Adds nothing to its base; a class of its own gives these tests their own suite name, which the
// instantiation at the end needs.
class MapFilesTest : public GeneratedWorldTest
{
};

// A block read member by member by a function.
class CMembers : public CPersistent
{
public:
    using FRead = std::function<bool(CReader&, int)>;
    explicit CMembers(FRead read) : m_Read(std::move(read)) {}
    // The function returns false for a key it does not know, which is how an unexpected key in a
    // map file comes to light as a reading error.
    bool ReadMember(CReader& reader, int token) override { return m_Read(reader, token); }

private:
    FRead m_Read;
};

// The reading is over when this returns, since the members object lives only inside the call. A
// caller's function can therefore capture its local variables by reference.
bool ReadDataFile(const std::string& path, CMembers::FRead read)
{
    CMembers members(std::move(read));
    return ReadPersistentFile(path, members);
}

// The counterpart of ReadDataFile for a block inside a file: called from within a member function,
// it reads the current member's value with another function. Nested calls follow the nesting of
// the file, as with the categories of the terrain definitions.
bool ReadBlockWith(CReader& reader, CMembers::FRead read)
{
    CMembers members(std::move(read));
    return reader.ReadBlock(members);
}

// The bare tokens of the current member's block, its closing brace taken.
std::vector<std::string> ReadTokens(CReader& reader)
{
    std::vector<std::string> tokens;
    // A single value where a list belongs is reported and skipped, so the caller gets an empty
    // list and the reader stands at the next member.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return tokens;
    }
    for (;;)
    {
        // The token is looked at before it is taken, so the end of the input stays in place. A
        // list whose closing brace is lacking ends there with the tokens found so far.
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            break;
        reader.Take();
        if (next == TOKEN_CLOSE_BRACE)
            break;
        // These lists are flat. A brace opened inside one is reported as malformed and not added
        // to the tokens.
        if (next == TOKEN_OPEN_BRACE)
            reader.ReportMalformed();
        else
            tokens.emplace_back(reader.GetLexer().GetTokenText());
    }
    return tokens;
}

// A whole decimal integer without leading zeros (which would read as octal).
bool ParseId(std::string_view text, int& value)
{
    // A lone 0 passes, while 010 is refused.
    if (text.size() > 1 && text[0] == '0')
        return false;
    // The parse must reach the end of the text: 12a stops at the letter and is refused. A minus
    // sign is accepted, so -5 parses, and callers that need a province id check the range
    // themselves.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A token that is no integer fails the test but is only left out of the result, so the rest of the
// list is still read and checked.
std::vector<int> ReadIntegers(CReader& reader)
{
    std::vector<int> values;
    for (const std::string& token : ReadTokens(reader))
    {
        int value = 0;
        if (ParseId(token, value))
            values.push_back(value);
        else
            ADD_FAILURE() << "not an integer: " << token;
    }
    return values;
}

// A failed read is reported with EXPECT because the fatal ASSERT macros of GoogleTest only work in
// functions that return void. The other reading helpers here do the same, and the callers go on
// with whatever was read.
std::string ReadVfsText(const std::string& path)
{
    CFile file(CStream::TYPE_BINARY, path, false);
    CByteBuffer bytes;
    EXPECT_TRUE(bytes.AppendStream(file)) << path;
    return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

// Empty parts are kept: "a;;b" gives three parts, an empty text gives one, and a text that ends in
// the separator gives an empty last part. The line count of the definitions relies on that last
// case.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

struct SDefaultMap
{
    int m_MaxProvinces = 0;
    // File names by the key that gives them, relative to the map folder. The tests look them up
    // with at(), which throws if a key was not in the file.
    std::map<std::string, std::string> m_Files;
    int m_Tree = 0;
    std::vector<int> m_SeaStarts;
    std::vector<int> m_HighPressure;
    std::vector<std::pair<int, int>> m_LowPressure;
    std::vector<int> m_BorderHeights;
    std::vector<int> m_SheetHeights;
    float m_BorderCutoff = 0.0f;
};

SDefaultMap ReadDefaultMap()
{
    SDefaultMap map;
    EXPECT_TRUE(ReadDataFile("map/default.map", [&](CReader& reader, int token) {
        // Each known key is read with the type it should have, and the default case refuses
        // others. The lists of integers go through ReadIntegers, which reports a bad token itself,
        // so those cases return true.
        switch (token)
        {
        case TOKEN_max_provinces: return reader.ReadInt(map.m_MaxProvinces);
        case TOKEN_definitions:
        case TOKEN_provinces:
        case TOKEN_positions:
        case TOKEN_terrain:
        case TOKEN_rivers:
        case TOKEN_terrain_definition:
        case TOKEN_tree_definition:
        case TOKEN_continent:
        case TOKEN_adjacencies:
        case TOKEN_climate:
        case TOKEN_region:
        case TOKEN_coastlines:
        {
            const std::string key(reader.GetKeyText());
            return reader.ReadString(map.m_Files[key]);
        }
        case TOKEN_tree: return reader.ReadInt(map.m_Tree);
        case TOKEN_sea_starts: map.m_SeaStarts = ReadIntegers(reader); return true;
        case TOKEN_high_pressure_zones: map.m_HighPressure = ReadIntegers(reader); return true;
        case TOKEN_border_heights: map.m_BorderHeights = ReadIntegers(reader); return true;
        case TOKEN_terrain_sheet_heights: map.m_SheetHeights = ReadIntegers(reader); return true;
        case TOKEN_border_cutoff: return reader.ReadFloat(map.m_BorderCutoff);
        case TOKEN_low_pressure_zones:
            // The keys of this block are not fixed words but ids, each with one integer as its
            // value, so the token is ignored and the key's text is parsed instead.
            return ReadBlockWith(reader, [&](CReader& zone, int) {
                int id = 0;
                int seasons = 0;
                EXPECT_TRUE(ParseId(zone.GetKeyText(), id)) << zone.GetKeyText();
                zone.ReadInt(seasons);
                map.m_LowPressure.push_back({id, seasons});
                return true;
            });
        default: return false;
        }
    }));
    return map;
}

struct SImage
{
    int m_Width = 0;
    int m_Height = 0;
    int m_Bits = 0;
    // Stored row by row from y = 0, so the pixel (x, y) is at y * width + x.
    std::vector<std::uint32_t> m_Pixels;  // 0xRRGGBB, or the 8-bit value
};

SImage ReadImage(const std::string& path)
{
    CFile file(CStream::TYPE_BINARY, path, false);
    CBitmap bitmap;
    SImage image;
    EXPECT_TRUE(bitmap.Load(file, false)) << path;
    image.m_Width = bitmap.GetWidth();
    image.m_Height = bitmap.GetHeight();
    image.m_Bits = bitmap.GetBitsPerPixel();
    for (int y = 0; y < image.m_Height; ++y)
        for (int x = 0; x < image.m_Width; ++x)
        {
            const std::uint8_t* pixel = bitmap.GetPixel(x, y);
            // A 24-bit pixel holds its bytes as blue, green, red. They are turned round to match
            // the colours made from the definitions: the bytes 86, 52, 18 become 0x123456. For
            // other depths the first byte is kept as it is, an index rather than a colour.
            image.m_Pixels.push_back(image.m_Bits == 24 ? static_cast<std::uint32_t>(pixel[2]) << 16 |
                                                              static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[0]
                                                        : pixel[0]);
        }
    return image;
}

// The province map as the game builds it: colours from the definitions, the
// province-id image, sea flags and neighbours (east-west wrap).
struct SProvinceMap
{
    int m_Width = 0;
    int m_Height = 0;
    int m_MaxProvinces = 0;
    // The province id of each pixel, row by row; 0 stands for a pixel whose colour belongs to no
    // province.
    std::vector<int> m_Ids;
    // Indexed by province id, as are the neighbours below. Slot 0 belongs to no province and
    // exists so that ids can be used as indices directly.
    std::vector<bool> m_Sea;
    // Kept in both directions: if a holds b, b holds a. Neither 0 nor the province itself is ever
    // in its own set.
    std::vector<std::set<int>> m_Neighbours;

    // Outside the map the answer is 0, the same as for no province, so callers can step over an
    // edge without a check. Nothing wraps here: a caller that wants the east-west wrap takes x
    // modulo the width first.
    int At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
            return 0;
        return m_Ids[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
    }
    // True for a water province without any water neighbour, which is what the tests take as a
    // lake. Two water provinces that touch each other are therefore not enclosed, even with land
    // all round them. The id must be below max_provinces.
    bool IsEnclosedWater(int id) const
    {
        if (!m_Sea[static_cast<std::size_t>(id)])
            return false;
        for (const int n : m_Neighbours[static_cast<std::size_t>(id)])
            if (m_Sea[static_cast<std::size_t>(n)])
                return false;
        return true;
    }
};

// Needs the file names and sea starts that ReadDefaultMap gathered. The colours come first, since
// the image can only be turned into ids through them, and the neighbours last, since they are
// found from the ids.
SProvinceMap ReadProvinceMap(const SDefaultMap& defaultMap)
{
    SProvinceMap map;
    map.m_MaxProvinces = defaultMap.m_MaxProvinces;
    const std::size_t count = static_cast<std::size_t>(map.m_MaxProvinces);

    // Exactly max_provinces lines from the start, the header among them.
    const std::vector<std::string> lines = Split(ReadVfsText("map/" + defaultMap.m_Files.at("definitions")), '\n');
    // With max_provinces at 5 the file has a header and the ids 1 to 4, five lines in all. Each
    // ends in a line end, so Split gives six parts, the last one empty.
    EXPECT_EQ(lines.size(), count + 1) << "one line per id and the final line end";
    std::map<std::uint32_t, int> idOfColour;
    for (std::size_t line = 1; line < count && line < lines.size(); ++line)
    {
        const std::vector<std::string> fields = Split(lines[line], ';');
        int id = 0;
        int rgb[3] = {};
        EXPECT_TRUE(fields.size() >= 4 && ParseId(fields[0], id) && ParseId(fields[1], rgb[0]) &&
                    ParseId(fields[2], rgb[1]) && ParseId(fields[3], rgb[2]))
            << lines[line];
        // The line's place in the file and its id must agree, so the ids run from 1 without gaps
        // or repeats.
        EXPECT_EQ(id, static_cast<int>(line));
        for (const int channel : rgb)
            EXPECT_TRUE(channel >= 0 && channel <= 255) << lines[line];
        const std::uint32_t colour = static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 |
                                     static_cast<std::uint32_t>(rgb[2]);
        EXPECT_NE(colour, 0x000000u) << id;
        EXPECT_NE(colour, 0xFFFFFFu) << id;
        // emplace does not replace an entry, so a colour used twice fails here and stays with the
        // first id.
        EXPECT_TRUE(idOfColour.emplace(colour, id).second) << "colour of " << id << " used twice";
    }

    const SImage image = ReadImage("map/" + defaultMap.m_Files.at("provinces"));
    EXPECT_EQ(image.m_Bits, 24);
    map.m_Width = image.m_Width;
    map.m_Height = image.m_Height;
    for (const std::uint32_t colour : image.m_Pixels)
    {
        const auto it = idOfColour.find(colour);
        EXPECT_NE(it, idOfColour.end()) << "a pixel of no province: " << std::hex << colour;
        // An unknown colour still adds a pixel, as 0, since leaving it out would shift all later
        // pixels and make At read the wrong places.
        map.m_Ids.push_back(it == idOfColour.end() ? 0 : it->second);
    }
    map.m_Sea.assign(count, false);
    for (const int id : defaultMap.m_SeaStarts)
        if (id > 0 && id < map.m_MaxProvinces)
            map.m_Sea[static_cast<std::size_t>(id)] = true;
        else
            ADD_FAILURE() << "sea start out of range: " << id;
    map.m_Neighbours.resize(count);
    for (int y = 0; y < map.m_Height; ++y)
        for (int x = 0; x < map.m_Width; ++x)
        {
            const int id = map.At(x, y);
            // Looking right and down is enough, because each pair found is entered for both
            // provinces; left and up are covered from the other pixel. In a map 4 wide, x = 3 is
            // compared with x = 0 of the same row. Below the last row At gives 0, so north and
            // south do not join. Provinces that meet only at a corner are not neighbours.
            for (const int other : {map.At((x + 1) % map.m_Width, y), map.At(x, y + 1)})
                if (other != 0 && other != id && id != 0)
                {
                    map.m_Neighbours[static_cast<std::size_t>(id)].insert(other);
                    map.m_Neighbours[static_cast<std::size_t>(other)].insert(id);
                }
        }
    return map;
}
} // namespace

// Every province id has a unique colour and between one and 10,000 pixels;
// every image has the province image's size; no province straddles the
// east-west seam, so its bounding box stays on its side of the map.
TEST_P(MapFilesTest, ImagesAndDefinitionsMakeOneProvinceMap)
{
    const SDefaultMap defaultMap = ReadDefaultMap();
    ASSERT_GT(defaultMap.m_MaxProvinces, 1);
    // One for each of the file keys that ReadDefaultMap accepts, so the at() lookups in this test
    // find their names.
    ASSERT_EQ(defaultMap.m_Files.size(), 12u);
    const SProvinceMap map = ReadProvinceMap(defaultMap);

    // Slot 0 counts the pixels that belong to no province, which is why it is expected to stay at
    // zero below.
    std::vector<int> pixels(static_cast<std::size_t>(map.m_MaxProvinces), 0);
    for (int y = 0; y < map.m_Height; ++y)
    {
        for (int x = 0; x < map.m_Width; ++x)
            ++pixels[static_cast<std::size_t>(map.At(x, y))];
        // Columns 0 and width - 1 touch across the seam, so a province that crossed it would show
        // the same id at both ends of some row.
        EXPECT_NE(map.At(0, y), map.At(map.m_Width - 1, y)) << "a province across the seam in row " << y;
    }
    EXPECT_EQ(pixels[0], 0);
    for (std::size_t id = 1; id < pixels.size(); ++id)
    {
        EXPECT_GE(pixels[id], 1) << id;
        EXPECT_LE(pixels[id], MAX_PROVINCE_PIXELS) << id;
    }
    const int seaCount = static_cast<int>(defaultMap.m_SeaStarts.size());
    EXPECT_GT(seaCount, 0);
    // Ids start at 1, so max_provinces - 1 is the number of provinces, and a smaller sea count
    // leaves room for land.
    EXPECT_LT(seaCount, map.m_MaxProvinces - 1);

    // The values that the terrain image really uses, kept until the terrain definitions have been
    // read and can be asked for a look for each.
    std::set<std::uint32_t> terrainIndices;
    for (const char* key : {"terrain", "rivers", "climate"})
    {
        const SImage image = ReadImage("map/" + defaultMap.m_Files.at(key));
        EXPECT_EQ(image.m_Bits, 8) << key;
        EXPECT_EQ(image.m_Width, map.m_Width) << key;
        EXPECT_EQ(image.m_Height, map.m_Height) << key;
        if (std::string(key) == "terrain")
            terrainIndices.insert(image.m_Pixels.begin(), image.m_Pixels.end());
        if (std::string(key) == "rivers")
        {
            // Sources, junction markers, river codes and hidden river pixels,
            // all below 254 (river crossings), on the background.
            const auto sources = std::count(image.m_Pixels.begin(), image.m_Pixels.end(), 0u);
            const auto coded = std::count_if(image.m_Pixels.begin(), image.m_Pixels.end(), [](std::uint32_t v) {
                return v <= LAST_RIVER_CODE || v == HIDDEN_RIVER_PIXEL || v == NO_RIVER_PIXEL;
            });
            // The accepted values must account for the whole image, so a single stray pixel fails.
            // The sources counted above have the value 0 and are part of this total too.
            EXPECT_EQ(static_cast<std::size_t>(coded), image.m_Pixels.size());
            EXPECT_GT(sources, 0);
        }
    }

    // Every terrain image index belongs to a terrain look whose type is a
    // terrain category; water and land categories both exist.
    int tiles = 0;
    std::map<std::string, bool> categories;  // name, is water
    std::map<std::uint32_t, std::string> lookOfIndex;
    std::set<std::string> treesNamed;
    EXPECT_TRUE(ReadDataFile("map/" + defaultMap.m_Files.at("terrain_definition"), [&](CReader& reader, int token) {
        // The top level of this file mixes three things: the tile count, the block of categories,
        // and looks under names of their own. Whatever is neither of the first two is read as a
        // look.
        if (token == TOKEN_terrain)
            return reader.ReadInt(tiles);
        // The categories have to stand before the looks in the file, because a look's type is
        // checked against the categories read so far.
        if (token == TOKEN_categories)
            return ReadBlockWith(reader, [&](CReader& category, int) {
                const std::string name(category.GetKeyText());
                // Entered as land at once, so that a category without is_water is still known and
                // counts as land.
                categories[name] = false;
                return ReadBlockWith(category, [&](CReader& value, int key) {
                    CFixedPoint number;
                    bool flag = false;
                    float colour[3];
                    switch (key)
                    {
                    case TOKEN_color: return value.ReadVector3(colour);
                    case TOKEN_movement_cost:
                        EXPECT_TRUE(value.ReadFixedPoint(number));
                        // The raw value counts thousandths, as the 0.100 of the infrastructure
                        // test shows with its raw 100. The cost must thus be more than 0.010.
                        EXPECT_GT(number.GetRaw(), 10) << name;
                        return true;
                    case TOKEN_attack:
                    case TOKEN_defence:
                    case TOKEN_attrition:
                    case TOKEN_temperature:
                    case TOKEN_humidity:
                    case TOKEN_precipitation: return value.ReadFixedPoint(number);
                    case TOKEN_is_water:
                        value.ReadBool(flag);
                        categories[name] = flag;
                        return true;
                    case TOKEN_inland_sea: return value.ReadBool(flag);
                    default: return false;
                    }
                });
            });
        const std::string look(reader.GetKeyText());
        return ReadBlockWith(reader, [&](CReader& value, int key) {
            std::string text;
            float decimal = 0.0f;
            int number = 0;
            bool flag = false;
            switch (key)
            {
            case TOKEN_type:
                value.ReadString(text);
                EXPECT_EQ(categories.count(text), 1u) << look << " " << text;
                return true;
            case TOKEN_color:
                for (const int index : ReadIntegers(value))
                {
                    EXPECT_TRUE(index >= 0 && index <= 255) << look;
                    // An index may belong to one look only; a second look that claims it makes
                    // emplace return false.
                    EXPECT_TRUE(lookOfIndex.emplace(static_cast<std::uint32_t>(index), look).second) << index;
                }
                return true;
            case TOKEN_altitude: return value.ReadFloat(decimal);
            case TOKEN_has_texture: return value.ReadBool(flag);
            case TOKEN_priority:
            case TOKEN_tree_density: return value.ReadInt(number);
            case TOKEN_tree:
                value.ReadString(text);
                // Only noted here, as the trees are defined in another file, read further down.
                treesNamed.insert(text);
                return true;
            case TOKEN_objects:
                // The keys of this block are free names, so only the values are checked, each as a
                // decimal.
                return ReadBlockWith(value, [](CReader& object, int) {
                    float amount = 0.0f;
                    return object.ReadFloat(amount);
                });
            default: return false;
            }
        });
    }));
    EXPECT_GT(tiles, 0);
    // The check goes one way: each index in the image needs a look, but a look may have indices
    // that no pixel uses.
    for (const std::uint32_t index : terrainIndices)
        EXPECT_EQ(lookOfIndex.count(index), 1u) << "terrain index " << index << " has no look";
    EXPECT_TRUE(std::any_of(categories.begin(), categories.end(), [](const auto& c) { return c.second; }));
    EXPECT_FALSE(categories.at("plains"));

    std::set<std::string> trees;
    EXPECT_TRUE(ReadDataFile("map/" + defaultMap.m_Files.at("tree_definition"), [&](CReader& reader, int) {
        trees.insert(std::string(reader.GetKeyText()));
        return ReadBlockWith(reader, [](CReader& value, int key) {
            std::string texture;
            float density = 0.0f;
            if (key == TOKEN_texture)
                return value.ReadString(texture);
            if (key == TOKEN_tree_density)
                return value.ReadFloat(density);
            return false;
        });
    }));
    for (const std::string& tree : treesNamed)
        EXPECT_EQ(trees.count(tree), 1u) << tree;
    // Some of the typed reads above do not look at the result of the read, so their errors have to
    // be caught here, at the end.
    EXPECT_TRUE(ErrorLines().empty());
}

// Continents hold every land province exactly once (lakes apart), regions
// hold every province, the coastlines name sea regions, and the crossings of
// the adjacency file join the provinces their types say.
TEST_P(MapFilesTest, AreasAndCrossingsCoverTheProvinces)
{
    const SDefaultMap defaultMap = ReadDefaultMap();
    const SProvinceMap map = ReadProvinceMap(defaultMap);
    const std::size_t count = static_cast<std::size_t>(map.m_MaxProvinces);

    std::vector<int> continents(count, 0);
    EXPECT_TRUE(ReadDataFile("map/" + defaultMap.m_Files.at("continent"), [&](CReader& reader, int) {
        // Lakes have a block of their own beside the continents. Its provinces are checked as
        // enclosed water and left out of the count, so that the count below can expect 0 for all
        // water.
        const bool lake = reader.GetKeyText() == "lake";
        for (const int id : ReadIntegers(reader))
        {
            if (id <= 0 || id >= map.m_MaxProvinces)
            {
                ADD_FAILURE() << "continent province out of range: " << id;
                // The id is skipped after the failure because it would index outside the vectors.
                continue;
            }
            if (lake)
                EXPECT_TRUE(map.IsEnclosedWater(id)) << id;
            else
                ++continents[static_cast<std::size_t>(id)];
        }
        return true;
    }));
    // Land in no continent gives 0 and land in two gives 2, and both fail; so does a sea province
    // listed in a continent.
    for (std::size_t id = 1; id < count; ++id)
        EXPECT_EQ(continents[id], map.m_Sea[id] ? 0 : 1) << id;

    std::vector<int> regions(count, 0);
    std::map<std::string, bool> regionIsSea;
    EXPECT_TRUE(ReadDataFile("map/" + defaultMap.m_Files.at("region"), [&](CReader& reader, int) {
        const std::string key(reader.GetKeyText());
        // Starts true and turns false at the first land province, so a region counts as sea only
        // when it holds no land.
        bool sea = true;
        for (const std::string& token : ReadTokens(reader))
        {
            int id = 0;
            // These words stand among the ids as bare tokens and are not provinces, which is why
            // the block is read with ReadTokens and not with ReadIntegers.
            if (token == "peace" || token == "ai_prio")
                continue;
            if (!ParseId(token, id) || id <= 0 || id >= map.m_MaxProvinces)
            {
                ADD_FAILURE() << key << ": " << token;
                continue;
            }
            ++regions[static_cast<std::size_t>(id)];
            sea = sea && map.m_Sea[static_cast<std::size_t>(id)];
        }
        // A region name used twice would make the second emplace fail.
        EXPECT_TRUE(regionIsSea.emplace(key, sea).second) << key;
        return true;
    }));
    for (std::size_t id = 1; id < count; ++id)
        EXPECT_EQ(regions[id], 1) << id;

    std::vector<std::string> coastlines;
    EXPECT_TRUE(ReadDataFile("map/" + defaultMap.m_Files.at("coastlines"), [&](CReader& reader, int token) {
        if (token != TOKEN_strategic_resource_coastlines)
            return false;
        coastlines = ReadTokens(reader);
        return true;
    }));
    EXPECT_FALSE(coastlines.empty());
    // The name must be a region of the file read above and one without land, so the regions have
    // to be read before this check.
    for (const std::string& name : coastlines)
        EXPECT_TRUE(regionIsSea.count(name) == 1 && regionIsSea.at(name)) << name;

    // The adjacency file: a header, records until a from of -1.
    const std::vector<std::string> lines = Split(ReadVfsText("map/" + defaultMap.m_Files.at("adjacencies")), '\n');
    ASSERT_GE(lines.size(), 2u);
    std::map<std::string, int> types;
    bool ended = false;
    for (std::size_t line = 1; line < lines.size() && !ended; ++line)
    {
        const std::vector<std::string> fields = Split(lines[line], ';');
        // This also holds for the closing record, so a -1 needs its separators after it. An empty
        // line before the closing record fails here.
        ASSERT_GE(fields.size(), 4u) << lines[line];
        int from = 0;
        int to = 0;
        int through = 0;
        // The end has to be recognised before the ids are checked, since -1 would fail the range
        // test below.
        if (fields[0] == "-1")
        {
            ended = true;
            break;
        }
        ASSERT_TRUE(ParseId(fields[0], from) && ParseId(fields[1], to) && ParseId(fields[3], through)) << lines[line];
        ASSERT_TRUE(from > 0 && from < map.m_MaxProvinces && to > 0 && to < map.m_MaxProvinces) << lines[line];
        ++types[fields[2]];
        EXPECT_FALSE(map.m_Sea[static_cast<std::size_t>(from)] || map.m_Sea[static_cast<std::size_t>(to)]) << lines[line];
        // A shared pixel edge decides which kind of crossing makes sense. A sea crossing joins
        // provinces that do not touch and names the open sea province between them; a river or
        // impassable one changes a border that exists already, so it needs touching provinces and
        // names 0 as the third.
        const bool touching = map.m_Neighbours[static_cast<std::size_t>(from)].count(to) != 0;
        if (fields[2] == "sea")
        {
            ASSERT_TRUE(through > 0 && through < map.m_MaxProvinces) << lines[line];
            EXPECT_TRUE(map.m_Sea[static_cast<std::size_t>(through)] && !map.IsEnclosedWater(through)) << lines[line];
            EXPECT_FALSE(touching) << lines[line];
        }
        else
        {
            EXPECT_TRUE(fields[2] == "river" || fields[2] == "impassable") << lines[line];
            EXPECT_EQ(through, 0) << lines[line];
            EXPECT_TRUE(touching) << lines[line];
        }
    }
    // Without this a file whose closing record is lacking would pass, as the loop also ends with
    // the last line.
    EXPECT_TRUE(ended);
    EXPECT_GT(types["sea"], 0);
    EXPECT_GT(types["river"], 0);
    EXPECT_TRUE(ErrorLines().empty());
}

// Units, names and cities stand in their own province; a naval base position
// finds, by the map's test of the pixel and its right, lower, left and upper
// neighbours, a sea province that is not enclosed, so that ports exist.
TEST_P(MapFilesTest, PositionsLieInTheirProvincesAndMakePorts)
{
    const SDefaultMap defaultMap = ReadDefaultMap();
    const SProvinceMap map = ReadProvinceMap(defaultMap);
    // Blocks seen for each id. The final loop wants exactly one, so neither a province without
    // positions nor one listed twice gets through.
    std::vector<int> blocks(static_cast<std::size_t>(map.m_MaxProvinces), 0);
    int ports = 0;
    EXPECT_TRUE(ReadDataFile("map/" + defaultMap.m_Files.at("positions"), [&](CReader& reader, int) {
        int id = 0;
        if (!ParseId(reader.GetKeyText(), id) || id <= 0 || id >= map.m_MaxProvinces)
        {
            ADD_FAILURE() << "position block of " << reader.GetKeyText();
            return false;
        }
        ++blocks[static_cast<std::size_t>(id)];
        const bool sea = map.m_Sea[static_cast<std::size_t>(id)];
        return ReadBlockWith(reader, [&](CReader& value, int key) {
            int x = 0;
            int y = 0;
            float fx = 0.0f;
            float fy = 0.0f;
            switch (key)
            {
            case TOKEN_unit:
                EXPECT_TRUE(value.ReadPoint(x, y));
                EXPECT_FALSE(sea) << id;
                // This is the only position read in whole pixels. The others are decimals, cut
                // down to the pixel that holds them: 12.7 becomes 12.
                EXPECT_EQ(map.At(x, y), id) << "unit of " << id;
                return true;
            // Unlike units and buildings, these may also stand in a sea province, so only the
            // province itself is checked.
            case TOKEN_text_position:
            case TOKEN_city:
            {
                const std::string point(value.GetKeyText());
                EXPECT_TRUE(value.ReadPointFloat(fx, fy));
                EXPECT_EQ(map.At(static_cast<int>(fx), static_cast<int>(fy)), id) << point << " of " << id;
                return true;
            }
            case TOKEN_building_position:
                EXPECT_FALSE(sea) << id;
                return ReadBlockWith(value, [&](CReader& building, int) {
                    EXPECT_EQ(building.GetKeyText(), SAMPLE_NAVAL_BASE);
                    EXPECT_TRUE(building.ReadPointFloat(fx, fy));
                    const int px = static_cast<int>(fx);
                    const int py = static_cast<int>(fy);
                    int port = map.At(px, py);
                    EXPECT_EQ(port, id) << "naval base of " << id;
                    const int dx[4] = {1, 0, -1, 0};
                    const int dy[4] = {0, 1, 0, -1};
                    // From the pixel (10, 5) the search tries (11, 5), (10, 6), (9, 5) and (10, 4)
                    // and stops at the first water it meets. A step off the map gives 0 and the
                    // search goes on. Since the first water decides, a lake found before the open
                    // sea fails the test below.
                    for (int d = 0; d < 4 && (port == 0 || !map.m_Sea[static_cast<std::size_t>(port)]); ++d)
                        port = map.At(px + dx[d], py + dy[d]);
                    EXPECT_TRUE(port != 0 && map.m_Sea[static_cast<std::size_t>(port)] && !map.IsEnclosedWater(port))
                        << "no port for " << id;
                    ++ports;
                    return true;
                });
            default: return false;
            }
        });
    }));
    for (std::size_t id = 1; id < blocks.size(); ++id)
        EXPECT_EQ(blocks[id], 1) << id;
    EXPECT_GT(ports, 0);
    EXPECT_TRUE(ErrorLines().empty());
}

// The building types: every key is one the building reader takes, each type
// gives exactly one modifier, the five special slots are filled and
// infrastructure gives 0.100 per level.
TEST_P(MapFilesTest, BuildingTypesFillTheSpecialSlots)
{
    // Has to come before the file is read: the default case below tells a modifier from an unknown
    // key by looking it up among the registered ones.
    RegisterModifierKeys();
    std::map<std::string, std::string> modifierOf;
    std::map<std::string, CFixedPoint> valueOf;
    std::vector<std::string> named;
    EXPECT_TRUE(ReadDataFile("common/buildings.txt", [&](CReader& reader, int) {
        const std::string name(reader.GetKeyText());
        // A name enters the map when its modifier is read, so a second block under the same name
        // is noticed here.
        EXPECT_EQ(modifierOf.count(name), 0u) << name;
        return ReadBlockWith(reader, [&](CReader& value, int key) {
            CFixedPoint number;
            int integer = 0;
            bool flag = false;
            std::string text;
            switch (key)
            {
            case TOKEN_cost:
            case TOKEN_completion_size:
            case TOKEN_damage_factor: return value.ReadFixedPoint(number);
            case TOKEN_time:
            case TOKEN_max_level: return value.ReadInt(integer);
            case TOKEN_on_completion: return value.ReadString(text);
            case TOKEN_capital:
            case TOKEN_port:
            case TOKEN_onmap:
            case TOKEN_visibility:
            case TOKEN_show_for_province:
            case TOKEN_confirm:
            case TOKEN_orientation:
            case TOKEN_repair: return value.ReadBool(flag);
            case TOKEN_prerequisites:
            case TOKEN_not_if_x_exists:
                // Collected and checked after the whole file is read, since a type may name one
                // that comes later.
                for (const std::string& other : ReadTokens(value))
                    named.push_back(other);
                return true;
            default:
                if (FindModifierKey(key) == nullptr)
                    return false;
                // The count is taken before the modifier is stored, so a first modifier finds 0
                // and a second one in the same block finds 1 and fails.
                EXPECT_EQ(modifierOf.count(name), 0u) << name << " gives two modifiers";
                modifierOf[name] = std::string(value.GetKeyText());
                return value.ReadFixedPoint(valueOf[name]);
            }
        });
    }));
    std::map<std::string, std::string> slots;
    // Turned round to go from modifier to type, because the checks below start from the modifier
    // and ask which type fills its slot.
    for (const auto& [name, modifier] : modifierOf)
        slots[modifier] = name;
    for (const char* modifier : {"air_capacity", "naval_capacity", "local_anti_air", "local_underground", "ic",
                                 "infrastructure"})
        EXPECT_EQ(slots.count(modifier), 1u) << modifier;
    EXPECT_EQ(slots["naval_capacity"], SAMPLE_NAVAL_BASE);
    EXPECT_EQ(valueOf[slots["infrastructure"]], CFixedPoint::FromRaw(100));
    // Each type that another one names must itself be defined here and give a modifier, since only
    // such types are in the map.
    for (const std::string& other : named)
        EXPECT_EQ(modifierOf.count(other), 1u) << other;
    EXPECT_TRUE(ErrorLines().empty());
}

// Both sizes are run, so the checks cannot rest on the province count or image size of one world.
INSTANTIATE_TEST_SUITE_P(Sizes, MapFilesTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
