// The map screen's input on a generated world, without a window: boxes and
// clicks that select, right-click orders, the keys of the map screen and
// the cursor's choice. The player is a country with armies and fleets.

#include "application/in_game_idler.h"

#include "application/map_cursor.h"
#include "commands/clock_commands.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/human_player.h"
#include "gamestate/selection_groups.h"
#include "input/win_keyboard.h"
#include "input/window_message.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "maprender/map_mode_shell.h"
#include "net/session.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "unitcommands/expedition_commands.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Null provinces and provinces without a template count as not land, so callers can hand over the
// results of GetLocation and GetProvince as they come.
bool IsLand(const CProvince* province)
{
    return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// Joins a CInGameIdler to a keyboard and a local session that the tests control, and reads the
// outcome from the shell's selection or from State(). Orders leave the shell as commands and take
// effect when the session is updated, so a test must call Frame or m_Session->Update() before it
// looks at paths, groups or the speed.
class MapInputWorldTest : public LocalSessionWorldTest
{
protected:
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function only. Without this
        // question the steps below would go on with a world that was not set up.
        if (HasFatalFailure())
            return;
        StartGameState();
        // The counter is static and outlives a test, so it is set before the history and the
        // orders of battle are loaded and each world starts from the same count.
        CUnit::SetCounter(1);
        NewGameFromHistory();
        // ChoosePlayer looks through the units of the countries, so every order of battle has to
        // be loaded before it runs. The assertion leaves SetUp at the first country whose order
        // does not load.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                ASSERT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
        State().EnterGame(nullptr);
        ASSERT_TRUE(ChoosePlayer()) << "no country with armies and fleets";
        m_Shell = std::make_unique<CInGameIdler>();
        m_Shell->SetSession(m_Session.get());
        m_Shell->Init(nullptr, &m_Keyboard);
        // The current idler is a plain pointer to a shell owned by this fixture, which is why
        // TearDown sets it to null before it destroys the shell.
        COrvIdler::SetCurrent(m_Shell.get());
    }
    void TearDown() override
    {
        // The shell is null when SetUp stopped early. The selection is emptied first because it
        // holds plain pointers to units and provinces, and those must still exist while it lets
        // them go; the game state is reset only further down.
        if (m_Shell != nullptr)
            m_Shell->ClearSelection();
        COrvIdler::SetCurrent(nullptr);
        CTestScreen::SetCurrent(&m_View);
        m_Shell.reset();
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        LocalSessionWorldTest::TearDown();
    }

    // The first country with two armies on land in different provinces and
    // a fleet becomes the local player's.
    bool ChoosePlayer()
    {
        for (CCountry* country : State().GetCountries())
        {
            if (country == nullptr)
                continue;
            // The lists are emptied for each candidate, so the units of a country that was turned
            // down never end up among the player's.
            m_Armies.clear();
            m_Navies.clear();
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            {
                // A fleet needs only some location, in port or at sea, while an army must stand on
                // land. Other kinds of unit are left out of both lists. The pointers are borrowed
                // from the country, which owns the units.
                if (unit->GetSelectableType() == CSelectable::TYPE_NAVY && unit->GetLocation() != nullptr)
                    m_Navies.push_back(unit.get());
                else if (unit->GetSelectableType() == CSelectable::TYPE_ARMY && IsLand(unit->GetLocation()))
                    m_Armies.push_back(unit.get());
            }
            if (m_Navies.empty() || m_Armies.empty())
                continue;
            const CProvince* first = m_Armies.front()->GetLocation();
            // Comparing with the front army is enough: if any army stands elsewhere, there are two
            // in different provinces. This is also what OtherArmy relies on to find one.
            if (std::any_of(m_Armies.begin(), m_Armies.end(), [first](CUnit* unit) { return unit->GetLocation() != first; }))
            {
                State().SetLocalTag(country->GetTag());
                m_Player = country;
                return true;
            }
        }
        return false;
    }

    CUnit& FirstArmy() const { return *m_Armies.front(); }
    // An army standing somewhere else than the first.
    CUnit& OtherArmy() const
    {
        // The result is dereferenced at once, so an army away from the first must exist.
        // ChoosePlayer ensures that at the start; a test that moves armies has to keep it true
        // while it uses this helper.
        return **std::find_if(m_Armies.begin(), m_Armies.end(),
                              [this](CUnit* unit) { return unit->GetLocation() != FirstArmy().GetLocation(); });
    }
    // The position comes from the province's template and not from the unit, so all units in one
    // province share the same point on the map.
    static float X(const CUnit& unit) { return static_cast<float>(unit.GetLocation()->GetTemplate()->GetUnitX()); }
    static float Y(const CUnit& unit) { return static_cast<float>(unit.GetLocation()->GetTemplate()->GetUnitY()); }
    // Both corners are the same point, so the box has no area. It still takes the unit because the
    // selection allows a margin around the box.
    void BoxAround(const CUnit& unit) { m_Shell->SelectUnitsInBox(X(unit), Y(unit), X(unit), Y(unit)); }

    // Changes only which keys count as held, for Shift, Ctrl and Alt. The shell gets no key event
    // from this; that is what Queue is for.
    void Hold(int key) { m_Keyboard.OnKeyMessage(MESSAGE_KEY_DOWN, static_cast<std::uint32_t>(key), 0); }
    // The keyboard's end of frame lets go of every key the system no longer
    // holds down: here, all of them.
    void ReleaseKeys() { m_Keyboard.Update(); }
    // A key event as the window queues it, handed to the next frame.
    void Queue(int message, int code, bool consumed = false)
    {
        // The event does not touch m_Keyboard, so a combination such as Ctrl+3 needs Hold for the
        // modifier and Queue for the digit. With consumed set, the event arrives already marked as
        // handled.
        SInputEvent event;
        event.m_Key = code;
        event.m_Message = message;
        event.m_Keyboard = 1;
        event.m_Handled = consumed;
        m_Shell->OnInput(event);
    }
    void Frame()
    {
        // The shell goes first, since it turns the queued events into commands; the session then
        // runs them in the same frame. In the reverse order the effects would show one frame late.
        m_Shell->Update(true);
        m_Session->Update();
    }
    std::vector<CSelectable*> Selected() const
    {
        // A copy, so that a test can keep it and compare it with a later selection. Comparing two
        // of them compares the object pointers and their order.
        return std::vector<CSelectable*>(m_Shell->GetSelection().begin(), m_Shell->GetSelection().end());
    }
    bool AllOfKind(int kind) const
    {
        const std::vector<CSelectable*> selected = Selected();
        // An empty selection answers false. std::all_of alone is true for an empty range, and a
        // box that caught nothing would then pass as a box of the right kind.
        return !selected.empty() && std::all_of(selected.begin(), selected.end(), [kind](const CSelectable* object) {
            return object->GetSelectableType() == kind;
        });
    }
    bool IsSelected(const CSelectable& object) const
    {
        const std::vector<CSelectable*> selected = Selected();
        return std::find(selected.begin(), selected.end(), &object) != selected.end();
    }
    // A land neighbour of the province that the player controls.
    CProvince* OwnNeighbour(const CProvince& province) const
    {
        // Takes the first match in the order of the adjacencies and asks for the controller, not
        // the owner, so occupied land counts as the player's here.
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
            if (CProvince* neighbour = State().GetProvince(adjacency.m_Neighbour);
                IsLand(neighbour) && neighbour->GetController() == m_Player->GetTag())
                return neighbour;
        return nullptr;
    }
    static CProvince* SeaNeighbour(const CProvince& province)
    {
        // The template is tested separately because IsLand is false for a province without one,
        // and its plain negation would take such a province for sea.
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
            if (CProvince* neighbour = State().GetProvince(adjacency.m_Neighbour);
                neighbour != nullptr && neighbour->GetTemplate() != nullptr && !neighbour->GetTemplate()->IsLand())
                return neighbour;
        return nullptr;
    }

    // Declared before the shell that is given its address, so it is destroyed after the shell.
    CWinKeyboard m_Keyboard;
    std::unique_ptr<CInGameIdler> m_Shell;
    CCountry* m_Player = nullptr;
    std::vector<CUnit*> m_Armies;
    std::vector<CUnit*> m_Navies;
};

