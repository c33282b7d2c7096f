// The unit: construction and destruction, the shared unit counter, the level
// keywords, the hierarchy and the sub-units.

#include "units/unit.h"

#include "units/unit_graphics.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/province_building.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"
#include "text/localised_text.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

namespace
{
// Holds the parts shared by every kind of unit: identity numbers, the command hierarchy, the
// sub-units carried, and the links to owner, lender, base and province. Identities come from one
// process-wide atomic counter, which new units advance and identities already in use can push up.
// Units form a tree through m_Parent and m_Children; the links do not own, whereas sub-units are
// owned. A change of owner, lender or base first takes the unit out of the old holder's lists,
// then changes the field, then enters the new lists, because the list calls read the current
// fields. The destructor undoes the same links one by one.
std::atomic<std::int32_t> s_Counter{1};
// The counter's end is reported once a run.
std::atomic<bool> s_CounterEndLogged{false};

// Indexed by level, as are the two text tables below, so all three must keep the order of the
// level values: the keyword at index 3 belongs to level 3.
constexpr int LEVEL_KEYWORDS[] = {TOKEN_theatre, TOKEN_armygroup, TOKEN_army, TOKEN_corps,
                                  TOKEN_division, TOKEN_navy, TOKEN_air};
constexpr const char* LEVEL_NAME_KEYS[] = {"UNIT_THEATHRE_NAME", "UNIT_ARMYGROUP_NAME", "UNIT_ARMY_NAME",
                                           "UNIT_CORP_NAME", "UNIT_DIVISION_NAME", "UNIT_NAVY_NAME",
                                           "UNIT_AIR_NAME"};
constexpr const char* LEVEL_DESCRIPTION_KEYS[] = {"UNIT_THEATHRE_DESC", "UNIT_ARMYGROUP_DESC", "UNIT_ARMY_DESC",
                                                  "UNIT_CORP_DESC", "UNIT_DIVISION_DESC", "UNIT_NAVY_DESC",
                                                  "UNIT_AIR_DESC"};

// Guards the table look-ups; LEVEL_NONE lies just past the last real level and is refused.
bool IsLevel(int level)
{
    return level >= LEVEL_THEATRE && level < LEVEL_NONE;
}
} // namespace

CUnit::CUnit(int level)
    : m_Order(COrder::Create(TOKEN_none, this, nullptr)),
      m_Leader(&CNullLeader::GetInstance()),
      m_Level(level),
      m_Statistics(std::make_unique<CSubUnitDefinition>()),
      m_ExpeditionaryEnd(CDefines::GetInstance().GetEndDate())
{
}

CUnit::~CUnit()
{
    if (m_Graphics != nullptr)
        m_Graphics->ForgetUnit(*this);
    // The order goes first, while the unit is whole: a nuke gives its weapon
    // back to the owner, a join marks its target. The null order stands in.
    if (m_Order != nullptr && m_Order->IsAssigned())
    {
        std::unique_ptr<COrder> old = std::move(m_Order);
        HoldOrder(COrder::Create(TOKEN_none, this, nullptr));
        old.reset();
    }
    // Only a leader that points back at this unit is released; one that already leads another unit
    // keeps that post.
    if (m_Leader->IsValid() && m_Leader->GetUnit() == this)
        m_Leader->AssignToUnit(nullptr);
    m_Leader = &CNullLeader::GetInstance();
    if (!GetName().empty())
        if (CCountry* country = GetNameOwner())
            GetUnitServices().RemoveUsedUnitName(*country, GetName());
    LeaveExpeditionaryHost();
    // Sub-units ask their unit for its owner while they go.
    m_SubUnits.clear();
    if (m_Parent != nullptr)
        RemoveFromParent(false);
    // Children outlive their parent. They become roots of their own trees, and without this their
    // m_Parent would dangle.
    for (CUnit* child : m_Children)
    {
        child->m_Parent = nullptr;
        child->MarkValuesChanged();
    }
    m_Children.clear();
    SetBase(nullptr);
    if (m_Location != nullptr)
        m_Location->RemoveUnit(*this, false);
}

std::int32_t CUnit::GetCounter()
{
    return s_Counter.load();
}

// Stores the number as given, even a lower one; RaiseCounter is the call that only moves upwards.
void CUnit::SetCounter(std::int32_t counter)
{
    s_Counter.store(counter);
}

