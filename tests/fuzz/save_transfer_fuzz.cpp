// Fuzzes what the game setup does with the saved game a peer offers: the
// offered name, checksum and length, the progress a receiver reports, and
// the received bytes stored under the name and read back. A name that is
// taken is one plain component; what was stored reads back whole, with the
// checksum the offer would carry, and only that offer may use the copy.

#include "fuzz_input.h"
#include "gamesetup/save_transfer.h"
#include "vfs/virtual_file_system.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// The input: a name length byte and the name, the offered checksum (4
// bytes) and length (8 bytes), the progress (8 bytes, a double), a flags
// byte, then the saved game's bytes.
constexpr std::size_t OFFER_BYTES = 4 + 8 + 8 + 1;

template <class T>
T Take(const std::uint8_t* data)
{
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

std::string Offer(const std::string& name, std::int32_t checksum, std::int64_t size, double fraction, char flags,
                  const std::string& save)
{
    std::string input(1, static_cast<char>(name.size()));
    input += name;
    input.append(reinterpret_cast<const char*>(&checksum), sizeof(checksum));
    input.append(reinterpret_cast<const char*>(&size), sizeof(size));
    input.append(reinterpret_cast<const char*>(&fraction), sizeof(fraction));
    input.push_back(flags);
    return input + save;
}

void WriteSaveTransferSeeds(const std::filesystem::path& folder)
{
    const std::string save = "date=\"1936.1.1\"\nplayer=\"GER\"\n";
    const std::int32_t checksum = static_cast<std::int32_t>(GetSaveChecksum(CByteBuffer(reinterpret_cast<const std::uint8_t*>(save.data()), save.size())));
    std::ofstream(folder / "offer.bin", std::ios::binary)
        << Offer("Autosave.kvnr", checksum, static_cast<std::int64_t>(save.size()), 0.5, 0, save);
    std::ofstream(folder / "escape.bin", std::ios::binary) << Offer("../x.kvnr", 1, 3, 2.0, 1, "abc");
    std::ofstream(folder / "done.bin", std::ios::binary) << Offer("GAME.KVNR", 0, 0, 1.0, 3, "");
}

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "save_transfer_fuzz_XXXXXX").string();
        fuzz::Require(mkdtemp(pattern.data()) != nullptr, "A temporary folder is made");
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void CheckStored(const std::string& name, const std::uint8_t* bytes, std::size_t size, std::int64_t offeredSize)
{
    // A name in the file system's write folder, where a received save goes.
    const std::string& path = name;
    std::string error;
    fuzz::Require(StoreSaveFile(path, bytes, size, error), "A receivable name can be stored");
    CByteBuffer read;
    fuzz::Require(ReadSaveFile(path, read, error), "A stored save reads");
    fuzz::Require(read.GetSize() == size && (size == 0 || std::memcmp(read.GetData(), bytes, size) == 0),
                  "A stored save reads back whole");
    const SLocalSave local = ReadLocalSave(path);
    fuzz::Require(local.m_Size == static_cast<std::int64_t>(size), "The local copy has the stored length");
    fuzz::Require(local.m_Checksum == GetSaveChecksum(read), "The local copy has the checksum of its bytes");
    const auto checksum = static_cast<std::int32_t>(local.m_Checksum);
    fuzz::Require(CanUseLocalCopy(checksum, local.m_Size, local, false) == (local.m_Checksum != 0),
                  "The copy answers its own offer");
    fuzz::Require(!CanUseLocalCopy(checksum, local.m_Size, local, true), "A hot join never uses a copy");
    if (offeredSize != local.m_Size)
        fuzz::Require(!CanUseLocalCopy(checksum, offeredSize, local, false), "Another length is another file");
    std::filesystem::remove(Folder() / name);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::WriteSeedsWhenAsked(WriteSaveTransferSeeds);
    fuzz::Require(CVirtualFileSystem::Initialise() && CVirtualFileSystem::MountWriteFolder(Folder().string()) &&
                      CVirtualFileSystem::Mount(Folder().string()),
                  "The file system has its write folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size < 1 + data[0] + OFFER_BYTES)
        return 0;
    const std::string name(reinterpret_cast<const char*>(data + 1), data[0]);
    const std::uint8_t* offer = data + 1 + data[0];
    const auto checksum = Take<std::int32_t>(offer);
    const auto offeredSize = Take<std::int64_t>(offer + 4);
    const auto fraction = Take<double>(offer + 12);
    const std::uint8_t flags = offer[20];
    const std::uint8_t* save = offer + OFFER_BYTES;
    const std::size_t saveSize = size - (save - data);

    const std::string progress = FormatSaveProgress(fraction, (flags & 1) != 0);
    fuzz::Require(progress.size() >= 4 && progress[0] == '\xA7' && progress.compare(progress.size() - 2, 2, "\xA7W") == 0,
                  "The progress is coloured and ends white");
    fuzz::Require(!CanUseLocalCopy(checksum, offeredSize, SLocalSave(), false), "No file, no copy to use");
    if (!IsReceivableSaveName(name))
        return 0;
    fuzz::Require(name.find_first_of("/\\:") == std::string::npos && name != "." && name != "..",
                  "A receivable name is one component");
    CheckStored(name, save, saveSize, offeredSize);
    return 0;
}
