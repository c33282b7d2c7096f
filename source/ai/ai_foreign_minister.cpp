// The foreign minister: answers, proposals, diplomatic decisions and the
// declarations of the wars the strategy prepared.

#include "ai/ai_foreign_minister.h"

#include "ai/ai_minister_support.h"
#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "ai/orv_ai_record.h"
#include "ai/script_values.h"
#include "commands/ai_war_target_command.h"
#include "commands/execute_decision_command.h"
#include "country/country.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/military_access_action.h"
#include "diplomacy/war_goal.h"
#include "gamestate/pass_outbox.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "rules/rule.h"
#include "rules/value_records.h"
#include "script/decision.h"
#include "script/event_scope.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
constexpr const char* FOREIGN_TICK_FUNCTION = "ForeignMinister_Tick";
constexpr const char* FOREIGN_ON_WAR_FUNCTION = "ForeignMinister_OnWar";

// The pairs that fight for a goal of their own, the first match winning.
struct SSpecialGoal
{
    const char* m_Actor;
    const char* m_Target;
    const char* m_Goal;
};
constexpr SSpecialGoal SPECIAL_GOALS[] = {
    {"GER", "FRA", "vichy_war_goal"},
    {"GER", "SOV", "barbarossa_war_goal"},
    {"JAP", "USA", "japan_USA_goal"},
};

void PostCommand(const CCommand& command)
{
    PostMinisterCommand(command);
}

void PostActionCommand(CDiplomaticAction& action)
{
    const std::unique_ptr<CDiplomaticActionCommand> command = action.MakeCommand();
    PostMinisterCommand(*command);
}

// Each call takes a number from the same stream that rolls the answers in AnswerProposals, so
// adding, dropping or moving a call shifts every later draw of that country.
std::int32_t DrawScopeSeed(const CCountryTag& country)
{
    return static_cast<std::int32_t>(GetMinisterRandom(country.GetIndex()).Next());
}

// Our country's scope, its own root (made in place: a copied scope would
// keep its source as its root).
void SetUpCountryScope(CEventScope& scope, const CCountryTag& country)
{
    scope.SetCountry(country);
    scope.SetFromCountry(CCountryTag());
    scope.MakeRoot();
}

// The minister's own call outside the AI pass (a war's start on the main
// thread): the country's main-site stream, its posts going out when it ends.
class CMainThreadMinisterCall
{
public:
    CMainThreadMinisterCall(COrvAI* ai, int country)
        : m_Context(ai, country, &GetMinisterRandom(country), CScriptCallContext::MODE_AI, m_Posts.m_Outbox, 0)
    {
        m_Context.Push();
    }
    ~CMainThreadMinisterCall() { m_Context.Pop(); }
    CMainThreadMinisterCall(const CMainThreadMinisterCall&) = delete;
    CMainThreadMinisterCall& operator=(const CMainThreadMinisterCall&) = delete;

private:
    struct SPosts
    {
        CPassOutbox m_Outbox;
        SPosts() { m_Outbox.Reset(1); }
        ~SPosts() { m_Outbox.Flush(); }
    };
    // Must stay declared before m_Context: the outbox is then reset before the context receives
    // it. On the way out the context is popped and destroyed first, and only then does the outbox
    // flush.
    SPosts m_Posts;
    CAIScriptContext m_Context;
};
} // namespace

CAIForeignMinister::CAIForeignMinister(const CCountryTag& country, COrvAI* owner) : CAIAgent(country, owner) {}

// Defined here because the header only forward-declares CDiplomaticAction, and destroying the
// owned proposals needs the whole type.
CAIForeignMinister::~CAIForeignMinister() = default;

bool CAIForeignMinister::MayAct() const
{
    return ScriptMayWrite(GetCountryTag().GetIndex());
}

void CAIForeignMinister::Activate()
{
    CAIAgent::Activate();
    SubscribeMinisterLists(*this);
    SetCountdown(DrawFirstCountdown(GetCountryTag().GetIndex(), 3));
}

// Undoes Activate in the opposite order: off the lists first, then the base agent.
void CAIForeignMinister::Deactivate()
{
    UnsubscribeMinisterLists(*this);
    CAIAgent::Deactivate();
}

