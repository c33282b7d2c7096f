// The brigade upgrade and pride commands.

#include "unitcommands/upgrade_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/technology_status.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "unitcommands/unit_command_members.h"
#include "units/order_of_battle_listener.h"
#include "units/brigade_construction_definition.h"
#include "units/military_construction.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Carries out two orders on a single sub-unit: rebuilding it as another type, and marking it as
// the pride. Each command holds a reference that it looks up anew in IsValid and again in Execute,
// so the sub-unit may have gone in between. For an upgrade, MakeConstruction first reads the old
// sub-unit and settles the manpower; Execute then queues and registers the construction, links it
// to the unit and takes the sub-unit out. That order matters, because the construction is built
// from the sub-unit's strength, name and unit.
bool SenderControlsUpgraded(const CCommand& command, const CSubUnit& subUnit)
{
    const CUnit* unit = subUnit.GetUnit();
    return unit != nullptr && unit->GetOwner().GetIndex() != 0 && SenderControls(command, *unit);
}

bool HasBaseOfSize(const CProvinceBuilding* building)
{
    // A missing building counts as no base, while any size above zero is enough, even a fraction
    // of a level.
    return building != nullptr && building->GetSize().GetRaw() > 0;
}

int SubUnitTokenOf(const CSubUnitDefinition& type)
{
    // Whatever is neither land nor naval is taken as a wing.
    return type.IsLand() ? TOKEN_regiment : type.IsNaval() ? TOKEN_ship : TOKEN_wing;
}

bool SameKind(const CSubUnitDefinition& a, const CSubUnitDefinition& b)
{
    return a.IsLand() == b.IsLand() && a.IsNaval() == b.IsNaval() && a.IsAir() == b.IsAir();
}

std::int32_t ClampRaw(std::int64_t raw)
{
    // A sum beyond 32 bits stops at the limit instead of wrapping to the other sign.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX));
}

void AddManpower(CCountry& owner, std::int64_t delta)
{
    // Manpower stops at zero: a raw 500 with a delta of -800 becomes 0, not -300. Because of this
    // floor, the order of two changes can alter the result.
    owner.SetManpower(CFixedPoint::FromRaw(ClampRaw(std::max<std::int64_t>(0, owner.GetManpower().GetRaw() + delta))));
}
} // namespace

CUpgradeRegimentCommand::CUpgradeRegimentCommand(CSubUnit& subUnit, int target)
    : m_SubUnit(&subUnit), m_Target(target), m_Id(ReserveIds(RESERVED_IDS))
{
}

void CUpgradeRegimentCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_sub_unit, m_SubUnit.GetId());
    writer.WriteInt(TOKEN_target, m_Target);
    writer.WriteNewline();
    WriteIdMember(writer, TOKEN_id, m_Id);
    CCommand::WriteMembers(writer);
}

bool CUpgradeRegimentCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_sub_unit: ReadRefMember(reader, m_SubUnit); return true;
    case TOKEN_target:   m_Target = ReadDecimalMember(reader); return true;
    case TOKEN_id:
    {
        CID id;
        // The identity is read into a local first, so a failed read leaves the reserved one as it
        // was.
        if (reader.ReadId(id))
            m_Id = id;
        return true;
    }
    default: return CCommand::ReadMember(reader, token);
    }
}

const CSubUnitDefinition* CUpgradeRegimentCommand::FindTarget(const CSubUnit& subUnit) const
{
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    // The position may come from a peer, so it is checked before it is used as an index. The
    // default of -1 fails here too, which makes a command without a target invalid.
    if (m_Target < 0 || m_Target >= types.GetTypeCount())
        return nullptr;
    const CSubUnitDefinition& target = types.GetByIndex(m_Target);
    return SameKind(target, subUnit.GetType()) ? &target : nullptr;
}

// The sub-unit must be in a unit, as the pointer is used unchecked; IsValid makes sure of that
// before it calls. Areas are compared by address, so the location and the acting capital must lie
// in the very same area object.
bool CUpgradeRegimentCommand::StandsWhereItMayUpgrade(const CSubUnit& subUnit, const CCountry& owner)
{
    const CUnit& unit = *subUnit.GetUnit();
    const CProvince* location = unit.GetLocation();
    const CProvince* capital = owner.GetActingCapitalLocation();
    if (location == nullptr || capital == nullptr || &location->GetOwnerArea() != &capital->GetOwnerArea())
        return false;
    if (unit.IsNaval())
        return HasBaseOfSize(location->GetNavalBaseBuilding());
    if (unit.IsAir())
        return HasBaseOfSize(location->GetAirBaseBuilding());
    return true;
}

