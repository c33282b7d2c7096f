/*
 * Runs the whole application start-up and its frame loop against a tiny generated world, with the
 * window, mouse, music and system replaced by small recording doubles. The fixture mounts the
 * world, collects log lines and owns the application; the doubles write through borrowed pointers
 * into the system and the fixture, so what they recorded can still be read once the application is
 * gone. A test sets its options first, then starts the application, because start-up is where they
 * take effect, and afterwards checks the log, the installed sound and music, and the current mode.
 * The window double turns queued messages into input, which drives the quit tests.
 */
#include "application/orv_application.h"
#include "application/orv_direct_sound.h"
#include "application/no_map_idler.h"
#include "bookmarks/bookmark.h"
#include "commands/clock_commands.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "input/mouse.h"
#include "net/session.h"
#include "rules/directory_settings.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include "input/window_message.h"
#include "platform/idler.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "sound/sound_configurator.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Collects log lines in a vector that belongs to the fixture, so the vector has to outlive the
// time this logger is installed.
class CTrimmedLinesLogger : public CLogger
{
public:
    explicit CTrimmedLinesLogger(std::vector<std::string>* lines) : m_Lines(lines) {}
    // Kept without the line end.
    void Log(unsigned, const std::string&, int, const std::string& text) override
    {
        // Cuts only trailing line ends: "App Init\r\n" is kept as "App Init". For a text of
        // nothing but line ends find_last_not_of gives npos, and npos + 1 wraps to 0, so an empty
        // string is stored. Whole-line comparisons in the tests depend on this trimming.
        m_Lines->push_back(text.substr(0, text.find_last_not_of("\r\n") + 1));
    }

private:
    std::vector<std::string>* m_Lines;
};

// A window whose queue the test fills.
class CQueueWindow : public CApplicationWindow
{
public:
    void Show() override {}
    void Update() override {}
    // Empties the queue in order, then reports a posted quit. The caller sees just the last
    // message, while the handler gets each queued one.
    void PumpMessages(CWindowMessageHandler& handler, SWindowMessage& last) override
    {
        while (!m_Queue.empty())
        {
            last = m_Queue.front();
            // Popped before it is handled, so a handler that adds messages finds the queue
            // consistent, and they are delivered in the same pump.
            m_Queue.pop_front();
            handler.HandleWindowMessage(last);
        }
        // The quit comes after the queued messages, as with a real message queue, and goes into
        // the caller's record without passing through the handler. Clearing the flag makes one
        // post yield one quit.
        if (m_QuitPosted)
        {
            m_QuitPosted = false;
            last = {MESSAGE_QUIT, 0, 0};
        }
    }
    // The exit code is dropped; the quit message built by PumpMessages carries 0.
    void PostQuitMessage(int) override { m_QuitPosted = true; }
    // Closing leads to destruction at once, inside the same call: the handler is entered again
    // with MESSAGE_DESTROY before this returns. Other messages have no default effect.
    std::int64_t DefaultProcedure(CWindowMessageHandler& handler, const SWindowMessage& message) override
    {
        if (message.m_Message == MESSAGE_CLOSE)
            handler.HandleWindowMessage({MESSAGE_DESTROY, 0, 0});
        return 0;
    }
    // No SDL window stands behind this double, so code that asks for one gets null.
    SDL_Window* GetSdlWindow() const override { return nullptr; }

    std::deque<SWindowMessage> m_Queue;
    bool m_QuitPosted = false;
};

