// The hunting missions: the prey's score and choice, the intercept's watched
// area and hunt, the patrol's rounds and carrier protection.

#include "orders/air_combat_orders.h"

#include "country/country.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>

namespace
{
// Runs the missions that look for enemy aircraft. At Start and again at each Execute, the
// intercept and the patrol check fuel, dates and readiness, choose a prey by strength, and lay a
// path towards it or towards home. The chosen prey is kept by reference and its id is saved; the
// current target records where the unit is heading, with an interception point or a waypoint
// beside it. The intercept also depends on a watched area that must be built before it hunts.
// Carrier protection picks no prey and holds the unit at its home province.
AirMapRefresh g_MapRefresh = nullptr;

CProvince* NextStep(const CUnit& unit)
{
    // The front of the path is the next province the unit will enter, not its destination.
    return unit.HasPath() ? CUnit::FindProvince(unit.GetPath().front()) : nullptr;
}

bool HasFuel(const CUnit& unit)
{
    return unit.GetFuel().GetRaw() > 0;
}

void ReadProvinceKey(CReader& reader, CProvince*& out, bool& bad)
{
    int id = 0;
    // Ids of 0 or below are rejected without a lookup. On failure the output keeps its earlier
    // value and the flag is raised, which both callers answer by refusing the reader.
    CProvince* province = reader.ReadInt(id) && id > 0 ? CUnit::FindProvince(id) : nullptr;
    if (province == nullptr)
        bad = true;
    else
        out = province;
}
} // namespace

void SetAirMapRefresh(AirMapRefresh refresh)
{
    g_MapRefresh = refresh;
}

void RefreshAirMissionMap(const CUnit* unit)
{
    if (g_MapRefresh == nullptr || unit == nullptr)
        return;
    const CCountryTag local = GetUnitServices().GetLocalPlayer();
    // The hook runs just for units of the local player; orders of other countries leave the map
    // alone.
    if (local.IsValid() && local == unit->GetOwner())
        g_MapRefresh();
}

CAirHuntOrder::~CAirHuntOrder()
{
    // A null unit is harmless here, but a non-null one must still be readable while its order is
    // destroyed, because its owner is compared with the local player.
    RefreshAirMissionMap(GetUnit());
}

bool CAirHuntOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr && unit->CanEnter(*target);
}

std::string CAirHuntOrder::GetStatusText() const
{
    const char* key = GetType() == TOKEN_air_intercept ? "INTERCEPT_SHORT_DESC" : "AIRSUP_SHORT_DESC";
    return GetStandardStatus(key, "TYPE");
}

void CAirHuntOrder::WriteMembers(CWriter& writer) const
{
    CAirOrder::WriteMembers(writer);
    // The member is left out when there is no prey, so a loaded order without it starts with none.
    if (!m_Prey.IsNull())
    {
        writer.WriteMemberName(TOKEN_prey);
        writer.WriteId(m_Prey.GetId());
        writer.WriteNewline();
    }
}

bool CAirHuntOrder::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_prey)
        return CAirOrder::ReadMember(reader, token);
    CID id;
    if (reader.ReadId(id))
        m_Prey.SetId(id);
    else
        reader.ReportMalformed();
    // A malformed id is still reported as handled, so the token is not offered to the base class
    // as well.
    return true;
}

bool CAirHuntOrder::IsListed(const CProvince* province) const
{
    return province != nullptr && std::find(GetTargets().begin(), GetTargets().end(), province) != GetTargets().end();
}

bool CAirHuntOrder::PathTo(const CProvince& province)
{
    CUnit& unit = *GetUnit();
    std::vector<int> path;
    // When no path is found the unit's present path is left untouched. Callers that pick a new
    // heading set the current target after success, so target and path agree.
    if (!CPathFind::FindPath(CPathFind(), &unit, unit.GetLocation(), &province, path))
        return false;
    unit.SetPath(path, true);
    return true;
}

