// The credits file of the generated worlds.

#include "worldgen/credits_writer.h"

#include <array>
#include <cstdint>
#include <vector>

namespace
{
constexpr std::array<const char*, 8> ROLES = {"Design", "Programming", "Map",        "Interface",
                                              "Sound",  "Testing",     "Scenarios", "Data"};
constexpr std::array<const char*, 6> NAMES = {"Alma Reed", "Bo Lindqvist", "Cato Fenn",
                                              "Dara Voss", "Emil Hart",    "Freya Lund"};
} // namespace

// One heading, then a role and its two names per block, an empty line after
// each block: 1 + 4 blocks of 4 lines for the tiny world, 1 + 12 for the others.
std::string BuildCredits(EWorldSize size)
{
    const std::size_t blocks = size == EWorldSize::TINY ? 4 : 12;
    std::string text = "\xA7" "Korvane\n\n";
    for (std::size_t block = 0; block < blocks; ++block)
    {
        text += std::string(ROLES[block % ROLES.size()]) + "\n";
        text += std::string(NAMES[block % NAMES.size()]) + "\n";
        text += std::string(NAMES[(block + 1) % NAMES.size()]) + "\n";
        text += "\n";
    }
    return text;
}

SGeneratedFile BuildCreditsFile(EWorldSize size)
{
    const std::string text = BuildCredits(size);
    return {CREDITS_PATH, std::vector<std::uint8_t>(text.begin(), text.end())};
}
