// The rebase, carrier, reserve and join missions.

#include "orders/air_base_orders.h"

#include "country/country.h"
#include "map/owner_area.h"
#include "map/port.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/unit_base_province.h"
#include "maths/fixed_point.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "orders/path_find.h"
#include "orders/prepared_search.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <array>
#include <cassert>

namespace
{
// Moves air units between bases: to another province's air base, onto a carrier fleet, into a
// reserve, or into another air unit that absorbs their wings. IsValid tests the target, Start sets
// the bond and the first flight, and repeated Execute calls return true while the mission goes on
// and false once it is over or impossible. The reserve and the join also act in DailyUpdate, the
// one swapping wings at its base, the other chasing a target that moves. Flights outwards go
// through FlyUnitTo, while ReturnToBase covers flights home.
constexpr int RESERVE_BUCKETS = 4;

// A building of size zero counts as no air base, just like a missing one.
bool HasAirBase(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetAirBaseBuilding();
    return base != nullptr && base->GetSize().GetRaw() > 0;
}

// The plain path to the province; the unit takes it when found, or always.
// A rebase's command may have searched it ahead.
bool FlyUnitTo(CUnit& unit, const CProvince& province, bool onlyWhenFound)
{
    // With onlyWhenFound a failed search leaves the unit's present path alone. Without it the
    // result replaces that path even on failure. The return value tells of the search, not of
    // whether a path was set.
    std::vector<int> path;
    const CProvince* start = unit.GetLocation();
    const bool found = start != nullptr ? CPreparedSearch::FindPath(CPreparedSearchOffer::GetCurrent(),
                                                                    CPreparedSearch::EFinder::PLAIN, unit, *start,
                                                                    province, path)
                                        : CPathFind::FindPath(CPathFind(), &unit, start, &province, path);
    if (found || !onlyWhenFound)
        unit.SetPath(path, true);
    return found;
}

// A ship's room for air units, in wings.
std::int64_t AirCapacity(const CSubUnit& ship)
{
    // This is the raw fixed-point value, so one wing of room is RAW_ONE; callers divide before
    // comparing it with a count of wings.
    return ship.GetType().GetStatistic(STAT_CARRIER_SIZE).GetRaw();
}

// Air groups hang under the fleet as a whole, so their carrier ship tells which vessel each one
// fills. Every sub-unit of a matching group takes one place.
int WingsOnShip(const CUnit& fleet, const CSubUnit& ship)
{
    int wings = 0;
    for (const CUnit* child : fleet.GetChildren())
        if (const CAir* air = child->AsAir(); air != nullptr && air->GetCarrierShip() == &ship)
            wings += child->GetSubUnitCount();
    return wings;
}

// The result is a raw fraction in which RAW_ONE means full strength. The product is widened to 64
// bits before the division. A type with no maximum strength gives -1, which Reinforce never
// accepts as a replacement because it asks for a ratio above zero.
std::int64_t StrengthRatio(const CSubUnit& wing)
{
    const std::int64_t maximum = wing.GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    return maximum != 0 ? std::int64_t{wing.GetStrength().GetRaw()} * RAW_ONE / maximum : -1;
}

// A null parameter means that the text has nothing to fill in, and value is then ignored.
std::string Status(const char* key, const char* parameter, const std::string& value)
{
    CLocalisedText text(key);
    if (parameter != nullptr)
        text.SetParameter(parameter, value);
    return text.Format(GetCurrentTextFormat());
}

} // namespace

// The air rebase.

int CRebaseAirOrder::GetType() const
{
    return TOKEN_rebase_air;
}

// The base must be held by a controller that is a friend of the unit's owner and not at war with
// it. The province's owner is not asked for, only a valid owner area.
bool CRebaseAirOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr)
        return false;
    const CCountry* controller = target->GetController().GetCountry();
    return controller != nullptr && !controller->IsAtWarWith(unit->GetOwner(), target) &&
           controller->IsFriend(unit->GetOwner(), true) && HasAirBase(*target) && target->GetOwnerArea().IsValid();
}

// Execute calls this again on every pass, so a unit already under way or fighting is left alone
// instead of having its path searched anew.
void CRebaseAirOrder::Start()
{
    CUnit* unit = GetUnit();
    if (unit != nullptr && GetTargetProvince() != nullptr && !unit->HasPath() && !unit->IsInCombat())
        FlyUnitTo(*unit, *GetTargetProvince(), true);
}

