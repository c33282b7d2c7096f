// The unit block of saves and order-of-battle files: the keys a unit writes
// and reads, its sub-units and child units, and what finishes a unit after
// its block. Blocks come from saves, peers and mods: province ids, country
// indices, leaders and identities are checked, and nesting is bounded.

#include "units/unit.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "map/map.h"
#include "map/map_province.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "units/battle_modifier_list.h"
#include "units/subunit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/owned_units.h"
#include "units/unit_services.h"

#include <algorithm>

namespace
{
// A date member counts as set from the year 2 on.
bool IsDateSet(const COrvDate& date)
{
    return date.GetYear() >= 2;
}

void WriteDate(CWriter& writer, int key, const COrvDate& date)
{
    writer.WriteStringMember(key, date.ToString());
}

int GetSubUnitKey(const CSubUnit& subUnit)
{
    if (subUnit.IsRegiment())
        return TOKEN_regiment;
    if (subUnit.IsShip())
        return TOKEN_ship;
    if (subUnit.IsWing())
        return TOKEN_wing;
    return TOKEN_none;
}

void WriteFlag(CWriter& writer, int key, bool value)
{
    if (value)
        writer.WriteBool(key, true);
}
// The hours a unit's recent raid or air fight still count: a few at most.
void ReadHours(CReader& reader, int& hours)
{
    constexpr int MOST = 24;
    int value = 0;
    if (!reader.ReadInt(value) || value < 0 || value > MOST)
        reader.ReportMalformed();
    else
        hours = value;
}

// The hour of the rules' last order for the unit; a date that is not set
// is no hour.
void ReadRulesOrderHour(CReader& reader, std::int32_t& hour)
{
    const COrvDate date(reader.ReadString());
    if (!IsDateSet(date))
        reader.ReportMalformed();
    else
        hour = date.GetHours();
}
} // namespace

bool CUnit::ReadOwnBlock(CUnit& unit, CReader& reader, SUnitReading& reading)
{
    unit.m_BeingRead = true;
    unit.m_Reading = &reading;
    ++reading.m_Depth;
    const bool refusedBefore = reading.m_Refused;
    reading.m_Refused = false;
    reader.ReadBlock(unit);
    --reading.m_Depth;
    const bool refused = reading.m_Refused || !unit.IsRegistered();
    reading.m_Refused = refusedBefore;
    return refused;
}

CUnit* CUnit::ReadUnit(int token, CReader& reader, const CCountryTag& owner, SUnitReading& reading)
{
    std::unique_ptr<CUnit> unit = Create(GetLevelFromKeyword(token));
    if (unit == nullptr)
        return nullptr;
    if (reading.m_Depth >= MAX_UNIT_DEPTH)
    {
        LOG(LOG_CATEGORY_ERROR) << "Units nest deeper than " << MAX_UNIT_DEPTH << " levels in " << reader.GetPath()
                                << ":" << reader.GetLine() << std::endl;
        reader.SkipValue();
        reading.m_Refused = true;
        return nullptr;
    }
    unit->SetOwner(owner);
    const bool refused = ReadOwnBlock(*unit, reader, reading);
    reading.m_Refused = reading.m_Refused || (refused && reading.m_FromSave);
    unit->m_Reading = nullptr;
    if (refused || unit->GetLocation() == nullptr || reading.m_Units == nullptr)
        return nullptr;
    CUnit& kept = reading.m_Units->Add(std::move(unit));
    kept.JoinExpeditionaryHost();
    return &kept;
}

std::unique_ptr<CUnit> CUnit::ReadUnplacedUnit(int token, CReader& reader, const CCountryTag& owner,
                                               SUnitReading& reading)
{
    std::unique_ptr<CUnit> unit = Create(GetLevelFromKeyword(token));
    if (unit == nullptr)
        return nullptr;
    unit->SetOwner(owner);
    bool refused = ReadOwnBlock(*unit, reader, reading);
    if (!refused && unit->GetLocation() != nullptr)
    {
        unit->Refuse(reader, "a unit waiting for deployment stands in a province");
        refused = true;
    }
    reading.m_Refused = reading.m_Refused || refused;
    unit->m_Reading = nullptr;
    if (refused)
        return nullptr;
    unit->RecalculateStats(true);
    unit->m_BeingRead = false;
    return unit;
}

