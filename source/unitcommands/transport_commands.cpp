// The load and unload commands of armies aboard fleets and air units.

#include "unitcommands/transport_commands.h"

#include "commands/command_members.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/order.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <memory>

namespace
{
// key = the identity block, and an empty line.
void WriteReference(CWriter& writer, int key, const CID& id)
{
    writer.WriteMemberName(key);
    writer.WriteId(id);
    writer.WriteNewline();
}

// Sets only the identity. If it cannot be read, the reference stays as it was, and the callers
// still count the token as handled.
template <class T>
void ReadReference(CReader& reader, CRef<T>& reference)
{
    CID id;
    if (reader.ReadId(id))
        reference.SetId(id);
}

// A missing location or template counts as not on land, so both unload commands are refused in
// that case.
bool IsInLandProvince(const CUnit& unit)
{
    const CProvince* location = unit.GetLocation();
    return location != nullptr && location->GetTemplate() != nullptr && location->GetTemplate()->IsLand();
}

// This machine's screen, when one shows the game; headless there is none and
// nothing is selected.
CPlayerScreen* GetScreen()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetInGameIdler() : nullptr;
}

// After a boarding the carrier is selected instead of the army; a carrier
// selected on its own is selected again, so that its panel shows the army.
void SelectCarrier(bool armyWasSelected, CUnit& carrier, bool reselectCarrier)
{
    // Without a screen the boarding itself still stands; only the selection step is skipped.
    CPlayerScreen* screen = GetScreen();
    if (screen == nullptr)
        return;
    // The caller has to read this flag before loading, since the army's selection may no longer be
    // the same after it has boarded.
    if (armyWasSelected)
    {
        screen->ClearSelection();
        if (!carrier.IsSelected())
            screen->SelectUnit(carrier);
    }
    else if (reselectCarrier && carrier.IsSelected())
    {
        // The carrier is already selected at this point, so it is taken out of the selection first
        // and then put back.
        screen->DeselectUnit(carrier);
        screen->SelectUnit(carrier);
    }
}

// Replaces the unit's order with an empty one. Both load commands end with this, so that a boarded
// army does not go on with the order it had on the ground.
void GiveNullOrder(CUnit& unit)
{
    unit.SetOrder(COrder::Create(TOKEN_none, &unit, nullptr));
}
} // namespace

CLoadArmyCommand::CLoadArmyCommand(CArmy& army, CNavy& fleet) : m_Unit(&army), m_Navy(&fleet)
{
}

void CLoadArmyCommand::WriteMembers(CWriter& writer) const
{
    // The references are told apart by their tokens when read, so ReadMember does not depend on
    // this order.
    WriteReference(writer, TOKEN_unit, m_Unit.GetId());
    WriteReference(writer, TOKEN_navy, m_Navy.GetId());
    CCommand::WriteMembers(writer);
}

bool CLoadArmyCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit: ReadReference(reader, m_Unit); return true;
    case TOKEN_navy: ReadReference(reader, m_Navy); return true;
    default:         return CCommand::ReadMember(reader, token);
    }
}

bool CLoadArmyCommand::IsValid() const
{
    const CArmy* army = m_Unit.Get();
    const CNavy* fleet = m_Navy.Get();
    // The army boards where it stands: a fleet elsewhere would carry it off
    // across the map.
    return army != nullptr && fleet != nullptr && SenderControls(*this, *army) && army->GetLocation() != nullptr &&
           army->GetLocation() == fleet->GetLocation() && fleet->CanLoadArmy(*army);
}

void CLoadArmyCommand::Execute()
{
    CArmy* army = m_Unit.Get();
    CNavy* fleet = m_Navy.Get();
    // An army already aboard a fleet is left alone, so running the command twice does not load it
    // twice.
    if (army == nullptr || fleet == nullptr || army->GetCarryingNavy() != nullptr)
        return;
    // Read before the loading, for SelectCarrier below.
    const bool selected = army->IsSelected();
    fleet->LoadArmy(*army);
    army->SetLocation(army->GetLocation());
    // A fleet that was already selected is selected again, unlike an air unit in
    // CLoadOnPlaneCommand.
    SelectCarrier(selected, *fleet, true);
    GiveNullOrder(*army);
    // Sent last, when the army is aboard and its old order is gone.
    GetUnitOwners().NotifyArmyEmbarked(*army);
}

CUnloadArmyCommand::CUnloadArmyCommand(CArmy& army) : m_Unit(&army)
{
}

void CUnloadArmyCommand::WriteMembers(CWriter& writer) const
{
    WriteReference(writer, TOKEN_unit, m_Unit.GetId());
    CCommand::WriteMembers(writer);
}

