// The create-higher, new-headquarters and command-level commands.

#include "unitcommands/headquarters_commands.h"

#include "ai/ai_strategy.h"
#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/unit_command_members.h"
#include "units/order_of_battle_listener.h"
#include "units/construction_owners.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace
{
// The new headquarters and the units it took change their places in the tree.
void QueueHeadquartersReparent(const CUnit& headquarters)
{
    // Only the direct children are queued, since a unit further down still has the parent it had
    // before. Both Execute methods come here after their last AttachTo, so what is queued
    // describes the finished tree.
    GetOrderOfBattleListener().QueueUnitReparent(headquarters);
    for (const CUnit* child : headquarters.GetChildren())
        GetOrderOfBattleListener().QueueUnitReparent(*child);
}

// A smaller level number stands higher in the tree, so this names the lowest headquarters that may
// be ordered, and CCreateNewHQCommand::IsValid uses it as an upper bound.
constexpr int HQ_MAX_LEVEL = LEVEL_CORPS;

// The manpower check, the price paid and the regiment itself read this one definition, so they
// stay in step when it changes.
const CSubUnitDefinition& HeadquartersType()
{
    return CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
}

// The regiment of a new headquarters: the next identity, the headquarters
// type, at the share of its full strength (1000 / divisor).
std::unique_ptr<CSubUnit> MakeHeadquartersRegiment(const CID& unitId, std::int64_t divisor)
{
    std::unique_ptr<CSubUnit> regiment = CSubUnit::Create(TOKEN_regiment);
    // The regiment takes the number right after the unit's, which is why a command must reserve at
    // least two consecutive identities and pass the first of them here.
    regiment->RegisterId(CID(unitId.GetType(), unitId.GetId() + 1));
    regiment->SetDefinition(HeadquartersType());
    const std::int64_t maximum = HeadquartersType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    // The product is formed in 64 bits because a raw maximum times 1000 can overflow 32. With a
    // raw maximum of 30000, a divisor of 20000 gives 1500 (a twentieth) and 5000 gives 6000 (a
    // fifth). A divisor below 1000 would exceed the maximum and is clamped to it.
    const std::int64_t strength = std::clamp<std::int64_t>(maximum * 1000 / divisor, 0, maximum);
    regiment->SetStrength(CFixedPoint::FromRaw(static_cast<std::int32_t>(strength)));
    // The highest strength is only ever raised here, so that it does not lie below the current
    // one.
    if (regiment->GetHighest().GetRaw() < strength)
        regiment->SetHighest(regiment->GetStrength());
    return regiment;
}

// The new unit takes its regiment; the regiment is named through the
// rename step once the owner holds them.
CUnit& AdoptHeadquarters(CCountry& owner, std::unique_ptr<CUnit> unit, std::unique_ptr<CSubUnit> regiment)
{
    regiment->RecalculateStats(false);
    CUnit& added = owner.AddUnit(std::move(unit));
    // The reference is taken before the pointer is moved away. The regiment object itself stays
    // where it is, so the reference still serves for naming it below.
    CSubUnit& held = *regiment;
    added.AddSubUnit(std::move(regiment));
    added.RecalculateStats(true);
    held.SetName(owner.GenerateSubUnitName(held.GetType(), nullptr, nullptr));
    return added;
}

void NameHeadquarters(CCountry& owner, CUnit& unit, const CProvince* location)
{
    // The formation name is built from the type of the first regiment, so a unit without one keeps
    // the name it has.
    if (unit.GetSubUnits().empty())
        return;
    // Only a theatre headquarters passes its province to the name generator; the other levels pass
    // null.
    const CProvince* where = unit.GetLevel() == LEVEL_THEATRE ? location : nullptr;
    unit.SetName(owner.GenerateFormationName(unit.GetSubUnits().front()->GetType(), unit.GetLevel(), where));
}

void FinishHeadquarters(CCountry& owner, CUnit& unit, CProvince& location)
{
    // With the country's automation on, the leader is chosen before the arrival and the creation
    // are announced. The unit must already be in the owner's hands, in the tree and named.
    if (owner.GetAutomation(AUTOMATION_ASSIGN_LEADERS))
        unit.ChooseBestFreeLeader();
    GetUnitOwners().HandleUnitArrival(unit, location);
    GetUnitOwners().NotifyUnitCreated(unit);
}

void MarkStagedSetup(const CCountry& owner)
{
    // Outside a setup that is still being deployed there is nothing to mark, and the call does
    // nothing.
    if (GetConstructionOwners().IsSetupDeploying(owner))
        GetConstructionOwners().MarkSetupChanged();
}
} // namespace

CCreateHigherCommand::CCreateHigherCommand(CUnit& unit) : CCreateHigherCommand(std::vector<CUnit*>{&unit})
{
    // The list constructor has just set this to true, so it has to be cleared in the body, after
    // the delegation.
    m_SelectUnits = false;
}

