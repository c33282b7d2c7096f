/*
 * Writes generated interface, font and effect files into a temporary folder, mounts that folder as
 * the game's base and runs the real definition reader over it. A recording device stands in for a
 * graphics card and a recording logger collects messages, so the test can check both the types
 * made and the silence of the read. The files must be on disk before the read, and the logger must
 * be in place before it too.
 */
#include "application/interface_types.h"

#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "graphics/sprite_type.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/gui_writer.h"
#include "graphics/bitmap_font.h"
#include "graphics/system_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

// Start-up reads the generated interface's definition files with no error
// line and no note.
TEST(InterfaceTypes, GeneratedDefinitionFilesReadWithoutErrors)
{
    CTempFolder folder("interface_types_test");
    ASSERT_TRUE(folder.IsMade());
    const std::filesystem::path base = folder.GetPath() / "base";
    std::vector<SGeneratedFile> files = BuildInterfaceFiles();
    for (SGeneratedFile& file : BuildFontFiles())
        files.push_back(std::move(file));
    const std::string effect = BuildButtonStateEffect();
    files.push_back({BUTTON_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())});
    for (const SGeneratedFile& file : files)
    {
        // m_Path has to be relative, since joining an absolute path would discard base.
        const std::filesystem::path path = base / file.m_Path;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything is mounted.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.m_Bytes.data()), static_cast<std::streamsize>(file.m_Bytes.size()));
    }
    std::filesystem::create_directories(folder.GetPath() / "user");
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    CVirtualFileSystem::MountBaseFolders(base.string(), (folder.GetPath() / "user").string());

    CGraphicsSettings settings(640, 480);
    settings.SetFullScreen(false);
    // The factory overrides the back buffer with 640 by 480, whatever size the parameters ask for.
    auto graphics = std::make_unique<CGraphics>(nullptr, settings, [](const SPresentParameters& parameters, int) {
        SPresentParameters made = parameters;
        made.m_BackBufferWidth = 640;
        made.m_BackBufferHeight = 480;
        return std::unique_ptr<CDevice>(new CRecordingDevice(made));
    });
    std::vector<SLoggedLine> log;
    // Set after the graphics are built, so messages from their construction are not counted. The
    // logger keeps a pointer to the local log.
    SetLogger(new CRecordingLogger(&log));
    EXPECT_EQ(ReadInterfaceTypes(*graphics), 2);
    EXPECT_FALSE(WasLogged(log, LOG_CATEGORY_VALKENRATH_ERROR));
    // The streamed log[0] is evaluated only on failure, when the log has an entry.
    EXPECT_TRUE(log.empty()) << log[0].m_Text;
    // Every sprite type of the file is made, the tile sprite as one.
    EXPECT_NE(graphics->GetTypes().FindSpriteType("GFX_tooltip_strength"), nullptr);
    EXPECT_NE(dynamic_cast<CTileSpriteType*>(graphics->GetTypes().FindSpriteType("GFX_frame_tile")), nullptr);
    // Every bitmap font has its glyphs and picture; the system font its face.
    for (const std::string& name : GetBitmapFontNames())
    {
        // The cast gives null for a missing font and for one of another type.
        auto* font = dynamic_cast<CBitmapFont*>(graphics->GetTypes().FindFont(name));
        ASSERT_NE(font, nullptr) << name;
        EXPECT_GT(font->GetTextWidth("Loading"), 0) << name;
        EXPECT_GE(font->GetTextureSlot(), 0) << name;
        // 0xE9 lies beyond ASCII, so basic letters alone do not pass.
        EXPECT_NE(font->GetGlyph(0xE9), nullptr) << name;
    }
    auto* system = dynamic_cast<CSystemFont*>(graphics->GetTypes().FindFont(SYSTEM_FONT));
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsLoaded());

    // Released by hand, as the end of the scope would come only after the file system's shutdown.
    graphics.reset();
    CVirtualFileSystem::Shutdown();
    ResetLogging();
}
