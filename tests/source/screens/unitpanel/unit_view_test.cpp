// The unit panel on the tiny generated world: the activity, the leader
// button's cases, the counter size, the strength lines and bars, the
// only-button and its Shift marks, and the name committed as a command.

#include "screens/unitpanel/unit_view.h"

#include "application/selected_unit_panels.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combat_unit_owners.h"
#include "diplomacy/war.h"
#include "gui/edit_box.h"
#include "gui/sprite_button.h"
#include "input/keyboard.h"
#include "institutions/leader.h"
#include "map/province_template.h"
#include "units/unit_kinds.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "unitcommands/disband_commands.h"
#include "worldgen/gui_writer.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{
// The battles answer the units' questions while it lives.
struct SCombatOwners
{
    // The owner registration is global. Tying it to a local object clears it again even when an
    // ASSERT returns from the test early.
    SCombatOwners() { SetUnitOwners(&GetCombatUnitOwners()); }
    ~SCombatOwners() { SetUnitOwners(nullptr); }
};

// Answers just the Shift question from a plain flag, so a test can press and release the key
// between two calls.
class CShiftKeys : public CNullKeyboard
{
public:
    bool IsShiftDown() const override { return m_Shift; }
    bool m_Shift = false;
};

class UnitViewTest : public UnitPanelRowsTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {UNIT_PANEL_GUI_PATH, DIALOG_GUI_PATH}; }

    void SetUp() override
    {
        UnitPanelRowsTest::SetUp();
        // An ASSERT failing in the base SetUp returns only from that function, so the failure has
        // to be looked for here before the shell is used.
        if (HasFatalFailure())
            return;
        // The shell is given the address of the fixture's keyboard, so later changes of m_Shift
        // reach the views through it.
        m_Shell->Init(nullptr, &m_Keys);
    }
    void TearDown() override
    {
        // An invalid tag and an empty date end the loan. This comes before the base teardown,
        // while the units can still be reached through these pointers.
        for (CUnit* unit : m_Lent)
            unit->SetExpeditionary(CCountryTag(), COrvDate());
        UnitPanelRowsTest::TearDown();
    }

    // All views made here share m_Marked, so a mark set through one view can be seen by the
    // others. The view is read-only unless editable is passed.
    std::unique_ptr<CUnitView> View(CUnit& unit, bool editable = false)
    {
        return std::make_unique<CUnitView>(unit, *m_Shell, editable, &m_Marked);
    }
    // Raises every sub-unit to its maximum organisation. The activity tooltip complains about low
    // organisation, so a unit meant to count as ready has to go through this.
    static void Fit(CUnit& unit)
    {
        for (const auto& subUnit : unit.GetSubUnits())
            subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
    }
    // The vector holds the same type pointer once for each brigade, so Division(3) is three
    // infantry brigades, all at full organisation.
    CUnit& Division(int brigades)
    {
        CUnit& unit = MakeUnit(LEVEL_DIVISION, std::vector<const CSubUnitDefinition*>(brigades, &Type("infantry_brigade")));
        Fit(unit);
        return unit;
    }
    // Returns null when the database has no valid naval type; the tests assert on that before they
    // build a fleet.
    static const CSubUnitDefinition* FirstNavalType()
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsNaval())
                return type;
        return nullptr;
    }
    // A null controller means that any controller will do, as for a sea province. The first match
    // is returned, so equal arguments give the same province while control does not change.
    CProvince* FindProvince(bool land, const CCountryTag* controller) const
    {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsLand() == land &&
                (controller == nullptr || province->GetController() == *controller))
                return province;
        return nullptr;
    }
    // A country at war with the player.
    CCountry* MakeEnemy()
    {
        // The chosen country must control a land province, because the tests go on to look for one
        // with FindProvince. Rebels and the player are left out.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country != m_Player && country->GetTag().IsValid() && !country->GetTag().IsRebel() &&
                FindProvince(true, &country->GetTag()) != nullptr)
            {
                auto* war = new CWar;
                State().AddActiveWar(war);
                // The player is the attacker and the other country the defender. Both war statuses
                // are updated only once both sides are in the war.
                war->AddAttacker(false, false, m_Player->GetTag());
                war->AddDefender(false, false, country->GetTag());
                m_Player->UpdateWarStatus(false, false);
                country->UpdateWarStatus(false, false);
                return country;
            }
        return nullptr;
    }
    std::string Tooltip(const CUnitView& view, const char* name, int which = 0) const
    {
        // Looks among the elements first and then among the icons. A missing element gives a
        // marker text, which keeps it apart from an element whose tooltip is empty.
        const CGuiObject* element = view.GetWindow()->FindElement(name);
        if (element == nullptr)
            element = view.GetWindow()->FindIcon(name);
        return element != nullptr ? view.GetTooltip(element).m_Texts[which] : "<none>";
    }
    bool LeaderButtonEnabled(CUnitView& view) const
    {
        // Update runs first so that the button reflects the unit as it is now. A button that
        // cannot be found counts as off; the cases expecting true show that it exists.
        view.Update();
        const auto* button = dynamic_cast<const CButton*>(view.GetWindow()->FindButton("leader_button"));
        return button != nullptr && !button->IsDisabled();
    }

    SMarkedUnitPanels m_Marked;
    CShiftKeys m_Keys;
    // Units on loan to another country; TearDown ends these loans.
    std::vector<CUnit*> m_Lent;
};

