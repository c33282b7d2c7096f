#pragma once
// What the benchmarks over a generated world share: the large world written
// into a temporary folder once, mounted with a write folder and its texts
// read, the folder removed at the program's end or when a signal stops it;
// and a logger that counts error lines, since a benchmark refuses a
// load that logs any.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <signal.h>

#include "platform/log.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/world_generator.h"

class CGeneratedWorld
{
public:
    explicit CGeneratedWorld(const std::string& prefix, EWorldSize size = EWorldSize::LARGE)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            m_Error = "no temporary folder";
            return;
        }
        m_Root = pattern;
        RemoveOnSignals(m_Root);
        SWorldOptions options;
        options.m_Seed = 1;
        options.m_Size = size;
        options.m_OutputFolder = (m_Root / "data").string();
        if (!GenerateWorld(options, &m_Error))
            return;
        std::filesystem::create_directories(m_Root / "user");
        if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::Mount((m_Root / "data").string()) ||
            !CVirtualFileSystem::MountWriteFolder((m_Root / "user").string()))
        {
            m_Error = "the file system could not be mounted";
            return;
        }
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        m_Ready = true;
    }

    ~CGeneratedWorld()
    {
        CTextDatabase::SetInstance(nullptr);
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, error);
    }

    CGeneratedWorld(const CGeneratedWorld&) = delete;
    CGeneratedWorld& operator=(const CGeneratedWorld&) = delete;

    bool IsReady() const { return m_Ready; }
    const std::string& GetError() const { return m_Error; }
    const std::filesystem::path& GetRoot() const { return m_Root; }

private:
    // A run stopped by a signal (an interrupt, the end of a pipe it writes
    // into, a time limit) skips the destructor: the folder, over 100 MB for
    // the large world, goes in the handler, and the signal then ends the
    // program as it would have. One folder per program is kept in mind, the
    // last one made.
    static void RemoveOnSignals(const std::filesystem::path& root)
    {
        static std::string s_Root;
        s_Root = root.string();
        struct sigaction action{};
        action.sa_handler = [](int signal) {
            std::error_code error;
            std::filesystem::remove_all(s_Root, error);
            std::raise(signal);
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            sigaction(signal, &action, nullptr);
    }

    std::filesystem::path m_Root;
    std::string m_Error;
    bool m_Ready = false;
};

// With ignoreRepeatedKeywords set, the lines of names registered again as
// keywords are not counted: a load repeated in one process logs them, the
// data does not cause them.
class CErrorCounter : public CLogger
{
public:
    explicit CErrorCounter(int* count, bool ignoreRepeatedKeywords = false)
        : m_Count(count), m_IgnoreRepeatedKeywords(ignoreRepeatedKeywords)
    {
    }
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        if (m_IgnoreRepeatedKeywords && text.rfind("Error on dynamic token", 0) == 0)
            return;
        if (category == LOG_CATEGORY_ERROR || category == LOG_CATEGORY_VALKENRATH_ERROR)
            ++*m_Count;
    }

private:
    int* m_Count;
    bool m_IgnoreRepeatedKeywords;
};
