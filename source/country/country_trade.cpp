// The day's trade of a country: every route moves its goods between the two
// countries' pools, turns inactive with its reason, or is cancelled when it
// needs a convoy it lacks.

#include "country/country.h"

#include "country/convoy.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_convoy.h"
#include "diplomacy/trade_route.h"
#include "gamestate/current_game_state.h"
#include "rules/goods_keys.h"
#include "text/localised_text.h"

#include <array>
#include <cstdint>
#include <vector>

namespace
{
using CTradeAmounts = std::array<std::int64_t, GOODS_TRADED_COUNT>;

// The route's convoy, when it belongs to one of the route's two countries.
CConvoy* TradeRouteConvoy(const CTradeRoute& route)
{
    // A convoy owned by a third country counts as none, so a route that needs a convoy is then
    // cancelled by UpdateTrade instead of being suspended.
    CConvoy* convoy = route.FindConvoy();
    if (convoy == nullptr)
        return nullptr;
    const int owner = convoy->GetOwner().GetIndex();
    return owner == route.GetFrom().GetIndex() || owner == route.GetTo().GetIndex() ? convoy : nullptr;
}

// All three must hold: a route laid out, at least some transports, and a route that is still
// valid.
bool IsTradeConvoyWorking(const CConvoy& convoy)
{
    return convoy.HasRoute() && convoy.GetTransports() != 0 && convoy.IsRouteValid();
}

std::string TradeCountryName(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetName() : tag.ToString();
}

void SuspendTradeRoute(CTradeRoute& route, const CCountryTag& reason, const std::string& text)
{
    route.SetInactive(true);
    route.SetInactiveCause(reason, text);
}

// The sum is formed in 64 bits and then saturated, so a full pool stays at its limit instead of
// wrapping round.
void AddTradeAmount(CGoodsPool& pool, int goods, std::int64_t amount)
{
    pool.Set(goods, SaturatedRaw(std::int64_t{pool.Get(goods).GetRaw()} + amount));
}

// ExchangeTradeGoods works on such copies and writes them back only when the whole exchange
// succeeds, so a shortage found halfway leaves both stocks untouched.
void LoadTradePool(const CGoodsPool& pool, CTradeAmounts& amounts)
{
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        amounts[static_cast<std::size_t>(goods)] = pool.Get(goods).GetRaw();
}

void StoreTradePool(const CTradeAmounts& amounts, CGoodsPool& pool)
{
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        pool.Set(goods, SaturatedRaw(amounts[static_cast<std::size_t>(goods)]));
}

// The record's debt grows by the amount when its debt action stands while
// the country is at war.
bool RunTradeIntoDebt(const CCountry& country, CDiplomacyStatus* record, std::int64_t amount)
{
    // True means that the amount went onto the record, and the caller then must not take it from
    // the stock as well.
    if (!country.IsAtWar() || record == nullptr || !record->AllowDebts())
        return false;
    record->SetDebt(SaturatedRaw(std::int64_t{record->GetDebt().GetRaw()} + amount));
    return true;
}

// The two amounts are seen from the given country, so the caller swaps them for the other side.
void BookTrade(CCountry& country, int goods, std::int64_t away, std::int64_t received)
{
    AddTradeAmount(country.GetGoods(COUNTRY_GOODS_TRADED_AWAY), goods, away);
    AddTradeAmount(country.GetGoods(COUNTRY_GOODS_TRADED_AWAY_SANS_ALLIED), goods, away);
    AddTradeAmount(country.GetGoods(COUNTRY_GOODS_TRADED_FOR), goods, received);
    AddTradeAmount(country.GetGoods(COUNTRY_GOODS_TRADED_FOR_SANS_ALLIED), goods, received);
}

// The goods of a route whose first country is the sender; false when one
// side's stock would fall below zero (the route is then inactive and no
// pool changes).
bool ExchangeTradeGoods(CCountry& sender, CCountry& receiver, CTradeRoute& route, CConvoy* convoy)
{
    CTradeAmounts a{};
    CTradeAmounts f{};
    LoadTradePool(sender.GetPool(), a);
    LoadTradePool(receiver.GetPool(), f);
    // A route without a convoy moves its full amounts. With a convoy at half of RAW_ONE, an agreed
    // 2500 raw units becomes 1250, in both directions.
    const std::int64_t efficiency = convoy != nullptr ? convoy->GetEfficiency().GetRaw() : RAW_ONE;
    CDiplomacyStatus* senderRecord = sender.GetRelation(receiver.GetTag().GetIndex());
    CDiplomacyStatus* receiverRecord = receiver.GetRelation(sender.GetTag().GetIndex());
    bool debt = false;
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
    {
        const auto i = static_cast<std::size_t>(goods);
        const std::int64_t out = std::int64_t{route.GetTradedFromOf(goods).GetRaw()} * efficiency / RAW_ONE;
        const std::int64_t in = std::int64_t{route.GetTradedToOf(goods).GetRaw()} * efficiency / RAW_ONE;
        const bool money = goods == GOODS_MONEY;
        // A payer who may run into debt keeps the money in stock and owes it instead. The other
        // side is still credited in full further down.
        if (money && RunTradeIntoDebt(sender, senderRecord, out))
            debt = true;
        else
            a[i] -= out;
        if (money && RunTradeIntoDebt(receiver, receiverRecord, in))
            debt = true;
        else
            f[i] -= in;
        // Incoming goods are added before the check for a shortage, so a side may pay out of what
        // it receives of the same goods on the same route.
        a[i] += in;
        f[i] += out;
        // The sender is looked at first, so it is the one named when both sides are short.
        for (CCountry* short_ : {a[i] < 0 ? &sender : nullptr, f[i] < 0 ? &receiver : nullptr})
            if (short_ != nullptr && !debt)
            {
                SuspendTradeRoute(route, short_->GetTag(),
                                  LocalizeWithTwoParams("TRADE_INACTIVE_NO_RES", "COUNTRY", short_->GetName(), "RES",
                                                        GetGoodsName(goods)));
                return false;
            }
        if (!(money && debt))
        {
            BookTrade(sender, goods, out, in);
            BookTrade(receiver, goods, in, out);
        }
        // The convoy's daily figure is its whole load of these goods, both directions added
        // together.
        if (convoy != nullptr)
            convoy->SetDaily(goods, SaturatedRaw(out + in));
    }
    // A successful exchange also lifts an earlier suspension, so a route resumes by itself once
    // the goods suffice.
    route.SetInactive(false);
    StoreTradePool(a, sender.GetPool());
    StoreTradePool(f, receiver.GetPool());
    return true;
}
} // namespace

