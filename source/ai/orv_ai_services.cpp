// What the AI object answers and does for its scripts: relations, alignment
// distances, the trade tests, route cancellation and posting.

#include "ai/orv_ai.h"

#include "ai/ai_script_context.h"
#include "ai/script_reads.h"
#include "country/country.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/trade_route.h"
#include "diplomacy/war_goal.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "net/command.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/rule.h"
#include "rules/timed_modifier.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace
{
// The goods index that the trade tests treat as payment; two of them skip it when comparing goods,
// and one uses it to tell buyer from seller.
constexpr int AI_MONEY = 2;

CCountry* AICountryOf(const CCountryTag& tag)
{
    // Index 0 stands for no country, so the result can be null and callers have to test it.
    return tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
}

bool AIIsGoods(int goods)
{
    return goods >= 0 && goods < GOODS_TRADED_COUNT;
}

// Whole days since year 0, as the trade tests count them.
int AIDays(const COrvDate& date)
{
    // The division drops the hours of a day already begun: with 24 hours to a day, 47 hours after
    // year zero still count as day 1.
    return (date.GetHours() - CGregorianDate::YEAR_ZERO_HOURS) / CGregorianDate::HOURS_PER_DAY;
}

bool AIHumanLeads(int countryIndex)
{
    // Any controller other than the AI counts as human here.
    return CCurrentGameState::Get().GetController(countryIndex) != CGameState::CONTROLLER_AI;
}

// Adds up one good over all routes of a relation, taking either what the "from" side or what the
// "to" side gives. No relation simply means a sum of 0.
CFixedPoint AISum(const CDiplomacyStatus* status, int goods, bool fromSide)
{
    CFixedPoint sum(0);
    if (status == nullptr)
        return sum;
    for (const CTradeRoute* route : status->GetTradeRoutes())
        sum += fromSide ? route->GetTradedFromOf(goods) : route->GetTradedToOf(goods);
    return sum;
}
} // namespace

// The relation is looked up on the side of "from", so swapping the tags asks a different country
// for its view. The result is null if that country doesn't exist.
CDiplomacyStatus* COrvAI::GetRelation(const CCountryTag& from, const CCountryTag& to)
{
    const CCountry* country = AICountryOf(from);
    return country != nullptr ? country->GetRelation(to.GetIndex()) : nullptr;
}

int COrvAI::GetNumberOfOwnedProvinces(const CCountryTag& country)
{
    const CCountry* found = AICountryOf(country);
    return found != nullptr ? found->GetNumberOfOwnedProvinces() : 0;
}

// Gives the squared distance to the faction's ideology group as a share of the squared joining
// distance, all in raw thousandths. With a joining distance of 50 (raw 50000), joinSquared is
// 2500000; a country 25 away has a squared distance of 625000, which gives 250, or 0.250. Half the
// distance therefore reads as a quarter. A raw result of -1 means that no distance could be worked
// out.
CFixedPoint COrvAI::GetNormalizedAlignmentDistance(const CCountry& country, const CFaction& faction)
{
    const CIdeologyGroup* group = faction.GetIdeologyGroup();
    if (group == nullptr)
        return CFixedPoint::FromRaw(-1);
    const CAlignment& alignment = country.GetAlignment();
    const std::int64_t squared = GetScriptSquaredDistanceRaw(alignment.GetX().GetRaw(), alignment.GetY().GetRaw(),
                                                             group->GetX().GetRaw(), group->GetY().GetRaw());
    const std::int64_t join = CDefines::GetInstance().Get(EAlignmentDefine::FACTION_JOIN_DIST).GetRaw();
    const std::int64_t joinSquared = join * join / 1000;
    // Guards the division below. The whole-number division above makes this 0 for a small joining
    // distance too: 31 * 31 / 1000 is 0, while 32 * 32 / 1000 is 1.
    if (joinSquared == 0)
        return CFixedPoint::FromRaw(-1);
    const std::int64_t normalized = squared * 1000 / joinSquared;
    // The quotient is worked out in 64 bits and can exceed what a fixed-point number holds, so it
    // is capped before the cast, which would otherwise yield an unrelated number.
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(
        std::min<std::int64_t>(normalized, std::numeric_limits<std::int32_t>::max())));
}

