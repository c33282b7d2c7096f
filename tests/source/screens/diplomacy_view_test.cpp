// The diplomacy screen on the tiny generated world, built from its
// interface on the recording device, the player the first country that owns
// a province: the figures of the status panel, the country list's filters
// and sorts, the faction boxes, the alignment markers, the relation list,
// the drift list and the tooltips.

#include "screens/diplomacy/diplomacy_view.h"

#include "screen_world_fixture.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/province.h"
#include "net/session.h"
#include "screens/country_list_order.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacy_rows.h"
#include "screens/relation_entry.h"
#include "screens/stagedsetup/staged_setup_diplo_slider.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "net/session_endpoint.h"
#include "platform/clock.h"
#include "rules/directory_settings.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "worldgen/staged_setup_writer.h"
#include "text/localised_text.h"
#include "worldgen/diplomacy_screen_writer.h"
#include "worldgen/espionage_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_view;

// The figures are pure functions, so they are checked here without a world, a window or the
// fixture below.
TEST(DiplomacyPanelFigures, ShowTheValuesTheirRulesGive)
{
    struct SRelationCase
    {
        int m_Raw;
        const char* m_Shown;
    };
    // The raw value is in thousandths and is cut towards zero, not rounded: 1999 gives 1, -1500
    // gives -1. A value between -1 and 0 loses its sign as well, so -999 reads "0" and not "-0".
    for (const SRelationCase& row : {SRelationCase{-1500, "-1"}, {1999, "1"}, {-999, "0"}, {200000, "200"}})
        EXPECT_EQ(RelationText(row.m_Raw), row.m_Shown) << row.m_Raw;

    // The bar shows what is left, and the cut comes after the subtraction: 1000 - 455 = 545, which
    // gives 54. Cutting 455 to 45 first and taking that from 100 would give 55.
    EXPECT_EQ(SurrenderBarValue(455), 54);
    EXPECT_EQ(SurrenderBarValue(0), 100);
    EXPECT_EQ(SurrenderBarValue(1000), 0);

    // Above the second figure the first is written in R, at or below it in G; equal values count
    // as good. The code W after it returns to the normal colour before the slash. With the last
    // argument true there is neither a second figure nor any colour code.
    EXPECT_EQ(OurNeutralityText(60000, 50000, false), "\xA7R60%\xA7W/50%");
    EXPECT_EQ(OurNeutralityText(50000, 50000, false), "\xA7G50%\xA7W/50%");
    EXPECT_EQ(OurNeutralityText(60000, 50000, true), "60%");

    // A week's interval: 168 hours; below a day: every new hour.
    EXPECT_EQ(AlignmentRefreshHours(7000), 168);
    // The days are cut to whole ones before they become hours: 7999 is 7 days and so 7 * 24 = 168.
    // Multiplying first would give 191.
    EXPECT_EQ(AlignmentRefreshHours(7999), 168);
    EXPECT_EQ(AlignmentRefreshHours(999), 0);
    // The next refresh is the current hour plus the interval, 1000 + 168 = 1168. Ten hours below
    // the largest 32-bit value the same sum would overflow, so it has to stop at that largest
    // value; a wrapped negative hour would lie in the past.
    EXPECT_EQ(NextAlignmentRefresh(1000, 7000), 1168);
    EXPECT_EQ(NextAlignmentRefresh(std::numeric_limits<std::int32_t>::max() - 10, 7000),
              std::numeric_limits<std::int32_t>::max())
        << "the next hour saturates";
}

TEST(DiplomacyPanelFigures, WrappedStatusLinesKeepTheirColour)
{
    // A piece that begins with a colour code sets the colour for those after it, and a piece
    // without one takes the last colour seen. "E" comes two pieces after its code, so the colour
    // has to be carried on through "C and D"; "by F" must take the newer W and not the earlier Y.
    const std::vector<std::string> pieces = {"\xA7Wat war with", "\xA7Yallied with A, B,", "C and D", "E",
                                             "\xA7Wguaranteed", "by F"};
    const std::vector<std::string> expected = {"\xA7Wat war with", "\xA7Yallied with A, B,", "\xA7YC and D", "\xA7YE",
                                               "\xA7Wguaranteed", "\xA7Wby F"};
    EXPECT_EQ(CarryLineColours(pieces), expected);
    // With no code before it there is nothing to carry, and the text stays as it was.
    EXPECT_EQ(CarryLineColours({"plain"}), std::vector<std::string>{"plain"});
}

