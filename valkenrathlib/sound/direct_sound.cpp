// The sound object over an SDL2 audio device and the engine's mixer.

#include "sound/direct_sound.h"

#include "platform/log.h"
#include "sound/audio_mixer.h"
#include "sound/wave_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Float to int by truncation, saturated, NaN as 0: never undefined.
int SaturatingTrunc(double value)
{
    // Only NaN differs from itself; it has to go first, as it would pass both range checks and
    // reach the cast.
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int>(value);
}
} // namespace

// Sets up the tables first, so that the lookups work even when no device opens. In that case
// m_Mixer ends up null, which LoadSound and ReleaseSlot check for.
CDirectSound::CDirectSound()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Init DirectSound" << std::endl;
    // One entry per voice of each slot, addressed through Index(slot, voice); paths and the
    // multi-voice flags have one per slot.
    const std::size_t entries = static_cast<std::size_t>(MAX_SOUNDS) * MAX_VOICES;
    m_Buffers.assign(entries, nullptr);
    m_Records.assign(entries, SVoiceRecord());
    m_Paths.assign(MAX_SOUNDS, EMPTY_PATH);
    m_MultiVoice.assign(MAX_SOUNDS, false);

    int result = -1;
    std::string failure;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        // Set as soon as the subsystem is up, so the destructor shuts it down even if opening the
        // device fails.
        m_AudioInitialised = true;
        SDL_AudioSpec wanted;
        SDL_zero(wanted);
        wanted.freq = OUTPUT_RATE;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = &CDirectSound::AudioCallback;
        SDL_AudioSpec obtained;
        // Nothing may change: SDL converts to the device's own format, so the
        // mixer always writes float stereo at OUTPUT_RATE.
        m_Mixer = std::make_unique<CAudioMixer>(OUTPUT_RATE);
        // The audio thread gets this plain pointer, so the mixer must exist before the device
        // opens and outlive it.
        wanted.userdata = m_Mixer.get();
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_Device != 0)
            result = 0;
        else
            failure = SDL_GetError();
    }
    else
    {
        failure = SDL_GetError();
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Sound initialised with result " << result << std::endl;
    if (m_Device == 0)
    {
        m_Mixer.reset();
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to initialise sound " << failure << std::endl;
    }
    else
    {
        // SDL opens a device paused; this starts the callbacks.
        SDL_PauseAudioDevice(m_Device, 0);
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Sound Init Done" << std::endl;
}

CDirectSound::~CDirectSound()
{
    m_FadeList.RemoveAll();
    if (m_Device != 0)
    {
        // The callback has stopped once the device is closed; the buffers go with the mixer.
        SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }
    // Only after the device is closed, since the callback mixes through this object.
    m_Mixer.reset();
    if (m_AudioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Runs on SDL's audio thread. The length is in bytes and a stereo float frame takes 8, so 8192
// bytes are 1024 frames.
void CDirectSound::AudioCallback(void* user, std::uint8_t* stream, int length)
{
    static_cast<CAudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream),
                                         length / static_cast<int>(2 * sizeof(float)));
}

void CDirectSound::PauseDevice(bool pause)
{
    // While the device is paused SDL does not call back, so the buffers keep their positions and
    // their playing state.
    if (m_Device != 0)
        SDL_PauseAudioDevice(m_Device, pause ? 1 : 0);
}

// Turns a play volume, scaled by a voice's factor, into the buffer's scale, where 0 is full.
// Factor 0.5 and volume 8001 give 4000.5, cut to 4000, less FULL_VOLUME.
int CDirectSound::ComputeBufferVolume(float factor, int volume)
{
    // trunc of the float product first, then the offset, in 64 bits.
    const double product = static_cast<double>(factor * static_cast<float>(volume));
    // Widened because a product saturated at INT32_MIN would overflow an int when the offset is
    // taken off.
    const long long level = static_cast<long long>(SaturatingTrunc(product)) - FULL_VOLUME;
    return static_cast<int>(std::max<long long>(level, INT32_MIN));
}

float CDirectSound::ComputeEffectsFactor(float fraction)
{
    // Written as a negated comparison so that NaN also counts as zero.
    if (!(fraction > 0.0f))
        return 0.0f;
    // Anything above zero lands in the upper half: 0.5 gives 0.75, and a tiny fraction gives just
    // over 0.5, while zero itself is silent.
    return std::clamp(0.5f * fraction + 0.5f, 0.0f, 1.0f);
}

int CDirectSound::ComputeMasterPercent(float fraction)
{
    if (!(fraction > 0.0f))
        return 0;
    // The square root raises low settings: 0.25 gives 50 percent.
    return SaturatingTrunc(std::sqrt(fraction) * 100.0f);
}

int CDirectSound::GetSlot(int id) const
{
    const auto found = m_IdToSlot.find(id);
    return found != m_IdToSlot.end() ? found->second : -1;
}

const std::string& CDirectSound::GetSlotPath(int slot) const
{
    // Returned by reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return slot >= 0 && slot < MAX_SOUNDS ? m_Paths[static_cast<std::size_t>(slot)] : none;
}

CSoundBuffer* CDirectSound::GetBuffer(int slot, int voice) const
{
    if (slot < 0 || slot >= MAX_SOUNDS || voice < 0 || voice >= MAX_VOICES)
        return nullptr;
    return m_Buffers[Index(slot, voice)];
}

int CDirectSound::GetVoiceState(int slot, int voice) const
{
    if (slot < 0 || slot >= MAX_SOUNDS || voice < 0 || voice >= MAX_VOICES)
        return STATE_IDLE;
    return m_Records[Index(slot, voice)].m_State;
}

float CDirectSound::GetVolumeFactor(int slot, int voice) const
{
    if (slot < 0 || slot >= MAX_SOUNDS || voice < 0 || voice >= MAX_VOICES)
        return 0.0f;
    return m_Records[Index(slot, voice)].m_VolumeFactor;
}

float CDirectSound::GetDefinitionVolume(int slot, int voice) const
{
    if (slot < 0 || slot >= MAX_SOUNDS || voice < 0 || voice >= MAX_VOICES)
        return 0.0f;
    return m_Records[Index(slot, voice)].m_DefinitionVolume;
}

int CDirectSound::GetFadeCount() const
{
    int count = 0;
    for (const CList<int>::CNode* node = m_FadeList.GetHead(); node != nullptr; node = node->GetNext())
    {
        // A removed node can stay linked until the list is purged, so it must not be counted.
        if (!node->IsRemoved())
            ++count;
    }
    return count;
}

// Fills the next free slot, taken from m_SoundCount, and maps the id to it. The count rises only
// at the very end, so after a failure the next load uses the same slot again.
bool CDirectSound::LoadSound(int id, const std::string& file, bool multiVoice)
{
    if (id < 0)
        return false;
    if (m_SoundCount >= MAX_SOUNDS)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Too many sounds, couldn't load: " << file << std::endl;
        return false;
    }
    const int slot = m_SoundCount;

    CSoundBuffer* buffer = nullptr;
    for (int other = 0; other < MAX_SOUNDS && m_Mixer != nullptr; ++other)
    {
        CSoundBuffer* original = m_Buffers[Index(other, 0)];
        // A slot already holding this file lends its decoded samples, which saves reading the file
        // again. A released slot keeps its path but has no buffer, so it does not match.
        if (original != nullptr && m_Paths[static_cast<std::size_t>(other)] == file)
        {
            buffer = m_Mixer->DuplicateBuffer(original);
            break;
        }
    }
    m_Paths[static_cast<std::size_t>(slot)] = file;
    if (buffer == nullptr)
    {
        CWaveFile wave;
        if (wave.Load(file) && m_Mixer != nullptr)
            buffer = m_Mixer->CreateBuffer(wave.GetFormat(), wave.GetSamples().data(), wave.GetSamples().size());
    }
    if (buffer == nullptr)
        return false;

    m_MultiVoice[static_cast<std::size_t>(slot)] = multiVoice;
    m_Buffers[Index(slot, 0)] = buffer;
    m_Records[Index(slot, 0)].m_State = STATE_IDLE;
    m_Records[Index(slot, 0)].m_Looping = false;
    if (multiVoice)
    {
        // The extra voices duplicate the first, so all of them share one copy of the samples while
        // playing independently.
        for (int voice = 1; voice < MAX_VOICES; ++voice)
        {
            m_Buffers[Index(slot, voice)] = m_Mixer->DuplicateBuffer(buffer);
            m_Records[Index(slot, voice)].m_State = STATE_IDLE;
            m_Records[Index(slot, voice)].m_Looping = false;
        }
    }
    m_IdToSlot[id] = slot;
    ++m_SoundCount;
    return true;
}

