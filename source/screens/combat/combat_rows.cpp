// The battle window's rows and the figures their texts share.

#include "screens/combat/combat_rows.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "combat/combat.h"
#include "combat/combatant_kinds.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/goods_pool.h"
#include "institutions/leader.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "maths/fixed_point.h"
#include "rules/goods_keys.h"
#include "units/battle_modifier.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Builds and refreshes the rows of the battle window and writes their tooltip texts. Raw figures
// in thousandths go through the shared functions of combat_figures, which turn them into ratios,
// bar frames, percentages and coloured lines. Each row fills its fixed parts once in its
// constructor, which then calls Refresh for the parts that change; later Refresh calls repeat just
// that second half. Objects are looked up again on each call, through a reference or an identity,
// so a row copes with its unit, ship or wing being gone. Tooltips are put together when asked for,
// from the hovered element's name.
constexpr const char* ROW_YELLOW = "\xA7Y";
constexpr const char* ROW_WHITE = "\xA7W";
constexpr const char* ROW_GREEN = "\xA7G";
constexpr const char* ROW_RED = "\xA7R";
constexpr const char* ROW_DEFAULT_COLOUR = "\xA7!";
constexpr const char* ROW_COUNTER_PREFIX = "GFX_counter_";
// The intelligence level from which a division's counter shows the type of its first subunit.
constexpr int ROW_FULL_INTEL = 3;
// A ship this far from the line (in km) stands at the far end of its row.
constexpr double FAR_DISTANCE_KM = 40.0;
// How far, in interface units, a ship's icon may stick out past the row's edge at the near end.
constexpr int ICON_OVERHANG = 19;
// The ship pictures' frame width in the generated interface.
constexpr int SHIP_ICON_WIDTH = 32;

std::string RowText(const std::string& key)
{
    return ElementTooltips::Render(key);
}

// Takes a fraction in thousandths: 125 becomes 12500, which is 12.5 with one decimal. The percent
// sign is left to the caller, since some lines change colour before it.
std::string RowPercent(std::int64_t value, int decimals)
{
    return ThousandthsToString(combat_figures::ToPercent(value), decimals);
}

// Adds the plus sign that a plain number lacks; a negative number brings its own minus. Zero takes
// the red branch, without a sign.
std::string RowSignColour(std::int32_t value)
{
    return value > 0 ? std::string(ROW_GREEN) + "+" : std::string(ROW_RED);
}

// Looks the sprite type up before replacing, so an unknown name, a missing icon or a missing
// graphics object leaves the present picture in place.
void ReplaceRowSprite(CInGameIdler& shell, CIcon* icon, const std::string& sprite)
{
    CGraphics* graphics = shell.GetGui() != nullptr ? shell.GetGui()->GetGraphics() : nullptr;
    if (icon != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        icon->ReplaceSprite(sprite);
}

std::string RowStrengthLine(std::int64_t ratio)
{
    return RowText("CURR_COMB_STR") + ROW_YELLOW + RowPercent(ratio, 1) + "%" + ROW_WHITE + "\n";
}

// Shows organisation as an amount, not as a share of its maximum, unlike the strength line.
std::string RowOrganisationLine(std::int32_t organisation)
{
    return RowText("CURR_COMB_ORG") + ROW_YELLOW + ThousandthsToString(organisation, 1) + ROW_WHITE + "\n";
}

std::string RowModifierLine(const char* key, std::int32_t modifier)
{
    return RowText(key) + ": " + ROW_YELLOW + RowPercent(modifier, 2) + ROW_WHITE + "%\n";
}

// Joins the entries in the order they are stored. Each entry ends its own line, so an empty list
// adds nothing to the tooltip.
std::string RowModifierEntries(const std::vector<SBattleModifier>& entries)
{
    std::string text;
    for (const SBattleModifier& entry : entries)
        text += combat_figures::FormatModifierEntry(entry);
    return text;
}

std::int64_t SubUnitStrengthRatio(const CSubUnit& subUnit)
{
    return combat_figures::GetRatio(subUnit.GetStrength().GetRaw(), subUnit.GetMaxStrength(false, false).GetRaw());
}

// The maximum is the organisation statistic of the ship's or wing's type, not a value held by the
// subunit itself.
std::int64_t SubUnitOrganisationRatio(const CSubUnit& subUnit)
{
    return combat_figures::GetRatio(subUnit.GetOrganisation().GetRaw(),
                                    subUnit.GetType().GetStatistic(STAT_DEFAULT_ORGANISATION).GetRaw());
}

// A null element matches no name, so the tooltip methods fall through to their general text for
// it.
bool IsRowElement(const CGuiObject* element, const char* name)
{
    return element != nullptr && element->GetName() == name;
}
} // namespace

