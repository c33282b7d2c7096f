/*
 * Adds up real seconds per phase from scope objects that nest. While timing is on, each scope
 * links itself to the one open before it; on destruction it books its elapsed time less what inner
 * scopes reported, then reports its full elapsed time outward. Scopes must therefore close in
 * reverse order of opening.
 */
#include "gamestate/phase_times.h"

namespace
{
CGamePhaseScope* g_Innermost = nullptr;

constexpr std::array<const char*, CGamePhaseTimes::PHASE_COUNT> PHASE_NAMES = {
    "unit step", "unit intents", "ai pass", "commands", "daily update", "intel", "hash", "passes", "supply", "convoys",
    "captures", "area groups", "other"};
} // namespace

bool CGamePhaseTimes::s_Enabled = false;
std::array<double, CGamePhaseTimes::PHASE_COUNT> CGamePhaseTimes::s_Seconds{};

void CGamePhaseTimes::SetEnabled(bool enabled)
{
    s_Enabled = enabled;
    Reset();
}

void CGamePhaseTimes::Reset()
{
    s_Seconds.fill(0.0);
}

const char* CGamePhaseTimes::GetName(EGamePhase phase)
{
    const int index = static_cast<int>(phase);
    return index >= 0 && index < PHASE_COUNT ? PHASE_NAMES[static_cast<std::size_t>(index)] : "";
}

// The flag is copied once, so the destructor matches the constructor even if timing is switched in
// between.
CGamePhaseScope::CGamePhaseScope(EGamePhase phase) : m_Phase(phase), m_Timing(CGamePhaseTimes::s_Enabled)
{
    if (!m_Timing)
        return;
    m_Outer = g_Innermost;
    g_Innermost = this;
    m_Start = std::chrono::steady_clock::now();
}

CGamePhaseScope::~CGamePhaseScope()
{
    if (!m_Timing)
        return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    CGamePhaseTimes::s_Seconds[static_cast<std::size_t>(m_Phase)] += elapsed - m_InnerSeconds;
    if (m_Outer != nullptr)
        m_Outer->m_InnerSeconds += elapsed;
    g_Innermost = m_Outer;
}
