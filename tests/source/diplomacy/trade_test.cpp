// Trade routes and the trade action: validity, prices, the saved forms and
// their faults, suspension, proposals, answers, cancellations, refused
// payloads and the score handed to the scripts.

#include "ai/script_api.h"
#include "ai/script_values.h"
#include "commands/command_registry.h"
#include "country/convoy.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/relation.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/trade_route.h"
#include "diplomacy/war.h"
#include "diplomacy_fixture.h"
#include "gamestate/human_player.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
#include "support/local_session.h"
#include "support/test_screen.h"

#include <lua.hpp>

#include <functional>

namespace
{
using namespace diplomacy_test;

// Commands carry the machine they came from. The host sends for every country run by the computer,
// while ENG is played by a human on machine 2, so a test picks the sender that may speak for its
// actor.
constexpr int TRADE_HOST = CCommand::HOST_MACHINE_ID;
constexpr int TRADE_ENG_MACHINE = 2;

// Amounts in these tests are given as raw thousandths: 5000 stands for 5.000.
CFixedPoint Thousandths(int raw)
{
    return CFixedPoint::FromRaw(raw);
}

// Puts interface sounds into the same call list as the rest of the shell's calls, prefixed with
// "sound ", so that Count can look up both.
class CTradeSoundShell : public CRecordingShell
{
public:
    void PlayInterfaceSound(const std::string& name) override { m_Calls.push_back("sound " + name); }
};

// Sets up five countries that can trade at once: each has influence and neighbours, and the goods
// have prices. Deal builds a proposal, Send passes it through its written form to the receiving
// checks, and Answer does the same for the reply.
class TradeTest : public CDiplomacyTest
{
protected:
    // Supplies the texts that the tooltip and description tests compare with. A key without a row
    // appears as itself, which is why SelectabilityAndTooltip expects the bare TRADENO_PORTS.
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"DIP_NO_INFL", "Needs $INF$."},
                {"DIP_INFLUENCECOST", "Costs $COST$."},
                {"TRADE_NOTHING", "nothing"},
                {"AND", "and"},
                {"METAL_IRO", "Metal"},
                {"ENERGY_IRO", "Energy"},
                {"CDIP_EMBARGO", "Embargo by $LIST$."},
                {"TRADEDESC", "Offer a trade."},
                {"CANCELTRADEDESC", "Cancel the trade."},
                {"MESSAGE_HEAD_CHAN", "Chancellery"}};
    }
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, TRADE_HOST);
        // Receive creates a command anew from its type, which needs the prototypes to be
        // registered first.
        RegisterCommandPrototypes();
        m_Session = MakeLocalSession();
        // This shell takes the place of the base fixture's as the game's idler and current screen,
        // so the trade tests read their calls from m_Sounds.
        m_Sounds.SetSession(m_Session.get());
        State().SetInGameIdler(&m_Sounds);
        CTestScreen::SetCurrent(&m_Sounds);
        CHumanPlayer player("Anna", TRADE_ENG_MACHINE, false);
        player.SetCountry(Tag("ENG"));
        State().AddHumanPlayer(player);
        State().SetController(Tag("ENG").GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
        // In thousandths: a proposal costs 2 influence, the cost shown for a cancellation is 1, an
        // agreed trade improves relations by 5 and a cancelled one lowers them by 10.
        SetDiplomacyDefine(EDiplomacyDefine::TRADE_INFLUENCE_COST, 2000);
        SetDiplomacyDefine(EDiplomacyDefine::TRADE_CANCEL_INFLUENCE_COST, 1000);
        SetDiplomacyDefine(EDiplomacyDefine::TRADE_RELATION_CHANGES, 5000);
        SetDiplomacyDefine(EDiplomacyDefine::TRADE_CANCEL_RELATION_COST, 10000);
        // Money gets no price here, which matters for ApplyTradeChange: one test sets it itself to
        // bring money into the calculation.
        SetGoodsCost(GOODS_METAL, 2000);
        SetGoodsCost(GOODS_ENERGY, 1000);
        SetGoodsCost(GOODS_SUPPLIES, 1000);
        for (const char* tag : {"GER", "ENG", "SOV", "FRA", "ITA"})
        {
            Country(tag).ChangeDiplomaticInfluence(Thousandths(10000));
            SetNeighbours(tag, "1 2 3 4 5");
        }
    }
    // The countries' saved derived lists: neighbours trade without convoys.
    static void SetNeighbours(const char* tag, const std::string& indexes)
    {
        // Replaces the country's own list only. An empty string leaves it without neighbours,
        // which makes its trades depend on ports and convoys.
        Read(Country(tag), "derived_lists={ neighbour={ " + indexes + " } }", CStream::TYPE_TEXT);
    }
    void TearDown() override
    {
        // The order matters: the Lua state goes before its initialiser is cleared, and the screen
        // pointer is dropped while m_Sounds still exists. The session is released last because the
        // shell was given its bare pointer.
        SetYesMen(false);
        ReleaseLuaState();
        SetLuaStateInitialiser(nullptr);
        CTestScreen::SetCurrent(nullptr);
        CDiplomacyTest::TearDown();
        m_Session.reset();
    }

    static void SetGoodsCost(int goods, int raw)
    {
        // Writes straight into the defines. goods has to be a valid goods index, since nothing
        // here checks it.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_GOODS_COST)[static_cast<std::size_t>(goods)] = raw;
    }
    static void SetFreeGifts(const char* tag, bool on)
    {
        // The rules are only handed out as const, hence the cast. The setting stays with the
        // country, so a test that needs the normal rules afterwards has to switch it off again.
        const_cast<CRule&>(Country(tag).GetRules()).SetValue(_RULE_FREE_RESOURCE_GIFTS_, on);
    }
    // A route from the first to the second: metal from the first, paid with money by the second.
    static CTradeRoute MetalForMoney(const char* from, const char* to, int metal = 5000, int money = 10000)
    {
        CTradeRoute route(Tag(from), Tag(to));
        route.SetTradedFrom(GOODS_METAL, Thousandths(metal));
        route.SetTradedTo(GOODS_MONEY, Thousandths(money));
        return route;
    }
    // With the default amounts the actor sends 5.000 metal and the recipient pays 10.000 money.
    // Nothing is sent yet, so a test can still change the route, the answer or the value.
    static std::unique_ptr<CTradeAction> Deal(const char* actor, const char* recipient)
    {
        auto action = std::make_unique<CTradeAction>(Tag(actor), Tag(recipient));
        action->SetRoute(MetalForMoney(actor, recipient));
        return action;
    }
    // Imitates the way over the network: the command is written, a new one is created from its
    // type, and that one reads the bytes. What the written form does not carry is missing from the
    // result.
    static std::unique_ptr<CCommand> Receive(const CCommand& command, int mode)
    {
        const std::string bytes =
            script_test::WriteToMemory(mode, [&command](CWriter& writer) { command.WriteMembers(writer); });
        std::unique_ptr<CReader> reader =
            mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes) : script_test::MakeTextReader(bytes);
        std::unique_ptr<CCommand> received = CreateCommand(*reader, command.GetType());
        received->Read(*reader);
        return received;
    }
    // The sender has to be set before IsValid, because validity depends on whether that machine
    // may act for the country. An invalid command is not executed, so a false result means the
    // game state was left alone by this call.
    static bool Deliver(const CCommand& command, int sender)
    {
        std::unique_ptr<CCommand> received = Receive(command, CStream::TYPE_TEXT);
        received->SetSender(sender);
        if (!received->IsValid())
            return false;
        received->Execute();
        return true;
    }
    static bool Send(CDiplomaticAction& action, int sender) { return Deliver(*action.MakeCommand(), sender); }
    // Answers the first open offer in the recipient's list and returns false if there is none or
    // the reply is refused.
    static bool Answer(const char* recipient, int answer, int sender)
    {
        for (const auto& pending : Country(recipient).GetIncomingProposals())
            if (pending->IsOpenOffer())
            {
                // The reply is made from a clone, so the waiting proposal itself stays unchanged
                // if the answer is refused. Returning straight after delivery also means the loop
                // does not go on over a list that the command may have altered.
                std::unique_ptr<CDiplomaticAction> reply = pending->Clone();
                reply->SetAnswer(answer);
                return Deliver(*reply->MakeCommand(), sender);
            }
        return false;
    }
    // Counts the routes of the pair in either direction of trade. A route hangs on both statuses,
    // so swapping the arguments should give the same number.
    static int Routes(const char* a, const char* b) { return Status(a, b).GetTradeRoutes().GetSize(); }
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(m_Sounds.m_Calls.begin(), m_Sounds.m_Calls.end(), call));
    }
    // Matches part of a line, so a test can look for a phrase without knowing the names and line
    // numbers around it.
    int CountLogged(const std::string& text) const
    {
        int count = 0;
        for (const script_test::SLogged& line : m_Log)
            count += line.m_Text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    CTradeSoundShell m_Sounds;
    std::unique_ptr<CSession> m_Session;
};
} // namespace