void CUnit::Refuse(CReader& reader, const std::string& reason)
{
    LOG(LOG_CATEGORY_ERROR) << "Unit " << GetName() << ": " << reason << " in " << reader.GetPath() << ":"
                            << reader.GetLine() << std::endl;
    if (m_Reading != nullptr && m_Reading->m_FromSave)
    {
        m_Reading->m_Refused = true;
        reader.ReportMalformed();
    }
}

CProvince* CUnit::FindProvince(int id)
{
    CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(id) : nullptr;
}

CProvince* CUnit::ReadProvince(CReader& reader, const char* key)
{
    const int id = reader.ReadInt();
    CProvince* province = FindProvince(id);
    if (province == nullptr)
        Refuse(reader, std::string(key) + " names no province " + std::to_string(id));
    return province;
}

int CUnit::ReadProvinceId(CReader& reader, const char* key)
{
    const int id = reader.ReadInt();
    if (id == 0 || FindProvince(id) != nullptr)
        return id;
    Refuse(reader, std::string(key) + " names no province " + std::to_string(id));
    return 0;
}

void CUnit::WriteMembers(CWriter& writer) const
{
    m_Written = true;
    CReferenceObject::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, GetName());
    if (m_Base != nullptr && !m_Base->IsCarrier() && m_Base->GetProvince() != nullptr)
        writer.WriteInt(TOKEN_base, m_Base->GetProvince()->GetProvinceID());
    if (m_Leader->IsValid())
    {
        writer.WriteMemberName(TOKEN_leader);
        writer.WriteId(m_Leader->GetId());
    }
    if (m_Previous != nullptr)
        writer.WriteInt(TOKEN_previous, m_Previous->GetProvinceID());
    writer.WriteFixedPoint(m_MovementProgress, TOKEN_movement_progress);
    if (m_ArrowState != 0)
        writer.WriteInt(TOKEN_arrow_state, m_ArrowState);
    WriteIntVector(writer, TOKEN_path, m_Path);
    if (m_Location != nullptr)
        writer.WriteInt(TOKEN_location, m_Location->GetProvinceID());
    WriteFlag(writer, TOKEN_retreat, m_Retreating);
    if (m_DigIn > CFixedPoint())
        writer.WriteFixedPoint(m_DigIn, TOKEN_dig_in);
    if (m_AttackDelay > CFixedPoint())
        writer.WriteFixedPoint(m_AttackDelay, TOKEN_attack_delay);
    if (m_CombatHours > 0)
        writer.WriteInt(TOKEN_combat_hours, m_CombatHours);
    writer.WriteBool(TOKEN_is_prioritized, m_Prioritised);
    writer.WriteBool(TOKEN_can_reinforce, m_CanReinforce);
    writer.WriteBool(TOKEN_can_upgrade, m_CanUpgrade);
    writer.WriteFixedPoint(m_Fuel, TOKEN_fuel);
    writer.WriteFixedPoint(m_Supplies, TOKEN_supplies);
    WriteSubUnits(writer);
    WriteChildren(writer);
    if (m_Children.size() > 1 &&
        std::any_of(m_Children.begin(), m_Children.end(), [](const CUnit* child) { return child->IsCarried(); }))
    {
        std::vector<CID> order;
        for (const CUnit* child : m_Children)
            order.push_back(child->GetId());
        WriteIdPairs(writer, TOKEN_unit_order, order);
    }
    WriteTail(writer);
    WriteKindMembers(writer);
}

void CUnit::WriteSubUnits(CWriter& writer) const
{
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const int key = GetSubUnitKey(*subUnit);
        if (key != TOKEN_none)
            writer.WriteObjectMember(key, *subUnit);
    }
}