// The answer rests on the other factions alone: the distance to the given faction is never
// measured. If there is no other valid faction, the answer is true.
bool COrvAI::CalculateFriendOfFaction(const CCountry& country, const CFaction& faction)
{
    for (const CFaction* other : CCurrentGameState::Get().GetFactions())
    {
        if (other == nullptr || other == &faction || !other->IsValid())
            continue;
        if (GetNormalizedAlignmentDistance(country, *other).GetRaw() < FRIEND_OF_FACTION_LIMIT_RAW)
            return false;
    }
    return true;
}

CFixedPoint COrvAI::GetCountryAlignmentDistance(const CCountry& first, const CCountry& second)
{
    const CAlignment& a = first.GetAlignment();
    const CAlignment& b = second.GetAlignment();
    const std::int64_t squared =
        GetScriptSquaredDistanceRaw(a.GetX().GetRaw(), a.GetY().GetRaw(), b.GetX().GetRaw(), b.GetY().GetRaw());
    // Adding half a thousandth before rounding down rounds to the nearest thousandth. A raw square
    // of 7000 has the root 2.64575, which gives 2646, where plain truncation would give 2645.
    const double distance = std::sqrt(static_cast<double>(squared) / 1000.0);
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::floor((distance + 0.0005) * 1000.0)));
}

bool COrvAI::CanDeclareWar(const CCountryTag& actor, const CCountryTag& target)
{
    // This also turns away a tag without a country, whose province count is 0.
    if (GetNumberOfOwnedProvinces(target) <= 0)
        return false;
    // The declaration is built only to be asked whether it is valid; nothing is posted.
    CDeclareWarAction declaration(actor, target);
    declaration.SetWarGoal(CWarGoal(CONQUER_WAR_GOAL, actor, target));
    return declaration.IsValid();
}

CFixedPoint COrvAI::GetAmountTradedFrom(int goods, const CCountryTag& a, const CCountryTag& b)
{
    if (!AIIsGoods(goods))
        return CFixedPoint(0);
    // The two directions of a relation are looked up separately, so the "from" amounts of one are
    // added to the "to" amounts of the other. If they hold 3.0 and 1.5, the result is 4.5.
    return AISum(GetRelation(b, a), goods, true) + AISum(GetRelation(a, b), goods, false);
}

bool COrvAI::AlreadyTradingResourceOtherWay(const CTradeRoute& route) const
{
    if (m_Country == nullptr)
        return false;
    const CGoodsPool& tradedIn = m_Country->GetGoods(COUNTRY_GOODS_TRADED_FOR);
    const CGoodsPool& tradedAway = m_Country->GetGoods(COUNTRY_GOODS_TRADED_AWAY);
    // The "from" side gives the traded-from amounts and the "to" side the traded-to amounts, so
    // sent and received change places with the side this country is on. A route without this
    // country would be read as if it were the "to" side.
    const bool weAreFrom = route.GetFrom().GetIndex() == m_Index;
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
    {
        if (goods == AI_MONEY)
            continue;
        const CFixedPoint sent = weAreFrom ? route.GetTradedFromOf(goods) : route.GetTradedToOf(goods);
        const CFixedPoint received = weAreFrom ? route.GetTradedToOf(goods) : route.GetTradedFromOf(goods);
        // True if the route would send a good the country already trades in, or bring one it
        // already trades away. Sending 2 of a good while 1 comes in by trade is enough. What is
        // received counts only where nothing of that good is sent.
        if (sent.GetRaw() > 0)
        {
            if (tradedIn.Get(goods).GetRaw() > 0)
                return true;
        }
        else if (received.GetRaw() > 0 && tradedAway.Get(goods).GetRaw() > 0)
            return true;
    }
    return false;
}

