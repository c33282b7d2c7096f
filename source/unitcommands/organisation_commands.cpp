// The merge, reinforce, transfer, detach and attach commands.

#include "unitcommands/organisation_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/unit_command_members.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/order_of_battle_listener.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <cstdint>

namespace
{
std::vector<CRef<CUnit>> OrganisationRefsOf(const std::vector<CUnit*>& units)
{
    std::vector<CRef<CUnit>> refs;
    refs.reserve(units.size());
    for (CUnit* unit : units)
        refs.emplace_back(unit);
    return refs;
}

void WriteOrganisationUnits(CWriter& writer, const std::vector<CRef<CUnit>>& units)
{
    for (const CRef<CUnit>& unit : units)
        WriteIdMember(writer, TOKEN_unit, unit.GetId());
}

bool IsLocalPlayers(const CUnit& unit)
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    return player.IsValid() && unit.GetOwner() == player;
}

void ShowOrganisationNotice(const char* type, const CUnit& unit, CMessage::CTextValues extra)
{
    CCountry* owner = unit.GetOwner().GetCountry();
    CMessage::CTextValues values = owner != nullptr ? owner->UpdateTextParameters() : CMessage::CTextValues();
    for (auto& value : extra)
        values.push_back(std::move(value));
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation,
                CMessage(handler.GetMessageType(type), std::move(values), unit.GetLocation(), {}, {},
                         unit.GetOwner(), CCountryTag()));
}

bool AssignsLeadersItself(const CUnit& unit)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    return owner != nullptr && owner->GetAutomation(AUTOMATION_ASSIGN_LEADERS);
}

// The air units based on the ship, among its fleet's children.
std::vector<CUnit*> AirBasedOn(const CUnit& fleet, const CSubUnit& ship)
{
    std::vector<CUnit*> based;
    for (CUnit* child : fleet.GetChildren())
        if (const CAir* air = child->AsAir(); air != nullptr && air->GetCarrierShip() == &ship)
            based.push_back(child);
    return based;
}
} // namespace

CMergeCommand::CMergeCommand(const std::vector<CUnit*>& units) : m_Units(OrganisationRefsOf(units))
{
}

void CMergeCommand::WriteMembers(CWriter& writer) const
{
    WriteOrganisationUnits(writer, m_Units);
    CCommand::WriteMembers(writer);
}

bool CMergeCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_unit)
        return CCommand::ReadMember(reader, token);
    AppendUnitMember(reader, m_Units);
    return true;
}

bool CMergeCommand::IsValid() const
{
    std::vector<CUnit*> units;
    if (!ResolveOwnUnits(*this, m_Units, units))
        return false;
    const CCountry* owner = units.back()->GetOwner().GetCountry();
    return owner != nullptr && owner->CanMergeUnits(std::vector<const CUnit*>(units.begin(), units.end()));
}

std::int64_t CMergeCommand::ScoreSurvivor(const CUnit& unit)
{
    std::int64_t strength = 0;
    std::int64_t maximum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        strength += subUnit->GetStrength().GetRaw();
        maximum += subUnit->GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    }
    const std::int64_t ratio = maximum == 0 ? -1 : strength * 1000 / maximum;
    std::int64_t score = 10 * std::int64_t{unit.GetSubUnitCount()} + ratio / 100;
    if (unit.GetLeader().IsValid())
        score += 2 * std::int64_t{unit.GetLeader().GetSkill()};
    return score;
}

void CMergeCommand::Execute()
{
    CUnit* survivor = nullptr;
    std::int64_t best = 0;
    for (CRef<CUnit>& ref : m_Units)
        if (CUnit* unit = ref.Get())
            if (const std::int64_t score = ScoreSurvivor(*unit); score > best)
            {
                survivor = unit;
                best = score;
            }
    if (survivor == nullptr)
        survivor = m_Units.empty() ? nullptr : m_Units.front().Get();
    if (survivor == nullptr)
        return;
    for (CRef<CUnit>& ref : m_Units)
    {
        CUnit* unit = ref.Get();
        if (unit == nullptr || unit == survivor)
            continue;
        // The absorbed unit's leader goes free with it.
        unit->SetLeader(CNullLeader::GetInstance(), false, false);
        survivor->MergeFrom(*unit);
        CCurrentGameState::Get().DestroyUnit(*unit, false, true);
    }
    if (!survivor->GetLeader().IsValid() && AssignsLeadersItself(*survivor))
        survivor->ChooseBestFreeLeader();
}

CReinforceCommand::CReinforceCommand(const std::vector<CUnit*>& units) : m_Units(OrganisationRefsOf(units))
{
}

