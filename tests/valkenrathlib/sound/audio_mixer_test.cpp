/*
 * These tests check the conversion of volume and pan to gains, the limits of buffer settings, and
 * the mixing itself. Buffers hold one constant sample value, so an expected output is just that
 * value times the gains. Where output is mixed, mixer and buffers share a rate of 1000, so one
 * output frame uses up one buffer frame unless a test changes the frequency. Mixed output holds a
 * left and a right float for each frame.
 */
#include "sound/audio_mixer.h"

#include "sound/wave_file.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace sound_test;

namespace
{
// A mono buffer of count samples, all at value (16-bit), at the given rate.
CSoundBuffer* ConstantBuffer(CAudioMixer& mixer, int count, std::int16_t value, std::uint32_t rate)
{
    std::vector<std::uint8_t> data;
    for (int i = 0; i < count; ++i)
    {
        // The low byte goes first, as 16-bit PCM data needs. The value is made unsigned before the
        // shift so that a negative sample splits into its plain two bytes; 16384 becomes 0 and 64.
        data.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) & 0xFF));
        data.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
    }
    return mixer.CreateBuffer(CWaveFile::MakePcmFormat(1, rate, 16), data.data(), data.size());
}

std::vector<float> Mix(CAudioMixer& mixer, int frames)
{
    // The fill value 99 lies far outside the range of mixed sound, so a sample the mixer failed to
    // write would show up.
    std::vector<float> output(2 * static_cast<std::size_t>(frames), 99.0f);
    mixer.Mix(output.data(), frames);
    return output;
}
} // namespace

TEST(AudioMixer, VolumeAndPanConversions)
{
    // The gain is 10 to the power of level / 2000, so -2000 gives 0.1 and -6000 gives 0.001. At
    // -10000 and below the gain is exactly 0 and not the 0.00001 of the formula, and levels above
    // 0 stay at 1.
    const struct
    {
        int m_Level;
        float m_Gain;
    } gains[] = {{0, 1.0f}, {-600, 0.501187f}, {-2000, 0.1f}, {-6000, 0.001f}, {-9999, 1.0012e-5f},
                 {-10000, 0.0f}, {-20000, 0.0f}, {500, 1.0f}};
    // The tolerance is relative because the gains span five decades; the small constant keeps it
    // above zero where the expected gain is 0.
    for (const auto& c : gains)
        EXPECT_NEAR(HundredthsOfDecibelToGain(c.m_Level), c.m_Gain, c.m_Gain * 1e-4f + 1e-9f) << c.m_Level;

    // A positive pan lowers the left side and a negative one the right, on the same scale as the
    // volume: 2000 leaves 0.1 on the left. The other side keeps its full gain.
    const struct
    {
        int m_Pan;
        float m_Left;
        float m_Right;
    } pans[] = {{0, 1.0f, 1.0f}, {2000, 0.1f, 1.0f}, {-2000, 1.0f, 0.1f}, {10000, 0.0f, 1.0f}, {-10000, 1.0f, 0.0f}};
    for (const auto& c : pans)
    {
        float left = -1.0f;
        float right = -1.0f;
        PanToGains(c.m_Pan, left, right);
        EXPECT_NEAR(left, c.m_Left, 1e-5f) << c.m_Pan;
        EXPECT_NEAR(right, c.m_Right, 1e-5f) << c.m_Pan;
    }
}

TEST(AudioMixer, BuffersRefuseValuesOutsideTheDeviceRanges)
{
    CAudioMixer mixer(44100);
    CSoundBuffer* buffer = ConstantBuffer(mixer, 100, 1000, 44100);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetVolume(), 0);
    EXPECT_EQ(buffer->GetFrequency(), 44100u);
    EXPECT_FALSE(buffer->SetVolume(1));
    EXPECT_FALSE(buffer->SetVolume(-10001));
    EXPECT_TRUE(buffer->SetVolume(-10000));
    EXPECT_FALSE(buffer->SetPan(10001));
    EXPECT_TRUE(buffer->SetPan(-10000));
    EXPECT_FALSE(buffer->SetFrequency(99));
    EXPECT_TRUE(buffer->SetFrequency(100));
    // With 100 frames the valid positions are 0 to 99.
    EXPECT_FALSE(buffer->SetCurrentPosition(100));
    EXPECT_TRUE(buffer->SetCurrentPosition(99));
    // The refused calls must have left the last accepted values in place.
    EXPECT_EQ(buffer->GetVolume(), -10000);
    EXPECT_EQ(buffer->GetPan(), -10000);
    EXPECT_EQ(buffer->GetFrequency(), 100u);

    // Unplayable formats and empty data make no buffer.
    const std::uint8_t byte = 0;
    EXPECT_EQ(mixer.CreateBuffer(CWaveFile::MakePcmFormat(3, 44100, 16), &byte, 1), nullptr);
    // One byte is less than a single mono 16-bit frame, which takes two.
    EXPECT_EQ(mixer.CreateBuffer(CWaveFile::MakePcmFormat(1, 44100, 16), &byte, 1), nullptr);
    EXPECT_EQ(mixer.GetBufferCount(), 1);
}

