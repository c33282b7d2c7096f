// The map view's test window.

#include "application/chart_window_controller.h"

#include "graphics/graphics.h"
#include "graphics/line_chart_type.h"
#include "gui/gui.h"
#include "gui/labelled_button.h"
#include "gui/window.h"

#include <cmath>

namespace
{
// A rising wave, each point's colour from blue to red along the series.
CLineChart::TPoints MakeSeries(int count)
{
    CLineChart::TPoints points;
    for (int i = 0; i < count; ++i)
    {
        // The count must be at least 2, or this divides by zero. With 12 points the first has
        // share 0, height 0.15 and colour (0.2, 0.4, 1.0); the last has share 1, height about 0.90
        // and colour (1.0, 0.4, 0.2).
        const float share = static_cast<float>(i) / static_cast<float>(count - 1);
        const float height = 0.15f + 0.55f * share + 0.2f * std::sin(static_cast<float>(i) * 1.3f);
        points.push_back({0.2f + 0.8f * share, 0.4f, 1.0f - 0.8f * share, height});
    }
    return points;
}
} // namespace

CChartWindowController::CChartWindowController(CGui& gui) : m_Gui(gui)
{
    m_Window = m_Gui.CreateWindow(WINDOW_TYPE);
    // The pointers stay null, so Update and the destructor have nothing to do.
    if (m_Window == nullptr)
        return;
    m_TooltipButton = m_Gui.CreateButtonVariant(TOOLTIP_BUTTON_TYPE, m_Window);
    m_Window->Show();
    BuildChart();
    Update();
}

CChartWindowController::~CChartWindowController()
{
    // The chart was made by the graphics, not inside the window, so destroying the window doesn't
    // remove it.
    if (m_Chart != nullptr && m_Gui.GetGraphics() != nullptr)
        m_Gui.GetGraphics()->Delete2dObject(m_Chart, false);
    // The manager deletes the window and the button in it at its next dispatch.
    if (m_Window != nullptr)
        m_Window->Destroy();
}

void CChartWindowController::BuildChart()
{
    CGraphics* graphics = m_Gui.GetGraphics();
    if (graphics == nullptr)
        return;
    m_Chart = dynamic_cast<CLineChart*>(graphics->Create2dObject(LINE_CHART_TYPE, nullptr, ""));
    if (m_Chart == nullptr)
        return;
    m_Chart->SetPoints(MakeSeries(POINTS));
    m_Chart->Show();
}

void CChartWindowController::Update()
{
    if (m_Chart == nullptr || m_Window == nullptr)
        return;
    // The chart has no parent window, so its place is worked out anew: a window at (100, 50) puts
    // it at (116, 110).
    const SGuiPoint corner = m_Window->GetLayoutPosition();
    m_Chart->SetPosition({corner.m_X + CHART_X, corner.m_Y + CHART_Y});
}
