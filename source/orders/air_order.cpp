// The air missions' common base: reading and writing, the target area, the
// readiness and time-of-day tests and the two flight steps of the strikes.

#include "orders/air_order.h"

#include "country/country.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/region.h"
#include "maths/fixed_point.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <thread>

namespace
{
constexpr float TWO_PI = 6.2831854820251465f;
constexpr float THREE_HALVES_PI = 4.71238911f;
// Taken while the program's statics are initialised, so it names the main thread only because that
// initialisation runs there. The assert in Execute and IsOnMainThread both compare against it.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

// In whole map units, so callers multiply by RAW_ONE before comparing with a raw fixed-point range
// or radius. Without a map the distance is 0, which passes those comparisons.
std::int64_t MapDistance(const CProvince& a, const CProvince& b)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetDistance(a.GetProvinceID(), b.GetProvinceID()) : 0;
}

} // namespace

CAirOrder::~CAirOrder()
{
    ClearVisited();
}

// The area goes out as its list of provinces, one entry each and in list order, because
// GetRotationCandidate walks that order. This method does not write the shape, radius or direction
// the list came from.
void CAirOrder::WriteMembers(CWriter& writer) const
{
    COrder::WriteMembers(writer);
    writer.WriteBool(TOKEN_return_to_base, IsReturningToBase());
    writer.WriteNewline();
    writer.WriteInt(TOKEN_priority, GetPriority());
    writer.WriteNewline();
    for (const CProvince* province : m_Targets)
    {
        writer.WriteInt(TOKEN_provinces, province->GetProvinceID());
        writer.WriteNewline();
    }
    // The counts as whole units of fixed point: the text form reads back
    // as the count, the binary form as its raw thousandths.
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    for (int type = 0; type < database.GetTypeCount(); ++type)
    {
        const CSubUnitDefinition& definition = database.GetByIndex(type);
        if (definition.IsAir())
            writer.WriteFixedPointMember(SaturatedRaw(std::int64_t{m_Wings.Get(type)} * RAW_ONE), definition.GetKey());
    }
    // A missing entry stands for no current target; the reader refuses ids of 0 and below, so null
    // cannot be written as 0.
    if (m_CurrentTarget != nullptr)
    {
        writer.WriteInt(TOKEN_current, m_CurrentTarget->GetProvinceID());
        writer.WriteNewline();
    }
}

// Keys are tried in turn as known tokens, then as sub-unit names, then by COrder. A token handled
// in the switch therefore never reaches the name lookup.
bool CAirOrder::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_priority:
    {
        int priority = GetPriority();
        if (!reader.ReadInt(priority))
            reader.ReportMalformed();
        SetPriority(priority);
        return true;
    }
    case TOKEN_return_to_base:
    {
        bool value = IsReturningToBase();
        reader.ReadBool(value);
        SetReturnToBase(value);
        return true;
    }
    // Both keys hold a province id and share the lookup. Saved provinces are appended without a
    // range or duplicate test, so the list comes back in its written order.
    case TOKEN_provinces:
    case TOKEN_current:
    {
        int id = 0;
        CProvince* province = reader.ReadInt(id) && id > 0 ? CUnit::FindProvince(id) : nullptr;
        if (province == nullptr)
            Refuse(reader);
        else if (token == TOKEN_provinces)
            m_Targets.push_back(province);
        else
            m_CurrentTarget = province;
        return true;
    }
    default:
        break;
    }
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    if (const CSubUnitDefinition* definition = database.FindByName(reader.GetKeyText()))
    {
        CFixedPoint count;
        if (!reader.ReadFixedPoint(count))
            reader.ReportMalformed();
        // Drops the fraction: a raw 3000 gives 3 wings, and 2999 would give 2.
        m_Wings.Set(definition->GetIndex(), count.GetRaw() / static_cast<std::int32_t>(RAW_ONE));
        return true;
    }
    return COrder::ReadMember(reader, token);
}

// A mission begins from the base: a unit that stands elsewhere is sent home first. Without a base
// there is nowhere to send it and nothing happens.
void CAirOrder::Start()
{
    const CUnit* unit = GetUnit();
    if (unit != nullptr && unit->GetBase() != nullptr && !IsInBaseProvince())
        ReturnToBase(*this);
}

