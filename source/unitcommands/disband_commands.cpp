// The disband and rename commands.

#include "unitcommands/disband_commands.h"

#include "ai/ai_strategy.h"
#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "unitcommands/unit_command_members.h"
#include "institutions/leader.h"
#include "units/construction_owners.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The whole value text as a name, made safe; a block gives the empty name.
std::string ReadDisbandName(CReader& reader)
{
    if (reader.IsValueBlock())
    {
        reader.SkipValue();
        return {};
    }
    // The text is copied into its own string before SkipValue moves the reader past the value; the
    // copy is then put through MakeSafeUnitName, so a name that arrives in a command is filtered
    // as it is read.
    std::string name(reader.GetValueText());
    reader.SkipValue();
    return MakeSafeUnitName(name);
}

// Shared by both rename commands; ReadDisbandName takes the same member back under TOKEN_name.
void WriteDisbandName(CWriter& writer, const std::string& name)
{
    writer.WriteStringMember(TOKEN_name, name);
    writer.WriteNewline();
}

bool SenderControlsSubUnit(const CCommand& command, const CSubUnit& subUnit)
{
    // A sub-unit has no owner of its own to ask here, so control is judged by the unit that holds
    // it. One without a unit, or in a unit whose owner has index 0, is refused. A true result
    // therefore also tells the caller that GetUnit() is not null.
    const CUnit* unit = subUnit.GetUnit();
    return unit != nullptr && unit->GetOwner().GetIndex() != 0 && SenderControls(command, *unit);
}
} // namespace

CDisbandCommand::CDisbandCommand(CUnit& unit, bool onlyIfEmpty) : CDisbandCommand(unit)
{
    // The flag is set in the body because a constructor that delegates cannot have member
    // initialisers as well; the other constructor has already set m_Unit.
    m_OnlyIfEmpty = onlyIfEmpty;
}

void CDisbandCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    CCommand::WriteMembers(writer);
    // When the member is absent on reading, m_OnlyIfEmpty keeps its default of false, so leaving
    // it out and reading it back give the same command.
    if (m_OnlyIfEmpty)
        writer.WriteBool(TOKEN_empty, true);
}

bool CDisbandCommand::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_empty)
    {
        m_OnlyIfEmpty = reader.ReadBool();
        return true;
    }
    // A token that is not one of this command's own goes to the base class, whose result tells the
    // caller whether it was known.
    if (token != TOKEN_unit)
        return CCommand::ReadMember(reader, token);
    ReadRefMember(reader, m_Unit);
    return true;
}

bool CDisbandCommand::IsValid() const
{
    // The null test must come first, since each later test reads the unit. A unit in combat cannot
    // be disbanded. With m_OnlyIfEmpty set, a unit holding 2 sub-units is refused; without it the
    // same unit passes.
    const CUnit* unit = m_Unit.Get();
    return unit != nullptr && unit->GetOwner().GetIndex() != 0 && SenderControls(*this, *unit) &&
           !unit->IsInCombat() && (!m_OnlyIfEmpty || unit->GetSubUnitCount() == 0);
}

void CDisbandCommand::ShowNotice(const CUnit& unit) const
{
    // Silent for a unit without sub-units and for units of other countries, so clearing away an
    // empty unit does not bother the player. Execute calls this while the unit still has its name,
    // location and sub-units.
    if (unit.GetSubUnitCount() == 0 || unit.GetOwner() != GetUnitServices().GetLocalPlayer())
        return;
    CCountry* owner = unit.GetOwner().GetCountry();
    // Without a country object the list starts empty, and the message still gets its UNIT value
    // below.
    CMessage::CTextValues values = owner != nullptr ? owner->UpdateTextParameters() : CMessage::CTextValues();
    values.emplace_back("UNIT", unit.GetName());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation,
                CMessage(handler.GetMessageType(MESSAGE_DISBAND), std::move(values), unit.GetLocation(), {}, {},
                         unit.GetOwner(), CCountryTag()));
    if (CPlayerScreen* view = CCurrentGameState::Get().GetInGameIdler())
        view->PlayInterfaceSound("click");
}

