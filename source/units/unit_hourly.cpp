// A unit's share of the clock: the parallel hourly pass (organisation,
// paratroopers, access, ports, empty units, ready support), the serial
// hourly step (orders, air units' bases, attacks into the next province,
// attack delay, movement) and the daily step (intelligence, dig-in,
// manpower rotation, force needs, supplies and attrition).

#include "units/unit.h"
#include "units/unit_graphics.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/pass_outbox.h"
#include "institutions/leader.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "platform/prefetch.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/country_values.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/traits.h"
#include "units/unit_base.h"
#include "units/unit_hour_intent.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/readiness.h"
#include "units/unit_services.h"

#include <algorithm>

namespace
{
constexpr std::int64_t LEAST_ATTACK_DELAY = 12000;
constexpr std::int64_t NO_OFFICER_DELAY_HOURS = 72;
constexpr std::int64_t ADVANCE_DELAY_REDUCTION = 250;
constexpr std::int64_t ROTATION_DAYS = 365;
constexpr int RAID_HOURS = 2;
// Deeper chains than this are not asked for ahead of an entry.
constexpr int ENTRY_CHAIN_DEPTH = 6;

bool IsRebel(const CCountryTag& tag)
{
    return tag.ToString() == "REB";
}

// The province holds units of the unit's own country alone, which are
// hostile to it only were the country at war with itself; the province
// remembers whose units it holds.
bool HoldsOnlyOwnUnits(const CUnit& unit, CProvince& province)
{
    const int owner = unit.GetOwner().GetIndex();
    if (owner < 0 || province.GetSoleUnitOwner() != owner)
        return false;
    const CCountry* country = unit.GetOwner().GetCountry();
    const CDiplomacyStatus* self = country != nullptr ? country->GetRelation(owner) : nullptr;
    return self == nullptr || (!self->HasWar() && self->GetUndeclaredWar() == nullptr);
}

} // namespace

bool CUnit::IsNextStepHostile() const
{
    if (m_Path.empty() || m_AttackDelay.GetRaw() > 0)
        return false;
    const CProvince* next = FindProvince(m_Path.front());
    const CCountry* owner = m_Owner.GetCountry();
    return next != nullptr && owner != nullptr && next->GetController().IsValid() && owner->IsEnemy(next->GetController());
}

bool CUnit::HasBusyMarks() const
{
    return m_OrderAssigned || !m_Path.empty() || m_Retreating || m_GraphicsRefresh || m_AttackDelay.GetRaw() != 0 ||
           m_CombatHours != 0 || m_RaidHours != 0 || m_AirCombatHours != 0;
}