void CDirectSound::ReleaseSlot(int slot)
{
    for (int voice = 0; voice < MAX_VOICES; ++voice)
    {
        CSoundBuffer*& buffer = m_Buffers[Index(slot, voice)];
        if (buffer != nullptr && m_Mixer != nullptr)
            m_Mixer->ReleaseBuffer(buffer);
        // Cleared through the reference into the table, so no entry is left pointing at a freed
        // buffer.
        buffer = nullptr;
    }
}

// The id stays mapped to its slot, now without buffers, and m_SoundCount is not lowered. The other
// methods therefore test the buffer as well as the slot.
void CDirectSound::ReleaseSound(int id)
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return;
    ReleaseSlot(slot);
    m_FadeList.RemoveValue(id);
}

// Starts the sound from its beginning on one voice. The volume passes through the voice's
// m_VolumeFactor, which ApplyVolumeFactor sets; only a looping value of exactly 1 loops.
void CDirectSound::Play(int id, int looping, int volume, int)
{
    if (!m_Enabled || id < 0)
        return;
    const int slot = GetSlot(id);
    if (slot < 0 || m_Buffers[Index(slot, 0)] == nullptr)
        return;
    // A fade covers all voices of the sound, so they are silenced together before one starts
    // afresh.
    if (m_Records[Index(slot, 0)].m_State == STATE_FADING)
        Stop(id);

    // Voice 0 is the fallback: when every voice is busy it is cut off and restarted.
    int voice = 0;
    if (m_MultiVoice[static_cast<std::size_t>(slot)])
    {
        for (int candidate = 0; candidate < MAX_VOICES; ++candidate)
        {
            const CSoundBuffer* buffer = m_Buffers[Index(slot, candidate)];
            if (buffer != nullptr && !buffer->IsPlaying())
            {
                voice = candidate;
                break;
            }
        }
    }
    CSoundBuffer* buffer = m_Buffers[Index(slot, voice)];
    SVoiceRecord& record = m_Records[Index(slot, voice)];
    if (!buffer->SetVolume(ComputeBufferVolume(record.m_VolumeFactor, volume)))
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to set volume for sound " << slot << std::endl;
    // CSoundBuffer::Play goes on from the current position, so a voice stopped midway has to be
    // rewound first.
    if (!buffer->SetCurrentPosition(0))
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to reset position for sound " << slot << std::endl;
    buffer->Play(looping == 1);
    record.m_Looping = looping == 1;
    record.m_State = STATE_PLAYING;
    // The fade list works by id; an entry left there would make Update turn the new sound down.
    m_FadeList.RemoveValue(id);
}

