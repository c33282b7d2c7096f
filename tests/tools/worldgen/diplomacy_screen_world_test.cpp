// The generated worlds' diplomacy screen: interface/country_diplomacy.gui
// and its .gfx read as the game reads the interface, with no error line;
// the screen's window, its rows, boxes and markers, and its position types
// build with every element the screen looks up, by the kind it looks it up
// as, the framed icons with the frames the screen shows; every faction has
// its sort sprite; the texts the screen shows are there.

#include "interface_world_fixture.h"

#include "application/orv_dialog.h"
#include "application/orv_gui.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/position_type.h"
#include "gui/progress_bar.h"
#include "gui/window.h"
#include "rules/goods_keys.h"
#include "screens/country_list_row.h"
#include "screens/country_view.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacy_rows.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/diplomacy/diplomatic_action_item.h"
#include "screens/diplomacy/request_dialogs.h"
#include "screens/diplomacy/share_technology_dialog.h"
#include "screens/relation_entry.h"
#include "text/localised_text.h"
#include "worldgen/diplomacy_screen_writer.h"
#include "worldgen/espionage_writer.h"
#include "worldgen/staged_setup_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/political_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Fixture for the diplomacy screen tests. SetUp reads the gui files the screen draws on, and the
// helpers look an element up by name and check its kind, so that a missing element and one of the
// wrong kind both fail with the element's name in the message.
class DiplomacyScreenWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be asked for here before m_Gui is used to read more files.
        if (HasFatalFailure())
            return;
        // The files go in together, as the tests ask for types of several of them. With this many
        // read, finding a type by name does not show where it came from, which is why the first
        // test also compares the source file.
        ReadGuiFiles({CORE_GUI_PATH, MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH, DIPLOMACY_SCREEN_GUI_PATH,
                      STAGED_SETUP_GUI_PATH});
    }

    // Checks that the icon of this name is drawn by a progress bar. The assertion leaves only this
    // helper when the icon is missing, so the calling test carries on with its next element.
    static void ExpectBar(const CWindow& window, const char* name)
    {
        CIcon* icon = window.FindIcon(name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_NE(dynamic_cast<CProgressBar*>(icon->GetDrawingObject()), nullptr) << name;
    }
    static void ExpectButtons(const CWindow& window, const std::vector<const char*>& names)
    {
        // FindButton can hand back other kinds too, as the casts to CLabelledButton in the tests
        // show, so each result is cast to CButton. A null result stays null through the cast and
        // fails the same way, and the loop still goes on to the remaining names.
        for (const char* name : names)
            EXPECT_NE(dynamic_cast<CButton*>(window.FindButton(name)), nullptr) << name;
    }
    static void ExpectInstantTexts(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_NE(window.FindInstantTextBox(name), nullptr) << name;
    }
    void ExpectNoErrors() const
    {
        const std::vector<std::string> errors = WorldErrors();
        // The message is evaluated only when the expectation fails, which means the list is not
        // empty, so front() is not reached on an empty vector. Only the first error is printed,
        // however many there are.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
};
} // namespace

