/*
 * Writes generated sounds and songs to disk, mounts them and has the game's own loaders and
 * players take them from there. The fixture installs an error-counting logger and the virtual file
 * system before a test body runs; the body then calls WriteAndMount before it loads anything,
 * since the loaders are given paths relative to the mounted folder. The last two tests need no
 * fixture and check the builders' WAV bytes and definition texts directly.
 */
#include "worldgen/sound_writer.h"

#include "application/orv_direct_sound.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/log.h"
#include "rules/music_manager.h"
#include "script/event_scope.h"
#include "sound/audio_mixer.h"
#include "sound/dx_music.h"
#include "sound/sound_configurator.h"
#include "sound/wave_file.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace
{
// Counts into an int owned by the fixture, so TearDown must reset logging before the fixture and
// its counter are gone. Other log categories are ignored.
class CErrorCounter : public CLogger
{
public:
    explicit CErrorCounter(int* errors) : m_Errors(errors) {}
    void Log(unsigned category, const std::string&, int, const std::string&) override
    {
        if (category == LOG_CATEGORY_VALKENRATH_ERROR || category == LOG_CATEGORY_ERROR)
            ++*m_Errors;
    }

private:
    int* m_Errors;
};

// The generated files in a temporary data folder mounted as the base folder.
class SoundWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL picks its audio driver from this variable when audio starts, so it is set before a
        // test opens a device; the dummy driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "sound_writer_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
        // afterwards. On failure m_Root stays empty and TearDown has nothing to remove.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        std::filesystem::create_directories(m_Root / "data");
        std::filesystem::create_directories(m_Root / "edition");
        std::filesystem::create_directories(m_Root / "user");
        SetLogger(new CErrorCounter(&m_Errors));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
    }

    void TearDown() override
    {
        CVirtualFileSystem::Shutdown();
        ResetLogging();
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }

    void WriteAndMount(const std::vector<SGeneratedFile>& files)
    {
        for (const SGeneratedFile& file : files)
        {
            const std::filesystem::path path = m_Root / "data" / file.m_Path;
            std::filesystem::create_directories(path.parent_path());
            // Binary mode keeps the WAV bytes as built. The stream closes at the end of each pass,
            // so every file is complete before the folder is mounted.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.m_Bytes.data()),
                      static_cast<std::streamsize>(file.m_Bytes.size()));
        }
        CVirtualFileSystem::MountBaseFolders((m_Root / "data").string(), (m_Root / "edition").string());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder((m_Root / "user").string()));
    }

    std::filesystem::path m_Root;
    int m_Errors = 0;
};
} // namespace

TEST_F(SoundWriterTest, EverySoundDefinitionLoadsAndPlays)
{
    WriteAndMount(BuildSoundFiles());
    COrvDirectSound sound;
    ASSERT_TRUE(sound.HasDevice());
    // With the device paused, a short sound cannot run out between PlayByName and the IsPlaying
    // check below.
    sound.PauseDevice(true);
    sound.LoadDefinitions(*std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer("interface/sound.sfx")));
    EXPECT_EQ(m_Errors, 0);

    const std::vector<SSoundEffect> effects = GetSampleSoundEffects();
    // Comparing the counts catches extra definitions as well as lost ones; the loop alone would
    // only notice lost ones.
    EXPECT_EQ(sound.GetSoundCount(), static_cast<int>(effects.size()));
    for (const SSoundEffect& effect : effects)
    {
        const int id = CSoundConfigurator::GetSound(effect.m_Name, false);
        ASSERT_GE(sound.GetSlot(id), 0) << effect.m_Name;
        EXPECT_EQ(sound.GetSlotPath(sound.GetSlot(id)), "sound/" + effect.m_File);
        sound.PlayByName(effect.m_Name);
        EXPECT_TRUE(sound.IsPlaying(id)) << effect.m_Name;
    }
    const int click = sound.GetSlot(CSoundConfigurator::GetSound("click", false));
    EXPECT_EQ(sound.GetBuffer(click, 1), nullptr);
    const int onus = sound.GetSlot(CSoundConfigurator::GetSound("declarewar_onus", false));
    EXPECT_EQ(sound.GetBuffer(onus, 0)->GetFrequency(), 33075u);
}

