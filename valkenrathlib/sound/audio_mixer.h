#pragma once
// The software mixer behind the sound device. Its buffers behave as the sound
// object expects of a device's sound buffers: static sample data that
// duplicates share, a play position, play once or looping, a volume in
// hundredths of a decibel (-10000 silence to 0 full), a pan in hundredths of
// a decibel taken off the far side (-10000 left to 10000 right) and a playback
// frequency. The device's audio thread pulls float stereo frames through Mix;
// every buffer operation takes the mixer's lock, so the main thread may change
// buffers while the device plays.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct SWaveFormat;
class CAudioMixer;

class CSoundBuffer
{
public:
    static constexpr int VOLUME_MIN = -10000;
    static constexpr int VOLUME_MAX = 0;
    static constexpr int PAN_LEFT = -10000;
    static constexpr int PAN_RIGHT = 10000;
    static constexpr std::uint32_t FREQUENCY_MIN = 100;
    static constexpr std::uint32_t FREQUENCY_MAX = 200000;

    // Status bits as a device reports them.
    static constexpr std::uint32_t STATUS_PLAYING = 1;
    static constexpr std::uint32_t STATUS_LOOPING = 4;

    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    // Starts from the current position, once or looping.
    bool Play(bool looping);
    // Stops where it is; the position stays.
    bool Stop();
    // The position in frames; false beyond the last frame.
    bool SetCurrentPosition(std::uint32_t frame);
    std::uint32_t GetCurrentPosition() const;
    std::uint32_t GetStatus() const;
    // Playing or looping.
    bool IsPlaying() const;

    // False, changing nothing, outside -10000 to 0.
    bool SetVolume(int volume);
    int GetVolume() const;
    // False, changing nothing, outside -10000 to 10000.
    bool SetPan(int pan);
    int GetPan() const;
    // Samples per second; false, changing nothing, outside 100 to 200000.
    bool SetFrequency(std::uint32_t frequency);
    std::uint32_t GetFrequency() const;

    std::uint32_t GetFrameCount() const;

private:
    friend class CAudioMixer;

    struct SSamples
    {
        // Interleaved, one or two channels, -1 to 1.
        std::vector<float> m_Values;
        std::uint32_t m_Frames = 0;
        int m_Channels = 1;
    };

    CSoundBuffer(CAudioMixer* mixer, std::shared_ptr<const SSamples> samples, std::uint32_t frequency);
    // Adds the buffer's next frames to the output until it stops.
    // Called with the mixer's lock held.
    void MixInto(float* output, int frames, int outputRate);
    void UpdateGains();

    CAudioMixer* m_Mixer;
    // The buffer's place in the mixer's list.
    std::size_t m_Index = 0;
    std::shared_ptr<const SSamples> m_Samples;
    bool m_Playing = false;
    bool m_Looping = false;
    // In frames of the sample data; fractional while resampling.
    double m_Position = 0.0;
    int m_Volume = 0;
    int m_Pan = 0;
    std::uint32_t m_Frequency;
    float m_LeftGain = 1.0f;
    float m_RightGain = 1.0f;
};

class CAudioMixer
{
public:
    explicit CAudioMixer(int outputRate);
    CAudioMixer(const CAudioMixer&) = delete;
    CAudioMixer& operator=(const CAudioMixer&) = delete;
    ~CAudioMixer();

    // A stopped buffer over the samples of a WAV data chunk, at volume 0, pan 0
    // and the file's frequency; null when the format is not playable
    // (CWaveFile::IsPlayable) or holds no whole frame.
    CSoundBuffer* CreateBuffer(const SWaveFormat& format, const std::uint8_t* data, std::size_t size);
    // A new buffer sharing the original's samples, with its volume, pan and
    // frequency, stopped at position 0; null for null.
    CSoundBuffer* DuplicateBuffer(const CSoundBuffer* original);
    // Deletes the buffer; null does nothing.
    void ReleaseBuffer(CSoundBuffer* buffer);
    int GetBufferCount() const;

    // Fills frames stereo frames (interleaved left, right) with the sum of
    // every playing buffer, clipped to -1 to 1.
    void Mix(float* output, int frames);

    int GetOutputRate() const { return m_OutputRate; }
    std::mutex& GetLock() const { return m_Lock; }

private:
    int m_OutputRate;
    mutable std::mutex m_Lock;
    std::vector<std::unique_ptr<CSoundBuffer>> m_Buffers;
};

// A level in hundredths of a decibel as an amplitude factor: 0 gives 1,
// -2000 gives 0.1, and -10000 or less silence (0).
float HundredthsOfDecibelToGain(int level);
// The factors of the left and right channel for a pan: the far side loses
// |pan| hundredths of a decibel, the near side keeps full volume.
void PanToGains(int pan, float& left, float& right);