TEST_P(DiplomacyScreenWorldTest, TheScreenBuildsWithEveryElementTheScreenLooksUp)
{
    const CGuiType* type = m_Gui->FindType(CDiplomacyView::WINDOW_TYPE);
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetSourceFile(), DIPLOMACY_SCREEN_GUI_PATH);
    // The background is a window type of its own, apart from the main window, so its creation is
    // checked separately.
    ASSERT_NE(m_Gui->CreateWindow(CDiplomacyView::BACKGROUND_TYPE), nullptr);
    CWindow* window = m_Gui->CreateWindow(CDiplomacyView::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    ExpectButtons(*window, {"sortby_name_button", "sortby_threat_button", "sortby_energy_button",
                            "sortby_metal_button", "sortby_raremet_button", "sortby_oil_button",
                            "sortby_supplies_button", "sortby_fuel_button", "sortby_money_button",
                            CCountryView::CLOSE_BUTTON, CCountryView::LEFT_ARROW, CCountryView::RIGHT_ARROW});
    for (const char* name : {CDiplomacyView::COUNTRY_LIST, CDiplomacyView::DRIFT_LIST, CDiplomacyView::ACTION_LIST,
                             CDiplomacyView::DECISION_LIST})
        EXPECT_NE(window->FindListBox(name), nullptr) << name;
    EXPECT_NE(window->FindCheckBox(CDiplomacyView::TRADE_BOX), nullptr);
    EXPECT_NE(window->FindInstantTextBox(CDiplomacyView::TRADE_LABEL), nullptr);
    // The filter buttons are looked up inside this nested window, not on the screen itself, so
    // moving them out of it in the gui file needs a matching change here.
    CWindow* alignment = window->FindWindow(CDiplomacyView::ALIGNMENT);
    ASSERT_NE(alignment, nullptr);
    ExpectButtons(*alignment, {"majors_button", "neighbours_button", "unaligned_button", "self_button", "all_button"});

    CWindow* info = window->FindWindow(CDiplomacyView::INFO);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindIcon("country_flag"), nullptr);
    EXPECT_NE(info->FindIcon("highest_threat_flag"), nullptr);
    ExpectBar(*info, "surrender_progress");
    // The expected frame number comes from GetFactionIconCount rather than a literal, so the check
    // follows when faction icons are added or removed.
    ExpectFrames(info->FindIcon("faction_symbol_icon"), GetFactionIconCount(), "faction_symbol_icon");
    ExpectInstantTexts(*info, {"label_nation", "label_relation_value", "ruler_value"});
    // These values are looked up with FindTextBox, unlike the instant texts just above. The kind
    // is part of the check, so a value declared as an instant text box does not pass for one of
    // them.
    for (const char* name : {"label_threat_us_value", "label_threat_them_value", "label_neutrality_value",
                             "label_highest_threat_value", "label_our_neutrality_value"})
        EXPECT_NE(info->FindTextBox(name), nullptr) << name << " takes the mouse for its tooltip";
    ExpectButtons(*info, {"toggle_diploview_button_goals", "toggle_diploview_button_country",
                          "toggle_diploview_button_relation"});
    EXPECT_NE(info->FindListBox(CDiplomacyView::STATUS_LIST), nullptr);
    // The relation list and its two sort buttons are children of this window, which itself lies in
    // the info window, so the lookups go down one level at a time.
    CWindow* relations = info->FindWindow(CDiplomacyView::RELATION_WINDOW);
    ASSERT_NE(relations, nullptr);
    EXPECT_NE(relations->FindListBox(CDiplomacyView::RELATION_LIST), nullptr);
    ExpectButtons(*relations, {"sortby_nation_button", "sortby_relation_button"});
    CWindow* goals = info->FindWindow(CDiplomacyView::GOAL_WINDOW);
    ASSERT_NE(goals, nullptr);
    for (const char* name : {CDiplomacyView::GOALS_BY, CDiplomacyView::GOALS_AT})
        EXPECT_NE(goals->FindOverlappingElementsBox(name), nullptr) << name;
    // Comes last so that whatever WorldErrors holds after both the reading and the building of the
    // windows counts against the test.
    ExpectNoErrors();
}

