// Transport and invasion fleets on a small coast: the factory, the landing
// sea chosen, the landing spread over undefended coasts, the end of an
// invasion, the transport's shuttle, and their blocks read back exactly.

#include "source/orders/transport_fixture.h"

#include "orders/naval_transport_orders.h"
#include "source/orders/order_streams.h"

#include <algorithm>

using namespace order_test;

namespace
{
// The first sea in play among the province's records.
int FirstSeaNeighbour(const CProvince& province)
{
    for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
    {
        const CProvince* other = CUnit::FindProvince(record.m_Neighbour);
        if (other != nullptr && other->GetTemplate()->IsSea())
            return record.m_Neighbour;
    }
    return 0;
}
} // namespace

TEST_F(TransportTest, TheFactoryMakesBothAndTheyCheckTheirTargets)
{
    CNavy& fleet = Transports(1, 1);
    for (const int token : {TOKEN_transport, TOKEN_invasion})
    {
        const std::unique_ptr<COrder> order = COrder::Create(token, &fleet, &Province(9));
        ASSERT_NE(order, nullptr) << token;
        EXPECT_EQ(order->GetType(), token);
        EXPECT_TRUE(order->IsNavalOrder());
        EXPECT_EQ(order->GetStatusText(), order->GetName() + " :" + Province(9).GetName());
    }
    // A transport needs a port its fleet may enter.
    EXPECT_TRUE(CNavalTransportOrder(&fleet, &Province(9)).IsValid());
    EXPECT_FALSE(CNavalTransportOrder(&fleet, &Province(10)).IsValid()) << "no naval base";
    EXPECT_FALSE(CNavalTransportOrder(&fleet, &Province(2)).IsValid()) << "an enemy's port";
    m_Battles.m_Fighting.insert(&fleet);
    EXPECT_FALSE(CNavalTransportOrder(&fleet, &Province(9)).IsValid()) << "in combat";
    m_Battles.m_Fighting.clear();

    // An invasion needs cargo that may go ashore in a land target.
    DeclareWar(Ger(), Eng());
    EXPECT_FALSE(CNavalInvasionOrder(&fleet, &Province(2)).IsValid()) << "nothing aboard";
    Board(fleet, {&Army(1, 1)});
    EXPECT_TRUE(CNavalInvasionOrder(&fleet, &Province(2)).IsValid());
    EXPECT_FALSE(CNavalInvasionOrder(&fleet, &Province(5)).IsValid()) << "the sea";
    EXPECT_FALSE(CNavalInvasionOrder(&Army(1, 1), &Province(2)).IsValid()) << "not a fleet";
}

// The sea beside the target nearest it by sea; the first record on ties;
// none when the fleet may enter no sea beside it.
TEST_F(TransportTest, TheLandingSeaIsTheNearestToTheTarget)
{
    CNavy& fleet = Transports(1, 1);
    DeclareWar(Ger(), Eng());
    const struct
    {
        int target;
        int landing;
    } cases[] = {
        {2, 7},                               // its only sea
        {1, 4},                               // its port lies on 4, though 7 comes first
        {3, FirstSeaNeighbour(Province(3))},  // no port: every sea is as near
        {10, 0},                              // inland
    };
    ASSERT_EQ(FirstSeaNeighbour(Province(1)), 7);
    for (const auto& c : cases)
    {
        CNavalInvasionOrder order(&fleet, &Province(c.target));
        order.Start();
        const CProvince* landing = order.GetLandingProvince();
        EXPECT_EQ(landing != nullptr ? landing->GetProvinceID() : 0, c.landing) << c.target;
    }

    // Without a landing sea the loaded fleet waits where it is.
    Board(fleet, {&Army(1, 1)});
    auto& waiting = Order<CNavalInvasionOrder>(fleet, TOKEN_invasion, 10);
    EXPECT_TRUE(waiting.Execute());
    EXPECT_FALSE(fleet.HasPath());
    EXPECT_FALSE(waiting.IsReturningToBase());

    // With one it sails there, and lands only once there.
    auto& invasion = Order<CNavalInvasionOrder>(fleet, TOKEN_invasion, 2);
    EXPECT_TRUE(invasion.Execute());
    EXPECT_EQ(Destination(fleet), 7);
    EXPECT_FALSE(fleet.GetCarriedUnits().front()->HasPath());
}

