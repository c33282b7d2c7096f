// The intelligence screen on a small generated world: the first target, the
// filters and sorts of the country list, the continent buttons, the
// priority and mission buttons with the commands they post, the home
// figures, the coup button, the automation lock and the relation row's
// colours.

#include "espionage_view_fixture.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/human_player.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/spy_presence.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/province.h"
#include "net/session.h"
#include "rules/defines.h"
#include "screens/country_list_order.h"
#include "screens/espionage/espionage_country_item.h"
#include "screens/espionage/espionage_figures.h"
#include "screens/espionage/espionage_view.h"
#include "screens/espionage/spy_mission_entry.h"
#include "screens/relation_entry.h"
#include "text/localised_text.h"
#include "worldgen/espionage_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Keeps the order, so comparing two results checks the sequence as well as the contents, and a
// failure prints plain numbers.
std::vector<int> Indices(const std::vector<CCountryTag>& tags)
{
    std::vector<int> indices;
    for (const CCountryTag& tag : tags)
        indices.push_back(tag.GetIndex());
    return indices;
}

} // namespace

// The most threatening other country that owns a province; the first in
// index order of equals; none while every threat is -1,000,000 or below.
TEST_P(EspionageViewTest, TheFirstTargetIsTheMostThreateningCountry)
{
    // Three are needed: others[0] wins a tie, others[1] has its threat raised, and others[2] loses
    // its provinces.
    const std::vector<CCountry*> others = Others();
    ASSERT_GE(others.size(), 3u);
    CCountry& emptied = *others[2];
    // The vector was filled before this, so it still holds the emptied country and the last case
    // can raise its threat.
    TakeProvinces(emptied, *others[1]);
    struct
    {
        // The raw threat given to all the other countries before m_Raised, if set, gets 5000. With
        // all at 0 the tie goes to others[0]. At -1000000 no country qualifies and the target's
        // index is 0. In the last case the emptied country has the highest threat, yet others[0]
        // is expected with 0.
        int m_AllThreats;
        CCountry* m_Raised;
        int m_ExpectedIndex;
    } cases[] = {
        {0, nullptr, others[0]->GetTag().GetIndex()},
        {-1000000, nullptr, 0},
        {-2000000, nullptr, 0},
        {0, others[1], others[1]->GetTag().GetIndex()},
        {0, &emptied, others[0]->GetTag().GetIndex()},
    };
    for (const auto& test : cases)
    {
        SetAllThreats(test.m_AllThreats);
        if (test.m_Raised != nullptr)
            SetThreat(*test.m_Raised, 5000);
        // The view is made but not shown, so the target has to come from its construction. A new
        // view is needed for each case because the threats changed.
        EXPECT_EQ(MakeView().GetTarget().GetIndex(), test.m_ExpectedIndex) << test.m_AllThreats;
    }
}

