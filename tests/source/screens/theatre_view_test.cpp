// The theatre screen on the tiny generated world with theatres of its own
// making: which theatre the screen chooses, the panel's needs and its build
// button for own and allied theatres, the fronts that get a row, the
// invasion plans run together, the needs met by orders in production; the
// front rows' stance button, needs and build, rows that outlive the fronts
// they were made from; and the figures behind the rows.

#include "screen_world_fixture.h"

#include "support/wanting_agent.h"

#include "ai/ai_agent.h"
#include "ai/ai_agent_state.h"
#include "ai/ai_invasion.h"
#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "application/in_game_idler.h"
#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/area_border.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/continent.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/region.h"
#include "net/session.h"
#include "orders/unit_plan.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "screens/theatres/theatre_figures.h"
#include "screens/theatres/theatre_rows.h"
#include "screens/theatres/theatre_view.h"
#include "text/localised_text.h"
#include "unitcommands/headquarters_commands.h"
#include "units/brigade_construction_definition.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/theatres_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// What MakeFront needs to build one border of a theatre. The order of m_Provinces matters: it is
// copied to the border as given, and a row reports its front provinces in that same order.
struct SFront
{
    // m_OtherSide is set as the border's local enemy whoever it is, so a test can also name a
    // friend here to get a front that earns no row.
    std::vector<CProvince*> m_Provinces;
    CCountryTag m_OtherSide;
};

