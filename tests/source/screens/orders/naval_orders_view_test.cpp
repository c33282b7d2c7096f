// The naval order dialog on the tiny world: one escort row per own convoy
// passing the province, the stance and priority steps, a pre-selection that
// is always valid, and the tooltip that tells an order out of range.

#include "screens/orders/naval_orders_view.h"

#include "country/convoy.h"
#include "map/province_building.h"
#include "orders/naval_order.h"
#include "units/unit_kinds.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include "order_dialog_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Adds a port of the player, the sea beside it and the convoys of a test. SetUp picks the port
// once, and the fleets, the convoy routes and the distances in the tests all start from it.
class NavalOrdersViewTest : public OrderDialogTest
{
protected:
    void SetUp() override
    {
        OrderDialogTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone. Without this check
        // the search would go on with m_Player possibly null.
        if (HasFatalFailure())
            return;
        // The first land province that the player controls, that has a naval base with a level and
        // that touches a sea is taken, and the break ends the search there.
        for (CProvince* province : State().GetProvinces())
            if (IsLand(province) && province->GetController() == m_Player->GetTag() && HasBuildingLevel(province->GetNavalBaseBuilding()))
                if (CProvince* sea = SeaNeighbour(*province))
                {
                    m_Port = province;
                    m_Sea = sea;
                    break;
                }
        ASSERT_NE(m_Port, nullptr) << "the player has no port with a naval base";
    }
    void TearDown() override
    {
        // The convoys go while the world still stands, since the sea province was given bare
        // pointers to them.
        m_Convoys.clear();
        OrderDialogTest::TearDown();
    }
    // Returns the first sea neighbour, or null for a province without one. An adjacency may name a
    // province that cannot be found or has no template, so both are tested before the template is
    // asked.
    static CProvince* SeaNeighbour(const CProvince& province)
    {
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
            if (CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
                neighbour != nullptr && neighbour->GetTemplate() != nullptr && neighbour->GetTemplate()->IsSea())
                return neighbour;
        return nullptr;
    }
    // MakeUnit sets only the location, so the base is given here. The fleet has a transport ship
    // besides the destroyer because one test loads a division onto it.
    CUnit& MakeFleet(CProvince& base)
    {
        CUnit& fleet = MakeUnit(LEVEL_NAVY, {"destroyer", "transport_ship"}, base);
        fleet.SetBase(&base.GetNavalBase());
        return fleet;
    }
    // A convoy of the owner sailing from the player's port into the sea
    // beside it, listed there.
    CConvoy& SailConvoy(const CCountryTag& owner)
    {
        auto convoy = std::make_unique<CConvoy>(owner);
        // The identity is needed because the row's name and the posted command refer to the convoy
        // by it.
        convoy->RegisterId(CUnit::TakeNewId());
        // The route is given as the text a reader expects. A port 12 beside a sea 34 would give
        // "path = { 12 34 }", a route of two provinces.
        const std::string text =
            "path = { " + std::to_string(m_Port->GetProvinceID()) + " " + std::to_string(m_Sea->GetProvinceID()) + " }\n";
        CReader reader("convoy", new CTextLexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()),
                                                                  CStream::TYPE_TEXT, true),
                                                true));
        convoy->Read(reader);
        // The sea gets a bare pointer while m_Convoys owns the convoy. The move below empties the
        // local pointer, so the result is taken from the vector. It stays good when more convoys
        // are added, because the vector moves the pointers and not the convoys.
        m_Sea->AddConvoy(convoy.get());
        m_Convoys.push_back(std::move(convoy));
        return *m_Convoys.back();
    }
    CNavalOrdersView& Open(CUnit& fleet, CProvince& target)
    {
        m_Shell->OpenOrdersView(COrdersView::KIND_NAVAL, fleet, target);
        auto* view = dynamic_cast<CNavalOrdersView*>(m_Shell->GetOrdersView());
        EXPECT_NE(view, nullptr);
        return *view;
    }

    CProvince* m_Port = nullptr;
    CProvince* m_Sea = nullptr;
    std::vector<std::unique_ptr<CConvoy>> m_Convoys;
};

TEST_P(NavalOrdersViewTest, EachOwnConvoyPassingGetsAnEscortRowAndAcceptSendsItsIdentity)
{
    CUnit& fleet = MakeFleet(*m_Port);
    Select({&fleet});
    const CConvoy& first = SailConvoy(m_Player->GetTag());
    const CConvoy& second = SailConvoy(m_Player->GetTag());
    SailConvoy(m_Enemy->GetOwner());
    CProvince* sea = m_Sea;
    ASSERT_EQ(first.GetRoute().size(), 2u);
    CNavalOrdersView& view = Open(fleet, *sea);
    std::vector<std::string> escorts;
    // Looking for the prefix at position 0 tests how the name begins. Comparing the whole name
    // would not do, as an escort row also carries its convoy's identity after the keyword.
    for (const std::string& name : view.GetRowNames())
        if (name.rfind("convoy_escort", 0) == 0)
            escorts.push_back(name);
    ASSERT_EQ(escorts.size(), 2u) << "the enemy's convoy gets no row";
    EXPECT_EQ(ParseOrderEntryName(escorts[0]).m_Target, first.GetId());
    EXPECT_EQ(ParseOrderEntryName(escorts[1]).m_Target, second.GetId());

    CCheckBox* box = view.FindRowBox(escorts[1]);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsActive()) << "the escort is valid for the fleet";
    // The second row is chosen on purpose: a command that took the first convoy passing would fail
    // the check of the target below. One step up from stance 0 gives the stance 1 expected there.
    SelectRowNamed(view, escorts[1]);
    view.OnIncreaseStance();
    view.Update();
    ASSERT_TRUE(IsEnabled(view, "accept"));
    Click(view, "accept");
    const auto sent = PostedOf<CSetOrderCommand>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetWhich(), TOKEN_convoy_escort);
    EXPECT_EQ(sent[0]->GetTarget(), second.GetId());
    EXPECT_EQ(sent[0]->GetProvince(), sea->GetProvinceID());
    EXPECT_EQ(sent[0]->GetStance(), 1);
    EXPECT_EQ(sent[0]->GetDeathDate(), DEFAULT_DATE);
}

