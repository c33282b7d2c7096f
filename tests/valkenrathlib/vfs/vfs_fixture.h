#pragma once
// A fixture for the tests of the virtual file system: every test gets its own
// temporary base, edition and user folders (tests run in parallel processes),
// a file system mounted in the start-up order, and a record of the log lines.

#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class VfsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        m_Root = m_Folder.GetPath();
        m_Base = m_Root / "base";
        m_Edition = m_Root / "edition";
        m_User = m_Root / "user";
        std::filesystem::create_directories(m_Base);
        std::filesystem::create_directories(m_Edition);
        std::filesystem::create_directories(m_User);
        SetLogger(new CRecordingLogger(&m_Log));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
    }

    void TearDown() override
    {
        CVirtualFileSystem::Shutdown();
        ResetLogging();
    }

    // The running order: base, edition, then the user folder as the write folder.
    void MountStandard()
    {
        CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
    }

    static void WriteReal(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    static std::string ReadReal(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool Logged(const std::string& text) const
    {
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR && line.m_Text == text + "\n")
                return true;
        return false;
    }

    CTempFolder m_Folder{"vfs_test"};
    std::filesystem::path m_Root;
    std::filesystem::path m_Base;
    std::filesystem::path m_Edition;
    std::filesystem::path m_User;
    std::vector<SLoggedLine> m_Log;
};