// Returns the candidate's raw strength, or REFUSED_SCORE if it may not be hunted. Both PickPrey
// methods start from START_SCORE and need a strictly higher score, so REFUSED_SCORE must not be
// above START_SCORE or refused units could be picked.
std::int64_t CAirHuntOrder::ScorePrey(const CUnit& candidate) const
{
    const CUnit& hunter = *GetUnit();
    // Aircraft without an order or sitting at their base are not prey.
    if (!candidate.GetOrder().IsAssigned() || candidate.IsAtBase())
        return REFUSED_SCORE;
    const CCountry* hunterOwner = hunter.GetOwner().GetCountry();
    if (hunterOwner == nullptr || !hunterOwner->IsAtWarWith(candidate.GetOwner(), candidate.GetLocation()) ||
        candidate.GetSubUnitCount() == 0)
        return REFUSED_SCORE;
    const std::int64_t strength = candidate.GetStrength().GetRaw();
    const CCountry* preyOwner = candidate.GetOwner().GetCountry();
    if (preyOwner == nullptr || preyOwner->GetCurrentAtWarWith().empty())
        return strength;
    const CID& id = candidate.GetId();
    int wings = 0;
    // Adds up the wings already hunting this unit among all the countries now at war with its
    // owner, not just the hunter's own country, so that allies do not pile onto one prey.
    for (const CCountryTag& enemy : preyOwner->GetCurrentAtWarWith())
    {
        const CCountry* country = enemy.GetCountry();
        if (country == nullptr)
            continue;
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            if (!unit->IsAir() || !unit->GetOrder().IsAssigned())
                continue;
            const int type = unit->GetOrder().GetType();
            // The type test must come before the cast: these two tokens are returned by
            // CAirInterceptOrder and CAirPatrol, which both derive from CAirHuntOrder. Any type
            // added here needs the same base.
            if ((type == TOKEN_air_intercept || type == TOKEN_air_superiority) &&
                static_cast<const CAirHuntOrder&>(unit->GetOrder()).GetPreyId() == id)
                wings += unit->GetSubUnitCount();
        }
    }
    // With 1 wing already on the prey a hunter of 2 is accepted, since the total is 3; a hunter of
    // 3 is refused. Prey that nobody hunts is open to a hunter of any size.
    if (wings > 0 && wings + hunter.GetSubUnitCount() > 3)
        return REFUSED_SCORE;
    return strength;
}

CAirInterceptOrder::CAirInterceptOrder(CUnit* unit, CProvince* target) : CAirHuntOrder(unit, target) {}

int CAirInterceptOrder::GetType() const
{
    return TOKEN_air_intercept;
}

void CAirInterceptOrder::WriteMembers(CWriter& writer) const
{
    CAirHuntOrder::WriteMembers(writer);
    if (m_InterceptionPoint != nullptr)
    {
        writer.WriteInt(TOKEN_interception_point, m_InterceptionPoint->GetProvinceID());
        writer.WriteNewline();
    }
}

bool CAirInterceptOrder::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_interception_point)
        return CAirHuntOrder::ReadMember(reader, token);
    bool bad = false;
    ReadProvinceKey(reader, m_InterceptionPoint, bad);
    if (bad)
        Refuse(reader);
    return true;
}

void CAirInterceptOrder::PostRead()
{
    // The watched area is not among the saved members, so it has to be derived again from the
    // target list after loading.
    RebuildWatched();
}

// Fills the area that PickPrey searches and that a prey must stay inside: the listed targets and
// provinces at most two adjacency steps from one. It is a snapshot, so a changed target list needs
// another call.
void CAirInterceptOrder::RebuildWatched()
{
    m_Watched.Clear();
    const auto neighbours = [](const CProvince& province) -> const std::vector<SAdjacency>* {
        return province.GetTemplate() != nullptr ? &province.GetTemplate()->GetAdjacencies() : nullptr;
    };
    for (CProvince* target : GetTargets())
    {
        if (!m_Watched.Contains(target))
            m_Watched.Add(target);
        const auto* first = neighbours(*target);
        if (first == nullptr)
            continue;
        for (const SAdjacency& adjacency : *first)
        {
            CProvince* step = CUnit::FindProvince(adjacency.m_Neighbour);
            if (step == nullptr || m_Watched.Contains(step))
                continue;
            m_Watched.Add(step);
            const auto* second = neighbours(*step);
            if (second == nullptr)
                continue;
            for (const SAdjacency& next : *second)
            {
                CProvince* far = CUnit::FindProvince(next.m_Neighbour);
                // The Contains tests keep a province from being entered twice when the
                // surroundings of targets overlap.
                if (far != nullptr && !m_Watched.Contains(far))
                    m_Watched.Add(far);
            }
        }
    }
}