bool CUnloadArmyCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_unit)
        return CCommand::ReadMember(reader, token);
    ReadReference(reader, m_Unit);
    return true;
}

bool CUnloadArmyCommand::IsValid() const
{
    const CArmy* army = m_Unit.Get();
    // The army's own location decides: while that is a sea province, the army has to stay aboard.
    return army != nullptr && SenderControls(*this, *army) && IsInLandProvince(*army) &&
           army->GetCarryingNavy() != nullptr;
}

void CUnloadArmyCommand::Execute()
{
    CArmy* army = m_Unit.Get();
    // The carrier is tested again because it is dereferenced below; an army that is no longer
    // aboard is left as it is.
    if (army == nullptr || army->GetCarryingNavy() == nullptr)
        return;
    // The notice goes out before the unloading, while the army still has its carrying fleet.
    // Without a location there is no province to name and the notice is skipped.
    if (army->GetLocation() != nullptr)
        GetUnitOwners().NotifyArmyDisembarking(*army, *army->GetLocation());
    // The army is put down in the province where it is already located, so unloading does not move
    // it across the map.
    army->GetCarryingNavy()->UnloadArmy(*army, false, army->GetLocation());
    army->SetLocation(army->GetLocation());
}

CLoadOnPlaneCommand::CLoadOnPlaneCommand(CArmy& army, CAir& air) : m_Unit(&army), m_Air(&air)
{
}

void CLoadOnPlaneCommand::WriteMembers(CWriter& writer) const
{
    WriteReference(writer, TOKEN_unit, m_Unit.GetId());
    WriteReference(writer, TOKEN_air, m_Air.GetId());
    CCommand::WriteMembers(writer);
}

bool CLoadOnPlaneCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit: ReadReference(reader, m_Unit); return true;
    case TOKEN_air:  ReadReference(reader, m_Air); return true;
    default:         return CCommand::ReadMember(reader, token);
    }
}

bool CLoadOnPlaneCommand::IsValid() const
{
    const CArmy* army = m_Unit.Get();
    const CAir* air = m_Air.Get();
    // The air unit takes the army aboard at its base, where both stand.
    return army != nullptr && air != nullptr && SenderControls(*this, *army) && air->IsAtBase() &&
           army->GetLocation() != nullptr && army->GetLocation() == air->GetLocation() &&
           air->CanParadropArmy(*army);
}

void CLoadOnPlaneCommand::Execute()
{
    CArmy* army = m_Unit.Get();
    CAir* air = m_Air.Get();
    // Only a missing army ends the command here. A missing air unit, or an army already aboard
    // one, skips the loading but still reaches the order step at the end.
    if (army == nullptr)
        return;
    if (air != nullptr && army->GetCarryingAir() == nullptr)
    {
        const bool selected = army->IsSelected();
        air->LoadArmy(*army);
        army->SetLocation(army->GetLocation());
        // With false, an air unit that was already selected is not selected again. The selection
        // changes only if the army was selected.
        SelectCarrier(selected, *air, false);
    }
    // An army that did not board loses its order too.
    GiveNullOrder(*army);
}

CUnloadFromPlaneCommand::CUnloadFromPlaneCommand(CArmy& army) : m_Unit(&army)
{
}

void CUnloadFromPlaneCommand::WriteMembers(CWriter& writer) const
{
    WriteReference(writer, TOKEN_unit, m_Unit.GetId());
    CCommand::WriteMembers(writer);
}

bool CUnloadFromPlaneCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_unit)
        return CCommand::ReadMember(reader, token);
    ReadReference(reader, m_Unit);
    return true;
}

bool CUnloadFromPlaneCommand::IsValid() const
{
    const CArmy* army = m_Unit.Get();
    // Besides standing on land, the army can leave only while its air unit is at base. The carrier
    // is tested for null before it is asked.
    return army != nullptr && SenderControls(*this, *army) && IsInLandProvince(*army) &&
           army->GetCarryingAir() != nullptr && army->GetCarryingAir()->IsAtBase();
}

void CUnloadFromPlaneCommand::Execute()
{
    CArmy* army = m_Unit.Get();
    // Land and base are not tested again here; only the pointers needed below are.
    if (army == nullptr || army->GetCarryingAir() == nullptr)
        return;
    army->GetCarryingAir()->UnloadArmy(*army, false);
    // The province's list order drives choices in the simulation, so every
    // machine lists the army again, not only the one where it is selected.
    if (CProvince* location = army->GetLocation())
    {
        // Removal comes before the adding, so that the army does not end up in the province's list
        // twice.
        location->RemoveUnit(*army, false);
        location->AddUnit(*army, false);
    }
}