namespace combat_figures
{
std::int64_t GetRatio(std::int64_t current, std::int64_t maximum)
{
    // Multiplies before dividing so that the fraction survives integer arithmetic: 15000 of 30000
    // gives 500. The -1 keeps an empty maximum apart from a true 0 and avoids a division by zero.
    return maximum == 0 ? -1 : current * 1000 / maximum;
}

int GetRatioFrame(std::int64_t ratio)
{
    // The divisions drop the fraction: 666 gives 66, and 1500 gives 150, which is held at 100.
    // Callers that use SetFrame add 1, since those frames count from 1.
    return static_cast<int>(std::clamp<std::int64_t>(ratio * 100000 / 1000 / 1000, 0, 100));
}

std::int32_t ToPercent(std::int64_t value)
{
    // Works in 64 bits and holds the result at the limits of the 32-bit type, so a huge ratio
    // saturates instead of wrapping round.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value * 100000 / 1000,
                                                               std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

std::string FormatWholePart(std::int32_t value)
{
    // Widened before std::abs, because the lowest 32-bit value has no positive counterpart in 32
    // bits. A value of -2500 gives a magnitude of 2 and the text -2.
    const std::int64_t magnitude = std::abs(std::int64_t{value}) / 1000;
    return (value < 0 ? "-" : "") + std::to_string(magnitude);
}

std::string FormatScaledModifierLine(const std::string& label, std::int32_t scale, std::int32_t modifier)
{
    // Example: scale 500 and modifier 1200 give 600, so total is 60000 (60.00%) while base is
    // 120000 (120.00%). The total is then red and the base after the slash green. With scale 1000
    // both are equal and one yellow figure remains.
    const std::int32_t total = ToPercent(std::int64_t{scale} * modifier / 1000);
    const std::int32_t base = ToPercent(modifier);
    const char* first = base < total ? ROW_GREEN : total < base ? ROW_RED : ROW_YELLOW;
    std::string line = label + ": " + first + ThousandthsToString(total, 2) + ROW_DEFAULT_COLOUR + "%";
    // The base takes the opposite colour of the total, so the better of the two figures is the
    // green one.
    if (base != total)
        line += std::string(" / ") + (base < total ? ROW_RED : ROW_GREEN) + ThousandthsToString(base, 2) + ROW_DEFAULT_COLOUR +
                "%";
    return line + "\n";
}

std::string FormatModifierEntry(const SBattleModifier& entry)
{
    const std::int32_t attack = entry.m_First.GetRaw();
    const std::int32_t defence = entry.m_Second.GetRaw();
    std::string line = RowText(GetBattleModifierKey(entry.m_Reason)) + ": " + RowSignColour(attack) +
                       RowPercent(attack, 2) + ROW_WHITE + "%";
    // One figure stands for both when attack and defence agree; the slash appears just for a real
    // difference.
    if (attack != defence)
        line += "/" + RowSignColour(defence) + RowPercent(defence, 2) + ROW_WHITE + "%";
    return line + "\n";
}

int GetShipIconX(int rowX, int rowWidth, int iconWidth, std::int32_t distance, bool attacker)
{
    // The icon travels over the row's width less its own, so at full distance its far edge meets
    // the row's edge before the overhang is applied.
    const double span = static_cast<double>(rowWidth - iconWidth);
    // Distances beyond 40 km stay at the far end. Example: 20000 is 20 km, a fraction of 0.5.
    const double fraction = std::min(1.0, (distance / 1000.0) / FAR_DISTANCE_KM);
    const int offset = static_cast<int>(fraction * span);
    // The two sides mirror each other: attackers start at the right edge and move left, defenders
    // start at the left and move right. With row x 0, width 300, icon width 32 and 20 km, the
    // offset is 134, which gives x 153 for an attacker and 115 for a defender.
    return attacker ? rowX + rowWidth - offset - iconWidth + ICON_OVERHANG : rowX + offset - ICON_OVERHANG;
}

int GetShipFacingFrame(bool hasTarget, bool attacker)
{
    // One comparison covers the four cases: both true or both false give frame 2, a mixed pair
    // gives frame 1.
    return hasTarget == attacker ? 2 : 1;
}
} // namespace combat_figures

// The row keeps its side because the reinforcement chance and the battle's effects text are asked
// for by side.
CUnitOption::CUnitOption(CInGameIdler& shell, CUnit& unit, bool attacker, CCombat* battle)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Unit(&unit), m_Battle(battle), m_Attacker(attacker)
{
    std::string sprite = ROW_COUNTER_PREFIX;
    // Below full intelligence, or for a unit without subunits, the name stays the bare prefix, so
    // the type is not given away. The empty test also guards the call to front().
    if (unit.GetIntelLevel() >= ROW_FULL_INTEL && !unit.GetSubUnits().empty())
        sprite += unit.GetSubUnits().front()->GetType().GetKey();
    ReplaceRowSprite(shell, FindIcon("counter_type"), sprite);
    SetFrame("unit_cw_strip", GetCombatWidthFrame(unit.GetStatistics().GetStatistic(STAT_COMBAT_WIDTH).GetRaw()));
    // Frame 101 is the full bar, 100 percent plus 1. It has to be set before Refresh, which
    // replaces it with the landing's progress for a unit that is coming ashore.
    SetFrame("combat_unit_bg", 101);
    SetElementText("name", unit.GetName());
    Refresh();
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(TOOLTIP_SCOPE);
}

// Called by the constructor and again for as long as the battle window finds the unit on this
// list. Strength is measured against the unit's own maximum, organisation against the statistic of
// the whole unit.
void CUnitOption::Refresh()
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    using namespace combat_figures;
    SetFrame("str_bar", GetRatioFrame(GetRatio(unit->GetStrength().GetRaw(), unit->GetMaxStrength().GetRaw())) + 1);
    SetFrame("org_bar", GetRatioFrame(GetRatio(unit->GetAverageOrganisation().GetRaw(),
                                               unit->GetStatistics().GetStatistic(STAT_DEFAULT_ORGANISATION).GetRaw())) +
                            1);
    if (const CProvince* location = unit->GetLocation())
        SetElementText("location", location->GetName());
    // The background doubles as a progress bar during a landing: a step progress of 250 gives
    // frame 26.
    if (unit->IsAmphibiousLanding(false))
        SetFrame("combat_unit_bg", GetRatioFrame(unit->GetStepProgress().GetRaw()) + 1);
}

