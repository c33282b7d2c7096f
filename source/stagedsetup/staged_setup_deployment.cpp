// The staged setup's deployment stage: everything is priced in IC days (the
// IC cost of a thing times its build days), the budget is the template's
// points, the worth of the country's units and the credit for production
// the stage removed, and the stage's start settles the production queue.

#include "stagedsetup/staged_setup_manager.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "units/construction.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/brigade_construction_definition.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <climits>

namespace
{
// Starts a colour code in display text: the tooltip below writes it with a letter before the value
// and with '!' after it.
constexpr char COLOUR = '\xA7';

// Money here is kept in thousandths, summed in 64 bits and brought back to the 32-bit raw value
// through this clamp. A sum beyond INT_MAX stays at 2147483.647 instead of wrapping to a negative
// price.
CFixedPoint Saturated(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<int>(std::clamp<std::int64_t>(raw, INT_MIN, INT_MAX)));
}

// The sum of the country's levels of the technologies the type lists.
int GetTechnologyLevelSum(const CCountry& country, const CSubUnitDefinition& type)
{
    int sum = 0;
    const CTechnologyStatus& status = country.GetTechnologyStatus();
    for (const CTechnology* technology : type.GetUpgradeTechnologies())
        if (technology != nullptr)
            sum += status.GetLevel(*technology);
    return sum;
}

// The level sum comes from the brigade's own model, not from the country's present technologies,
// so a brigade on order is priced by the levels it carries.
int GetModelLevelSum(const CBrigadeConstructionDefinition& brigade)
{
    int sum = 0;
    for (int level : brigade.GetModel())
        sum += level;
    return sum;
}

// The cost scaled by the part of the work done: progress / duration.
std::int64_t ScaleByProgress(std::int64_t cost, const CConstruction& construction)
{
    // With no positive duration there is nothing to divide by, and the full cost is returned.
    const std::int64_t duration = construction.GetDuration().GetRaw();
    if (duration <= 0)
        return cost;
    // The part done is first cut to whole thousandths. A cost of 50000 with progress 30000 of
    // 120000 gives 30000 * 1000 / 120000 = 250, then 50000 * 250 / 1000 = 12500.
    return cost * (std::int64_t{construction.GetProgress().GetRaw()} * 1000 / duration) / 1000;
}

// One brigade the country cannot field, or whose type does not accept its tag, makes the whole
// order unbuildable; there is no partial order.
bool IsMilitaryStillBuildable(const CCountry& country, const CMilitaryConstruction& military)
{
    const CTechnologyStatus& status = country.GetTechnologyStatus();
    const std::string letters(country.GetTag().GetLetters());
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : military.GetBrigades())
        if (!status.IsSubUnitAvailable(brigade->GetType().GetIndex()) || !brigade->GetType().AcceptsName(letters))
            return false;
    return true;
}
} // namespace

// The base price of a brigade, on which the other unit prices are built. The caller picks the
// level sum: from technologies for a type not yet built, from the brigade itself for one that
// exists, from the model for one on order. An entry whose tag has no country costs 0.
CFixedPoint CStagedSetupManager::GetUnitCost(const CCgmDeploymentEntry& entry, const CSubUnitDefinition& type,
                                             int levelSum, bool extra) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return CFixedPoint();
    const std::int64_t days = country->GetBuildTime(type, levelSum);
    // Days are whole while the cost is in thousandths, so the product stays in thousandths. 4500
    // (4.5 IC) over 100 days is 450000; a multiplier of 1200 makes it 450000 * 1200 / 1000 =
    // 540000, or 540 points.
    const std::int64_t cost = std::int64_t{country->GetBuildCostIC(type, levelSum, extra).GetRaw()} * days;
    return Saturated(cost * m_UnitCostMult.GetMultiplier(type.GetIndex()).GetRaw() / 1000);
}

// Prices types that have no brigade yet, each at the country's current technology levels. Null
// types are skipped, and without a country the sum is 0.
CFixedPoint CStagedSetupManager::GetBrigadeListCost(const CCgmDeploymentEntry& entry,
                                                    const std::vector<const CSubUnitDefinition*>& types,
                                                    bool extra) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    std::int64_t sum = 0;
    for (const CSubUnitDefinition* type : types)
        if (type != nullptr && country != nullptr)
            sum += GetUnitCost(entry, *type, GetTechnologyLevelSum(*country, *type), extra).GetRaw();
    return Saturated(sum);
}

