// The status strip of the unit panel.

#include "screens/unitpanel/unit_status_entry.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/window.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/unit_base_province.h"
#include "maths/fixed_point.h"
#include "orders/order.h"
#include "rules/date_text.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "institutions/goods_pool.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The frames of the supply and fuel gauges: one per whole percent up to full.
constexpr int SUPPLY_FRAME_MAX = 100;

// The text for a source that cannot be named: no base, no owner, or a province held by neither the
// owner nor a friend.
std::string SuppliedFromUnknown()
{
    return ElementTooltips::Render("SUPPLIED_FROM") + " ???";
}

// Cuts off the fraction towards zero, so 2900 gives 2.
std::int32_t Whole(std::int64_t thousandths)
{
    return static_cast<std::int32_t>(thousandths / 1000);
}

// The speed the unit makes now, in thousandths.
std::int64_t GetCurrentSpeed(const CUnit& unit)
{
    // Both factors are in thousandths, so one division by 1000 restores the unit: 6000 with a
    // modifier of 800 gives 4800. The product is formed in 64 bits.
    return std::int64_t{unit.GetStatistics().GetStatistic(STAT_MAXIMUM_SPEED).GetRaw()} *
           unit.GetSpeedModifier().GetRaw() / 1000;
}

// The frame of a stock's ratio: its whole percent, from 1 up to the
// sprite's last frame.
int GetStockFrame(std::int64_t ratio)
{
    // A ratio of 455 gives frame 45. An empty stock still gives frame 1, and a ratio of 1500 stays
    // at frame 100.
    const std::int64_t percent = ratio * 100000 / 1000 / 1000;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 1, SUPPLY_FRAME_MAX));
}

// Gives the raw define, still in thousandths; GetDistanceTooltip divides that out. A level outside
// the four has factor 0 and thus a shown distance of 0.
std::int32_t GetRadioDistanceFactor(int level)
{
    switch (level)
    {
    case LEVEL_THEATRE: return MilitaryDefine(EMilitaryDefine::RADIO_THEATHRE_LEADER_DISTANCE).GetRaw();
    case LEVEL_ARMYGROUP: return MilitaryDefine(EMilitaryDefine::RADIO_ARMYGROUP_LEADER_DISTANCE).GetRaw();
    case LEVEL_ARMY: return MilitaryDefine(EMilitaryDefine::RADIO_ARMY_LEADER_DISTANCE).GetRaw();
    case LEVEL_CORPS: return MilitaryDefine(EMilitaryDefine::RADIO_CORPS_LEADER_DISTANCE).GetRaw();
    default: return 0;
    }
}

// A missing map or province gives 0, which reads the same as two units in one province.
int GetMapDistance(const CProvince* a, const CProvince* b)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || a == nullptr || b == nullptr)
        return 0;
    return map->GetDistance(a->GetProvinceID(), b->GetProvinceID());
}

// Three bands of a factor in thousandths: below 0, from 0 to 999, and 1000 or more. The code goes
// in front of the text it colours.
const char* EfficiencyColour(std::int64_t efficiency)
{
    if (efficiency < 0)
        return "\xA7R";
    return efficiency < 1000 ? "\xA7Y" : "\xA7G";
}
} // namespace

