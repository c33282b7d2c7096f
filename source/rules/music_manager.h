#pragma once
// The game's songs and the choice of the next one. Songs are read from the
// files music/*.txt; each has a chance whose weight depends on the situation
// of the player's country, and the six songs chosen last are not chosen again.

#include "core/list.h"
#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "script/mean_time_to_happen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CEventScope;
class CReader;

class CSong : public CPersistent
{
public:
    // "name" (the file name below music/) and "chance" (a mean-time-to-happen
    // block); other keys are skipped without a message.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    const CMeanTimeToHappen& GetChance() const { return m_Chance; }
    CMeanTimeToHappen& GetChance() { return m_Chance; }

    // A song's file name comes from data: one plain file name, without
    // folders, drive, "." or "..", control bytes or bytes of 128 and above.
    static bool IsValidName(const std::string& name);

private:
    std::string m_Name;
    CMeanTimeToHappen m_Chance;
};

class CMusicManager
{
public:
    static constexpr const char* MUSIC_FOLDER = "music";
    static constexpr const char* SONG_FILE_SUFFIX = ".txt";
    // The recent list keeps the songs chosen last; once it holds more than
    // this many, each choice drops its oldest entry.
    static constexpr int RECENT_LIMIT = 5;

    CMusicManager();
    CMusicManager(const CMusicManager&) = delete;
    CMusicManager& operator=(const CMusicManager&) = delete;
    ~CMusicManager();

    // The instance, made empty on first use.
    static CMusicManager* GetInstance();
    // Installs another, deleting the previous one with its songs; null
    // uninstalls, so that the next GetInstance makes an empty one.
    static void SetInstance(std::unique_ptr<CMusicManager> manager);

    // Appends the songs of every "song" block of the reader's input; other
    // members are skipped. A song whose name is not a plain file name is
    // logged with the file and line (LOG_CATEGORY_ERROR) and left out. Logs
    // "Loaded <count> songs." (LOG_CATEGORY_SETUP) and deletes the reader.
    void Load(std::unique_ptr<CReader> reader);
    // Loads every file of the folder music whose name ends in ".txt", in the
    // order of the listing, each through its own reader. A file that cannot
    // be read adds no songs.
    void LoadSongFiles();

    // The path of the next song, "music/" followed by its name, or the empty
    // string when no song qualifies; seeded from the current time in seconds.
    std::string ChooseNextSong(const CEventScope& scope);
    // The same with the generator seeded from seed: each song in file order
    // that is not recent draws r and weighs chance x (5 + r mod 5); the
    // strictly highest positive value wins, the earlier song among equals.
    std::string ChooseNextSong(const CEventScope& scope, std::int32_t seed);

    int GetSongCount() const { return static_cast<int>(m_Songs.size()); }
    // Null outside 0 to count - 1.
    const CSong* GetSong(int index) const;
    const CList<CSong*>& GetRecentSongs() const { return m_RecentSongs; }

private:
    std::vector<std::unique_ptr<CSong>> m_Songs;
    // Not owned; oldest first.
    CList<CSong*> m_RecentSongs;
};