// Music that remembers the volumes it was given and the files it played, and
// tells when it is deleted.
class CRecordingMusic : public CNullMusic
{
public:
    CRecordingMusic(std::vector<float>* volumes, std::vector<std::string>* played, bool* deleted)
        : m_Volumes(volumes), m_Played(played), m_Deleted(deleted)
    {
    }
    // Writes through a borrowed pointer, so the flag must still exist when the music dies. It
    // lives in the system object, which the fixture destroys after the application.
    ~CRecordingMusic() override { *m_Deleted = true; }
    bool SetVolume(float fraction) override
    {
        // Every volume is appended, not just the latest, so a test can tell "never set" (empty)
        // from "set to 0".
        m_Volumes->push_back(fraction);
        return true;
    }
    bool Play(const std::string& path) override
    {
        m_Played->push_back(path);
        return true;
    }

private:
    std::vector<float>* m_Volumes;
    std::vector<std::string>* m_Played;
    bool* m_Deleted;
};

// A mouse that keeps the cursor files it was given.
class CCursorMouse : public CNullMouse
{
public:
    explicit CCursorMouse(std::vector<std::string>* cursors) : m_Cursors(cursors) {}
    // Replaces the list rather than adding to it, so the vector holds the names of the latest
    // call.
    void LoadCursors(const std::vector<std::string>& names) override { *m_Cursors = names; }
    void SetCursor(int index) override { m_Cursor = index; }
    int GetCursor() const override { return m_Cursor; }

private:
    std::vector<std::string>* m_Cursors;
    int m_Cursor = 0;
};

// Hands the application the recording music and mouse and keeps their records itself, since both
// objects are gone or out of reach when some of the checks are made.
class CMusicSystem : public CNullSystem
{
public:
    std::unique_ptr<CMusic> CreateMusic() override
    {
        // Cleared for each new music, so a true flag always speaks of the one made last and not of
        // one from an earlier start in the same test.
        m_MusicDeleted = false;
        return std::make_unique<CRecordingMusic>(&m_MusicVolumes, &m_Played, &m_MusicDeleted);
    }
    std::unique_ptr<CMouse> CreateMouse(SDL_Window*, bool) override
    {
        return std::make_unique<CCursorMouse>(&m_Cursors);
    }

    std::vector<float> m_MusicVolumes;
    std::vector<std::string> m_Played;
    std::vector<std::string> m_Cursors;
    bool m_MusicDeleted = false;
};

// Restores the calling thread's processors after the frame loop pinned it.
class CAffinityGuard
{
public:
    // Remembers whether the mask could be read; without that the destructor would apply an
    // all-zero mask.
    CAffinityGuard() { m_Saved = pthread_getaffinity_np(pthread_self(), sizeof(m_Mask), &m_Mask) == 0; }
    ~CAffinityGuard()
    {
        if (m_Saved)
            pthread_setaffinity_np(pthread_self(), sizeof(m_Mask), &m_Mask);
    }

private:
    cpu_set_t m_Mask{};
    bool m_Saved = false;
};

// Sets up process-wide state (logger, virtual file system, sound and music instances) for one test
// and takes it down again, so that tests don't see each other's leavings.
class OrvApplicationTest : public ::testing::Test
{
protected:
    // The start-up reads the tiny generated world.
    void SetUp() override
    {
        // SDL's dummy driver lets the audio device open on a machine without a sound card. The
        // last argument replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SetLogger(new CTrimmedLinesLogger(&m_Log));
        const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::TINY);
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        m_User = MakeTemporaryFolder("orv_application_user");
        ASSERT_FALSE(m_User.empty());
        // The file system must be initialised before the mounts. The world is mounted for reading,
        // while what the application writes goes to the temporary user folder.
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount((world.m_Folder / "data").string()));
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
    }
    void TearDown() override
    {
        // The application goes first, while the logger, the file system and the system object it
        // was built on are still there.
        m_App.reset();
        CSound::SetInstance(nullptr);
        CMusic::SetInstance(nullptr);
        ReleaseLuaState();
        CVirtualFileSystem::Shutdown();
        ResetLogging();
        // With an error code remove_all doesn't throw, so a failed clean-up cannot fail the test.
        // The path is empty when SetUp stopped early, as TearDown runs even then.
        std::error_code error;
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
    }

    void MakeApplication()
    {
        auto window = std::make_unique<CQueueWindow>();
        // The raw pointer is taken before the move, after which the application owns the window.
        // It is valid only as long as that application lives.
        m_Window = window.get();
        // On a second call in one test the new application is constructed before the assignment
        // destroys the old one.
        m_App = std::make_unique<COrvApplication>(m_System, m_Settings, std::move(window));
    }
    // Init, then the frame that enters the first mode.
    void Start()
    {
        MakeApplication();
        m_App->Init();
        m_App->RunFrame();
    }
    // Counts lines equal to the whole text; a line that merely contains it doesn't count.
    int Count(const std::string& line) const { return static_cast<int>(std::count(m_Log.begin(), m_Log.end(), line)); }
    // Null when the current mode is a different one or none has been entered yet.
    CNoMapIdler* Placeholder() const { return dynamic_cast<CNoMapIdler*>(m_App->GetCurrentIdler()); }

    std::vector<std::string> m_Log;
    std::filesystem::path m_User;
    CMusicSystem m_System;
    CSettings m_Settings{1280, 1024};
    CQueueWindow* m_Window = nullptr;
    // Declared last and so destroyed first, before the system and settings it was constructed
    // with.
    std::unique_ptr<COrvApplication> m_App;
};