namespace unit_status
{
std::string FormatAttrition(std::int32_t attrition)
{
    // Widened before the sign is dropped, because the lowest 32-bit value has no positive
    // counterpart in 32 bits. An attrition of -2500 gives "-2%".
    const std::int64_t magnitude = std::llabs(std::int64_t{attrition});
    return (attrition < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "%";
}

std::int64_t GetFullStockDays(std::int32_t supplyPoolDays)
{
    // Keeps whole days only and at least one: 30500 becomes 30000, and 400 becomes 0 and then
    // 1000.
    const std::int64_t days = std::int64_t{Whole(supplyPoolDays)} * 1000;
    return days < 1000 ? 1000 : days;
}

std::int64_t GetStockRatio(std::int64_t stock, std::int64_t requirement, std::int64_t fullDays)
{
    // With nothing required the stock counts as full, which also keeps zero out of the division
    // below.
    if (requirement <= 0)
        return 1000;
    // All figures are in thousandths. A requirement of 2000 a day over 30000 days' worth makes
    // 60000 a full stock, so a stock of 15000 gives 250, a quarter. With a small enough
    // requirement and day count this product truncates to 0, hence the second test.
    const std::int64_t full = fullDays * requirement / 1000;
    return full > 0 ? stock * 1000 / full : 1000;
}

std::int64_t GetBaseEfficiency(std::int64_t capacity, std::int64_t based)
{
    // Capacity 4000 for 8000 based gives 500. The result stays between 250 and 1000, so an empty
    // base, counted as 0 here, comes out as 250 and spare capacity adds nothing above 1000.
    const std::int64_t efficiency = based <= 0 ? 0 : capacity * 1000 / based;
    return std::clamp<std::int64_t>(efficiency, 250, 1000);
}

std::string FormatShort(std::int64_t value)
{
    // Clamped before the cast, so a value too large for 32 bits shows as the limit and does not
    // wrap round.
    const auto raw = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    // Whole values go without decimals and others with two: 5000 asks for none, 5250 for two.
    return ThousandthsToString(raw, raw % 1000 == 0 ? 0 : 2);
}

// Picks the province whose stocks the gauges and tooltips read. The result can be null, so callers
// test it.
CProvince* FindSupplyProvince(const CUnit& unit)
{
    if (unit.IsLand())
        return unit.GetLocation();
    // Aircraft on a carrier draw on the base of the carrier's fleet. If the fleet has none, the
    // search falls through to the aircraft's own base and then to their location.
    if (const CAir* air = unit.AsAir(); air != nullptr && air->GetCarrierShip() != nullptr)
    {
        const CUnit* fleet = air->GetCarrierShip()->GetUnit();
        if (fleet != nullptr && fleet->GetBase() != nullptr)
            return fleet->GetBase()->GetProvince();
    }
    if (const CUnitBase* base = unit.GetBase())
        return base->GetProvince();
    return unit.GetLocation();
}
} // namespace unit_status

CUnitStatusEntry::CUnitStatusEntry(CInGameIdler& shell, CUnit& unit)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_LocationGlue(this), m_Unit(&unit)
{
    // Set before the glue is attached, so the button cannot report a click to an empty handler.
    m_LocationGlue.m_OnClick = &CUnitStatusEntry::OnLocationButton;
    if (CButton* button = FindButton(LOCATION_BUTTON))
        button->AddObserver(&m_LocationGlue);
    Refresh();
}

CUnitStatusEntry::~CUnitStatusEntry()
{
    // The button must drop the glue, a member that ends with this entry.
    if (CButton* button = FindButton(LOCATION_BUTTON))
        button->RemoveObserver(&m_LocationGlue);
}

void CUnitStatusEntry::OnLocationButton()
{
    // The unit is resolved anew on each click, and a click does nothing when the unit or its
    // location is gone.
    const CUnit* unit = m_Unit.Get();
    if (unit != nullptr && unit->GetLocation() != nullptr)
        GetShell().CentreOnProvince(*unit->GetLocation());
}

// Rewrites every element from the unit's present state. If the unit no longer resolves, the strip
// keeps what it showed last.
void CUnitStatusEntry::Refresh()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    CProvince* location = unit->GetLocation();
    // Attrition is asked of the province for this unit, so it needs a location and at least one
    // sub-unit; otherwise a question mark stands in. GetTooltip uses the same test.
    if (unit->GetSubUnitCount() > 0 && location != nullptr)
        SetElementText("unitattrition", unit_status::FormatAttrition(location->GetAttrition(*unit).GetRaw()));
    else
        SetElementText("unitattrition", "?%");
    SetElementText("unitlocation", location != nullptr ? location->GetName() : std::string());
    RefreshSupplySource(*unit);
    // Combat width is shown for land units only; for the others the strip is hidden.
    if (unit->IsLand())
        SetFrame("unit_cw_strip", GetCombatWidthFrame(unit->GetStatistics().GetStatistic(STAT_COMBAT_WIDTH).GetRaw()));
    else
        HideKept("unit_cw_strip");
    // Shows the speed after modifiers, not the maximum; GetSpeedTooltip sets the two side by side.
    SetElementText("speed", unit_status::FormatShort(GetCurrentSpeed(*unit)) + ElementTooltips::Render("KPH"));
    RefreshStocks(*unit);
    RefreshIcons(*unit);
    // Other arms get an empty text, which clears the element.
    SetElementText("unit_weight",
                   unit->IsLand() ? std::to_string(Whole(unit->GetStatistics().GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw()))
                                  : std::string());
}

