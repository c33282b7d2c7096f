// Transport and invasion: the fleets' missions with armies aboard. The
// armies are moved by giving them paths ashore; the landing itself, and the
// battle or change of control it brings, happen when they arrive.

#include "orders/naval_transport_orders.h"

#include "combat/combat.h"
#include "country/country.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"

#include <cstdint>

namespace
{
// A land battle, among the kinds of the province's battles.
// The regiments bound for a defended target before the landing stops
// spreading: at least the defenders plus this many, and below twice them.
constexpr int LANDING_MARGIN = 6;

// The end of the path counts, not the next step. A unit without a path is bound for nowhere, even
// when it stands in the province.
bool IsBoundFor(const CUnit& unit, const CProvince& province)
{
    return unit.HasPath() && unit.GetPath().back() == province.GetProvinceID();
}

// An owner without a country is at war with nobody.
bool IsAtWarWithController(const CUnit& unit, const CProvince& province)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    return owner != nullptr && owner->IsAtWarWith(province.GetController(), &province);
}
} // namespace

bool CNavalTransportOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr && !unit->IsInCombat() && HasNavalBase(*target) &&
           IsTargetInRange() && unit->CanEnter(*target);
}

// Past the base step each branch answers true, so the shuttle goes on until the base step or a
// missing unit, base or target ends it. A loaded fleet sails from home to the target, unloads
// there, and a later call that finds it empty sends it back; at home an empty fleet waits for
// armies.
bool CNavalTransportOrder::Execute()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || unit->GetBase() == nullptr || target == nullptr)
        return false;
    // Tested before the base step, so a battle only pauses the mission.
    if (unit->IsInCombat())
        return true;
    if (!ExecuteBaseStep())
        return false;
    if (IsReturningToBase())
        return true;
    const CProvince* home = GetBaseProvince(*unit);
    CProvince* location = unit->GetLocation();
    // Losing access to the target does not end the order: the fleet goes home and can resume when
    // the port opens again. As this comes before the path test, a fleet already under way turns
    // back too.
    if (!unit->CanEnter(*target))
    {
        if (location != home)
            ReturnToBase(*this);
        return true;
    }
    if (unit->HasPath())
        return true;
    CNavy* fleet = unit->AsNavy();
    const bool loaded = fleet != nullptr && !fleet->GetCarriedUnits().empty();
    if (location == home)
    {
        if (loaded)
            SailToSafely(*unit, *target);
        return true;
    }
    if (location == target)
    {
        if (loaded)
            fleet->UnloadAll();
        else
            ReturnToBase(*this);
        return true;
    }
    // Neither at home nor at the target and without a path, the fleet makes for the target again,
    // loaded or not.
    SailTo(*unit, *target, location, true);
    return true;
}

int CNavalTransportOrder::GetType() const
{
    return TOKEN_transport;
}

void CNavalInvasionOrder::WriteMembers(CWriter& writer) const
{
    CNavalOrder::WriteMembers(writer);
    if (m_Landing != nullptr)
        writer.WriteInt(TOKEN_transport, m_Landing->GetProvinceID());
}

bool CNavalInvasionOrder::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_transport:
    {
        // The landing comes from a save or a peer: only a sea province of
        // the map will do.
        CProvince* province = ReadProvince(reader);
        if (province == nullptr)
            return true;
        if (!IsSea(province))
        {
            Refuse(reader);
            return true;
        }
        m_Landing = province;
        return true;
    }
    case TOKEN_message:
    {
        // The value must still be read, or the reader would stand before it when the next key is
        // due.
        bool ignored = false;
        reader.ReadBool(ignored);
        return true;
    }
    default: return CNavalOrder::ReadMember(reader, token);
    }
}

bool CNavalInvasionOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr || unit->AsNavy() == nullptr || unit->IsInCombat() || !IsLandProvince(target) ||
        !IsTargetInRange())
        return false;
    // The first army aboard stands for all of them here; Land asks each ready army again before
    // sending it. The test for an empty list must come first, as an empty one has no front.
    const std::vector<CArmy*>& carried = unit->AsNavy()->GetCarriedUnits();
    return !carried.empty() && carried.front()->CanEnter(*target);
}

CProvince* CNavalInvasionOrder::ChooseLandingProvince() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr || target->GetTemplate() == nullptr)
        return nullptr;
    CProvince* chosen = nullptr;
    std::int64_t nearest = 0;
    for (const SAdjacency& record : target->GetTemplate()->GetAdjacencies())
    {
        CProvince* sea = CUnit::FindProvince(record.m_Neighbour);
        if (!IsSeaInPlay(sea) || !unit->CanMoveTo(*sea))
            continue;
        const std::int64_t distance = sea->GetNavalDistance(target->GetProvinceID()).GetRaw();
        // Distances of 30, 20 and 20 choose the second sea: the strict comparison does not let the
        // third replace it. The null test is what admits the first candidate, since the starting
        // distance of 0 means nothing.
        if (chosen == nullptr || distance < nearest)
        {
            chosen = sea;
            nearest = distance;
        }
    }
    return chosen;
}

void CNavalInvasionOrder::Start()
{
    // This replaces a landing read earlier, and leaves none when no sea qualifies.
    m_Landing = ChooseLandingProvince();
}