TEST_F(OrvApplicationTest, NameVersionsAndTheFirstMode)
{
    MakeApplication();
    EXPECT_EQ(m_App->GetName(), "Kvnr");
    EXPECT_EQ(m_App->GetReleaseVersion().m_Name, "Kvnr v4.02");
    // Before Init the version is the plain record; Init puts another one in its place, with a
    // lower-case name and its own numbers, as checked below.
    EXPECT_EQ(m_App->GetVersion(), SApplicationVersion("Kvnr 1.0"));

    m_App->Init();
    SApplicationVersion engine("kvnr 1.0");
    engine.m_Executable = 668;
    engine.m_Data = 667;
    EXPECT_EQ(m_App->GetVersion(), engine);
    // The data checksum went to the first version record.
    EXPECT_NE(m_App->GetReleaseVersion().m_Data, 0);
    EXPECT_EQ(Count("Testversion 4(settings)"), 1);
    // Init only requests the mode. It becomes the current one in the first frame, which is why the
    // placeholder is looked up after RunFrame.
    EXPECT_NE(dynamic_cast<CNoMapIdler*>(m_App->GetRequestedIdler()), nullptr);
    EXPECT_EQ(Count("App Init"), 1);
    EXPECT_EQ(Count("Sound..."), 1);
    // Last, the start bookmarks of the world.
    EXPECT_EQ(CBookmarkList::GetInstance().GetBookmarks(CBookmarkList::HALF_NORMAL).GetSize(), 3);

    m_App->RunFrame();
    ASSERT_NE(Placeholder(), nullptr);
    EXPECT_EQ(Count(CNoMapIdler::NOTICE), 1);
    m_App->RunFrame();
    m_App->RunFrame();
    // Three frames have run, but the one that entered the mode isn't counted: 3 - 1 = 2.
    EXPECT_EQ(Placeholder()->GetFrameCount(), 2);
    // Entering again (a request for the current mode) says nothing new.
    m_App->RequestIdler(m_App->GetCurrentIdler());
    m_App->RunFrame();
    EXPECT_EQ(Count(CNoMapIdler::NOTICE), 1);
}

TEST_F(OrvApplicationTest, StartUpReadsTheSoundEffects)
{
    m_Settings.SetMasterVolume(50.0f);
    // The id counter is shared by the process and may have been moved on by earlier tests, so the
    // test checks that it grows and not its value.
    const int first = CSoundConfigurator::GetNextId();
    Start();
    // Every entry of the world's definition file takes an id, without an error line.
    EXPECT_GT(CSoundConfigurator::GetNextId(), first);
    // Looks for the file's name anywhere in a line, so a message in whatever wording that mentions
    // it fails the test.
    EXPECT_EQ(std::count_if(m_Log.begin(), m_Log.end(),
                            [](const std::string& line) { return line.find("sound.sfx") != std::string::npos; }),
              0);
    const auto* sound = dynamic_cast<const COrvDirectSound*>(CSound::GetInstance());
    ASSERT_NE(sound, nullptr);
    EXPECT_GT(sound->GetSoundCount(), 0);
}