// Serves both the strip's line and the second line of the base tooltip, so the two agree.
std::string CUnitStatusEntry::GetSupplySourceText(const CUnit& unit) const
{
    if (unit.IsLand())
    {
        // The source is settled in steps, a later one replacing an earlier: the unit's location,
        // then the owner's acting capital under the arcade setting, then the base of the transport
        // that carries the army.
        CProvince* source = unit.GetLocation();
        const CCountry* owner = unit.GetOwner().GetCountry();
        if (CCurrentGameState::Get().GetGamePlaySettings().GetArcade() > 0 && owner != nullptr)
            source = owner->GetActingCapitalLocation();
        if (const CArmy* army = unit.AsArmy())
        {
            const CUnit* carrier = army->GetCarryingAir();
            // The naval carrier is asked for only when no aircraft carry the army.
            if (carrier == nullptr)
                carrier = army->GetCarryingNavy();
            if (carrier != nullptr && carrier->GetBase() != nullptr)
                source = carrier->GetBase()->GetProvince();
        }
        // The null tests come first because the rest of the condition reads both. A source is
        // named only when its controller is the owner or a friend of the owner.
        if (source == nullptr || owner == nullptr ||
            (source->GetController() != owner->GetTag() && !owner->IsFriend(source->GetController(), true)))
            return SuppliedFromUnknown();
        return ElementTooltips::Render("SUPPLIED_FROM") + " " + source->GetName();
    }
    // Tests the unit's own base, so aircraft without one show as unknown even where
    // FindSupplyProvince could name a province.
    if (unit.GetBase() == nullptr)
        return SuppliedFromUnknown();
    // For aircraft on a carrier this is the fleet's base where there is one, not the carrier's
    // position.
    const CProvince* base = unit_status::FindSupplyProvince(unit);
    return ElementTooltips::Render("SUPPLIED_FROM") + " " + (base != nullptr ? base->GetName() : std::string()) + "(" +
           ThousandthsToString(unit.GetStatistics().GetStatistic(STAT_RANGE).GetRaw(), 0) + "km)";
}

void CUnitStatusEntry::RefreshSupplySource(const CUnit& unit)
{
    SetElementText("unitbase", GetSupplySourceText(unit));
}

void CUnitStatusEntry::RefreshStocks(CUnit& unit)
{
    CProvince* province = unit_status::FindSupplyProvince(unit);
    // Without a province both gauges keep their last frames.
    if (province == nullptr)
        return;
    // One length of full stock serves both gauges, so supplies and fuel are measured against the
    // same number of days.
    const std::int64_t days =
        unit_status::GetFullStockDays(MilitaryDefine(EMilitaryDefine::SUPPLYPOOL_DAYS).GetRaw());
    const CGoodsPool& need = province->GetSupplyRequirement();
    const CGoodsPool& pool = province->GetPool();
    // Stock and requirement are the province's, not the unit's, so units that draw on the same
    // province show the same frames. The unit's own level appears in the tooltip.
    SetFrame("supply_status", GetStockFrame(unit_status::GetStockRatio(pool.GetRaw(GOODS_SUPPLIES),
                                                                      need.GetRaw(GOODS_SUPPLIES), days)));
    SetFrame("fuel_status",
             GetStockFrame(unit_status::GetStockRatio(pool.GetRaw(GOODS_FUEL), need.GetRaw(GOODS_FUEL), days)));
}

void CUnitStatusEntry::RefreshIcons(const CUnit& unit)
{
    if (unit.IsLand())
    {
        ShowElement("unitstatus_distance", true);
        // Frame 2 marks a unit out of its headquarters' range. One without a parent gets frame 1
        // whatever the range test would say.
        SetFrame("unitstatus_distance", unit.GetParent() != nullptr && unit.IsOutOfCommandRange() ? 2 : 1);
    }
    else
        ShowElement("unitstatus_distance", false);
    ShowElement("unitstatus_moving", unit.HasPath());
    // Null asks for the bonus alone; GetTooltip passes a string to have the explanation written as
    // well.
    ShowElement("unitstatus_combinedarms", unit.GetCombinedArmsBonus(nullptr).GetRaw() > 0);
    ShowElement("unitstatus_nuke", unit.GetOrder().IsCarryingNuke());
    ShowElement("unitstatus_dugin", unit.GetDigIn().GetRaw() > 0);
    ShowElement("unitstatus_delay", unit.GetAttackDelay().GetRaw() > 0);
}

