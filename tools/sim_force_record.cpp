#include "sim_force_record.h"

#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/game_state.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "orders/air_special_orders.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/owned_units.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <string>

namespace sim_force_record
{
bool IsDivision(const CUnit& unit)
{
    return unit.GetLevel() == LEVEL_DIVISION;
}

long long SumOfLevels(const CCountry& country)
{
    long long levels = 0;
    const CTechnologyStatus& status = country.GetTechnologyStatus();
    for (const CTechnology* technology : CTechnologyDataBase::GetInstance().GetTechnologyList())
        levels += technology != nullptr ? status.GetLevel(*technology) : 0;
    return levels;
}
} // namespace sim_force_record

bool CSimForceRecord::HasDivisionOnEnemyGround(const CCountry& country)
{
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
    {
        const CProvince* location = unit->GetLocation();
        if (sim_force_record::IsDivision(*unit) && location != nullptr &&
            (country.IsAtWarWith(location->GetController(), location) ||
             country.IsAtWarWith(location->GetOwner(), location)))
            return true;
    }
    return false;
}

void CSimForceRecord::Start(const CGameState& state)
{
    m_LastMonth = state.GetDate().GetMonthOfYear();
    m_LastDay = state.GetDate().GetTotalDays();
    m_NukesAtStart = CNukeMission::GetDetonations();
    RecordAlliancesAndFactions(state, false);
    RecordResearch(state, false);
}

void CSimForceRecord::RecordHour(const CGameState& state)
{
    const int month = state.GetDate().GetMonthOfYear();
    if (month != m_LastMonth)
        RecordMonthEnd(state);
    m_LastMonth = month;
    RecordAlliancesAndFactions(state, true);
    // Research moves on once a day.
    const int day = state.GetDate().GetTotalDays();
    if (day != m_LastDay)
        RecordResearch(state, true);
    m_LastDay = day;
}

void CSimForceRecord::RecordMonthEnd(const CGameState& state)
{
    for (const CCountry* country : state.GetCountries())
    {
        if (country == nullptr || !country->Exists() || !country->IsAtWar())
            continue;
        ++m_CountryMonthsAtWar;
        m_MonthsWithoutEnemyGround += HasDivisionOnEnemyGround(*country) ? 0 : 1;
    }
}

void CSimForceRecord::RecordAlliancesAndFactions(const CGameState& state, bool count)
{
    const std::vector<CCountry*>& countries = state.GetCountries();
    std::set<CPair> alliances;
    for (const CCountry* country : countries)
    {
        if (country == nullptr)
            continue;
        const int own = country->GetTag().GetIndex();
        for (const CDiplomacyStatus& status : country->GetDiplomacy())
            if (status.HasAlliance() && own < status.GetTarget().GetIndex())
                alliances.emplace(own, status.GetTarget().GetIndex());
    }
    if (count)
        for (const CPair& alliance : alliances)
            m_AlliancesAndJoins += m_Alliances.count(alliance) == 0 ? 1 : 0;
    m_Alliances = std::move(alliances);
    m_Factions.resize(countries.size(), nullptr);
    for (std::size_t index = 0; index < countries.size(); ++index)
    {
        if (countries[index] == nullptr)
            continue;
        const CFaction& faction = countries[index]->GetFaction();
        const void* now = faction.IsValid() ? &faction : nullptr;
        if (count && now != nullptr && now != m_Factions[index])
            ++m_AlliancesAndJoins;
        m_Factions[index] = now;
    }
}

void CSimForceRecord::RecordResearch(const CGameState& state, bool count)
{
    const std::vector<CCountry*>& countries = state.GetCountries();
    m_TechnologyLevels.resize(countries.size(), -1);
    for (std::size_t index = 0; index < countries.size(); ++index)
    {
        if (countries[index] == nullptr)
            continue;
        const long long levels = sim_force_record::SumOfLevels(*countries[index]);
        const long long before = m_TechnologyLevels[index];
        if (count && before >= 0 && levels > before)
            m_TechnologiesResearched += static_cast<int>(levels - before);
        m_TechnologyLevels[index] = levels;
    }
}

void CSimForceRecord::NoteCommand(const CCommand& command)
{
    const auto* construct = dynamic_cast<const CConstructUnitCommand*>(&command);
    if (construct == nullptr)
        return;
    for (const auto& brigade : construct->GetBrigades().Get())
    {
        if (brigade == nullptr)
            continue;
        if (brigade->GetType().IsNaval())
            m_ShipsLaidDown += construct->GetAmount();
        else if (brigade->GetType().IsAir())
            m_AirWingsBuilt += construct->GetAmount();
    }
}

void CSimForceRecord::PrintDivisions(const CGameState& state, std::FILE* out) const
{
    int divisions = 0;
    int withoutSupplies = 0;
    int withoutOrganisation = 0;
    for (const CCountry* country : state.GetCountries())
    {
        if (country == nullptr)
            continue;
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            if (!sim_force_record::IsDivision(*unit))
                continue;
            ++divisions;
            withoutSupplies += unit->GetSupplyRatio().GetRaw() <= 0 ? 1 : 0;
            withoutOrganisation += unit->GetOrganisationRatio().GetRaw() <= 0 ? 1 : 0;
        }
    }
    std::fprintf(out, "divisions at the end: %d, without supplies: %d, at zero organisation: %d\n", divisions,
                 withoutSupplies, withoutOrganisation);
}

// A division's construction is queued until work on it began.
void CSimForceRecord::PrintLargestQueue(const CGameState& state, std::FILE* out) const
{
    const CCountry* largest = nullptr;
    int largestQueued = -1;
    int largestInProgress = 0;
    for (const CCountry* country : state.GetCountries())
    {
        if (country == nullptr)
            continue;
        int queued = 0;
        int inProgress = 0;
        for (const std::unique_ptr<CConstruction>& construction : country->GetConstructions())
        {
            const CMilitaryConstruction* military = construction->GetMilitary();
            if (military == nullptr || military->IsUpgrade())
                continue;
            const int size = std::max(military->GetSize(), 0);
            if (military->GetProgress().GetRaw() > 0)
            {
                ++inProgress;
                queued += std::max(size - 1, 0);
            }
            else
                queued += size;
        }
        if (queued + inProgress > largestQueued + largestInProgress)
        {
            largest = country;
            largestQueued = queued;
            largestInProgress = inProgress;
        }
    }
    std::fprintf(out, "largest military queue at the end: %s %d queued, %d in progress\n",
                 largest != nullptr ? largest->GetTag().ToString().c_str() : "none", std::max(largestQueued, 0),
                 largestInProgress);
}

void CSimForceRecord::Print(const CGameState& state, std::FILE* out) const
{
    PrintDivisions(state, out);
    std::fprintf(out, "country-months at war: %d, without a division on enemy-held ground: %d\n",
                 m_CountryMonthsAtWar, m_MonthsWithoutEnemyGround);
    std::fprintf(out, "ships laid down: %d\n", m_ShipsLaidDown);
    std::fprintf(out, "air wings built: %d\n", m_AirWingsBuilt);
    std::fprintf(out, "nuclear strikes: %d\n", CNukeMission::GetDetonations() - m_NukesAtStart);
    std::fprintf(out, "alliances and faction joins: %d\n", m_AlliancesAndJoins);
    std::fprintf(out, "technologies researched: %d\n", m_TechnologiesResearched);
    PrintLargestQueue(state, out);
}