TEST(DiplomacyAlignmentMarkers, PlaceTheSelectedOrThePlayerOnceAndLast)
{
    const CCountryTag a("AAA", 2);
    const CCountryTag player("PPP", 3);
    const CCountryTag b("BBB", 4);
    // A default tag stands for "no country selected"; the plan then falls back to the player for
    // the last place.
    const CCountryTag none;
    const std::list<CCountryTag> listed = {a, player, b};
    struct SCase
    {
        // When another country is selected, the player keeps its ordinary place in the list and
        // only the selected one moves to the end.
        CCountryTag m_Selected;
        std::vector<CCountryTag> m_Expected;
    };
    const SCase cases[] = {
        {player, {a, b, player}},
        {b, {a, player, b}},
        // The player's marker once, though listed and placed last.
        {none, {a, b, player}},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(PlanAlignmentMarkers(listed, row.m_Selected, player), row.m_Expected) << row.m_Selected.GetIndex();
    // The selected country is placed even when the list doesn't hold it. The player isn't added
    // here, because it is only the fallback for an empty selection.
    EXPECT_EQ(PlanAlignmentMarkers({}, b, player), std::vector<CCountryTag>{b});
}

// Sets up a running game with a local human player and the shell that the view needs, but opens no
// view. Each test calls OpenView itself, so that it can first change relations, wars or provinces
// and have the view built on them.
class DiplomacyViewTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override
    {
        return {MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH, DIPLOMACY_SCREEN_GUI_PATH};
    }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A failed ASSERT in the base only returns from the base's own SetUp, so without this
        // check the lines below would go on with a session or interface that may not exist.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // The human player is tied to the session by its machine id and gets no country here; only
        // the local tag says whose view is shown. The staged fixture further down gives it a
        // country as well.
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(Player().GetTag());
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        // The view was built on a reference to the shell, and the shell was given pointers to the
        // interface and the session. They are therefore taken down in the reverse order of their
        // making, before the base clears the rest.
        m_View.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    static std::vector<CCountry*> Landed() { return LandedCountries(); }
    // Looked up again at each call, so the player stays the same country only while it remains
    // first in the list. A test that moves provinces should take them from a country further back,
    // as the pruning test does.
    static CCountry& Player() { return *Landed().front(); }

    // Replaces the view of an earlier call, so a reference returned before is dead after a second
    // call. The view is shown at once, which gives the tests a filled country list.
    CDiplomacyView& OpenView()
    {
        m_View = std::make_unique<CDiplomacyView>(*m_Shell);
        m_View->Show();
        return *m_View;
    }
    std::vector<CCountryTag> Rows() const
    {
        std::vector<CCountryTag> tags;
        // The cast to a reference throws when a row has another type, so a foreign row fails the
        // test instead of being passed over.
        for (CStandardlistboxItem* row : m_View->GetCountryListBox()->GetOptions())
            tags.push_back(dynamic_cast<CDiplomacyCountryItem&>(*row).GetCountry());
        return tags;
    }
    static std::vector<CCountryTag> ByName(std::vector<CCountryTag> tags, bool descending)
    {
        // The expected order is built apart from the view's own sort. Descending uses its own
        // strict comparison instead of reversing the ascending result, so countries with equal
        // names keep their given order both ways.
        std::stable_sort(tags.begin(), tags.end(), [descending](const CCountryTag& x, const CCountryTag& y) {
            return descending ? CompareCountryNames(x, y) > 0 : CompareCountryNames(x, y) < 0;
        });
        return tags;
    }
    std::string InfoText(const char* name) const
    {
        // The panel's labels are of two text box classes that are searched separately, so both are
        // tried under the same name. An element found in neither gives an empty string.
        if (const CInstantTextBox* instant = m_View->GetInfo()->FindInstantTextBox(name))
            return instant->GetShownText();
        const CGuiTextBox* box = m_View->GetInfo()->FindTextBox(name);
        return box != nullptr ? box->GetShownText() : std::string();
    }
    std::vector<CCountryTag> RelationRows() const
    {
        // The tags come in the order shown, so the same helper serves for checks of the content
        // and of the sorting.
        std::vector<CCountryTag> tags;
        for (CStandardlistboxItem* row : m_View->FindInfoList(CDiplomacyView::RELATION_LIST)->GetOptions())
            tags.push_back(dynamic_cast<CRelationEntry&>(*row).GetOther());
        return tags;
    }

    // Declared before the view because members are destroyed in reverse order: the shell outlives
    // the view even where TearDown has not reset them.
    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CDiplomacyView> m_View;
};

// The list's shared direction, its ties, its pruning and its continents.
TEST_P(DiplomacyViewTest, TheCountryListFiltersSortsAndPrunes)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 3u) << "the world lists a few countries";
    CDiplomacyView& view = OpenView();
    std::vector<CCountryTag> all;
    for (const CCountry* country : landed)
        all.push_back(country->GetTag());
    EXPECT_EQ(Rows(), ByName(all, false)) << "the first opening lists every country by name";

    // One direction for all nine sorts, flipped before each.
    view.SortByName();
    // The list opens ascending, so the first press, which flips before it sorts, must give the
    // descending order.
    EXPECT_EQ(Rows(), ByName(all, true));
    view.SortByName();
    EXPECT_EQ(Rows(), ByName(all, false));
    // This third press leaves the shared direction descending. The threat press then flips it to
    // ascending; a direction kept for each column could not be told apart without this step.
    view.SortByName();
    view.SortByThreat();
    EXPECT_FALSE(view.GetSortDirection()) << "a threat press after a name press sorts ascending";
    const std::vector<CCountryTag> byThreat = Rows();
    // Only neighbours are compared, and equal threats are allowed, since their order among
    // themselves isn't part of this check.
    for (std::size_t n = 1; n < byThreat.size(); ++n)
        EXPECT_LE(GetThreatTowards(Player().GetTag(), byThreat[n - 1]), GetThreatTowards(Player().GetTag(), byThreat[n]));

    // Before the first day every balance is 0: the ties keep the list's
    // order in both directions.
    const std::list<CCountryTag> listed = view.GetCountryList();
    // Two presses cover both directions. An order that reversed the ties, or a sort that isn't
    // stable, would fail one of them.
    for (int press = 0; press < 2; ++press)
    {
        view.SortByResource(2);
        EXPECT_EQ(Rows(), std::vector<CCountryTag>(listed.begin(), listed.end())) << press;
    }

    view.ShowSelf();
    EXPECT_EQ(Rows(), std::vector<CCountryTag>{Player().GetTag()});

    // A country that loses its last province leaves within a frame.
    view.ShowAll();
    CCountry& loser = *landed.back();
    // The provinces are copied first, because each change of owner takes one out of the very
    // container the loop would otherwise be walking.
    std::vector<CProvince*> provinces(loser.GetOwnedProvinces().begin(), loser.GetOwnedProvinces().end());
    for (CProvince* province : provinces)
        province->ChangeOwner(Player().GetTag());
    // One frame is enough for the pruning; no filter or sort is pressed in between.
    view.Update();
    const std::vector<CCountryTag> after = Rows();
    EXPECT_EQ(std::find(after.begin(), after.end(), loser.GetTag()), after.end());
    // Exactly one row fewer: the player receives the provinces but was listed already, so the
    // change adds no row.
    EXPECT_EQ(after.size(), all.size() - 1);

    // One button per listed continent, named by its place in the map's list.
    const std::vector<CContinent*>& continents = CMap::GetInstance()->GetContinents();
    std::size_t buttons = 0;
    for (std::size_t index = 0; index < continents.size(); ++index)
    {
        const bool listedContinent = continents[index]->IsListed();
        // The number in the name counts all continents, the unlisted too. If number 1 were not
        // listed, the buttons would be cont_button_0 and cont_button_2, with no renumbering to
        // close the gap.
        const CGuiObject* button = view.GetWindow()->FindElement("cont_button_" + std::to_string(index));
        EXPECT_EQ(button != nullptr, listedContinent) << index;
        buttons += listedContinent ? 1 : 0;
    }
    EXPECT_EQ(view.GetContinentButtonCount(), buttons);
}

