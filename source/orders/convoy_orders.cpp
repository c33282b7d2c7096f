// Convoy escort and convoy raid. The raid's fight is the unit's convoy
// raid; the naval map mode they refresh when they start and go is the
// renderer's and is left to it.

#include "orders/convoy_orders.h"

#include "country/convoy.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"

#include <vector>

namespace
{
// Moves a fleet along a convoy's route or around a raiding station, and saves enough to resume
// after a load. The escort resolves its convoy, computes the stretch of route within range and
// then shuttles between the two ends: m_Position names the end it is heading for, and reaching it
// makes Execute call Turn. The stretch itself is not written, so Start or Execute computes it
// again. The raider's StationStep sails to the target's neighbours in turn and comes back to the
// target, with m_NextNeighbour as its place in the round.
std::string ConvoyText(const char* key, const CConvoy* convoy)
{
    CLocalisedText text(key);
    if (convoy != nullptr)
    {
        const CProvince* start = convoy->GetStartProvince();
        const CProvince* end = convoy->GetEndProvince();
        text.SetParameter("START", start != nullptr ? start->GetName() : std::string());
        text.SetParameter("END", end != nullptr ? end->GetName() : std::string());
    }
    return text.Format(GetCurrentTextFormat());
}

void SailSafelyFromHere(CUnit& unit, const CProvince& target)
{
    // A unit already at the target, or one that may not enter it, keeps whatever path it has.
    // Callers therefore cannot assume that a new path was set.
    if (unit.GetLocation() == &target || !unit.CanMoveTo(target))
        return;
    std::vector<int> path;
    CPathFind::FindPath(CSafeNavalPathFind(), &unit, unit.GetLocation(), &target, path);
    unit.SetPath(path, true);
}
} // namespace

CConvoyEscortOrder::CConvoyEscortOrder(CUnit* unit, CProvince* target, CConvoy& convoy)
    : CNavalOrder(unit, target), m_Convoy(&convoy)
{
    // The identity is stored as the order's target too, because Start and Execute restore the
    // convoy reference from it when the reference resolves to nothing. The stretch comes last, as
    // it needs m_Convoy.
    SetTargetId(convoy.GetId());
    ComputeStretch();
}

void CConvoyEscortOrder::WriteMembers(CWriter& writer) const
{
    // The base members must be written first. ReadMember tells the two "province" entries apart by
    // order alone, the target's before the position.
    CNavalOrder::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_convoy);
    writer.WriteId(m_Convoy.GetId());
    writer.WriteInt(TOKEN_province, m_Position);
    writer.WriteBool(TOKEN_direction, m_Direction);
}

bool CConvoyEscortOrder::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_convoy:
    {
        CID id;
        reader.ReadId(id);
        m_Convoy.SetId(id);
        return true;
    }
    case TOKEN_direction: reader.ReadBool(m_Direction); return true;
    case TOKEN_province:
    {
        const int id = reader.ReadInt();
        const CMap* map = CMap::GetInstance();
        // The position is unset (-1) or a province of the map.
        if (id != -1 && (id <= 0 || map == nullptr || map->GetProvince(id) == nullptr))
        {
            Refuse(reader);
            return true;
        }
        // One entry cannot yet tell whether it is the target or the position, so it is kept as
        // both until a second arrives. Entries 120 and then 135 give position 120 at first, then
        // target 120 and position 135. A first entry of -1 followed by a second is refused, since
        // no target province can come from it.
        if (++m_ProvinceReads == 1)
            m_FirstProvince = id;
        else
        {
            CProvince* target = map != nullptr && m_FirstProvince > 0 ? map->GetProvince(m_FirstProvince) : nullptr;
            if (target == nullptr)
                Refuse(reader);
            SetTargetProvince(target);
        }
        m_Position = id;
        return true;
    }
    default: return CNavalOrder::ReadMember(reader, token);
    }
}

bool CConvoyEscortOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    // Without a computed stretch the order is not valid, so ComputeStretch must have found a
    // covered province first.
    return unit != nullptr && m_StretchStart != nullptr && !unit->IsInCombat() && IsSea(GetTargetProvince());
}

void CConvoyEscortOrder::ComputeStretch()
{
    // Both ends are cleared before the early return, so a lost convoy or base does not leave an
    // outdated stretch behind.
    m_StretchStart = nullptr;
    m_StretchEnd = nullptr;
    const CUnit* unit = GetUnit();
    const CConvoy* convoy = CRef<CConvoy>::Resolve(m_Convoy.GetId());
    const CProvince* from = unit != nullptr ? GetBaseProvince(*unit) : nullptr;
    if (convoy == nullptr || from == nullptr)
        return;
    const std::int64_t range = unit->GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
    // On a route 10, 11, 12, 13, 14 where only 11, 12 and 14 are covered, the stretch is 11 to 12:
    // the loop stops at 13 and never sees 14. A single covered province becomes both ends.
    // Distance must be below the range, so a province exactly at the range is not covered.
    for (const int id : convoy->GetRoute())
    {
        CProvince* province = CUnit::FindProvince(id);
        const bool covered = IsSea(province) && from->GetNavalDistance(id).GetRaw() < range;
        if (covered)
        {
            if (m_StretchStart == nullptr)
                m_StretchStart = province;
            m_StretchEnd = province;
        }
        else if (m_StretchStart != nullptr)
            break;
    }
}

