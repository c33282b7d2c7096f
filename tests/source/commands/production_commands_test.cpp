// The production, convoy and slider commands as peers send them: a sender
// who does not act for the country, or a bad index, amount or identity,
// changes nothing; the sound ones change the queue, the routes and the
// sliders alike on every machine.

#include "commands/command_registry.h"
#include "commands/construction_commands.h"
#include "commands/convoy_commands.h"
#include "commands/create_unit_command.h"
#include "commands/distribution_commands.h"
#include "commands/queue_commands.h"
#include "commands/theatre_commands.h"
#include "ai/ai_strategy.h"
#include "country/convoy.h"
#include "country/distribution_setting.h"
#include "gamestate/human_player.h"
#include "map/building.h"
#include "net/command.h"
#include "persistence/id_registry.h"
#include "source/script/province_effect_fixture.h"
#include "support/command_round_trip.h"
#include "support/command_streams.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using province_effect_test::ProvinceEffectTest;

constexpr int PRODUCTION_HOST = CCommand::HOST_MACHINE_ID;
// Repeats orders that are sound from the host, to show that the sender alone can cause a refusal.
constexpr int PRODUCTION_PEER = 2;

// Sets up Germany on provinces 1, 3 and 4 and England on province 2, with the host giving the
// orders. Commands are either built directly or decoded from text, then go through Run; refusals
// are checked against the state hash. The registry and the building database are process-wide, so
// whatever a test leaves in them has to be cleared in TearDown.
class ProductionCommandTest : public ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        RegisterCommandPrototypes();
        // Identities this machine reserves carry the host's run-time type.
        CIdRegistry::GetInstance().SetMachineId(100, PRODUCTION_HOST);
        // The decoded orders further down write building=1, which is accepted; 0, -1 and 77 name
        // no building. The highest level of 10 is the cap the merging test works against.
        CBuildingDataBase::GetInstance().Load(
            script_test::MakeTextReader("industry = { max_level = 10 }\nfort = { max_level = 10 }\n"));
        // The tables rely on this split: province 2 is the foreign one for any German order.
        Hold(1, "GER");
        Hold(2, "ENG");
        Hold(3, "GER");
        Hold(4, "GER");
    }
    void TearDown() override
    {
        for (const char* letters : {"GER", "ENG", "SOV"})
        {
            CCountry& country = Country(letters);
            // Takes the last route each time until none is left. The reference points into the
            // list being shortened, so it must not be used after the call.
            while (!country.GetConvoys().empty())
                country.RemoveConvoy(*country.GetConvoys().back());
            while (!country.GetConstructions().empty())
                country.RemoveConstruction(*country.GetConstructions().back());
        }
        // The constructions were ordered with pointers to these buildings, so they are removed
        // before the database is dropped.
        CBuildingDataBase::SetInstance(nullptr);
        ProvinceEffectTest::TearDown();
    }

    // Stamps, checks, then executes. The stamp comes first because IsValid judges the sender, and
    // a refused command never reaches Execute. A later call stamps the same command anew, so one
    // object can be tried as a peer and then as the host.
    static bool Run(CCommand& command, int sender = PRODUCTION_HOST)
    {
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
    // Refused, and the state hash as it was.
    static void ExpectRefused(CCommand& command, int sender, const std::string& what)
    {
        // Taken before the attempt, so that a command which returns false but has already altered
        // something hashed is caught as well.
        const std::uint64_t before = State().GetStateHash();
        EXPECT_FALSE(Run(command, sender)) << what;
        EXPECT_EQ(State().GetStateHash(), before) << what;
    }
    // The text says nothing about who sent it that Run would trust: the sender is stamped there,
    // after decoding.
    static std::unique_ptr<CCommand> Decode(const std::string& text)
    {
        return ReadCommandBytes(text, CStream::TYPE_TEXT, "peer");
    }

    // Places ships on the route directly, without drawing them from the country's pool, so a test
    // sets the pool separately.
    CConvoy& AddRoute(const char* owner, int id, int escorts, int transports)
    {
        auto convoy = std::make_unique<CConvoy>(Tag(owner));
        convoy->RegisterId(CID(42, static_cast<std::uint32_t>(id)));
        convoy->SetEscorts(escorts);
        convoy->SetTransports(transports);
        // The country owns the route from here on; the returned reference lasts until the route is
        // removed.
        return Country(owner).AddConvoy(std::move(convoy));
    }
    static const CBuilding* Industry() { return CBuildingDataBase::GetInstance().FindByName("industry"); }
    // A building order of GER executed (no technology unlocks buildings
    // here, so the check is the hostile table's); the construction it made
    // or joined.
    CConstruction& QueueBuilding(int province, int amount)
    {
        // Execute is called without IsValid, so limits that hold here are kept by the execution
        // itself.
        CConstructBuildingCommand command(Tag("GER"), Industry(), province, amount);
        command.SetSender(PRODUCTION_HOST);
        command.Execute();
        // This is the end of the queue, so a caller that keeps the reference must order for a new
        // place or for the one queued last.
        return *Country("GER").GetConstructions().back();
    }
};
} // namespace

