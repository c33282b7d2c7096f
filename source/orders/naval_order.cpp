// The naval missions' shared steps and keys.

#include "orders/naval_order.h"

#include "country/country.h"
#include "institutions/faction.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_services.h"

#include <cstdint>
#include <vector>

namespace
{
// The damage above which a ship counts as damaged, by stance, in thousandths.
constexpr std::int64_t REPAIR_LIMITS[] = {500, 250, 100};
// Naval distances at or above this never count.
constexpr std::int64_t NO_PORT_DISTANCE = 999999000;

// (maximum - strength) x 1000 / maximum of the ship's type; -1 for a type
// without a maximum.
std::int64_t Damage(const CSubUnit& ship)
{
    const std::int64_t maximum = ship.GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    // A type without a maximum can't be divided by, and the -1 lies below every repair limit, so
    // NeedsRepair counts such a ship as sound.
    if (maximum == 0)
        return -1;
    // The multiplication comes before the integer division to keep the thousandths. A ship at 30
    // of 40 has lost 10, which gives 250.
    return (maximum - ship.GetStrength().GetRaw()) * RAW_ONE / maximum;
}

std::int64_t TotalStrength(const CUnit& unit)
{
    return unit.GetStrength().GetRaw();
}
} // namespace

// Sorts the ships by the first test that matches, so a capital ship is never counted among the
// others, and transports go into none of the three counts. Without a unit the counts stay at zero
// until a saved block fills them.
CNavalOrder::CNavalOrder(CUnit* unit, CProvince* target) : COrder(unit, target)
{
    if (unit == nullptr)
        return;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
        if (!subUnit->IsShip())
            continue;
        const CSubUnitDefinition& type = subUnit->GetType();
        if (type.IsCapital())
            ++m_Capital;
        else if (type.IsSub())
            ++m_Submarines;
        else if (!type.IsTransport())
            ++m_Other;
    }
}

void CNavalOrder::WriteMembers(CWriter& writer) const
{
    // The order's own keys must come first: ReadMember tells the two return_to_base and priority
    // values apart by nothing but their order.
    COrder::WriteMembers(writer);
    writer.WriteBool(TOKEN_return_to_base, m_NavalReturn);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_priority, m_NavalPriority);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_capital, m_Capital);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_sub_unit, m_Submarines);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_other, m_Other);
    writer.WriteNewline();
}

// Handles both doubled keys here, so they don't reach COrder::ReadMember. The read counters belong
// to the object and are not reset, so one order object is meant to read one block.
bool CNavalOrder::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_return_to_base:
    {
        bool value = false;
        reader.ReadBool(value);
        // With "yes" and then "no" in the block, the first pass puts yes into both m_FirstReturn
        // and m_NavalReturn. The second hands yes to the order through SetReturnToBase and leaves
        // no in m_NavalReturn. With a single key the order's own flag is not touched.
        if (++m_ReturnReads == 1)
            m_FirstReturn = value;
        else
            SetReturnToBase(m_FirstReturn);
        m_NavalReturn = value;
        return true;
    }
    case TOKEN_priority:
    {
        int value = 0;
        reader.ReadInt(value);
        // Works like the return flag: values 3 and then 5 end as 3 for the order and 5 for the
        // mission.
        if (++m_PriorityReads == 1)
            m_FirstPriority = value;
        else
            SetPriority(m_FirstPriority);
        m_NavalPriority = value;
        return true;
    }
    // The saved counts replace those the constructor took, so a loaded mission keeps the numbers
    // it was given with.
    case TOKEN_capital:  reader.ReadInt(m_Capital); return true;
    case TOKEN_sub_unit: reader.ReadInt(m_Submarines); return true;
    case TOKEN_other:    reader.ReadInt(m_Other); return true;
    default:             return COrder::ReadMember(reader, token);
    }
}

bool CNavalOrder::IsTargetInRange() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr && IsInRangeOfBase(*unit, target->GetProvinceID());
}

std::string CNavalOrder::GetStatusText() const
{
    const CProvince* target = GetTargetProvince();
    return GetName() + " :" + (target != nullptr ? target->GetName() : std::string());
}