TEST_F(TradeTest, RouteValidity)
{
    // A valid route has goods flowing one way and money coming back, unless both countries may
    // give freely. An amount of 0.001 is too small to be a flow, so in that case only the energy
    // counts and GER's money pays for it.
    const struct
    {
        const char* m_Name;
        std::function<void(CTradeRoute&)> m_Fill;
        bool m_FreeGifts;
        bool m_Valid;
    } cases[] = {
        {"metal for money", [](CTradeRoute& r) { r.SetTradedFrom(GOODS_METAL, Thousandths(5000)); r.SetTradedTo(GOODS_MONEY, Thousandths(1)); }, false, true},
        {"goods both ways", [](CTradeRoute& r) { r.SetTradedFrom(GOODS_METAL, Thousandths(5000)); r.SetTradedTo(GOODS_ENERGY, Thousandths(5000)); r.SetTradedTo(GOODS_MONEY, Thousandths(100)); }, false, false},
        {"free gifts both ways without money", [](CTradeRoute& r) { r.SetTradedFrom(GOODS_METAL, Thousandths(5000)); r.SetTradedTo(GOODS_ENERGY, Thousandths(5000)); }, true, true},
        {"0.001 of metal is no flow", [](CTradeRoute& r) { r.SetTradedFrom(GOODS_METAL, Thousandths(1)); r.SetTradedTo(GOODS_ENERGY, Thousandths(5000)); r.SetTradedFrom(GOODS_MONEY, Thousandths(500)); }, false, true},
        {"one direction without money", [](CTradeRoute& r) { r.SetTradedFrom(GOODS_METAL, Thousandths(5000)); }, false, false},
        {"nothing at all", [](CTradeRoute&) {}, false, false},
    };
    for (const auto& c : cases)
    {
        // Both countries need the rule, and each case sets it afresh, so no case inherits the
        // setting of the one before.
        SetFreeGifts("GER", c.m_FreeGifts);
        SetFreeGifts("ENG", c.m_FreeGifts);
        CTradeRoute route(Tag("GER"), Tag("ENG"));
        c.m_Fill(route);
        EXPECT_EQ(route.IsValid(), c.m_Valid) << c.m_Name;
    }
    SetFreeGifts("GER", false);
    SetFreeGifts("ENG", false);

    // A convoy between ports of neither side spoils the route; once it is
    // gone the route is judged without it, and an object of another kind
    // under the identity counts as no convoy.
    CTradeRoute route = MetalForMoney("GER", "ENG");
    auto convoy = std::make_unique<CConvoy>(Tag("GER"));
    // The convoy needs its identity before it is assigned: the route finds it by that identity and
    // not by a pointer. This is what allows FindConvoy to return null after the convoy has been
    // destroyed below.
    convoy->RegisterId(State().MakeConvoyId());
    route.AssignConvoy(convoy.get());
    EXPECT_TRUE(convoy->IsForTradeRoute());
    EXPECT_FALSE(route.IsValid());
    convoy.reset();
    EXPECT_EQ(route.FindConvoy(), nullptr);
    EXPECT_TRUE(route.IsValid());
}

TEST_F(TradeTest, RuleTextAndConvoyResponsible)
{
    CTradeRoute route = MetalForMoney("GER", "ENG", 5000, 0);
    // GER now sends metal and also 0.300 of money, while ENG pays nothing, so GER has to provide
    // the convoy. As soon as ENG pays even 0.001 the duty passes to ENG, although GER's sum is
    // larger.
    route.SetTradedFrom(GOODS_MONEY, Thousandths(300));
    EXPECT_EQ(route.GetConvoyResponsible(), Tag("GER"));
    route.SetTradedTo(GOODS_MONEY, Thousandths(1));
    EXPECT_EQ(route.GetConvoyResponsible(), Tag("ENG"));
    EXPECT_EQ(route.GetRuleText(), "");
    // Energy flowing back makes goods move both ways, which ordinary rules forbid. The text
    // explains that rule and is empty while the goods flow one way only.
    route.SetTradedTo(GOODS_ENERGY, Thousandths(2000));
    EXPECT_NE(route.GetRuleText(), "");
}

TEST_F(TradeTest, PricesFollowHowTheBuyerRegardsTheSeller)
{
    // 10.000 metal at 2.000 is a base of 20.000.
    const struct
    {
        int m_Relation;
        int m_Price;
    } cases[] = {{200000, 10000}, {-200000, 20000}, {0, 15000}, {100000, 12500}};
    // The cases fit a factor of 0.75 minus relation / 800. A relation of 100 gives 0.75 - 0.125 =
    // 0.625, and 20.000 * 0.625 = 12.500. The ends at 200 and -200 give one half and the full
    // base.
    for (const auto& c : cases)
    {
        // The buyer is ENG, so the relation is set on ENG's status towards GER. The last two
        // arguments of GetCost are the seller and the buyer in that order.
        Status("ENG", "GER").SetValue(Thousandths(c.m_Relation));
        EXPECT_EQ(CTradeRoute::GetCost(GOODS_METAL, Thousandths(10000), Tag("GER"), Tag("ENG")).GetRaw(), c.m_Price)
            << c.m_Relation;
    }
    // Products beyond 32 bits saturate instead of wrapping.
    SetGoodsCost(GOODS_METAL, 1000000000);
    EXPECT_EQ(CTradeRoute::GetCost(GOODS_METAL, Thousandths(2000000000), Tag("GER"), Tag("ENG")).GetRaw(), INT32_MAX);
    // An index beyond the seven goods has no price and costs 0 instead of reading outside the
    // table.
    EXPECT_EQ(CTradeRoute::GetCost(9, Thousandths(1000), Tag("GER"), Tag("ENG")).GetRaw(), 0);
}

