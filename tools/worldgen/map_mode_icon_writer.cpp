// The map modes' icons of the sample world.

#include "worldgen/map_mode_icon_writer.h"

#include "rules/goods_keys.h"
#include "worldgen/building_writer.h"
#include "worldgen/modifier_file_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Builds the icon types, their pictures and the texts of the map mode buttons. IconTypes is the
// one table of names and looks, and the name list, the type file and the pictures are all made
// from it, so their order and paths agree. Each public function that needs the table builds it
// afresh instead of sharing a stored copy. To add an icon, an entry in IconTypes is enough. The
// button texts are a separate fixed list.
struct SIconLook
{
    int m_Red;
    int m_Green;
    int m_Blue;
    // 0 a disc, 1 a square, 2 a diamond.
    int m_Shape;
};

// The name serves twice, as the type's name in the gfx file and as the file name of its picture.
struct SIconType
{
    std::string m_Name;
    SIconLook m_Look;
};

std::vector<SIconType> IconTypes()
{
    // The order here is the order in the gfx file and in GetMapModeIconTypeNames. Names must
    // differ, because two equal ones would give two pictures with the same path.
    std::vector<SIconType> types = {
        {"air_bombed_us_icon", {220, 60, 40, 2}},
        {"air_bombed_them_icon", {60, 200, 60, 2}},
        {"air_battle_icon", {240, 200, 60, 0}},
        {"large_air_base", {90, 140, 230, 1}},
        {"large_anti_air", {160, 160, 160, 1}},
        {"naval_convoy_raided_icon", {220, 60, 40, 0}},
        {"naval_convoy_sunk_icon", {60, 200, 60, 0}},
        {"naval_raider_defended_icon", {230, 140, 40, 2}},
        {"naval_raider_attacked_icon", {60, 180, 220, 2}},
        {"large_naval_base", {40, 70, 160, 1}},
    };
    // One resource icon per traded goods; the map shows those of crude oil
    // to rare materials.
    const SIconLook goodsLooks[GOODS_TRADED_COUNT] = {{120, 90, 50, 0},   {200, 170, 40, 0}, {230, 210, 60, 0},
                                                      {30, 30, 30, 0},    {150, 150, 170, 0}, {90, 60, 30, 0},
                                                      {200, 120, 220, 0}};
    // The looks are matched to the goods by index, so their order must follow the goods numbering.
    // If GOODS_TRADED_COUNT grew without a new look, the added goods would get zeros, a black
    // disc; if it shrank, the list would no longer compile.
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        types.push_back({"resource_" + std::string(GetGoodsKey(goods)), goodsLooks[goods]});
    for (const std::string& tag : GetStrategicResourceTags())
        types.push_back({"STRATEGIC_" + tag, {250, 215, 0, 2}});
    // The province icons: the capital, the objectives, the supply depot and
    // one per building type shown on the map.
    types.push_back({"capital", {250, 200, 40, 2}});
    types.push_back({"supply_depot", {120, 90, 50, 1}});
    types.push_back({"icon_objective_strip", {230, 40, 40, 1}});
    types.push_back({"allied_objective", {40, 120, 230, 2}});
    // The names come from the building writer, so a new building type on the map gets its icon
    // here without a change.
    for (const std::string& building : GetOnMapBuildingTypeNames())
        types.push_back({"building_" + building, {200, 200, 200, 1}});
    // The weather keys the map file lacks, and every key's flat-view variant.
    for (const char* key : {"weather_partialcloud", "weather_cloud", "weather_thunderstorm", "weather_snow_storm"})
        types.push_back({key, {235, 235, 245, 0}});
    // Rain and snow appear here but not in the loop above, because BuildWeatherTypes already
    // defines weather_rain and weather_snow; only their _simple variants are still needed.
    for (const char* key : {"weather_partialcloud", "weather_cloud", "weather_rain", "weather_thunderstorm",
                            "weather_snow", "weather_snow_storm"})
        types.push_back({std::string(key) + "_simple", {210, 220, 240, 0}});
    return types;
}

std::string PicturePath(const std::string& name)
{
    // Both the type text and the file list take the path from here, which keeps each textureFile
    // pointing at a picture that is written.
    return "gfx/mapicons/" + name + ".tga";
}