TEST_F(ProductionCommandTest, EveryClassReadsBackWhatItWrote)
{
    // The convoy commands below are built from a route, so a registered one must exist before them
    // and still be there when their text is read back.
    CConvoy& route = AddRoute("GER", 7, 1, 1);
    std::vector<std::unique_ptr<CCommand>> commands;
    commands.push_back(std::make_unique<CConstructBuildingCommand>(Tag("GER"), Industry(), 1, 4));
    commands.push_back(std::make_unique<CCancelUnitConstructionCommand>(Tag("GER"), CID(4713, 9)));
    commands.push_back(std::make_unique<CChangePriorityCommand>(Tag("GER"), CID(4713, 9), -5));
    commands.push_back(std::make_unique<CDeployUnitCommand>(3, Tag("GER"), CID(4713, 9), CID(4713, 12)));
    commands.push_back(std::make_unique<CConstructConvoyCommand>(5, true, Tag("GER")));
    commands.push_back(std::make_unique<CCreateConvoyCommand>(1, 2, true));
    commands.push_back(std::make_unique<CCancelConvoyCommand>(&route));
    commands.push_back(std::make_unique<CChangeEscortsInConvoyCommand>(&route, -2));
    commands.push_back(std::make_unique<CChangeTransportsInConvoyCommand>(&route, 5));
    // One byte for each kind of goods. The final 2 makes sure a value other than 0 and 1 also
    // survives the trip.
    commands.push_back(std::make_unique<CChangeResourcesInConvoyCommand>(
        &route, std::array<std::uint8_t, 7>{1, 0, 0, 1, 1, 0, 2}));
    commands.push_back(std::make_unique<CToggleAutoSupplyConvoysCommand>(Tag("GER")));
    commands.push_back(std::make_unique<CToggleAutoResourceConvoysCommand>(Tag("GER")));
    commands.push_back(std::make_unique<CToggleAutoMaintainConvoysCommand>(Tag("GER")));
    auto lendLease = std::make_unique<CChangeLendLeaseDistributionCommand>("GER", Tag("GER").GetIndex());
    // Raw values count thousandths, so these are 1.5 and 0.25. The two lists are matched by
    // position: ENG gets the first weight, SOV the second.
    lendLease->SetData({Tag("ENG"), Tag("SOV")}, {CFixedPoint::FromRaw(1500), CFixedPoint::FromRaw(250)});
    commands.push_back(std::move(lendLease));
    commands.push_back(
        std::make_unique<CRemoveLendLeaseCommand>("GER", Tag("GER").GetIndex(), "ENG", Tag("ENG").GetIndex()));
    commands.push_back(std::make_unique<CChangeInvestmentCommand>(std::vector<std::int64_t>{1, 1, 2, 0, 0, 0}, Tag("GER")));
    commands.push_back(std::make_unique<CChangeLeadershipCommand>(1.0f, 1.0f, 1.0f, 0.0f, Tag("GER")));
    for (const auto& command : commands)
    {
        SCOPED_TRACE(WriteCommandText(*command));
        ExpectCommandRoundTrip(*command);
    }
}

TEST_F(ProductionCommandTest, ABuildingOrderJoinsTheQueuedOneUpToTheHighestLevel)
{
    // 8 queued of at most 10: 4 more add 2; a queue already above the
    // highest level takes nothing, never less.
    CConstruction& queued = QueueBuilding(1, 8);
    QueueBuilding(1, 4);
    // The second order joined the first instead of adding an entry, which is also why the
    // reference to the first can be read afterwards.
    ASSERT_EQ(Country("GER").GetConstructions().size(), 1u);
    EXPECT_EQ(queued.GetSize(), 10);
    // A full queue takes nothing more, and one above the highest level (an
    // old save's) is never cut back.
    CConstructBuildingCommand more(Tag("GER"), Industry(), 1, 3);
    more.Execute();
    EXPECT_EQ(queued.GetSize(), 10);
    queued.SetSize(12);
    // The room left is 10 - 12 = -2. Adding that would shrink the order to 10, so a negative room
    // has to count as none.
    CConstructBuildingCommand late(Tag("GER"), Industry(), 1, 1);
    late.Execute();
    EXPECT_EQ(queued.GetSize(), 12);
    // 3 queued elsewhere take all of another 4; province 0 never merges.
    CConstruction& other = QueueBuilding(3, 3);
    QueueBuilding(3, 4);
    // 3 + 4 = 7 stays below 10, so nothing is cut off.
    EXPECT_EQ(other.GetSize(), 7);
    QueueBuilding(0, 2);
    QueueBuilding(0, 2);
    // One entry for province 1, one for province 3 and two separate ones for province 0, which has
    // no location to match on.
    EXPECT_EQ(Country("GER").GetConstructions().size(), 4u);
    EXPECT_EQ(Country("GER").GetConstructions().back()->GetLocation(), nullptr);
}

TEST_F(ProductionCommandTest, ABuildingOrderReservesThreeIdentitiesPerLevelAndOne)
{
    // The block is reserved by the constructor; the command is neither checked nor executed.
    const CID first = CConstructBuildingCommand(Tag("GER"), Industry(), 1, 3).GetFirstId();
    const CID second = CConstructBuildingCommand(Tag("GER"), Industry(), 1, 1).GetFirstId();
    EXPECT_EQ(first.GetType(), CID::RUN_TIME_TYPE_BASE + PRODUCTION_HOST);
    // Three levels take 3 * 3 + 1 = 10 identities, so the next block starts 10 further on.
    EXPECT_EQ(second.GetId(), first.GetId() + 10);
    // Outside the bound nothing is reserved.
    const CID none = CConstructBuildingCommand(Tag("GER"), Industry(), 1, INT_MAX).GetFirstId();
    EXPECT_TRUE(none.IsNull());
    // The second order took 3 * 1 + 1 = 4. Exactly 4 further on means the null block between them
    // did not move the counter.
    EXPECT_EQ(CConstructBuildingCommand(Tag("GER"), Industry(), 1, 1).GetFirstId().GetId(), second.GetId() + 4);
}