// Ten defenders in the target and three undefended coasts beside the
// landing sea: the first ready armies go round the coasts until 16
// regiments are on their way, the rest to the target. An undefended target
// gets every army.
TEST_F(TransportTest, TheLandingSpreadsOverUndefendedCoasts)
{
    DeclareWar(Ger(), Eng());
    for (const int defenders : {10, 0})
    {
        CNavy& fleet = Transports(7, 3);
        std::vector<CArmy*> armies;
        for (int i = 0; i < 10; ++i)
            armies.push_back(&Army(7, 2));
        for (CArmy* army : armies)
            fleet.LoadArmy(*army);
        CArmy* defence = defenders > 0 ? &Army(2, defenders, Eng()) : nullptr;
        auto& invasion = Order<CNavalInvasionOrder>(fleet, TOKEN_invasion, 2);
        ASSERT_EQ(invasion.GetLandingProvince(), &Province(7));
        const std::vector<CProvince*> coasts = invasion.FindSecondaryLandings();
        ASSERT_EQ(coasts.size(), 3U);
        EXPECT_TRUE(invasion.Execute());

        std::vector<int> expected;
        for (std::size_t i = 0; i < armies.size(); ++i)
            expected.push_back(defenders > 0 && i < 8 ? coasts[i % 3]->GetProvinceID() : 2);
        std::vector<int> bound;
        for (const CArmy* army : armies)
            bound.push_back(Destination(*army));
        EXPECT_EQ(bound, expected) << defenders;
        EXPECT_FALSE(invasion.IsReturningToBase());
        // Armies under way are left alone the next hour.
        EXPECT_TRUE(invasion.Execute());
        for (std::size_t i = 0; i < armies.size(); ++i)
            EXPECT_EQ(Destination(*armies[i]), expected[i]);
        fleet.SetOrder(nullptr);
        if (defence != nullptr)
            defence->SetLocation(nullptr);
    }

    // A coast held by a hostile regiment is no secondary landing.
    CNavy& fleet = Transports(7, 1);
    Board(fleet, {&Army(7, 1)});
    Army(8, 1, Eng());
    auto& invasion = Order<CNavalInvasionOrder>(fleet, TOKEN_invasion, 2);
    std::vector<int> ids;
    for (const CProvince* coast : invasion.FindSecondaryLandings())
        ids.push_back(coast->GetProvinceID());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{3, 6}));
}

// Armies not ready follow a landing under way: into the target when a
// ready army of the owner is bound there, else into the first coast one is
// bound for; one that finds none leaves the fleet waiting. A ready army that
// may not go ashore sends the fleet home.
TEST_F(TransportTest, ArmiesNotReadyFollowALandingUnderWay)
{
    DeclareWar(Ger(), Eng());
    // Landings under way are looked for among the country's units.
    COwnedUnits& german = Ger().GetCountry()->GetUnits();
    CNavy& fleet = Transports(7, 3);
    CArmy& tired = Army(7, 1, Ger(), 0);
    CArmy& ready = Army(7, 2, Ger(), 30, "infantry", &german);
    CArmy& later = Army(7, 1, Ger(), 0);
    for (CArmy* army : {&tired, &ready, &later})
        fleet.LoadArmy(*army);
    auto& invasion = Order<CNavalInvasionOrder>(fleet, TOKEN_invasion, 2);
    EXPECT_TRUE(invasion.Execute());
    EXPECT_EQ(Destination(ready), 2);
    EXPECT_EQ(Destination(tired), 2);
    EXPECT_EQ(Destination(later), 2);

    // With the ready army bound for a coast, the others follow it there.
    for (CArmy* army : {&tired, &ready, &later})
        army->CancelMovement(false);
    ready.SetPath({6}, true);
    Army(2, 1, Eng());
    EXPECT_TRUE(invasion.Execute());
    EXPECT_EQ(Destination(tired), 6);
    EXPECT_EQ(Destination(later), 6);

    // Nothing under way: they stay aboard and the fleet waits for the battle.
    for (CArmy* army : {&tired, &ready, &later})
        army->CancelMovement(false);
    ready.GetSubUnits().front()->SetOrganisation(CFixedPoint());
    ready.GetSubUnits().back()->SetOrganisation(CFixedPoint());
    StartBattle(2);
    EXPECT_TRUE(invasion.Execute());
    EXPECT_FALSE(tired.HasPath());
    EXPECT_FALSE(invasion.IsReturningToBase());

    // A ready army that may not land ends the invasion.
    ready.GetSubUnits().front()->SetOrganisation(CFixedPoint(30));
    ready.GetSubUnits().back()->SetOrganisation(CFixedPoint(30));
    Province(2).SetOwnerArea(GetNullOwnerArea());
    EXPECT_FALSE(invasion.Execute());
    EXPECT_TRUE(invasion.IsReturningToBase());
    Province(2).SetOwnerArea(m_EnemyArea);
    german.Clear();
}

