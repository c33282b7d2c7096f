// The generated worlds' date widget and decision row: interface/
// panel_widgets.gui read as the game reads the interface with no error
// line; "datewidget" builds with its text box and eight arrows, the row
// "diplomatic_decision_entry" with its title, button and icon; their texts
// and every decision's title and description are there.

#include "interface_world_fixture.h"

#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "script/decision.h"
#include "text/localised_text.h"
#include "worldgen/decision_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/panel_widget_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PanelWidgetWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, PANEL_WIDGET_GUI_PATH});
    }
};
} // namespace

TEST_P(PanelWidgetWorldTest, TheDateWidgetAndTheDecisionRowBuildWithTheirElements)
{
    CWindow* widget = m_Gui->CreateWindow("datewidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_NE(widget->FindInstantTextBox("date"), nullptr);
    for (const char* name :
         {"year_up", "year_down", "month_up", "month_down", "day_up", "day_down", "hour_up", "hour_down"})
        EXPECT_NE(dynamic_cast<CButton*>(widget->FindButton(name)), nullptr) << name;

    CWindow* row = m_Gui->CreateWindow("diplomatic_decision_entry");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->FindInstantTextBox("name"), nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(row->FindButton("select_button")), nullptr);
    EXPECT_NE(row->FindIcon("info_icon"), nullptr);

    for (const SLocalisationRow& text : GetPanelWidgetTextRows())
        EXPECT_NE(GetLocalisedText(text.m_Key), text.m_Key) << text.m_Key;
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The rows show every diplomatic decision's title and describe it.
TEST_P(PanelWidgetWorldTest, EveryDecisionHasItsTitleAndDescription)
{
    CDecisionDataBase& database = CDecisionDataBase::GetInstance();
    database.LoadDecisions();
    std::size_t decisions = 0;
    for (const CDecisionTable* table : {&database.GetPolitical(), &database.GetDiplomatic()})
        for (const auto& decision : table->GetDecisions())
        {
            ++decisions;
            for (const char* suffix : {"_title", "_desc"})
            {
                const std::string key = decision->GetName() + suffix;
                EXPECT_NE(GetLocalisedText(key), key) << key;
            }
        }
    EXPECT_GT(decisions, 0u);
    CDecisionDataBase::SetInstance(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelWidgetWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