// Each test starts from a fresh game in which every country's theatres are deleted, so the lists
// hold just what MakeTheatre adds. The usual order is MakeAllies, MakeTheatre, Want and then
// OpenView. Clicks go to the real buttons, and the commands they post are read back from the
// session's endpoint with TakePosted. They change the world only when a test executes them itself.
class TheatreViewTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {MENU_BAR_GUI_PATH, THEATRES_GUI_PATH}; }

    void SetUp() override
    {
        // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
        // asked for here before the world is used.
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game comes first, because Player() searches the countries of the current state.
        NewGameFromHistory();
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(Player().GetTag());
        State().FindHumanPlayer(m_Session->GetMachineId()).SetCountry(Player().GetTag());
        // Theatres from the new game would show up in the lists and in the choice of the selected
        // theatre.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                country->GetAIStrategy().DeleteTheatres();
        // Ample manpower keeps it from cutting build orders short. The front row test lowers it to
        // 3 on purpose.
        Player().SetManpower(CFixedPoint(100000));
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        // The view was built on a reference to the shell, so it has to go before the shell does.
        m_View.reset();
        m_Shell.reset();
        // The units hold plain pointers to agents owned by m_Agents. They are reset before the
        // agents are freed, since the units outlive this loop.
        for (CUnit* unit : m_WantingUnits)
            unit->SetAIAgent(nullptr);
        m_Agents.clear();
        // Done while the world still exists, and just for a test that handed the player to the AI.
        if (m_AIOn)
            State().TurnOffAI(false, Player().GetTag(), Player().GetTag().GetIndex());
        // Attached alliances are detached before m_Alliances destroys them, so no relation is left
        // with a freed alliance.
        for (const std::unique_ptr<CAlliance>& alliance : m_Alliances)
            alliance->Detach();
        m_Alliances.clear();
        ScreenWorldTest::TearDown();
    }

    // The first and the second real countries that own provinces.
    static CCountry& NthCountry(int n)
    {
        // n counts from 0. The decrement stands last in the chain, so just countries that pass the
        // other conditions use it up: with n = 1 the first match lowers it to 0 and the second
        // match is returned.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().GetIndex() != 0 && country->GetTag().IsReal() &&
                country->Exists() && country->GetActingCapitalLocation() != nullptr && n-- == 0)
                return *country;
        // Reached when fewer than n + 1 countries qualify. The caller then gets the country at
        // index 1, whether or not it passes the conditions above.
        return *State().GetCountries().at(1);
    }
    // Looked up anew on each call. A country without an acting capital location drops out of the
    // search, and the ones behind it then move up a place.
    static CCountry& Player() { return NthCountry(0); }
    static CCountry& Ally() { return NthCountry(1); }
    // A country the player counts no friend.
    static CCountry& Enemy()
    {
        // Starts at 2 to pass over Player() and Ally(). NthCountry keeps answering once the
        // matches run out, so the bound of 64 is what ends the search. The answer depends on the
        // alliances in force at the time of the call.
        for (int n = 2; n < 64; ++n)
            if (CCountry& country = NthCountry(n); !Player().IsFriend(country.GetTag(), true))
                return country;
        return NthCountry(2);
    }

    // Call it before Enemy(), which goes by friendship. Both sides refresh their relations and
    // lists after Attach, so that each counts the other from then on.
    void MakeAllies()
    {
        m_Alliances.push_back(std::make_unique<CAlliance>());
        m_Alliances.back()->SetFirst(Player().GetTag());
        m_Alliances.back()->SetSecond(Ally().GetTag());
        m_Alliances.back()->Attach();
        Player().UpdateRelationsAndLists();
        Ally().UpdateRelationsAndLists();
    }

    // Land provinces of the map other than the owner's capital, from the nth on.
    static std::vector<CProvince*> LandProvinces(std::size_t from, std::size_t count)
    {
        std::vector<CProvince*> provinces;
        std::size_t seen = 0;
        // seen rises just for provinces that passed the tests before it, so from counts land
        // provinces and not map indices. With from = 2 and count = 3 the third, fourth and fifth
        // matches are returned. A map with too few gives a shorter list, so callers that index
        // into it rely on its size.
        for (CMapProvince* province : CMap::GetInstance()->GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0 && IsLandProvince(*province) &&
                province->GetContinent() != nullptr && seen++ >= from && provinces.size() < count)
                provinces.push_back(province);
        return provinces;
    }

    // Builds a theatre with a real headquarters unit, which the screen needs for its title, stance
    // and plan. The owner must have an acting capital, since the headquarters is created there.
    // The returned reference is the one AddTheatre gives back, as the local pointer has been moved
    // away.
    CTheatre& MakeTheatre(CCountry& owner, const std::vector<SFront>& fronts)
    {
        auto theatre = std::make_unique<CTheatre>(owner.GetTag());
        // The counter supplies the theatre's own id and is moved on at once, so two theatres in
        // one test get different ids to be selected by.
        const std::int32_t counter = State().GetTheatreCounter();
        State().SetTheatreCounter(counter + 1);
        theatre->Install(owner.GetTag(), CID(CTheatre::ID_TYPE, static_cast<std::uint32_t>(counter)));
        const CID identity = CUnit::TakeNewId();
        // One more id is drawn and dropped, so the number after the headquarters' own is not
        // handed to a later unit.
        CUnit::TakeNewId();
        CCreateNewHQCommand command(owner.GetTag(), LEVEL_THEATRE, owner.GetActingCapital(), identity);
        // Executed directly instead of posted, so the unit exists before its id is given to the
        // theatre.
        command.Execute();
        theatre->SetUnitId(identity);
        for (const SFront& front : fronts)
            theatre->AddFront(MakeFront(front), false);
        return owner.GetAIStrategy().AddTheatre(std::move(theatre));
    }
    // Makes a new border on each call, which lets a test replace a theatre's fronts after
    // ReleaseFronts.
    static std::unique_ptr<CAreaBorder> MakeFront(const SFront& front)
    {
        auto border = std::make_unique<CAreaBorder>();
        border->GetProvinces() = front.m_Provinces;
        border->SetLocalEnemy(front.m_OtherSide);
        border->SetFront(true);
        return border;
    }
    // Gives the theatre's headquarters an agent that asks for the wanted counts, one entry per
    // sub-unit type index. m_Agents owns the agent and m_WantingUnits remembers the unit, so that
    // TearDown can undo the link. Call it before OpenView, as the needs are worked out when the
    // screen is shown.
    void Want(const CTheatre& theatre, std::vector<int> wanted)
    {
        CUnit* headquarters = theatre.GetUnit();
        ASSERT_NE(headquarters, nullptr);
        m_Agents.push_back(std::make_unique<CWantingAgent>(headquarters->GetOwner(), std::move(wanted)));
        headquarters->SetAIAgent(m_Agents.back().get());
        m_WantingUnits.push_back(headquarters);
    }
    // One of each sub-unit type's count, the first type given n.
    static std::vector<int> FirstTypeWanted(int n)
    {
        // The vector has an entry for every type, so it compares directly with GetForceNeeds and
        // OrderedTypes. With n = 0 it is all zeros, which stands for no need left.
        std::vector<int> wanted(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
        wanted.at(FirstLandType()) = n;
        return wanted;
    }
    // The first land type the country may build without a limit.
    static std::size_t FirstLandType()
    {
        // A threshold for the type's remaining build count. A type with a small cap could cut the
        // orders below what the headquarters wants and upset the exact comparisons.
        constexpr int UNLIMITED = 1000000;
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsLand() && type->IsBuildable() && Player().CountMaxUnitsStillBuildable(*type) >= UNLIMITED)
                return static_cast<std::size_t>(type->GetIndex());
        return 0;
    }

    // Creates the view on the first call and afterwards just shows the same one again. References
    // from an earlier call therefore stay good, and a test calls it twice to see what a new
    // opening works out.
    CTheatreView& OpenView()
    {
        if (m_View == nullptr)
        {
            m_View = std::make_unique<CTheatreView>(*m_Shell);
            // Draws of 0: every qualifying type scores above 0.
            m_View->SetDrawSource([] { return CForceBuildStep::TDraw([] { return 0; }); });
        }
        m_View->Show();
        return *m_View;
    }
    std::string PanelText(const char* name) const { return Text(*m_View->GetPanel(), name); }
    // Gives null when the panel has no such button or it is of another class. Like PanelText it
    // needs OpenView first.
    CButton* PanelButton(const char* name) const
    {
        return dynamic_cast<CButton*>(m_View->GetPanel()->FindButton(name));
    }
    // Keeps the list's entries that are of the asked row type and skips the rest; an unknown list
    // gives an empty result. The pointers are borrowed from the list box, so fetch them again
    // after an Update that may change the rows.
    template <typename TRow> std::vector<TRow*> Rows(const char* list) const
    {
        std::vector<TRow*> rows;
        if (CListBox* box = m_View->FindList(list))
            for (CStandardlistboxItem* row : box->GetOptions())
                if (auto* typed = dynamic_cast<TRow*>(row))
                    rows.push_back(typed);
        return rows;
    }
    static std::string Text(const CWindow& window, const char* name)
    {
        // A name may belong to either kind of text box, so both are tried. The fallback text makes
        // a wrong name fail the comparison instead of reading a null pointer.
        if (const CInstantTextBox* box = window.FindInstantTextBox(name))
            return box->GetShownText();
        if (const CGuiTextBox* box = window.FindTextBox(name))
            return box->GetShownText();
        return "<missing>";
    }
    static void Click(const CWindow& window, const char* name)
    {
        auto* button = dynamic_cast<CButton*>(window.FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        ClickButton(*button);
    }
    // The endpoint is asked for its whole waiting list each time, and m_Seen marks how much of it
    // earlier calls handed out. If the first call saw 3 commands and the next sees 5, the next
    // returns those at indices 3 and 4. Calling it and dropping the result skips what was posted
    // so far.
    std::vector<std::unique_ptr<CCommand>> TakePosted()
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        std::vector<std::unique_ptr<CCommand>> fresh;
        for (std::size_t i = m_Seen; i < commands.size(); ++i)
            fresh.push_back(std::move(commands[i]));
        m_Seen = commands.size();
        return fresh;
    }
    // Per sub-unit type, what the orders ask for; every order valid and for
    // units under the headquarters.
    std::vector<int> OrderedTypes(const std::vector<std::unique_ptr<CCommand>>& posted) const
    {
        std::vector<int> counts(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
        for (const std::unique_ptr<CCommand>& command : posted)
        {
            // Any other kind of command among the posted ones counts as a failure, so tests pass
            // just what a build click should have posted. The loop goes on after it, because a
            // function that returns a value cannot use the fatal assertions.
            const auto* order = dynamic_cast<const CConstructUnitCommand*>(command.get());
            EXPECT_NE(order, nullptr);
            if (order == nullptr)
                continue;
            EXPECT_TRUE(order->IsValid()) << "every machine takes the order";
            EXPECT_EQ(order->GetCountry(), Player().GetTag());
            // An order asks for its brigades as many times as its amount: two brigades of one type
            // with an amount of 3 add 6 to that type.
            for (const auto& brigade : order->GetBrigades().Get())
                counts.at(static_cast<std::size_t>(brigade->GetType().GetIndex())) += order->GetAmount();
        }
        return counts;
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CTheatreView> m_View;
    std::vector<std::unique_ptr<CWantingAgent>> m_Agents;
    // Not owned; kept so that TearDown can take the agents off these units.
    std::vector<CUnit*> m_WantingUnits;
    std::vector<std::unique_ptr<CAlliance>> m_Alliances;
    // The number of waiting commands already handed out by TakePosted.
    std::size_t m_Seen = 0;
    bool m_AIOn = false;
};
} // namespace