// A unit standing idle where no other country's unit or battle is, with no
// order, path, battle, raid or delay to run down, and no province to take,
// would change nothing in its hour's step: the walk passes it by. Every test
// below is one the step makes.
bool CUnit::IsQuietHour()
{
    if (!CUnitHourIntents::IsEnabled() || HasBusyMarks() || m_Location == nullptr || !IsRestingKind())
        return false;
    const CUnitOwners& owners = GetUnitOwners();
    if (owners.IsInCombat(*this) || owners.IsInBombingRaid(*this))
        return false;
    const CCountry* owner = m_Owner.GetCountry();
    if (m_DigIn.GetRaw() != 0 && (owner == nullptr || !GetUnitServices().IsAtWar(*owner)))
        return false;
    CProvince& place = *m_Location;
    if (place.GetProvinceID() == 0)
        return true;
    for (const CList<CCombat*>::CNode* node = place.GetBattles().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            return false;
    const int index = m_Owner.GetIndex();
    if (index < 0 || place.GetSoleUnitOwner() != index)
        return false;
    // An army in an owned land province it may stand in takes it unless its
    // country holds it already.
    const bool takes = AsArmy() != nullptr && !m_OutsideAccess && IsLandProvince(place) && place.GetOwner().IsValid();
    return !takes || (!m_Owner.IsRebel() && place.GetController().GetIndex() == index &&
                      place.GetController().GetCountry() != nullptr);
}

// What the step asks of the unit's kind: an army is not aboard; an air group
// or a fleet is at a base of its own where it stands. A carrier's air group
// is given a guard order, a fleet counts down its hours at sea, and one whose
// port an enemy holds looks for another.
bool CUnit::IsRestingKind() const
{
    if (const CArmy* army = AsArmy())
        return army->GetCarryingNavy() == nullptr && army->GetCarryingAir() == nullptr;
    if (m_Base == nullptr || m_Base->IsCarrier() || m_Base->GetProvince() != m_Location)
        return false;
    if (const CNavy* navy = AsNavy())
        return navy->GetAtSea() == 0 && !ControllerAtWarWith(*m_Location, m_Owner);
    const CAir* air = AsAir();
    return air != nullptr && air->GetCarrierShip() == nullptr;
}

bool CUnit::HasHostileUnitsIn(const CProvince& province) const
{
    return FindHostileUnitIn(province) != nullptr;
}

const CUnit* CUnit::FindHostileUnitIn(const CProvince& province) const
{
    for (const CUnit* unit : province.GetUnits())
        if (unit != this && !unit->IsRetreating() && unit->IsHostileTo(*this))
            return unit;
    return nullptr;
}

bool CUnit::IsOwnProvinceUnderAttack(const CProvince& province) const
{
    if (province.GetController() != m_Owner)
        return false;
    for (const CUnit* unit : province.GetUnits())
        if (unit->AsArmy() != nullptr && !unit->IsRetreating() && unit->IsHostileTo(*this))
            return true;
    return false;
}

bool CUnit::CanMoveNow() const
{
    if (IsRetreating())
        return true;
    if (IsInCombat())
        return GetUnitOwners().CanLeaveCombats(*this);
    if (m_SubUnits.empty())
        return false;
    const CArmy* army = AsArmy();
    return army == nullptr || army->GetCarryingAir() == nullptr;
}


void CUnit::ProcessHourly(CPassOutbox& outbox, unsigned index)
{
    if (!IsInCombat() && !IsNextStepHostile())
        RegainOrganisation();
    if (m_Paradropped && !IsInCombat())
    {
        m_Paradropped = false;
        const std::int64_t factor = MilitaryDefine(EMilitaryDefine::PARATROOP_DROP_ORG_MULT).GetRaw();
        for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
            subUnit->SetOrganisation(SaturatedRaw(std::max<std::int64_t>(0, subUnit->GetOrganisation().GetRaw() * factor / RAW_ONE)));
    }
    const CCountry* owner = m_Owner.GetCountry();
    if (owner != nullptr && GetLocation() != nullptr)
    {
        const bool access = owner->CanEnterProvince(*GetLocation(), false);
        if (!m_OutsideAccess && !access && !IsRebel(m_Owner))
            m_OutsideAccess = true;
        else if (m_OutsideAccess && access)
            m_OutsideAccess = false;
    }
    if (m_Retreating && m_Path.empty())
        m_Retreating = false;
    ProcessPortStay(outbox, index);
    if (!IsInCombat() && GetStrength().GetRaw() < READY_STRENGTH_RAW && IsRebel(m_Owner))
        GetUnitServices().QueueForRemoval(*this);
    // Unloading moves the carried armies and deletes their sub-units, which
    // other elements of the pass may be reading: it waits for the pass's end.
    if (CNavy* navy = AsNavy(); navy != nullptr && !navy->GetCarriedUnits().empty())
        outbox.Defer(index, [navy] { navy->UnloadExcess(); });
    ProcessEmptyUnit(outbox, index);
    MarkReadySupport();
}

// A fleet in a port it may not stay in sails for the port's sea province,
// or leaves the game when it cannot.
void CUnit::ProcessPortStay(CPassOutbox& outbox, unsigned index)
{
    CProvince* port = GetLocation();
    if (!IsNaval() || port == nullptr || !IsLandProvince(*port) || !m_Path.empty() || CanEnter(*port))
        return;
    const CProvinceBuilding* base = port->GetNavalBaseBuilding();
    const int seaZone = port->GetTemplate()->GetPortSeaZone();
    if (!port->GetOwner().IsValid() || seaZone == 0 || base == nullptr || base->GetSize() < CFixedPoint(1))
        return;
    CProvince* sea = FindProvince(seaZone);
    if (!m_SubUnits.empty() && CanMoveNow() && sea != nullptr)
    {
        // Every machine takes the turn, the commanding one posts. A sea the
        // fleet cannot reach would refuse the command every hour, and a
        // fleet that leaves the game at the end of the hour (a port taken
        // with it in) would be gone when it runs.
        if (TakeRulesOrderTurn() && IsCommandedHere())
            outbox.Defer(index, [this, sea] {
                if (!GetUnitServices().IsQueuedForRemoval(*this) && sea->CanBeReachedBy(*this, false, false))
                    GetUnitOwners().PostMove(*this, *sea);
            });
    }
    else
        GetUnitServices().QueueForRemoval(*this);
}

bool CUnit::IsCommandedHere() const
{
    const CUnitServices& services = GetUnitServices();
    const CCountry* owner = m_Owner.GetCountry();
    if (owner == nullptr)
        return false;
    return services.IsComputerControlled(*owner) ? services.KeepsTime() : m_Owner == services.GetLocalPlayer();
}

void CUnit::ProcessEmptyUnit(CPassOutbox& outbox, unsigned index)
{
    if (!m_SubUnits.empty() || m_KeepWhenEmpty || HasUpgradeConstructions())
        return;
    const CUnitServices& services = GetUnitServices();
    const CCountry* owner = m_Owner.GetCountry();
    const bool local = !IsSelected() && m_Owner.IsValid() && m_Owner == services.GetLocalPlayer();
    const bool computer = services.KeepsTime() && owner != nullptr && services.IsComputerControlled(*owner);
    // A unit in a battle may not be disbanded: it is asked again once out.
    // Nor does one that leaves the game at the end of the hour anyway: the
    // command would find it gone. Every machine takes the turn, the
    // commanding one posts.
    if (!IsInCombat() && TakeRulesOrderTurn() && (local || computer))
        outbox.Defer(index, [this] {
            if (!GetUnitServices().IsQueuedForRemoval(*this))
                GetUnitOwners().PostDisband(*this);
        });
}

bool CUnit::TakeRulesOrderTurn()
{
    const std::int32_t now = GetUnitServices().GetDate().GetHours();
    if (m_RulesOrderHour != NO_RULES_ORDER && now >= m_RulesOrderHour &&
        now - m_RulesOrderHour < RULES_ORDER_RETRY_HOURS)
        return false;
    m_RulesOrderHour = now;
    return true;
}

// Support sub-units (no combat width) count as ready only with strength and
// organisation enough; a change rebuilds the unit's statistics.
void CUnit::MarkReadySupport()
{
    if (!IsLand())
        return;
    bool changed = false;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        if (subUnit->GetType().GetStatistic(STAT_COMBAT_WIDTH).GetRaw() != 0)
            continue;
        const bool ready = subUnit->GetStrength().GetRaw() >= READY_STRENGTH_RAW &&
                           subUnit->GetOrganisation().GetRaw() >= READY_ORGANISATION_RAW;
        if (ready != subUnit->IsReady())
        {
            subUnit->SetReady(ready);
            changed = true;
        }
    }
    if (changed)
        RecalculateStats(true);
}