TEST_P(DiplomacyScreenWorldTest, TheRowsBoxesMarkersAndPositionsBuild)
{
    CWindow* country = m_Gui->CreateWindow(CDiplomacyCountryItem::WINDOW_TYPE);
    ASSERT_NE(country, nullptr);
    EXPECT_NE(country->FindCheckBox(CCountryListRow::CHECK_BOX), nullptr);
    EXPECT_NE(country->FindIcon(CDiplomacyCountryItem::FLAG), nullptr);
    ExpectInstantTexts(*country, {"name", "threat"});
    // Looping over the shared icon array keeps the test in step with it: an icon name added there
    // must also have an icon in the country row.
    for (const char* icon : DIPLOMACY_GOODS_ICONS)
        EXPECT_NE(country->FindIcon(icon), nullptr) << icon;

    CWindow* box = m_Gui->CreateWindow(CDiplomacyView::FACTION_BOX_TYPE);
    ASSERT_NE(box, nullptr);
    ExpectFrames(box->FindIcon("faction_symbol_button"), GetFactionIconCount(), "faction_symbol_button");
    ExpectInstantTexts(*box, {"name"});
    ExpectBar(*box, "victory_progress");
    EXPECT_NE(box->FindOverlappingElementsBox(CDiplomacyView::MEMBER_BOX), nullptr);
    CWindow* sort = m_Gui->CreateWindow(CDiplomacyView::FACTION_SORT_TYPE);
    ASSERT_NE(sort, nullptr);
    EXPECT_NE(dynamic_cast<CLabelledButton*>(sort->FindButton("faction_symbol_big_button")), nullptr);
    // The sprite name is put together from a fixed prefix and the faction's tag, so each faction
    // needs a sprite type of its own. A faction added without one fails here with its tag in the
    // message.
    for (const std::string& faction : GetFactionTags())
        EXPECT_NE(m_Graphics->GetTypes().FindSpriteType(CDiplomacyView::FACTION_SPRITE_PREFIX + faction), nullptr)
            << faction;
    CWindow* member = m_Gui->CreateWindow(CFactionMemberRow::WINDOW_TYPE);
    ASSERT_NE(member, nullptr);
    EXPECT_NE(member->FindIcon(CFactionMemberRow::FLAG), nullptr);
    EXPECT_NE(member->FindIcon(CFactionMemberRow::LEAVE_ICON), nullptr);
    EXPECT_NE(m_Gui->CreateIcon(CDiplomacyView::MARKER_TYPE, 0), nullptr);
    EXPECT_NE(m_Gui->CreateTypeButton(CDiplomacyView::CONTINENT_BUTTON_TYPE), nullptr);

    CWindow* status = m_Gui->CreateWindow(CDiplomacyView::STATUS_ROW_TYPE);
    ASSERT_NE(status, nullptr);
    ExpectInstantTexts(*status, {"text"});
    CWindow* drift = m_Gui->CreateWindow(CDriftItem::WINDOW_TYPE);
    ASSERT_NE(drift, nullptr);
    ExpectInstantTexts(*drift, {"name", "influence"});
    ExpectButtons(*drift, {"bg_button"});
    CWindow* overview = m_Gui->CreateWindow(CGoalOverviewEntry::WINDOW_TYPE);
    ASSERT_NE(overview, nullptr);
    // The overview entry and the goal entry below both name their icon wargoal_icon and are held
    // to the same frame value. The last argument differs, so a failure tells which of the two
    // windows is at fault.
    ExpectFrames(overview->FindIcon("wargoal_icon"), DIPLOMACY_WAR_GOAL_FRAMES - 1, "overview wargoal_icon");
    EXPECT_NE(overview->FindIcon("wargoal_flag"), nullptr);
    CWindow* goal = m_Gui->CreateWindow(CGoalEntry::WINDOW_TYPE);
    ASSERT_NE(goal, nullptr);
    EXPECT_NE(dynamic_cast<CLabelledButton*>(goal->FindButton(CGoalEntry::SELECT_BUTTON)), nullptr);
    ExpectFrames(goal->FindIcon("wargoal_icon"), DIPLOMACY_WAR_GOAL_FRAMES - 1, "dialog wargoal_icon");
    CWindow* relation = m_Gui->CreateWindow(CRelationEntry::WINDOW_TYPE);
    ASSERT_NE(relation, nullptr);

    // Positions are looked up as types and nothing is created from them. FindType returns a
    // general type, so the cast shows both that the name exists and that it stands for a position.
    for (const char* name : {"faction_start", "faction_offset", "diplomacy_sort_faction_start",
                             "diplomacy_sort_faction_offset", "alignment_origo", "continent_offset",
                             "continent_start", "continent_end"})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(name)), nullptr) << name;
    ExpectNoErrors();
}

TEST_P(DiplomacyScreenWorldTest, TheActionRowsAndTheShareDialogBuild)
{
    CWindow* action = m_Gui->CreateWindow(CDiplomaticActionItem::WINDOW_TYPE);
    ASSERT_NE(action, nullptr);
    ExpectButtons(*action, {CDiplomaticActionItem::BUTTON});
    EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(REQUEST_POSITION)), nullptr);

    // The dialog's constructor takes this specific type, so the result of FindType is cast first,
    // and the fatal check keeps a null from being dereferenced in the lines below.
    const auto* dialogType = dynamic_cast<const COrvDialogGuiType*>(m_Gui->FindType(CShareTechnologyDialog::WINDOW_TYPE));
    ASSERT_NE(dialogType, nullptr);
    // Vector equality covers number and order as well as names: the same two shields listed right
    // before left would fail.
    EXPECT_EQ(dialogType->GetShieldNames(), (std::vector<std::string>{"LeftShield", "RightShield"}));
    // The dialog is constructed directly from its type with the root group as parent and then
    // added to the gui, instead of going through CreateWindow like the rows. It is taken down with
    // Destroy, not with delete.
    auto* dialog = new COrvDialogGui(m_Graphics.get(), m_Gui.get(), *dialogType, m_Gui->GetRootGroup());
    m_Gui->AddElement(dialog);
    ExpectInstantTexts(*dialog, {"Title", "Description"});
    EXPECT_NE(dialog->GetAgreeButton(), nullptr);
    EXPECT_NE(dialog->GetDeclineButton(), nullptr);
    EXPECT_NE(dialog->FindListBox(CShareTechnologyDialog::LIST), nullptr);
    for (const char* shield : {"LeftShield", "RightShield"})
        EXPECT_NE(dialog->FindShield(shield), nullptr) << shield;
    dialog->Destroy();

    CWindow* category = m_Gui->CreateWindow(CCategoryItem::WINDOW_TYPE);
    ASSERT_NE(category, nullptr);
    EXPECT_NE(category->FindCheckBox(CCategoryItem::CHECK_BOX), nullptr);
    ExpectInstantTexts(*category, {"info", "our_ability", "their_ability"});
    EXPECT_NE(category->FindIcon("tech_icon"), nullptr);
    // Each theory key needs a sprite type named icon_ followed by the key. The key is a plain
    // character pointer, so the prefix is made a string before the two are joined.
    for (const char* theory : GetTheoreticalCategoryKeys())
        EXPECT_NE(m_Graphics->GetTypes().FindSpriteType(std::string("icon_") + theory), nullptr) << theory;
    ExpectNoErrors();
}