bool COrvAI::AlreadyTradingDisabledResource(const CTradeRoute& route)
{
    const CDiplomacyStatus* status = GetRelation(route.GetFrom(), route.GetTo());
    if (status == nullptr)
        return false;
    for (const CTradeRoute* other : status->GetTradeRoutes())
    {
        if (!other->IsInactive())
            continue;
        for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        {
            if (goods == AI_MONEY)
                continue;
            // Both routes must move the good the same way, each by more than the threshold. An
            // inactive route carrying it in the opposite direction is no match.
            if ((route.GetTradedFromOf(goods).GetRaw() > TRADE_THRESHOLD_RAW &&
                 other->GetTradedFromOf(goods).GetRaw() > TRADE_THRESHOLD_RAW) ||
                (route.GetTradedToOf(goods).GetRaw() > TRADE_THRESHOLD_RAW &&
                 other->GetTradedToOf(goods).GetRaw() > TRADE_THRESHOLD_RAW))
                return true;
        }
    }
    return false;
}

bool COrvAI::IsTradeingAwayNeededResource(const CTradeRoute& route) const
{
    if (m_Country == nullptr)
        return false;
    // Whoever pays the money is the buyer, so the other side is the seller. If the "to" side pays
    // nothing, it is taken for the seller, even when the "from" side pays nothing either.
    const bool toPays = route.GetTradedToOf(AI_MONEY).GetRaw() > 0;
    const CCountryTag& seller = toPays ? route.GetFrom() : route.GetTo();
    if (seller.GetIndex() != m_Index)
        return false;
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
    {
        const CFixedPoint sent = toPays ? route.GetTradedFromOf(goods) : route.GetTradedToOf(goods);
        // The daily balance must be below the negative threshold, so a tiny shortfall doesn't
        // count as need.
        if (sent.GetRaw() > 0 && m_Country->GetDailyBalance(goods).GetRaw() < -TRADE_THRESHOLD_RAW)
            return true;
    }
    return false;
}

float COrvAI::GetSpamPenalty(const CCountryTag& country) const
{
    if (country.GetIndex() == 0 || !AIHumanLeads(country.GetIndex()))
        return 0.0f;
    const CDiplomacyStatus* status = m_Country != nullptr ? m_Country->GetRelation(country.GetIndex()) : nullptr;
    if (status == nullptr)
        return 0.0f;
    const int today = AIDays(CCurrentGameState::Get().GetDate());
    // Counts whole days: a diplomat sent today leaves all SPAM_PENALTY_DAYS, and each day after
    // that takes one off. The maximum with 0 keeps an old contact from turning into a bonus.
    const int left = AIDays(status->GetLastSendDiplomat()) + SPAM_PENALTY_DAYS - today;
    return static_cast<float>(SPAM_PENALTY_PER_DAY * std::max(0, left));
}

bool COrvAI::HasTradeGoneStale(const CTradeRoute& route)
{
    if (!route.IsInactive() || route.GetLastInactive() == DEFAULT_DATE)
        return false;
    // Added in 64 bits so that the sum can't overflow. At exactly this hour the trade isn't stale
    // yet; it is from the next hour on.
    const std::int64_t staleAt = std::int64_t{route.GetLastInactive().GetHours()} + TRADE_STALE_HOURS;
    return staleAt < CCurrentGameState::Get().GetDate().GetHours();
}

bool COrvAI::CanTradeFreeResources(const CCountryTag& a, const CCountryTag& b)
{
    const CCountry* first = AICountryOf(a);
    const CCountry* second = AICountryOf(b);
    return first != nullptr && second != nullptr && first->GetRules().GetValue(_RULE_FREE_RESOURCE_GIFTS_) &&
           second->GetRules().GetValue(_RULE_FREE_RESOURCE_GIFTS_);
}

