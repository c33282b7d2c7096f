/*
 * These tests drive CDirectSound from loading wave files and definitions to playing, fading,
 * pausing and stopping them. A sound is addressed by an id, which leads to a slot; the slot holds
 * one voice or MAX_VOICES voices, each with its own mixer buffer. The device is paused during
 * set-up, so playback moves only when a test mixes frames itself or lets the device run again.
 * Fades move with the times passed to Update.
 */
#include "sound/direct_sound.h"

#include "sound/audio_mixer.h"
#include "sound/sound_configurator.h"
#include "sound_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

using namespace sound_test;

namespace
{
class DirectSoundTest : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // The long sound lasts five seconds, so it does not run out while a test mixes a few
        // thousand frames; the short one can be played to its end.
        WriteBase("sound/long.wav", SineWav(5.0f));
        WriteBase("sound/short.wav", SineWav(0.05f));
        m_Sound = std::make_unique<CDirectSound>();
        ASSERT_TRUE(m_Sound->HasDevice());
        // The test moves the mixer itself, so nothing advances behind its back.
        m_Sound->PauseDevice(true);
    }

    void TearDown() override
    {
        // The sound object goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        m_Sound.reset();
        SoundTest::TearDown();
    }

    // Moves the playing buffers on by the given number of frames. The mixed samples, two floats
    // per frame, are thrown away because the tests look at positions and states.
    void MixFrames(int frames)
    {
        std::vector<float> output(2 * static_cast<std::size_t>(frames));
        m_Sound->GetMixer()->Mix(output.data(), frames);
    }

    std::unique_ptr<CDirectSound> m_Sound;
};
} // namespace

TEST_F(DirectSoundTest, AGeneratedWavLoadsAndPlaysOnTheDevice)
{
    // These messages were logged while SetUp created the sound object.
    EXPECT_TRUE(Logged(LOG_CATEGORY_KERNEL_RELEASE, "Init DirectSound"));
    EXPECT_TRUE(Logged(LOG_CATEGORY_KERNEL_RELEASE, "Sound initialised with result 0"));
    EXPECT_TRUE(Logged(LOG_CATEGORY_KERNEL_RELEASE, "Sound Init Done"));

    ASSERT_TRUE(m_Sound->LoadSound(7, "sound/short.wav", false));
    EXPECT_EQ(m_Sound->GetSoundCount(), 1);
    // Slots are given out in the order of loading and not by id, so id 7 gets slot 0.
    EXPECT_EQ(m_Sound->GetSlot(7), 0);
    EXPECT_EQ(m_Sound->GetSlotPath(0), "sound/short.wav");
    EXPECT_EQ(m_Sound->GetSlotPath(1), CDirectSound::EMPTY_PATH);
    // Loaded with false as its last argument, the sound has one voice, so there is no voice 1.
    EXPECT_EQ(m_Sound->GetBuffer(0, 1), nullptr);

    m_Sound->PlayOnce(7);
    EXPECT_TRUE(m_Sound->IsPlaying(7));
    EXPECT_EQ(m_Sound->GetVoiceState(0, 0), CDirectSound::STATE_PLAYING);
    // The device itself plays it to its end.
    m_Sound->PauseDevice(false);
    // The loop waits at most 300 times 10 ms, about three seconds, for a sound of 0.05 seconds, so
    // a device that does not advance makes the test fail and not hang.
    for (int i = 0; i < 300 && m_Sound->IsPlaying(7); ++i)
        SDL_Delay(10);
    EXPECT_FALSE(m_Sound->IsPlaying(7));
}

