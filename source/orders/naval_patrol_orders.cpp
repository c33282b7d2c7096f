// Patrol, interception and sortie. The patrol marks the fleet it shadows,
// the only change these missions make outside their own fleet; the map's
// naval mode, which a patrol refreshes when it starts or goes, is the
// renderer's and is left to it.

#include "orders/naval_patrol_orders.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_services.h"

#include <algorithm>
#include <vector>

namespace
{
CProvince* Neighbour(const CProvince& province, int index)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    // An index past either end gives null rather than reading outside the adjacencies, so callers
    // can walk with a plain counter and test the result.
    if (shape == nullptr || index < 0 || index >= static_cast<int>(shape->GetAdjacencies().size()))
        return nullptr;
    return CUnit::FindProvince(shape->GetAdjacencies()[static_cast<std::size_t>(index)].m_Neighbour);
}

int NeighbourCount(const CProvince& province)
{
    // A province without a template has no neighbours, so loops over them simply don't run.
    return province.GetTemplate() != nullptr ? static_cast<int>(province.GetTemplate()->GetAdjacencies().size()) : 0;
}

// The unit stands in the province or in one that its records name.
bool IsInOrNextTo(const CUnit& unit, const CProvince& province)
{
    const CProvince* location = unit.GetLocation();
    return location != nullptr &&
           (location == &province ||
            (province.GetTemplate() != nullptr && province.GetTemplate()->IsAdjacentTo(location->GetProvinceID())));
}

// The last step of the unit's path; its location when it stands still.
int Destination(const CUnit& unit)
{
    if (unit.HasPath())
        return unit.GetPath().back();
    // Zero stands for a fleet that has neither a path nor a location.
    return unit.GetLocation() != nullptr ? unit.GetLocation()->GetProvinceID() : 0;
}

std::string Rendered(const char* key)
{
    return CLocalisedText(key).Format(GetCurrentTextFormat());
}

std::string StatusWith(const char* key, const char* parameter, const char* valueKey)
{
    CLocalisedText text(key);
    // The value is a text key as well, so it is rendered first and then set into the outer text.
    text.SetParameter(parameter, Rendered(valueKey));
    return text.Format(GetCurrentTextFormat());
}

// The two owners are one faction's members.
bool ShareFaction(const CCountry& ours, const CCountryTag& theirs)
{
    // The validity test comes first, so a country outside any faction shares one with nobody.
    return ours.GetFaction().IsValid() && ours.GetFaction().IsMember(theirs);
}

// A foreign fleet that the patrol may follow: ships, no retreat on either
// side, and no side outside its access. Whether the owners are at war does
// not matter: a patrol shadows fleets at peace as well.
bool CanShadow(const CUnit& unit, const CUnit& other)
{
    return other.AsNavy() != nullptr && other.GetSubUnitCount() > 0 && !unit.IsRetreating() &&
           !other.IsRetreating() && !unit.IsOutsideAccess() && !other.IsOutsideAccess();
}

void WriteIdMember(CWriter& writer, int key, const CID& id)
{
    writer.WriteMemberName(key);
    writer.WriteId(id);
}

CID ReadIdMember(CReader& reader)
{
    CID id;
    reader.ReadId(id);
    return id;
}
} // namespace

void CPatrolOrder::WriteMembers(CWriter& writer) const
{
    CNavalOrder::WriteMembers(writer);
    // The id is written even when no fleet is shadowed, unlike in the interception, which leaves
    // the key out.
    WriteIdMember(writer, TOKEN_provinces, m_Shadowed.GetId());
    writer.WriteNewline();
    // The beat and the countdown go with the block, so that a loaded patrol
    // sails and raids as the running one would.
    writer.WriteInt(TOKEN_index, m_NextNeighbour);
    writer.WriteInt(TOKEN_attack, m_RaidCountdown);
}

bool CPatrolOrder::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    // Only the id is taken from the block; StationStep and SpotFleets look up the fleet itself
    // through Get when they run.
    case TOKEN_provinces: m_Shadowed.SetId(ReadIdMember(reader)); return true;
    default:              return ReadStationMember(reader, token) || CNavalOrder::ReadMember(reader, token);
    }
}

