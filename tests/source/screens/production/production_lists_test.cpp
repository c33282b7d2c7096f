// The production screen's trade, need and convoy lists on the tiny generated
// world, and the convoy details and settings beside the screen: what the
// rows show, what their buttons post, and how the lists follow agreements
// and convoys that come and go while the screen is open.

#include "commands/convoy_commands.h"
#include "commands/unit_construction_commands.h"
#include "country/convoy.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/trade_action.h"
#include "gamestate/game_play_settings.h"
#include "gui/check_box.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/tooltip.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "production_panel_fixture.h"
#include "screens/production/ai_need_entry.h"
#include "screens/production/convoy_creation_window.h"
#include "screens/production/convoy_details.h"
#include "screens/production/convoy_entry.h"
#include "screens/production/convoy_settings.h"
#include "screens/production/production_view.h"
#include "screens/production/trade_item.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

namespace
{
// Gives the country at index 2 land, a capital and the human player, and the one at index 3 land
// as trade partner. The base fixture's Country() still means the country at index 1, so the tests
// here go through Player() and Partner().
class ProductionListsTest : public ProductionPanelTest
{
protected:
    void SetUp() override
    {
        ProductionPanelTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before the world is touched.
        if (HasFatalFailure())
            return;
        // The bare world owns no land: the player and his partner each take
        // a province, which becomes the player's acting capital.
        s_Player = State().GetCountries().at(2);
        s_Partner = State().GetCountries().at(3);
        std::vector<CProvince*> land;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0 && land.size() < 2)
                land.push_back(province);
        // Fatal, because the next lines index both provinces.
        ASSERT_EQ(land.size(), 2u);
        land[0]->ChangeOwner(s_Player->GetTag());
        land[1]->ChangeOwner(s_Partner->GetTag());
        s_Player->SetActingCapital(land[0]->GetProvinceID());
        ASSERT_TRUE(s_Player->Exists() && s_Partner->Exists());
        // The base SetUp tied the local tag and the human player to the country at index 1. Both
        // move to the new player before the view is built.
        State().SetLocalTag(s_Player->GetTag());
        State().FindHumanPlayer(m_Session->GetMachineId()).SetCountry(s_Player->GetTag());
        // The base gave its manpower to another country. FirstBuildable skips types of which this
        // one can build none.
        Player().SetManpower(CFixedPoint(100000));
        m_View = std::make_unique<CProductionView>(*m_Shell);
        m_View->Show();
    }
    void TearDown() override
    {
        // The view was built on the shell, which the base TearDown destroys, so the view has to go
        // first.
        m_View.reset();
        // The pointers are static and outlive the test object. Clearing them keeps the next test
        // from reaching a country of the world that is gone.
        s_Player = s_Partner = s_Extra = nullptr;
        ProductionPanelTest::TearDown();
    }

