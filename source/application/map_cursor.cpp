// The map screen's cursor. Each step ends the choice when it finds one.

#include "application/map_cursor.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/port.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "units/deployment.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"

namespace
{
// An owned coast with a port and a naval base: ships may dock, armies land.
bool HasHarbour(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    // Any positive size counts, however small. The controller is not looked at here, so the
    // callers decide whether the player may use the harbour.
    return province.GetOwner().IsValid() && province.GetPort() != nullptr && base != nullptr && base->GetSize().GetRaw() > 0;
}

// Asks the map whether the player's tag may pass between the unit's province and the target.
// Without a map, or for a unit that stands nowhere, the answer is false.
bool CanCross(const CUnit& from, const CProvince& to, const CCountry& player)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && from.GetLocation() != nullptr &&
           map->CanCrossBetween(from.GetLocation()->GetProvinceID(), to.GetProvinceID(), player.GetTag());
}

// The selected units from the first: whether the computer runs any of them.
bool IsRunByComputer(const CSelection& selection)
{
    for (const CSelectable* object : selection)
        if (const auto* unit = dynamic_cast<const CUnit*>(object); unit != nullptr && unit->GetAIAgent() != nullptr)
            return true;
    return false;
}

// Null for an empty selection as well as for a first object that is no unit, so the callers need a
// single test for both.
const CUnit* FirstUnit(const CSelection& selection)
{
    return selection.IsEmpty() ? nullptr : dynamic_cast<const CUnit*>(selection.GetHead()->GetValue());
}

// The province a right click would go to; null when the object under the
// mouse answers by itself (cursor given).
const CProvince* FindTargetProvince(const SMapCursorQuery& query, int kind, int& cursor)
{
    const CSelectable* hovered = query.m_HoveredObject;
    if (hovered == nullptr)
    {
        cursor = CSelectable::IsUnitType(kind) ? MAP_CURSOR_POINTER : MAP_CURSOR_NONE;
        return nullptr;
    }
    if (const auto* unit = dynamic_cast<const CUnit*>(hovered))
    {
        // The player's own unit answers with the pointer. A foreign unit stands for the province
        // it is in, so hovering it is judged like hovering the ground there.
        if (query.m_Player != nullptr && unit->GetOwner() == query.m_Player->GetTag())
        {
            cursor = MAP_CURSOR_POINTER;
            return nullptr;
        }
        // With no province to stand for, the unit takes the pointer, and the null returned next
        // tells the caller to use it.
        if (unit->GetLocation() == nullptr)
            cursor = MAP_CURSOR_POINTER;
        return unit->GetLocation();
    }
    if (const auto* province = dynamic_cast<const CProvince*>(hovered))
        return province;
    cursor = MAP_CURSOR_POINTER;
    return nullptr;
}

// The first unit speaks for the whole selection. At sea only the crossing counts; on land the
// fleet also needs a harbour, and then either the player controls the province or the unit itself
// must be allowed to enter.
int ChooseForNavy(const CSelection& selection, const CProvince& province, const CCountry& player)
{
    const CUnit* first = FirstUnit(selection);
    if (first == nullptr)
        return MAP_CURSOR_CANNOT_GO;
    if (!IsLandProvince(province))
        return CanCross(*first, province, player) ? MAP_CURSOR_GO : MAP_CURSOR_CANNOT_GO;
    if (!HasHarbour(province) || !CanCross(*first, province, player))
        return MAP_CURSOR_CANNOT_GO;
    if (province.GetController() == player.GetTag())
        return MAP_CURSOR_GO;
    return first->CanEnter(province) ? MAP_CURSOR_GO : MAP_CURSOR_CANNOT_GO;
}

// Serves an army whose own location is not land. A landing needs a harbour and the right to enter,
// and shows the same cursor as boarding.
int ChooseForArmyAtSea(const CProvince& province, const CCountry& player)
{
    if (!HasHarbour(province))
        return MAP_CURSOR_CANNOT_GO;
    return player.CanEnterProvince(province, false) ? MAP_CURSOR_BOARD : MAP_CURSOR_CANNOT_GO;
}

int ChooseBoarding(const CSelection& selection, const CProvince& province, const CCountry& player)
{
    const CUnit* first = FirstUnit(selection);
    const CArmy* army = first != nullptr ? first->AsArmy() : nullptr;
    if (army == nullptr)
        return MAP_CURSOR_CANNOT_GO;
    // The first fleet of the player that can take the army ends the search. Only the first army of
    // the selection is measured, not the group together.
    for (const CUnit* unit : province.GetUnits())
    {
        const CNavy* navy = unit->AsNavy();
        if (navy != nullptr && unit->GetOwner() == player.GetTag() && navy->CanLoadArmy(*army))
            return MAP_CURSOR_BOARD;
    }
    return MAP_CURSOR_CANNOT_GO;
}