std::vector<CProvince*> CNavalInvasionOrder::FindSecondaryLandings() const
{
    std::vector<CProvince*> coasts;
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr || m_Landing == nullptr || target->GetTemplate() == nullptr)
        return coasts;
    for (const SAdjacency& record : target->GetTemplate()->GetAdjacencies())
    {
        if (record.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        CProvince* coast = CUnit::FindProvince(record.m_Neighbour);
        // The coast must touch the landing sea itself, since the armies go ashore from there. The
        // list is built anew for each landing step, so a coast that has since gained defenders or
        // changed hands drops out.
        if (!IsLandProvince(coast) || !coast->GetOwnerArea().IsValid() || !IsAtWarWithController(*unit, *coast) ||
            !coast->GetTemplate()->IsAdjacentTo(m_Landing->GetProvinceID()) ||
            coast->GetUnits().CountHostileRegiments(unit->GetOwner()) != 0)
            continue;
        coasts.push_back(coast);
    }
    return coasts;
}

bool CNavalInvasionOrder::Execute()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || unit->GetBase() == nullptr || target == nullptr || unit->AsNavy() == nullptr)
        return false;
    if (unit->IsInCombat())
        return true;
    if (!ExecuteBaseStep())
        return false;
    if (IsReturningToBase() || unit->HasPath())
        return true;
    const bool loaded = !unit->AsNavy()->GetCarriedUnits().empty();
    // Reaching the landing sea comes first. An empty fleet has nothing to land and ends the
    // mission on either side of this test.
    if (m_Landing == nullptr || unit->GetLocation() != m_Landing)
    {
        if (!loaded)
        {
            ReturnToBase(*this);
            return false;
        }
        // Without a landing province the loaded fleet waits where it is.
        if (m_Landing != nullptr)
            SailToSafely(*unit, *m_Landing);
        return true;
    }
    if (!loaded)
    {
        ReturnToBase(*this);
        return false;
    }
    return Land();
}

bool CNavalInvasionOrder::Land()
{
    CUnit& unit = *GetUnit();
    CProvince& target = *GetTargetProvince();
    const std::vector<CProvince*> coasts = FindSecondaryLandings();
    // The carried list does not change while paths are given.
    const std::vector<CArmy*> carried = unit.AsNavy()->GetCarriedUnits();
    std::int64_t bound = 0;
    for (const CArmy* army : carried)
        bound += IsBoundFor(*army, target);
    std::size_t turn = 0;
    std::vector<CArmy*> setAside;
    for (CArmy* army : carried)
    {
        if (army->IsInCombat())
            continue;
        // An army without a ready subunit is not sent in the first wave; with a path it is already
        // on its way, otherwise it waits for the second pass.
        if (!army->HasReadySubUnit())
        {
            if (!army->HasPath())
                setAside.push_back(army);
            continue;
        }
        // One ready army that may not enter the target calls off the whole invasion, even if it
        // already has a path.
        if (!army->CanMoveTo(target))
        {
            ReturnToBase(*this);
            return false;
        }
        // An army sent by an earlier call keeps its path and is not sent twice.
        if (army->HasPath())
            continue;
        const std::int64_t defenders = target.GetUnits().CountHostileRegiments(unit.GetOwner());
        // Spreading goes on below the smaller of the two bounds. With 4 defenders these are 10 and
        // 8: if nobody is under way, armies of 3 regiments go to the coasts at 0, 3 and 6, and the
        // next, at 9, to the target. With no defenders the second bound is 0, so all go straight
        // to the target.
        if (!coasts.empty() && bound < defenders + LANDING_MARGIN && bound < 2 * defenders)
        {
            SailToSafely(*army, *coasts[turn]);
            // The coasts are taken in turn, so two of them receive the armies alternately.
            turn = (turn + 1) % coasts.size();
        }
        else
            SailToSafely(*army, target);
        // Every ready army sent counts: the coasts take the first ones until
        // enough regiments are on their way, the target the rest.
        bound += army->GetSubUnitCount();
    }
    if (setAside.empty())
        return true;
    // The armies not ready follow a landing already under way; each one sent
    // lets the next try, at most once per army set aside.
    const std::size_t tries = setAside.size();
    for (std::size_t attempt = 0; attempt < tries && !setAside.empty(); ++attempt)
    {
        CArmy& army = *setAside.front();
        // The target has precedence over the coasts, which are tried in their listed order.
        CProvince* where = army.IsOtherArmyHeadingTo(target) ? &target : nullptr;
        for (std::size_t i = 0; where == nullptr && i < coasts.size(); ++i)
            if (army.IsOtherArmyHeadingTo(*coasts[i]))
                where = coasts[i];
        // Nobody is leading the way ashore, so the remaining armies stay aboard and the state of
        // the target decides whether the fleet waits.
        if (where == nullptr)
            return AfterLanding();
        SailToSafely(army, *where);
        setAside.erase(setAside.begin());
    }
    return setAside.empty() ? true : AfterLanding();
}

bool CNavalInvasionOrder::AfterLanding()
{
    CUnit& unit = *GetUnit();
    CProvince& target = *GetTargetProvince();
    // The target has been taken or peace has come, so there is nothing left to fight for and the
    // order ends.
    if (!IsAtWarWithController(unit, target))
    {
        ReturnToBase(*this);
        return false;
    }
    if (target.HasBattleOfKind(CCombat::KIND_LAND))
        return true;
    // A unit retreating from the target towards the fleet's own sea province needs the fleet to be
    // there when it arrives, so the fleet stays.
    const CProvince* location = unit.GetLocation();
    for (auto node = target.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        const CUnit* other = node->GetValue();
        if (!node->IsRemoved() && other != nullptr && other->IsRetreating() && location != nullptr &&
            IsBoundFor(*other, *location))
            return true;
    }
    // True, unlike the case above: the war goes on, and the order stays in force during the voyage
    // home.
    ReturnToBase(*this);
    return true;
}

int CNavalInvasionOrder::GetType() const
{
    return TOKEN_invasion;
}
