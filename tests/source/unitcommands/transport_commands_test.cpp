// The load and unload commands of armies aboard fleets and planes: who may
// send them, the carriers' rules, the province they board in, their kinds,
// orders, the selection on the screen, the province's list order and their
// written blocks.

#include "source/orders/transport_fixture.h"

#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "map/selectable.h"
#include "source/unitcommands/command_machines.h"
#include "support/command_streams.h"
#include "support/test_screen.h"
#include "unitcommands/transport_commands.h"

namespace
{
// A screen whose selection is real: the units' selected flags follow it.
class CSelectingScreen : public CTestScreen
{
public:
    // Goes through the real selection list, so the units' own selected flags change with it, and
    // then logs the call. A test can therefore check both what ends up selected and which calls
    // led there.
    void ClearSelection() override
    {
        CSelectionList::ClearSelection(m_Selection);
        m_Calls.push_back("clear");
    }
    void SelectUnit(CUnit& unit) override
    {
        CSelectionList::AddUnit(m_Selection, unit);
        m_Calls.push_back("select " + std::to_string(unit.GetId().GetId()));
    }
    void DeselectUnit(CUnit& unit) override
    {
        CSelectionList::RemoveFromSelection(m_Selection, unit);
        m_Calls.push_back("deselect " + std::to_string(unit.GetId().GetId()));
    }
    // Keeps the order of the selection, so tests can compare whole vectors. A selected object that
    // is no unit comes out as a null pointer and makes such a comparison fail.
    std::vector<const CUnit*> Selected() const
    {
        std::vector<const CUnit*> units;
        for (CSelectable* object : m_Selection)
            units.push_back(dynamic_cast<const CUnit*>(object));
        return units;
    }

    // Holds plain pointers to units, so it has to be emptied while the units still exist; TearDown
    // does this.
    CSelection m_Selection;
    std::vector<std::string> m_Calls;
};

class TransportCommandTest : public TransportTest
{
protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure is
        // asked for here before anything is built on top of it.
        if (HasFatalFailure())
            return;
        RegisterCommandPrototypes();
        // Drops whatever state an earlier test left. Get is called straight afterwards with no
        // instance set, so the tests count on it making a new one.
        CCurrentGameState::SetInstance(nullptr);
        // Makes Germany a human-played country on PLAYER_MACHINE. The default sender of Run and
        // Valid is that machine, and the Senders test needs the host to be refused for this
        // country.
        CHumanPlayer player("Anna", PLAYER_MACHINE, false);
        player.SetCountry(Ger());
        CCurrentGameState::Get().AddHumanPlayer(player);
        CCurrentGameState::Get().SetInGameIdler(&m_Screen);
        // The game state installs its own services; the test keeps its own.
        SetUnitServices(&m_Services);
        // Lets a test put a fleet into battle by inserting it in m_Battles.m_Fighting, with no
        // real battle needed.
        SetUnitOwners(&m_Battles);
        SetProvinceGameView(&m_BattleView);
    }
    void TearDown() override
    {
        // The order matters: the selection goes first because it points at the units, then the
        // units, then the game state, and the base fixture last.
        CSelectionList::ClearSelection(m_Screen.m_Selection);
        m_Units.Clear();
        CCurrentGameState::SetInstance(nullptr);
        TransportTest::TearDown();
    }

