// The air dialog's mission list: which missions the wings could fly against
// the target province, and which one the dialog chooses for the player.

#include "screens/orders/air_orders_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "orders/air_order.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include <algorithm>

namespace
{
// The value 1 in raw fixed-point units, which count thousandths.
constexpr std::int64_t MISSION_ONE = 1000;

struct SSubUnitKinds
{
    int m_Fighters = 0;
    int m_StrategicBombers = 0;
    int m_TacticalBombers = 0;
};

// Strategic bombers hit harder at industry than at troops on average.
SSubUnitKinds CountSubUnitKinds(const CUnit& unit)
{
    SSubUnitKinds kinds;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        // Whatever is not a bomber counts as a fighter here, whether or not it has an air attack.
        const CSubUnitDefinition& type = subUnit->GetType();
        if (!type.IsBomber())
        {
            ++kinds.m_Fighters;
            continue;
        }
        // Half the sum of both attacks, in raw units: soft 3000 and hard 2000 give 5000 * 1000 /
        // 2000 = 2500. A strategic attack of 4000 is above that and counts as strategic; one of
        // exactly 2500 counts as tactical.
        const std::int64_t mean =
            (std::int64_t{type.GetStatistic(STAT_SOFT_ATTACK).GetRaw()} + type.GetStatistic(STAT_HARD_ATTACK).GetRaw()) * MISSION_ONE / 2000;
        if (type.GetStatistic(STAT_STRATEGIC_ATTACK).GetRaw() > mean)
            ++kinds.m_StrategicBombers;
        else
            ++kinds.m_TacticalBombers;
    }
    return kinds;
}

bool HasInstallation(const CProvince& province)
{
    for (const char* name : {"radar_station", "nuclear_reactor", "rocket_test"})
    {
        const CBuilding* type = CBuildingDataBase::GetInstance().FindByName(name);
        // A building name that the database does not know is passed over, and one installation
        // with a level is enough.
        if (type != nullptr && HasBuildingLevel(province.GetBuilding(type->GetIndex())))
            return true;
    }
    return false;
}

bool IsSeaProvince(const CProvince& province)
{
    // A province without a template counts as land.
    return province.GetTemplate() != nullptr && province.GetTemplate()->IsSea();
}

bool IsCarrierGroup(const CUnit& unit)
{
    const auto& subUnits = unit.GetSubUnits();
    // The emptiness test is needed because all_of is true for an empty range, which would make a
    // unit without wings a carrier group.
    return !subUnits.empty() &&
           std::all_of(subUnits.begin(), subUnits.end(), [](const std::unique_ptr<CSubUnit>& s) { return s->GetType().IsCag(); });
}

int CountNukesNeeded(const CInGameIdler& shell)
{
    int units = 0;
    // The cast yields null for selected objects that are not units, so these add nothing; each
    // unit adds one.
    for (CSelectable* object : shell.GetSelection())
        units += dynamic_cast<CUnit*>(object) != nullptr;
    return units;
}
} // namespace

// The build of the list: each step adds its missions and may pick one; the
// preferred type wins when it is added and valid.
class CAirOrdersView::CMissionChoice
{
public:
    CMissionChoice(CAirOrdersView& view, int preferred) : m_View(view), m_Preferred(preferred) {}

    bool Add(int type)
    {
        const bool valid = m_View.AddMissionRow(type);
        // Once found, it stays found; later missions cannot undo it.
        m_Found = m_Found || (valid && type == m_Preferred);
        return valid;
    }
    bool IsPreferred(int type) const { return type == m_Preferred; }
    // Overwrites the former pick, so the last step of FillMissionList that picks decides. Moving
    // those steps changes the default mission.
    void Pick(int type) { m_Picked = GetTokenText(type); }
    void NoteFound() { m_Found = true; }
    bool IsFound() const { return m_Found; }
    const std::string& GetPicked() const { return m_Picked; }
    int GetPreferred() const { return m_Preferred; }

private:
    CAirOrdersView& m_View;
    int m_Preferred;
    bool m_Found = false;
    std::string m_Picked;
};