void CUnit::PrefetchForStep() const
{
    PrefetchBlock(this, sizeof(CUnit));
}

// What the quiet test asks of the unit's kind are the kinds' last members
// (an army's carriers, a fleet's hours at sea, an air group's carrier): the
// last line of each kind is asked for. One past the end of a smaller kind
// asks for a line nobody reads, and changes nothing.
void CUnit::PrefetchHeadForStep() const
{
    const char* first = reinterpret_cast<const char*>(this);
    const char* end = reinterpret_cast<const char*>(&m_DigIn + 1);
    PrefetchBlock(first, static_cast<std::size_t>(end - first));
    __builtin_prefetch(end - 1);
    __builtin_prefetch(first + sizeof(CArmy) - 1);
    __builtin_prefetch(first + sizeof(CNavy) - 1);
    __builtin_prefetch(first + sizeof(CAir) - 1);
}

void CUnit::PrefetchLinkedForStep() const
{
    if (HasBusyMarks())
        PrefetchForStep();
    __builtin_prefetch(m_Order.get());
    if (!m_Path.empty())
        __builtin_prefetch(m_Path.data());
    if (m_Base != nullptr)
        __builtin_prefetch(m_Base);
    if (m_Location == nullptr)
        return;
    m_Location->PrefetchForUnitStep();
    if (m_Path.empty())
        return;
    __builtin_prefetch(&m_Location->GetModifier().GetValues());
    __builtin_prefetch(m_SubUnits.data());
}

