#pragma once
// The saved game that the game setup's host sends to every player: the
// rules a receiver applies to what a peer offers, the progress text of a
// player's row, and the file reads and writes on either side.

#include "vfs/byte_buffer.h"

#include <cstdint>
#include <string>
#include <string_view>

// A name that a received saved game may be stored under: one file-name
// component of 7-bit ASCII that ends with ".kvnr".
bool IsReceivableSaveName(std::string_view name);

// The saved game's path in this machine's saved-game folder (the mod's when
// one is active).
std::string GetSavedGamePath(const std::string& fileName);

// The checksum of the bytes as the file checksum of a file holding them.
std::uint32_t GetSaveChecksum(const CByteBuffer& bytes);

// What this machine holds under a name: the file's checksum (0 when there
// is none) and its length (-1 when there is none).
struct SLocalSave
{
    std::uint32_t m_Checksum = 0;
    std::int64_t m_Size = -1;
};
SLocalSave ReadLocalSave(const std::string& path);

// Whether a receiver may load its own copy instead of the offered data:
// the copy exists and both its checksum and its length are the offered
// ones, and the machine is not joining a running setup.
bool CanUseLocalCopy(std::int32_t offeredChecksum, std::int64_t offeredSize, const SLocalSave& local,
                     bool hotJoining);

// The row's progress: the rendered "SAVE_PROG" with the percentage, green
// when done and yellow while running, then white again.
std::string FormatSaveProgress(double fraction, bool done);

// The whole file into the buffer; false, with the reason, when it cannot
// be read.
bool ReadSaveFile(const std::string& path, CByteBuffer& bytes, std::string& error);
// The bytes as the file, through a temporary file renamed over it, so that
// a failed write leaves no half file; false, with the reason, on failure.
bool StoreSaveFile(const std::string& path, const std::uint8_t* data, std::size_t size, std::string& error);
