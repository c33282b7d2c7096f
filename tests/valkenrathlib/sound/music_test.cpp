/*
 * These tests cover the music volume curve, the silent objects used when no real one is installed,
 * the playlist, and CDirectShowMusic playing real data. Play only makes a track ready, and Start
 * sets it going. State, playlist and playlist index are static in CMusic, so they are shared by
 * its objects and outlive any one of them.
 */
#include "sound/music.h"

#include "platform/exception.h"
#include "sound/dx_music.h"
#include "sound/music_list.h"
#include "sound/sound.h"
#include "sound_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sound_test;

TEST(Music, VolumeCurve)
{
    // The level is 10000 times the fourth root of the fraction, minus 10000, cut towards zero. For
    // 0.25 the root is 0.70711, which gives -2928; for 16 it is 2, which gives 10000. Zero,
    // negative and not-a-number fractions give the silent level, and a result too large for an int
    // is held at INT32_MAX.
    const struct
    {
        float m_Fraction;
        int m_Level;
    } cases[] = {{1.0f, 0}, {0.25f, -2928}, {0.0f, -10000}, {-0.5f, -10000},
                 {std::numeric_limits<float>::quiet_NaN(), -10000}, {16.0f, 10000}, {1e38f, INT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(CMusic::ComputeVolumeLevel(c.m_Fraction), c.m_Level) << c.m_Fraction;
}

TEST(Music, TheSilentObjects)
{
    // With no object installed, GetInstance supplies a silent one and keeps it, so the second call
    // below returns the same pointer.
    CMusic::SetInstance(nullptr);
    CMusic* music = CMusic::GetInstance();
    ASSERT_NE(dynamic_cast<CNullMusic*>(music), nullptr);
    EXPECT_EQ(CMusic::GetInstance(), music);
    EXPECT_FALSE(music->Play("music/anything.mp3"));
    EXPECT_FALSE(music->Start());
    EXPECT_FALSE(music->Stop());
    EXPECT_FALSE(music->TogglePause());
    EXPECT_FALSE(music->SetVolumeLevel(0));
    EXPECT_FALSE(music->SetVolume(1.0f));
    EXPECT_EQ(music->GetVolumeLevel(), CMusic::SILENT_LEVEL);
    EXPECT_FALSE(music->SetBalance(0));
    EXPECT_EQ(music->GetBalance(), 0);
    EXPECT_FALSE(music->CheckFinished());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(CMusic::GetState(), CMusic::STATE_STOPPED);

    // The silent music keeps the playlist and plays none of it.
    CMusicList list;
    list.SetFolder("music/");
    list.AddFile("a.mp3");
    music->SetPlaylist(list);
    music->PlayNextTrack();
    music->PlayFirstTrack();
    EXPECT_EQ(CMusic::GetPlaylist().GetTrack(0), "music/a.mp3");
    EXPECT_EQ(CMusic::GetPlaylistIndex(), 0);
    CMusic::SetInstance(nullptr);

    CSound::SetInstance(nullptr);
    CSound* sound = CSound::GetInstance();
    ASSERT_NE(dynamic_cast<CNullSound*>(sound), nullptr);
    EXPECT_FALSE(sound->LoadSound(0, "sound/a.wav", true));
    sound->PlayOnce(0);
    sound->SetMasterVolumePercent(50);
    // The silent sound takes no notice of the master volume set just before.
    EXPECT_EQ(sound->GetDefaultPlayVolume(), CSound::FULL_VOLUME);
    EXPECT_FALSE(sound->IsPlaying(0));
    EXPECT_FALSE(sound->IsFading(0));
    sound->SetEnabled(false);
    EXPECT_FALSE(sound->IsEnabled());
    // Installing the installed object again keeps it.
    CSound::SetInstance(std::unique_ptr<CSound>(sound));
    EXPECT_EQ(CSound::GetInstance(), sound);
    CSound::SetInstance(nullptr);
}

TEST(Music, PlaylistRecord)
{
    CMusicList list;
    list.Read(*MakeTextReader("dir = \"music/\" file = \"one.mp3\" file = \"two.mp3\""));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetTrack(0), "music/one.mp3");
    EXPECT_EQ(list.GetTrack(1), "music/two.mp3");
    // The indexes just past either end have to be answered without reading outside the list.
    EXPECT_EQ(list.GetTrack(2), "");
    EXPECT_EQ(list.GetTrack(-1), "");
}

namespace
{
// Gives each test a base folder with a few tracks and a new music object that has an open mixer.
class MusicTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // Music files hold WAV data under the names the game uses.
        WriteBase("music/long.mp3", SineWav(5.0f));
        WriteBase("music/short.mp3", SineWav(0.1f));
        WriteBase("music/second.mp3", SineWav(5.0f));
        WriteBase("music/third.mp3", SineWav(5.0f));
        // Sixty-four equal bytes hold no wave header: the file can be found but not played.
        WriteBase("music/noise.mp3", std::vector<std::uint8_t>(64, 7));
        m_Music = std::make_unique<CDirectShowMusic>();
        ASSERT_TRUE(m_Music->HasMixer());
    }

    void TearDown() override
    {
        // The music object goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_Music.reset();
        SoundTest::TearDown();
    }

    std::unique_ptr<CDirectShowMusic> m_Music;
};
} // namespace

