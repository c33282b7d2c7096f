// The entry's video checks and intro movies, and the start-up's folder
// listing and texture loading.

#include "application/orv_direct_sound.h"
#include "application/startup_utilities.h"
#include "gamestate/game_startup.h"

#include "graphics/device/device_resources.h"
#include "graphics/device/recording_device.h"
#include "input/sdl_input.h"
#include "platform/exception.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "sound/dx_music.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A system that keeps the message boxes it was asked to show.
class CBoxSystem : public CNullSystem
{
public:
    // Joins title and text with a bar, so that a case can compare its boxes as a plain vector,
    // their order included.
    void ShowMessageBox(const std::string& title, const std::string& text) override
    {
        m_Boxes.push_back(title + "|" + text);
    }
    std::vector<std::string> m_Boxes;
};

// The rows sit on both sides of each limit: 50 passes and 49 warns, 0x200 passes and 0x1FF stops.
// Little memory alone still returns true. The last row fails both checks and expects both boxes,
// the warning first, so the memory check must not end the function early.
TEST(Startup, VideoChecksWarnOnLittleMemoryAndStopBelowPixelShaders2)
{
    const std::string warning = "Warning|128MB of video memory is required to run this game!\n However the game will "
                                "start but this may cause instability and reduced graphics preformance.";
    const std::string error = "Error|This game require PixelShader 2.0 or higher to run.";
    const struct
    {
        int m_VideoMemory;
        std::uint32_t m_PixelShader;
        bool m_Runs;
        std::vector<std::string> m_Boxes;
    } cases[] = {
        {512, 0x300, true, {}},
        {50, 0x200, true, {}},
        {49, 0x200, true, {warning}},
        {512, 0x1FF, false, {error}},
        {10, 0x104, false, {warning, error}},
    };
    for (const auto& c : cases)
    {
        // A new log and a new system for each row, so that a box or line left by an earlier row
        // cannot satisfy a later one.
        std::vector<std::string> log;
        SetLogger(new CRecordingLogger(&log));
        CBoxSystem system;
        EXPECT_EQ(CheckVideoHardware(c.m_VideoMemory, c.m_PixelShader, system), c.m_Runs) << c.m_VideoMemory;
        EXPECT_EQ(system.m_Boxes, c.m_Boxes) << c.m_VideoMemory << " " << c.m_PixelShader;
        // The search compares whole strings, so the recorder's "3:" prefix and the line end are
        // part of the match. For the row with 49 the line must end in "you have 49." and a
        // newline.
        const bool warned = std::find(log.begin(), log.end(),
                                      "3:ERROR, 128MB of video memory is required, you have " +
                                          std::to_string(c.m_VideoMemory) + ".\n") != log.end();
        EXPECT_EQ(warned, c.m_VideoMemory < 50) << c.m_VideoMemory;
        // The logger writes into this row's local vector, so it is taken out before the vector
        // goes.
        ResetLogging();
    }
}

TEST(Startup, TheMoviePlayerIsWaitedForOrSkipped)
{
    CLinuxSystem system;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunMoviePlayer(system, "/bin/sh", {"-c", "sleep 0.2"}, 10));
    // The child sleeps 0.2 seconds, so a call that returned without waiting would fall short of
    // 200 ms. There is no upper bound, which keeps a loaded machine from failing the test.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(200));
    EXPECT_FALSE(RunMoviePlayer(system, "/no/such/player", {"movies/quorvex.bik"}, 10));

    // A missing player: one line, and the start-up goes on.
    std::vector<std::string> log;
    SetLogger(new CRecordingLogger(&log));
    setenv("KORVANE_MOVIE_PLAYER", "/no/such/player", 1);
    PlayIntroMovies(system, 10);
    // Unset before GetMoviePlayerPath is called below, which would otherwise be asked with the
    // override still in place instead of giving its default.
    unsetenv("KORVANE_MOVIE_PLAYER");
    ResetLogging();
    // Fatal on a mismatch, because the next line reads log[0].
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "3:No movie player at /no/such/player: the intro movies are skipped\n");
    EXPECT_EQ(GetMoviePlayerPath(), "movies/binkplay");
    EXPECT_EQ(GetIntroMovieArguments()[1],
              (std::vector<std::string>{"movies/game_intro.bik", "/C", "/I2", "/R", "/D509", "/B2"}));
}