TEST_P(DiplomacyViewTest, GoodsIconsExplainTheBalance)
{
    const std::string surplus = DescribeGoodsBalance("Land", 0, 0);
    CLocalisedText zero("DIP_SURPLUS");
    EXPECT_NE(surplus.find("0.00"), std::string::npos) << surplus;
    // A balance of exactly 0 counts as a surplus and must carry no minus sign.
    EXPECT_EQ(surplus.find("-"), std::string::npos) << surplus;
    // Money: 5.250 in, 7.000 out.
    const std::string lack = DescribeGoodsBalance("Land", 2, 5250 - 7000);
    EXPECT_NE(lack.find("1.75"), std::string::npos) << lack;
    EXPECT_NE(lack, DescribeGoodsBalance("Land", 2, 1750)) << "a lack reads apart from a surplus";

    CDiplomacyView& view = OpenView();
    auto* row = dynamic_cast<CDiplomacyCountryItem*>(view.GetCountryListBox()->GetOptions().front());
    ASSERT_NE(row, nullptr);
    const CCountry& country = *row->GetCountry().GetCountry();
    // Taken from the country of the row itself, since the first row by name need not be the
    // player.
    const int money = country.GetDailyIncome(2).GetRaw() - country.GetDailyExpense(2).GetRaw();
    const CGuiObject* icon = row->GetWindow()->FindIcon("icon_money");
    EXPECT_EQ(view.GetTooltip(icon).m_Texts[0], DescribeGoodsBalance(row->GetCountry().GetName(), 2, money));
    // The flag belongs to the row but stands for no goods, so asking the row about it gives an
    // empty text and not the balance of some default goods.
    EXPECT_TRUE(row->GetResourceTooltip(row->GetFlag()).m_Texts[0].empty());
}

TEST_P(DiplomacyViewTest, TheHeaderAndStatusPanelShowTheSelectedCountry)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 2u);
    CCountry& other = *landed[1];
    // Set on the other country's side towards the player, and before the view opens. The raw -1500
    // must appear as "-1" in the header, by the same cut as in the figures test.
    other.GetRelation(Player().GetTag().GetIndex())->SetValue(CFixedPoint::FromRaw(-1500));
    CDiplomacyView& view = OpenView();
    view.SelectCountry(other.GetTag());
    EXPECT_EQ(InfoText("label_nation"), other.GetTag().GetName());
    EXPECT_EQ(InfoText("label_relation_value"), "-1");
    EXPECT_TRUE(view.FindInfoList(CDiplomacyView::STATUS_LIST)->IsVisible());

    // A redraw keeps the panel that is open; a selection opens the status list.
    view.ShowRelationList();
    // A refresh fills the texts again but must not choose a panel; otherwise an open relation list
    // would jump back to the status list at every redraw.
    view.RefreshStatusPanel();
    EXPECT_TRUE(view.FindInfoWindow(CDiplomacyView::RELATION_WINDOW)->IsVisible());
    EXPECT_FALSE(view.FindInfoList(CDiplomacyView::STATUS_LIST)->IsVisible());
    view.SelectCountry(Player().GetTag());
    EXPECT_FALSE(view.FindInfoWindow(CDiplomacyView::RELATION_WINDOW)->IsVisible());
    EXPECT_TRUE(view.FindInfoList(CDiplomacyView::STATUS_LIST)->IsVisible());
    // With the player selected there is no second country to compare with, so the text takes the
    // form without a colour code.
    EXPECT_EQ(InfoText("label_our_neutrality_value").find('\xA7'), std::string::npos)
        << "the player's own neutrality alone";
    EXPECT_FALSE(view.FindInfoList(CDiplomacyView::STATUS_LIST)->GetOptions().empty());
}

// The neutrality tooltips list every source of the monthly change under its
// own name, coloured by whether the change is good for the country.
TEST_P(DiplomacyViewTest, TheNeutralityTooltipsNameEachSourceOfTheChange)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 2u);
    CCountry& other = *landed[1];
    CDiplomacyView& view = OpenView();
    view.SelectCountry(other.GetTag());
    CStaticModifier war("neutrality_source_war");
    CStaticModifier treaty("neutrality_source_treaty");
    // The raw values are thousandths, so 500 reads +0.50 and -250 reads -0.25. A rise is written
    // in R and a fall in G: less neutrality is the good direction here.
    war.SetValue(MODIFIER_NEUTRALITY_CHANGE, CFixedPoint::FromRaw(500));
    treaty.SetValue(MODIFIER_NEUTRALITY_CHANGE, CFixedPoint::FromRaw(-250));
    CModifier& modifier = other.GetCumulativeModifier();
    // The world's history may have left modifiers on the country. They are cleared so that the
    // tooltip can hold only the two sources added below, in the order of their adding.
    modifier.Clear();
    modifier.Add(war);
    modifier.Add(treaty);
    const CGuiObject* label = view.GetInfo()->FindTextBox("label_neutrality_value");
    ASSERT_NE(label, nullptr);
    // Each line closes with the code W, so that its colour doesn't run into the next source. The
    // line break stands between the sources and not after the last.
    EXPECT_EQ(view.GetTooltip(label).m_Texts[0],
              war.GetName() + ": \xA7R+0.50\xA7W\n" + treaty.GetName() + ": \xA7G-0.25\xA7W");
    // Without a source nothing is said.
    modifier.Clear();
    // No refresh comes between the clearing and this call: the tooltip is worked out from the
    // modifier when it is asked for, not kept from the last drawing.
    EXPECT_EQ(view.GetTooltip(label).m_Texts[0], "");
}

