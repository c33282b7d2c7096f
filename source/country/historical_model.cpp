#include "country/historical_model.h"

#include "country/country.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/roman_numerals.h"
#include "platform/log.h"
#include "persistence/reader.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace
{
constexpr int MOST_MODELS = 100;

std::optional<std::string> FindText(const std::string& key)
{
    std::string text = GetLocalisedText(key);
    if (text == key)
        return std::nullopt;
    return text;
}

std::string Describe(const CCountryTag& country, const CSubUnitDefinition& type)
{
    return country.ToString() + " -" + type.GetKey();
}

bool ChangesType(const CTechnology& technology, const CSubUnitDefinition& type)
{
    const std::vector<CSubUnitDefinition*>& upgrades = technology.GetUnitUpgrades();
    return std::any_of(upgrades.begin(), upgrades.end(),
                       [&type](const CSubUnitDefinition* upgraded) { return upgraded->GetIndex() == type.GetIndex(); });
}

// The level of the sub-unit's first upgrade of the technology.
const SSubUnitUpgrade* FindUpgrade(const CSubUnit& subUnit, const CTechnology& technology)
{
    for (const SSubUnitUpgrade& upgrade : subUnit.GetUpgrades())
        if (upgrade.m_Technology == &technology)
            return &upgrade;
    return nullptr;
}

// How many models a type gets: HISTORICAL_MODEL_MAX whole, none when negative,
// at most 100.
int DefaultModelCount()
{
    const int count = CDefines::GetInstance().Get(EMilitaryDefine::HISTORICAL_MODEL_MAX).GetRaw() / 1000;
    if (count <= MOST_MODELS)
        return std::max(count, 0);
    static bool logged = false;
    if (!logged)
        LOG(LOG_CATEGORY_ERROR) << "HISTORICAL_MODEL_MAX of " << count << " is above " << MOST_MODELS << "; "
                                << MOST_MODELS << " models are made per type" << std::endl;
    logged = true;
    return MOST_MODELS;
}
} // namespace

CHistoricalModel::CHistoricalModel(const CCountryTag& country, const CSubUnitDefinition& type, int number)
    : m_Country(country), m_Type(&type), m_Number(number)
{
}

CHistoricalModel::~CHistoricalModel() = default;

void CHistoricalModel::WriteMembers(CWriter&) const {}

bool CHistoricalModel::ReadMember(CReader& reader, int)
{
    const std::string key(reader.GetKeyText());
    const CTechnology* technology = CTechnologyDataBase::GetInstance().GetTechnology(key);
    if (technology == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "Unknown technology type'" << key << "' for " << Describe(m_Country, *m_Type)
                                << std::endl;
        reader.SkipValue();
        return true;
    }
    if (!ChangesType(*technology, *m_Type))
    {
        LOG(LOG_CATEGORY_ERROR) << key << " is not a valid tech for " << Describe(m_Country, *m_Type) << std::endl;
        reader.SkipValue();
        return true;
    }
    const int read = reader.ReadInt();
    const int level = std::clamp(read, 0, std::max(technology->GetMaxLevel(), 0));
    if (level != read)
        LOG(LOG_CATEGORY_ERROR) << "Level " << read << " of " << key << " for " << Describe(m_Country, *m_Type)
                                << " is taken as " << level << std::endl;
    AddRequirement(*technology, level);
    return true;
}

std::string CHistoricalModel::GetName() const
{
    const std::string suffix = "_" + m_Type->GetKey() + "_" + std::to_string(m_Number);
    if (std::optional<std::string> own = FindText(m_Country.ToString() + suffix))
        return *own;
    if (const CCountry* country = m_Country.GetCountry())
    {
        const CFaction& faction = country->GetFaction();
        if (faction.IsValid() && !faction.GetMembers().IsEmpty())
        {
            const CCountryTag& leader = faction.GetMembers().GetHead()->GetValue();
            if (!(leader == m_Country))
                if (std::optional<std::string> led = FindText(leader.ToString() + suffix))
                    return *led;
        }
    }
    if (std::optional<std::string> plain = FindText(suffix.substr(1)))
        return *plain;
    return m_Type->GetName() + " (" + ToRomanNumerals(m_Number + 1) + ")";
}

void CHistoricalModel::ApplyToSubUnit(CSubUnit& subUnit) const
{
    for (const auto& [technology, level] : m_Requirements)
        for (SSubUnitUpgrade& upgrade : subUnit.GetUpgrades())
            if (upgrade.m_Technology == technology)
            {
                upgrade.m_Level = level;
                break;
            }
}

int CHistoricalModel::GetLevel(const CTechnology& technology) const
{
    for (const auto& [required, level] : m_Requirements)
        if (required == &technology)
            return level;
    return -1;
}

CHistoricalModelDataBase::CHistoricalModelDataBase(const CSubUnitDefinition& type, const CCountryTag& country)
    : m_Type(&type), m_Country(country)
{
}

CHistoricalModelDataBase::~CHistoricalModelDataBase() = default;