// The ally's headquarters is given real needs, so the build button being off comes from whose
// theatre it is and not from having nothing to build.
TEST_P(TheatreViewTest, WithoutTheatresOfItsOwnThePlayerSeesTheFirstAlliedOneWithItsBuildButtonOff)
{
    MakeAllies();
    const CTheatre& allied = MakeTheatre(Ally(), {});
    Want(allied, FirstTypeWanted(4));
    CTheatreView& view = OpenView();
    EXPECT_TRUE(Rows<CTheatreEntry>(CTheatreView::OWN_LIST).empty());
    ASSERT_EQ(Rows<CTheatreEntry>(CTheatreView::ALLIED_LIST).size(), 1u);
    EXPECT_EQ(view.GetSelectedTheatre(), allied.GetId());
    EXPECT_EQ(PanelText("title"), allied.GetUnit()->GetName());
    EXPECT_EQ(PanelText("immediate_needs"), theatres::GetForceListText(FirstTypeWanted(4)));
    ASSERT_NE(PanelButton(CTheatreView::BUILD_BUTTON), nullptr);
    EXPECT_TRUE(PanelButton(CTheatreView::BUILD_BUTTON)->IsDisabled()) << "the ally builds its own";
    EXPECT_EQ(PanelText("land_stance"), CUnitPlan::GetStanceName(allied.GetUnit()->GetPlan().GetStance()));
    EXPECT_EQ(PanelText("objective"), GetLocalisedText("NO_OBJECTIVES"));
    EXPECT_EQ(PanelText("current_operation"), GetLocalisedText("NO_INVASION_PLAN"));
}