// A unit on its way reads its province's speed and infrastructure values,
// and its sub-units for the speed and, entering a province, their use of
// supplies.
void CUnit::PrefetchPlaceForStep() const
{
    if (m_Location != nullptr)
        __builtin_prefetch(m_Location->GetTemplate());
    if (m_Path.empty())
        return;
    if (m_Location != nullptr)
    {
        const std::vector<CFixedPoint>& values = m_Location->GetModifier().GetValues();
        constexpr auto SPEED = static_cast<std::size_t>(MODIFIER_LOCAL_UNIT_SPEED);
        constexpr auto INFRASTRUCTURE = static_cast<std::size_t>(MODIFIER_INFRASTRUCTURE);
        if (values.size() > std::max(SPEED, INFRASTRUCTURE))
        {
            __builtin_prefetch(values.data() + SPEED);
            __builtin_prefetch(values.data() + INFRASTRUCTURE);
        }
    }
    if (const CProvince* next = FindProvince(m_Path.front()))
    {
        __builtin_prefetch(next);
        __builtin_prefetch(&next->GetController());
        __builtin_prefetch(&next->GetUnits());
    }
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        PrefetchBlock(subUnit.get(), std::min<std::size_t>(sizeof(CSubUnit), 4 * CACHE_LINE_BYTES));
}

void CUnit::PrefetchForEntry(const CProvince& next) const
{
    next.PrefetchForArrival();
    if (m_Location != nullptr)
        m_Location->PrefetchForArrival();
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const CSubUnitDefinition& type = subUnit->GetType();
        type.PrefetchStatistic(STAT_MAX_STRENGTH);
        type.PrefetchStatistic(STAT_SUPPLY_CONSUMPTION);
    }
    constexpr std::size_t LEADER_BYTES = std::min<std::size_t>(sizeof(CLeader), 4 * CACHE_LINE_BYTES);
    if (m_Leader != nullptr)
        PrefetchBlock(m_Leader, LEADER_BYTES);
    int depth = 0;
    for (const CUnit* hq = m_Parent; hq != nullptr && depth < ENTRY_CHAIN_DEPTH; hq = hq->m_Parent, ++depth)
    {
        if (hq->m_Leader != nullptr)
            PrefetchBlock(hq->m_Leader, LEADER_BYTES);
        if (hq->m_Location != nullptr)
            hq->m_Location->PrefetchTemplateLink();
        if (!hq->m_SubUnits.empty())
            hq->m_SubUnits.front()->PrefetchTypeLink();
    }
}