bool CAirOrder::IsInBaseProvince() const
{
    const CUnit* unit = GetUnit();
    return unit != nullptr && unit->GetBase() != nullptr && unit->GetBase()->GetProvince() == unit->GetLocation();
}

// Handles what the missions share: time of day, range and the way home. The result is false
// without a unit or base, when a unit beyond its range has just been turned round, and when it is
// home after the end date; otherwise it is true.
bool CAirOrder::Execute()
{
    // The crowding tests read other units' current targets as they stand:
    // the missions run one by one in the serial step.
    assert(std::this_thread::get_id() == MAIN_THREAD);
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    const CProvince* home = unit->GetBase()->GetProvince();
    const CProvince* location = unit->GetLocation();
    if (!IsReturningToBase())
    {
        // The result is ignored on purpose of the flow below: what counts is whether the call
        // turned the unit back, so IsReturningToBase is read again afterwards.
        if (location != nullptr)
            CheckMissionTime(*this, GetTime(), *location);
        // A fighting unit is not turned back for range; the test waits until the combat is over.
        if (!IsReturningToBase() && !unit->IsInCombat() && !GetUnitOwners().HasAttackCombat(*unit) &&
            home != nullptr && location != nullptr)
        {
            // At the base the distance is 0: no square root for waiting units.
            const std::int64_t range = unit->GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
            const std::int64_t distance = location == home ? 0 : MapDistance(*home, *location);
            // Both sides are raw: a range of 500.000 is 500000, so distance 500 still passes and
            // 501 sends the unit home.
            if (range < RAW_ONE * distance)
            {
                ReturnToBase(*this);
                return false;
            }
        }
        // The flag is tested once more because the time check above may have ordered the return;
        // such a unit goes on to the homeward part below.
        if (!IsReturningToBase())
            return true;
    }
    if (location != home)
    {
        // A returning unit that has lost its path outside combat would hang where it is, so the
        // return is ordered again.
        if (!unit->HasPath() && !unit->IsInCombat())
            ReturnToBase(*this);
        return true;
    }
    // Home again: clearing the flag lets the mission fly anew on a later call. The end date itself
    // still counts as part of the mission, since only a date before today ends it.
    SetReturnToBase(false);
    return !(GetEndDate() < UnitServicesDate());
}

bool CAirOrder::IsOnMainThread()
{
    return std::this_thread::get_id() == MAIN_THREAD;
}

// Ready means the start date has come and both strength and organisation reach the limits of the
// order's stance. Any stance other than aggressive or passive uses the defensive limits.
bool CAirOrder::IsReady() const
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr || UnitServicesDate() < GetStartDate())
        return false;
    EMilitaryDefine strengthLimit = EMilitaryDefine::DEFENSIVE_STRENGTH_LIMIT;
    EMilitaryDefine organisationLimit = EMilitaryDefine::DEFENSIVE_ORGANISATION_LIMIT;
    if (GetStance() == STANCE_AGGRESSIVE)
    {
        strengthLimit = EMilitaryDefine::AGGRESSIVE_STRENGTH_LIMIT;
        organisationLimit = EMilitaryDefine::AGGRESSIVE_ORGANISATION_LIMIT;
    }
    else if (GetStance() == STANCE_PASSIVE)
    {
        strengthLimit = EMilitaryDefine::PASSIVE_STRENGTH_LIMIT;
        organisationLimit = EMilitaryDefine::PASSIVE_ORGANISATION_LIMIT;
    }
    std::int64_t strength = 0;
    std::int64_t maximum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
        strength += subUnit->GetStrength().GetRaw();
        maximum += subUnit->GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    }
    // The ratio is raw fixed point over the sums of the whole unit, not per sub-unit: 45.000 of
    // 60.000 gives 45000 * 1000 / 60000 = 750, or 0.75. With no maximum it becomes -1, which fails
    // against a limit of zero or more.
    const std::int64_t strengthRatio = maximum != 0 ? strength * RAW_ONE / maximum : -1;
    if (strengthRatio < MilitaryDefine(strengthLimit).GetRaw())
        return false;
    // Organisation is an average, so it is measured against the unit's own default value rather
    // than a sum; a default of zero again gives -1.
    const std::int64_t standard = unit->GetStatistics().GetStatistic(STAT_DEFAULT_ORGANISATION).GetRaw();
    const std::int64_t organisationRatio =
        standard != 0 ? std::int64_t{unit->GetAverageOrganisation().GetRaw()} * RAW_ONE / standard : -1;
    return organisationRatio >= MilitaryDefine(organisationLimit).GetRaw();
}

