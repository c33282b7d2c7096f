/*
 * Turns a hand-drawn SHandMap into real map files and loads them as a CMap. A test fills an
 * SHandMap, WriteMap writes the images and texts under base/map, and Load then creates the map
 * through the mounted file system, so WriteMap must come before Load. The recording logger appends
 * to m_Log, which Warnings, Logged and CountLogged search afterwards. SetUp and TearDown replace
 * process-wide state (logger, file system, building and text databases), so each test starts from
 * the same state.
 */
#pragma once
// The fixture of the map core's tests: small hand-made maps written as real
// map files into a temporary base folder, a write folder for the caches, a
// mounted virtual file system and a record of every log line.

#include "map/building.h"
#include "map/map.h"
#include "map/province_template.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "text/text_database.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/map_image_writer.h"
#include "worldgen/terrain_writer.h"
#include "worldgen/world_map.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A map drawn by hand: one province id per pixel (its colour is made from
// the id), the sea ids, and the texts of the other map files.
struct SHandMap
{
    int m_Width = 0;
    int m_Height = 0;
    // One more than the highest id: 5 gives the ids 0 to 4, and the generated definition.csv then
    // holds lines for 1 to 4.
    int m_MaxProvinces = 0;
    std::vector<std::uint16_t> m_Ids;      // row by row from the top row
    std::vector<std::uint8_t> m_Terrain;   // terrain-image index per pixel; plains when empty
    std::vector<std::uint8_t> m_Rivers;    // 255 (no river) when empty
    std::vector<std::uint8_t> m_Climate;   // 100 when empty
    // Written to sea_starts unchecked and in this order, so a test can also pass ids the load must
    // refuse.
    std::vector<int> m_Sea;
    std::string m_Definitions;             // one line per id from a header when empty
    std::string m_Adjacencies = "From;To;Type;Through;Comment\n-1;-1;;-1;\n";
    std::string m_Positions;
    std::string m_Continents;
    std::string m_Regions;
    std::string m_Coastlines;
    std::string m_ExtraKeys;               // appended to default.map

    // A map of the rows, each character a province id: '.' is 0, '1'..'9'
    // the ids 1 to 9, 'a'..'z' 10 to 35.
    static SHandMap FromRows(const std::vector<std::string>& rows, int maxProvinces)
    {
        // The first row sets the width and ids are appended without padding, so all rows must be
        // equally long or later pixels shift.
        SHandMap map;
        map.m_Height = static_cast<int>(rows.size());
        map.m_Width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
        map.m_MaxProvinces = maxProvinces;
        // The order of the tests matters: '.' is taken out first, then letters, whose codes lie
        // above the digits. So 'c' gives 12 and '7' gives 7.
        for (const std::string& row : rows)
            for (const char c : row)
                map.m_Ids.push_back(static_cast<std::uint16_t>(
                    c == '.' ? 0 : c >= 'a' ? c - 'a' + 10 : c - '0'));
        return map;
    }

    // Distinct for each 16-bit id and never black: id 1 gives 0x200010 (red 32, green 0, blue 16),
    // and id 65535 gives 0x2FFFF0, still within 24 bits.
    static std::uint32_t ColourOf(int id) { return 0x200000u + static_cast<std::uint32_t>(id) * 0x10u; }
};

class MapCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes the test framework skip the test body, but TearDown still
        // runs.
        ASSERT_TRUE(m_Folder.IsMade());
        m_Base = m_Folder.GetPath() / "base";
        m_User = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(m_Base / "map");
        std::filesystem::create_directories(m_User);
        SetLogger(new CRecordingLogger(&m_Log));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Base.string()));
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        // Drops a building database that an earlier test in the same program may have left.
        CBuildingDataBase::SetInstance(nullptr);
        // The single text becomes the name of province 0. The other provinces stay nameless, which
        // is why Warnings filters out complaints about names.
        CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable({{"ANY_ALL", "All"}}), 1));
    }

    void TearDown() override
    {
        // The map goes first, while the text database, the file system and the logger it may use
        // are still there.
        m_Map.reset();
        CBuildingDataBase::SetInstance(nullptr);
        CTextDatabase::SetInstance(nullptr);
        CVirtualFileSystem::Shutdown();
        // Last, so that lines logged during the shutdown above still reach m_Log.
        ResetLogging();
    }

    static void WriteReal(const std::filesystem::path& path, const std::string& bytes)
    {
        // An output stream does not create missing folders, so the parent must exist before the
        // file is opened.
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps image bytes and line ends as given on every platform.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    static void WriteReal(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        WriteReal(path, std::string(bytes.begin(), bytes.end()));
    }

    // Gives an empty string when the file cannot be opened.
    static std::string ReadReal(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path MapFile(const std::string& name) const { return m_Base / "map" / name; }
    std::filesystem::path CacheFile(const std::string& name) const { return m_User / "map" / "cache" / name; }

    static std::vector<std::uint8_t> Bitmap8(const SHandMap& map, const std::vector<std::uint8_t>& pixels,
                                             std::uint8_t fill)
    {
        std::vector<std::uint8_t> values = pixels;
        // An empty list stands for a uniform image: every pixel gets the fill index.
        if (values.empty())
            values.assign(map.m_Ids.size(), fill);
        // A grey ramp: index 100 gets the colour 0x646464 and 255 gets white.
        std::array<std::uint32_t, 256> palette{};
        for (std::uint32_t i = 0; i < 256; ++i)
            palette[i] = i * 0x010101u;
        return BuildBitmap8(map.m_Width, map.m_Height, values, palette);
    }

    void WriteMap(const SHandMap& map)
    {
        // One entry for each possible 16-bit id, so even an id beyond m_MaxProvinces finds a
        // colour. Entry 0 stays black, which no generated definition line names, so '.' pixels
        // belong to no province.
        std::vector<std::uint32_t> colours(65536);
        for (int id = 1; id < 65536; ++id)
            colours[static_cast<std::size_t>(id)] = SHandMap::ColourOf(id);
        WriteReal(MapFile("provinces.bmp"), BuildBitmap24(map.m_Width, map.m_Height, map.m_Ids, colours));
        WriteReal(MapFile("terrain.bmp"), Bitmap8(map, map.m_Terrain, GetTerrainImageIndex(SAMPLE_TERRAIN_PLAINS, 0)));
        WriteReal(MapFile("rivers.bmp"), Bitmap8(map, map.m_Rivers, NO_RIVER_PIXEL));
        WriteReal(MapFile("climate.bmp"), Bitmap8(map, map.m_Climate, NEUTRAL_CLIMATE));

        std::string definitions = map.m_Definitions;
        if (definitions.empty())
        {
            definitions = "province;red;green;blue;x\n";
            // Starts at 1 because id 0 has no colour line. With 5 as the maximum the first line is
            // "1;32;0;16;x"; with 0 or less the file holds just the header.
            for (int id = 1; id < map.m_MaxProvinces; ++id)
            {
                const std::uint32_t c = SHandMap::ColourOf(id);
                definitions += std::to_string(id) + ";" + std::to_string(c >> 16) + ";" +
                               std::to_string(c >> 8 & 0xFF) + ";" + std::to_string(c & 0xFF) + ";x\n";
            }
        }
        WriteReal(MapFile("definition.csv"), definitions);
        WriteReal(MapFile("adjacencies.csv"), map.m_Adjacencies);
        WriteReal(MapFile("positions.txt"), map.m_Positions);
        WriteReal(MapFile("terrain.txt"), BuildTerrainDefinition());
        WriteReal(MapFile("trees.txt"), BuildTreeDefinition());
        WriteReal(MapFile("continent.txt"), map.m_Continents);
        WriteReal(MapFile("region.txt"), map.m_Regions);
        WriteReal(MapFile("coastlines.txt"), map.m_Coastlines);

        std::string defaultMap = "max_provinces = " + std::to_string(map.m_MaxProvinces) + "\n";
        for (const auto& [key, name] : std::vector<std::pair<std::string, std::string>>{
                 {"definitions", "definition.csv"}, {"provinces", "provinces.bmp"}, {"positions", "positions.txt"},
                 {"terrain", "terrain.bmp"}, {"rivers", "rivers.bmp"}, {"terrain_definition", "terrain.txt"},
                 {"tree_definition", "trees.txt"}, {"continent", "continent.txt"},
                 {"adjacencies", "adjacencies.csv"}, {"climate", "climate.bmp"}, {"region", "region.txt"},
                 {"coastlines", "coastlines.txt"}})
            defaultMap += key + " = \"" + name + "\"\n";
        defaultMap += "sea_starts = {";
        for (const int id : map.m_Sea)
            defaultMap += " " + std::to_string(id);
        // The extra keys come last, so a test can name a key a second time and have its value read
        // after the standard one.
        defaultMap += " }\n" + map.m_ExtraKeys;
        WriteReal(MapFile("default.map"), defaultMap);
    }

    // Loads map/default.map; the test's map is destroyed before another.
    CMap& Load()
    {
        // Should CreateMap throw, m_Map is already empty and TearDown has nothing left to destroy.
        m_Map.reset();
        m_Map.reset(CMap::CreateMap(nullptr));
        // The reference holds until the next Load or until m_Map is reset.
        return *m_Map;
    }

    // Lines of the data-warning category, without the names the hand-made
    // maps do not give.
    std::vector<std::string> Warnings() const
    {
        // Lines of both error categories count. The three phrases are searched anywhere in the
        // line, and the rest keep their logged order.
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if ((line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR) &&
                line.m_Text.find("lacks a name") == std::string::npos &&
                line.m_Text.find("provinces lacking names") == std::string::npos &&
                line.m_Text.find("Continent unassigned") == std::string::npos)
                lines.push_back(line.m_Text);
        return lines;
    }

    // Compares the whole line. Recorded lines end in a newline, so callers pass the text without
    // one.
    bool Logged(unsigned category, const std::string& text) const
    {
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category && line.m_Text == text + "\n")
                return true;
        return false;
    }

    // Looks at lines of every category. Searching backwards from position 0 can match just at the
    // start of the line, so this is a prefix test.
    int CountLogged(const std::string& prefix) const
    {
        int count = 0;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Text.rfind(prefix, 0) == 0)
                ++count;
        return count;
    }

    // The neighbour ids of a province, in record order.
    static std::vector<int> Neighbours(const CMap& map, int id)
    {
        // The id must be one the map has: the template is used without a null check, and
        // GetProvinceTemplate gives null outside the range.
        std::vector<int> ids;
        for (const SAdjacency& adjacency : map.GetProvinceTemplate(id)->GetAdjacencies())
            ids.push_back(adjacency.m_Neighbour);
        return ids;
    }

    CTempFolder m_Folder{"map_core_test"};
    std::filesystem::path m_Base;
    std::filesystem::path m_User;
    std::vector<SLoggedLine> m_Log;
    // Declared last and so destroyed first, before the log and the folder above it.
    std::unique_ptr<CMap> m_Map;
};
