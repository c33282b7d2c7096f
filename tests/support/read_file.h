#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The whole file's bytes; empty when it cannot be opened.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