// A 16 x 16 picture of the shape in the colour with a dark rim, on a
// transparent ground; TGA, 32 bits, origin at the top.
std::vector<std::uint8_t> IconPicture(const SIconLook& look)
{
    constexpr int SIZE = 16;
    // The 18-byte TGA header: type 2 is uncompressed true colour, then come width and height with
    // the low byte first, 32 bits a pixel, 8 alpha bits and the top-left origin flag. The high
    // size bytes are fixed at 0, so SIZE must fit in one byte.
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, SIZE, 0, SIZE, 0, 32, 8 | 0x20};
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            const float dx = std::fabs(static_cast<float>(x) - 7.5f);
            const float dy = std::fabs(static_cast<float>(y) - 7.5f);
            // The shape is only a choice of distance from the centre at 7.5. At (1, 1) both
            // offsets are 6.5: the square measures 6.5 and is inside, the disc 9.2 and the diamond
            // 9.3 are outside.
            float d = std::sqrt(dx * dx + dy * dy);
            if (look.m_Shape == 1)
                d = std::max(dx, dy);
            else if (look.m_Shape == 2)
                d = (dx + dy) / 1.4f;
            const bool inside = d <= 7.0f;
            // From 5.5 outwards the channels are halved, so 220 becomes 110 and the icon gets its
            // dark rim up to 7. Pixels further out keep the dark colour under an alpha of 0.
            const int rim = d > 5.5f ? 2 : 1;
            const auto channel = [rim](int value) { return static_cast<std::uint8_t>(value / rim); };
            // TGA stores blue, green, red, alpha.
            bytes.insert(bytes.end(), {channel(look.m_Blue), channel(look.m_Green), channel(look.m_Red),
                                       static_cast<std::uint8_t>(inside ? 255 : 0)});
        }
    return bytes;
}
} // namespace

std::vector<std::string> GetMapModeIconTypeNames()
{
    std::vector<std::string> names;
    for (const SIconType& type : IconTypes())
        names.push_back(type.m_Name);
    return names;
}

std::string BuildMapModeIconTypes()
{
    std::string text = "objectTypes = {\n";
    // The single frame stated here matches IconPicture, which draws one image and no strip.
    for (const SIconType& type : IconTypes())
        text += "\tbillboardType = {\n\t\tname = \"" + type.m_Name + "\"\n\t\ttextureFile = \"" +
                PicturePath(type.m_Name) + "\"\n\t\tnoOfFrames = 1\n\t\tscale = 3.0\n\t}\n";
    return text + "}\n";
}

std::vector<SGeneratedFile> BuildMapModeIconFiles()
{
    std::vector<SGeneratedFile> files;
    const std::string types = BuildMapModeIconTypes();
    files.push_back({MAP_MODE_ICONS_GFX_PATH, std::vector<std::uint8_t>(types.begin(), types.end())});
    // One picture for every type in the text above, after the gfx file itself.
    for (const SIconType& type : IconTypes())
        files.push_back({PicturePath(type.m_Name), IconPicture(type.m_Look)});
    return files;
}

std::vector<SLocalisationRow> GetMapModeTextRows()
{
    // MAPMODE_7 and MAPMODE_7G are separate keys with the same text.
    return {
        {"MAPMODE_1", "Terrain"},          {"MAPMODE_2", "Political"},      {"MAPMODE_3", "Weather"},
        {"MAPMODE_4", "Intelligence"},     {"MAPMODE_5", "Revolt risk"},    {"MAPMODE_6", "Diplomacy"},
        {"MAPMODE_7", "Regions"},          {"MAPMODE_7G", "Regions"},       {"MAPMODE_8", "Supply"},
        {"MAPMODE_9", "Infrastructure"},   {"MAPMODE_10", "Victory points"}, {"MAPMODE_11", "Theatres"},
        {"MAPMODE_12", "Strength"},        {"MAPMODE_13", "Resources"},     {"MAPMODE_14", "Terrain type"},
        {"MAPMODE_15", "Air"},             {"MAPMODE_16", "Naval"},
    };
}