// Searches the watched area for the strongest unit that is in a listed province or about to enter
// one. The result and m_InterceptionPoint belong together; when nothing is found, null is returned
// and the point keeps its old value.
CUnit* CAirInterceptOrder::PickPrey()
{
    const CUnit& hunter = *GetUnit();
    std::int64_t best = START_SCORE;
    CUnit* prey = nullptr;
    for (CProvince* province : m_Watched.GetProvinces())
    {
        // Most of the watched provinces hold no unit to weigh at all, and
        // most others no other country's air unit: whether the hunter may
        // enter and sees enough is asked at the first of those.
        if (province->GetUnits().IsEmpty())
            continue;
        // Three states: -1 not asked yet, 0 closed, 1 open. The answer holds for the whole
        // province, so it is worked out once, and 0 ends the search of its units.
        int reachable = -1;
        for (CUnit* candidate : province->GetUnits())
        {
            if (!candidate->IsAir() || candidate->GetOwner() == hunter.GetOwner())
                continue;
            if (reachable < 0)
                reachable = hunter.CanEnter(*province) && GetOwnerIntel(*province) > 1 ? 1 : 0;
            if (reachable == 0)
                break;
            if (IsListed(candidate->GetLocation()))
            {
                const std::int64_t score = ScorePrey(*candidate);
                if (score > best)
                {
                    best = score;
                    prey = candidate;
                    // The prey is already in a listed province, so it is chased directly. A point
                    // left from an earlier candidate would send the hunter elsewhere.
                    m_InterceptionPoint = nullptr;
                }
                continue;
            }
            const std::vector<int>& path = candidate->GetPath();
            // Looks three steps ahead and stops at the first listed one. For a path 7, 8, 9, 12
            // with 9 listed, the hunter waits at 9; if just 12 is listed, the unit is ignored.
            for (std::size_t step = 0; step < path.size() && step < 3; ++step)
            {
                CProvince* point = CUnit::FindProvince(path[step]);
                if (!IsListed(point))
                    continue;
                const std::int64_t score = ScorePrey(*candidate);
                if (score > best)
                {
                    best = score;
                    prey = candidate;
                    m_InterceptionPoint = point;
                }
                break;
            }
        }
    }
    return prey;
}

void CAirInterceptOrder::Chase()
{
    CUnit& unit = *GetUnit();
    // The interception point takes precedence over the prey's position until the hunter stands on
    // it. If no path leads there, the old target is kept and the prey is not followed instead.
    if (m_InterceptionPoint != nullptr && m_InterceptionPoint != unit.GetLocation())
    {
        if (PathTo(*m_InterceptionPoint))
            SetCurrentTarget(m_InterceptionPoint);
        return;
    }
    CUnit* prey = m_Prey.Get();
    if (prey == nullptr)
        return;
    CProvince* next = NextStep(*prey);
    // The hunter is already heading for the province the prey enters next, so its course is kept.
    if (GetCurrentTarget() != nullptr && next != nullptr && next == GetCurrentTarget())
        return;
    // A prey that is not moving on is met where it stands; otherwise the hunter aims at its next
    // province. A prey in 5 with path 6, 7 is met at 6.
    if (next == nullptr || next == prey->GetLocation())
    {
        if (prey->GetLocation() != nullptr && PathTo(*prey->GetLocation()))
            SetCurrentTarget(prey->GetLocation());
        return;
    }
    if (PathTo(*next))
        SetCurrentTarget(next);
}

void CAirInterceptOrder::Hunt()
{
    CUnit& unit = *GetUnit();
    CProvince* location = unit.GetLocation();
    // Decisions wait until the unit has landed on a province with no path left and no combat
    // running, so a flight or fight is never redirected from here.
    if (unit.HasPath() || unit.IsInCombat() || location == nullptr)
        return;
    CheckMissionTime(*this, GetTime(), *location);
    // The mission time check may have turned the unit round, and a new chase would override that.
    if (IsReturningToBase())
        return;
    // The end date itself still counts as a mission day. If fuel, date or readiness fails, control
    // drops to the ReturnToBase at the end.
    if (HasFuel(unit) && !(GetEndDate() < UnitServicesDate()) && IsReady())
    {
        // At the meeting point the area is searched afresh, since the prey may have changed
        // course. If nothing better turns up, the old prey stays and Chase now follows it
        // directly.
        if (m_InterceptionPoint == location)
        {
            if (CUnit* found = PickPrey())
                SetPrey(found);
            Chase();
        }
        if (CUnit* prey = m_Prey.Get())
        {
            // A prey that has left the watched area is given up, and the unit goes home before
            // looking for another.
            if (!m_Watched.Contains(prey->GetLocation()))
            {
                m_Prey = CRef<CUnit>();
                ReturnToBase(*this);
                return;
            }
            // When the prey is in this same province and no combat is running, the chase is over
            // and the unit falls through to return home.
            if (prey->GetLocation() != location || !HasHome(unit))
            {
                Chase();
                return;
            }
        }
        else if (IsHome(unit))
        {
            if (CUnit* found = PickPrey())
                SetPrey(found);
            Chase();
            return;
        }
    }
    ReturnToBase(*this);
}

