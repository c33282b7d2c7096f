#pragma once
// The computer opponent's strategy record of one country: its personality,
// the force mix and division size it wants, the goals that the recalculation
// and conditions name (provinces to take, hold or build in, countries that
// threaten it or that it antagonises, befriends, protects, takes as vassal,
// crosses or treats as rivals), in lists kept in descending order of value,
// the countries against which it prepares war, and its theatres.
//
// A country holds three: the hard record from data, the event record that
// events and decisions add to, and the live record that Recalculate rebuilds
// from the world and both others. Every machine computes the live record
// alike; only the wanted sub-units are the local AI's own.

#include "ai/ai_goals.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"
#include "maths/fixed_point.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCountry;
class CCountryWarTargetValue;
class CDecision;
class CID;
class COwnerArea;
class CProvince;
class CStateHash;
class CTheatre;

class CAIStrategy final : public CAIGoals, public CPersistent
{
public:
    // The longest lists; the entries of least value go beyond them.
    static constexpr int MAX_CONQUER = 40;
    static constexpr int MAX_CONQUER_MILITARIST = 60;
    static constexpr int MAX_DEFEND = 1000;
    static constexpr int MAX_ANTAGONIZE = 7;
    static constexpr int MAX_BEFRIEND = 7;
    static constexpr int MAX_BEFRIEND_DIPLOMAT = 14;
    static constexpr int MAX_PROTECT = 6;
    static constexpr int MAX_PROTECT_DIPLOMAT = 12;
    static constexpr int MAX_VASSAL = 10;
    static constexpr int MAX_MILITARY_ACCESS = 10;
    static constexpr int MAX_RIVAL = 4;
    // Normalise scales a country list down to this top value.
    static constexpr int NORMAL_TOP = 400;

    // The country lists, in the order the saved block writes them.
    enum ECountryList
    {
        LIST_THREAT,
        LIST_ANTAGONIZE,
        LIST_BEFRIEND,
        LIST_PROTECT,
        LIST_RIVAL,
        LIST_VASSAL,
        LIST_MILITARY_ACCESS,
        COUNTRY_LIST_COUNT
    };

    struct SGoal
    {
        CCountryTag m_Country;
        int m_Value = 0;
    };
    struct SProvinceGoal
    {
        int m_Province = 0;
        int m_Value = 0;
    };
    // A building type wanted in a province.
    struct SBuildingGoal
    {
        int m_Province = 0;
        std::string m_Building;
        int m_Value = 0;
    };
    using CWarTargets = std::vector<std::unique_ptr<CCountryWarTargetValue>>;

    explicit CAIStrategy(const CCountryTag& country);
    CAIStrategy(const CAIStrategy&) = delete;
    CAIStrategy& operator=(const CAIStrategy&) = delete;
    ~CAIStrategy() override;

    // The saved block (ai_strategy_block.cpp). "personality" only when not
    // 0; "date" (the last computation) only when it is not the start date;
    // one "area_theatre" block per theatre only while the country controls
    // a province.
    void WriteMembers(CWriter& writer) const override;
    // The members, then every list cut to its limit.
    void Read(CReader& reader) override;
    // A value block naming a country twice in one list, a province (or a
    // province and building) twice, a war target twice, an unknown tag or a
    // province outside the map is logged and skipped. An "area_theatre"
    // block makes a theatre while the country controls a province and is
    // skipped whole otherwise.
    bool ReadMember(CReader& reader, int token) override;

    const CCountryTag& GetCountry() const override { return m_Country; }
    CCountry* GetOwnerCountry() const;
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    int GetPersonality() const override { return m_Personality; }
    void SetPersonality(int personality) { m_Personality = personality; }
    bool IsInitialised() const { return m_Initialised; }
    bool IsBeingComputed() const { return m_Computing; }
    bool IsStatic() const { return m_Static; }
    void SetStatic(bool fixed) { m_Static = fixed; }
    bool IsConsolidate() const { return m_Consolidate; }
    const COrvDate& GetLastEvaluation() const { return m_LastEvaluation; }

    int GetMaxSubUnits() const { return m_MaxSubUnits; }
    CFixedPoint GetLandShare() const { return m_LandShare; }
    CFixedPoint GetAirShare() const { return m_AirShare; }
    CFixedPoint GetNavalShare() const { return m_NavalShare; }
    CFixedPoint GetArmourBias() const { return m_ArmourBias; }

    // Goal lists (ai_strategy.cpp).
    // Nothing for a province the strategy's country owns.
    void AddConquerProvince(int province, int change) override;
    // Nothing unless the strategy's country controls the province.
    void AddDefendProvince(int province, int change);
    // No limit on the list.
    void AddBuildingProvince(int province, const std::string& building, int change) override;
    void AddThreat(int change, const CCountryTag& country);
    void AddAntagonize(int change, const CCountryTag& country) override;
    void AddBefriend(int change, const CCountryTag& country) override;
    void AddProtect(int change, const CCountryTag& country);
    void AddVassal(int change, const CCountryTag& country) override;
    void AddMilitaryAccess(int change, const CCountryTag& country);
    void AddRival(int change, const CCountryTag& country);
    // The add operation of the list (trimmed as that operation trims).
    void AddCountryGoal(ECountryList list, int change, const CCountryTag& country);
    // The entry of the type's index grows by the amount (saturated); the
    // list grows to the database's type count. The local AI's own: neither
    // saved nor hashed.
    void AddSubUnit(const CSubUnitDefinition& type, int amount) override;
    // 0 for a type never wanted.
    int GetWantedSubUnits(const CSubUnitDefinition& type) const;