TEST_F(ProductionCommandTest, HostileBuildingOrdersAreRefused)
{
    // Leaves one registered construction behind, whose identity the table then offers as a block
    // that is already taken.
    QueueBuilding(1, 1);
    const CID taken = Country("GER").GetConstructions().back()->GetId();
    // Uses province 0, since an order for the held province 1 also needs the technology that is
    // missing here.
    const std::string good = "country=\"GER\" building=1 amount=2 province=0";
    const std::string ownBlock = "id={ id=900 type=4713 }";
    // Each row departs from the sound order in one respect: sender, province, country, building,
    // amount or identity block. The block rows carry another machine's type, an identity in use,
    // or no block at all. The amounts include both ends of the 32-bit range and 1001, just above
    // the bound.
    const struct
    {
        std::string text;
        int sender;
    } cases[] = {
        {good + " " + ownBlock, PRODUCTION_PEER},
        {"country=\"GER\" building=1 amount=2 province=2 " + ownBlock, PRODUCTION_HOST},
        // Not unlocked by any technology.
        {"country=\"GER\" building=1 amount=2 province=1 " + ownBlock, PRODUCTION_HOST},
        {"country=\"---\" building=1 amount=2 province=0 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=0 amount=2 province=0 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=77 amount=2 province=0 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=-1 amount=2 province=0 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=1 amount=0 province=0 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=1 amount=-2147483648 province=0 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=1 amount=2147483647 province=0 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=1 amount=1001 province=0 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=1 amount=2 province=-1 " + ownBlock, PRODUCTION_HOST},
        {"country=\"GER\" building=1 amount=2 province=99999 " + ownBlock, PRODUCTION_HOST},
        {good + " id={ id=900 type=4714 }", PRODUCTION_HOST},
        {good + " id={ id=" + std::to_string(taken.GetId()) + " type=4713 }", PRODUCTION_HOST},
        {good, PRODUCTION_HOST},
    };
    for (const auto& c : cases)
    {
        const auto command = Decode("constructbuilding={ " + c.text + " }");
        // All rows decode, so the refusal comes from IsValid and not from the reader.
        ASSERT_NE(command, nullptr);
        ExpectRefused(*command, c.sender, c.text);
    }
    // The control: the same base text passes from the host. Block 900 also has to be still free,
    // which shows that no refused row claimed it.
    const auto sound = Decode("constructbuilding={ " + good + " " + ownBlock + " }");
    EXPECT_TRUE(Run(*sound, PRODUCTION_HOST));
}

TEST_F(ProductionCommandTest, PriorityMovesTheConstructionWithinItsCountrysQueue)
{
    std::vector<CConstruction*> queue;
    // Three different provinces, because orders for the same one would merge into a single entry.
    for (int province : {1, 3, 4})
        queue.push_back(&QueueBuilding(province, 1));
    // Compares addresses. They stay the same through every move because the queue holds pointers
    // and reorders those, not the constructions.
    const auto order = [] {
        std::vector<const CConstruction*> now;
        for (const auto& construction : Country("GER").GetConstructions())
            now.push_back(construction.get());
        return now;
    };
    // The rows build on each other: each starts from the order the previous one left. From 0 1 2,
    // moving 2 by -5 stops at the front and gives 2 0 1; moving 1 by -2 then gives 1 2 0. A move
    // past either end stops there, and 0 leaves the order alone.
    const struct
    {
        int index;
        int direction;
        std::vector<int> expected;
    } cases[] = {
        {0, -1, {0, 1, 2}}, {2, 1, {0, 1, 2}}, {2, -5, {2, 0, 1}}, {1, -2, {1, 2, 0}},
        {1, 2, {2, 0, 1}},  {2, 7, {0, 1, 2}}, {1, 1, {0, 2, 1}},  {2, -1, {2, 0, 1}}, {0, 0, {2, 0, 1}},
    };
    for (const auto& c : cases)
    {
        // The index refers to the order of creation kept in the vector, not to the present place
        // in the queue.
        CChangePriorityCommand command(Tag("GER"), queue[static_cast<std::size_t>(c.index)]->GetId(), c.direction);
        EXPECT_TRUE(Run(command));
        std::vector<const CConstruction*> expected;
        for (const int index : c.expected)
            expected.push_back(queue[static_cast<std::size_t>(index)]);
        EXPECT_EQ(order(), expected) << c.index << " by " << c.direction;
    }
    // Another country's queue, a peer, or an unknown identity: refused.
    CChangePriorityCommand foreign(Tag("ENG"), queue[0]->GetId(), -5);
    // The host may act for ENG's orders in general, but the construction is looked for in the
    // queue of the country named, and ENG does not have it.
    ExpectRefused(foreign, PRODUCTION_HOST, "another country's construction");
    CChangePriorityCommand peer(Tag("GER"), queue[0]->GetId(), -5);
    ExpectRefused(peer, PRODUCTION_PEER, "a peer");
    CChangePriorityCommand unknown(Tag("GER"), CID(4713, 99999), -5);
    ExpectRefused(unknown, PRODUCTION_HOST, "an unknown construction");
}