TEST_P(MapInputWorldTest, BoxesSelectTheFirstKindFoundAndTheHeldKeysChangeWhat)
{
    BoxAround(FirstArmy());
    EXPECT_TRUE(IsSelected(FirstArmy()));
    EXPECT_TRUE(AllOfKind(CSelectable::TYPE_ARMY)) << "land units win over fleets and air wings";
    EXPECT_EQ(m_Shell->GetLastRecalledGroup(), -1);

    // Without Shift the next box replaces; with Shift and units shown it extends.
    BoxAround(OtherArmy());
    EXPECT_FALSE(IsSelected(FirstArmy()));
    Hold(VK_SHIFT);
    // The first army was dropped by the box before, so finding both armies selected shows that
    // this box added to the selection.
    BoxAround(FirstArmy());
    ReleaseKeys();
    EXPECT_TRUE(IsSelected(FirstArmy()));
    EXPECT_TRUE(IsSelected(OtherArmy()));

    // Alt: nothing is selected and nothing is let go.
    const std::vector<CSelectable*> before = Selected();
    Hold(VK_MENU);
    // This box covers far more than the whole map. If Alt were ignored, the selection could not
    // stay as it was.
    m_Shell->SelectUnitsInBox(-1e6f, -1e6f, 1e6f, 1e6f);
    ReleaseKeys();
    EXPECT_EQ(Selected(), before);

    // A box over a fleet where no army of the player stands takes fleets only.
    for (CUnit* navy : m_Navies)
    {
        // Land units win over fleets, so a fleet counts only when no army is within 4 map units of
        // it on both axes. With an army at x 100 and a fleet at x 104 on the same y, 104 >= 104
        // and 96 <= 104 hold and the fleet is passed over; at x 105 the first test fails and the
        // fleet can be used.
        const bool armyThere = std::any_of(m_Armies.begin(), m_Armies.end(), [navy](CUnit* army) {
            return X(*army) + 4.0f >= X(*navy) && X(*army) - 4.0f <= X(*navy) && Y(*army) + 4.0f >= Y(*navy) &&
                   Y(*army) - 4.0f <= Y(*navy);
        });
        if (armyThere)
            continue;
        BoxAround(*navy);
        EXPECT_TRUE(IsSelected(*navy));
        EXPECT_TRUE(AllOfKind(CSelectable::TYPE_NAVY));
        break;
    }
}