// The map selection is read when the screen opens, which is why the view is hidden and opened
// again after AddToSelection. The reference from the first opening still names the same view.
TEST_P(TheatreViewTest, AHeadquartersSelectedOnTheMapChoosesItsTheatreOnOpening)
{
    const CTheatre& first = MakeTheatre(Player(), {});
    const CTheatre& second = MakeTheatre(Player(), {});
    CTheatreView& view = OpenView();
    EXPECT_EQ(view.GetSelectedTheatre(), first.GetId());
    EXPECT_EQ(Rows<CTheatreEntry>(CTheatreView::OWN_LIST).size(), 2u);
    view.Hide();
    m_Shell->AddToSelection(*second.GetUnit());
    OpenView();
    EXPECT_EQ(view.GetSelectedTheatre(), second.GetId());
    EXPECT_EQ(PanelText("title"), second.GetUnit()->GetName());

    // A row's click chooses its theatre at the next update.
    ClickButton(*dynamic_cast<CButton*>(
        Rows<CTheatreEntry>(CTheatreView::OWN_LIST).front()->GetWindow()->FindButton("background_button")));
    view.Update();
    EXPECT_EQ(view.GetSelectedTheatre(), first.GetId());
    EXPECT_EQ(PanelText("title"), first.GetUnit()->GetName());
}