TEST_F(MusicTest, PlaysStartsPausesAndStops)
{
    EXPECT_TRUE(Logged(LOG_CATEGORY_KERNEL_RELEASE, "Init Music"));
    EXPECT_TRUE(Logged(LOG_CATEGORY_KERNEL_RELEASE, "Graph done 0"));

    // Stopping a stopped music succeeds at once.
    EXPECT_TRUE(m_Music->Stop());
    // A path with a backslash has to find the same file as one with a slash.
    ASSERT_TRUE(m_Music->Play("music\\long.mp3"));
    EXPECT_EQ(m_Music->GetTrackPath(), (m_Base / "music/long.mp3").string());
    EXPECT_EQ(CMusic::GetState(), CMusic::STATE_STOPPED);
    EXPECT_FALSE(m_Music->IsPlaying());

    EXPECT_TRUE(m_Music->Start());
    EXPECT_TRUE(m_Music->IsPlaying());
    // Starting music that already plays succeeds and changes nothing in its state.
    EXPECT_TRUE(m_Music->Start());
    EXPECT_EQ(CMusic::GetState(), CMusic::STATE_PLAYING);

    EXPECT_TRUE(m_Music->TogglePause());
    EXPECT_EQ(CMusic::GetState(), CMusic::STATE_PAUSED);
    EXPECT_FALSE(m_Music->IsPlaying());
    EXPECT_TRUE(m_Music->TogglePause());
    EXPECT_EQ(CMusic::GetState(), CMusic::STATE_PLAYING);

    EXPECT_FALSE(m_Music->CheckFinished());
    EXPECT_TRUE(m_Music->Stop());
    EXPECT_EQ(CMusic::GetState(), CMusic::STATE_STOPPED);
    // A track stopped by a call does not count as finished.
    EXPECT_FALSE(m_Music->CheckFinished());
}

TEST_F(MusicTest, AFailedPlayIsReportedAndAMissingFileThrows)
{
    ASSERT_TRUE(m_Music->Play("music/long.mp3"));
    // A file that exists but cannot be decoded makes Play return false, while a missing file or a
    // path that climbs out with two dots throws.
    EXPECT_FALSE(m_Music->Play("music/noise.mp3"));
    EXPECT_EQ(CountLogged(LOG_CATEGORY_VALKENRATH_ERROR, "Couldn't play music "), 1);
    // The previous track stays.
    EXPECT_EQ(m_Music->GetTrackPath(), (m_Base / "music/long.mp3").string());
    EXPECT_THROW(m_Music->Play("music/missing.mp3"), CFileException);
    EXPECT_THROW(m_Music->Play("../music/long.mp3"), CFileException);
}

TEST_F(MusicTest, ReportsTheEndOfATrackOnce)
{
    ASSERT_TRUE(m_Music->Play("music/short.mp3"));
    ASSERT_TRUE(m_Music->Start());
    bool finished = false;
    // At most about three seconds are spent waiting for a track of 0.1 seconds, so a missing end
    // report fails the test and does not hang it.
    for (int i = 0; i < 300 && !finished; ++i)
    {
        SDL_Delay(10);
        finished = m_Music->CheckFinished();
    }
    EXPECT_TRUE(finished);
    // The first report uses up the end of the track. The state stays at playing, because reaching
    // the end does not change it.
    EXPECT_FALSE(m_Music->CheckFinished());
    EXPECT_EQ(CMusic::GetState(), CMusic::STATE_PLAYING);
}