// Chooses the text by the element's name, so the names here must match those Refresh uses. An
// unknown name, a missing element or a lost unit gives an empty tooltip.
STooltip CUnitStatusEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    CProvince* location = unit->GetLocation();
    if (name == "unitattrition")
    {
        // The same test as in Refresh: where the strip shows a question mark, the tooltip stays
        // empty.
        if (unit->GetSubUnitCount() > 0 && location != nullptr)
            tooltip.m_Texts[0] = location->GetAttritionTooltip(*unit);
    }
    else if (name == "unitlocation")
    {
        tooltip.m_Texts[0] = ElementTooltips::Render("UW_LOC_IRO");
        // The shortcut belongs to the location button, so it is read from there even when the
        // pointer is over another element of that name.
        if (const CButton* button = FindButton(LOCATION_BUTTON))
            ElementTooltips::AddShortcutLine(tooltip, *button);
    }
    else if (name == "unitbase")
        return GetBaseTooltip(*unit);
    else if (name == "unit_weight")
        tooltip.m_Texts[0] = ElementTooltips::Render("TRANSPORT_WEIGHT");
    else if (name == "unit_cw_strip")
        tooltip.m_Texts[0] = FormatCombatWidthLine(unit->GetStatistics().GetStatistic(STAT_COMBAT_WIDTH).GetRaw());
    else if (name == "unitstatus_delay")
        tooltip.m_Texts[0] = GetDelayTooltip(*unit);
    else if (name == "unitstatus_nuke")
        tooltip.m_Texts[0] = ElementTooltips::Render("UW_CARRYING_NUKE");
    else if (name == "unitstatus_dugin")
        tooltip.m_Texts[0] = ElementTooltips::Render(
            "UW_DUGIN", {{"CURR", ThousandthsToString(unit->GetDigIn().GetRaw(), 0)},
                         {"CAP", ThousandthsToString(MilitaryDefine(EMilitaryDefine::UNIT_DIGIN_CAP).GetRaw(), 0)}});
    else if (name == "unitstatus_combinedarms")
        unit->GetCombinedArmsBonus(&tooltip.m_Texts[0]);
    else if (name == "supply_status")
        tooltip.m_Texts[0] = GetSupplyTooltip(*unit, false);
    else if (name == "fuel_status")
        tooltip.m_Texts[0] = GetSupplyTooltip(*unit, true);
    else if (name == "unitstatus_moving")
    {
        // The path test has to come before front(), which needs at least one entry. In combat no
        // arrival is given.
        if (unit->HasPath() && !unit->IsInCombat())
        {
            // The province named is the next step of the path, not its end.
            const CProvince* next = CUnit::FindProvince(unit->GetPath().front());
            tooltip.m_Texts[0] = ElementTooltips::Render(
                "ESTIMATE_ARIVAL",
                {{"DATE", ToLongText(unit->GetArrivalEstimate())}, {"PROV", next != nullptr ? next->GetName() : ""}});
        }
    }
    else if (name == "unitstatus_distance")
        tooltip.m_Texts[0] = GetDistanceTooltip(*unit);
    else if (name == "speed")
        tooltip.m_Texts[0] = GetSpeedTooltip(*unit);
    return tooltip;
}

