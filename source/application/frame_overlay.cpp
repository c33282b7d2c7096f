// The in-game frame's timing rings, its debug and profiling texts and its
// notices.

#include "application/frame_overlay.h"

#include <cmath>
#include <limits>

namespace
{
// Closes the header and the body of the debug text, and both ends of the profiling text; the
// newline is part of it, so callers add none.
constexpr const char* RULER = "--------------------------------------------------\n";

struct STimingLine
{
    EFrameTiming m_Timing;
    const char* m_Label;
};

// The order here is the order of the lines on screen. Each row names its own timing, so reordering
// rows never mixes up labels and values.
constexpr STimingLine TIMING_LINES[] = {
    {TIMING_OTHER, "  Other Time:                  "},
    {TIMING_MAP_UPDATE, "  GraphicalMapUpdate:  "},
    {TIMING_3D, "  3D Render Time:               "},
    {TIMING_2D, "  2D Render Time:               "},
};

// A notice shown for a number of drawn frames from its request.
bool CountDown(bool requested, int& framesLeft)
{
    // The request is taken before the test below, so its own frame is the first of the 15 shown:
    // the count goes to 15, drops to 14 and the call returns true. Fourteen more calls return
    // true, the next one false. A request during the count sets it back to 15.
    if (requested)
        framesLeft = CFrameNotices::SHOWN_FRAMES;
    if (framesLeft <= 0)
        return false;
    --framesLeft;
    return true;
}
} // namespace

void CFrameTimings::Record(const std::array<float, TIMING_COUNT>& seconds)
{
    for (int timing = 0; timing < TIMING_COUNT; ++timing)
    {
        std::array<std::int32_t, SAMPLE_COUNT>& ring = m_Samples[timing];
        // Runs from the oldest slot down so that each value is copied before it is overwritten;
        // counting upwards would spread ring[0] through the whole ring.
        for (int i = SAMPLE_COUNT - 1; i > 0; --i)
            ring[i] = ring[i - 1];
        ring[0] = ToSample(seconds[timing]);
    }
}

std::int32_t CFrameTimings::GetAverage(EFrameTiming timing) const
{
    // Samples may reach the limits of 32 bits, so 29 of them are summed in 64.
    std::int64_t sum = 0;
    for (int i = 1; i < SAMPLE_COUNT; ++i)
        sum += m_Samples[timing][i];
    // The divisor is a fixed 29. Slots not yet recorded are zero and count too, so the average
    // reads low until 30 frames are in: after samples of 58 and then 70 it gives 58 / 29 = 2.
    return static_cast<std::int32_t>(sum / (SAMPLE_COUNT - 1));
}

// For example 0.00125 s is 12.5 tenths of a millisecond and becomes 12; -0.00125 s becomes -12.
std::int32_t CFrameTimings::ToSample(float seconds)
{
    // Scaled as a float, as the seconds are kept; a stalled or clock-jumping
    // frame must not make an out-of-range cast.
    const double sample = std::trunc(static_cast<double>(seconds * SAMPLES_PER_SECOND));
    // Only NaN differs from itself; it would pass both range tests below and reach the cast.
    if (!(sample == sample))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Infinities end here or in the next test, since both limits are exact as doubles.
    if (sample <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (sample >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(sample);
}

std::string BuildDebugText(const CFrameTimings& timings, const SFrameCounts& counts)
{
    std::string text = "                    DEBUG INFO\n";
    text += RULER;
    for (const STimingLine& line : TIMING_LINES)
        text += line.m_Label + std::to_string(timings.GetCurrent(line.m_Timing)) + "   Average: " +
                std::to_string(timings.GetAverage(line.m_Timing)) + "\n";
    text += "\n";
    text += "  Quads rendered:      " + std::to_string(counts.m_QuadsRendered) + "\n";
    text += "  Rendered Objects:    " + std::to_string(counts.m_Objects3d) + "\n";
    text += "  Rendered 2d Objects: " + std::to_string(counts.m_Objects2d) + "\n\n";
    text += "  Num Visible Quads: " + std::to_string(counts.m_VisibleQuads) + "\n\n";
    text += "  Current mouse position " + std::to_string(counts.m_MouseX) + " " + std::to_string(counts.m_MouseY) +
            "\n\n";
    text += "  GFX Objects: " + std::to_string(counts.m_GraphicalObjects) + "\n";
    text += "  GUI Objects: " + std::to_string(counts.m_GuiObjects) + "\n";
    if (!counts.m_ObjectUnderMouse.empty())
        text += "  GUI Object under mouse: " + counts.m_ObjectUnderMouse + "\n";
    text += RULER;
    return text;
}

std::string BuildProfilingText()
{
    // The std::string comes first because two plain character pointers cannot be joined with +.
    return std::string("                    PROFILING\n") + RULER + RULER;
}

std::vector<std::string> CFrameNotices::TakeDrawnFrame(bool autosaving, bool screenshotTaken, bool mapSaved)
{
    std::vector<std::string> keys;
    if (autosaving)
        keys.push_back(AUTOSAVING);
    if (CountDown(screenshotTaken, m_ScreenshotFrames))
        keys.push_back(SCREENSHOT_TAKEN);
    if (CountDown(mapSaved, m_MapSavedFrames))
        keys.push_back(MAP_SAVED);
    return keys;
}
