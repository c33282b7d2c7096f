// Fuzzes the settings file: any bytes as "settings.txt". What was read is
// written, and reading that again must write the same text.

#include "fuzz_input.h"
#include "rules/game_settings.h"

#include <cstdlib>
#include <string>

namespace
{
std::string WriteSettings(const CSettings& settings)
{
    return fuzz::WriteText([&settings](CWriter& writer) { settings.WriteMembers(writer); });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CSettings settings(1024, 768);
    settings.Read(*fuzz::MakeTextReader(data, size, "settings.txt"));
    const std::string written = WriteSettings(settings);

    CSettings again(1024, 768);
    const auto reader = fuzz::MakeTextReader(written, "settings.txt");
    again.Read(*reader);
    if (reader->HasErrors())
        std::abort();
    // An empty outliner list is not written, so it reads back as the default.
    if (settings.GetOutliner().IsEmpty())
        again.GetOutliner() = settings.GetOutliner();
    fuzz::RequireSame(written, WriteSettings(again), "The settings written before and after a reread");
    return 0;
}