bool CUnit::WritesChild(const CUnit& child) const
{
    if (child.m_Written)
        return false;
    if (const CArmy* army = child.AsArmy())
    {
        if (army->GetCarryingAir() != nullptr)
            return false;
        return army->GetCarryingNavy() == nullptr;
    }
    return child.AsAir() == nullptr || child.AsAir()->GetCarrierShip() == nullptr;
}

void CUnit::WriteChildren(CWriter& writer) const
{
    for (const CUnit* child : m_Children)
    {
        const CArmy* army = child->AsArmy();
        // An army aboard a fleet of its own subtree is written inside that
        // fleet's block; any other fleet writes its cargo itself.
        if (army != nullptr && army->GetCarryingNavy() != nullptr && army->GetCarryingAir() == nullptr &&
            !army->GetCarryingNavy()->IsWritten() && child->IsDescendant(*army->GetCarryingNavy()))
            writer.WriteObjectMember(TOKEN_navy, *army->GetCarryingNavy());
        else if (WritesChild(*child))
            writer.WriteObjectMember(GetKeywordOfLevel(child->GetLevel()), *child);
    }
}

void CUnit::WriteTail(CWriter& writer) const
{
    if (m_Order->IsAssigned())
        writer.WriteObjectMember(m_Order->GetType(), *m_Order);
    if (IsDateSet(m_StartDate))
        WriteDate(writer, TOKEN_start_date, m_StartDate);
    if (m_Disengage > 0)
    {
        writer.WriteInt(TOKEN_disengage, m_Disengage);
        writer.WriteInt(TOKEN_possible_retreat, m_PossibleRetreat);
    }
    if (IsDateSet(m_EndDate))
        WriteDate(writer, TOKEN_end_date, m_EndDate);
    // The refusal record is shared game state: every machine refuses alike.
    if (m_UnreachableProvince != 0)
    {
        writer.WriteInt(TOKEN_unreachable_province, m_UnreachableProvince);
        WriteDate(writer, TOKEN_unreachable_date, m_UnreachableDate);
    }
    if (m_RulesOrderHour != NO_RULES_ORDER)
        WriteDate(writer, TOKEN_last_command_date, COrvDate::FromHours(m_RulesOrderHour));
    WriteFlag(writer, TOKEN_track, m_Track);
    WriteFlag(writer, TOKEN_was_paradropped, m_Paradropped);
    // Set once by a join order that ended, read by the reserves every hour.
    WriteFlag(writer, TOKEN_merge_mark, m_MergeMark);
    WriteFlag(writer, TOKEN_reinforcement_mark, m_ReinforcementMark);
    // Set when its theatre was removed, read by the country's next new theatre.
    WriteFlag(writer, TOKEN_theatre_lost, m_TheatreLost);
    // The hours since a raid or an air fight, which send a strike home and
    // keep a bomber out of new raids.
    if (m_RaidHours > 0)
        writer.WriteInt(TOKEN_raid_hours, m_RaidHours);
    if (m_AirCombatHours > 0)
        writer.WriteInt(TOKEN_air_combat_hours, m_AirCombatHours);
    if (IsHeadquarters() && m_Plan.IsActive())
        writer.WriteObjectMember(TOKEN_plan, m_Plan);
    if (m_ExpeditionaryOwner.IsValid())
    {
        writer.WriteStringMember(TOKEN_expeditionary_owner, m_ExpeditionaryOwner.ToString());
        WriteDate(writer, TOKEN_expeditionary_date, m_ExpeditionaryEnd);
    }
    if (m_AggressionEnabled)
    {
        writer.WriteBool(TOKEN_aggression_enabled, true);
        writer.WriteFixedPoint(m_AggressionSetting, TOKEN_aggression_setting);
    }
    WriteIntVector(writer, TOKEN_battle_modifiers, UnitRoundFigures(*this));
    std::vector<int> intel;
    for (const SCountryIntel& entry : m_CountryIntel)
        intel.insert(intel.end(), entry.begin(), entry.end());
    WriteIntVector(writer, TOKEN_country_intel, intel);
}

void CUnit::WriteKindMembers(CWriter&) const {}

bool CUnit::ReadKindMember(CReader&, int)
{
    return false;
}