TEST_F(ProductionCommandTest, CancellingGivesBackTheManpowerOfTheUnitsStillToCome)
{
    // 3 of 5 units left at 1.5 manpower each; a building gives back nothing.
    auto military = std::make_unique<CMilitaryConstruction>();
    // Registered by hand since no command made it; the cancel command carries just the identity
    // and has to find the construction through it.
    military->RegisterId(CID(4713, 5000));
    military->SetSize(3);
    military->SetManpower(CFixedPoint::FromRaw(1500));
    CConstruction& unit = Country("GER").AddConstruction(std::move(military));
    CConstruction& building = QueueBuilding(1, 2);
    // Set after both orders are queued, so the sums below start from a known 1000.
    Country("GER").SetManpower(CFixedPoint::FromRaw(1000));

    CCancelUnitConstructionCommand foreign(Tag("ENG"), unit.GetId());
    ExpectRefused(foreign, PRODUCTION_HOST, "another country's construction");
    CCancelUnitConstructionCommand cancelUnit(Tag("GER"), unit.GetId());
    ExpectRefused(cancelUnit, PRODUCTION_PEER, "a peer");
    EXPECT_TRUE(Run(cancelUnit));
    // 1000 + 3 * 1500 = 5500 raw, that is 5.5 manpower. The units counted are those left, not
    // those first ordered.
    EXPECT_EQ(Country("GER").GetManpower().GetRaw(), 1000 + 3 * 1500);
    // The construction is gone from the registry, so the reference to it must not be used from
    // here on.
    EXPECT_EQ(CRef<CConstruction>::Resolve(CID(4713, 5000)), nullptr);
    CCancelUnitConstructionCommand cancelBuilding(Tag("GER"), building.GetId());
    EXPECT_TRUE(Run(cancelBuilding));
    // Unchanged from the previous sum, which is how a building's missing refund shows.
    EXPECT_EQ(Country("GER").GetManpower().GetRaw(), 1000 + 3 * 1500);
    EXPECT_TRUE(Country("GER").GetConstructions().empty());
    // Once gone, a second cancel finds nothing.
    ExpectRefused(cancelBuilding, PRODUCTION_HOST, "cancelled twice");
}

TEST_F(ProductionCommandTest, ShipsMoveBetweenTheRouteAndThePoolOnlyAsFarAsTheyGo)
{
    CConvoy& route = AddRoute("GER", 7, 2, 0);
    Country("GER").SetEscorts(4);
    Country("GER").SetTransports(5);
    // The rows build on each other. The route starts with 2 escorts and no transports, the pool
    // with 4 and 5. Taking 3 off the route or adding 5 from the pool is too much; -2 gives 0 and
    // 6, then +6 gives 6 and 0. Route and pool together stay at 6 escorts and 5 transports
    // throughout. INT_MIN has no positive counterpart in an int, which makes it the edge case for
    // a check that negates the amount.
    const struct
    {
        bool escorts;
        int amount;
        bool valid;
        int onRoute;
        int pool;
    } cases[] = {
        {true, -3, false, 2, 4}, {true, INT_MIN, false, 2, 4}, {true, 5, false, 2, 4},  {true, -2, true, 0, 6},
        {true, 6, true, 6, 0},   {false, 6, false, 0, 5},      {false, 5, true, 5, 0},  {false, INT_MAX, false, 5, 0},
        {false, -5, true, 0, 5},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CCommand> command;
        if (c.escorts)
            command = std::make_unique<CChangeEscortsInConvoyCommand>(&route, c.amount);
        else
            command = std::make_unique<CChangeTransportsInConvoyCommand>(&route, c.amount);
        // Refused rows go through the same two checks below, so they also prove that neither side
        // moved.
        EXPECT_EQ(Run(*command), c.valid) << c.amount;
        EXPECT_EQ(c.escorts ? route.GetEscorts() : route.GetTransports(), c.onRoute) << c.amount;
        EXPECT_EQ(c.escorts ? Country("GER").GetEscorts() : Country("GER").GetTransports(), c.pool) << c.amount;
    }
    CChangeTransportsInConvoyCommand peer(&route, -1);
    ExpectRefused(peer, PRODUCTION_PEER, "a peer");
    // A command can be built without a route; it is turned down when checked instead of failing in
    // the constructor.
    CChangeTransportsInConvoyCommand unknown(nullptr, 1);
    ExpectRefused(unknown, PRODUCTION_HOST, "no route");
}

TEST_F(ProductionCommandTest, ARouteCarriesTheChosenGoodsAndClosingItReturnsItsShips)
{
    CConvoy& route = AddRoute("GER", 7, 2, 3);
    // Any value other than 0 switches the goods on, so the final 2 reads back as carried.
    CChangeResourcesInConvoyCommand goods(&route, {1, 0, 0, 1, 1, 0, 2});
    ASSERT_TRUE(Run(goods));
    std::vector<int> carried;
    for (int i = 0; i < CConvoy::SHIP_COUNT; ++i)
        carried.push_back(route.Ships(i) ? 1 : 0);
    EXPECT_EQ(carried, (std::vector<int>{1, 0, 0, 1, 1, 0, 1}));

    CCancelConvoyCommand peer(&route);
    ExpectRefused(peer, PRODUCTION_PEER, "a peer");
    CCancelConvoyCommand cancel(&route);
    ASSERT_TRUE(Run(cancel));
    EXPECT_TRUE(Country("GER").GetConvoys().empty());
    // The pool ends up with exactly what the route had, 2 escorts and 3 transports.
    EXPECT_EQ(Country("GER").GetEscorts(), 2);
    EXPECT_EQ(Country("GER").GetTransports(), 3);
    // The identity is released together with the route. The next call runs the same command again
    // and must find nothing, so it cannot lean on the route it was built from.
    EXPECT_EQ(CRef<CConvoy>::Resolve(CID(42, 7)), nullptr);
    ExpectRefused(cancel, PRODUCTION_HOST, "closed twice");
}

