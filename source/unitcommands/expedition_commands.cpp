// The expedition, theatre update, selection group and AI parameter commands.

#include "unitcommands/expedition_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "unitcommands/plan_commands.h"
#include "unitcommands/unit_command_members.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <memory>

namespace
{
// One unit changes hands; its place in the tree is left to the caller.
bool SendOneAsExpedition(CUnit& unit, CCountry& target)
{
    // A unit that its owner's list does not contain is refused before anything changes, so false
    // means that nothing was moved.
    CCountry* from = unit.GetOwner().GetCountry();
    if (from == nullptr || !from->GetUnits().Contains(unit))
        return false;
    // The unit is going home when the target is the country that lent it.
    const bool home = unit.GetExpeditionaryOwner().IsValid() &&
                      unit.GetExpeditionaryOwner().GetIndex() == target.GetTag().GetIndex();
    // Read while the unit still has its old owner. The first lender is kept through later moves: A
    // sends to B, and the lender is A; B sends on to C, and it is still A; C sends to A, and the
    // unit is home, so the mark is cleared.
    const CCountryTag lender = unit.GetExpeditionaryOwner().IsValid() ? unit.GetExpeditionaryOwner() : unit.GetOwner();
    // Ownership passes through the unique_ptr from one country to the other. Callers go on using
    // their own reference to the unit afterwards, so the object itself has to survive the move.
    std::unique_ptr<CUnit> moving = from->ReleaseUnit(unit);
    CUnit& moved = target.AddUnit(std::move(moving));
    // Coming home clears the lender's tag but keeps the end date as it was; a unit abroad is
    // marked with the lender and the game's end date from the defines.
    if (home)
        moved.SetExpeditionary(CCountryTag(), moved.GetExpeditionaryEnd());
    else
        moved.SetExpeditionary(lender, CDefines::GetInstance().GetEndDate());
    return true;
}

void SendChildrenAsExpedition(CUnit& parent, CCountry& target)
{
    // This is a copy on purpose: detaching and attaching below change the parent's own list, which
    // would upset a loop running over it.
    const std::vector<CUnit*> children = parent.GetChildren();
    for (CUnit* child : children)
    {
        // Each child is detached, handed over and then attached again under the same parent, which
        // has already changed hands. Working from the top down means that a child always joins a
        // parent that was dealt with before it.
        child->RemoveFromParent(true);
        SendOneAsExpedition(*child, target);
        child->AttachTo(parent);
        // The child's own children are still attached to it at this point, so the same steps are
        // repeated one level lower, down to units without children.
        if (!child->GetChildren().empty())
            SendChildrenAsExpedition(*child, target);
    }
}

int CountUnitsOfGame()
{
    // Adds up the units of every country, passing over empty entries in the list. The selection
    // group command uses the sum as a ceiling for the length of its list.
    int count = 0;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr)
            count += country->GetUnits().GetCount();
    return count;
}
} // namespace

bool SendUnitTreeAsExpedition(CUnit& unit, CCountry& target)
{
    // The same test as in SendOneAsExpedition is made here first, so that a unit that cannot be
    // sent is not torn from its parent for nothing.
    const CCountry* from = unit.GetOwner().GetCountry();
    if (from == nullptr || !from->GetUnits().Contains(unit))
        return false;
    // The top unit leaves its parent, which stays with the old owner, and is not attached to
    // anything in the target country. It must move before its children, since they are attached
    // back to it.
    unit.RemoveFromParent(true);
    SendOneAsExpedition(unit, target);
    SendChildrenAsExpedition(unit, target);
    return true;
}

CSendExpeditionCommand::CSendExpeditionCommand(CUnit& unit, const CCountryTag& target)
    : m_Unit(&unit), m_Target(target)
{
}

void CSendExpeditionCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    WriteCountryMember(writer, TOKEN_target, m_Target);
    CCommand::WriteMembers(writer);
}

bool CSendExpeditionCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:   ReadRefMember(reader, m_Unit); return true;
    case TOKEN_target: ReadCountryMember(reader, m_Target); return true;
    default:           return CCommand::ReadMember(reader, token);
    }
}

bool CSendExpeditionCommand::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr || unit->GetOwner().GetIndex() == 0 || !SenderControls(*this, *unit))
        return false;
    // Index 0 stands for no country, so the tag is not resolved then. The present owner is refused
    // as a target, but the lender of a borrowed unit is allowed, which is how an expedition is
    // sent back.
    const CCountry* target = m_Target.GetIndex() != 0 ? m_Target.GetCountry() : nullptr;
    return target != nullptr && m_Target.GetIndex() != unit->GetOwner().GetIndex();
}

void CSendExpeditionCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    // The target is resolved again because the command holds a tag and not a pointer; if either
    // side is gone, nothing happens.
    CCountry* target = m_Target.GetIndex() != 0 ? m_Target.GetCountry() : nullptr;
    if (unit != nullptr && target != nullptr)
        SendUnitTreeAsExpedition(*unit, *target);
}

CUpdateTheatreCommand::CUpdateTheatreCommand(const CID& theatre, const std::vector<int>& area)
    : m_Theatre(theatre), m_Area(area)
{
}

void CUpdateTheatreCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMemberInline(writer, TOKEN_theatre, m_Theatre);
    WriteIntVector(writer, TOKEN_area, m_Area);
    CCommand::WriteMembers(writer);
}

