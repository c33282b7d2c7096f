// Surrender: the best-placed enemy receives it, the war goals the other side
// holds against the loser are carried out, the loser and its vassals leave
// the war or stay in it as the goals decided, and occupied land goes back.

#include "country/country.h"

#include "country/seat_regroup_hold.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "diplomacy/war_goal.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "institutions/faction.h"
#include "map/area_group.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "script/on_action.h"
#include "script/on_action_names.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// The scores share one integer scale, so they can be weighed directly: each victory point on a
// held province outweighs the flat amount for the province itself, and holding the capital is
// worth five such provinces.
constexpr std::int64_t SURRENDER_BASE_SCORE = 1000;
constexpr std::int64_t SURRENDER_LEADER_SCORE = 2000;
constexpr std::int64_t SURRENDER_CAPITAL_SCORE = 5000;
constexpr std::int64_t SURRENDER_PROVINCE_SCORE = 1000;
constexpr std::int64_t SURRENDER_POINT_SCORE = 3000;
// Counted in days from m_LastSurrender: a surrender on day 100 holds back the next one through day
// 129 and allows it on day 130.
constexpr int SURRENDER_WAIT_DAYS = 30;

// The actors whose goals left the receiver at war (open) and those whose
// goals made the peace themselves (closed).
struct SSurrenderActors
{
    std::vector<CCountryTag> m_Open;
    std::vector<CCountryTag> m_Closed;

    bool Holds(const std::vector<CCountryTag>& list, const CCountryTag& tag) const
    {
        return std::find(list.begin(), list.end(), tag) != list.end();
    }

    // Keeps each actor in at most one list, without duplicates. Closed wins for good: an actor
    // with one closed goal leaves m_Open and cannot return to it, whatever its later goals give.
    // Results of open, closed, open for one actor therefore end with it in m_Closed alone.
    void Sort(const CCountryTag& actor, bool open)
    {
        if (open)
        {
            if (!Holds(m_Open, actor) && !Holds(m_Closed, actor))
                m_Open.push_back(actor);
            return;
        }
        if (!Holds(m_Closed, actor))
            m_Closed.push_back(actor);
        m_Open.erase(std::remove(m_Open.begin(), m_Open.end(), actor), m_Open.end());
    }
};

// An enemy that leads no faction but holds the capital starts at 1000 + 5000. If the capital is
// also an owned province with 5 victory points and a raw MODIFIER_IC of 3000, it adds 1000 + 15000
// + 1000, for 23000 in all. The products are 64-bit, and multiplying before dividing loses less
// than one point to rounding.
std::int64_t ScoreSurrenderReceiver(const CCountry& loser, const CCountry& enemy)
{
    const CFaction& faction = enemy.GetFaction();
    std::int64_t score = faction.IsValid() && faction.GetFactionLeader() == enemy.GetTag() ? SURRENDER_LEADER_SCORE
                                                                                           : SURRENDER_BASE_SCORE;
    const CProvince* capital = loser.GetCapitalLocation();
    if (capital != nullptr && capital->GetController() == enemy.GetTag())
        score += SURRENDER_CAPITAL_SCORE;
    for (const CProvince* province : loser.GetOwnedProvinces())
        if (province->GetController() == enemy.GetTag())
            score += SURRENDER_PROVINCE_SCORE + SURRENDER_POINT_SCORE * province->GetVictoryPoints() +
                     std::int64_t{province->GetModifier().GetValue(MODIFIER_IC).GetRaw()} * 1000 / 3000;
    return score;
}

bool HasAnnexOption(const CWarGoal& goal)
{
    const std::vector<int>& options = goal.GetType().GetPeaceOptions();
    return std::find(options.begin(), options.end(), TOKEN_po_annex) != options.end();
}

// The "conquer" type, else the first type the database defines; null when
// it defines none.
const CCasusBelliType* FindSurrenderFallbackType()
{
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    const CCasusBelliType& conquer = types.GetByName("conquer");
    if (conquer.IsDefined())
        return &conquer;
    for (const std::unique_ptr<CCasusBelliType>& type : types.GetTypes())
        if (type->IsDefined())
            return type.get();
    return nullptr;
}