TEST_P(DiplomacyViewTest, RelationSortsStartDescendingByValueAndFlipBeforeUse)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 3u);
    CDiplomacyView& view = OpenView();
    int raw = 100;
    // The step is added before use, so the values run 400, 700, 1000 and so on. All differ, which
    // keeps ties out of the sort checks; the player's relation to itself takes one step too but is
    // not listed.
    for (CCountry* country : landed)
        Player().GetRelation(country->GetTag().GetIndex())->SetValue(CFixedPoint::FromRaw(raw += 300));
    // Reads the values behind the rows in the order the rows are shown, from the player's side of
    // each relation. The raw numbers are compared because the shown text cuts the thousandths
    // away.
    const auto values = [this] {
        std::vector<int> shown;
        for (const CCountryTag& tag : RelationRows())
            shown.push_back(Player().GetRelation(tag.GetIndex())->GetValue().GetRaw());
        return shown;
    };
    view.ShowRelationList();
    std::vector<int> shown = values();
    EXPECT_EQ(shown.size(), landed.size() - 1) << "every other country, not the selected one";
    // Sorted when read from the back means descending from the front.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "the panel opens by value descending";
    view.OnSortByRelationPressed();
    shown = values();
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the first press sorts ascending";
    // The order so far was descending at opening, then ascending by value. The nation press flips
    // again, to descending by name, and the next one to ascending.
    view.OnSortByNationPressed();
    std::vector<CCountryTag> others;
    for (CCountry* country : landed)
        if (country != &Player())
            others.push_back(country->GetTag());
    EXPECT_EQ(RelationRows(), ByName(others, true)) << "the first nation press sorts descending";
    view.OnSortByNationPressed();
    EXPECT_EQ(RelationRows(), ByName(others, false));
}

TEST_P(DiplomacyViewTest, FactionBoxesRebuildOnceAndMembersExplainThemselves)
{
    CDiplomacyView& view = OpenView();
    CFaction* faction = nullptr;
    // The loop has no break, so the last valid faction with members is used; which one it is makes
    // no difference to the test.
    for (CFaction* candidate : State().GetFactions())
        if (candidate->IsValid() && candidate->GetNumberOfMembers() > 0)
            faction = candidate;
    ASSERT_NE(faction, nullptr) << "the world has a faction with members";
    // A frame is run before the count is read, so that a rebuild still waiting from the opening is
    // not counted with the changes below.
    view.Update();
    const int before = view.GetFactionBoxRebuilds();
    const CCountryTag joiner = Landed().back()->GetTag();
    // The two calls leave the membership as it was yet still report two changes. The view has to
    // note them and rebuild at the next frame, not inside each call.
    faction->AddMember(joiner, false);
    faction->RemoveMember(joiner);
    view.Update();
    EXPECT_EQ(view.GetFactionBoxRebuilds(), before + 1) << "two changes between frames rebuild once";
    // A frame without a change must not rebuild: the first one has used up the note of the change.
    view.Update();
    EXPECT_EQ(view.GetFactionBoxRebuilds(), before + 1);

    // Every member flag names its member, whatever faction symbol frame its
    // country index equals.
    auto* box = dynamic_cast<CWindow*>(view.GetWindow()->FindElement(faction->GetTag()));
    ASSERT_NE(box, nullptr);
    const COverlappingElementsBox* members = box->FindOverlappingElementsBox(CDiplomacyView::MEMBER_BOX);
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->Count(), faction->GetNumberOfMembers());
    for (CStandardlistboxItem* option : members->GetRows())
    {
        auto& row = dynamic_cast<CFactionMemberRow&>(*option);
        const std::string expected = LocalizeWithTwoParams("FACTION_MEMBER_OF", "NAME", row.GetMember().GetName(),
                                                           "FACTION", faction->GetName());
        EXPECT_EQ(view.GetTooltip(row.GetFlag()).m_Texts[0], expected);
        EXPECT_EQ(row.GetWindow()->GetTooltipScope(), CDiplomacyView::SCOPE);
    }

    // The markers: every listed country, the player's last and once.
    const std::vector<std::pair<CCountryTag, CIcon*>>& markers = view.GetAlignmentMarkers();
    ASSERT_FALSE(markers.empty());
    // Nothing has been selected, so the player takes the last place. The count below shows that it
    // doesn't also stand earlier among the listed countries.
    EXPECT_EQ(markers.back().first, Player().GetTag());
    EXPECT_EQ(std::count_if(markers.begin(), markers.end(),
                            [this](const auto& marker) { return marker.first == Player().GetTag(); }),
              1);
    EXPECT_EQ(view.GetTooltip(markers.front().second).m_Texts[0], markers.front().first.GetName());
}

