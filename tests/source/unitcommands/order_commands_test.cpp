// The set-order command and the unit switch commands on the air missions'
// row of provinces: who may send them, what they refuse, the break-off
// limit, the extra air targets, the written keys and the switches.

#include "source/orders/air_fixture.h"

#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "net/net_message.h"
#include "orders/order.h"
#include "support/command_streams.h"
#include "unitcommands/order_commands.h"
#include "source/unitcommands/command_machines.h"

namespace
{
// Fixture that puts one human, leading Ger(), at PLAYER_MACHINE, so the tests below can send each
// command as the leader, as another machine or as the host. Eng() has no human here, and its units
// therefore answer to the host.
class OrderCommandTest : public AirOrderTest
{
protected:
    void SetUp() override
    {
        AirOrderTest::SetUp();
        RegisterCommandPrototypes();
        // Dropping the instance first keeps human players added by an earlier test out of this
        // one; the player below goes into a fresh game state.
        CCurrentGameState::SetInstance(nullptr);
        CHumanPlayer player("Anna", PLAYER_MACHINE, false);
        player.SetCountry(Ger());
        CCurrentGameState::Get().AddHumanPlayer(player);
        // These two calls must follow the use of the game state, which installs services of its
        // own; made earlier, the test's clock would be replaced.
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_AirOwners);
    }

    // Sends the command the way a game would: the sender is set before IsValid because validity
    // depends on it, and a refused command is never executed. The result is false for a refusal,
    // so a test can assert on it and then check that nothing changed.
    static bool Run(CCommand& command, int sender = PLAYER_MACHINE)
    {
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
    // Builds a command with an empty target id and default dates, leaving the unit, the order type
    // and the province as the only things a case varies.
    static CSetOrderCommand SetOrder(CUnit& unit, int which, int province)
    {
        return CSetOrderCommand(CID(), unit, which, province, DEFAULT_DATE, DEFAULT_DATE);
    }
};
} // namespace

