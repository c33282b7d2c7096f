// The unit split command.

#include "unitcommands/split_command.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/leader.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/unit_command_members.h"
#include "units/order_of_battle_listener.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <memory>

namespace
{
// Walks the sub-units for one whose type index equals that of the headquarters slot. An invalid
// slot gives false before the walk starts, so CanSplit then refuses no army on this ground.
bool SplitHoldsHeadquartersBrigade(const CUnit& unit)
{
    // A sub-unit holds its own copy of its type: the index names the type.
    const CSubUnitDefinition& headquarters = CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
    return headquarters.IsValid() &&
           std::any_of(unit.GetSubUnits().begin(), unit.GetSubUnits().end(), [&headquarters](const auto& subUnit) {
               return subUnit->GetType().GetIndex() == headquarters.GetIndex();
           });
}

// An invalid local player tag matches no owner, so on a machine without a local player
// SelectResult leaves the selection alone.
bool IsSplitByLocalPlayer(const CUnit& unit)
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    return player.IsValid() && unit.GetOwner() == player;
}

// Tries army, fleet and air unit in turn and hands the new object to the caller. Any other kind
// gives null, which CreateUnit turns into a logged failure.
std::unique_ptr<CUnit> MakeSplitUnitOfKind(const CUnit& source)
{
    if (source.AsArmy() != nullptr)
        return std::make_unique<CArmy>(source.GetLevel());
    if (source.AsNavy() != nullptr)
        return std::make_unique<CNavy>();
    if (source.AsAir() != nullptr)
        return std::make_unique<CAir>();
    return nullptr;
}
} // namespace

CUnitSplitCommand::CUnitSplitCommand(CUnit& unit, bool selectUnits) : m_Unit(&unit), m_SelectUnits(selectUnits)
{
    // Counting starts at 1 because one sub-unit stays behind: four sub-units reserve three
    // identities, and one or none reserves nothing.
    for (int i = 1; i < unit.GetSubUnitCount(); ++i)
        m_Identities.push_back(ReserveIds(1));
}

CUnitSplitCommand::CUnitSplitCommand(CUnit& unit, bool selectUnits, const std::vector<CID>& identities)
    : m_Unit(&unit), m_Identities(identities), m_SelectUnits(selectUnits)
{
}

void CUnitSplitCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    // Each identity is its own member under the same token. Their order matters, because Execute
    // gives the first identity to the first new unit, and so on.
    for (const CID& identity : m_Identities)
        WriteIdMemberInline(writer, TOKEN_new_units_id, identity);
    writer.WriteBool(TOKEN_select_units, m_SelectUnits);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CUnitSplitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit: ReadRefMember(reader, m_Unit); return true;
    // The token comes once per identity and each one is appended, which restores the written
    // order. An identity that cannot be read is dropped, and a list left too short is refused in
    // Execute.
    case TOKEN_new_units_id:
    {
        CID identity;
        if (reader.ReadId(identity))
            m_Identities.push_back(identity);
        return true;
    }
    case TOKEN_select_units: m_SelectUnits = reader.ReadBool(); return true;
    default:                 return CCommand::ReadMember(reader, token);
    }
}

bool CUnitSplitCommand::CanSplit(const CUnit& unit)
{
    if (unit.GetSubUnitCount() < 2 || unit.IsInCombat() || !unit.GetPath().empty())
        return false;
    // Only air units and fleets have to be at their base; an army passes this test wherever it
    // stands.
    if ((unit.AsAir() != nullptr || unit.AsNavy() != nullptr) && !unit.IsAtBase())
        return false;
    return unit.AsArmy() == nullptr || !SplitHoldsHeadquartersBrigade(unit);
}

bool CUnitSplitCommand::AreIdentitiesSound(const CUnit& unit) const
{
    // This is only an upper bound. For four sub-units, four identities still pass and Execute uses
    // the first three; a list that is too short passes here and is stopped in Execute.
    if (m_Identities.size() > static_cast<std::size_t>(unit.GetSubUnitCount()))
        return false;
    const CIdRegistry& registry = CIdRegistry::GetInstance();
    for (std::size_t i = 0; i < m_Identities.size(); ++i)
    {
        const CID& identity = m_Identities[i];
        if (!AreReservedIdsValid(identity, 1) || registry.FindById(identity) != nullptr)
            return false;
        // Each identity is compared with the ones before it, so every pair is looked at once. For
        // the first the range is empty and the search ends where it began, which counts as no
        // repeat.
        if (std::find(m_Identities.begin(), m_Identities.begin() + static_cast<std::ptrdiff_t>(i), identity) !=
            m_Identities.begin() + static_cast<std::ptrdiff_t>(i))
            return false;
    }
    return true;
}