// The two bars and the width strip have short texts of their own; everything else on the row, a
// null element included, gets the full details.
STooltip CUnitOption::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return tooltip;
    using namespace combat_figures;
    if (IsRowElement(element, "str_bar"))
        tooltip.m_Texts[0] = RowStrengthLine(GetRatio(unit->GetStrength().GetRaw(), unit->GetMaxStrength().GetRaw()));
    else if (IsRowElement(element, "org_bar"))
        tooltip.m_Texts[0] = RowOrganisationLine(unit->GetAverageOrganisation().GetRaw());
    else if (IsRowElement(element, "unit_cw_strip"))
        tooltip.m_Texts[0] = RowText("UNIT_COMBAT_WIDTH") + ": " + ROW_YELLOW +
                             ThousandthsToString(unit->GetStatistics().GetStatistic(STAT_COMBAT_WIDTH).GetRaw(), 1) +
                             ROW_WHITE + "\n";
    else
        tooltip.m_Texts[0] = GetDetailsText(*unit);
    return tooltip;
}

// Used for rows in the reserves list, where the chance to join replaces the details whichever
// element is hovered.
STooltip CUnitOption::GetReserveTooltip() const
{
    STooltip tooltip;
    if (const CUnit* unit = m_Unit.Get())
        tooltip.m_Texts[0] = RowText("BATTLE_REINFORCE_CHANCE") + ": " + ROW_YELLOW +
                             RowPercent(unit->GetReinforceChance(m_Attacker).GetRaw(), 2) + ROW_WHITE + "%\n";
    return tooltip;
}

