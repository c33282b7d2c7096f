// The software mixer: sample conversion, buffer state and mixing with
// linear resampling.

#include "sound/audio_mixer.h"

#include "sound/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Reads one sample at p, low byte first for the integer depths, and scales it to -1 to 1. Any
// depth other than 8, 16 or 24 bits reads four bytes, so the format has to be checked beforehand,
// as CreateBuffer does with IsPlayable.
float DecodeSample(const std::uint8_t* p, const SWaveFormat& format)
{
    if (format.m_FormatTag == SWaveFormat::TAG_IEEE_FLOAT)
    {
        float value;
        // Copied byte by byte because p need not be aligned for a float.
        std::memcpy(&value, p, sizeof value);
        // NaN and infinities from a hostile file become silence or full scale.
        if (!(value == value))
            return 0.0f;
        return std::clamp(value, -1.0f, 1.0f);
    }
    switch (format.m_BitsPerSample)
    {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // 127/128.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8))) / 32768.0f;
    case 24:
    {
        const std::uint32_t raw = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                  (static_cast<std::uint32_t>(p[2]) << 16);
        // Sign-extend from bit 23 without shifting into the sign bit.
        const std::int32_t value = (raw & 0x800000u) ? static_cast<std::int32_t>(raw) - 0x1000000 : static_cast<std::int32_t>(raw);
        // Bytes 00 00 80 make raw 8388608, which sign-extends to -8388608 and gives exactly -1.
        return static_cast<float>(value) / 8388608.0f;
    }
    default:
    {
        std::uint32_t raw;
        std::memcpy(&raw, p, sizeof raw);
        return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(raw)) / 2147483648.0);
    }
    }
}
} // namespace

float HundredthsOfDecibelToGain(int level)
{
    // The formula below would still give 0.00001 at VOLUME_MIN; this cut-off makes it true
    // silence.
    if (level <= CSoundBuffer::VOLUME_MIN)
        return 0.0f;
    if (level >= 0)
        return 1.0f;
    // An amplitude factor is 10^(dB/20) and level is in hundredths, hence 2000: -600 is -6 dB and
    // gives about 0.5.
    return static_cast<float>(std::pow(10.0, level / 2000.0));
}

// Both branches pass a negative level: pan 600 leaves the right at 1 and turns the left down to
// about 0.5.
void PanToGains(int pan, float& left, float& right)
{
    left = 1.0f;
    right = 1.0f;
    if (pan > 0)
        left = HundredthsOfDecibelToGain(-pan);
    else if (pan < 0)
        right = HundredthsOfDecibelToGain(pan);
}

// The mixer is held by plain pointer and nearly every method locks through it, so a buffer must
// not be used once its mixer is gone. The gains need no update here, since their defaults match
// volume 0 and pan 0.
CSoundBuffer::CSoundBuffer(CAudioMixer* mixer, std::shared_ptr<const SSamples> samples, std::uint32_t frequency)
    : m_Mixer(mixer), m_Samples(std::move(samples)), m_Frequency(frequency)
{
}

bool CSoundBuffer::Play(bool looping)
{
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    m_Playing = true;
    m_Looping = looping;
    return true;
}

bool CSoundBuffer::Stop()
{
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    m_Playing = false;
    m_Looping = false;
    return true;
}

// MixInto indexes the samples by m_Position without checking it first, so the position must stay
// below the frame count; a frame at or past the end is refused and the old position kept.
bool CSoundBuffer::SetCurrentPosition(std::uint32_t frame)
{
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    if (frame >= m_Samples->m_Frames)
        return false;
    m_Position = frame;
    return true;
}

std::uint32_t CSoundBuffer::GetCurrentPosition() const
{
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    // Drops the fraction that resampling leaves in the position.
    return static_cast<std::uint32_t>(m_Position);
}

std::uint32_t CSoundBuffer::GetStatus() const
{
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    std::uint32_t status = 0;
    if (m_Playing)
        status |= STATUS_PLAYING;
    if (m_Playing && m_Looping)
        status |= STATUS_LOOPING;
    return status;
}

