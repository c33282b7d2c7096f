#pragma once
// What the application and its frame loop read from the parts of the engine
// around them: the user's settings, the version record, and the per-frame calls
// into graphics and sound. Each has a plain stand-in here, so the application
// runs (and is tested) before those parts are wired in.

#include "maths/fixed_point.h"

#include <memory>
#include <string>

class CClock;
class CSystem;

// The user settings that the application reads: the window's size and mode,
// and the volumes and the mouse speed in percent. Read again every frame.
struct SApplicationSettings
{
    int m_Width = 1024;
    int m_Height = 768;
    bool m_FullScreen = false;
    float m_MasterVolume = 100.0f;
    float m_SoundFxVolume = 100.0f;
    float m_MusicVolume = 100.0f;
    float m_MouseSpeed = 50.0f;
};

// The version record: a name, an executable number and a data number.
struct SApplicationVersion
{
    SApplicationVersion() = default;
    explicit SApplicationVersion(std::string name) : m_Name(std::move(name)) {}

    CFixedPoint m_MinValue;
    int m_Executable = 0;
    int m_Data = 0;
    std::string m_Name;

    bool operator==(const SApplicationVersion&) const = default;
};

// The calls of the frame loop into graphics and sound. The defaults: the device
// is lost while the graphics object says it is not ready; volumes and the update go to
// the current sound and music objects (the silent ones are installed when none
// is); the time is read from a clock the system makes (0 with the inert system).
class CFrameServices
{
public:
    // Makes a clock through the system and starts it.
    explicit CFrameServices(CSystem& system);
    CFrameServices(const CFrameServices&) = delete;
    CFrameServices& operator=(const CFrameServices&) = delete;
    virtual ~CFrameServices();

    // True while the graphics device cannot draw; the loop then sleeps 100 ms a frame.
    virtual bool IsGraphicsDeviceLost();
    // CSound::SetEffectsVolume of the current sound object, a fraction.
    virtual void SetEffectsVolume(float volume);
    // CMusic::SetVolume of the current music object, a fraction.
    virtual void SetMusicVolume(float volume);
    // CSound::Update of the current sound object with the clock's time in seconds.
    virtual void UpdateSound(double time);
    // The clock's time in seconds.
    virtual double GetTime();

private:
    std::unique_ptr<CClock> m_Clock;
};