// By peace order; the receiver's own goals first among equals; a goal
// without a type after the others.
void SortSurrenderGoals(std::vector<CWarGoal>& goals, const CCountryTag& receiver)
{
    // The largest int stands in for the order of a goal without a type, so GetType is not asked
    // for one here.
    const auto rank = [](const CWarGoal& goal) {
        return goal.IsValid() ? goal.GetType().GetPeaceOrder() : std::numeric_limits<int>::max();
    };
    // The sort is stable, so goals that tie on both order and receiver keep the sequence in which
    // the war listed them.
    std::stable_sort(goals.begin(), goals.end(), [&](const CWarGoal& a, const CWarGoal& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return a.GetActor() == receiver && b.GetActor() != receiver;
    });
}

void DropGoalsAgainst(CWar& war, const CCountryTag& target)
{
    // The matching goals are copied out first, because removing one while walking the war's own
    // lists could invalidate the iteration.
    std::vector<CWarGoal> aimed;
    for (const auto& [actor, goals] : war.GetAllWarGoals())
        for (const CWarGoal& goal : goals)
            if (goal.GetRecipient() == target)
                aimed.push_back(goal);
    for (const CWarGoal& goal : aimed)
        war.RemoveWarGoal(goal);
}

// Does nothing for a country on neither side, so it can be called after a goal has already taken
// the country out.
void LeaveSurrenderWar(CWar& war, const CCountryTag& tag)
{
    if (war.IsAttacker(tag))
        war.RemoveAttacker(false, tag);
    else if (war.IsDefender(tag))
        war.RemoveDefender(false, tag);
}

void RefreshAfterSurrender(CCountry& country)
{
    country.RefreshRelations();
    country.OnWarStatusChanged();
}

// The vassal stays in the war on its own: the bonds to its overlord end.
void CutVassalLoose(CCountry& vassal, CCountry& overlord)
{
    // Each country keeps its own status towards the other, and both must exist before anything is
    // changed; otherwise the bonds stay whole rather than half cut.
    CDiplomacyStatus* up = vassal.GetRelation(overlord.GetTag().GetIndex());
    CDiplomacyStatus* down = overlord.GetRelation(vassal.GetTag().GetIndex());
    if (up == nullptr || down == nullptr)
        return;
    CDiplomacy& diplomacy = CCurrentGameState::Get().GetDiplomacy();
    // Both relation pointers are read before either relation is ended, so ending the alliance
    // cannot affect the lookup of the dependency.
    for (CRelation* relation : std::vector<CRelation*>{up->GetAlliance(), up->GetDependency()})
        if (relation != nullptr)
            diplomacy.EndRelation(relation);
    for (CDiplomacyStatus* status : {up, down})
    {
        status->SetMilitaryAccess(false);
        if (CRelation* guarantee = status->GetGuarantee())
            diplomacy.EndRelation(guarantee);
        status->SetAllowDebts(false);
        status->SetChanged(true);
    }
    // Comes after the dependency has ended, so that the overlord is worked out from the new state.
    vassal.UpdateOverlord();
}
} // namespace

void CCountry::HandleSurrender()
{
    CCountry* receiver = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    for (const CCountryTag& tag : std::vector<CCountryTag>(m_AtWarWith))
    {
        CCountry* enemy = tag.GetCountry();
        if (enemy == nullptr || enemy == this)
            continue;
        const std::int64_t score = ScoreSurrenderReceiver(*this, *enemy);
        // The strict comparison keeps the earlier enemy in m_AtWarWith when two score the same.
        if (score > best)
        {
            best = score;
            receiver = enemy;
        }
    }
    // Without a receiver no date is stored, so the daily step tries again the next day.
    if (receiver == nullptr)
        return;
    CEventScope scope(GetRandom(), nullptr);
    scope.SetCountry(m_Tag);
    scope.SetFromCountry(receiver->GetTag());
    // The event fires while the war still stands. ApplySurrenderPeace then looks the war up afresh
    // and does nothing if the event's effects have ended it.
    COnActionDataBase::GetInstance().Fire(ON_SURRENDER, scope);
    ApplySurrenderPeace(*this, receiver->GetTag());
    // Stored even when ApplySurrenderPeace returned early, so the waiting time runs from the
    // attempt, not from a completed peace.
    m_LastSurrender = CCurrentGameState::Get().GetDate();
}

