// The music object over SDL2_mixer.

#include "sound/dx_music.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "sound/audio_mixer.h"
#include "sound/music_list.h"
#include "text/code_page.h"
#include "vfs/atomic_file.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// Set by the mixer's thread when a track has played to its end. The mixer
// also calls the hook when the music is halted, so every halt of ours clears it.
std::atomic<bool> g_TrackEnded{false};

void OnTrackEnded()
{
    g_TrackEnded.store(true);
}

// The music object whose track the mixer plays or last played.
const CDirectShowMusic* g_Owner = nullptr;
} // namespace

CDirectShowMusic::CDirectShowMusic()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Init Music" << std::endl;
    int result = -1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        m_AudioInitialised = true;
        // Decoders that fail to load only limit the formats that play.
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0)
        {
            m_MixerOpen = true;
            result = 0;
            Mix_HookMusicFinished(&OnTrackEnded);
        }
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Graph done " << result << std::endl;
    if (!m_MixerOpen)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to initialise music " << SDL_GetError() << std::endl;
}

CDirectShowMusic::~CDirectShowMusic()
{
    // A music object installed in this one's place may already be playing:
    // only the object whose track the mixer plays stops it. The end hook
    // stays, as it only sets a flag.
    if (g_Owner == this)
    {
        Stop();
        g_Owner = nullptr;
    }
    if (m_MixerOpen)
    {
        if (m_Track != nullptr)
            Mix_FreeMusic(m_Track);
        m_Track = nullptr;
        Mix_CloseAudio();
    }
    if (m_AudioInitialised)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool CDirectShowMusic::RunGraph()
{
    if (!m_MixerOpen || m_Track == nullptr)
        return false;
    switch (m_GraphState)
    {
    case GRAPH_RUNNING:
        return true;
    case GRAPH_PAUSED:
        Mix_ResumeMusic();
        break;
    case GRAPH_STOPPED:
        g_TrackEnded.store(false);
        if (Mix_PlayMusic(m_Track, 0) != 0)
            return false;
        g_Owner = this;
        break;
    }
    m_GraphState = GRAPH_RUNNING;
    return true;
}

bool CDirectShowMusic::PauseGraph()
{
    if (!m_MixerOpen || m_Track == nullptr)
        return false;
    if (m_GraphState == GRAPH_RUNNING)
    {
        Mix_PauseMusic();
        m_GraphState = GRAPH_PAUSED;
    }
    return m_GraphState == GRAPH_PAUSED;
}

bool CDirectShowMusic::StopGraph()
{
    if (!m_MixerOpen)
        return false;
    Mix_HaltMusic();
    g_TrackEnded.store(false);
    m_GraphState = GRAPH_STOPPED;
    return true;
}

bool CDirectShowMusic::ApplyVolume(int level)
{
    if (!m_MixerOpen || level < SILENT_LEVEL || level > FULL_LEVEL)
        return false;
    const float gain = HundredthsOfDecibelToGain(level);
    Mix_VolumeMusic(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    m_AppliedLevel = level;
    return true;
}

std::string CDirectShowMusic::ResolvePlayablePath(const std::string& path)
{
    // Opening throws CFileException for a file that cannot be opened.
    CFile file(CStream::TYPE_BINARY, path, false);
    const std::string realFolder = file.GetRealFolder();
    const std::vector<std::string> searchPath = CVirtualFileSystem::GetSearchPathList();
    // The base folder was mounted first, so it is searched last.
    const bool inBaseFolder = !searchPath.empty() && searchPath.back() == realFolder;
    const std::string writeFolder = CVirtualFileSystem::GetWriteFolder();
    // Virtual paths are in the code page of the game's texts, real ones UTF-8.
    if (inBaseFolder || (!writeFolder.empty() && realFolder == writeFolder))
        return realFolder + "/" + FileNameToUtf8(path);

    if (writeFolder.empty())
        return std::string();
    try
    {
        CByteBuffer bytes;
        if (!file.ReadAll(bytes) || bytes.IsEmpty())
            return std::string();
        CAtomicFile copy(CStream::TYPE_BINARY, path);
        copy.Write(bytes.GetData(), bytes.GetSize());
        copy.Commit();
    }
    catch (const CFileException&)
    {
        // The file system has logged why.
        return std::string();
    }
    return writeFolder + "/" + FileNameToUtf8(path);
}

bool CDirectShowMusic::Play(const std::string& path)
{
    std::string virtualPath = path;
    std::replace(virtualPath.begin(), virtualPath.end(), '\\', '/');
    const std::string realPath = ResolvePlayablePath(virtualPath);
    if (!m_MixerOpen || realPath.empty())
        return false;

    Mix_Music* track = Mix_LoadMUS_RW(SDL_RWFromFile(realPath.c_str(), "rb"), 1);
    if (track == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Couldn't play music " << realPath << ": " << Mix_GetError() << std::endl;
        return false;
    }
    StopGraph();
    if (m_Track != nullptr)
        Mix_FreeMusic(m_Track);
    m_Track = track;
    m_TrackPath = realPath;
    if (!RunGraph())
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Couldn't play music " << realPath << ": " << Mix_GetError() << std::endl;
        return false;
    }
    return true;
}

bool CDirectShowMusic::Start()
{
    if (GetState() == STATE_PLAYING)
        return true;
    if (!m_MixerOpen)
        return false;
    const bool running = RunGraph();
    ApplyVolume(m_RememberedLevel);
    SetState(STATE_PLAYING);
    return running;
}

bool CDirectShowMusic::Stop()
{
    if (GetState() == STATE_STOPPED)
        return true;
    if (!m_MixerOpen)
        return false;
    // Halting also rewinds: the next run starts the track from its beginning.
    const bool stopped = StopGraph();
    SetState(STATE_STOPPED);
    return stopped;
}

bool CDirectShowMusic::TogglePause()
{
    if (!m_MixerOpen)
        return false;
    if (GetState() == STATE_PLAYING)
    {
        SetState(STATE_PAUSED);
        return PauseGraph();
    }
    SetState(STATE_PLAYING);
    return RunGraph();
}

bool CDirectShowMusic::SetVolumeLevel(int level)
{
    if (!m_MixerOpen)
        return false;
    m_RememberedLevel = level;
    return ApplyVolume(level);
}

bool CDirectShowMusic::SetVolume(float fraction)
{
    return SetVolumeLevel(ComputeVolumeLevel(fraction));
}

int CDirectShowMusic::GetVolumeLevel()
{
    return m_MixerOpen ? m_AppliedLevel : 0;
}

bool CDirectShowMusic::SetBalance(int balance)
{
    if (!m_MixerOpen || balance < CSoundBuffer::PAN_LEFT || balance > CSoundBuffer::PAN_RIGHT)
        return false;
    float left;
    float right;
    PanToGains(balance, left, right);
    if (Mix_SetPanning(MIX_CHANNEL_POST, static_cast<Uint8>(std::lround(left * 255.0f)),
                       static_cast<Uint8>(std::lround(right * 255.0f))) == 0)
        return false;
    m_Balance = balance;
    return true;
}

int CDirectShowMusic::GetBalance()
{
    return m_MixerOpen ? m_Balance : 0;
}

bool CDirectShowMusic::CheckFinished()
{
    if (GetState() != STATE_PLAYING || !m_MixerOpen)
        return false;
    if (!g_TrackEnded.exchange(false))
        return false;
    StopGraph();
    return true;
}

void CDirectShowMusic::PlayNextTrack()
{
    const int count = GetPlaylist().GetCount();
    if (count == 0)
        return;
    int index = GetPlaylistIndex() + 1;
    if (index >= count)
        index = 0;
    SetPlaylistIndex(index);
    Play(GetPlaylist().GetTrack(index));
}

void CDirectShowMusic::PlayFirstTrack()
{
    if (GetPlaylist().GetCount() == 0)
        return;
    Play(GetPlaylist().GetTrack(0));
}

bool CDirectShowMusic::IsPlaying()
{
    return GetState() == STATE_PLAYING;
}
