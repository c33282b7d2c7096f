// The generated worlds' politics screen: interface/country_politics.gui and
// .gfx read as the game reads the interface, with no error line; the
// screen's window and its rows build with every element the screen looks
// up, by the kind it looks it up as; the chart is a pie and every ideology
// has its organisation bar; the texts the screen shows are there.

#include "interface_world_fixture.h"

#include "graphics/2d_object.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/pie_chart.h"
#include "gui/window.h"
#include "screens/minister_item.h"
#include "screens/politics/politics_rows.h"
#include "screens/politics/politics_view.h"
#include "text/localised_text.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/politics_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Builds the politics screen and its rows from a generated world's interface files and checks that
// each element can be found by the name and kind the screen uses. SetUp reads the files, the tests
// create windows from the types read, and the Expect helpers look up texts, buttons and icons in
// them. The two building tests end by checking the world's error lines, so whatever was logged
// while reading and creating counts as well. The last test checks the localised texts.
class PoliticsWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, MENU_BAR_GUI_PATH, POLITICS_GUI_PATH});
    }

    // Either kind of text box will do, so a text may change its kind without failing here. Each
    // missing name is reported and the loop goes on.
    static void ExpectTexts(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_TRUE(window.FindInstantTextBox(name) != nullptr || window.FindTextBox(name) != nullptr) << name;
    }

    // The cast makes the check stricter than a lookup by name: an element found under the name but
    // of another class gives null too.
    static void ExpectButtons(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_NE(dynamic_cast<CButton*>(window.FindButton(name)), nullptr) << name;
    }

    static void ExpectIcons(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_NE(window.FindIcon(name), nullptr) << name;
    }
};
} // namespace