CID CUnit::TakeNewId()
{
    // The largest number is the counter's end (a unit read with it stops the
    // counter there): it is never handed out, and nothing is handed out after it.
    std::int32_t number = s_Counter.load();
    // A failed exchange reloads number, so the end is tested again on every round. With the
    // counter at 7 one caller gets 7 and leaves 8. A plain increment could run past the largest
    // number.
    while (number < std::numeric_limits<std::int32_t>::max())
        if (s_Counter.compare_exchange_weak(number, number + 1))
            return CID(ID_TYPE, static_cast<std::uint32_t>(number));
    // The exchange lets just one thread see false, so the message appears once; every later call
    // still returns the default identity, which callers must expect.
    if (!s_CounterEndLogged.exchange(true))
        LOG(LOG_CATEGORY_ERROR) << "No new unit identity: the unit counter is at its end" << std::endl;
    return CID();
}

// Keeps the counter above an identity already in use, so TakeNewId cannot hand it out again:
// identity 41 lifts a counter of 10 to 42, but leaves one of 50 alone.
void CUnit::RaiseCounter(const CID& id)
{
    // Identities of other types do not touch the counter. Numbers at or past the largest signed
    // value stop it at its end, which also keeps the cast and the +1 below from overflowing.
    if (id.GetType() != ID_TYPE || id.GetId() >= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
    {
        if (id.GetType() == ID_TYPE)
            s_Counter.store(std::numeric_limits<std::int32_t>::max());
        return;
    }
    const std::int32_t next = static_cast<std::int32_t>(id.GetId()) + 1;
    std::int32_t current = s_Counter.load();
    // A failed exchange refreshes current, and the loop ends as soon as another thread has raised
    // the counter far enough.
    while (current < next && !s_Counter.compare_exchange_weak(current, next))
    {
    }
}

int CUnit::GetSelectableType() const
{
    if (IsNaval())
        return TYPE_NAVY;
    if (IsAir())
        return TYPE_AIR;
    return TYPE_ARMY;
}

// The position in the keyword table is the level, so the fifth keyword, TOKEN_division, gives 4; a
// token not in the table gives LEVEL_NONE.
int CUnit::GetLevelFromKeyword(int token)
{
    const auto found = std::find(std::begin(LEVEL_KEYWORDS), std::end(LEVEL_KEYWORDS), token);
    return found == std::end(LEVEL_KEYWORDS) ? LEVEL_NONE : static_cast<int>(found - std::begin(LEVEL_KEYWORDS));
}

int CUnit::GetKeywordOfLevel(int level)
{
    return IsLevel(level) ? LEVEL_KEYWORDS[level] : TOKEN_none;
}

std::string CUnit::GetLevelName(int level)
{
    return GetLocalisedText(IsLevel(level) ? LEVEL_NAME_KEYS[level] : "NONE");
}

std::string CUnit::GetLevelDescription(int level)
{
    return GetLocalisedText(IsLevel(level) ? LEVEL_DESCRIPTION_KEYS[level] : "NONE");
}

// The five land levels share one class and carry their level, while navy and air each have their
// own. Any other level, LEVEL_NONE included, gives null, which the caller must check.
std::unique_ptr<CUnit> CUnit::Create(int level)
{
    if (level >= LEVEL_THEATRE && level <= LEVEL_DIVISION)
        return std::make_unique<CArmy>(level);
    if (level == LEVEL_NAVY)
        return std::make_unique<CNavy>();
    if (level == LEVEL_AIR)
        return std::make_unique<CAir>();
    return nullptr;
}

// Level numbers grow down the hierarchy, so a parent needs a smaller number than its child. Owner
// and cycles are checked in AttachTo, the limit on land children only here.
bool CUnit::CanAttachChild(const CUnit& child, bool excludeChild) const
{
    if (GetLevel() >= child.GetLevel() || child.LeavesItsCarrierFor(*this))
        return false;
    if (child.IsAir() || child.IsNaval())
        return IsHeadquarters();
    if (GetLevel() == LEVEL_THEATRE)
        return true;
    // Air and naval children do not count towards the five. With excludeChild a unit already held
    // is left out: in a parent with five land units it counts four others and is still accepted.
    const auto land = std::count_if(m_Children.begin(), m_Children.end(), [&](const CUnit* held) {
        return held->IsLand() && !(excludeChild && held == &child);
    });
    return land < 5;
}

bool CUnit::IsOnCarrier() const
{
    const CAir* air = AsAir();
    return air != nullptr && air->GetCarrierShip() != nullptr;
}

// True when the unit is based on a ship that the parent does not itself carry; attaching it there
// would part the air unit from its ship.
bool CUnit::LeavesItsCarrierFor(const CUnit& parent) const
{
    if (!IsOnCarrier())
        return false;
    const CSubUnit* ship = AsAir()->GetCarrierShip();
    return std::none_of(parent.m_SubUnits.begin(), parent.m_SubUnits.end(),
                        [ship](const std::unique_ptr<CSubUnit>& held) { return held.get() == ship; });
}

// A refused attachment changes nothing and is not reported, so a caller that needs to know must
// look at the parent afterwards.
void CUnit::AttachTo(CUnit& parent)
{
    if (parent.GetOwner() != GetOwner() || parent.GetLevel() >= GetLevel() || &parent == this)
        return;
    // A parent from below this unit would close a ring, and GetRoot and the recursive walks over
    // children would never end.
    if (IsDescendant(parent) || LeavesItsCarrierFor(parent))
        return;
    // Leaving the old parent first keeps the unit in a single child list; attaching again to the
    // same parent moves it to the end of that list.
    if (m_Parent != nullptr)
        RemoveFromParent(false);
    parent.m_Children.push_back(this);
    m_Parent = &parent;
    if (m_AIAgent != nullptr)
        GetUnitOwners().DropOwnAIAgent(*this);
    MarkValuesChanged();
}

// Clears both sides of the link together. The flag has no effect here, and a unit without a parent
// is left as it is.
void CUnit::RemoveFromParent(bool)
{
    if (m_Parent == nullptr)
        return;
    std::vector<CUnit*>& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent = nullptr;
    MarkValuesChanged();
}

CUnit& CUnit::GetRoot()
{
    CUnit* unit = this;
    while (unit->m_Parent != nullptr)
        unit = unit->m_Parent;
    return *unit;
}

// Air units based on a carrier ship are left out, so the result can be smaller than the child
// list.
int CUnit::CountChildren() const
{
    return static_cast<int>(std::count_if(m_Children.begin(), m_Children.end(), [](const CUnit* child) {
        return !(child->AsAir() != nullptr && child->AsAir()->GetCarrierShip() != nullptr);
    }));
}

// Appends parents before their children and does not clear the list, so results of several calls
// can be gathered in one.
void CUnit::CollectSelfAndDescendants(std::vector<CUnit*>& list)
{
    list.push_back(this);
    for (CUnit* child : m_Children)
        child->CollectSelfAndDescendants(list);
}

int CUnit::CountCombatUnits(bool landOnly) const
{
    // Navy and air levels lie past LEVEL_DIVISION and count as well. A corps with three divisions
    // and one air unit gives 4, or 3 with landOnly; the corps itself adds nothing.
    int count = GetLevel() >= LEVEL_DIVISION && (!landOnly || IsLand()) ? 1 : 0;
    for (const CUnit* child : m_Children)
        count += child->CountCombatUnits(landOnly);
    return count;
}

// Searches the whole subtree but not the unit itself, which is why AttachTo compares the parent
// with this separately.
bool CUnit::IsDescendant(const CUnit& unit) const
{
    for (const CUnit* child : m_Children)
        if (child == &unit || child->IsDescendant(unit))
            return true;
    return false;
}

void CUnit::AddSubUnit(std::unique_ptr<CSubUnit> subUnit)
{
    subUnit->SetUnit(this);
    subUnit->SetOwner(GetOwner());
    // What it fired at belongs to the unit it came from.
    subUnit->SetCombatTarget(CID());
    // Reserve status is only passed on, never taken away: a regiment already in reserve keeps its
    // flag when it joins a unit that is not.
    if (m_Reserve && subUnit->IsRegiment())
        subUnit->SetReserve(true);
    InsertSubUnitByPriority(std::move(subUnit));
    // Comes last, so that the recalculated figures include the new sub-unit.
    FollowSubUnits();
}

// The unit's figures follow its sub-units as soon as they change, as a game
// taken up from a save figures them; a unit being read figures them once
// it is whole.
void CUnit::FollowSubUnits()
{
    if (!m_BeingRead)
        RecalculateStats(true);
}

std::unique_ptr<CSubUnit> CUnit::RemoveSubUnit(CSubUnit& subUnit)
{
    const auto found = std::find_if(m_SubUnits.begin(), m_SubUnits.end(),
                                    [&subUnit](const std::unique_ptr<CSubUnit>& held) { return held.get() == &subUnit; });
    if (found == m_SubUnits.end())
        return nullptr;
    // Ownership is moved out before the erase, which would otherwise destroy the sub-unit. The
    // caller owns the result; null means the unit did not hold it.
    std::unique_ptr<CSubUnit> taken = std::move(*found);
    m_SubUnits.erase(found);
    ForgetSettledOrganisation();
    MarkValuesChanged();
    taken->SetUnit(nullptr);
    FollowSubUnits();
    return taken;
}

CFixedPoint CUnit::GetSupplyConsumption() const
{
    CFixedPoint supplyUse;
    CFixedPoint fuelUse;
    GetConsumptions(true, false, supplyUse, fuelUse);
    return supplyUse;
}

CFixedPoint CUnit::GetFuelConsumption() const
{
    CFixedPoint supplyUse;
    CFixedPoint fuelUse;
    GetConsumptions(false, true, supplyUse, fuelUse);
    return fuelUse;
}

// One pass over the sub-units. A sub-unit whose type uses none of a good adds
// 0 of it, so no share is worked out for it. The share is alike for every
// sub-unit this unit carries and worked out once (one listed under another
// unit takes that unit's). The sums are clamped to the fixed point's range.
void CUnit::GetConsumptions(bool supplies, bool fuel, CFixedPoint& supplyUse, CFixedPoint& fuelUse) const
{
    // Empty means not worked out yet, which a plain 0 could not tell from a share that really is
    // 0.
    std::optional<std::int64_t> share;
    std::int64_t supplySum = 0;
    std::int64_t fuelSum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const CSubUnitDefinition& type = subUnit->GetType();
        const bool usesSupplies = supplies && type.GetStatistic(STAT_SUPPLY_CONSUMPTION).GetRaw() != 0;
        const bool usesFuel = fuel && type.GetStatistic(STAT_FUEL_CONSUMPTION).GetRaw() != 0;
        if (!usesSupplies && !usesFuel)
            continue;
        std::int64_t carrierShare = 0;
        if (subUnit->GetUnit() != this)
            carrierShare = subUnit->GetCarrierConsumptionShare();
        else
        {
            if (!share)
                share = subUnit->GetCarrierConsumptionShare();
            carrierShare = *share;
        }
        if (usesSupplies)
            supplySum += subUnit->GetSupplyConsumption(carrierShare).GetRaw();
        if (usesFuel)
            fuelSum += subUnit->GetFuelConsumption(carrierShare).GetRaw();
    }
    // The lower bound is 0, so a negative total reads as no consumption. The 64-bit sums are
    // narrowed only after the clamp.
    const auto clamped = [](std::int64_t sum) {
        return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, INT32_MAX)));
    };
    supplyUse = clamped(supplySum);
    fuelUse = clamped(fuelSum);
}

