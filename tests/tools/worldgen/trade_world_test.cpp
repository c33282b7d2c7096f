// Trade on a generated world: what the world holds for it (a faction whose
// members give goods freely, countries that need a convoy to trade and have
// ports to sail from, the goods' prices and the cancellation cost), and
// thirty days in which two deals are proposed and accepted through the
// trade action command and one of them is cancelled again, alike with one
// worker thread and four, and a game saved at day 15 and taken up again
// going on hour by hour as the one that ran on. Deals are made between
// countries that can keep a route where the world has such a pair; a deal
// that needs a convoy its carrier cannot make ends on its first day.

#include "area_world_fixture.h"

#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/trade_convoy.h"
#include "diplomacy/trade_route.h"
#include "rules/goods_keys.h"
#include "rules/rule.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int DAYS = 30;
constexpr std::size_t DEALS = 2;
constexpr int SAVE_DAY = 15;
constexpr int PROPOSE_DAY = 2;
// The diplomat arrives a week after the proposal.
constexpr int ACCEPT_DAY = 10;
constexpr int CANCEL_DAY = 20;

class TradeWorldTest : public OwnerAreaWorldTest
{
protected:
    void TearDown() override
    {
        CGameState::SetThreadSetting(0);
        OwnerAreaWorldTest::TearDown();
    }

    static std::vector<const CTradeRoute*> Routes()
    {
        std::vector<const CTradeRoute*> routes;
        for (const CRelation* relation : State().GetDiplomacy().GetRelations())
            if (const auto* route = dynamic_cast<const CTradeRoute*>(relation))
                routes.push_back(route);
        return routes;
    }
    static const CTradeRoute* FindRoute(const CCountryTag& from, const CCountryTag& to)
    {
        for (const CTradeRoute* route : Routes())
            if (route->GetFrom() == from && route->GetTo() == to)
                return route;
        return nullptr;
    }
    static bool HasRoute(const CCountryTag& from, const CCountryTag& to) { return FindRoute(from, to) != nullptr; }
    static bool Trades(const CCountry& a, const CCountry& b)
    {
        return HasRoute(a.GetTag(), b.GetTag()) || HasRoute(b.GetTag(), a.GetTag());
    }
    static bool CanDeal(const CCountry& a, const CCountry& b)
    {
        return &a != &b && a.Exists() && b.Exists() && !a.IsPuppet() && !b.IsPuppet() && !Trades(a, b) &&
               !a.GetRelation(b.GetTag().GetIndex())->HasEmbargo() &&
               !b.GetRelation(a.GetTag().GetIndex())->HasEmbargo() &&
               !a.GetRelation(b.GetTag().GetIndex())->HasWar();
    }

    struct SDeal
    {
        CCountry* m_Actor;
        CCountry* m_Recipient;
        bool m_Gift;
        // The route stands: no convoy is needed, or the carrying side (the
        // payer of a sale, the giver of a gift) has the ports for one.
        bool m_Lasts;
    };

    static bool CanKeepRoute(const CCountry& actor, const CCountry& recipient, bool gift)
    {
        if (!NeedConvoyToTradeWith(actor, recipient.GetTag()) && !NeedConvoyToTradeWith(recipient, actor.GetTag()))
            return true;
        CTradeRoute route(actor.GetTag(), recipient.GetTag());
        route.SetTradedFrom(GOODS_METAL, CFixedPoint(gift ? 3 : 4));
        route.SetTradedTo(gift ? GOODS_ENERGY : GOODS_MONEY, CFixedPoint(gift ? 2 : 1));
        STradePorts ports;
        return FindTradePorts(route, ports);
    }
    bool IsDealt(const CCountry& actor, const CCountry& recipient) const
    {
        return std::any_of(m_Deals.begin(), m_Deals.end(), [&](const SDeal& deal) {
            return deal.m_Actor == &actor && deal.m_Recipient == &recipient;
        });
    }
    // The first pair of the countries that may deal and can keep the
    // route; without one, the first that may deal.
    void PickDeal(const std::vector<CCountry*>& countries, bool gift)
    {
        for (const bool lasting : {true, false})
            for (CCountry* a : countries)
                for (CCountry* b : countries)
                    if (CanDeal(*a, *b) && !IsDealt(*a, *b) && (!lasting || CanKeepRoute(*a, *b, gift)))
                    {
                        m_Deals.push_back({a, b, gift, lasting});
                        return;
                    }
    }
    int LastingDeals() const
    {
        return static_cast<int>(std::count_if(m_Deals.begin(), m_Deals.end(), [](const SDeal& deal) { return deal.m_Lasts; }));
    }