// Takes one of three courses: follow the shadowed fleet, sail the next leg of the beat, or make
// for the station. A fleet already under way without a shadow keeps its path. The look-out follows
// in each case, so this hour's shadow steers the next hour's move.
void CPatrolOrder::StationStep()
{
    CUnit& unit = *GetUnit();
    const CProvince& target = *GetTargetProvince();
    if (const CNavy* shadowed = m_Shadowed.Get())
    {
        // A new path is planned only when the two destinations differ, which spares a search each
        // hour. If the shadowed fleet stands still, the patrol gets no new path, and the beat
        // waits meanwhile.
        if (shadowed->HasPath() && shadowed->GetPath().back() != Destination(unit))
        {
            std::vector<int> path;
            CPathFind::FindPath(CPathFind(), &unit, unit.GetLocation(),
                                CUnit::FindProvince(shadowed->GetPath().back()), path);
            unit.SetPath(path, true);
        }
    }
    else if (IsInOrNextTo(unit, target) && !unit.HasPath())
    {
        const int count = NeighbourCount(target);
        // With three neighbours the index tries 0, 1 and 2; at 3 the fleet goes back to the target
        // sea and the round starts again. A target without neighbours gives just the return to the
        // target.
        if (m_NextNeighbour >= count)
        {
            SailToSafely(unit, target);
            m_NextNeighbour = 0;
        }
        else if (m_NextNeighbour >= 0)
        {
            // The index moves on before the neighbour is tested, so one that is out of play or out
            // of range costs an hour but can't hold up the beat.
            const CProvince* next = Neighbour(target, m_NextNeighbour++);
            if (IsSeaInPlay(next) && IsInRangeOfBase(unit, next->GetProvinceID()))
                SailToSafely(unit, *next);
        }
        else
            m_NextNeighbour = 0;
    }
    else if (!unit.HasPath() && unit.GetLocation() != &target && unit.CanMoveTo(target))
    {
        // A goal out of the fleet's basin is never reached: the search, which
        // would find nothing every hour, is spared.
        std::vector<int> path;
        if (CPathFind::CanFleetEverReach(unit, *unit.GetLocation(), target))
            CPathFind::FindPath(CSafeNavalPathFind(), &unit, unit.GetLocation(), &target, path);
        // When the target can't be reached the path is still empty here, and that empty path is
        // set.
        unit.SetPath(path, true);
    }
    SpotFleets();
}

// Drops the shadow and chooses afresh each time, so a fleet stays shadowed only while it is in the
// patrol's province and still qualifies.
void CPatrolOrder::SpotFleets()
{
    CUnit& unit = *GetUnit();
    CID remembered;
    if (!m_Shadowed.IsNull())
    {
        // The mark has to be taken off before the reference is dropped, and before the early
        // returns below, or the other fleet would stay marked with no patrol following it. Get may
        // find no fleet any more; its id is remembered all the same.
        if (CNavy* shadowed = m_Shadowed.Get())
            shadowed->SetShadowed(false);
        remembered = m_Shadowed.GetId();
        m_Shadowed = CRef<CNavy>();
    }
    CProvince* location = unit.GetLocation();
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (location == nullptr || owner == nullptr || unit.GetSubUnitCount() == 0 || !IsTargetInRange())
        return;
    CNavy* taken = nullptr;
    // The first fleet that fits is taken, not the strongest, and the loop ends with it.
    for (auto node = location->GetUnits().GetHead(); node != nullptr && taken == nullptr; node = node->GetNext())
    {
        CUnit* other = node->GetValue();
        if (node->IsRemoved() || other == nullptr || other == &unit || other->AsNavy() == nullptr ||
            other->GetOwner() == unit.GetOwner())
            continue;
        const CCountry* theirs = other->GetOwner().GetCountry();
        // The agreement is looked up from the other country's side. Having no relation counts as
        // having no agreement, so such a fleet may be shadowed.
        const CDiplomacyStatus* relation =
            theirs != nullptr ? theirs->GetRelation(unit.GetOwner().GetIndex()) : nullptr;
        if ((relation != nullptr && relation->HasFriendlyAgreement()) || ShareFaction(*owner, other->GetOwner()))
            continue;
        if (CanShadow(unit, *other))
            taken = other->AsNavy();
    }
    if (taken == nullptr)
        return;
    m_Shadowed = CRef<CNavy>(taken);
    taken->SetShadowed(true);
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    // The player is told only about a new shadow. A fleet followed for three hours on end gives
    // one message; if it is lost for an hour and found again, nothing is remembered and the
    // message comes again.
    if (taken->GetId() == remembered || !player.IsValid() || unit.GetOwner() != player)
        return;
    const CCountry* other = taken->GetOwner().GetCountry();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(MESSAGE_PATROLTRACK),
                     {{"MONARCHTITLE", owner->GetGovernmentName()},
                      {"OUR_FLEET", unit.GetName()},
                      {"OTHER", other != nullptr ? other->GetName() : std::string()},
                      {"OTHERS", taken->GetName()},
                      {"PROV", location->GetName()}},
                     location, {}, {}, player, taken->GetOwner(), unit.GetId());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}

