// The unit plan commands.

#include "unitcommands/plan_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/player_screen.h"
#include "map/map.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "unitcommands/unit_command_members.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstddef>

namespace
{
std::size_t PlanListLimit()
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? static_cast<std::size_t>(std::max(map->GetMaxProvinces(), 0)) : 0;
}

bool IsPlanStance(int stance, int count)
{
    return stance >= 0 && stance <= count;
}

bool ArePlanObjectives(const std::vector<CObjective>& objectives)
{
    return objectives.size() <= PlanListLimit() &&
           std::all_of(objectives.begin(), objectives.end(),
                       [](const CObjective& objective) { return CUnit::FindProvince(objective.GetProvince()); });
}

bool IsLocalPlayersPlan(const CUnit& unit)
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    return player.IsValid() && unit.GetOwner() == player;
}

// On the machine of the unit's owner only: its own unit agent re-plans.
void ReplanLocally(CUnit& unit, bool theatreStep)
{
    if (IsLocalPlayersPlan(unit))
        GetUnitOwners().ReplanUnit(unit, theatreStep);
}

void WritePlanIntList(CWriter& writer, int key, const std::vector<int>& values)
{
    WriteIntVector(writer, key, values);
}
} // namespace

bool ArePlanProvinces(const std::vector<int>& ids)
{
    return ids.size() <= PlanListLimit() &&
           std::all_of(ids.begin(), ids.end(), [](int id) { return CUnit::FindProvince(id) != nullptr; });
}

bool IsPlanProvinceOrNone(int id)
{
    return id == 0 || CUnit::FindProvince(id) != nullptr;
}

template <class TDerived, int TOKEN>
CUnit* TUnitPlanCommand<TDerived, TOKEN>::FindCommandedUnit() const
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || unit->GetOwner().GetIndex() == 0 || !SenderControls(*this, *unit))
        return nullptr;
    return unit;
}

template <class TDerived, int TOKEN>
void TUnitPlanCommand<TDerived, TOKEN>::WriteUnit(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
}

template <class TDerived, int TOKEN>
bool TUnitPlanCommand<TDerived, TOKEN>::ReadUnit(CReader& reader, int token)
{
    if (token != TOKEN_unit)
        return false;
    ReadRefMember(reader, m_Unit);
    return true;
}

void CUnitPlanCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    writer.WriteObjectMember(TOKEN_plan, m_Plan);
    CCommand::WriteMembers(writer);
}

bool CUnitPlanCommand::ReadMember(CReader& reader, int token)
{
    if (ReadUnit(reader, token))
        return true;
    if (token != TOKEN_plan)
        return CCommand::ReadMember(reader, token);
    m_Plan = CUnitPlan();
    reader.ReadBlock(m_Plan);
    m_PlanRefused = m_Plan.WasRefused();
    return true;
}

bool CUnitPlanCommand::IsValid() const
{
    return FindCommandedUnit() != nullptr && !m_PlanRefused && IsPlanProvinceOrNone(m_Plan.GetEmbark()) &&
           IsPlanProvinceOrNone(m_Plan.GetDebark());
}

void CUnitPlanCommand::Execute()
{
    if (CUnit* unit = m_Unit.Get())
        unit->ApplyPlan(m_Plan);
}

CActivateUnitPlanCommand::CActivateUnitPlanCommand(CUnit& unit, bool active, bool allowHQReorg)
    : TUnitPlanCommand(unit), m_Active(active), m_AllowHQReorg(allowHQReorg)
{
}

void CActivateUnitPlanCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    writer.WriteBool(TOKEN_active, m_Active);
    writer.WriteNewline();
    writer.WriteBool(TOKEN_allow_hq_reorg, m_AllowHQReorg);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CActivateUnitPlanCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_active:         m_Active = reader.ReadBool(); return true;
    case TOKEN_allow_hq_reorg: m_AllowHQReorg = reader.ReadBool(); return true;
    default:                   return ReadUnit(reader, token) || CCommand::ReadMember(reader, token);
    }
}

bool CActivateUnitPlanCommand::IsValid() const
{
    return FindCommandedUnit() != nullptr;
}

void CActivateUnitPlanCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    unit->GetPlan().SetActive(m_Active);
    unit->GetPlan().SetHQReorgAllowed(m_AllowHQReorg);
}

CSetPlanAttributesCommand::CSetPlanAttributesCommand(CUnit& unit, int stance, int airStance, int navalStance,
                                                     CFixedPoint ourPower, CFixedPoint theirPower)
    : TUnitPlanCommand(unit), m_Active(true), m_Stance(stance), m_AirStance(airStance), m_NavalStance(navalStance),
      m_OurPower(ourPower), m_TheirPower(theirPower)
{
}

void CSetPlanAttributesCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    writer.WriteBool(TOKEN_active, m_Active);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_stance, m_Stance);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_air_stance, m_AirStance);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_naval_stance, m_NavalStance);
    writer.WriteNewline();
    writer.WriteFixedPoint(m_OurPower, TOKEN_our_power);
    writer.WriteNewline();
    writer.WriteFixedPoint(m_TheirPower, TOKEN_their_power);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CSetPlanAttributesCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_active:       m_Active = reader.ReadBool(); return true;
    case TOKEN_stance:       m_Stance = ReadDecimalMember(reader); return true;
    case TOKEN_air_stance:   m_AirStance = ReadDecimalMember(reader); return true;
    case TOKEN_naval_stance: m_NavalStance = ReadDecimalMember(reader); return true;
    case TOKEN_our_power:    reader.ReadFixedPoint(m_OurPower); return true;
    case TOKEN_their_power:  reader.ReadFixedPoint(m_TheirPower); return true;
    default:                 return ReadUnit(reader, token) || CCommand::ReadMember(reader, token);
    }
}

bool CSetPlanAttributesCommand::IsValid() const
{
    return FindCommandedUnit() != nullptr && IsPlanStance(m_Stance, KEEP_STANCE) &&
           IsPlanStance(m_AirStance, KEEP_SUPPORT_STANCE) && IsPlanStance(m_NavalStance, KEEP_SUPPORT_STANCE);
}

void CSetPlanAttributesCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    CUnitPlan& plan = unit->GetPlan();
    plan.SetActive(m_Active);
    if (m_Stance != KEEP_STANCE)
    {
        plan.SetStance(m_Stance);
        unit->RefreshForceNeeds();
    }
    if (m_AirStance != KEEP_SUPPORT_STANCE)
        plan.SetAirStance(m_AirStance);
    if (m_NavalStance != KEEP_SUPPORT_STANCE)
        plan.SetNavalStance(m_NavalStance);
    if (m_OurPower.GetRaw() >= 0)
        plan.SetOurPower(m_OurPower);
    if (m_TheirPower.GetRaw() >= 0)
        plan.SetTheirPower(m_TheirPower);
}

CSetPlanOpsAreaCommand::CSetPlanOpsAreaCommand(CUnit& unit, const std::vector<int>& area)
    : TUnitPlanCommand(unit), m_Area(area)
{
}

void CSetPlanOpsAreaCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    writer.WriteBool(TOKEN_fallback_line, m_FallbackLine);
    writer.WriteNewline();
    WritePlanIntList(writer, TOKEN_area, m_Area);
    CCommand::WriteMembers(writer);
}

bool CSetPlanOpsAreaCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_fallback_line: m_FallbackLine = reader.ReadBool(); return true;
    case TOKEN_area:          ReadIntVector(reader, m_Area); return true;
    default:                  return ReadUnit(reader, token) || CCommand::ReadMember(reader, token);
    }
}

bool CSetPlanOpsAreaCommand::IsValid() const
{
    return FindCommandedUnit() != nullptr && ArePlanProvinces(m_Area);
}

void CSetPlanOpsAreaCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    if (m_FallbackLine)
    {
        unit->GetPlan().SetFallbackLine(m_Area);
        return;
    }
    unit->GetPlan().SetOpsArea(m_Area);
    unit->RefreshForceNeeds();
    CPlayerScreen::GetCurrent().RefreshPlanMarks(*unit);
}

CSetPlanObjectivesCommand::CSetPlanObjectivesCommand(CUnit& unit, const std::vector<CObjective>& objectives)
    : TUnitPlanCommand(unit), m_Objectives(objectives)
{
}

void CSetPlanObjectivesCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    for (const CObjective& objective : m_Objectives)
        writer.WriteObjectMember(TOKEN_objective, objective);
    CCommand::WriteMembers(writer);
}

bool CSetPlanObjectivesCommand::ReadMember(CReader& reader, int token)
{
    if (ReadUnit(reader, token))
        return true;
    if (token != TOKEN_objective)
        return CCommand::ReadMember(reader, token);
    CObjective objective;
    reader.ReadBlock(objective);
    m_Objectives.push_back(objective);
    return true;
}

bool CSetPlanObjectivesCommand::IsValid() const
{
    return FindCommandedUnit() != nullptr && ArePlanObjectives(m_Objectives);
}

void CSetPlanObjectivesCommand::Execute()
{
    if (CUnit* unit = m_Unit.Get())
        unit->GetPlan().SetObjectives(m_Objectives);
}