void CCountry::ApplySurrenderPeace(CCountry& loser, const CCountryTag& receiverTag)
{
    CCountry* receiver = receiverTag.GetCountry();
    const CDiplomacyStatus* status = receiver != nullptr ? receiver->GetRelation(loser.m_Tag.GetIndex()) : nullptr;
    CWar* war = status != nullptr ? status->GetWar() : nullptr;
    if (war == nullptr)
        return;
    std::vector<CWarGoal> goals;
    if (war->IsDefender(loser.m_Tag))
        war->CollectAttackerWarGoals(goals);
    else if (war->IsAttacker(loser.m_Tag))
        war->CollectDefenderWarGoals(goals);
    else
        return;
    SortSurrenderGoals(goals, receiverTag);
    // Seats move as occupied land goes back: the groups are built once.
    CSeatRegroupHold regroupHold;

    SSurrenderActors actors;
    int counted = 0;
    // Two passes over the sorted goals: those without an annex option first, then those with one.
    // An annex goal of peace order 10 thus still runs after a plain goal of order 20. Validity is
    // tested as each goal's turn comes, so one that an earlier goal has made invalid is skipped.
    for (const bool annexing : {false, true})
        for (const CWarGoal& goal : goals)
        {
            if (goal.GetRecipient() != loser.m_Tag || HasAnnexOption(goal) != annexing || !goal.IsValidWithTrigger())
                continue;
            actors.Sort(goal.GetActor(), goal.Execute());
            ++counted;
        }
    // The count covers executed goals whatever they returned. With none, a single goal for the
    // receiver is made up and run; if no type exists for it, both actor lists stay empty and the
    // loser simply leaves the war below.
    if (counted == 0)
    {
        if (const CCasusBelliType* type = FindSurrenderFallbackType())
            actors.Sort(receiverTag, CWarGoal(*type, receiverTag, loser.m_Tag).Execute());
        else
            LOG(LOG_CATEGORY_GAME) << loser.m_Tag.ToString() << " surrenders to " << receiverTag.ToString()
                                   << " with no war goal: the casus belli types define none" << std::endl;
    }

    // Read after the goals have run, so it reflects what they did to the loser's vassals, and kept
    // as a copy because the release below may change those bonds.
    const std::vector<CCountryTag> vassals = loser.GetVassals();
    bool regroup = false;
    // One closed actor is enough to take this branch, even if others are open. The loser and its
    // vassals are then not removed from the war here; only the goals against them go.
    if (!actors.m_Closed.empty())
    {
        DropGoalsAgainst(*war, loser.m_Tag);
        for (const CCountryTag& tag : vassals)
            if (CCountry* vassal = tag.GetCountry())
            {
                DropGoalsAgainst(*war, tag);
                RefreshAfterSurrender(*vassal);
            }
    }
    else
    {
        LeaveSurrenderWar(*war, loser.m_Tag);
        regroup = ReleaseSurrenderVassals(loser, receiverTag, *war, vassals);
    }
    for (const CCountryTag& tag : actors.m_Open)
        if (CCountry* actor = tag.GetCountry())
            RefreshAfterSurrender(*actor);
    RefreshAfterSurrender(loser);

    // Must follow the departure from the war above, since it decides by whether each owner is
    // still at war with the loser. The call stands in its own condition so that a regroup already
    // due cannot skip it.
    if (ReturnOccupiedAfterSurrender(loser, *war))
        regroup = true;
    if (regroup)
        regroupHold.Regroup();
    CCurrentGameState& state = CCurrentGameState::Get();
    if (state.IsGameRunning())
        if (CPlayerScreen* idler = state.GetInGameIdler())
            idler->RefreshAllViews();
}