TEST_P(UnitViewTest, TheActivityFrameAndItsTooltipFollowTheFirstMatch)
{
    // Without the registered owners the units could not be asked about their battles, so this
    // object has to live as long as the views below.
    const SCombatOwners owners;
    CCountry* enemy = MakeEnemy();
    ASSERT_NE(enemy, nullptr);
    CProvince* front = FindProvince(true, &enemy->GetTag());
    ASSERT_NE(front, nullptr);
    CUnit& theirs = MakeUnit(LEVEL_DIVISION, {&Type("infantry_brigade")}, front, enemy);
    CUnit& attacker = Division(1);
    CUnit& defender = MakeUnit(LEVEL_DIVISION, {&Type("infantry_brigade")}, front, enemy);
    Fit(defender);
    // The third argument attacks and the fourth defends, which is why the cases expect frame 4 for
    // attacker and frame 3 for theirs.
    ASSERT_NE(State().GetCombatManager().CreateCombat(*front, CCombat::KIND_LAND, attacker, &theirs), nullptr);
    CUnit& retreatingAttacker = Division(1);
    ASSERT_NE(State().GetCombatManager().CreateCombat(*front, CCombat::KIND_LAND, retreatingAttacker, &theirs), nullptr);
    // Set after the battle exists, so the unit is both attacking and retreating. The table expects
    // frame 4, not 2: the battle is matched before the retreat.
    retreatingAttacker.SetRetreating(true);
    CUnit& retreating = Division(1);
    retreating.SetRetreating(true);
    CUnit& delayed = Division(1);
    // The plain constructor takes whole units, so this 5 equals raw 5000.
    delayed.SetAttackDelayValue(CFixedPoint(5));
    CUnit& moving = Division(1);
    const int next = front->GetProvinceID();
    // The path is a single step to the front province, whose name the moving unit's tooltip has to
    // contain.
    moving.SetPath({next}, true);
    CUnit& ready = Division(1);
    CUnit& tired = Division(1);
    // Raw 500 is an organisation of 0.5, below the 1.0 that the tooltip names as needed. The frame
    // is still the ready one, 1; the shortage shows in the text alone.
    tired.GetSubUnits().front()->SetOrganisation(CFixedPoint::FromRaw(500));
    CUnit& empty = MakeUnit(LEVEL_DIVISION, {});
    const struct
    {
        const char* m_What;
        CUnit* m_Unit;
        int m_Frame;
        // Compared exactly, except for the delayed and moving cases, whose empty entry is a
        // placeholder. For the ready unit the empty text is the real expectation.
        std::string m_Text;
    } cases[] = {
        {"attacking", &attacker, 4, Rendered("UV_ATTACKING")},
        {"defending", &theirs, 3, Rendered("UV_UNDER_ATTACK")},
        {"retreating in battle", &retreatingAttacker, 4, Rendered("UV_ATTACKING")},
        {"retreating", &retreating, 2, Rendered("UV_RETREAT")},
        {"delayed", &delayed, 6, ""},
        {"moving", &moving, 5, ""},
        {"ready", &ready, 1, ""},
        {"tired", &tired, 1, Rendered("UV_NO_MORALE", {{"ORG", "0.5"}, {"NEED", "1.0"}})},
        {"no sub-units", &empty, 6, Rendered("UV_NOT_MOBILE")},
    };
    for (const auto& c : cases)
    {
        auto view = View(*c.m_Unit);
        EXPECT_EQ(FrameOf(view->GetWindow(), "unit_activity"), c.m_Frame) << c.m_What;
        const std::string text = Tooltip(*view, "unit_activity");
        // Turned into a std::string because comparing two character pointers would compare
        // addresses, not the text.
        if (std::string(c.m_What) == "delayed")
            EXPECT_NE(text.find(std::to_string(delayed.GetAttackDelayHours())), std::string::npos) << text;
        else if (std::string(c.m_What) == "moving")
            EXPECT_NE(text.find(front->GetName()), std::string::npos) << text;
        else
            EXPECT_EQ(text, c.m_Text) << c.m_What;
    }
    // Drops the path, so the unit does not enter the teardown while moving.
    moving.CancelMovement(true);
}

