// Armies, fleets and air units: their own keys, armies aboard fleets and air
// units, air units on carriers, and the home bases read from their blocks.

#include "units/unit_kinds.h"

#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "units/subunit.h"
#include "map/unit_base_province.h"
#include "units/owned_units.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Both ends of the range count, so theatre and division keywords pass. The test relies on the
// levels between them being numbered without a gap that belongs to another kind.
bool IsArmyKeyword(int token)
{
    const int level = CUnit::GetLevelFromKeyword(token);
    return level >= LEVEL_THEATRE && level <= LEVEL_DIVISION;
}
} // namespace

// Carriers list their armies by plain pointer, so the army strikes itself off here; otherwise the
// list would keep a dangling entry. The carrier's destructor clears the link from the other side,
// which lets either be destroyed first.
CArmy::~CArmy()
{
    if (m_CarryingNavy != nullptr)
        m_CarryingNavy->ForgetCarried(*this);
    if (m_CarryingAir != nullptr)
        m_CarryingAir->ForgetCarried(*this);
}

void CArmy::ResolvePendingParent()
{
    if (m_PendingParent.IsNull())
        return;
    if (CUnit* parent = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(m_PendingParent)))
        AttachTo(*parent);
    // The id is dropped whether or not a unit was found, so a second call does nothing and a
    // failed lookup is not repeated.
    m_PendingParent = CID();
}

bool CArmy::ReadKindMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_target:           m_TargetProvince = ReadProvinceId(reader, "target"); return true;
    case TOKEN_staging_province: m_StagingProvince = ReadProvinceId(reader, "staging_province"); return true;
    case TOKEN_parent:           reader.ReadId(m_PendingParent); return true;
    default:                     return false;
    }
}

void CArmy::WriteKindMembers(CWriter& writer) const
{
    if (m_TargetProvince > 0)
        writer.WriteInt(TOKEN_target, m_TargetProvince);
    if (m_StagingProvince > 0)
        writer.WriteInt(TOKEN_staging_province, m_StagingProvince);
    // A carried army is written inside its carrier's block, which does not tell its parent, so the
    // parent's id goes along. ResolvePendingParent turns it back into a link after reading.
    if (GetParent() != nullptr && IsCarried())
    {
        writer.WriteMemberName(TOKEN_parent);
        writer.WriteId(GetParent()->GetId());
    }
}

CCarrierUnit::~CCarrierUnit()
{
    for (CArmy* army : m_Carried)
    {
        // Only links that still point here are cleared: an army since taken aboard another carrier
        // keeps its new one.
        if (army->GetCarryingNavy() == this)
            army->SetCarryingNavy(nullptr);
        if (army->GetCarryingAir() == this)
            army->SetCarryingAir(nullptr);
    }
}

void CCarrierUnit::AddCarried(CArmy& army)
{
    CSearchInputs::TouchUnitPlace(*this);
    // Adding an army twice leaves one entry, which keeps it from being written twice or having its
    // weight counted twice.
    if (std::find(m_Carried.begin(), m_Carried.end(), &army) == m_Carried.end())
        m_Carried.push_back(&army);
}

// Only the list entry goes; the army's own link back is the caller's to clear. The erase shifts
// the list, so no caller may be iterating over it directly.
void CCarrierUnit::ForgetCarried(const CArmy& army)
{
    CSearchInputs::TouchUnitPlace(*this);
    m_Carried.erase(std::remove(m_Carried.begin(), m_Carried.end(), &army), m_Carried.end());
}

// The answer tells whether the token was an army's, not whether an army came of it: a failed read
// still gives true, and the caller must not try the token again.
bool CCarrierUnit::ReadCarriedArmy(CReader& reader, int token)
{
    if (!IsArmyKeyword(token))
        return false;
    SUnitReading scratch;
    CUnit* unit = ReadUnit(token, reader, GetOwner(), GetReading() != nullptr ? *GetReading() : scratch);
    if (unit != nullptr)
        Load(*unit->AsArmy());
    return true;
}

void CCarrierUnit::WriteCarriedUnits(CWriter& writer) const
{
    for (const CArmy* army : m_Carried)
        writer.WriteObjectMember(GetKeywordOfLevel(army->GetLevel()), *army);
}

CNavy::~CNavy()
{
    // Air groups aboard are children of the fleet and point at its ships. Passing null clears that
    // pointer without touching their base.
    for (CUnit* child : GetChildren())
        if (CAir* air = child->AsAir(); air != nullptr && air->GetCarrierShip() != nullptr)
            air->SetCarrierShip(nullptr);
}