TEST_F(TradeTest, ApplyTradeChangePricesMoneyInOrder)
{
    // Relation 0: three quarters of the base. Supplies cost 1.000, metal 2.000, energy 1.000.
    CTradeRoute route(Tag("GER"), Tag("ENG"));
    // The country argument names the giver. GER gives the metal, so the goods land on the from
    // side and the money that pays for them on the to side.
    route.ApplyTradeChange(GOODS_METAL, Thousandths(4000), Tag("GER"), true);
    EXPECT_EQ(route.GetTradedFromOf(GOODS_METAL).GetRaw(), 4000);
    // to's money = 0.75 x 8.000 = 6.000; from pays nothing.
    EXPECT_EQ(route.GetTradedToOf(GOODS_MONEY).GetRaw(), 6000);
    EXPECT_EQ(route.GetTradedFromOf(GOODS_MONEY).GetRaw(), 0);

    // Supplies from ENG: from's money takes 0.75 x 2.000 at goods 0, and when
    // goods 2 is reached to's money prices from's 1.500 of money, and from's
    // money then prices what to's money holds at that point.
    SetGoodsCost(GOODS_MONEY, 1000);
    // The 1.125 used for GER's money is ENG's sum before metal is added: 0.75 * 1.500. Three
    // quarters of it is 0.84375, cut to 0.843, and 1.500 + 0.843 gives the 2.343 expected below.
    route.ApplyTradeChange(GOODS_SUPPLIES, Thousandths(2000), Tag("ENG"), true);
    // trade_to money: 0 (supplies from) + 0 (fuel) + 0.75 x 1.500 (money of from so far) + 6.000 (metal) = 7.125
    EXPECT_EQ(route.GetTradedToOf(GOODS_MONEY).GetRaw(), 7125);
    // trade_from money: 1.500 (supplies to) + 0.75 x 1.125 (money of to, holding supplies..money) = 2.343
    EXPECT_EQ(route.GetTradedFromOf(GOODS_MONEY).GetRaw(), 2343);
    // A positive amount on one side clears the other side's goods.
    route.ApplyTradeChange(GOODS_METAL, Thousandths(1000), Tag("ENG"), false);
    EXPECT_EQ(route.GetTradedFromOf(GOODS_METAL).GetRaw(), 0);
}

// The memory runs from the remembered date, not from the latest suspension. The second one comes
// exactly 552 hours after the first and keeps its date. The third comes at 553 hours and takes the
// current date.
TEST_F(TradeTest, ASecondSuspensionWithin552HoursKeepsItsDate)
{
    CTradeRoute route = MetalForMoney("GER", "ENG");
    EXPECT_EQ(route.GetLastInactive(), DEFAULT_DATE);
    const COrvDate first = State().GetDate();
    route.SetInactive(true);
    EXPECT_EQ(route.GetLastInactive(), first);
    // The route has to be active again before each new suspension, otherwise the next call would
    // not be a change from active to inactive.
    route.SetInactive(false);
    AdvanceHours(CTradeRoute::SUSPENSION_MEMORY_HOURS);
    route.SetInactive(true);
    EXPECT_EQ(route.GetLastInactive(), first);
    route.SetInactive(false);
    AdvanceHours(1);
    route.SetInactive(true);
    EXPECT_EQ(route.GetLastInactive(), State().GetDate());
}

TEST_F(TradeTest, RoutesAreSavedInTheDiplomacyAndReadBackActive)
{
    auto* route = Add("GER", "ENG", new CTradeRoute(MetalForMoney("GER", "ENG")));
    // The convoy belongs to ENG, which pays the money and therefore carries the goods. It lives in
    // the test, outside the diplomacy, so it is still there to be found by its identity when the
    // route is read back.
    auto convoy = std::make_unique<CConvoy>(Tag("ENG"));
    convoy->RegisterId(State().MakeConvoyId());
    route->AssignConvoy(convoy.get());
    // Suspended before the save so that the active route and the default date after reading show
    // that a suspension is not part of the written form.
    route->SetInactive(true);
    ASSERT_EQ(Routes("GER", "ENG"), 1);
    ASSERT_EQ(Routes("ENG", "GER"), 1);
    // Taken while the route is suspended, yet compared with the state after reading, where it is
    // active. The state hash must therefore leave the suspension out, or machines would disagree
    // after a load.
    const std::uint64_t hash = State().GetStateHash();
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string saved = Write(State().GetDiplomacy(), mode);
        // Clearing one status ends the route for both countries and also takes the trade mark off
        // the convoy. Reading has to set that mark again.
        Status("GER", "ENG").Clear();
        EXPECT_EQ(Routes("ENG", "GER"), 0) << mode;
        EXPECT_FALSE(convoy->IsForTradeRoute()) << mode;
        Read(State().GetDiplomacy(), saved, mode);
        ASSERT_EQ(Routes("GER", "ENG"), 1) << mode;
        const CTradeRoute& read = *Status("ENG", "GER").GetTradeRoutes().GetHead()->GetValue();
        EXPECT_TRUE(read.IsSameDeal(MetalForMoney("GER", "ENG"))) << mode;
        EXPECT_EQ(read.GetConvoyId(), convoy->GetId()) << mode;
        EXPECT_TRUE(convoy->IsForTradeRoute()) << mode;
        EXPECT_FALSE(read.IsInactive()) << mode;
        EXPECT_EQ(read.GetLastInactive(), DEFAULT_DATE) << mode;
        EXPECT_EQ(State().GetStateHash(), hash) << mode;
        EXPECT_EQ(Write(State().GetDiplomacy(), mode), saved) << mode;
    }
    EXPECT_EQ(CountLogged("Unknown tag"), 0);
}