TEST_P(DiplomacyScreenWorldTest, TheTextsTheScreenShowsAreThere)
{
    // A name equal to its key is taken to mean that no text was found. The texts below are judged
    // the same way, so a text spelled exactly like its key would fail as well.
    for (int goods = 0; goods < DIPLOMACY_GOODS_COUNT; ++goods)
        EXPECT_NE(GetGoodsName(goods), GetGoodsTextKey(goods)) << goods;
    for (const char* key : {"FACTION_MEMBER_OF", "LEAVE_FACTION_INTENTION", "JOIN_FACTION_INTENTION",
                            "DIP_HIGHEST_THREAT_TOOLTIP", "DIP_HIGHEST_THREAT_TOOLTIP_DELAYED", "FACTION_PROGRESS_DESC",
                            "DIP_SURPLUS", "DIP_NO_SURPLUS", CRelationEntry::CHANGE_KEY, "ACCEPT", "DECLINE"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    for (const std::string& faction : GetFactionTags())
        EXPECT_NE(GetLocalisedText(faction), faction) << faction;
    // Goes over the rows themselves, so a text row added to that list is checked without a change
    // here.
    for (const SLocalisationRow& row : GetDiplomacyScreenTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
}

// The staged setup's controls: the backdrop icon, the leave button type, a
// slider position for the neutrality and for every faction, and the texts.
TEST_P(DiplomacyScreenWorldTest, TheStagedSetupsControlsAreThere)
{
    CWindow* screen = m_Gui->CreateWindow(CDiplomacyView::WINDOW_TYPE);
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->FindIcon(CDiplomacyView::STAGED_BACKGROUND), nullptr);
    CLabelledButton* leave = m_Gui->CreateTypeButton(CDiplomacyView::LEAVE_BUTTON_TYPE);
    // Fatal, so that Kill is not called through a null pointer.
    ASSERT_NE(leave, nullptr);
    leave->Kill();
    EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType("cgm_position_neutrality")), nullptr);
    // The position's name ends in the faction's tag: a tag of abc would need a position type
    // called cgm_position_abc.
    for (const std::string& faction : GetFactionTags())
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType("cgm_position_" + faction)), nullptr) << faction;
    for (const char* key : {"neutrality", "LEAVE_FACTION", "REJOIN_FACTION", "CGM_TOOLTIP_NEUTRALITY",
                            "CGM_TOOLTIP_LEAVE_FACTION", "CGM_TOOLTIP_REJOIN_FACTION", "CGM_TOOLTIP_ALREADY_IN_FACTION",
                            "CGM_TOOLTIP_FACTION_ALIGN", "CGM_TOOLTIP_LEAVE_FACTION_NON_FACTIONED",
                            "CGM_TOOLTIP_LEAVE_FACTION_LEADER", "LEAVE_FACTION_INTENTION", "JOIN_FACTION_INTENTION"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    // These two texts carry a parameter, so the exact list of names is compared: a text with none,
    // with a different name or with a second parameter fails.
    EXPECT_EQ(CLocalisedText("CGM_TOOLTIP_COST").GetParameterNames(), std::vector<std::string>{"COST"});
    EXPECT_EQ(CLocalisedText("CGM_TOOLTIP_LEAVE_FACTION_PUPPET").GetParameterNames(),
              std::vector<std::string>{"COUNTRY"});
    ExpectNoErrors();
}

// Runs each of the five tests on all three world sizes, fifteen runs in all, named by
// WorldSizeTestName. A size left out here is not tested by this fixture.
INSTANTIATE_TEST_SUITE_P(Sizes, DiplomacyScreenWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
