// The move and cancel-movement commands on the land orders' row of
// provinces: who may send them, withdrawal, disengagement, chained and
// replaced paths, the finders, the refusal record, the written keys, and
// the paths searched ahead of a batch.

#include "source/orders/land_fixture.h"

#include "commands/clock_commands.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/move_path_preparer.h"
#include "map/owner_area.h"
#include "map/search_inputs.h"
#include "orders/order.h"
#include "orders/prepared_search.h"
#include "support/command_streams.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "source/unitcommands/command_machines.h"

#include <functional>

namespace
{
class MoveCommandTest : public LandOrderTest
{
protected:
    void SetUp() override
    {
        LandOrderTest::SetUp();
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        CHumanPlayer player("Anna", PLAYER_MACHINE, false);
        player.SetCountry(Ger());
        CCurrentGameState::Get().AddHumanPlayer(player);
        // The game state installs its own services; the test keeps the clock.
        SetUnitServices(&m_Clock);
    }
    void TearDown() override
    {
        m_Units.Clear();
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
    }

    static bool Run(CCommand& command, int sender = PLAYER_MACHINE)
    {
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
};
} // namespace

// A unit's commands follow its owner's country: the machine of the human
// who leads it, the host for one the computer runs; the host commands no
// other human's units.
TEST_F(MoveCommandTest, OnlyTheMachineThatLeadsTheOwnerCommandsItsUnits)
{
    CHumanPlayer host("Host", CCommand::HOST_MACHINE_ID, false);
    host.SetCountry(Fra());
    CCurrentGameState::Get().AddHumanPlayer(host);
    CUnit& clients = Division(1);
    CUnit& computers = Division(3, Eng());
    CUnit& hosts = Division(3, Fra());
    const struct
    {
        const char* m_Case;
        CUnit* m_Unit;
        int m_Province;
        int m_Sender;
        bool m_Valid;
    } cases[] = {
        {"host, its own country", &hosts, 4, CCommand::HOST_MACHINE_ID, true},
        {"host, a computer's country", &computers, 4, CCommand::HOST_MACHINE_ID, true},
        {"host, a client's country", &clients, 2, CCommand::HOST_MACHINE_ID, false},
        {"client, its own country", &clients, 2, PLAYER_MACHINE, true},
        {"client, the host's country", &hosts, 4, PLAYER_MACHINE, false},
        {"client, a computer's country", &computers, 4, PLAYER_MACHINE, false},
        {"another client, the client's country", &clients, 2, OTHER_MACHINE, false},
    };
    for (const auto& c : cases)
    {
        CMoveCommand move(*c.m_Unit, c.m_Province, true, false, false);
        move.SetSender(c.m_Sender);
        EXPECT_EQ(move.IsValid(), c.m_Valid) << c.m_Case;
        CCancelMovementCommand cancel(*c.m_Unit);
        cancel.SetSender(c.m_Sender);
        EXPECT_EQ(cancel.IsValid(), c.m_Valid) << c.m_Case;
    }
}

TEST_F(MoveCommandTest, SendersAndProvinces)
{
    CUnit& own = Division(1);
    CUnit& theirs = Division(3, Eng());
    const struct
    {
        CUnit* unit;
        int province;
        int sender;
        bool valid;
    } cases[] = {
        {&own, 2, PLAYER_MACHINE, true},
        {&own, 2, OTHER_MACHINE, false},
        {&theirs, 4, PLAYER_MACHINE, false},
        {&theirs, 4, CCommand::HOST_MACHINE_ID, true},
        {&own, 0, PLAYER_MACHINE, false},
        {&own, 6, PLAYER_MACHINE, false},
        {&own, 99999, PLAYER_MACHINE, false},
        {&own, -2, PLAYER_MACHINE, false},
        {&own, CMoveCommand::WITHDRAW, PLAYER_MACHINE, true},
    };
    for (const auto& c : cases)
    {
        CMoveCommand move(*c.unit, c.province, true, false, false);
        move.SetSender(c.sender);
        EXPECT_EQ(move.IsValid(), c.valid) << c.province << " from " << c.sender;
        CCancelMovementCommand cancel(*c.unit);
        cancel.SetSender(c.sender);
        if (c.province == 2 || c.province == 4)
            EXPECT_EQ(cancel.IsValid(), c.valid) << c.sender;
    }
    // A unit that is gone makes both invalid.
    CMoveCommand move(own, 2, true, false, false);
    CCancelMovementCommand cancel(own);
    m_Units.Clear();
    EXPECT_FALSE(Run(move));
    EXPECT_FALSE(Run(cancel));
}

TEST_F(MoveCommandTest, PathsAreReplacedOrChained)
{
    CUnit& unit = Division(1);
    unit.SetOrder(COrder::Create(TOKEN_move_order, &unit, &Province(2)));
    CMoveCommand first(unit, 2, true, false, false);
    EXPECT_EQ(first.GetLocation(), 1);
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(unit.GetPath(), (std::vector<int>{2}));
    EXPECT_EQ(unit.GetOrder().GetType(), TOKEN_none);
    EXPECT_EQ(unit.GetStartDate(), DEFAULT_DATE);

    unit.SetStepProgress(CFixedPoint::FromRaw(500));
    const CFixedPoint progress = unit.GetMovementProgress();
    CMoveCommand chained(unit, 4, false, false, false);
    ASSERT_TRUE(Run(chained));
    EXPECT_EQ(unit.GetPath(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(unit.GetMovementProgress(), progress) << "the walk goes on";

    CMoveCommand replaced(unit, 3, true, true, true);
    ASSERT_TRUE(Run(replaced));
    EXPECT_EQ(unit.GetPath(), (std::vector<int>{2, 3}));
    EXPECT_EQ(unit.GetMovementProgress(), progress) << "the same first step keeps its progress";

    CCancelMovementCommand cancel(unit);
    ASSERT_TRUE(Run(cancel));
    EXPECT_FALSE(unit.HasPath());

    // Cancelling resets the order even without a path.
    unit.SetOrder(COrder::Create(TOKEN_strategic_redeployment, &unit, &Province(1)));
    ASSERT_EQ(unit.GetOrder().GetType(), TOKEN_strategic_redeployment);
    ASSERT_TRUE(Run(cancel));
    EXPECT_EQ(unit.GetOrder().GetType(), TOKEN_none);
}

// The very safe finder keeps an army out of enemy-held land; the plain one
// does not. A failed search records the destination, which then refuses
// moves into its owner area for two days.
TEST_F(MoveCommandTest, FindersAndTheRefusalRecord)
{
    DeclareWar();
    Occupy(2);
    CUnit& unit = Division(1);
    CMoveCommand avoiding(unit, 4, true, true, true);
    ASSERT_TRUE(Run(avoiding));
    EXPECT_FALSE(unit.HasPath());
    EXPECT_EQ(unit.GetUnreachableProvince(), 4);
    EXPECT_EQ(unit.GetUnreachableDate(), m_Clock.m_Date);

    CMoveCommand plain(unit, 4, true, false, false);
    const bool sameArea = &Province(4).GetOwnerArea() == &Province(3).GetOwnerArea();
    plain.SetSender(PLAYER_MACHINE);
    EXPECT_EQ(plain.IsValid(), !sameArea || !Province(4).GetOwnerArea().IsValid());
    m_Clock.m_Date.AddHours(48);
    ASSERT_TRUE(Run(plain));
    EXPECT_EQ(unit.GetPath(), (std::vector<int>{2, 3, 4}));

    CMoveCommand safeOnly(unit, 4, true, true, false);
    unit.CancelMovement(false);
    ASSERT_TRUE(Run(safeOnly));
    EXPECT_EQ(unit.GetPath(), (std::vector<int>{2, 3, 4})) << "no enemy units stand in the way";
}

TEST_F(MoveCommandTest, WithdrawalAndDisengagement)
{
    // A unit without sub-units may still be told to withdraw.
    std::unique_ptr<CUnit> empty = CUnit::Create(LEVEL_DIVISION);
    empty->SetOwner(Ger());
    empty->SetLocation(&Province(1));
    empty->RegisterId(CUnit::TakeNewId());
    CUnit& idle = m_Units.Add(std::move(empty));
    CMoveCommand still(idle, CMoveCommand::WITHDRAW, true, false, false);
    still.SetSender(PLAYER_MACHINE);
    EXPECT_TRUE(still.IsValid());

    // An attacker is pulled back into its own province.
    CUnit& attacker = Division(1);
    attacker.SetPath({2}, true);
    m_Owners.m_Fighting.insert(&attacker);
    m_Owners.m_FirstBattle = &Province(2);
    CMoveCommand back(attacker, CMoveCommand::WITHDRAW, true, false, false);
    ASSERT_TRUE(Run(back));
    EXPECT_EQ(back.GetProvince(), 1);
    EXPECT_FALSE(attacker.HasPath());

    // A fleet in a naval battle notes its retreat and starts to disengage.
    CUnit& fleet = Make(LEVEL_NAVY, 5, "transport_ship");
    m_Owners.m_Fighting.insert(&fleet);
    CMoveCommand leave(fleet, 1, true, false, false);
    leave.Execute();
    EXPECT_EQ(fleet.GetDisengage(), 1);
    EXPECT_EQ(fleet.GetPossibleRetreat(), 1);
    fleet.SetDisengage(3);
    CMoveCommand again(fleet, 2, true, false, false);
    again.Execute();
    EXPECT_EQ(fleet.GetDisengage(), 3);
    EXPECT_EQ(fleet.GetPossibleRetreat(), 2);
    EXPECT_FALSE(fleet.HasPath());
}

TEST_F(MoveCommandTest, WrittenKeys)
{
    CUnit& unit = Division(1);
    const std::string plain = WriteCommandText(CMoveCommand(unit, 2, false, false, false));
    for (const char* key : {"clear", "safe", "avoid"})
        EXPECT_EQ(plain.find(key), std::string::npos) << key;
    EXPECT_LT(plain.find("province"), plain.find("tickstamp")) << "the base keys come last";

    const std::string flagged = WriteCommandText(CMoveCommand(unit, 2, true, true, true));
    EXPECT_NE(flagged.find("clear=yes"), std::string::npos) << flagged;
    std::string no = flagged;
    no.replace(no.find("clear=yes"), 9, "clear=no");
    no.replace(no.find("province=2"), 10, "province=abc");
    const auto read = ReadCommandBytes(no, CStream::TYPE_TEXT, "peer");
    ASSERT_NE(read, nullptr);
    const auto& move = dynamic_cast<const CMoveCommand&>(*read);
    EXPECT_FALSE(move.IsClear());
    EXPECT_TRUE(move.IsSafe());
    EXPECT_EQ(move.GetProvince(), 0) << "no number reads as 0";
    EXPECT_EQ(move.GetUnit().GetId(), unit.GetId());
}

// The refusal record travels with the unit's block, so a loaded or joining
// game refuses alike; a block without it reads as no record.
TEST_F(MoveCommandTest, TheRefusalRecordIsSaved)
{
    CUnit& unit = Division(1);
    unit.SetUnreachable(4, COrvDate("1940.5.11.3"));
    const auto write = [this](int mode) {
        return script_test::WriteToMemory(mode, [this](CWriter& writer) {
            m_Units.ClearWritten();
            for (const std::unique_ptr<CUnit>& each : m_Units.GetUnits())
                writer.WriteObjectMember(CUnit::GetKeywordOfLevel(each->GetLevel()), *each);
        });
    };
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = write(mode);
        if (mode == CStream::TYPE_TEXT)
            EXPECT_NE(written.find("unreachable_province=4"), std::string::npos) << written;
        m_Units.Clear();
        const std::unique_ptr<CReader> reader = mode == CStream::TYPE_TEXT ? script_test::MakeTextReader(written)
                                                                           : script_test::MakeBinaryReader(written);
        SUnitReading reading;
        reading.m_Units = &m_Units;
        reading.m_FromSave = true;
        ASSERT_TRUE(reader->NextMember());
        CUnit* read = CUnit::ReadUnit(reader->GetKey(), *reader, Ger(), reading);
        ASSERT_NE(read, nullptr) << mode;
        EXPECT_EQ(read->GetUnreachableProvince(), 4);
        EXPECT_EQ(read->GetUnreachableDate(), COrvDate("1940.5.11.3"));
    }
    m_Units.GetUnits().front()->SetUnreachable(0, DEFAULT_DATE);
    EXPECT_EQ(write(CStream::TYPE_TEXT).find("unreachable"), std::string::npos);
}

// The hour of the unit's last rules' order (a fleet put out of a port, an
// empty unit disbanded) travels with its block, so that a loaded game posts
// the next such order at the hour the running one does; a unit that never
// had one writes none, and a date that is none is reported, never an hour.
TEST_F(MoveCommandTest, TheHourOfTheRulesLastOrderIsSaved)
{
    const auto write = [this](int mode) {
        return script_test::WriteToMemory(mode, [this](CWriter& writer) {
            m_Units.ClearWritten();
            for (const std::unique_ptr<CUnit>& each : m_Units.GetUnits())
                writer.WriteObjectMember(CUnit::GetKeywordOfLevel(each->GetLevel()), *each);
        });
    };
    const auto readBack = [this](const std::string& written, int mode) {
        m_Units.Clear();
        const std::unique_ptr<CReader> reader = mode == CStream::TYPE_TEXT ? script_test::MakeTextReader(written)
                                                                           : script_test::MakeBinaryReader(written);
        SUnitReading reading;
        reading.m_Units = &m_Units;
        reading.m_FromSave = true;
        EXPECT_TRUE(reader->NextMember());
        const CUnit* read = CUnit::ReadUnit(reader->GetKey(), *reader, Ger(), reading);
        return read != nullptr && !reader->HasErrors();
    };
    Division(1);
    const std::string plain = write(CStream::TYPE_TEXT);
    EXPECT_EQ(plain.find("last_command_date"), std::string::npos) << plain;
    const std::size_t end = plain.rfind('}');
    ASSERT_NE(end, std::string::npos);
    const std::string dated = plain.substr(0, end) + "last_command_date=\"1940.5.11.3\"\n" + plain.substr(end);
    ASSERT_TRUE(readBack(dated, CStream::TYPE_TEXT));
    const std::string binary = write(CStream::TYPE_BINARY);
    ASSERT_TRUE(readBack(binary, CStream::TYPE_BINARY));
    const std::string again = write(CStream::TYPE_TEXT);
    EXPECT_NE(again.find("last_command_date=\"1940.5.11.3\""), std::string::npos) << again;

    const std::string early = plain.substr(0, end) + "last_command_date=\"abc\"\n" + plain.substr(end);
    EXPECT_FALSE(readBack(early, CStream::TYPE_TEXT));
    EXPECT_EQ(write(CStream::TYPE_TEXT).find("last_command_date"), std::string::npos);
}

namespace
{
// The searches made ahead of a batch: each command runs after one change
// made between the search and the command, and must go as the search it
// would run then.
class PreparedPathTest : public MoveCommandTest
{
protected:
    void SetUp() override
    {
        MoveCommandTest::SetUp();
        // The fixture's battles are tokens that only its own view reads.
        SetProvinceGameView(&m_View);
        SetUnitOwners(&m_Owners);
        CPreparedSearch::SetChecking(true);
        DeclareWar();
    }
    void TearDown() override
    {
        CSearchInputs::CloseWatch();
        CPreparedSearch::SetChecking(false);
        MoveCommandTest::TearDown();
    }
    std::uint64_t OpenWatch() const { return CSearchInputs::OpenWatch(m_Map->GetProvinces().size()); }
    // Puts the province and its units back as the fixture made them.
    void Restore()
    {
        m_Units.Clear();
        for (int id = 1; id <= 4; ++id)
        {
            Province(id).GetBattles().Clear();
            Province(id).ChangeController(Ger());
        }
    }
    static std::uint64_t Taken() { return CPreparedSearch::GetCounts().m_Taken; }
    static std::uint64_t Differed() { return CPreparedSearch::GetCounts().m_Differed; }
};
} // namespace

TEST_F(PreparedPathTest, AMoveTakesItsSearchWhileNothingItReadChanged)
{
    using FChange = std::function<void(CUnit&)>;
    const FChange none;
    const FChange otherUnit = [this](CUnit&) { Division(4); };
    const struct
    {
        const char* m_Case;
        bool m_Avoid;
        // Before the search, and between the search and the move.
        FChange m_Before;
        FChange m_Between;
        std::vector<int> m_Path;
        bool m_Taken;
    } cases[] = {
        {"nothing changed", true, none, none, {2, 3, 4}, true},
        {"another unit took an order", true, otherUnit,
         [this](CUnit&) {
             CUnit& other = *Province(4).GetUnits().GetHead()->GetValue();
             other.SetOrder(COrder::Create(TOKEN_strategic_redeployment, &other, &Province(1)));
         },
         {2, 3, 4}, true},
        {"another unit came on the way", true, none, otherUnit, {2, 3, 4}, false},
        {"a land battle began on the way", true, none, [this](CUnit&) { StartBattle(3); }, {}, false},
        {"the enemy took a province on the way", true, none, [this](CUnit&) { Occupy(2); }, {}, false},
        {"stronger enemies came into a province on the way", false, none,
         [this](CUnit&) {
             Division(3, Eng());
             Division(3, Eng());
         },
         {}, false},
        {"the unit became weaker than the enemy on the way", false, [this](CUnit&) { Division(3, Eng()); },
         [](CUnit& unit) {
             CSubUnit& brigade = *unit.GetSubUnits().front();
             brigade.SetStrength(CFixedPoint::FromRaw(brigade.GetStrength().GetRaw() / 2));
         },
         {}, false},
    };
    for (const auto& c : cases)
    {
        CUnit& unit = Division(1);
        if (c.m_Before)
            c.m_Before(unit);
        CMoveCommand move(unit, 4, true, true, c.m_Avoid);
        move.PreparePath(OpenWatch());
        if (c.m_Between)
            c.m_Between(unit);
        const std::uint64_t taken = Taken();
        ASSERT_TRUE(Run(move)) << c.m_Case;
        CSearchInputs::CloseWatch();
        EXPECT_EQ(unit.GetPath(), c.m_Path) << c.m_Case;
        EXPECT_EQ(Taken() - taken, c.m_Taken ? 1U : 0U) << c.m_Case;
        EXPECT_EQ(unit.GetUnreachableProvince(), c.m_Path.empty() ? 4 : 0) << c.m_Case;
        Restore();
    }
    EXPECT_EQ(Differed(), 0U);
}

// A search made for another start (the unit's path grew meanwhile) or with
// the watch closed is never taken; a redeployment's order takes the search
// its command made.
TEST_F(PreparedPathTest, OnlyTheSameSearchUnderTheSameWatchIsTaken)
{
    CUnit& unit = Division(1);
    CMoveCommand chained(unit, 4, false, false, false);
    chained.PreparePath(OpenWatch());
    unit.SetPath({2}, true);
    std::uint64_t taken = Taken();
    ASSERT_TRUE(Run(chained));
    EXPECT_EQ(unit.GetPath(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Taken(), taken) << "the search started from the unit's place, the move from its path's end";

    unit.CancelMovement(false);
    CMoveCommand late(unit, 3, true, false, false);
    late.PreparePath(OpenWatch());
    CSearchInputs::CloseWatch();
    ASSERT_TRUE(Run(late));
    EXPECT_EQ(unit.GetPath(), (std::vector<int>{2, 3}));
    EXPECT_EQ(Taken(), taken) << "the watch closed";

    unit.CancelMovement(true);
    CSetOrderCommand redeploy(CID(), unit, TOKEN_strategic_redeployment, 4, DEFAULT_DATE, DEFAULT_DATE);
    ASSERT_TRUE(redeploy.PlansPath());
    redeploy.PreparePath(OpenWatch());
    ASSERT_TRUE(Run(redeploy));
    EXPECT_EQ(unit.GetOrder().GetType(), TOKEN_strategic_redeployment);
    EXPECT_EQ(unit.GetPath(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Taken(), taken + 1);
    EXPECT_EQ(Differed(), 0U);
}

// A batch's searches are made before it runs for the commands up to its
// first tick, and for those after a tick once the tick has run.
TEST_F(PreparedPathTest, TheBatchIsSearchedUpToEachTick)
{
    if (!CMovePathPreparer::HasWorkers())
        GTEST_SKIP() << "one thread searches as the commands run";
    constexpr int MOVES = 8;
    CCommandList batch;
    const auto addMoves = [&]() {
        for (int i = 0; i < MOVES; ++i)
            batch.push_back(std::make_unique<CMoveCommand>(Division(1), 4, true, false, true));
    };
    addMoves();
    batch.push_back(std::make_unique<CHourlyTickCommand>());
    const std::size_t tick = batch.size() - 1;
    addMoves();
    CMovePathPreparer& preparer = CMovePathPreparer::GetInstance();
    const auto made = [] { return CPreparedSearch::GetCounts().m_Made; };

    std::uint64_t before = made();
    preparer.Prepare(batch);
    EXPECT_EQ(made() - before, std::uint64_t{MOVES}) << "the moves before the tick";
    CSearchInputs::CloseWatch();
    before = made();
    preparer.Executed(batch, tick - 1);
    EXPECT_EQ(made(), before) << "a move is no tick";
    preparer.Executed(batch, tick);
    EXPECT_EQ(made() - before, std::uint64_t{MOVES}) << "the moves after it, once it ran";
    const std::uint64_t taken = Taken();
    ASSERT_TRUE(Run(*batch.back()));
    EXPECT_EQ(Taken(), taken + 1) << "a move after the tick takes its search";
    preparer.Finish();
    EXPECT_FALSE(CSearchInputs::IsWatching());
    EXPECT_EQ(Differed(), 0U);
}