    static CCountry& Player() { return *s_Player; }
    static CCountry& Partner() { return *s_Partner; }
    // Makes a deal in which one side sends goods and the other pays 1.000 money back; raw amounts
    // are thousandths, so 2000 is 2.00. The reference is good until the relation is ended.
    CTradeRoute& AddAgreement(const CCountry& from, const CCountry& to, int goods, int raw)
    {
        auto* route = new CTradeRoute(from.GetTag(), to.GetTag());
        route->SetTradedFrom(goods, CFixedPoint::FromRaw(raw));
        route->SetTradedTo(GOODS_MONEY, CFixedPoint::FromRaw(1000));
        // A fatal assertion cannot be used in a function that returns a value, so a refused
        // relation is recorded and the test goes on.
        EXPECT_TRUE(State().GetDiplomacy().AddRelation(route));
        return *route;
    }
    CListBox& List(const char* name) const { return *m_View->FindList(name); }
    template <class T>
    T& Row(const char* list, std::size_t index = 0) const
    {
        // The reference cast throws on a row of another type and at() throws past the end, so a
        // wrong row ends the test instead of being read.
        return dynamic_cast<T&>(*List(list).GetOptions().at(index));
    }
    // Takes the ports from the two ends of the route, which must not be empty. A route of one
    // province makes a convoy whose two ports are the same.
    static CConvoy& AddConvoy(CCountry& owner, const std::vector<int>& route, int transports)
    {
        auto convoy = std::make_unique<CConvoy>(owner.GetTag());
        convoy->SetPorts(route.front(), route.back());
        convoy->SetTransports(transports);
        convoy->CreateId();
        return owner.AddConvoy(std::move(convoy));
    }
    // Runs the waiting commands as the session would, from this machine.
    void RunPosted()
    {
        // The copy leaves the commands waiting in the session, so the list grows through the test.
        // Starting at m_Ran runs the new ones alone: one command run earlier means the next call
        // begins at index 1.
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        for (std::size_t index = m_Ran; index < commands.size(); ++index)
        {
            commands[index]->SetSender(m_Session->GetMachineId());
            // An invalid command is passed over, yet still counted in m_Ran below, so a later call
            // does not try it again.
            if (commands[index]->IsValid())
                commands[index]->Execute();
        }
        m_Ran = commands.size();
    }
    // Returns the first type in database order that is of the wanted kind, not naval, and
    // affordable for the player at least once; null when there is none, which the caller has to
    // check.
    static const CSubUnitDefinition* FirstBuildable(bool air)
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsBuildable() && type->IsAir() == air && !type->IsNaval() &&
                Player().CountMaxUnitsStillBuildable(*type) > 0)
                return type;
        return nullptr;
    }
    // Adds a corps whose active plan asks for the given numbers. The plan takes one count for each
    // type in the database, placed by type index, so types not named stay at 0 and a type named
    // twice keeps its last count.
    CUnit& AddHeadquarters(const std::vector<std::pair<const CSubUnitDefinition*, int>>& wants)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_CORPS);
        unit->SetOwner(Player().GetTag());
        // The unit gets its id before the country takes it over; the tests compare the target of
        // the build orders with this id.
        unit->RegisterId(CUnit::TakeNewId());
        std::vector<int> counts(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
        for (const auto& [type, count] : wants)
            counts[static_cast<std::size_t>(type->GetIndex())] = count;
        unit->GetPlan().SetActive(true);
        unit->GetPlan().SetForces(counts);
        return Player().AddUnit(std::move(unit));
    }

    std::unique_ptr<CProductionView> m_View;
    // How many of the session's waiting commands RunPosted has dealt with. Each test has a fresh
    // fixture object and so starts at 0.
    std::size_t m_Ran = 0;
    // Static so that the static helpers can use them; SetUp points them into the new world for
    // each test.
    static inline CCountry* s_Player = nullptr;
    static inline CCountry* s_Partner = nullptr;
    static inline CCountry* s_Extra = nullptr;
};
} // namespace

TEST_P(ProductionListsTest, TradeRowsPutEachGoodsOnTheSideOfItsSenderAndNameIt)
{
    const struct
    {
        bool m_PlayerReceives;
        const char* m_Box;
        const char* m_Tooltip;
    } cases[] = {
        {true, "sales_box", "sends us 2.00 "},
        {false, "purchase_box", "We send "},
    };
    // sales_box holds what comes in and purchase_box what goes out, seen from the player, so the
    // same metal deal is made once in each direction.
    for (const auto& c : cases)
    {
        CTradeRoute& route = c.m_PlayerReceives ? AddAgreement(Partner(), Player(), GOODS_METAL, 2000)
                                                : AddAgreement(Player(), Partner(), GOODS_METAL, 2000);
        m_View->Update();
        ASSERT_EQ(List(CProductionView::TRADE_LIST).GetRowCount(), 1) << c.m_Box;
        const CTradeItem& row = Row<CTradeItem>(CProductionView::TRADE_LIST);
        EXPECT_EQ(row.GetPartner().GetIndex(), Partner().GetTag().GetIndex());
        const COverlappingElementsBox* box = row.GetWindow()->FindOverlappingElementsBox(c.m_Box);
        ASSERT_NE(box, nullptr);
        // The metal icon, and the money that goes the other way in the other box.
        ASSERT_EQ(box->GetRows().size(), 1u) << c.m_Box;
        // The size check above is fatal, so front() has a row to return.
        const CGuiObject* icon = box->GetRows().front()->GetWindow()->FindElement("metal_trade_icon");
        ASSERT_NE(icon, nullptr);
        const std::string text = m_View->GetTooltip(icon).m_Texts[0];
        EXPECT_NE(text.find(c.m_Tooltip), std::string::npos) << text;
        // The text looked for in the second case names no amount, so the 2.00 is checked on its
        // own for both.
        EXPECT_NE(text.find("2.00"), std::string::npos) << text;
        // The deal ends before the next case begins, or that case would find two rows. The
        // reference must not be used past this line.
        State().GetDiplomacy().EndRelation(&route);
        m_View->Update();
        EXPECT_EQ(List(CProductionView::TRADE_LIST).GetRowCount(), 0);
    }
    EXPECT_EQ(CTradeItem::GoodsOfIcon("metal_trade_icon"), GOODS_METAL);
    // The name needs its full ending: without the trade part it gives -1 and not the metal it
    // starts with.
    EXPECT_EQ(CTradeItem::GoodsOfIcon("metal_icon"), -1) << "no goods past the seven";
}