bool CNavalOrder::ExecuteBaseStep()
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    // The mission's own flag ends the mission once the fleet stands in its base. It is cleared
    // first, so that it can't end a later step as well.
    if (m_NavalReturn && unit->GetLocation() == unit->GetBase()->GetProvince())
    {
        m_NavalReturn = false;
        return false;
    }
    // An end date equal to the start date means that the mission has no end. Otherwise it is over
    // from the end date itself, not from the hour after it.
    if (GetEndDate() != GetStartDate() && !(GetUnitServices().GetDate() < GetEndDate()))
        return false;
    return true;
}

void CNavalOrder::SailTo(CUnit& unit, const CProvince& target, const CProvince* from, bool safe)
{
    if (unit.GetLocation() == &target || !unit.CanMoveTo(target))
        return;
    std::vector<int> path;
    if (safe)
        CPathFind::FindPath(CSafeNavalPathFind(), &unit, from, &target, path);
    else
        CPathFind::FindPath(CPathFind(), &unit, from, &target, path);
    // The result of the search is not tested: when nothing is found the empty path is set, and the
    // callers that look at HasPath may plan again.
    unit.SetPath(path, true);
}

void CNavalOrder::SailToSafely(CUnit& unit, const CProvince& target)
{
    if (unit.GetLocation() == &target || !unit.CanMoveTo(target))
        return;
    SailTo(unit, target, unit.GetLocation(), true);
}

bool CNavalOrder::NeedsRepair() const
{
    const CUnit* unit = GetUnit();
    const CCountry* owner = unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
    // Fleets of computer-controlled countries are never sent home by this test.
    if (owner == nullptr || GetUnitServices().IsComputerControlled(*owner))
        return false;
    const int stance = GetStance();
    // A stance outside 0 to 2 takes the middle limit, 250.
    const std::int64_t limit = stance >= 0 && stance <= 2 ? REPAIR_LIMITS[stance] : REPAIR_LIMITS[1];
    int damaged = 0;
    int sound = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
    {
        if (!subUnit->IsShip())
            continue;
        // The limit itself still counts as sound: at stance 1 a damage of 250 is sound and 251 is
        // damaged.
        if (Damage(*subUnit) > limit)
            ++damaged;
        else
            ++sound;
    }
    // Two damaged ships against two sound ones send the fleet home; two against three do not.
    return damaged >= sound;
}

void CNavalOrder::GoToNearestPort()
{
    CUnit* unit = GetUnit();
    // The missions call this every hour while repairs are needed. The path test lets the fleet
    // finish the voyage it has instead of planning it anew each time.
    if (unit == nullptr || unit->IsInCombat() || unit->HasPath() || !IsSea(unit->GetLocation()))
        return;
    const CCountry* owner = unit->GetOwner().GetCountry();
    if (owner == nullptr)
        return;
    std::vector<const CCountry*> countries;
    if (owner->GetFaction().IsValid())
    {
        // Removed nodes can still hang in the list and have to be stepped over. The owner's ports
        // come in through the member list here, as the owner is not added separately.
        for (auto node = owner->GetFaction().GetMembers().GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                if (const CCountry* member = node->GetValue().GetCountry())
                    countries.push_back(member);
    }
    else
        countries.push_back(owner);
    const CProvince& location = *unit->GetLocation();
    CProvince* nearest = nullptr;
    std::int64_t best = NO_PORT_DISTANCE;
    for (const CCountry* country : countries)
        for (CProvince* port : country->GetNavalBases())
        {
            const std::int64_t distance = location.GetNavalDistance(port->GetProvinceID()).GetRaw();
            // Only a smaller distance replaces the choice, so the first of two equally near ports
            // wins, and a port at NO_PORT_DISTANCE or beyond is never chosen.
            if (distance < best)
            {
                best = distance;
                nearest = port;
            }
        }
    if (nearest == nullptr)
        return;
    std::vector<int> path;
    // The port is picked by distance alone, and only then is a safe path sought. If there is none,
    // no other port is tried: the fleet keeps no path, and a later call starts over.
    if (CPathFind::FindPath(CSafeNavalPathFind(), unit, &location, nearest, path))
        unit->SetPath(path, true);
}

CUnit* CNavalOrder::FindTargetFleet(const CProvince& province) const
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr || !IsSea(&province) || unit->GetSubUnitCount() == 0)
        return nullptr;
    const CCountry* owner = unit->GetOwner().GetCountry();
    if (owner == nullptr)
        return nullptr;
    const std::int64_t power = unit->GetCombatValue().GetRaw();
    CUnit* chosen = nullptr;
    std::int64_t chosenStrength = 0;
    for (auto node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        CUnit* other = node->GetValue();
        if (node->IsRemoved() || other == nullptr || other == unit)
            continue;
        if (!owner->IsAtWarWith(other->GetOwner(), &province) || !CanEngageNow(*unit, *other))
            continue;
        // Combat value decides who may be attacked, strength who is preferred. With a power of 50,
        // a fleet of value 60 is passed over however strong it is; of two with values 40 and 50
        // and strengths 30 and 35, the second is taken.
        if (other->GetCombatValue().GetRaw() > power)
            continue;
        const std::int64_t strength = TotalStrength(*other);
        // The null test lets a fleet of zero strength be chosen too. On equal strength the earlier
        // one in the list stays.
        if (chosen == nullptr || strength > chosenStrength)
        {
            chosen = other;
            chosenStrength = strength;
        }
    }
    return chosen;
}