bool CUpgradeRegimentCommand::IsValid() const
{
    const CSubUnit* subUnit = m_SubUnit.Get();
    // The order of these tests matters: the control check also proves that the sub-unit has a
    // unit, which is dereferenced just below.
    if (subUnit == nullptr || !SenderControlsUpgraded(*this, *subUnit) || !AreReservedIdsValid(m_Id, RESERVED_IDS))
        return false;
    const CUnit& unit = *subUnit->GetUnit();
    const CCountry* owner = subUnit->GetOwnerCountry();
    const CSubUnitDefinition* target = FindTarget(*subUnit);
    if (owner == nullptr || target == nullptr || unit.IsInCombat() || unit.GetExpeditionaryOwner().IsValid() ||
        unit.IsRetreating())
        return false;
    // The old sub-unit still exists at this point, so the owner needs room for at least one more
    // of the target type.
    return StandsWhereItMayUpgrade(*subUnit, *owner) && owner->CountMaxUnitsStillBuildable(*target) >= 1;
}

int CUpgradeRegimentCommand::GetControllingCountry() const
{
    const CSubUnit* subUnit = m_SubUnit.Get();
    const CUnit* unit = subUnit != nullptr ? subUnit->GetUnit() : nullptr;
    return unit != nullptr ? unit->GetOwner().GetIndex() : 0;
}

// Builds the record of the new sub-unit, but also changes the game: it empties the old sub-unit's
// name and moves the owner's manpower. Call it once per upgrade, while the sub-unit is still in
// its unit.
std::unique_ptr<CMilitaryConstruction> CUpgradeRegimentCommand::MakeConstruction(
    CSubUnit& subUnit, CCountry& owner, const CSubUnitDefinition& target) const
{
    std::int64_t experience = std::max<std::int64_t>(0, subUnit.GetExperience().GetRaw());
    if (subUnit.IsPride())
        experience += CDefines::GetInstance().Get(EMilitaryDefine::PRIDE_BONUS_EXP).GetRaw();
    auto construction = std::make_unique<CMilitaryConstruction>();
    // The first reserved identity is kept for the construction itself, so the unit block takes the
    // next: with 100 reserved, the block gets 101.
    construction->SetUnitId(CID(m_Id.GetType(), m_Id.GetId() + 1));
    construction->SetCountry(owner.GetTag());
    construction->SetSize(1);
    construction->SetTarget(subUnit.GetUnit()->GetId());
    construction->SetReserve(subUnit.IsReserve());

    const std::int64_t maximum = subUnit.GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    // The strength left in thousandths of the maximum: a raw 15000 of 30000 gives 500, and
    // anything above full strength counts as 1000. A maximum of zero gives -1 instead of a
    // division by zero. The product is taken in 64 bits because strength times 1000 can exceed 32.
    const std::int64_t ratio =
        maximum == 0 ? -1 : std::min<std::int64_t>(1000, std::int64_t{subUnit.GetStrength().GetRaw()} * 1000 / maximum);

    // The model: the owner's level of each technology that improves the target type.
    std::unique_ptr<CSubUnit> probe = CSubUnit::Create(SubUnitTokenOf(target));
    // The definition must be set first, since the upgrades read below are those of the target
    // type. An upgrade without a technology still adds a 0, because ApplyTo pairs levels with
    // upgrades by position and a gap would shift the rest.
    probe->SetDefinition(target);
    std::vector<int> model;
    for (const SSubUnitUpgrade& upgrade : probe->GetUpgrades())
        model.push_back(upgrade.m_Technology != nullptr ? owner.GetTechnologyStatus().GetLevel(*upgrade.m_Technology)
                                                        : 0);
    CBrigadeConstructionDefinition brigade(owner.GetTag(), CID(), target);
    brigade.SetModel(model);
    // The brigade's name moves to the record and stays in use.
    const std::string name = subUnit.GetName();
    subUnit.SetName(std::string());
    brigade.SetName(name);
    brigade.SetExperience(CFixedPoint::FromRaw(ClampRaw(experience)));
    // The lookup by key makes the record refer to the database's entry rather than to the type
    // object the sub-unit hands out.
    if (const CSubUnitDefinition* from = CSubUnitDataBase::GetInstance().FindByName(subUnit.GetType().GetKey()))
        brigade.SetUpgradingFrom(*from);
    brigade.SetUpgradingFromStrength(CFixedPoint::FromRaw(ClampRaw(ratio)));
    construction->AddBrigade(brigade);

    // The cost of the new sub-unit as the owner would build it now.
    CSubUnitDefinition working;
    int levels = 0;
    // Applying the record to the probe leaves in the working type the figures with the technology
    // levels in them, and these set the price below.
    brigade.ApplyTo(*probe, levels, working);
    const bool reserve = subUnit.IsReserve();
    // The old sub-unit's cost is given back in proportion to its strength: a raw cost of 3000 at
    // ratio 500 returns 1500. The refund must come before the charge because of the floor at zero.
    // With 200 in stock and a new cost of 1000, this order leaves 700; the other would stop at 0
    // and end with 1500.
    AddManpower(owner, std::int64_t{owner.GetBuildCostMP(subUnit.GetType(), reserve).GetRaw()} * ratio / 1000);
    const CFixedPoint cost = owner.GetBuildCostMP(working, reserve);
    construction->SetManpower(cost);
    AddManpower(owner, -std::int64_t{cost.GetRaw()});
    owner.RecalculateFreeManpower();
    return construction;
}