class StartupFilesTest : public ::testing::Test
{
protected:
    // The folders are made first because the mount takes them as its roots. A failed ASSERT here
    // makes GoogleTest skip the test's body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "base" / "save games");
        std::filesystem::create_directories(m_Folder.GetPath() / "user");
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        CVirtualFileSystem::MountBaseFolders((m_Folder.GetPath() / "base").string(),
                                             (m_Folder.GetPath() / "user").string());
    }
    // Runs before the fixture's members are destroyed, so the file system is shut down while
    // m_Folder still exists.
    void TearDown() override { CVirtualFileSystem::Shutdown(); }

    // Writes straight to the disk under the base folder, not through the virtual file system; path
    // is relative to that folder, and its missing parents are created.
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes, int secondsAgo = 0)
    {
        const std::filesystem::path real = m_Folder.GetPath() / "base" / path;
        std::filesystem::create_directories(real.parent_path());
        // The unnamed stream closes at the end of this statement. The time is set only afterwards,
        // since a later flush would replace it with the current time.
        std::ofstream(real, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::filesystem::last_write_time(real, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::seconds(secondsAgo));
    }

    CTempFolder m_Folder{"startup_files"};
};

TEST_F(StartupFilesTest, SavesListNewestFirstAndEqualTimesByName)
{
    // d and b share one second; a is older, c newest; the text file is no save.
    Write("save games/a.kvnr", {1}, 300);
    Write("save games/d.kvnr", {1}, 100);
    Write("save games/b.kvnr", {1}, 100);
    Write("save games/c.kvnr", {1}, 0);
    Write("save games/notes.txt", {1}, 0);
    // The old entry must be gone from the result: the listing replaces the vector's content and
    // does not append to it.
    std::vector<std::string> names{"stale"};
    // d was written before b, yet b is expected first, so a tie is settled by name and not by the
    // order of writing.
    ListFolderFiles("save games", ".kvnr", names, true);
    EXPECT_EQ(names, (std::vector<std::string>{"c.kvnr", "b.kvnr", "d.kvnr", "a.kvnr"}));
    ListFolderFiles("save games", ".kvnr", names, false);
    EXPECT_EQ(names, (std::vector<std::string>{"a.kvnr", "b.kvnr", "c.kvnr", "d.kvnr"}));
}

TEST_F(StartupFilesTest, TexturesFromFiles)
{
    SGuiSprite sprite;
    sprite.m_FrameWidth = 8;
    sprite.m_Height = 4;
    Write("picture.tga", BuildSpritePicture(sprite));
    Write("empty.tga", {});
    Write("broken.tga", {1, 2, 3});
    CRecordingDevice device;
    std::vector<SLoggedLine> log;
    SetLogger(new CRecordingLogger(&log));

    CBaseTexture* texture = LoadTextureFromFile("picture.tga", device);
    ASSERT_NE(texture, nullptr);
    // The test gives back its reference while the device, a local, is still alive.
    texture->Release();
    EXPECT_TRUE(log.empty());
    // An empty file: none, and nothing logged.
    EXPECT_EQ(LoadTextureFromFile("empty.tga", device), nullptr);
    // Checked before the broken file is loaded, so that a line logged there cannot be blamed on
    // the empty one.
    EXPECT_TRUE(log.empty());
    // Bytes that make no picture: none, and the reason logged.
    EXPECT_EQ(LoadTextureFromFile("broken.tga", device), nullptr);
    EXPECT_TRUE(WasLogged(log, LOG_CATEGORY_ERROR));
    ResetLogging();
}

// Cursor, sound and music names come from data: they reach the file system
// only as relative paths inside it, never as a path of the machine.
TEST_F(StartupFilesTest, DataNamesStayInsideTheFileSystem)
{
    // The file really exists, and the plain relative name reads it below; the refusals that follow
    // therefore come from the form of the name and not from a missing file.
    Write("gfx/outside.cur", {1, 2, 3, 4});
    const std::string machineFile = (m_Folder.GetPath() / "base" / "gfx" / "outside.cur").string();
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(ReadCursorFileFromFileSystem("gfx/outside.cur", bytes));
    // The absolute path and the first climbing one both lead to the existing file if followed
    // literally from the base folder. The third enters a folder and then climbs out above the
    // base.
    for (const std::string& name : {machineFile, std::string("../base/gfx/outside.cur"), std::string("gfx/../../x.cur")})
    {
        EXPECT_FALSE(ReadCursorFileFromFileSystem(name, bytes)) << name;
        // A sound's file is taken below the sound folder.
        const std::string sound = COrvSoundConfigurator::ResolveSoundFile(name);
        // A search from the back limited to position 0 succeeds only if the string starts with
        // "sound/".
        EXPECT_EQ(sound.rfind("sound/", 0), 0u) << sound;
        EXPECT_FALSE(CFile::Exists(sound)) << sound;
    }
    // Set before the music object is made, so that SDL uses its dummy driver and the test needs no
    // sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CDirectShowMusic music;
    EXPECT_THROW(music.Play(machineFile), CFileException);
    EXPECT_THROW(music.Play("music/../../x.mp3"), CFileException);
}
} // namespace
