// Fuzzes the localisation as the start-up loads it: the first byte of the
// input picks the language and whether the mod's tables replace, extend or
// are left out; the rest, cut at zero bytes, is up to four tables, the first
// two in the base folder's "localisation", the others in the mod's. The
// database is loaded through the file system and every key (a bounded
// number) rendered with parameters of each kind.

#include "fuzz_input.h"
#include "platform/log.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/world_generator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t TABLE_COUNT = 4;
constexpr std::size_t MAX_RENDERED_KEYS = 64;
const char* const TABLES[TABLE_COUNT] = {"localisation/a.csv", "localisation/b.csv", "mod/fuzz/localisation/a.csv",
                                         "mod/fuzz/localisation/c.csv"};

std::filesystem::path g_Base;

void RemoveBase()
{
    std::error_code error;
    std::filesystem::remove_all(g_Base, error);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The first lines of each table of the tiny world, two tables a seed.
void WriteSeeds(const std::filesystem::path& folder)
{
    SWorldOptions options;
    options.m_Size = EWorldSize::TINY;
    std::vector<std::string> tables;
    for (const SGeneratedFile& file : BuildWorldFiles(options))
        if (file.m_Path.rfind("localisation/", 0) == 0)
        {
            std::string text(file.m_Bytes.begin(), file.m_Bytes.end());
            std::size_t end = 0;
            for (int line = 0; line < 12 && end != std::string::npos; ++line)
                end = text.find('\n', end + 1);
            tables.push_back(text.substr(0, end == std::string::npos ? text.size() : end + 1));
        }
    for (std::size_t i = 0; i < tables.size(); i += 2)
    {
        std::string seed(1, static_cast<char>(i % 3));
        seed += tables[i];
        if (i + 1 < tables.size())
            seed += std::string(1, '\0') + std::string(1, '\0') + tables[i + 1];
        WriteFile(folder / ("tables_" + std::to_string(i / 2) + ".csv"), seed);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::WriteSeedsWhenAsked(WriteSeeds);
    SetLogger(new CNullLogger());
    std::string pattern = (std::filesystem::temp_directory_path() / "localisation_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    g_Base = pattern;
    std::atexit(RemoveBase);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return -1;
    std::vector<std::string> tables(1);
    for (std::size_t i = 1; i < size; ++i)
    {
        if (data[i] == 0 && tables.size() < TABLE_COUNT)
            tables.emplace_back();
        else
            tables.back() += static_cast<char>(data[i]);
    }
    tables.resize(TABLE_COUNT);
    for (std::size_t i = 0; i < TABLE_COUNT; ++i)
        WriteFile(g_Base / TABLES[i], tables[i]);

    STextTableFolders folders;
    folders.m_ModPath = "mod/fuzz/localisation";
    folders.m_Mode = data[0] % 3;
    const std::int32_t language = data[0] / 3 % 15;
    if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::Mount(g_Base.string()))
        std::abort();
    if (CTextDatabase::Load(folders, language))
    {
        const auto rows = CTextDatabase::SplitRows(CTextDatabase::GatherTables(folders), language);
        const CTextFormat requested(language, data[0] % 2, data[0] / 2 % 3, data[0] / 6 % 3);
        for (std::size_t i = 0; i < rows.size() && i < MAX_RENDERED_KEYS; ++i)
        {
            CLocalisedText localised(rows[i].first);
            localised.SetParameter("N", 3);
            localised.SetParameter("NAME", "x\xA7Y$N$");
            if (i + 1 < rows.size())
                localised.SetParameter("KEY", CLocalisedText(rows[i + 1].first));
            localised.Format(requested);
        }
    }
    CTextDatabase::SetInstance(nullptr);
    CVirtualFileSystem::Shutdown();
    return 0;
}