bool CRebaseAirOrder::Execute()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr || !HasHome(*unit))
        return false;
    // A group based on a ship is taken out of its fleet before it gets a land base.
    if (const CAir* air = unit->AsAir(); air != nullptr && air->GetCarrierShip() != nullptr)
        unit->RemoveFromParent(false);
    // The new base becomes home before the flight, not on landing. From here on, whatever sends
    // the unit home sends it to the target.
    if (unit->GetBase() != &target->GetAirBase())
        unit->SetBase(&target->GetAirBase());
    if (unit->GetLocation() == target)
    {
        // Arrival costs organisation: each wing keeps the share RAW_ONE / 2000 of it. Multiplying
        // before dividing keeps the fraction, and a negative result is raised to zero.
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            subUnit->SetOrganisation(SaturatedRaw(
                std::max<std::int64_t>(0, std::int64_t{subUnit->GetOrganisation().GetRaw()} * RAW_ONE / 2000)));
        return false;
    }
    // Before its start date the order stays alive without flying, though the base has already been
    // changed above.
    if (UnitServicesDate() < unit->GetStartDate())
        return true;
    Start();
    // A unit in combat has no new path from Start but keeps the order for a later pass. With
    // neither path nor combat, no way was found and the order ends.
    return unit->HasPath() || unit->IsInCombat();
}

std::string CRebaseAirOrder::GetStatusText() const
{
    const CProvince* target = GetTargetProvince();
    return Status("ORDER_AIR_REBASE_SHORT_DESC", "PROV", target != nullptr ? target->GetName() : std::string());
}

// The rebase to a carrier.

int CRebaseToCarrierMission::GetType() const
{
    return TOKEN_rebase_to_carrier;
}

// The first ship whose free room takes the whole group wins; a group is never split. A capacity of
// 2.5 wings counts as 2, so with one wing aboard a group of one fits and a group of two does not.
const CShip* CRebaseToCarrierMission::FindShipWithRoom(const CUnit& fleet, const CUnit& air)
{
    for (const std::unique_ptr<CSubUnit>& subUnit : fleet.GetSubUnits())
    {
        const auto* ship = dynamic_cast<const CShip*>(subUnit.get());
        if (ship == nullptr || AirCapacity(*ship) <= 0)
            continue;
        if (AirCapacity(*ship) / RAW_ONE >= WingsOnShip(fleet, *ship) + air.GetSubUnitCount())
            return ship;
    }
    return nullptr;
}

// Fleets in the province come before those in its port, and the first one of the same owner with a
// fitting ship is taken. Null means that none fits.
CUnit* CRebaseToCarrierMission::FindCarrierFleet(const CUnit& air, const CProvince& province)
{
    const auto fits = [&air](CUnit* unit) {
        return unit->AsNavy() != nullptr && unit->GetOwner() == air.GetOwner() &&
               FindShipWithRoom(*unit, air) != nullptr;
    };
    for (CUnit* unit : province.GetUnits())
        if (fits(unit))
            return unit;
    if (const CPort* port = province.GetPort())
        for (CUnit* unit : *port)
            if (fits(unit))
                return unit;
    return nullptr;
}

bool CRebaseToCarrierMission::IsValid() const
{
    const CUnit* unit = GetUnit();
    return unit != nullptr && GetTargetProvince() != nullptr && unit->IsAir() && unit->IsCarrierAirGroup() &&
           FindCarrierFleet(*unit, *GetTargetProvince()) != nullptr;
}

void CRebaseToCarrierMission::WriteMembers(CWriter& writer) const
{
    CAirOrder::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_carrier_target);
    writer.WriteId(m_Carrier.GetId());
    writer.WriteNewline();
}

// True means that the token was recognised, so a malformed id is reported and still returns true.
bool CRebaseToCarrierMission::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_carrier_target)
        return CAirOrder::ReadMember(reader, token);
    CID id;
    if (reader.ReadId(id))
        m_Carrier.SetId(id);
    else
        reader.ReportMalformed();
    return true;
}

