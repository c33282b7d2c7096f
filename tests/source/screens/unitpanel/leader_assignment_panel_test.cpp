// The leader choice on the tiny generated world, with leaders of its own:
// who is listed, the trait filter and its solo event, the four sorts and
// their reversal shared by every panel, and assigning from a row.

#include "screens/unitpanel/leader_assignment_panel.h"

#include "gui/list_box.h"
#include "gui/window_type.h"
#include "institutions/leader.h"
#include "screens/unitpanel/trait_entry.h"
#include "screens/unitpanel/unit_view.h"
#include "unitcommands/leader_commands.h"
#include "units/traits.h"
#include "worldgen/gui_writer.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{
using Names = std::vector<std::string>;

// Fixture that swaps the player's own leaders for six made here, so the expected names depend on
// nothing the generated world holds. SetUp gives Carter to m_Other and Davis to m_Unit, the unit
// most tests open the panel for. The sort mode and the trait filter outlive a panel, so they are
// reset before and after each test.
class LeaderAssignmentPanelTest : public UnitPanelRowsTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {UNIT_PANEL_GUI_PATH, DIALOG_GUI_PATH}; }

    void SetUp() override
    {
        UnitPanelRowsTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the world is used.
        if (HasFatalFailure())
            return;
        CLeaderAssignmentPanel::ResetSort();
        State().GetTraitFilters().Clear();
        // Takes the first two valid land traits in database order. The const_cast is there because
        // AddTrait is handed a mutable trait.
        for (const CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
            if (trait->IsValid() && trait->IsAllowedLand() && m_Traits.size() < 2)
                m_Traits.push_back(const_cast<CTrait*>(trait));
        ASSERT_EQ(m_Traits.size(), 2u);
        // Saved before the clear, because TearDown gives these same leaders back to the country.
        m_Saved = m_Player->GetLeaders();
        m_Player->ClearLeaders();
        m_Unit = &UpgradableDivision(1);
        m_Other = &UpgradableDivision(1);
        // The numbers are skill, then rank. The order of these calls matters: leaders who tie in a
        // sort are expected in the order they were added, as Baker before Davis at skill 3.
        Leader("Baker", CLeader::TYPE_LAND, 3, 2, {m_Traits[0]});
        Leader("Adams", CLeader::TYPE_LAND, 5, 3, {});
        m_Other->SetLeader(Leader("Carter", CLeader::TYPE_LAND, 3, 1, {m_Traits[0], m_Traits[1]}));
        m_Unit->SetLeader(Leader("Davis", CLeader::TYPE_LAND, 3, 2, {m_Traits[1]}));
        Leader("Evans", CLeader::TYPE_LAND, 4, 0, {});
        Leader("Nelson", CLeader::TYPE_SEA, 2, 2, {});
    }
    // Undoes SetUp from the outside in: the units let go of their leaders, then the country does,
    // and only then does m_Leaders destroy them. The null checks cover a SetUp that stopped early.
    void TearDown() override
    {
        if (m_Unit != nullptr)
            m_Unit->SetLeader(CNullLeader::GetInstance());
        if (m_Other != nullptr)
            m_Other->SetLeader(CNullLeader::GetInstance());
        if (m_Player != nullptr)
        {
            m_Player->ClearLeaders();
            for (CLeader* leader : m_Saved)
                m_Player->AddLeader(*leader);
        }
        CLeaderAssignmentPanel::ResetSort();
        State().GetTraitFilters().Clear();
        m_Leaders.clear();
        UnitPanelRowsTest::TearDown();
    }

    // Makes a leader of the player's country and registers him there. The fixture owns him, and
    // the returned reference stays good while m_Leaders grows, since the vector moves pointers and
    // not leaders.
    CLeader& Leader(const char* name, int type, int skill, int rank, const std::vector<CTrait*>& traits)
    {
        auto leader = std::make_unique<CLeader>();
        leader->AssignNewId();
        leader->SetName(name);
        leader->SetCountry(m_Player->GetTag());
        leader->SetType(type);
        leader->SetSkill(skill);
        leader->SetRank(rank);
        for (CTrait* trait : traits)
            leader->AddTrait(*trait);
        m_Player->AddLeader(*leader);
        m_Leaders.push_back(std::move(leader));
        return *m_Leaders.back();
    }
    static std::vector<std::string> NamesOf(const std::vector<CLeader*>& leaders)
    {
        std::vector<std::string> names;
        for (const CLeader* leader : leaders)
            names.push_back(leader->GetName());
        return names;
    }
    // Reads the names from the row windows in list order, so a test sees what the panel shows and
    // not just what ListLeaders returns.
    static std::vector<std::string> RowNames(const CLeaderAssignmentPanel& panel)
    {
        std::vector<std::string> names;
        for (const CStandardlistboxItem* row : panel.GetLeaderList()->GetOptions())
            names.push_back(TextOf(row->GetWindow(), "leader_name"));
        return names;
    }
    // Writes false for the database's traits first, so the result does not rest on how an unset
    // flag is read. The null trait can be passed too and stands for leaders without traits.
    static CTraitFlags Only(std::initializer_list<const CTrait*> on)
    {
        CTraitFlags flags;
        for (const CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
            flags[trait] = false;
        for (const CTrait* trait : on)
            flags[trait] = true;
        return flags;
    }
    static CTraitFlags All()
    {
        CTraitFlags flags;
        for (const CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
            flags[trait] = true;
        return flags;
    }

    // Holds two traits after SetUp: [0] belongs to Baker and Carter, [1] to Carter and Davis.
    std::vector<CTrait*> m_Traits;
    std::vector<CLeader*> m_Saved;
    // Owns the leaders made by Leader(); units and country must be rid of them before it is
    // cleared.
    std::vector<std::unique_ptr<CLeader>> m_Leaders;
    CUnit* m_Unit = nullptr;
    CUnit* m_Other = nullptr;
};


TEST_P(LeaderAssignmentPanelTest, TheListHoldsTheLeadersWhoMayTakeTheUnitThroughTheFilter)
{
    // Adams and Evans have no traits, so the null trait's flag decides whether they pass the
    // filter.
    const CTrait* none = &CNullTrait::GetInstance();
    const struct
    {
        const char* m_What;
        CTraitFlags m_Filter;
        Names m_Names;
    } cases[] = {
        // Carter leads another unit, Evans has no rank, Nelson is an admiral.
        {"every trait", All(), {"Adams", "Baker", "Davis"}},
        {"only the null trait", Only({none}), {"Adams"}},
        {"no trait", Only({}), {}},
        {"one trait", Only({m_Traits[1]}), {"Davis"}},
    };
    // Sorting by name without reversal makes the expected order alphabetical. With only
    // m_Traits[1] on, Carter has the trait as well but is still left out, because he leads
    // m_Other; Davis stays, because the unit he leads is the one asked about.
    for (const auto& c : cases)
        EXPECT_EQ(NamesOf(CLeaderAssignmentPanel::ListLeaders(*m_Unit, c.m_Filter, CLeaderAssignmentPanel::SORT_NAME,
                                                             false)),
                  c.m_Names)
            << c.m_What;

    const CSubUnitDefinition* ship = nullptr;
    // The null check keeps the first match, as the loop does not break.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (ship == nullptr && type->IsValid() && type->IsNaval())
            ship = type;
    ASSERT_NE(ship, nullptr);
    // The same six leaders asked for by a fleet: the land leaders drop out and the sea leader
    // remains, in a row built from the naval window type.
    CUnit& fleet = MakeUnit(LEVEL_NAVY, {ship});
    CLeaderAssignmentPanel naval(fleet, *m_Shell);
    EXPECT_EQ(RowNames(naval), Names({"Nelson"}));
    // Fatal, because the next line indexes the first row.
    ASSERT_EQ(naval.GetLeaderList()->GetRowCount(), 1);
    EXPECT_EQ(naval.GetLeaderList()->GetOptions()[0]->GetWindow()->GetWindowType()->GetName(), "leader_entry_naval");
}

TEST_P(LeaderAssignmentPanelTest, SortsReverseOnTheSecondPressAndCarryToTheNextPanel)
{
    {
        CLeaderAssignmentPanel panel(*m_Unit, *m_Shell);
        EXPECT_EQ(RowNames(panel), Names({"Adams", "Baker", "Davis"}));
        panel.OnSortBySkill();
        // Baker and Davis share a skill and keep the country's order.
        EXPECT_EQ(RowNames(panel), Names({"Adams", "Baker", "Davis"}));
        // The second press turns the whole list round, ties included: Adams 5, Baker 3, Davis 3
        // becomes Davis, Baker, Adams. Flipping just the comparison in a stable sort would have
        // left Baker ahead of Davis.
        panel.OnSortBySkill();
        EXPECT_EQ(RowNames(panel), Names({"Davis", "Baker", "Adams"})) << "the least skilled first";
        EXPECT_TRUE(CLeaderAssignmentPanel::IsSortReversed());
    }
    {
        CLeaderAssignmentPanel next(*m_Unit, *m_Shell);
        EXPECT_EQ(RowNames(next), Names({"Davis", "Baker", "Adams"})) << "the mode outlives the panel";
        // A press on another sort starts unreversed, although the skill sort before it was
        // reversed.
        next.OnSortByName();
        EXPECT_EQ(RowNames(next), Names({"Adams", "Baker", "Davis"}));
        // Adams has rank 3; Baker and Davis tie at 2 and keep the country's order.
        next.OnSortByRank();
        EXPECT_EQ(RowNames(next), Names({"Adams", "Baker", "Davis"}));
        // Baker and Davis have one trait each and Adams has none, so he comes last.
        next.OnSortByTraits();
        EXPECT_EQ(RowNames(next), Names({"Baker", "Davis", "Adams"}));
    }
}

TEST_P(LeaderAssignmentPanelTest, TheSoloEventLeavesOneTraitThenAllAndTheFilterIsSaved)
{
    {
        CLeaderAssignmentPanel panel(*m_Unit, *m_Shell);
        ASSERT_NE(panel.GetFilterWindow(), nullptr);
        EXPECT_FALSE(panel.GetFilterWindow()->IsVisible());
        panel.ToggleTraitFilterWindow();
        EXPECT_TRUE(panel.GetFilterWindow()->IsVisible());
        ASSERT_NE(panel.GetFilterWindow()->FindRow(CNullTrait::GetInstance()), nullptr) << "a row for no traits";
        // Solo turns off the null trait as well, which is why Adams leaves the list along with
        // Davis.
        panel.SoloTraitFilter(*m_Traits[0]);
        EXPECT_TRUE(panel.IsTraitOn(*m_Traits[0]));
        EXPECT_FALSE(panel.IsTraitOn(*m_Traits[1]));
        EXPECT_FALSE(panel.IsTraitOn(CNullTrait::GetInstance()));
        EXPECT_TRUE(panel.GetFilterWindow()->FindRow(*m_Traits[0])->IsChecked());
        EXPECT_FALSE(panel.GetFilterWindow()->FindRow(*m_Traits[1])->IsChecked());
        EXPECT_EQ(RowNames(panel), Names({"Baker"}));
        // The same trait again, now the only one on, brings all of them back.
        panel.SoloTraitFilter(*m_Traits[0]);
        EXPECT_TRUE(panel.IsTraitOn(*m_Traits[1]));
        EXPECT_EQ(RowNames(panel), Names({"Adams", "Baker", "Davis"}));
        // Narrowed again first, so that the secondary event has something to undo.
        panel.SoloTraitFilter(*m_Traits[1]);
        panel.OnFilterTraitsSecondary(nullptr);
        EXPECT_EQ(RowNames(panel), Names({"Adams", "Baker", "Davis"})) << "the second event turns every trait on";
        // Leaves a filter that differs from the full one, so the next panel's single row can only
        // come from what was saved.
        panel.SoloTraitFilter(*m_Traits[1]);
    }
    // The next panel starts from the filter the last one saved.
    CLeaderAssignmentPanel next(*m_Unit, *m_Shell);
    EXPECT_EQ(RowNames(next), Names({"Davis"}));
}

TEST_P(LeaderAssignmentPanelTest, AssigningPostsHidesAndTheUnitPanelLetsThePanelGo)
{
    CUnitView view(*m_Unit, *m_Shell, false, nullptr);
    view.OnLeaderButton();
    CLeaderAssignmentPanel* panel = view.GetLeaderPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsWindowVisible());
    // Leaves Baker as the one row, so the row taken below is known.
    panel->SoloTraitFilter(*m_Traits[0]);
    ASSERT_EQ(panel->GetLeaderList()->GetRowCount(), 1);
    auto* row = dynamic_cast<CLeaderAssignmentEntry*>(panel->GetLeaderList()->GetOptions()[0]);
    ASSERT_NE(row, nullptr);
    // The command's own test decides whether the assignment goes out.
    row->OnAssign();
    // Assigning only hides the panel. The view still holds it until its next Update, after which
    // the local pointer must not be used.
    EXPECT_FALSE(panel->IsWindowVisible());
    view.Update();
    EXPECT_EQ(view.GetLeaderPanel(), nullptr) << "a hidden panel is let go at the next update";
    view.OnLeaderButton();
    ASSERT_NE(view.GetLeaderPanel(), nullptr);
    EXPECT_TRUE(view.GetLeaderPanel()->IsTraitOn(*m_Traits[0]));
    EXPECT_FALSE(view.GetLeaderPanel()->IsTraitOn(*m_Traits[1])) << "the saved filter";

    // Promotion, demotion, no leader and the automatic switch post their commands.
    const std::size_t before = Posted().size();
    // Counting starts after the assignment above, so whatever that posted is left out. Promoting
    // and demoting share one command type, hence two of it.
    view.GetLeaderPanel()->OnPromote();
    view.GetLeaderPanel()->OnDemote();
    EXPECT_EQ(PostedOf<CPromoteLeaderCommand>(before).size(), 2u);
    view.GetLeaderPanel()->OnAutoAssign();
    EXPECT_EQ(PostedOf<CToggleAutoAssignLeadersCommand>(before).size(), 1u);
    // Choosing no leader goes out as an assignment command and hides the panel, as assigning from
    // a row does.
    view.GetLeaderPanel()->OnNoLeader();
    EXPECT_EQ(PostedOf<CAssignLeaderCommand>(before).size(), 1u);
    EXPECT_FALSE(view.GetLeaderPanel()->IsWindowVisible());

    // Once the staged setup locks the panel, the leader button opens nothing
    // and an open panel hides itself.
    view.Update();
    // The update before this dropped the hidden panel, so the button opens a new one for the lock
    // to close.
    view.OnLeaderButton();
    m_Shell->m_Locked = true;
    // One update is enough to both hide the locked panel and let it go.
    view.Update();
    EXPECT_EQ(view.GetLeaderPanel(), nullptr);
    view.OnLeaderButton();
    EXPECT_EQ(view.GetLeaderPanel(), nullptr);
    m_Shell->m_Locked = false;
}

TEST_P(LeaderAssignmentPanelTest, ALeaderlessArmyShowsTheRankItsLevelAsksFor)
{
    CUnit& corps = MakeUnit(LEVEL_CORPS, {&Type("hq_brigade")});
    CLeaderAssignmentPanel panel(corps, *m_Shell);
    // The frame falls as the level constant rises. It is checked before any Update, so the
    // constructor must have set it.
    EXPECT_EQ(FrameOf(panel.GetWindow(), "selected_leader_rank"), 5 - LEVEL_CORPS);
    panel.Update();
    EXPECT_EQ(FrameOf(panel.GetWindow(), "selected_leader_rank"), 5 - LEVEL_CORPS) << "the update shows it too";
    const auto* promote = dynamic_cast<const CButton*>(panel.GetWindow()->FindButton("promote"));
    ASSERT_NE(promote, nullptr);
    // With no leader there is nobody to promote.
    EXPECT_TRUE(promote->IsDisabled());
    EXPECT_EQ(panel.GetTooltip(panel.GetWindow()->FindButton("filter_traits")).m_Texts[0], Rendered("TRAIT_FILTER_DESC"));
}

INSTANTIATE_TEST_SUITE_P(Worlds, LeaderAssignmentPanelTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