TEST_P(MapInputWorldTest, AnArmyAtSeaIsNeverBoxed)
{
    CUnit& army = FirstArmy();
    CProvince* land = army.GetLocation();
    CProvince* sea = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand())
        {
            sea = province;
            break;
        }
    ASSERT_NE(sea, nullptr);
    // The army is put there directly, without a move order. BoxAround reads the location afresh,
    // so the box falls on the sea province where the army now is.
    army.SetLocation(sea);
    BoxAround(army);
    EXPECT_FALSE(IsSelected(army));
    // The army goes back to where history put it, so the world is left as the other helpers expect
    // it.
    army.SetLocation(land);
}

TEST_P(MapInputWorldTest, ClicksSelectOneObjectAndTheHeldKeysChangeWhat)
{
    CUnit& army = FirstArmy();
    m_Shell->ClickObject(&army);
    EXPECT_EQ(Selected(), std::vector<CSelectable*>{&army});

    // Shift on a unit of another kind changes nothing; on the selected unit
    // it takes just that one away.
    Hold(VK_SHIFT);
    m_Shell->ClickObject(m_Navies.front());
    EXPECT_EQ(Selected(), std::vector<CSelectable*>{&army});
    m_Shell->ClickObject(&OtherArmy());
    // Shift adds the second army because it is of the kind already selected, unlike the fleet just
    // before.
    EXPECT_EQ(Selected().size(), 2u);
    m_Shell->ClickObject(&army);
    EXPECT_EQ(Selected(), std::vector<CSelectable*>{&OtherArmy()});
    ReleaseKeys();

    // A click on land selects the province alone.
    m_Shell->ClickObject(army.GetLocation());
    EXPECT_EQ(Selected(), std::vector<CSelectable*>{army.GetLocation()});
    EXPECT_TRUE(AllOfKind(CSelectable::TYPE_PROVINCE));

    // Ctrl on a headquarters takes its armies all the way down; on a fleet
    // only the fleet.
    const auto headquarters = std::find_if(m_Player->GetUnits().GetUnits().begin(), m_Player->GetUnits().GetUnits().end(),
                                           [](const std::unique_ptr<CUnit>& unit) {
                                               return unit->IsLand() && !unit->GetChildren().empty();
                                           });
    Hold(VK_CONTROL);
    if (headquarters != m_Player->GetUnits().GetUnits().end())
    {
        std::vector<CUnit*> family;
        (*headquarters)->CollectSelfAndDescendants(family);
        m_Shell->ClickObject(headquarters->get());
        // The family includes the headquarters itself. Comparing the two answers tests both
        // directions: each army in it must be selected, and each unit of another kind must not be.
        for (CUnit* unit : family)
            EXPECT_EQ(IsSelected(*unit), unit->GetSelectableType() == CSelectable::TYPE_ARMY) << unit->GetName();
    }
    m_Shell->ClickObject(m_Navies.front());
    EXPECT_EQ(Selected(), std::vector<CSelectable*>{m_Navies.front()});
    ReleaseKeys();

    // A click on nothing empties the selection.
    m_Shell->ClickObject(nullptr);
    EXPECT_TRUE(Selected().empty());
}

