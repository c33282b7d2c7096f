#pragma once
// The picture types in the placeholder frame: a cornered-tile panel framing
// the screen, a bar chart and a 3-D progress bar that fills and empties with
// the frames. Each is left out when the interface files lack its type.

#include <memory>

class C2dObject;
class C3dVisibleObject;
class CGraphics;

class CPlaceholderPictures
{
public:
    static constexpr const char* PANEL_TYPE = "GFX_panel_cornered";
    static constexpr const char* BAR_CHART_TYPE = "GFX_bar_chart";
    static constexpr const char* PROGRESS_TYPE = "progress_bar_3d";
    static constexpr int PANEL_MARGIN = 4;
    static constexpr int CHART_X = 32;
    static constexpr int CHART_Y = 560;
    static constexpr int PROGRESS_X = 880;
    static constexpr int PROGRESS_Y = 640;

    explicit CPlaceholderPictures(CGraphics& graphics);
    ~CPlaceholderPictures();
    CPlaceholderPictures(const CPlaceholderPictures&) = delete;
    CPlaceholderPictures& operator=(const CPlaceholderPictures&) = delete;

    // The panel and the chart join the 2-D scene of the screen's size.
    void Build(int width, int height);
    // The progress bar, after the 2-D passes; it runs through 0 to 100 in the frames.
    void DrawProgress(int frame);

    C2dObject* GetPanel() const { return m_Panel; }
    C2dObject* GetChart() const { return m_Chart; }

private:
    CGraphics& m_Graphics;
    C2dObject* m_Panel = nullptr;
    C2dObject* m_Chart = nullptr;
    std::unique_ptr<C3dVisibleObject> m_Progress;
};