// Stops all voices where they are and takes the sound off the fade list. Update relies on this to
// end a fade.
void CDirectSound::Stop(int id)
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return;
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
    {
        if (CSoundBuffer* buffer = m_Buffers[Index(slot, voice)])
            buffer->Stop();
    }
    m_FadeList.RemoveValue(id);
}

void CDirectSound::FadeOut(int id)
{
    const int slot = GetSlot(id);
    if (slot < 0 || m_Buffers[Index(slot, 0)] == nullptr)
        return;
    // Only queues the sound and marks its voices; the volume falls in later calls of Update.
    m_FadeList.AddTail(id);
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
        m_Records[Index(slot, voice)].m_State = STATE_FADING;
}

// Only voices that were sounding become STATE_PAUSED, which tells Resume which ones to restart.
// The position stays in the buffer, so the sound picks up where it stopped.
void CDirectSound::Pause(int id)
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return;
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
    {
        CSoundBuffer* buffer = m_Buffers[Index(slot, voice)];
        SVoiceRecord& record = m_Records[Index(slot, voice)];
        if (buffer != nullptr && buffer->IsPlaying())
        {
            buffer->Stop();
            record.m_State = STATE_PAUSED;
        }
        else
        {
            record.m_State = STATE_IDLE;
        }
    }
    m_FadeList.RemoveValue(id);
}