// Each unit that is expected to be off differs from an allowed one by a single circumstance: the
// loan, the retreat, the enemy-held province, the sea, the carrying fleet or the battle.
TEST_P(UnitViewTest, TheLeaderButtonIsOffWhereTheLeaderMayNotChange)
{
    const SCombatOwners owners;
    CCountry* enemy = MakeEnemy();
    ASSERT_NE(enemy, nullptr);
    const CSubUnitDefinition* ship = FirstNavalType();
    ASSERT_NE(ship, nullptr);
    CProvince* sea = FindProvince(false, nullptr);
    CProvince* held = FindProvince(true, &enemy->GetTag());
    ASSERT_NE(sea, nullptr);
    ASSERT_NE(held, nullptr);
    CUnit& home = Division(1);
    CUnit& lent = Division(1);
    lent.SetExpeditionary(enemy->GetTag(), COrvDate());
    // Recorded straight after the loan begins, so the loan is undone even if a later ASSERT ends
    // the test.
    m_Lent.push_back(&lent);
    CUnit& retreating = Division(1);
    retreating.SetRetreating(true);
    CUnit& abroad = Division(1);
    abroad.SetLocation(held);
    CUnit& inPort = MakeUnit(LEVEL_NAVY, {ship});
    // Same make-up as the fleet in port and a different province, so the place alone decides
    // between on and off.
    CUnit& atSea = MakeUnit(LEVEL_NAVY, {ship}, sea);
    CUnit& fighting = Division(1);
    CUnit& foe = MakeUnit(LEVEL_DIVISION, {&Type("infantry_brigade")}, held, enemy);
    ASSERT_NE(State().GetCombatManager().CreateCombat(*held, CCombat::KIND_LAND, fighting, &foe), nullptr);
    CUnit& carried = Division(1);
    ASSERT_NE(carried.AsArmy(), nullptr);
    // The link is removed at the end of the test. Between here and there only EXPECT checks
    // follow, none of which leaves the function early.
    carried.AsArmy()->SetCarryingNavy(inPort.AsNavy());
    const struct
    {
        const char* m_What;
        CUnit* m_Unit;
        bool m_Enabled;
    } cases[] = {
        {"at home", &home, true},         {"expeditionary", &lent, false}, {"retreating", &retreating, false},
        {"enemy-held", &abroad, false},   {"fleet in port", &inPort, true}, {"fleet at sea", &atSea, false},
        {"carried army", &carried, false}, {"in battle", &fighting, false},
    };
    for (const auto& c : cases)
    {
        auto view = View(*c.m_Unit);
        EXPECT_EQ(LeaderButtonEnabled(*view), c.m_Enabled) << c.m_What;
    }
    {
        auto view = View(lent);
        // Frame 0 is the empty flag, so the lent unit needs some other frame and the unit at home
        // exactly 0.
        EXPECT_NE(FrameOf(view->GetWindow(), "exp_force"), 0) << "the lent unit shows the flag";
        auto own = View(home);
        EXPECT_EQ(FrameOf(own->GetWindow(), "exp_force"), 0);
    }
    // The army lets go of the fleet before the units are torn down.
    carried.AsArmy()->SetCarryingNavy(nullptr);
}

