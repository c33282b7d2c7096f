#pragma once
// Where the game's hours go: the driver's profile of the serial phases of
// the hour and the day. Off unless the driver turns it on; it reads the
// steady clock only, and nothing of the game reads it. Each phase counts its
// own time: a phase run inside another (the convoy lists inside the day) is
// taken out of the outer one. Only the main thread's serial code opens
// phases.

#include <array>
#include <chrono>

enum class EGamePhase
{
    UNIT_STEP,
    UNIT_INTENTS,
    AI_PASS,
    COMMANDS,
    DAILY,
    INTEL,
    HASH,
    PASSES,
    SUPPLY,
    CONVOYS,
    // A province taken by an arriving army: its new controller and what
    // follows from it (the owner areas, both sides' lists), less the area
    // groups' rebuild, which has a phase of its own wherever it runs.
    CAPTURES,
    AREA_GROUPS,
    // What the hour's tick spends outside the phases above.
    OTHER,
    COUNT
};

class CGamePhaseTimes
{
public:
    static constexpr int PHASE_COUNT = static_cast<int>(EGamePhase::COUNT);

    static void SetEnabled(bool enabled);
    static bool IsEnabled() { return s_Enabled; }
    static void Reset();
    // The phase's own seconds since the last reset.
    static double GetSeconds(EGamePhase phase) { return s_Seconds[static_cast<int>(phase)]; }
    static const char* GetName(EGamePhase phase);

private:
    friend class CGamePhaseScope;
    static bool s_Enabled;
    static std::array<double, PHASE_COUNT> s_Seconds;
};

// Times the phase from construction to destruction, when the profile is on.
class CGamePhaseScope
{
public:
    explicit CGamePhaseScope(EGamePhase phase);
    ~CGamePhaseScope();
    CGamePhaseScope(const CGamePhaseScope&) = delete;
    CGamePhaseScope& operator=(const CGamePhaseScope&) = delete;

private:
    EGamePhase m_Phase;
    bool m_Timing;
    CGamePhaseScope* m_Outer = nullptr;
    double m_InnerSeconds = 0.0;
    std::chrono::steady_clock::time_point m_Start;
};
