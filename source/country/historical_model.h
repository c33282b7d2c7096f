#pragma once
// A country's historical models of one sub-unit type: named stages of the
// type defined by the technology levels they stand for. The country keeps one
// list per type, made with default requirements when the models are set up;
// the model files then read models again by number. Sub-units are named and
// matched by the models they fit.

#include "persistence/country_tag.h"
#include "persistence/persistent.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CCountry;
class CSubUnit;
class CSubUnitDefinition;
class CTechnology;

class CHistoricalModel : public CPersistent
{
public:
    using Requirement = std::pair<const CTechnology*, int>;

    CHistoricalModel(const CCountryTag& country, const CSubUnitDefinition& type, int number);
    ~CHistoricalModel() override;

    // Models are data: nothing is written.
    void WriteMembers(CWriter& writer) const override;
    // Each key names a technology that changes the type, with its level; an
    // unknown technology or one that does not change the type is logged and
    // skipped, and a level outside 0 to the technology's maximum is logged and
    // clamped.
    bool ReadMember(CReader& reader, int token) override;

    // The localised "<TAG>_<type>_<n>", then the faction leader's, then
    // "<type>_<n>", else the type's name and n + 1 in Roman numerals.
    std::string GetName() const;
    // Sets the level of the sub-unit's first upgrade of each required
    // technology; technologies the sub-unit lacks are skipped.
    void ApplyToSubUnit(CSubUnit& subUnit) const;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CSubUnitDefinition& GetType() const { return *m_Type; }
    int GetNumber() const { return m_Number; }
    const std::vector<Requirement>& GetRequirements() const { return m_Requirements; }
    void ClearRequirements() { m_Requirements.clear(); }
    void AddRequirement(const CTechnology& technology, int level) { m_Requirements.emplace_back(&technology, level); }
    // The level the model gives the technology, or -1 when it names none.
    int GetLevel(const CTechnology& technology) const;

private:
    CCountryTag m_Country;
    const CSubUnitDefinition* m_Type;
    std::vector<Requirement> m_Requirements;
    int m_Number;
};

class CHistoricalModelDataBase
{
public:
    CHistoricalModelDataBase(const CSubUnitDefinition& type, const CCountryTag& country);
    ~CHistoricalModelDataBase();

    // HISTORICAL_MODEL_MAX models numbered from 0 (none when negative; at most
    // 100, logged): model n requires level 0 of a one-off technology with
    // prerequisites and level n of every other technology that changes the type.
    void CreateDefault();

    // The first model whose requirements match every upgrade of the sub-unit
    // (a technology without the change flag matches any level); null for none.
    const CHistoricalModel* FindExactModel(const CSubUnit& subUnit) const;
    // The model with the least summed level distance over the technologies
    // with the change flag; the lower number on a tie; null only when empty.
    const CHistoricalModel* FindNearestModel(const CSubUnit& subUnit) const;
    // The same for a sample sub-unit as the country would build it today.
    const CHistoricalModel* FindExactModelForCountry(const CCountry& country) const;
    const CHistoricalModel* FindNearestModelForCountry(const CCountry& country) const;
    // Logs every model that does not name every technology changing the type.
    void CheckModels() const;

    // Model n read again in place, or appended when n is the count; null
    // (nothing made) for any other number.
    CHistoricalModel* GetOrAppend(int number);
    const std::vector<std::unique_ptr<CHistoricalModel>>& GetModels() const { return m_Models; }
    // Null outside the list.
    const CHistoricalModel* GetModel(int number) const;
    int GetCount() const { return static_cast<int>(m_Models.size()); }
    const CSubUnitDefinition& GetType() const { return *m_Type; }

private:
    std::vector<std::unique_ptr<CHistoricalModel>> m_Models;
    const CSubUnitDefinition* m_Type;
    CCountryTag m_Country;
};

// A sub-unit of the type as the country would build it today: every upgrade
// at the country's current level of its technology.
std::unique_ptr<CSubUnit> MakeSampleSubUnit(const CCountry& country, const CSubUnitDefinition& type);
