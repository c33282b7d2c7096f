// A line chart of three points drawn under Xvfb through the generated
// effect: the segments join the points where their heights put them, with
// each point's colour at its end of a segment, as wide as the line width,
// and nothing outside them. Probed pixel by pixel rather than against a
// golden picture, so that each probe names what went wrong. Skips without a
// display; KORVANE_SCREENSHOT_DIR gets a copy of the frame.

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/line_chart_type.h"
#include "graphics/object_type_tables.h"
#include "support/golden_frame.h"
#include "worldgen/window_chart_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace line_chart_frame
{
constexpr const char* WIDE_LINES_GFX_PATH = "interface/wide_lines.gfx";

// The generated chart files and a chart of the generated effect with a line 8 pixels wide.
std::vector<SGeneratedFile> ChartFiles()
{
    std::vector<SGeneratedFile> files = BuildWindowChartFiles();
    const std::string wide = "spriteTypes = {\n\tLineChartType = {\n\t\tname = \"wide_lines\"\n"
                             "\t\tsize = { x = 240 y = 120 }\n\t\teffectFile = \"gfx\\FX\\linechart.fx\"\n"
                             "\t\tlinewidth = 8\n\t}\n}\n";
    files.push_back({WIDE_LINES_GFX_PATH, std::vector<std::uint8_t>(wide.begin(), wide.end())});
    return files;
}

struct SPixel
{
    int r, g, b;
};

SPixel PixelAt(const std::vector<std::uint8_t>& frame, int frameWidth, float x, float y)
{
    const std::size_t at =
        (static_cast<std::size_t>(std::lround(y)) * static_cast<std::size_t>(frameWidth) +
         static_cast<std::size_t>(std::lround(x))) * 4;
    return {frame[at + 2], frame[at + 1], frame[at]};
}
} // namespace line_chart_frame

TEST(GraphicsFrame, LineChartJoinsItsPointsInTheirColours)
{
    using namespace line_chart_frame;
    constexpr int SCREEN_WIDTH = 1024;
    constexpr int SCREEN_HEIGHT = 768;
    const golden_frame::CFrameWindow window("line chart", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("line_chart_frame", ChartFiles());
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_TRUE(graphics->GetTypes().ReadFile(WIDE_LINES_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();

    auto* chart = dynamic_cast<CLineChart*>(graphics->Create2dObject("wide_lines", nullptr, ""));
    ASSERT_NE(chart, nullptr);
    // Red at 20 %, green at 80 %, blue at 50 % of the height; the points are
    // 240 / 3 = 80 pixels apart from the chart's left edge.
    chart->SetSeries({{{CFixedPoint::FromRaw(20000), 1.0f, 0.0f, 0.0f},
                       {CFixedPoint::FromRaw(80000), 0.0f, 1.0f, 0.0f},
                       {CFixedPoint::FromRaw(50000), 0.0f, 0.0f, 1.0f}}});
    chart->Show();
    chart->SetPosition({40, 40});

    CDevice& device = *graphics->GetDevice();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    graphics->RenderGui();
    device.EndScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(pixels, width, height));
    graphics.reset();
    golden_frame::SaveScreenshot("line_chart_frame.png", pixels, width, height);
    ASSERT_EQ(width, SCREEN_WIDTH);

    const float points[3][2] = {{40.0f, 136.0f}, {120.0f, 64.0f}, {200.0f, 100.0f}};
    const auto along = [&points](int segment, float share, float across) {
        const float* from = points[segment];
        const float* to = points[segment + 1];
        const float dx = to[0] - from[0];
        const float dy = to[1] - from[1];
        const float length = std::sqrt(dx * dx + dy * dy);
        return std::array<float, 2>{from[0] + dx * share - dy / length * across,
                                    from[1] + dy * share + dx / length * across};
    };
    const struct
    {
        const char* what;
        int segment;
        float share, across;
        SPixel low, high;
    } probes[] = {
        {"near the red point", 0, 0.08f, 0.0f, {200, 0, 0}, {255, 60, 10}},
        {"the middle of the first segment", 0, 0.5f, 0.0f, {90, 90, 0}, {165, 165, 10}},
        {"near the green point, first segment", 0, 0.92f, 0.0f, {0, 200, 0}, {60, 255, 10}},
        {"near the green point, second segment", 1, 0.08f, 0.0f, {0, 200, 0}, {10, 255, 60}},
        {"near the blue point", 1, 0.92f, 0.0f, {0, 0, 200}, {10, 60, 255}},
        {"inside the line's width", 0, 0.5f, 2.5f, {90, 90, 0}, {165, 165, 10}},
        {"inside the line's width, other side", 1, 0.5f, -2.5f, {0, 90, 90}, {10, 165, 165}},
        {"beyond the line's width", 0, 0.5f, 7.0f, {0, 0, 0}, {0, 0, 0}},
        {"beyond the line's width, other side", 1, 0.5f, -7.0f, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& probe : probes)
    {
        const auto at = along(probe.segment, probe.share, probe.across);
        const SPixel pixel = PixelAt(pixels, width, at[0], at[1]);
        EXPECT_TRUE(pixel.r >= probe.low.r && pixel.r <= probe.high.r && pixel.g >= probe.low.g &&
                    pixel.g <= probe.high.g && pixel.b >= probe.low.b && pixel.b <= probe.high.b)
            << probe.what << " at (" << at[0] << ", " << at[1] << "): " << pixel.r << ", " << pixel.g << ", "
            << pixel.b;
    }
    // Nothing past the last point and nothing of the chart's empty corners.
    for (const auto& empty : {std::array<float, 2>{230.0f, 100.0f}, std::array<float, 2>{270.0f, 50.0f},
                              std::array<float, 2>{45.0f, 45.0f}, std::array<float, 2>{275.0f, 155.0f}})
    {
        const SPixel pixel = PixelAt(pixels, width, empty[0], empty[1]);
        EXPECT_EQ(pixel.r + pixel.g + pixel.b, 0) << empty[0] << ", " << empty[1];
    }
}