    void StartNewGame(int threads)
    {
        CGameState::SetThreadSetting(threads);
        SetRandomSeed(29);
        SetRandomCount(0);
        RestoreRandom();
        NewGameFromHistory();
        State().EnterGame();
        State().RefreshChecksums();
        State().SetSpeed(CGameState::FASTEST_SPEED);
        m_Deals.clear();
        std::vector<CCountry*> givers;
        for (CCountry* country : Countries())
            if (country->GetRules().GetValue(_RULE_FREE_RESOURCE_GIFTS_) && country->Exists())
                givers.push_back(country);
        PickDeal(Countries(), false);
        PickDeal(givers, true);
    }

    // A sale: the actor sells 4 metal a day, the recipient pays its price;
    // a gift: the actor gives 3 metal, the recipient 2 energy, no money.
    static std::unique_ptr<CTradeAction> Deal(const SDeal& deal, int answer)
    {
        auto action = std::make_unique<CTradeAction>(deal.m_Actor->GetTag(), deal.m_Recipient->GetTag());
        action->SetValue(true);
        action->SetTrading(CFixedPoint(deal.m_Gift ? -3 : -4), GOODS_METAL);
        if (deal.m_Gift)
            action->SetTrading(CFixedPoint(2), GOODS_ENERGY);
        action->SetAnswer(answer);
        return action;
    }
    static bool Run(std::unique_ptr<CDiplomaticAction> action)
    {
        CDiplomaticActionCommand command(std::move(action));
        return command.ExecuteAtOnce();
    }
    // The first route, cancelled by its seller.
    static bool CancelFirstRoute()
    {
        for (const CTradeRoute* route : Routes())
        {
            auto action = std::make_unique<CTradeAction>(route->GetFrom(), route->GetTo());
            action->SetRoute(*route);
            action->SetValue(false);
            return Run(std::move(action));
        }
        return false;
    }

    void DoTheDay(int day)
    {
        if (day == PROPOSE_DAY || day == ACCEPT_DAY)
            for (const SDeal& deal : m_Deals)
                m_Done += Run(Deal(deal, day == PROPOSE_DAY ? CDiplomaticAction::PROPOSE : CDiplomaticAction::ACCEPT));
        if (day == CANCEL_DAY)
            m_Done += CancelFirstRoute();
    }
    void RunTo(int lastDay, const COrvDate& start, std::vector<std::uint64_t>& hashes)
    {
        for (;;)
        {
            const std::int32_t hours = State().GetDate().GetHours() - start.GetHours();
            const int day = hours / COrvDate::HOURS_PER_DAY;
            if (day >= lastDay)
                return;
            if (hours % COrvDate::HOURS_PER_DAY == 0 && day != m_Day)
            {
                m_Day = day;
                DoTheDay(day);
            }
            State().HourlyTick(State().GetChecksums());
            hashes.push_back(State().GetStateHash());
        }
    }
    static std::string Save()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }
    // Every route in text form, in the container's order.
    static std::string RouteTexts()
    {
        std::string text;
        for (const CTradeRoute* route : Routes())
            text += route->GetFrom().ToString() + ">" + route->GetTo().ToString() + ":" +
                    std::to_string(route->GetTradedFromOf(GOODS_METAL).GetRaw()) + "/" +
                    std::to_string(route->GetTradedToOf(GOODS_MONEY).GetRaw()) + ";";
        return text;
    }

    std::vector<SDeal> m_Deals;
    int m_Day = -1;
    int m_Done = 0;
};
} // namespace

TEST_P(TradeWorldTest, FreeGiftsPortsOverseasAndPrices)
{
    EXPECT_EQ(Errors(), "");
    // Members of a faction give goods freely: a gift between two of them
    // is a valid route without money, with any other country it is not.
    std::vector<const CCountry*> givers;
    std::vector<const CCountry*> sellers;
    for (const CCountry* country : Countries())
        (country->GetRules().GetValue(_RULE_FREE_RESOURCE_GIFTS_) ? givers : sellers).push_back(country);
    ASSERT_GE(givers.size(), 2u);
    ASSERT_GE(sellers.size(), 1u);
    const auto gift = [](const CCountry& from, const CCountry& to) {
        CTradeRoute route(from.GetTag(), to.GetTag());
        route.SetTradedFrom(GOODS_METAL, CFixedPoint(3));
        route.SetTradedTo(GOODS_ENERGY, CFixedPoint(2));
        return route.IsValid();
    };
    EXPECT_TRUE(gift(*givers[0], *givers[1]));
    EXPECT_FALSE(gift(*givers[0], *sellers[0]));

    // Some pair of countries needs a convoy to trade, both with naval bases.
    int overseas = 0;
    int withPorts = 0;
    for (CCountry* a : Countries())
    {
        a->UpdateRelationsAndLists();
        for (CCountry* b : Countries())
        {
            if (a == b || !a->Exists() || !b->Exists() || !NeedConvoyToTradeWith(*a, b->GetTag()))
                continue;
            ++overseas;
            b->UpdateRelationsAndLists();
            withPorts += !a->GetNavalBases().empty() && !b->GetNavalBases().empty() ? 1 : 0;
        }
    }
    EXPECT_GT(overseas, 0);
    EXPECT_GT(withPorts, 0);

    // Every goods has a price, and a cancellation costs relation.
    const auto& costs = CDefines::GetInstance().GetGroup(CDefines::GROUP_GOODS_COST);
    ASSERT_EQ(costs.size(), static_cast<std::size_t>(GOODS_TRADED_COUNT));
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        EXPECT_GT(costs[static_cast<std::size_t>(goods)], 0) << GetGoodsKey(goods);
    EXPECT_EQ(CDefines::GetInstance().Get(EDiplomacyDefine::TRADE_CANCEL_RELATION_COST), CFixedPoint(10));
}