// Null, out-of-range and already listed provinces are dropped silently. New ones go to the end,
// which makes them last in the target rotation.
void CAirOrder::AddTargetProvince(CProvince* province)
{
    if (province == nullptr || !IsValidTarget(*province))
        return;
    if (std::find(m_Targets.begin(), m_Targets.end(), province) == m_Targets.end())
        m_Targets.push_back(province);
}

bool CAirOrder::IsValidTarget(const CProvince& province) const
{
    return IsInRange(province);
}

// Range is measured from the base, not from where the unit is now. Without a unit nothing is in
// range, so an area built then stays empty.
bool CAirOrder::IsInRange(const CProvince& province) const
{
    const CUnit* unit = GetUnit();
    return unit != nullptr && IsInRangeOfBase(*unit, province.GetProvinceID());
}

// The marks are a flat array indexed by province id that grows on demand, which makes the fill's
// "seen already" test a single lookup. Negative ids share slot 0.
void CAirOrder::Mark(const CProvince& province)
{
    const auto id = static_cast<std::size_t>(std::max(0, province.GetProvinceID()));
    if (id >= m_Marks.size())
        m_Marks.resize(id + 1, 0);
    m_Marks[id] = 1;
}

bool CAirOrder::IsMarked(const CProvince& province) const
{
    const auto id = static_cast<std::size_t>(std::max(0, province.GetProvinceID()));
    return id < m_Marks.size() && m_Marks[id] != 0;
}

// The list and the marks must be emptied together: a mark left from an earlier fill would keep the
// next one from entering that province.
void CAirOrder::ClearVisited()
{
    m_Visited.clear();
    m_Marks.clear();
}

// The bearing of the province as seen from the target, in radians: 0 towards greater y, a quarter
// turn towards greater x, half a turn towards smaller y. The sum lies between a quarter turn and
// five quarters and is not reduced here; IsAngleInSector does that.
float CAirOrder::GetAngleFromTarget(const CProvince& province) const
{
    const CProvince* target = GetTargetProvince();
    if (target == nullptr || target->GetTemplate() == nullptr || province.GetTemplate() == nullptr)
        return THREE_HALVES_PI;
    const auto tx = static_cast<float>(target->GetTemplate()->GetCentreX());
    const auto ty = static_cast<float>(target->GetTemplate()->GetCentreY());
    const auto px = static_cast<float>(province.GetTemplate()->GetCentreX());
    const auto py = static_cast<float>(province.GetTemplate()->GetCentreY());
    return std::atan2(py - ty, tx - px) + THREE_HALVES_PI;
}

bool CAirOrder::IsAngleInSector(float angle, float direction, float halfWidth)
{
    // fmod keeps the sign of the dividend: a lower edge below zero stays
    // negative, as the test below expects.
    const float hi = std::fmod(direction + halfWidth, TWO_PI);
    const float lo = std::fmod(direction - halfWidth, TWO_PI);
    const float value = std::fmod(angle, TWO_PI);
    if (hi > lo)
        return lo <= value && value <= hi;
    // The sector runs across the zero angle. For direction 6.0 and half width 0.5 the edges become
    // lo 5.5 and hi about 0.217, so an angle belongs if it lies above the first or below the
    // second.
    return value >= lo || value <= hi;
}