// A two-way influence gives one row; the list stays as it is the next frame;
// the row's press selects its country after the press has returned.
TEST_P(DiplomacyViewTest, TheDriftListHoldsOneRowPerKindAndCountry)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 2u);
    CCountry& other = *landed[1];
    CInfluence towards;
    CInfluence back;
    // Both directions are set between the same two countries, which is the case where a list built
    // from each side would show the pair twice.
    other.GetRelation(Player().GetTag().GetIndex())->SetInfluence(&towards);
    Player().GetRelation(other.GetTag().GetIndex())->SetInfluence(&back);
    CDiplomacyView& view = OpenView();
    view.Update();
    CListBox* drift = view.GetDriftList();
    // The two influences are of one kind and name one other country, so they fall together into a
    // single row.
    ASSERT_EQ(drift->GetRowCount(), 1);
    const int rebuilds = view.GetDriftRebuilds();
    view.Update();
    view.Update();
    EXPECT_EQ(view.GetDriftRebuilds(), rebuilds) << "no rebuild while nothing changed";

    auto* row = dynamic_cast<CDriftItem*>(drift->GetOptions().front());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetOther(), other.GetTag());
    ASSERT_NE(row->GetButton(), nullptr);
    // The press may only note the wanted country. Selecting it at once would rebuild the lists and
    // free the row whose button is still handling the click.
    ClickButton(*row->GetButton());
    EXPECT_EQ(view.GetSelectedCountry(), Player().GetTag()) << "nothing is freed inside the press";
    // The selection takes effect in this frame. The drift list may then be rebuilt, so the row
    // pointer from above must not be used any more.
    view.Update();
    EXPECT_EQ(view.GetSelectedCountry(), other.GetTag());
    EXPECT_EQ(drift->GetRowCount(), 1) << "the other country's list holds the same pair";

    // The influences are local variables, while the relations and the view live on until TearDown.
    // The pointers are taken out before the function ends, or they would point at dead objects.
    other.GetRelation(Player().GetTag().GetIndex())->SetInfluence(nullptr);
    Player().GetRelation(other.GetTag().GetIndex())->SetInfluence(nullptr);
}

// A war fought against two enemies gives the goals held against the
// country once; goals of the null type are never listed.
TEST_P(DiplomacyViewTest, TheGoalOverviewListsEachWarOnce)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 3u);
    // The game state owns its active wars and deletes them with the game.
    auto* war = new CWar;
    State().AddActiveWar(war);
    // The first country defends alone against the other two. Both enemies' relations lead to the
    // same war, so an overview that walked the relations without care would meet it twice and list
    // every goal double.
    const CCountryTag fighter = landed[0]->GetTag();
    const CCountryTag attacker = landed[1]->GetTag();
    const CCountryTag joiner = landed[2]->GetTag();
    war->AddAttacker(false, false, attacker);
    war->AddDefender(false, false, fighter);
    war->AddAttacker(false, false, joiner);
    war->AddWarGoal(CWarGoal("demand_territory", attacker, fighter), attacker.GetIndex());
    war->AddWarGoal(CWarGoal("demand_territory", joiner, fighter), joiner.GetIndex());
    // A default goal has no type and is not valid. It is filed under the joiner like a real one,
    // so only a check of the goal itself can keep it out.
    war->AddWarGoal(CWarGoal(), joiner.GetIndex());
    war->AddWarGoal(CWarGoal("demand_territory", fighter, joiner), fighter.GetIndex());
    ASSERT_EQ(fighter.GetCountry()->GetRelation(joiner.GetIndex())->GetWar(), war);

    int byUs = 0;
    int atUs = 0;
    // The expected counts come from the war itself. The holder is the key of the map and the
    // target is the goal's recipient: the fighter holds one goal, against the joiner, and is the
    // target of two, one from each enemy.
    for (const auto& [holder, goals] : war->GetAllWarGoals())
        for (const CWarGoal& goal : goals)
            if (goal.IsValid())
            {
                byUs += holder == fighter.GetIndex() ? 1 : 0;
                atUs += goal.GetRecipient() == fighter ? 1 : 0;
            }
    ASSERT_EQ(byUs, 1);
    ASSERT_EQ(atUs, 2) << "the goal of the null type is not counted";
    ASSERT_TRUE(fighter.GetCountry()->IsAtWar());
    CDiplomacyView& view = OpenView();
    view.SelectCountry(fighter);
    view.ShowGoalLists();
    CWindow* goals = view.FindInfoWindow(CDiplomacyView::GOAL_WINDOW);
    ASSERT_TRUE(goals->IsVisible());
    // Listing the goals once for each enemy would give 2 and 4 here instead of 1 and 2.
    EXPECT_EQ(goals->FindOverlappingElementsBox(CDiplomacyView::GOALS_BY)->Count(), byUs);
    EXPECT_EQ(goals->FindOverlappingElementsBox(CDiplomacyView::GOALS_AT)->Count(), atUs);
    // The tooltip of each icon must name the type of the goal its own row holds, in both lists.
    for (const char* name : {CDiplomacyView::GOALS_BY, CDiplomacyView::GOALS_AT})
        for (CStandardlistboxItem* row : goals->FindOverlappingElementsBox(name)->GetRows())
            EXPECT_EQ(view.GetTooltip(row->GetWindow()->FindIcon("wargoal_icon")).m_Texts[0],
                      dynamic_cast<CGoalOverviewEntry&>(*row).GetGoal().GetType().GetLocalisedName());
}

