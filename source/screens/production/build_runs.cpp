/*
 * Keeps the serial and parallel counts of an order, paces their change while a button is held, and
 * offers the arithmetic and number formats for build figures. Both counts share one stopwatch,
 * which decides in IsStepDue whether a call may step. OnStepReleased must follow a press, or the
 * next one is treated as a repeat.
 */
#include "screens/production/build_runs.h"

#include "country/country.h"
#include "platform/clock.h"
#include "platform/stopwatch.h"
#include "text/localised_text.h"

#include <limits>

CBuildRuns::CBuildRuns(std::unique_ptr<CClock> clock) : m_Stopwatch(std::make_unique<CStopwatch>(std::move(clock)))
{
}

CBuildRuns::~CBuildRuns() = default;

void CBuildRuns::Step(int& count, int direction, bool ctrl)
{
    const int step = ctrl ? CTRL_STEP : 1;
    if (direction > 0)
    {
        // A step that would pass the largest int is dropped whole.
        count = count > std::numeric_limits<int>::max() - step ? count : count + step;
        return;
    }
    count -= step;
    // Only a Ctrl step stops at 1; a single step can take the count to 0 or below, and RaiseToOne
    // lifts it again.
    if (ctrl && count < 1)
        count = 1;
}

void CBuildRuns::StepSerial(int direction, bool ctrl)
{
    if (IsStepDue())
        Step(m_Serial, direction, ctrl);
}

void CBuildRuns::StepParallel(int direction, bool ctrl)
{
    if (IsStepDue())
        Step(m_Parallel, direction, ctrl);
}

bool CBuildRuns::IsStepDue()
{
    // A stopped watch means a fresh press, which steps at once. While it runs, calls are refused
    // until the delay has passed, first the initial one and then the repeat one.
    if (!m_Stopwatch->IsRunning())
    {
        m_Stopwatch->Start();
        return true;
    }
    const double delay = m_FirstRepeat ? FIRST_REPEAT_SECONDS : REPEAT_SECONDS;
    if (m_Stopwatch->GetElapsedSeconds() <= delay)
        return false;
    m_Stopwatch->Start();
    m_FirstRepeat = false;
    return true;
}

void CBuildRuns::OnStepReleased()
{
    m_FirstRepeat = true;
    m_Stopwatch->Stop();
}

void CBuildRuns::SetClock(std::unique_ptr<CClock> clock)
{
    m_Stopwatch = std::make_unique<CStopwatch>(std::move(clock));
}

void CBuildRuns::RaiseToOne()
{
    if (m_Serial < 1)
        m_Serial = 1;
    if (m_Parallel < 1)
        m_Parallel = 1;
}

namespace build_figures
{
CFixedPoint Multiply(std::int64_t count, CFixedPoint value, bool* saturated)
{
    // count × 1000 × value / 1000: the product itself, kept in 64 bits.
    const long double wide = static_cast<long double>(count) * value.GetRaw();
    // The range is tested on the wide value, so the integer product is formed only when it fits: 3
    // times raw 2500 gives raw 7500.
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    const bool over = wide > high || wide < low;
    if (saturated != nullptr && over)
        *saturated = true;
    if (wide > high)
        return CFixedPoint::FromRaw(high);
    if (wide < low)
        return CFixedPoint::FromRaw(low);
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(count * value.GetRaw()));
}

std::string FormatBuildDays(std::int64_t days)
{
    if (days <= 365)
        return std::to_string(days) + " " + GetLocalisedText("DAYS");
    return std::to_string(days / 30) + " " + GetLocalisedText("MONTHS");
}

CFixedPoint GetFreeProductionIC(const CCountry& country)
{
    const std::int64_t free = std::int64_t{country.GetICPart(2).GetRaw()} - country.GetUsedIC().GetRaw();
    bool ignored = false;
    // Multiplying by raw 1 leaves the difference as it is and only limits it to 32 bits.
    return Multiply(free, CFixedPoint::FromRaw(1), &ignored);
}

EColourMark ChooseColourMark(CFixedPoint free, CFixedPoint cost)
{
    // An exact fit is green. With 3000 free, a cost of 5000 is orange; with nothing free it is
    // red.
    if (std::int64_t{free.GetRaw()} - cost.GetRaw() >= 0)
        return MARK_GREEN;
    return free.GetRaw() > 0 ? MARK_ORANGE : MARK_RED;
}

std::string FormatCompactNumber(std::int64_t value)
{
    const std::pair<std::int64_t, const char*> units[] = {{1000000000, "G"}, {1000000, "M"}, {1000, "k"}};
    const std::int64_t magnitude = value < 0 ? -value : value;
    for (const auto& [size, suffix] : units)
        if (magnitude >= size)
            return std::to_string(value / size) + suffix;
    return std::to_string(value);
}
} // namespace build_figures
