// Fuzzes the statistics record of a saved game: any bytes as the members
// "TAG = { ... }" of the statistics block. A record that reads is written;
// that text must read again and write the same.

#include "fuzz_input.h"
#include "rules/statistics.h"
#include "source/rules/country_lookup_fixture.h"

#include <cstdlib>
#include <string>

namespace
{
std::string WriteRecord(const CStatisticsRecord& record)
{
    return fuzz::WriteText([&record](CWriter& writer) { record.Write(writer); });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CTestCountries countries;
    const auto reader = fuzz::MakeTextReader(data, size, "save games/fuzz.kvnr");
    // A bounded number of records, so that one input cannot run for long.
    for (int records = 0; records < 16 && reader->NextMember(); ++records)
    {
        CStatisticsRecord record;
        if (!record.Read(*reader))
            continue;
        const std::string written = WriteRecord(record);
        const auto again = fuzz::MakeTextReader(written, "save games/again.kvnr");
        CStatisticsRecord copy;
        if (!again->NextMember() || !copy.Read(*again) || again->HasErrors())
            std::abort();
        fuzz::RequireSame(written, WriteRecord(copy), "The record written before and after a reread");
    }
    return 0;
}
