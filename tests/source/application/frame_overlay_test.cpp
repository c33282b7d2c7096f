// The in-game frame's overlay without a window: the timing rings and their
// averages, the debug text built from them, and how long the notices stay.

#include "application/frame_overlay.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
std::array<float, TIMING_COUNT> SameForEveryPhase(float seconds)
{
    return {seconds, seconds, seconds, seconds};
}

// The debug text's line that starts with the label.
std::string LineOf(const std::string& text, const std::string& label)
{
    const std::size_t start = text.find(label);
    if (start == std::string::npos)
        return {};
    return text.substr(start, text.find('\n', start) - start);
}
} // namespace

// The average never includes the newest sample, so the first frame after the
// switch shows 0; once the ring is full the oldest sample falls out.
TEST(FrameTimings, AveragesTakeTheTwentyNinePreviousSamples)
{
    CFrameTimings timings;
    timings.Record({0.0100f, 0.0020f, 0.0050f, 0.0003f});
    EXPECT_EQ(timings.GetCurrent(TIMING_OTHER), 100);
    EXPECT_EQ(timings.GetCurrent(TIMING_MAP_UPDATE), 20);
    EXPECT_EQ(timings.GetCurrent(TIMING_3D), 50);
    EXPECT_EQ(timings.GetCurrent(TIMING_2D), 3);
    for (int timing = 0; timing < TIMING_COUNT; ++timing)
        EXPECT_EQ(timings.GetAverage(static_cast<EFrameTiming>(timing)), 0) << "the newest sample only";

    // One slow frame followed by 29 frames of 1 ms: the slow frame is the
    // oldest of the 29 previous samples until the next frame pushes it out.
    timings = CFrameTimings();
    timings.Record(SameForEveryPhase(0.0290f));
    for (int frame = 0; frame < 28; ++frame)
        timings.Record(SameForEveryPhase(0.0010f));
    timings.Record(SameForEveryPhase(1.0f));
    EXPECT_EQ(timings.GetCurrent(TIMING_3D), 10000);
    EXPECT_EQ(timings.GetAverage(TIMING_3D), (290 + 28 * 10) / 29) << "the newest second is not averaged";
    timings.Record(SameForEveryPhase(0.0010f));
    EXPECT_EQ(timings.GetAverage(TIMING_3D), (10000 + 28 * 10) / 29) << "the slow frame fell out";
    for (int frame = 0; frame < 30; ++frame)
        timings.Record(SameForEveryPhase(0.0010f));
    EXPECT_EQ(timings.GetAverage(TIMING_2D), 10);
}

TEST(FrameTimings, SamplesAreTruncatedTenthsOfAMillisecondWithinRange)
{
    const struct
    {
        float m_Seconds;
        std::int32_t m_Sample;
    } cases[] = {
        {0.0f, 0},
        {0.00019f, 1},
        {-0.00019f, -1},
        {0.5f, 5000},
        {1.0e9f, std::numeric_limits<std::int32_t>::max()},
        {-1.0e9f, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFrameTimings::ToSample(c.m_Seconds), c.m_Sample) << c.m_Seconds;

    // A ring of the largest samples averages without overflowing.
    CFrameTimings timings;
    for (int frame = 0; frame < CFrameTimings::SAMPLE_COUNT; ++frame)
        timings.Record(SameForEveryPhase(1.0e9f));
    EXPECT_EQ(timings.GetAverage(TIMING_OTHER), std::numeric_limits<std::int32_t>::max());
}

TEST(FrameTimings, DebugTextShowsCurrentAndAverageAndNamesTheWidgetUnderTheMouse)
{
    CFrameTimings timings;
    timings.Record({0.0010f, 0.0020f, 0.0030f, 0.0040f});
    timings.Record({0.0011f, 0.0022f, 0.0033f, 0.0044f});
    SFrameCounts counts;
    counts.m_QuadsRendered = 12;
    counts.m_Objects3d = 7;
    counts.m_Objects2d = 31;
    counts.m_VisibleQuads = 9;
    counts.m_MouseX = 640;
    counts.m_MouseY = 480;
    counts.m_GraphicalObjects = 55;
    counts.m_GuiObjects = 144;

    const std::string text = BuildDebugText(timings, counts);
    EXPECT_EQ(text.rfind("                    DEBUG INFO\n"
                         "--------------------------------------------------\n",
                         0),
              0u);
    EXPECT_EQ(LineOf(text, "  Other Time:"), "  Other Time:                  11   Average: 0");
    EXPECT_EQ(LineOf(text, "  GraphicalMapUpdate:"), "  GraphicalMapUpdate:  22   Average: 0");
    EXPECT_EQ(LineOf(text, "  3D Render Time:"), "  3D Render Time:               33   Average: 1");
    EXPECT_EQ(LineOf(text, "  2D Render Time:"), "  2D Render Time:               44   Average: 1");
    EXPECT_NE(text.find("Average: 1\n\n  Quads rendered:      12\n  Rendered Objects:    7\n"
                        "  Rendered 2d Objects: 31\n\n  Num Visible Quads: 9\n\n"
                        "  Current mouse position 640 480\n\n  GFX Objects: 55\n  GUI Objects: 144\n"
                        "--------------------------------------------------\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("under mouse"), std::string::npos) << "no widget under the mouse, no line";

    counts.m_ObjectUnderMouse = "topbar";
    EXPECT_NE(BuildDebugText(timings, counts)
                  .find("  GUI Objects: 144\n  GUI Object under mouse: topbar\n-----"),
              std::string::npos);
}

// A screenshot's notice stays for exactly 15 drawn frames; a second request
// starts the count again; the map look's notice counts on its own; the
// autosave notice shows while it is set, first.
TEST(FrameNotices, ScreenshotAndMapNoticesStayForFifteenDrawnFrames)
{
    CFrameNotices notices;
    int shown = 0;
    EXPECT_EQ(notices.TakeDrawnFrame(false, true, false), std::vector<std::string>{CFrameNotices::SCREENSHOT_TAKEN});
    ++shown;
    while (!notices.TakeDrawnFrame(false, false, false).empty() && shown < 100)
        ++shown;
    EXPECT_EQ(shown, CFrameNotices::SHOWN_FRAMES);
    EXPECT_EQ(notices.GetScreenshotFramesLeft(), 0);

    for (int frame = 0; frame < 10; ++frame)
        notices.TakeDrawnFrame(false, frame == 0, frame == 5);
    EXPECT_EQ(notices.GetScreenshotFramesLeft(), 5);
    EXPECT_EQ(notices.GetMapSavedFramesLeft(), 10);
    notices.TakeDrawnFrame(false, true, false);
    EXPECT_EQ(notices.GetScreenshotFramesLeft(), CFrameNotices::SHOWN_FRAMES - 1) << "a new request starts anew";

    const std::vector<std::string> all = notices.TakeDrawnFrame(true, false, false);
    EXPECT_EQ(all, (std::vector<std::string>{CFrameNotices::AUTOSAVING, CFrameNotices::SCREENSHOT_TAKEN,
                                             CFrameNotices::MAP_SAVED}));
    CFrameNotices quiet;
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_EQ(quiet.TakeDrawnFrame(true, false, false), std::vector<std::string>{CFrameNotices::AUTOSAVING});
}
