#pragma once
// The map view's test window: a panel of the generated interface with a line
// chart of a fixed series and a tooltip button in it. The chart follows the
// window when it is dragged.

#include <memory>

class CGui;
class CLineChart;
class CTooltipButton;
class CWindow;

class CChartWindowController
{
public:
    static constexpr const char* WINDOW_TYPE = "chartWindow";
    static constexpr const char* TOOLTIP_BUTTON_TYPE = "spriteIconTooltipButton";
    static constexpr const char* LINE_CHART_TYPE = "GFX_line_chart";
    // The chart's corner in the window.
    static constexpr int CHART_X = 16;
    static constexpr int CHART_Y = 60;
    static constexpr int POINTS = 12;

    // Builds and shows the window; nothing of what the interface lacks.
    explicit CChartWindowController(CGui& gui);
    ~CChartWindowController();
    CChartWindowController(const CChartWindowController&) = delete;
    CChartWindowController& operator=(const CChartWindowController&) = delete;

    // The chart to the window's place of this frame.
    void Update();

    CWindow* GetWindow() const { return m_Window; }
    CTooltipButton* GetTooltipButton() const { return m_TooltipButton; }
    CLineChart* GetChart() const { return m_Chart; }

private:
    void BuildChart();

    CGui& m_Gui;
    CWindow* m_Window = nullptr;
    CTooltipButton* m_TooltipButton = nullptr;
    CLineChart* m_Chart = nullptr;
};