CTogglePlanObjectiveCommand::CTogglePlanObjectiveCommand(CUnit& unit, int province)
    : TUnitPlanCommand(unit), m_Province(province)
{
}

void CTogglePlanObjectiveCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    writer.WriteInt(TOKEN_province, m_Province);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CTogglePlanObjectiveCommand::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_province)
    {
        m_Province = ReadDecimalMember(reader);
        return true;
    }
    return ReadUnit(reader, token) || CCommand::ReadMember(reader, token);
}

bool CTogglePlanObjectiveCommand::IsValid() const
{
    return FindCommandedUnit() != nullptr && m_Province > 0 && CUnit::FindProvince(m_Province) != nullptr;
}

void CTogglePlanObjectiveCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    std::vector<CObjective> objectives = unit->GetPlan().GetObjectives();
    const auto found = std::find_if(objectives.begin(), objectives.end(), [this](const CObjective& objective) {
        return objective.GetProvince() == m_Province;
    });
    if (found != objectives.end())
        objectives.erase(found);
    else
        objectives.emplace_back(m_Province, NEW_PRIORITY, 0, true);
    unit->GetPlan().SetObjectives(objectives);
    ReplanLocally(*unit, true);
    CPlayerScreen::GetCurrent().RefreshPlanMarks(*unit);
}

CSetPlanAxisCommand::CSetPlanAxisCommand(CUnit& unit, const std::vector<int>& path, const std::vector<int>& path2)
    : TUnitPlanCommand(unit), m_Path(path), m_Path2(path2)
{
}

void CSetPlanAxisCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    WritePlanIntList(writer, TOKEN_path, m_Path);
    WritePlanIntList(writer, TOKEN_path2, m_Path2);
    CCommand::WriteMembers(writer);
}

bool CSetPlanAxisCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_path:  ReadIntVector(reader, m_Path); return true;
    case TOKEN_path2: ReadIntVector(reader, m_Path2); return true;
    default:          return ReadUnit(reader, token) || CCommand::ReadMember(reader, token);
    }
}

bool CSetPlanAxisCommand::IsValid() const
{
    return FindCommandedUnit() != nullptr && ArePlanProvinces(m_Path) && ArePlanProvinces(m_Path2);
}

void CSetPlanAxisCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    unit->GetPlan().SetPath(m_Path);
    unit->GetPlan().SetPath2(m_Path2);
    ReplanLocally(*unit, false);
    CPlayerScreen::GetCurrent().RefreshPlanMarks(*unit);
}

CSetPlanForcesCommand::CSetPlanForcesCommand(CUnit& unit, const std::vector<int>& min)
    : TUnitPlanCommand(unit), m_Min(min)
{
}

void CSetPlanForcesCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    WritePlanIntList(writer, TOKEN_min, m_Min);
    CCommand::WriteMembers(writer);
}

bool CSetPlanForcesCommand::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_min)
    {
        ReadIntVector(reader, m_Min);
        return true;
    }
    return ReadUnit(reader, token) || CCommand::ReadMember(reader, token);
}

bool CSetPlanForcesCommand::IsValid() const
{
    const auto types = static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount());
    return FindCommandedUnit() != nullptr && m_Min.size() <= types &&
           std::none_of(m_Min.begin(), m_Min.end(), [](int count) { return count < 0; });
}

void CSetPlanForcesCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    unit->GetPlan().SetForces(m_Min);
    unit->RefreshForceNeeds();
}

CSetPlanTransportStateCommand::CSetPlanTransportStateCommand(CUnit& unit, int embark, int debark)
    : TUnitPlanCommand(unit), m_Embark(embark), m_Debark(debark)
{
}

void CSetPlanTransportStateCommand::WriteMembers(CWriter& writer) const
{
    WriteUnit(writer);
    writer.WriteInt(TOKEN_embark, m_Embark);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_debark, m_Debark);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CSetPlanTransportStateCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_embark: reader.ReadInt(m_Embark); return true;
    case TOKEN_debark: reader.ReadInt(m_Debark); return true;
    default:           return ReadUnit(reader, token) || CCommand::ReadMember(reader, token);
    }
}

bool CSetPlanTransportStateCommand::IsValid() const
{
    return FindCommandedUnit() != nullptr && IsPlanProvinceOrNone(m_Embark) && IsPlanProvinceOrNone(m_Debark);
}

void CSetPlanTransportStateCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    unit->GetPlan().SetEmbark(m_Embark);
    unit->GetPlan().SetDebark(m_Debark);
}