// Each filter's countries: never the player, never a country without
// provinces; the unaligned filter also leaves out the target.
TEST_P(EspionageViewTest, TheFiltersListTheirCountries)
{
    std::vector<CCountry*> others = Others();
    ASSERT_GE(others.size(), 4u);
    TakeProvinces(*others[3], *others[2]);
    // Read again so that the emptied country is gone. The expected lists below are built from this
    // vector, and its size is what the unrestricted filter must return.
    others = Others();
    CFaction* faction = nullptr;
    // Any valid faction will do; the loop ends with the last one.
    for (CFaction* candidate : State().GetFactions())
        if (candidate != nullptr && candidate->IsValid())
            faction = candidate;
    ASSERT_NE(faction, nullptr);
    // Emptying all factions leaves the countries unaligned apart from the members added next, so
    // the unaligned filter has something to list and a target can be found.
    for (CFaction* any : State().GetFactions())
        if (any != nullptr)
            any->ClearMembers();
    // The members go in against their index order, and the player joins them, to show that the
    // filter sorts by name and leaves the player out.
    faction->AddMember(others[1]->GetTag(), false);
    faction->AddMember(others[0]->GetTag(), false);
    faction->AddMember(PlayerTag(), false);

    CEspionageCountryList list;
    CCountryTag target;
    // Ends with the last unaligned country. If there were none, the tag would keep its default
    // index of 0, which the assertion below catches.
    for (const CCountry* country : others)
        if (!country->GetFaction().IsValid())
            target = country->GetTag();
    ASSERT_NE(target.GetIndex(), 0) << "an unaligned country";
    // The lambda holds the list by reference, so each call copies the result of the filter that
    // ran last.
    const auto filtered = [&list] { return std::vector<CCountryTag>(list.GetFiltered().begin(), list.GetFiltered().end()); };

    list.Filter(EEspionageFilter::ALL, PlayerTag(), target);
    std::vector<CCountryTag> all = filtered();
    EXPECT_EQ(all.size(), others.size());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const CCountryTag& a, const CCountryTag& b) {
        return CompareCountryNames(a, b) < 0;
    }));

    list.Filter(EEspionageFilter::MAJORS, PlayerTag(), target);
    for (const CCountryTag& tag : filtered())
        EXPECT_TRUE(tag.GetCountry()->IsMajor()) << tag.ToString();

    list.Filter(EEspionageFilter::NEIGHBOURS, PlayerTag(), target);
    std::vector<CCountryTag> neighbours;
    // The expected neighbours stay in the order the country gives them. This filter is not sorted
    // by name, unlike the unrestricted one, and the comparison would fail if it were.
    for (const CCountryTag& tag : PlayerCountry().GetNeighbours())
        if (tag.GetCountry() != nullptr && tag.GetCountry()->Exists())
            neighbours.push_back(tag);
    EXPECT_EQ(Indices(filtered()), Indices(neighbours));

    list.Filter(EEspionageFilter::UNALIGNED, PlayerTag(), target);
    // Built in index order, which this filter keeps. The target is unaligned too, so leaving it
    // out here tests the exclusion itself.
    std::vector<int> unaligned;
    for (const CCountry* country : others)
        if (!country->GetFaction().IsValid() && country->GetTag() != target)
            unaligned.push_back(country->GetTag().GetIndex());
    EXPECT_EQ(Indices(filtered()), unaligned);

    list.FilterByFaction(faction, PlayerTag());
    // Two names need one swap at most to be in order. The faction filter takes no target, so it
    // has none to leave out.
    std::vector<CCountryTag> members = {others[0]->GetTag(), others[1]->GetTag()};
    if (CompareCountryNames(members[0], members[1]) > 0)
        std::swap(members[0], members[1]);
    EXPECT_EQ(Indices(filtered()), Indices(members));
    // Choosing a faction clears the plain filter; the two are not in force together.
    EXPECT_EQ(list.GetFilter(), EEspionageFilter::NONE);
    EXPECT_EQ(list.GetFaction(), faction);
}

// A sort twice reverses; the priority sort is always descending yet flips
// the direction; a filter keeps the direction; equal keys keep the order
// of the filter.
TEST_P(EspionageViewTest, TheSortsFlipTheirDirection)
{
    // Opening the view lists the countries by name, ascending, and counts as the first sort, so
    // the next sort by name runs descending.
    CEspionageView& view = OpenView();
    std::vector<CCountryTag> ascending = ListedRows();
    ASSERT_GE(ascending.size(), 3u);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end(), [](const CCountryTag& a, const CCountryTag& b) {
        return CompareCountryNames(a, b) < 0;
    }));
    view.OnSortByName();
    const std::vector<CCountryTag> descending = ListedRows();
    // An exact mirror image is expected, which holds as long as no two names compare equal: equal
    // keys would keep their order instead of swapping.
    EXPECT_EQ(Indices(descending), Indices(std::vector<CCountryTag>(ascending.rbegin(), ascending.rend())));

    // A filter sorts the way the last sort ran.
    view.ShowMajors();
    const std::vector<CCountryTag> majors = ListedRows();
    EXPECT_TRUE(std::is_sorted(majors.begin(), majors.end(), [](const CCountryTag& a, const CCountryTag& b) {
        return CompareCountryNames(a, b) > 0;
    }));
    // Two filters have run since the last sort and the order is still descending, so a filter does
    // not flip the direction. The sort after this one does, and brings back the first order.
    view.ShowAllCountries();
    EXPECT_EQ(Indices(ListedRows()), Indices(descending));
    view.OnSortByName();
    EXPECT_EQ(Indices(ListedRows()), Indices(ascending));

    // The priority sort runs descending both times, flipping the flag.
    const std::vector<CCountry*> others = Others();
    // Set directly on the presences, with no command and no Update, so the sort has to read the
    // game and not the buttons.
    PresenceIn(*others[1]).SetPriority(3);
    PresenceIn(*others[2]).SetPriority(2);
    // Read instead of assumed, because the name sorts above have already flipped it. The first
    // pass must leave the opposite value and the second the original one, while the top two rows
    // stay put.
    const bool before = view.GetCountryList().IsNextSortDescending();
    for (int time = 0; time < 2; ++time)
    {
        view.OnSortByPriority();
        const std::vector<CCountryTag> rows = ListedRows();
        EXPECT_EQ(rows[0], others[1]->GetTag()) << time;
        EXPECT_EQ(rows[1], others[2]->GetTag()) << time;
        EXPECT_EQ(view.GetCountryList().IsNextSortDescending(), time == 0 ? !before : before);
    }

    // Equal threats keep the filter's order, both ways.
    SetAllThreats(7000);
    // Copied before sorting, as the reference order for both directions. With all threats at 7000
    // a sort that is not stable, or one that reverses its result to run descending, could move
    // rows.
    const std::vector<CCountryTag> filtered(view.GetCountryList().GetFiltered().begin(),
                                            view.GetCountryList().GetFiltered().end());
    view.OnSortByThreat();
    EXPECT_EQ(Indices(ListedRows()), Indices(filtered));
    view.OnSortByThreat();
    EXPECT_EQ(Indices(ListedRows()), Indices(filtered));
}