TEST_F(OrvApplicationTest, TheEngineReadsTheUserSettings)
{
    // Each value differs from the others, so two fields swapped in the conversion would show up.
    m_Settings.GetGraphics().SetSize(1600, 900);
    m_Settings.GetGraphics().SetFullScreen(false);
    m_Settings.SetMasterVolume(80.0f);
    m_Settings.SetSoundFxVolume(30.0f);
    m_Settings.SetMusicVolume(20.0f);
    m_Settings.SetMouseSpeed(75.0f);
    const SApplicationSettings engine = COrvApplication::MakeApplicationSettings(m_Settings);
    EXPECT_EQ(engine.m_Width, 1600);
    EXPECT_EQ(engine.m_Height, 900);
    EXPECT_FALSE(engine.m_FullScreen);
    EXPECT_EQ(engine.m_MasterVolume, 80.0f);
    EXPECT_EQ(engine.m_SoundFxVolume, 30.0f);
    EXPECT_EQ(engine.m_MusicVolume, 20.0f);
    EXPECT_EQ(engine.m_MouseSpeed, 75.0f);

    // The window is made from them.
    MakeApplication();
    // Init hasn't run here: the settings are already taken over when the application is
    // constructed.
    EXPECT_EQ(m_App->GetSettings().m_Width, 1600);
    EXPECT_FALSE(m_App->GetSettings().m_FullScreen);
}

TEST_F(OrvApplicationTest, SoundAndMusicFollowTheMasterVolume)
{
    // The music volume is the product of the two percentages: 50 % of 50 % gives 0.25, and a
    // master of 0 gives 0 whatever the music setting. A negative master doesn't mean volume 0 but
    // no sound device and no recording music at all.
    const struct
    {
        float master;
        float music;
        bool silent;
        float musicVolume;
    } cases[] = {
        {50.0f, 50.0f, false, 0.25f},
        {0.0f, 100.0f, false, 0.0f},
        {-1.0f, 100.0f, true, 0.0f},
    };
    for (const auto& c : cases)
    {
        // The log and the records pile up over the passes; without clearing them the counts and
        // the played list would include the case before.
        m_Log.clear();
        m_System.m_MusicVolumes.clear();
        m_System.m_Played.clear();
        m_Settings.SetMasterVolume(c.master);
        m_Settings.SetMusicVolume(c.music);
        Start();
        const bool disabled = Count("Sound disabled (mastervolume is set to a negative value in settings.txt).") == 1;
        EXPECT_EQ(disabled, c.silent) << c.master;
        if (c.silent)
        {
            EXPECT_NE(dynamic_cast<CNullSound*>(CSound::GetInstance()), nullptr);
            // CRecordingMusic derives from CNullMusic, so the cast in the next line would succeed
            // for it too. This check is what proves that the silent music is installed.
            EXPECT_EQ(dynamic_cast<CRecordingMusic*>(CMusic::GetInstance()), nullptr);
            EXPECT_NE(dynamic_cast<CNullMusic*>(CMusic::GetInstance()), nullptr);
            EXPECT_TRUE(m_System.m_MusicVolumes.empty());
        }
        else
        {
            EXPECT_NE(dynamic_cast<COrvDirectSound*>(CSound::GetInstance()), nullptr) << c.master;
            EXPECT_NE(dynamic_cast<CRecordingMusic*>(CMusic::GetInstance()), nullptr) << c.master;
            // The frame loop pushes its own first volumes after start-up's.
            ASSERT_FALSE(m_System.m_MusicVolumes.empty()) << c.master;
            // The last volume counts, since several may have been pushed by now. The exact
            // comparison holds because 0.25 and 0 have exact float forms.
            EXPECT_EQ(m_System.m_MusicVolumes.back(), c.musicVolume) << c.master;
        }
        // The title music only above a master volume of 0.
        const std::vector<std::string> title =
            c.master > 0.0f ? std::vector<std::string>{COrvApplication::TITLE_MUSIC_FILE} : std::vector<std::string>{};
        // Comparing whole lists also proves that the title was started once and nothing else was
        // played.
        EXPECT_EQ(m_System.m_Played, title) << c.master;

        // The application takes sound and music away with it.
        m_App.reset();
        if (!c.silent)
        {
            EXPECT_TRUE(m_System.m_MusicDeleted);
        }
        // The cast gives null both for no instance and for the silent sound, so this holds in all
        // three cases.
        EXPECT_EQ(dynamic_cast<COrvDirectSound*>(CSound::GetInstance()), nullptr);
    }
}

