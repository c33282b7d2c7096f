#pragma once
// The goals that conditions name while the computer opponent's strategy is
// recalculated: provinces to take, buildings to build in a province,
// countries to antagonise, befriend or take as vassal, and the sub-units to
// field. The strategy record keeps them; conditions see only this interface.

#include <string>

class CCountryTag;
class CSubUnitDefinition;

class CAIGoals
{
public:
    // The personalities of a strategy.
    static constexpr int AI_UNDEFINED = 0;
    static constexpr int AI_MILITARIST = 1;
    static constexpr int AI_INDUSTRIALIST = 2;
    static constexpr int AI_DIPLOMAT = 3;
    static constexpr int AI_BALANCED = 4;

    virtual ~CAIGoals() = default;

    // The country whose strategy this is.
    virtual const CCountryTag& GetCountry() const = 0;
    virtual int GetPersonality() const = 0;

    // Each adds the change to the entry of the province or country, made
    // only for a change of 1 or more; an entry that falls to 0 or below goes.
    // Nothing for the strategy's own province or country.
    virtual void AddConquerProvince(int province, int change) = 0;
    // Adds the change to the entry of the building type (its name) in the
    // province, made only for a change of 1 or more, for any owner.
    virtual void AddBuildingProvince(int province, const std::string& building, int change) = 0;
    virtual void AddAntagonize(int change, const CCountryTag& country) = 0;
    virtual void AddBefriend(int change, const CCountryTag& country) = 0;
    virtual void AddVassal(int change, const CCountryTag& country) = 0;
    // Adds the amount to the wanted amount of the sub-unit type.
    virtual void AddSubUnit(const CSubUnitDefinition& type, int amount) = 0;
};