TEST_F(MusicTest, VolumeAndBalance)
{
    EXPECT_EQ(m_Music->GetVolumeLevel(), 0);
    EXPECT_TRUE(m_Music->SetVolume(0.25f));
    EXPECT_EQ(m_Music->GetVolumeLevel(), -2928);
    EXPECT_TRUE(m_Music->SetVolume(0.0f));
    EXPECT_EQ(m_Music->GetVolumeLevel(), -10000);
    EXPECT_FALSE(m_Music->SetVolumeLevel(1));
    // A fraction of 2 works out at a level of about 1892. Like the level 1 above, it is over 0 and
    // refused, and the volume set before remains.
    EXPECT_FALSE(m_Music->SetVolume(2.0f));
    EXPECT_EQ(m_Music->GetVolumeLevel(), -10000);

    EXPECT_TRUE(m_Music->SetBalance(-3000));
    EXPECT_EQ(m_Music->GetBalance(), -3000);
    EXPECT_FALSE(m_Music->SetBalance(10001));
    EXPECT_EQ(m_Music->GetBalance(), -3000);
}

TEST_F(MusicTest, PlaylistTracksWrapAround)
{
    CMusicList list;
    list.SetFolder("music/");
    list.AddFile("long.mp3");
    list.AddFile("second.mp3");
    list.AddFile("third.mp3");
    m_Music->SetPlaylist(list);
    // The index starts at 0 and moves on before the track is played, so the first call plays track
    // 1 and the second track 2. The third wraps round to 0.
    m_Music->PlayNextTrack();
    m_Music->PlayNextTrack();
    EXPECT_EQ(CMusic::GetPlaylistIndex(), 2);
    EXPECT_EQ(m_Music->GetTrackPath(), (m_Base / "music/third.mp3").string());
    m_Music->PlayNextTrack();
    EXPECT_EQ(CMusic::GetPlaylistIndex(), 0);
    EXPECT_EQ(m_Music->GetTrackPath(), (m_Base / "music/long.mp3").string());
    m_Music->PlayNextTrack();
    m_Music->PlayFirstTrack();
    // PlayFirstTrack plays track 0 but leaves the index where the last PlayNextTrack put it.
    EXPECT_EQ(CMusic::GetPlaylistIndex(), 1);
    EXPECT_EQ(m_Music->GetTrackPath(), (m_Base / "music/long.mp3").string());
}

TEST_F(MusicTest, APackagedFileIsCopiedIntoTheWriteFolder)
{
    // The edition folder stands for a content package: searched before the base folder.
    WriteReal(m_Edition / "music/packaged.mp3", SineWav(1.0f));
    ASSERT_TRUE(m_Music->Play("music/packaged.mp3"));
    EXPECT_EQ(m_Music->GetTrackPath(), m_User.string() + "/music/packaged.mp3");
    EXPECT_TRUE(std::filesystem::exists(m_User / "music/packaged.mp3"));
    // No half-written copy under a temporary name may be left behind.
    EXPECT_FALSE(std::filesystem::exists(m_User / "music/packaged.mp3.tmp"));

    // A file in the base folder is played where it is and not copied.
    ASSERT_TRUE(m_Music->Play("music/second.mp3"));
    EXPECT_FALSE(std::filesystem::exists(m_User / "music/second.mp3"));

    // An empty packaged file cannot be played.
    WriteReal(m_Edition / "music/empty.mp3", {});
    // The empty file is found, so Play returns false and does not throw as it would for a missing
    // one.
    EXPECT_FALSE(m_Music->Play("music/empty.mp3"));
}

TEST_F(MusicTest, ReplacingTheMusicObjectKeepsTheNewOnePlaying)
{
    ASSERT_TRUE(m_Music->Play("music/long.mp3"));
    ASSERT_TRUE(m_Music->Start());
    auto next = std::make_unique<CDirectShowMusic>();
    // Creating the second object resets the shared state to stopped, although the first one was
    // playing.
    EXPECT_EQ(CMusic::GetState(), CMusic::STATE_STOPPED);
    ASSERT_TRUE(next->Play("music/short.mp3"));
    ASSERT_TRUE(next->Start());
    m_Music = std::move(next);  // the old object goes while the new one plays

    EXPECT_TRUE(m_Music->IsPlaying());
    // The short track reaching its end shows that its data is still being played after the old
    // object's destructor has run.
    bool finished = false;
    for (int i = 0; i < 300 && !finished; ++i)
    {
        SDL_Delay(10);
        finished = m_Music->CheckFinished();
    }
    EXPECT_TRUE(finished);
}