bool CUnitSplitCommand::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    // The order of the tests matters: the null test guards the dereferences after it. An owner
    // with index 0 is refused.
    return unit != nullptr && unit->GetOwner().GetIndex() != 0 && SenderControls(*this, *unit) && CanSplit(*unit) &&
           AreIdentitiesSound(*unit);
}

CUnit* CUnitSplitCommand::CreateUnit(CUnit& source, const CID& identity)
{
    std::unique_ptr<CUnit> made = MakeSplitUnitOfKind(source);
    CCountry* owner = source.GetOwner().GetCountry();
    // Both failures are caught before the identity is registered or the country gets the unit, so
    // a null result leaves nothing behind.
    if (made == nullptr || owner == nullptr)
    {
        LOG(LOG_CATEGORY_GAME) << "CUnitSplitCommand::CreateUnit() - Unsupported unit type!" << std::endl;
        return nullptr;
    }
    made->SetLevel(source.GetLevel());
    made->RegisterId(identity);
    made->SetOwner(source.GetOwner());
    // The new unit holds no sub-unit yet. The flag stays up until Execute has tried the transfer
    // and lowers it.
    made->SetKeepWhenEmpty(true);
    made->SetName(owner->GetUnitName(*made));
    // Ownership passes to the country here; the pointer is empty afterwards and the rest works
    // through the returned reference.
    CUnit& unit = owner->AddUnit(std::move(made));
    unit.SetLocation(source.GetLocation());
    unit.SetGraphicsRefresh();
    unit.UpdateIntelLevel();
    unit.SetBase(source.GetBase());
    if (CUnit* parent = source.GetParent(); parent != nullptr && parent->CanAttachChild(unit, false))
        unit.AttachTo(*parent);
    // Listeners hear of the unit only once its name, place, base and parent are set, though it
    // still has no sub-unit.
    GetUnitOwners().NotifyUnitCreated(unit);
    return &unit;
}

void CUnitSplitCommand::MoveCarriedAir(CUnit& unit, CUnit& old, const CSubUnit& ship)
{
    // The air units are collected first and moved afterwards, because changing parents during the
    // walk could alter the very list being walked.
    std::vector<CUnit*> based;
    for (CUnit* child : old.GetChildren())
        if (const CAir* air = child->AsAir(); air != nullptr && air->GetCarrierShip() == &ship)
            based.push_back(child);
    for (CUnit* air : based)
    {
        air->RemoveFromParent(true);
        air->AttachTo(unit);
    }
}

bool CUnitSplitCommand::TransferSubUnit(CUnit& unit, CSubUnit* subUnit)
{
    CCountry* owner = unit.GetOwner().GetCountry();
    // Asked before anything is removed, so a refusal leaves the sub-unit in its old unit.
    if (subUnit == nullptr || owner == nullptr || !owner->CanAttachSubUnit(unit, *subUnit, true))
        return false;
    // The old unit is noted before the removal, because the steps below still need it for its
    // leader, its carried air units and its location.
    CUnit* old = subUnit->GetUnit();
    std::unique_ptr<CSubUnit> moving = old != nullptr ? old->RemoveSubUnit(*subUnit) : nullptr;
    if (moving == nullptr)
        return false;
    unit.SetGraphicsRefresh();
    // The new unit owns the sub-unit from here on. The raw pointer still names the same object and
    // is used again below.
    unit.AddSubUnit(std::move(moving));
    // An army needs two sub-units before it gets a leader here, so the single-brigade armies of a
    // split get none. Fleets and air units qualify with one, if they have no leader and the owner
    // has automatic assignment on.
    if ((unit.AsArmy() == nullptr || unit.GetSubUnitCount() >= 2) && !unit.GetLeader().IsValid() &&
        owner->GetAutomation(AUTOMATION_ASSIGN_LEADERS))
        unit.ChooseBestFreeLeader();
    if (old->GetSubUnitCount() == 0)
        old->SetLeader(CNullLeader::GetInstance(), false, false);
    // A fleet's remaining transport capacity is checked with the transport rules.
    if (unit.GetName().size() < 2)
        unit.SetName(owner->GenerateFormationName(unit.GetSubUnits().front()->GetType(), unit.GetLevel(), nullptr));
    // Only a naval type with a carrier size of at least 1 can take air units along; they follow
    // their ship into the new unit.
    if (subUnit->GetType().IsNaval() && subUnit->GetType().GetStatistic(STAT_CARRIER_SIZE) >= CFixedPoint(1))
        MoveCarriedAir(unit, *old, *subUnit);
    old->SetLocation(old->GetLocation());
    unit.SetLocation(unit.GetLocation());
    if (unit.GetLocation() != nullptr)
        GetUnitOwners().HandleUnitArrival(unit, *unit.GetLocation());
    unit.UpdateIntelLevel();
    return true;
}