TEST_F(ProductionCommandTest, TheTogglesFlipTheirOwnPolicy)
{
    // Returns all four policies, so a toggle that also touched a neighbour would show up in the
    // comparison.
    const auto policies = [] {
        return std::vector<bool>{Country("GER").GetAutomation(0), Country("GER").GetAutomation(1),
                                 Country("GER").GetAutomation(2), Country("GER").GetAutomation(3)};
    };
    const std::vector<bool> before = policies();
    CToggleAutoSupplyConvoysCommand supply(Tag("GER"));
    ASSERT_TRUE(Run(supply));
    std::vector<bool> flipped = before;
    // Supply sits in slot 1 and resources in slot 2; the expected vector is changed by hand to
    // match.
    flipped[1] = !flipped[1];
    EXPECT_EQ(policies(), flipped);
    CToggleAutoResourceConvoysCommand resource(Tag("GER"));
    ASSERT_TRUE(Run(resource));
    flipped[2] = !flipped[2];
    EXPECT_EQ(policies(), flipped);
    // The commands carry no target value. Running the same two again flips the policies back, so
    // each run counts and none may be repeated by mistake.
    ASSERT_TRUE(Run(supply));
    ASSERT_TRUE(Run(resource));
    EXPECT_EQ(policies(), before);
    CToggleAutoMaintainConvoysCommand peer(Tag("GER"));
    ExpectRefused(peer, PRODUCTION_PEER, "a peer");
    // The braces matter: with round brackets this would declare a function taking a function, not
    // an object.
    CToggleAutoResourceConvoysCommand nobody{CCountryTag()};
    ExpectRefused(nobody, PRODUCTION_HOST, "the null country");
}

TEST_F(ProductionCommandTest, ConvoyOrdersCheckTheirBlockAndTheirProvinces)
{
    CConstructConvoyCommand sound(3, false, Tag("GER"));
    // An order for 3 reserves 7 identities, against 10 for three levels of a building. The
    // temporary is built second, so its block starts right after.
    EXPECT_EQ(CConstructConvoyCommand(1, false, Tag("GER")).GetFirstId().GetId(), sound.GetFirstId().GetId() + 7);
    sound.SetSender(PRODUCTION_HOST);
    // Checked without being executed, so nothing is queued and the same command can be refused
    // from a peer below.
    EXPECT_TRUE(sound.IsValid());
    for (const std::int32_t amount : {0, -1, 1001, INT_MIN, INT_MAX})
    {
        CConstructConvoyCommand bad(amount, true, Tag("GER"));
        ExpectRefused(bad, PRODUCTION_HOST, std::to_string(amount));
    }
    ExpectRefused(sound, PRODUCTION_PEER, "a peer");
    // A route from a province its controller's sender holds, to another.
    CCreateConvoyCommand route(1, 2, false);
    route.SetSender(PRODUCTION_HOST);
    EXPECT_TRUE(route.IsValid());
    // In turn: start and end the same, the null province as start, an end that does not exist, and
    // a negative start.
    for (const auto& [from, to] : {std::pair{1, 1}, std::pair{0, 2}, std::pair{1, 99999}, std::pair{-1, 2}})
    {
        CCreateConvoyCommand bad(from, to, false);
        ExpectRefused(bad, PRODUCTION_HOST, std::to_string(from) + " to " + std::to_string(to));
    }
}

TEST_F(ProductionCommandTest, WeightsBecomeSharesThatAddUpToOne)
{
    using Shares = std::vector<std::int64_t>;
    const auto raw = [](const CChangeSlidersCommand& command) {
        Shares shares;
        for (const CFixedPoint64 share : command.GetShares())
            shares.push_back(share.GetRaw());
        return shares;
    };
    const CCountryTag ger = Tag("GER");
    // One whole is 32768 raw. The weights add up to 4, so 1 gives 32768 / 4 = 8192 and 2 gives
    // 16384.
    EXPECT_EQ(raw(CChangeInvestmentCommand(std::vector<std::int64_t>{1, 1, 2, 0, 0, 0}, ger)),
              (Shares{8192, 8192, 16384, 0, 0, 0}));
    EXPECT_EQ(raw(CChangeInvestmentCommand(1, 1, 2, 0, 0, 0, ger)), (Shares{8192, 8192, 16384, 0, 0, 0}));
    // 32768 / 3 = 10922.67. The list form cuts the fraction off, so the three shares sum to 32766.
    EXPECT_EQ(raw(CChangeInvestmentCommand(std::vector<std::int64_t>{1, 1, 1, 0, 0, 0}, ger)),
              (Shares{10922, 10922, 10922, 0, 0, 0}));
    // The form with separate weights rounds to nearest instead and sums to 32769. The two forms
    // therefore differ by one raw unit each, and a check of the sum has to allow for that.
    EXPECT_EQ(raw(CChangeInvestmentCommand(1, 1, 1, 0, 0, 0, ger)), (Shares{10923, 10923, 10923, 0, 0, 0}));
    // The negative weight is raised to 0 before the sum is taken: 5 of 5 is the whole. Summing
    // first would give 0 and no shares.
    EXPECT_EQ(raw(CChangeInvestmentCommand(std::vector<std::int64_t>{-5, 5, 0, 0, 0, 0}, ger)),
              (Shares{0, 32768, 0, 0, 0, 0}));
    // A negative leadership weight counts as 0 too; a sum of 0, or fewer
    // than four weights, gives no shares.
    EXPECT_EQ(raw(CChangeLeadershipCommand(std::vector<std::int64_t>{-5, 5, 0, 0}, ger)), (Shares{0, 32768, 0, 0}));
    EXPECT_TRUE(raw(CChangeLeadershipCommand(std::vector<std::int64_t>{0, 0, 0, 0}, ger)).empty());
    EXPECT_TRUE(raw(CChangeLeadershipCommand(std::vector<std::int64_t>{1, 1}, ger)).empty());
    EXPECT_TRUE(raw(CChangeLeadershipCommand(0.0f, 0.0f, 0.0f, 0.0f, ger)).empty());
    // The sum of these two weights does not fit in 64 signed bits. The check asks for six shares
    // and says nothing of their values.
    EXPECT_TRUE(raw(CChangeInvestmentCommand(std::vector<std::int64_t>{INT64_MAX, INT64_MAX, 0, 0, 0, 0}, ger)).size() == 6);

    CChangeInvestmentCommand investment(std::vector<std::int64_t>{1, 1, 1, 0, 0, 0}, ger);
    ASSERT_TRUE(Run(investment));
    // The executed slider holds the share the command computed, with the cut-off fraction and no
    // further rounding.
    EXPECT_EQ(Country("GER").GetProductionSlider(2).GetShare().GetRaw(), 10922);
    CChangeLeadershipCommand leadership(0.0f, 0.0f, 0.0f, 1.0f, ger);
    ASSERT_TRUE(Run(leadership));
    // The whole weight lies on the last of the four sliders, so it receives 32768.
    EXPECT_EQ(Country("GER").GetLeadershipSlider(3).GetShare().GetRaw(), 32768);
}