// Uses each brigade's own upgrade levels and reserve flag, so a standing unit is worth what it is
// now and not what a new one of its type would cost.
CFixedPoint CStagedSetupManager::GetUnitBrigadesCost(const CUnit& unit, const CCgmDeploymentEntry& entry) const
{
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& brigade : unit.GetSubUnits())
        sum += GetUnitCost(entry, brigade->GetType(), brigade->GetUpgradeLevelSum(), brigade->IsReserve()).GetRaw();
    return Saturated(sum);
}

// One headquarters brigade at the country's current technology levels, never as a reserve. It
// works for the entry of any country; GetHeadquartersCost asks it for the local player's.
CFixedPoint CStagedSetupManager::GetHeadquartersUnitCost(const CCgmDeploymentEntry& entry) const
{
    const CSubUnitDefinition& headquarters = CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return CFixedPoint();
    return GetUnitCost(entry, headquarters, GetTechnologyLevelSum(*country, headquarters), false);
}

// Whole points, unlike the thousandths of the other sums. The division comes after the loop, so
// fractions are lost once and not per unit: three units of 600 give 1800 / 1000 = 1, not 0.
int CStagedSetupManager::GetUnitsCost(const CCgmDeploymentEntry& entry) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return 0;
    std::int64_t sum = 0;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        sum += GetUnitBrigadesCost(*unit, entry).GetRaw();
    return static_cast<int>(std::clamp<std::int64_t>(sum / 1000, INT_MIN, INT_MAX));
}

// Manpower is a plain amount: neither the build days nor the unit cost multiplier enter here.
CFixedPoint CStagedSetupManager::GetBrigadeManpowerCost(const CCgmDeploymentEntry& entry,
                                                        const CSubUnitDefinition& type, bool extra) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    return country != nullptr ? country->GetBuildCostMP(type, extra) : CFixedPoint();
}

CFixedPoint CStagedSetupManager::GetBrigadeListManpowerCost(const CCgmDeploymentEntry& entry,
                                                            const std::vector<const CSubUnitDefinition*>& types,
                                                            bool extra) const
{
    std::int64_t sum = 0;
    for (const CSubUnitDefinition* type : types)
        if (type != nullptr)
            sum += GetBrigadeManpowerCost(entry, *type, extra).GetRaw();
    return Saturated(sum);
}

// The practical bonus lowers the cost and the days alike.
CFixedPoint CStagedSetupManager::GetBuildingLevelCost(const CCgmDeploymentEntry& entry,
                                                      const CBuilding& building) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return CFixedPoint();
    // Whole days again, so the product needs no division to stay in thousandths.
    const std::int64_t days = country->GetBuildTimeWithPractical(building);
    return Saturated(std::int64_t{country->GetBuildCost(building).GetRaw()} * days);
}

namespace
{
// Cost × days, per ship of a convoy order when orders build several.
CFixedPoint ConvoyShipCost(CFixedPoint cost, CFixedPoint time)
{
    // Here the time is fixed-point too, so one factor of 1000 must be divided out. A cost of 2000
    // and a time of 50000 give 100000; with an order size of 5000 (five ships) that becomes 100000
    // * 1000 / 5000 = 20000, or 20 points a ship.
    std::int64_t raw = std::int64_t{cost.GetRaw()} * time.GetRaw() / 1000;
    const std::int64_t size = CDefines::GetInstance().Get(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE).GetRaw();
    // A size of zero or less leaves the price of the whole order and avoids a division by zero.
    if (size > 0)
        raw = raw * 1000 / size;
    return Saturated(raw);
}
} // namespace

CFixedPoint CStagedSetupManager::GetTransportCost(const CCgmDeploymentEntry& entry) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    return country != nullptr ? ConvoyShipCost(country->GetConvoyBuildCost(), country->GetConvoyBuildTime())
                              : CFixedPoint();
}

CFixedPoint CStagedSetupManager::GetEscortCost(const CCgmDeploymentEntry& entry) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    return country != nullptr ? ConvoyShipCost(country->GetEscortBuildCost(), country->GetEscortBuildTime())
                              : CFixedPoint();
}

// Charges only the difference from the counts saved in the entry, at today's prices. Fewer ships
// than saved give a negative cost, which returns points: 7 escorts where 10 were saved, at 20
// points each, count as -60.
CFixedPoint CStagedSetupManager::GetConvoyChangesCost(const CCgmDeploymentEntry& entry) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return CFixedPoint();
    const std::int64_t escorts = std::int64_t{country->GetEscorts()} - entry.m_SavedEscorts;
    const std::int64_t transports = std::int64_t{country->GetTransports()} - entry.m_SavedTransports;
    return Saturated(escorts * GetEscortCost(entry).GetRaw() + transports * GetTransportCost(entry).GetRaw());
}