// Identities are drawn here at once, and ReserveIdsAtPost replaces them with a new set, so
// GetReservedId can give a different answer before and after posting.
CCreateHigherCommand::CCreateHigherCommand(const std::vector<CUnit*>& units)
    : m_Parent(ReserveIds(RESERVED_IDS)), m_SelectUnits(true)
{
    for (CUnit* unit : units)
        m_Units.emplace_back(unit);
}

void CCreateHigherCommand::WriteMembers(CWriter& writer) const
{
    // Each unit becomes an entry of its own under the same key, and reading appends them one by
    // one. The order matters, because FindSenior settles ties by it.
    for (const CRef<CUnit>& unit : m_Units)
        WriteIdMember(writer, TOKEN_unit, unit.GetId());
    WriteIdMemberInline(writer, TOKEN_parent, m_Parent);
    writer.WriteBool(TOKEN_select_units, m_SelectUnits);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CCreateHigherCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit: AppendUnitMember(reader, m_Units); return true;
    case TOKEN_parent:
    {
        CID id;
        // When no identity can be read, the one already held stays in place.
        if (reader.ReadId(id))
            m_Parent = id;
        return true;
    }
    case TOKEN_select_units: m_SelectUnits = reader.ReadBool(); return true;
    default:                 return CCommand::ReadMember(reader, token);
    }
}

bool CCreateHigherCommand::IsValid() const
{
    std::vector<CUnit*> units;
    if (!ResolveOwnUnits(*this, m_Units, units) || !AreReservedIdsValid(m_Parent, RESERVED_IDS))
        return false;
    // The headquarters stands one level above the senior unit, so a unit at level 0 leaves no
    // level for it.
    if (std::any_of(units.begin(), units.end(), [](const CUnit* unit) { return unit->GetLevel() < 1; }))
        return false;
    const CCountry* owner = units.front()->GetOwner().GetCountry();
    if (owner == nullptr)
        return false;
    // The country must hold the full manpower cost once for each unit listed: at a raw cost of
    // 2000, three units need 6000. This is a threshold and not the price, which MakeHeadquarters
    // works out separately and takes once.
    const std::int64_t cost = HeadquartersType().GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw();
    return std::int64_t{owner->GetManpower().GetRaw()} >= static_cast<std::int64_t>(units.size()) * cost;
}

// The smallest level number wins, and the strict comparison keeps the first listed among equals:
// levels 3, 2, 2 give the second unit. References that no longer resolve are passed over, and null
// comes back when none does.
CUnit* CCreateHigherCommand::FindSenior()
{
    CUnit* senior = nullptr;
    for (CRef<CUnit>& ref : m_Units)
        if (CUnit* unit = ref.Get(); unit != nullptr && (senior == nullptr || unit->GetLevel() < senior->GetLevel()))
            senior = unit;
    return senior;
}

CProvince* CCreateHigherCommand::FindLocation(CUnit& senior)
{
    CProvince* location = senior.GetLocation();
    // An army aboard a fleet has a sea province as its location, so the port of the fleet's base
    // is tried instead. Without a base the sea province remains and is turned down by the next
    // test.
    if (location != nullptr && !IsLandProvince(*location))
        if (const CArmy* army = senior.AsArmy(); army != nullptr && army->GetCarryingNavy() != nullptr)
            if (const CUnitBase* base = army->GetCarryingNavy()->GetBase())
                location = base->GetProvince();
    if (location == nullptr || !IsLandProvince(*location))
    {
        LOG(LOG_CATEGORY_GAME) << "CCreateHigherCommand::Execute() - Failed attempt to spawn higher command on the "
                                  "naval base."
                               << std::endl;
        return nullptr;
    }
    return location;
}

CUnit& CCreateHigherCommand::MakeHeadquarters(CUnit& senior, CProvince& location)
{
    CCountry& owner = *senior.GetOwner().GetCountry();
    // The senior unit must have an owner that resolves and a level above 0; Execute checks both
    // before it calls this. A senior unit at level 3 gets a headquarters at level 2.
    std::unique_ptr<CUnit> unit = std::make_unique<CArmy>(senior.GetLevel() - 1);
    unit->RegisterId(m_Parent);
    unit->SetOwner(senior.GetOwner());
    std::unique_ptr<CSubUnit> regiment = MakeHeadquartersRegiment(m_Parent, 20000);
    // The divisor of 20000 above gives a regiment at a twentieth of full strength, and the
    // manpower price is cut by the same 20: a raw cost of 3000 takes 150. The stock stops at zero
    // and does not go negative.
    const std::int64_t cost = owner.GetBuildCostMP(HeadquartersType(), false).GetRaw() / 20;
    owner.SetManpower(CFixedPoint::FromRaw(
        static_cast<std::int32_t>(std::max<std::int64_t>(0, owner.GetManpower().GetRaw() - cost))));
    CUnit& added = AdoptHeadquarters(owner, std::move(unit), std::move(regiment));
    added.SetGraphicsRefresh();
    (void)location;
    return added;
}

