#pragma once
// The game-wide options every machine of a game shares: the difficulty and
// the arcade mode, chosen before a game starts, and the free-diplomacy
// switches. Saved in every game as `gameplaysettings`; the first two are
// changed by the set-game-play-options command and preset by the file
// gameplaysettings.txt, the switches by their own commands.

#include "persistence/persistent.h"

#include <string>
#include <vector>

class CStateHash;

class CGamePlaySettings : public CPersistent
{
public:
    static constexpr int DEFAULT_DIFFICULTY = 2;
    static constexpr const char* FILE_NAME = "gameplaysettings.txt";

    int GetDifficulty() const { return m_Difficulty; }
    void SetDifficulty(int difficulty) { m_Difficulty = difficulty; }
    // Above 0: arcade play.
    int GetArcade() const { return m_Arcade; }
    void SetArcade(int arcade) { m_Arcade = arcade; }
    bool IsArcade() const { return m_Arcade > 0; }
    // Off by default. While on, every country's diplomatic influence reads
    // 100.000 and the diplomatic actions cost none.
    bool IsFreeDiplomacy() const { return m_FreeDiplomacy; }
    void SetFreeDiplomacy(bool free) { m_FreeDiplomacy = free; }
    // Off by default. While on, any underground may raise partisans, however
    // weak.
    bool IsAlwaysSpawnPartisans() const { return m_AlwaysSpawnPartisans; }
    void SetAlwaysSpawnPartisans(bool always) { m_AlwaysSpawnPartisans = always; }
    // Off by default; turned by the host's console. While on, every day of
    // research completes a level, and every construction in production
    // completes on its next production day.
    bool IsInstantResearch() const { return m_InstantResearch; }
    void SetInstantResearch(bool on) { m_InstantResearch = on; }
    bool IsInstantConstruction() const { return m_InstantConstruction; }
    void SetInstantConstruction(bool on) { m_InstantConstruction = on; }

    // The first value is the difficulty, the second (when given) the arcade
    // value; the rest is ignored and an empty list changes nothing. Neither
    // value is range-checked: both are only compared, never used as an index.
    void SetOptions(const std::vector<int>& options);

    // setgameplayoptions = { difficulty arcade }: always both values; then
    // `free_diplomacy = yes` only while the switch is on, and
    // `spawn_partisan = yes` only while the always-spawn switch is on, and
    // `instant_research = yes`, `instant_construction = yes` likewise.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The values, into the game's state hash.
    void Hash(CStateHash& hash) const;

    // The path of the presets: the file at the data root, or the active mod's
    // copy below "mod/". False, logged, when the mod's name is not one plain
    // folder name: the name must not lead the read out of the mod's folder.
    static bool GetFilePath(const std::string& modName, std::string& path);

private:
    int m_Difficulty = DEFAULT_DIFFICULTY;
    int m_Arcade = 0;
    bool m_FreeDiplomacy = false;
    bool m_AlwaysSpawnPartisans = false;
    bool m_InstantResearch = false;
    bool m_InstantConstruction = false;
};

// The switches of the live game's settings; off while no game state exists.
bool IsInstantResearchOn();
bool IsInstantConstructionOn();