// Decides whether the fill goes on through a neighbour. Distance is taken straight from the
// target, not along the route, so the answer does not depend on which side the province was
// reached from and one test per fill is enough.
bool CAirOrder::ShouldDescend(std::int64_t limit, CProvince& neighbour) const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    // The limit is raw and the distance whole: a limit of 2500 admits distance 2 (2000) and stops
    // at 3 (3000).
    if (unit == nullptr || target == nullptr || !unit->CanEnter(neighbour) || !IsInRange(neighbour) ||
        limit < RAW_ONE * MapDistance(*target, neighbour))
        return false;
    return m_Shape != SHAPE_SECTOR ||
           IsAngleInSector(GetAngleFromTarget(neighbour), m_Direction, m_ArcWidth / 2.0f);
}

// The depth-first fill with its own stack, visiting the provinces in the
// order a recursive fill would, without its unbounded depth.
void CAirOrder::FloodFill(std::int64_t limit, CProvince& start)
{
    // One suspended step of the walk: the province and the index of the adjacency to look at next
    // when the walk comes back to it.
    struct SFrame
    {
        CProvince* m_Province;
        std::size_t m_Next;
    };
    // Neighbours have already passed the range test in ShouldDescend, so this one matters for the
    // start: a target out of range is not listed, yet the fill still spreads from it.
    const auto enter = [this](CProvince& province) {
        Mark(province);
        if (IsInRange(province))
            m_Targets.push_back(&province);
    };
    std::vector<SFrame> stack;
    stack.push_back({&start, 0});
    enter(start);
    while (!stack.empty())
    {
        SFrame& frame = stack.back();
        const CProvinceTemplate* definition = frame.m_Province->GetTemplate();
        if (definition == nullptr || frame.m_Next >= definition->GetAdjacencies().size())
        {
            stack.pop_back();
            continue;
        }
        // The index moves on before anything is pushed. The push further down may reallocate the
        // stack and leave the frame reference dangling, so it must not be used after that.
        const int id = definition->GetAdjacencies()[frame.m_Next++].m_Neighbour;
        CProvince* neighbour = CUnit::FindProvince(id);
        if (neighbour == nullptr || IsMarked(*neighbour))
            continue;
        // Marked before the test, so a refused province is not tried again from another side. It
        // also enters the visited list, which thus holds the refused border as well as the area.
        Mark(*neighbour);
        m_Visited.push_back(neighbour);
        if (!ShouldDescend(limit, *neighbour))
            continue;
        stack.push_back({neighbour, 0});
        enter(*neighbour);
    }
}

// Builds the list afresh from radius, direction and arc width; provinces toggled in or out by hand
// are lost. The target is put on the visited list here because the fill records only neighbours.
void CAirOrder::RebuildArea()
{
    ClearVisited();
    m_Targets.clear();
    CProvince* target = GetTargetProvince();
    if (target == nullptr)
        return;
    m_Visited.push_back(target);
    // Turns the radius into raw thousandths. The small addition makes up for float rounding: 2.3f
    // is stored slightly below 2.3 and could be cut to 2299, but with it gives 2300.
    FloodFill(static_cast<std::int64_t>(std::floor((m_Radius + 0.0005f) * 1000.0f)), *target);
}

// Works in two ways: with toggle it adds or removes one province and leaves the rest of the area
// alone; otherwise the province becomes the anchor that sets radius and direction, and the list is
// rebuilt for the shape. Choosing the target itself changes nothing.
void CAirOrder::SetAreaAnchor(CProvince* province, bool toggle)
{
    CProvince* target = GetTargetProvince();
    if (province != nullptr && province == target)
        return;
    if (toggle && province != nullptr)
    {
        const auto listed = std::find(m_Targets.begin(), m_Targets.end(), province);
        if (IsInRange(*province) && listed == m_Targets.end())
            m_Targets.push_back(province);
        else if (listed != m_Targets.end())
            m_Targets.erase(listed);
        return;
    }
    ClearVisited();
    m_Targets.clear();
    m_Anchor = province;
    if (province != nullptr && target != nullptr)
    {
        const std::int64_t range = GetUnit() != nullptr ? GetUnit()->GetStatistics().GetStatistic(STAT_RANGE).GetRaw() : 0;
        // The radius stops at the unit's range, in whole units: an anchor 9 away with a range of
        // 6.500 gives 6. Without a unit the range is 0 and so is the radius.
        const std::int64_t distance = std::min(MapDistance(*target, *province), range / RAW_ONE);
        m_Radius = static_cast<float>(distance);
        m_Direction = GetAngleFromTarget(*province);
    }
    // A null province skips the block above, so the shape is rebuilt with the radius and direction
    // it had before.
    if (target == nullptr)
        return;
    switch (m_Shape)
    {
    case SHAPE_SINGLE:
        if (IsInRange(*target))
            m_Targets.push_back(target);
        break;
    case SHAPE_REGION:
    {
        const CRegion* region = target->GetFirstRegion();
        // A target that belongs to no region is treated like the single shape.
        if (region == nullptr)
        {
            if (IsInRange(*target))
                m_Targets.push_back(target);
            break;
        }
        for (const int id : *region)
            if (CProvince* member = CUnit::FindProvince(id); member != nullptr && IsInRange(*member))
                m_Targets.push_back(member);
        break;
    }
    case SHAPE_CIRCLE:
    case SHAPE_SECTOR:
        m_Visited.push_back(target);
        FloodFill(static_cast<std::int64_t>(std::floor((m_Radius + 0.0005f) * 1000.0f)), *target);
        break;
    default:
        break;
    }
}