bool CSoundBuffer::IsPlaying() const
{
    // GetStatus takes the mixer's lock, which is not recursive, so this must not be called with
    // the lock already held.
    return (GetStatus() & (STATUS_PLAYING | STATUS_LOOPING)) != 0;
}

bool CSoundBuffer::SetVolume(int volume)
{
    if (volume < VOLUME_MIN || volume > VOLUME_MAX)
        return false;
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    m_Volume = volume;
    UpdateGains();
    return true;
}

int CSoundBuffer::GetVolume() const
{
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    return m_Volume;
}

bool CSoundBuffer::SetPan(int pan)
{
    if (pan < PAN_LEFT || pan > PAN_RIGHT)
        return false;
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    m_Pan = pan;
    UpdateGains();
    return true;
}

int CSoundBuffer::GetPan() const
{
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    return m_Pan;
}

// A change while playing is heard from the next Mix on, because MixInto works out its step once at
// the start.
bool CSoundBuffer::SetFrequency(std::uint32_t frequency)
{
    if (frequency < FREQUENCY_MIN || frequency > FREQUENCY_MAX)
        return false;
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    m_Frequency = frequency;
    return true;
}

std::uint32_t CSoundBuffer::GetFrequency() const
{
    std::lock_guard<std::mutex> guard(m_Mixer->GetLock());
    return m_Frequency;
}

std::uint32_t CSoundBuffer::GetFrameCount() const
{
    // Needs no lock: the samples are const and shared, and playback does not change them.
    return m_Samples->m_Frames;
}

// Caches volume and pan as two factors, so that mixing needs no pow per frame. Call it after
// changing either, with the lock held once the buffer is in the mixer's list. Volume -2000 with
// pan 600 gives about 0.05 left and 0.1 right.
void CSoundBuffer::UpdateGains()
{
    float left;
    float right;
    PanToGains(m_Pan, left, right);
    const float gain = HundredthsOfDecibelToGain(m_Volume);
    m_LeftGain = gain * left;
    m_RightGain = gain * right;
}

void CSoundBuffer::MixInto(float* output, int frames, int outputRate)
{
    const SSamples& samples = *m_Samples;
    const std::uint32_t count = samples.m_Frames;
    // Source frames per output frame: a 22050 Hz sound on a 44100 Hz output advances by 0.5, so
    // every second output frame lies halfway between two samples.
    const double step = static_cast<double>(m_Frequency) / outputRate;
    const bool stereo = samples.m_Channels == 2;
    for (int i = 0; i < frames && m_Playing; ++i)
    {
        const std::uint32_t index = static_cast<std::uint32_t>(m_Position);
        const float fraction = static_cast<float>(m_Position - index);
        std::uint32_t nextIndex = index + 1;
        // The last frame has no successor: a loop blends towards frame 0, a single play holds the
        // last sample.
        if (nextIndex >= count)
            nextIndex = m_Looping ? 0 : index;
        float left;
        float right;
        if (stereo)
        {
            // Widened before doubling, as twice a 32-bit index may not fit in 32 bits.
            const float* a = &samples.m_Values[2 * static_cast<std::size_t>(index)];
            const float* b = &samples.m_Values[2 * static_cast<std::size_t>(nextIndex)];
            left = a[0] + (b[0] - a[0]) * fraction;
            right = a[1] + (b[1] - a[1]) * fraction;
        }
        else
        {
            const float a = samples.m_Values[index];
            const float b = samples.m_Values[nextIndex];
            left = right = a + (b - a) * fraction;
        }
        output[2 * i] += left * m_LeftGain;
        output[2 * i + 1] += right * m_RightGain;

        m_Position += step;
        if (m_Position >= count)
        {
            if (m_Looping)
            {
                // The remainder keeps the fraction, so the loop stays in time, and copes with a
                // step longer than the sound: with 3 frames, position 7 becomes 1.
                m_Position = std::fmod(m_Position, static_cast<double>(count));
            }
            else
            {
                // A buffer played once ends stopped at its start.
                m_Position = 0.0;
                m_Playing = false;
            }
        }
    }
}