void CUnit::PrefetchChainForEntry(const CProvince& next) const
{
    __builtin_prefetch(next.GetTemplate());
    next.PrefetchIntelLevel(m_Owner.GetIndex());
    if (m_Leader != nullptr)
        __builtin_prefetch(m_Leader->GetTraits().data());
    int depth = 0;
    for (const CUnit* hq = m_Parent; hq != nullptr && depth < ENTRY_CHAIN_DEPTH; hq = hq->m_Parent, ++depth)
    {
        if (hq->m_Leader != nullptr)
            __builtin_prefetch(hq->m_Leader->GetTraits().data());
        if (hq->m_Location != nullptr)
            __builtin_prefetch(hq->m_Location->GetTemplate());
        if (!hq->m_SubUnits.empty())
            hq->m_SubUnits.front()->GetType().PrefetchStatistic(STAT_RADIO_STRENGTH);
    }
}

void CUnit::PrefetchForPass(int stage) const
{
    if (stage == 0)
    {
        __builtin_prefetch(m_Order.get());
        __builtin_prefetch(m_Location);
        __builtin_prefetch(m_SubUnits.data());
        return;
    }
    if (m_Location != nullptr)
        __builtin_prefetch(m_Location->GetTemplate());
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        PrefetchBlock(subUnit.get(), std::min<std::size_t>(sizeof(CSubUnit), 4 * CACHE_LINE_BYTES));
}

void CUnit::PrefetchForIntent(int stage) const
{
    if (m_Path.empty() || m_Location == nullptr)
        return;
    if (stage == 0)
    {
        __builtin_prefetch(m_Location);
        __builtin_prefetch(m_Path.data());
        __builtin_prefetch(m_SubUnits.data());
        __builtin_prefetch(m_Statistics.get());
        __builtin_prefetch(&m_Location->GetModifier().GetValues());
        return;
    }
    PrefetchPlaceForStep();
}

void CUnit::HourlyUpdate()
{
    const CUnitOwners& owners = GetUnitOwners();
    const CUnitServices& services = GetUnitServices();
    const bool raiding = owners.IsInBombingRaid(*this);
    if (raiding)
        m_RaidHours = RAID_HOURS;
    if (IsAir() && IsInCombat())
        m_AirCombatHours = RAID_HOURS;
    // The order may set the path or cancel the movement, never its own
    // replacement: an ended order answers false and is replaced here.
    if (!m_Order->Execute())
    {
        m_StartDate = DEFAULT_DATE;
        m_EndDate = DEFAULT_DATE;
        SetOrder(nullptr);
    }
    // An air group based on a carrier without an order of its own guards it.
    if (IsAir() && !GetOrder().IsAssigned() &&
        ((m_Base != nullptr && m_Base->IsCarrier()) || AsAir()->GetCarrierShip() != nullptr))
        GiveOrder(TOKEN_carrier_protection, GetLocation());
    if (IsAir() && (m_Base == nullptr || m_Base->GetProvince() != GetLocation()))
    {
        if (GetStrength().GetRaw() < 1)
            services.QueueForRemoval(*this);
        else if (m_Base != nullptr && GetOrganisationRatio().GetRaw() < 1 &&
                 !(GetOrder().GetType() == TOKEN_move_order && GetOrder().GetTargetProvince() == m_Base->GetProvince()))
            GiveOrder(TOKEN_move_order, m_Base->GetProvince());
    }
    if (IsInCombat() || raiding)
        GainCombatExperience(false);
    AttackNextStep();
    const CCountry* owner = m_Owner.GetCountry();
    if (!m_Path.empty() || owner == nullptr || !services.IsAtWar(*owner))
        m_DigIn = CFixedPoint();
    owners.LeaveDistantCombats(*this);
    UpdateAttackDelay();
    AdvanceAlongPath();
    if (m_GraphicsRefresh && m_Graphics != nullptr)
        m_Graphics->RebuildMapGraphics(*this);
    m_GraphicsRefresh = false;
    if (m_Path.empty() && !IsRetreating() && !IsInCombat() && GetLocation() != nullptr)
        owners.HandleUnitArrival(*this, *GetLocation());
    ValidateBase();
    m_RaidHours = std::max(0, m_RaidHours - 1);
    m_AirCombatHours = std::max(0, m_AirCombatHours - 1);
}