int CUnit::GetTransportCapability() const
{
    const std::int64_t sum = SumOverSubUnits(
        [](const CSubUnit& s) { return s.GetType().GetStatistic(STAT_TRANSPORT_CAPABILITY).GetRaw(); });
    // The raw values are summed before dividing, so fractions add up: two sub-units of 0.5 give
    // 1000 / 1000 = 1, where rounding each first would give 0.
    return static_cast<int>(std::clamp<std::int64_t>(sum / 1000, INT32_MIN, INT32_MAX));
}

int CUnit::GetTransportWeight() const
{
    const std::int64_t sum =
        SumOverSubUnits([](const CSubUnit& s) { return s.GetType().GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw(); });
    return static_cast<int>(std::clamp<std::int64_t>(sum / 1000, INT32_MIN, INT32_MAX));
}

void CUnit::SetOwner(const CCountryTag& owner)
{
    if (owner == m_Owner)
        return;
    // Names and the host's list are released while m_Owner is still the old country, since both
    // calls look it up there; after the change they are entered again under the new one.
    MoveNamesInUse(false);
    LeaveExpeditionaryHost();
    CSearchInputs::TouchUnitPlace(*this);
    m_Owner = owner;
    // A unit is listed only where it stands: that province alone asks
    // again whose units it holds.
    if (m_Location != nullptr)
        m_Location->ForgetSoleUnitOwner();
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        subUnit->SetOwner(owner);
    MoveNamesInUse(true);
    JoinExpeditionaryHost();
}

