// The colour list and the game-play presets of the sample world.

#include "worldgen/game_state_writer.h"

namespace
{
// One channel of a hue of the wheel (0 to 1535 in six sextants of 256), from
// 48 up: never 0 or 1, which the reader would take as a 0 to 1 value, so that
// every value reads as n / 255.
int Channel(int hue, int brightness)
{
    const int position = ((hue % 1536) + 1536) % 1536;
    const int sextant = position / 256;
    const int step = position % 256;
    int value = 0;
    switch (sextant)
    {
    case 0: value = 255; break;
    case 1: value = 255 - step; break;
    case 2: case 3: value = 0; break;
    case 4: value = step; break;
    default: value = 255; break;
    }
    return 48 + value * brightness / 255;
}
} // namespace

std::string BuildColourList()
{
    std::string text;
    for (int index = 0; index < SAMPLE_COLOUR_COUNT; ++index)
    {
        const int hue = index * 1536 / SAMPLE_COLOUR_COUNT * 7 % 1536;
        const int brightness = index % 2 == 0 ? 200 : 160;
        text += "color = { " + std::to_string(Channel(hue, brightness)) + " " +
                std::to_string(Channel(hue + 1024, brightness)) + " " +
                std::to_string(Channel(hue + 512, brightness)) + " }\n";
    }
    return text;
}

std::string BuildGamePlaySettings()
{
    return "gameplaysettings = {\n\tsetgameplayoptions = { 2 0 }\n}\n";
}

bool HasGamePlaySettings(EWorldSize size)
{
    return size != EWorldSize::TINY;
}
