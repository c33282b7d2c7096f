// The battle texts: countries, unit counts, unit lines, lost ships, bombing
// targets and percentage lines.

#include "combat/battle_texts.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/rebel_faction.h"
#include "orders/order.h"
#include "persistence/country_tag.h"
#include "rules/goods_keys.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_list.h"

#include <algorithm>
#include <array>

namespace
{
// GetUnitLinesText writes separate lines up to and including this limit; a limit of 21 or more
// gives one joined list instead.
constexpr int DETAIL_LIMIT = 20;
// Counted in bytes of the string. A name of exactly 20 is kept whole, a longer one loses its tail
// without any mark.
constexpr std::size_t NAME_CUT = 20;
constexpr int GOODS_COUNT = 7;
constexpr int INTEL_FOR_ICON = 3;
const char* const ICON = "\xA3";

// The icon byte is written even when icon is empty, so an entry without a known type still has the
// tag, the icon byte and the spaces before its name.
std::string FlagAndIcon(const CCountryTag& owner, const std::string& icon)
{
    return "@" + owner.ToString() + " " + ICON + icon + " ";
}

std::string CutName(const std::string& name)
{
    return name.size() > NAME_CUT ? name.substr(0, NAME_CUT) : name;
}
} // namespace

// The separator goes in front of a name, so a single name gets none and three names A, B, C give
// "A, B <AND> C". An empty list stays an empty text even when fullStop is set.
std::string JoinBattleNames(const std::vector<std::string>& names, bool fullStop)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        if (i > 0)
            text += i + 1 == names.size() ? " " + GetLocalisedText("AND") + " " : ", ";
        text += names[i];
    }
    if (fullStop && !names.empty())
        text += ".";
    return text;
}

std::string GetSideCountriesText(const CUnitList& units)
{
    std::vector<std::string> names;
    for (const CUnit* unit : units)
    {
        // A rebel unit names its faction.
        std::string name = unit->GetOwner().GetName();
        // The country name set above stays as the fallback when there is no current game state or
        // no faction is found for the unit.
        if (unit->GetOwner().IsRebel())
            if (const CCurrentGameState* state = CCurrentGameState::Peek())
                if (const CRebelFaction* faction = state->FindRebelFactionOfUnit(*unit))
                    name = faction->GetFactionName();
        // The linear search keeps the names in the order in which the units first bring them up,
        // which a sorted set would lose.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return JoinBattleNames(names, false);
}

std::string GetUnitAttackInfoText(const CUnitList& units, bool withUnitList)
{
    // This check also protects GetHead() further down, which is dereferenced without another test.
    if (units.IsEmpty())
        return std::string();
    std::string text;
    // 999999 is far above DETAIL_LIMIT, so the units come as one joined list with uncut names and
    // no "AND_MORE".
    if (withUnitList)
        text = GetUnitLinesText(units, 999999);
    // Raw fixed-point values are summed in 64 bits, since a large stack could pass the 32-bit
    // range. The sum is clamped back to that range before it becomes a CFixedPoint.
    std::int64_t men = 0;
    int brigades = 0;
    int armies = 0;
    std::array<int, 4> ships{};  // capital, submarine, transport, screen
    std::array<int, 3> wings{};  // rocket, bomber, fighter
    for (const CUnit* unit : units)
    {
        if (unit->AsArmy() != nullptr)
        {
            men += unit->GetStrength().GetRaw();
            brigades += unit->GetSubUnitCount();
            ++armies;
            continue;
        }
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // The first matching test decides, so a ship type that is both capital and transport
            // counts once, as capital. A ship that matches none of the three is a screen, and a
            // wing that is neither rocket nor bomber is a fighter.
            const CSubUnitDefinition& type = subUnit->GetType();
            if (subUnit->IsShip())
                ++ships[type.IsCapital() ? 0 : type.IsSub() ? 1 : type.IsTransport() ? 2 : 3];
            else if (subUnit->IsWing())
                ++wings[type.IsRocket() ? 0 : type.IsBomber() ? 1 : 2];
        }
    }
    // The first unit alone picks the line. Units of another kind in the same list are still
    // tallied above, but their counts have no place in the line and do not appear.
    const CUnit& first = *units.GetHead()->GetValue();
    std::unique_ptr<CLocalisedText> line;
    if (first.AsNavy() != nullptr)
    {
        line = std::make_unique<CLocalisedText>("UNIT_ATTACK_INFO_NAVY");
        line->SetParameter("CAP", ships[0]);
        line->SetParameter("SCR", ships[3]);
        line->SetParameter("TRA", ships[2]);
        line->SetParameter("SUB", ships[1]);
    }
    else if (first.AsArmy() != nullptr)
    {
        line = std::make_unique<CLocalisedText>("UNIT_ATTACK_INFO_ARMY");
        line->SetParameter("MEN", FormatMenCount(CFixedPoint::FromRaw(static_cast<std::int32_t>(
                                      std::clamp<std::int64_t>(men, INT32_MIN, INT32_MAX)))));
        line->SetParameter("UNIT", armies);
        line->SetParameter("BRIG", brigades);
    }
    else
    {
        line = std::make_unique<CLocalisedText>("UNIT_ATTACK_INFO_AIR");
        line->SetParameter("FIG", wings[2]);
        line->SetParameter("BOM", wings[1]);
        line->SetParameter("ROC", wings[0]);
    }
    return text + "\n" + line->Format(GetCurrentTextFormat());
}

