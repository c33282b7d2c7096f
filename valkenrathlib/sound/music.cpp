// The current music object, the shared state and playlist, and the silent music.

#include "sound/music.h"

#include "sound/music_list.h"

#include <cmath>

namespace
{
// Holds the one music object in use together with the state, playlist and playlist index that
// outlive it. Shared() creates this record on first use, and the static accessors of CMusic read
// and write it, so replacing the music object keeps the playlist and the position in it.
// Constructing any music object, even one not yet installed, sets the shared state to stopped.
// CNullMusic stands in while nothing is installed and refuses each request.
struct SMusicShared
{
    std::unique_ptr<CMusic> m_Current;
    int m_State = CMusic::STATE_STOPPED;
    CMusicList m_Playlist;
    int m_PlaylistIndex = 0;
};

SMusicShared& Shared()
{
    // A function-local static is built on the first call, so code that runs during static
    // initialisation elsewhere can already use it.
    static SMusicShared shared;
    return shared;
}
} // namespace

CMusic::CMusic()
{
    SetState(STATE_STOPPED);
}

CMusic::~CMusic() = default;

CMusic* CMusic::GetInstance()
{
    SMusicShared& shared = Shared();
    // Also the path taken after SetInstance(nullptr). Callers get a borrowed pointer that dangles
    // once another object is installed.
    if (shared.m_Current == nullptr)
        shared.m_Current = std::make_unique<CNullMusic>();
    return shared.m_Current.get();
}

void CMusic::SetInstance(std::unique_ptr<CMusic> music)
{
    SMusicShared& shared = Shared();
    if (music.get() == shared.m_Current.get())
    {
        // Installing the installed object again must not delete it.
        (void)music.release();
        return;
    }
    shared.m_Current = std::move(music);
}

void CMusic::SetPlaylist(const CMusicList& playlist)
{
    SMusicShared& shared = Shared();
    shared.m_Playlist = playlist;
    // The old index may lie beyond the end of a shorter new list.
    shared.m_PlaylistIndex = 0;
}

int CMusic::GetState()
{
    return Shared().m_State;
}

void CMusic::SetState(int state)
{
    Shared().m_State = state;
}

const CMusicList& CMusic::GetPlaylist()
{
    return Shared().m_Playlist;
}

int CMusic::GetPlaylistIndex()
{
    return Shared().m_PlaylistIndex;
}

void CMusic::SetPlaylistIndex(int index)
{
    Shared().m_PlaylistIndex = index;
}

int CMusic::ComputeVolumeLevel(float fraction)
{
    // The negated test also catches NaN, for which a plain "fraction <= 0" would be false.
    if (!(fraction > 0.0f))
        return SILENT_LEVEL;
    // For 0.0625 the roots are 0.25 and then 0.5, which gives level -5000. A fraction above 1
    // gives a positive level, which is not clamped here.
    const float x = std::sqrt(std::sqrt(fraction));
    const float level = x * 10000.0f - 10000.0f;
    // Converting a float outside the int range is undefined, so large results stop here. No lower
    // check is needed, as x is never negative and the level cannot fall below -10000.
    if (level >= 2147483647.0f)
        return INT32_MAX;
    return static_cast<int>(level);
}

bool CNullMusic::Play(const std::string&)
{
    return false;
}

bool CNullMusic::Start()
{
    return false;
}

bool CNullMusic::Stop()
{
    return false;
}

bool CNullMusic::TogglePause()
{
    return false;
}

bool CNullMusic::SetVolumeLevel(int)
{
    return false;
}

bool CNullMusic::SetVolume(float)
{
    return false;
}

int CNullMusic::GetVolumeLevel()
{
    return SILENT_LEVEL;
}

bool CNullMusic::SetBalance(int)
{
    return false;
}

int CNullMusic::GetBalance()
{
    return 0;
}

bool CNullMusic::CheckFinished()
{
    return false;
}

void CNullMusic::PlayNextTrack() {}

void CNullMusic::PlayFirstTrack() {}

bool CNullMusic::IsPlaying()
{
    return false;
}
