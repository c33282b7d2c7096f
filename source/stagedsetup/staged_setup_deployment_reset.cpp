// The deployment stage undone for one country, and the end of the mode:
// the officers, knowledge, derived state and economy of the countries that
// passed the stages are settled before the game's clock runs.

#include "stagedsetup/staged_setup_manager.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <algorithm>
#include <climits>

namespace
{
CFixedPoint ClampedRaw(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<int>(std::clamp<std::int64_t>(raw, 0, INT_MAX)));
}

// The manpower the unit's brigades are worth at their strength; a type of
// no default strength gives nothing back.
std::int64_t GetUnitManpowerRefund(const CUnit& unit)
{
    std::int64_t refund = 0;
    for (const std::unique_ptr<CSubUnit>& brigade : unit.GetSubUnits())
    {
        const CSubUnitDefinition& type = brigade->GetType();
        const std::int64_t standard = type.GetStatistic(STAT_MAX_STRENGTH).GetRaw();
        if (standard <= 0)
            continue;
        const std::int64_t share = std::int64_t{brigade->GetStrength().GetRaw()} * 1000 / standard;
        refund += std::int64_t{type.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw()} * share / 1000;
    }
    return std::max<std::int64_t>(refund, 0);
}

void GiveManpower(CCountry& country, std::int64_t raw)
{
    country.SetManpower(ClampedRaw(std::int64_t{country.GetManpower().GetRaw()} + std::max<std::int64_t>(raw, 0)));
}

// A top-level unit stays while the theatre that names its command root
// holds provinces; an empty theatre goes with it.
bool KeepsTopLevelUnit(CCountry& country, CUnit& unit, std::vector<const CTheatre*>& emptyTheatres)
{
    const CID& root = unit.GetRoot().GetId();
    for (const std::unique_ptr<CTheatre>& theatre : country.GetAIStrategy().GetTheatres())
        if (theatre->GetUnitId() == root)
        {
            if (!theatre->GetProvinces().empty())
                return true;
            if (std::find(emptyTheatres.begin(), emptyTheatres.end(), theatre.get()) == emptyTheatres.end())
                emptyTheatres.push_back(theatre.get());
            return false;
        }
    return false;
}
} // namespace

void CStagedSetupManager::RemoveDeployedUnits(CCgmDeploymentEntry& entry)
{
    CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return;
    std::vector<CUnit*> removed;
    std::vector<const CTheatre*> emptyTheatres;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        if (unit->GetLevel() != LEVEL_THEATRE || !KeepsTopLevelUnit(*country, *unit, emptyTheatres))
            removed.push_back(unit.get());
    // Collected first: the walk above must not see the list change.
    for (const CTheatre* theatre : emptyTheatres)
        country->GetAIStrategy().RemoveTheatre(*theatre);
    CGameState& state = CCurrentGameState::Get();
    for (CUnit* unit : removed)
    {
        if (!country->GetUnits().Contains(*unit))
            continue;
        const CProvince* location = unit->GetLocation();
        const CProvinceTemplate* shape = location != nullptr ? location->GetTemplate() : nullptr;
        if (shape != nullptr && !shape->IsLand() && unit->GetLeader().IsValid())
            unit->SetLeader(CNullLeader::GetInstance());
        GiveManpower(*country, GetUnitManpowerRefund(*unit));
        // The ships go with the unit: a reset sinks none.
        while (!unit->GetSubUnits().empty())
            unit->RemoveSubUnit(*unit->GetSubUnits().back());
        state.DestroyUnit(*unit, true, false);
    }
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
    {
        if (unit->GetLevel() != LEVEL_THEATRE)
            continue;
        while (unit->GetSubUnits().size() > 1)
        {
            std::unique_ptr<CSubUnit> brigade = unit->RemoveSubUnit(*unit->GetSubUnits()[1]);
            GiveManpower(*country, GetBrigadeManpowerCost(entry, brigade->GetType(), brigade->IsReserve()).GetRaw());
            state.AddSunkShip(std::move(brigade));
        }
    }
}

void CStagedSetupManager::ReturnQueuedManpower(CCountry& country)
{
    std::vector<const CDeployment*> queued;
    for (const std::unique_ptr<CDeployment>& deployment : country.GetDeployments())
        if (deployment->GetKeyword() == TOKEN_unit_deployment)
        {
            if (const CUnit* unit = static_cast<const CUnitDeployment&>(*deployment).GetUnit())
                if (CCountry* owner = unit->GetOwner().GetCountry())
                    GiveManpower(*owner, GetUnitManpowerRefund(*unit));
            queued.push_back(deployment.get());
        }
    for (const CDeployment* deployment : queued)
        country.RemoveDeployment(*deployment);
}

void CStagedSetupManager::RestoreBuildingLevels(const CCgmDeploymentEntry& entry) const
{
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    const std::vector<CProvince*>& provinces = CCurrentGameState::Get().GetProvinces();
    for (const auto& [id, levels] : entry.m_SavedBuildingLevels)
    {
        CProvince* province =
            id > 0 && id < static_cast<int>(provinces.size()) ? provinces[static_cast<std::size_t>(id)] : nullptr;
        if (province == nullptr)
            continue;
        for (const auto& [type, level] : levels)
            if (const CBuilding* building = buildings.GetAt(type); building != nullptr && building->IsValid())
                province->SetBuildingLevel(*building, CFixedPoint(level), true);
        province->UpdateStaticModifiers();
    }
}