void CConvoyEscortOrder::Start()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr)
        return;
    // An escort made by the factory has only the target identity, and this is where its reference
    // is first filled in.
    if (m_Convoy.Get() == nullptr)
        m_Convoy.SetId(GetTargetId());
    const CConvoy* convoy = m_Convoy.Get();
    if (convoy == nullptr || convoy->GetRoute().size() < 2)
        return;
    // The stretch is computed again even if the constructor did so, since it depends on the unit's
    // base and range at this moment.
    ComputeStretch();
    if (m_StretchStart == nullptr)
        return;
    SailSafelyFromHere(*unit, *m_StretchStart);
    // The position is set even when the unit already lies at the start and no path was needed;
    // Execute then finds it there and turns it.
    m_Position = m_StretchStart->GetProvinceID();
}

void CConvoyEscortOrder::Turn()
{
    // Neither the unit nor the ends of the stretch are tested here. Execute checks them before
    // calling, and any other caller must do the same.
    CUnit& unit = *GetUnit();
    const bool was = m_Direction;
    m_Direction = !m_Direction;
    CProvince* next = was ? m_StretchEnd : m_StretchStart;
    SailSafelyFromHere(unit, *next);
    // The position must change together with the destination, as Execute recognises arrival by
    // comparing it with the unit's location.
    m_Position = next->GetProvinceID();
}

bool CConvoyEscortOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    // A fight suspends the order without ending it: nothing below runs, so course and position
    // stay as they are.
    if (unit->IsInCombat())
        return true;
    if (m_Convoy.Get() == nullptr)
    {
        m_Convoy.SetId(GetTargetId());
        if (m_Convoy.Get() == nullptr)
            return false;
    }
    // Repair comes before the patrol. The order stays in force while the unit heads for port, so
    // the escort can resume afterwards.
    if (NeedsRepair())
    {
        GoToNearestPort();
        return true;
    }
    if (!ExecuteBaseStep())
        return false;
    // A loaded escort arrives here without a stretch, as only its position and direction are
    // saved. If none can be computed now, the order ends.
    if (m_StretchStart == nullptr || m_StretchEnd == nullptr)
    {
        ComputeStretch();
        if (m_StretchStart == nullptr || m_StretchEnd == nullptr)
            return false;
    }
    if (unit->GetLocation() != nullptr && unit->GetLocation()->GetProvinceID() == m_Position && !unit->IsInCombat())
        Turn();
    return true;
}

std::string CConvoyEscortOrder::GetName() const
{
    const CConvoy* convoy = CRef<CConvoy>::Resolve(m_Convoy.GetId());
    // With no convoy to name, the general name of the order is used. GetStatusText has no such
    // fallback and formats its text without the two parameters.
    if (convoy == nullptr)
        return CNavalOrder::GetName();
    return ConvoyText("ORDER_CONVOY_ESCORT_NTYPE", convoy);
}

std::string CConvoyEscortOrder::GetStatusText() const
{
    return ConvoyText("ORDER_CONVOY_ESCORT_S", CRef<CConvoy>::Resolve(m_Convoy.GetId()));
}

int CConvoyEscortOrder::GetType() const
{
    return TOKEN_convoy_escort;
}

void CConvoyRaid::WriteMembers(CWriter& writer) const
{
    CNavalOrder::WriteMembers(writer);
    writer.WriteInt(TOKEN_attack, m_RaidCountdown);
    // The beat goes with the block, so that a loaded raider sails on as
    // the running one would.
    writer.WriteInt(TOKEN_index, m_NextNeighbour);
}

bool CConvoyRaid::ReadMember(CReader& reader, int token)
{
    // The station's own members are tried first, and the short circuit passes on to the base class
    // only the tokens they did not take.
    return ReadStationMember(reader, token) || CNavalOrder::ReadMember(reader, token);
}

void CConvoyRaid::StationStep()
{
    CUnit& unit = *GetUnit();
    const CProvince& target = *GetTargetProvince();
    const CProvince* location = unit.GetLocation();
    const CProvinceTemplate* shape = target.GetTemplate();
    // Lying next to the target counts as being on station, since the round takes the unit out to
    // the neighbours.
    const bool nearTarget =
        location != nullptr &&
        (location == &target || (shape != nullptr && shape->IsAdjacentTo(location->GetProvinceID())));
    if (!unit.IsAtBase() && nearTarget && !unit.HasPath() && shape != nullptr)
    {
        const int count = static_cast<int>(shape->GetAdjacencies().size());
        // With 3 neighbours the indexes 0, 1 and 2 each name one, and at 3 the unit returns to the
        // target and the round restarts at 0. An index out of range, such as one from a save, also
        // lands here and is never used to read the list.
        if (m_NextNeighbour >= count || m_NextNeighbour < 0)
        {
            SailToSafely(unit, target);
            m_NextNeighbour = 0;
        }
        else
        {
            // The index advances even when the neighbour turns out not to be sea in play.
            // Otherwise a coastal neighbour would hold up the round forever.
            const int id = shape->GetAdjacencies()[static_cast<std::size_t>(m_NextNeighbour++)].m_Neighbour;
            const CProvince* next = CUnit::FindProvince(id);
            if (IsSeaInPlay(next))
                SailToSafely(unit, *next);
        }
    }
    // This brings in a unit that is not yet on station, and also one at a neighbour whose next
    // stop was skipped above. A unit that has just received a path is left alone.
    if (!unit.HasPath() && unit.GetLocation() != &target && unit.CanMoveTo(target))
        SailSafelyFromHere(unit, target);
}

int CConvoyRaid::GetType() const
{
    return TOKEN_convoy_raid;
}
