// The music while a game runs, on a recording device and a music object
// that records what it is asked to play: nothing while the music is silent,
// and the music folder's files in turn when the game has no songs.

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "gui/gui.h"
#include "rules/game_settings.h"
#include "rules/music_manager.h"
#include "sound/music.h"
#include "support/stepped_clock.h"
#include "valkenrathlib/graphics/sprite_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{
// Plays nothing; keeps the paths it was given and says a track is playing
// until the test ends it.
class CTrackRecordingMusic : public CNullMusic
{
public:
    explicit CTrackRecordingMusic(std::vector<std::string>& played) : m_Played(played) {}

    bool Play(const std::string& path) override
    {
        m_Played.push_back(path);
        m_Playing = true;
        m_Finished = false;
        return true;
    }
    bool Stop() override
    {
        m_Playing = false;
        return true;
    }
    bool IsPlaying() override { return m_Playing; }
    bool CheckFinished() override { return std::exchange(m_Finished, false); }
    void End() { m_Finished = true; }

private:
    std::vector<std::string>& m_Played;
    bool m_Playing = false;
    bool m_Finished = false;
};

class InGameMusic : public graphics_test::SpriteGraphicsTest
{
protected:
    void SetUp() override
    {
        graphics_test::SpriteGraphicsTest::SetUp();
        auto music = std::make_unique<CTrackRecordingMusic>(m_Played);
        m_Music = music.get();
        CMusic::SetInstance(std::move(music));
        CMusicManager::SetInstance(nullptr);
        m_Volume = CSettings::GetInstance().GetMusicVolume();
        CSettings::GetInstance().SetMusicVolume(50.0f);
        CInGameIdler::ForgetLastTrack();
    }
    void TearDown() override
    {
        m_Idler.reset();
        m_Gui.reset();
        CSettings::GetInstance().SetMusicVolume(m_Volume);
        CMusic::SetInstance(nullptr);
        graphics_test::SpriteGraphicsTest::TearDown();
    }
    // A shell over the music folder's files.
    void MakeShell(const std::vector<std::string>& files)
    {
        for (const std::string& name : files)
            WriteBaseText("music/" + name, "x");
        m_Gui = std::make_unique<CGui>(m_Graphics.get());
        m_Idler = std::make_unique<CInGameIdler>(m_Graphics.get(), m_Gui.get(), nullptr, false, SConnectRequest());
        m_Idler->SetTimer(&m_Clock);
    }
    // One frame's music update at the engine second given.
    void UpdateAt(double seconds)
    {
        m_Clock.m_Seconds = seconds;
        m_Idler->UpdateMusic();
    }

    std::vector<std::string> m_Played;
    CTrackRecordingMusic* m_Music = nullptr;
    float m_Volume = 0.0f;
    CSteppedClock m_Clock;
    std::unique_ptr<CGui> m_Gui;
    std::unique_ptr<CInGameIdler> m_Idler;
};

TEST_F(InGameMusic, SilentMusicStartsNothingUntilItIsHeardAgain)
{
    MakeShell({"march.mp3"});
    CSettings::GetInstance().SetMusicVolume(0.0f);
    UpdateAt(1.0);
    UpdateAt(2.0);
    EXPECT_TRUE(m_Played.empty());
    CSettings::GetInstance().SetMusicVolume(10.0f);
    UpdateAt(3.0);
    EXPECT_EQ(m_Played, std::vector<std::string>{"music/march.mp3"});
    UpdateAt(4.0);
    EXPECT_EQ(m_Played.size(), 1u) << "a playing track is left alone";
}

TEST_F(InGameMusic, OneFileReplaysAndTwoFilesTakeTurnsEvenInOneSecond)
{
    MakeShell({"march.mp3"});
    UpdateAt(5.0);
    m_Music->End();
    UpdateAt(6.0);
    EXPECT_EQ(m_Played, (std::vector<std::string>{"music/march.mp3", "music/march.mp3"}));

    m_Played.clear();
    CInGameIdler::ForgetLastTrack();
    MakeShell({"anthem.mp3"});
    ASSERT_EQ(m_Idler->GetMusicFiles().size(), 2u);
    for (int track = 0; track < 4; ++track)
    {
        UpdateAt(8.0);
        m_Music->End();
    }
    ASSERT_EQ(m_Played.size(), 4u);
    for (std::size_t track = 1; track < m_Played.size(); ++track)
        EXPECT_NE(m_Played[track], m_Played[track - 1]) << "track " << track;
}

// Without songs the console's next song chooses none.
TEST_F(InGameMusic, TheNextSongOfAnEmptySongTableIsNone)
{
    MakeShell({"march.mp3"});
    EXPECT_EQ(m_Idler->PlayNextSong(), "");
    EXPECT_TRUE(m_Played.empty());
}
} // namespace