// The parameterised tests run only through this line; each is run once, on the tiny world.
INSTANTIATE_TEST_SUITE_P(Worlds, DiplomacyViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

namespace
{
// A clock of the test's time, shared by every slider of the view.
class CSharedTestClock final : public CClock
{
public:
    // Keeps a reference and not the number, so the variable passed in must outlive the clock. A
    // literal would leave it pointing at a temporary.
    explicit CSharedTestClock(const double& seconds) : m_Seconds(seconds) {}
    // Starting, stopping and resetting do nothing: the time moves only when the test changes its
    // variable, whatever a slider does with its clock.
    void Start() override {}
    void Reset() override {}
    void Stop() override {}
    void Restart() override {}
    double GetTime() const override { return m_Seconds; }
    bool IsRunning() const override { return true; }

private:
    const double& m_Seconds;
};

// The screen in the staged setup's diplomacy stage, with the world's
// templates: the player's country is one that may leave its faction, a
// second human country keeps the stage from moving on.
class DiplomacyStagedTest : public DiplomacyViewTest
{
protected:
    // The same files as the base fixture's, with those of the staged setup added for its sliders
    // and its leave button.
    std::vector<std::string> GetGuiFiles() const override
    {
        return {MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH, DIPLOMACY_SCREEN_GUI_PATH, STAGED_SETUP_GUI_PATH};
    }
    void SetUp() override
    {
        DiplomacyViewTest::SetUp();
        if (HasFatalFailure())
            return;
        for (CCountry* country : Landed())
            if (!m_Country.IsValid() && country->CanLeaveFaction())
                m_Country = country->GetTag();
        ASSERT_TRUE(m_Country.IsValid()) << "a member of a faction that may leave it";
        // The player already added by the base fixture is found by its machine id and given the
        // country. The local tag has to follow, as the base set it to the first landed country.
        State().FindHumanPlayer(m_Session->GetMachineId()).SetCountry(m_Country);
        State().SetLocalTag(m_Country);
        CHumanPlayer other("Other", OTHER_PLAYER, false);
        // The loop runs to its end, so the last landed country other than the player's is the one
        // set last.
        for (CCountry* country : Landed())
            if (country->GetTag().GetIndex() != m_Country.GetIndex())
                other.SetCountry(country->GetTag());
        State().AddHumanPlayer(other);
        // The manager is a single instance shared by all tests, so it is cleared before the
        // templates are loaded. They have to be in place before the mode starts.
        Manager().Reset();
        ASSERT_TRUE(Manager().LoadTemplates(
            CDirectorySettings::Get().GetFilePath(DIRECTORY_CGM, "/standard/templates.txt")));
        Manager().SetActive(true);
        Manager().Start(std::string());
        ASSERT_NE(Entry(), nullptr);
    }
    void TearDown() override
    {
        // The view goes before the manager is cleared, because its controls work on the manager's
        // entry. The base resets the same pointer again, which does nothing on an empty one.
        m_View.reset();
        Manager().Reset();
        DiplomacyViewTest::TearDown();
    }
    static CStagedSetupManager& Manager() { return CStagedSetupManager::GetInstance(); }
    // Looked up at every use. Restarting the mode clears the manager, so an entry kept from before
    // would no longer be the current one.
    CCgmDiplomacyEntry* Entry() const { return Manager().GetDiplomacyEntry(m_Country); }
    CDiplomacyView& OpenStagedView()
    {
        m_View = std::make_unique<CDiplomacyView>(*m_Shell);
        // The clocks are set before Show, so that the sliders made for the screen use them. Each
        // slider gets a clock object of its own, but all read the one m_Seconds and so advance
        // together.
        m_View->SetSliderClocks([this] { return std::make_unique<CSharedTestClock>(m_Seconds); });
        m_View->Show();
        return *m_View;
    }
    // A frame of the screen, a tenth of a second after the last.
    void Frame()
    {
        // The time moves first, so the update already sees the new tenth of a second.
        m_Seconds += 0.1;
        m_View->Update();
    }
    template <class T>
    std::vector<std::unique_ptr<CCommand>> PostedOf() const
    {
        CCommandList commands;
        // The commands are copied and stay waiting in the endpoint. Counts therefore add up over a
        // test: after two posts and one more this returns three, in the order of posting.
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        std::vector<std::unique_ptr<CCommand>> found;
        for (std::unique_ptr<CCommand>& command : commands)
            if (dynamic_cast<T*>(command.get()) != nullptr)
                found.push_back(std::move(command));
        return found;
    }
    static bool Run(CCommand& command, int sender)
    {
        // The sender is set before the check, since the command is judged as coming from that
        // machine. A refused command is not executed and changes nothing.
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }

    // The mode started again on a default template of the points, which
    // asks 10 for leaving a faction.
    void RestartWithPoints(int points)
    {
        const std::filesystem::path folder = m_User / "cgm";
        std::filesystem::create_directories(folder);
        // The stream is a temporary that closes at the end of this statement, so the whole
        // template is on disk before it is loaded below.
        std::ofstream(folder / "points.txt")
            << "template_default = { diplomacy = { total_points = " << points
            << " faction_leave_cost = 10 alignment_cost = 5 neutrality_cost = 8 } }\n";
        Manager().Reset();
        ASSERT_TRUE(Manager().LoadTemplates("cgm/points.txt"));
        Manager().SetActive(true);
        Manager().Start(std::string());
        // An ASSERT here ends only this helper. A caller has to ask HasFatalFailure before it goes
        // on.
        ASSERT_NE(Entry(), nullptr);
    }
    std::string TooltipText(const CGuiObject* element, int text) const
    {
        // Index 0 is the main text and index 1 the second one, which holds the cost for the leave
        // button.
        return m_View->GetTooltip(element).m_Texts[text];
    }

    // Serves as the machine id of the second human player and must differ from the session's own.
    static constexpr int OTHER_PLAYER = 77;
    CCountryTag m_Country;
    double m_Seconds = 10.0;
};
} // namespace

// Two faction sliders moved in one frame post one alignment command with
// both weights; a slider reports at most once a quarter second and only a
// changed value; the neutrality slider posts its value.
TEST_P(DiplomacyStagedTest, TheSlidersPostTheirMovesAtTheirPollingRate)
{
    CDiplomacyView& view = OpenStagedView();
    ASSERT_NE(view.GetNeutralitySlider(), nullptr);
    const std::size_t factions = State().GetFactions().size();
    ASSERT_GE(factions, 2u);
    ASSERT_EQ(view.GetFactionSliders().size(), factions);
    // Both sliders are moved before any frame runs, so their reports fall into the same update and
    // must be gathered into one command. Two commands would show a slider posting for itself.
    view.GetFactionSliders()[0]->SetValue(30000, false);
    view.GetFactionSliders()[1]->SetValue(50000, false);
    Frame();
    EXPECT_EQ(PostedOf<CCgmAlignmentChangeCommand>().size(), 1u);
    std::vector<CFixedPoint> weights(factions);
    weights[0] = CFixedPoint::FromRaw(300);
    weights[1] = CFixedPoint::FromRaw(500);
    // The entry holds the new weights although this test runs no command: the view writes them
    // when it posts. Factions whose sliders were not moved keep a weight of 0.
    EXPECT_EQ(Entry()->m_FactionWeights, weights) << "a tenth of each slider's thousandths";

    // The last poll was at 10.1 seconds. The frame at 10.2 is too early and so is the one at 10.3;
    // at 10.4 more than a quarter second has passed and the new value is reported.
    view.GetFactionSliders()[0]->SetValue(40000, false);
    Frame();
    EXPECT_EQ(PostedOf<CCgmAlignmentChangeCommand>().size(), 1u) << "within a quarter second of the last poll";
    Frame();
    Frame();
    EXPECT_EQ(PostedOf<CCgmAlignmentChangeCommand>().size(), 2u);
    // Six frames are 0.6 seconds, long enough for each slider to be polled again with the value it
    // reported before.
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    EXPECT_EQ(PostedOf<CCgmAlignmentChangeCommand>().size(), 2u) << "an unchanged value is not reported";

    const int neutrality = Entry()->m_SavedNeutrality.GetRaw();
    // The step goes towards the middle, so the new value differs and can't run past an end of the
    // bar: 60000 becomes 55000, and so does 50000.
    view.GetNeutralitySlider()->SetValue(neutrality > 50000 ? neutrality - 5000 : neutrality + 5000, false);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(PostedOf<CCgmNeutralityChangeCommand>().size(), 1u);
    EXPECT_EQ(CDiplomacyView::GetStagedBase(1920, 1080).m_X, 448);
    EXPECT_EQ(CDiplomacyView::GetStagedBase(1920, 1080).m_Y, 156);
}

// Every leave press zeroes the faction sliders and posts the opposite of
// the flag as it stands: a second press before the first has run posts
// the same flag, which every machine refuses; after it has run the next
// press posts the other. Confirming disables every control.
TEST_P(DiplomacyStagedTest, LeavePressesToggleTheFlagAndConfirmingLocksEverything)
{
    CDiplomacyView& view = OpenStagedView();
    ASSERT_NE(view.GetLeaveButton(), nullptr);
    const int cost = Manager().GetTemplate(m_Country.ToString())->GetDiplomacy().m_FactionLeaveCost;
    // The comparison is strict: with exactly the cost left the button is enabled.
    EXPECT_EQ(view.GetLeaveButton()->IsDisabled(),
              Manager().GetRemainingPoints(CStagedSetupManager::STAGE_DIPLOMACY) < cost);
    // The sliders are given a value first, so that the 0 after the press shows the press at work
    // and not their starting state.
    for (const std::unique_ptr<CCgmDiploSlider>& slider : view.GetFactionSliders())
        slider->SetValue(20000, true);
    view.OnLeaveFactionPressed();
    for (const std::unique_ptr<CCgmDiploSlider>& slider : view.GetFactionSliders())
        EXPECT_EQ(slider->GetBar()->GetValueThousandths(), 0);
    view.OnLeaveFactionPressed();
    std::vector<std::unique_ptr<CCommand>> presses = PostedOf<CCgmLeaveFactionCommand>();
    // Posting doesn't change the entry's flag, so both presses saw the player staying and both ask
    // to leave.
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_TRUE(Run(*presses[0], m_Session->GetMachineId()));
    // The first command has set the flag by now, and a command that asks for the state already
    // reached is not valid.
    EXPECT_FALSE(Run(*presses[1], m_Session->GetMachineId())) << "the same flag twice";
    ASSERT_TRUE(Entry()->m_Leave);
    // The command was run directly on the manager, so the view has to be told to read the entry
    // again.
    view.RefreshStagedSetupControls();
    EXPECT_FALSE(view.GetLeaveButton()->IsDisabled()) << "a leaver may always take it back";
    view.OnLeaveFactionPressed();
    presses = PostedOf<CCgmLeaveFactionCommand>();
    ASSERT_EQ(presses.size(), 3u);
    // This press saw the flag set and so asks for staying; the three commands carry leave, leave
    // and stay.
    EXPECT_TRUE(Run(*presses[2], m_Session->GetMachineId()));
    EXPECT_FALSE(Entry()->m_Leave);

    CCgmSetStageCommand confirm(m_Country, CStagedSetupManager::STAGE_TECHNOLOGY);
    ASSERT_TRUE(Run(confirm, m_Session->GetMachineId()));
    // The second human country has not confirmed, so the stage stays where it is. The controls
    // below are thus locked by the player's own confirmation and not by a change of stage.
    ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_DIPLOMACY);
    view.RefreshStagedSetupControls();
    EXPECT_TRUE(view.GetLeaveButton()->IsDisabled());
    EXPECT_TRUE(view.GetNeutralitySlider()->GetBar()->GetSlider()->IsDisabled());
    for (const std::unique_ptr<CCgmDiploSlider>& slider : view.GetFactionSliders())
        EXPECT_TRUE(slider->GetBar()->GetSlider()->IsDisabled());
}

