#pragma once
// Files that the GUI benchmarks write into their own data folder.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench
{
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An uncompressed 32-bit grey picture of the size (below 256 on each side).
inline std::string SolidTgaText(int width, int height)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width);
    bytes[14] = static_cast<char>(height);
    bytes[16] = 32;
    bytes[17] = 8;
    bytes.append(static_cast<std::size_t>(width) * height * 4, '\x80');
    return bytes;
}
} // namespace bench