bool CUnit::ReadMember(CReader& reader, int token)
{
    if (ReadKindMember(reader, token))
        return true;
    switch (token)
    {
    case TOKEN_id:                 return ReadIdentity(reader);
    case TOKEN_name:               SetName(reader.ReadString()); return true;
    case TOKEN_track:              reader.ReadBool(m_Track); return true;
    case TOKEN_is_reserve:         reader.ReadBool(m_Reserve); return true;
    case TOKEN_was_paradropped:    reader.ReadBool(m_Paradropped); return true;
    case TOKEN_is_prioritized:     reader.ReadBool(m_Prioritised); return true;
    case TOKEN_can_reinforce:      reader.ReadBool(m_CanReinforce); return true;
    case TOKEN_can_upgrade:        reader.ReadBool(m_CanUpgrade); return true;
    case TOKEN_aggression_enabled: reader.ReadBool(m_AggressionEnabled); return true;
    case TOKEN_merge_mark:         reader.ReadBool(m_MergeMark); return true;
    case TOKEN_reinforcement_mark: reader.ReadBool(m_ReinforcementMark); return true;
    case TOKEN_theatre_lost:       reader.ReadBool(m_TheatreLost); return true;
    case TOKEN_raid_hours:         ReadHours(reader, m_RaidHours); return true;
    case TOKEN_air_combat_hours:   ReadHours(reader, m_AirCombatHours); return true;
    case TOKEN_path:               ReadPath(reader); return true;
    case TOKEN_retreat:            m_Retreating = false; reader.ReadBool(m_Retreating); return true;
    case TOKEN_location:           ReadLocation(reader); return true;
    case TOKEN_previous:           m_Previous = ReadProvince(reader, "previous"); return true;
    case TOKEN_arrow_state:        reader.ReadInt(m_ArrowState); return true;
    case TOKEN_disengage:          reader.ReadInt(m_Disengage); return true;
    case TOKEN_possible_retreat:   m_PossibleRetreat = ReadProvinceId(reader, "possible_retreat"); return true;
    case TOKEN_combat_hours:       reader.ReadInt(m_CombatHours); return true;
    case TOKEN_movement_progress:  reader.ReadFixedPoint(m_MovementProgress); return true;
    case TOKEN_aggression_setting: reader.ReadFixedPoint(m_AggressionSetting); return true;
    case TOKEN_dig_in:             reader.ReadFixedPoint(m_DigIn); return true;
    case TOKEN_attack_delay:       reader.ReadFixedPoint(m_AttackDelay); return true;
    case TOKEN_fuel:               reader.ReadFixedPoint(m_Fuel); return true;
    case TOKEN_supplies:           reader.ReadFixedPoint(m_Supplies); return true;
    case TOKEN_start_date:         m_StartDate.FromString(reader.ReadString()); return true;
    case TOKEN_end_date:           m_EndDate.FromString(reader.ReadString()); return true;
    case TOKEN_unreachable_province:
        m_UnreachableProvince = ReadProvinceId(reader, "unreachable_province");
        return true;
    case TOKEN_unreachable_date:   m_UnreachableDate.FromString(reader.ReadString()); return true;
    case TOKEN_last_command_date:  ReadRulesOrderHour(reader, m_RulesOrderHour); return true;
    case TOKEN_expeditionary_date: m_ExpeditionaryEnd.FromString(reader.ReadString()); return true;
    case TOKEN_expeditionary_owner: m_ExpeditionaryOwner = CCountryTag::FromText(reader.ReadString()); return true;
    case TOKEN_leader:             ReadLeader(reader); return true;
    case TOKEN_country_intel:      ReadCountryIntel(reader); return true;
    case TOKEN_battle_modifiers:
    {
        std::vector<int> figures;
        ReadIntVector(reader, figures);
        TakeUnitRoundFigures(*this, figures);
        return true;
    }
    case TOKEN_plan:               ReadPlan(reader); return true;
    case TOKEN_unit_order:         m_SavedChildOrder.clear(); ReadIdPairs(reader, m_SavedChildOrder); return true;
    case TOKEN_regiment:
    case TOKEN_ship:
    case TOKEN_wing:               ReadSubUnitBlock(reader, token); return true;
    default:
        break;
    }
    if (GetLevelFromKeyword(token) != LEVEL_NONE)
    {
        ReadChildBlock(reader, token);
        return true;
    }
    return ReadOrder(reader, token);
}