TEST_F(DirectSoundTest, FailedLoadsLeaveTheIdWithoutASound)
{
    // The header announces 100 more bytes, but the file ends after 12 bytes in all, with neither a
    // format nor a data part.
    WriteBase("sound/broken.wav", {'R', 'I', 'F', 'F', 100, 0, 0, 0, 'W', 'A', 'V', 'E'});
    EXPECT_FALSE(m_Sound->LoadSound(0, "sound/missing.wav", true));
    EXPECT_TRUE(Logged(LOG_CATEGORY_VALKENRATH_ERROR, "Couldn't load file: sound/missing.wav"));
    EXPECT_FALSE(m_Sound->LoadSound(1, "sound/broken.wav", true));
    // The file is good here, so it is the negative id that gets the load refused.
    EXPECT_FALSE(m_Sound->LoadSound(-1, "sound/short.wav", true));
    EXPECT_EQ(m_Sound->GetSoundCount(), 0);

    // Every operation on an id without a sound does nothing.
    for (const int id : {-1, 0, 1, 99})
    {
        m_Sound->PlayOnce(id);
        m_Sound->FadeOut(id);
        m_Sound->Pause(id);
        m_Sound->Resume(id);
        m_Sound->SetPan(id, 100);
        m_Sound->SetFrequency(id, 100);
        m_Sound->Stop(id);
        m_Sound->ReleaseSound(id);
        EXPECT_FALSE(m_Sound->IsPlaying(id));
        EXPECT_FALSE(m_Sound->IsFading(id));
    }
    // A fade asked for an id without a sound must not enter the list that Update works through.
    EXPECT_EQ(m_Sound->GetFadeCount(), 0);
    m_Sound->Update(1.0f);
}

TEST_F(DirectSoundTest, TheSameFileIsLoadedOnceAndDuplicated)
{
    ASSERT_TRUE(m_Sound->LoadSound(0, "sound/long.wav", true));
    ASSERT_TRUE(m_Sound->LoadSound(1, "sound/long.wav", false));
    // The first load makes MAX_VOICES buffers and the second, a single voice, adds one.
    EXPECT_EQ(m_Sound->GetMixer()->GetBufferCount(), CDirectSound::MAX_VOICES + 1);
    EXPECT_EQ(m_Sound->GetBuffer(1, 0)->GetFrameCount(), m_Sound->GetBuffer(0, 0)->GetFrameCount());

    // Releasing the first leaves the duplicate playable; slot count, path and id stay.
    m_Sound->ReleaseSound(0);
    // All voices of the first sound are gone and the single voice of the second remains. The slot
    // is not given back, which is why the sound count stays at 2.
    EXPECT_EQ(m_Sound->GetMixer()->GetBufferCount(), 1);
    EXPECT_EQ(m_Sound->GetSoundCount(), 2);
    EXPECT_EQ(m_Sound->GetSlotPath(0), "sound/long.wav");
    m_Sound->PlayOnce(0);
    EXPECT_FALSE(m_Sound->IsPlaying(0));
    m_Sound->PlayOnce(1);
    EXPECT_TRUE(m_Sound->IsPlaying(1));
}

TEST_F(DirectSoundTest, MoreSoundsThanSlotsAreRefused)
{
    for (int id = 0; id < CDirectSound::MAX_SOUNDS; ++id)
        ASSERT_TRUE(m_Sound->LoadSound(id, "sound/short.wav", false)) << id;
    EXPECT_EQ(m_Sound->GetSoundCount(), CDirectSound::MAX_SOUNDS);

    // The buffer count is taken before the refused load to show that the load leaves no buffers
    // behind.
    const int buffers = m_Sound->GetMixer()->GetBufferCount();
    EXPECT_FALSE(m_Sound->LoadSound(CDirectSound::MAX_SOUNDS, "sound/long.wav", true));
    EXPECT_TRUE(Logged(LOG_CATEGORY_VALKENRATH_ERROR, "Too many sounds, couldn't load: sound/long.wav"));
    EXPECT_EQ(m_Sound->GetSoundCount(), CDirectSound::MAX_SOUNDS);
    EXPECT_EQ(m_Sound->GetMixer()->GetBufferCount(), buffers);
    EXPECT_EQ(m_Sound->GetSlot(CDirectSound::MAX_SOUNDS), -1);
    m_Sound->PlayOnce(CDirectSound::MAX_SOUNDS);

    // The last slot works like every other.
    m_Sound->PlayOnce(CDirectSound::MAX_SOUNDS - 1);
    EXPECT_TRUE(m_Sound->IsPlaying(CDirectSound::MAX_SOUNDS - 1));
}