std::string CUnitOption::GetLandingText(const CUnit& unit)
{
    // A unit that is not landing adds nothing, not even the blank lines that close this block.
    if (!unit.IsAmphibiousLanding(false))
        return {};
    const std::int32_t progress = unit.GetStepProgress().GetRaw();
    std::string text;
    // The explanation is given while the landing is under way; from 1000, which is complete, just
    // the green percentage remains.
    if (progress < 1000)
        text += RowText("AMPH_INVASION_COMBAT_PROGRESS_DESC") + "\n\n";
    text += ElementTooltips::Render("AMPH_INVASION_PROGRESS",
                                    {{"PERC", std::string(progress >= 1000 ? ROW_GREEN : ROW_RED) + RowPercent(progress, 2) +
                                                  ROW_DEFAULT_COLOUR}});
    // A scale of exactly 1000 changes nothing and gets no line. Otherwise 700 shows a red 70.00
    // and 1200 a green 120.00.
    const auto scaleLine = [&text](const char* key, std::int32_t scale) {
        if (scale != 1000)
            text += "\n" + ElementTooltips::Render(key, {{"PERC", std::string(scale >= 1000 ? ROW_GREEN : ROW_RED) +
                                                                     RowPercent(scale, 2) + ROW_DEFAULT_COLOUR}});
    };
    scaleLine("AMPH_INVASION_ATTACK_SCALE", unit.GetAmphibiousAttackMultiplier().GetRaw());
    scaleLine("AMPH_INVASION_DEFEND_SCALE", unit.GetAmphibiousDefenceMultiplier().GetRaw());
    return text + "\n\n";
}

// Stacks the blocks from the general to the detailed: leader, landing, the two multipliers, single
// modifiers, battle effects, then piercing attack and armour. Each block brings its own line ends.
std::string CUnitOption::GetDetailsText(const CUnit& unit) const
{
    std::string text;
    // The leader comes as a reference even when the unit has none, so IsValid decides, not a null
    // test.
    const CLeader& leader = unit.GetLeader();
    if (leader.IsValid())
        text += ElementTooltips::Render("LEADER_COMMAND_INFO", {{"NAME", leader.GetName().GetString()},
                                                                {"SKILL", std::to_string(leader.GetSkill())}});
    else
        text += RowText(unit.GetSubUnits().size() == 1 ? "NO_LEADER_FOR_THIS_2" : "NO_LEADER_FOR_THIS_1") + "\n";
    text += GetLandingText(unit);
    // The landing multiplier is passed as the scale, so the line shows the figure with the landing
    // first and the plain multiplier after it when they differ.
    text += combat_figures::FormatScaledModifierLine(RowText("BATTLE_ATTACKMOD"),
                                                     unit.GetAmphibiousAttackMultiplier().GetRaw(),
                                                     unit.GetAttackMultiplier().GetRaw());
    text += combat_figures::FormatScaledModifierLine(RowText("BATTLE_DEFENDMOD"),
                                                     unit.GetAmphibiousDefenceMultiplier().GetRaw(),
                                                     unit.GetDefenceMultiplier().GetRaw());
    text += RowModifierEntries(unit.GetBattleModifiers());
    if (m_Battle != nullptr)
        text += m_Battle->GetEffectsText(m_Attacker, !m_Attacker);
    const CSubUnitDefinition& type = unit.GetStatistics();
    text += RowText("AP_ATTACK") + ": " + ROW_YELLOW + FixedToStringTrimmed(type.GetStatistic(STAT_AP_ATTACK).GetRaw()) +
            ROW_DEFAULT_COLOUR + "\n";
    text += RowText("ARMOR_VALUE") + ": " + ROW_YELLOW + FixedToStringTrimmed(type.GetStatistic(STAT_ARMOR_VALUE).GetRaw()) +
            ROW_DEFAULT_COLOUR + "\n";
    return text;
}

