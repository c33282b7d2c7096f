// The window program's frame timing: paused frames, then frames at the
// fastest speed, logged side by side.

#include "application/frame_timing.h"

#include "gamestate/phase_times.h"
#include "platform/log.h"

#include <algorithm>
#include <numeric>

namespace
{
// Covers what the phases have gathered since BeginRun reset them, so it is meaningful only before
// the next reset.
double HourSecondsSinceReset()
{
    double total = 0.0;
    for (int phase = 0; phase < CGamePhaseTimes::PHASE_COUNT; ++phase)
        total += CGamePhaseTimes::GetSeconds(static_cast<EGamePhase>(phase));
    return total;
}

// Works on its own copy because nth_element reorders it. With an even count the upper of the two
// middle values is taken: {1, 2, 3, 4} has its middle at index 2 and gives 3.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}
} // namespace

// At least one frame is timed, even for a zero or negative request.
CFrameTiming::CFrameTiming(int frames) : m_Frames(std::max(frames, 1))
{
}

CFrameTiming::EStep CFrameTiming::OnFrame(int hours)
{
    const auto now = std::chrono::steady_clock::now();
    // A frame's length is known only when the next one starts, so each call closes the frame that
    // the previous call opened. The very first call has nothing to close.
    if (m_HasStart)
        m_Current.m_Total = std::chrono::duration<double>(now - m_FrameStart).count();
    const SFrame finished = m_Current;
    const bool hadFrame = m_HasStart;
    m_HasStart = true;
    m_FrameStart = now;
    // The finished frame was copied above; from here on AddMapRefresh and AddDrawing fill the new
    // one.
    m_Current = SFrame();
    EStep step = EStep::NONE;
    switch (m_Stage)
    {
    case EStage::SETTLE_PAUSED:
    case EStage::SETTLE_RUNNING:
        // With 30 frames to settle, calls 1 to 29 stop here and the 30th begins the run.
        if (--m_Left > 0)
            break;
        m_Stage = m_Stage == EStage::SETTLE_PAUSED ? EStage::PAUSED : EStage::RUNNING;
        // The frame that starts with this call is the first one timed; the next call stores it, so
        // a run of N frames ends N calls later.
        BeginRun(hours);
        break;
    case EStage::PAUSED:
    case EStage::RUNNING:
    {
        SRun& run = m_Stage == EStage::PAUSED ? m_Paused : m_Running;
        if (hadFrame)
            run.m_Frames.push_back(finished);
        if (static_cast<int>(run.m_Frames.size()) < m_Frames)
            break;
        EndRun(run, hours);
        if (m_Stage == EStage::PAUSED)
        {
            // The second settling starts with a full count, as m_Left reached 0 in the first.
            m_Stage = EStage::SETTLE_RUNNING;
            m_Left = SETTLING_FRAMES;
            step = EStep::START_RUNNING;
            break;
        }
        m_Stage = EStage::DONE;
        LogRun("paused", m_Paused);
        LogRun("top speed", m_Running);
        step = EStep::QUIT;
        break;
    }
    // Keeps asking to quit on later calls, without logging again.
    case EStage::DONE: step = EStep::QUIT; break;
    }
    return step;
}

void CFrameTiming::BeginRun(int hours)
{
    m_StartHours = hours;
    // Phase timing is on only between here and EndRun, and starts from zero for each run.
    CGamePhaseTimes::SetEnabled(true);
    CGamePhaseTimes::Reset();
}

void CFrameTiming::EndRun(SRun& run, int hours)
{
    run.m_Hours = hours - m_StartHours;
    run.m_HourSeconds = HourSecondsSinceReset();
    run.m_PhaseSeconds.clear();
    for (int phase = 0; phase < CGamePhaseTimes::PHASE_COUNT; ++phase)
        run.m_PhaseSeconds.push_back(CGamePhaseTimes::GetSeconds(static_cast<EGamePhase>(phase)));
    CGamePhaseTimes::SetEnabled(false);
}

void CFrameTiming::LogRun(const char* name, const SRun& run)
{
    std::vector<double> totals;
    for (const SFrame& frame : run.m_Frames)
        totals.push_back(frame.m_Total);
    // At least 1, so a run without frames gives means of 0 rather than a division by zero.
    const auto count = static_cast<double>(std::max<std::size_t>(run.m_Frames.size(), 1));
    const auto mean = [&](double SFrame::*part) {
        return std::accumulate(run.m_Frames.begin(), run.m_Frames.end(), 0.0,
                               [part](double sum, const SFrame& frame) { return sum + frame.*part; }) /
               count * 1000.0;
    };
    // Paused frames normally pass no hours, which gives 0. Otherwise 0.24 s over 48 hours is 0.005
    // s, or 5 ms an hour.
    const double hourMs = run.m_Hours > 0 ? run.m_HourSeconds / run.m_Hours * 1000.0 : 0.0;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Frame timing, " << name << ": " << run.m_Frames.size() << " frames, mean "
                                     << mean(&SFrame::m_Total) << " ms, median " << Median(totals) * 1000.0
                                     << " ms; map refresh " << mean(&SFrame::m_MapRefresh) << " ms, drawing "
                                     << mean(&SFrame::m_Drawing) << " ms a frame; " << run.m_Hours
                                     << " game hours, the hour's own time " << hourMs << " ms" << std::endl;
    // The per-phase figures below divide by the hours.
    if (run.m_Hours <= 0)
        return;
    std::string phases;
    for (std::size_t phase = 0; phase < run.m_PhaseSeconds.size(); ++phase)
        phases += std::string(phases.empty() ? "" : ", ") + CGamePhaseTimes::GetName(static_cast<EGamePhase>(phase)) +
                  " " + std::to_string(run.m_PhaseSeconds[phase] / run.m_Hours * 1000.0);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Frame timing, " << name << ", ms an hour: " << phases << std::endl;
}