TEST_F(DirectSoundTest, VoicesOfMultiAndSingleVoiceSounds)
{
    ASSERT_TRUE(m_Sound->LoadSound(0, "sound/long.wav", true));
    ASSERT_TRUE(m_Sound->LoadSound(1, "sound/long.wav", false));

    // 64 overlapping plays take the 64 voices; the 65th restarts voice 0.
    for (int play = 0; play < CDirectSound::MAX_VOICES; ++play)
        m_Sound->PlayOnce(0);
    for (int voice = 0; voice < CDirectSound::MAX_VOICES; ++voice)
        ASSERT_TRUE(m_Sound->GetBuffer(0, voice)->IsPlaying()) << voice;
    // Mixing moves the voices away from position 0; without it a restart could not be told from a
    // voice that never moved.
    MixFrames(1000);
    ASSERT_GT(m_Sound->GetBuffer(0, 0)->GetCurrentPosition(), 0u);
    m_Sound->PlayOnce(0);
    EXPECT_EQ(m_Sound->GetBuffer(0, 0)->GetCurrentPosition(), 0u);
    // Voice 1 keeps its position, so the extra play restarted voice 0 alone.
    EXPECT_GT(m_Sound->GetBuffer(0, 1)->GetCurrentPosition(), 0u);

    // A single-voice sound played while it plays starts again from the beginning.
    m_Sound->PlayOnce(1);
    MixFrames(1000);
    m_Sound->PlayOnce(1);
    EXPECT_EQ(m_Sound->GetBuffer(1, 0)->GetCurrentPosition(), 0u);

    // Stop reaches every voice.
    m_Sound->Stop(0);
    EXPECT_FALSE(m_Sound->IsPlaying(0));
}

TEST_F(DirectSoundTest, PlayVolumeFollowsTheDefinitionAndEffectsVolumes)
{
    ASSERT_TRUE(m_Sound->LoadSound(0, "sound/long.wav", false));
    // The buffer volume is 10000 times both factors, minus 10000. An effects volume of 0.5 counts
    // as a factor of 0.75, so with a full definition volume the result is 7500 - 10000 = -2500. A
    // definition of 50 percent gives 5000 - 10000 = -5000. Effects volumes outside 0 to 1 are held
    // at the nearer end.
    const struct
    {
        float m_Definition;  // percent
        float m_Effects;     // fraction
        int m_Expected;      // hundredths of a decibel
    } cases[] = {
        {100.0f, 1.0f, 0}, {100.0f, 0.5f, -2500}, {100.0f, 0.0f, -10000},
        {50.0f, 1.0f, -5000}, {100.0f, -1.0f, -10000}, {100.0f, 3.0f, 0},
    };
    for (const auto& c : cases)
    {
        // The sound is stopped first so that PlayOnce begins a new play, which is when the factors
        // are taken up.
        m_Sound->Stop(0);
        m_Sound->SetDefinitionVolume(c.m_Definition, 0);
        m_Sound->SetEffectsVolume(c.m_Effects);
        m_Sound->PlayOnce(0);
        EXPECT_EQ(m_Sound->GetBuffer(0, 0)->GetVolume(), c.m_Expected) << c.m_Definition << " " << c.m_Effects;
    }

    // A playing sound keeps its factor until its next play.
    m_Sound->SetEffectsVolume(0.5f);
    // The last case left a factor of 1; a new play at 0.5 would use 0.75 instead.
    EXPECT_FLOAT_EQ(m_Sound->GetVolumeFactor(0, 0), 1.0f);

    // A play level beyond full volume cannot be set: logged, and the sound still plays.
    m_Sound->Stop(0);
    m_Sound->SetEffectsVolume(1.0f);
    // With a factor of 1 the level 12000 becomes 12000 - 10000 = 2000, and a buffer refuses
    // volumes above 0.
    m_Sound->Play(0, 0, 12000, 0);
    EXPECT_TRUE(Logged(LOG_CATEGORY_VALKENRATH_ERROR, "Failed to set volume for sound 0"));
    EXPECT_TRUE(m_Sound->IsPlaying(0));
}