// The rows keep copies: an agreement ended with the screen open, and one
// ended as another begins in the same frame, are never read once freed.
TEST_P(ProductionListsTest, TheTradeListFollowsAgreementsThatEndWhileItIsOpen)
{
    CTradeRoute* route = &AddAgreement(Partner(), Player(), GOODS_METAL, 2000);
    m_View->Update();
    ASSERT_EQ(List(CProductionView::TRADE_LIST).GetRowCount(), 1);
    State().GetDiplomacy().EndRelation(route);
    m_View->Update();
    EXPECT_EQ(List(CProductionView::TRADE_LIST).GetRowCount(), 0);

    route = &AddAgreement(Partner(), Player(), GOODS_METAL, 2000);
    m_View->Update();
    // No update lies between this end and the new agreement. The row count is 1 before and after,
    // and the new route may even get the old one's address, so neither would show that the row is
    // stale.
    State().GetDiplomacy().EndRelation(route);
    const CTradeRoute& next = AddAgreement(Partner(), Player(), GOODS_ENERGY, 3000);
    m_View->Update();
    ASSERT_EQ(List(CProductionView::TRADE_LIST).GetRowCount(), 1);
    // Comparing the deal itself tells 3.00 energy from the 2.00 metal that the row held before.
    EXPECT_TRUE(Row<CTradeItem>(CProductionView::TRADE_LIST).GetAgreement().IsSameDeal(next));
}

TEST_P(ProductionListsTest, CancellingATradeAsksFirstAndEndsItFromEitherSide)
{
    Player().ChangeDiplomaticInfluence(CFixedPoint(50));
    for (const bool playerReceives : {false, true})
    {
        if (playerReceives)
            AddAgreement(Partner(), Player(), GOODS_METAL, 2000);
        else
            AddAgreement(Player(), Partner(), GOODS_METAL, 2000);
        m_View->Update();
        // The commands of the first round are still waiting in the second, so the checks compare
        // with this count and not with 0.
        const std::size_t before = PostedCount();
        {
            // The inner scope destroys the declined dialog before a second one is made for the
            // same row.
            CTradeCancelConfirm declined(*m_Shell, Row<CTradeItem>(CProductionView::TRADE_LIST).GetAgreement());
            declined.Decline();
        }
        EXPECT_EQ(PostedCount(), before) << "declining posts nothing";
        CTradeCancelConfirm agreed(*m_Shell, Row<CTradeItem>(CProductionView::TRADE_LIST).GetAgreement());
        agreed.Agree();
        ASSERT_EQ(PostedCount(), before + 1);
        // Agreeing posts a command and changes nothing by itself; the relation loses its route
        // when the command runs.
        RunPosted();
        const CDiplomacyStatus* status = Player().GetRelation(Partner().GetTag().GetIndex());
        // The relation between the two countries has to outlast the trade: what is emptied is its
        // list of routes.
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->GetTradeRoutes().GetSize(), 0) << (playerReceives ? "as the receiver" : "as the sender");
        m_View->Update();
        EXPECT_EQ(List(CProductionView::TRADE_LIST).GetRowCount(), 0);
    }
}