TEST(AudioMixer, MixesVolumePanAndStopsAtTheEnd)
{
    CAudioMixer mixer(1000);
    CSoundBuffer* buffer = ConstantBuffer(mixer, 10, 16384, 1000);  // 0.5 full scale
    ASSERT_NE(buffer, nullptr);

    // Stopped buffers are silent; the output is overwritten, not added to.
    for (const float value : Mix(mixer, 4))
        EXPECT_EQ(value, 0.0f);

    ASSERT_TRUE(buffer->SetVolume(-600));
    ASSERT_TRUE(buffer->SetPan(2000));
    ASSERT_TRUE(buffer->Play(false));
    EXPECT_EQ(buffer->GetStatus(), CSoundBuffer::STATUS_PLAYING);
    // Twelve frames are asked of a buffer of ten, so samples 20 to 23 fall after its end.
    std::vector<float> output = Mix(mixer, 12);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_NEAR(output[2 * i], 0.5f * 0.501187f * 0.1f, 1e-4f) << i;
        EXPECT_NEAR(output[2 * i + 1], 0.5f * 0.501187f, 1e-4f) << i;
    }
    // Played once: silent after the last frame and reported stopped.
    EXPECT_EQ(output[20], 0.0f);
    EXPECT_EQ(output[23], 0.0f);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST(AudioMixer, LoopsResamplesAndSharesSamplesWithDuplicates)
{
    CAudioMixer mixer(1000);
    CSoundBuffer* buffer = ConstantBuffer(mixer, 10, 16384, 1000);
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(buffer->SetVolume(-2000));
    CSoundBuffer* duplicate = mixer.DuplicateBuffer(buffer);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->GetVolume(), -2000);
    EXPECT_EQ(duplicate->GetFrameCount(), 10u);
    EXPECT_EQ(mixer.GetBufferCount(), 2);

    // Looping goes on past the end.
    buffer->Play(true);
    EXPECT_EQ(buffer->GetStatus(), CSoundBuffer::STATUS_PLAYING | CSoundBuffer::STATUS_LOOPING);
    Mix(mixer, 25);
    EXPECT_TRUE(buffer->IsPlaying());
    // 25 frames through a loop of 10 are two full rounds and 5 frames more.
    EXPECT_EQ(buffer->GetCurrentPosition(), 5u);
    buffer->Stop();
    EXPECT_EQ(buffer->GetCurrentPosition(), 5u);

    // Twice the frequency runs through the samples twice as fast.
    ASSERT_TRUE(duplicate->SetFrequency(2000));
    duplicate->Play(false);
    Mix(mixer, 4);
    // Each output frame now moves two buffer frames: four reach position 8, and the next one
    // reaches the end at 10.
    EXPECT_EQ(duplicate->GetCurrentPosition(), 8u);
    Mix(mixer, 1);
    EXPECT_FALSE(duplicate->IsPlaying());

    // Two buffers at once add up.
    buffer->SetCurrentPosition(0);
    duplicate->SetFrequency(1000);
    buffer->Play(false);
    duplicate->Play(false);
    const std::vector<float> output = Mix(mixer, 1);
    EXPECT_NEAR(output[0], 2 * 0.5f * 0.1f, 1e-4f);

    // The original may go first: the duplicate keeps the samples.
    mixer.ReleaseBuffer(buffer);
    EXPECT_EQ(mixer.GetBufferCount(), 1);
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.5f * 0.1f, 1e-4f);
    mixer.ReleaseBuffer(duplicate);
    EXPECT_EQ(mixer.GetBufferCount(), 0);
}

TEST(AudioMixer, ClipsTheSum)
{
    CAudioMixer mixer(1000);
    // Each buffer gives 32000 / 32768, about 0.98, so four of them sum to about 3.9 and must be
    // held at 1.
    for (int i = 0; i < 4; ++i)
        ConstantBuffer(mixer, 4, 32000, 1000)->Play(false);
    const std::vector<float> output = Mix(mixer, 2);
    EXPECT_EQ(output[0], 1.0f);
    EXPECT_EQ(output[3], 1.0f);
}