    // Empties every goal list, the wanted sub-units, the division size and
    // the shares; full: also the war targets and the theatres.
    void Clear(bool full);
    // The reset of a new game: a full clear, and personality and flags back
    // to their start.
    void Reset();
    // Merges the other record's goal lists into this one through the add
    // operations, the other's values as the changes.
    void Add(const CAIStrategy& other);
    // The list's top value goes down to 400 and the others by the same
    // factor, rounded; a top of 400 or less leaves the list.
    void Normalise(ECountryList list);

    const std::vector<SProvinceGoal>& GetConquer() const { return m_Conquer; }
    const std::vector<SProvinceGoal>& GetDefend() const { return m_Defend; }
    const std::vector<SBuildingGoal>& GetBuildings() const { return m_Buildings; }
    const std::vector<SGoal>& GetCountryList(ECountryList list) const { return m_Lists[list]; }
    const std::vector<SGoal>& GetThreats() const { return m_Lists[LIST_THREAT]; }
    const std::vector<SGoal>& GetAntagonize() const { return m_Lists[LIST_ANTAGONIZE]; }
    const std::vector<SGoal>& GetBefriend() const { return m_Lists[LIST_BEFRIEND]; }
    const std::vector<SGoal>& GetProtect() const { return m_Lists[LIST_PROTECT]; }
    const std::vector<SGoal>& GetVassal() const { return m_Lists[LIST_VASSAL]; }
    const std::vector<SGoal>& GetMilitaryAccess() const { return m_Lists[LIST_MILITARY_ACCESS]; }
    const std::vector<SGoal>& GetRivals() const { return m_Lists[LIST_RIVAL]; }
    // The value of the country in the list; 0 when absent.
    int GetValue(ECountryList list, int countryIndex) const;
    int GetThreat(const CCountryTag& country) const { return GetValue(LIST_THREAT, country.GetIndex()); }
    int GetAntagonism(const CCountryTag& country) const { return GetValue(LIST_ANTAGONIZE, country.GetIndex()); }
    int GetFriendliness(const CCountryTag& country) const { return GetValue(LIST_BEFRIEND, country.GetIndex()); }
    int GetProtectionism(const CCountryTag& country) const { return GetValue(LIST_PROTECT, country.GetIndex()); }
    int GetAccessScore(const CCountryTag& country) const
    {
        return GetValue(LIST_MILITARY_ACCESS, country.GetIndex());
    }
    // The value of the province in the defend list; 0 when absent.
    int GetDefendValue(int province) const;

    // War targets (ai_strategy_war_targets.cpp), in the order they were made.
    const CWarTargets& GetWarTargets() const { return m_WarTargets; }
    // The first target of the country; null for none.
    CCountryWarTargetValue* GetWarTarget(int countryIndex) const;
    // Its score; -1.0 for none.
    float GetWarScoreWith(int countryIndex) const;
    // Makes the target (limited flag, decision and today's date kept from
    // the first call) and sets its score; nothing for the null country, a
    // country without provinces, the strategy country's vassal or a fellow
    // member of its faction.
    void PrepareWarDecision(const CCountryTag& country, float score, const CDecision* decision, bool limited);
    void PrepareWar(const CCountryTag& country, float score) { PrepareWarDecision(country, score, nullptr, false); }
    void PrepareLimitedWar(const CCountryTag& country, float score)
    {
        PrepareWarDecision(country, score, nullptr, true);
    }
    // Deletes the first target of the country.
    void CancelPrepareWar(int countryIndex);
    void CancelPrepareWar(const CCountryTag& country) { CancelPrepareWar(country.GetIndex()); }
    // Any target whose country still counts: it owns a province or is a
    // government in exile, is not our vassal and not in our faction.
    bool IsPreparingWar() const;
    // False for a country already an enemy; else it owns a province, is no
    // government in exile and has a target.
    bool IsPreparingWarWith(const CCountryTag& country) const;
    // The score to the nearest thousandth, as the saved and sent forms
    // carry it, so that they read back the same.
    static float RoundScore(float score);
    // Drops the minor targets made well before the latest major target.
    void PruneWarTargets();
    // The countries of the targets PruneWarTargets would drop, in list order.
    std::vector<CCountryTag> GetStaleWarTargets() const;