void CCreateHigherCommand::PlaceInTree(CUnit& headquarters, CUnit& senior)
{
    if (CUnit* parent = senior.GetParent())
    {
        // A parent already at the headquarters' level cannot stand above it, so its own parent is
        // used and the two become siblings. With the senior unit at 3 and its parent at 2, the
        // headquarters at 2 goes under the grandparent; with the parent at 1 it slips in between.
        // With nobody suitable above, it stays at the top.
        CUnit* above = parent->GetLevel() == headquarters.GetLevel() ? parent->GetParent() : parent;
        if (above != nullptr && above->GetLevel() < headquarters.GetLevel())
            headquarters.AttachTo(*above);
        // The old parent has to be read before this link is cut, since the place of the
        // headquarters is worked out from it.
        senior.RemoveFromParent(true);
    }
    senior.AttachTo(headquarters);
}

void CCreateHigherCommand::Execute()
{
    CUnit* senior = FindSenior();
    // The units can have changed or gone since the command was checked, so the conditions the
    // helpers rely on are tested again.
    if (senior == nullptr || senior->GetLevel() <= 0 || senior->GetOwner().GetCountry() == nullptr)
    {
        LOG(LOG_CATEGORY_GAME) << "CCreateHigherCommand::Execute() - Failed to create higher command." << std::endl;
        return;
    }
    // The province is settled before anything is created, so a failure here costs no manpower and
    // leaves the tree as it was.
    CProvince* location = FindLocation(*senior);
    if (location == nullptr)
        return;
    CCountry& owner = *senior->GetOwner().GetCountry();
    CUnit& headquarters = MakeHeadquarters(*senior, *location);
    PlaceInTree(headquarters, *senior);
    // The senior unit is already attached. Another unit leaves its old parent only when the
    // headquarters can take it, so one that is refused keeps its place.
    for (CRef<CUnit>& ref : m_Units)
        if (CUnit* unit = ref.Get(); unit != nullptr && unit != senior && headquarters.CanAttachChild(*unit, false))
        {
            unit->RemoveFromParent(true);
            unit->AttachTo(headquarters);
        }
    headquarters.SetLocation(location);
    headquarters.UpdateIntelLevel();
    NameHeadquarters(owner, headquarters, location);
    // When the senior unit stood one level below a theatre, the new unit heads a theatre, which
    // needs a record of its own in the country's AI strategy. The counter supplies the record's
    // identity and is advanced at once, so the next theatre gets another number.
    if (headquarters.GetLevel() == LEVEL_THEATRE)
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        auto theatre = std::make_unique<CTheatre>(owner.GetTag());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, static_cast<std::uint32_t>(state.GetTheatreCounter())));
        state.SetTheatreCounter(state.GetTheatreCounter() + 1);
        theatre->SetUnitId(headquarters.GetId());
        owner.GetAIStrategy().AddTheatre(std::move(theatre));
    }
    FinishHeadquarters(owner, headquarters, senior->GetLocation() != nullptr ? *senior->GetLocation() : *location);
    // Side bars and the selection follow with the shell.
    QueueHeadquartersReparent(headquarters);
    MarkStagedSetup(owner);
}

CCreateNewHQCommand::CCreateNewHQCommand(const CCountryTag& owner, int level, int location)
    : CCreateNewHQCommand(owner, level, location, ReserveIds(RESERVED_IDS))
{
    // This flag is not written with the command, so it holds only on the machine that built it and
    // tells ReserveIdsAtPost that the identity may be replaced.
    m_ReservedHere = true;
}

void CCreateNewHQCommand::ReserveIdsAtPost()
{
    // An identity handed in by the caller must survive posting unchanged, because each machine
    // running the command is expected to use that same one.
    if (m_ReservedHere)
        m_Unit = ReserveIds(RESERVED_IDS);
}

CCreateNewHQCommand::CCreateNewHQCommand(const CCountryTag& owner, int level, int location, const CID& identity)
    : m_Owner(owner), m_Level(level), m_Location(location), m_Unit(identity)
{
}

void CCreateNewHQCommand::WriteMembers(CWriter& writer) const
{
    WriteCountryMember(writer, TOKEN_owner, m_Owner);
    writer.WriteInt(TOKEN_level, m_Level);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_location, m_Location);
    writer.WriteNewline();
    WriteIdMemberInline(writer, TOKEN_unit, m_Unit);
    CCommand::WriteMembers(writer);
}

