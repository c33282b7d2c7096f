/*
 * Puts a deployment's unit on the map and then folds it into an existing unit of the same country.
 * DeployIntoUnit makes its refusals first, so nothing has changed when it returns false; only then
 * does it place the unit, settle on a receiver and either move the single sub-unit across or
 * attach the whole unit. Both endings tell the local player through the message handler and queue
 * an order of battle refresh. The transfer ends by disposing of the emptied unit, so nothing may
 * use that unit afterwards.
 */
#include "country/deploy_into_unit.h"

#include "country/country.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "platform/log.h"
#include "units/construction_owners.h"
#include "units/deployment.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{
// The search below accepts only distances strictly under this bound, so a province at or beyond it
// is not chosen.
constexpr int FIRST_DISTANCE_BOUND = 9999999;

void ShowDeployMessage(const char* typeName, CMessage::CTextValues values, CProvince* province, const CCountryTag& first)
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessageType* type = handler.GetMessageType(typeName);
    if (type == nullptr)
        return;
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation,
                CMessage(type, std::move(values), province, {}, {}, first, CCountryTag()));
}

// The nearest province of the owner's home owner area that takes the unit;
// null for none.
CProvince* FindNearestPlace(const CUnitDeployment& deployment, const CUnit& unit, const CProvince* near)
{
    // The search area comes from the deployment's country, through its acting capital. Without a
    // country, a capital or a valid owner area there is nowhere to look, and the caller gives up.
    const CCountry* owner = deployment.GetCountry().GetCountry();
    const CProvince* capital = owner != nullptr ? owner->GetActingCapitalLocation() : nullptr;
    if (capital == nullptr || !capital->GetOwnerArea().IsValid())
        return nullptr;
    const COwnerArea& area = capital->GetOwnerArea();
    const std::vector<CProvince*>& candidates =
        unit.IsNaval() ? area.GetNavalBasePorts() : unit.IsAir() ? area.GetAirBases() : area.GetProvinces();
    const CMap* map = CMap::GetInstance();
    CProvince* nearest = nullptr;
    int best = FIRST_DISTANCE_BOUND;
    for (CProvince* province : candidates)
    {
        if (!deployment.CanPlaceAt(*province))
            continue;
        // Without a map or a reference province every distance is 0: the first province that takes
        // the unit wins, since 0 < 9999999 holds and a later 0 < 0 does not. Real ties likewise
        // keep the earlier candidate.
        const int distance =
            map != nullptr && near != nullptr ? map->GetDistance(province->GetProvinceID(), near->GetProvinceID()) : 0;
        if (distance < best)
        {
            best = distance;
            nearest = province;
        }
    }
    return nearest;
}

bool KindsDiffer(const CUnit& a, const CUnit& b)
{
    return a.IsLand() != b.IsLand() || a.IsNaval() != b.IsNaval() || a.IsAir() != b.IsAir();
}

void RemoveEmptiedUnit(CCountry& country, CUnit& unit)
{
    // Peek may give null when no game state exists; the unit is then only taken off its country's
    // list.
    if (CCurrentGameState* game = CCurrentGameState::Peek())
        game->DestroyUnit(unit, false, true);
    else
        country.RemoveUnit(unit);
}

void TransferSubUnit(CCountry& country, CUnit& unit, CUnit& target)
{
    // Relies on the caller having checked that the unit has exactly one sub-unit; front() on an
    // empty list would be undefined.
    CSubUnit& subUnit = *unit.GetSubUnits().front();
    // Copied now because the message is built after the sub-unit has moved to the target.
    const std::string subUnitName = subUnit.GetName();
    target.AddSubUnit(unit.RemoveSubUnit(subUnit));
    if (GetCountryGameState().IsLocalPlayer(country.GetTag()))
    {
        CCountry* owner = unit.GetOwner().GetCountry();
        CMessage::CTextValues values = owner != nullptr ? owner->UpdateTextParameters() : CMessage::CTextValues();
        values.emplace_back("SUB", subUnitName);
        values.emplace_back("OLD", unit.GetName());
        values.emplace_back("NEW", target.GetName());
        ShowDeployMessage(MESSAGE_TRANSFEREDSUBUNIT, std::move(values), target.GetLocation(), country.GetTag());
        GetConstructionOwners().QueueOrderOfBattleRefresh(target);
    }
    const CCountry* targetOwner = target.GetOwner().GetCountry();
    // A leader is picked only for a target that has none and whose owner has this automation
    // switched on; an existing leader stays.
    if (!target.GetLeader().IsValid() && targetOwner != nullptr && targetOwner->GetAutomation(3))
        target.ChooseBestFreeLeader();
    // Must stay last: the message above still reads the unit's owner and name.
    RemoveEmptiedUnit(country, unit);
}

void AttachUnit(CCountry& country, CUnit& unit, CUnit& target)
{
    // The attachment is made for every country; the early return below skips just the message and
    // the refresh.
    unit.AttachTo(target);
    if (!GetCountryGameState().IsLocalPlayer(country.GetTag()))
        return;
    CCountry* owner = unit.GetOwner().GetCountry();
    CMessage::CTextValues values = owner != nullptr ? owner->UpdateTextParameters() : CMessage::CTextValues();
    values.emplace_back("UNIT", unit.GetName());
    values.emplace_back("PARENT", target.GetName());
    ShowDeployMessage(MESSAGE_ATTACHEDUNIT, std::move(values), unit.GetLocation(), country.GetTag());
    GetConstructionOwners().QueueOrderOfBattleRefresh(unit);
}
// The unit of the target's command tree best suited to take the new unit:
// a single brigade looks for room first; a land unit then for the best
// headquarters; anything else stays with the target.
CUnit& ChooseReceiver(const CUnit& unit, CUnit& target)
{
    // When no headquarters has room for the brigade, the choice falls through to the rules for
    // larger units.
    if (unit.GetSubUnitCount() == 1)
        if (CUnit* brigadeReceiver = target.FindHeadquartersForBrigade(unit))
            return *brigadeReceiver;
    if (unit.IsLand())
        return *target.FindHeadquartersFor(unit);
    return target;
}
} // namespace

bool DeployIntoUnit(CUnitDeployment& deployment, CCountry& country, CUnit& target, bool chooseBest)
{
    CUnit* unit = deployment.GetUnit();
    if (unit == nullptr)
        return false;
    if (!(target.GetOwner() == country.GetTag()))
    {
        LOG(LOG_CATEGORY_ERROR) << "Deployment of " << country.GetTag().ToString() << " into " << target.GetName()
                                << ": the unit belongs to " << target.GetOwner().ToString() << std::endl;
        return false;
    }
    CProvince* place = target.GetLocation();
    // A target without a location also leads to the search, with a null reference province.
    if (place == nullptr || !deployment.CanPlaceAt(*place))
        place = FindNearestPlace(deployment, *unit, target.GetLocation());
    if (place == nullptr)
        return false;
    // Every refusal lies above this line, because placing the unit is the first lasting change.
    deployment.Place(*place);
    CUnit& receiver = chooseBest ? ChooseReceiver(*unit, target) : target;
    // The kind is compared with the receiver, which may differ from the target. A lone brigade
    // joining a land unit is transferred, while a unit of three brigades, or a single one of
    // another kind, is attached.
    if (unit->GetSubUnitCount() == 1 && !KindsDiffer(*unit, receiver))
        TransferSubUnit(country, *unit, receiver);
    else
        AttachUnit(country, *unit, receiver);
    return true;
}