TEST_P(UnitViewTest, CounterSizeStrengthLinesAndBars)
{
    CUnit& one = Division(1);
    CUnit& two = Division(2);
    auto single = View(one);
    auto pair = View(two);
    // A single brigade gets frame 1 and is called a brigade, although its level is a division.
    // With two brigades the frame is 2 and the level's own name appears.
    EXPECT_EQ(FrameOf(single->GetWindow(), "counter_size"), 1);
    EXPECT_EQ(Tooltip(*single, "counter_size"), Rendered("UNIT_BRIGADE_NAME"));
    EXPECT_EQ(FrameOf(pair->GetWindow(), "counter_size"), 2);
    EXPECT_EQ(Tooltip(*pair, "counter_size"), CUnit::GetLevelName(LEVEL_DIVISION));

    // Brigades at 40, 80 and 100 percent of their maximum.
    CUnit& army = Division(3);
    const int percents[] = {40, 80, 100};
    for (int n = 0; n < 3; ++n)
    {
        CSubUnit& brigade = *army.GetSubUnits()[static_cast<std::size_t>(n)];
        // Multiplying before dividing keeps the thousandths: a maximum of 30000 at 40 percent is
        // 30000 * 40 / 100 = 12000.
        brigade.SetStrength(CFixedPoint::FromRaw(brigade.GetMaxStrength(false, false).GetRaw() * percents[n] / 100));
    }
    auto armyView = View(army);
    const std::string lines = Tooltip(*armyView, "unitstrength");
    // The colours expected for 40, 80 and 100 percent, in the order of the brigades.
    const char* colours[] = {" - \xA7R", " - \xA7Y", " - \xA7W"};
    std::size_t at = 0;
    for (const char* colour : colours)
    {
        // Each search starts behind the previous match, so the colours must appear in this order
        // and not merely somewhere in the text.
        at = lines.find(colour, at);
        ASSERT_NE(at, std::string::npos) << colour << " in " << lines;
        ++at;
    }

    const CSubUnitDefinition* ship = FirstNavalType();
    ASSERT_NE(ship, nullptr);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, {ship, ship});
    auto fleetView = View(fleet);
    EXPECT_EQ(Tooltip(*fleetView, "unitstrength"), Rendered("UW_ALL_FIT"));
    CSubUnit& hurt = *fleet.GetSubUnits().front();
    hurt.SetStrength(CFixedPoint::FromRaw(hurt.GetMaxStrength(false, false).GetRaw() * 70 / 100));
    // The same view is asked again without an Update in between: the tooltip is worked out from
    // the unit's present strength. At 70 percent the ship's figure has the yellow code that 80
    // percent had above.
    const std::string hurtLines = Tooltip(*fleetView, "unitstrength");
    // A result of 0 from rfind at position 0 means that the text begins with this heading.
    EXPECT_EQ(hurtLines.rfind(Rendered("UW_FOLLOWING_HURT"), 0), 0u) << hurtLines;
    EXPECT_NE(hurtLines.find(hurt.GetName() + " \xA7Y"), std::string::npos) << hurtLines;
    EXPECT_EQ(fleetView->GetWindow()->FindTextBox("unitstrength")->GetShownText(), "2");

    // A unit without sub-units: 0/0 leaves the bars empty and the figure at 0.
    CUnit& empty = MakeUnit(LEVEL_DIVISION, {});
    auto emptyView = View(empty);
    EXPECT_EQ(emptyView->GetWindow()->FindIcon("str_bar")->GetValue(), 0.0f);
    EXPECT_EQ(emptyView->GetWindow()->FindIcon("org_bar")->GetValue(), 0.0f);
    EXPECT_EQ(Tooltip(*emptyView, "str_bar"), Rendered("CURR_COMB_STR") + "\xA7Y" "0.0%\xA7W\n");
    // A unit without a leader is described by the shared null leader, so the view has a tooltip to
    // show in that case too.
    EXPECT_EQ(Tooltip(*single, "unitleader"), CNullLeader::GetInstance().GetTooltip());
    EXPECT_EQ(single->GetWindow()->FindTextBox("unitleader")->GetShownText(), Rendered("NO_LEADER"));
}

