// Fuzzes the mods as the start-up finds them: the input, cut at its first two
// zero bytes, is a "mod/fuzz.mod" descriptor, a "dlc/fuzz.dlc" descriptor and
// the mod's directory-settings file. The descriptors are scanned from a base
// folder and every package and the mod mounted; whatever they say, nothing
// outside the base folder is mounted and every folder the mod's settings name
// lies below "mod/".

#include "fuzz_input.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "vfs/dlc.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/dlc_writer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
std::filesystem::path g_Base;

void RemoveBase()
{
    std::error_code error;
    std::filesystem::remove_all(g_Base, error);
}

std::vector<std::string> Split(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0 && parts.size() < 3)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    parts.resize(3);
    return parts;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void CheckMounts(const std::string& base)
{
    for (const auto* descriptors : {&CDlcManager::Get().GetPackages(), &CDlcManager::Get().GetMods()})
        for (const auto& [name, descriptor] : *descriptors)
        {
            const std::string& entry = descriptor.GetMountEntry();
            fuzz::Require(entry.compare(0, base.size() + 1, base + "/") == 0 && entry.find("/../") == std::string::npos,
                          "A package is mounted from below the base folder");
        }
}

// A "." or ".." step of a path; a name that merely begins with dots is a
// folder like any other.
bool HasDotStep(const std::string& path)
{
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step(path.data() + start, end - start);
        if (step == "." || step == "..")
            return true;
        start = end + 1;
    }
    return false;
}

void CheckSettings(const std::string& text)
{
    CDirectorySettings settings;
    settings.Read(*fuzz::MakeTextReader(text, "mod/fuzz.txt"));
    for (int kind = 0; kind < DIRECTORY_KIND_COUNT; ++kind)
    {
        const std::string& path = settings.GetModPath(kind);
        fuzz::Require(path.empty() || (path.compare(0, 4, "mod/") == 0 && !HasDotStep(path)),
                      "A mod's folders lie below mod/");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* seeds = std::getenv("KORVANE_FUZZ_WRITE_SEEDS"))
    {
        const std::string settings = BuildDirectorySettingsModFile("sample_mod", {"events"}, {"localisation"});
        WriteFile(std::filesystem::path(seeds) / "sample.mod",
                  BuildSampleModDescriptor() + '\0' + BuildSampleContentPackageDescriptor() + '\0' + settings);
        WriteFile(std::filesystem::path(seeds) / "mod_only.mod", BuildSampleModDescriptor());
        std::exit(0);
    }
    SetLogger(new CNullLogger());
    std::string pattern = (std::filesystem::temp_directory_path() / "mod_descriptor_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    g_Base = std::filesystem::canonical(pattern);
    std::atexit(RemoveBase);
    for (const char* folder : {"mod/sample_mod/events", "dlc/sample_pack", "outside"})
        std::filesystem::create_directories(g_Base / folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = Split(data, size);
    WriteFile(g_Base / "mod" / "fuzz.mod", parts[0]);
    WriteFile(g_Base / "dlc" / "fuzz.dlc", parts[1]);
    if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::Mount(g_Base.string()))
        std::abort();
    CVirtualFileSystem::RefreshSearchPath();
    CDlcManager& manager = CDlcManager::Get();
    manager.Scan();
    manager.SetSelectedMods({"mod/fuzz.mod"});
    manager.Mount();
    CheckMounts(g_Base.string());
    CVirtualFileSystem::Shutdown();
    CheckSettings(parts[2]);
    return 0;
}