TEST_P(TheatreViewTest, FrontsFacingAFriendOrOfOneProvinceGetNoRow)
{
    MakeAllies();
    const std::vector<CProvince*> land = LandProvinces(0, 8);
    ASSERT_EQ(land.size(), 8u);
    // The first and the last front qualify. The second has a single province and the third faces
    // the ally, so rows[0] is land[0] to land[1] and rows[1] is land[5] to land[7].
    MakeTheatre(Player(), {{{land[0], land[1]}, Enemy().GetTag()},
                           {{land[2]}, Enemy().GetTag()},
                           {{land[3], land[4]}, Ally().GetTag()},
                           {{land[5], land[6], land[7]}, Enemy().GetTag()}});
    OpenView();
    const std::vector<CAreaEntry*> rows = Rows<CAreaEntry>(CTheatreView::AREA_LIST);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->GetFrontProvinces(), (std::vector<int>{land[0]->GetProvinceID(), land[1]->GetProvinceID()}));
    // Of three provinces the middle is index 1, land[6]. For the two provinces of rows[0] the
    // second is chosen, so its title names land[1].
    EXPECT_EQ(rows[1]->GetChosenProvince(), land[6]->GetProvinceID()) << "the middle one";
    EXPECT_EQ(Text(*rows[0]->GetWindow(), "title"),
              LocalizeWithTwoParams("FRONT_TITLE", "FROM", land[1]->GetName(), "TO", Enemy().GetName()));
}

TEST_P(TheatreViewTest, TwoInvasionPlansOfTheTheatreRunTogether)
{
    const CTheatre& theatre = MakeTheatre(Player(), {});
    State().AITakeOver(Player().GetTag(), Player().GetTag().GetIndex());
    // Set right after the takeover, so TearDown switches the AI off even when a later assertion
    // ends the test early.
    m_AIOn = true;
    COrvAI* ai = State().FindAI(Player().GetTag().GetIndex());
    ASSERT_NE(ai, nullptr);
    const std::vector<CProvince*> land = LandProvinces(0, 4);
    for (std::size_t plan = 0; plan < 2; ++plan)
    {
        // Plan 0 targets land[0] from port land[1], and plan 1 targets land[2] from port land[3].
        // Saving the fresh invasion first gives a full state, in which just the port and the
        // armies are replaced before it is restored.
        auto* invasion = new CAIInvasion(Player().GetTag(), *land[2 * plan], ai);
        CAIAgentState state;
        invasion->SaveState(state);
        state.Set(TOKEN_port, {land[2 * plan + 1]->GetProvinceID()});
        std::vector<int> armies;
        // The theatre's headquarters is listed among the plan's armies, which ties the invasion to
        // this theatre.
        ai_agent_state::AppendId(armies, theatre.GetUnit()->GetId());
        state.Set(TOKEN_armies, armies);
        invasion->RestoreState(state);
        ai->AddInvasionAgent(invasion);
    }
    OpenView();
    // The texts follow one another with no separator, in the order in which the plans were added.
    std::string expected;
    for (std::size_t plan = 0; plan < 2; ++plan)
        expected += LocalizeWithTwoParams("THEATRE_INVASION", "TARGET", land[2 * plan]->GetName(), "STAGE",
                                          land[2 * plan + 1]->GetName());
    EXPECT_EQ(PanelText("current_operation"), expected);
}