void CReinforceCommand::WriteMembers(CWriter& writer) const
{
    WriteOrganisationUnits(writer, m_Units);
    CCommand::WriteMembers(writer);
}

bool CReinforceCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_unit)
        return CCommand::ReadMember(reader, token);
    AppendUnitMember(reader, m_Units);
    return true;
}

bool CReinforceCommand::IsValid() const
{
    std::vector<CUnit*> units;
    return ResolveOwnUnits(*this, m_Units, units);
}

CTransferSubUnitCommand::CTransferSubUnitCommand(CUnit& receiver, CSubUnit& subUnit)
    : m_Receiver(receiver.GetId()), m_SubUnit(&subUnit)
{
}

CTransferSubUnitCommand::CTransferSubUnitCommand(std::uint32_t receiverToken, CSubUnit& subUnit)
    : m_SubUnit(&subUnit), m_ReceiverToken(receiverToken)
{
}

CID CTransferSubUnitCommand::ReserveTokenId()
{
    m_Receiver = ReserveIds(1);
    return m_Receiver;
}

void CTransferSubUnitCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMemberInline(writer, TOKEN_unit, m_Receiver);
    WriteIdMember(writer, TOKEN_sub_unit, m_SubUnit.GetId());
    if (m_ClientOnly)
    {
        writer.WriteBool(TOKEN_client_only, true);
        writer.WriteNewline();
    }
    CCommand::WriteMembers(writer);
}

bool CTransferSubUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:
    {
        CID id;
        if (reader.ReadId(id))
            m_Receiver = id;
        return true;
    }
    case TOKEN_sub_unit: ReadRefMember(reader, m_SubUnit); return true;
    case TOKEN_client_only:
    {
        const std::string_view text = reader.GetValueText();
        m_ClientOnly = text == "yes";
        reader.SkipValue();
        return true;
    }
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CTransferSubUnitCommand::IsValid() const
{
    const CSubUnit* subUnit = m_SubUnit.Get();
    const CUnit* receiver = CRef<CUnit>::Resolve(m_Receiver);
    if (subUnit == nullptr || receiver == nullptr || subUnit->GetUnit() == nullptr)
        return false;
    if (m_ClientOnly && !IsSentByHost())
        return false;
    const CUnit& old = *subUnit->GetUnit();
    return receiver->GetOwner().GetIndex() != 0 && old.GetOwner() == receiver->GetOwner() &&
           SenderControls(*this, *receiver);
}

bool CTransferSubUnitCommand::IsValidAtPost() const
{
    if (m_ReceiverToken == 0 || CRef<CUnit>::Resolve(m_Receiver) != nullptr)
        return IsValid();
    const CSubUnit* subUnit = m_SubUnit.Get();
    if (subUnit == nullptr || subUnit->GetUnit() == nullptr || (m_ClientOnly && !IsSentByHost()))
        return false;
    const CUnit& old = *subUnit->GetUnit();
    return old.GetOwner().GetIndex() != 0 && SenderControls(*this, old);
}

void CTransferSubUnitCommand::AdjustLeaders(CUnit& receiver, CUnit* old) const
{
    if ((!receiver.IsLand() || receiver.GetSubUnitCount() > 1) && !receiver.GetLeader().IsValid() &&
        AssignsLeadersItself(receiver))
        receiver.ChooseBestFreeLeader();
    if (old != nullptr && (old->GetSubUnitCount() == 0 || (old->IsLand() && old->GetSubUnitCount() == 1)))
        old->SetLeader(CNullLeader::GetInstance(), false, false);
    // A fleet's remaining transport capacity is checked with the transport rules.
}

void CTransferSubUnitCommand::ShowNotice(const CUnit& receiver, const CUnit* old, const CSubUnit& subUnit) const
{
    if (!IsLocalPlayers(receiver))
        return;
    ShowOrganisationNotice(MESSAGE_TRANSFEREDSUBUNIT, receiver,
                           {{"SUB", subUnit.GetName()},
                            {"OLD", old != nullptr ? old->GetName() : std::string()},
                            {"NEW", receiver.GetName()}});
}

void CTransferSubUnitCommand::MoveCarriedAir(CUnit& receiver, CUnit* old, const CSubUnit& subUnit)
{
    if (old == nullptr || !subUnit.GetType().IsCarrier() || !subUnit.GetType().IsNaval())
        return;
    for (CUnit* air : AirBasedOn(*old, subUnit))
    {
        air->RemoveFromParent(true);
        air->AttachTo(receiver);
    }
}

