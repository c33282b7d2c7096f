// korvane-worldgen: writes the sample world's data folder.
//
//     korvane-worldgen --seed N --size tiny|default|large|islands [--peace] --out DIR

#include "worldgen/world_generator.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace
{
// Goes to stdout when help was asked for and to stderr after a command line error, so error text
// stays out of piped output.
void PrintUsage(std::FILE* stream)
{
    std::fprintf(stream, "usage: korvane-worldgen --seed N --size tiny|default|large|islands [--peace] --out DIR\n"
                         "  --seed N  the seed, 0 to 4294967295 (default 1)\n"
                         "  --size    the world size (default \"default\")\n"
                         "  --peace   every country at peace on the start date (by default some are at war,\n"
                         "            their forces engaged on their borders)\n"
                         "  --out     the data folder to fill (made when missing)\n");
}

// A whole decimal number of 0 to 4294967295, nothing else.
bool ParseSeed(const char* text, std::uint32_t& seed)
{
    const char* end = text + std::strlen(text);
    if (text == end)
        return false;
    // from_chars skips no white space and takes no sign here, and 4294967296 fails as out of
    // range. For "12x" it stores 12 and stops at the x, so the end test below refuses the text
    // although seed has already changed; main exits in that case.
    const std::from_chars_result result = std::from_chars(text, end, seed, 10);
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace

int main(int argc, char** argv)
{
    SWorldOptions options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h")
        {
            PrintUsage(stdout);
            return 0;
        }
        // Tested before the check for a following value, because this option takes none and may
        // stand last.
        if (argument == "--peace")
        {
            options.m_Start = EWorldStart::PEACE;
            continue;
        }
        // Names are matched only further down, so an unknown option in last place is also reported
        // here as needing a value.
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "korvane-worldgen: %s needs a value\n", argument.c_str());
            PrintUsage(stderr);
            return 2;
        }
        // Steps past the value so that the loop doesn't read it as an option. It is taken whatever
        // it looks like: "--out --peace" names a folder "--peace". A repeated option overwrites
        // the earlier one.
        const char* value = argv[++i];
        if (argument == "--seed")
        {
            if (!ParseSeed(value, options.m_Seed))
            {
                std::fprintf(stderr, "korvane-worldgen: the seed must be a number of 0 to 4294967295: %s\n", value);
                return 2;
            }
        }
        else if (argument == "--size")
        {
            if (!ParseWorldSize(value, options.m_Size))
            {
                std::fprintf(stderr, "korvane-worldgen: the size must be tiny, default, large or islands: %s\n", value);
                return 2;
            }
        }
        else if (argument == "--out")
            options.m_OutputFolder = value;
        else
        {
            std::fprintf(stderr, "korvane-worldgen: unknown option %s\n", argument.c_str());
            PrintUsage(stderr);
            return 2;
        }
    }
    // Can be tested only after the loop, since options come in any order; an empty --out value
    // ends here too.
    if (options.m_OutputFolder.empty())
    {
        std::fprintf(stderr, "korvane-worldgen: --out is required\n");
        PrintUsage(stderr);
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    // A failed generation exits with 1, while command line errors exit with 2, so scripts can tell
    // them apart.
    if (!GenerateWorld(options, &error))
    {
        std::fprintf(stderr, "korvane-worldgen: %s\n", error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("korvane-worldgen: %s world of seed %u%s written to %s in %.2f s\n", GetWorldSizeName(options.m_Size),
                options.m_Seed, options.m_Start == EWorldStart::PEACE ? " at peace" : "", options.m_OutputFolder.c_str(),
                seconds);
    return 0;
}