TEST_P(ProductionListsTest, NeedRowsShowTheWantsLeftAndBuildThemForTheHeadquarters)
{
    const CSubUnitDefinition* fighter = FirstBuildable(true);
    ASSERT_NE(fighter, nullptr);
    CUnit& corps = AddHeadquarters({{fighter, 9}});
    m_View->Update();
    ASSERT_EQ(List(CProductionView::AI_NEED_QUEUE).GetRowCount(), 1);
    // This reference is used again after a later Update, so the list has to keep the row object
    // while its text changes.
    CAINeedEntry& row = Row<CAINeedEntry>(CProductionView::AI_NEED_QUEUE);
    // Each want is its count, the byte A3 and the type's key, closed by a comma and a space even
    // after the last one.
    EXPECT_EQ(row.GetNeedsText(), "9 \xA3" + fighter->GetKey() + ", ");
    // The space behind each comma stays, so the second line starts with one. The unknown key
    // leaves its count of 1 standing with no name.
    EXPECT_EQ(CProductionView::ExpandNeedsText("2 \xA3" + fighter->GetKey() + ", 1 \xA3nonsuch, "),
              "2 " + fighter->GetName() + "\n 1 \n ")
        << "a comma breaks the line, an unknown key shows nothing";

    row.OnBuild();
    const std::vector<const CConstructUnitCommand*> orders = Posted<CConstructUnitCommand>();
    ASSERT_EQ(orders.size(), 3u) << "9 wings in three batches of 3";
    for (const CConstructUnitCommand* order : orders)
    {
        EXPECT_EQ(order->GetAmount(), 3);
        EXPECT_EQ(order->GetTarget(), corps.GetId());
    }
    // The orders have to run before the row is read again, since posting them alone builds
    // nothing.
    RunPosted();
    m_View->Update();
    EXPECT_EQ(row.GetNeedsText(), GetLocalisedText("NO_NEEDS_FOR_BUILDS")) << "what is built is no longer wanted";

    // The manpower for two wings: the batch shrinks to 2 and the next stops.
    CUnit& second = AddHeadquarters({{fighter, 16}});
    std::vector<const CSubUnitDefinition*> one = {fighter};
    // Exactly the cost of two wings. 16 are wanted and a batch is 3, so it is the manpower that
    // holds the posting to one order of 2.
    Player().SetManpower(CFixedPoint::FromRaw(Player().GetTemplateManpowerCostRaw(one, 2)));
    m_View->Update();
    // The first corps keeps its row although it wants nothing more, so the second one is found at
    // index 1.
    ASSERT_EQ(List(CProductionView::AI_NEED_QUEUE).GetRowCount(), 2);
    // The three orders of the first corps are still in the waiting list; the new one is the last
    // entry behind them.
    const std::size_t before = Posted<CConstructUnitCommand>().size();
    Row<CAINeedEntry>(CProductionView::AI_NEED_QUEUE, 1).OnBuild();
    const std::vector<const CConstructUnitCommand*> limited = Posted<CConstructUnitCommand>();
    ASSERT_EQ(limited.size(), before + 1);
    EXPECT_EQ(limited.back()->GetAmount(), 2);
    EXPECT_EQ(limited.back()->GetTarget(), second.GetId());
}