// A single selected province of another country makes that country the
// target; one of the player's own changes nothing.
TEST_P(EspionageViewTest, ShowingAllCountriesFollowsTheSelectedProvince)
{
    CEspionageView& view = OpenView();
    const CCountryTag first = view.GetTarget();
    const std::vector<CCountry*> others = Others();
    // The chosen country must differ from the present target, or the change expected below could
    // not be seen.
    CCountry* foreign = others.back()->GetTag() == first ? others.front() : others.back();
    ASSERT_FALSE(foreign->GetOwnedProvinces().IsEmpty());
    ASSERT_FALSE(PlayerCountry().GetOwnedProvinces().IsEmpty());

    // The head of an empty list could not be read, hence the two assertions above.
    m_Shell->AddToSelection(*PlayerCountry().GetOwnedProvinces().GetHead()->GetValue());
    view.ShowAllCountries();
    EXPECT_EQ(view.GetTarget(), first);

    // The player's province has to leave the selection first, since the rule applies to a single
    // selected province.
    m_Shell->RemoveAllFromSelection();
    m_Shell->AddToSelection(*foreign->GetOwnedProvinces().GetHead()->GetValue());
    view.ShowAllCountries();
    EXPECT_EQ(view.GetTarget(), foreign->GetTag());
    // A row of the player's own country would be ignored alike.
    view.SelectTarget(PlayerTag());
    EXPECT_EQ(view.GetTarget(), foreign->GetTag());
}

// Six listed continents at four to a line: the fifth starts the second line
// at the first x. A continent that is not listed leaves a gap in the
// numbers, not in the places.
TEST_P(EspionageViewTest, TheContinentButtonsFillLinesOfFour)
{
    // A place is an index, an x and a y. The step of 74 applies to x alone; the height of a line,
    // 22, is the last argument of the call below.
    const espionage::SButtonPlace first{0, 16, 376};
    const espionage::SButtonPlace step{0, 74, 0};
    // The limit is 16 + 296 = 312. Four buttons stand at 16, 90, 164 and 238. The fifth would
    // stand at 312, which reaches the limit, so it goes back to x 16 and down to y 376 + 22 = 398.
    const int limit = 16 + 4 * 74;
    const std::vector<espionage::SButtonPlace> six =
        espionage::PlaceContinentButtons(std::vector<bool>(6, true), first, step, limit, 22);
    ASSERT_EQ(six.size(), 6u);
    const int expected[][3] = {{0, 16, 376}, {1, 90, 376}, {2, 164, 376}, {3, 238, 376}, {4, 16, 398}, {5, 90, 398}};
    for (std::size_t i = 0; i < six.size(); ++i)
    {
        EXPECT_EQ(six[i].m_Index, expected[i][0]) << i;
        EXPECT_EQ(six[i].m_X, expected[i][1]) << i;
        EXPECT_EQ(six[i].m_Y, expected[i][2]) << i;
    }
    // The middle continent is not listed, so the third takes the second place, x 16 + 74 = 90, but
    // keeps its index of 2.
    const std::vector<espionage::SButtonPlace> gap =
        espionage::PlaceContinentButtons({true, false, true}, first, step, limit, 22);
    ASSERT_EQ(gap.size(), 2u);
    EXPECT_EQ(gap[1].m_Index, 2);
    EXPECT_EQ(gap[1].m_X, 90);

    // The world's own continents: one button each but for the lake.
    CEspionageView& view = MakeView();
    const std::vector<CContinent*>& continents = CMap::GetInstance()->GetContinents();
    std::size_t listed = 0;
    for (std::size_t i = 0; i < continents.size(); ++i)
    {
        // The name of a button ends in the continent's position among all continents, listed or
        // not, so a lookup by position finds nothing for one that is not listed.
        const bool made = view.GetWindow()->FindElement(CEspionageView::CONTINENT_BUTTON_PREFIX + std::to_string(i)) != nullptr;
        EXPECT_EQ(made, continents[i]->IsListed()) << continents[i]->GetKey();
        listed += continents[i]->IsListed() ? 1 : 0;
    }
    EXPECT_EQ(view.GetContinentButtonCount(), listed);
}