void CAirOrder::SetDirection(float radians)
{
    m_Direction = radians;
    if (m_Shape == SHAPE_SECTOR)
        RebuildArea();
}

// The value is not capped by the unit's range here, but the fill still tests each province against
// the base's range, so a large radius cannot list provinces out of reach.
void CAirOrder::SetRadius(float distance)
{
    m_Radius = distance;
    if (m_Shape == SHAPE_CIRCLE || m_Shape == SHAPE_SECTOR)
        RebuildArea();
}

// This is the full width of the sector; ShouldDescend passes half of it to each side of the
// direction.
void CAirOrder::SetArcWidth(float radians)
{
    m_ArcWidth = radians;
    if (m_Shape == SHAPE_SECTOR)
        RebuildArea();
}

// Judges day or night at the given location and the current date, and acts on the answer: at the
// wrong time a unit away from base is sent home, and one still at base loses its pending path. A
// time other than day or night permits flight at any hour.
bool CAirOrder::CheckMissionTime(CAirOrder& order, int time, const CProvince& location)
{
    const bool night = location.IsNightAtDate(UnitServicesDate());
    const bool flies = (time == TIME_DAY && !night) || (time == TIME_NIGHT && night) ||
                       (time != TIME_DAY && time != TIME_NIGHT);
    if (flies)
        return true;
    CUnit* unit = order.GetUnit();
    if (unit == nullptr)
        return false;
    if (!order.IsInBaseProvince())
        ReturnToBase(order);
    else if (unit->HasPath())
        unit->CancelMovement(false);
    return false;
}

// Needs a unit, which the strike steps check beforehand. If no path is found the unit keeps
// whatever path it had.
void CAirOrder::FlyTowardsTarget(CProvince& target)
{
    CUnit& unit = *GetUnit();
    std::vector<int> path;
    if (CPathFind::FindPath(CPathFind(), &unit, unit.GetLocation(), &target, path))
        unit.SetPath(path, true);
    // Here the hour of arrival at the target counts, not the present one, so the path must be set
    // before the estimate is read. A day mission that would arrive in the dark is called off.
    const bool night = target.IsNightAtDate(unit.GetArrivalEstimate());
    if ((GetTime() == TIME_DAY && night) || (GetTime() == TIME_NIGHT && !night))
    {
        if (IsInBaseProvince())
        {
            if (unit.HasPath())
                unit.CancelMovement(false);
        }
        else
            ReturnToBase(*this);
    }
    else if (unit.IsAtBase())
    {
        m_LaunchHour = UnitServicesDate();
        m_LaunchHour.AddHours(4);
    }
}

