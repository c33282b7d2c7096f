// Whole-file reads and atomic writes for the map's binary caches.

#include "map/binary_io.h"

#include "platform/log.h"
#include "vfs/atomic_file.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

#include <algorithm>

#include <zlib.h>

namespace MapBinary
{
namespace
{
// The checksum takes the last four bytes of a cache: AppendChecksum adds it and
// CheckAndStripChecksum takes it off again. Both must be given the same source stamp, or the check
// fails.
constexpr std::size_t CHECKSUM_SIZE = 4;

std::int32_t ComputeChecksum(const std::uint8_t* bytes, std::size_t size, std::int32_t sourceStamp)
{
    // The stamp is hashed as the little-endian bytes PutInt32 makes, so the result does not depend
    // on the machine's byte order.
    std::vector<std::uint8_t> stamp;
    PutInt32(stamp, sourceStamp);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, stamp.data(), static_cast<uInt>(stamp.size()));
    // zlib takes at most 4 GB per call.
    constexpr std::size_t CHUNK = 1u << 30;
    // 2.5 GiB goes in three calls, of 1, 1 and 0.5 GiB. Empty content makes no call, which leaves
    // the checksum of the stamp alone.
    for (std::size_t done = 0; done < size; done += CHUNK)
        crc = crc32(crc, bytes + done, static_cast<uInt>(std::min(CHUNK, size - done)));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}
} // namespace

void AppendChecksum(std::vector<std::uint8_t>& bytes, std::int32_t sourceStamp)
{
    // The checksum is computed before PutInt32 appends anything, so it never covers itself.
    PutInt32(bytes, ComputeChecksum(bytes.data(), bytes.size(), sourceStamp));
}

bool CheckAndStripChecksum(const std::string& path, std::vector<std::uint8_t>& bytes, std::int32_t sourceStamp)
{
    const std::size_t content = bytes.size() >= CHECKSUM_SIZE ? bytes.size() - CHECKSUM_SIZE : 0;
    // The size test must come first: with fewer than four bytes there is no checksum to read at
    // bytes[content]. Of 10 bytes, 6 are content and the checksum starts at index 6.
    if (bytes.size() < CHECKSUM_SIZE ||
        GetInt32(&bytes[content]) != ComputeChecksum(bytes.data(), content, sourceStamp))
    {
        LOG(LOG_CATEGORY_ERROR) << "Cache " << path << " does not match its checksum; it is rebuilt" << std::endl;
        return false;
    }
    bytes.resize(content);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (path.empty() || !CFile::Exists(path))
        return false;
    CFile file(CStream::TYPE_BINARY, path, false);
    CByteBuffer buffer;
    if (!file.ReadAll(buffer))
        return false;
    bytes = buffer.TakeBytes();
    return true;
}

void WriteWholeFile(const std::string& path, const std::uint8_t* bytes, std::size_t size)
{
    CAtomicFile file(CStream::TYPE_BINARY, path);
    if (size > 0)
        file.Write(bytes, size);
    file.Commit();
}
} // namespace MapBinary
