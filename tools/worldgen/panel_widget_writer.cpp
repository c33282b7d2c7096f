// The date widget and the decision row, laid out for the orders views and
// the diplomacy screen's list.

#include "worldgen/panel_widget_writer.h"

#include "worldgen/gui_block.h"

#include <utility>

namespace panel_widget_gui
{
using namespace gui_block;

// Builds the gui text of a date stepper and of a decision row, with the texts for their labels.
// The two blocks are laid out from the constants below and written out together by
// BuildPanelWidgetGui; BuildPanelWidgetFiles wraps that text as one file. The label keys used in
// the layout have their wording in GetPanelWidgetTextRows, so a new label needs an entry there
// too.
constexpr int DATE_WIDGET_WIDTH = 220;
constexpr int DATE_WIDGET_HEIGHT = 64;
constexpr int ARROW_SIZE = 20;
constexpr int DECISION_ROW_WIDTH = 360;
constexpr int DECISION_ROW_HEIGHT = 24;

// The date across the top; below it a pair of arrows for each of year,
// month, day and hour, the up arrow left of the down arrow.
CGuiBlock DateWidgetWindow()
{
    CGuiBlock window = Window("datewidget", 0, 0, DATE_WIDGET_WIDTH, DATE_WIDGET_HEIGHT, nullptr, false);
    window.Add(Text("date", 4, 4, DATE_WIDGET_WIDTH - 8, 14, "DATEWIDGET_DATE", SMALL_FONT, "centre"));
    // Two entries for each field, up before down, in the order of the fields array; the loop finds
    // them by index alone.
    const std::pair<const char*, const char*> arrows[] = {
        {"year_up", "DATEWIDGET_UP"},    {"year_down", "DATEWIDGET_DOWN"}, {"month_up", "DATEWIDGET_UP"},
        {"month_down", "DATEWIDGET_DOWN"}, {"day_up", "DATEWIDGET_UP"},    {"day_down", "DATEWIDGET_DOWN"},
        {"hour_up", "DATEWIDGET_UP"},    {"hour_down", "DATEWIDGET_DOWN"},
    };
    const char* fields[] = {"DATEWIDGET_YEAR", "DATEWIDGET_MONTH", "DATEWIDGET_DAY", "DATEWIDGET_HOUR"};
    for (int field = 0; field < 4; ++field)
    {
        // The columns start at 6, 60, 114 and 168; the last is 50 wide and ends at 218, just
        // inside the width of 220.
        const int x = 6 + field * 54;
        window.Add(Text(std::string("datewidget_field_") + std::to_string(field), x, 22, 50, 12, fields[field],
                        SMALL_FONT, "centre"));
        for (int arrow = 0; arrow < 2; ++arrow)
        {
            // For the day, field 2, the indices are 4 and 5: day_up and day_down.
            const auto& [name, label] = arrows[field * 2 + arrow];
            window.Add(LabelledButton(name, "GFX_country_arrow", x + arrow * (ARROW_SIZE + 4), 38, ARROW_SIZE,
                                      ARROW_SIZE, label));
        }
    }
    return window;
}

CGuiBlock DecisionRow()
{
    CGuiBlock row = Row("diplomatic_decision_entry", DECISION_ROW_WIDTH, DECISION_ROW_HEIGHT);
    row.Add(Icon("info_icon", "GFX_topbar_figure_icon", 2, 4));
    row.Add(Text("name", 22, 6, 250, 14, "DECISION_ENTRY_NAME"));
    // Starts at 360 - 76 = 284, clear of the name that ends at 272, and ends 4 before the row's
    // edge.
    row.Add(LabelledButton("select_button", "GFX_menubar_button", DECISION_ROW_WIDTH - 76, 0, 72, 24,
                           "DECISION_ENTRY_TAKE"));
    return row;
}
} // namespace panel_widget_gui

std::string BuildPanelWidgetGui()
{
    using namespace panel_widget_gui;
    return gui_block::WriteGuiTypes({DateWidgetWindow(), DecisionRow()});
}

std::vector<SLocalisationRow> GetPanelWidgetTextRows()
{
    return {
        {"DATEWIDGET_DATE", "Date"},
        {"DATEWIDGET_YEAR", "Year"},
        {"DATEWIDGET_MONTH", "Month"},
        {"DATEWIDGET_DAY", "Day"},
        {"DATEWIDGET_HOUR", "Hour"},
        {"DATEWIDGET_UP", "+"},
        {"DATEWIDGET_DOWN", "-"},
        {"DECISION_ENTRY_NAME", "Decision"},
        {"DECISION_ENTRY_TAKE", "Take"},
    };
}

std::vector<SGeneratedFile> BuildPanelWidgetFiles()
{
    // Kept in a variable because begin and end must come from the same string.
    const std::string gui = BuildPanelWidgetGui();
    return {{PANEL_WIDGET_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())}};
}