// The build orders run as constructions under the headquarters; shown
// again, the screen counts them against what the headquarters wants.
TEST_P(TheatreViewTest, NeedsMetByOrdersInProductionShowNothingMoreIsNeeded)
{
    const CTheatre& theatre = MakeTheatre(Player(), {});
    // Two land sub-units go in batches, whatever size a division may have.
    Want(theatre, FirstTypeWanted(2));
    CTheatreView& view = OpenView();
    ASSERT_FALSE(PanelButton(CTheatreView::BUILD_BUTTON)->IsDisabled());
    ClickButton(*PanelButton(CTheatreView::BUILD_BUTTON));
    std::vector<std::unique_ptr<CCommand>> posted = TakePosted();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(OrderedTypes(posted), FirstTypeWanted(2));
    // No game loop runs here, so the test executes the posted orders itself. The 2 wanted minus
    // the 2 now in production leave 0, which the next opening finds.
    for (const std::unique_ptr<CCommand>& command : posted)
        command->Execute();
    OpenView();
    EXPECT_EQ(PanelText("immediate_needs"), GetLocalisedText(CTheatreView::NO_NEEDS_KEY));
    EXPECT_TRUE(PanelButton(CTheatreView::BUILD_BUTTON)->IsDisabled());
    EXPECT_EQ(view.GetForceNeeds(), FirstTypeWanted(0));
}

TEST_P(TheatreViewTest, WithoutAnActingCapitalTheBuildButtonsStayOff)
{
    const std::vector<CProvince*> land = LandProvinces(0, 2);
    const CTheatre& theatre = MakeTheatre(Player(), {{land, Enemy().GetTag()}});
    // With 5 wanted, the panel's button cannot be off merely for lack of needs.
    Want(theatre, FirstTypeWanted(5));
    // Placed last before opening, because MakeTheatre needs the acting capital and Player() may
    // name another country afterwards.
    Player().SetActingCapital(0);
    OpenView();
    EXPECT_TRUE(PanelButton(CTheatreView::BUILD_BUTTON)->IsDisabled());
    for (CAreaEntry* row : Rows<CAreaEntry>(CTheatreView::AREA_LIST))
        EXPECT_TRUE(dynamic_cast<CButton*>(row->GetWindow()->FindButton("build"))->IsDisabled());
}

TEST_P(TheatreViewTest, AFrontRowStepsItsStanceAndBuildsWhatTheFrontStillNeeds)
{
    const std::vector<CProvince*> land = LandProvinces(0, 3);
    CTheatre& theatre = MakeTheatre(Player(), {{land, Enemy().GetTag()}});
    // The row starts from the plan's stance. One click then steps the row from STANCE_BLITZ to
    // STANCE_WITHDRAW while the plan keeps STANCE_BLITZ, so the odds text is still expected for
    // the latter.
    theatre.GetUnit()->GetPlan().SetStance(STANCE_BLITZ);
    OpenView();
    ASSERT_EQ(Rows<CAreaEntry>(CTheatreView::AREA_LIST).size(), 1u);
    CAreaEntry& row = *Rows<CAreaEntry>(CTheatreView::AREA_LIST).front();
    EXPECT_EQ(row.GetStance(), STANCE_BLITZ);
    Click(*row.GetWindow(), "stance");
    m_View->Update();
    EXPECT_EQ(row.GetStance(), STANCE_WITHDRAW);
    EXPECT_EQ(Text(*row.GetWindow(), "stance_label"), CUnitPlan::GetStanceName(STANCE_WITHDRAW));
    EXPECT_EQ(Text(*row.GetWindow(), "odds_description"),
              GetLocalisedText(theatres::GetOddsKey(STANCE_BLITZ, theatre.GetUnit()->GetPlan().GetPowerRatio().GetRaw())))
        << "the words follow the plan's stance";

    const std::vector<int> before = row.GetForceNeeds();
    ASSERT_TRUE(theatres::HasPositiveCount(before)) << "an enemy front wants forces";
    // Too little manpower for large orders, so the build may cover just part of the needs and
    // leave a rest to show.
    Player().SetManpower(CFixedPoint(3));
    Click(*row.GetWindow(), "build");
    // This is the first TakePosted of the test, so a command posted by the stance click would turn
    // up here and fail the check for build orders.
    const std::vector<int> ordered = OrderedTypes(TakePosted());
    std::vector<int> rest = before;
    for (std::size_t type = 0; type < rest.size(); ++type)
        rest[type] -= ordered[type];
    // The row takes off what it has just ordered without waiting for an Update: a need of 5 with 2
    // ordered would show 3.
    EXPECT_EQ(row.GetForceNeeds(), rest);
    const std::string shown = Text(*row.GetWindow(), "forces_needs");
    EXPECT_EQ(shown, theatres::HasPositiveCount(rest) ? theatres::GetForceListText(rest)
                                                      : GetLocalisedText(CTheatreView::NO_NEEDS_KEY));
}