TEST_P(ProductionListsTest, ConvoyRowsColourTheirStateAndAPartnersConvoyCannotBeSelected)
{
    const int start = Player().GetActingCapital();
    CConvoy& own = AddConvoy(Player(), {start}, 3);
    CConvoy& partners = AddConvoy(Partner(), {start}, 1);
    // The lend-lease to the player is what puts a partner's convoy into the player's queue.
    partners.SetLendLease(true, Player().GetTag());
    // Setting the transports to the very number needed gives the 100.0% checked below.
    partners.SetTransports(partners.CalculateNeededTransports());
    CConvoy& second = AddConvoy(Partner(), {start}, 0);
    second.SetLendLease(true, Player().GetTag());
    m_View->Update();
    ASSERT_EQ(List(CProductionView::CONVOY_QUEUE).GetRowCount(), 2) << "a partner with two counts once";
    const CConvoyEntry& ownRow = Row<CConvoyEntry>(CProductionView::CONVOY_QUEUE, 0);
    const CConvoyEntry& partnerRow = Row<CConvoyEntry>(CProductionView::CONVOY_QUEUE, 1);
    EXPECT_EQ(Text(ownRow.GetWindow(), "num_convoys").substr(0, 2), "\xA7R") << "a route of one province";
    // The first two characters are the colour code; behind it stand the transports held and those
    // needed, such as 3/ and the need.
    EXPECT_EQ(Text(ownRow.GetWindow(), "num_convoys").substr(2), "3/" + std::to_string(own.CalculateNeededTransports()));
    EXPECT_EQ(Text(partnerRow.GetWindow(), "num_convoys"), "\xA7R" "100.0%\xA7!");
    EXPECT_TRUE(IsEnabled(ownRow.GetWindow(), "select"));
    EXPECT_FALSE(IsEnabled(partnerRow.GetWindow(), "select"));
    EXPECT_FALSE(IsShown(ownRow.GetWindow(), "lend_lease"));

    partners.SetLendLeaseEfficiency(CFixedPoint::FromRaw(400));
    // No Update comes between the new efficiency and this call, so the row has to work out its
    // tooltip from the convoy at the time it is asked.
    const std::string tooltip = partnerRow.GetTooltip().m_Texts[0];
    EXPECT_NE(tooltip.find(std::to_string(partners.GetLendLeaseRegainDays()) + " days"), std::string::npos) << tooltip;
    EXPECT_NE(partnerRow.GetTooltip().m_Texts[1], "") << "the owner runs it";
}

// These amounts are plain functions of their arguments, so the test runs without a world.
TEST(ConvoyDetailsSteps, PlusAndMinusPostWhatThePoolsAndTheNeedAllow)
{
    // Taking off is limited by what is there: a step of 10 from 3 gives -3, and from 0 gives 0.
    EXPECT_EQ(CConvoyDetails::GetMinusAmount(3, CConvoyDetails::CTRL_STEP), -3);
    EXPECT_EQ(CConvoyDetails::GetMinusAmount(3, 1), -1);
    EXPECT_EQ(CConvoyDetails::GetMinusAmount(0, 1), 0);
    EXPECT_EQ(CConvoyDetails::GetPlusAmount(4, CConvoyDetails::CTRL_STEP), 4);
    EXPECT_EQ(CConvoyDetails::GetPlusAmount(0, 1), 0);
    // The step 10 is cut to 7 by the need, then to 4 by the pool.
    EXPECT_EQ(CConvoyDetails::GetTransportsPlusAmount(5, 12, 4, CConvoyDetails::CTRL_STEP), 4);
    // The need leaves 12 - 5 = 7 and the pool 4, so a plain step of 1 passes both limits.
    EXPECT_EQ(CConvoyDetails::GetTransportsPlusAmount(5, 12, 4, 1), 1);
    EXPECT_EQ(CConvoyDetails::GetTransportsPlusAmount(5, 5, 4, 1), 0);
    // The need less what is there is 5 - 7 = -2, which is held at 0.
    EXPECT_EQ(CConvoyDetails::GetTransportsPlusAmount(7, 5, 4, 1), 0) << "more than needed posts no negative amount";
}