void CDirectSound::Resume(int id)
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return;
    if (m_MultiVoice[static_cast<std::size_t>(slot)])
    {
        for (int voice = 0; voice < MAX_VOICES; ++voice)
        {
            CSoundBuffer* buffer = m_Buffers[Index(slot, voice)];
            const SVoiceRecord& record = m_Records[Index(slot, voice)];
            // Voices that were idle at the pause stay silent.
            if (buffer != nullptr && record.m_State == STATE_PAUSED)
                buffer->Play(record.m_Looping);
        }
        return;
    }
    if (CSoundBuffer* buffer = m_Buffers[Index(slot, 0)])
    {
        const SVoiceRecord& record = m_Records[Index(slot, 0)];
        // A single voice is started whatever its state, but loops only if it was looping when
        // paused.
        buffer->Play(record.m_Looping && record.m_State == STATE_PAUSED);
    }
}

void CDirectSound::SetFrequency(int id, int frequency)
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return;
    // Clamped while still signed: the cast would turn a negative frequency into a huge one.
    const int clamped = std::clamp(frequency, MIN_FREQUENCY, MAX_FREQUENCY);
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
    {
        if (CSoundBuffer* buffer = m_Buffers[Index(slot, voice)])
            buffer->SetFrequency(static_cast<std::uint32_t>(clamped));
    }
}

void CDirectSound::SetPan(int id, int pan)
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return;
    // CSoundBuffer::SetPan refuses a value out of range instead of limiting it, so the limiting is
    // done here.
    const int clamped = std::clamp(pan, MIN_PAN, MAX_PAN);
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
    {
        if (CSoundBuffer* buffer = m_Buffers[Index(slot, voice)])
            buffer->SetPan(clamped);
    }
}

// Goes through percent: fraction 0.25 becomes 50 percent and then level 5000.
void CDirectSound::SetMasterVolume(float fraction)
{
    SetMasterVolumePercent(ComputeMasterPercent(fraction));
}

void CDirectSound::SetMasterVolumePercent(int percent)
{
    // Multiplied in 64 bits, as a large percent times 100 would overflow an int.
    const long long volume = static_cast<long long>(percent) * 100;
    m_DefaultPlayVolume = static_cast<int>(std::clamp<long long>(volume, INT32_MIN, INT32_MAX));
    for (const auto& [id, slot] : m_IdToSlot)
        SetSoundVolume(id, m_DefaultPlayVolume);
}

// Takes a level from 0, silent, to FULL_VOLUME and shifts it to the buffer's scale, which ends at
// 0. A sound that is not playing is left alone. The level replaces the volume that Play worked
// out, without applying m_VolumeFactor.
void CDirectSound::SetSoundVolume(int id, int level)
{
    const int slot = GetSlot(id);
    if (slot < 0 || !IsPlaying(id))
        return;
    const int volume = std::clamp(level, 0, FULL_VOLUME) - FULL_VOLUME;
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
    {
        if (CSoundBuffer* buffer = m_Buffers[Index(slot, voice)])
            buffer->SetVolume(volume);
    }
}

