#pragma once
// The current game state: the root that owns the running world. So far it
// holds what the clock, player, setup and session commands change: the date,
// the speed, the checksum list, the human players, the controller of each
// country, the local player's country, the game-play settings and the queue
// of provinces to refresh; and the per-game records: selection groups, trait
// filters, statistics series, allied objectives and strategic resource access.

#include "gamestate/allied_objectives.h"
#include "gamestate/game_play_settings.h"
#include "gamestate/graph_statistics.h"
#include "gamestate/human_player.h"
#include "gamestate/selection_groups.h"
#include "gamestate/strategic_resource_access.h"
#include "gamestate/trait_filters.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <string>
#include <vector>

class CCurrentGameState : public CPersistent
{
public:
    static constexpr int SLOWEST_SPEED = 0;
    static constexpr int FASTEST_SPEED = 4;
    // Who controls a country.
    enum EController : int
    {
        CONTROLLER_AI = 0,
        CONTROLLER_LOCAL_HUMAN = 1,
        CONTROLLER_REMOTE_HUMAN = 2,
    };
    // The province update list's entry that asks for every province.
    static constexpr int ALL_PROVINCES = -1;
    // Checksum entries: the random generator's draw count and its seed.
    static constexpr int CHECKSUM_RANDOM_COUNT = 0;
    static constexpr int CHECKSUM_RANDOM_SEED = 1;

    static CCurrentGameState& GetInstance();
    // Back to a new, empty game (tests, and a game that ends).
    void Reset();

    const COrvDate& GetDate() const { return m_Date; }
    void SetDate(const COrvDate& date) { m_Date = date; }

    int GetSpeed() const { return m_Speed; }
    // Clamped to the five speeds.
    void SetSpeed(int speed);

    std::vector<int>& GetChecksums() { return m_Checksums; }
    const std::vector<int>& GetChecksums() const { return m_Checksums; }
    // Stores the random generator's draw count and seed in their entries.
    void SetRandomChecksums(int count, int seed);

    // Human players, newest first.
    const std::vector<CHumanPlayer>& GetHumanPlayers() const { return m_Players; }
    std::vector<CHumanPlayer>& GetHumanPlayers() { return m_Players; }
    void AddHumanPlayer(const CHumanPlayer& player);
    // Removes the player of the id; false when there is none.
    bool RemoveHumanPlayer(int id);
    // The player of the id, or the null player (id -1), which must not be changed.
    CHumanPlayer& FindHumanPlayer(int id);
    const CHumanPlayer& GetNullPlayer() const { return m_NullPlayer; }
    bool HavePlayersChanged() const { return m_PlayersChanged; }
    void SetPlayersChanged(bool changed) { m_PlayersChanged = changed; }

    // The controller of the country index; the computer for any index never set.
    int GetController(int countryIndex) const;
    void SetController(int countryIndex, int controller);
    // Every index with an entry, the null country's (0) included.
    int GetControllerCount() const { return static_cast<int>(m_Controllers.size()); }

    const CCountryTag& GetLocalTag() const { return m_LocalTag; }
    void SetLocalTag(const CCountryTag& tag) { m_LocalTag = tag; }

    CGamePlaySettings& GetGamePlaySettings() { return m_GamePlaySettings; }
    const CGamePlaySettings& GetGamePlaySettings() const { return m_GamePlaySettings; }
    // Reads gameplaysettings.txt (the mod's copy when a mod is named) through
    // the game state's own reader, so that it may preset any top-level key of
    // a saved game. A missing file is no error; false when the mod's name is
    // no plain folder name or the file has errors.
    bool ReadGamePlaySettingsFile(const std::string& modName);
    // The top-level keys of a saved game known so far: `gameplaysettings`.
    // Other keys are skipped whole and silently.
    bool ReadMember(CReader& reader, int token) override;

    CSelectionGroupTable& GetSelectionGroups() { return m_SelectionGroups; }
    const CSelectionGroupTable& GetSelectionGroups() const { return m_SelectionGroups; }
    CTraitFilters& GetTraitFilters() { return m_TraitFilters; }
    const CTraitFilters& GetTraitFilters() const { return m_TraitFilters; }

    CGraphStatistics& GetIncomeStatistics() { return m_IncomeStatistics; }
    CGraphStatistics& GetNationSizeStatistics() { return m_NationSizeStatistics; }
    CGraphStatistics& GetInflationStatistics() { return m_InflationStatistics; }

    CAlliedObjectives& GetAlliedObjectives() { return m_AlliedObjectives; }
    const CAlliedObjectives& GetAlliedObjectives() const { return m_AlliedObjectives; }
    CStrategicResourceAccess& GetStrategicResourceAccess() { return m_StrategicResourceAccess; }
    const CStrategicResourceAccess& GetStrategicResourceAccess() const { return m_StrategicResourceAccess; }

    const std::vector<int>& GetProvinceUpdates() const { return m_ProvinceUpdates; }
    void QueueProvinceUpdate(int province) { m_ProvinceUpdates.push_back(province); }

    // A human takes the country in a running game; the time keeper then logs
    // that the computer no longer runs it.
    void HandCountryToHuman(const CCountryTag& country, bool local, bool authority);
    // The computer takes the country over.
    void HandCountryToAI(const CCountryTag& country);

private:
    CCurrentGameState() = default;

    COrvDate m_Date;
    int m_Speed = SLOWEST_SPEED;
    std::vector<int> m_Checksums;
    std::vector<CHumanPlayer> m_Players;
    CHumanPlayer m_NullPlayer;
    bool m_PlayersChanged = false;
    std::vector<int> m_Controllers;
    CCountryTag m_LocalTag;
    CGamePlaySettings m_GamePlaySettings;
    CSelectionGroupTable m_SelectionGroups;
    CTraitFilters m_TraitFilters;
    CGraphStatistics m_IncomeStatistics;
    CGraphStatistics m_NationSizeStatistics;
    CGraphStatistics m_InflationStatistics;
    CAlliedObjectives m_AlliedObjectives;
    CStrategicResourceAccess m_StrategicResourceAccess;
    std::vector<int> m_ProvinceUpdates;
};