void CTransferSubUnitCommand::Execute()
{
    if (m_ClientOnly && GetUnitServices().KeepsTime())
        return;
    CUnit* receiver = CRef<CUnit>::Resolve(m_Receiver);
    CSubUnit* subUnit = m_SubUnit.Get();
    if (receiver == nullptr || subUnit == nullptr)
        return;
    CCountry* owner = receiver->GetOwner().GetCountry();
    if (owner == nullptr || !owner->CanAttachSubUnit(*receiver, *subUnit, true))
        return;
    CUnit* old = subUnit->GetUnit();
    if (old == receiver)
        return;
    std::unique_ptr<CSubUnit> moving = old != nullptr ? old->RemoveSubUnit(*subUnit) : nullptr;
    if (moving == nullptr)
        return;
    receiver->SetGraphicsRefresh();
    receiver->AddSubUnit(std::move(moving));
    AdjustLeaders(*receiver, old);
    GetOrderOfBattleListener().QueueUnitRefresh(*receiver);
    if (old != nullptr)
        GetOrderOfBattleListener().QueueUnitRefresh(*old);
    if (receiver->GetName().size() < 2 && receiver->GetSubUnitCount() > 0)
        receiver->SetName(
            owner->GenerateFormationName(receiver->GetSubUnits().front()->GetType(), receiver->GetLevel(), nullptr));
    ShowNotice(*receiver, old, *subUnit);
    MoveCarriedAir(*receiver, old, *subUnit);
    if (m_ClientOnly)
        return;
    if (old != nullptr)
        old->SetLocation(old->GetLocation());
    receiver->SetLocation(receiver->GetLocation());
    if (receiver->GetSubUnitCount() == 1 && receiver->GetLocation() != nullptr)
        GetUnitOwners().HandleUnitArrival(*receiver, *receiver->GetLocation());
    receiver->UpdateIntelLevel();
}

void CDetachUnitCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    CCommand::WriteMembers(writer);
}

bool CDetachUnitCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_unit)
        return CCommand::ReadMember(reader, token);
    ReadRefMember(reader, m_Unit);
    return true;
}

bool CDetachUnitCommand::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    return unit != nullptr && unit->GetOwner().GetIndex() != 0 && !unit->IsOnCarrier() &&
           SenderControls(*this, *unit);
}

void CDetachUnitCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    unit->RemoveFromParent(true);
    GetOrderOfBattleListener().QueueUnitReparent(*unit);
    if (IsLocalPlayers(*unit))
        ShowOrganisationNotice(MESSAGE_DETACHEDUNIT, *unit, {{"UNIT", unit->GetName()}});
}

void CAttachUnitCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    WriteIdMember(writer, TOKEN_parent, m_Parent.GetId());
    CCommand::WriteMembers(writer);
}

bool CAttachUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:   ReadRefMember(reader, m_Unit); return true;
    case TOKEN_parent: ReadRefMember(reader, m_Parent); return true;
    default:           return CCommand::ReadMember(reader, token);
    }
}

bool CAttachUnitCommand::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    const CUnit* parent = m_Parent.Get();
    return unit != nullptr && parent != nullptr && unit != parent && unit->GetOwner().GetIndex() != 0 &&
           unit->GetOwner() == parent->GetOwner() && SenderControls(*this, *unit) &&
           parent->GetLevel() < unit->GetLevel() && parent->CanAttachChild(*unit, true) &&
           !unit->IsDescendant(*parent);
}

void CAttachUnitCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    CUnit* parent = m_Parent.Get();
    if (unit == nullptr || parent == nullptr)
        return;
    unit->AttachTo(*parent);
    GetOrderOfBattleListener().QueueUnitReparent(*unit);
    if (IsLocalPlayers(*unit) && !unit->GetName().empty())
        ShowOrganisationNotice(MESSAGE_ATTACHEDUNIT, *unit, {{"UNIT", unit->GetName()}, {"PARENT", parent->GetName()}});
}

CDetachUnitCommand::CDetachUnitCommand(CUnit& unit) : m_Unit(&unit)
{
}

CAttachUnitCommand::CAttachUnitCommand(CUnit& unit, CUnit& parent) : m_Unit(&unit), m_Parent(&parent)
{
}

CAttachUnitCommand::CAttachUnitCommand(CUnit& unit, std::uint32_t parentToken)
    : m_Unit(&unit), m_ParentToken(parentToken)
{
}

CID CAttachUnitCommand::ReserveTokenId()
{
    m_Parent.SetId(ReserveIds(1));
    return m_Parent.GetId();
}
