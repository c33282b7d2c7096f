// A province's hour and day in a running game: victory points, isolated
// pockets, repairs, the capital-near flag, partisans, the encirclement
// on-action and the return to the owner; and who takes a province that a unit
// enters.

#include "map/province.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "gamestate/phase_times.h"
#include "gamestate/province_history.h"
#include "institutions/faction.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/area_group.h"
#include "map/building.h"
#include "map/held_victory_points.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "script/on_action.h"

#include <algorithm>

namespace
{
// Raw values count thousandths, so this is 0.1, the amount by which a day moves the revolt risk up
// or down.
constexpr CFixedPoint REVOLT_RISK_STEP = CFixedPoint::FromRaw(100);
// Raw 200 is 0.2, twice the daily step. With risk still below the support a day's change therefore
// lies between +0.1 and -0.1, however large the garrison is.
constexpr CFixedPoint MAX_SUPPRESSION_EFFECT = CFixedPoint::FromRaw(200);
constexpr CFixedPoint BASE_REPAIR = CFixedPoint::FromRaw(100);
constexpr CFixedPoint MAX_POOL_AMOUNT = CFixedPoint(99999);

// A building at its full size and not marked changed: its repair would
// leave it as it is.
bool IsWholeAndSettled(const CProvinceBuilding& building)
{
    // A full building that is still marked is not skipped, because the daily repair is also what
    // rewrites its mark.
    return building.GetCurrentSize() == building.GetSize() && building.GetSize().GetRaw() >= 0 && !building.IsChanged();
}

bool IsInPlay(const CProvince& province)
{
    // A province without a template counts as in play here, unlike in IsProvinceInPlay, so its
    // hourly and daily work still runs.
    return province.GetTemplate() == nullptr || province.GetTemplate()->IsInPlay();
}

CProvince* ProvinceOf(int id)
{
    const CMap* map = CMap::GetInstance();
    // Null without a map; callers test the result before they use it.
    return map != nullptr ? map->GetProvince(id) : nullptr;
}

// The relation of a towards b says war.
bool HasWarTowards(const CCountry* a, const CCountryTag& b)
{
    // Only a's own record is read, so the order of the arguments matters. A missing country or
    // relation counts as no war.
    const CDiplomacyStatus* relation = a != nullptr ? a->GetRelation(b.GetIndex()) : nullptr;
    return relation != nullptr && relation->HasWar();
}

bool IsRebelTag(const CCountryTag& tag)
{
    return tag.IsValid() && tag.IsRebel();
}
} // namespace

void AddHeldVictoryPoints(CCountry& holder, int points)
{
    // The same amount goes to the faction's total and to the holder's own, which keeps the two in
    // step. Both sums are added to, so a second call in the same hour counts the points twice.
    const CFixedPoint value(points);
    CFaction& faction = holder.GetFaction();
    faction.SetShareTotal(faction.GetShareTotal() + value);
    holder.SetProvinceVictoryPoints(holder.GetProvinceVictoryPoints() + value);
}

void CProvince::HourlyUpdate()
{
    // The work is first asked for and then done, and the taker is found in between, before this
    // province changes anything. The neighbour search runs only when the hand-over bit is set.
    const std::uint8_t work = GetHourlyWork();
    DoHourlyWork(work, (work & HOURLY_HAND_OVER) != 0 ? FindIsolatedProvinceTaker() : CCountryTag());
}

// Victory points of 0 add nothing, so they ask for no work.
std::uint8_t CProvince::GetHourlyWork() const
{
    if (!IsInPlay(*this))
        return HOURLY_NOTHING;
    std::uint8_t work = HOURLY_NOTHING;
    // Without a controlling country there is nobody to credit, so the bit stays off.
    if (m_VictoryPoints != 0 && m_Controller.GetCountry() != nullptr)
        work |= HOURLY_VICTORY_POINTS;
    // The owner area pointer is read without a null test: it must point to an area object, even if
    // that area is not a valid one.
    if (m_Owner.IsValid() && !m_OwnerArea->IsValid())
        work |= HOURLY_HAND_OVER;
    if (HasChangedBuilding())
        work |= HOURLY_MODIFIERS;
    return work;
}