// One step of a strike that picks its target at the base, flies there and goes home. Choosing and
// flying take separate calls: the call that picks the target returns, and a later one sets the
// path.
void CAirOrder::FlyStrike(CAirOrder& order)
{
    CUnit* unit = order.GetUnit();
    if (unit == nullptr || order.IsReturningToBase() || unit->IsInCombat())
        return;
    if (GetUnitOwners().HasAttackCombat(*unit))
    {
        // Once the unit's attack is under way the target is forgotten, so the next sortie chooses
        // anew.
        order.m_CurrentTarget = nullptr;
        return;
    }
    if (!order.IsReady())
        ReturnToBase(order);
    if (unit->GetFuel().GetRaw() <= 0)
    {
        ReturnToBase(order);
        return;
    }
    // A unit with a path is on its way; leaving here keeps the flight from being planned again on
    // each call.
    if (unit->HasPath())
        return;
    if (unit->GetRecentAttackHours() > 0)
        ReturnToBase(order);
    if (order.GetEndDate() < UnitServicesDate())
        ReturnToBase(order);
    if (order.m_CurrentTarget == nullptr)
    {
        if (order.IsInBaseProvince() && order.IsReady())
            order.m_CurrentTarget = order.ChooseTarget();
        else if (order.IsInBaseProvince())
            ReturnToBase(order);
        if (order.m_CurrentTarget == nullptr)
            ReturnToBase(order);
        return;
    }
    if (order.m_CurrentTarget != unit->GetLocation() || unit->GetBase() == nullptr)
    {
        order.FlyTowardsTarget(*order.m_CurrentTarget);
        return;
    }
    // The unit stands in the target province with no combat and no path left, so the sortie is
    // over.
    ReturnToBase(order);
}

// Differs from FlyStrike in that the target is kept during combat and tested again on later calls,
// and a unit that reaches it without a fight may go on to another target without landing first.
void CAirOrder::FlyStrikeAtEnemy(CAirOrder& order)
{
    CUnit* unit = order.GetUnit();
    if (unit == nullptr || order.IsReturningToBase())
        return;
    // An unready unit simply waits at its base; the test further down sends home one that is
    // already out.
    if (order.IsInBaseProvince() && !order.IsReady())
        return;
    if (unit->IsInCombat() || GetUnitOwners().HasAttackCombat(*unit))
        return;
    if (!order.IsReady())
        ReturnToBase(order);
    if (unit->GetFuel().GetRaw() <= 0)
    {
        ReturnToBase(order);
        return;
    }
    if (unit->HasPath())
        return;
    if (order.GetEndDate() < UnitServicesDate())
        ReturnToBase(order);
    if (unit->GetRecentAttackHours() > 0)
    {
        ReturnToBase(order);
        return;
    }
    // A land target is good only while its controller is at war with the unit's owner, so one that
    // changes hands or makes peace is given up. Sea provinces pass without a war test.
    const auto isGood = [&order](const CProvince* target) {
        return target != nullptr && (IsSeaProvince(*target) || order.IsOwnerAtWarWith(*target));
    };
    CProvince* target = order.m_CurrentTarget;
    if (isGood(target))
    {
        if (target != unit->GetLocation() || unit->GetBase() == nullptr)
        {
            order.FlyTowardsTarget(*target);
            return;
        }
        if (!(order.GetEndDate() < UnitServicesDate()))
        {
            // Chosen from the air over the old target; the new one is flown to on a later call,
            // and only when there is none does the unit head home.
            order.m_CurrentTarget = order.ChooseTarget();
            if (order.m_CurrentTarget != nullptr)
                return;
        }
        ReturnToBase(order);
        return;
    }
    if (order.IsInBaseProvince() && order.IsReady())
        order.m_CurrentTarget = order.ChooseTarget();
    else if (order.IsInBaseProvince())
        ReturnToBase(order);
    if (!isGood(order.m_CurrentTarget))
        ReturnToBase(order);
}

bool CAirOrder::IsBusy(const CUnit& unit)
{
    return unit.IsInCombat() || GetUnitOwners().HasAttackCombat(unit);
}

bool CAirOrder::IsHome(const CUnit& unit)
{
    const CProvince* home = GetHomeProvince(unit);
    return home != nullptr && home == unit.GetLocation();
}

std::string CAirOrder::TypedStatus(const char* shortKey, const char* state)
{
    CLocalisedText text(shortKey);
    text.SetParameter("TYPE", CLocalisedText(state));
    return text.Format(GetCurrentTextFormat());
}