// Land units get their supply source; others get the load of their base, as the units based there
// against what it can serve.
STooltip CUnitStatusEntry::GetBaseTooltip(const CUnit& unit) const
{
    STooltip tooltip;
    if (unit.IsLand())
    {
        tooltip.m_Texts[0] = ElementTooltips::Render("UW_SUPPLIES_FROM");
        tooltip.m_Texts[1] = GetSupplySourceText(unit);
        return tooltip;
    }
    tooltip.m_Texts[0] = ElementTooltips::Render("UW_BASED_FROM");
    const CUnitBase* base = unit.GetBase();
    // Without a base only the heading is left.
    if (base == nullptr)
        return tooltip;
    // The supplier gives the name and the base's own province the capacity. For aircraft on a
    // carrier the two can differ.
    const CProvince* supplier = unit_status::FindSupplyProvince(unit);
    CProvince* own = base->GetProvince();
    CUnitList based;
    based.AddTailList(base->GetUnits());
    // Counts sub-units over all units at the base, not just this one, and turns the count into
    // thousandths to match the capacity.
    const std::int64_t count = std::int64_t{based.GetTotalNumOfSubUnits()} * 1000;
    // The value kept when no case below applies, such as aircraft at a base whose province has no
    // air base building.
    std::int64_t capacity = 1000;
    if (unit.IsNaval() && own != nullptr)
        capacity = own->GetPortCapacity().GetRaw();
    else if (unit.IsAir() && base->IsCarrier() && own == unit.GetLocation())
        capacity = count;
    else if (unit.IsAir() && own != nullptr && own->GetAirBaseBuilding() != nullptr)
        capacity = own->GetAirBaseBuilding()->GetSize().GetRaw();
    const std::int64_t efficiency = unit_status::GetBaseEfficiency(capacity, count);
    // Clamps to 32 bits before the cast, as the formatter takes a 32-bit value.
    const auto text = [](std::int64_t value, int decimals) {
        return ThousandthsToString(static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX)),
                                   decimals);
    };
    // Efficiency is a ratio in thousandths, so times 100 makes it a percentage in thousandths: 500
    // becomes 50000, shown as 50 with one decimal. The count goes under a key that depends on the
    // arm.
    tooltip.m_Texts[1] = ElementTooltips::Render(
        unit.IsNaval() ? "UW_BASE_NAVAL_SUPPLY_INFO" : "UW_BASE_AIR_SUPPLY_INFO",
        {{"NAME", supplier != nullptr ? supplier->GetName() : std::string()},
         {"VAL", text(efficiency * 100, 1)},
         {unit.IsNaval() ? "SHIPS" : "PLANES", text(count, 0)},
         {"DAILY", text(capacity, 2)}});
    return tooltip;
}

// Mixes two views: the days of stock belong to the province, while the level and the consumption
// are the unit's own.
std::string CUnitStatusEntry::GetSupplyTooltip(CUnit& unit, bool fuel) const
{
    CProvince* province = unit_status::FindSupplyProvince(unit);
    if (province == nullptr)
        return {};
    const int good = fuel ? GOODS_FUEL : GOODS_SUPPLIES;
    const std::int64_t stock = province->GetPool().GetRaw(good);
    std::int64_t days = 0;
    if (fuel)
    {
        const std::int64_t need = province->GetSupplyRequirement().GetRaw(GOODS_FUEL);
        // A stock of 45000 at a need of 6000 gives 7500 and so 7 whole days. With no need the
        // figure is 1.
        days = need > 0 ? stock * 1000 / need / 1000 : 1;
    }
    else
    {
        // Supplies are set against the summed use of all units present in the province, not
        // against its stated requirement as fuel is. With no use the figure is 0.
        std::int64_t use = 0;
        for (const CUnit* present : province->GetUnits())
            use += present->GetSupplyConsumption().GetRaw();
        days = use > 0 ? stock * 1000 / use / 1000 : 0;
    }
    const std::int64_t level = fuel ? unit.GetFuel().GetRaw() : unit.GetSupplyRatio().GetRaw();
    const std::int64_t consumption = fuel ? unit.GetFuelConsumption().GetRaw() : unit.GetSupplyConsumption().GetRaw();
    // The level is a ratio in thousandths, so 850 times 100 reads as 85 percent.
    return ElementTooltips::Render(
        fuel ? "UW_SUPPLY_FUEL2" : "UW_SUPPLY_STATUS2",
        {{"FROM", province->GetName()},
         {"DAYS", std::to_string(days)},
         {"VAL", ThousandthsToString(static_cast<std::int32_t>(level * 100), 0)},
         {"CON", ThousandthsToString(static_cast<std::int32_t>(consumption), 2)}});
}