void CAirInterceptOrder::Start()
{
    CAirOrder::Start();
    // Must precede Hunt, which reads the watched area both to find prey and to decide whether to
    // drop it.
    RebuildWatched();
    if (GetUnit() != nullptr)
        Hunt();
    RefreshAirMissionMap(GetUnit());
}

bool CAirInterceptOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || !HasHome(*unit))
        return false;
    Hunt();
    // The base step runs just while the unit is within range of its base. Beyond that, or with no
    // location, it is sent back and its target cleared, so the next step does not treat the old
    // heading as current.
    if (unit->GetLocation() != nullptr && IsInRangeOfBase(*unit, unit->GetLocation()->GetProvinceID()))
        return CAirOrder::Execute();
    ReturnToBase(*this);
    SetCurrentTarget(nullptr);
    return true;
}

int CAirPatrol::GetType() const
{
    return TOKEN_air_superiority;
}

void CAirPatrol::WriteMembers(CWriter& writer) const
{
    CAirHuntOrder::WriteMembers(writer);
    if (m_Waypoint != nullptr)
    {
        writer.WriteInt(TOKEN_waypoint, m_Waypoint->GetProvinceID());
        writer.WriteNewline();
    }
}

bool CAirPatrol::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_waypoint)
        return CAirHuntOrder::ReadMember(reader, token);
    bool bad = false;
    ReadProvinceKey(reader, m_Waypoint, bad);
    if (bad)
        Refuse(reader);
    return true;
}

// Unlike the intercept, this looks just at units in the listed provinces and records no meeting
// point. Intel must be above 1, and equal scores keep the earlier candidate.
CUnit* CAirPatrol::PickPrey()
{
    const CUnit& hunter = *GetUnit();
    std::int64_t best = START_SCORE;
    CUnit* prey = nullptr;
    for (CProvince* province : GetTargets())
    {
        if (!hunter.CanEnter(*province) || GetOwnerIntel(*province) <= 1)
            continue;
        for (CUnit* candidate : province->GetUnits())
        {
            if (!candidate->IsAir() || candidate->GetOwner() == hunter.GetOwner() ||
                !candidate->GetOrder().IsAssigned())
                continue;
            const CCountry* other = candidate->GetOwner().GetCountry();
            if (other == nullptr || !other->IsAtWarWith(hunter.GetOwner(), province))
                continue;
            bool scored = IsListed(candidate->GetLocation());
            if (!scored)
            {
                const std::vector<int>& path = candidate->GetPath();
                for (std::size_t step = 0; step < path.size() && step < 3 && !scored; ++step)
                    scored = IsListed(CUnit::FindProvince(path[step]));
            }
            if (!scored)
                continue;
            const std::int64_t score = ScorePrey(*candidate);
            if (score > best)
            {
                best = score;
                prey = candidate;
            }
        }
    }
    return prey;
}

// Steps through the target list as a ring. With 4, 7, 9 listed, null gives 4, 4 gives 7 and 9
// gives 4 again. A province that is not listed, or an empty list, gives the argument back, which
// may be null.
CProvince* CAirPatrol::NextListed(CProvince* after) const
{
    const std::vector<CProvince*>& targets = GetTargets();
    if (targets.empty())
        return after;
    if (after == nullptr)
        return targets.front();
    const auto listed = std::find(targets.begin(), targets.end(), after);
    if (listed == targets.end())
        return after;
    return std::next(listed) != targets.end() ? *std::next(listed) : targets.front();
}

