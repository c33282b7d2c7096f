#pragma once
// bzip2 compression of a large blob (a saved game sent to another machine)
// and its decompression, both bounded in their output.

#include "vfs/byte_buffer.h"

#include <cstddef>

// The most bytes either function produces.
constexpr std::size_t MAX_BLOB_COMPRESSION_OUTPUT = 50000000;

// Appends the source's bzip2 stream (block size 900k) to the destination;
// false, the destination unchanged, when the stream would be longer than the
// bound.
bool CompressBlob(const CByteBuffer& source, CByteBuffer& destination);
// Appends the bytes of the source's one bzip2 stream to the destination;
// false, the destination unchanged, when the output would pass the bound, the
// stream is corrupt or cut short, or bytes follow it.
bool DecompressBlob(const CByteBuffer& source, CByteBuffer& destination);
