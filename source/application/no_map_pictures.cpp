// The no-map frame's panel, chart and progress bar.

#include "application/no_map_pictures.h"

#include "graphics/bar_chart_type.h"
#include "graphics/cornered_tile_sprite_type.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/progressbar_3d_type.h"
#include "gui/line_object.h"
#include "gui/pie_chart.h"
#include "gui/progress_bar.h"

// Creates nothing yet: Build makes the objects, and until then DrawProgress finds no bar and
// returns. The graphics object is held by reference and must outlive this one, whose destructor
// still uses it.
CNoMapPictures::CNoMapPictures(CGraphics& graphics) : m_Graphics(graphics) {}

CNoMapPictures::~CNoMapPictures()
{
    // A piece whose type was missing is still null and is passed over. The 3-D bar is not in the
    // list, as m_Progress frees it.
    for (C2dObject* object : {m_Panel, m_Chart, m_PieChart, m_ProgressBar, m_Line, m_Animated})
        if (object != nullptr)
            m_Graphics.Delete2dObject(object, false);
}

// Meant to run once, since a second run would overwrite the pointers and leave the first objects
// undeleted. The typed pieces are looked up first, so a missing type costs just that piece.
void CNoMapPictures::Build(int width, int height)
{
    CObjectTypeTables& types = m_Graphics.GetTypes();
    if (types.FindSpriteType(PANEL_TYPE) != nullptr)
    {
        // First under the root: drawn before the rest of the scene.
        m_Panel = m_Graphics.Create2dObject(PANEL_TYPE, nullptr, "");
        m_Graphics.InsertBefore(m_Panel, nullptr);
        // The margin is taken off on both sides. The screen must be larger than twice the margin,
        // because the result is cast to an unsigned 16-bit number.
        if (auto* panel = dynamic_cast<CCorneredTileSpriteObject*>(m_Panel))
            panel->SetSize(static_cast<std::uint16_t>(width - 2 * PANEL_MARGIN),
                           static_cast<std::uint16_t>(height - 2 * PANEL_MARGIN));
        m_Panel->Show();
        m_Panel->SetPosition({PANEL_MARGIN, PANEL_MARGIN});
    }
    if (types.FindSpriteType(BAR_CHART_TYPE) != nullptr)
    {
        m_Chart = m_Graphics.Create2dObject(BAR_CHART_TYPE, nullptr, "");
        if (auto* chart = dynamic_cast<CBarChartObject*>(m_Chart))
            chart->SetBars({{0.85f, 0.25f, 0.2f, 0.35f}, {0.9f, 0.6f, 0.15f, 0.6f}, {0.9f, 0.85f, 0.25f, 0.95f},
                            {0.35f, 0.75f, 0.3f, 0.75f}, {0.25f, 0.5f, 0.85f, 0.5f}, {0.55f, 0.35f, 0.8f, 0.25f}});
        m_Chart->Show();
        m_Chart->SetPosition({CHART_X, CHART_Y});
    }
    // This bar is no part of the 2-D scene, so it shows up only through DrawProgress.
    if (C3dObjectType* type = types.Find3dType(PROGRESS_TYPE))
        m_Progress.reset(type->CreateObject());
    BuildCharts();
}