TEST_F(ProductionCommandTest, HostileSliderCommandsAreRefused)
{
    const std::string six = "data={ 0.25 0.25 0.5 0 0 0 }";
    // Three or nine values miss the six that investment takes, and six miss the four of
    // leadership. The pair 1.5 and -0.5 adds up to 1 but leaves the range, so the sum alone is not
    // enough; 0.5 three times and 0.1 four times miss the sum. The lend-lease rows include more
    // weights than targets, targets 0 and 9999, and a negative weight; cancelling towards oneself
    // or towards no country is refused as well.
    const struct
    {
        std::string text;
        int sender;
    } cases[] = {
        {"change_investment={ country=\"GER\" " + six + " }", PRODUCTION_PEER},
        {"change_investment={ country=\"---\" " + six + " }", PRODUCTION_HOST},
        {"change_investment={ country=\"GER\" data={ 0.25 0.25 0.5 } }", PRODUCTION_HOST},
        {"change_investment={ country=\"GER\" data={ 0.25 0.25 0.5 0 0 0 0 0 0 } }", PRODUCTION_HOST},
        {"change_investment={ country=\"GER\" data={ 1.5 -0.5 0 0 0 0 } }", PRODUCTION_HOST},
        {"change_investment={ country=\"GER\" data={ 0.5 0.5 0.5 0 0 0 } }", PRODUCTION_HOST},
        {"change_investment={ country=\"GER\" }", PRODUCTION_HOST},
        {"change_leadership={ country=\"GER\" " + six + " }", PRODUCTION_HOST},
        {"change_leadership={ country=\"GER\" data={ 0.1 0.1 0.1 0.1 } }", PRODUCTION_HOST},
        {"change_lendlease={ country=\"GER\" target={ 2 } distribution={ 1.000 2.000 } }", PRODUCTION_HOST},
        {"change_lendlease={ country=\"GER\" target={ 1 } distribution={ 1.000 } }", PRODUCTION_HOST},
        {"change_lendlease={ country=\"GER\" target={ 0 } distribution={ 1.000 } }", PRODUCTION_HOST},
        {"change_lendlease={ country=\"GER\" target={ 9999 } distribution={ 1.000 } }", PRODUCTION_HOST},
        {"change_lendlease={ country=\"GER\" target={ 2 } distribution={ -1.000 } }", PRODUCTION_HOST},
        {"change_lendlease={ country=\"GER\" target={ 2 } distribution={ 1.000 } }", PRODUCTION_PEER},
        {"lendlease_cancel={ country=\"GER\" target=\"GER\" }", PRODUCTION_HOST},
        {"lendlease_cancel={ country=\"GER\" target=\"---\" }", PRODUCTION_HOST},
        {"lendlease_cancel={ country=\"GER\" target=\"ENG\" }", PRODUCTION_PEER},
    };
    for (const auto& c : cases)
    {
        const auto command = Decode(c.text);
        ASSERT_NE(command, nullptr) << c.text;
        ExpectRefused(*command, c.sender, c.text);
    }
    // The control: the shared data passes for the country from the host, so the rows above fail
    // for their own reason. Slider 2 then holds 0.5 * 32768 = 16384.
    EXPECT_TRUE(Run(*Decode("change_investment={ country=\"GER\" " + six + " }")));
    EXPECT_EQ(Country("GER").GetProductionSlider(2).GetShare().GetRaw(), 16384);
}

TEST_F(ProductionCommandTest, LendLeaseWeightsChangeOnlyForNamedRecipients)
{
    // A reference to the country's own list, so the command's effect is visible through it without
    // fetching it again.
    auto& given = Country("GER").GetLendLeaseGiven();
    given.push_back({Tag("ENG"), CFixedPoint::FromRaw(1000)});
    CChangeLendLeaseDistributionCommand command("GER", Tag("GER").GetIndex());
    command.SetData({Tag("SOV"), Tag("ENG")}, {CFixedPoint::FromRaw(3000), CFixedPoint::FromRaw(2500)});
    // Vectors of different lengths change nothing.
    command.SetData({Tag("SOV")}, {});
    ASSERT_TRUE(Run(command));
    // SOV has no entry, so its weight of 3000 is dropped and no recipient is added; ENG goes from
    // 1000 to 2500. The first SetData is also what took effect, since the second had a target
    // without a weight.
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].m_Share.GetRaw(), 2500);
    // TearDown clears convoys and constructions but not this list, so the test empties it itself.
    given.clear();
}