TEST_P(ProductionListsTest, TheConvoyDetailsChangeTheCargoAndCloseWhenTheConvoyGoes)
{
    // No transports at all, which is why the minus button is expected to be disabled once the
    // panel has been updated.
    CConvoy& convoy = AddConvoy(Player(), {Player().GetActingCapital()}, 0);
    convoy.SetShips(GOODS_OIL, true);
    CConvoyDetails& details = m_View->GetConvoyDetails();
    m_View->Update();
    Row<CConvoyEntry>(CProductionView::CONVOY_QUEUE).OnSelect();
    ASSERT_TRUE(details.IsVisible());
    m_View->Update();
    EXPECT_FALSE(IsEnabled(details.GetWindow(), "transports_minus"));
    CCheckBox* metal = details.GetWindow()->FindCheckBox("ship_metal");
    ASSERT_NE(metal, nullptr);
    EXPECT_TRUE(details.GetWindow()->FindCheckBox("ship_oil")->IsChecked());
    metal->Check();
    const std::vector<const CChangeResourcesInConvoyCommand*> cargo = Posted<CChangeResourcesInConvoyCommand>();
    ASSERT_EQ(cargo.size(), 1u);
    // The command carries the whole set of seven flags and not just the change: the oil that was
    // shipped before as well as the metal ticked now.
    const std::array<std::int32_t, 7> expected = {0, 0, 0, 1, 1, 0, 0};
    EXPECT_EQ(cargo.front()->GetGoods(), expected);

    details.OnEscortsMinus();
    EXPECT_TRUE(Posted<CChangeEscortsInConvoyCommand>().empty()) << "no escorts to take off";
    // Cancelling closes the panel at once, while the posted command is never run here, so the
    // convoy is still the player's.
    details.OnCancelConvoy();
    EXPECT_EQ(Posted<CCancelConvoyCommand>().size(), 1u);
    EXPECT_FALSE(details.IsVisible());
    // Opened again on the same convoy, which is then removed directly, so that it is the next
    // Update that has to notice the loss.
    details.Show();
    Player().RemoveConvoy(convoy);
    m_View->Update();
    EXPECT_FALSE(details.IsVisible()) << "a convoy that has gone closes the panel";
}

TEST_P(ProductionListsTest, TheConvoySettingsToggleTheAutomationAndPickTwoPorts)
{
    CConvoySettings& settings = m_View->GetConvoySettings();
    m_View->OnConvoySettings();
    ASSERT_TRUE(settings.IsVisible());
    const bool wasOn = Player().GetAutomation(1);
    CCheckBox* supply = settings.GetWindow()->FindCheckBox("auto_supply");
    ASSERT_NE(supply, nullptr);
    // Both clicks come before RunPosted, so whatever they post is run in one go, in the order it
    // was posted.
    supply->Check();
    supply->Uncheck();
    RunPosted();
    EXPECT_EQ(Player().GetAutomation(1), wasOn) << "two clicks leave the flag";

    State().GetGamePlaySettings().SetArcade(1);
    m_View->Update();
    EXPECT_FALSE(IsEnabled(settings.GetWindow(), "create_supply")) << "no supply convoys by hand in arcade play";
    // Arcade play is switched off again so that the port picking below happens under the ordinary
    // rules.
    State().GetGamePlaySettings().SetArcade(0);

    // Two picks in one frame: the last counts, once, on the next update.
    CConvoyCreationWindow& creation = *settings.GetCreationWindow();
    creation.Open(true);
    CProvince& first = *State().GetProvince(Player().GetActingCapital());
    CProvince& second = *Partner().GetOwnedProvinces().GetHead()->GetValue();
    creation.Pick(first);
    creation.Pick(second);
    m_View->Update();
    EXPECT_FALSE(creation.IsOriginStep());
    EXPECT_EQ(creation.GetOrigin(), &second);
    // An update without a new pick. If the last pick were kept, it would be taken a second time,
    // as the destination, and a convoy would be posted.
    m_View->Update();
    EXPECT_TRUE(Posted<CCreateConvoyCommand>().empty()) << "a pick acts once";
    creation.OnCancel();
    creation.Open(false);
    EXPECT_TRUE(creation.IsOriginStep()) << "cancel, then open, starts over";
    EXPECT_EQ(creation.GetOrigin(), nullptr);
    creation.Pick(first);
    // Each pick needs an update of its own, since two picks in one frame count as one: the first
    // sets the origin, the second the destination.
    m_View->Update();
    creation.Pick(second);
    m_View->Update();
    const std::vector<const CCreateConvoyCommand*> made = Posted<CCreateConvoyCommand>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front()->GetFrom(), first.GetProvinceID());
    EXPECT_EQ(made.front()->GetTo(), second.GetProvinceID());
    // The window was opened with false this time, and that choice reaches the command.
    EXPECT_FALSE(made.front()->IsSupply());
    EXPECT_FALSE(creation.GetWindow()->IsVisible());
}
// Without this line the parameterised tests above would have no world to run in and would not be
// run.
INSTANTIATE_TEST_SUITE_P(Worlds, ProductionListsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
