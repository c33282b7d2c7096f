#pragma once
// A generated world's interface read as the game reads it: the world's
// texts, every .gfx file of the interface folder in the game's graphics
// object on the recording device (1024 x 768; the model types write their
// caches into a write folder of the test's own), and a GUI manager of that
// screen size for the .gui files a test reads.

#include "generated_world_fixture.h"

#include "application/interface_types.h"
#include "application/orv_gui.h"
#include "graphics/2d_object.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "mapobjects/orv_graphics.h"
#include "persistence/persistent.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The text an instant or plain text box of the window shows; a note of the
// missing name when it has neither.
inline std::string ElementText(const CWindow& window, const std::string& name)
{
    if (const CInstantTextBox* box = window.FindInstantTextBox(name))
        return box->GetShownText();
    if (const CGuiTextBox* box = window.FindTextBox(name))
        return box->GetShownText();
    return "<missing " + name + ">";
}

class InterfaceWorldTest : public GeneratedWorldTest
{
protected:
    static constexpr int SCREEN_WIDTH = 1024;
    static constexpr int SCREEN_HEIGHT = 768;

    // Every frame up to the count is one the icon shows.
    static void ExpectFrames(CIcon* icon, int frames, const std::string& name)
    {
        ASSERT_NE(icon, nullptr) << name;
        ASSERT_NE(dynamic_cast<const C2dObject*>(icon->GetDrawingObject()), nullptr) << name;
        for (int frame = 1; frame <= frames; ++frame)
        {
            icon->SetObjectParameter(frame);
            EXPECT_EQ(icon->GetObjectParameter(), frame) << name;
        }
    }

    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_User = MakeTemporaryFolder("interface_world_user");
        ASSERT_FALSE(m_User.empty());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        ASSERT_TRUE(
            CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            return std::unique_ptr<CDevice>(new CRecordingDevice(made));
        });
        m_Log.clear();
        ReadInterfaceTypes(*m_Graphics);
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    }

    void TearDown() override
    {
        m_Gui.reset();
        m_Graphics.reset();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
        std::error_code error;
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
    }

    // The files into the manager, then its types resolved.
    void ReadGuiFiles(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
            EXPECT_TRUE(ReadPersistentFile(path, *m_Gui)) << path;
        m_Gui->ResolveTypes();
    }

    // The error lines, without the recording device's note that it offers
    // no display mode of the settings' size.
    std::vector<std::string> WorldErrors() const
    {
        std::vector<std::string> errors = ErrorLines();
        std::erase_if(errors, [](const std::string& line) {
            return line.find("isn't supported by your screen") != std::string::npos;
        });
        return errors;
    }

    CGraphicsSettings m_Settings{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::filesystem::path m_User;
    std::unique_ptr<COrvGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
};