TEST_P(TradeWorldTest, TradesAgreeAcrossThreadsAndSaves)
{
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    std::string routes[2];
    std::vector<std::uint8_t> halfway;
    std::string halfwayRoutes;
    COrvDate start;
    const int threads[] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        StartNewGame(threads[run]);
        ASSERT_EQ(m_Deals.size(), DEALS);
        // The default world has countries that trade by land or by sea.
        if (GetParam() == EWorldSize::DEFAULT)
            EXPECT_EQ(LastingDeals(), static_cast<int>(DEALS));
        start = State().GetDate();
        m_Day = -1;
        m_Done = 0;
        const std::size_t standing = Routes().size();
        std::size_t lasting = 0;
        RunTo(SAVE_DAY, start, hashes[run]);
        // The deals were proposed and accepted; a route that needs a convoy
        // its carrier cannot make was cancelled by the next day's trade. The
        // sample events may hand a province to a carrier in the first days
        // and give it the port it lacked: such a route stands.
        EXPECT_EQ(m_Done, 2 * static_cast<int>(DEALS)) << run;
        for (const SDeal& deal : m_Deals)
        {
            const CTradeRoute* route = FindRoute(deal.m_Actor->GetTag(), deal.m_Recipient->GetTag());
            if (!deal.m_Lasts && (route == nullptr || !CanKeepRoute(*deal.m_Actor, *deal.m_Recipient, deal.m_Gift)))
            {
                EXPECT_EQ(route, nullptr) << run;
                continue;
            }
            ++lasting;
            ASSERT_NE(route, nullptr) << run;
            EXPECT_TRUE(route->IsValid()) << run;
            // The recipient pays for the goods, unless both countries give
            // freely: then no money goes either way.
            const bool free = deal.m_Actor->GetRules().GetValue(_RULE_FREE_RESOURCE_GIFTS_) &&
                              deal.m_Recipient->GetRules().GetValue(_RULE_FREE_RESOURCE_GIFTS_);
            EXPECT_EQ(route->GetTradedToOf(GOODS_MONEY).GetRaw() > 0, !free) << run;
            EXPECT_EQ(route->GetTradedFromOf(GOODS_MONEY).GetRaw(), 0) << run;
        }
        EXPECT_EQ(Routes().size(), standing + lasting) << run;
        const std::vector<std::uint8_t> saved = State().WriteSavedGame(false);
        if (run == 0)
        {
            halfway = saved;
            halfwayRoutes = RouteTexts();
        }
        RunTo(DAYS, start, hashes[run]);
        // One route was cancelled, when one stood.
        const std::size_t cancelled = standing + lasting > 0 ? 1 : 0;
        EXPECT_EQ(m_Done, 2 * static_cast<int>(DEALS) + static_cast<int>(cancelled)) << run;
        EXPECT_EQ(Routes().size(), standing + lasting - cancelled) << run;
        saves[run] = Save();
        routes[run] = RouteTexts();
    }
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_EQ(routes[0], routes[1]);

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(halfway, "trades", error)) << error;
    State().EnterGame();
    State().SetSpeed(CGameState::FASTEST_SPEED);
    EXPECT_EQ(RouteTexts(), halfwayRoutes) << "the routes read back as saved";
    m_Day = SAVE_DAY - 1;
    m_Done = 2 * static_cast<int>(DEALS);
    std::vector<std::uint64_t> resumed;
    RunTo(DAYS, start, resumed);
    ASSERT_EQ(resumed.size(), hashes[0].size() - SAVE_DAY * COrvDate::HOURS_PER_DAY);
    for (std::size_t hour = 0; hour < resumed.size(); ++hour)
        ASSERT_EQ(resumed[hour], hashes[0][hour + SAVE_DAY * COrvDate::HOURS_PER_DAY]) << hour;
    EXPECT_EQ(RouteTexts(), routes[0]);
    EXPECT_EQ(Save(), saves[0]);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, TradeWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