// The rows copied what they show: after the fronts were built anew a
// click on an old row reads no freed front, and the panel follows the new
// fronts, whose build orders for the headquarters.
TEST_P(TheatreViewTest, FrontsRebuiltUnderAnOpenScreenLeaveNoRowReadingThem)
{
    const std::vector<CProvince*> land = LandProvinces(0, 6);
    CTheatre& theatre = MakeTheatre(Player(), {{{land[0], land[1]}, Enemy().GetTag()}});
    OpenView();
    ASSERT_EQ(Rows<CAreaEntry>(CTheatreView::AREA_LIST).size(), 1u);
    CAreaEntry* old = Rows<CAreaEntry>(CTheatreView::AREA_LIST).front();
    // Frees the fronts the open row was made from. Both clicks on the old row come before the
    // Update, while it is still in the list.
    theatre.ReleaseFronts();
    theatre.AddFront(MakeFront({{land[2], land[3], land[4]}, Enemy().GetTag()}), false);
    Click(*old->GetWindow(), "stance");
    Click(*old->GetWindow(), "build");
    // The result is dropped to move m_Seen past whatever the old row posted, so the later check
    // sees just the new row's orders.
    TakePosted();
    m_View->Update();
    const std::vector<CAreaEntry*> rows = Rows<CAreaEntry>(CTheatreView::AREA_LIST);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()->GetFrontProvinces(),
              (std::vector<int>{land[2]->GetProvinceID(), land[3]->GetProvinceID(), land[4]->GetProvinceID()}));
    Click(*rows.front()->GetWindow(), "build");
    const std::vector<std::unique_ptr<CCommand>> posted = TakePosted();
    ASSERT_FALSE(posted.empty());
    // Called for the checks inside it; the counts are not needed.
    OrderedTypes(posted);
}

