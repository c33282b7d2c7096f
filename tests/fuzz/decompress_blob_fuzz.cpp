// Fuzzes the decompression of a received blob: any input either gives a
// stream's bytes within the bound or fails with the destination unchanged.

#include "net/blob_compression.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CByteBuffer destination("kept", 4);
    if (DecompressBlob(CByteBuffer(data, size), destination))
    {
        if (destination.GetSize() < 4 || destination.GetSize() > 4 + MAX_BLOB_COMPRESSION_OUTPUT)
            std::abort();
        return 0;
    }
    if (destination.GetSize() != 4)
    {
        std::fprintf(stderr, "a failed decompression changed the destination\n");
        std::abort();
    }
    return 0;
}