// The order of the tests decides the answer. War with the controller comes before any access, so a
// province held by an enemy gives the attack cursor even where its owner is an ally. The owner is
// asked only when the controller has settled nothing. The player must not be null.
int ChooseByRelations(const SMapCursorQuery& query, int kind, const CProvince& province)
{
    const CCountry& player = *query.m_Player;
    if (province.GetController() == player.GetTag())
        return MAP_CURSOR_GO;
    if (player.IsEnemy(province.GetController()))
        return MAP_CURSOR_ATTACK;
    const CDiplomacyStatus* toController = player.GetRelation(province.GetController().GetIndex());
    if (toController != nullptr && toController->HasMilitaryAccess())
        return MAP_CURSOR_GO;
    if (kind == CSelectable::TYPE_ARMY && !IsLandProvince(province))
        return ChooseBoarding(*query.m_Selection, province, player);
    const CDiplomacyStatus* toOwner = player.GetRelation(province.GetOwner().GetIndex());
    const COrvDate now = CCurrentGameState::Get().GetDate();
    // Any one of these ties to the owner is enough.
    if (toOwner != nullptr && (toOwner->HasAlliance() || toOwner->HasMilitaryAccess() || toOwner->HasTruce(now) ||
                               toOwner->GetDependency() != nullptr))
        return MAP_CURSOR_GO;
    // Land that nobody owns is open, as there is no one to refuse the way.
    return province.GetOwner().IsValid() ? MAP_CURSOR_CANNOT_GO : MAP_CURSOR_GO;
}

// With an object to place but no province under the mouse, neither branch applies and the choice
// keeps its default, MAP_CURSOR_UNCHANGED.
SMapCursorChoice ChooseWithoutSelection(const SMapCursorQuery& query)
{
    SMapCursorChoice choice;
    if (query.m_Target == nullptr)
        choice.m_Cursor = MAP_CURSOR_NONE;
    else if (query.m_HoveredProvince != nullptr)
        choice.m_Cursor = query.m_Target->CanPlaceAt(*query.m_HoveredProvince) ? MAP_CURSOR_TARGET : MAP_CURSOR_NO_TARGET;
    return choice;
}
} // namespace

SMapCursorChoice ChooseMapCursor(const SMapCursorQuery& query)
{
    SMapCursorChoice choice;
    if (query.m_BoxDragging)
    {
        choice.m_Cursor = MAP_CURSOR_BOX;
        return choice;
    }
    // While a left press is held the selection is treated as empty, so no order cursor appears
    // during it.
    if (query.m_Selection == nullptr || query.m_Selection->IsEmpty() || query.m_DragArmed)
        return ChooseWithoutSelection(query);
    const CSelection& selection = *query.m_Selection;
    const CSelectable& first = *selection.GetHead()->GetValue();
    const int kind = first.GetSelectableType();
    choice.m_Cursor = MAP_CURSOR_NONE;
    if (kind == CSelectable::TYPE_PROVINCE)
    {
        // Only a single selected province is highlighted; with several the number stays 0. The
        // kind tested above is what makes the static cast valid.
        if (selection.GetSize() == 1 && first.IsSelected())
            choice.m_HighlightedProvince = static_cast<const CProvince&>(first).GetProvinceID();
        return choice;
    }
    // Ports, bases and the other map objects take no orders.
    if (kind > CSelectable::TYPE_PROVINCE)
        return choice;
    // Tested before the hovered object is looked at, so that what lies behind a window brings up
    // no order cursor.
    if (query.m_OverInterface)
    {
        choice.m_Cursor = MAP_CURSOR_POINTER;
        return choice;
    }
    if (IsRunByComputer(selection))
    {
        choice.m_Cursor = MAP_CURSOR_COMPUTER;
        return choice;
    }
    // MAP_CURSOR_UNCHANGED marks "no answer yet". If a province is found but there is no player,
    // it is still in place below and the pointer is used instead.
    int cursor = MAP_CURSOR_UNCHANGED;
    const CProvince* province = FindTargetProvince(query, kind, cursor);
    if (province == nullptr || query.m_Player == nullptr)
    {
        choice.m_Cursor = cursor != MAP_CURSOR_UNCHANGED ? cursor : MAP_CURSOR_POINTER;
        return choice;
    }
    const CUnit* firstUnit = FirstUnit(selection);
    // The choosers dereference the player, which the test above has settled. The first object's
    // kind picks the rule, and an army is further split by where its first unit stands: on land,
    // over a province an enemy controls, it ends in ChooseByRelations with MAP_CURSOR_ATTACK.
    if (kind == CSelectable::TYPE_NAVY)
        choice.m_Cursor = ChooseForNavy(selection, *province, *query.m_Player);
    else if (kind == CSelectable::TYPE_ARMY && firstUnit != nullptr && firstUnit->GetLocation() != nullptr &&
             !IsLandProvince(*firstUnit->GetLocation()))
        choice.m_Cursor = ChooseForArmyAtSea(*province, *query.m_Player);
    else
        choice.m_Cursor = ChooseByRelations(query, kind, *province);
    return choice;
}