void CCountry::UpdateTrade()
{
    // Routes to be cancelled are only collected during the walk and ended after it, so that
    // EndRelation cannot disturb the route lists while they are being iterated.
    std::vector<CTradeRoute*> cancelled;
    for (CCountry* other : CCountryDataBase::GetInstance().GetCountries())
    {
        if (other == nullptr || other == this || other->GetTag().IsRebel())
            continue;
        CDiplomacyStatus* record = GetRelation(other->GetTag().GetIndex());
        if (record == nullptr)
            continue;
        for (CTradeRoute* route : record->GetTradeRoutes())
        {
            CConvoy* convoy = TradeRouteConvoy(*route);
            // Only a missing convoy that is really needed cancels the route. Where none is needed,
            // the trade goes on with a null convoy.
            if (convoy == nullptr && NeedConvoyToTradeWith(*this, other->GetTag()))
            {
                cancelled.push_back(route);
                continue;
            }
            // A convoy that exists but does not work merely suspends the route, which is tried
            // again at the next update. This comes before the test for the sender, so either
            // country's update can suspend it.
            if (convoy != nullptr && !IsTradeConvoyWorking(*convoy))
            {
                const CCountryTag& responsible = route->GetConvoyResponsible();
                SuspendTradeRoute(*route, responsible,
                                  GetLocalisedTextWithParameter("COUNTRY", "TRADE_INACTIVE_CONVOY",
                                                                TradeCountryName(responsible)));
                continue;
            }
            // Only the route's first country moves the goods; otherwise a route met in the updates
            // of both countries would be exchanged twice in a day.
            if (route->GetFrom().GetIndex() != m_Tag.GetIndex())
                continue;
            if (CCountry* receiver = route->GetTo().GetCountry())
                ExchangeTradeGoods(*this, *receiver, *route, convoy);
        }
    }
    CDiplomacy& diplomacy = CCurrentGameState::Get().GetDiplomacy();
    for (CTradeRoute* route : cancelled)
        diplomacy.EndRelation(route);
}