// The table only asks IsValid and executes nothing, so no case changes the units for the next one.
// Most refused cases differ from an accepted one in a single point, which ties the refusal to that
// point.
TEST_F(OrderCommandTest, SendersAndRefusals)
{
    War();
    Occupy(3);
    CUnit& bomber = Air(1);
    CUnit& division = Division(1);
    CUnit& theirs = Division(3, Eng());
    CUnit& fleet = Make(LEVEL_NAVY, 5, "transport_ship");
    CUnit& fighter = Air(1, 1, "fighter");
    CUnit& enemyFighter = Air(3, 3, "fighter", Eng());
    // Here the target's id goes in as the first argument, where SetOrder passes an empty one. That
    // is why the case "join nothing" can use SetOrder with the same order type.
    const auto join = [&bomber](const CUnit& target) {
        return CSetOrderCommand(target.GetId(), bomber, TOKEN_join_air, 1, DEFAULT_DATE, DEFAULT_DATE);
    };
    // Takes the command by value and hands it back, so that a table entry with objectives fits in
    // one expression.
    const auto withObjectives = [](CSetOrderCommand command, std::vector<std::int32_t> objectives) {
        command.SetObjectives(std::move(objectives));
        return command;
    };
    // The oversized list holds this count plus one copies of province 3. Province 3 is a valid
    // target in the plain bombing case, so only the length of the list is left to refuse.
    const std::size_t provinces = m_Map->GetProvinces().size();
    // The province is checked even when no order is given: TOKEN_none with province 0 is refused.
    // A token that names no order, such as TOKEN_province, passes with a valid province; the test
    // of the dates shows what it then does.
    const struct
    {
        const char* what;
        CSetOrderCommand command;
        int sender;
        bool valid;
    } cases[] = {
        {"own army", SetOrder(division, TOKEN_move_order, 2), PLAYER_MACHINE, true},
        {"another machine", SetOrder(division, TOKEN_move_order, 2), OTHER_MACHINE, false},
        {"the host, for a human's unit", SetOrder(division, TOKEN_move_order, 2), CCommand::HOST_MACHINE_ID, false},
        {"another country's unit", SetOrder(theirs, TOKEN_move_order, 4), PLAYER_MACHINE, false},
        {"the host for it", SetOrder(theirs, TOKEN_move_order, 4), CCommand::HOST_MACHINE_ID, true},
        {"province 0", SetOrder(division, TOKEN_none, 0), PLAYER_MACHINE, false},
        {"province outside the map", SetOrder(division, TOKEN_move_order, 99), PLAYER_MACHINE, false},
        {"negative province", SetOrder(division, TOKEN_move_order, -3), PLAYER_MACHINE, false},
        {"fleet without base", SetOrder(fleet, TOKEN_move_order, 5), PLAYER_MACHINE, false},
        {"bombing for an army", SetOrder(division, TOKEN_strategic_bomb, 3), PLAYER_MACHINE, false},
        {"bombing for the bomber", SetOrder(bomber, TOKEN_strategic_bomb, 3), PLAYER_MACHINE, true},
        {"objective outside the map", withObjectives(SetOrder(bomber, TOKEN_strategic_bomb, 3), {3, 99}),
         PLAYER_MACHINE, false},
        {"objective 0", withObjectives(SetOrder(bomber, TOKEN_strategic_bomb, 3), {0}), PLAYER_MACHINE, false},
        {"more objectives than provinces",
         withObjectives(SetOrder(bomber, TOKEN_strategic_bomb, 3), std::vector<std::int32_t>(provinces + 1, 3)),
         PLAYER_MACHINE, false},
        {"no order type", SetOrder(division, TOKEN_province, 2), PLAYER_MACHINE, true},
        {"join an own air unit", join(fighter), PLAYER_MACHINE, true},
        {"join a foreign air unit", join(enemyFighter), PLAYER_MACHINE, false},
        {"join an army", join(division), PLAYER_MACHINE, false},
        {"join itself", join(bomber), PLAYER_MACHINE, false},
        {"join nothing", SetOrder(bomber, TOKEN_join_air, 1), PLAYER_MACHINE, false},
    };
    for (const auto& c : cases)
    {
        // The table is const and SetSender changes the command, so each case works on a copy.
        CSetOrderCommand command = c.command;
        command.SetSender(c.sender);
        EXPECT_EQ(command.IsValid(), c.valid) << c.what;
    }
    // The switches follow the sender rule alone.
    CToggleReinforceCommand own(division);
    CToggleReinforceCommand foreign(theirs);
    EXPECT_TRUE(Run(own));
    EXPECT_FALSE(Run(foreign));
    // The same command object that was just refused passes once its sender is the host, so the
    // refusal came from the sender and not from the unit.
    EXPECT_TRUE(Run(foreign, CCommand::HOST_MACHINE_ID));
    // A unit that is gone makes every command invalid.
    CSetUnitAggressionCommand gone(theirs, CFixedPoint(1));
    // The command was built while the unit existed and is sent by the host, which may command this
    // unit. The missing unit is thus the reason for the refusal. The unit references above must
    // not be used after this call.
    m_Units.Clear();
    EXPECT_FALSE(Run(gone, CCommand::HOST_MACHINE_ID));
}

