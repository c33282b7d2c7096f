#pragma once
// Little-endian fields and whole-file reads and writes for the map's binary
// caches.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace MapBinary
{
inline void PutUInt16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

inline std::uint16_t GetUInt16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::int32_t GetInt32(const std::uint8_t* bytes)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                               static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(bits);
}

// Every cache ends in a 4-byte CRC-32 of the stamp of the sources it is made
// from followed by its own content, so that a damaged cache, or one made from
// other sources, is told from a good one even when its shape looks right.
void AppendChecksum(std::vector<std::uint8_t>& bytes, std::int32_t sourceStamp);
// Checks the checksum at the end of a cache read whole and removes it. On a
// mismatch logs one line naming the cache (which the caller rebuilds) and
// returns false.
bool CheckAndStripChecksum(const std::string& path, std::vector<std::uint8_t>& bytes, std::int32_t sourceStamp);

// The bytes of a file of the search path. False when it does not exist;
// CFileException when it exists but cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);
// Writes the bytes to a file of the write folder through a temporary file
// renamed over the old one; CFileException on failure (the old file stays).
void WriteWholeFile(const std::string& path, const std::uint8_t* bytes, std::size_t size);
} // namespace MapBinary