TEST_F(OrvApplicationTest, AFailingSoundDeviceLeavesTheSilentSoundAndKeepsTheMusic)
{
    // No such driver: the audio device cannot be opened.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // A positive volume is needed here: a negative one would skip the device and the failure would
    // never occur.
    m_Settings.SetMasterVolume(50.0f);
    Start();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(dynamic_cast<CNullSound*>(CSound::GetInstance()), nullptr);
    EXPECT_NE(dynamic_cast<CRecordingMusic*>(CMusic::GetInstance()), nullptr);
    EXPECT_EQ(Count("Failed to initialize sound. Sound card not installed."), 1);
    EXPECT_EQ(m_System.m_Played, std::vector<std::string>{COrvApplication::TITLE_MUSIC_FILE});
}

TEST_F(OrvApplicationTest, TheTwoVersionRecords)
{
    MakeApplication();
    EXPECT_EQ(m_App->GetReleaseVersion().m_Name, "Kvnr v4.02");
    EXPECT_EQ(m_App->GetReleaseVersion().m_MinValue, CFixedPoint(1010));
    EXPECT_EQ(m_App->GetVersion(), SApplicationVersion("Kvnr 1.0"));
    m_App->Init();
    SApplicationVersion engine("kvnr 1.0");
    engine.m_Executable = 668;
    engine.m_Data = 667;
    EXPECT_EQ(m_App->GetVersion(), engine);
    // Init replaces the engine's version but leaves this number of the release record as it was.
    EXPECT_EQ(m_App->GetReleaseVersion().m_MinValue, CFixedPoint(1010));
}