// Checks which break-off limit ends up in the order, given the command's stance and stop.
TEST_F(OrderCommandTest, TheBreakOffLimitAndTheDates)
{
    // The two limits differ so that the resulting number shows which of them was taken.
    SetMilitary(EMilitaryDefine::DEFENSIVE_ORGANISATION_LIMIT, 400);
    SetMilitary(EMilitaryDefine::AGGRESSIVE_ORGANISATION_LIMIT, 200);
    CUnit& unit = Division(1);
    // Raw values. A stop of -1000 gives way to the stance's limit: stance 1 yields 400 and stance
    // 0 yields 200. An explicit 500 is kept under stances 1 and 2. Stance 3 yields -1000 whatever
    // the stop, as the pair 3 and 0 shows.
    const struct
    {
        int stance;
        int stop;
        int expected;
    } cases[] = {{1, -1000, 400}, {0, -1000, 200}, {1, 500, 500}, {2, 500, 500}, {3, -1000, -1000}, {3, 0, -1000}};
    for (const auto& c : cases)
    {
        // Every case orders the same unit again, so each run has to replace the order, stop
        // included, that the case before left behind.
        CSetOrderCommand command = SetOrder(unit, TOKEN_move_order, 2);
        command.SetStance(c.stance);
        command.SetStop(CFixedPoint::FromRaw(c.stop));
        ASSERT_TRUE(Run(command)) << c.stance;
        ASSERT_EQ(unit.GetOrder().GetType(), TOKEN_move_order);
        EXPECT_EQ(unit.GetOrder().GetStop().GetRaw(), c.expected) << c.stance << " " << c.stop;
    }

    // A type that names no order changes only the unit's dates.
    const COrvDate start("1940.6.1");
    const COrvDate death("1940.7.1");
    // The unit still holds the move order from the loop, which must survive this command. The last
    // two arguments are the unit's own start and end dates, not those of an order.
    CSetOrderCommand dates(CID(), unit, TOKEN_province, 2, start, death);
    ASSERT_TRUE(Run(dates));
    EXPECT_EQ(unit.GetOrder().GetType(), TOKEN_move_order);
    EXPECT_EQ(unit.GetStartDate(), start);
    EXPECT_EQ(unit.GetEndDate(), death);
}

// The same objective list is given to a bomber and to an army; it becomes targets for the first
// and does no harm to the second.
TEST_F(OrderCommandTest, ObjectivesReachOnlyAirMissions)
{
    War();
    Occupy(3);
    Occupy(4);
    CUnit& bomber = Air(1);
    CSetOrderCommand bombing = SetOrder(bomber, TOKEN_strategic_bomb, 3);
    // Province 3 is listed twice and is also the command's own province, yet the mission must hold
    // it once: {3, 3, 4} becomes the targets 3 and 4, in that order.
    bombing.SetObjectives({3, 3, 4});
    COrvDate end = m_Clock.m_Date;
    end.AddDays(5);
    // These are the dates of the order itself, read back from the mission below. They are separate
    // from the unit's dates, which the constructor takes.
    bombing.SetOrderDates(DEFAULT_DATE, end);
    bombing.SetTime(COrder::TIME_NIGHT);
    ASSERT_TRUE(Run(bombing));
    const auto& mission = static_cast<const CAirOrder&>(bomber.GetOrder());
    ASSERT_EQ(mission.GetType(), TOKEN_strategic_bomb);
    // An assertion rather than an expectation, because the next lines index the list.
    ASSERT_EQ(mission.GetTargets().size(), 2u);
    EXPECT_EQ(mission.GetTargets()[0], &Province(3));
    EXPECT_EQ(mission.GetTargets()[1], &Province(4));
    EXPECT_EQ(mission.GetEndDate(), end);
    EXPECT_EQ(mission.GetTime(), COrder::TIME_NIGHT);

    CUnit& division = Division(1);
    CSetOrderCommand move = SetOrder(division, TOKEN_move_order, 2);
    // Objectives on a land order do not make the command invalid: it runs, and the unit gets an
    // ordinary move order.
    move.SetObjectives({3, 3, 4});
    ASSERT_TRUE(Run(move));
    EXPECT_EQ(division.GetOrder().GetType(), TOKEN_move_order);
    EXPECT_FALSE(division.GetOrder().IsAirOrder());
}