void CDisbandCommand::GiveBackManpower(const CUnit& unit)
{
    // Works out what share of its full strength the unit still has and returns that share of its
    // manpower cost to the owner. It reads the sub-units, so it has to run before the unit is
    // destroyed.
    CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr || unit.GetSubUnitCount() == 0)
        return;
    // The sums are kept in 64 bits, because the raw values are multiplied before they are divided
    // and could pass the 32-bit range.
    std::int64_t strength = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        strength += subUnit->GetStrength().GetRaw();
    const CSubUnitDefinition& combined = unit.GetStatistics();
    const std::int64_t maximum = combined.GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    // The ratio is in thousandths, rounded down by the integer division. Raw strength 1500 of a
    // maximum of 3000 gives 500; with a raw manpower cost of 4000 the next line then gives back
    // 500 * 4000 / 1000 = 2000, on the same scale as the cost.
    const std::int64_t ratio = maximum == 0 ? -1 : strength * 1000 / maximum;
    const std::int64_t back = ratio * combined.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw() / 1000;
    // The new total is held between 0 and INT32_MAX, so that the narrowing to the 32-bit raw value
    // on the next line cannot wrap.
    const std::int64_t manpower = std::max<std::int64_t>(0, owner->GetManpower().GetRaw() + back);
    owner->SetManpower(CFixedPoint::FromRaw(static_cast<std::int32_t>(std::min<std::int64_t>(manpower, INT32_MAX))));
}

void CDisbandCommand::DropEmptyTheatre(const CUnit& unit)
{
    // Units below theatre level are left alone. For a theatre unit, the owner's AI strategy is
    // searched by the unit's id, and the theatre found is removed if it has no provinces; one that
    // still holds provinces stays.
    if (unit.GetLevel() != LEVEL_THEATRE)
        return;
    CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr)
        return;
    CAIStrategy& strategy = owner->GetAIStrategy();
    const CTheatre* theatre = strategy.FindTheatreOfUnit(unit.GetId());
    if (theatre != nullptr && theatre->GetProvinces().empty())
        strategy.RemoveTheatre(*theatre);
}

void CDisbandCommand::Execute()
{
    // All steps that read the unit, its leader, strength or owner come before DestroyUnit. A unit
    // that no longer resolves makes the command do nothing.
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    ShowNotice(*unit);
    CCountry* owner = unit->GetOwner().GetCountry();
    CLeader& leader = unit->GetLeader();
    // A leader whose unit stands in a land province is not touched in this step.
    if (leader.IsValid() && !IsLandProvince(unit->GetLocation()))
    {
        // An admiral lost at sea goes down with his fleet.
        if (owner != nullptr)
            owner->RemoveLeader(leader);
        // The unit gets the shared null leader so that it no longer refers to the one just removed
        // from the country. This happens even when there is no owner.
        unit->SetLeader(CNullLeader::GetInstance(), false, false);
    }
    GiveBackManpower(*unit);
    DropEmptyTheatre(*unit);
    // Noted while the owner is still at hand: during its setup deployment, the loss of a unit
    // changes the state that the construction owners track.
    if (owner != nullptr && GetConstructionOwners().IsSetupDeploying(*owner))
        GetConstructionOwners().MarkSetupChanged();
    // This has to stay last, as neither the unit pointer nor references into the unit may be used
    // after it.
    CCurrentGameState::Get().DestroyUnit(*unit, true, true);
}

void CDisbandRegimentCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_sub_unit, m_SubUnit.GetId());
    CCommand::WriteMembers(writer);
}

bool CDisbandRegimentCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_sub_unit)
        return CCommand::ReadMember(reader, token);
    ReadRefMember(reader, m_SubUnit);
    return true;
}

