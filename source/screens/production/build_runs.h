#pragma once
// What the build panels and the build confirmation share: the serial and
// parallel runs with the repeat gate of their plus and minus buttons, and
// the figures of an order (counts times quantities, the build time text,
// the free production IC and the colour mark it gives).

#include "maths/fixed_point.h"

#include <cstdint>
#include <memory>
#include <string>

class CClock;
class CCountry;
class CStopwatch;

// Serial runs: units one command builds one after the other; parallel
// runs: commands posted side by side.
class CBuildRuns
{
public:
    // The plus buttons are enabled below this count.
    static constexpr int PLUS_LIMIT = 99;
    static constexpr int CTRL_STEP = 10;
    static constexpr double FIRST_REPEAT_SECONDS = 0.3;
    static constexpr double REPEAT_SECONDS = 0.1;

    // Null: the monotonic clock paces the buttons.
    explicit CBuildRuns(std::unique_ptr<CClock> clock = nullptr);
    ~CBuildRuns();
    CBuildRuns(const CBuildRuns&) = delete;
    CBuildRuns& operator=(const CBuildRuns&) = delete;

    // A press of a run button, behind the repeat gate: +1 or -1, 10 with
    // Ctrl; a minus with Ctrl stops at 1, a plain minus may leave 0 until
    // RaiseToOne.
    void StepSerial(int direction, bool ctrl);
    void StepParallel(int direction, bool ctrl);
    // The gate: a first press steps at once, the next after more than
    // 0.3 s, later ones after more than 0.1 s.
    bool IsStepDue();
    // A release: the next press steps at once.
    void OnStepReleased();
    void RaiseToOne();
    // The clock the gate reads from now on (the tests step their own).
    void SetClock(std::unique_ptr<CClock> clock);

    int GetSerial() const { return m_Serial; }
    int GetParallel() const { return m_Parallel; }
    void SetSerial(int serial) { m_Serial = serial; }
    void SetParallel(int parallel) { m_Parallel = parallel; }
    static bool CanLower(int count) { return count > 1; }
    static bool CanRaise(int count) { return count < PLUS_LIMIT; }

private:
    static void Step(int& count, int direction, bool ctrl);

    std::unique_ptr<CStopwatch> m_Stopwatch;
    int m_Serial = 1;
    int m_Parallel = 1;
    bool m_FirstRepeat = true;
};

namespace build_figures
{
enum EColourMark
{
    MARK_RED,
    MARK_ORANGE,
    MARK_GREEN,
};
constexpr const char* RUN_BUTTONS[] = {"parallel_minus", "parallell_plus", "serial_minus", "serial_plus"};
constexpr const char* COLOUR_MARKS[] = {"selected_brigade_red", "selected_brigade_orange", "selected_brigade_green"};

// count × value, saturated at the 32-bit bounds; saturated tells whether
// it had to be.
CFixedPoint Multiply(std::int64_t count, CFixedPoint value, bool* saturated = nullptr);
// "<days> DAYS" up to 365 days, else "<days / 30> MONTHS" (localised).
std::string FormatBuildDays(std::int64_t days);
// The production IC the country's queue leaves free (thousandths).
CFixedPoint GetFreeProductionIC(const CCountry& country);
// Green when the free IC covers the cost, orange when some is free, red
// when none is.
EColourMark ChooseColourMark(CFixedPoint free, CFixedPoint cost);
// The integer part below 1000, else thousands, millions or billions
// truncated with "k", "M" or "G".
std::string FormatCompactNumber(std::int64_t value);
} // namespace build_figures