// Handles the unit's name and those of its sub-units in one go. Empty names are skipped, and
// without a country nothing happens.
void CUnit::MoveNamesInUse(bool add) const
{
    CCountry* country = GetNameOwner();
    if (country == nullptr)
        return;
    const auto move = [country, add](const std::string& name) {
        if (name.empty())
            return;
        if (add)
            GetUnitServices().AddUsedUnitName(*country, name);
        else
            GetUnitServices().RemoveUsedUnitName(*country, name);
    };
    move(GetName());
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        move(subUnit->GetName());
}

void CUnit::SetExpeditionary(const CCountryTag& owner, const COrvDate& end)
{
    // Must run before the new lender is stored: it looks at the old one to tell whether the unit
    // stands in the host's list. Passing an invalid owner ends the loan, as nothing is joined
    // again.
    LeaveExpeditionaryHost();
    m_ExpeditionaryOwner = owner;
    m_ExpeditionaryEnd = end;
    JoinExpeditionaryHost();
}

// A lent unit stands in the unit list of the country it serves (its owner),
// which lists it among the units lent to it; the expeditionary owner is the
// lender. The unit leaves that list when its owner changes and when it ends.
void CUnit::JoinExpeditionaryHost()
{
    if (!m_ExpeditionaryOwner.IsValid())
        return;
    if (CCountry* host = m_Owner.GetCountry())
        host->AddExpeditionaryUnit(*this);
}