// The rules' own orders; a token that names no order gives none.
void CUnit::GiveOrder(int type, CProvince* target)
{
    if (std::unique_ptr<COrder> order = COrder::Create(type, this, target))
        SetOrder(std::move(order));
}

// A land unit whose next province holds enemies attacks into it, or, while
// retreating through enemies, is trapped and lost.
void CUnit::AttackNextStep()
{
    if (!IsLand() || m_Path.empty() || m_Supplies.GetRaw() <= 0)
        return;
    CProvince* next = FindProvince(m_Path.front());
    const CUnitOwners& owners = GetUnitOwners();
    if (next == nullptr || HoldsOnlyOwnUnits(*this, *next) || !HasHostileUnitsIn(*next) ||
        owners.IsInCombatAt(*this, *next))
        return;
    if (IsRetreating())
    {
        const CUnit* trapper = GetLocation() != nullptr ? FindHostileUnitIn(*GetLocation()) : nullptr;
        if (trapper != nullptr)
        {
            if (!IsOwnProvinceUnderAttack(*next))
                BeTrapped(*trapper);
            return;
        }
        m_Retreating = false;
        owners.HandleUnitArrival(*this, *next);
    }
    else if (m_AttackDelay.GetRaw() <= 0 || m_MovementProgress.GetRaw() > 0)
        owners.HandleUnitArrival(*this, *next);
}

// Every sub-unit counts as lost to the country of the enemy that closed the
// way back; the unit leaves the game with the hour's removals.
void CUnit::BeTrapped(const CUnit& trapper)
{
    const CUnitOwners& owners = GetUnitOwners();
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        owners.RecordLoss(*subUnit, m_Owner.GetIndex(), trapper.GetOwner().GetIndex());
    GetUnitServices().QueueForRemoval(*this);
}

void CUnit::UpdateAttackDelay()
{
    const std::int64_t period = MilitaryDefine(EMilitaryDefine::UNIT_ATTACK_DELAY_PERIOD).GetTruncated();
    if (IsLand() && IsInCombat() && !m_Path.empty() && m_MovementProgress.GetRaw() > 0)
    {
        ++m_CombatHours;
        if (m_AttackDelay.GetRaw() == 0)
            SetAttackDelay();
        if (m_AttackDelay.GetRaw() > RAW_ONE)
        {
            CFixedPoint effect;
            const std::int64_t x = GetUnitOwners().GetAttackingCombatMovement(*this, effect) ? 2 * effect.GetRaw() : 0;
            const CCountry* owner = m_Owner.GetCountry();
            const std::int64_t speed = RAW_ONE + TechnologyValue(owner, TECH_ATTACK_MOVEMENT_SPEED).GetRaw() +
                                       CountryModifierValue(owner, MODIFIER_COMBAT_MOVEMENT_SPEED).GetRaw() +
                                       GetCommandChainBonus(TRAIT_COMBAT_MOVE_SPEED).GetRaw();
            const std::int64_t reduced = m_AttackDelay.GetRaw() - (ADVANCE_DELAY_REDUCTION + x * speed / RAW_ONE);
            m_AttackDelay = SaturatedRaw(std::max(reduced, RAW_ONE));
        }
        return;
    }
    m_AttackDelay = SaturatedRaw(std::max<std::int64_t>(0, std::int64_t{m_AttackDelay.GetRaw()} - RAW_ONE));
    if (!IsInCombat() && m_AttackDelay.GetRaw() > 0 && m_CombatHours > 0)
    {
        if (m_CombatHours <= period && period > 0)
            m_AttackDelay = SaturatedRaw(std::int64_t{m_AttackDelay.GetRaw()} * m_CombatHours / period);
        m_AttackDelay = std::max(m_AttackDelay, CFixedPoint(1));
        m_CombatHours = 0;
    }
    if (m_AttackDelay.GetRaw() <= 0)
        m_CombatHours = 0;
}