TEST_F(ProductionCommandTest, ShipOrdersQueueAtTheCountrysPriceAndRoutesTakeConsecutiveIdentities)
{
    CConstructConvoyCommand order(3, true, Tag("GER"));
    ASSERT_TRUE(Run(order));
    ASSERT_EQ(Country("GER").GetConstructions().size(), 1u);
    const CConstruction& queued = *Country("GER").GetConstructions().back();
    EXPECT_TRUE(queued.IsConvoy());
    // The queued order takes the first identity of the block the command reserved when it was
    // built.
    EXPECT_EQ(queued.GetId(), order.GetFirstId());
    EXPECT_EQ(queued.GetSize(), 3);
    EXPECT_EQ(queued.GetCost(), Country("GER").GetEscortBuildCost());
    // The division cuts the time down to whole units: a raw 2750 would become 2000.
    EXPECT_EQ(queued.GetDuration().GetRaw(), Country("GER").GetEscortBuildTime().GetRaw() / 1000 * 1000);

    // Every peer numbers the routes from the saved counter.
    State().SetConvoyCounter(5);
    // Neither command holds an identity yet. Routes are numbered on execution, so what counts is
    // the order of the two Run calls: 5, then 6, with the counter left at 7 for the next one.
    CCreateConvoyCommand supply(1, 2, true);
    CCreateConvoyCommand resources(3, 1, false);
    ASSERT_TRUE(Run(supply));
    ASSERT_TRUE(Run(resources));
    const auto& routes = Country("GER").GetConvoys();
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0]->GetId(), CID(42, 5));
    EXPECT_EQ(routes[1]->GetId(), CID(42, 6));
    EXPECT_EQ(State().GetConvoyCounter(), 7);
    // The flag selects the cargo: a supply route carries kind 0 and not 3, a resource route the
    // reverse.
    EXPECT_TRUE(routes[0]->Ships(0));
    EXPECT_FALSE(routes[0]->Ships(3));
    EXPECT_TRUE(routes[1]->Ships(3));
    EXPECT_FALSE(routes[1]->Ships(0));
}

namespace
{
// Writes the theatre as hot although the country is at peace, so the test can tell a recomputed
// flag from one copied out of the message.
std::string AlterTheatreText(const CID& id, const std::string& provinces)
{
    return "alter_theatre_command = { id = { id = " + std::to_string(id.GetId()) +
           " type = " + std::to_string(id.GetType()) + " } theatre = { provinces = { " + provinces +
           " } hot = yes } machine = 1 }";
}
} // namespace

TEST_F(ProductionCommandTest, TheatresAreAddedAlteredAndRemovedInTheirCountrysList)
{
    CAIStrategy& strategy = Country("GER").GetAIStrategy();
    // The country may already have theatres, so later sizes are compared with this count and not
    // with fixed numbers.
    const std::size_t before = strategy.GetTheatres().size();
    auto front = std::make_unique<CTheatre>(Tag("GER"));
    front->AddProvince(Province(1));
    front->AddProvince(Province(3));
    // The theatre moves into the command, and front is empty afterwards.
    CAddTheatreCommand add(Tag("GER"), std::move(front));
    // A peer reads the command; reading it stamps no province.
    const std::unique_ptr<CCommand> received = Decode(WriteCommandText(add));
    ASSERT_NE(received, nullptr);
    // Still null although the theatre naming province 3 has been built, written and read.
    // Provinces are stamped on execution, so a refused command leaves no mark on the map.
    EXPECT_TRUE(Province(3).GetTheatre().IsNull());
    ExpectRefused(*received, PRODUCTION_PEER, "a peer");
    ASSERT_TRUE(Run(*received));
    // The decoded copy was executed, yet the theatre is found under the identity of the one that
    // was written: the identity travels in the text.
    CTheatre* added = FindTheatreById(add.GetTheatreId());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(strategy.GetTheatres().back().get(), added);
    EXPECT_EQ(added->GetProvinces(), (std::vector<CProvince*>{&Province(1), &Province(3)}));
    EXPECT_EQ(Province(3).GetTheatre(), add.GetTheatreId());
    ExpectRefused(*received, PRODUCTION_HOST, "added twice");

    // Two alterations in a row leave the second one's areas.
    for (const char* provinces : {"5", "3 4"})
    {
        const std::unique_ptr<CCommand> alter = Decode(AlterTheatreText(add.GetTheatreId(), provinces));
        ASSERT_NE(alter, nullptr);
        // The same object is refused as a peer's and then run as the host's; Run stamps it anew in
        // between.
        ExpectRefused(*alter, PRODUCTION_PEER, "a peer");
        ASSERT_TRUE(Run(*alter));
    }
    // The second list replaces the first: province 5 is gone. The pointer found before the
    // alterations is still good, because the theatre is changed in place.
    EXPECT_EQ(added->GetProvinces(), (std::vector<CProvince*>{&Province(3), &Province(4)}));
    // The refresh after an edit finds the fronts afresh: at peace none is hot.
    EXPECT_FALSE(added->IsHot());
    EXPECT_EQ(added->GetId(), add.GetTheatreId());

    // A second theatre behind the first makes the removal pick by identity; dropping the last
    // entry would take the wrong one.
    CAddTheatreCommand second(Tag("GER"), std::make_unique<CTheatre>(Tag("GER")));
    ASSERT_TRUE(Run(second));
    const CID secondId = second.GetTheatreId();
    CRemoveTheatreCommand foreign(Tag("ENG"), add.GetTheatreId());
    ExpectRefused(foreign, PRODUCTION_HOST, "another country's theatre");
    CRemoveTheatreCommand remove(Tag("GER"), add.GetTheatreId());
    ExpectRefused(remove, PRODUCTION_PEER, "a peer");
    ASSERT_TRUE(Run(remove));
    // From here on the pointer to the added theatre must not be used.
    EXPECT_EQ(FindTheatreById(add.GetTheatreId()), nullptr);
    // Two added and one removed leave one more than at the start.
    ASSERT_EQ(strategy.GetTheatres().size(), before + 1);
    EXPECT_EQ(strategy.GetTheatres().back()->GetId(), secondId);
    ExpectRefused(remove, PRODUCTION_HOST, "removed twice");
    const std::unique_ptr<CCommand> stale = Decode(AlterTheatreText(add.GetTheatreId(), "1"));
    ExpectRefused(*stale, PRODUCTION_HOST, "a removed theatre altered");
}

