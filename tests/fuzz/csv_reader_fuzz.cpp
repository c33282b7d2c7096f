// Fuzzes the field reader of the semicolon-separated tables: any bytes as an
// adjacency table. Fields and numbers are read to the end of the input, and
// the fields of a line, joined with the separators again, give the line.

#include "core/csv_reader.h"
#include "fuzz_input.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    // Every byte is in some field or is the separator or newline after one.
    {
        CCsvReader reader(fuzz::MakeStream(data, size, CStream::TYPE_BINARY, "map/adjacencies.csv"));
        std::string joined;
        std::string field;
        std::size_t position = 0;
        while (reader.ReadField(field))
        {
            position += field.size();
            if (position >= input.size() || (input[position] != ';' && input[position] != '\n'))
                std::abort();
            joined += field + input[position];
            ++position;
        }
        joined += field;
        if (joined != input)
            std::abort();
    }

    // The map's way: the first line skipped, numbers read field by field.
    CCsvReader reader(fuzz::MakeStream(data, size, CStream::TYPE_BINARY, "map/adjacencies.csv"));
    reader.SkipLine();
    std::int32_t value = 0;
    while (reader.ReadInt(value))
        if (value != CCsvReader::ParseInt(std::to_string(value)))
            std::abort();
    return 0;
}