void CHistoricalModelDataBase::CreateDefault()
{
    m_Models.clear();
    const int count = DefaultModelCount();
    m_Models.reserve(static_cast<std::size_t>(count));
    for (int number = 0; number < count; ++number)
    {
        auto model = std::make_unique<CHistoricalModel>(m_Country, *m_Type, number);
        for (const CTechnology* technology : m_Type->GetUpgradeTechnologies())
        {
            const bool oneOff = !technology->GetAllow().IsEmpty() && technology->IsOneLevelOnly();
            model->AddRequirement(*technology, oneOff ? 0 : number);
        }
        m_Models.push_back(std::move(model));
    }
}

const CHistoricalModel* CHistoricalModelDataBase::FindExactModel(const CSubUnit& subUnit) const
{
    const std::vector<SSubUnitUpgrade>& upgrades = subUnit.GetUpgrades();
    for (const std::unique_ptr<CHistoricalModel>& model : m_Models)
    {
        auto unmatched = static_cast<std::int64_t>(upgrades.size());
        for (const auto& [technology, level] : model->GetRequirements())
            for (const SSubUnitUpgrade& upgrade : upgrades)
                if (upgrade.m_Technology == technology && (!technology->IsChange() || upgrade.m_Level == level))
                    --unmatched;
        if (unmatched == 0)
            return model.get();
    }
    return nullptr;
}

const CHistoricalModel* CHistoricalModelDataBase::FindNearestModel(const CSubUnit& subUnit) const
{
    const CHistoricalModel* nearest = nullptr;
    std::int64_t best = 999999000;
    for (const std::unique_ptr<CHistoricalModel>& model : m_Models)
    {
        std::int64_t distance = 0;
        for (const auto& [technology, level] : model->GetRequirements())
        {
            const SSubUnitUpgrade* upgrade = technology->IsChange() ? FindUpgrade(subUnit, *technology) : nullptr;
            if (upgrade != nullptr)
                distance += std::llabs(std::int64_t{upgrade->m_Level} - level) * 1000;
        }
        if (distance < best)
        {
            best = distance;
            nearest = model.get();
        }
    }
    return nearest;
}

const CHistoricalModel* CHistoricalModelDataBase::FindExactModelForCountry(const CCountry& country) const
{
    return FindExactModel(*MakeSampleSubUnit(country, *m_Type));
}

const CHistoricalModel* CHistoricalModelDataBase::FindNearestModelForCountry(const CCountry& country) const
{
    return FindNearestModel(*MakeSampleSubUnit(country, *m_Type));
}

void CHistoricalModelDataBase::CheckModels() const
{
    const std::size_t expected = m_Type->GetUpgradeTechnologies().size();
    for (std::size_t i = 0; i < m_Models.size(); ++i)
        if (m_Models[i]->GetRequirements().size() != expected)
            LOG(LOG_CATEGORY_ERROR) << "Not all technologies for " << m_Country.ToString() << " #" << i << " - "
                                    << m_Type->GetKey() << " are defined." << std::endl;
}

CHistoricalModel* CHistoricalModelDataBase::GetOrAppend(int number)
{
    if (number >= 0 && number < GetCount())
        return m_Models[static_cast<std::size_t>(number)].get();
    if (number != GetCount())
        return nullptr;
    m_Models.push_back(std::make_unique<CHistoricalModel>(m_Country, *m_Type, number));
    return m_Models.back().get();
}

const CHistoricalModel* CHistoricalModelDataBase::GetModel(int number) const
{
    return number >= 0 && number < GetCount() ? m_Models[static_cast<std::size_t>(number)].get() : nullptr;
}

std::unique_ptr<CSubUnit> MakeSampleSubUnit(const CCountry& country, const CSubUnitDefinition& type)
{
    std::unique_ptr<CSubUnit> sample = type.IsNaval() ? std::unique_ptr<CSubUnit>(std::make_unique<CShip>())
                                       : type.IsAir() ? std::unique_ptr<CSubUnit>(std::make_unique<CWing>())
                                                      : std::unique_ptr<CSubUnit>(std::make_unique<CRegiment>());
    sample->SetOwner(country.GetTag());
    sample->SetDefinition(type);
    for (SSubUnitUpgrade& upgrade : sample->GetUpgrades())
        if (upgrade.m_Technology != nullptr)
            upgrade.m_Level = country.GetTechnologyStatus().GetLevel(*upgrade.m_Technology);
    sample->RecalculateStats(false);
    return sample;
}

void CCountry::CreateDefaultModels()
{
    const std::vector<CSubUnitDefinition*>& types = CSubUnitDataBase::GetInstance().GetTypes();
    m_HistoricalModels.clear();
    m_HistoricalModels.resize(types.size());
    for (const CSubUnitDefinition* type : types)
    {
        if (!type->IsValid())
            continue;
        auto models = std::make_unique<CHistoricalModelDataBase>(*type, m_Tag);
        models->CreateDefault();
        m_HistoricalModels[static_cast<std::size_t>(type->GetIndex())] = std::move(models);
    }
}

CHistoricalModelDataBase* CCountry::GetHistoricalModels(int typeIndex) const
{
    if (typeIndex < 0 || static_cast<std::size_t>(typeIndex) >= m_HistoricalModels.size())
        return nullptr;
    return m_HistoricalModels[static_cast<std::size_t>(typeIndex)].get();
}

CSubUnitDefinition& CCountry::GetEffectiveSubUnitDefinition(const CSubUnitDefinition& type,
                                                          CSubUnitDefinition& out) const
{
    MakeSampleSubUnit(*this, type)->GetType().CopyTo(out);
    return out;
}