// Compares the buildings now with the levels SaveBuildingLevels stored. Only provinces and types
// with a saved level take part, so a province that was not saved adds nothing here, whatever is
// built in it.
CFixedPoint CStagedSetupManager::GetBuildingChangesCost(const CCgmDeploymentEntry& entry) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return CFixedPoint();
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    const std::vector<CProvince*>& provinces = CCurrentGameState::Get().GetProvinces();
    std::int64_t sum = 0;
    for (const auto& [id, levels] : entry.m_SavedBuildingLevels)
    {
        // The ids come from the saved map and index the province list directly, so they are
        // checked against its size first; id 0 is passed over.
        const CProvince* province =
            id > 0 && id < static_cast<int>(provinces.size()) ? provinces[static_cast<std::size_t>(id)] : nullptr;
        if (province == nullptr)
            continue;
        for (const auto& [type, saved] : levels)
        {
            const CBuilding* building = buildings.GetAt(type);
            const CProvinceBuilding* built = province->GetBuilding(type);
            if (building == nullptr || !building->IsValid() || built == nullptr)
                continue;
            // The size is cut to whole levels just as it was when saved, so a partly damaged level
            // does not appear as a change by itself: 3600 reads as 3 both times. From a saved 2 to
            // 4 the change is 2; a lowered level is negative and gives points back.
            const int change = built->GetSize().GetRaw() / 1000 - saved;
            if (change != 0)
                sum += std::int64_t{GetBuildingLevelCost(entry, *building).GetRaw()} * change;
        }
    }
    // Undergrounds have no saved count to subtract: each one the country has now is charged at the
    // price of one level.
    sum += std::int64_t{static_cast<int>(country->GetUndergrounds().size())} *
           GetBuildingLevelCost(entry, buildings.GetUnderground()).GetRaw();
    return Saturated(sum);
}

// Falls back to the present whole level when nothing was saved, so such a building reads as
// unchanged, in line with GetBuildingChangesCost, which does not charge it. It looks up with find
// because the entry is const and must not gain empty records.
int CStagedSetupManager::GetSavedBuildingLevel(const CBuilding& building, const CProvince& province,
                                               const CCgmDeploymentEntry& entry) const
{
    const auto levels = entry.m_SavedBuildingLevels.find(province.GetProvinceID());
    if (levels != entry.m_SavedBuildingLevels.end())
        if (const auto saved = levels->second.find(building.GetIndex()); saved != levels->second.end())
            return saved->second;
    const CProvinceBuilding* built = province.GetBuilding(building.GetIndex());
    return built != nullptr ? built->GetSize().GetRaw() / 1000 : 0;
}

// Takes the baseline for later charges, so it has to run before the player's building changes; a
// level built earlier than the save is free of charge. Only provinces the country controls at that
// moment are recorded.
void CStagedSetupManager::SaveBuildingLevels(CCgmDeploymentEntry& entry)
{
    const CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return;
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    for (CProvince* province : country->GetControlledProvinces())
    {
        if (province == nullptr)
            continue;
        std::map<int, int>& levels = entry.m_SavedBuildingLevels[province->GetProvinceID()];
        // Saving a province again replaces its old levels, so a type that is no longer there
        // leaves no stale baseline behind.
        levels.clear();
        for (const CBuilding* building : buildings.GetEntries())
            if (building != nullptr && building->IsValid())
                if (const CProvinceBuilding* built = province->GetBuilding(building->GetIndex()))
                    levels[building->GetIndex()] = built->GetSize().GetRaw() / 1000;
    }
}

// Null when the mode is not running, when no game state exists yet or when the local player's
// country has no entry. The game state is peeked at before it is used, and callers must test the
// result.
CCgmDeploymentEntry* CStagedSetupManager::GetLocalDeploymentEntry() const
{
    if (!m_Active || CCurrentGameState::Peek() == nullptr)
        return nullptr;
    return GetDeploymentEntry(CCurrentGameState::Get().GetLocalHumanPlayer().GetCountry());
}

int CStagedSetupManager::GetHeadquartersCost() const
{
    const CCgmDeploymentEntry* entry = GetLocalDeploymentEntry();
    return entry != nullptr ? GetHeadquartersUnitCost(*entry).GetRaw() / 1000 : 0;
}

// The entry is tested first because GetHeadquartersCost returns 0 without one, and a cost of 0
// would look affordable.
bool CStagedSetupManager::CanAffordHeadquarters() const
{
    return GetLocalDeploymentEntry() != nullptr && GetRemainingPoints(STAGE_DEPLOYMENT) >= GetHeadquartersCost();
}