TEST_F(TradeTest, FaultyRoutesInASaveAreDroppedAndReadingGoesOn)
{
    // Seven amounts, one for each of the goods, with 1.000 at index 4, which is metal. The faulty
    // lists below differ from this shape in length, in sign or in not being a list.
    const char* const seven = "{ 0 0 0 0 1.000 0 0 }";
    const struct
    {
        const char* m_Name;
        std::string m_Route;
    } cases[] = {
        {"eight entries", "from=\"GER\" to=\"ENG\" trade_from={ 0 0 0 0 1 0 0 0 } trade_to={ 0 0 1 0 0 0 0 }"},
        {"six entries", std::string("from=\"GER\" to=\"ENG\" trade_from=") + seven + " trade_to={ 0 0 1 0 0 0 }"},
        {"negative amount", std::string("from=\"GER\" to=\"ENG\" trade_from=") + seven + " trade_to={ 0 0 -1 0 0 0 0 }"},
        {"from equals to", std::string("from=\"GER\" to=\"GER\" trade_from=") + seven + " trade_to=" + seven},
        {"no country", std::string("from=\"XXX\" to=\"GER\" trade_from=") + seven + " trade_to=" + seven},
        {"not a block", "from=\"GER\" to=\"ENG\" trade_from=5 trade_to={ 0 0 1 0 0 0 0 }"},
    };
    for (const auto& c : cases)
    {
        // The faults are counted for each case separately, so reports from the previous one have
        // to go first.
        ClearLog();
        // The alliance after the broken route is the probe: it is only read if the reader skipped
        // the route to its proper end.
        Read(State().GetDiplomacy(),
             "trade={ " + c.m_Route + " }\nalliance={ first=\"SOV\" second=\"FRA\" }\n", CStream::TYPE_TEXT);
        EXPECT_EQ(Routes("GER", "ENG"), 0) << c.m_Name;
        EXPECT_EQ(Routes("GER", "GER"), 0) << c.m_Name;
        EXPECT_EQ(CountLogged("Dropped a"), 1) << c.m_Name;
        EXPECT_TRUE(Status("SOV", "FRA").HasAlliance()) << c.m_Name;
        // The alliance must go before the next case. Otherwise the next read would drop its
        // alliance as a second one and log another "Dropped a" line, spoiling the count of one.
        State().GetDiplomacy().EndRelation(Status("SOV", "FRA").GetAlliance());
    }
}

TEST_F(TradeTest, WarAndClearEndTheRoutesOfThePair)
{
    Add("GER", "ENG", new CTradeRoute(MetalForMoney("GER", "ENG")));
    Add("ENG", "GER", new CTradeRoute(MetalForMoney("ENG", "GER", 1000)));
    Add("GER", "SOV", new CTradeRoute(MetalForMoney("GER", "SOV")));
    ASSERT_EQ(Routes("GER", "ENG"), 2);
    // Setting the war ends all routes between the two, whichever way they run, even though the
    // pointer passed is null. The route of GER with SOV is untouched and accounts for the one
    // relation left.
    Status("ENG", "GER").SetWar(nullptr);
    EXPECT_EQ(Routes("GER", "ENG"), 0);
    EXPECT_EQ(RelationCount(), 1);
    // Called on SOV's side although GER is the first country of the route, so clearing has to work
    // from either status.
    Status("SOV", "GER").Clear();
    EXPECT_EQ(Routes("GER", "SOV"), 0);
    EXPECT_EQ(RelationCount(), 0);
}

TEST_F(TradeTest, SetTradingAndGetTrading)
{
    CTradeAction action(Tag("GER"), Tag("ENG"));
    // The sign chooses the giver: negative amounts go from the actor to the recipient, positive
    // ones the other way. The money follows: 5.000 metal * 2.000 * 0.75 at relation 0 makes 7.500,
    // paid by the receiving side.
    action.SetTrading(Thousandths(-5000), GOODS_METAL);
    EXPECT_EQ(action.GetTrading(GOODS_METAL, Tag("GER")).GetRaw(), 5000);
    EXPECT_EQ(action.GetTrading(GOODS_METAL, Tag("ENG")).GetRaw(), 0);
    EXPECT_EQ(action.GetTrading(GOODS_MONEY, Tag("ENG")).GetRaw(), 7500);
    // Changing the sign must turn the whole deal round. Both the old goods and the old payment are
    // checked for 0, since a leftover of either would make goods or money flow both ways.
    action.SetTrading(Thousandths(5000), GOODS_METAL);
    EXPECT_EQ(action.GetTrading(GOODS_METAL, Tag("ENG")).GetRaw(), 5000);
    EXPECT_EQ(action.GetTrading(GOODS_METAL, Tag("GER")).GetRaw(), 0);
    EXPECT_EQ(action.GetTrading(GOODS_MONEY, Tag("GER")).GetRaw(), 7500);
    EXPECT_EQ(action.GetTrading(GOODS_MONEY, Tag("ENG")).GetRaw(), 0);
    // Zero withdraws the goods and, through the new price calculation, the payment too.
    action.SetTrading(Thousandths(0), GOODS_METAL);
    EXPECT_EQ(action.GetTrading(GOODS_METAL, Tag("GER")).GetRaw(), 0);
    EXPECT_EQ(action.GetTrading(GOODS_METAL, Tag("ENG")).GetRaw(), 0);
    EXPECT_EQ(action.GetTrading(GOODS_MONEY, Tag("GER")).GetRaw(), 0);
    // Two countries that give freely pay no money.
    SetFreeGifts("GER", true);
    SetFreeGifts("ENG", true);
    action.SetTrading(Thousandths(-5000), GOODS_METAL);
    EXPECT_EQ(action.GetTrading(GOODS_MONEY, Tag("ENG")).GetRaw(), 0);
    // The carrying country of a gift without money is the actor.
    EXPECT_EQ(action.GetRoute().GetConvoyResponsible(), Tag("GER"));
    // In an ordinary deal the recipient pays, so the recipient carries the goods, unlike in the
    // gift above.
    EXPECT_EQ(Deal("GER", "ENG")->GetRoute().GetConvoyResponsible(), Tag("ENG"));
}

TEST_F(TradeTest, DescribeTradeGoods)
{
    // The braces set all amounts to zero, the state that is described as "nothing". Goods with a
    // zero amount are left out of the text altogether.
    CTradeRoute::CAmounts amounts{};
    EXPECT_EQ(CTradeAction::DescribeTradeGoods(amounts), "nothing");
    amounts[GOODS_METAL] = Thousandths(5000);
    EXPECT_EQ(CTradeAction::DescribeTradeGoods(amounts), "\xA7Y" "5.00 Metal\xA7W ");
    // Amounts are shown with two decimals, 1250 as 1.25. The expected text also fixes the spacing:
    // each entry ends in a space and the joining word has none after it.
    amounts[GOODS_ENERGY] = Thousandths(1250);
    EXPECT_EQ(CTradeAction::DescribeTradeGoods(amounts),
              "\xA7Y" "5.00 Metal\xA7W  and\xA7Y" "1.25 Energy\xA7W ");
}