bool CNavalOrder::IsSea(const CProvince* province)
{
    return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea();
}

bool CNavalOrder::IsSeaInPlay(const CProvince* province)
{
    // IsSea has already made sure of the province and its template, so the order of the two tests
    // matters.
    return IsSea(province) && province->GetTemplate()->IsInPlay();
}

bool CNavalOrder::HasNavalBase(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base != nullptr && base->GetSize().GetRaw() > 0;
}

CProvince* CNavalOrder::GetBaseProvince(const CUnit& unit)
{
    return unit.GetBase() != nullptr ? unit.GetBase()->GetProvince() : nullptr;
}

bool CNavalOrder::CanEngageNow(const CUnit& unit, const CUnit& other)
{
    const CProvince* where = other.GetLocation();
    // The question is asked for the province where the other fleet stands, not for the unit's own.
    return other.GetSubUnitCount() > 0 && where != nullptr && unit.CanEngage(other, false, *where);
}

CProvince* CNavalOrder::ReadProvince(CReader& reader)
{
    const int id = reader.ReadInt();
    const CMap* map = CMap::GetInstance();
    CProvince* province = map != nullptr && id > 0 ? map->GetProvince(id) : nullptr;
    // An id of zero or below, or one the map doesn't know, refuses the block and yields null, so
    // callers must be ready for null.
    if (province == nullptr)
        Refuse(reader);
    return province;
}

bool CStationOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    return unit != nullptr && !unit->IsInCombat() && IsSea(GetTargetProvince()) && IsTargetInRange();
}

void CStationOrder::Start()
{
    // StationStep uses the unit and the target without testing them, so both are checked here and
    // in Execute.
    if (GetUnit() != nullptr && GetTargetProvince() != nullptr)
        StationStep();
}

bool CStationOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    if (unit->IsInCombat())
        return true;
    // Repairs come before the base step, so a damaged fleet's mission stays alive even past its
    // end date until the damage is mended.
    if (NeedsRepair())
    {
        GoToNearestPort();
        return true;
    }
    if (!ExecuteBaseStep())
        return false;
    if (GetTargetProvince() != nullptr)
        StationStep();
    // The step may have changed the fleet's state, so combat is tested again. A fleet that is
    // fighting, returning or retreating doesn't use up its countdown.
    if (unit->IsInCombat() || IsReturningToBase() || unit->IsRetreating())
        return true;
    // The countdown starts at 0, so the first hour on station raids at once. It is then set to 12,
    // and the twelfth pass after that brings it to 0 and raids again.
    if (--m_RaidCountdown < 1)
    {
        unit->RaidConvoys();
        m_RaidCountdown = RAID_HOURS;
    }
    return true;
}

bool CStationOrder::ReadStationMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_index:  reader.ReadInt(m_NextNeighbour); return true;
    case TOKEN_attack: reader.ReadInt(m_RaidCountdown); return true;
    // False tells the derived mission to offer the key to CNavalOrder::ReadMember instead.
    default:           return false;
    }
}