TEST_P(MapInputWorldTest, ARightClickMovesTheSelectedArmyAndWithShiftQueuesTheMove)
{
    CUnit& army = FirstArmy();
    CProvince* first = OwnNeighbour(*army.GetLocation());
    ASSERT_NE(first, nullptr);
    // This may well be the province the army started from. That does no harm, since the queued
    // move is judged by the end of the path and by its length.
    CProvince* second = OwnNeighbour(*first);
    ASSERT_NE(second, nullptr);
    m_Shell->ClickObject(&army);
    m_Shell->OrderSelectionTo(*first, false);
    m_Session->Update();
    // The path is a list of province ids with the destination last. It must not be empty here,
    // because back() on an empty vector is undefined.
    ASSERT_FALSE(army.GetPath().empty());
    EXPECT_EQ(army.GetPath().back(), first->GetProvinceID());
    const std::vector<int> toFirst = army.GetPath();

    m_Shell->OrderSelectionTo(*second, true);
    m_Session->Update();
    // This has to be a fatal assertion: the std::equal below reads as many entries of the new path
    // as toFirst has. If the first move gave {7}, a queued move to 9 might give {7, 9}, which is
    // longer and begins the same way.
    ASSERT_GT(army.GetPath().size(), toFirst.size()) << "queued behind the first move";
    EXPECT_TRUE(std::equal(toFirst.begin(), toFirst.end(), army.GetPath().begin()));
    EXPECT_EQ(army.GetPath().back(), second->GetProvinceID());

    m_Shell->OrderSelectionTo(*first, false);
    m_Session->Update();
    EXPECT_EQ(army.GetPath().back(), first->GetProvinceID()) << "replaced without Shift";
}