// The surplus progress of a fast unit carries it on within the hour; a
// path's length bounds the steps.
void CUnit::AdvanceAlongPath()
{
    if (m_Path.empty())
        return;
    bool again = UpdateMovement(true);
    for (std::size_t steps = m_Path.size(); again && steps > 0; --steps)
        again = UpdateMovement(false);
}

void CUnit::SetAttackDelay()
{
    const CCountry* owner = m_Owner.GetCountry();
    const EMilitaryDefine base =
        m_Paradropped ? EMilitaryDefine::PARATROOP_MISSION_DELAY : EMilitaryDefine::UNIT_ATTACK_DELAY;
    std::int64_t hours = MilitaryDefine(base).GetTruncated();
    const std::int64_t modify = MilitaryDefine(EMilitaryDefine::UNIT_ATTACK_DELAY_MODIFY).GetTruncated();
    if (modify > 0)
        hours += GetRandom() % modify;
    hours -= TechnologyValue(owner, TECH_ATTACK_DELAY).GetTruncated();
    const CCountry* officersOf = GetNameOwner();
    const std::int64_t officers = officersOf != nullptr ? GetUnitServices().GetOfficerRatio(*officersOf).GetRaw() : RAW_ONE;
    const std::int64_t delay = hours * RAW_ONE + (RAW_ONE - officers) * NO_OFFICER_DELAY_HOURS;
    m_AttackDelay = SaturatedRaw(std::max(delay, LEAST_ATTACK_DELAY));
}

std::int32_t CUnit::GetAttackDelayHours() const
{
    std::int64_t hours = m_AttackDelay.GetTruncated();
    const std::int64_t period = MilitaryDefine(EMilitaryDefine::UNIT_ATTACK_DELAY_PERIOD).GetTruncated();
    if (hours > 0 && m_CombatHours > 0 && period >= m_CombatHours)
        hours = std::max<std::int64_t>(hours * m_CombatHours / period, 1);
    return static_cast<std::int32_t>(hours);
}

void CUnit::DailyUpdate()
{
    for (std::size_t i = 0; i < m_CountryIntel.size();)
    {
        SCountryIntel& entry = m_CountryIntel[i];
        if (--entry[1] <= 0)
        {
            entry = m_CountryIntel.back();
            m_CountryIntel.pop_back();
        }
        else
            ++i;
    }
    if (m_Order->IsAssigned())
        m_Order->DailyUpdate();
    if (IsLand())
    {
        GrowDigIn();
        RotateManpower();
        RefreshForceNeeds();
    }
    DrawSupplies();
    if (!IsInCombat() && GetUnitServices().IsGameRunning())
    {
        CFixedPoint total;
        ApplyAttrition(total);
        if (CNavy* navy = AsNavy())
            navy->UnloadExcess();
    }
}

void CUnit::GrowDigIn()
{
    const CCountry* owner = m_Owner.GetCountry();
    const CArmy* army = AsArmy();
    if (!m_Path.empty() || owner == nullptr || !GetUnitServices().IsAtWar(*owner) || IsInCombat() ||
        GetUnitOwners().IsInBombingRaid(*this) || (army != nullptr && army->GetCarryingNavy() != nullptr))
        return;
    const std::int64_t cap = std::int64_t{MilitaryDefine(EMilitaryDefine::UNIT_DIGIN_CAP).GetRaw()} +
                             TechnologyValue(owner, TECH_DIG_IN_CAP).GetRaw();
    if (m_DigIn.GetRaw() < cap)
        m_DigIn = SaturatedRaw(std::int64_t{m_DigIn.GetRaw()} + RAW_ONE);
}

