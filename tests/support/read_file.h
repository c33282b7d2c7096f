#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// The whole file's bytes; empty when it cannot be opened. Read through the
// stream's buffer at once rather than a character at a time: the tests' own
// code is compiled without the optimiser.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    if (file)
        bytes << file.rdbuf();
    return bytes.str();
}

// Writes the text beside the path and renames it there, so that a program
// waiting for the path never reads half of it.
inline void WriteFileWhole(const std::filesystem::path& path, const std::string& text)
{
    const std::filesystem::path part = path.string() + ".part";
    std::ofstream(part, std::ios::binary) << text;
    std::filesystem::rename(part, path);
}
