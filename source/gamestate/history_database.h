#pragma once
// The history database: every history container of the world (provinces,
// countries, the per-scenario overrides, the agreements, the historical wars
// and the historical leaders with their histories), filled from the history
// folder, and the walk that moves the whole world from one date to another
// in either direction.

#include "diplomacy/diplomatic_history.h"
#include "diplomacy/war.h"
#include "gamestate/country_history.h"
#include "gamestate/leader_history.h"
#include "gamestate/province_history.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class CLeader;
class CScenario;

// A scenario's overrides, applied on top of the history of the start date.
struct CScenarioHistory
{
    std::vector<std::unique_ptr<CCountryHistory>> m_CountryOverrides;
    std::vector<std::unique_ptr<CProvinceHistory>> m_ProvinceOverrides;
};

class CHistoryDataBase
{
public:
    // Leader identities of the leader files are of this type.
    static constexpr std::uint32_t LEADER_ID_TYPE = 37;
    static constexpr std::uint32_t MAX_LEADER_ID = 0x7FFFFFFE;

    CHistoryDataBase() = default;
    CHistoryDataBase(const CHistoryDataBase&) = delete;
    CHistoryDataBase& operator=(const CHistoryDataBase&) = delete;
    // Deletes the historical leaders and every container.
    ~CHistoryDataBase();

    // The singleton, made empty on first use.
    static CHistoryDataBase& GetInstance();
    // Replaces the singleton, deleting the old one.
    static void SetInstance(std::unique_ptr<CHistoryDataBase> database);
    // Hands the singleton over (null when none was made); the next
    // GetInstance makes an empty one.
    static std::unique_ptr<CHistoryDataBase> ReleaseInstance();

    // Reads every history file into the empty database (after construction
    // or Clear); nothing is applied to the world. The leaders of the last
    // load are deleted first.
    void Load();
    // Empties the containers so that the database can be loaded again.
    void Clear();
    // Applies (to later than from) or undoes everything dated between the
    // two dates, with the overrides when given; logs the move. Then the wars
    // with countries on both sides are the active ones.
    void Execute(const COrvDate& from, const COrvDate& to, CScenarioHistory* overrides);
    // Brings the world from the date the history stands at to the target,
    // the overrides of the game state's scenario in play on top of the start
    // date's history.
    void MoveToDate(const COrvDate& target, const COrvDate& current);
    // Hands the agreements and relation values dated up to the date to the
    // game state's diplomacy, the inactive wars begun by then to its previous
    // wars and the active wars, without their history after the game's date,
    // to its active wars. The game state owns them from then on; wars that
    // begin later stay here.
    void MoveHistoryToGameState(const COrvDate& date);

    // The overrides of the scenario, made empty on first look-up.
    CScenarioHistory& GetScenarioHistory(const CScenario* scenario);
    // Null outside the vectors.
    CProvinceHistory* GetProvinceHistory(int id) const;
    CCountryHistory* GetCountryHistory(int index) const;
    // The history of a leader of the leader files; null for any other leader.
    CLeaderHistory* GetLeaderHistory(const CLeader& leader) const;
    // The date of the leader's first promotion in its history; "1.1.1"
    // when it has none.
    COrvDate GetActivationDate(const CLeader& leader) const;
    // The leaders of the files whose first promotion is not after the day
    // are marked active.
    void MarkActiveLeaders(const COrvDate& today) const;
    int GetLeaderCount() const { return static_cast<int>(m_Leaders.size()); }
    // One more than the largest leader id the last load read; 1 before.
    std::uint32_t GetLeaderCounter() const { return m_LeaderCounter; }
    const CScenario* GetAppliedScenario() const { return m_AppliedScenario; }
    CDiplomaticHistory& GetDiplomaticHistory() { return *m_DiplomaticHistory; }
    // The historical wars still held here, in the order they became active
    // or inactive.
    const std::vector<std::unique_ptr<CWar>>& GetActiveWars() const { return m_ActiveWars; }
    const std::vector<std::unique_ptr<CWar>>& GetInactiveWars() const { return m_InactiveWars; }
    const CWarIndex& GetWarIndex() const { return m_WarIndex; }

private:
    struct SHistoricalLeader
    {
        std::unique_ptr<CLeader> m_Leader;
        std::unique_ptr<CLeaderHistory> m_History;
    };

    void DeleteLeaders();
    void MakeContainers();
    void LoadProvinceFiles();
    void LoadCountryFiles();
    void LoadScenarioOverrides();
    void LogMissingCountries() const;
    void LoadDiplomacyFiles();
    void LoadWarFiles();
    void LoadLeaderFiles();
    void LoadLeaderFile(const std::string& path);
    void ExecuteCountries(bool forward, const COrvDate& from, const COrvDate& to, CScenarioHistory* overrides);
    // Inactive wars with countries on both sides become active, and active
    // ones with a side emptied become inactive.
    void SortWars();

    std::vector<std::unique_ptr<CProvinceHistory>> m_ProvinceHistories;
    std::vector<std::unique_ptr<CCountryHistory>> m_CountryHistories;
    // Kept in the order first looked up; compared by identity only.
    std::vector<std::pair<const CScenario*, std::unique_ptr<CScenarioHistory>>> m_ScenarioHistories;
    std::unique_ptr<CDiplomaticHistory> m_DiplomaticHistory = std::make_unique<CDiplomaticHistory>();
    // Lists the entries of the wars below, which own them.
    CWarIndex m_WarIndex;
    std::vector<std::unique_ptr<CWar>> m_ActiveWars;
    std::vector<std::unique_ptr<CWar>> m_InactiveWars;
    // A leader's history and the date of its first promotion, found once the
    // file has been read: the entries stay as read, and the country's day
    // asks for the date of every leader of its pool.
    struct SLeaderRecord
    {
        CLeaderHistory* m_History = nullptr;
        COrvDate m_Activation;
    };
    static COrvDate FindActivationDate(const CLeaderHistory& history);

    std::vector<SHistoricalLeader> m_Leaders;
    std::unordered_map<const CLeader*, SLeaderRecord> m_LeaderHistories;
    std::uint32_t m_LeaderCounter = 1;
    const CScenario* m_AppliedScenario = nullptr;
};