bool COrvAI::IsInfluencing(const CCountryTag& a, const CCountryTag& b)
{
    const CCountry* first = AICountryOf(a);
    const CCountry* second = AICountryOf(b);
    if (first == nullptr || second == nullptr)
        return false;
    const CStaticModifier* modifier = first->GetFaction().GetModifier();
    if (modifier == nullptr)
        return false;
    // The modifier belongs to the first country's faction, not to the country itself, so every
    // member of that faction gets the same answer about the second country.
    for (const CTimedModifier* timed : second->GetTimedModifiers())
        if (timed != nullptr && timed->GetModifier() == modifier)
            return true;
    return false;
}

float COrvAI::GetOwnAmount(const CTradeRoute& route, int goods) const
{
    const CFixedPoint sent =
        route.GetFrom().GetIndex() == m_Index ? route.GetTradedFromOf(goods) : route.GetTradedToOf(goods);
    return static_cast<float>(sent.GetRaw()) / 1000.0f;
}

// Returns what is still to be freed. Routes no larger than the remaining amount are cancelled as
// they are met, and larger ones are set aside. With 5 to free and routes of 2, 4 and 1, the 2 goes
// (3 left), the 4 is set aside, the 1 goes (2 left), and finally the 4 is cancelled, giving 0. The
// loop and the candidates hold on to the routes meanwhile, so posting a cancellation must not
// change the route lists at once.
float COrvAI::EvaluateCancelTrades(float amount, int goods)
{
    if (amount <= 0.0f || m_Country == nullptr || !AIIsGoods(goods))
        return amount;
    std::vector<const CTradeRoute*> candidates;
    for (const CCountry* other : CCurrentGameState::Get().GetCountries())
    {
        if (other == nullptr || other == m_Country)
            continue;
        const CDiplomacyStatus* status = m_Country->GetRelation(other->GetTag().GetIndex());
        if (status == nullptr)
            continue;
        for (const CTradeRoute* route : status->GetTradeRoutes())
        {
            const float sent = GetOwnAmount(*route, goods);
            if (sent <= 0.0f)
                continue;
            if (amount >= sent)
            {
                CancelTradeRoute(*route);
                amount -= sent;
            }
            else
                candidates.push_back(route);
        }
    }
    // One more route is enough, since each candidate was larger than the amount left when it was
    // met, and that amount has only shrunk since. Taking the smallest loses the least trade beyond
    // what was asked.
    if (amount > 0.0f && !candidates.empty())
    {
        const CTradeRoute* smallest = candidates.front();
        for (const CTradeRoute* route : candidates)
            if (GetOwnAmount(*route, goods) < GetOwnAmount(*smallest, goods))
                smallest = route;
        CancelTradeRoute(*smallest);
        amount = 0.0f;
    }
    return amount;
}

// A cancellation that is no longer valid is dropped; its amount still counts
// as freed. The AI's country acts, whichever side of the route it is: a
// script posts for its own country only.
void COrvAI::CancelTradeRoute(const CTradeRoute& route)
{
    const CCountryTag& other = route.GetFrom().GetIndex() == m_Index ? route.GetTo() : route.GetFrom();
    CTradeAction cancellation(m_Tag, other);
    cancellation.SetValue(false);
    cancellation.SetRoute(route);
    if (cancellation.IsValid())
        PostAction(&cancellation);
}

void COrvAI::Post(const CCommand* command)
{
    RequireScriptWrite(m_Index, "Post");
    PostScriptCommand(command);
}

void COrvAI::PostAction(CDiplomaticAction* action)
{
    // Tested first because the checks below already read the action's actor.
    if (action == nullptr)
        throw std::runtime_error("PostAction: nil is no diplomatic action");
    RequireScriptWrite(m_Index, "PostAction");
    // The actor is named by the action itself and may differ from this AI's country, so it needs a
    // check of its own.
    RequireScriptWrite(action->GetActor().GetIndex(), "PostAction: an action of another country");
    // The command is destroyed when this method returns, so the pointer passed on is good only for
    // the duration of the call.
    const std::unique_ptr<CDiplomaticActionCommand> command = action->MakeCommand();
    PostScriptCommand(command.get());
}

void COrvAI::PrintConsole(const std::string& text) const
{
    PrintScriptLine(text);
}