// The side chooses both the window type and the left or right version of the ship's picture, so
// neither needs setting again in Refresh.
CShipOption::CShipOption(CInGameIdler& shell, CSubUnit& ship, bool attacker, CCombat* battle)
    : CUnitViewBaseEntry(shell, attacker ? ATTACKER_WINDOW_TYPE : DEFENDER_WINDOW_TYPE), m_Ship(&ship),
      m_Battle(battle), m_Attacker(attacker)
{
    SetElementText("name", ship.GetName().GetString());
    ReplaceRowSprite(shell, FindIcon("ship_icon"),
                         std::string("GFX_navalcombat_") + (attacker ? "l_" : "r_") + ship.GetType().GetKey());
    Refresh();
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(TOOLTIP_SCOPE);
}

// The icon's place and facing follow the ship's distance and target, which change during the
// battle, so both are worked out afresh here.
void CShipOption::Refresh()
{
    const CSubUnit* ship = m_Ship.Get();
    if (ship == nullptr)
        return;
    SetFrame("str_bar", combat_figures::GetRatioFrame(SubUnitStrengthRatio(*ship)) + 1);
    SetFrame("org_bar", combat_figures::GetRatioFrame(SubUnitOrganisationRatio(*ship)) + 1);
    PlaceIcon(*ship);
    SetFrame("ship_icon", combat_figures::GetShipFacingFrame(ship->HasTarget(), m_Attacker));
}

// The icon's place is kept within the row window: x relative to it.
void CShipOption::PlaceIcon(const CSubUnit& ship) const
{
    CIcon* icon = FindIcon("ship_icon");
    if (icon == nullptr || m_Window == nullptr)
        return;
    // Measured from the window itself, so the icon's travel fits whatever width the row has.
    const int width = m_Window->GetSize().m_X;
    const int x =
        combat_figures::GetShipIconX(0, width, SHIP_ICON_WIDTH, ship.GetCurrentDistance().GetRaw(), m_Attacker);
    const SGuiPoint at = icon->GetLayoutPosition();
    // The layout is touched just when x has changed; y keeps the value it already has.
    if (at.m_X != x)
        icon->SetLayoutPosition({static_cast<std::int16_t>(x), at.m_Y});
}

STooltip CShipOption::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CSubUnit* ship = m_Ship.Get();
    if (ship == nullptr)
        return tooltip;
    if (IsRowElement(element, "str_bar"))
        tooltip.m_Texts[0] = RowStrengthLine(SubUnitStrengthRatio(*ship));
    else if (IsRowElement(element, "org_bar"))
        tooltip.m_Texts[0] = RowOrganisationLine(ship->GetOrganisation().GetRaw());
    else
        tooltip.m_Texts[0] = GetDetailsText(*ship);
    return tooltip;
}

