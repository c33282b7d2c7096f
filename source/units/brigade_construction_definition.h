#pragma once
// One brigade of a military construction: the sub-unit type to build, the
// level of each of its upgrade technologies, the name and identity the new
// sub-unit takes, its least experience and, for an upgrade, the type and
// strength it replaces.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/persistent.h"

#include <string>
#include <vector>

class CSubUnit;
class CSubUnitDefinition;

class CBrigadeConstructionDefinition : public CPersistent
{
public:
    // The null sub-unit type.
    explicit CBrigadeConstructionDefinition(const CCountryTag& country);
    CBrigadeConstructionDefinition(const CCountryTag& country, const CID& id, const CSubUnitDefinition& type);
    CBrigadeConstructionDefinition(const CBrigadeConstructionDefinition&) = delete;
    CBrigadeConstructionDefinition& operator=(const CBrigadeConstructionDefinition&) = delete;
    ~CBrigadeConstructionDefinition() override;

    // The block the construction writes under the type's name.
    void WriteMembers(CWriter& writer) const override;
    // Unknown keys are passed over without a message.
    bool ReadMember(CReader& reader, int token) override;

    // Stores the name and enters it among the country's names in use (not
    // for a brigade that keeps its name to itself).
    void SetName(const std::string& name);
    // A brigade an order carries: its name enters the names in use only when
    // the order runs, on every machine alike, never when it is made or read.
    void KeepNameToItself() { m_RecordsName = false; }
    // The database type of the same name.
    void SetUpgradingFrom(const CSubUnitDefinition& type);
    void CopyTo(CBrigadeConstructionDefinition& target) const;
    // Gives the sub-unit this brigade's type and levels; levelSum is the sum
    // of the levels written, working the sub-unit's effective type.
    void ApplyTo(CSubUnit& subUnit, int& levelSum, CSubUnitDefinition& working) const;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CID& GetId() const { return m_Id; }
    void SetId(const CID& id) { m_Id = id; }
    // The next unit of the construction takes the next number.
    void AdvanceId() { m_Id = CID(m_Id.GetType(), m_Id.GetId() + 1); }
    const std::string& GetName() const { return m_Name; }
    const CSubUnitDefinition& GetType() const { return *m_Type; }
    const CSubUnitDefinition* GetUpgradingFrom() const { return m_UpgradingFrom; }
    CFixedPoint GetUpgradingFromStrength() const { return m_UpgradingFromStrength; }
    void SetUpgradingFromStrength(CFixedPoint strength) { m_UpgradingFromStrength = strength; }
    CFixedPoint GetExperience() const { return m_Experience; }
    void SetExperience(CFixedPoint experience) { m_Experience = experience; }
    const std::vector<int>& GetModel() const { return m_Model; }
    void SetModel(std::vector<int> model) { m_Model = std::move(model); }

private:
    void ReadHistoricalModel(CReader& reader);

    CCountryTag m_Country;
    CID m_Id;
    std::string m_Name;
    const CSubUnitDefinition* m_Type;
    const CSubUnitDefinition* m_UpgradingFrom = nullptr;
    CFixedPoint m_UpgradingFromStrength;
    CFixedPoint m_Experience;
    std::vector<int> m_Model;
    bool m_RecordsName = true;
};