    // The recalculation (ai_strategy_recalculate.cpp): does nothing for the
    // null country, the rebels, a country without provinces or without an
    // owner area at its acting capital, and while it runs already.
    void Recalculate();
    // Recalculate when 10 days or more have passed since the last run.
    void RecalculateWhenAged();
    // Theatre building (ai_strategy_theatre_building.cpp). It runs only in
    // the serial steps every machine runs alike (the hourly country step,
    // command execution, the start of play), never in the AI pass.
    // The theatres built anew from the owner areas and their hostile
    // borders, merged and matched with the old ones, whose identities and
    // headquarters survive. Once play has started a country with theatres is
    // only refreshed, unless forced (never for a human's country).
    void UpdateTheatres(bool forced = false);
    // The existing theatres re-stamped and completed: with complete, the
    // controlled provinces no theatre holds join one and the lost ones leave.
    void RefreshTheatres(bool complete);
    // The province joins the best theatre: the one of a theatre headquarters
    // standing in a lone province, else the one most of its neighbours are
    // in, else the nearest; nothing without a theatre or outside the areas.
    void AssignProvinceToTheatre(CProvince& province);
    // The AIs of the countries that give this one military access re-plan
    // their theatre agents.
    void NotifyTheatreNeighbours();
    // Every theatre gets a headquarters unit (an idle theatre-level army of
    // its provinces, else a new one made where the theatre chooses) and an
    // importance share.
    void UpdateTheatreHeadquarters(bool full);

    // Hostility (ai_hostility.cpp). Neither allocates.
    bool IsHostile(const CCountryTag& other) const;
    bool IsEnemy(const CCountryTag& other) const;

    // War readiness (ai_war_readiness.cpp).
    bool IsReadyForWar(const CCountryTag& target, const CCountryWarTargetValue& warTarget) const;
    // Sub-units the area calls for: 0 to 10, no upper bound when uncapped.
    int GetAreaForceRequirement(const COwnerArea* area, bool uncapped) const;
    // The combat power (thousandths) of the hostile armies that count
    // towards the area's call: 0 for a null area.
    std::int64_t GetAreaHostilePower(const COwnerArea* area) const;

    // The theatres, in the order they were made or read.
    const std::vector<std::unique_ptr<CTheatre>>& GetTheatres() const { return m_Theatres; }
    CTheatre& AddTheatre(std::unique_ptr<CTheatre> theatre);
    // Takes the theatre out of the list and deletes it; nothing for another.
    void RemoveTheatre(const CTheatre& theatre);
    // The theatre whose headquarters identity is the unit's; null for none.
    CTheatre* FindTheatreOfUnit(const CID& unit) const;
    CTheatre* FindTheatre(const CID& id) const;
    void DeleteTheatres();
    // The theatres' half of an owner area's departure: no theatre keeps it.
    void RemoveOwnerAreaFromTheatres(const COwnerArea& area);
    // Set when the theatres must be built anew; a new strategy starts with it.
    bool IsTheatreRefreshPending() const { return m_TheatreRefresh; }
    void SetTheatreRefreshPending(bool pending) { m_TheatreRefresh = pending; }

    // What a later hour reads of the record: flags, personality, shares and
    // the war targets.
    void Hash(CStateHash& hash) const;

private:
    friend class CAIStrategyCalculation;

    bool ControlsProvince() const;
    int GetListLimit(ECountryList list) const;
    void TrimAll();
    bool ReadCountryGoal(CReader& reader, ECountryList list);
    bool ReadProvinceGoal(CReader& reader, std::vector<SProvinceGoal>& list);
    bool ReadBuildingGoal(CReader& reader);
    bool ReadWarTarget(CReader& reader);
    bool ReadTheatre(CReader& reader);
    // Theatre building steps (ai_strategy_theatre_building.cpp).
    void DropTheatres();
    void ReplaceTheatres(std::vector<std::unique_ptr<CTheatre>> built);
    void AddMissingHeadquarters(CTheatre& theatre);
    void AdoptOrphanedHeadquarters();
    // Removes the target at the position, setting the theatre refresh flag
    // for a neighbour's.
    void RemoveWarTargetAt(std::size_t position);

    CCountryTag m_Country;
    COrvDate m_LastEvaluation;
    bool m_Initialised = false;
    // Set while Recalculate runs; never saved.
    bool m_Computing = false;
    bool m_Static = false;
    bool m_Consolidate = false;
    int m_Personality = AI_UNDEFINED;
    std::vector<SProvinceGoal> m_Conquer;
    std::vector<SProvinceGoal> m_Defend;
    std::vector<SGoal> m_Lists[COUNTRY_LIST_COUNT];
    std::vector<std::unique_ptr<CTheatre>> m_Theatres;
    bool m_TheatreRefresh = true;
    int m_MaxSubUnits = 0;
    CFixedPoint m_LandShare;
    CFixedPoint m_AirShare;
    CFixedPoint m_NavalShare;
    CFixedPoint m_ArmourBias;
    std::vector<SBuildingGoal> m_Buildings;
    std::vector<int> m_WantedSubUnits;
    CWarTargets m_WarTargets;
};

// The rounding of the strategy's fixed-point values to whole numbers: to the
// nearest, ties to even.
int RoundFixedTiesEven(CFixedPoint value);