// The leave button by the points: one below its cost and staying it is
// disabled and names its cost in red, at the cost exactly in green; a
// leaver may always take it back. The sliders explain themselves by
// whether the player stays in its faction.
TEST_P(DiplomacyStagedTest, TheStagedControlsExplainTheirChoicesAndCosts)
{
    const std::string section(1, '\xA7');
    // The template asks 10 for leaving, so 9 and 10 points are the two sides of the limit. A null
    // colour means that no cost is shown, as for taking the leave back.
    const struct
    {
        int m_Points;
        bool m_Leave;
        bool m_Enabled;
        const char* m_Key;
        const char* m_Colour;
        const char* m_FactionKey;
    } cases[] = {
        {9, false, false, "CGM_TOOLTIP_LEAVE_FACTION", "R", "CGM_TOOLTIP_ALREADY_IN_FACTION"},
        {10, false, true, "CGM_TOOLTIP_LEAVE_FACTION", "G", "CGM_TOOLTIP_ALREADY_IN_FACTION"},
        {9, true, true, "CGM_TOOLTIP_REJOIN_FACTION", nullptr, "CGM_TOOLTIP_FACTION_ALIGN"},
    };
    for (const auto& choice : cases)
    {
        RestartWithPoints(choice.m_Points);
        if (HasFatalFailure())
            return;
        // The flag is written into the entry before the view opens, because the controls take
        // their first state from it.
        Entry()->m_Leave = choice.m_Leave;
        CDiplomacyView& view = OpenStagedView();
        ASSERT_NE(view.GetLeaveButton(), nullptr);
        EXPECT_EQ(!view.GetLeaveButton()->IsDisabled(), choice.m_Enabled) << choice.m_Points << choice.m_Leave;
        EXPECT_EQ(TooltipText(view.GetLeaveButton(), 0), GetLocalisedText(choice.m_Key));
        // With the cost of 10 this gives the section sign, R or G, "10", the section sign and an
        // exclamation mark. Without a colour the second text has to be wholly empty, not the cost
        // sentence with a blank in it.
        const std::string cost =
            choice.m_Colour == nullptr ? std::string() : section + choice.m_Colour + "10" + section + "!";
        EXPECT_EQ(TooltipText(view.GetLeaveButton(), 1),
                  cost.empty() ? cost : GetLocalisedTextWithParameter("COST", "CGM_TOOLTIP_COST", cost));
        EXPECT_EQ(TooltipText(view.GetNeutralitySlider()->GetBar()->GetSlider(), 0),
                  GetLocalisedText("CGM_TOOLTIP_NEUTRALITY"));
        for (const std::unique_ptr<CCgmDiploSlider>& slider : view.GetFactionSliders())
            EXPECT_EQ(TooltipText(slider->GetBar()->GetSlider(), 0), GetLocalisedText(choice.m_FactionKey));
    }
    // The view of the last case is still open here, so its controls exist while the mode no longer
    // does; their tooltips must cope with that.
    Manager().Reset();
    EXPECT_TRUE(TooltipText(m_View->GetLeaveButton(), 0).empty()) << "outside the mode the controls say nothing";
}

