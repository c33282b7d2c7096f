// Fuzzes the binary lexer and the reader over it: any bytes as a message from
// another machine. Nothing may be read out of bounds, and what was read must
// round-trip.

#include "fuzz_tree.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::CheckRoundTrips(*fuzz::Read(bytes, CStream::TYPE_BINARY));
    return 0;
}