// The caller must have checked the unit, which is dereferenced at once. The carrier may be gone,
// and then nothing happens.
void CRebaseToCarrierMission::FlyToCarrier()
{
    CUnit& unit = *GetUnit();
    CUnit* fleet = m_Carrier.Get();
    if (fleet == nullptr || fleet->GetLocation() == nullptr || !FlyUnitTo(unit, *fleet->GetLocation(), true))
        return;
    const CProvince* target = GetTargetProvince();
    if (target == nullptr)
        return;
    // The arrival estimate needs the path just set, so the hour can only be checked after it. A
    // day mission that would arrive by night, or a night mission by day, is called off: a unit at
    // home drops its path, one elsewhere turns back. Other time settings fly at any hour.
    const bool night = target->IsNightAtDate(unit.GetArrivalEstimate());
    if ((GetTime() == TIME_DAY && night) || (GetTime() == TIME_NIGHT && !night))
    {
        if (IsHome(unit))
            unit.CancelMovement(false);
        else
            ReturnToBase(*this);
    }
}

void CRebaseToCarrierMission::Start()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr)
        return;
    CUnit* found = FindCarrierFleet(*unit, *target);
    if (found == nullptr)
        return;
    m_Carrier = CRef<CUnit>(found);
    CUnit* fleet = m_Carrier.Get();
    CAir* air = unit->AsAir();
    if (fleet == nullptr || air == nullptr)
        return;
    // Room is sought before the group is attached, because WingsOnShip would count the group's own
    // wings once it hangs under the fleet with this ship set.
    if (const CShip* ship = FindShipWithRoom(*fleet, *unit))
    {
        assert(IsOnMainThread());
        air->SetCarrierShip(ship);
        unit->AttachTo(*fleet);
    }
    FlyToCarrier();
}

bool CRebaseToCarrierMission::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || m_Carrier.Get() == nullptr || !HasHome(*unit))
        return false;
    if (IsBusy(*unit) || unit->HasPath())
        return true;
    if (unit->IsAtBase())
        return false;
    // Idle away from its base, for instance after a flight called off for the hour, the group
    // tries again towards the fleet's present location.
    FlyToCarrier();
    return true;
}

std::string CRebaseToCarrierMission::GetStatusText() const
{
    return GetFlightStatus("REBASE_TO_CAG_MISSION_SHORT_DESC");
}

// The air reserve.

int CAirReserveOrder::GetType() const
{
    return TOKEN_air_reserve;
}

bool CAirReserveOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr && !unit->IsInCombat() && HasAirBase(*target) &&
           unit->CanEnter(*target);
}

void CAirReserveOrder::Start()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr)
        return;
    // The base is changed first, so that the return flight below leads to the reserve's province
    // and not to the old home.
    if (GetHomeProvince(*unit) != target)
        unit->SetBase(&target->GetAirBase());
    if (unit->GetLocation() != target)
        ReturnToBase(*this);
}

bool CAirReserveOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || !HasHome(*unit))
        return false;
    // The base class's result is ignored: a reserve has no natural end and lasts as long as it is
    // flying back or standing at its target without a path.
    CAirOrder::Execute();
    if (IsReturningToBase())
        return true;
    return !unit->HasPath() && unit->GetLocation() == GetTargetProvince();
}

void CAirReserveOrder::DailyUpdate()
{
    CUnit* reserve = GetUnit();
    if (reserve == nullptr || reserve->GetLocation() != GetTargetProvince() || reserve->GetBase() == nullptr)
        return;
    assert(IsOnMainThread());
    // Units are sorted by priority before any swap, so the best wings go to the highest bucket, 3,
    // and what is left to the lower ones down to 0. Priorities outside that range get nothing.
    std::array<std::vector<CUnit*>, RESERVE_BUCKETS> buckets;
    for (CUnit* unit : reserve->GetBase()->GetUnits())
    {
        if (!unit->GetOrder().IsAssigned())
            continue;
        const int priority = unit->GetOrder().GetNavalPriority();
        if (priority >= 0 && priority < RESERVE_BUCKETS)
            buckets[static_cast<std::size_t>(priority)].push_back(unit);
    }
    for (int bucket = RESERVE_BUCKETS - 1; bucket >= 0; --bucket)
    {
        for (CUnit* unit : buckets[static_cast<std::size_t>(bucket)])
        {
            // Orders are looked at again here because they were read before the swaps began; a
            // unit whose priority no longer matches its bucket is passed over.
            if (unit == reserve || !unit->GetOrder().IsAssigned())
                continue;
            if (unit->GetOrder().GetNavalPriority() == bucket)
                Reinforce(*unit);
            if (reserve->GetSubUnitCount() == 0)
                return;
        }
    }
}