// A reload makes the faction boxes and continent buttons again, one box a
// valid faction; the next show lists the continent chosen before.
TEST_P(EspionageViewTest, AReloadRebuildsTheFilterButtonsAndKeepsTheFilter)
{
    CEspionageView& view = OpenView();
    std::size_t factions = 0;
    for (const CFaction* faction : State().GetFactions())
        factions += faction != nullptr && faction->IsValid() ? 1 : 0;
    EXPECT_EQ(view.GetFactionBoxCount(), factions);
    // The player's own continent is a fallback. The loop below replaces it with that of another
    // country's capital, because the player is never listed and a continent holding no one else
    // would give an empty list.
    const CContinent* continent = PlayerCountry().GetCapitalLocation() != nullptr
                                      ? PlayerCountry().GetCapitalLocation()->GetContinent()
                                      : nullptr;
    for (const CCountry* country : Others())
        if (country->GetCapitalLocation() != nullptr)
            continent = country->GetCapitalLocation()->GetContinent();
    ASSERT_NE(continent, nullptr);
    view.FilterByContinent(continent);
    // Taken before the reload as the reference for the rows listed after it.
    const std::vector<CCountryTag> listed = ListedRows();
    EXPECT_FALSE(listed.empty());
    const std::size_t buttons = view.GetContinentButtonCount();

    ASSERT_TRUE(view.Reload());
    // The reload leaves the view closed with its buttons already made. The chosen continent is
    // kept in the country list and its rows are compared after the next Show.
    EXPECT_FALSE(view.IsOpen());
    EXPECT_EQ(view.GetFactionBoxCount(), factions);
    EXPECT_EQ(view.GetContinentButtonCount(), buttons);
    view.Show();
    EXPECT_EQ(view.GetCountryList().GetContinent(), continent);
    EXPECT_EQ(Indices(ListedRows()), Indices(listed));
}

