// The generated worlds' request dialogs of the diplomacy screen:
// interface/diplomacydialogs.gui and its .gfx read as the game reads the
// interface, with no error line; every dialog and row builds with each
// element its code looks up, by the kind it looks it up as; the texts the
// dialogs show are there, a setup text for every casus belli type among them.

#include "interface_world_fixture.h"

#include "application/orv_dialog.h"
#include "application/orv_gui.h"
#include "diplomacy/casus_belli_type.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "screens/diplomacy/diplomatic_request_dialog.h"
#include "screens/diplomacy/licence_request_dialog.h"
#include "screens/diplomacy/request_dialogs.h"
#include "screens/diplomacy/trade_request_dialog.h"
#include "screens/diplomacy/war_goal_dialog.h"
#include "text/localised_text.h"
#include "worldgen/diplomacy_screen_writer.h"
#include "worldgen/espionage_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/request_dialogs_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Reads the interface of a generated world and looks elements up as the screens' code does, by
// name and kind. The helpers report with EXPECT, so one run lists the missing names together
// instead of stopping at the first.
class RequestDialogsWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the GUI files would be read into a world that did not come up.
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH, DIPLOMACY_SCREEN_GUI_PATH,
                      REQUEST_DIALOGS_GUI_PATH});
    }

    // The dialog window of the type with its frame: both shields, title,
    // description and the two buttons; the check runs before it goes.
    void WithDialog(const char* typeName, const std::function<void(COrvDialogGui&)>& check)
    {
        // The cast gives null both for a name that is not found and for a type of another kind, so
        // one check covers the two. ASSERT leaves only this helper: the calling test goes on with
        // its next dialog.
        const auto* type = dynamic_cast<const COrvDialogGuiType*>(m_Gui->FindType(typeName));
        ASSERT_NE(type, nullptr) << typeName;
        // Five GUI files are read together; this makes sure the type comes from the request
        // dialogs' own file and not from one of the other four.
        EXPECT_EQ(type->GetSourceFile(), REQUEST_DIALOGS_GUI_PATH);
        EXPECT_EQ(type->GetShieldNames(), (std::vector<std::string>{"LeftShield", "RightShield"}));
        // The dialog is handed to the GUI and ended with Destroy, not with delete. A fatal
        // assertion inside the check leaves only the lambda, so Destroy below is still reached.
        auto* dialog = new COrvDialogGui(m_Graphics.get(), m_Gui.get(), *type, m_Gui->GetRootGroup());
        m_Gui->AddElement(dialog);
        ExpectTexts(*dialog, {"Title", "Description"});
        EXPECT_NE(dialog->GetAgreeButton(), nullptr) << typeName;
        EXPECT_NE(dialog->GetDeclineButton(), nullptr) << typeName;
        check(*dialog);
        dialog->Destroy();
    }
    static void ExpectTexts(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_NE(window.FindInstantTextBox(name), nullptr) << name;
    }
    static void ExpectButtons(const CWindow& window, const std::vector<const char*>& names)
    {
        // The cast matters as well as the name: an element that is found but is not a CButton
        // fails here.
        for (const char* name : names)
            EXPECT_NE(dynamic_cast<CButton*>(window.FindButton(name)), nullptr) << name;
    }
    // The chance display is two elements, a text and the icon behind it, both named by constants
    // of CDiplomaticRequestDialog, which the other request dialogs share.
    static void ExpectChance(const CWindow& window)
    {
        ExpectTexts(window, {CDiplomaticRequestDialog::CHANCE_TEXT});
        EXPECT_NE(window.FindIcon(CDiplomaticRequestDialog::CHANCE_BACKGROUND), nullptr);
    }
    void ExpectNoErrors() const
    {
        const std::vector<std::string> errors = WorldErrors();
        // The message is only evaluated when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
};
} // namespace