// Creates one order for the row and a separate probe for every selected unit. The mission is valid
// only when each probe can be created, is in range and passes its own check, so a single unit out
// of range spoils it for all. If the row's own order cannot be created, no row is added.
bool CAirOrdersView::AddMissionRow(int type)
{
    std::unique_ptr<COrder> mission = COrder::Create(type, GetUnit(), m_Target);
    if (mission == nullptr)
        return false;
    bool valid = true;
    // Rebasing skips the range test but not the order's own validity test.
    const bool rebase = type == TOKEN_rebase_air || type == TOKEN_rebase_to_carrier;
    for (CUnit* unit : GetSelectedUnits())
    {
        const std::unique_ptr<COrder> probe = COrder::Create(type, unit, m_Target);
        valid = valid && probe != nullptr && (rebase || probe->IsInRangeOfBase(*unit, m_Target->GetProvinceID())) &&
                probe->IsValid();
    }
    if (valid)
    {
        m_ValidMissions.push_back(GetTokenText(type));
        // Keeps the first valid mission in the order of adding, which is the last resort when
        // nothing else chooses a row.
        if (m_FirstValid.empty())
            m_FirstValid = m_ValidMissions.back();
    }
    return AddRow(std::move(mission), valid);
}

bool CAirOrdersView::IsValidMission(const std::string& keyword) const
{
    return std::find(m_ValidMissions.begin(), m_ValidMissions.end(), keyword) != m_ValidMissions.end();
}

// Needs a unit and a target, as both are dereferenced at once. It clears the old results, adds
// rows by the unit's abilities and the kind of province, and then selects one: rebasing first,
// then the preferred mission, the last pick, the rules and the first valid mission.
void CAirOrdersView::FillMissionList(int requestedType)
{
    m_ValidMissions.clear();
    m_FirstValid.clear();
    ClearRows();
    CUnit& unit = *GetUnit();
    const CProvince& target = *m_Target;
    // The previewed order comes before the type the caller asks for, and the unit's present order
    // is used only when neither is given.
    const int preferred = m_Preview != nullptr                                ? m_Preview->GetType()
                          : requestedType != SAirOrderSettings::NO_MISSION ? requestedType
                                                                            : unit.GetOrder().GetType();
    CMissionChoice choice(*this, preferred);
    const CSubUnitDefinition& stats = unit.GetStatistics();
    const auto positive = [&stats](EUnitStatistic statistic) { return stats.GetStatistic(statistic).GetRaw() > 0; };
    const bool land = !IsSeaProvince(target);
    const bool atWar = IsOwnerAtWarWith(unit, target);
    const CCountry* owner = unit.GetOwner().GetCountry();

    // Over its own carrier's province the group is offered protection. When that is valid, a
    // preference for air superiority counts as found too.
    if (unit.IsOnCarrier() && COrder::GetHomeProvince(unit) == &target)
    {
        const bool protection = choice.Add(TOKEN_carrier_protection);
        choice.Add(TOKEN_air_superiority);
        if (protection && choice.IsPreferred(TOKEN_air_superiority))
            choice.NoteFound();
        if (!choice.IsFound())
            choice.Pick(protection ? TOKEN_carrier_protection : TOKEN_air_superiority);
    }
    else if (positive(STAT_AIR_ATTACK))
        choice.Add(TOKEN_air_superiority);
    if (positive(STAT_AIR_ATTACK))
        choice.Add(TOKEN_air_intercept);
    if (CarriesUnits(unit) && land)
    {
        const bool valid = choice.Add(TOKEN_paradrop_mission);
        if (!(valid && choice.IsPreferred(TOKEN_paradrop_mission)) && atWar)
            choice.Pick(TOKEN_paradrop_mission);
    }
    if (IsCarrierGroup(unit))
        if (choice.Add(TOKEN_rebase_to_carrier) && !choice.IsPreferred(TOKEN_rebase_to_carrier))
            choice.Pick(TOKEN_rebase_to_carrier);
    // One weapon is needed for each selected unit: three units require a raw stock of 3000.
    if (owner != nullptr && owner->GetNukes().GetRaw() >= MISSION_ONE * CountNukesNeeded(m_Shell) && positive(STAT_STRATEGIC_ATTACK) &&
        land)
    {
        const bool valid = choice.Add(TOKEN_nuke_mission);
        if (!(valid && choice.IsPreferred(TOKEN_nuke_mission)))
            choice.Pick(TOKEN_nuke_mission);
    }
    if (positive(STAT_TRANSPORT_CAPABILITY) && land)
        if (choice.Add(TOKEN_transport_supplies_mission) && !atWar)
            choice.Pick(TOKEN_transport_supplies_mission);
    if (positive(STAT_STRATEGIC_ATTACK) && land)
        for (const int type : {TOKEN_strategic_bomb, TOKEN_logistical_strike, TOKEN_runway_cratering, TOKEN_installation_strike})
            choice.Add(type);
    if (land && (positive(STAT_SOFT_ATTACK) || positive(STAT_HARD_ATTACK)))
        for (const int type : {TOKEN_ground_attack, TOKEN_interdiction})
            choice.Add(type);
    // The province decides between the port on land and the ships and convoys at sea, so the two
    // groups never appear together.
    if (positive(STAT_SEA_ATTACK))
    {
        if (land)
            choice.Add(TOKEN_port_strike);
        else
            for (const int type : {TOKEN_naval_strike, TOKEN_air_convoy_raid})
                choice.Add(type);
    }
    if (land)
        for (const int type : {TOKEN_air_reserve, TOKEN_rebase_air})
            choice.Add(type);

    // Comes before the preferred mission, so a usable air base out of the war makes rebasing the
    // default. It has to follow the adding of the rows, because IsValidMission reads the list they
    // fill.
    if (MayBaseIn(unit, target) && !atWar && HasBuildingLevel(target.GetAirBaseBuilding()) && IsValidMission("rebase_air"))
    {
        SelectRow("rebase_air");
        return;
    }
    if (choice.IsFound())
    {
        SelectRow(GetTokenText(choice.GetPreferred()));
        return;
    }
    if (!choice.GetPicked().empty())
    {
        SelectRow(choice.GetPicked());
        return;
    }
    const std::string ruled = ChooseByRules();
    SelectRow(!ruled.empty() ? ruled : m_FirstValid);
}