void CProvince::DoHourlyWork(std::uint8_t work, const CCountryTag& taker)
{
    // Points are credited before any hand-over, so the country that held the province up to now
    // gets this hour's points and the taker starts with the next hour.
    if ((work & HOURLY_VICTORY_POINTS) != 0)
        if (CCountry* controller = m_Controller.GetCountry())
            AddHeldVictoryPoints(*controller, m_VictoryPoints);
    bool rebuild = (work & HOURLY_MODIFIERS) != 0;
    // A change of control may mark buildings: they are asked again after it.
    if ((work & HOURLY_HAND_OVER) != 0)
    {
        // An invalid taker means that nobody qualifies and the province stays with its controller.
        if (taker.IsValid())
            ChangeController(taker, GetCurrentGameDate(), true, true, true);
        // This replaces the earlier answer instead of adding to it: if the change of control has
        // already summed the modifiers and cleared the marks, no second rebuild follows.
        rebuild = HasChangedBuilding();
    }
    if (rebuild)
        UpdateStaticModifiers();
}

// An owned province outside every owner area goes to the enemy that holds
// its land neighbours, unless a friend stands beside it.
CCountryTag CProvince::FindIsolatedProvinceTaker() const
{
    const CCountry* holder = m_Controller.GetCountry();
    if (holder == nullptr || m_Template == nullptr)
        return CCountryTag();
    // The search has two passes. The first looks at neighbours that lie in a valid owner area; the
    // second runs only if there are none of these, and judges the loose neighbours by stricter
    // rules.
    CCountryTag taker;
    bool friendly = false;
    int counted = 0;
    std::vector<CProvince*> loose;
    for (const SAdjacency& record : m_Template->GetAdjacencies())
    {
        if (record.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        CProvince* neighbour = ProvinceOf(record.m_Neighbour);
        if (neighbour == nullptr || !IsLandProvince(*neighbour))
            continue;
        // Counts passable land neighbours, while the list keeps those outside every valid area.
        // With three neighbours of which two are loose, 3 differs from 2 and the first pass
        // decides.
        ++counted;
        if (!neighbour->GetOwnerArea().IsValid())
        {
            loose.push_back(neighbour);
            continue;
        }
        if (holder->IsWarPartnerOf(neighbour->GetController()))
        {
            // This neighbour was counted but not put in the list, so the two numbers differ after
            // the break and the friendly branch below is sure to be reached.
            friendly = true;
            break;
        }
        // If several enemies hold neighbours, the last one in adjacency order is kept. A rebel
        // holder loses nothing in this pass.
        if (holder->IsEnemy(neighbour->GetController()) && !holder->GetTag().IsRebel())
            taker = neighbour->GetController();
    }
    // Also true when there are no land neighbours at all, 0 and 0; the loop then does nothing and
    // the invalid taker is returned.
    if (counted == static_cast<int>(loose.size()))
    {
        const CCountryTag first = loose.empty() ? CCountryTag() : loose.front()->GetController();
        for (const CProvince* neighbour : loose)
        {
            const CCountryTag& other = neighbour->GetController();
            if (other.IsValid() && !other.IsRebel())
            {
                // One friend among the loose neighbours is enough to keep the province where it
                // is: a master, a puppet or a partner in a common war who is not also an enemy.
                if (holder->IsMasterOrPuppetOf(other))
                    return CCountryTag();
                const CDiplomacyStatus* relation = holder->GetRelation(other.GetIndex());
                if (relation != nullptr && relation->IsFightingWarTogether() && !holder->IsEnemy(other))
                    return CCountryTag();
            }
            if (holder->IsEnemy(other))
            {
                taker = other;
                // Every enemy found must be the country that holds the first loose neighbour. If
                // the first is held by A and a later one by B, both enemies, nobody takes the
                // province.
                if (other.GetIndex() != first.GetIndex())
                {
                    taker = CCountryTag();
                    break;
                }
            }
        }
    }
    else if (friendly)
        return CCountryTag();
    return taker;
}

void CProvince::DailyUpdate()
{
    // Passing null makes the day work out the total suppression itself; the answer of RunDay is
    // dropped.
    RunDay(nullptr);
}

bool CProvince::DailyUpdate(CFixedPoint totalSuppression)
{
    // For a caller that already has the total. The answer tells whether the day reached beyond
    // this province, by an encirclement event or by a change of controller.
    return RunDay(&totalSuppression);
}

bool CProvince::RunDay(const CFixedPoint* totalSuppression)
{
    if (!IsInPlay(*this))
        return false;
    UpdateSeason();
    // The wish for a rebuild is kept until the suppression is cached, but the rebuild must come
    // before the partisans, who read their support from the modifier.
    const bool rebuild = RepairDaily();
    UpdateCapitalNear();
    m_CachedTotalSuppression = totalSuppression != nullptr ? *totalSuppression : GetTotalSuppression();
    if (rebuild)
        UpdateStaticModifiers();
    UpdatePartisans();
    UpdateSupplySource();
    bool reachedOut = false;
    // The test is for exactly 1, so a province whose count has gone past the first day does not
    // fire the event again.
    if (m_OutOfSupplyDays == 1 && m_OwnerArea->IsValid() && m_OwnerArea->IsPortLess())
    {
        FireEncirclement();
        reachedOut = true;
    }
    // Copied beforehand, because comparing the controller afterwards is how a return to the owner
    // is noticed.
    const CCountryTag controller = m_Controller;
    ReturnToOwner();
    reachedOut = reachedOut || m_Controller != controller;
    if (IsLandProvince(*this))
        m_Pool.Clamp(MAX_POOL_AMOUNT);
    return reachedOut;
}

bool CProvince::RepairDaily()
{
    const CCountry* controller = m_Controller.GetCountry();
    const CFixedPoint technology =
        controller != nullptr ? controller->GetTechnologyStatus().GetValue(TECH_REPAIR_RATE) : CFixedPoint();
    // Infrastructure and technology both speed repair: infrastructure 0.5 and technology 0.2 give
    // (0.1 + 0.5) * 1.2 = 0.72 a day.
    const CFixedPoint repair = (BASE_REPAIR + GetInfrastructure()) * (CFixedPoint(1) + technology);
    // Production climbs by the repair up to its maximum. A current value above the maximum, for
    // instance after the maximum fell, is cut down to it at once.
    for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
        m_CurrentProduction.Set(good, std::min(m_CurrentProduction.Get(good) + repair, m_MaxProduction.Get(good)));

    const CFixedPoint step = repair * CDefines::GetInstance().Get(EEconomyDefine::BUILDING_REPAIR_SPEED);
    bool rebuild = false;
    for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
    {
        if (!building->GetType().IsRepaired() || IsWholeAndSettled(*building))
            continue;
        const CFixedPoint before = building->GetCurrentSize();
        // The step stops at the full size, and the outer maximum keeps repair from ever shrinking
        // a building: 0.95 with a step of 0.1 and size 1 becomes 1, while 2 with size 1 stays 2.
        const CFixedPoint after = std::max(before, std::min(before + step, building->GetSize()));
        building->SetSizes(after, building->GetSize());
        building->SetChanged(after != before);
        // Only growth past a whole level asks for a rebuild today: raw 1950 to 2050 goes from
        // level 1 to 2 and does, 1100 to 1200 does not. Smaller growth leaves just the mark set
        // above.
        if (after.GetRaw() / 1000 > before.GetRaw() / 1000)
            rebuild = true;
    }
    return rebuild;
}

void CProvince::UpdateCapitalNear()
{
    const CCountry* controller = m_Controller.GetCountry();
    const int capital = controller != nullptr ? controller->GetActingCapital() : 0;
    // Id 0 stands for no capital, so it must not match a province whose own id is 0.
    m_CapitalNear = capital != 0 && capital == m_Id;
    if (m_CapitalNear || capital == 0 || m_Template == nullptr)
        return;
    // Any adjacency record counts here, including impassable ones and those across water.
    for (const SAdjacency& record : m_Template->GetAdjacencies())
        if (record.m_Neighbour == capital)
        {
            m_CapitalNear = true;
            return;
        }
}

void CProvince::UpdatePartisans()
{
    const CCountry* controller = m_Controller.GetCountry();
    // Risk moves only in a province held by someone other than its owner, and only if the
    // controller is at war with the owner or one of the two is a rebel. Otherwise it keeps its
    // value.
    if (m_Owner != m_Controller &&
        (HasWarTowards(controller, m_Owner) || IsRebelTag(m_Owner) || IsRebelTag(m_Controller)))
    {
        const CFixedPoint support = m_Modifier.GetValue(MODIFIER_LOCAL_PARTISAN_SUPPORT);
        // With support 0.5 and risk 0.45 the step gives 0.55; a suppression of 1.5 then takes off
        // 0.15, which leaves 0.4.
        CFixedPoint risk = m_RevoltRisk + (m_RevoltRisk <= support ? REVOLT_RISK_STEP : -REVOLT_RISK_STEP);
        // Suppression of 2 or more reaches the cap of 0.2.
        risk -= std::min(m_CachedTotalSuppression * REVOLT_RISK_STEP, MAX_SUPPRESSION_EFFECT);
        // The support is a hard ceiling: if it drops to 0.5 while the risk is 2, the risk falls to
        // 0.5 the same day and not step by step.
        m_RevoltRisk = std::min(risk, support);
    }
    // Needed for strong suppression at low risk and for a negative support, both of which can push
    // the value below 0.
    if (m_RevoltRisk < CFixedPoint())
        m_RevoltRisk = CFixedPoint();
}

// The scope and its counted draw are made whenever the province is cut off,
// whether or not a list answers: the draws stay in step on every machine.
void CProvince::FireEncirclement()
{
    CEventScope scope(GetRandom(), nullptr);
    scope.SetProvince(m_Id);
    COnActionDataBase::GetInstance().Fire("on_encirclement", scope);
}

void CProvince::ReturnToOwner()
{
    // There are two cases: an owner at peace with the controller gets its province back, and a
    // province that has lost its owner loses its controller too.
    if (m_Owner.IsValid() && m_Owner != m_Controller)
    {
        const CCountry* owner = m_Owner.GetCountry();
        // The war is read from the owner's side. Rebels on either side block the return, and so
        // does an owner in exile.
        if (owner != nullptr && !HasWarTowards(owner, m_Controller) && !IsRebelTag(m_Owner) &&
            !IsRebelTag(m_Controller) && !owner->IsGovernmentInExile())
            ChangeController(m_Owner, GetCurrentGameDate(), true, true, false);
    }
    else if (!m_Owner.IsValid() && m_Controller.IsValid())
        ChangeController(CCountryTag(), GetCurrentGameDate(), false, false, false);
}

void CProvince::ResolveOccupier(const CCountryTag& tag)
{
    // The scope object lives until the method ends, so the early returns fall within the phase as
    // well.
    const CGamePhaseScope phase(EGamePhase::CAPTURES);
    CCountry* arriving = tag.GetCountry();
    if (arriving == nullptr)
        return;
    const CCountryTag before = m_Controller;
    // The candidate passes through several rules, and a later one may overrule an earlier one:
    // overlord, faction leader, holder or owner, and finally an ally.
    CCountryTag candidate = ClimbToOverlord(tag);

    // A government in exile fights for the leader of its faction.
    if (const CCountry* exile = candidate.GetCountry(); exile != nullptr && exile->IsGovernmentInExile())
    {
        const CFaction& faction = exile->GetFaction();
        const CCountryTag leader = faction.GetFactionLeader();
        const CCountry* first = leader.GetCountry();
        // The leader steps in only if it is another country than the exile and an enemy of the
        // province's owner.
        if (faction.GetNumberOfMembers() > 1 && leader != candidate && first != nullptr && first->IsEnemy(m_Owner))
            candidate = leader;
    }

    const CCountry* controller = m_Controller.GetCountry();
    const CCountry* owner = m_Owner.GetCountry();
    // Both tests ask about the entering country, not the candidate. If it is not at war with the
    // holder, nothing changes hands. If it fights the holder but not the owner, it frees the
    // province for the owner, unless that owner is in exile.
    if (controller == nullptr || !controller->IsAtWarWith(tag, this))
        candidate = m_Controller;
    else if (owner != nullptr && !owner->IsAtWarWith(tag, this) && !owner->IsGovernmentInExile())
        candidate = m_Owner;

    // Only a country that would take the province for itself is checked for an ally; an overlord,
    // a leader or the owner keeps its claim.
    if (candidate == tag && candidate != m_Owner)
        candidate = FindAllyToHandTo(candidate);
    if (candidate != m_Controller)
        ChangeController(candidate, GetCurrentGameDate(), true, false, false);
    // The real controller is compared, not the candidate, so the refresh below is skipped whenever
    // control did not in fact change.
    if (m_Controller == before)
        return;
    // Both the loser and the winner need fresh relations and lists; a side without a country is
    // passed over.
    for (const CCountryTag& side : {before, m_Controller})
        if (CCountry* country = side.GetCountry())
            GetProvinceGameView().RefreshRelationsAndLists(*country);
    UpdateAreaGroups();
    UpdateStaticModifiers();
}

// A subject's unit takes the province for its overlord while the overlord
// fights the holder. The climb takes at most one step per country, so an
// overlord cycle read from a save ends.
CCountryTag CProvince::ClimbToOverlord(const CCountryTag& tag) const
{
    CCountryTag candidate = tag;
    // Without a country database the limit is 0 and the tag comes back unchanged.
    const int steps = CCountryDataBase::HasInstance() ? CCountryDataBase::GetInstance().GetCountryCount() : 0;
    for (int step = 0; step < steps; ++step)
    {
        const CCountry* subject = candidate.GetCountry();
        const CCountryTag overlord = subject != nullptr ? subject->GetOverlord() : CCountryTag();
        // The climb must stop below the holder, or a subject fighting its own overlord would hand
        // the province back to it.
        if (!overlord.IsValid() || overlord == m_Controller)
            break;
        const CCountry* master = overlord.GetCountry();
        const CDiplomacyStatus* relation = master != nullptr ? master->GetRelation(m_Controller.GetIndex()) : nullptr;
        const bool fights = relation != nullptr && relation->HasWar();
        const bool undeclared = relation != nullptr && relation->GetUndeclaredWar() != nullptr &&
                                relation->GetUndeclaredWar()->CoversProvince(*this);
        // Each overlord must qualify in turn. If C serves B and B serves A, a war of A with the
        // holder is of no use when B does not qualify: the province stays with C.
        if (!(fights || IsRebelTag(m_Controller) || overlord.IsRebel() || undeclared))
            break;
        candidate = overlord;
    }
    return candidate;
}

// A province entered beside no province of the candidate goes to an ally at
// war with its holder that holds a neighbour.
CCountryTag CProvince::FindAllyToHandTo(const CCountryTag& candidate) const
{
    if (m_Template == nullptr)
        return candidate;
    bool found = false;
    CCountryTag ally;
    for (const SAdjacency& record : m_Template->GetAdjacencies())
    {
        const CProvince* neighbour = ProvinceOf(record.m_Neighbour);
        if (neighbour == nullptr || !IsInPlay(*neighbour))
            continue;
        const CCountryTag& holder = neighbour->GetController();
        // One neighbour held by the candidate is enough to let it keep the province. The loop
        // still runs on, but the ally is then ignored.
        if (holder == candidate)
            found = true;
        const CCountry* country = holder.GetCountry();
        // Subjects are left out as allies, and of several that fit the last in adjacency order is
        // kept.
        if (country != nullptr && !country->GetOverlord().IsValid() && country->IsWarPartnerOf(candidate))
            ally = holder;
    }
    const CCountry* helper = ally.GetCountry();
    if (!found && helper != nullptr && helper->IsAtWarWith(m_Controller, this))
        return ally;
    return candidate;
}

COrvDate CProvince::GetControlDate(const CCountryTag& tag) const
{
    const auto& entries = m_History->GetEntries();
    // Walking from the back finds the last recorded change to this tag, so a country that lost and
    // regained the province gets the date of its return.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    {
        const auto* change = dynamic_cast<const CControllerChange*>(entry->get());
        if (change != nullptr && change->GetTag().GetIndex() == tag.GetIndex())
            return change->GetDate();
    }
    // A tag with no recorded change gets the first day of year 1, which sorts before any date of a
    // game.
    return COrvDate("1.1.1");
}