// Peacetime rotation takes men home; short supply makes it worse.
void CUnit::RotateManpower()
{
    const CCountry* owner = m_Owner.GetCountry();
    std::int64_t rate = CountryModifierValue(owner, MODIFIER_PEACETIME_MANPOWER_ROTATION).GetRaw();
    if (rate == 0)
        return;
    if (m_Supplies.GetRaw() < RAW_ONE)
    {
        const std::int64_t factor =
            CDefines::GetInstance().Get(ECountryDefine::PEACETIME_MANPOWER_ROTATION_LOW_SUPPLY_FACTOR).GetRaw();
        rate = rate * (RAW_ONE + factor * (RAW_ONE - m_Supplies.GetRaw()) / RAW_ONE) / RAW_ONE;
    }
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const std::int64_t max = subUnit->GetMaxStrength(false, false).GetRaw();
        const std::int64_t loss = max * rate / RAW_ONE / ROTATION_DAYS;
        subUnit->SetStrength(SaturatedRaw(std::clamp<std::int64_t>(subUnit->GetStrength().GetRaw() - loss, 0, max)));
        if (subUnit->GetStrength() > subUnit->GetHighest())
            subUnit->SetHighest(subUnit->GetStrength());
    }
}

void CUnit::RefreshForceNeeds()
{
    if (!IsHeadquarters())
        return;
    // Only what every machine holds alike decides: an AI agent lives on one
    // machine, the plan's flag on all of them.
    if (GetLevel() == LEVEL_THEATRE || m_Plan.IsActive())
        UpdateForceNeeds(m_ForceNeeds[0], m_ForceNeeds[1], m_ForceNeeds[2]);
    else
        for (std::vector<int>& needs : m_ForceNeeds)
            needs.clear();
}

bool CUnit::UpdateForceNeeds(std::vector<int>& wanted, std::vector<int>& missing, std::vector<int>& assigned)
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    const auto types = static_cast<std::size_t>(database.GetTypeCount());
    const bool hadEntries = !wanted.empty();
    wanted.resize(types, 0);
    missing.resize(types, 0);
    assigned.resize(types, 0);
    if (hadEntries)
    {
        std::fill(missing.begin(), missing.end(), 0);
        std::fill(assigned.begin(), assigned.end(), 0);
    }
    const CUnit* top = this;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    // A theatre whose plan is in force directs the forces of its tree itself.
    if (top->GetLevel() == LEVEL_THEATRE && top->GetPlan().IsActive())
        return false;
    // A plan in force asks for what its commands set (its want list, saved
    // and hashed); only one not in force works its needs out afresh.
    if (!m_Plan.IsActive())
        m_Plan.UpdateForceNeeds(*this);
    const std::vector<int>& plan = m_Plan.GetForces();
    if (std::none_of(plan.begin(), plan.end(), [](int count) { return count > 0; }))
        return false;
    std::vector<int> present;
    AddSubUnitsByTypeInTree(present);
    for (std::size_t type = 0; type < types && type < plan.size(); ++type)
    {
        wanted[type] = plan[type] - present[type];
        const int counting = database.GetCountingType(static_cast<int>(type));
        if (wanted[type] != 0 && counting >= 0 && counting < static_cast<int>(types))
            missing[static_cast<std::size_t>(counting)] += wanted[type];
    }
    std::vector<int> remaining = missing;
    bool any = false;
    for (std::size_t type = 0; type < types; ++type)
    {
        const int counting = database.GetCountingType(static_cast<int>(type));
        if (wanted[type] <= 0 || counting < 0 || counting >= static_cast<int>(types))
            continue;
        int& left = remaining[static_cast<std::size_t>(counting)];
        if (left <= 0)
            continue;
        assigned[type] = std::min(wanted[type], left);
        left -= assigned[type];
        any = true;
    }
    return any;
}