void CAIForeignMinister::Tick()
{
    // Set before any early return, so that the minister is looked at again on the next update; a
    // longer countdown could step over its one hour of the day.
    SetCountdown(1);
    // The first tick is spent here whatever the hour, before anything is answered or posted.
    if (m_SkipFirstTick)
    {
        m_SkipFirstTick = false;
        return;
    }
    const CCountry* country = GetCountry();
    // A country of index 20 acts at hour (20 + 13) mod 24 = 9; on the other hours the tick ends
    // here.
    if (country == nullptr || !IsMinisterHour(GetCountryTag().GetIndex(), HOUR_OFFSET) || !MayAct())
        return;
    // The order matters: offers are answered before our own proposal goes out, and the script must
    // run before PostBestProposal, since its calls to Propose fill the proposal that is posted
    // there.
    AnswerProposals();
    CallMinisterScript(FOREIGN_TICK_FUNCTION, *this);
    PostBestProposal();
    if (country->IsMajor())
        PruneWarTargets(*country);
    if (PrepareWars(*country))
        DeclareWars(*country);
}

void CAIForeignMinister::PostBestProposal()
{
    // A proposal at or below the limit is not dropped but stays as the one to beat: kept at 45, it
    // is replaced in a later tick only by a score above 45. Written as a negated comparison, the
    // test also holds back a score that is not a number.
    if (m_BestProposal == nullptr || !(m_BestScore > POST_SCORE))
        return;
    if (!IsCrossedByAnOffer(*m_BestProposal))
        PostActionCommand(*m_BestProposal);
    // Cleared even when a crossing offer kept it from being posted. The score goes below zero so
    // that the next valid proposal is kept from a score of 0 upwards.
    m_BestProposal.reset();
    m_BestScore = -1.0f;
}

bool CAIForeignMinister::IsCrossedByAnOffer(const CDiplomaticAction& proposal) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return false;
    const auto& offers = country->GetIncomingProposals();
    // All three must match: if we would propose to a country whose own open offer of the same
    // action type is waiting with us, ours is left out. An offer of another type, or one already
    // closed, does not stop it.
    return std::any_of(offers.begin(), offers.end(), [&proposal](const std::unique_ptr<CDiplomaticAction>& offer) {
        return offer->IsOpenOffer() && offer->GetActionType() == proposal.GetActionType() &&
               offer->GetActor() == proposal.GetRecipient();
    });
}

// The strategy itself changes only when the cancellations run, on every
// machine alike.
void CAIForeignMinister::PruneWarTargets(const CCountry& country)
{
    for (const CCountryTag& target : country.GetAIStrategy().GetStaleWarTargets())
        PostCommand(CAIWarTargetCommand(GetCountryTag(), target, 0.0f, std::string(), false, true));
}

// Walks the targets in list order until one decides the tick: one that gives us military access
// ends it with false, a neighbour we are ready for ends it with true. A neighbour not yet ready
// only counts if no later one decides: not ready then ready gives true, not ready alone gives
// false. With distant targets only, the result is true and DeclareWars judges each.
bool CAIForeignMinister::PrepareWars(const CCountry& country)
{
    const CAIStrategy& strategy = country.GetAIStrategy();
    if (strategy.GetWarTargets().empty())
        return false;
    bool neighbourNotReady = false;
    for (const std::unique_ptr<CCountryWarTargetValue>& target : strategy.GetWarTargets())
    {
        const CDiplomacyStatus* status = country.GetRelation(target->m_Country.GetIndex());
        if (status != nullptr && status->HasMilitaryAccess())
        {
            // With access in place the action is its cancelling form.
            CMilitaryAccessAction access(GetCountryTag(), target->m_Country);
            if (access.IsValid())
                PostActionCommand(access);
            // No war is declared in the tick that meets an access; the declarations wait for a
            // later tick, when the cancelling has had its chance to run.
            return false;
        }
        if (!country.IsNeighbour(target->m_Country.GetIndex()))
            continue;
        if (strategy.IsReadyForWar(target->m_Country, *target))
            return true;
        neighbourNotReady = true;
    }
    return !neighbourNotReady;
}

void CAIForeignMinister::DeclareWars(const CCountry& country)
{
    const CAIStrategy& strategy = country.GetAIStrategy();
    // Readiness is asked again for each target, because PrepareWars returns true after finding one
    // ready neighbour, or none at all when the targets are distant.
    for (const std::unique_ptr<CCountryWarTargetValue>& target : strategy.GetWarTargets())
        if (strategy.IsReadyForWar(target->m_Country, *target))
            DeclareWarOn(country, *target);
}

std::string CAIForeignMinister::ChooseWarGoalType(const CCountryTag& target) const
{
    const std::string actor = GetCountryTag().ToString();
    const std::string recipient = target.ToString();
    // The pairs work in one direction only: JAP against USA gets its own goal, while USA against
    // JAP falls through to the conquer goal.
    for (const SSpecialGoal& special : SPECIAL_GOALS)
        if (actor == special.m_Actor && recipient == special.m_Target)
            return special.m_Goal;
    return COrvAI::CONQUER_WAR_GOAL;
}