void CUpgradeRegimentCommand::Execute()
{
    CSubUnit* subUnit = m_SubUnit.Get();
    if (subUnit == nullptr || subUnit->GetUnit() == nullptr)
        return;
    CCountry* owner = subUnit->GetOwnerCountry();
    const CSubUnitDefinition* target = FindTarget(*subUnit);
    // The construction's identity must still be free: two objects never share one.
    if (owner == nullptr || target == nullptr || m_Id.IsNull() || CIdRegistry::GetInstance().FindById(m_Id) != nullptr)
        return;
    CUnit& unit = *subUnit->GetUnit();
    std::unique_ptr<CMilitaryConstruction> made = MakeConstruction(*subUnit, *owner, *target);
    // The owner takes over the construction and the local pointer is empty from here on; use the
    // returned reference.
    CMilitaryConstruction& construction = static_cast<CMilitaryConstruction&>(owner->AddConstruction(std::move(made)));
    // The identity is registered before the unit is given it further down, so that the link leads
    // to this construction.
    construction.RegisterId(m_Id);
    construction.SetCountry(owner->GetTag());
    construction.SetLocation(owner->GetActingCapitalLocation());
    construction.Refresh();
    construction.RecalculateCost();
    owner->RecountProductionNeed();
    unit.AddUpgradeConstruction(construction.GetId());
    std::unique_ptr<CSubUnit> removed = unit.RemoveSubUnit(*subUnit);
    // The removed sub-unit belongs to this function until it is handed to the game state, whatever
    // its kind; otherwise it would be destroyed on return.
    if (removed != nullptr)
        CCurrentGameState::Get().AddSunkShip(std::move(removed));
    GetOrderOfBattleListener().QueueUnitRefresh(unit);
}

CMakePrideCommand::CMakePrideCommand(CSubUnit& subUnit) : m_SubUnit(&subUnit)
{
}

void CMakePrideCommand::WriteMembers(CWriter& writer) const
{
    WriteIdMember(writer, TOKEN_sub_unit, m_SubUnit.GetId());
    CCommand::WriteMembers(writer);
}

bool CMakePrideCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_sub_unit)
        return CCommand::ReadMember(reader, token);
    ReadRefMember(reader, m_SubUnit);
    return true;
}

bool CMakePrideCommand::IsValid() const
{
    const CSubUnit* subUnit = m_SubUnit.Get();
    // The pride made the pride again would only raise the dissent.
    return subUnit != nullptr && SenderControlsUpgraded(*this, *subUnit) && subUnit->GetType().CanBePride() &&
           !subUnit->IsPride();
}

void CMakePrideCommand::Execute()
{
    CSubUnit* ship = m_SubUnit.Get();
    if (ship == nullptr)
        return;
    CCountry* country = ship->GetOwnerCountry();
    if (country == nullptr)
        return;
    if (CSubUnit* present = country->FindPrideOfTheFleet())
    {
        // The dissent is worked out while the old pride still carries its mark. A country without
        // a pride skips this block and pays nothing.
        country->AddDissent(CCountry::CalcPrideRedesignationDissent(present, ship).GetRaw());
        present->SetPride(false);
    }
    // Set last, so that the old mark is gone before the new one is given.
    ship->SetPride(true);
}