TEST_F(TradeTest, SelectabilityAndTooltip)
{
    // A puppet cannot propose, though it may trade with its overlord.
    Add<CVassal>("GER", "ITA");
    ASSERT_TRUE(Country("ITA").IsPuppet());
    EXPECT_FALSE(Deal("ITA", "GER")->IsSelectable());
    EXPECT_TRUE(Deal("ITA", "GER")->IsValid());
    // Between validity and selectability the partner matters: ITA's deal with its overlord GER is
    // valid, while the same deal with ENG is not.
    EXPECT_FALSE(Deal("ITA", "ENG")->IsValid());
    EXPECT_TRUE(Deal("GER", "ENG")->IsSelectable());

    // A cancellation stays enabled without influence; its tooltip shows the cost.
    Country("GER").ChangeDiplomaticInfluence(Thousandths(-100000));
    auto cancel = Deal("GER", "ENG");
    // Setting the value to false turns the action from a proposal into a cancellation of the route
    // it carries.
    cancel->SetValue(false);
    EXPECT_TRUE(cancel->IsSelectable());
    EXPECT_EQ(cancel->CanDo(), "Needs 1.");
    EXPECT_FALSE(Deal("GER", "ENG")->IsSelectable());
    EXPECT_EQ(Deal("GER", "ENG")->CanDo(), "Needs 2.");

    // Overseas without ports on either side.
    SetNeighbours("FRA", "");
    EXPECT_FALSE(Deal("FRA", "SOV")->IsSelectable());
    EXPECT_EQ(Deal("FRA", "SOV")->CanDo(), "TRADENO_PORTS");
    EXPECT_FALSE(Deal("FRA", "SOV")->IsConvoyPossible());

    // ENG is given ample influence so that the embargo is the obstacle under test. GER imposed it
    // and ENG is the one proposing, and the tooltip names GER as the country behind it.
    Country("ENG").ChangeDiplomaticInfluence(Thousandths(10000));
    Add<CEmbargo>("GER", "ENG");
    EXPECT_FALSE(Deal("ENG", "GER")->IsSelectable());
    EXPECT_EQ(Deal("ENG", "GER")->CanDo(), "Embargo by " + Tag("GER").GetName() + ".");
}

TEST_F(TradeTest, ProposalAcceptanceAndCancellation)
{
    // GER (the host's computer) proposes to SOV; a declined offer still costs.
    const CFixedPoint before = Country("GER").GetDiplomaticInfluence();
    // The cost of 2.000 is taken when the offer is sent, not when it is accepted. The decline
    // below therefore gives nothing back.
    ASSERT_TRUE(Send(*Deal("GER", "SOV"), TRADE_HOST));
    EXPECT_EQ((before - Country("GER").GetDiplomaticInfluence()).GetRaw(), 2000);
    ASSERT_TRUE(Answer("SOV", CDiplomaticAction::DECLINE, TRADE_HOST));
    EXPECT_EQ((before - Country("GER").GetDiplomaticInfluence()).GetRaw(), 2000);
    EXPECT_EQ(Routes("GER", "SOV"), 0);

    // Accepted: a standing route, better relations, no convoy while none can be made.
    AdvanceHours(CDiplomaticAction::DIPLOMAT_HOURS + 1);
    ASSERT_TRUE(Send(*Deal("GER", "SOV"), TRADE_HOST));
    ASSERT_TRUE(Answer("SOV", CDiplomaticAction::ACCEPT, TRADE_HOST));
    // Two proposals at 2.000 each. Accepting adds no further cost for GER.
    EXPECT_EQ((before - Country("GER").GetDiplomaticInfluence()).GetRaw(), 4000);
    ASSERT_EQ(Routes("SOV", "GER"), 1);
    EXPECT_EQ(Status("SOV", "GER").GetValue().GetRaw(), 5000);
    const CTradeRoute& standing = *Status("GER", "SOV").GetTradeRoutes().GetHead()->GetValue();
    EXPECT_EQ(standing.GetStartDate(), State().GetDate());
    EXPECT_TRUE(standing.GetConvoyId().IsNull());

    // The cancellation ends it at once, takes no influence and costs relation.
    const CFixedPoint influence = Country("GER").GetDiplomaticInfluence();
    // A cancellation names the route it ends by carrying the same deal. It takes effect when it is
    // executed, with no answer from SOV.
    auto cancel = Deal("GER", "SOV");
    cancel->SetValue(false);
    ASSERT_TRUE(Send(*cancel, TRADE_HOST));
    EXPECT_EQ(Routes("GER", "SOV"), 0);
    EXPECT_EQ(RelationCount(), 0);
    // The agreed trade had brought the value to 5.000, and the cancellation takes 10.000 off it,
    // which gives -5.000.
    EXPECT_EQ(Status("SOV", "GER").GetValue().GetRaw(), -5000);
    // The tooltip shows a cost of 1 for a cancellation, but executing it leaves the influence
    // where it was.
    EXPECT_EQ(Country("GER").GetDiplomaticInfluence(), influence);
    // Nothing stands to cancel any more.
    EXPECT_FALSE(Send(*cancel, TRADE_HOST));
}

// The buyer proposes, so the seller is the route's second side: either side
// may end the route, each only from its own machine, and no third country.
TEST_F(TradeTest, EitherSideOfARouteMayCancelIt)
{
    const struct
    {
        const char* m_Case;
        const char* m_Actor;
        const char* m_Recipient;
        int m_Sender;
        bool m_Cancelled;
    } cases[] = {
        {"the buyer, which proposed", "GER", "SOV", TRADE_HOST, true},
        {"the seller", "SOV", "GER", TRADE_HOST, true},
        {"a third country", "FRA", "SOV", TRADE_HOST, false},
        {"the seller from another machine", "SOV", "GER", TRADE_ENG_MACHINE, false},
    };
    for (const auto& c : cases)
    {
        // The route is added directly instead of being proposed, so each case starts from the same
        // standing deal without spending influence or waiting for a diplomat.
        CTradeRoute* standing = Add("GER", "SOV", new CTradeRoute(MetalForMoney("GER", "SOV")));
        auto cancel = std::make_unique<CTradeAction>(Tag(c.m_Actor), Tag(c.m_Recipient));
        // The route keeps the direction of the standing one, GER to SOV, whoever cancels. Only the
        // actor and the recipient of the action change from case to case.
        cancel->SetRoute(MetalForMoney("GER", "SOV"));
        cancel->SetValue(false);
        EXPECT_EQ(Send(*cancel, c.m_Sender), c.m_Cancelled) << c.m_Case;
        EXPECT_EQ(Routes("GER", "SOV"), c.m_Cancelled ? 0 : 1) << c.m_Case;
        EXPECT_EQ(Routes("SOV", "GER"), c.m_Cancelled ? 0 : 1) << c.m_Case;
        // After a refusal the route still stands and is removed for the next case. After a
        // successful cancellation the pointer must not be used, because the route has been ended.
        if (!c.m_Cancelled)
            State().GetDiplomacy().EndRelation(standing);
    }
    // A proposal still carries its own deal only: from the actor to the recipient.
    auto reversed = Deal("SOV", "GER");
    // The value is left as a proposal here. For that the route has to run from the actor SOV to
    // the recipient GER, so the reversed one is refused although the same route was fine for a
    // cancellation.
    reversed->SetRoute(MetalForMoney("GER", "SOV"));
    EXPECT_FALSE(Send(*reversed, TRADE_HOST));
}