// With an army not ready left aboard, the fleet waits out the battle in the
// target and then goes home; without a war it ends at once.
TEST_F(TransportTest, TheInvasionEndsAfterTheBattleOrAtOnceWithoutWar)
{
    DeclareWar(Ger(), Eng());
    CNavy& fleet = Transports(7, 1);
    CArmy& tired = Army(7, 2, Ger(), 0);
    fleet.LoadArmy(tired);
    auto& invasion = Order<CNavalInvasionOrder>(fleet, TOKEN_invasion, 2);
    StartBattle(2);
    EXPECT_TRUE(invasion.Execute());
    EXPECT_FALSE(invasion.IsReturningToBase()) << "the battle goes on";
    EXPECT_FALSE(tired.HasPath());
    Province(2).GetBattles().Clear();
    EXPECT_TRUE(invasion.Execute());
    EXPECT_TRUE(invasion.IsReturningToBase()) << "the battle is over";
    EXPECT_EQ(Destination(fleet), 1);

    CNavy& other = Transports(7, 1);
    other.LoadArmy(Army(7, 2, Ger(), 0));
    auto& peaceful = Order<CNavalInvasionOrder>(other, TOKEN_invasion, 2);
    Ger().GetCountry()->GetRelation(Eng().GetIndex())->SetWar(nullptr);
    Eng().GetCountry()->GetRelation(Ger().GetIndex())->SetWar(nullptr);
    EXPECT_FALSE(peaceful.Execute());
    EXPECT_TRUE(peaceful.IsReturningToBase());

    // A fleet at the landing sea with nothing aboard goes home and ends.
    CNavy& empty = Transports(7, 1);
    DeclareWar(Ger(), Eng());
    empty.LoadArmy(Army(7, 1));
    auto& landed = Order<CNavalInvasionOrder>(empty, TOKEN_invasion, 2);
    empty.UnloadAll();
    EXPECT_FALSE(landed.Execute());
}