// Left clicks cycle 1, 2, 3, 4, 1 and post 1, 2, 3, 0; right clicks cycle
// back. The command changes the game; the button shows its value at once.
TEST_P(EspionageViewTest, ThePriorityButtonsCycleAndPost)
{
    // A frame is the priority plus one, so priorities 0 to 3 are frames 1 to 4. Steps wrap round
    // at both ends, while PriorityFrame holds values outside the range: 7 gives frame 4 and -2
    // gives frame 1.
    EXPECT_EQ(espionage::StepPriorityFrame(4, true), 1);
    EXPECT_EQ(espionage::StepPriorityFrame(1, false), 4);
    EXPECT_EQ(espionage::PriorityFrame(7), 4);
    EXPECT_EQ(espionage::PriorityFrame(-2), 1);
    CEspionageView& view = OpenView();
    CSpyPresence& home = *PlayerCountry().GetSpyPresence(PlayerTag().GetIndex());
    // The player's presence in its own country is what the own button stands for. It is set behind
    // the view's back, so the button needs an Update to show frame 1.
    home.SetPriority(0);
    view.Update();
    ASSERT_EQ(OwnPriority()->GetObjectParameter(), 1);
    const struct
    {
        // Four left clicks and then four right clicks, each starting from the frame the one before
        // left. The first goes from frame 1 to 2 and posts priority 1; the fourth wraps from 4 to
        // 1 and posts 0.
        bool m_Left;
        int m_Frame;
        int m_Posted;
    } steps[] = {{true, 2, 1}, {true, 3, 2}, {true, 4, 3}, {true, 1, 0},
                 {false, 4, 3}, {false, 3, 2}, {false, 2, 1}, {false, 1, 0}};
    for (const auto& step : steps)
    {
        if (step.m_Left)
            ClickButton(*OwnPriority());
        else
            RightClickButton(*OwnPriority());
        // Checked before the command runs, since the button must not wait for the game. The
        // assertion after it also fails if the click posted nothing.
        EXPECT_EQ(OwnPriority()->GetObjectParameter(), step.m_Frame);
        ASSERT_TRUE(RunLastPosted());
        EXPECT_EQ(home.GetPriority(), step.m_Posted);
    }
    ClickButton(*TargetPriority());
    ASSERT_TRUE(RunLastPosted());
    // The test does not set the target's starting priority, so it compares the game's value with
    // the frame less one instead of a fixed number.
    EXPECT_EQ(PresenceIn(*view.GetTarget().GetCountry()).GetPriority(), TargetPriority()->GetObjectParameter() - 1);
}

// A row's click shows at once; the target's row moves the target's
// button too; a change that never ran shows the game's value next frame.
TEST_P(EspionageViewTest, TheRowPrioritiesFollowTheGame)
{
    CEspionageView& view = OpenView();
    const CCountryTag target = view.GetTarget();
    ASSERT_NE(target.GetIndex(), 0);
    // Priority 1 is frame 2, so the left click below takes both the row's button and the target's
    // button to 3.
    PresenceIn(*target.GetCountry()).SetPriority(1);
    view.Update();
    CEspionageCountryItem* targetRow = RowOf(target);
    ASSERT_NE(targetRow, nullptr);
    ASSERT_EQ(TargetPriority()->GetObjectParameter(), 2);
    ClickButton(*targetRow->GetPriorityButton());
    EXPECT_EQ(targetRow->GetPriorityButton()->GetObjectParameter(), 3);
    EXPECT_EQ(TargetPriority()->GetObjectParameter(), 3);

    // Any listed row but the target's; the loop ends with the last. Its right click must leave the
    // target's button at 3.
    CEspionageCountryItem* other = nullptr;
    for (const CCountryTag& tag : ListedRows())
        if (tag != target)
            other = RowOf(tag);
    ASSERT_NE(other, nullptr);
    RightClickButton(*other->GetPriorityButton());
    EXPECT_EQ(TargetPriority()->GetObjectParameter(), 3);

    // Neither command ran: the next frame shows the game's priorities.
    EXPECT_EQ(PostedCount(), 2u);
    // Both commands are still waiting, so the game holds the old priorities and the target's two
    // buttons fall back from 3 to 2. A command that is lost therefore leaves no wrong button
    // behind.
    view.Update();
    EXPECT_EQ(targetRow->GetPriorityButton()->GetObjectParameter(), 2);
    EXPECT_EQ(TargetPriority()->GetObjectParameter(), 2);
    EXPECT_EQ(other->GetPriorityButton()->GetObjectParameter(),
              espionage::PriorityFrame(PresenceIn(*other->GetCountry().GetCountry()).GetPriority()));

    // A click on a row makes its country the target.
    other->OnSelect();
    EXPECT_EQ(view.GetTarget(), other->GetCountry());
}