TEST_P(MapInputWorldTest, DigitsStoreAndRecallSelectionGroupsOfOneKind)
{
    CUnit& army = FirstArmy();
    m_Shell->ClickObject(&army);
    Hold(VK_CONTROL);
    // Storing listens to the key-down message with Ctrl held; recalling further down uses the
    // character message without it.
    Queue(MESSAGE_KEY_DOWN, '3');
    Frame();
    ReleaseKeys();
    const SSelectionGroupBlock* block = State().GetSelectionGroups().GetBlock(m_Player->GetTag().GetIndex());
    ASSERT_NE(block, nullptr);
    // Groups keep ids and not pointers, so a stored unit may disappear without leaving a dangling
    // entry.
    EXPECT_EQ(block->m_Groups[3], std::vector<CID>{army.GetId()}) << "stored through a command";

    m_Shell->ClearSelection();
    Queue(MESSAGE_CHAR, '3');
    Frame();
    EXPECT_EQ(Selected(), std::vector<CSelectable*>{&army});
    EXPECT_EQ(m_Shell->GetLastRecalledGroup(), 3);
    // Again: the map centres on the group (no camera here), the selection stays.
    Queue(MESSAGE_CHAR, '3');
    Frame();
    EXPECT_EQ(Selected(), std::vector<CSelectable*>{&army});

    // A group of a fleet, a gone unit and an army recalls the fleet alone.
    m_Session->PostCommand(std::make_unique<CSelectionGroupCommand>(
        m_Player->GetTag(), std::vector<CID>{m_Navies.front()->GetId(), CID(CUnit::ID_TYPE, 999999), army.GetId()}, 5));
    m_Session->Update();
    Queue(MESSAGE_CHAR, '5');
    Frame();
    EXPECT_EQ(Selected(), std::vector<CSelectable*>{m_Navies.front()});

    // Any mouse selection forgets the group.
    m_Shell->ClickObject(&army);
    EXPECT_EQ(m_Shell->GetLastRecalledGroup(), -1);
}

TEST_P(MapInputWorldTest, PauseSpeedAndEscapeKeys)
{
    State().SetSpeed(2);
    const struct
    {
        int message;
        int code;
        bool consumed;
        bool pauses;
    } pauses[] = {
        {MESSAGE_CHAR, VK_SPACE, false, true},    {MESSAGE_KEY_DOWN, VK_PAUSE, false, true},
        {MESSAGE_CHAR, VK_PAUSE, false, false},   {MESSAGE_KEY_DOWN, VK_SPACE, false, false},
        {MESSAGE_CHAR, VK_SPACE, true, false},
    };
    for (const auto& c : pauses)
    {
        // Read anew in each round because the toggles carry over: the first row pauses, the second
        // resumes, and the other three must leave it there.
        const bool before = m_Shell->IsPaused();
        Queue(c.message, c.code, c.consumed);
        Frame();
        EXPECT_EQ(m_Shell->IsPaused() != before, c.pauses) << c.message << " " << c.code;
    }

    Queue(MESSAGE_CHAR, '+');
    Frame();
    EXPECT_EQ(State().GetSpeed(), 3);
    // Both events wait for the same frame and both must count: 3 goes down to 1, not to 2.
    Queue(MESSAGE_CHAR, '-');
    Queue(MESSAGE_CHAR, '-');
    Frame();
    EXPECT_EQ(State().GetSpeed(), 1);

    // Escape lets the selection go; with nothing selected it is the menu's.
    m_Shell->ClickObject(&FirstArmy());
    Queue(MESSAGE_KEY_DOWN, VK_ESCAPE);
    Frame();
    EXPECT_TRUE(Selected().empty());
}

