#pragma once
// The music object that plays through SDL2_mixer. It keeps the shape of a
// media graph: a current track that is loaded, then run, paused or stopped;
// a remembered volume level applied whenever playing starts; and an end event
// that CheckFinished collects. A file that lies in a content package or an
// archive is first copied into the write folder under its own relative path,
// so that the player reads a plain file.

#include "sound/music.h"

#include <string>

struct _Mix_Music;

class CDirectShowMusic : public CMusic
{
public:
    // Logs "Init Music" and "Graph done " with 0 when the mixer opened, -1
    // when it did not; without a mixer every operation that needs it answers
    // false and does nothing.
    CDirectShowMusic();
    // Stops as Stop does, then frees the track and closes the mixer.
    ~CDirectShowMusic() override;

    // '\' in the path is read as '/'. The file is opened through the virtual
    // file system (CFileException when it cannot be). False when the mixer is
    // not open, a packaged file is empty or cannot be copied, or the file
    // cannot be loaded or started; the previous track then stays.
    bool Play(const std::string& path) override;
    // In the playing state: true. Otherwise runs the track, applies the
    // remembered volume, enters the playing state and answers whether
    // running succeeded.
    bool Start() override;
    // In the stopped state: true. Otherwise stops, rewinds, enters the stopped
    // state and answers whether stopping succeeded.
    bool Stop() override;
    // Playing: pause (state 2); otherwise run (state 1).
    bool TogglePause() override;
    // Remembers the level and applies it; false outside -10000 to 0.
    bool SetVolumeLevel(int level) override;
    bool SetVolume(float fraction) override;
    // The level last applied (0, full volume, at first); 0 without a mixer.
    int GetVolumeLevel() override;
    // -10000 (left) to 10000 (right) in hundredths of a decibel taken off the
    // far side; false outside that range.
    bool SetBalance(int balance) override;
    int GetBalance() override;
    // In the playing state, once the track has ended: stops it and answers
    // true; the state stays playing.
    bool CheckFinished() override;
    void PlayNextTrack() override;
    void PlayFirstTrack() override;
    bool IsPlaying() override;

    bool HasMixer() const { return m_MixerOpen; }
    // The real path of the current track.
    const std::string& GetTrackPath() const { return m_TrackPath; }

private:
    enum EGraphState
    {
        GRAPH_STOPPED,
        GRAPH_PAUSED,
        GRAPH_RUNNING,
    };

    bool RunGraph();
    bool PauseGraph();
    bool StopGraph();
    bool ApplyVolume(int level);
    // The real file for a virtual path, copying a packaged file into the write
    // folder; empty when that fails.
    static std::string ResolvePlayablePath(const std::string& path);

    bool m_AudioInitialised = false;
    bool m_MixerOpen = false;
    _Mix_Music* m_Track = nullptr;
    std::string m_TrackPath;
    EGraphState m_GraphState = GRAPH_STOPPED;
    int m_RememberedLevel = FULL_LEVEL;
    int m_AppliedLevel = FULL_LEVEL;
    int m_Balance = 0;
};