std::string GetUnitLinesText(const CUnitList& units, int limit)
{
    const bool listForm = limit > DETAIL_LIMIT;
    std::string text;
    std::vector<std::string> entries;
    int count = 0;
    // One line; false when the limit is reached and the walk ends.
    const auto addLine = [&](const CCountryTag& owner, const std::string& icon, const std::string& name) {
        const std::string line = FlagAndIcon(owner, icon) + name;
        ++count;
        if (listForm)
        {
            entries.push_back(line);
            return count < limit;
        }
        text += line;
        if (count >= limit)
        {
            text += GetLocalisedText("AND_MORE");
            return false;
        }
        text += "\n";
        return true;
    };
    for (const CUnit* unit : units)
    {
        if (unit->AsArmy() != nullptr)
        {
            std::string icon;
            // The type of an army's first sub-unit is shown only from local intel level 3 on.
            // Ships and wings below get their type key without such a test.
            if (unit->GetLocalIntelLevel() >= INTEL_FOR_ICON && unit->GetSubUnitCount() > 0)
                icon = unit->GetSubUnits().front()->GetType().GetKey();
            const std::string name = unit->GetName();
            if (!addLine(unit->GetOwner(), icon, listForm ? name : CutName(name)))
                break;
            continue;
        }
        // Carries the end of the inner walk out to the outer loop, as the inner break leaves only
        // the current unit.
        bool goOn = true;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // The joined list uses the name of the whole unit, so a fleet of three ships gives
            // three entries with the same name. The separate lines use the ship's or wing's own
            // name, cut to length.
            const std::string name = listForm ? unit->GetName() : CutName(std::string(subUnit->GetName().c_str()));
            goOn = addLine(subUnit->GetOwner(), subUnit->GetType().GetKey(), name);
            if (!goOn)
                break;
        }
        if (!goOn)
            break;
    }
    return listForm ? JoinBattleNames(entries, false) : text;
}

std::string GetSubUnitLinesText(const std::vector<const CSubUnit*>& subUnits)
{
    std::string text;
    for (const CSubUnit* subUnit : subUnits)
        text += "\n" + FlagAndIcon(subUnit->GetOwner(), subUnit->GetType().GetKey()) +
                std::string(subUnit->GetName().c_str());
    return text;
}

std::string GetBombingTargetsText(const COrder& order, const CProvince& province)
{
    std::string text;
    std::vector<std::string> names;
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
    {
        // Two different indexes are in play: the order is asked by the index of the building's
        // modifier definition, the province by the building's own index. They must not be swapped.
        if (building == nullptr || !building->IsValid() ||
            !order.BombsBuilding(building->GetModifierDefinition().GetIndex()))
            continue;
        const CProvinceBuilding* held = province.GetBuilding(building->GetIndex());
        if (held != nullptr && held->GetSize().GetRaw() > 0)
            names.push_back(building->GetName());
    }
    if (!names.empty())
        text += " " + JoinBattleNames(names, true);
    names.clear();
    // Stockpiles are named from the order alone, whatever the province holds. The production loop
    // further down also requires that the province makes some of the goods.
    for (int goods = 0; goods < GOODS_COUNT; ++goods)
        if (order.DestroysStock(goods))
            names.push_back(GetGoodsName(goods));
    if (!names.empty())
        text += " " + GetLocalisedText("BOMB_PROD_OFF") + " " + JoinBattleNames(names, true);
    names.clear();
    for (int goods = 0; goods < GOODS_COUNT; ++goods)
        if (order.CutsOutput(goods) && province.GetProduction(goods).GetRaw() > 0)
            names.push_back(GetGoodsName(goods));
    if (!names.empty())
        text += " " + GetLocalisedText("BOMB_POOL_OFF") + " " + JoinBattleNames(names, true);
    return text;
}

std::string GetBombingTargetsText(const CCombat& bombing)
{
    // Only the first attacking unit's order is read; orders of further units do not show in the
    // text.
    const CUnitList& attackers = bombing.GetAttacker().GetUnits();
    if (attackers.IsEmpty() || bombing.GetLocation() == nullptr)
        return std::string();
    return GetBombingTargetsText(attackers.GetHead()->GetValue()->GetOrder(), *bombing.GetLocation());
}

std::string FormatPercentLine(const std::string& label, CFixedPoint value, int signFactor)
{
    // The product is taken in 64 bits and the division drops the fraction, so the colour follows
    // whole units: 0.500 with factor 1 gives 500 / 1000 = 0 and is yellow, though it still gets
    // its plus sign. A value of -3.000 with factor -1 gives 3 and is green.
    const std::int64_t judged = std::int64_t{value.GetRaw()} * signFactor / CFixedPoint::ONE;
    const char* colour = judged < 0 ? "\xA7R" : judged == 0 ? "\xA7Y" : "\xA7G";
    return label + ": " + colour + (value.GetRaw() > 0 ? "+" : "") + ThousandthsToString(value.GetRaw(), 2) + "\xA7W%";
}
