// Whole-file reads and atomic writes for the map's binary caches.

#include "map/binary_io.h"

#include "vfs/atomic_file.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

namespace MapBinary
{
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    if (path.empty() || !CFile::Exists(path))
        return false;
    CFile file(CStream::TYPE_BINARY, path, false);
    CByteBuffer buffer;
    if (!file.ReadAll(buffer))
        return false;
    bytes = std::move(buffer.GetBytes());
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