TEST_P(PoliticsWorldTest, TheScreenBuildsWithEveryElementTheScreenLooksUp)
{
    const CGuiType* type = m_Gui->FindType(CPoliticsView::WINDOW_TYPE);
    ASSERT_NE(type, nullptr);
    // Three files were read, so the source shows that the window comes from the politics file and
    // not from one of the others.
    EXPECT_EQ(type->GetSourceFile(), POLITICS_GUI_PATH);
    ASSERT_NE(m_Gui->CreateWindow(CPoliticsView::BACKGROUND_TYPE), nullptr);
    CWindow* window = m_Gui->CreateWindow(CPoliticsView::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    ExpectButtons(*window, {CPoliticsView::CREATE_PUPPET, CPoliticsView::LIBERATE, CPoliticsView::MOBILIZE,
                            CPoliticsView::DEMOBILIZE, CPoliticsView::REVOLT});
    for (const char* list : {CPoliticsView::MINISTER_LIST_1, CPoliticsView::MINISTER_LIST_2, CPoliticsView::LAW_LIST,
                             CPoliticsView::POLICY_LIST, CPoliticsView::LEGEND})
        EXPECT_NE(window->FindListBox(list), nullptr) << list;
    ExpectIcons(*window, {CPoliticsView::CHART, "faction_symbol_icon", "ruling_ideology_icon"});
    CIcon* chart = window->FindIcon(CPoliticsView::CHART);
    ASSERT_NE(chart, nullptr);
    // An icon of the right name is not enough: the object it draws must be a pie chart.
    EXPECT_NE(dynamic_cast<CPieChart*>(chart->GetDrawingObject()), nullptr);
    ExpectTexts(*window, {"government_type", "government_desc", "ruling_ideology"});

    const CWindow* organisation = window->FindWindow(CPoliticsView::ORG_CHART);
    ASSERT_NE(organisation, nullptr);
    // The bars follow the generator's list of ideologies, each by its name with "_org" added: an
    // ideology called abc needs the icon abc_org. An ideology added there without its bar fails
    // here.
    for (const std::string& ideology : GetPoliticalChoices().m_Ideologies)
    {
        const CIcon* bar = organisation->FindIcon(ideology + "_org");
        ASSERT_NE(bar, nullptr) << ideology;
        // Checks that the bar has a 2-D object to draw, as an icon could be found and still have
        // none.
        EXPECT_NE(dynamic_cast<const C2dObject*>(bar->GetDrawingObject()), nullptr) << ideology;
    }
    // These elements are looked up inside the warfare window, not in the whole screen.
    const CWindow* warfare = window->FindWindow(CPoliticsView::WARFARE);
    ASSERT_NE(warfare, nullptr);
    ExpectTexts(*warfare, {"convoys_val", "allies_val", "bombs_val"});
    ExpectIcons(*warfare, {"convoys_icon", "allies_icon", "bombs_icon"});

    // Names what one chooser window must hold; a null title means that no title is looked for.
    struct SChooser
    {
        const char* m_Window;
        const char* m_Button;
        const char* m_List;
        const char* m_Title;
    };
    // The first three close with "cancel" and have a title, while the last two use "back_button"
    // and have none to check.
    const SChooser choosers[] = {
        {CPoliticsView::MINISTER_CHOOSER, "cancel", "minister_list_select_new", "minister_position"},
        {CPoliticsView::LAW_CHOOSER, "cancel", "law_list", "category"},
        {CPoliticsView::POLICY_CHOOSER, "cancel", "policy_list", "category"},
        {CPoliticsView::PUPPET_SELECT, "back_button", "select_list", nullptr},
        {CPoliticsView::LIBERATE_SELECT, "back_button", "select_list", nullptr},
    };
    for (const SChooser& chooser : choosers)
    {
        // The choosers are children of the screen's window, so they are found in it and not
        // created by type.
        const CWindow* sub = window->FindWindow(chooser.m_Window);
        ASSERT_NE(sub, nullptr) << chooser.m_Window;
        ExpectButtons(*sub, {chooser.m_Button});
        EXPECT_NE(sub->FindListBox(chooser.m_List), nullptr) << chooser.m_Window;
        if (chooser.m_Title != nullptr)
            ExpectTexts(*sub, {chooser.m_Title});
    }
    const std::vector<std::string> errors = WorldErrors();
    // The first error is read only when the check fails, that is when the list has at least one.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(PoliticsWorldTest, TheRowsBuildWithTheirElements)
{
    // Both minister rows are checked against the same element names, so the two types have to stay
    // alike in these.
    for (const char* type : {"minister_entry", "minister_select_entry"})
    {
        CWindow* row = m_Gui->CreateWindow(type);
        ASSERT_NE(row, nullptr) << type;
        ExpectTexts(*row, {CMinisterItem::TITLE, CMinisterItem::NAME, CMinisterItem::PERSONALITY,
                           CMinisterItem::ABILITY});
        ExpectIcons(*row, {CMinisterItem::LEGEND_COLOUR, CMinisterItem::PHOTO});
        // The replace button must be the labelled kind; a plain button of that name would fail.
        EXPECT_NE(dynamic_cast<CLabelledButton*>(row->FindButton(CMinisterItem::REPLACE)), nullptr) << type;
    }
    CWindow* law = m_Gui->CreateWindow(CLawEntry::WINDOW_TYPE);
    ASSERT_NE(law, nullptr);
    ExpectTexts(*law, {"which", "category"});
    ExpectButtons(*law, {"select_button"});
    // The rows for a possible law and a possible policy share one set of elements, so one loop
    // covers both types.
    for (const char* type : {CPossibleLawEntry::WINDOW_TYPE, CPossiblePolicyEntry::WINDOW_TYPE})
    {
        CWindow* row = m_Gui->CreateWindow(type);
        ASSERT_NE(row, nullptr) << type;
        ExpectTexts(*row, {"name", "effect"});
        ExpectIcons(*row, {"current_indicator", "possible_indicator"});
        ExpectButtons(*row, {"select_button"});
    }
    CWindow* policy = m_Gui->CreateWindow(CPolicyEntry::WINDOW_TYPE);
    ASSERT_NE(policy, nullptr);
    ExpectTexts(*policy, {"which", "country"});
    ExpectIcons(*policy, {"country_icon"});
    ExpectButtons(*policy, {"select_button"});
    CWindow* puppet = m_Gui->CreateWindow(CPuppetEntry::WINDOW_TYPE);
    ASSERT_NE(puppet, nullptr);
    ExpectTexts(*puppet, {"name", "provinces"});
    // In spite of its name this element is looked up as an icon, so declaring it as a button would
    // fail the check; the same holds for "selection_button" in the exile row.
    ExpectIcons(*puppet, {"vassal_selection_button"});
    CWindow* exile = m_Gui->CreateWindow(CLiberateEntry::WINDOW_TYPE);
    ASSERT_NE(exile, nullptr);
    ExpectTexts(*exile, {"name"});
    ExpectIcons(*exile, {"selection_button"});
    CWindow* legend = m_Gui->CreateWindow("political_legend_item");
    ASSERT_NE(legend, nullptr);
    ExpectTexts(*legend, {"title"});
    ExpectIcons(*legend, {"legend_color"});
    // Checked last, so that errors from creating any of the rows above are caught too.
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(PoliticsWorldTest, TheTextsTheScreenShowsAreThere)
{
    // A text that comes back equal to its key counts as missing, so a text must differ from its
    // key to pass.
    for (const SLocalisationRow& row : GetPoliticsTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
    // These keys are written out by name, so they are checked even if the rows above do not list
    // them.
    for (const char* key : {"POL_SW_CON", "POL_SW_ALL", "POL_SW_BOM", "POL_PARTY_POP_FACTORS", "POL_EVENTS",
                            "POL_SPIES", "POL_PARTY_MINISTER_DISSENT", "POL_PARTY_DISTANCE_FROM_ORG",
                            "WE_NOT_GOVERNMENT_IN_EXILE", "UNDERGROUNDS_NOT_PREPARED"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PoliticsWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