void CDirectSound::SetEffectsVolume(float fraction)
{
    const float factor = ComputeEffectsFactor(fraction);
    for (const auto& [id, slot] : m_IdToSlot)
    {
        // Sounds in progress keep their factor. For the others it is only stored, and is heard at
        // their next Play.
        if (!IsPlaying(id))
            ApplyVolumeFactor(factor, id);
    }
}

void CDirectSound::ApplyVolumeFactor(float factor, int id)
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return;
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
    {
        SVoiceRecord& record = m_Records[Index(slot, voice)];
        // Worked out from the definition volume each time rather than from the previous factor, so
        // repeated changes do not build up.
        record.m_VolumeFactor = record.m_DefinitionVolume * factor;
    }
}

// Stores the sound's own volume as a fraction, 80 percent as 0.8. It reaches m_VolumeFactor only
// at the next ApplyVolumeFactor.
void CDirectSound::SetDefinitionVolume(float percent, int id)
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return;
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
        m_Records[Index(slot, voice)].m_DefinitionVolume = percent * 0.01f;
}

bool CDirectSound::IsPlaying(int id) const
{
    const int slot = GetSlot(id);
    if (slot < 0)
        return false;
    for (int voice = 0; voice < VoiceCount(slot); ++voice)
    {
        const CSoundBuffer* buffer = m_Buffers[Index(slot, voice)];
        if (buffer != nullptr && buffer->IsPlaying())
            return true;
    }
    return false;
}

// Voice 0 speaks for the whole sound, since FadeOut marks its voices together.
bool CDirectSound::IsFading(int id) const
{
    const int slot = GetSlot(id);
    return slot >= 0 && m_Buffers[Index(slot, 0)] != nullptr && m_Records[Index(slot, 0)].m_State == STATE_FADING;
}

void CDirectSound::SetEnabled(bool enabled)
{
    CSound::SetEnabled(enabled);
    if (enabled)
        return;
    // Pairs with the slot first, so that sorting orders by slot; the sounds are then stopped from
    // the highest slot down.
    std::vector<std::pair<int, int>> bySlot;
    for (const auto& [id, slot] : m_IdToSlot)
        bySlot.emplace_back(slot, id);
    std::sort(bySlot.begin(), bySlot.end(), [](const auto& a, const auto& b) { return a > b; });
    for (const auto& [slot, id] : bySlot)
        Stop(id);
}

// Lowers each fading sound in proportion to the time since the last call, and stops it once its
// level reaches zero. The rate is 10000 levels in 3 units of time: 0.75 elapsed takes off 2500.
void CDirectSound::Update(float time)
{
    const float elapsed = time - m_LastUpdate;
    const long long step = SaturatingTrunc(static_cast<double>(elapsed * 10000.0f / 3.0f));
    m_LastUpdate = time;

    // Stop removes the id from the list while this loop is walking it, so removed nodes are
    // skipped here and purged after the loop.
    m_FadeList.SetIterating(true);
    for (CList<int>::CNode* node = m_FadeList.GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->IsRemoved())
            continue;
        const int id = node->GetValue();
        const int slot = GetSlot(id);
        const CSoundBuffer* buffer = slot >= 0 ? m_Buffers[Index(slot, 0)] : nullptr;
        if (buffer == nullptr)
            continue;
        // Voice 0's volume, shifted back to a level from zero up, serves for all voices. The
        // buffer itself holds the progress of the fade, so no start time is stored.
        const long long level = static_cast<long long>(buffer->GetVolume()) + FULL_VOLUME - step;
        // If time runs backwards the step is negative and the level rises; it is capped to fit an
        // int, and SetSoundVolume limits it to FULL_VOLUME.
        if (level > 0)
            SetSoundVolume(id, static_cast<int>(std::min<long long>(level, INT32_MAX)));
        else
            Stop(id);
    }
    m_FadeList.PurgeRemoved();
}