TEST_F(TradeTest, ACancelledTradeLeavesItsConvoyUnmarked)
{
    auto* route = Add("GER", "ENG", new CTradeRoute(MetalForMoney("GER", "ENG")));
    auto convoy = std::make_unique<CConvoy>(Tag("ENG"));
    convoy->RegisterId(State().MakeConvoyId());
    // Assigning marks the convoy as serving a trade. The mark has to go when the route ends, while
    // the convoy itself survives and stays with ENG.
    route->AssignConvoy(convoy.get());
    auto cancel = std::make_unique<CTradeAction>(Tag("GER"), Tag("ENG"));
    cancel->SetRoute(*route);
    cancel->SetValue(false);
    ASSERT_TRUE(Send(*cancel, TRADE_HOST));
    EXPECT_EQ(Routes("GER", "ENG"), 0);
    EXPECT_FALSE(convoy->IsForTradeRoute());
    EXPECT_EQ(convoy->GetOwner(), Tag("ENG"));
}

TEST_F(TradeTest, TheLocalPlayerSeesWhatConcernsIt)
{
    State().SetLocalTag(Tag("ENG"));
    // This player sits on the session's own machine and also has ENG, which makes ENG the local
    // human's country. The commands for ENG still come from the remote machine set up by the
    // fixture.
    CHumanPlayer local("Ben", m_Session->GetMachineId(), false);
    local.SetCountry(Tag("ENG"));
    State().AddHumanPlayer(local);
    // ENG, the human, proposes to GER; GER's answer comes from the host.
    ASSERT_TRUE(Send(*Deal("ENG", "GER"), TRADE_ENG_MACHINE));
    ASSERT_TRUE(Answer("GER", CDiplomaticAction::ACCEPT, TRADE_HOST));
    EXPECT_EQ(Count("log ACTRAWITHUS"), 1);
    EXPECT_EQ(Count("sound diplomaticsuccess"), 1);

    // With its diplomacy automated it sees no acceptance, but still the cancellation.
    State().GetLocalHumanPlayer().SetAutomation(0, 1);
    AdvanceHours(CDiplomaticAction::DIPLOMAT_HOURS + 1);
    auto second = Deal("ENG", "GER");
    // The extra energy makes this deal differ from the one already standing, so that two separate
    // routes exist afterwards.
    second->SetTrading(Thousandths(-1000), GOODS_ENERGY);
    // The answer rebuilt the lists from a game without a map.
    SetNeighbours("ENG", "1 2 3 4 5");
    ASSERT_TRUE(Send(*second, TRADE_ENG_MACHINE));
    ASSERT_TRUE(Answer("GER", CDiplomaticAction::ACCEPT, TRADE_HOST));
    // Still one: the second acceptance added a route but no message, because this player's
    // diplomacy is automated.
    EXPECT_EQ(Count("log ACTRAWITHUS"), 1);
    EXPECT_EQ(Routes("ENG", "GER"), 2);
    // The value is not set to false, so this is a proposal by GER with a route that runs from ENG.
    // The cancellation built afterwards has ENG as its actor, which matches the route at the head
    // of the list.
    auto cancel = Deal("GER", "ENG");
    cancel->SetRoute(*Status("GER", "ENG").GetTradeRoutes().GetHead()->GetValue());
    ASSERT_FALSE(Send(*cancel, TRADE_HOST)) << "a route from ENG is not GER's deal";
    cancel = std::make_unique<CTradeAction>(Tag("ENG"), Tag("GER"));
    cancel->SetRoute(*Status("GER", "ENG").GetTradeRoutes().GetHead()->GetValue());
    cancel->SetValue(false);
    ASSERT_TRUE(Send(*cancel, TRADE_ENG_MACHINE));
    EXPECT_EQ(Count("log WEBRKTRADE"), 1);
}

TEST_F(TradeTest, HostilePayloadsAreRefused)
{
    // An offer made before an embargo waits in SOV's list.
    ASSERT_TRUE(Send(*Deal("ENG", "SOV"), TRADE_ENG_MACHINE));
    const auto amounts = [](int from, int to) {
        return [from, to](CTradeAction& action) {
            CTradeRoute route = MetalForMoney("GER", "ENG", from, to);
            action.SetRoute(route);
        };
    };
    const struct
    {
        const char* m_Name;
        std::function<void(CTradeAction&)> m_Spoil;
    } cases[] = {
        {"third-party route", [](CTradeAction& a) { a.SetRoute(MetalForMoney("SOV", "FRA")); }},
        {"reversed route", [](CTradeAction& a) { a.SetRoute(MetalForMoney("ENG", "GER")); }},
        {"negative amount", amounts(-5000, 10000)},
        {"huge amount", amounts(CTradeRoute::MAX_AMOUNT_RAW + 1, 10000)},
    };
    // A refused command must leave no trace, so the hash after every attempt has to equal this
    // one.
    const std::uint64_t hash = State().GetStateHash();
    for (const auto& c : cases)
    {
        auto action = Deal("GER", "ENG");
        // Each case starts from a fresh valid deal and changes one thing, so a refusal can be
        // traced to that change.
        c.m_Spoil(*action);
        EXPECT_FALSE(Send(*action, TRADE_HOST)) << c.m_Name;
        EXPECT_EQ(State().GetStateHash(), hash) << c.m_Name;
    }
    // Written forms no sender of ours makes: eight entries, a convoy identity.
    const std::string good = Deal("GER", "ENG")->MakeCommand()->GetAction()->ToText();
    const struct
    {
        const char* m_Name;
        std::string m_From;
        std::string m_To;
    } forged[] = {
        {"eight entries", "5.000 0.000 0.000 ", "5.000 0.000 0.000 0.000 "},
        {"convoy identity", "trade_from=", "convoy={ id=1 type=4 }\ntrade_from="},
    };
    {
        // The control: the unchanged text, read and sent in the same way, is accepted. Without it
        // the refusals below might come from the way the command is built.
        CTradeAction read;
        Read(read, good, CStream::TYPE_TEXT);
        CDiplomaticActionCommand command(read.Clone());
        command.SetSender(TRADE_HOST);
        EXPECT_TRUE(command.IsValid()) << "the unforged deal";
    }
    for (const auto& f : forged)
    {
        std::string text = good;
        const std::size_t at = text.find(f.m_From);
        // If the written form changes and the pattern is no longer found, the test stops here
        // instead of passing on an unaltered text.
        ASSERT_NE(at, std::string::npos) << f.m_Name << "\n" << text;
        // In the first case the pattern is the metal amount with the two zeros after it, the end
        // of the seven. One more zero makes eight entries.
        text.replace(at, f.m_From.size(), f.m_To);
        CTradeAction read;
        Read(read, text, CStream::TYPE_TEXT);
        CDiplomaticActionCommand command(read.Clone());
        command.SetSender(TRADE_HOST);
        EXPECT_FALSE(command.IsValid()) << f.m_Name;
        EXPECT_EQ(State().GetStateHash(), hash) << f.m_Name;
    }
    // The embargo comes; the old offer can no longer be accepted.
    Add<CEmbargo>("SOV", "ENG");
    // The embargo itself changes the state, so a new hash is needed for comparison.
    const std::uint64_t embargoed = State().GetStateHash();
    // The offer is still in SOV's list, so validity has to be judged again when the answer
    // arrives, not only when the offer is made.
    EXPECT_FALSE(Answer("SOV", CDiplomaticAction::ACCEPT, TRADE_HOST));
    EXPECT_EQ(Routes("ENG", "SOV"), 0);
    EXPECT_EQ(State().GetStateHash(), embargoed);
}