// The rate divides in MixInto, so zero or less is replaced.
CAudioMixer::CAudioMixer(int outputRate) : m_OutputRate(outputRate > 0 ? outputRate : 44100)
{
}

CAudioMixer::~CAudioMixer() = default;

CSoundBuffer* CAudioMixer::CreateBuffer(const SWaveFormat& format, const std::uint8_t* data, std::size_t size)
{
    if (!CWaveFile::IsPlayable(format) || data == nullptr)
        return nullptr;
    const std::size_t frameBytes = format.m_BlockAlign;
    // Rounds down, dropping a partial frame at the end: 10 bytes at 4 a frame make 2 frames.
    const std::size_t frames = size / frameBytes;
    if (frames == 0 || frames > UINT32_MAX)
        return nullptr;
    auto samples = std::make_shared<CSoundBuffer::SSamples>();
    samples->m_Channels = format.m_Channels;
    samples->m_Frames = static_cast<std::uint32_t>(frames);
    samples->m_Values.resize(frames * format.m_Channels);
    const std::size_t sampleBytes = format.m_BitsPerSample / 8;
    // Decoding runs before the lock is taken, so a long sound does not hold up the audio thread.
    for (std::size_t i = 0; i < samples->m_Values.size(); ++i)
        samples->m_Values[i] = DecodeSample(data + i * sampleBytes, format);

    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<CSoundBuffer> buffer(new CSoundBuffer(this, std::move(samples), format.m_SamplesPerSecond));
    CSoundBuffer* result = buffer.get();
    std::lock_guard<std::mutex> guard(m_Lock);
    result->m_Index = m_Buffers.size();
    m_Buffers.push_back(std::move(buffer));
    return result;
}

CSoundBuffer* CAudioMixer::DuplicateBuffer(const CSoundBuffer* original)
{
    if (original == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(m_Lock);
    // Reads the original's fields directly under the lock; its getters would lock the same mutex
    // again.
    std::unique_ptr<CSoundBuffer> buffer(new CSoundBuffer(this, original->m_Samples, original->m_Frequency));
    buffer->m_Volume = original->m_Volume;
    buffer->m_Pan = original->m_Pan;
    buffer->UpdateGains();
    CSoundBuffer* result = buffer.get();
    result->m_Index = m_Buffers.size();
    m_Buffers.push_back(std::move(buffer));
    return result;
}

void CAudioMixer::ReleaseBuffer(CSoundBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Declared outside the locked block so that the buffer, and the samples if it was their last
    // user, are freed after the lock is let go.
    std::unique_ptr<CSoundBuffer> released;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        const std::size_t index = buffer->m_Index;
        // Refuses a buffer that is not in this mixer's list. The buffer must still exist, since
        // its m_Index is read first.
        if (index >= m_Buffers.size() || m_Buffers[index].get() != buffer)
            return;
        released = std::move(m_Buffers[index]);
        // The last buffer takes the released one's place.
        if (index + 1 != m_Buffers.size())
        {
            // Moving the last buffer avoids shifting the rest; order does not matter to a sum. Its
            // m_Index must follow, or its own release would fail the check above.
            m_Buffers[index] = std::move(m_Buffers.back());
            m_Buffers[index]->m_Index = index;
        }
        m_Buffers.pop_back();
    }
}

int CAudioMixer::GetBufferCount() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return static_cast<int>(m_Buffers.size());
}

void CAudioMixer::Mix(float* output, int frames)
{
    if (output == nullptr || frames <= 0)
        return;
    std::fill(output, output + 2 * static_cast<std::size_t>(frames), 0.0f);
    // Held for the whole mix, so no buffer can be released or changed halfway through.
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const std::unique_ptr<CSoundBuffer>& buffer : m_Buffers)
    {
        if (buffer->m_Playing)
            buffer->MixInto(output, frames, m_OutputRate);
    }
    // Clipped only once all buffers are added: 0.9 + 0.6 - 0.7 comes out as 0.8, where clipping at
    // each step would give 0.3.
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(frames); ++i)
        output[i] = std::clamp(output[i], -1.0f, 1.0f);
}
