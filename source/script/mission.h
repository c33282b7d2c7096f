#pragma once
// Missions: scripted goals the game gives a country, read from the mission
// files. Each names the kind of target it takes (a province or a country),
// a weight per candidate, the conditions that allow, complete and abort it
// and the effect carried out on success. The null mission stands for no
// mission wherever a mission is needed.

#include "persistence/country_tag.h"
#include "script/effect.h"
#include "script/mean_time_to_happen.h"
#include "script/trigger.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CCountry;
class CEventScope;
class CProvince;

// Which targets a mission takes.
enum EMissionKind : std::int32_t
{
    MISSION_SELF = 0,
    MISSION_OUR_PROVINCES = 1,
    MISSION_NEIGHBOR_PROVINCES = 2,
    MISSION_EMPTY_PROVINCES = 3,
    MISSION_ENEMY_PROVINCES = 4,
    MISSION_SEA_ZONES = 5,
    MISSION_NEIGHBOR_COUNTRIES = 6,
    // Kinds 7 and 8 read the live AI strategy's rival and threat lists,
    // which countries do not carry yet: until they do, they find no target.
    MISSION_RIVAL_COUNTRIES = 7,
    MISSION_THREAT_COUNTRIES = 8,
    MISSION_WAR_COUNTRIES = 9,
};

class CMission : public CPersistent
{
public:
    explicit CMission(std::string name) : m_Name(std::move(name)) {}

    // "type" (a kind's keyword; any other word is kind 0), "chance",
    // "abort", "allow", "success" and "effect"; any other key is logged with
    // the file and the line and its value skipped whole.
    bool ReadMember(CReader& reader, int token) override;
    // True for a mission of the data; false for the null mission.
    virtual bool IsOrdinary() const { return true; }

    const std::string& GetName() const { return m_Name; }
    EMissionKind GetKind() const { return m_Kind; }
    void SetKind(EMissionKind kind) { m_Kind = kind; }
    const CMeanTimeToHappen& GetChance() const { return m_Chance; }
    const CAndTrigger& GetAbort() const { return m_Abort; }
    const CAndTrigger& GetAllow() const { return m_Allow; }
    const CAndTrigger& GetSuccess() const { return m_Success; }
    const CEffect& GetEffect() const { return m_Effect; }
    // Whether "allow" and "chance" read nothing of the scope's province:
    // then one test of the country serves every province target.
    bool IsProvinceFree() const { return m_ProvinceFree; }
    void PostRead() override;

private:
    std::string m_Name;
    EMissionKind m_Kind = MISSION_SELF;
    CMeanTimeToHappen m_Chance;
    CAndTrigger m_Abort;
    CAndTrigger m_Allow;
    CAndTrigger m_Success;
    CEffect m_Effect;
    bool m_ProvinceFree = false;
};

class CNullMission final : public CMission
{
public:
    static constexpr const char* NAME = "no_mission";

    // The one instance, made on first use.
    static const CNullMission& Get();

    CNullMission() : CMission(NAME) {}
    bool IsOrdinary() const override { return false; }
};

// A candidate of the choice: a mission with the scope's country and
// province for one target, and its weight.
struct SMissionCandidate
{
    const CMission* m_Mission;
    CCountryTag m_Country;
    std::int32_t m_Province;
    std::int64_t m_Weight;
};

class CMissionDataBase
{
public:
    // The database, made on first use holding only the null mission.
    static CMissionDataBase& GetInstance();
    // Replaces the database, deleting the previous one; null drops it.
    static void SetInstance(CMissionDataBase* database);
    // Counts the times missions were dropped (a database emptied, replaced
    // or deleted): a holder of a mission from an earlier count finds it
    // again by name.
    static std::uint64_t GetGeneration();

    CMissionDataBase();
    ~CMissionDataBase();
    CMissionDataBase(const CMissionDataBase&) = delete;
    CMissionDataBase& operator=(const CMissionDataBase&) = delete;

    // Empties the database (the null mission stays first) and reads every
    // ".txt" file of the missions folder, base files first.
    void LoadMissions();
    // Appends the file's missions: every top-level block is one mission of
    // its key's name. False when the file cannot be opened.
    bool LoadMissionFile(const std::string& path);
    void Clear();

    // The null mission first, then the missions in load order; not owned.
    const std::vector<const CMission*>& GetMissions() const { return m_Order; }
    // The mission of the name, the one loaded last; null for none. The
    // null mission's name finds the null mission.
    const CMission* FindMission(std::string_view name) const;
    // The mission's place in the load order; -1 for one not held.
    int GetIndex(const CMission* mission) const;

    // The weighted choice of a mission and a target for the scope's country
    // (every candidate tested in its own copy of the scope), the excluded
    // name left out. Writes the chosen target into the scope; the null
    // mission, with the scope as it was, when nothing is allowed. Draws from
    // the game's generator only when the total weight is 0.1 or more.
    const CMission* Choose(CEventScope& scope, std::string_view excluded) const;
    // The candidates of the last choice, in order; for tests and tools.
    const std::vector<SMissionCandidate>& GetLastCandidates() const { return m_Candidates; }
    // The candidate of a draw r among the candidates: the walk of ten
    // times the weights down from (r mod m) x 1000, m the whole part of
    // ten times the total weight.
    static std::size_t PickCandidate(const std::vector<SMissionCandidate>& candidates, std::int64_t total,
                                     std::int32_t draw);

private:
    void AddCandidates(const CMission& mission, const CEventScope& scope, const CCountry& country) const;
    void TryProvince(const CMission& mission, const CEventScope& scope, int province) const;
    void TryCountry(const CMission& mission, const CEventScope& scope, const CCountryTag& target) const;
    // The land and the sea provinces by id, kept while the game's province
    // table stays the same.
    void UpdateProvinceKinds(const std::vector<CProvince*>& provinces) const;
    // The land provinces no country owns, by id, kept while no province
    // changes hands.
    const std::vector<int>& GetUnownedLand(const std::vector<CProvince*>& provinces) const;

    std::vector<std::unique_ptr<CMission>> m_Missions;
    std::vector<const CMission*> m_Order;
    std::unordered_map<std::string, const CMission*> m_ByName;
    // Working lists of the serial choice, kept to spare allocations.
    mutable std::vector<SMissionCandidate> m_Candidates;
    mutable std::vector<std::uint32_t> m_ProvinceMarks;
    mutable std::uint32_t m_Mark = 0;
    mutable const CProvince* const* m_KindsOf = nullptr;
    mutable std::size_t m_KindsCount = 0;
    mutable std::vector<int> m_LandProvinces;
    mutable std::vector<int> m_SeaZones;
    mutable std::vector<int> m_UnownedLand;
    mutable bool m_UnownedLandKnown = false;
    mutable std::uint64_t m_UnownedLandRevision = 0;
    // For a province-free mission of a province kind, the weight of every
    // target, its conditions tested once.
    mutable bool m_FixedTargets = false;
    mutable std::int64_t m_FixedWeight = 0;
};