std::string CPatrolOrder::GetStatusText() const
{
    // Tests the stored reference only and doesn't look the fleet up, so the text follows the last
    // choice made by SpotFleets.
    return StatusWith("ORDER_PATROL_S", "ACTION", m_Shadowed.IsNull() ? "PATROL_SEARCH" : "PATROL_SHADOW");
}

int CPatrolOrder::GetType() const
{
    return TOKEN_patrol;
}

void CNavalInterceptOrder::WriteMembers(CWriter& writer) const
{
    CNavalOrder::WriteMembers(writer);
    // A fleet that no longer exists is left out of the block, so a loaded interception starts
    // without prey.
    if (CRef<CNavy>::Resolve(m_Attacked.GetId()) != nullptr)
        WriteIdMember(writer, TOKEN_provinces, m_Attacked.GetId());
}

bool CNavalInterceptOrder::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_provinces)
        return CNavalOrder::ReadMember(reader, token);
    m_Attacked.SetId(ReadIdMember(reader));
    return true;
}

bool CNavalInterceptOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    return unit != nullptr && !unit->IsInCombat() && IsSea(GetTargetProvince()) && IsTargetInRange();
}

void CNavalInterceptOrder::Start()
{
    CUnit* unit = GetUnit();
    // The interception waits in port and searches only from there, so a fleet elsewhere is first
    // sent home.
    if (unit != nullptr && unit->GetLocation() != GetBaseProvince(*unit))
        ReturnToBase(*this);
}

// Searches from port, then chases one prey until it is gone, out of range or no longer at sea, and
// after that goes home to wait again. The prey is kept in m_Attacked between the hours.
bool CNavalInterceptOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    // A fleet on its way home passes over the repair and end date tests; these are made again once
    // it is no longer returning.
    if (unit->IsInCombat() || IsReturningToBase())
        return true;
    if (NeedsRepair())
    {
        GoToNearestPort();
        return true;
    }
    if (!ExecuteBaseStep())
        return false;
    const CProvince* home = GetBaseProvince(*unit);
    CNavy* attacked = m_Attacked.Get();
    // Away from port without prey there is nothing to chase. The search below needs the fleet at
    // home, so this hour ends with the order to return.
    if (attacked == nullptr && unit->GetLocation() != home)
        ReturnToBase(*this);
    // A retreat gives up the prey, both in the member and in the local pointer, so that the rest
    // of this step doesn't go on chasing it.
    if (unit->IsRetreating())
    {
        m_Attacked = CRef<CNavy>();
        attacked = nullptr;
        ReturnToBase(*this);
    }
    if (attacked == nullptr && unit->GetLocation() == home && GetTargetProvince() != nullptr)
    {
        const CProvince& target = *GetTargetProvince();
        // The target sea comes first, then its neighbours in the order of the adjacencies. The
        // search stops at the first province with a suitable fleet, even if a later one holds a
        // stronger fleet.
        CUnit* found = FindTargetFleet(target);
        for (int index = 0; found == nullptr && index < NeighbourCount(target); ++index)
            if (const CProvince* next = Neighbour(target, index))
                found = FindTargetFleet(*next);
        if (found != nullptr && found->AsNavy() != nullptr)
        {
            attacked = found->AsNavy();
            m_Attacked = CRef<CNavy>(attacked);
            // The location can be used without a test because FindTargetFleet passes over fleets
            // that have none.
            SailToSafely(*unit, *attacked->GetLocation());
        }
    }
    if (unit->IsInCombat() || attacked == nullptr || attacked->GetLocation() == nullptr)
        return true;
    CProvince& prey = *attacked->GetLocation();
    // A fleet sent home lets its prey go, so that it waits in port as
    // returning rather than attacking.
    if (!IsInRangeOfBase(*unit, prey.GetProvinceID()))
    {
        m_Attacked = CRef<CNavy>();
        ReturnToBase(*this);
        return true;
    }
    // A fleet that already has a path sails it to the end and is not turned by the prey's moves.
    // One without a path makes for a resting prey's province.
    if (!attacked->HasPath() || unit->HasPath())
    {
        if (!unit->HasPath())
        {
            // Prey that is no longer in a sea province can't be attacked there, so it is let go.
            if (!IsSea(&prey))
            {
                m_Attacked = CRef<CNavy>();
                ReturnToBase(*this);
            }
            else
                SailToSafely(*unit, prey);
        }
    }
    else if (CProvince* heading = CUnit::FindProvince(attacked->GetPath().back()))
        SailToSafely(*unit, *heading);
    return true;
}