// The phases' lines, in the order the start-up runs them, each duration
// line with its seconds and ">".
TEST_F(OrvApplicationTest, ThePhasesRunInTheirOrder)
{
    Start();
    // Each entry is the beginning of a line, and its last character selects a further check: "<"
    // for a duration, "[" for a memory figure.
    const char* const phases[] = {
        "Initialise Defines",
        "App Init",
        "Cursors Defines",
        "Used RAM before sound&music [",
        "Sound...",
        "Initiliasing Music & Sound<",
        "Used RAM after sound init [",
        "Initialise Graphics...",
        "Graphics Done",
        "Used RAM COrvGraphics construction [",
        "Loading .gfx files <",
        "Used RAM after .gfx files [",
        "Initialise Graphics<",
        "Used RAM after InitGraphics [",
        "Loaded GUI Definition File: interface/core.gui",
        "Used RAM after GUI loaded [",
        "Loading GUI <",
        "Used RAM after GUI inited [",
        "CountryDatabase Initialized",
        "****> databases was total of <",
        "Loading Soundeffects <",
        "Loading Flags <",
        "history execute <",
        "Idler Initialised <",
    };
    // The search goes on from the last line found and never back, which is what checks the order.
    // Lines in between are passed over.
    auto at = m_Log.begin();
    for (const char* phase : phases)
    {
        const std::string start = phase;
        at = std::find_if(at, m_Log.end(), [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
        ASSERT_NE(at, m_Log.end()) << "missing or out of order: " << phase;
        if (start.back() == '<')
        {
            EXPECT_EQ(at->back(), '>') << *at;
            // Reads the number behind the prefix: for "Loading GUI <0.5>" the rest is "0.5>", and
            // stod stops at the bracket with 0.5. It throws if no number stands there.
            EXPECT_GE(std::stod(at->substr(start.size())), 0.0) << *at;
        }
        if (start.back() == '[')
            EXPECT_EQ(at->substr(at->size() - 4), " KB]") << *at;
    }
}

// A mod that extends the interface with a .gui file of a base file's name has
// its file read after the other base files, and the base file not at all; a
// mod that extends gfx with only the busy cursor gives cursor 1 from the mod
// and the other twelve from the base folder.
TEST_F(OrvApplicationTest, AModExtendingTheInterfaceAndTheCursors)
{
    const std::filesystem::path extra = MakeTemporaryFolder("orv_application_mod");
    ASSERT_FALSE(extra.empty());
    // Creates the missing folders first, since ofstream doesn't. The stream is a temporary, so the
    // file is closed and complete when the call returns.
    const auto write = [&extra](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((extra / path).parent_path());
        std::ofstream(extra / path, std::ios::binary) << text;
    };
    const std::string button = "guiTypes = { guiButtonType = { name = \"modButton\" } }\n";
    // A new name in the base folder that sorts last there, so the expected list shows the mod's
    // file coming after even this one.
    write("interface/zz_extra.gui", button);
    write("mod/testmod/interface/core.gui", button);
    // Four bytes are enough, as the mouse double keeps names and doesn't open the files.
    write("mod/testmod/gfx/cursors/busy.ani", "RIFF");
    ASSERT_TRUE(CVirtualFileSystem::Mount(extra.string()));
    auto folders = std::make_unique<CDirectorySettings>();
    folders->SetModFolderName("testmod");
    folders->Read(*script_test::MakeTextReader("extend = interface\nextend = gfx\n"));
    folders->PostRead();
    // The directory settings are process-wide: installed before Start, which reads by them, and
    // removed straight after it so that later tests run without the mod.
    CDirectorySettings::SetInstance(std::move(folders));

    Start();
    CDirectorySettings::SetInstance(nullptr);
    std::vector<std::string> guiFiles;
    for (const std::string& line : m_Log)
        if (line.rfind("Loaded GUI Definition File: ", 0) == 0)
            guiFiles.push_back(line.substr(28));
    // The base files come in alphabetical order. "interface/core.gui" would stand between
    // combat_view and country_diplomacy; it is absent, and the mod's file of that name closes the
    // list.
    EXPECT_EQ(guiFiles, (std::vector<std::string>{"interface/alerts.gui", "interface/backend.gui", "interface/battleplans.gui",
                                                  "interface/cgm.gui", "interface/chat.gui", "interface/combat_view.gui",
                                                  "interface/country_diplomacy.gui", "interface/country_politics.gui",
                                                  "interface/country_technology.gui", "interface/country_theatres.gui",
                                                  "interface/dialogs.gui", "interface/diplomacy_dialogs.gui",
                                                  "interface/diplomacydialogs.gui", "interface/divisiondesigner.gui", "interface/espionage.gui",
                                                  "interface/goto_box.gui", "interface/ingame_lobby.gui",
                                                  "interface/ledger.gui", "interface/ledger_military.gui", "interface/menubar.gui",
                                                  "interface/messagepopups.gui", "interface/metaserver.gui", "interface/nudge.gui",
                                                  "interface/oobbrowser.gui", "interface/options.gui",
                                                  "interface/order_dialogs.gui", "interface/outliner.gui",
                                                  "interface/panel_widgets.gui", "interface/production.gui",
                                                  "interface/province_view.gui", "interface/sidebars.gui", "interface/strategic_warfare.gui",
                                                  "interface/temp_frontend.gui", "interface/topbar.gui",
                                                  "interface/tutorial.gui", "interface/unitpanel.gui",
                                                  "interface/zz_extra.gui", "mod/testmod/interface/core.gui"}));

    // Has to stop the test on a wrong size, because the loop below indexes 13 entries.
    ASSERT_EQ(m_System.m_Cursors.size(), 13u);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(m_System.m_Cursors[i], std::string(i == 1 ? "mod/testmod/gfx" : "gfx") + COrvApplication::CURSOR_FILES[i]);
    EXPECT_EQ(m_App->GetMouse()->GetCursor(), COrvApplication::BUSY_CURSOR);
    // The application is released before its mod folder is deleted. The reset in TearDown then
    // finds nothing left to do.
    m_App.reset();
    std::error_code error;
    std::filesystem::remove_all(extra, error);
}

// Commands posted from the first mode reach the game at the next frame: the
// frame loop runs the session before the mode.
TEST_F(OrvApplicationTest, ACommandPostedInTheFirstModeRunsAtTheNextFrame)
{
    // The entry registers them; the session re-creates every command by its type.
    RegisterCommandPrototypes();
    Start();
    CNoMapIdler* placeholder = Placeholder();
    ASSERT_NE(placeholder, nullptr);
    ASSERT_NE(placeholder->GetSession(), nullptr);
    EXPECT_EQ(placeholder->GetSession(), m_App->GetSession());
    EXPECT_EQ(&COrvIdler::GetCurrent(), placeholder);
    CCurrentGameState& state = CCurrentGameState::Get();
    const int speed = state.GetSpeed();
    placeholder->GetSession()->PostCommand(std::make_unique<CIncreaseGameSpeedCommand>());
    // Posting only queues the command: the speed is still the old one until the next frame has run
    // the session.
    EXPECT_EQ(state.GetSpeed(), speed);
    m_App->RunFrame();
    EXPECT_EQ(state.GetSpeed(), speed + 1);
}

TEST_F(OrvApplicationTest, EscapeOrClosingTheWindowEndsTheFrameLoop)
{
    // Escape counts as a key press, not as a character: the same key's character message, code 27,
    // leaves the loop running, and so does another key.
    const struct
    {
        SWindowMessage message;
        bool quits;
    } cases[] = {
        {{MESSAGE_KEY_DOWN, VK_ESCAPE, 1}, true},
        {{MESSAGE_CLOSE, 0, 0}, true},
        {{MESSAGE_KEY_DOWN, VK_F1, 1}, false},
        {{MESSAGE_CHAR, 27, 1}, false},
    };
    for (const auto& c : cases)
    {
        // A fresh application for each case, so a quit from the one before doesn't carry over;
        // m_Window then points to the new window.
        Start();
        m_Window->m_Queue.push_back(c.message);
        // A quit may need more than one frame to come through, so up to five are allowed. The
        // cases that must not quit run all five.
        for (int frame = 0; frame < 5 && !m_App->IsQuitting(); ++frame)
            m_App->RunFrame();
        EXPECT_EQ(m_App->IsQuitting(), c.quits) << c.message.m_Message << " " << c.message.m_WParam;
    }

    // The whole loop: Run returns 0 once Escape has been handled.
    CAffinityGuard guard;
    Start();
    // Queued before Run is entered, since Run doesn't return until the loop ends and nothing could
    // be added from here meanwhile.
    m_Window->m_Queue.push_back({MESSAGE_KEY_DOWN, VK_ESCAPE, 1});
    EXPECT_EQ(m_App->Run(), 0);
    EXPECT_TRUE(m_App->IsQuitting());
    EXPECT_EQ(m_App->GetLastMessage().m_Message, MESSAGE_QUIT);
}
} // namespace
