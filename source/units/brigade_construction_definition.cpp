// A brigade of a military construction and its saved block.

#include "units/brigade_construction_definition.h"

#include "country/country.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/construction_owners.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <algorithm>

// Describes one brigade to be built, saves and loads that description, and applies it to a
// sub-unit. The model is a list of levels matched by position to the upgrades of the brigade's
// type. Neither the country nor the type is written to the block, so both must be given at
// construction, before reading starts. Reading a historical model depends on them, as does
// recording a used name on the country.
CBrigadeConstructionDefinition::CBrigadeConstructionDefinition(const CCountryTag& country)
    : m_Country(country), m_Type(&CNullSubUnitDefinition::GetInstance())
{
}

// Keeps the address of the type and not a copy, so the type must outlive this object.
CBrigadeConstructionDefinition::CBrigadeConstructionDefinition(const CCountryTag& country, const CID& id,
                                                               const CSubUnitDefinition& type)
    : m_Country(country), m_Id(id), m_Type(&type)
{
}

CBrigadeConstructionDefinition::~CBrigadeConstructionDefinition() = default;

void CBrigadeConstructionDefinition::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
    // From here on, members that are empty or zero are left out. Reading does not reset what is
    // missing, so a block should be read into a fresh object.
    if (!m_Name.empty())
        writer.WriteStringMember(TOKEN_name, m_Name);
    if (!m_Model.empty())
        WriteIntVector(writer, TOKEN_model, m_Model);
    if (m_Experience.GetRaw() != 0)
        writer.WriteFixedPoint(m_Experience, TOKEN_experience);
    if (m_UpgradingFrom != nullptr)
        writer.WriteStringMember(TOKEN_upgrading_from_subunit, m_UpgradingFrom->GetKey());
    if (m_UpgradingFromStrength.GetRaw() != 0)
        writer.WriteFixedPoint(m_UpgradingFromStrength, TOKEN_upgrading_from_subunit_str);
}

bool CBrigadeConstructionDefinition::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: reader.ReadId(m_Id); return true;
    // Goes through SetName, so a loaded name is also entered among the country's used names when
    // recording is on.
    case TOKEN_name: SetName(reader.ReadString()); return true;
    case TOKEN_model:
        // Cleared first, so a repeated member replaces the levels instead of adding to them.
        m_Model.clear();
        ReadIntVector(reader, m_Model);
        return true;
    case TOKEN_experience: reader.ReadFixedPoint(m_Experience); return true;
    case TOKEN_upgrading_from_subunit:
        m_UpgradingFrom = CSubUnitDataBase::GetInstance().FindByName(reader.ReadString());
        return true;
    case TOKEN_upgrading_from_subunit_str: reader.ReadFixedPoint(m_UpgradingFromStrength); return true;
    case TOKEN_historical_model: ReadHistoricalModel(reader); return true;
    // An unknown member is skipped and still reported as handled, so reading goes on after it.
    default: reader.SkipValue(); return true;
    }
}

// The levels the country's historical model gives, for the technologies it
// names; out of range or unknown, the model list stays.
void CBrigadeConstructionDefinition::ReadHistoricalModel(CReader& reader)
{
    // The number is taken from the input before any check, so the reader moves on even when the
    // country is not found. The levels go into a local list, which replaces the model only on
    // success.
    const int model = reader.ReadInt();
    const CCountry* country = m_Country.GetCountry();
    std::vector<int> levels;
    if (country != nullptr && model >= 0 &&
        GetConstructionOwners().GetHistoricalModelLevels(*country, *m_Type, model, levels))
        m_Model = std::move(levels);
}

void CBrigadeConstructionDefinition::SetName(const std::string& name)
{
    // The name is stored in any case; the flag and the country decide only whether it is also
    // recorded as used.
    m_Name = name;
    if (!m_RecordsName)
        return;
    if (CCountry* country = m_Country.GetCountry())
        country->AddUsedUnitName(name);
}

void CBrigadeConstructionDefinition::SetUpgradingFrom(const CSubUnitDefinition& type)
{
    // Stores the database's own entry of that key, so the caller's type object need not live on.
    m_UpgradingFrom = CSubUnitDataBase::GetInstance().FindByName(type.GetKey());
}

// The name is assigned directly and not through SetName, so a copy records nothing with the
// country. The flag for recording names is not copied either; the target keeps its own.
void CBrigadeConstructionDefinition::CopyTo(CBrigadeConstructionDefinition& target) const
{
    target.m_Id = m_Id;
    target.m_Type = m_Type;
    target.m_Name = m_Name;
    target.m_Country = m_Country;
    target.m_Experience = m_Experience;
    target.m_UpgradingFrom = m_UpgradingFrom;
    target.m_UpgradingFromStrength = m_UpgradingFromStrength;
    target.m_Model = m_Model;
}

void CBrigadeConstructionDefinition::ApplyTo(CSubUnit& subUnit, int& levelSum, CSubUnitDefinition& working) const
{
    // The type must be set before the upgrades are fetched, as the levels are meant for that
    // type's list.
    subUnit.SetDefinition(*m_Type);
    levelSum = 0;
    std::vector<SSubUnitUpgrade>& upgrades = subUnit.GetUpgrades();
    // The shorter list sets the limit: with five upgrades and the levels 2, 0 and 3, the first
    // three are set, the other two keep what they had, and the sum is 5.
    const std::size_t count = std::min(upgrades.size(), m_Model.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        upgrades[i].m_Level = m_Model[i];
        levelSum += m_Model[i];
    }
    // The figures are worked out after the levels are in and before the type is copied, so that
    // the caller's working type carries their effect.
    subUnit.RecalculateStats(false);
    subUnit.GetType().CopyTo(working);
}
