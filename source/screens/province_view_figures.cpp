// The province window's figures.

#include "screens/province_view_figures.h"

#include "maths/fixed_point.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns raw province figures into icon frames, localisation keys and coloured text, without
// holding any state. Weather frames and names are read from one table, and the ground's name is
// chosen from its frame, so picture and text agree. Wind, strength, ground and temperature arrive
// as thousandths, while setup costs and points arrive as plain numbers.
constexpr std::int64_t STRONGEST_WIND = 30000;
constexpr char COLOUR_CODE = '\xA7';

std::string Colour(char code)
{
    return std::string(1, COLOUR_CODE) + code;
}

struct SWeatherEntry
{
    const char* m_TypeKey;
    int m_Frame;
    const char* m_TextKey;
};

constexpr SWeatherEntry WEATHER_ENTRIES[] = {
    {"weather_snow_storm", 7, "WEATHER_SNOW_STORM"}, {"weather_snow", 6, "WEATHER_SNOW"},
    {"weather_thunderstorm", 5, "WEATHER_STORM"},    {"weather_rain", 4, "WEATHER_RAIN"},
    {"weather_cloud", 3, "WEATHER_CLOUD"},           {"weather_partialcloud", 2, "WEATHER_PARTIAL_CLOUD"},
};

// Matches the whole key, so the order of the table has no effect. An unknown key gives null, which
// both callers turn into clear sky.
const SWeatherEntry* FindWeather(const std::string& typeKey)
{
    for (const SWeatherEntry& entry : WEATHER_ENTRIES)
        if (typeKey == entry.m_TypeKey)
            return &entry;
    return nullptr;
}
} // namespace

int GetPercentageFrame(std::int64_t percent)
{
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100)) + 1;
}

int GetWindPercent(std::int32_t wind)
{
    const std::int64_t capped = std::clamp<std::int64_t>(wind, 0, STRONGEST_WIND);
    // Multiplying before dividing keeps the precision until the final truncation: 12500 gives
    // 1250000 / 30000, so 41.
    return static_cast<int>(capped * 100 / STRONGEST_WIND);
}

int GetStrengthPercent(std::int32_t strength)
{
    // Widened to 64 bits first, so a large strength cannot overflow. 455 becomes 45.5 and rounds
    // to 46; nothing is clamped here.
    const double percent = static_cast<double>(std::int64_t{strength} * 100000 / 1000) / 1000.0;
    return static_cast<int>(std::lround(percent));
}

int GetWeatherFrame(const std::string& typeKey)
{
    const SWeatherEntry* entry = FindWeather(typeKey);
    return entry != nullptr ? entry->m_Frame : 1;
}

const char* GetWeatherKey(const std::string& typeKey)
{
    const SWeatherEntry* entry = FindWeather(typeKey);
    return entry != nullptr ? entry->m_TextKey : "WEATHER_CLEAR_SKY";
}

int GetGroundFrame(std::int32_t frozen, std::int32_t mud)
{
    if (frozen >= 1000)
        return 2;
    return mud >= 1000 ? 3 : 1;
}

const char* GetGroundKey(std::int32_t frozen, std::int32_t mud)
{
    switch (GetGroundFrame(frozen, mud))
    {
    case 2: return "WEATHER_FROZEN";
    case 3: return "WEATHER_MUDDY";
    default: return "WEATHER_DRY";
    }
}

std::string FormatTemperature(std::int32_t temperature)
{
    std::string text;
    // The raw value picks the colour and the plus sign before any truncation, so 40 reads as a
    // green +0.0C.
    if (temperature > 0)
        text = Colour('G') + "+";
    else if (temperature == 0)
        text = Colour('Y');
    else
        text = Colour('R');
    return text + ThousandthsToString(temperature, 1) + "C";
}

SBuildingColumns SplitBuildingColumns(const std::vector<bool>& shown)
{
    SBuildingColumns columns;
    const int count = static_cast<int>(shown.size());
    // Halves the whole list, hidden types included: five types put 0 to 2 on the left, four put 0
    // and 1.
    const int half = (count - 1) / 2;
    for (int type = 0; type < count; ++type)
        if (shown[static_cast<std::size_t>(type)])
            (type <= half ? columns.m_Left : columns.m_Right).push_back(type);
    return columns;
}

int GetNextMissionFrame(int frame)
{
    return frame > 2 ? 1 : frame + 1;
}

int GetPreviousMissionFrame(int frame)
{
    return frame < 2 ? 3 : frame - 1;
}

std::string FormatSetupCost(std::int64_t levelCost, std::int64_t points, int selectedProvinces)
{
    std::string text = Colour(points < levelCost ? 'R' : 'G') + std::to_string(levelCost) + Colour('!');
    if (selectedProvinces > 1)
    {
        // With a cost of 20, 30 points and three provinces, the 20 is green and the (60) red.
        const std::int64_t all = levelCost * selectedProvinces;
        text += Colour(points < all ? 'R' : 'G') + " (" + std::to_string(all) + ")" + Colour('!');
    }
    return text;
}