// Abroad missions 0 to 6 and 8, at home 0, 3 and 7; a mission click posts
// the mission's new priority.
TEST_P(EspionageViewTest, TheMissionListsOfferTheirMissions)
{
    CEspionageView& view = OpenView();
    const CCountryTag target = view.GetTarget();
    // Made into a string so that the names are compared by their text and not by their addresses.
    const auto missionsOf = [&view](const char* info, const char* name) {
        std::vector<int> missions;
        CWindow* window = std::string(info) == CEspionageView::OWN_INFO ? view.GetOwnInfo() : view.GetTargetInfo();
        for (CStandardlistboxItem* row : window->FindListBox(name)->GetOptions())
            missions.push_back(dynamic_cast<CSpyMissionEntry&>(*row).GetMission());
        return missions;
    };
    EXPECT_EQ(missionsOf(CEspionageView::TARGET_INFO, CEspionageView::TARGET_MISSIONS),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(missionsOf(CEspionageView::OWN_INFO, CEspionageView::OWN_MISSIONS), (std::vector<int>{0, 3, 7}));
    // A default tag is not the player's, so with no target the list is the one for abroad.
    EXPECT_EQ(espionage::GetListedMissions(CCountryTag(), PlayerTag()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8}));

    // The row is taken by position: the list checked above has mission 2 in third place. The final
    // check reads the priority under SPYMISSION_TECH, so it fails if this row posts for another
    // mission.
    auto& tech = dynamic_cast<CSpyMissionEntry&>(
        *view.GetTargetInfo()->FindListBox(CEspionageView::TARGET_MISSIONS)->GetOptions()[2]);
    // Priority 0 is frame 1, from which a right click wraps to frame 4 and posts 3.
    PresenceIn(*target.GetCountry()).SetMissionPriority(0, SPYMISSION_TECH);
    view.Update();
    RightClickButton(*tech.GetPriorityButton());
    EXPECT_EQ(tech.GetPriorityButton()->GetObjectParameter(), 4);
    ASSERT_TRUE(RunLastPosted());
    EXPECT_EQ(PresenceIn(*target.GetCountry()).GetMissionPriority(SPYMISSION_TECH), 3);
}

// These figures come from plain functions, so no view is made; the presences and the defines alone
// decide them.
TEST_P(EspionageViewTest, TheHomeFiguresCountAsShown)
{
    const struct
    {
        // Thousandths: 50000 is 50 and still gets the code Y, while 50001 is just above and gets R
        // with its decimals. Zero and negative values carry no colour code.
        int m_Raw;
        const char* m_Text;
    } partisans[] = {{50000, "\xA7Y" "50"}, {50001, "\xA7R" "50.001"}, {1, "\xA7Y" "0.001"}, {0, "0"}, {-2000, "-2"}};
    for (const auto& test : partisans)
        EXPECT_EQ(espionage::PartisanEfficiencyText(test.m_Raw), test.m_Text) << test.m_Raw;

    const std::vector<CCountry*> others = Others();
    // Spies from the generated history would add to the counts, so the levels are cleared in both
    // directions, the player's home presence included.
    for (CCountry* country : State().GetCountries())
        if (country != nullptr)
        {
            PlayerCountry().GetSpyPresence(country->GetTag().GetIndex())->SetLevel(CFixedPoint());
            country->GetSpyPresence(PlayerTag().GetIndex())->SetLevel(CFixedPoint());
        }
    // Each country's level is cut to whole spies before adding: 1.9 and 1.9 give 1 + 1 = 2. Adding
    // first would give 3.8 and so 3.
    PresenceIn(*others[0]).SetLevel(CFixedPoint::FromRaw(1900));
    PresenceIn(*others[1]).SetLevel(CFixedPoint::FromRaw(1900));
    EXPECT_EQ(espionage::CountSpiesAbroad(PlayerCountry()), 2);

    // The indicator: home spies above 30 % of the whole spies the most
    // allows (thousandths of it, truncated), and foreign spies.
    const auto defines = CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY);
    const auto most = static_cast<std::size_t>(ECountryDefine::MAX_NUMBER_OF_SPIES);
    CSpyPresence& home = *PlayerCountry().GetSpyPresence(PlayerTag().GetIndex());
    // The other country's presence in the player's country, the opposite direction to PresenceIn.
    CSpyPresence& foreign = *others[0]->GetSpyPresence(PlayerTag().GetIndex());
    const struct
    {
        // The maximum is cut to whole spies first. 10000 allows 10: a home level of 3009 is 300
        // thousandths of it, not above 300, and 3010 is 301, which is. 10900 also counts as 10;
        // unrounded, 3010 would be 276 thousandths and the indicator would stay hidden. 900 counts
        // as 0 and never shows it.
        int m_Most;
        int m_Home;
        int m_Foreign;
        bool m_Shown;
    } indicator[] = {{900, 800, 1000, false}, {10000, 3000, 1000, false}, {10000, 3009, 1000, false},
                     {10000, 3010, 1000, true}, {10000, 3010, 0, false}, {10900, 3010, 1000, true}};
    for (const auto& test : indicator)
    {
        // Writes to the live define, which the functions under test read. TearDown puts the old
        // value back.
        defines[most] = test.m_Most;
        home.SetLevel(CFixedPoint::FromRaw(test.m_Home));
        foreign.SetLevel(CFixedPoint::FromRaw(test.m_Foreign));
        EXPECT_EQ(espionage::IsForeignSpyIndicatorShown(PlayerCountry()), test.m_Shown)
            << test.m_Most << " " << test.m_Home << " " << test.m_Foreign;
    }
}

