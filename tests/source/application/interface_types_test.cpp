#include "application/interface_types.h"

#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

// Start-up reads the generated interface's definition files with no error
// line; the keywords whose types are not built yet leave one note each.
TEST(InterfaceTypes, GeneratedDefinitionFilesReadWithoutErrors)
{
    CTempFolder folder("interface_types_test");
    ASSERT_TRUE(folder.IsMade());
    const std::filesystem::path base = folder.GetPath() / "base";
    for (const SGeneratedFile& file : BuildInterfaceFiles())
    {
        const std::filesystem::path path = base / file.m_Path;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.m_Bytes.data()), static_cast<std::streamsize>(file.m_Bytes.size()));
    }
    std::filesystem::create_directories(folder.GetPath() / "user");
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    CVirtualFileSystem::MountBaseFolders(base.string(), (folder.GetPath() / "user").string());

    CGraphicsSettings settings(640, 480);
    settings.SetFullScreen(false);
    auto graphics = std::make_unique<CGraphics>(nullptr, settings, [](const SPresentParameters& parameters, int) {
        SPresentParameters made = parameters;
        made.m_BackBufferWidth = 640;
        made.m_BackBufferHeight = 480;
        return std::unique_ptr<CDevice>(new CRecordingDevice(made));
    });
    std::vector<SLoggedLine> log;
    SetLogger(new CRecordingLogger(&log));
    EXPECT_EQ(ReadInterfaceTypes(*graphics), 1);
    EXPECT_FALSE(WasLogged(log, LOG_CATEGORY_VALKENRATH_ERROR));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].m_Text.find("spriteType in interface/core.gfx"), std::string::npos) << log[0].m_Text;

    graphics.reset();
    CVirtualFileSystem::Shutdown();
    ResetLogging();
}