// The rules by the wings' kinds, over the valid missions only.
std::string CAirOrdersView::ChooseByRules() const
{
    const CUnit& unit = *GetUnit();
    const CProvince& target = *m_Target;
    const SSubUnitKinds kinds = CountSubUnitKinds(unit);
    const CSubUnitDefinition& stats = unit.GetStatistics();
    const auto positive = [&stats](EUnitStatistic statistic) { return stats.GetStatistic(statistic).GetRaw() > 0; };
    const auto available = [this](const char* keyword) { return IsValidMission(keyword); };
    std::string picked;
    // Fighters must outnumber each bomber kind, not their sum: 4 against 3 strategic and 3
    // tactical is enough. The result is only kept for now, because the sea missions below go
    // first.
    if (kinds.m_Fighters > kinds.m_StrategicBombers && kinds.m_Fighters > kinds.m_TacticalBombers)
    {
        const CCountry* targetOwner = target.GetOwner().GetCountry();
        if (targetOwner != nullptr && targetOwner->IsEnemy(unit.GetOwner()) && available("air_superiority"))
            picked = "air_superiority";
        else if (available("air_intercept"))
            picked = "air_intercept";
    }
    if (positive(STAT_SEA_ATTACK))
    {
        if (HasBuildingLevel(target.GetNavalBaseBuilding()) && target.GetPort() != nullptr && available("port_strike"))
            return "port_strike";
        if (IsSeaProvince(target) && available("naval_strike"))
            return "naval_strike";
    }
    if (!picked.empty())
        return picked;
    // An equal number of both kinds fails this test and goes on to the ground missions. Against an
    // enemy the order is air base, then installation, then industry.
    if (kinds.m_StrategicBombers > kinds.m_TacticalBombers && IsOwnerAtWarWith(unit, target))
    {
        if (HasBuildingLevel(target.GetAirBaseBuilding()) && available("runway_cratering"))
            return "runway_cratering";
        if (HasInstallation(target) && available("installation_strike"))
            return "installation_strike";
        if (target.GetModifier().GetValue(MODIFIER_IC).GetRaw() > 0 && available("strategic_bomb"))
            return "strategic_bomb";
    }
    // When neither mission is valid, the empty result sends FillMissionList to its first valid
    // mission.
    if (positive(STAT_SOFT_ATTACK) || positive(STAT_HARD_ATTACK))
    {
        if (available("ground_attack"))
            return "ground_attack";
        if (available("interdiction"))
            return "interdiction";
    }
    return std::string();
}