// Builds five dialogs one after another; WithDialog checks the common frame and the lambda what is
// particular to the dialog. The names come from the screens' constants where there are some, so a
// renamed constant without a matching interface element fails here.
TEST_P(RequestDialogsWorldTest, EveryDialogBuildsWithTheElementsItsCodeLooksUp)
{
    WithDialog(CStandadDiplomacyDialogue::WINDOW_TYPE, [](COrvDialogGui& dialog) { ExpectChance(dialog); });
    WithDialog(CTradeDiplomacyDialog::WINDOW_TYPE, [](COrvDialogGui& dialog) {
        ExpectChance(dialog);
        ExpectTexts(dialog, {CTradeDiplomacyDialog::DEBT_TEXT});
        // Walks the dialog's own slider table, so a row added there is tested without a change
        // here. A row names three elements: the slider, the text with its value and the button
        // that resets it.
        for (const CTradeDiplomacyDialog::SGoodsSlider& slider : CTradeDiplomacyDialog::SLIDERS)
        {
            const CScrollbar* bar = dialog.FindScrollbar(slider.m_Slider);
            // Fatal because the next lines read through the pointer; it ends the lambda, and the
            // sliders after this one go unchecked.
            ASSERT_NE(bar, nullptr) << slider.m_Slider;
            // The slider has to open on the code's centre value and span 0 to 1000, so that a
            // fresh dialog offers nothing either way.
            EXPECT_EQ(bar->GetValueThousandths(), CTradeDiplomacyDialog::CENTRE) << slider.m_Slider;
            EXPECT_EQ(bar->GetRange().m_Min, 0) << slider.m_Slider;
            EXPECT_EQ(bar->GetRange().m_Max, 1000) << slider.m_Slider;
            ExpectTexts(dialog, {slider.m_Value});
            ExpectButtons(dialog, {slider.m_Reset});
        }
    });
    WithDialog(CLicenceTechnologyDialog::WINDOW_TYPE, [](COrvDialogGui& dialog) {
        ExpectChance(dialog);
        EXPECT_NE(dialog.FindListBox(CLicenceTechnologyDialog::LIST), nullptr);
        EXPECT_NE(dialog.FindScrollbar(CLicenceTechnologyDialog::MONEY_SLIDER), nullptr);
        ExpectButtons(dialog, {"serial_plus", "serial_minus", "paralell_plus", "paralell_minus"});
        ExpectTexts(dialog, {"paralell_value", "serial_value", "debt_desc"});
    });
    WithDialog("ExpeditionDialog", [](COrvDialogGui& dialog) {
        ExpectChance(dialog);
        ExpectButtons(dialog, {"ArmyButton", "AirButton", "NavyButton"});
        EXPECT_NE(dialog.FindListBox("unitlist_list"), nullptr);
    });
    WithDialog(CWarGoalDialog::WINDOW_TYPE, [](COrvDialogGui& dialog) {
        // The war goal dialog nests three sub-windows, and the lists are looked up inside their
        // own sub-window, not in the dialog. With m_Cancels false the cancel button is merely not
        // asked for; the row does not claim that it is absent.
        const struct
        {
            const char* m_Window;
            const char* m_List;
            bool m_Cancels;
        } windows[] = {{CWarGoalDialog::SETUP_WINDOW, CWarGoalDialog::GOAL_LIST, false},
                       {CWarGoalDialog::STATE_WINDOW, CWarGoalDialog::STATE_LIST, true},
                       {CWarGoalDialog::COUNTRY_WINDOW, CWarGoalDialog::COUNTRY_LIST, true}};
        for (const auto& window : windows)
        {
            CWindow* sub = dialog.FindWindow(window.m_Window);
            ASSERT_NE(sub, nullptr) << window.m_Window;
            EXPECT_NE(sub->FindListBox(window.m_List), nullptr) << window.m_List;
            if (window.m_Cancels)
                ExpectButtons(*sub, {CWarGoalDialog::CANCEL_BUTTON});
        }
    });
    // Asked after the last dialog is gone, so that the building is covered as well as the reading
    // of the files.
    ExpectNoErrors();
}

// Rows are list entries and have no dialog around them, so they are created straight from their
// window type and checked on their own.
TEST_P(RequestDialogsWorldTest, EveryRowBuildsWithTheElementsItsCodeLooksUp)
{
    CWindow* licence = m_Gui->CreateWindow(CTechMember::WINDOW_TYPE);
    ASSERT_NE(licence, nullptr);
    EXPECT_NE(licence->FindCheckBox(CTechMember::CHECK_BOX), nullptr);
    EXPECT_NE(licence->FindIcon("counter_type"), nullptr);
    ExpectTexts(*licence, {"name"});

    CWindow* expedition = m_Gui->CreateWindow("expedition_entry");
    ASSERT_NE(expedition, nullptr);
    ExpectButtons(*expedition, {"expand"});
    EXPECT_NE(expedition->FindCheckBox("select_frame"), nullptr);
    ExpectTexts(*expedition, {"name", "location"});
    EXPECT_NE(expedition->FindIcon("counter_type"), nullptr);
    // Finding the icon is not enough here: its frames are checked against the constant too.
    ExpectFrames(expedition->FindIcon("counter_size"), EXPEDITION_COUNTER_SIZE_FRAMES, "counter_size");

    // A braced list in a range-based for needs a single element type, so the constants in both
    // pairs must deduce to the same pair type.
    for (const auto& [type, button] :
         {std::pair{CWarGoalChoiceItem::STATE_WINDOW_TYPE, CWarGoalChoiceItem::STATE_BUTTON},
          std::pair{CWarGoalChoiceItem::COUNTRY_WINDOW_TYPE, CWarGoalChoiceItem::COUNTRY_BUTTON}})
    {
        CWindow* row = m_Gui->CreateWindow(type);
        ASSERT_NE(row, nullptr) << type;
        ExpectButtons(*row, {button});
    }
    // Positions are types without a window to build; looking them up and casting them is the whole
    // check.
    EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType("browser_offset")), nullptr);
    EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(REQUEST_POSITION)), nullptr);
    ExpectNoErrors();
}

// A text counts as there when the lookup gives something other than the key itself.
TEST_P(RequestDialogsWorldTest, TheTextsTheDialogsShowAreThere)
{
    // The keys come from GetDiplomaticChanceKey, so the test follows the function's own choice of
    // key for a score.
    for (int score : {0, 5, 20, 50, 70, 90})
        EXPECT_NE(GetLocalisedText(GetDiplomaticChanceKey(score)), GetDiplomaticChanceKey(score)) << score;
    for (const SLocalisationRow& row : GetRequestDialogTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
    for (const char* key : {"WARDIALOG_SELECT_COUNTRY", "WARDIALOG_SELECT_STATE", "ACCEPT", "DECLINE"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    InitialiseCasusBelliTypes();
    // With one type or none the loop below could pass without having looked at anything, so at
    // least two are demanded.
    ASSERT_GT(CCasusBelliTypeDataBase::GetInstance().GetCount(), 1);
    // Entries that are not defined are skipped. For the others the key is the type's name with
    // _setup added: a type named abc needs the text abc_setup.
    for (const auto& type : CCasusBelliTypeDataBase::GetInstance().GetTypes())
        if (type->IsDefined())
            EXPECT_NE(GetLocalisedText(type->GetName() + "_setup"), type->GetName() + "_setup");
    // The database is shared by the process, so it is dropped before the next world size runs.
    CCasusBelliTypeDataBase::SetInstance(nullptr);
}

// Three tests on three sizes make nine runs, each on a world of its size.
INSTANTIATE_TEST_SUITE_P(Sizes, RequestDialogsWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