void CUnitSplitCommand::SelectResult(CUnit& unit, const std::vector<CUnit*>& made) const
{
    // Selection belongs to one screen, not to the shared game state, so only the machine whose
    // player owns the unit goes on.
    if (!m_SelectUnits || !IsSplitByLocalPlayer(unit))
        return;
    const CCurrentGameState* state = CCurrentGameState::Peek();
    CPlayerScreen* screen = state != nullptr ? state->GetInGameIdler() : nullptr;
    if (screen == nullptr)
        return;
    screen->ClearSelection();
    screen->SelectUnit(unit);
    for (CUnit* added : made)
        if (added != nullptr)
            screen->SelectUnit(*added);
}

void CUnitSplitCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    // The lower bound matters because of the cast: an empty unit would give -1, which becomes a
    // huge unsigned number. Five sub-units give a count of 4.
    const std::size_t count = static_cast<std::size_t>(std::max(unit->GetSubUnitCount() - 1, 0));
    // Too few identities refuse the whole split before any unit is made, so no unit is left half
    // split.
    if (m_Identities.size() < count)
    {
        LOG(LOG_CATEGORY_GAME) << "CUnitSplitCommand::Execute() - insufficient unique IDs" << std::endl;
        return;
    }
    // Checked again here: a registered or repeated identity would register
    // two objects under one part-way through.
    const std::vector<CID> used(m_Identities.begin(), m_Identities.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i < used.size(); ++i)
        if (CIdRegistry::GetInstance().FindById(used[i]) != nullptr ||
            std::find(used.begin() + static_cast<std::ptrdiff_t>(i) + 1, used.end(), used[i]) != used.end())
        {
            LOG(LOG_CATEGORY_GAME) << "CUnitSplitCommand::Execute() - insufficient unique IDs" << std::endl;
            return;
        }
    std::vector<CUnit*> made;
    for (const CID& identity : used)
    {
        CUnit* added = CreateUnit(*unit, identity);
        // Failed creations are kept as null entries, which is why the later loops over this list
        // test each pointer.
        made.push_back(added);
        if (added == nullptr)
            continue;
        // The front is read anew each round because a transfer shortens the list. With sub-units
        // A, B and C, the first round moves A, the second moves B, and C stays.
        CSubUnit* first = unit->GetSubUnits().empty() ? nullptr : unit->GetSubUnits().front().get();
        if (!TransferSubUnit(*added, first))
            LOG(LOG_CATEGORY_GAME) << "CUnitSplitCommand::Execute() - Failed to transfer subunit" << std::endl;
        // Lowered whether or not the transfer worked.
        added->SetKeepWhenEmpty(false);
    }
    // After a split of an army neither the old unit nor the new ones keep a leader. Fleets and air
    // units skip this step and keep theirs.
    if (unit->AsArmy() != nullptr)
    {
        unit->SetLeader(CNullLeader::GetInstance(), false, false);
        for (CUnit* added : made)
            if (added != nullptr)
                added->SetLeader(CNullLeader::GetInstance(), false, false);
    }
    // The listener is told after all transfers and leader changes, so what it is given is the
    // finished split.
    GetOrderOfBattleListener().QueueUnitRefresh(*unit);
    GetOrderOfBattleListener().QueueUnitReparent(*unit);
    for (CUnit* added : made)
        if (added != nullptr)
            GetOrderOfBattleListener().QueueUnitReparent(*added);
    SelectResult(*unit, made);
}
