#pragma once
// The computer opponent's strategy record of one country: the goals that
// conditions name while the strategy is recalculated, in lists kept in
// descending order of value, and the country's theatres. The saved block
// holds the theatres; the other lists and the recalculation come with the
// computer opponent.

#include "ai/ai_goals.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"

#include <memory>
#include <string>
#include <vector>

class CID;
class CTheatre;

class CAIStrategy final : public CAIGoals, public CPersistent
{
public:
    // The longest lists; the entries of least value go beyond them.
    static constexpr int MAX_CONQUER = 40;
    static constexpr int MAX_CONQUER_MILITARIST = 60;
    static constexpr int MAX_ANTAGONIZE = 7;
    static constexpr int MAX_BEFRIEND = 7;
    static constexpr int MAX_BEFRIEND_DIPLOMAT = 14;
    static constexpr int MAX_VASSAL = 10;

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

    explicit CAIStrategy(const CCountryTag& country);
    CAIStrategy(const CAIStrategy&) = delete;
    CAIStrategy& operator=(const CAIStrategy&) = delete;
    ~CAIStrategy() override;

    // One `area_theatre` block per theatre, only while the country controls
    // a province.
    void WriteMembers(CWriter& writer) const override;
    // An `area_theatre` block makes a theatre while the country controls a
    // province and is skipped whole otherwise; a theatre the block does not
    // make whole is refused and nothing of it stays. Keys of the goal lists
    // are skipped whole.
    bool ReadMember(CReader& reader, int token) override;

    const CCountryTag& GetCountry() const override { return m_Country; }
    int GetPersonality() const override { return m_Personality; }
    void SetPersonality(int personality) { m_Personality = personality; }

    // Nothing for a province the strategy's country owns.
    void AddConquerProvince(int province, int change) override;
    // No limit on the list.
    void AddBuildingProvince(int province, const std::string& building, int change) override;
    void AddAntagonize(int change, const CCountryTag& country) override;
    void AddBefriend(int change, const CCountryTag& country) override;
    void AddVassal(int change, const CCountryTag& country) override;
    // The entry of the type's index grows by the amount (saturated); the
    // list grows to the database's type count.
    void AddSubUnit(const CSubUnitDefinition& type, int amount) override;
    // 0 for a type never wanted.
    int GetWantedSubUnits(const CSubUnitDefinition& type) const;

    // The computer opponent's preparation of a war against the country, which
    // a declaration ends. The preparation waits for the computer opponent's
    // war planning; until then none is under way.
    bool IsPreparingWarWith(const CCountryTag&) const { return false; }
    void CancelPrepareWar(const CCountryTag&) {}
    // The recalculation of the strategy and the rebuilding of the theatres
    // after a peace. They wait for the computer opponent's strategy
    // planning; until then they do nothing.
    void Recalculate() {}
    void UpdateTheatres() {}

    const std::vector<SProvinceGoal>& GetConquer() const { return m_Conquer; }
    const std::vector<SBuildingGoal>& GetBuildings() const { return m_Buildings; }
    const std::vector<SGoal>& GetAntagonize() const { return m_Antagonize; }
    const std::vector<SGoal>& GetBefriend() const { return m_Befriend; }
    const std::vector<SGoal>& GetVassal() const { return m_Vassal; }

    // The theatres, in the order they were made or read.
    const std::vector<std::unique_ptr<CTheatre>>& GetTheatres() const { return m_Theatres; }
    CTheatre& AddTheatre(std::unique_ptr<CTheatre> theatre);
    // Takes the theatre out of the list and deletes it; nothing for another.
    void RemoveTheatre(const CTheatre& theatre);
    // The theatre whose headquarters identity is the unit's; null for none.
    CTheatre* FindTheatreOfUnit(const CID& unit) const;
    CTheatre* FindTheatre(const CID& id) const;
    void DeleteTheatres();
    // Set when the theatres must be built anew; a new strategy starts with it.
    bool IsTheatreRefreshPending() const { return m_TheatreRefresh; }
    void SetTheatreRefreshPending(bool pending) { m_TheatreRefresh = pending; }

private:
    bool ControlsProvince() const;
    void AddCountryValue(std::vector<SGoal>& list, int change, const CCountryTag& country, int limit);

    CCountryTag m_Country;
    int m_Personality = AI_UNDEFINED;
    std::vector<SProvinceGoal> m_Conquer;
    std::vector<SBuildingGoal> m_Buildings;
    std::vector<SGoal> m_Antagonize;
    std::vector<SGoal> m_Befriend;
    std::vector<SGoal> m_Vassal;
    std::vector<int> m_WantedSubUnits;
    std::vector<std::unique_ptr<CTheatre>> m_Theatres;
    bool m_TheatreRefresh = true;
};