bool CDisbandRegimentCommand::IsValid() const
{
    const CSubUnit* subUnit = m_SubUnit.Get();
    // GetUnit() is dereferenced without a test of its own because SenderControlsSubUnit has
    // already refused a sub-unit without a unit, and && stops there. Changing the order would
    // allow a null dereference.
    return subUnit != nullptr && SenderControlsSubUnit(*this, *subUnit) && !subUnit->GetUnit()->IsInCombat();
}

void CDisbandRegimentCommand::Execute()
{
    CSubUnit* subUnit = m_SubUnit.Get();
    if (subUnit == nullptr || subUnit->GetUnit() == nullptr)
        return;
    CUnit& unit = *subUnit->GetUnit();
    // Ownership passes from the unit to this local pointer and then on to AddSunkShip, with no
    // test of the sub-unit's kind here. The unit itself stays, even if this was its last sub-unit;
    // an empty unit is taken away by a CDisbandCommand.
    std::unique_ptr<CSubUnit> removed = unit.RemoveSubUnit(*subUnit);
    if (removed != nullptr)
        CCurrentGameState::Get().AddSunkShip(std::move(removed));
}

void CRenameUnitCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    WriteDisbandName(writer, m_Name);
    CCommand::WriteMembers(writer);
}

bool CRenameUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit: ReadRefMember(reader, m_Unit); return true;
    case TOKEN_name: m_Name = ReadDisbandName(reader); return true;
    default:         return CCommand::ReadMember(reader, token);
    }
}

bool CRenameUnitCommand::IsValid() const
{
    // Unlike disbanding, renaming is allowed while the unit is in combat.
    const CUnit* unit = m_Unit.Get();
    return unit != nullptr && unit->GetOwner().GetIndex() != 0 && SenderControls(*this, *unit);
}

// The name is made safe here again because one given to the constructor is stored as it came;
// ReadMember filters just those that are read. A unit that no longer resolves is skipped.
void CRenameUnitCommand::Execute()
{
    // The order-of-battle row is refreshed with the browser.
    if (CUnit* unit = m_Unit.Get())
        unit->SetName(MakeSafeUnitName(m_Name));
}

void CRenameSubUnitCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_sub_unit, m_SubUnit.GetId());
    WriteDisbandName(writer, m_Name);
    CCommand::WriteMembers(writer);
}

bool CRenameSubUnitCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_sub_unit: ReadRefMember(reader, m_SubUnit); return true;
    case TOKEN_name:     m_Name = ReadDisbandName(reader); return true;
    default:             return CCommand::ReadMember(reader, token);
    }
}

bool CRenameSubUnitCommand::IsValid() const
{
    const CSubUnit* subUnit = m_SubUnit.Get();
    // A sub-unit that belongs to no unit cannot be renamed, since there is no owner to check the
    // sender against.
    return subUnit != nullptr && SenderControlsSubUnit(*this, *subUnit);
}

void CRenameSubUnitCommand::Execute()
{
    // As with units, the filter is applied at this point to cover names that came through the
    // constructor.
    if (CSubUnit* subUnit = m_SubUnit.Get())
        subUnit->SetName(MakeSafeUnitName(m_Name));
}

// m_OnlyIfEmpty keeps its default of false here, so a command built this way disbands a unit
// together with its sub-units.
CDisbandCommand::CDisbandCommand(CUnit& unit) : m_Unit(&unit)
{
}

CDisbandRegimentCommand::CDisbandRegimentCommand(CSubUnit& subUnit) : m_SubUnit(&subUnit)
{
}

CRenameUnitCommand::CRenameUnitCommand(CUnit& unit, const std::string& name) : m_Unit(&unit), m_Name(name)
{
}

CRenameSubUnitCommand::CRenameSubUnitCommand(CSubUnit& subUnit, const std::string& name) : m_SubUnit(&subUnit), m_Name(name)
{
}