TEST_F(TradeTest, ActionsRoundTripTextAndBinary)
{
    auto action = Deal("GER", "ENG");
    // Adds a second good and an answer, so the round trip covers more than the defaults of a fresh
    // deal.
    action->SetTrading(Thousandths(-1500), GOODS_ENERGY);
    action->SetAnswer(CDiplomaticAction::ACCEPT);
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        std::unique_ptr<CCommand> received = Receive(*action->MakeCommand(), mode);
        const auto& read = static_cast<const CDiplomaticActionCommand&>(*received);
        ASSERT_NE(read.GetAction(), nullptr) << mode;
        const auto& trade = static_cast<const CTradeAction&>(*read.GetAction());
        EXPECT_TRUE(trade.GetRoute().IsSameDeal(action->GetRoute())) << mode;
        EXPECT_EQ(trade.ToText(), action->Clone()->ToText()) << mode;
    }
}

TEST_F(TradeTest, TheScoreHandsBothSidesToTheScript)
{
    // The initialiser is set before the old state is released, so the next GetLuaState creates one
    // that knows the script API.
    SetLuaStateInitialiser(RegisterScriptApi);
    ReleaseLuaState();
    lua_State* lua = GetLuaState();
    // The script keeps what it was given in the global "seen" and returns 64, a value that shows
    // the score came from the script. The first part tests the amount through the action, the rest
    // reads the tables for both sides.
    ASSERT_EQ(luaL_dostring(lua, "function DiploScore_OfferTrade(ai, actor, recipient, third, action, from, to)\n"
                                 "  seen = tostring(action:GetTrading(0, actor) == CFixedPoint(0.25)) .. ' ' .. from.vMetal .. ' ' .. from.vMoney .. ' '\n"
                                 "         .. to.vMoney .. ' ' .. to.vEnergy .. ' ' .. to.vSupplies\n"
                                 "  return 64\n"
                                 "end\n"),
              LUA_OK);
    auto action = Deal("GER", "SOV");
    // Goods 0 are the supplies, and -250 means that the actor GER sends 0.250 of them. This is
    // what the script compares with CFixedPoint(0.25).
    action->SetTrading(Thousandths(-250), GOODS_SUPPLIES);
    EXPECT_EQ(action->GetAIAcceptance(), 64);
    lua_getglobal(lua, "seen");
    const std::string seen = lua_isstring(lua, -1) ? lua_tostring(lua, -1) : "";
    lua_pop(lua, 1);
    const CTradeRoute& route = action->GetRoute();
    // Lets Lua itself turn the amounts into text from a float, so the expected string has the same
    // number format as the one the script builds.
    const auto text = [](CFixedPoint amount) {
        lua_State* l = GetLuaState();
        lua_pushnumber(l, static_cast<float>(amount.GetRaw()) / 1000.0f);
        const std::string shown = lua_tostring(l, -1);
        lua_pop(l, 1);
        return shown;
    };
    // The script gets a copy of the action: the actor sends 0.250 supplies.
    EXPECT_EQ(seen, "true " + text(route.GetTradedFromOf(GOODS_METAL)) + " " + text(route.GetTradedFromOf(GOODS_MONEY)) +
                        " " + text(route.GetTradedToOf(GOODS_MONEY)) + " 0 0");
    // An action whose actor is also its recipient scores 100. No script is needed to decide that.
    EXPECT_EQ(CTradeAction(Tag("GER"), Tag("GER")).GetAIAcceptance(), 100);
    // A deal that can no longer take effect scores 0 without asking the script.
    Add<CEmbargo>("SOV", "GER");
    EXPECT_EQ(action->GetAIAcceptance(), 0);
}

TEST_F(TradeTest, ScriptsReadRoutes)
{
    SetLuaStateInitialiser(RegisterScriptApi);
    ReleaseLuaState();
    lua_State* lua = GetLuaState();
    const CTradeRoute route = MetalForMoney("GER", "ENG", 5000, 7500);
    PushScriptValue(lua, &route);
    lua_setglobal(lua, "route");
    // The expected parts can be traced: the default date has year 1, and 10 metal at 2.000 cost
    // 20.000, of which three quarters at relation 0 are 15. Goods 4 are metal and goods 2 money.
    ASSERT_EQ(luaL_dostring(lua, "seen = tostring(route:GetFrom()) .. ' ' .. tostring(route:GetTo()) .. ' '\n"
                                 "  .. route:GetTradedFromOf(4):GetTruncated() .. ' '\n"
                                 "  .. route:GetTradedToOf(2):Get() .. ' ' .. tostring(route:IsValid()) .. ' '\n"
                                 "  .. tostring(route:IsInactive()) .. ' ' .. route:GetLastInactive():GetYear() .. ' '\n"
                                 "  .. tostring(route:GetConvoyResponsible()) .. ' '\n"
                                 "  .. route:GetCost(4, CFixedPoint(10), route:GetFrom(), route:GetTo()):Get()\n"
                                 "ok, message = pcall(function() return route:GetTradedToOf(7) end)\n"),
              LUA_OK)
        << lua_tostring(lua, -1);
    lua_getglobal(lua, "seen");
    const std::string seen = lua_isstring(lua, -1) ? lua_tostring(lua, -1) : "";
    lua_getglobal(lua, "ok");
    const bool ok = lua_toboolean(lua, -1) != 0;
    // Both globals were pushed onto the stack, so two values have to come off. Their contents have
    // been copied into C++ variables before that.
    lua_pop(lua, 2);
    EXPECT_EQ(seen, Tag("GER").ToString() + " " + Tag("ENG").ToString() + " 5 7.5 true false 1 " +
                        Tag("ENG").ToString() + " 15");
    EXPECT_FALSE(ok) << "goods beyond the seven are a script error";
}

namespace
{
// Adds known stocks and empty statistics to the trade fixture, so that one day's trade can be
// checked as exact sums: GER owns 100.000 metal, ENG 100.000 money, and neither has anything else.
class DailyTradeTest : public TradeTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        // Extends the rows of the parent instead of replacing them, because its SetUp and helpers
        // run here as well.
        std::vector<SLocalisationRow> rows = TradeTest::GetTexts();
        rows.push_back({"TRADE_INACTIVE_NO_RES", "$COUNTRY$ lacks $RES$."});
        rows.push_back({"TRADE_INACTIVE_CONVOY", "$COUNTRY$ has no convoy."});
        return rows;
    }
    void SetUp() override
    {
        // The parent comes first, since it prepares the countries whose pools are then emptied.
        TradeTest::SetUp();
        for (const char* tag : {"GER", "ENG"})
        {
            Country(tag).GetPool().Clear();
            // The statistics must start at zero too, because the tests compare them with one day's
            // amounts.
            Country(tag).ResetDailyTradeStatistics();
        }
        Pool("GER").Set(GOODS_METAL, Thousandths(100000));
        Pool("ENG").Set(GOODS_MONEY, Thousandths(100000));
    }
    static CGoodsPool& Pool(const char* tag) { return Country(tag).GetPool(); }
    // Reads one of a country's goods blocks, selected by a COUNTRY_GOODS constant, for example
    // what was traded away today.
    static CFixedPoint Stat(const char* tag, int block, int goods) { return Country(tag).GetGoods(block).Get(goods); }
};
} // namespace

