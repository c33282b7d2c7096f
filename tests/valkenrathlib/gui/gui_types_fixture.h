#pragma once
// A fixture for the tests of the element types: a GUI manager without a
// graphics object, a small text database, a write folder mounted as the
// virtual file system for the interface files, and every log line recorded.

#include "gui/gui.h"
#include "persistence/persistent.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class GuiTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Log));
        CTextDatabase::SetInstance(CTextDatabase::Build("OK_LABEL;Fine\nOK_TIP;A tip\nSTART_TEXT;Welcome\n",
                                                        CTextFormat::LANGUAGE_ENGLISH));
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "interface");
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_Folder.GetPath().string()));
        m_Gui.SetScreenSize(1024, 768);
        m_Log.clear();
    }

    void TearDown() override
    {
        CVirtualFileSystem::Shutdown();
        CTextDatabase::SetInstance(nullptr);
        ResetLogging();
    }

    void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream out(m_Folder.GetPath() / name, std::ios::binary);
        out << text;
    }

    // Writes the text as the interface file, reads it into the manager and
    // resolves the types; answers what reading the file answered.
    bool Load(const std::string& text, const std::string& name = "interface/test.gui")
    {
        WriteFile(name, text);
        const bool read = ReadPersistentFile(name, m_Gui);
        m_Gui.ResolveTypes();
        return read;
    }

    // The type of that name when it is of the kind, else null.
    template <class T>
    T* Find(const std::string& name) const
    {
        return dynamic_cast<T*>(m_Gui.FindType(name));
    }

    // The texts of the error lines logged so far.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR)
                lines.push_back(line.m_Text);
        return lines;
    }

    std::vector<SLoggedLine> m_Log;
    CTempFolder m_Folder{"gui_types_test"};
    CGui m_Gui{nullptr};
};