TEST_F(DirectSoundTest, VolumeConversions)
{
    EXPECT_EQ(CDirectSound::ComputeBufferVolume(1.0f, 10000), 0);
    EXPECT_EQ(CDirectSound::ComputeBufferVolume(0.75f, 10000), -2500);
    // The product is far beyond the range of an int, so it is held at INT32_MAX before 10000 is
    // taken off.
    EXPECT_EQ(CDirectSound::ComputeBufferVolume(1e30f, 10000), INT32_MAX - 10000);
    EXPECT_FLOAT_EQ(CDirectSound::ComputeEffectsFactor(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(CDirectSound::ComputeEffectsFactor(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CDirectSound::ComputeEffectsFactor(2.0f), 1.0f);
    EXPECT_EQ(CDirectSound::ComputeMasterPercent(1.0f), 100);
    // The percentage follows a square root: 0.25 gives 0.5, thus 50. A negative volume gives 0.
    EXPECT_EQ(CDirectSound::ComputeMasterPercent(0.25f), 50);
    EXPECT_EQ(CDirectSound::ComputeMasterPercent(-1.0f), 0);

    // The master volume reaches the default play volume and every playing sound.
    ASSERT_TRUE(m_Sound->LoadSound(0, "sound/long.wav", false));
    m_Sound->PlayOnce(0);
    // 0.25 becomes 50 percent, so the default play volume is 5000 and the buffer already playing
    // moves to 5000 - 10000 = -5000.
    m_Sound->SetMasterVolume(0.25f);
    EXPECT_EQ(m_Sound->GetDefaultPlayVolume(), 5000);
    EXPECT_EQ(m_Sound->GetBuffer(0, 0)->GetVolume(), -5000);
}

TEST_F(DirectSoundTest, PanAndFrequencyAreClampedToTheDeviceScales)
{
    ASSERT_TRUE(m_Sound->LoadSound(0, "sound/long.wav", true));
    m_Sound->SetPan(0, 20000);
    m_Sound->SetFrequency(0, 5);
    // The first and the last voice are checked because a setting on the id has to reach its voices
    // alike.
    for (const int voice : {0, 63})
    {
        EXPECT_EQ(m_Sound->GetBuffer(0, voice)->GetPan(), 10000);
        EXPECT_EQ(m_Sound->GetBuffer(0, voice)->GetFrequency(), 100u);
    }
    m_Sound->SetPan(0, -20000);
    m_Sound->SetFrequency(0, 1000000);
    EXPECT_EQ(m_Sound->GetBuffer(0, 5)->GetPan(), -10000);
    EXPECT_EQ(m_Sound->GetBuffer(0, 5)->GetFrequency(), 100000u);
}

TEST_F(DirectSoundTest, FadeOutLowersTheVolumeEachUpdateAndStops)
{
    ASSERT_TRUE(m_Sound->LoadSound(0, "sound/long.wav", false));
    // Update takes a point in time in seconds, not a step. This first call sets the time from
    // which the next step is measured.
    m_Sound->Update(10.0f);
    m_Sound->PlayOnce(0);
    m_Sound->FadeOut(0);
    EXPECT_TRUE(m_Sound->IsFading(0));
    m_Sound->Update(10.3f);
    // A fade covers 10000 in three seconds. The step from 10.0 to 10.3 takes off 1000, and the
    // step of 1.7 seconds to 12.0 takes off another 5666, which gives -6666.
    EXPECT_EQ(m_Sound->GetBuffer(0, 0)->GetVolume(), -1000);
    EXPECT_TRUE(m_Sound->IsPlaying(0));
    m_Sound->Update(12.0f);
    EXPECT_EQ(m_Sound->GetBuffer(0, 0)->GetVolume(), -6666);
    // A step that would reach -10000 stops the sound; it still answers fading.
    m_Sound->Update(14.0f);
    EXPECT_FALSE(m_Sound->IsPlaying(0));
    EXPECT_TRUE(m_Sound->IsFading(0));
    EXPECT_EQ(m_Sound->GetFadeCount(), 0);

    // Faded twice, the sound is on the list twice; each Stop takes one entry.
    m_Sound->PlayOnce(0);
    // A new play clears the fading mark that the finished fade had left.
    EXPECT_FALSE(m_Sound->IsFading(0));
    m_Sound->FadeOut(0);
    m_Sound->FadeOut(0);
    EXPECT_EQ(m_Sound->GetFadeCount(), 2);
    m_Sound->Stop(0);
    EXPECT_EQ(m_Sound->GetFadeCount(), 1);
    // The sound is already stopped here, yet Stop still has to take the second entry off the list.
    m_Sound->Stop(0);
    EXPECT_EQ(m_Sound->GetFadeCount(), 0);
}

TEST_F(DirectSoundTest, PauseResumeAndDisable)
{
    ASSERT_TRUE(m_Sound->LoadSound(0, "sound/long.wav", false));
    ASSERT_TRUE(m_Sound->LoadSound(1, "sound/long.wav", true));
    m_Sound->PlayLooping(0, 1);
    m_Sound->PlayOnce(1);
    // The second play takes voice 1, so voices 0 and 1 are in use and voice 2 stays idle.
    m_Sound->PlayOnce(1);
    m_Sound->Pause(0);
    m_Sound->Pause(1);
    EXPECT_FALSE(m_Sound->IsPlaying(0));
    EXPECT_FALSE(m_Sound->IsPlaying(1));
    // The paused state is kept for each voice, apart from whether its buffer plays. It lets Resume
    // tell a paused voice from an idle one.
    EXPECT_EQ(m_Sound->GetVoiceState(0, 0), CDirectSound::STATE_PAUSED);
    EXPECT_EQ(m_Sound->GetVoiceState(1, 1), CDirectSound::STATE_PAUSED);
    EXPECT_EQ(m_Sound->GetVoiceState(1, 2), CDirectSound::STATE_IDLE);

    m_Sound->Resume(0);
    m_Sound->Resume(1);
    // Resume has to bring back the looping as well, not just the playing.
    EXPECT_EQ(m_Sound->GetBuffer(0, 0)->GetStatus(), CSoundBuffer::STATUS_PLAYING | CSoundBuffer::STATUS_LOOPING);
    EXPECT_TRUE(m_Sound->GetBuffer(1, 0)->IsPlaying());
    EXPECT_TRUE(m_Sound->GetBuffer(1, 1)->IsPlaying());
    EXPECT_FALSE(m_Sound->GetBuffer(1, 2)->IsPlaying());

    // Disabled: everything stops and plays do nothing until enabled again.
    m_Sound->SetEnabled(false);
    EXPECT_FALSE(m_Sound->IsPlaying(0));
    EXPECT_FALSE(m_Sound->IsPlaying(1));
    m_Sound->PlayOnce(0);
    EXPECT_FALSE(m_Sound->IsPlaying(0));
    m_Sound->SetEnabled(true);
    m_Sound->PlayOnce(0);
    EXPECT_TRUE(m_Sound->IsPlaying(0));
    m_Sound->PlayIfIdle(0);
}

TEST_F(DirectSoundTest, DefinitionsAreReadLoadedAndNamed)
{
    WriteBase("sound/other.wav", SineWav(1.0f, 11025));
    // The id counter is shared by the whole program and other tests may have moved it, so the
    // expected ids are counted from its present value.
    const int first = CSoundConfigurator::GetNextId();
    // Seven entries: ds_bad has an unknown key and ds_number a volume that is no number, so these
    // two take no id. The other five take first to first + 4 in order, including the one with a
    // missing file and the one whose name is already taken.
    const std::string text = "ds_beep = { file = \"sound/long.wav\" volume = 50 pitch = 11025 pan = -300 }\n"
                             "ds_single = { file = \"sound/other.wav\" voicetype = \"single\" }\n"
                             "ds_lost = { file = \"sound/missing.wav\" }\n"
                             "ds_bad = { file = \"sound/long.wav\" colour = red }\n"
                             "DS_BEEP = { file = \"sound/other.wav\" }\n"
                             "ds_number = { volume = loud }\n"
                             "ds_after = { file = \"sound/long.wav\" }\n";
    m_Sound->LoadDefinitions(*MakeTextReader(text, "interface/sound.sfx"));

    // Entries with errors are logged and load nothing; every other entry takes an id.
    EXPECT_EQ(CountLogged(LOG_CATEGORY_VALKENRATH_ERROR, "Error: "), 2);
    EXPECT_EQ(CSoundConfigurator::GetNextId(), first + 5);
    // Names are compared without regard to case, so this finds ds_beep. The later DS_BEEP does not
    // replace it.
    const int beep = CSoundConfigurator::GetSound("DS_Beep", false);
    EXPECT_EQ(beep, first);
    EXPECT_EQ(CSoundConfigurator::GetSound("ds_single", false), first + 1);
    EXPECT_EQ(CSoundConfigurator::GetSound("ds_lost", false), first + 2);
    EXPECT_EQ(CSoundConfigurator::GetSound("ds_bad", false), -1);
    EXPECT_EQ(CSoundConfigurator::GetSound("ds_after", false), first + 4);
    EXPECT_TRUE(Logged(LOG_CATEGORY_VALKENRATH_ERROR, "Duplicate sound: DS_BEEP"));
    // The number in the message is one above the id of ds_beep, which is first itself.
    EXPECT_TRUE(Logged(LOG_CATEGORY_KERNEL_DEBUG, "Loaded sound sound/long.wav " + std::to_string(first + 1) + " 50"));

    const int slot = m_Sound->GetSlot(beep);
    ASSERT_GE(slot, 0);
    // Volume is given in percent and kept as a fraction. Looking at voice 63 also shows that a
    // definition without a voicetype gets the full set of voices.
    EXPECT_FLOAT_EQ(m_Sound->GetDefinitionVolume(slot, 63), 0.5f);
    EXPECT_EQ(m_Sound->GetBuffer(slot, 63)->GetFrequency(), 11025u);
    EXPECT_EQ(m_Sound->GetBuffer(slot, 0)->GetPan(), -300);
    EXPECT_EQ(m_Sound->GetBuffer(m_Sound->GetSlot(first + 1), 1), nullptr);
    // The missing file's id has no sound; the duplicate name's definition has its own id.
    EXPECT_EQ(m_Sound->GetSlot(first + 2), -1);
    EXPECT_GE(m_Sound->GetSlot(first + 3), 0);

    m_Sound->PlayByName("ds_single");
    EXPECT_TRUE(m_Sound->IsPlaying(first + 1));
    m_Sound->PlayByName("ds_nowhere");
    EXPECT_TRUE(Logged(LOG_CATEGORY_VALKENRATH_ERROR, "Sound ds_nowhere not found."));
}

// With sound disabled a definition still has to enter its name and take an id, so that a lookup by
// name goes on working; playing that name is then silent.
TEST_F(DirectSoundTest, DefinitionsStillGetIdsWhenSoundIsDisabled)
{
    m_Sound->SetEnabled(false);
    const int first = CSoundConfigurator::GetNextId();
    m_Sound->LoadDefinitions(*MakeTextReader("ds_quiet = { file = \"sound/long.wav\" }\n"));
    EXPECT_EQ(CSoundConfigurator::GetSound("ds_quiet", false), first);
    m_Sound->PlayByName("ds_quiet");
    EXPECT_FALSE(m_Sound->IsPlaying(first));
}