bool CUnit::ReadIdentity(CReader& reader)
{
    CReferenceObject::ReadMember(reader, TOKEN_id);
    const CReferenceObject* holder = CIdRegistry::GetInstance().FindById(GetId());
    if (!GetId().IsNull() && holder != nullptr && holder != this)
    {
        Refuse(reader, "identity " + std::to_string(GetId().GetId()) + " is taken");
        if (m_Reading == nullptr || !m_Reading->m_FromSave)
            reader.ReportMalformed();
    }
    return true;
}

void CUnit::ReadPath(CReader& reader)
{
    std::vector<int> path;
    ReadIntVector(reader, path);
    m_Path.clear();
    for (const int id : path)
    {
        if (FindProvince(id) != nullptr)
            m_Path.push_back(id);
        else
            Refuse(reader, "path names no province " + std::to_string(id));
    }
}


void CUnit::ReadPlan(CReader& reader)
{
    CUnitPlan plan;
    reader.ReadBlock(plan);
    if (plan.WasRefused())
        Refuse(reader, "plan names a province outside the map, holds a list longer than the map, a negative count "
                       "or a stance out of range");
    m_Plan = plan;
}

void CUnit::ApplyPlan(const CUnitPlan& plan)
{
    m_Plan.SetActive(plan.IsActive());
    m_Plan.SetStance(plan.GetStance());
    m_Plan.CopyOpsArea(plan.GetOpsArea());
    m_Plan.SetObjectives(plan.GetObjectives());
    m_Plan.SetPath(plan.GetPath());
    m_Plan.SetPath2(plan.GetPath2());
    m_Plan.SetForces(plan.GetForces());
    m_Plan.SetOurPower(plan.GetOurPower());
    m_Plan.SetTheirPower(plan.GetTheirPower());
}

void CUnit::ReadLocation(CReader& reader)
{
    const int id = reader.ReadInt();
    CProvince* province = FindProvince(id);
    const bool fromSave = m_Reading != nullptr && m_Reading->m_FromSave;
    if (fromSave)
    {
        // A saved unit standing nowhere would fail later: the save is refused.
        if (province == nullptr)
            Refuse(reader, "location names no province " + std::to_string(id));
        else
            SetLocation(province);
        return;
    }
    if (province == nullptr)
    {
        LOG(LOG_CATEGORY_GAME) << GetName() << " invalid location. Spawning at province ID=1." << std::endl;
        province = FindProvince(1);
        if (province == nullptr)
            return;
    }
    CCountry* owner = GetOwner().GetCountry();
    if (owner != nullptr && GetUnitServices().IsAtWarWith(*owner, province->GetController()))
        LOG(LOG_CATEGORY_GAME) << GetName() << " has been placed in " << province->GetProvinceID()
                               << " at start, but that is enemy territory." << std::endl;
    SetLocation(province);
}

void CUnit::ReadLeader(CReader& reader)
{
    CID id;
    if (reader.IsValueBlock())
        reader.ReadId(id);
    else
        id = CID(CLeader::ID_TYPE, reader.ReadUnsigned());
    CLeader* leader = dynamic_cast<CLeader*>(CIdRegistry::GetInstance().FindById(id));
    if (leader == nullptr)
    {
        // Another object registered under the identity is no commander.
        LOG(LOG_CATEGORY_ERROR) << "Unit " << GetName() << ": leader " << id.GetId() << " of type " << id.GetType()
                                << " is no leader in " << reader.GetPath() << ":" << reader.GetLine() << std::endl;
        if (CIdRegistry::GetInstance().FindById(id) != nullptr)
            Refuse(reader, "leader names no leader");
        return;
    }
    SetLeader(*leader, false, false);
}