// Returns the number of wings swapped, zero when the unit does not qualify. It must be an air unit
// of the same owner in the same place, with an order and without the reinforcement mark.
int CAirReserveOrder::Reinforce(CUnit& unit)
{
    CUnit& reserve = *GetUnit();
    if (!unit.IsAir() || !unit.GetOrder().IsAssigned() || unit.IsReinforcementMarked() ||
        unit.GetOwner() != reserve.GetOwner() || unit.GetLocation() != reserve.GetLocation())
        return 0;
    // The stance picks the strength below which a wing is replaced; any stance other than
    // aggressive or passive uses the defensive limit.
    EMilitaryDefine limit = EMilitaryDefine::DEFENSIVE_STRENGTH_LIMIT;
    if (unit.GetOrder().GetStance() == STANCE_AGGRESSIVE)
        limit = EMilitaryDefine::AGGRESSIVE_STRENGTH_LIMIT;
    else if (unit.GetOrder().GetStance() == STANCE_PASSIVE)
        limit = EMilitaryDefine::PASSIVE_STRENGTH_LIMIT;
    const std::int64_t threshold = CDefines::GetInstance().Get(limit).GetRaw();
    int swaps = 0;
    // Each round trades the unit's weakest wing for the reserve's strongest of that type. With a
    // limit of 50%, wings at 30% and 45% and a reserve at 90% and 60%, the first round trades 30
    // for 90, the second 45 for 60, and the third finds none below the limit: two swaps. The loop
    // ends because every trade strictly raises the unit's strength.
    for (;;)
    {
        CSubUnit* weakest = nullptr;
        std::int64_t weakestRatio = 0;
        for (const std::unique_ptr<CSubUnit>& wing : unit.GetSubUnits())
        {
            const std::int64_t ratio = StrengthRatio(*wing);
            // A wing at full strength is never replaced, even if the limit is set at or above
            // full.
            if (wing->IsWing() && ratio < threshold && ratio < RAW_ONE && (weakest == nullptr || ratio < weakestRatio))
            {
                weakest = wing.get();
                weakestRatio = ratio;
            }
        }
        if (weakest == nullptr)
            break;
        CSubUnit* strongest = nullptr;
        std::int64_t strongestRatio = 0;
        for (const std::unique_ptr<CSubUnit>& wing : reserve.GetSubUnits())
        {
            const std::int64_t ratio = StrengthRatio(*wing);
            if (wing->GetType().GetIndex() == weakest->GetType().GetIndex() && ratio > weakestRatio && ratio > 0 &&
                (strongest == nullptr || ratio > strongestRatio))
            {
                strongest = wing.get();
                strongestRatio = ratio;
            }
        }
        // When the weakest wing has no stronger match, the swapping stops for this unit, and its
        // other wings are not tried.
        if (strongest == nullptr)
            break;
        // The fresh wing joins before the worn one leaves, so the unit is never without wings. The
        // reserve ends each trade with as many wings as before.
        unit.AddSubUnit(reserve.RemoveSubUnit(*strongest));
        reserve.AddSubUnit(unit.RemoveSubUnit(*weakest));
        ++swaps;
    }
    const CCountryTag local = GetUnitServices().GetLocalPlayer();
    CCountry* localCountry = local.GetCountry();
    const CCountry* owner = reserve.GetOwner().GetCountry();
    // The swaps are done for every country; only the message depends on the local player, so
    // nothing below may change the state of the game.
    if (swaps == 0 || !local.IsValid() || local != reserve.GetOwner() || localCountry == nullptr)
        return swaps;
    CMessage::CTextValues values = localCountry->UpdateTextParameters();
    values.emplace_back("MONARCHTITLE", owner != nullptr ? owner->GetGovernmentTitle() : std::string());
    values.emplace_back("RESERVE", reserve.GetName());
    values.emplace_back("TARGET", unit.GetName());
    values.emplace_back("NUM", std::to_string(swaps));
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation,
                CMessage(handler.GetMessageType(MESSAGE_REINFORCE_AIR), std::move(values), reserve.GetLocation(), {},
                         {}, reserve.GetOwner(), unit.GetOwner(), reserve.GetId()));
    return swaps;
}