std::string CNavalInterceptOrder::GetStatusText() const
{
    const char* state = CRef<CNavy>::Resolve(m_Attacked.GetId()) != nullptr ? "INTERCEPT_ATTACK"
                        : IsReturningToBase()                               ? "INTERCEPT_RETURN"
                                                                            : "INTERCEPT_WAITING";
    return StatusWith("ORDER_INTERCEPT_S", "STATE", state);
}

int CNavalInterceptOrder::GetType() const
{
    return TOKEN_intercept;
}

CNavalSortieOrder::CNavalSortieOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target)
{
    // A fleet without a base takes the province where it stands as its home.
    if (unit != nullptr)
        m_Home = unit->GetBase() != nullptr ? unit->GetBase()->GetProvince() : unit->GetLocation();
    // The target is also the first waypoint, so a sortie with a target has a route from the
    // beginning.
    if (target != nullptr)
        m_Waypoints.push_back(target);
}

void CNavalSortieOrder::WriteMembers(CWriter& writer) const
{
    CNavalOrder::WriteMembers(writer);
    // A missing home is left out, as ReadProvince would refuse the block for an id that names no
    // province.
    if (m_Home != nullptr)
        writer.WriteInt(TOKEN_start, m_Home->GetProvinceID());
    for (const CProvince* waypoint : m_Waypoints)
    {
        // The waypoints are written in sailing order, and ReadMember appends them as they come, so
        // the order of these keys is the route.
        writer.WriteInt(TOKEN_provinces, waypoint->GetProvinceID());
        writer.WriteNewline();
    }
    // A sortie without waypoints never had a current one.
    if (m_Current != nullptr)
        writer.WriteInt(TOKEN_current, m_Current->GetProvinceID());
}

bool CNavalSortieOrder::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_start: m_Home = ReadProvince(reader); return true;
    case TOKEN_provinces:
        // A refused province is not stored: the route code uses each waypoint without testing it
        // for null.
        if (CProvince* waypoint = ReadProvince(reader))
            m_Waypoints.push_back(waypoint);
        return true;
    case TOKEN_current: m_Current = ReadProvince(reader); return true;
    default:            return CNavalOrder::ReadMember(reader, token);
    }
}

bool CNavalSortieOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    return unit != nullptr && !unit->IsInCombat() && IsSea(GetTargetProvince()) && IsTargetInRange();
}

void CNavalSortieOrder::Start()
{
    if (GetUnit() != nullptr)
        PlanRoute();
}

void CNavalSortieOrder::AddWaypoint(CProvince& province)
{
    m_Waypoints.push_back(&province);
    // The whole remaining route is planned again, since the last waypoint decides whether a leg
    // home is added.
    if (GetUnit() != nullptr)
        PlanRoute();
}

