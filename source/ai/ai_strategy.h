#pragma once
// The computer opponent's strategy record of one country: the goals that
// conditions name while the strategy is recalculated, in lists kept in
// descending order of value. The other lists, the saved form and the
// recalculation come with the computer opponent.

#include "ai/ai_goals.h"
#include "persistence/country_tag.h"

#include <string>
#include <vector>

class CAIStrategy final : public CAIGoals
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

    explicit CAIStrategy(const CCountryTag& country) : m_Country(country) {}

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

    const std::vector<SProvinceGoal>& GetConquer() const { return m_Conquer; }
    const std::vector<SBuildingGoal>& GetBuildings() const { return m_Buildings; }
    const std::vector<SGoal>& GetAntagonize() const { return m_Antagonize; }
    const std::vector<SGoal>& GetBefriend() const { return m_Befriend; }
    const std::vector<SGoal>& GetVassal() const { return m_Vassal; }

private:
    void AddCountryValue(std::vector<SGoal>& list, int change, const CCountryTag& country, int limit);

    CCountryTag m_Country;
    int m_Personality = AI_UNDEFINED;
    std::vector<SProvinceGoal> m_Conquer;
    std::vector<SBuildingGoal> m_Buildings;
    std::vector<SGoal> m_Antagonize;
    std::vector<SGoal> m_Befriend;
    std::vector<SGoal> m_Vassal;
    std::vector<int> m_WantedSubUnits;
};