// Neighbours trade without a convoy at the full amounts; the second country's
// side only checks, the goods move when the first runs its day.
TEST_F(DailyTradeTest, NeighboursTradeWholeAmountsFromTheFirstSideOnly)
{
    auto* route = Add("GER", "ENG", new CTradeRoute(MetalForMoney("GER", "ENG", 5000, 10000)));
    Country("ENG").UpdateTrade();
    EXPECT_EQ(Pool("GER").Get(GOODS_METAL), Thousandths(100000));
    EXPECT_EQ(Pool("ENG").Get(GOODS_MONEY), Thousandths(100000));
    // GER is the first country, so its day moves both directions at once: metal 100.000 - 5.000 =
    // 95.000 and ENG's money 100.000 - 10.000 = 90.000. Had ENG's update moved goods too, the
    // amounts would be doubled.
    Country("GER").UpdateTrade();
    EXPECT_FALSE(route->IsInactive());
    EXPECT_EQ(Pool("GER").Get(GOODS_METAL), Thousandths(95000));
    EXPECT_EQ(Pool("GER").Get(GOODS_MONEY), Thousandths(10000));
    EXPECT_EQ(Pool("ENG").Get(GOODS_METAL), Thousandths(5000));
    EXPECT_EQ(Pool("ENG").Get(GOODS_MONEY), Thousandths(90000));
    // GER and ENG have no alliance, so the statistics that leave out allied trade show the same
    // amounts as the full ones.
    for (const int block : {COUNTRY_GOODS_TRADED_AWAY, COUNTRY_GOODS_TRADED_AWAY_SANS_ALLIED})
    {
        EXPECT_EQ(Stat("GER", block, GOODS_METAL), Thousandths(5000));
        EXPECT_EQ(Stat("ENG", block, GOODS_MONEY), Thousandths(10000));
    }
    for (const int block : {COUNTRY_GOODS_TRADED_FOR, COUNTRY_GOODS_TRADED_FOR_SANS_ALLIED})
    {
        EXPECT_EQ(Stat("GER", block, GOODS_MONEY), Thousandths(10000));
        EXPECT_EQ(Stat("ENG", block, GOODS_METAL), Thousandths(5000));
    }
}

// A stock that would fall below zero changes neither pool, suspends the route
// with the short country, and keeps what the earlier goods booked.
TEST_F(DailyTradeTest, AShortStockSuspendsTheRouteAndKeepsTheEarlierGoodsBooked)
{
    // 2.000 metal against the 5.000 owed. Money has a lower goods index than metal and is handled
    // first, so its statistic is already booked when the shortage is found.
    Pool("GER").Set(GOODS_METAL, Thousandths(2000));
    auto* route = Add("GER", "ENG", new CTradeRoute(MetalForMoney("GER", "ENG", 5000, 10000)));
    Country("GER").UpdateTrade();
    EXPECT_TRUE(route->IsInactive());
    EXPECT_EQ(route->GetInactiveCountry(), Tag("GER"));
    EXPECT_NE(route->GetInactiveReason().find("lacks"), std::string::npos) << route->GetInactiveReason();
    EXPECT_EQ(Pool("GER").Get(GOODS_METAL), Thousandths(2000));
    // The pool and the statistic differ on purpose: GER's money stays at 0 in the pool, while the
    // statistic below keeps the 10.000 booked before the suspension.
    EXPECT_EQ(Pool("GER").Get(GOODS_MONEY), CFixedPoint());
    EXPECT_EQ(Pool("ENG").Get(GOODS_MONEY), Thousandths(100000));
    EXPECT_EQ(Stat("GER", COUNTRY_GOODS_TRADED_FOR, GOODS_MONEY), Thousandths(10000));
    EXPECT_EQ(Stat("GER", COUNTRY_GOODS_TRADED_AWAY, GOODS_METAL), CFixedPoint());
}

// Money paid at war under a debt action runs into the debt instead of the
// pool, and the day's later stock tests of that route are skipped.
TEST_F(DailyTradeTest, MoneyIntoDebtSkipsTheLaterStockTests)
{
    // The same shortage as in the previous test. Here it does not suspend the route, because ENG's
    // payment is handled before the metal and goes into debt.
    Pool("GER").Set(GOODS_METAL, Thousandths(2000));
    auto* route = Add("GER", "ENG", new CTradeRoute(MetalForMoney("GER", "ENG", 5000, 10000)));
    Country("ENG").SetAtWar(true);
    Status("ENG", "GER").SetAllowDebts(true);
    Country("GER").UpdateTrade();
    // The war flag is only needed while the trade runs and is taken back before the checks.
    Country("ENG").SetAtWar(false);
    EXPECT_FALSE(route->IsInactive());
    EXPECT_EQ(Status("ENG", "GER").GetDebt(), Thousandths(10000));
    EXPECT_EQ(Pool("ENG").Get(GOODS_MONEY), Thousandths(100000));
    // 2.000 - 5.000: with the stock test skipped the pool is allowed to go below zero.
    EXPECT_EQ(Pool("GER").Get(GOODS_METAL), Thousandths(-3000));
    // The money that went into debt is not booked as traded.
    EXPECT_EQ(Stat("ENG", COUNTRY_GOODS_TRADED_AWAY, GOODS_MONEY), CFixedPoint());
    EXPECT_EQ(Stat("GER", COUNTRY_GOODS_TRADED_AWAY, GOODS_METAL), Thousandths(5000));
}

// A route that needs a convoy and has none is ended for both countries; a
// convoy of a third country counts as none.
TEST_F(DailyTradeTest, ARouteNeedingAConvoyItLacksVanishesFromBoth)
{
    // Both lists are emptied so that the two countries are no longer neighbours from either side
    // and the route depends on a convoy.
    SetNeighbours("GER", "");
    SetNeighbours("ENG", "");
    auto* route = Add("GER", "ENG", new CTradeRoute(MetalForMoney("GER", "ENG")));
    // SOV is neither side of the route. The convoy has a valid identity and is found, so it is the
    // owner that makes it count as none.
    auto foreign = std::make_unique<CConvoy>(Tag("SOV"));
    foreign->RegisterId(State().MakeConvoyId());
    route->AssignConvoy(foreign.get());
    const int before = RelationCount();
    // Run for the second country, which moves no goods but does check the route. Its check alone
    // is enough to end the route for both, and no metal has left GER's pool.
    Country("ENG").UpdateTrade();
    EXPECT_EQ(Routes("GER", "ENG"), 0);
    EXPECT_EQ(Routes("ENG", "GER"), 0);
    EXPECT_EQ(RelationCount(), before - 1);
    EXPECT_EQ(Pool("GER").Get(GOODS_METAL), Thousandths(100000));
}
