#pragma once
// The sound object that plays through the audio device: an SDL2 audio device
// fed by the engine's own mixer (sound/audio_mixer.h). Each loaded sound takes
// the next of 512 slots; a slot has one voice, or 64 for a multi-voice sound
// so that it can overlap itself. Sound ids map to slots; an id that was never
// loaded, or whose load failed, has no sound and every operation on it does
// nothing. A device that cannot be opened leaves the object usable, with
// every load failing.

#include "core/list.h"
#include "sound/sound.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CAudioMixer;
class CSoundBuffer;

class CDirectSound : public CSound
{
public:
    static constexpr int MAX_SOUNDS = 512;
    static constexpr int MAX_VOICES = 64;
    static constexpr int MIN_FREQUENCY = 100;
    static constexpr int MAX_FREQUENCY = 100000;
    static constexpr int MIN_PAN = -10000;
    static constexpr int MAX_PAN = 10000;
    // The path of a slot that holds no sound.
    static constexpr const char* EMPTY_PATH = "empty";
    // The rate at which the device is asked to play.
    static constexpr int OUTPUT_RATE = 44100;

    enum EVoiceState : int
    {
        STATE_IDLE = 0,
        STATE_PLAYING = 1,
        STATE_FADING = 2,
        STATE_PAUSED = 3,
    };

    // Opens the default audio device (logging "Init DirectSound", "Sound
    // initialised with result " and the result, "Failed to initialise sound "
    // with the reason on failure, and "Sound Init Done") and clears the tables.
    CDirectSound();
    // Closes the device, then frees every buffer.
    ~CDirectSound() override;

    // Duplicates the buffer of an earlier slot loaded from the same path, else
    // loads the WAV file. False, leaving the slot count as it was, when the id
    // is negative, all 512 slots are taken ("Too many sounds, couldn't load: "
    // and the path is logged), or no buffer could be made.
    bool LoadSound(int id, const std::string& file, bool multiVoice) override;
    void ReleaseSound(int id) override;
    void Play(int id, int looping, int volume, int pan) override;
    void Stop(int id) override;
    void FadeOut(int id) override;
    void Pause(int id) override;
    void Resume(int id) override;
    void SetFrequency(int id, int frequency) override;
    void SetPan(int id, int pan) override;
    void SetMasterVolume(float fraction) override;
    void SetMasterVolumePercent(int percent) override;
    void SetSoundVolume(int id, int level) override;
    void SetEffectsVolume(float fraction) override;
    void ApplyVolumeFactor(float factor, int id) override;
    void SetDefinitionVolume(float percent, int id) override;
    bool IsPlaying(int id) const override;
    bool IsFading(int id) const override;
    void SetEnabled(bool enabled) override;
    void Update(float time) override;

    // State of the device and the tables, for tests and diagnostics.
    bool HasDevice() const { return m_Device != 0; }
    int GetSoundCount() const { return m_SoundCount; }
    // The slot of the id, or -1 when the id has no sound.
    int GetSlot(int id) const;
    const std::string& GetSlotPath(int slot) const;
    // Null outside the tables or where no buffer exists.
    CSoundBuffer* GetBuffer(int slot, int voice) const;
    int GetVoiceState(int slot, int voice) const;
    float GetVolumeFactor(int slot, int voice) const;
    float GetDefinitionVolume(int slot, int voice) const;
    // Entries of the fade list, marked ones excluded.
    int GetFadeCount() const;
    // Null when the device could not be opened.
    CAudioMixer* GetMixer() const { return m_Mixer.get(); }
    // A paused device stops pulling frames, so a test can drive the mixer itself.
    void PauseDevice(bool pause);

    // The buffer volume of a play: trunc(factor x volume) - 10000, saturated
    // to the int range.
    static int ComputeBufferVolume(float factor, int volume);
    // The factor of SetEffectsVolume: 0 for a fraction not above 0, otherwise
    // 0.5 x fraction + 0.5 limited to 0 to 1.
    static float ComputeEffectsFactor(float fraction);
    // The percent of SetMasterVolume: trunc(square root of fraction x 100);
    // 0 for a fraction not above 0.
    static int ComputeMasterPercent(float fraction);

private:
    struct SVoiceRecord
    {
        int m_State = STATE_IDLE;
        bool m_Looping = false;
        float m_VolumeFactor = 1.0f;
        float m_DefinitionVolume = 1.0f;
    };

    static void AudioCallback(void* user, std::uint8_t* stream, int length);

    std::size_t Index(int slot, int voice) const { return static_cast<std::size_t>(slot) * MAX_VOICES + voice; }
    int VoiceCount(int slot) const { return m_MultiVoice[static_cast<std::size_t>(slot)] ? MAX_VOICES : 1; }
    void ReleaseSlot(int slot);

    std::uint32_t m_Device = 0;
    bool m_AudioInitialised = false;
    std::unique_ptr<CAudioMixer> m_Mixer;

    int m_SoundCount = 0;
    std::vector<CSoundBuffer*> m_Buffers;
    std::vector<SVoiceRecord> m_Records;
    std::vector<std::string> m_Paths;
    std::vector<bool> m_MultiVoice;
    // Ordered, so that operations on every loaded sound go in id order.
    std::map<int, int> m_IdToSlot;

    // Ids of fading sounds; an id faded twice is on it twice.
    CList<int> m_FadeList;
    float m_LastUpdate = 0.0f;
};