    // Returns false without executing when the command is refused. The command is taken by
    // reference, so a test can send the same object again after the situation has changed.
    static bool Run(CCommand& command, int sender = PLAYER_MACHINE)
    {
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
    // Takes a temporary and stops at the validity check. Nothing is executed, so the rows of a
    // table can share units without affecting one another.
    static bool Valid(CCommand&& command, int sender = PLAYER_MACHINE)
    {
        command.SetSender(sender);
        return command.IsValid();
    }
    static std::vector<const CUnit*> Listed(const CProvince& province)
    {
        std::vector<const CUnit*> units;
        // A removed node can still be linked in the list, so it is skipped; the remaining units
        // keep the province's own order.
        for (auto node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                units.push_back(node->GetValue());
        return units;
    }

    CSelectingScreen m_Screen;
};
} // namespace

// The capacity, the owner, the fleet standing still and out of battle, and
// the fleet in the army's own province.
TEST_F(TransportCommandTest, WhoMayBoardAFleet)
{
    CNavy& fleet = Transports(1, 1);
    CNavy& full = Transports(1, 1);
    // Loaded directly, without a command. With 8 already aboard, the army of 3 that fits the empty
    // fleet no longer fits here.
    full.LoadArmy(Army(1, 8));
    CNavy& english = Transports(1, 1, Eng(), 0);
    CNavy& moving = Transports(1, 1);
    // The fleet gets a path but is still located in province 1, so its movement is what has to
    // cause the refusal, not its place.
    moving.SetPath({4}, true);
    CNavy& fighting = Transports(1, 1);
    m_Battles.m_Fighting.insert(&fighting);
    CNavy& away = Transports(9, 1);
    CArmy& army = Army(1, 3);
    CArmy& heavy = Army(1, 11);
    const struct
    {
        CArmy* army;
        CNavy* fleet;
        bool valid;
        const char* why;
    } cases[] = {
        {&army, &fleet, true, "room aboard"},
        {&heavy, &fleet, false, "beyond the capacity"},
        {&army, &full, false, "beyond what is left"},
        {&army, &english, false, "another owner's fleet"},
        {&army, &moving, false, "a moving fleet"},
        {&army, &fighting, false, "a fighting fleet"},
        {&army, &away, false, "a fleet in another province"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Valid(CLoadArmyCommand(*c.army, *c.fleet)), c.valid) << c.why;

    // Only an army boards a fleet, and only a fleet takes it.
    const std::string swapped = "load_unit = { unit = { id = " + std::to_string(fleet.GetId().GetId()) +
                                " type = " + std::to_string(fleet.GetId().GetType()) + " } navy = { id = " +
                                std::to_string(army.GetId().GetId()) + " type = " +
                                std::to_string(army.GetId().GetType()) + " } }";
    // The constructor takes an army and a fleet by type, so exchanged identities can arrive only
    // through a block. The block itself reads without trouble; it is IsValid that turns the kinds
    // down.
    std::unique_ptr<CCommand> read = ReadCommandBytes(swapped, CStream::TYPE_TEXT);
    ASSERT_NE(read, nullptr);
    read->SetSender(PLAYER_MACHINE);
    EXPECT_FALSE(read->IsValid());
}

// Boarding clears the army's order; leaving gives it none. An army aboard a
// fleet at sea cannot leave it; in port it can.
TEST_F(TransportCommandTest, BoardingAndLeavingAFleet)
{
    CNavy& fleet = Transports(1, 1);
    CArmy& army = Army(1, 2);
    // Gives the army an order to lose; the assertion below makes sure it was really set, otherwise
    // the later check for TOKEN_none would prove nothing.
    army.SetOrder(COrder::Create(TOKEN_move_order, &army, &Province(10)));
    ASSERT_EQ(army.GetOrder().GetType(), TOKEN_move_order);
    CLoadArmyCommand load(army, fleet);
    ASSERT_TRUE(Run(load));
    EXPECT_EQ(army.GetCarryingNavy(), &fleet);
    EXPECT_EQ(fleet.GetCarriedUnits(), (std::vector<CArmy*>{&army}));
    EXPECT_EQ(army.GetOrder().GetType(), TOKEN_none);
    EXPECT_EQ(army.GetLocation(), &Province(1));
    army.SetOrder(COrder::Create(TOKEN_move_order, &army, &Province(10)));
    // The result of Run is left unchecked, since what counts is the effect: still one army aboard,
    // and the new order kept. Boarding a plane differs, because there a repeated Execute drops the
    // order.
    Run(load);
    EXPECT_EQ(fleet.GetCarriedUnits().size(), 1U) << "aboard already: nothing happens";
    EXPECT_EQ(army.GetOrder().GetType(), TOKEN_move_order);

    fleet.SetLocation(&Province(4));
    fleet.SetPath({9}, true);
    army.SetLocation(&Province(4));
    CUnloadArmyCommand unload(army);
    EXPECT_FALSE(Run(unload)) << "at sea";
    // The army's own location is still 4 at this point. The check for province 9 after unloading
    // shows that the army is set down where its fleet is.
    fleet.SetLocation(&Province(9));
    army.SetOrder(COrder::Create(TOKEN_move_order, &army, &Province(10)));
    ASSERT_TRUE(Run(unload));
    EXPECT_EQ(army.GetCarryingNavy(), nullptr);
    EXPECT_TRUE(fleet.GetCarriedUnits().empty());
    EXPECT_EQ(army.GetLocation(), &Province(9));
    EXPECT_EQ(army.GetOrder().GetType(), TOKEN_move_order);
    EXPECT_FALSE(Run(unload)) << "not aboard";
}

// After a boarding the carrier is selected instead of the army; a carrier
// selected alone is selected again. Headless nothing is selected.
TEST_F(TransportCommandTest, TheSelectionFollowsTheArmyAboard)
{
    CNavy& fleet = Transports(1, 1);
    CArmy& army = Army(1, 1);
    CArmy& other = Army(1, 1);
    // Both armies are selected although one boards. The check below expects the fleet alone, so
    // the other army has to lose its selection too.
    m_Screen.SelectUnit(army);
    m_Screen.SelectUnit(other);
    CLoadArmyCommand load(army, fleet);
    ASSERT_TRUE(Run(load));
    EXPECT_EQ(m_Screen.Selected(), (std::vector<const CUnit*>{&fleet}));
    EXPECT_FALSE(army.IsSelected());
    EXPECT_FALSE(other.IsSelected());

    // Empties the log so that it holds the second boarding alone. The fleet is by now the whole
    // selection, and the expected calls are one deselect and one select of it, without a "clear".
    m_Screen.m_Calls.clear();
    CLoadArmyCommand second(other, fleet);
    ASSERT_TRUE(Run(second));
    EXPECT_EQ(m_Screen.Selected(), (std::vector<const CUnit*>{&fleet}));
    const std::string id = std::to_string(fleet.GetId().GetId());
    EXPECT_EQ(m_Screen.m_Calls, (std::vector<std::string>{"deselect " + id, "select " + id}));

    CAir& plane = Planes(1);
    CArmy& para = Army(1, 1, Ger(), 30, "paratrooper");
    // The fleet is still selected when the paratroopers are added, so finding the plane alone
    // afterwards shows that the whole selection was replaced.
    m_Screen.SelectUnit(para);
    CLoadOnPlaneCommand board(para, plane);
    ASSERT_TRUE(Run(board));
    EXPECT_EQ(m_Screen.Selected(), (std::vector<const CUnit*>{&plane}));

    CSelectionList::ClearSelection(m_Screen.m_Selection);
    CCurrentGameState::Get().SetInGameIdler(nullptr);
    CArmy& third = Army(1, 1);
    // No screen is installed any more, so the flag is set by hand to imitate a selected army, and
    // taken back by hand at the end.
    third.SetSelected(true);
    CLoadArmyCommand headless(third, fleet);
    ASSERT_TRUE(Run(headless));
    EXPECT_FALSE(fleet.IsSelected());
    third.SetSelected(false);
}

// A plane takes paratroopers at its base, where the army stands, and lets
// them off only there; the army's order goes even when it does not board.
TEST_F(TransportCommandTest, BoardingAndLeavingAPlane)
{
    CAir& plane = Planes(1);
    CAir& english = Planes(1, Eng());
    CArmy& para = Army(1, 2, Ger(), 30, "paratrooper");
    CArmy& heavy = Army(1, 5, Ger(), 30, "paratrooper");
    CArmy& infantry = Army(1, 1);
    CArmy& elsewhere = Army(10, 1, Ger(), 30, "paratrooper");
    const struct
    {
        CArmy* army;
        CAir* air;
        bool valid;
        const char* why;
    } cases[] = {
        {&para, &plane, true, "at the base"},
        {&heavy, &plane, false, "beyond the capacity"},
        {&infantry, &plane, false, "cannot jump"},
        {&para, &english, false, "another owner's plane"},
        {&elsewhere, &plane, false, "the army stands elsewhere"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Valid(CLoadOnPlaneCommand(*c.army, *c.air)), c.valid) << c.why;

    para.SetOrder(COrder::Create(TOKEN_move_order, &para, &Province(10)));
    CLoadOnPlaneCommand load(para, plane);
    ASSERT_TRUE(Run(load));
    EXPECT_EQ(para.GetCarryingAir(), &plane);
    EXPECT_EQ(para.GetOrder().GetType(), TOKEN_none);
    para.SetOrder(COrder::Create(TOKEN_move_order, &para, &Province(10)));
    // Execute is called directly, past the validity check, to see what it does for an army that is
    // already aboard.
    load.Execute();
    EXPECT_EQ(plane.GetCarriedUnits().size(), 1U) << "aboard once";
    EXPECT_EQ(para.GetOrder().GetType(), TOKEN_none) << "the order goes all the same";

    CUnloadFromPlaneCommand unload(para);
    // SetLocation moves the plane but not its base, which stays province 1. Unloading is refused
    // until the two agree again.
    plane.SetLocation(&Province(9));
    EXPECT_FALSE(Run(unload)) << "away from its base";
    plane.SetLocation(&Province(1));
    ASSERT_TRUE(Run(unload));
    EXPECT_EQ(para.GetCarryingAir(), nullptr);
    EXPECT_TRUE(plane.GetCarriedUnits().empty());
    EXPECT_FALSE(Run(unload)) << "not aboard";
}

// The army off a plane is listed last in its province on every machine,
// selected there or not.
TEST_F(TransportCommandTest, TheProvinceListsAgreeWithAndWithoutASelection)
{
    CAir& plane = Planes(1);
    CArmy& para = Army(1, 1, Ger(), 30, "paratrooper");
    Army(1, 1);
    std::vector<const CUnit*> lists[2];
    // The flag also serves as the index: false fills lists[0], true fills lists[1].
    for (const bool selected : {false, true})
    {
        CLoadOnPlaneCommand load(para, plane);
        ASSERT_TRUE(Run(load));
        // A further army is created while the paratroopers are aboard, so they come last only if
        // leaving the plane puts them at the end again.
        Army(1, 1);
        para.SetSelected(selected);
        CUnloadFromPlaneCommand unload(para);
        ASSERT_TRUE(Run(unload));
        para.SetSelected(false);
        lists[selected] = Listed(Province(1));
        EXPECT_EQ(lists[selected].back(), &para) << selected;
    }
    // Each round adds one army, so the second list is exactly one longer than the first.
    EXPECT_EQ(lists[0].size() + 1, lists[1].size());
}

// The army's own machine, another machine, and the host, which commands the
// computer-run country's units and not the human-played one's.
TEST_F(TransportCommandTest, Senders)
{
    CNavy& fleet = Transports(1, 1);
    CNavy& theirFleet = Transports(6, 1, Eng(), 6);
    CAir& plane = Planes(1);
    CArmy& own = Army(1, 1);
    CArmy& para = Army(1, 1, Ger(), 30, "paratrooper");
    CArmy& theirs = Army(6, 1, Eng());
    CArmy& aboard = Army(1, 1);
    // Loaded directly, so that the unload commands below have an army aboard to be judged on.
    fleet.LoadArmy(aboard);
    CArmy& flying = Army(1, 1, Ger(), 30, "paratrooper");
    plane.LoadArmy(flying);
    const struct
    {
        int sender;
        bool own;
        bool theirs;
    } cases[] = {
        {PLAYER_MACHINE, true, false},
        {OTHER_MACHINE, false, false},
        {CCommand::HOST_MACHINE_ID, false, true},
    };
    // The commands are checked and not executed, so the three senders are judged on the same
    // situation.
    for (const auto& c : cases)
    {
        EXPECT_EQ(Valid(CLoadArmyCommand(own, fleet), c.sender), c.own) << c.sender;
        EXPECT_EQ(Valid(CLoadArmyCommand(theirs, theirFleet), c.sender), c.theirs) << c.sender;
        EXPECT_EQ(Valid(CUnloadArmyCommand(aboard), c.sender), c.own) << c.sender;
        EXPECT_EQ(Valid(CLoadOnPlaneCommand(para, plane), c.sender), c.own) << c.sender;
        EXPECT_EQ(Valid(CUnloadFromPlaneCommand(flying), c.sender), c.own) << c.sender;
    }
}

// Each command written and read back, text and binary, writes the same
// bytes; the base keys come last.
TEST_F(TransportCommandTest, BlocksRoundTrip)
{
    CNavy& fleet = Transports(1, 1);
    CAir& plane = Planes(1);
    CArmy& army = Army(1, 1);
    std::vector<std::unique_ptr<CCommand>> commands;
    // The commands are written and never run, so it does not matter that this army is aboard
    // nothing and is no paratrooper.
    commands.push_back(std::make_unique<CLoadArmyCommand>(army, fleet));
    commands.push_back(std::make_unique<CUnloadArmyCommand>(army));
    commands.push_back(std::make_unique<CLoadOnPlaneCommand>(army, plane));
    commands.push_back(std::make_unique<CUnloadFromPlaneCommand>(army));
    for (std::unique_ptr<CCommand>& command : commands)
    {
        command->SetSender(PLAYER_MACHINE);
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string written = WriteCommandBytes(*command, form);
            const std::unique_ptr<CCommand> read = ReadCommandBytes(written, form);
            ASSERT_NE(read, nullptr) << command->GetType();
            EXPECT_EQ(read->GetType(), command->GetType());
            EXPECT_EQ(WriteCommandBytes(*read, form), written) << command->GetType() << " " << form;
            EXPECT_FALSE(read->IsKeptForSynch());
        }
        const std::string text = WriteCommandText(*command);
        // The last "unit=" is compared with the first "tickstamp". If "unit=" were missing, rfind
        // would give npos, the largest value, and the check would fail.
        EXPECT_LT(text.rfind("unit="), text.find("tickstamp")) << text;
    }
    const std::string load = WriteCommandText(*commands[0]);
    EXPECT_LT(load.find("navy="), load.find("tickstamp"));
    const std::string onPlane = WriteCommandText(*commands[2]);
    EXPECT_LT(onPlane.find("air="), onPlane.find("tickstamp"));
}