void CAirPatrol::Patrol()
{
    CUnit& unit = *GetUnit();
    CProvince* location = unit.GetLocation();
    if (IsReturningToBase() || location == nullptr)
        return;
    // This does not end the method: if the return gave the unit a path, the next test stops here,
    // and otherwise the steps below still run.
    if (!IsReady())
        ReturnToBase(*this);
    if (unit.IsInCombat() || unit.HasPath())
        return;
    if (!HasFuel(unit))
    {
        ReturnToBase(*this);
        return;
    }
    if (GetEndDate() < UnitServicesDate())
        ReturnToBase(*this);
    if (!CheckMissionTime(*this, GetTime(), *location))
        return;
    CUnit* prey = m_Prey.Get();
    if (prey != nullptr && !IsListed(prey->GetLocation()))
    {
        m_Prey = CRef<CUnit>();
        prey = nullptr;
    }
    // New prey is sought at home and when ready. Away from home, a patrol without prey simply
    // continues its round.
    if (prey == nullptr && IsHome(unit) && IsReady())
    {
        prey = PickPrey();
        m_Prey = CRef<CUnit>(prey);
    }
    if (GetCurrentTarget() != nullptr || prey != nullptr)
    {
        // Having reached its target, the patrol moves on to the next listed province and remembers
        // it as the waypoint.
        if (GetCurrentTarget() == location)
        {
            m_Waypoint = NextListed(GetCurrentTarget());
            SetCurrentTarget(m_Waypoint);
        }
    }
    else
    {
        // With neither target nor prey, the round resumes after the saved waypoint, or at the
        // first listed province if there is none.
        m_Waypoint = NextListed(m_Waypoint);
        SetCurrentTarget(m_Waypoint);
    }
    // The unit shares a province with its prey and is not in combat, so this meeting is done: it
    // either goes home or picks again. Clearing the target lets the following step choose a new
    // heading.
    if (prey != nullptr && prey->GetLocation() == location && HasHome(unit))
    {
        if (GetEndDate() < UnitServicesDate())
            ReturnToBase(*this);
        else if (CheckMissionTime(*this, GetTime(), *location))
        {
            m_Prey = CRef<CUnit>(PickPrey());
            SetCurrentTarget(nullptr);
        }
        return;
    }
    if (prey != nullptr)
    {
        CProvince* next = NextStep(*prey);
        // If the target already is the prey's next province, this block is skipped and the last
        // lines lay the path there, which is needed because the unit has none at this point.
        if (!(GetCurrentTarget() != nullptr && next != nullptr && GetCurrentTarget() == next))
        {
            if (CheckMissionTime(*this, GetTime(), *location))
            {
                if (next != nullptr && next != prey->GetLocation())
                {
                    if (PathTo(*next))
                    {
                        SetCurrentTarget(next);
                        m_Waypoint = next;
                    }
                }
                else if (prey->GetLocation() != nullptr && PathTo(*prey->GetLocation()))
                    SetCurrentTarget(prey->GetLocation());
            }
            return;
        }
    }
    if (GetCurrentTarget() != nullptr && CheckMissionTime(*this, GetTime(), *location))
        PathTo(*GetCurrentTarget());
}

void CAirPatrol::Start()
{
    CAirOrder::Start();
    if (GetUnit() != nullptr)
        Patrol();
    RefreshAirMissionMap(GetUnit());
}

bool CAirPatrol::Execute()
{
    CUnit* unit = GetUnit();
    // A patrol that has lost its home returns false before any new path is laid.
    if (unit == nullptr || !HasHome(*unit))
        return false;
    Patrol();
    return CAirOrder::Execute();
}

int CCarrierProtection::GetType() const
{
    return TOKEN_carrier_protection;
}

CProvince* CCarrierProtection::GetCarrierProvince(const CUnit& unit)
{
    return GetHomeProvince(unit);
}

bool CCarrierProtection::SeeksAirCombat() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr &&
           unit->GetAverageOrganisation().GetRaw() >=
               CDefines::GetInstance().Get(EMilitaryDefine::CAG_DUTY_MINIMUM_ORG_LIMIT).GetRaw() &&
           GetUnitOwners().HasCombatIn(*target);
}

bool CCarrierProtection::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || !HasHome(*unit))
        return false;
    if (unit->GetAverageOrganisation().GetRaw() <
        CDefines::GetInstance().Get(EMilitaryDefine::CAG_DUTY_MINIMUM_ORG_LIMIT).GetRaw())
        ReturnToBase(*this);
    // A unit that is fighting or flying is left alone, and its target province stays as it was
    // until it is idle again.
    if (unit->IsInCombat() || GetUnitOwners().HasAttackCombat(*unit) || unit->HasPath())
        return true;
    CProvince* home = GetHomeProvince(*unit);
    if (unit->GetLocation() != home)
        ReturnToBase(*this);
    // Set again on each idle step, so the protected province follows the unit's home if that
    // changes.
    SetTargetProvince(home);
    return true;
}

std::string CCarrierProtection::GetStatusText() const
{
    const CUnit* unit = GetUnit();
    const char* state = "STRAT_BOMB_WAITING";
    // Fighting is shown ahead of returning. A missing unit, or one away from home that is not
    // returning, reads as waiting.
    if (unit != nullptr && IsBusy(*unit))
        state = "CAG_FIGHTING";
    else if (unit != nullptr && unit->GetLocation() != GetHomeProvince(*unit) && IsReturningToBase())
        state = "STRAT_BOMB_RETURNING";
    return TypedStatus("CAG_DUTY_SHORT_DESC", state);
}