// Lays the route from the current waypoint to the last, leg by leg, and adds the way home where it
// is needed. Start, AddWaypoint and Execute share it; the unit must be set.
void CNavalSortieOrder::PlanRoute()
{
    CUnit& unit = *GetUnit();
    if (IsReturningToBase() || m_Waypoints.empty() || unit.GetLocation() == nullptr)
        return;
    if (m_Current == nullptr)
        m_Current = m_Waypoints.front();
    // Starting at the current waypoint keeps the fleet from sailing to those it has already
    // passed. A current one that is not in the list falls back to the first.
    auto at = std::find(m_Waypoints.begin(), m_Waypoints.end(), m_Current);
    if (at == m_Waypoints.end())
        at = m_Waypoints.begin();
    const CProvince* previous = unit.GetLocation();
    bool first = true;
    for (; at != m_Waypoints.end(); ++at)
    {
        const CProvince* waypoint = *at;
        // A skipped waypoint doesn't become the previous one, so the next leg starts from the last
        // province really used and the route has no gap.
        if (waypoint == unit.GetLocation() || !unit.CanMoveTo(*waypoint))
            continue;
        std::vector<int> leg;
        // Standing in 10 with waypoints 10, 20 and 30, the fleet skips 10, takes a safe path to 20
        // and then a plain one from 20 to 30. Only the first leg is set with true; the later ones
        // pass false, as they belong to the same route.
        if (first)
            CPathFind::FindPath(CSafeNavalPathFind(), &unit, unit.GetLocation(), waypoint, leg);
        else
            CPathFind::FindPath(CPathFind(), &unit, previous, waypoint, leg);
        unit.SetPath(leg, first);
        first = false;
        previous = waypoint;
    }
    const CProvince* last = m_Waypoints.back();
    const CProvince* home = GetBaseProvince(unit);
    // A route that ends in a province with a naval base stops there; any other gets a last leg
    // back to the base.
    if (!HasNavalBase(*last) && home != nullptr && unit.GetLocation() != home && unit.CanMoveTo(*home))
    {
        std::vector<int> leg;
        CPathFind::FindPath(CPathFind(), &unit, last, home, leg);
        unit.SetPath(leg, false);
    }
}

bool CNavalSortieOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetBase() == nullptr)
        return false;
    if (unit->IsInCombat())
        return true;
    // Without waypoints there is nothing to sail: the sortie is over.
    if (m_Waypoints.empty())
        return false;
    CProvince* last = m_Waypoints.back();
    // Reaching the last waypoint ends the sortie, before repairs and the end date are looked at.
    // Without a naval base there the fleet is sent home first.
    if (unit->GetLocation() == last)
    {
        if (!HasNavalBase(*last))
            ReturnToBase(*this);
        return false;
    }
    if (NeedsRepair())
    {
        GoToNearestPort();
        return true;
    }
    if (!ExecuteBaseStep())
        return false;
    if (m_Current != nullptr && unit->GetLocation() == m_Current)
    {
        auto at = std::find(m_Waypoints.begin(), m_Waypoints.end(), m_Current);
        // The last waypoint has no successor, so the current one stays on it.
        if (at != m_Waypoints.end() && at + 1 != m_Waypoints.end())
        {
            m_Current = *(at + 1);
            // The new base is set as soon as its waypoint becomes the current one, so from then on
            // the return and the range go by the port ahead and not the one left behind.
            if (m_Current == last && HasNavalBase(*last))
                unit->SetBase(&last->GetNavalBase());
        }
    }
    if (const CProvince* location = unit->GetLocation())
    {
        CUnit* chosen = nullptr;
        // Looks only at the neighbouring seas, not at the fleet's own province. FindTargetFleet
        // gives the best of each, and the strongest of those is taken, the earlier one on a tie.
        for (int index = 0; index < NeighbourCount(*location); ++index)
        {
            const CProvince* next = Neighbour(*location, index);
            if (!IsSeaInPlay(next))
                continue;
            CUnit* found = FindTargetFleet(*next);
            if (found != nullptr && (chosen == nullptr || found->GetStrength() > chosen->GetStrength()))
                chosen = found;
        }
        if (chosen != nullptr && chosen->AsNavy() != nullptr)
        {
            m_Attacked = CRef<CNavy>(chosen->AsNavy());
            // The attack turns the fleet off its route, but m_Current is left as it is, so the
            // route can be taken up again afterwards.
            SailToSafely(*unit, *chosen->GetLocation());
        }
    }
    // A fleet whose path has run out, after an attack for example, gets the rest of its route
    // again from the current waypoint.
    if (!unit->HasPath() && !unit->IsInCombat())
        PlanRoute();
    return true;
}

int CNavalSortieOrder::GetType() const
{
    return TOKEN_sortie;
}