void CAIForeignMinister::DeclareWarOn(const CCountry& country, const CCountryWarTargetValue& target)
{
    // A target with a decision gets no plain declaration: while the decision's conditions fail,
    // nothing is posted and the target is looked at again in a later tick.
    if (target.m_Decision != nullptr)
    {
        CEventScope scope(DrawScopeSeed(GetCountryTag()), nullptr);
        SetUpCountryScope(scope, GetCountryTag());
        if (target.m_Decision->IsPotential(scope) && target.m_Decision->IsAllowed(scope))
            PostCommand(CExecuteDecisionCommand(target.m_Decision->GetName(), scope));
        return;
    }
    CDeclareWarAction action(GetCountryTag(), target.m_Country);
    if (target.m_Limited || country.GetRules().GetValue(_RULE_LIMITED_WAR_))
        action.SetValue(false);
    const CWarGoal conquer(COrvAI::CONQUER_WAR_GOAL, GetCountryTag(), target.m_Country);
    const CWarGoal chosen(ChooseWarGoalType(target.m_Country), GetCountryTag(), target.m_Country);
    action.SetWarGoal(chosen);
    // The chosen goal has to pass its trigger as well as make the action valid; only then is it
    // the goal that is posted.
    if (action.IsValid() && chosen.IsValidWithTrigger())
    {
        PostActionCommand(action);
        return;
    }
    // The fallback asks only whether the action is valid, not the goal's trigger. For a pair
    // without a goal of its own the chosen goal was conquer already, so this is a second try
    // without the trigger.
    action.SetWarGoal(conquer);
    if (action.IsValid())
        PostActionCommand(action);
}

bool CAIForeignMinister::WasAnswered(const CDiplomaticAction& offer) const
{
    return std::any_of(m_Answered.begin(), m_Answered.end(),
                       [&offer](const std::unique_ptr<CDiplomaticAction>& answer) { return answer->IsAnswerTo(offer); });
}

void CAIForeignMinister::ForgetAnswersNoLongerPending(const CCountry& country)
{
    const auto& pending = country.GetIncomingProposals();
    // An answer is dropped as soon as no pending offer matches it. Without this the list would
    // keep growing, and a later offer that matches an old answer would be taken as answered and
    // left without a reply.
    std::erase_if(m_Answered, [&pending](const std::unique_ptr<CDiplomaticAction>& answer) {
        return std::none_of(pending.begin(), pending.end(), [&answer](const std::unique_ptr<CDiplomaticAction>& offer) {
            return answer->IsAnswerTo(*offer);
        });
    });
}

void CAIForeignMinister::AnswerProposals()
{
    const CCountry* country = GetCountry();
    if (country == nullptr || !MayAct())
        return;
    ForgetAnswersNoLongerPending(*country);
    CMersenneTwister& random = GetMinisterRandom(GetCountryTag().GetIndex());
    // Counts accepted trades within this pass only. If two trades win their rolls, the first is
    // accepted and the second gets neither a reply nor an entry in m_Answered, so the next pass
    // rolls for it afresh and may then decline it. Declined trades do not use up the one place.
    bool tradeAccepted = false;
    for (const std::unique_ptr<CDiplomaticAction>& offer : country->GetIncomingProposals())
    {
        if (!offer->IsOpenOffer() || WasAnswered(*offer))
            continue;
        const int score = offer->GetAIAcceptance();
        int answer = CDiplomaticAction::DECLINE;
        // The roll is drawn only for a score above the limit: at 30 the offer is declined and the
        // stream stays where it is, at 31 one number is drawn. Swapping the two conditions would
        // change every later draw.
        if (score > DECLINE_SCORE && AcceptsOffer(score, static_cast<std::uint32_t>(random.Next())))
        {
            if (offer->GetActionType() == TOKEN_trade_action)
            {
                // A second trade that won its roll waits, unanswered, for a later pass.
                if (tradeAccepted)
                    continue;
                tradeAccepted = true;
            }
            answer = CDiplomaticAction::ACCEPT;
        }
        // The offer stays with the country's list, so the answer goes on a copy. The copy is
        // posted first and then moved into m_Answered, where WasAnswered finds it while the offer
        // is still pending.
        std::unique_ptr<CDiplomaticAction> reply = offer->Clone();
        reply->SetAnswer(answer);
        PostActionCommand(*reply);
        m_Answered.push_back(std::move(reply));
    }
}