// The loser's vassals in the war: one the war holds a goal against is cut
// loose and fights on; any other becomes the receiver's puppet and leaves.
// True when a vassal was cut loose.
bool CCountry::ReleaseSurrenderVassals(CCountry& loser, const CCountryTag& receiver, CWar& war,
                                       const std::vector<CCountryTag>& vassals)
{
    bool freed = false;
    for (const CCountryTag& tag : vassals)
    {
        CCountry* vassal = tag.GetCountry();
        if (vassal == nullptr)
            continue;
        if (war.IsPartOfWar(tag))
        {
            // Asked before the vassal leaves the war.
            if (war.HasWarGoalAgainst(tag))
            {
                CutVassalLoose(*vassal, loser);
                freed = true;
            }
            else
            {
                const CCasusBelliType& puppet = CCasusBelliTypeDataBase::GetInstance().GetByName("puppet");
                // The goal's result is not used: the vassal leaves the war either way.
                if (puppet.IsDefined())
                    CWarGoal(puppet, receiver, tag).Execute();
                else
                    LOG(LOG_CATEGORY_GAME) << tag.ToString() << " leaves the war without becoming a puppet of "
                                           << receiver.ToString() << ": no casus belli type \"puppet\"" << std::endl;
                LeaveSurrenderWar(war, tag);
            }
        }
        RefreshAfterSurrender(*vassal);
    }
    return freed;
}

// Control goes back to owners no longer at war with the loser, and to
// exiles whose war with it was this one. True when any province changed.
bool CCountry::ReturnOccupiedAfterSurrender(CCountry& loser, const CWar& war)
{
    const COrvDate now = CCurrentGameState::Get().GetDate();
    // A separate list, so that changing controllers below cannot disturb the loop over the loser's
    // provinces.
    std::vector<CProvince*> held;
    for (CProvince* province : loser.m_ControlledProvinces)
        held.push_back(province);
    bool changed = false;
    for (CProvince* province : held)
    {
        CCountry* owner = province->GetOwner().GetCountry();
        if (owner == nullptr || owner == &loser)
            continue;
        const CDiplomacyStatus* towards = owner->GetRelation(loser.m_Tag.GetIndex());
        const CWar* between = towards != nullptr ? towards->GetWar() : nullptr;
        // An exiled owner that fights the loser in a different war gets nothing back yet.
        if (between == nullptr || (owner->IsGovernmentInExile() && between == &war))
        {
            province->ChangeController(owner->GetTag(), now, true, false, true);
            changed = true;
        }
    }
    return changed;
}

// The level reaches 1000 when the occupied core share matches national unity: at a unity of 50
// percent, a share of 400 gives 400 * 1000 / 500 = 800 and no collapse, while 500 gives the full
// 1000.
void CCountry::RunDailySurrenderStep(const COrvDate& today)
{
    const bool collapsed = Exists() && GetSurrenderLevel().GetRaw() >= 1000 && IsAtWar() && !m_AtWarWith.empty();
    if (collapsed)
    {
        if (today.GetTotalDays() - m_LastSurrender.GetTotalDays() >= SURRENDER_WAIT_DAYS)
            HandleSurrender();
        // A collapsed country stops here even while it is still waiting, so the exile step below
        // is not reached that day.
        return;
    }
    // An exile that leads its own faction, even with a member count of 1, leaves it and ceases to
    // be an exile.
    if (IsGovernmentInExile() && m_Faction->IsValid() && m_Faction->GetNumberOfMembers() >= 1 &&
        m_Faction->GetFactionLeader() == m_Tag)
    {
        LeaveFaction(false);
        SetGovernmentInExile(false);
    }
}
