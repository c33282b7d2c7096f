#pragma once
// A fixture for the script tests: a temporary folder mounted as the virtual
// file system's only entry, a record of the log lines, and a fresh script
// state for the calling thread after every test.

#include "persistence/lua_state.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct SLuaLogLine
{
    unsigned m_Category;
    std::string m_Text;
};

class CLuaLogRecorder : public CLogger
{
public:
    explicit CLuaLogRecorder(std::vector<SLuaLogLine>* lines) : m_Lines(lines) {}
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        m_Lines->push_back({category, text});
    }

private:
    std::vector<SLuaLogLine>* m_Lines;
};

class CLuaFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lua_test_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        SetLogger(new CLuaLogRecorder(&m_Log));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Root.string()));
    }

    void TearDown() override
    {
        ReleaseLuaState();
        SetLuaStateInitialiser(nullptr);
        CVirtualFileSystem::Shutdown();
        ResetLogging();
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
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
        for (const SLuaLogLine& line : m_Log)
            if (line.m_Category == category)
                texts.push_back(line.m_Text);
        return texts;
    }

    std::filesystem::path m_Root;
    std::vector<SLuaLogLine> m_Log;
};