// The first picture that exists wins: a province's own, its regions', the
// other side's country when it stands on that country's continent, the
// continent's; the later names are never asked once one exists.
TEST_P(TheatreViewTest, AFrontPictureIsTheProvincesOwnBeforeItsRegionAndContinent)
{
    const CProvince& province = *LandProvinces(0, 1).front();
    ASSERT_NE(province.GetRegions().GetHead(), nullptr);
    const std::string own = "GFX_theatres_" + std::to_string(province.GetProvinceID());
    const std::string region = "GFX_theatres_" + province.GetRegions().GetHead()->GetValue()->GetKey();
    const std::string continent = "GFX_theatres_continent_" + province.GetContinent()->GetKey();
    struct SCase
    {
        std::vector<std::string> m_Existing;
        std::string m_Chosen;
        // How many names may be asked for, or 0 where the number is left unchecked because it
        // depends on how many regions the province has.
        std::size_t m_Asked;
    };
    // In the second case the province's own name is asked first and is missing, then its first
    // region's name exists, which makes 2. No other side is passed, so the country's picture plays
    // no part.
    const SCase cases[] = {
        {{own, region, continent}, own, 1},
        {{region, continent}, region, 2},
        {{continent}, continent, 0},
        {{}, "", 0},
    };
    for (const SCase& test : cases)
    {
        std::vector<std::string> asked;
        const std::string chosen = theatres::ChooseFrontPicture(province, nullptr, [&](const std::string& name) {
            asked.push_back(name);
            return std::find(test.m_Existing.begin(), test.m_Existing.end(), name) != test.m_Existing.end();
        });
        EXPECT_EQ(chosen, test.m_Chosen);
        if (test.m_Asked > 0)
            EXPECT_EQ(asked.size(), test.m_Asked) << test.m_Chosen;
    }
}

// The parametrised tests above run just through this line, each of them once on the tiny world.
INSTANTIATE_TEST_SUITE_P(Worlds, TheatreViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

TEST(TheatreFigures, OddsBandsAndTheirWords)
{
    struct SCase
    {
        std::int32_t m_Odds;
        int m_Stance;
        int m_Band;
        const char* m_Key;
    };
    // The pairs sit on the edges of the bands: up to 500 is band 3, 501 to 750 is band 2 and from
    // 751 it is band 1. Attack and blitz share the ATTACK words, while defend, withdraw and
    // prepare share the DEFEND words. A stance of 7 matches none of them and gets the key without
    // either word.
    const SCase cases[] = {
        {750, STANCE_ATTACK, 2, "ODDS_ATTACK_AVERAGE"}, {751, STANCE_BLITZ, 1, "ODDS_ATTACK_GOOD"},
        {500, STANCE_DEFEND, 3, "ODDS_DEFEND_BAD"},     {501, STANCE_WITHDRAW, 2, "ODDS_DEFEND_AVERAGE"},
        {0, STANCE_PREPARE, 3, "ODDS_DEFEND_BAD"},      {5000, 7, 1, "ODDS_GOOD"},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(theatres::GetOddsBand(test.m_Odds), test.m_Band) << test.m_Odds;
        EXPECT_EQ(theatres::GetOddsKey(test.m_Stance, test.m_Odds), test.m_Key) << test.m_Odds;
    }
}

TEST(TheatreFigures, TheFrontIsNamedByItsMiddleUnlessAnotherIsWorthMuchMore)
{
    struct SCase
    {
        const char* m_Name;
        std::vector<std::int64_t> m_Values;
        int m_Chosen;
    };
    // The cases fit a score of value / 4000 plus a weight that reaches 1 at index size / 2. {3999,
    // 0} gives 0.99975 against 1 and loses, while {4000, 0} ties at 1 and the earlier index stays.
    // In {0, 2000, 0, 0, 0} index 1 has 0.5 + 0.5 and ties with the middle. For {-5000, -5000} the
    // best is -0.25, which is not above 0, so the answer is -1.
    const SCase cases[] = {
        {"two of nothing take the second", {0, 0}, 1},
        {"the first 3999 above still loses", {3999, 0}, 1},
        {"the first 4000 above ties and keeps its place", {4000, 0}, 0},
        {"five weigh 0, 0.5, 1, 0.5, 0", {0, 0, 0, 0, 0}, 2},
        {"half a step before the middle loses with 1999", {0, 1999, 0, 0, 0}, 2},
        {"and ties with 2000, keeping its earlier place", {0, 2000, 0, 0, 0}, 1},
        {"no score above 0 names none", {-5000, -5000}, -1},
        {"a single province names none", {9000}, -1},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(theatres::ChooseFrontProvince(test.m_Values), test.m_Chosen) << test.m_Name;
}