void CUnit::LeaveExpeditionaryHost()
{
    if (!m_ExpeditionaryOwner.IsValid())
        return;
    if (CCountry* host = m_Owner.GetCountry())
        host->RemoveExpeditionaryUnit(*this);
}

// A lent unit's names stay booked with the lender, not with the country it serves.
CCountry* CUnit::GetNameOwner() const
{
    return (m_ExpeditionaryOwner.IsValid() ? m_ExpeditionaryOwner : m_Owner).GetCountry();
}

// Keeps the base's unit list and m_Base in step; null just leaves the base, and setting the same
// base again moves the unit to the tail.
void CUnit::SetBase(CUnitBase* base)
{
    if (m_Base != nullptr)
        m_Base->GetUnits().RemoveValue(this);
    m_Base = base;
    if (m_Base != nullptr)
        m_Base->GetUnits().AddTail(this);
}

// On false, for land units or without a base, both results are left untouched. The load counts the
// sub-units of every unit at the base: three units of four give 12.
bool CUnit::GetHomeBaseLoad(CFixedPoint& load, CFixedPoint& capacity) const
{
    if (IsLand() || m_Base == nullptr)
        return false;
    std::int64_t subUnits = 0;
    for (const CUnit* based : m_Base->GetUnits())
        subUnits += based->GetSubUnitCount();
    load = CFixedPoint::FromRaw(static_cast<std::int32_t>(std::min<std::int64_t>(
        subUnits * CFixedPoint(1).GetRaw(), std::numeric_limits<std::int32_t>::max())));
    const CProvince* province = m_Base->GetProvince();
    // Ships are measured against the port and aircraft against the air base. On a carrier in the
    // unit's own province the capacity equals the load, so it never shows as overfull; with no
    // matching place it is 0.
    if (IsNaval())
        capacity = province != nullptr ? province->GetPortCapacity() : CFixedPoint();
    else if (m_Base->IsCarrier() && province == GetLocation())
        capacity = load;
    else if (province != nullptr && province->GetAirBaseBuilding() != nullptr)
        capacity = province->GetAirBaseBuilding()->GetSize();
    else
        capacity = CFixedPoint();
    return true;
}

// Skips the whole value, so the reader stands at the next key; WriteCarriedAir below likewise
// writes nothing.
void CUnit::ReadCarriedAir(CShip&, CReader& reader)
{
    reader.SkipValue();
}

void CUnit::WriteCarriedAir(const CShip&, CWriter&) const {}

// Looks at direct children only, not deeper in the tree, and gives an empty list when none is
// based on the ship.
std::vector<const CUnit*> CUnit::GetAirOnShip(const CShip& ship) const
{
    std::vector<const CUnit*> based;
    for (const CUnit* child : m_Children)
        if (child->AsAir() != nullptr && child->AsAir()->GetCarrierShip() == &ship)
            based.push_back(child);
    return based;
}

CUnit* FindObjectById(const CID& id)
{
    if (id.IsNull())
        return nullptr;
    // The cast also gives null when nothing is registered under the identity or the object found
    // is not a unit.
    return dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
}