// Holds back a single order in a single stage; other orders, and this one outside the deployment
// stage, pass. The answer rests on the local player's points, so it suits the interface of this
// machine and not a check on another player's command.
bool CStagedSetupManager::AllowsOrder(EOrder order) const
{
    if (order == ORDER_HIGHER_COMMAND && m_Active && m_Stage == STAGE_DEPLOYMENT)
        return CanAffordHeadquarters();
    return true;
}

std::string CStagedSetupManager::GetHeadquartersCostTooltip() const
{
    const int cost = GetHeadquartersCost();
    // Same threshold as CanAffordHeadquarters: points equal to the cost still give 'G'.
    const char colour = GetRemainingPoints(STAGE_DEPLOYMENT) < cost ? 'R' : 'G';
    const std::string value = std::string(1, COLOUR) + colour + std::to_string(cost) + COLOUR + '!';
    return GetLocalisedTextWithParameter("COST", "CGM_TOOLTIP_COST", value);
}

// Production the country can no longer build leaves the queue; what its
// work was worth becomes the entry's credit, and its manpower comes back.
void CStagedSetupManager::SettleDeploymentStart(CCgmDeploymentEntry& entry)
{
    CCountry* country = entry.m_Tag.GetCountry();
    if (country == nullptr)
        return;
    const CTechnologyStatus& status = country->GetTechnologyStatus();
    // Orders to drop are only noted during the loop, since removing them there would change the
    // list being walked. Their worth is also read while they are still in the queue.
    std::vector<const CConstruction*> removed;
    std::int64_t credit = 0;
    for (const std::unique_ptr<CConstruction>& construction : country->GetConstructions())
    {
        const CMilitaryConstruction* military = construction->GetMilitary();
        const auto* building = dynamic_cast<const CBuildingConstruction*>(construction.get());
        const auto* convoy = dynamic_cast<const CConvoyConstruction*>(construction.get());
        // An order that cannot progress goes whatever its kind. The kinds below add their own
        // technology tests; a transport convoy has none and is judged by this alone.
        bool stays = construction->CanProgress(entry.m_Tag);
        if (military != nullptr)
            stays = stays && IsMilitaryStillBuildable(*country, *military);
        else if (building != nullptr)
            stays = stays && building->GetBuilding() != nullptr && status.IsBuildingAvailable(*building->GetBuilding());
        else if (convoy != nullptr && convoy->IsEscort())
            stays = stays && status.AllowsEscorts();
        if (stays)
            continue;
        // Stays 0 for a removed order that none of the branches below prices, such as transports;
        // it leaves without credit.
        std::int64_t cost = 0;
        if (military != nullptr)
        {
            // Manpower returns in full, whatever the progress: an order of size 3 at 2500 each
            // adds 7500. The credit, by contrast, counts only the work done.
            const std::int64_t manpower = std::int64_t{country->GetManpower().GetRaw()} +
                                          std::int64_t{military->GetSize()} * military->GetManpower().GetRaw();
            country->SetManpower(Saturated(std::max<std::int64_t>(manpower, 0)));
            for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : military->GetBrigades())
                cost += GetUnitCost(entry, brigade->GetType(), GetModelLevelSum(*brigade), false).GetRaw();
        }
        else if (building != nullptr && building->GetBuilding() != nullptr)
            cost = GetBuildingLevelCost(entry, *building->GetBuilding()).GetRaw();
        else if (convoy != nullptr && convoy->IsEscort())
            cost = GetEscortCost(entry).GetRaw();
        credit += ScaleByProgress(cost, *construction);
        removed.push_back(construction.get());
    }
    for (const CConstruction* construction : removed)
        country->RemoveConstruction(*construction);
    // The production need depends on the queue, so it is recounted once after the last removal and
    // not when the queue is untouched.
    if (!removed.empty())
        country->RecountProductionNeed();
    // Assigned and not added, so a second run would replace the first credit with that of the
    // orders it removes then. SettleDeploymentTotals reads this value and must come after it.
    entry.m_ConstructionCredit = static_cast<int>(std::clamp<std::int64_t>(credit / 1000, INT_MIN, INT_MAX));
}

