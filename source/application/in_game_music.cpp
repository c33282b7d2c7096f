// The music while a game runs: a new track when the last one has ended,
// chosen by the songs for the player's country or, when the game has no
// songs, from the music folder's files; and the console's next song.

#include "application/in_game_idler.h"

#include "graphics/graphics.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "rules/music_manager.h"
#include "script/event_scope.h"
#include "sound/music.h"

#include <cmath>

namespace in_game_music
{
// -1 before the first update of a game, -2 after it, 0 after a song of the
// song table, otherwise the music file list's index played last.
constexpr int BEFORE_FIRST_UPDATE = -1;
constexpr int AFTER_FIRST_UPDATE = -2;
constexpr int SONG_TABLE_TRACK = 0;
int g_LastTrack = BEFORE_FIRST_UPDATE;

// Shorter names are no file.
constexpr std::size_t SHORTEST_NAME = 3;

bool IsDeviceReady()
{
    const CGraphics* graphics = CGraphics::Get();
    return graphics != nullptr && graphics->IsDeviceReady();
}

// Loads the track and starts it while the device can draw; false when the
// music object could not load it.
bool PlayTrack(const std::string& path)
{
    CMusic* music = CMusic::GetInstance();
    try
    {
        if (!music->Play(path))
            return false;
    }
    catch (const CFileException& e)
    {
        LOG(LOG_CATEGORY_ERROR) << "The music file " << path << " cannot be played: " << e.GetDescription()
                                << std::flush;
        return false;
    }
    if (IsDeviceReady())
        music->Start();
    return true;
}
} // namespace in_game_music

void CInGameIdler::ForgetLastTrack()
{
    in_game_music::g_LastTrack = in_game_music::BEFORE_FIRST_UPDATE;
}

std::string CInGameIdler::ChooseSongForPlayer() const
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(GetPlayerTag());
    return CMusicManager::GetInstance()->ChooseNextSong(scope);
}

void CInGameIdler::UpdateMusic()
{
    using namespace in_game_music;
    CMusic* music = CMusic::GetInstance();
    if (g_LastTrack == BEFORE_FIRST_UPDATE)
    {
        music->Stop();
        g_LastTrack = AFTER_FIRST_UPDATE;
    }
    if (!(CSettings::GetInstance().GetMusicVolume() > 0.0f) || !IsDeviceReady())
        return;
    if (music->IsPlaying() && !music->CheckFinished())
        return;
    if (CMusicManager::GetInstance()->GetSongCount() > 0)
    {
        const std::string song = ChooseSongForPlayer();
        if (song.size() >= SHORTEST_NAME && PlayTrack(song))
            CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_GAME) << "new song " << song << std::endl;
        g_LastTrack = SONG_TABLE_TRACK;
        return;
    }
    if (m_MusicFiles.empty())
        return;
    const int count = static_cast<int>(m_MusicFiles.size());
    // The clock's whole seconds choose; with two or more files the next one
    // is never the last, so the index steps on when the second repeats it.
    int index = static_cast<int>(static_cast<long long>(std::floor(GetEngineTime())) % count);
    if (count >= 2 && index == g_LastTrack)
        index = (index + 1) % count;
    g_LastTrack = index;
    PlayTrack(m_MusicFiles[static_cast<std::size_t>(index)]);
}

std::string CInGameIdler::PlayNextSong()
{
    using namespace in_game_music;
    const std::string song = ChooseSongForPlayer();
    if (song.size() >= SHORTEST_NAME)
        PlayTrack(song);
    g_LastTrack = SONG_TABLE_TRACK;
    return song;
}