TEST_F(SoundWriterTest, EverySongIsReadAndItsFilePlays)
{
    WriteAndMount(BuildMusicFiles(0.5f, 11025));
    CMusicManager manager;
    manager.LoadSongFiles();
    EXPECT_EQ(m_Errors, 0);
    ASSERT_EQ(manager.GetSongCount(), static_cast<int>(GetSampleSongs().size()));

    CDirectShowMusic music;
    ASSERT_TRUE(music.HasMixer());
    for (const std::string& theme : GetThemeMusicNames())
        EXPECT_TRUE(music.Play("music/" + theme)) << theme;
    // Without conditions evaluated, every song with a positive base is chosen once in turn.
    CEventScope scope(0, nullptr);
    for (int i = 0; i < manager.GetSongCount(); ++i)
    {
        // The returned path already includes its folder and goes to Play unchanged, while the
        // theme names above need "music/" put in front.
        const std::string path = manager.ChooseNextSong(scope, i);
        ASSERT_FALSE(path.empty()) << i;
        EXPECT_TRUE(music.Play(path)) << path;
    }
}

TEST(SoundWriter, SynthesizedFilesAreValidWav)
{
    SToneSettings tone;
    tone.m_Seconds = 0.1f;
    tone.m_SampleRate = 8000;
    const std::vector<std::uint8_t> bytes = SynthesizeToneWav(tone);
    CWaveFile wave;
    ASSERT_TRUE(wave.Parse(bytes.data(), bytes.size()));
    EXPECT_TRUE(CWaveFile::IsPlayable(wave.GetFormat()));
    // 0.1 seconds at 8000 Hz is 800 samples of two bytes each, so 1600 bytes; index 1598 below is
    // where the last sample begins.
    EXPECT_EQ(wave.GetSamples().size(), 1600u);
    // The envelope starts and ends in silence.
    EXPECT_EQ(wave.GetSamples()[0], 0);
    EXPECT_EQ(wave.GetSamples()[1598], 0);
    // The same settings must give the same bytes, so the generated files can be reproduced.
    EXPECT_EQ(SynthesizeToneWav(tone), bytes);

    const std::vector<std::uint8_t> melody = SynthesizeMelodyWav({440.0f, 0.0f, 660.0f}, 0.3f, 8000);
    ASSERT_TRUE(wave.Parse(melody.data(), melody.size()));
    // The 0.3 seconds cover the whole melody, not each note: three notes share 2400 samples, 800
    // each, at two bytes a sample. The 0 Hz entry takes up its full share too.
    EXPECT_EQ(wave.GetSamples().size(), 2u * 3 * 800);
}

TEST(SoundWriter, DefinitionTexts)
{
    SSoundEffect effect;
    effect.m_Name = "beep";
    effect.m_File = "beep.wav";
    effect.m_Volume = 80;
    effect.m_Pitch = 11025;
    effect.m_Pan = -200;
    effect.m_Single = true;
    EXPECT_EQ(BuildSoundDefinitions({effect}), "beep = {\n\tfile = \"beep.wav\"\n\tvolume = 80\n\tpitch = 11025\n"
                                               "\tpan = -200\n\tvoicetype = \"single\"\n}\n");
    // The name is written bare before the equals sign, so a space in it would split the key; the
    // builder throws instead.
    effect.m_Name = "two words";
    EXPECT_THROW(BuildSoundDefinitions({effect}), std::invalid_argument);
    // The valid name is put back so that only the path, which climbs out of its folder, can cause
    // the next throw.
    effect.m_Name = "beep";
    effect.m_File = "../beep.wav";
    EXPECT_THROW(BuildSoundDefinitions({effect}), std::invalid_argument);

    SSongDefinition song;
    song.m_Name = "a.mp3";
    // The three values are the factor, the condition's key and its value. The outer factor of 1 in
    // the expected text comes from the song's default.
    song.m_Modifiers.push_back({"2", "war", "yes"});
    EXPECT_EQ(BuildSongDefinitions({song}), "song = {\n\tname = \"a.mp3\"\n\tchance = {\n\t\tfactor = 1\n"
                                            "\t\tmodifier = {\n\t\t\tfactor = 2\n\t\t\twar = yes\n\t\t}\n\t}\n}\n");
    song.m_Name = "music/a.mp3";
    EXPECT_THROW(BuildSongDefinitions({song}), std::invalid_argument);
}
