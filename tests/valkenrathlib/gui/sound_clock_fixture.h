#pragma once
// For the widget tests that hear and time: a sound object that records what
// it plays (and can say a sound is still playing), named sounds entered into
// the process-wide sound table once, and a system object whose clocks read
// the time the test sets.

#include "platform/clock.h"
#include "platform/system.h"
#include "sound/sound.h"
#include "sound/sound_configurator.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gui_test
{
class CRecordingSound : public CNullSound
{
public:
    bool LoadSound(int, const std::string&, bool) override { return true; }
    void Play(int id, int, int, int) override { m_Played.push_back(id); }
    bool IsPlaying(int id) const override { return m_Playing.count(id) != 0; }

    std::vector<int> m_Played;
    std::set<int> m_Playing;
};

// The id of the sound name, entered into the sound table on first use.
inline int DefineSound(const std::string& name)
{
    const int known = CSoundConfigurator::GetSound(name, false);
    if (known >= 0)
        return known;
    CRecordingSound loader;
    CSoundConfigurator configurator(name, &loader);
    configurator.PostRead();
    return CSoundConfigurator::GetSound(name, false);
}

class CSetClock : public CClock
{
public:
    void Start() override { m_Running = true; }
    void Reset() override
    {
        m_Time = 0.0;
        m_Running = false;
    }
    void Stop() override { m_Running = false; }
    void Restart() override { Start(); }
    double GetTime() const override { return m_Time; }
    bool IsRunning() const override { return m_Running; }

    double m_Time = 0.0;
    bool m_Running = false;
};

// Every clock it makes is kept, so the test can set the time of the last one.
class CSetClockSystem : public CNullSystem
{
public:
    std::unique_ptr<CClock> CreateClock() override
    {
        auto clock = std::make_unique<CSetClock>();
        m_Clocks.push_back(clock.get());
        return clock;
    }
    std::vector<CSetClock*> m_Clocks;
};

// Installs a recording sound and a set-clock system for the test's life.
class CHeardAndTimed
{
public:
    CHeardAndTimed()
    {
        auto sound = std::make_unique<CRecordingSound>();
        m_Sound = sound.get();
        CSound::SetInstance(std::move(sound));
        auto system = std::make_unique<CSetClockSystem>();
        m_System = system.get();
        CSystem::SetInstance(std::move(system));
    }
    ~CHeardAndTimed()
    {
        CSound::SetInstance(nullptr);
        CSystem::SetInstance(nullptr);
    }
    CHeardAndTimed(const CHeardAndTimed&) = delete;
    CHeardAndTimed& operator=(const CHeardAndTimed&) = delete;

    CRecordingSound* m_Sound;
    CSetClockSystem* m_System;
};
} // namespace gui_test