TEST_P(MapInputWorldTest, InAMultiplayerGameSpaceDoesNothingAndAClientKeepsTheSpeed)
{
    m_Shell->SetMultiplayer(true);
    State().SetSpeed(2);
    const bool paused = m_Shell->IsPaused();
    Queue(MESSAGE_CHAR, VK_SPACE);
    Frame();
    EXPECT_EQ(m_Shell->IsPaused(), paused);
    EXPECT_TRUE(m_Shell->MayChangeSpeed()) << "the local session has the authority";
    Queue(MESSAGE_CHAR, '+');
    Frame();
    EXPECT_EQ(State().GetSpeed(), 3);

    // This session is used only for its client mode and is never updated. It lives on the stack,
    // so the shell gets the real session back below, before this one is destroyed.
    CSession client(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, CSessionConfiguration::MODE_CLIENT,
                    CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
    m_Shell->SetSession(&client);
    EXPECT_FALSE(m_Shell->MayChangeSpeed());
    m_Shell->IncreaseSpeed();
    m_Shell->SetSession(m_Session.get());
    // Runs whatever might have been posted, so that the unchanged speed of 3 means that no
    // increase came through.
    m_Session->Update();
    EXPECT_EQ(State().GetSpeed(), 3);
}

TEST_P(MapInputWorldTest, TheCursorTellsWhatARightClickWouldDo)
{
    CUnit& army = FirstArmy();
    CProvince* own = army.GetLocation();
    CProvince* sea = nullptr;
    for (CUnit* navy : m_Navies)
        if (CProvince* found = IsLand(navy->GetLocation()) ? SeaNeighbour(*navy->GetLocation()) : navy->GetLocation())
        {
            sea = found;
            break;
        }
    // A land province that is not the player's, its naval base (every port
    // of a generated world has one) emptied.
    CProvince* foreign = nullptr;
    // Requiring the controller to be the owner makes the later war and the hovered ground belong
    // to the same country.
    for (CProvince* province : State().GetProvinces())
        if (IsLand(province) && province->GetOwner().IsValid() && province->GetOwner() != m_Player->GetTag() &&
            province->GetController() == province->GetOwner())
        {
            foreign = province;
            break;
        }
    ASSERT_NE(foreign, nullptr);
    if (CProvinceBuilding* base = foreign->GetNavalBaseBuilding())
        base->SetSizes(CFixedPoint(), CFixedPoint());
    ASSERT_NE(sea, nullptr);
    CCountry& enemy = *foreign->GetController().GetCountry();
    // Both relations point to this local object, so the war must be taken out of them again before
    // the test returns.
    CWar war;
    m_Player->GetRelation(enemy.GetTag().GetIndex())->SetWar(&war);
    enemy.GetRelation(m_Player->GetTag().GetIndex())->SetWar(&war);

    CSelection armySelected;
    armySelected.AddTail(&army);
    CSelection navySelected;
    navySelected.AddTail(m_Navies.front());
    CSelection none;
    const struct
    {
        const char* what;
        bool box;
        const CSelection* selection;
        const CSelectable* hovered;
        bool overInterface;
        int cursor;
    } cases[] = {
        {"a box drag", true, &armySelected, own, false, MAP_CURSOR_BOX},
        {"nothing selected", false, &none, own, false, MAP_CURSOR_NONE},
        {"over the interface", false, &armySelected, own, true, MAP_CURSOR_POINTER},
        {"over an own unit", false, &armySelected, &OtherArmy(), false, MAP_CURSOR_POINTER},
        {"over nothing", false, &armySelected, nullptr, false, MAP_CURSOR_POINTER},
        {"over own ground", false, &armySelected, own, false, MAP_CURSOR_GO},
        {"over enemy ground", false, &armySelected, foreign, false, MAP_CURSOR_ATTACK},
        {"a fleet over land without a naval base", false, &navySelected, foreign, false, MAP_CURSOR_CANNOT_GO},
    };
    for (const auto& c : cases)
    {
        SMapCursorQuery query;
        query.m_BoxDragging = c.box;
        query.m_Selection = c.selection;
        query.m_HoveredObject = c.hovered;
        // Gives null when a unit or nothing is hovered, so the hovered province is filled in only
        // for the rows that pass a province.
        query.m_HoveredProvince = dynamic_cast<const CProvince*>(c.hovered);
        query.m_OverInterface = c.overInterface;
        query.m_Player = m_Player;
        EXPECT_EQ(ChooseMapCursor(query).m_Cursor, c.cursor) << c.what;
    }

    // An army over the sea boards a fleet of the player's that can carry it,
    // and cannot go without one.
    SMapCursorQuery query;
    query.m_Selection = &armySelected;
    query.m_HoveredObject = sea;
    query.m_Player = m_Player;
    auto* carrier = dynamic_cast<CNavy*>(m_Navies.front());
    ASSERT_NE(carrier, nullptr);
    CProvince* harbour = carrier->GetLocation();
    carrier->SetLocation(sea);
    // Whether the fleet can take the army depends on what the world generated, so the fleet is
    // asked and either cursor can be the right one. The fleet is moved to the hovered sea first,
    // because it can be boarded only where it is.
    const bool carries = carrier->CanLoadArmy(*army.AsArmy());
    EXPECT_EQ(ChooseMapCursor(query).m_Cursor, carries ? MAP_CURSOR_BOARD : MAP_CURSOR_CANNOT_GO);
    carrier->SetLocation(harbour);
    EXPECT_EQ(ChooseMapCursor(query).m_Cursor, MAP_CURSOR_CANNOT_GO);

    // A selected province is highlighted and takes no orders.
    CSelection provinceSelected;
    own->SetSelected(true);
    provinceSelected.AddTail(own);
    query.m_Selection = &provinceSelected;
    // The choice is kept so that the province's selected mark can be removed before the
    // expectations are evaluated.
    const SMapCursorChoice choice = ChooseMapCursor(query);
    own->SetSelected(false);
    EXPECT_EQ(choice.m_Cursor, MAP_CURSOR_NONE);
    EXPECT_EQ(choice.m_HighlightedProvince, own->GetProvinceID());

    m_Player->GetRelation(enemy.GetTag().GetIndex())->SetWar(nullptr);
    enemy.GetRelation(m_Player->GetTag().GetIndex())->SetWar(nullptr);
}

// The commands the map screen posts carry checks of their sender: a peer
// that plays another country, or names another player, is refused, so no
// machine runs the command.
TEST_P(MapInputWorldTest, CommandsOfTheMapScreenRefuseAForgedSender)
{
    // Anna on machine 2 plays the fixture's country and Rogue on machine 3 plays another one. A
    // sender's machine number leads to the player and so to the country he may command.
    constexpr int PLAYER_MACHINE = 2;
    constexpr int ROGUE_MACHINE = 3;
    CCountry* other = nullptr;
    for (CCountry* country : State().GetCountries())
        if (country != nullptr && country != m_Player && country->GetTag().GetIndex() != 0)
        {
            other = country;
            break;
        }
    ASSERT_NE(other, nullptr);
    CHumanPlayer anna("Anna", PLAYER_MACHINE, false);
    anna.SetCountry(m_Player->GetTag());
    State().AddHumanPlayer(anna);
    CHumanPlayer rogue("Rogue", ROGUE_MACHINE, false);
    rogue.SetCountry(other->GetTag());
    State().AddHumanPlayer(rogue);

    std::vector<int> area{FirstArmy().GetLocation()->GetProvinceID()};
    const std::vector<const CTheatre*> theatres = GetCountryTheatres(m_Player->GetTag());
    // Each command with the machine that may send it.
    std::vector<std::pair<std::unique_ptr<CCommand>, int>> commands;
    commands.emplace_back(
        std::make_unique<CSelectionGroupCommand>(m_Player->GetTag(), std::vector<CID>{FirstArmy().GetId()}, 1),
        PLAYER_MACHINE);
    commands.emplace_back(std::make_unique<CPauseGame>("Anna", false), PLAYER_MACHINE);
    commands.emplace_back(std::make_unique<CIncreaseGameSpeedCommand>(), CCommand::HOST_MACHINE_ID);
    commands.emplace_back(std::make_unique<CDecreaseGameSpeedCommand>(), CCommand::HOST_MACHINE_ID);
    if (!theatres.empty())
        commands.emplace_back(std::make_unique<CUpdateTheatreCommand>(theatres.front()->GetId(), area), PLAYER_MACHINE);
    for (const auto& [command, sender] : commands)
    {
        // The same command object is judged twice with only the sender changed, so a refusal can
        // come from nothing but the sender.
        command->SetSender(sender);
        EXPECT_TRUE(command->IsValid()) << command->GetType();
        command->SetSender(ROGUE_MACHINE);
        EXPECT_FALSE(command->IsValid()) << command->GetType();
    }
    // A selection group out of range or longer than the game has units.
    CSelectionGroupCommand outside(m_Player->GetTag(), {}, 10);
    outside.SetSender(PLAYER_MACHINE);
    EXPECT_FALSE(outside.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Worlds, MapInputWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