// The army must not be aboard yet, or its weight would count twice. With a capability of 100 and
// 60 aboard, an army of 30 fits with 10 pending (exactly 100) but not with 11.
bool CNavy::CanLoadArmy(const CArmy& army, int pendingWeight) const
{
    if (army.GetOwner() != GetOwner() || IsInCombat() || !GetPath().empty() || IsRetreating())
        return false;
    std::int64_t weight = std::int64_t{army.GetTransportWeight()} + pendingWeight;
    for (const CArmy* aboard : GetCarriedUnits())
        weight += aboard->GetTransportWeight();
    return weight <= GetTransportCapability();
}

void CNavy::LoadArmy(CArmy& army)
{
    army.SetCarryingNavy(this);
    army.SetDigIn(CFixedPoint());
    army.SetStagingProvince(0);
    AddCarried(army);
}

void CNavy::UnloadArmy(CArmy& army, bool resupply, CProvince*)
{
    army.SetCarryingNavy(nullptr);
    army.SetDigIn(CFixedPoint());
    army.SetStagingProvince(0);
    army.SetTargetProvince(0);
    if (resupply && army.GetLocation() != nullptr)
        army.StockProvinceSupplies(*army.GetLocation(), false, true);
    // The link and the list entry are both gone before the arrival is handled, so that step meets
    // an army no longer aboard.
    ForgetCarried(army);
    if (army.GetLocation() != nullptr)
        GetUnitOwners().HandleUnitArrival(army, *army.GetLocation());
}

void CNavy::UnloadAll()
{
    // The loop runs over a copy because UnloadArmy erases each army from the fleet's own list.
    for (CArmy* army : std::vector<CArmy*>(GetCarriedUnits()))
    {
        if (GetLocation() != nullptr)
            GetUnitOwners().NotifyArmyDisembarking(*army, *GetLocation());
        UnloadArmy(*army, true, GetLocation());
    }
}

bool CNavy::ReadKindMember(CReader& reader, int token)
{
    if (ReadCarriedArmy(reader, token))
        return true;
    switch (token)
    {
    case TOKEN_at_sea: reader.ReadInt(m_AtSea); return true;
    case TOKEN_base:
    {
        CProvince* province = ReadProvince(reader, "base");
        if (province == nullptr)
            return true;
        const CProvinceBuilding* naval = province->GetNavalBaseBuilding();
        // A building of size zero does not count as a base. The fleet's base then stays as it was,
        // and the token is still taken as read.
        if (naval != nullptr && naval->GetSize() > CFixedPoint())
            SetBase(&province->GetNavalBase());
        else
            LOG(LOG_CATEGORY_GAME) << "Unit " << GetName() << " can not find NAVAL base at "
                                   << province->GetProvinceID() << "\n";
        return true;
    }
    default: return false;
    }
}

void CNavy::WriteKindMembers(CWriter& writer) const
{
    WriteCarriedUnits(writer);
    writer.WriteInt(TOKEN_at_sea, m_AtSea);
}

void CNavy::ReadCarriedAir(CShip& ship, CReader& reader)
{
    SUnitReading scratch;
    CUnit* unit = ReadUnit(TOKEN_air, reader, GetOwner(), GetReading() != nullptr ? *GetReading() : scratch);
    if (unit == nullptr)
        return;
    // Being a child of the fleet is what lets the fleet's destructor find this air group and clear
    // its ship.
    unit->AttachTo(*this);
    unit->AsAir()->SetCarrierShip(&ship);
}

void CNavy::WriteCarriedAir(const CShip& ship, CWriter& writer) const
{
    for (const CUnit* air : GetAirOnShip(ship))
        writer.WriteObjectMember(TOKEN_air, *air);
}

CAir::~CAir() = default;

void CAir::LoadArmy(CArmy& army)
{
    army.SetCarryingAir(this);
    army.SetTargetProvince(0);
    AddCarried(army);
}

void CAir::UnloadArmy(CArmy& army, bool resupply)
{
    army.SetCarryingAir(nullptr);
    army.SetTargetProvince(0);
    if (resupply && army.GetLocation() != nullptr)
        army.StockProvinceSupplies(*army.GetLocation(), true, true);
    ForgetCarried(army);
    if (army.GetLocation() != nullptr)
        GetUnitOwners().HandleUnitArrival(army, *army.GetLocation());
}

// An air group has a ship or a base, not both: setting either here or in SetBase drops the other.
// A null ship leaves the base alone.
void CAir::SetCarrierShip(const CShip* ship)
{
    if (ship != nullptr)
        CUnit::SetBase(nullptr);
    m_CarrierShip = ship;
}

void CAir::SetBase(CUnitBase* base)
{
    m_CarrierShip = nullptr;
    CUnit::SetBase(base);
}

bool CAir::ReadKindMember(CReader& reader, int token)
{
    if (ReadCarriedArmy(reader, token))
        return true;
    if (token != TOKEN_base)
        return false;
    if (CProvince* province = ReadProvince(reader, "base"))
        SetBase(&province->GetAirBase());
    return true;
}

void CAir::WriteKindMembers(CWriter& writer) const
{
    WriteCarriedUnits(writer);
}