// Opens with an arrow to the target's name, or a placeholder without one, then the distance in
// whole kilometres.
std::string CShipOption::GetDetailsText(const CSubUnit& ship) const
{
    std::string text = "==>";
    // HasTarget is asked first and the pointer is tested as well, so both must hold before a name
    // is written.
    if (const CSubUnit* target = ship.HasTarget() ? ship.GetCombatTarget() : nullptr)
    {
        const CCountry* owner = ship.GetOwnerCountry();
        // Green marks a target the owner is at war with, red any other; a ship without an owner
        // country counts as not hostile.
        const bool hostile = owner != nullptr && owner->IsEnemy(target->GetOwnerCountryTag());
        text += std::string(hostile ? ROW_GREEN : ROW_RED) + target->GetName().GetString() + ROW_WHITE;
    }
    else
        text += "<> ";
    text += " (" + ThousandthsToString(ship.GetCurrentDistance().GetRaw(), 0) + "km)\n";
    // The positioning line needs a naval side; for another kind of combatant the cast gives null
    // and the line is left out.
    if (m_Battle != nullptr)
        if (const auto* side = dynamic_cast<const CNavalCombatant*>(
                m_Attacker ? &m_Battle->GetAttacker() : &m_Battle->GetDefender()))
        {
            // The side's positioning and the ship type's own are added in 64 bits before the
            // percentage is taken.
            const std::int64_t positioning =
                std::int64_t{side->GetPositioning().GetRaw()} + ship.GetType().GetStatistic(STAT_POSITIONING).GetRaw();
            text += RowText("EFF_POS") + " : " + ROW_YELLOW + RowPercent(positioning, 1) + "%" + ROW_WHITE + "\n";
        }
    if (ship.GetUnit() != nullptr)
        text += RowText("BATTLE_FIRINGRANGE") + ThousandthsToString(ship.GetRange().GetRaw(), 1) + "km\n";
    text += RowModifierLine("BATTLE_ATTACKMOD", ship.GetFirstBattleMultiplier().GetRaw());
    text += RowModifierLine("BATTLE_DEFENDMOD", ship.GetSecondBattleMultiplier().GetRaw());
    text += RowModifierEntries(ship.GetBattleModifiers());
    if (m_Battle != nullptr)
        text += m_Battle->GetEffectsText(m_Attacker, !m_Attacker);
    return text;
}

// A wing is kept by its id alone. The building and goods members keep their defaults, and the
// non-null id is what makes this a wing row.
CWingOption::CWingOption(CInGameIdler& shell, CSubUnit& wing, CCombat* battle)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Wing(wing.GetId()), m_Battle(battle)
{
    SetElementText("name", wing.GetName().GetString());
    ReplaceRowSprite(shell, FindIcon("counter_type"), ROW_COUNTER_PREFIX + wing.GetType().GetKey());
    Refresh();
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(TOOLTIP_SCOPE);
}

// Leaves the wing id at its default, which marks the row as a target. One of the three indices is
// expected to be set; ShowTarget and Refresh test the building first, then the stock, then the
// production.
CWingOption::CWingOption(CInGameIdler& shell, CProvince& province, int buildingType, int productionGoods,
                         int stockGoods, CCombat* battle)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_BuildingType(buildingType), m_ProductionGoods(productionGoods),
      m_StockGoods(stockGoods), m_Province(&province), m_Battle(battle)
{
    ShowTarget();
    Refresh();
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(TOOLTIP_SCOPE);
}

void CWingOption::ShowTarget()
{
    if (m_BuildingType >= 0)
    {
        if (const CBuilding* type = CBuildingDataBase::GetInstance().GetAt(m_BuildingType))
        {
            SetElementText("name", type->GetName());
            ReplaceRowSprite(GetShell(), FindIcon("counter_type"), "icon_build_" + type->GetKey());
        }
    }
    else if (m_StockGoods != NO_GOODS)
    {
        SetElementText("name", GetGoodsName(m_StockGoods));
        // Goods count from 0 and the strip's frames from 1, hence the added 1.
        SetFrame("pool", m_StockGoods + 1);
    }
    else if (m_ProductionGoods != NO_GOODS)
    {
        SetElementText("name", GetGoodsName(m_ProductionGoods));
        SetFrame("produce", m_ProductionGoods + 1);
    }
}

CSubUnit* CWingOption::GetWing() const
{
    // A target row has no id to resolve, so it answers at once.
    if (m_Wing.IsNull())
        return nullptr;
    return CRef<CSubUnit>::Resolve(m_Wing);
}

// The goods rows have no building type and pass at once, since their indices need no lookup.
bool CWingOption::IsValid() const
{
    if (IsWingRow())
        return GetWing() != nullptr;
    return m_BuildingType < 0 || CBuildingDataBase::GetInstance().GetAt(m_BuildingType) != nullptr;
}

// The record can be missing in the province even for a known type, so callers must handle null.
const CProvinceBuilding* CWingOption::FindBuilding() const
{
    return m_Province != nullptr && m_BuildingType >= 0 ? m_Province->GetBuilding(m_BuildingType) : nullptr;
}