// The first match wins: returning outranks a fight, and a unit in its home province counts as
// waiting even in combat. The fighting text is left for a busy unit away from home.
std::string CAirOrder::GetFlightStatus(const char* shortKey) const
{
    const CUnit* unit = GetUnit();
    const char* state = "CAG_FIGHTING";
    if (IsReturningToBase())
        state = "STRAT_BOMB_RETURNING";
    else if (unit == nullptr || IsHome(*unit))
        state = "STRAT_BOMB_WAITING";
    else if (!IsBusy(*unit))
        state = "PARA_FLYING";
    return TypedStatus(shortKey, state);
}

std::string CAirOrder::GetStandardStatus(const char* shortKey, const char* parameter) const
{
    const char* state = "STRAT_BOMB_WAITING";
    // A unit that has a target but sits unready at its base is shown as waiting; once it is away,
    // readiness no longer matters for the text.
    if (IsReturningToBase())
        state = "STRAT_BOMB_RETURNING";
    else if ((!IsInBaseProvince() || IsReady()) && m_CurrentTarget != nullptr)
        state = "STRAT_BOMB_ATTACKING";
    CLocalisedText stateText(state);
    if (m_CurrentTarget != nullptr)
        stateText.SetParameter("PROV", m_CurrentTarget->GetName());
    CLocalisedText text(shortKey);
    text.SetParameter(parameter, stateText);
    return text.Format(GetCurrentTextFormat());
}

// The controller counts, not the owner of the land, so an occupied province follows its occupier.
// Without a controller the answer is false.
bool CAirOrder::IsOwnerAtWarWith(const CProvince& province) const
{
    const CUnit* unit = GetUnit();
    const CCountry* controller = province.GetController().GetCountry();
    return unit != nullptr && controller != nullptr && controller->IsAtWarWith(unit->GetOwner(), &province);
}

// Counts sub-units, not units: two units of 4 and 2 sub-units aimed here give 6. Only countries at
// war with the controller are searched, and the asking unit is counted too if this is its current
// target.
int CAirOrder::CountWingsTargeting(const CProvince& province) const
{
    const CCountry* controller = province.GetController().GetCountry();
    if (controller == nullptr)
        return 0;
    int wings = 0;
    for (const CCountryTag& enemy : controller->GetCurrentAtWarWith())
    {
        const CCountry* country = enemy.GetCountry();
        if (country == nullptr)
            continue;
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            if (!unit->IsAir())
                continue;
            const COrder& order = unit->GetOrder();
            // The cast is unchecked, so IsAirOrder may be true only for orders derived from
            // CAirOrder.
            if (order.IsAssigned() && order.IsAirOrder() &&
                static_cast<const CAirOrder&>(order).GetCurrentTarget() == &province)
                wings += unit->GetSubUnitCount();
        }
    }
    return wings;
}

int CAirOrder::GetOwnerIntel(const CProvince& province) const
{
    const CUnit* unit = GetUnit();
    return unit != nullptr ? province.GetIntelLevel(unit->GetOwner().GetIndex()) : 0;
}

// Proposes the next target without setting it. With A, B and C listed, B leads to C and C back to
// A; a current target that is not on the list is kept, and the result is null only when there is
// neither a list nor a current target.
CProvince* CAirOrder::GetRotationCandidate() const
{
    if (m_Targets.empty())
        return m_CurrentTarget;
    if (m_CurrentTarget == nullptr)
        return m_Targets.front();
    const auto listed = std::find(m_Targets.begin(), m_Targets.end(), m_CurrentTarget);
    if (listed == m_Targets.end())
        return m_CurrentTarget;
    return std::next(listed) != m_Targets.end() ? *std::next(listed) : m_Targets.front();
}

// Scales a score down by the local anti-air: 600 at 1.500 gives 600 * 1000 / 1500 = 400. A zero
// modifier leaves the value as it is and avoids dividing by zero.
std::int64_t CAirOrder::DivideByAntiAir(std::int64_t value, const CProvince& province)
{
    const std::int64_t antiAir = province.GetModifier().GetValue(MODIFIER_LOCAL_ANTI_AIR).GetRaw();
    return antiAir != 0 ? value * RAW_ONE / antiAir : value;
}