TEST_F(OrderCommandTest, WrittenKeysAndRoundTrips)
{
    CUnit& unit = Air(1);
    // The command is only written and read in this test, never validated or run, so the unit can
    // stand as its own target.
    CSetOrderCommand made(unit.GetId(), unit, TOKEN_naval_strike, 5, COrvDate("1940.6.1"), DEFAULT_DATE);
    const std::string text = WriteCommandText(made);
    EXPECT_EQ(text.find("stop"), std::string::npos) << text;
    // Stance 1 and time 2 were never set, so these are defaults that are written all the same,
    // while an unset stop is left out. The start date gains its hour: 1940.6.1 is written as
    // 1940.6.1.0.
    for (const char* key : {"which=naval_strike", "province=5", "stance=1", "time=2", "start_date=\"1940.6.1.0\"",
                            "activation_date", "end_date", "target"})
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;
    EXPECT_LT(text.find("end_date"), text.find("tickstamp")) << "the base keys come last";

    // The numbers are out of ascending order on purpose of the check below: the list must come
    // back as 5, 2 and not sorted.
    made.SetObjectives({5, 2});
    made.SetStop(CFixedPoint::FromRaw(500));
    made.SetStance(2);
    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = WriteCommandBytes(made, form);
        const auto read = ReadCommandBytes(written, form, "peer");
        ASSERT_NE(read, nullptr);
        const auto& copy = dynamic_cast<const CSetOrderCommand&>(*read);
        EXPECT_EQ(copy.GetWhich(), TOKEN_naval_strike);
        EXPECT_EQ(copy.GetObjectives(), (std::vector<std::int32_t>{5, 2}));
        EXPECT_EQ(copy.GetStop().GetRaw(), 500);
        EXPECT_EQ(copy.GetStance(), 2);
        // Writing the copy again and comparing the bytes also covers the fields that have no check
        // of their own above, such as the dates and the target.
        EXPECT_EQ(WriteCommandBytes(copy, form), written) << form;
    }
    // Malformed numbers are reported and leave the list alone.
    const auto bad = MakeCommandReader("objectives=abc stance=x", CStream::TYPE_TEXT, "peer");
    // Reads from the reader directly instead of through ReadCommandBytes, because the test needs
    // the reader afterwards to ask it for errors.
    CSetOrderCommand read;
    read.Read(*bad);
    EXPECT_TRUE(bad->HasErrors());
    EXPECT_TRUE(read.GetObjectives().empty());

    // The elements of a braced list are const and a unique_ptr cannot be copied, hence the
    // reference. The list itself lives until the loop ends.
    for (const std::unique_ptr<CCommand>& command :
         {std::unique_ptr<CCommand>(new CToggleUnitAggressionCommand(unit, true)),
          std::unique_ptr<CCommand>(new CSetUnitAggressionCommand(unit, CFixedPoint::FromRaw(-750))),
          std::unique_ptr<CCommand>(new CTogglePrioritizeCommand(unit))})
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string written = WriteCommandBytes(*command, form);
            const auto copy = ReadCommandBytes(written, form, "peer");
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(WriteCommandBytes(*copy, form), written);
        }
}

TEST_F(OrderCommandTest, TheSwitches)
{
    CUnit& unit = Division(1);
    // The starting state is read, not assumed: the first run must flip it and the second must
    // bring it back.
    const bool reinforce = unit.CanReinforce();
    CToggleReinforceCommand toggle(unit);
    ASSERT_TRUE(Run(toggle));
    EXPECT_NE(unit.CanReinforce(), reinforce);
    ASSERT_TRUE(Run(toggle));
    EXPECT_EQ(unit.CanReinforce(), reinforce);
    CToggleUpgradeCommand upgrade(unit);
    CTogglePrioritizeCommand prioritise(unit);
    // Each of these runs once, so the expected values rest on the state in which the fixture makes
    // a division.
    ASSERT_TRUE(Run(upgrade));
    ASSERT_TRUE(Run(prioritise));
    EXPECT_FALSE(unit.CanUpgrade());
    EXPECT_TRUE(unit.IsPrioritised());

    // The aggression command sets the switch to its value.
    CToggleUnitAggressionCommand on(unit, true);
    // Run twice because a command that flipped the switch would leave it off after the second run,
    // while one that sets it leaves it on.
    ASSERT_TRUE(Run(on));
    ASSERT_TRUE(Run(on));
    EXPECT_TRUE(unit.IsAggressionEnabled());
    // The switch and the value are independent: setting -750 keeps the switch on, and turning the
    // switch off below keeps -750.
    CSetUnitAggressionCommand value(unit, CFixedPoint::FromRaw(-750));
    ASSERT_TRUE(Run(value));
    EXPECT_EQ(unit.GetAggressionSetting().GetRaw(), -750);
    EXPECT_TRUE(unit.IsAggressionEnabled());
    CToggleUnitAggressionCommand off(unit, false);
    ASSERT_TRUE(Run(off));
    EXPECT_FALSE(unit.IsAggressionEnabled());
    EXPECT_EQ(unit.GetAggressionSetting().GetRaw(), -750);
}