// Every entry's budget, once, as the stage begins on every machine: the
// units bought later must not count in it. The units already waiting to be
// placed are in it, as they are in what is spent.
void CStagedSetupManager::SettleDeploymentTotals()
{
    for (const std::unique_ptr<CCgmDeploymentEntry>& entry : m_DeploymentEntries)
    {
        // A country without a template of its own simply has no extra points.
        const CCGMTemplate* own = GetTemplate(entry->m_Tag.ToString());
        const int extra = own != nullptr ? own->GetDeployment().m_ExtraPoints : 0;
        const std::int64_t queued = GetQueuedUnitsCost(*entry) / 1000;
        // With credit 40, extra 200, units 1500 and queued 60 the budget is 1800. The same units
        // count as spent 1560, so 240 remain: the credit and the extra points, before building and
        // convoy costs.
        entry->m_TotalPoints = static_cast<int>(
            std::clamp<std::int64_t>(std::int64_t{entry->m_ConstructionCredit} + extra + GetUnitsCost(*entry) + queued,
                                     INT_MIN, INT_MAX));
    }
}

// The units waiting to be placed, thousandths of points.
std::int64_t CStagedSetupManager::GetQueuedUnitsCost(const CCgmDeploymentEntry& entry) const
{
    const CCountry* country = entry.m_Tag.GetCountry();
    std::int64_t sum = 0;
    // The keyword is tested before the static_cast, which is valid only for a unit deployment.
    // Deployments of other kinds, or without a unit, count nothing.
    if (country != nullptr)
        for (const std::unique_ptr<CDeployment>& deployment : country->GetDeployments())
            if (deployment->GetKeyword() == TOKEN_unit_deployment)
                if (const CUnit* unit = static_cast<const CUnitDeployment&>(*deployment).GetUnit())
                    sum += GetUnitBrigadesCost(*unit, entry).GetRaw();
    return sum;
}

// The local player's points left: the budget less what the army, the
// units waiting to be placed, the buildings and the convoys are worth now.
// Only this machine's view: the force counts, which are saved, move in the
// commands and at the stage's end alone.
void CStagedSetupManager::UpdateDeploymentWork()
{
    if (!m_RefreshNeeded)
        return;
    // Cleared before the entry is looked up, so a refresh that finds no entry is used up and waits
    // for the next request.
    m_RefreshNeeded = false;
    const CCgmDeploymentEntry* entry = GetLocalDeploymentEntry();
    if (entry == nullptr || entry->m_Tag.GetCountry() == nullptr)
        return;
    const std::int64_t remaining = std::int64_t{entry->m_TotalPoints} - GetDeploymentSpent(*entry) / 1000;
    // The displayed points stop at 0 when the country has overspent; CanAffordDeployment works
    // from the unclamped figures instead.
    SetRemainingPoints(STAGE_DEPLOYMENT, static_cast<int>(std::clamp<std::int64_t>(remaining, 0, INT_MAX)));
}

// In thousandths, and negative building or convoy changes lower it. The units are taken in whole
// points and multiplied back, so their rounding matches that in m_TotalPoints and cancels out.
std::int64_t CStagedSetupManager::GetDeploymentSpent(const CCgmDeploymentEntry& entry) const
{
    std::int64_t spent = std::int64_t{GetUnitsCost(entry)} * 1000 + GetQueuedUnitsCost(entry);
    spent += GetBuildingChangesCost(entry).GetRaw();
    spent += GetConvoyChangesCost(entry).GetRaw();
    return spent;
}

// Takes the cost in thousandths and works from the entry and the country's state, not from the
// local remaining points, so it can answer for any country with an entry.
bool CStagedSetupManager::CanAffordDeployment(const CCountryTag& tag, std::int64_t cost) const
{
    const CCgmDeploymentEntry* entry = GetDeploymentEntry(tag);
    if (entry == nullptr || entry->m_Tag.GetCountry() == nullptr)
        return false;
    // A cost of 0 or less passes even when the budget is exceeded, so an overspent country can
    // still give things up. Fractions of a point are dropped: with a budget of 1800 and 1799500
    // spent, 1400 passes (1800900 / 1000 = 1800) and 1500 does not (1801).
    return cost <= 0 || (GetDeploymentSpent(*entry) + cost) / 1000 <= entry->m_TotalPoints;
}

// Thousandths, as CanAffordDeployment expects, and left in 64 bits so that a large order is not
// capped. Brigades of 540000 and 60000 ordered 3 times cost 1800000; a negative amount counts as
// 0, so it cannot yield a refund.
std::int64_t CStagedSetupManager::GetPurchaseCost(
    const CCgmDeploymentEntry& entry, const std::vector<std::unique_ptr<CBrigadeConstructionDefinition>>& brigades,
    int amount, bool reserve) const
{
    std::int64_t each = 0;
    for (const std::unique_ptr<CBrigadeConstructionDefinition>& brigade : brigades)
        if (brigade != nullptr)
            each += GetUnitCost(entry, brigade->GetType(), GetModelLevelSum(*brigade), reserve).GetRaw();
    return each * std::max(amount, 0);
}