// The coup needs spies there, then the covert points, then a coup the
// target allows; the button follows every frame.
TEST_P(EspionageViewTest, TheCoupButtonFollowsItsConditions)
{
    CEspionageView& view = OpenView();
    CCountry& target = *view.GetTarget().GetCountry();
    CSpyPresence& presence = PresenceIn(target);
    // Raw, so that the second case can be short by a single thousandth.
    const int cost = CDefines::GetInstance().Get(ECountryDefine::COUP_COVERT_OPS_COST).GetRaw();
    auto* button = dynamic_cast<CButton*>(view.GetTargetInfo()->FindButton(CEspionageView::COUP_BUTTON));
    ASSERT_NE(button, nullptr);
    const struct
    {
        // The first case has the points but lacks a thousandth of one whole spy, the second has
        // the spy but lacks a thousandth of the cost. The third meets both, and then the target's
        // own rule decides; its answer depends on the generated world, so it is asked for instead
        // of written down.
        int m_Level;
        int m_Points;
        bool m_Possible;
    } cases[] = {{999, cost, false},
                 {1000, cost - 1, false},
                 {1000, cost, CCountry::CanStageCoup(target, PlayerCountry())}};
    for (const auto& test : cases)
    {
        presence.SetLevel(CFixedPoint::FromRaw(test.m_Level));
        presence.SetCovertPoints(CFixedPoint::FromRaw(test.m_Points));
        EXPECT_EQ(espionage::CanAttemptCoup(PlayerCountry(), target), test.m_Possible) << test.m_Level;
        // The function answers from the game at once, but the button keeps its old state until the
        // view updates.
        view.Update();
        EXPECT_EQ(button->IsDisabled(), !test.m_Possible) << test.m_Level;
    }
}

// With the computer running espionage the missions and priorities lock;
// the production list and the section buttons stay usable.
TEST_P(EspionageViewTest, TheComputersEspionageLocksTheControls)
{
    // Set before the view opens, so the lock has to be in place from the first Show. The player is
    // found by the machine id that SetUp registered.
    State().FindHumanPlayer(m_Session->GetMachineId()).SetAutomation(CEspionageView::AUTOMATION_INDEX, 1);
    CEspionageView& view = OpenView();
    EXPECT_FALSE(OwnPriority()->IsButtonEnabled());
    EXPECT_FALSE(TargetPriority()->IsButtonEnabled());
    for (const char* info : {CEspionageView::OWN_INFO, CEspionageView::TARGET_INFO})
    {
        CWindow* window = std::string(info) == CEspionageView::OWN_INFO ? view.GetOwnInfo() : view.GetTargetInfo();
        const char* list = std::string(info) == CEspionageView::OWN_INFO ? CEspionageView::OWN_MISSIONS
                                                                          : CEspionageView::TARGET_MISSIONS;
        for (CStandardlistboxItem* row : window->FindListBox(list)->GetOptions())
            EXPECT_FALSE(dynamic_cast<CSpyMissionEntry&>(*row).GetPriorityButton()->IsButtonEnabled()) << info;
    }
    // Rows of the country list have a priority button of their own, which must lock like the two
    // in the info windows.
    for (const CCountryTag& tag : ListedRows())
        EXPECT_FALSE(RowOf(tag)->GetPriorityButton()->IsButtonEnabled()) << tag.ToString();
    CWindow* sections = view.GetTargetInfo()->FindWindow(CEspionageView::SECTIONS);
    for (const char* name : {"button_viewproduction", "button_viewministers"})
        EXPECT_TRUE(sections->FindIcon(name)->IsButtonEnabled()) << name;
    EXPECT_TRUE(dynamic_cast<CButton*>(view.GetWindow()->FindButton("sortby_name_button"))->IsButtonEnabled());

    State().FindHumanPlayer(m_Session->GetMachineId()).SetAutomation(CEspionageView::AUTOMATION_INDEX, 0);
    // The view is still open; showing it again must read the setting anew and free the controls.
    // The row is looked up after this, not kept from before.
    view.Show();
    EXPECT_TRUE(OwnPriority()->IsButtonEnabled());
    EXPECT_TRUE(RowOf(ListedRows().front())->GetPriorityButton()->IsButtonEnabled());
}

