// bzip2 through its streaming interface into a buffer that grows up to the
// bound, which gives the same bytes as one buffer-to-buffer call into a
// scratch area of the bound's size without allocating that area each time.

#include "net/blob_compression.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>

namespace
{
constexpr int BLOCK_SIZE_100K = 9;
constexpr std::size_t FIRST_OUTPUT_BYTES = 64 * 1024;

// Makes room at the end of the output; false when it is at the bound.
bool Grow(CByteVector& output, bz_stream& stream)
{
    const std::size_t used = output.size() - stream.avail_out;
    if (output.size() >= MAX_BLOB_COMPRESSION_OUTPUT)
        return false;
    const std::size_t grown = std::min(MAX_BLOB_COMPRESSION_OUTPUT, std::max(FIRST_OUTPUT_BYTES, output.size() * 2));
    output.resize(grown);
    stream.next_out = reinterpret_cast<char*>(output.data() + used);
    stream.avail_out = static_cast<unsigned int>(grown - used);
    return true;
}

void SetInput(bz_stream& stream, const CByteBuffer& source)
{
    stream.next_in = const_cast<char*>(reinterpret_cast<const char*>(source.GetData()));
    stream.avail_in = static_cast<unsigned int>(source.GetSize());
}

void Deliver(CByteVector& output, const bz_stream& stream, CByteBuffer& destination)
{
    destination.Append(output.data(), output.size() - stream.avail_out);
}
} // namespace

bool CompressBlob(const CByteBuffer& source, CByteBuffer& destination)
{
    if (source.GetSize() > UINT_MAX)
        return false;
    bz_stream stream{};
    if (BZ2_bzCompressInit(&stream, BLOCK_SIZE_100K, 0, 0) != BZ_OK)
        return false;
    SetInput(stream, source);
    CByteVector output;
    bool done = false;
    while (!done)
    {
        if (stream.avail_out == 0 && !Grow(output, stream))
            break;
        const int result = BZ2_bzCompress(&stream, BZ_FINISH);
        if (result == BZ_STREAM_END)
            done = true;
        else if (result != BZ_FINISH_OK)
            break;
    }
    if (done)
        Deliver(output, stream, destination);
    BZ2_bzCompressEnd(&stream);
    return done;
}

bool DecompressBlob(const CByteBuffer& source, CByteBuffer& destination)
{
    if (source.GetSize() > UINT_MAX)
        return false;
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return false;
    SetInput(stream, source);
    CByteVector output;
    bool done = false;
    for (;;)
    {
        if (stream.avail_out == 0 && !Grow(output, stream))
            break;
        const unsigned int roomBefore = stream.avail_out;
        const unsigned int inputBefore = stream.avail_in;
        const int result = BZ2_bzDecompress(&stream);
        if (result == BZ_STREAM_END)
        {
            done = stream.avail_in == 0;
            break;
        }
        // No progress with input left over, or the input used up before the
        // stream's end: the stream is cut short.
        if (result != BZ_OK || (stream.avail_in == 0 && stream.avail_out > 0) ||
            (roomBefore == stream.avail_out && inputBefore == stream.avail_in))
            break;
    }
    if (done)
        Deliver(output, stream, destination);
    BZ2_bzDecompressEnd(&stream);
    return done;
}