// Besides the bars, this hides the parts that do not belong to the row's sort, because wings,
// buildings and goods share one window type.
void CWingOption::Refresh()
{
    using namespace combat_figures;
    if (IsWingRow())
    {
        const CSubUnit* wing = GetWing();
        if (wing == nullptr)
            return;
        SetFrame("str_bar", GetRatioFrame(SubUnitStrengthRatio(*wing)) + 1);
        SetFrame("org_bar", GetRatioFrame(SubUnitOrganisationRatio(*wing)) + 1);
        HideKept("produce");
        HideKept("pool");
        return;
    }
    // None of the target rows has organisation, so the bar goes for all of them.
    HideKept("org_bar");
    if (m_BuildingType >= 0)
    {
        const CProvinceBuilding* building = FindBuilding();
        // A missing record gives -1, the same as an empty maximum, and so shows as an empty bar.
        const std::int64_t ratio =
            building != nullptr ? GetRatio(building->GetCurrentSize().GetRaw(), building->GetSize().GetRaw()) : -1;
        SetFrame("str_bar", GetRatioFrame(ratio) + 1);
        HideKept("produce");
        HideKept("pool");
    }
    else if (m_StockGoods != NO_GOODS && m_Province != nullptr)
    {
        // A stock has no maximum of its own, so the bar counts 200 units as full: a stock of 50 is
        // 50000 of 200000, ratio 250, frame 26.
        SetFrame("str_bar", GetRatioFrame(GetRatio(m_Province->GetPool().Get(m_StockGoods).GetRaw(), 200000)) + 1);
        HideKept("produce");
    }
    else if (m_Province != nullptr)
    {
        // Output is measured against the province's maximum for the same goods; a maximum of 0
        // shows as an empty bar.
        const std::int64_t ratio = GetRatio(m_Province->GetCurrentProduction().Get(m_ProductionGoods).GetRaw(),
                                            m_Province->GetMaxProduction().Get(m_ProductionGoods).GetRaw());
        SetFrame("str_bar", GetRatioFrame(ratio) + 1);
        HideKept("pool");
    }
}

STooltip CWingOption::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (IsWingRow())
    {
        const CSubUnit* wing = GetWing();
        if (wing == nullptr)
            return tooltip;
        if (IsRowElement(element, "str_bar"))
            tooltip.m_Texts[0] = RowStrengthLine(SubUnitStrengthRatio(*wing));
        else if (IsRowElement(element, "org_bar"))
            tooltip.m_Texts[0] = RowOrganisationLine(wing->GetOrganisation().GetRaw());
        else
            tooltip.m_Texts[0] = GetWingText(*wing);
        return tooltip;
    }
    // A target row has one text for the whole row, so the element is not looked at from here on.
    if (m_BuildingType >= 0)
    {
        if (const CProvinceBuilding* building = FindBuilding())
            tooltip.m_Texts[0] = ThousandthsToString(building->GetCurrentSize().GetRaw(), 2) + "/" +
                                 ThousandthsToString(building->GetSize().GetRaw(), 0);
    }
    else if (m_Province == nullptr)
        return tooltip;
    else if (m_StockGoods != NO_GOODS)
        tooltip.m_Texts[0] = ThousandthsToString(m_Province->GetPool().Get(m_StockGoods).GetRaw(), 2);
    else
        tooltip.m_Texts[0] = ThousandthsToString(m_Province->GetCurrentProduction().Get(m_ProductionGoods).GetRaw(), 2) +
                             "/" + ThousandthsToString(m_Province->GetMaxProduction().Get(m_ProductionGoods).GetRaw(), 2);
    return tooltip;
}

// Passes true for both flags of the effects text, where the division and ship rows pass opposite
// values: a wing row does not store its side.
std::string CWingOption::GetWingText(const CSubUnit& wing) const
{
    std::string text = RowModifierLine("BATTLE_ATTACKMOD", wing.GetFirstBattleMultiplier().GetRaw());
    text += RowModifierLine("BATTLE_DEFENDMOD", wing.GetSecondBattleMultiplier().GetRaw());
    text += RowModifierEntries(wing.GetBattleModifiers());
    if (m_Battle != nullptr)
        text += m_Battle->GetEffectsText(true, true);
    return text;
}