// Red to green over -200 .. +200, truncated towards zero, the colour held at
// the ends beyond them.
TEST_P(EspionageViewTest, TheRelationRowColoursItsValue)
{
    const struct
    {
        // With v the shown value held to -200 .. 200, red is 0.5 - v / 400, green is 0.5 + v / 400
        // and blue is |v| / 400. Raw -1500 is cut to -1 before the colour is made, so red is
        // 0.5025; -1.5 would give 0.50375. Beyond the ends the colour stops but the number does
        // not: 250 is still shown as 250.
        int m_Raw;
        int m_Shown;
        float m_Red;
        float m_Green;
        float m_Blue;
    } cases[] = {{0, 0, 0.5f, 0.5f, 0.0f},         {200000, 200, 0.0f, 1.0f, 0.5f}, {-200000, -200, 1.0f, 0.0f, 0.5f},
                 {-1500, -1, 0.5025f, 0.4975f, 0.0025f}, {250000, 250, 0.0f, 1.0f, 0.5f}, {-250000, -250, 1.0f, 0.0f, 0.5f}};
    for (const auto& test : cases)
    {
        const SRelationLook look = GetRelationLook(test.m_Raw);
        EXPECT_EQ(look.m_Value, test.m_Shown) << test.m_Raw;
        EXPECT_NEAR(look.m_Colour.m_R, test.m_Red, 1e-6) << test.m_Raw;
        EXPECT_NEAR(look.m_Colour.m_G, test.m_Green, 1e-6) << test.m_Raw;
        EXPECT_NEAR(look.m_Colour.m_B, test.m_Blue, 1e-6) << test.m_Raw;
        EXPECT_EQ(look.m_Colour.m_A, 1.0f);
    }
    // The text shows twelve times the change, with two decimals: -0.5 gives -6.00 and 0.25 gives
    // 3.00. A loss gets the code R and a gain the code G, without a plus sign.
    EXPECT_EQ(FormatRelationChange(-500), GetLocalisedText(CRelationEntry::CHANGE_KEY) + " \xA7R-6.00\xA7W");
    EXPECT_EQ(FormatRelationChange(250), GetLocalisedText(CRelationEntry::CHANGE_KEY) + " \xA7G" "3.00\xA7W");

    const CCountry& other = *Others().front();
    // Set before the row is made, as no update follows: the text must be filled in by the
    // constructor.
    PlayerCountry().GetRelation(other.GetTag().GetIndex())->SetValue(CFixedPoint::FromRaw(-1500));
    CRelationEntry row(*m_Shell, other.GetTag(), PlayerTag());
    ASSERT_NE(row.GetWindow(), nullptr);
    EXPECT_EQ(row.GetWindow()->FindTextBox(CRelationEntry::VALUE)->GetShownText(), "-1");
    EXPECT_EQ(row.GetWindow()->FindTextBox(CRelationEntry::NAME)->GetShownText(),
              "@" + other.GetTag().ToString() + other.GetTag().GetName());
    // The row claims elements of its own window and must cope with a null pointer, which it does
    // not own.
    EXPECT_TRUE(row.OwnsElement(row.GetWindow()->FindTextBox(CRelationEntry::VALUE)));
    EXPECT_FALSE(row.OwnsElement(nullptr));
    EXPECT_EQ(row.GetTooltip().m_Texts[1], PlayerCountry().GetRelationChangeText(other.GetTag()));
}

// Tests declared with TEST_P run through an instantiation alone. A further size among the values
// would run the whole suite again on that world.
INSTANTIATE_TEST_SUITE_P(Worlds, EspionageViewTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