TEST_F(ProductionCommandTest, TheatreCommandsRefuseTheRebelsAndForeignBlocks)
{
    // Command and theatre agree on the country here, so the refusal is about the rebels
    // themselves.
    CAddTheatreCommand rebels(Tag("REB"), std::make_unique<CTheatre>(Tag("REB")));
    ExpectRefused(rebels, PRODUCTION_HOST, "the rebels");
    CAddTheatreCommand other(Tag("GER"), std::make_unique<CTheatre>(Tag("ENG")));
    ExpectRefused(other, PRODUCTION_HOST, "a theatre naming another country");
    // The identity was reserved on this machine and carries the host's type, so it cannot come
    // from machine 2.
    CAddTheatreCommand sound(Tag("GER"), std::make_unique<CTheatre>(Tag("GER")));
    ExpectRefused(sound, PRODUCTION_PEER, "a block that is not the sender's");
    // Shared pointers, because an initializer list copies its elements and unique pointers cannot
    // be copied.
    for (const auto& command : std::vector<std::shared_ptr<CCommand>>{
             std::make_shared<CAddTheatreCommand>(Tag("GER"), std::make_unique<CTheatre>(Tag("GER"))),
             std::make_shared<CAlterTheatreCommand>(CID(CTheatre::ID_TYPE, 3), CTheatre(Tag("GER"))),
             std::make_shared<CRemoveTheatreCommand>(Tag("GER"), CID(CTheatre::ID_TYPE, 3))})
    {
        const std::string text = WriteCommandText(*command);
        SCOPED_TRACE(text);
        // The base members come last.
        const std::size_t base = text.find("tickstamp");
        // Needed before the next two checks: if the name were missing, base would be the largest
        // size_t, the first check would pass for any position and the second would find nothing to
        // object to.
        ASSERT_NE(base, std::string::npos);
        EXPECT_LT(text.find("country"), base);
        // No second country field may follow the base members.
        EXPECT_EQ(text.find("country", base), std::string::npos);
        ExpectCommandRoundTrip(*command);
    }
}

TEST_F(ProductionCommandTest, CreatedUnitsStandWhereTheirKindMay)
{
    // The -1 means no base, and the last argument is what KeepsWhenEmpty reports further down.
    CCreateUnitCommand army(Tag("GER"), 1, CCreateUnitCommand::KIND_ARMY, -1, true);
    ExpectCommandRoundTrip(army);
    ASSERT_TRUE(Run(army));
    // The identity is fixed when the command is built, which is how every machine gives the unit
    // the same one and how the test finds it.
    CUnit* unit = CRef<CUnit>::Resolve(army.GetUnitId());
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->IsLand());
    EXPECT_EQ(unit->GetOwner(), Tag("GER"));
    EXPECT_EQ(unit->GetLocation(), &Province(1));
    EXPECT_TRUE(unit->KeepsWhenEmpty());
    // The unit now holds the identity, so the very same command cannot run twice.
    ExpectRefused(army, PRODUCTION_HOST, "its identity taken");

    // The type is a plain integer so that rows can hold values outside the three kinds.
    struct SCase
    {
        std::int32_t m_Type;
        std::int32_t m_Province;
        std::int32_t m_Base;
        bool m_ClientOnly;
        int m_Sender;
        const char* m_What;
    };
    // Each row breaks one rule for an army that would otherwise be accepted in province 1. The
    // province has neither port nor air base, an army must not name a base, and the client-only
    // mark does not help a peer.
    const SCase cases[] = {
        {3, 1, -1, false, PRODUCTION_HOST, "type 3"},
        {-1, 1, -1, false, PRODUCTION_HOST, "type -1"},
        {INT_MIN, 1, -1, false, PRODUCTION_HOST, "type INT_MIN"},
        {CCreateUnitCommand::KIND_ARMY, 99999, -1, false, PRODUCTION_HOST, "no such province"},
        {CCreateUnitCommand::KIND_ARMY, -1, -1, false, PRODUCTION_HOST, "province -1"},
        {CCreateUnitCommand::KIND_NAVY, 1, -1, false, PRODUCTION_HOST, "a navy ashore without a port"},
        {CCreateUnitCommand::KIND_AIR, 1, -1, false, PRODUCTION_HOST, "air without an air base"},
        {CCreateUnitCommand::KIND_ARMY, 1, 1, false, PRODUCTION_HOST, "an army given a base"},
        {CCreateUnitCommand::KIND_ARMY, 1, -1, false, PRODUCTION_PEER, "a peer"},
        {CCreateUnitCommand::KIND_ARMY, 1, -1, true, PRODUCTION_PEER, "client only from a peer"},
    };
    for (const SCase& entry : cases)
    {
        // The constructor takes province before type, the reverse of the order in the table.
        CCreateUnitCommand command(Tag("GER"), entry.m_Province, entry.m_Type, entry.m_Base, false);
        command.SetClientOnly(entry.m_ClientOnly);
        ExpectRefused(command, entry.m_Sender, entry.m_What);
    }
    CCreateUnitCommand nobody(CCountryTag(), 1, CCreateUnitCommand::KIND_ARMY, -1, false);
    ExpectRefused(nobody, PRODUCTION_HOST, "the null country");
    // The host's client-only unit is made on the other machines; here, with
    // no session, this machine is one of them.
    CCreateUnitCommand clientOnly(Tag("GER"), 1, CCreateUnitCommand::KIND_ARMY, -1, false);
    // The mark must be set before the round trip, which then shows that it is carried in the text.
    clientOnly.SetClientOnly(true);
    ExpectCommandRoundTrip(clientOnly);
    ASSERT_TRUE(Run(clientOnly));
    EXPECT_NE(CRef<CUnit>::Resolve(clientOnly.GetUnitId()), nullptr);
}