TEST_P(UnitViewTest, TheOnlyButtonHidesForOneAndMarksWithShift)
{
    CUnit& first = Division(1);
    CUnit& second = Division(1);
    m_Shell->AddToSelection(first);
    auto firstView = View(first);
    const auto* only = dynamic_cast<const CButton*>(firstView->GetWindow()->FindButton("only_unit_from_selection_button"));
    ASSERT_NE(only, nullptr);
    // Taken before the first Update, so it is the unshifted position that the later checks measure
    // from.
    const SGuiPoint home = only->GetLayoutPosition();
    firstView->Update();
    EXPECT_FALSE(only->IsVisible()) << "one unit selected";
    EXPECT_TRUE(only->IsDisabled());
    m_Shell->AddToSelection(second);
    auto secondView = View(second);
    firstView->Update();
    EXPECT_TRUE(only->IsVisible());
    EXPECT_FALSE(only->IsDisabled());

    m_Keys.m_Shift = true;
    // While Shift is held, the call toggles a mark. Two calls mark both units, the button moves by
    // MARKED_SHIFT and the choice is pending; the next two calls take both marks away, and the
    // button returns to its place.
    firstView->OnOnlyThisUnit();
    secondView->OnOnlyThisUnit();
    firstView->Update();
    EXPECT_EQ(only->GetLayoutPosition().m_X, home.m_X + CUnitView::MARKED_SHIFT);
    EXPECT_TRUE(m_Marked.m_Pending);
    secondView->OnOnlyThisUnit();
    firstView->OnOnlyThisUnit();
    firstView->Update();
    EXPECT_EQ(only->GetLayoutPosition().m_X, home.m_X);
    EXPECT_FALSE(m_Marked.m_Pending) << "the last mark taken away";
    EXPECT_EQ(m_Shell->GetSelectionCount(), 2) << "marks change nothing while Shift is held";
}

TEST_P(UnitViewTest, OnlyThisUnitKeepsAHeadquartersAndAllBelowWithControl)
{
    CUnit& corps = MakeUnit(LEVEL_CORPS, {&Type("hq_brigade")});
    CUnit& below = Division(1);
    below.AttachTo(corps);
    CUnit& other = Division(1);
    m_Shell->AddToSelection(corps);
    m_Shell->AddToSelection(other);
    auto view = View(corps);
    // With Control the corps brings in the division attached to it, although that division was
    // never selected by hand. The selection is read after UpdateInput has run.
    m_Shell->m_Control = true;
    view->OnOnlyThisUnit();
    m_Shell->UpdateInput();
    EXPECT_TRUE(corps.IsSelected());
    EXPECT_TRUE(below.IsSelected());
    EXPECT_FALSE(other.IsSelected());
    // This round starts with the corps and its division selected; without Control only the corps
    // remains.
    m_Shell->m_Control = false;
    view->OnOnlyThisUnit();
    m_Shell->UpdateInput();
    EXPECT_TRUE(corps.IsSelected());
    EXPECT_FALSE(below.IsSelected());
}