void CNoMapPictures::BuildCharts()
{
    CObjectTypeTables& types = m_Graphics.GetTypes();
    if (types.FindSpriteType(PIE_CHART_TYPE) != nullptr)
    {
        m_PieChart = m_Graphics.Create2dObject(PIE_CHART_TYPE, nullptr, "");
        if (auto* pie = dynamic_cast<CPieChart*>(m_PieChart))
        {
            pie->SetEntries({{40, {0.85f, 0.3f, 0.25f}}, {25, {0.9f, 0.75f, 0.2f}}, {35, {0.3f, 0.55f, 0.85f}}});
            // The radius is packed into both 16-bit halves of one number: 30 would give
            // 0x001E001E.
            pie->SetRadius(PIE_RADIUS | PIE_RADIUS << 16);
            // The pie is centred on the bottom-left corner of its box.
            pie->SetPosition({PIE_X, PIE_Y - static_cast<int>(pie->GetSize().m_Height)});
        }
        m_PieChart->Show();
    }
    if (types.FindSpriteType(PROGRESS_BAR_TYPE) != nullptr)
    {
        m_ProgressBar = m_Graphics.Create2dObject(PROGRESS_BAR_TYPE, nullptr, "");
        m_ProgressBar->Show();
        m_ProgressBar->SetPosition({BAR_X, BAR_Y});
    }
    m_Line = m_Graphics.Create2dLineObject(nullptr);
    if (auto* line = dynamic_cast<C2dLineObject*>(m_Line))
    {
        const float values[] = {0.2f, 0.55f, 0.4f, 0.9f, 0.7f};
        // The points stand 25 pixels apart. Screen y grows downwards, so the value is taken off
        // the base line: 0.2 lands at LINE_Y + 32 and 0.9 higher up, at LINE_Y + 4.
        for (int i = 0; i < 5; ++i)
            line->SetPoint(i, static_cast<float>(LINE_X + 25 * i), static_cast<float>(LINE_Y + 40) - 40.0f * values[i]);
        line->SetPointCount(5);
        line->SetLineColor({0.95f, 0.9f, 0.4f});
        line->SetWidth(2.0f);
    }
    m_Line->Show();
    if (types.FindSpriteType(ANIMATED_TYPE) != nullptr)
    {
        // It follows the frame counter through its strip.
        m_Animated = m_Graphics.CreateAnimated2dObject(ANIMATED_TYPE, ANIMATED_TEXTURE, nullptr);
        if (m_Animated != nullptr)
        {
            m_Animated->SetScale(3.0f);
            m_Animated->Show();
            m_Animated->SetPosition({ANIMATED_X, ANIMATED_Y});
        }
    }
}

// Sets the same progress on both bars but draws only the 3-D one. Without the 3-D bar it returns
// early, and the flat bar is not moved either.
void CNoMapPictures::DrawProgress(int frame)
{
    auto* progress = dynamic_cast<CProgressbar3dObject*>(m_Progress.get());
    CDevice* device = m_Graphics.GetDevice();
    if (progress == nullptr || device == nullptr)
        return;
    // The step advances every second frame and wraps at 200; its second half is mirrored, so the
    // bars fill and empty in 400 frames. Frame 150 gives 75, and frame 300 gives step 150, shown
    // as 50.
    const int step = (frame / 2) % 200;
    progress->SetProgress(static_cast<std::uint16_t>(step <= 100 ? step : 200 - step));
    if (auto* bar = dynamic_cast<CProgressBar*>(m_ProgressBar))
        bar->SetProgress(step <= 100 ? step : 200 - step);
    const float width = static_cast<float>(m_Graphics.GetScreenWidth());
    const float height = static_cast<float>(m_Graphics.GetScreenHeight());
    // Screen pixels, y up from the centre; one unit of the bar is 50 pixels.
    device->SetTransform(TS_VIEW, SMatrix::Identity());
    // View and projection are not put back afterwards. DrawIconText, which follows in the frame,
    // sets only the world transform itself, so a change here can move that text.
    device->SetTransform(TS_PROJECTION, MatrixOrthoRH(width, height, -1.0f, 1.0f));
    // With the depth test off, nothing drawn earlier can hide the bar; it is switched on again
    // below for what follows.
    device->SetRenderState(RS_ZENABLE, 0);
    // Scaling comes first, so the offset stays in pixels; the other order would multiply it by 50
    // too. On a 1024 by 768 screen, pixel (100, 50) becomes (-412, 334).
    const SMatrix world =
        MatrixMultiply(MatrixScaling(50.0f, 50.0f, 50.0f),
                       MatrixTranslation(PROGRESS_X - width / 2.0f, height / 2.0f - PROGRESS_Y, 0.0f));
    progress->Render(m_Graphics, *device, world, 0.0f, 0, nullptr);
    device->SetRenderState(RS_ZENABLE, 1);
}
