#pragma once
// The picture types in the no-map frame: a cornered-tile panel framing
// the screen, a bar chart, a pie chart, a line chart, an animated sprite, and
// a 2-D and a 3-D progress bar that fill and empty with the frames. Each is left out when the interface files lack its type.

#include <memory>

class C2dObject;
class C3dVisibleObject;
class CGraphics;

class CNoMapPictures
{
public:
    static constexpr const char* PANEL_TYPE = "GFX_panel_cornered";
    static constexpr const char* BAR_CHART_TYPE = "GFX_bar_chart";
    static constexpr const char* PIE_CHART_TYPE = "GFX_pie_chart";
    static constexpr const char* PROGRESS_BAR_TYPE = "GFX_progress_bar";
    static constexpr const char* PROGRESS_TYPE = "progress_bar_3d";
    static constexpr const char* ANIMATED_TYPE = "GFX_animated_gems";
    static constexpr const char* ANIMATED_TEXTURE = "gfx/interface/resizeable_gems.tga";
    static constexpr int PANEL_MARGIN = 4;
    static constexpr int CHART_X = 32;
    static constexpr int CHART_Y = 560;
    static constexpr int PROGRESS_X = 880;
    static constexpr int PROGRESS_Y = 640;
    // The pie's centre, the 2-D bar's corner and the line chart's corner.
    static constexpr int PIE_X = 290;
    static constexpr int PIE_Y = 650;
    static constexpr int PIE_RADIUS = 34;
    static constexpr int BAR_X = 350;
    static constexpr int BAR_Y = 630;
    static constexpr int LINE_X = 480;
    static constexpr int LINE_Y = 620;
    static constexpr int ANIMATED_X = 640;
    static constexpr int ANIMATED_Y = 630;

    explicit CNoMapPictures(CGraphics& graphics);
    ~CNoMapPictures();
    CNoMapPictures(const CNoMapPictures&) = delete;
    CNoMapPictures& operator=(const CNoMapPictures&) = delete;

    // The panel and the chart join the 2-D scene of the screen's size.
    void Build(int width, int height);
    // The 3-D progress bar, after the 2-D passes; it and the 2-D bar run
    // through 0 to 100 in the frames.
    void DrawProgress(int frame);

    C2dObject* GetPanel() const { return m_Panel; }
    C2dObject* GetChart() const { return m_Chart; }
    C2dObject* GetPieChart() const { return m_PieChart; }
    C2dObject* GetProgressBar() const { return m_ProgressBar; }
    C2dObject* GetLine() const { return m_Line; }
    C2dObject* GetAnimated() const { return m_Animated; }

private:
    void BuildCharts();

    CGraphics& m_Graphics;
    C2dObject* m_Panel = nullptr;
    C2dObject* m_Chart = nullptr;
    C2dObject* m_PieChart = nullptr;
    C2dObject* m_ProgressBar = nullptr;
    C2dObject* m_Line = nullptr;
    C2dObject* m_Animated = nullptr;
    std::unique_ptr<C3dVisibleObject> m_Progress;
};