void CUnit::ReadCountryIntel(CReader& reader)
{
    std::vector<int> values;
    ReadIntVector(reader, values);
    m_CountryIntel.clear();
    const CCountryLookup* countries = CCountryTag::GetCountryLookup();
    for (std::size_t at = 0; at + 3 <= values.size(); at += 3)
    {
        const int index = values[at];
        if (index < 0 || countries == nullptr || countries->GetCountryByIndex(index) == nullptr)
        {
            Refuse(reader, "country_intel names no country " + std::to_string(index));
            continue;
        }
        m_CountryIntel.push_back(SCountryIntel{index, values[at + 1], values[at + 2]});
    }
}

bool CUnit::ReadOrder(CReader& reader, int token)
{
    std::unique_ptr<COrder> order = COrder::Create(token, this, nullptr);
    if (order == nullptr)
        return false;
    if (!reader.ReadBlock(*order))
        return true;
    if (order->WasRefused())
    {
        Refuse(reader, "its order names a province outside the map, or a stance or time out of range");
        return true;
    }
    HoldOrder(std::move(order));
    return true;
}

void CUnit::ReadSubUnitBlock(CReader& reader, int token)
{
    std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(token);
    subUnit->SetUnit(this);
    subUnit->SetOwner(GetOwner());
    const bool reserve = m_Reserve && subUnit->IsRegiment();
    if (reserve)
        subUnit->SetReserve(true);
    reader.ReadBlock(*subUnit);
    // A sub-unit without a type of the database was logged; it is dropped.
    if (!subUnit->HasDefinition())
        return;
    // Its block had errors, such as an identity in use.
    if (!subUnit->IsRegistered())
    {
        Refuse(reader, "a sub-unit's block is refused");
        return;
    }
    if (reserve)
        subUnit->SetReserve(true);
    CSubUnit& added = *subUnit;
    AddSubUnit(std::move(subUnit));
    if (added.GetName().empty() && added.IsRegiment())
        added.SetName(std::to_string(GetSubUnitCount()) + ". " + GetName());
    // Ships and wings are named from the country's name pools, which the
    // countries do not keep yet.
}

void CUnit::ReadChildBlock(CReader& reader, int token)
{
    SUnitReading scratch;
    SUnitReading& reading = m_Reading != nullptr ? *m_Reading : scratch;
    CUnit* child = ReadUnit(token, reader, GetOwner(), reading);
    if (child == nullptr)
        return;
    if (child->IsLand() && !IsLand())
        return;
    if (GetLevel() >= child->GetLevel())
    {
        LOG(LOG_CATEGORY_ERROR) << "Unit " << child->GetName() << " is not below its parent " << GetName() << " in "
                                << reader.GetPath() << ":" << reader.GetLine() << std::endl;
        return;
    }
    child->AttachTo(*this);
}

void CUnit::RestoreChildOrder()
{
    if (m_SavedChildOrder.empty())
        return;
    const auto rankOf = [this](const CUnit* child) {
        const auto found = std::find(m_SavedChildOrder.begin(), m_SavedChildOrder.end(), child->GetId());
        return found - m_SavedChildOrder.begin();
    };
    std::stable_sort(m_Children.begin(), m_Children.end(),
                     [&rankOf](const CUnit* a, const CUnit* b) { return rankOf(a) < rankOf(b); });
    m_SavedChildOrder.clear();
}

void CUnit::PostRead()
{
    const CID read = GetId();
    if (!read.IsNull())
    {
        // An identity that another unit or sub-unit holds was refused when
        // it was read: the holder keeps it, and this unit stays unregistered
        // and is dropped, however its nested blocks left the reader.
        const CReferenceObject* holder = CIdRegistry::GetInstance().FindById(read);
        if (holder != nullptr && holder != this)
            return;
        RaiseCounter(read);
        RegisterId(read);
    }
    else
        // At the counter's end the null identity is filed under a fresh run-time one.
        RegisterId(TakeNewId());
    if (m_Location == nullptr)
        return;
    RecalculateStats(true);
    m_BeingRead = false;
    SetLocation(m_Location);
    ValidateBase();
}
