// The country's unit lists, its own units and those lent to it, and the
// tests that decide whether units may merge and a sub-unit may move.

#include "country/country.h"

#include "institutions/leader.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>

namespace
{
bool IsOnLoan(const CUnit& unit)
{
    return unit.GetExpeditionaryOwner().IsValid();
}

bool IsMovingOrEmbarked(const CUnit& unit)
{
    return !unit.GetPath().empty() || unit.IsCarried();
}

// Every sub-unit can fly from a carrier, and there is at least one.
bool IsCarrierAirGroup(const CUnit& unit)
{
    const auto& subUnits = unit.GetSubUnits();
    return !subUnits.empty() && std::all_of(subUnits.begin(), subUnits.end(), [](const auto& subUnit) {
        return subUnit->GetType().IsCag();
    });
}

// The conditions every unit of a merge shares with the first, the kind aside.
bool MatchesFirst(const CUnit& unit, const CUnit& first)
{
    if (unit.IsInCombat() || IsMovingOrEmbarked(unit) || IsOnLoan(unit))
        return false;
    if (unit.GetLocation() != first.GetLocation() || IsCarrierAirGroup(unit) != IsCarrierAirGroup(first))
        return false;
    if (first.IsAir() && first.GetBase() != nullptr && unit.GetBase() != first.GetBase())
        return false;
    return true;
}

bool HasLeaderInChain(const CUnit& unit)
{
    for (const CUnit* level = &unit; level != nullptr; level = level->GetParent())
        if (level->GetLeader().IsValid())
            return true;
    return false;
}

std::int64_t CountSubUnits(const std::vector<const CUnit*>& units)
{
    std::int64_t count = 0;
    for (const CUnit* unit : units)
        count += unit->GetSubUnitCount();
    return count;
}
} // namespace

CUnit& CCountry::AddUnit(std::unique_ptr<CUnit> unit)
{
    // Leaving the selection and taking the in-game shell join here with the shell.
    CUnit& added = m_Units->Add(std::move(unit));
    added.SetOwner(m_Tag);
    // A unit released and added again under the same owner is listed anew.
    if (added.GetExpeditionaryOwner().IsValid())
        AddExpeditionaryUnit(added);
    return added;
}

bool CCountry::RemoveUnit(const CUnit& unit)
{
    RemoveExpeditionaryUnit(unit);
    return m_Units->Delete(unit);
}

std::unique_ptr<CUnit> CCountry::ReleaseUnit(const CUnit& unit)
{
    RemoveExpeditionaryUnit(unit);
    return m_Units->Release(unit);
}

// Kept in identity order: a loaded game lists the units it reads in the
// order of its save, so only an order of the units' own makes the list of
// the running game and of the loaded one alike.
CUnit* CCountry::AddExpeditionaryUnit(CUnit& unit)
{
    if (std::find(m_ExpeditionaryUnits.begin(), m_ExpeditionaryUnits.end(), &unit) != m_ExpeditionaryUnits.end())
        return &unit;
    const auto before = [](const CUnit* a, const CUnit* b) {
        return std::pair{a->GetId().GetType(), a->GetId().GetId()} < std::pair{b->GetId().GetType(), b->GetId().GetId()};
    };
    m_ExpeditionaryUnits.insert(std::upper_bound(m_ExpeditionaryUnits.begin(), m_ExpeditionaryUnits.end(), &unit, before),
                                &unit);
    return &unit;
}

void CCountry::RemoveExpeditionaryUnit(const CUnit& unit)
{
    std::erase(m_ExpeditionaryUnits, &unit);
}

bool CCountry::CanMergeUnits(const std::vector<const CUnit*>& units) const
{
    if (units.size() < 2)
        return false;
    const CUnit& first = *units.front();
    for (const CUnit* unit : units)
        if (!MatchesFirst(*unit, first) || unit->GetLevel() != first.GetLevel() || unit->GetLevel() < LEVEL_DIVISION)
            return false;
    return !first.IsLand() || CountSubUnits(units) <= GetMaxSubUnitsInUnit();
}

bool CCountry::CanReorganiseUnits(const std::vector<const CUnit*>& units) const
{
    if (units.size() != 2 || units[0] == units[1])
        return false;
    const CUnit& first = *units[0];
    const CUnit& second = *units[1];
    return first.GetOwner() == m_Tag && second.GetOwner() == m_Tag &&
           first.GetSelectableType() == second.GetSelectableType() && MatchesFirst(first, first) &&
           MatchesFirst(second, first);
}

bool CCountry::CanMergeAsPair(const std::vector<const CUnit*>& units)
{
    if (units.empty())
        return true;
    const CUnit& first = *units.front();
    for (const CUnit* unit : units)
        if (!MatchesFirst(*unit, first) || unit->GetLevel() < LEVEL_DIVISION || HasLeaderInChain(*unit))
            return false;
    return CountSubUnits(units) != 2;
}

namespace
{
bool FitsKind(const CUnit& unit, const CSubUnitDefinition& type)
{
    if (type.IsLand())
        return unit.IsLand();
    if (type.IsAir())
        return unit.IsAir();
    return type.IsNaval() && unit.IsNaval();
}

// Room on the carrier the air unit is based on, for one more sub-unit.
bool HasRoomOnCarrier(const CUnit& unit, const std::vector<std::unique_ptr<CUnit>>& units)
{
    const CAir* air = unit.AsAir();
    const CShip* carrier = air != nullptr ? air->GetCarrierShip() : nullptr;
    if (carrier == nullptr)
        return true;
    std::int64_t carried = 0;
    for (const std::unique_ptr<CUnit>& other : units)
        if (other.get() != &unit && other->AsAir() != nullptr && other->AsAir()->GetCarrierShip() == carrier)
            carried += other->GetSubUnitCount();
    const std::int64_t capacity = carrier->GetType().GetStatistic(STAT_CARRIER_SIZE).GetRaw() / 1000;
    return carried + unit.GetSubUnitCount() < capacity;
}
} // namespace

bool CCountry::CanAttachSubUnit(const CUnit& unit, const CSubUnit& subUnit, bool sameProvince) const
{
    const CSubUnitDefinition& type = subUnit.GetType();
    if (unit.IsInCombat() || !type.IsBuildable() || !FitsKind(unit, type))
        return false;
    if (IsCarrierAirGroup(unit) && !type.IsCag())
        return false;
    if (type.IsCag() && !HasRoomOnCarrier(unit, m_Units->GetUnits()))
        return false;
    const CUnit* current = subUnit.GetUnit();
    if (current != nullptr)
    {
        if (current->IsHeadquarters() && !current->GetSubUnits().empty() && current->GetSubUnits().front().get() == &subUnit)
            return false;
        if (unit.GetSubUnitCount() > 0 && IsCarrierAirGroup(unit) != IsCarrierAirGroup(*current))
            return false;
        if (IsOnLoan(*current) || current->IsInCombat())
            return false;
        if (sameProvince && current->GetLocation() != unit.GetLocation())
            return false;
    }
    if (IsOnLoan(unit))
        return false;
    return !unit.IsLand() || unit.GetSubUnitCount() < GetMaxSubUnitsInUnit();
}

void CCountry::SortUnits()
{
    std::vector<CID> order = m_Units->GetOrder();
    std::stable_sort(order.begin(), order.end(), [](const CID& a, const CID& b) {
        const auto key = [](const CID& id) {
            return std::pair{static_cast<std::uint32_t>(id.GetId()), static_cast<std::uint32_t>(id.GetType())};
        };
        return key(a) < key(b);
    });
    m_Units->Reorder(order);
    UpdateModifiers();
}
