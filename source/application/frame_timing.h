#pragma once
// "--time-frames N": the window program's own measure of its frame. Once a
// game is entered it lets a few frames settle, times N frames paused, posts
// the speed-ups to the fastest speed, unpauses, lets a few frames settle
// again and times N frames at that speed; then it logs both with the hour's
// own time (the profile of the hour's phases) and the frame's map refresh and
// drawing, and asks the program to quit. It reads the steady clock only and
// changes the game only as the player's keys would; the messages' popups are
// blocked while the game runs (as the console's switch blocks them), and a
// message's pause is let go.

#include <chrono>
#include <string>
#include <vector>

class CFrameTiming
{
public:
    // Frames left to settle before each timed run.
    static constexpr int SETTLING_FRAMES = 30;

    enum class EStep
    {
        NONE,
        START_RUNNING,
        QUIT,
    };

    explicit CFrameTiming(int frames);

    // The frame's start: what the shell does next. hours: the game's date in
    // hours.
    EStep OnFrame(int hours);
    // The parts of the frame, added to the frame being timed.
    void AddMapRefresh(double seconds) { m_Current.m_MapRefresh += seconds; }
    void AddDrawing(double seconds) { m_Current.m_Drawing += seconds; }
    bool IsDone() const { return m_Stage == EStage::DONE; }
    // Past the paused frames: the game is to run.
    bool IsRunning() const { return m_Stage == EStage::SETTLE_RUNNING || m_Stage == EStage::RUNNING; }

private:
    enum class EStage
    {
        SETTLE_PAUSED,
        PAUSED,
        SETTLE_RUNNING,
        RUNNING,
        DONE,
    };
    struct SFrame
    {
        double m_Total = 0.0;
        double m_MapRefresh = 0.0;
        double m_Drawing = 0.0;
    };
    struct SRun
    {
        std::vector<SFrame> m_Frames;
        int m_Hours = 0;
        double m_HourSeconds = 0.0;
        std::vector<double> m_PhaseSeconds;
    };

    void BeginRun(int hours);
    void EndRun(SRun& run, int hours);
    static void LogRun(const char* name, const SRun& run);

    int m_Frames;
    int m_Left = SETTLING_FRAMES;
    int m_StartHours = 0;
    EStage m_Stage = EStage::SETTLE_PAUSED;
    bool m_HasStart = false;
    std::chrono::steady_clock::time_point m_FrameStart;
    SFrame m_Current;
    SRun m_Paused;
    SRun m_Running;
};
