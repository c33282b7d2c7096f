// What the ministers share.

#include "ai/ai_minister_support.h"

#include "ai/ai_agent.h"
#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "ai/script_values.h"
#include "gamestate/current_game_state.h"
#include "maths/mersenne_twister.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"

#include "platform/log.h"

#include <atomic>
#include <exception>
#include <chrono>

namespace
{
// Gives the ministers their acting hour, their random stream, a guarded way to post commands and a
// timed way to call their scripts. Date and fallback stream come from the current game state,
// while a running script call for the same country takes precedence for draws. The script time is
// one counter shared by all threads; it is atomic because calls may add to it at once.
std::atomic<std::uint64_t> g_MinisterScriptNanoseconds{0};

// Subscribing and unsubscribing walk this one table, so a minister leaves exactly the lists it
// joined.
constexpr int MINISTER_EVENTS[] = {AI_EVENT_WAR_ENDED, AI_EVENT_WAR_STARTED, AI_EVENT_CONTROLLER_CHANGED, 25, 26, 27, 28};
} // namespace

int GetMinisterHour()
{
    return COrvAI::GetTickHour(CCurrentGameState::Get().GetDate());
}

int GetMinisterDayOfMonth()
{
    return CCurrentGameState::Get().GetDate().GetDayOfMonth();
}

bool IsMinisterHour(int countryIndex, int offset)
{
    // Country 30 with offset 17 gives 47 mod 24, so it acts at hour 23; neighbouring indices fall
    // in neighbouring hours.
    return (countryIndex + offset) % 24 == GetMinisterHour();
}

CMersenneTwister& GetMinisterRandom(int countryIndex)
{
    const CScriptCallContext* context = CScriptCallContext::GetCurrent();
    // A call running for another country must not lend its stream, or this draw would shift that
    // country's sequence.
    if (context != nullptr && context->GetCountry() == countryIndex && context->GetRandom() != nullptr)
        return *context->GetRandom();
    return CCurrentGameState::Get().GetAIRandom(countryIndex, CGameState::AI_SITE_MAIN);
}

int DrawFirstCountdown(int countryIndex, std::uint32_t count)
{
    // A signed negative draw would leave a negative remainder. Read as unsigned, 4294967295 with a
    // count of 3 leaves 0 and so returns 1. The count must not be 0.
    const auto draw = static_cast<std::uint32_t>(GetMinisterRandom(countryIndex).Next());
    return static_cast<int>(draw % count) + 1;
}

void PostMinisterCommand(const CCommand& command)
{
    try
    {
        PostScriptCommand(&command);
    }
    catch (const std::exception& exception)
    {
        LOG(LOG_CATEGORY_AI) << "A minister's command was not posted: " << exception.what() << std::endl;
    }
}

namespace
{
// Runs the call and adds its time to the ministers' script time.
template <class... Arguments>
void TimedMinisterCall(const char* function, CAIAgent& minister, const Arguments&... arguments)
{
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block destroys the call before the clock is read again, so its clean-up is
        // timed too.
        CScriptCall call(GetLuaState(), function);
        call.Call(&minister, arguments...);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    g_MinisterScriptNanoseconds.fetch_add(
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()),
        std::memory_order_relaxed);
}
} // namespace

void CallMinisterScript(const char* function, CAIAgent& minister)
{
    TimedMinisterCall(function, minister);
}

void CallMinisterScript(const char* function, CAIAgent& minister, bool first, bool second)
{
    TimedMinisterCall(function, minister, first, second);
}

std::uint64_t GetMinisterScriptNanoseconds()
{
    return g_MinisterScriptNanoseconds.load(std::memory_order_relaxed);
}

void ResetMinisterScriptNanoseconds()
{
    // A call still running at the reset adds its whole duration afterwards.
    g_MinisterScriptNanoseconds.store(0, std::memory_order_relaxed);
}

void SubscribeMinisterLists(CAIAgent& minister)
{
    for (const int event : MINISTER_EVENTS)
        minister.Subscribe(event);
}

void UnsubscribeMinisterLists(CAIAgent& minister)
{
    for (const int event : MINISTER_EVENTS)
        minister.Unsubscribe(event);
}