bool CUpdateTheatreCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_theatre:
    {
        // The id is read into a local first, so a failed read leaves m_Theatre as it was. The
        // result is true either way, because the token belongs to this command.
        CID id;
        if (reader.ReadId(id))
            m_Theatre = id;
        return true;
    }
    case TOKEN_area: ReadIntVector(reader, m_Area); return true;
    default:         return CCommand::ReadMember(reader, token);
    }
}

bool CUpdateTheatreCommand::IsValid() const
{
    // The right to change the area comes from the theatre's country. An empty area is refused, and
    // the list as a whole has to pass ArePlanProvinces.
    const CTheatre* theatre = FindTheatreById(m_Theatre);
    return theatre != nullptr && theatre->GetCountry().GetIndex() != 0 && SenderControls(*this, theatre->GetCountry()) &&
           !m_Area.empty() && ArePlanProvinces(m_Area);
}

void CUpdateTheatreCommand::Execute()
{
    CTheatre* theatre = FindTheatreById(m_Theatre);
    if (theatre == nullptr)
        return;
    // The listed provinces are added to the theatre; those it already holds and that are not
    // listed stay with it.
    for (const int id : m_Area)
    {
        CProvince* province = CUnit::FindProvince(id);
        if (province == nullptr)
            continue;
        // The province leaves its old theatre before it joins the new one, so that it is not
        // listed in both. If it is already in this theatre, it is taken out and put back.
        if (CTheatre* old = FindTheatreById(province->GetTheatre()))
            old->RemoveProvince(*province);
        theatre->AddProvince(*province);
    }
    // Done once after the loop, when all the provinces have found their place, and not for each
    // province.
    if (CCountry* owner = theatre->GetCountry().GetCountry())
        GetUnitOwners().RefreshTheatres(*owner);
}

CSelectionGroupCommand::CSelectionGroupCommand(const CCountryTag& tag, const std::vector<CID>& group, int index)
    : m_Tag(tag), m_Group(group), m_Index(index)
{
}

void CSelectionGroupCommand::WriteMembers(CWriter& writer) const
{
    // The group, index and tag can be read back in any order, since ReadMember picks the member by
    // its token.
    WriteIdListMember(writer, TOKEN_group, m_Group);
    writer.WriteInt(TOKEN_index, m_Index);
    writer.WriteNewline();
    WriteCountryMember(writer, TOKEN_tag, m_Tag);
    CCommand::WriteMembers(writer);
}

bool CSelectionGroupCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_group: ReadIdListMember(reader, m_Group); return true;
    case TOKEN_index: reader.ReadInt(m_Index); return true;
    case TOKEN_tag:   ReadCountryMember(reader, m_Tag); return true;
    default:          return CCommand::ReadMember(reader, token);
    }
}

bool CSelectionGroupCommand::IsValid() const
{
    // The index must name an existing group, from 0 to GROUP_COUNT - 1, and the country must have
    // a block in the table. The list may not be longer than the number of units in the game: with
    // 40 units, 41 ids are refused. An empty list passes.
    const int country = m_Tag.GetIndex();
    return country != 0 && m_Tag.GetCountry() != nullptr && SenderControls(*this, m_Tag) && m_Index >= 0 &&
           m_Index < SSelectionGroupBlock::GROUP_COUNT &&
           country < CCurrentGameState::Get().GetSelectionGroups().GetCountryCount() &&
           m_Group.size() <= static_cast<std::size_t>(CountUnitsOfGame());
}

void CSelectionGroupCommand::Execute()
{
    CSelectionGroupTable& table = CCurrentGameState::Get().GetSelectionGroups();
    const SSelectionGroupBlock* block = table.GetBlock(m_Tag.GetIndex());
    // The bounds are tested again here because m_Index is used below as an array index, after a
    // cast to an unsigned type that would turn -1 into a huge number.
    if (block == nullptr || m_Index < 0 || m_Index >= SSelectionGroupBlock::GROUP_COUNT)
        return;
    // The table gives out its block as const, so one group is replaced in a copy and the whole
    // block is handed back; the country's other groups keep their contents. An empty m_Group
    // clears the chosen one.
    SSelectionGroupBlock changed = *block;
    changed.m_Groups[static_cast<std::size_t>(m_Index)] = m_Group;
    table.SetSelectionGroups(changed, m_Tag.GetIndex());
}

CSetAIParamCommand::CSetAIParamCommand(CUnit& unit, int target, int stagingProvince)
    : m_Unit(&unit), m_Target(target), m_StagingProvince(stagingProvince)
{
}

void CSetAIParamCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    writer.WriteInt(TOKEN_target, m_Target);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_staging_province, m_StagingProvince);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CSetAIParamCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:             ReadRefMember(reader, m_Unit); return true;
    case TOKEN_target:           reader.ReadInt(m_Target); return true;
    case TOKEN_staging_province: reader.ReadInt(m_StagingProvince); return true;
    default:                     return CCommand::ReadMember(reader, token);
    }
}

bool CSetAIParamCommand::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    // Both provinces may be left unset, as IsPlanProvinceOrNone accepts the value for none as well
    // as a plan province.
    return unit != nullptr && unit->GetOwner().GetIndex() != 0 && SenderControls(*this, *unit) &&
           IsPlanProvinceOrNone(m_Target) && IsPlanProvinceOrNone(m_StagingProvince);
}

void CSetAIParamCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    // The two values are kept by armies. For a unit of another kind AsArmy gives null and the
    // command ends without effect, although IsValid accepts it.
    CArmy* army = unit != nullptr ? unit->AsArmy() : nullptr;
    if (army == nullptr)
        return;
    army->SetTargetProvince(m_Target);
    army->SetStagingProvince(m_StagingProvince);
}
