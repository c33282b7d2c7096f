#pragma once
// A fixture for the script tests: a temporary folder mounted as the virtual
// file system's only entry, a record of the log lines, and a fresh script
// state for the calling thread after every test.

#include "persistence/lua_state.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class CLuaFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        m_Root = m_Folder.GetPath();
        SetLogger(new CRecordingLogger(&m_Log));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Root.string()));
    }

    void TearDown() override
    {
        ReleaseLuaState();
        SetLuaStateInitialiser(nullptr);
        CVirtualFileSystem::Shutdown();
        ResetLogging();
    }

    void WriteFile(const std::string& path, const std::string& bytes) const
    {
        const std::filesystem::path real = m_Root / path;
        std::filesystem::create_directories(real.parent_path());
        std::ofstream out(real, std::ios::binary);
        out << bytes;
    }

    // The lines logged under a category.
    std::vector<std::string> Logged(unsigned category) const
    {
        std::vector<std::string> texts;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category)
                texts.push_back(line.m_Text);
        return texts;
    }

    CTempFolder m_Folder{"lua_test"};
    std::filesystem::path m_Root;
    std::vector<SLoggedLine> m_Log;
};
