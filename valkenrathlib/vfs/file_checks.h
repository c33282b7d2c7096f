#pragma once
// What the file kinds of this folder share: the modulus of their checksums
// and the test for log files.

#include <cstdint>
#include <string>

// The two running sums of a file's checksum are taken modulo this.
inline constexpr std::uint32_t CHECKSUM_MODULUS = 65535;

// A log file that cannot be opened or written must not log about itself.
inline bool IsLogPath(const std::string& path)
{
    return path.find(".log") != std::string::npos;
}