// The shell's panels: one per selected unit, the single-unit panel for
// exactly one unit. Taking the Shift marks over and placing the panels as
// rows are the shell's frame steps (in_game_unit_views_test.cpp).
TEST_P(UnitViewTest, TheShellsPanelsFollowTheSelectionAndTheMarks)
{
    CUnit& first = Division(1);
    CUnit& second = Division(1);
    CUnit& third = Division(1);
    CSelectedUnitPanels panels(*m_Shell);
    m_Shell->AddToSelection(first);
    panels.Update();
    ASSERT_EQ(panels.GetViews().size(), 1u);
    EXPECT_TRUE(panels.GetSingleUnitPanel().IsShown());
    EXPECT_EQ(panels.GetSingleUnitPanel().GetUnit(), &first);
    m_Shell->AddToSelection(second);
    m_Shell->AddToSelection(third);
    panels.Update();
    ASSERT_EQ(panels.GetViews().size(), 3u);
    // The views keep the order of selection, so the second unit is at index 1.
    EXPECT_EQ(panels.GetViews()[1]->GetUnit(), &second);
    EXPECT_FALSE(panels.GetSingleUnitPanel().IsShown());

    // Marked with Shift: a panel that goes leaves the marks with it.
    m_Keys.m_Shift = true;
    // The first and third are marked and the second is not, so one marked and one unmarked panel
    // are removed below.
    panels.FindView(first)->OnOnlyThisUnit();
    panels.FindView(third)->OnOnlyThisUnit();
    EXPECT_TRUE(panels.GetMarked().m_Pending);
    // Shift is released before the removals, so that they act as ordinary clicks.
    m_Keys.m_Shift = false;
    panels.FindView(third)->OnRemoveFromSelection();
    panels.FindView(second)->OnRemoveFromSelection();
    m_Shell->UpdateInput();
    panels.Update();
    ASSERT_EQ(panels.GetViews().size(), 1u);
    EXPECT_TRUE(panels.GetSingleUnitPanel().IsShown());
    EXPECT_EQ(panels.GetMarked().m_Panels.size(), 1u) << "the third's panel left the marks";
    // With nothing selected no panel is left to hold a mark, so the pending choice ends as well.
    m_Shell->RemoveAllFromSelection();
    panels.Update();
    EXPECT_TRUE(panels.GetViews().empty());
    EXPECT_FALSE(panels.GetMarked().m_Pending);
}

TEST_P(UnitViewTest, ATypedNameIsPostedOnceAndTakenOnlyWhenItRuns)
{
    CUnit& unit = Division(1);
    const std::string before = unit.GetName();
    // Commands posted before this point are not the test's concern; the later checks count from
    // this index.
    const std::size_t posted = Posted().size();
    // Each view is destroyed at the end of its block, before the posted commands are counted, so a
    // commit would be noticed whether it came with the text or with the end of the view.
    const auto type = [](CUnitView& view, const std::string& text) {
        view.GetWindow()->FindEditBox("unitname")->SetText(text);
    };
    {
        auto readOnly = View(unit, false);
        type(*readOnly, "Read Only");
    }
    {
        auto empty = View(unit, true);
        type(*empty, "");
    }
    {
        auto unchanged = View(unit, true);
        // The quotes are stripped before the comparison, so the quoted old name equals the present
        // one and nothing is posted.
        type(*unchanged, "\"" + before + "\"");
    }
    EXPECT_EQ(Posted().size(), posted) << "nothing to commit";
    {
        auto view = View(unit, true);
        EXPECT_TRUE(view->GetWindow()->FindEditBox("unitname")->IsReadOnly() == false);
        type(*view, "\"Iron Division\"");
    }
    const auto renames = PostedOf<CRenameUnitCommand>(posted);
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0]->GetNewName(), "Iron Division");
    // Posting leaves the unit alone; the name changes below, when an equal command is run.
    EXPECT_EQ(unit.GetName(), before) << "the panel renames nothing itself";
    CRenameUnitCommand command(unit, "Iron Division");
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(unit.GetName(), "Iron Division");

    // The quote, the line breaks and both ends of the control range from 1 to 31 are refused. The
    // failure message prints the number because these characters are hard to read.
    for (const char character : {'"', '\r', '\n', '\x01', '\x1F'})
        EXPECT_TRUE(unit_view_figures::IsForbiddenNameCharacter(character)) << int(character);
    EXPECT_FALSE(unit_view_figures::IsForbiddenNameCharacter('A'));
}

// Supplies the world size for the TEST_P bodies; they are not run without it.
INSTANTIATE_TEST_SUITE_P(Worlds, UnitViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
