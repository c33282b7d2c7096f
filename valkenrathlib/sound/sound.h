#pragma once
// The sound object that plays the game's sound effects, and the silent one used
// when sound is off or before a device exists. Sounds are named in the sound
// definition file; the game plays them by name or by the id the name maps to.
// Volumes of the play calls are levels from 0 to 10000 (full); the device
// works in hundredths of a decibel from -10000 (silence) to 0 (full).

#include <functional>
#include <memory>
#include <string>

class CReader;
class CSoundConfigurator;

class CSound
{
public:
    static constexpr int FULL_VOLUME = 10000;
    // The pan the play-once calls pass; the device ignores the play pan.
    static constexpr int DEFAULT_PLAY_PAN = 128;

    CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;
    virtual ~CSound();

    // The current sound object; installs a new CNullSound when none is installed.
    static CSound* GetInstance();
    // Installs the object, deleting the previous one when it differs; null
    // uninstalls, so that the next GetInstance installs the silent one.
    static void SetInstance(std::unique_ptr<CSound> sound);

    // Reads the definitions of the sound definition file, each entry
    // name = { file = .. volume = .. pitch = .. pan = .. voicetype = .. },
    // loading each sound into this object under the next id.
    virtual void LoadDefinitions(CReader& reader);

    // True when the sound was loaded into the next slot under the id.
    virtual bool LoadSound(int id, const std::string& file, bool multiVoice) = 0;
    virtual void ReleaseSound(int id) = 0;
    // looping 1 plays looping; volume is a level from 0 to 10000; the pan is not used.
    virtual void Play(int id, int looping, int volume, int pan) = 0;
    // Plays one of the ids once, picked with the C library's rand().
    void PlayOneOf(int a, int b, int c, int d, int e);
    void PlayOneOf(int a, int b, int c, int d);
    void PlayOneOf(int a, int b, int c);
    void PlayOneOf(int a, int b);
    // Play (id, 0, default play volume, 128).
    void PlayOnce(int id);
    // Play (id, looping, default play volume, 128).
    void PlayLooping(int id, int looping);
    virtual void Stop(int id) = 0;
    virtual void FadeOut(int id) = 0;
    virtual void Pause(int id) = 0;
    virtual void Resume(int id) = 0;
    virtual void SetFrequency(int id, int frequency) = 0;
    virtual void SetPan(int id, int pan) = 0;
    virtual void SetMasterVolume(float fraction) = 0;
    // The base stores percent as the default play volume.
    virtual void SetMasterVolumePercent(int percent);
    virtual void SetSoundVolume(int id, int level) = 0;
    virtual void SetEffectsVolume(float fraction) = 0;
    virtual void ApplyVolumeFactor(float factor, int id) = 0;
    virtual void SetDefinitionVolume(float percent, int id) = 0;
    // Looks the name up (logging a missing name) and plays it once unless it plays.
    void PlayByName(const std::string& name);
    void PlayIfIdle(int id);
    virtual bool IsPlaying(int id) const = 0;
    virtual bool IsFading(int id) const = 0;
    // The base stores the flag.
    virtual void SetEnabled(bool enabled);
    // The per-frame update with the clock's time in seconds; drives fade-outs.
    virtual void Update(float time) = 0;

    int GetDefaultPlayVolume() const { return m_DefaultPlayVolume; }
    bool IsEnabled() const { return m_Enabled; }

protected:
    using CConfiguratorMaker = std::function<std::unique_ptr<CSoundConfigurator>(const std::string& name)>;
    // The definition reader, with the configurator that each entry reads into.
    void ReadDefinitions(CReader& reader, const CConfiguratorMaker& makeConfigurator);

    int m_DefaultPlayVolume = FULL_VOLUME;
    bool m_Enabled = true;
};

// Plays nothing: loads fail, queries answer false, and the master volume
// percent is ignored.
class CNullSound : public CSound
{
public:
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
    void Update(float time) override;
};