void CAIForeignMinister::Propose(const CDiplomaticAction& action, float score)
{
    RequireScriptWrite(GetCountryTag().GetIndex(), "Propose");
    // On equal scores the earlier proposal stays, and validity is asked only of an action that
    // would replace it.
    if (!(score > m_BestScore) || !action.IsValid())
        return;
    m_BestProposal = action.Clone();
    m_BestScore = score;
}

void CAIForeignMinister::ProposeWar(const CCountryTag& target, float score)
{
    RequireScriptWrite(GetCountryTag().GetIndex(), "ProposeWar");
    // Starting from 0, a first proposal needs more than 40. With one kept at 20 the next must
    // score above 60; exactly 60 is refused, even for the same target.
    if (score > m_WarScore + WAR_MARGIN)
    {
        m_WarTarget = target;
        m_WarScore = score;
    }
}

void CAIForeignMinister::ClearWarProposal()
{
    RequireScriptWrite(GetCountryTag().GetIndex(), "ClearWarProposal");
    m_WarTarget = CCountryTag();
    // Back at 0, the next war proposal again has to score above 40, whatever was kept before.
    m_WarScore = 0.0f;
}

void CAIForeignMinister::ExecuteDiploDecisions(const CDecisionEvaluator& evaluate)
{
    RequireScriptWrite(GetCountryTag().GetIndex(), "ExecuteDiploDecisions");
    CEventScope scope(DrawScopeSeed(GetCountryTag()), nullptr);
    SetUpCountryScope(scope, GetCountryTag());
    for (const std::unique_ptr<CDecision>& decision : CDecisionDataBase::GetInstance().GetDiplomatic().GetDecisions())
    {
        // The evaluator runs only for decisions whose conditions hold. If it throws, the loop ends
        // there and the decisions after it are not scored.
        if (!decision->IsPotential(scope) || !decision->IsAllowed(scope))
            continue;
        if (evaluate(*decision, scope) > 0)
        {
            const CExecuteDecisionCommand command(decision->GetName(), scope);
            PostScriptCommand(&command);
        }
    }
}

int CAIForeignMinister::PercOccupied(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    if (country == nullptr)
        return 0;
    std::int64_t owned = 0;
    std::int64_t occupied = 0;
    for (const CProvince* province : country->GetOwnedProvinces())
    {
        // The owner is checked again on the province itself, so an entry that now belongs to
        // another country counts neither as owned nor as occupied.
        if (province == nullptr || province->GetOwner().GetIndex() != tag.GetIndex())
            continue;
        ++owned;
        if (province->GetController().GetIndex() != tag.GetIndex())
            ++occupied;
    }
    if (owned == 0)
        return 0;
    // With 7 owned and 2 held by others, 28.57 becomes 29; halves round up, so 1 of 8, 12.5, gives
    // 13. The test above keeps the division from a zero count.
    return static_cast<int>(std::lround(static_cast<double>(occupied) * 100.0 / static_cast<double>(owned)));
}

void CAIForeignMinister::OnWarStarted(const CCountryTag& attacker, const CCountryTag& defender)
{
    const CCountry* attacking = attacker.GetCountry();
    if (attacking == nullptr)
        return;
    const CDiplomacyStatus* status = attacking->GetRelation(defender.GetIndex());
    // The war is read from the attacker's relation with the defender; without a relation the
    // script gets a null war. Neither side has to be this minister's country.
    CWar* war = status != nullptr ? status->GetWar() : nullptr;
    // Inside the AI's own call (a test, a serial tick) the running context
    // serves; on the main thread the minister makes one for its country.
    std::unique_ptr<CMainThreadMinisterCall> own;
    // Declared before the script call, so it outlives it: the call ends first, then the context is
    // popped and the posts go out.
    if (!MayAct())
        own = std::make_unique<CMainThreadMinisterCall>(GetOwner(), GetCountryTag().GetIndex());
    CScriptCall call(GetLuaState(), FOREIGN_ON_WAR_FUNCTION);
    call.Call(static_cast<CAIAgent*>(this), attacker, defender, war);
}

void CAIForeignMinister::SaveMinisterState(CAIMinisterState& state) const
{
    CAIAgent::SaveMinisterState(state);
    state.m_SkipFirstTick = m_SkipFirstTick;
}

void CAIForeignMinister::RestoreMinisterState(const CAIMinisterState& state)
{
    CAIAgent::RestoreMinisterState(state);
    // The flag starts out true in a new object, so without this a restored minister that had
    // already spent its first tick would skip one more.
    m_SkipFirstTick = state.m_SkipFirstTick;
}