bool CCreateNewHQCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_owner: ReadCountryMember(reader, m_Owner); return true;
    case TOKEN_level: m_Level = ReadDecimalMember(reader); return true;
    case TOKEN_location:
        if (!reader.ReadInt(m_Location))
            reader.ReportMalformed();
        return true;
    case TOKEN_unit:
    {
        CID id;
        if (reader.ReadId(id))
            m_Unit = id;
        return true;
    }
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCreateNewHQCommand::IsValid() const
{
    const CProvince* location = CUnit::FindProvince(m_Location);
    // A null identity, a sea province or a level below corps is refused along with an owner the
    // sender does not control.
    return m_Owner.GetIndex() != 0 && m_Owner.GetCountry() != nullptr && SenderControls(*this, m_Owner) &&
           m_Level >= LEVEL_THEATRE && m_Level <= HQ_MAX_LEVEL && location != nullptr &&
           IsLandProvince(*location) && AreReservedIdsValid(m_Unit, RESERVED_IDS);
}

void CCreateNewHQCommand::AdoptLostUnits(CCountry& owner, CUnit& headquarters, CProvince& location)
{
    // The province's theatre is given the new headquarters only when it belongs to the same
    // country; a foreign one keeps its own.
    CTheatre* theatre = FindTheatreById(location.GetTheatre());
    if (theatre != nullptr && theatre->GetCountry() == owner.GetTag())
        theatre->SetUnitId(headquarters.GetId());
    for (const std::unique_ptr<CUnit>& unit : owner.GetUnits().GetUnits())
        if (unit->GetLevel() != LEVEL_THEATRE && unit->IsTheatreLost())
        {
            unit->AttachTo(headquarters);
            unit->SetTheatreLost(false);
        }
}

void CCreateNewHQCommand::Execute()
{
    CCountry* owner = m_Owner.GetCountry();
    CProvince* location = CUnit::FindProvince(m_Location);
    // An identity already registered ends the command before anything is made, so running it twice
    // does not yield two headquarters. No manpower is taken by this command.
    if (owner == nullptr || location == nullptr || m_Unit.IsNull() || CIdRegistry::GetInstance().FindById(m_Unit))
        return;
    std::unique_ptr<CUnit> unit = std::make_unique<CArmy>(m_Level);
    unit->RegisterId(m_Unit);
    unit->SetOwner(m_Owner);
    std::unique_ptr<CSubUnit> regiment = MakeHeadquartersRegiment(m_Unit, 5000);
    // The starting experience is a fifth of the country's modifier, like the strength: a raw 10000
    // gives 2000. The cap of 100000 takes hold above a raw 500000.
    const std::int64_t experience =
        std::int64_t{owner->GetCumulativeModifier().GetValue(MODIFIER_UNIT_START_EXPERIENCE).GetRaw()} * 1000 / 5000;
    regiment->SetExperience(CFixedPoint::FromRaw(static_cast<std::int32_t>(std::min<std::int64_t>(experience, 100000))));
    CUnit& headquarters = AdoptHeadquarters(*owner, std::move(unit), std::move(regiment));
    headquarters.SetLocation(location);
    headquarters.SetGraphicsRefresh();
    headquarters.UpdateIntelLevel();
    NameHeadquarters(*owner, headquarters, location);
    FinishHeadquarters(*owner, headquarters, *location);
    if (headquarters.GetLevel() == LEVEL_THEATRE)
        AdoptLostUnits(*owner, headquarters, *location);
    // This follows the adoption, so that the units just taken in are among the children it walks.
    QueueHeadquartersReparent(headquarters);
    MarkStagedSetup(*owner);
}

void CSetCommandLevel::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    writer.WriteInt(TOKEN_level, m_Level);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CSetCommandLevel::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:  ReadRefMember(reader, m_Unit); return true;
    case TOKEN_level: m_Level = ReadDecimalMember(reader); return true;
    default:          return CCommand::ReadMember(reader, token);
    }
}

bool CSetCommandLevel::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr || unit->GetOwner().GetIndex() == 0 || !SenderControls(*this, *unit))
        return false;
    // Air and naval units have a single level each, so for them only that value passes; a land
    // unit may take the range from theatre to division.
    if (unit->IsAir())
        return m_Level == LEVEL_AIR;
    if (unit->IsNaval())
        return m_Level == LEVEL_NAVY;
    return m_Level >= LEVEL_THEATRE && m_Level <= LEVEL_DIVISION;
}

void CSetCommandLevel::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    // The level is set first, so the name is generated from the unit as it now stands. A unit
    // whose owner does not resolve changes level and keeps its name.
    unit->SetLevel(m_Level);
    if (CCountry* owner = unit->GetOwner().GetCountry())
        unit->SetName(owner->GetUnitName(*unit));
}

CSetCommandLevel::CSetCommandLevel(CUnit& unit, int level) : m_Unit(&unit), m_Level(level)
{
}
