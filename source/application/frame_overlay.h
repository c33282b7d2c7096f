#pragma once
// What the in-game frame writes over the map: the rings of its recent phase
// timings with the debug text built from them, the profiling text, and the
// short notices that stay up for a number of drawn frames.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The phases of a frame that the debug text reports.
enum EFrameTiming
{
    TIMING_OTHER = 0,       // outside the rendering pass, since the previous one
    TIMING_MAP_UPDATE = 1,  // the graphical map's own update
    TIMING_3D = 2,          // the map and everything on it
    TIMING_2D = 3,          // the interface
    TIMING_COUNT = 4,
};

// One ring of recent samples per phase, newest first; a sample is the phase's
// seconds in tenths of a millisecond.
class CFrameTimings
{
public:
    static constexpr int SAMPLE_COUNT = 30;
    static constexpr float SAMPLES_PER_SECOND = 10000.0f;

    // The oldest sample of each ring falls out and the frame's seconds come in
    // as the newest.
    void Record(const std::array<float, TIMING_COUNT>& seconds);
    std::int32_t GetCurrent(EFrameTiming timing) const { return m_Samples[timing][0]; }
    // The mean of the samples before the newest, so that a slow frame never
    // hides in its own average.
    std::int32_t GetAverage(EFrameTiming timing) const;
    // Seconds in tenths of a millisecond, truncated toward zero and kept
    // within the sample's range.
    static std::int32_t ToSample(float seconds);

private:
    std::array<std::array<std::int32_t, SAMPLE_COUNT>, TIMING_COUNT> m_Samples{};
};

// The counts that the debug text shows beside the timings.
struct SFrameCounts
{
    int m_QuadsRendered = 0;
    int m_Objects3d = 0;
    int m_Objects2d = 0;
    int m_VisibleQuads = 0;
    int m_MouseX = 0;
    int m_MouseY = 0;
    int m_GraphicalObjects = 0;
    int m_GuiObjects = 0;
    // Empty when no widget lies under the mouse.
    std::string m_ObjectUnderMouse;
};

std::string BuildDebugText(const CFrameTimings& timings, const SFrameCounts& counts);
// The header and its rulers; the engine keeps no call tree to list between them.
std::string BuildProfilingText();

// The notices of the autosave, the screenshot and the saved map look. The
// autosave notice stays while the autosave runs; the other two stay for a
// number of drawn frames after their request. Only drawn frames count.
class CFrameNotices
{
public:
    static constexpr int SHOWN_FRAMES = 15;
    static constexpr const char* AUTOSAVING = "AUTOSAVING";
    static constexpr const char* SCREENSHOT_TAKEN = "SCREENSHOT_TAKEN";
    static constexpr const char* MAP_SAVED = "MAP_SAVED";

    // The text keys to show in a drawn frame, in order; a request starts its
    // notice's count again.
    std::vector<std::string> TakeDrawnFrame(bool autosaving, bool screenshotTaken, bool mapSaved);
    int GetScreenshotFramesLeft() const { return m_ScreenshotFrames; }
    int GetMapSavedFramesLeft() const { return m_MapSavedFrames; }

private:
    int m_ScreenshotFrames = 0;
    int m_MapSavedFrames = 0;
};