// Home with cargo it sails for the target; there it unloads, and goes home
// the hour after; home again it stays, loaded or not, until a new order.
TEST_F(TransportTest, TheTransportShuttlesOnceAndStaysHome)
{
    CNavy& fleet = Transports(1, 1);
    auto& transport = Order<CNavalTransportOrder>(fleet, TOKEN_transport, 9);
    EXPECT_TRUE(transport.Execute());
    EXPECT_FALSE(fleet.HasPath()) << "nothing aboard";
    Board(fleet, {&Army(1, 1)});
    EXPECT_TRUE(transport.Execute());
    EXPECT_EQ(Destination(fleet), 9);

    // Arriving without cargo it turns home at once.
    CNavy& empty = Transports(9, 1);
    auto& emptyRun = Order<CNavalTransportOrder>(empty, TOKEN_transport, 9);
    EXPECT_TRUE(emptyRun.Execute());
    EXPECT_TRUE(emptyRun.IsReturningToBase());
    EXPECT_EQ(Destination(empty), 1);

    // With cargo it unloads, then turns home.
    CNavy& loaded = Transports(9, 1);
    CArmy& army = Army(9, 1);
    auto& loadedRun = Order<CNavalTransportOrder>(loaded, TOKEN_transport, 9);
    loaded.LoadArmy(army);
    EXPECT_TRUE(loadedRun.Execute());
    EXPECT_TRUE(loaded.GetCarriedUnits().empty());
    EXPECT_EQ(army.GetCarryingNavy(), nullptr);
    EXPECT_EQ(army.GetLocation(), &Province(9));
    EXPECT_FALSE(loadedRun.IsReturningToBase());
    EXPECT_TRUE(loadedRun.Execute());
    EXPECT_TRUE(loadedRun.IsReturningToBase());
    EXPECT_EQ(Destination(loaded), 1);

    // Home again and loaded, it keeps its return flag and stays.
    loaded.CancelMovement(false);
    loaded.SetLocation(&Province(1));
    loaded.LoadArmy(Army(1, 1));
    for (int hour = 0; hour < 3; ++hour)
        EXPECT_TRUE(loadedRun.Execute());
    EXPECT_FALSE(loaded.HasPath());
    EXPECT_EQ(loaded.GetCarriedUnits().size(), 1U);
}

// Both blocks, text and binary, read back write the same bytes; the
// landing sea must be a sea province of the map.
TEST_F(TransportTest, BlocksRoundTripAndTheLandingIsChecked)
{
    DeclareWar(Ger(), Eng());
    CNavy& fleet = Transports(1, 1);
    Board(fleet, {&Army(1, 1)});
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        for (const int type : {TOKEN_transport, TOKEN_invasion})
        {
            auto& order = Order<CNavalOrder>(fleet, type, type == TOKEN_invasion ? 2 : 9);
            order.SetReturnToBase(true);
            order.SetNavalPriority(1);
            const std::string written = WriteOrder(order, mode);
            const std::unique_ptr<COrder> read = ReadOrder(type, fleet, written, mode);
            EXPECT_FALSE(read->WasRefused()) << type;
            EXPECT_EQ(WriteOrder(*read, mode), written) << type << " " << mode;
            EXPECT_TRUE(read->IsReturningToBase());
            if (type == TOKEN_invasion)
            {
                if (mode == CStream::TYPE_TEXT)
                    EXPECT_NE(written.find("transport=7"), std::string::npos) << written;
                EXPECT_EQ(dynamic_cast<const CNavalInvasionOrder&>(*read).GetLandingProvince(), &Province(7));
            }
        }

    const struct
    {
        const char* text;
        bool refused;
        int landing;
    } cases[] = {
        {"province = 2 transport = 5 message = yes", false, 5},
        {"province = 2 transport = 3", true, 0},
        {"province = 2 transport = 999", true, 0},
        {"province = 2 transport = -1", true, 0},
        {"province = 2", false, 0},
    };
    for (const auto& c : cases)
    {
        const std::unique_ptr<COrder> read = ReadOrder(TOKEN_invasion, fleet, c.text, CStream::TYPE_TEXT);
        EXPECT_EQ(read->WasRefused(), c.refused) << c.text;
        const CProvince* landing = dynamic_cast<const CNavalInvasionOrder&>(*read).GetLandingProvince();
        EXPECT_EQ(landing != nullptr ? landing->GetProvinceID() : 0, c.landing) << c.text;
    }
    const std::string text = WriteOrder(*ReadOrder(TOKEN_invasion, fleet, "province = 2 message = yes",
                                                   CStream::TYPE_TEXT), CStream::TYPE_TEXT);
    EXPECT_EQ(text.find("transport"), std::string::npos) << "written only when chosen";
    EXPECT_EQ(text.find("message"), std::string::npos) << "read and ignored";
}