std::string CAirReserveOrder::GetStatusText() const
{
    return Status("ORDER_AIR_RESERVE_SHORT_DESC", nullptr, std::string());
}

// The join.

CJoinAirOrder::~CJoinAirOrder()
{
    if (CUnit* target = m_Target.Get())
        target->SetReinforcementMarked(true);
}

int CJoinAirOrder::GetType() const
{
    return TOKEN_join_air;
}

void CJoinAirOrder::WriteMembers(CWriter& writer) const
{
    CAirOrder::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_target);
    writer.WriteId(m_Target.GetId());
    writer.WriteNewline();
}

bool CJoinAirOrder::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_target)
        return CAirOrder::ReadMember(reader, token);
    // The order's own target is written last, after the target every order
    // may hold: of two, the first is that one.
    CID id;
    if (!reader.ReadId(id))
    {
        reader.ReportMalformed();
        return true;
    }
    // With ids 12 and then 34, the first read leaves 12 here, and the second hands 12 to the base
    // order and keeps 34. A single id stays here, and the base order's target remains unset.
    if (!m_Target.GetId().IsNull())
        SetTargetId(m_Target.GetId());
    m_Target.SetId(id);
    return true;
}

void CJoinAirOrder::Fly()
{
    CUnit& unit = *GetUnit();
    CUnit* target = m_Target.Get();
    if (target == nullptr)
        return;
    CProvince* destination = target->GetLocation();
    // A target that is itself rebasing is met at its destination, not followed to where it is now.
    if (target->GetOrder().GetType() == TOKEN_rebase_air)
        destination = target->GetOrder().GetTargetProvince();
    if (destination == nullptr)
        return;
    // The path is set even when the search fails, so an old path to a former meeting place does
    // not survive.
    if (destination != unit.GetLocation())
        FlyUnitTo(unit, *destination, false);
    // DailyUpdate compares this province with the target's location to notice a move, so it is
    // recorded even when no flight was needed.
    SetTargetProvince(destination);
}

void CJoinAirOrder::Start()
{
    if (GetUnit() == nullptr)
        return;
    // An order created with only the general target takes its unit from there; a target already
    // set here has precedence.
    if (m_Target.Get() == nullptr && !GetTargetId().IsNull())
        m_Target = CRef<CUnit>(GetTargetUnit());
    Fly();
}

bool CJoinAirOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || !HasHome(*unit))
        return false;
    CUnit* target = m_Target.Get();
    // A foreign unit is refused like a joining one: the wings go home.
    if (target != nullptr && target != unit && target->GetOrder().GetType() != TOKEN_join_air &&
        target->GetSubUnitCount() > 0 && target->GetOwner() == unit->GetOwner())
    {
        // The wings change over only when both units stand in one province; until then the base
        // class carries the flight on.
        if (target->GetLocation() != unit->GetLocation())
            return CAirOrder::Execute();
        assert(IsOnMainThread());
        // Each removal shortens the list, so the front is taken afresh every time instead of
        // iterating over it.
        while (!unit->GetSubUnits().empty())
            target->AddSubUnit(unit->RemoveSubUnit(*unit->GetSubUnits().front()));
        // The emptied unit is queued, not destroyed here, since this order belongs to it and is
        // still running.
        GetUnitServices().QueueForRemoval(*unit);
        return false;
    }
    // The target is gone, empty, foreign, joining another unit or this unit itself. Refusing a
    // joining target keeps two units from chasing each other.
    ReturnToBase(*this);
    return false;
}

void CJoinAirOrder::DailyUpdate()
{
    CUnit* target = m_Target.Get();
    if (GetUnit() != nullptr && target != nullptr && target->GetLocation() != GetTargetProvince())
        Fly();
}

std::string CJoinAirOrder::GetStatusText() const
{
    // The text is empty once the target no longer resolves.
    const CUnit* target = CRef<CUnit>::Resolve(m_Target.GetId());
    return target != nullptr ? Status("ORDER_JOIN_AIR_SHORT_DESC", "UNIT", target->GetName()) : std::string();
}