// A refresh for an undone stage takes the faction sliders back to 0; any
// other leaves them.
TEST_P(DiplomacyStagedTest, OnlyAnUndoneStageResetsTheFactionSliders)
{
    CDiplomacyView& view = OpenStagedView();
    ASSERT_FALSE(view.GetFactionSliders().empty());
    for (const std::unique_ptr<CCgmDiploSlider>& slider : view.GetFactionSliders())
        slider->SetValue(20000, true);
    // Without the undone flag the refresh must keep the player's values, or every ordinary refresh
    // would throw away a choice in progress.
    view.RefreshForCountry(m_Country, false);
    for (const std::unique_ptr<CCgmDiploSlider>& slider : view.GetFactionSliders())
        EXPECT_EQ(slider->GetBar()->GetValueThousandths(), 20000);
    view.RefreshForCountry(m_Country, true);
    for (const std::unique_ptr<CCgmDiploSlider>& slider : view.GetFactionSliders())
        EXPECT_EQ(slider->GetBar()->GetValueThousandths(), 0);
}

// In the mode the action and decision lists, the trade box and the goods
// sorts are hidden and the staged backdrop shown; out of it they are back
// (the lists at the next show) and the controls gone.
TEST_P(DiplomacyStagedTest, TheRunningGamesControlsHideInTheMode)
{
    CDiplomacyView& view = OpenStagedView();
    // The hiding is checked after a frame, so it also has to hold through an update and not just
    // at the first show.
    Frame();
    CWindow& window = *view.GetWindow();
    // The names belong to buttons and to list boxes, so both kinds are searched. An element that
    // isn't there counts as not shown, which makes the later checks for true prove that it exists
    // as well.
    const auto shown = [&window](const char* name) {
        const CGuiObject* element = window.FindButton(name) != nullptr ? window.FindButton(name)
                                                                       : window.FindListBox(name);
        return element != nullptr && element->IsVisible();
    };
    EXPECT_TRUE(window.FindIcon(CDiplomacyView::STAGED_BACKGROUND)->IsVisible());
    for (const char* name : {CDiplomacyView::ACTION_LIST, CDiplomacyView::DECISION_LIST, "sortby_metal_button"})
        EXPECT_FALSE(shown(name)) << name;
    Manager().Reset();
    Frame();
    EXPECT_FALSE(window.FindIcon(CDiplomacyView::STAGED_BACKGROUND)->IsVisible());
    // The sort buttons come back with the first frame after the mode ends; the action and decision
    // lists need the closing and showing below.
    EXPECT_TRUE(shown("sortby_metal_button"));
    view.OnClose();
    view.Hide();
    view.Show();
    for (const char* name : {CDiplomacyView::ACTION_LIST, CDiplomacyView::DECISION_LIST})
        EXPECT_TRUE(shown(name)) << name;
    // The staged controls are removed and not merely hidden, so their getters return null and a
    // caller has to check before use.
    EXPECT_EQ(view.GetNeutralitySlider(), nullptr);
    EXPECT_EQ(view.GetLeaveButton(), nullptr);
}

// The staged tests are a suite of their own and need their own instantiation; that of the base
// fixture doesn't cover them.
INSTANTIATE_TEST_SUITE_P(Worlds, DiplomacyStagedTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

} // namespace