void CStagedSetupManager::RemoveUndergrounds(CCountry& country)
{
    const CBuilding& underground = CBuildingDataBase::GetInstance().GetUnderground();
    for (CProvince* province : std::vector<CProvince*>(country.GetUndergrounds()))
    {
        if (province == nullptr)
            continue;
        province->SetBuildingLevel(underground, CFixedPoint(), false);
        province->SetUndergroundOwner(CCountryTag());
        if (CProvinceTemplate* shape = province->GetTemplate())
            shape->SetBuildingsChanged(true);
    }
    country.ClearUndergrounds();
}

// The top-level headquarters stay aside while the unit file's members are
// read again; the file gives no identities, so the new units take the unit
// counter's next numbers, alike on every machine that runs the command.
void CStagedSetupManager::RebuildOrderOfBattle(CCountry& country)
{
    std::vector<std::unique_ptr<CUnit>> kept;
    for (CUnit* unit : country.GetUnits().GetTopLevelUnits())
        if (unit->GetLevel() == LEVEL_THEATRE)
            kept.push_back(country.GetUnits().Release(*unit));
    CGameState& state = CCurrentGameState::Get();
    std::vector<CUnit*> rest;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        rest.push_back(unit.get());
    for (CUnit* unit : rest)
        if (country.GetUnits().Contains(*unit))
            state.DestroyUnit(*unit, true, false);
    country.SetMemberFilter({TOKEN_army, TOKEN_theatre, TOKEN_division, TOKEN_armygroup, TOKEN_corps, TOKEN_air,
                             TOKEN_navy});
    country.LoadOrderOfBattle();
    country.SetMemberFilter({});
    for (std::unique_ptr<CUnit>& unit : kept)
        country.GetUnits().Add(std::move(unit));
}

void CStagedSetupManager::ResetDeployment(CCgmDeploymentEntry& entry)
{
    CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return;
    RemoveDeployedUnits(entry);
    ReturnQueuedManpower(*country);
    RestoreBuildingLevels(entry);
    RemoveUndergrounds(*country);
    country->SetEscorts(entry.m_SavedEscorts);
    country->SetTransports(entry.m_SavedTransports);
    RebuildOrderOfBattle(*country);
    // A human leads every country of the stage: no computer opponent
    // attaches its units.
    country->UpdateForceCounts();
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        if (!unit->GetLeader().IsValid())
            unit->ChooseBestFreeLeader();
    country->RefreshRelations();
    country->GetAIStrategy().Recalculate();
}

// The countries that passed the stages take up the game: their areas and
// modifiers anew, their practical knowledge rebuilt, their officers from
// the template and the ratio they had, and the economy settled once more
// with the transports they chose.
void CStagedSetupManager::SettleDeploymentEnd()
{
    std::vector<CCountry*> countries;
    for (const std::unique_ptr<CCgmDeploymentEntry>& entry : m_DeploymentEntries)
        if (CCountry* country = entry->m_Tag.GetCountry())
            countries.push_back(country);
    for (CCountry* country : countries)
        for (COwnerArea* area : country->GetOwnerAreas())
            if (area != nullptr && area->IsValid())
                area->UpdateBaseLists();
    CCurrentGameState& state = CCurrentGameState::Get();
    for (CProvince* province : state.GetProvinces())
        if (province != nullptr)
            province->UpdateStaticModifiers();
    for (CCountry* country : countries)
        RecalculatePractice(country->GetTag());
    for (CCountry* country : countries)
    {
        country->UpdateModifiers();
        country->RecalculateMaxManpower();
        country->RecalculateFreeManpower();
    }
    for (CCountry* country : countries)
        country->RefreshRelations();
    for (const std::unique_ptr<CCgmDeploymentEntry>& entry : m_DeploymentEntries)
    {
        CCountry* country = entry->m_Tag.GetCountry();
        if (country == nullptr)
            continue;
        country->UpdateForceCounts();
        const CCGMTemplate* own = GetTemplate(entry->m_Tag.ToString());
        const std::int64_t granted = own != nullptr ? std::int64_t{own->GetDeployment().m_Officers} * 1000 : 0;
        const std::int64_t ratio = std::int64_t{entry->m_SavedOfficerRatio.GetRaw()} * m_OfficersRatio.GetRaw() / 1000;
        const std::int64_t needed = std::int64_t{country->GetOfficerNeed().GetRaw()} * ratio / 1000;
        // A template's negative grant never leaves the country owing officers.
        country->SetOfficers(ClampedRaw(granted + needed));
        country->UpdateForceCounts();
        for (const std::unique_ptr<CConstruction>& construction : country->GetConstructions())
            construction->RecalculateCost();
    }
    state.SetConvoySetupPass(true);
    state.SettleStartingEconomy(&countries, true);
    state.SetConvoySetupPass(false);
}