std::string CUnitStatusEntry::GetDistanceTooltip(const CUnit& unit) const
{
    std::string text;
    // The same test that gives the distance icon its second frame in RefreshIcons, so warning and
    // icon agree.
    if (unit.GetParent() != nullptr && unit.IsOutOfCommandRange())
        text = ElementTooltips::Render("UW_DIS_OUT_OF_RANGE") + "\n";
    if (unit.GetLevel() <= LEVEL_CORPS)
    {
        std::int64_t distance = 0;
        // Strength and factor are both in thousandths, so two divisions give a whole number: 2000
        // times 100000 gives 200. The first sub-unit's type stands for the whole unit, and a unit
        // without sub-units shows 0.
        if (const CSubUnitDefinition* first = unit.GetFirstSubUnitType())
            distance = std::int64_t{first->GetStatistic(STAT_RADIO_STRENGTH).GetRaw()} *
                       GetRadioDistanceFactor(unit.GetLevel()) / 1000 / 1000;
        text += ElementTooltips::Render("UW_EFFECTIVE_RADIO_STRENGTH", {{"HQ", CUnit::GetLevelName(unit.GetLevel())},
                                                                        {"DISTANCE", std::to_string(distance)}}) +
                "\n";
    }
    // Each line pairs two neighbours in the chain. For a division under a corps under an army, the
    // first line joins division and corps and the second corps and army. The loop step must hand
    // hq to lower before hq moves up, or a unit would be compared with itself.
    const CUnit* lower = &unit;
    for (const CUnit* hq = unit.GetParent(); hq != nullptr; lower = hq, hq = hq->GetParent())
    {
        // The radio factor sets only the colour; the number shown is the distance on the map
        // between the two locations.
        const std::int64_t efficiency = lower->GetRadioFactor(hq).GetRaw();
        text += ElementTooltips::Render(
                    "UW_DIST_TO",
                    {{"LOCATION", hq->GetLocation() != nullptr ? hq->GetLocation()->GetName() : std::string()},
                     {"HQ", CUnit::GetLevelName(hq->GetLevel())},
                     {"NAME", hq->GetName()},
                     {"LOWER", lower->GetName()},
                     {"DISTANCE", EfficiencyColour(efficiency) +
                                      std::to_string(GetMapDistance(hq->GetLocation(), lower->GetLocation()))}}) +
                "\n";
    }
    return text;
}

std::string CUnitStatusEntry::GetSpeedTooltip(const CUnit& unit) const
{
    const std::string kph = ElementTooltips::Render("KPH");
    std::string prefix;
    // When a modifier applies, every line starts with the speed of the whole unit now, followed by
    // the sub-unit's own maximum. At exactly 1000 only the maximum is shown.
    if (unit.GetSpeedModifier().GetRaw() != 1000)
        prefix = unit_status::FormatShort(GetCurrentSpeed(unit)) + kph + " / ";
    std::string text = ElementTooltips::Render("UW_SPEED") + "\n";
    // One line for each sub-unit, with its type's key for the icon, which lets the player see
    // which one is slowest.
    for (const auto& subUnit : unit.GetSubUnits())
        text += "\xA3" + subUnit->GetType().GetKey() + " " + subUnit->GetName() + " - " + prefix +
                unit_status::FormatShort(subUnit->GetType().GetStatistic(STAT_MAXIMUM_SPEED).GetRaw()) + kph + "\n";
    std::string modifiers;
    // Fills the string passed in; the blank line before it is added even when no modifier is
    // listed.
    unit.GetSpeedModifierText(modifiers);
    return text + "\n" + modifiers;
}

std::string CUnitStatusEntry::GetDelayTooltip(const CUnit& unit) const
{
    // The order type changes only the wording; both cases use the same delay in hours.
    const bool redeploying = unit.GetOrder().GetType() == TOKEN_strategic_redeployment;
    const std::int32_t hours = unit.GetAttackDelayHours();
    // A copy of the game's date, so adding the hours leaves the current date as it is. A delay of
    // 30 hours gives the date 30 hours from now.
    COrvDate ready = CCurrentGameState::Get().GetDate();
    ready.AddHours(hours);
    return ElementTooltips::Render(redeploying ? "UW_STRATDEPLOYMENT_DELAY" : "UW_ATTACK_DELAY",
                                   {{"HOURS", std::to_string(hours)}, {"DATE", ToLongText(ready)}});
}
