#pragma once
// The music object that plays the game's music files one track at a time, and
// the silent one used when music is off or before a device exists. One music
// state and one playlist exist per process, shared by every music object.
// Volumes are levels in hundredths of a decibel: 0 full, -10000 silence.

#include <memory>
#include <string>

class CMusicList;

class CMusic
{
public:
    enum EState : int
    {
        STATE_STOPPED = 0,
        STATE_PLAYING = 1,
        STATE_PAUSED = 2,
    };
    static constexpr int SILENT_LEVEL = -10000;
    static constexpr int FULL_LEVEL = 0;

    // Sets the shared music state to stopped.
    CMusic();
    CMusic(const CMusic&) = delete;
    CMusic& operator=(const CMusic&) = delete;
    virtual ~CMusic();

    // The current music object; installs a new CNullMusic when none is installed.
    static CMusic* GetInstance();
    // Installs the object, deleting the previous one when it differs; null
    // uninstalls, so that the next GetInstance installs the silent one.
    static void SetInstance(std::unique_ptr<CMusic> music);

    // Copies the record's folder and file names into the playlist; the
    // current track becomes 0.
    virtual void SetPlaylist(const CMusicList& playlist);
    // Loads the file and starts it from its beginning; the music state is not
    // changed, so callers follow it with Start. False when the file could not
    // be played. A path that cannot be opened throws CFileException.
    virtual bool Play(const std::string& path) = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    virtual bool TogglePause() = 0;
    virtual bool SetVolumeLevel(int level) = 0;
    // A fraction from 0 to 1, as the level ComputeVolumeLevel gives.
    virtual bool SetVolume(float fraction) = 0;
    virtual int GetVolumeLevel() = 0;
    virtual bool SetBalance(int balance) = 0;
    virtual int GetBalance() = 0;
    // True once, when the playing track has reached its end.
    virtual bool CheckFinished() = 0;
    // The next track of the playlist, wrapping to the first.
    virtual void PlayNextTrack() = 0;
    // Track 0 of the playlist; the current track is not changed.
    virtual void PlayFirstTrack() = 0;
    virtual bool IsPlaying() = 0;

    // The shared music state (EState).
    static int GetState();
    static const CMusicList& GetPlaylist();
    static int GetPlaylistIndex();

    // The volume curve: trunc(x x 10000 - 10000) in single precision, where x
    // is the square root of the square root of the fraction. 1 gives 0, 0.25
    // gives -2928 and 0 gives -10000. A fraction not above 0 (or NaN) counts
    // as 0; a result beyond the int range saturates.
    static int ComputeVolumeLevel(float fraction);

protected:
    static void SetState(int state);
    static void SetPlaylistIndex(int index);
};

// Plays nothing: Play and every control answer false, the volume level is
// -10000, the balance 0; the playlist is kept.
class CNullMusic : public CMusic
{
public:
    bool Play(const std::string& path) override;
    bool Start() override;
    bool Stop() override;
    bool TogglePause() override;
    bool SetVolumeLevel(int level) override;
    bool SetVolume(float fraction) override;
    int GetVolumeLevel() override;
    bool SetBalance(int balance) override;
    int GetBalance() override;
    bool CheckFinished() override;
    void PlayNextTrack() override;
    void PlayFirstTrack() override;
    bool IsPlaying() override;
};