TEST_P(NavalOrdersViewTest, StanceAndPriorityWrapBothWays)
{
    CUnit& fleet = MakeFleet(*m_Port);
    Select({&fleet});
    CNavalOrdersView& view = Open(fleet, *m_Sea);
    struct SStep
    {
        const char* m_Button;
        int m_Stance;
        int m_Priority;
    };
    // The steps build on each other, starting from stance 0 and priority 0. One step down from 0
    // gives stance 2 and priority 4, and one step up from there gives 0 again, so the stances run
    // from 0 to 2 and the priorities from 0 to 4.
    const SStep steps[] = {
        {"decrease_stance_button", 2, 0},   {"increase_stance_button", 0, 0},   {"increase_stance_button", 1, 0},
        {"decrease_priority_button", 1, 4}, {"increase_priority_button", 1, 0}, {"increase_priority_button", 1, 1},
    };
    for (const SStep& step : steps)
    {
        Click(view, step.m_Button);
        EXPECT_EQ(view.GetStance(), step.m_Stance) << step.m_Button;
        EXPECT_EQ(view.GetPriority(), step.m_Priority) << step.m_Button;
        // No Update stands between the click and this check, so the button itself has to rewrite
        // the text.
        EXPECT_EQ(TextOf(view, "stance_value"), COrder::GetStanceName(step.m_Stance)) << step.m_Button;
        EXPECT_EQ(TextOf(view, "priority_value"), std::to_string(step.m_Priority)) << step.m_Button;
    }
}

// A fleet in its own port opened on that port: rebase, or transport while it
// carries troops, but only when that order itself is valid.
TEST_P(NavalOrdersViewTest, ThePortOrderIsPreSelectedOnlyWhenValid)
{
    for (const bool carrying : {false, true})
    {
        CUnit& fleet = MakeFleet(*m_Port);
        CUnit& army = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Port);
        if (carrying)
            dynamic_cast<CNavy&>(fleet).LoadArmy(dynamic_cast<CArmy&>(army));
        ASSERT_EQ(dynamic_cast<CNavy&>(fleet).GetCarriedUnits().size(), carrying ? 1u : 0u);
        Select({&fleet});
        CNavalOrdersView& view = Open(fleet, *m_Port);
        view.Update();
        const std::string selected = view.GetSelectedName();
        // Whether the port's order is valid is left to the world, so the checks are conditional:
        // whatever is selected must be valid with accept enabled, and with nothing selected accept
        // must be disabled.
        if (!selected.empty())
        {
            EXPECT_TRUE(view.IsValidOrder(selected)) << selected;
            EXPECT_TRUE(IsEnabled(view, "accept"));
        }
        else
            EXPECT_FALSE(IsEnabled(view, "accept"));
        if (carrying)
            EXPECT_NE(selected, "rebase");
        if (carrying && view.IsValidOrder("transport"))
            EXPECT_EQ(selected, "transport");
        if (!carrying && view.IsValidOrder("rebase"))
            EXPECT_EQ(selected, "rebase");
        // The shell would otherwise keep this dialog for the second round, together with the fleet
        // that carries nothing.
        m_Shell->CloseOrdersView();
        m_Shell->RemoveAllFromSelection();
    }
}

TEST_P(NavalOrdersViewTest, HoveringAnOrderOutOfRangeTellsBothRanges)
{
    CUnit& fleet = MakeFleet(*m_Port);
    const std::int32_t range = fleet.GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
    CProvince* far = nullptr;
    // Range and distance are compared as raw values of the same scale. The loop does not stop at a
    // match, so the last sea out of range is used.
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
            province->GetNavalDistance(m_Port->GetProvinceID()).GetRaw() > range)
            far = province;
    if (far == nullptr)
        GTEST_SKIP() << "every sea of the tiny world lies within the fleet's range";
    Select({&fleet});
    CNavalOrdersView& view = Open(fleet, *far);
    view.Update();
    const STooltip accept = view.GetTooltip(view.GetWindow()->FindButton("accept"));
    if (!IsEnabled(view, "accept"))
        EXPECT_EQ(accept.m_Texts[0], Rendered("OV_NO_VALID_ORDER"));
    const CCheckBox* patrol = view.FindRowBox("patrol");
    ASSERT_NE(patrol, nullptr);
    EXPECT_FALSE(patrol->IsActive());
    const STooltip tooltip = view.GetTooltip(patrol);
    EXPECT_EQ(tooltip.m_Texts[0], COrder::GetOrderDescription(COrder::GetOrderIndex(TOKEN_patrol)));
    // The range is shown with one decimal, so a raw 62500 would appear as "62.5".
    EXPECT_NE(tooltip.m_Texts[1].find(ThousandthsToString(range, 1)), std::string::npos) << tooltip.m_Texts[1];
    const std::string distance = far->GetNavalDistance(m_Port->GetProvinceID()).ToString();
    // Only the part of the distance before the point is looked for, "123" of "123.456", so the
    // check does not depend on the decimals shown. Without a point the whole text is used.
    EXPECT_NE(tooltip.m_Texts[1].find(distance.substr(0, distance.find('.'))), std::string::npos) << tooltip.m_Texts[1];
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Worlds, NavalOrdersViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