namespace
{
// The command's written text with more keys just before its closing brace;
// a repeated key overrides the written one when read.
std::string WithKeys(const CCommand& command, const std::string& keys)
{
    std::string text = WriteCommandText(command);
    // Searching from the end finds the brace that closes the whole command, even if a block inside
    // it has braces too. The spaces keep the new keys apart from their neighbours. With
    // "stance=99" the text then holds two stance keys, and the later one counts.
    text.insert(text.rfind('}'), " " + keys + " ");
    return text;
}

// Tells whether a command in text form would be accepted from this sender. A text that yields no
// command and a command that IsValid refuses both give false, so a caller that must tell them
// apart has to decode the text itself.
bool IsDecodedValid(const std::string& text, int sender)
{
    const std::unique_ptr<CCommand> command = ReadCommandBytes(text, CStream::TYPE_TEXT, "peer");
    if (command == nullptr)
        return false;
    command->SetSender(sender);
    return command->IsValid();
}
} // namespace

// Feeds values in as text, the way they would arrive from another machine, and checks both sides
// of several limits.
TEST_F(OrderCommandTest, ValuesOutsideTheirRangesAreRefused)
{
    CUnit& division = Division(1);
    CUnit& theirs = Division(3, Eng());
    CUnit& ours = Division(2);
    // This command is valid as it stands, which the case with no extra keys confirms, so a refusal
    // from the player's machine comes from the keys added to it.
    const CSetOrderCommand move = SetOrder(division, TOKEN_move_order, 2);
    // Accepted and refused neighbours mark the limits: time passes at 0 and fails at 3, and stop
    // passes at 1.000 and fails at 1.001. "which=none" is a valid choice, but a number or an
    // unknown word is not. A date in year 9999 passes, one in year 99999 does not.
    const struct
    {
        const char* keys;
        int sender;
        bool valid;
    } cases[] = {
        {"", PLAYER_MACHINE, true},
        {"which=frobnicate", PLAYER_MACHINE, false},
        {"which=7", PLAYER_MACHINE, false},
        {"which=none", PLAYER_MACHINE, true},
        {"stance=99", PLAYER_MACHINE, false},
        {"stance=-7", PLAYER_MACHINE, false},
        {"stance=99", CCommand::HOST_MACHINE_ID, false},
        {"stance=0", PLAYER_MACHINE, true},
        {"stance=2", PLAYER_MACHINE, true},
        {"time=-5", PLAYER_MACHINE, false},
        {"time=3", PLAYER_MACHINE, false},
        {"time=0", PLAYER_MACHINE, true},
        {"stop=1000000.000", PLAYER_MACHINE, false},
        {"stop=1.001", PLAYER_MACHINE, false},
        {"stop=-1.001", PLAYER_MACHINE, false},
        {"stop=1.000", PLAYER_MACHINE, true},
        {"stop=0.500", PLAYER_MACHINE, true},
        {"start_date=\"99999.1.1\"", PLAYER_MACHINE, false},
        {"death_date=\"-5.13.40\"", PLAYER_MACHINE, false},
        {"activation_date=\"99999.1.1\"", PLAYER_MACHINE, false},
        {"end_date=\"-5.13.40\"", PLAYER_MACHINE, false},
        {"end_date=\"9999.1.1\"", PLAYER_MACHINE, true},
        {"start_date=\"1940.6.1\" end_date=\"1941.3.1\"", PLAYER_MACHINE, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDecodedValid(WithKeys(move, c.keys), c.sender), c.valid) << c.keys << " from " << c.sender;

    // A target unit must be of the unit's own country, whoever sends it.
    const CSetOrderCommand atTheirs(theirs.GetId(), division, TOKEN_move_order, 2, DEFAULT_DATE, DEFAULT_DATE);
    // Differs from the command above only in the target's owner, so the two results together show
    // that the owner decides.
    const CSetOrderCommand atOurs(ours.GetId(), division, TOKEN_move_order, 2, DEFAULT_DATE, DEFAULT_DATE);
    EXPECT_FALSE(IsDecodedValid(WriteCommandText(atTheirs), PLAYER_MACHINE));
    EXPECT_FALSE(IsDecodedValid(WriteCommandText(atTheirs), CCommand::HOST_MACHINE_ID));
    EXPECT_TRUE(IsDecodedValid(WriteCommandText(atOurs), PLAYER_MACHINE));

    // The aggression value runs from -1.000 to 1.000.
    const CSetUnitAggressionCommand aggression(division, CFixedPoint());
    // The text carries whole units and not raw values: "-1.000" is the lowest value accepted, and
    // "-1000" is far out of range.
    const struct
    {
        const char* value;
        bool valid;
    } values[] = {{"-1000", false}, {"2000000", false}, {"1.001", false}, {"-1.001", false},
                  {"-1.000", true},  {"1.000", true},    {"-0.750", true}, {"0", true}};
    for (const auto& v : values)
        EXPECT_EQ(IsDecodedValid(WithKeys(aggression, std::string("value=") + v.value), PLAYER_MACHINE), v.valid)
            << v.value;
    EXPECT_FALSE(IsDecodedValid(WithKeys(aggression, "value=2000000"), CCommand::HOST_MACHINE_ID));

    // A refused order leaves the unit's order alone.
    const int before = division.GetOrder().GetType();
    const std::unique_ptr<CCommand> refused =
        ReadCommandBytes(WithKeys(move, "stance=99"), CStream::TYPE_TEXT, "peer");
    // The text decodes into a command even with a stance out of range; the refusal comes later,
    // from IsValid inside Run, before Execute could touch the unit.
    ASSERT_NE(refused, nullptr);
    EXPECT_FALSE(Run(*refused));
    EXPECT_EQ(division.GetOrder().GetType(), before);
}

// An order that is no keyword (a number, a text, a block) leaves the command
// without an order: refused, written without one, and read back the same.
TEST_F(OrderCommandTest, AnOrderThatIsNoKeywordIsDroppedAndWrittenSoundly)
{
    const CSetOrderCommand move = SetOrder(Division(1), TOKEN_move_order, 2);
    // Three wrong forms of the value: a number, the right word in quotes, and the right word in a
    // block. Only the bare keyword would name an order.
    for (const char* keys : {"which=7", "which=\"move_order\"", "which={ move_order }"})
    {
        const auto read = ReadCommandBytes(WithKeys(move, keys), CStream::TYPE_TEXT, "peer");
        ASSERT_NE(read, nullptr) << keys;
        // The text still contains the valid key written first. The bad one after it must clear the
        // order to 0 and not leave the earlier move order standing.
        EXPECT_EQ(dynamic_cast<const CSetOrderCommand&>(*read).GetWhich(), 0) << keys;
        // The sender is the machine that leads the unit, so the missing order is what makes the
        // command invalid. Having no readable order is thus different from "which=none", which is
        // accepted.
        read->SetSender(PLAYER_MACHINE);
        EXPECT_FALSE(read->IsValid()) << keys;
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string written = WriteCommandBytes(*read, form);
            const auto again = ReadCommandBytes(written, form, "peer");
            ASSERT_NE(again, nullptr) << keys;
            // Equal bytes after a second round show that the command without an order is written
            // in a form that reads back to the same state, in text and in binary.
            EXPECT_EQ(WriteCommandBytes(*again, form), written) << keys << " form " << form;
        }
        // The packet form must also carry a command without an order: it only has to decode to a
        // command here, not to a valid one.
        const CByteBuffer packet = WriteCommandPacket(*read);
        EXPECT_NE(ReadCommandPacket(packet.GetData(), packet.GetSize(), "peer"), nullptr) << keys;
    }
}
