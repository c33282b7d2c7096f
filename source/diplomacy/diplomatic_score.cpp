// The score hook of diplomatic offers into the AI scripts.

#include "diplomacy/diplomatic_score.h"

#include "ai/ai_script_context.h"
#include "ai/goods_values.h"
#include "ai/orv_ai.h"
#include "ai/script_values.h"
#include "gamestate/current_game_state.h"
#include "persistence/country_tag.h"
#include "persistence/lua_interface.h"

#include <atomic>

#include <lua.hpp>

namespace
{
std::atomic<bool> g_YesMen{false};
// Both pushers are null until installed and atomic because scores may be asked for on several
// threads.
std::atomic<CScoreAIPusher> g_AIPusher{nullptr};
std::atomic<CScoreActionPusher> g_ActionPusher{nullptr};

// Has the untyped signature that SScoreObject needs, so the pointer must really be a COrvAI;
// ScoreAIObject is the place that pairs the two. The pusher is loaded once, so the pointer tested
// is the pointer called.
void PushAI(lua_State* state, const void* ai)
{
    const CScoreAIPusher pusher = g_AIPusher.load();
    if (pusher == nullptr)
        lua_pushnil(state);
    else
        pusher(state, *static_cast<const COrvAI*>(ai));
}

// The recipient's AI, else the actor's, else the third country's; null without.
COrvAI* FindScoreAI(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& third)
{
    const CGameState& state = CCurrentGameState::Get();
    // The order of this list is the order of preference. A tag of index 0, or a country without an
    // AI, passes the turn to the next.
    for (const CCountryTag* tag : {&recipient, &actor, &third})
        if (tag->GetIndex() != 0)
            if (COrvAI* ai = state.FindAI(tag->GetIndex()))
                return ai;
    return nullptr;
}

// An empty object reaches the script as nil through PushScriptValue, so the argument keeps its
// place in the call.
SScoreObject ScoreAIObject(const COrvAI* ai)
{
    if (ai == nullptr || g_AIPusher.load() == nullptr)
        return SScoreObject{};
    return SScoreObject{&PushAI, ai};
}

// A score hook answers only: it runs in score mode, with the AI object it is
// handed, and draws from the stream of the call that asks (never from the
// scored country's, whose AI may be at work on another thread).
struct SScoreCall
{
    // The order of these members matters: the context is built from m_AI, and the call holds the
    // context's address. The context is also destroyed after the call. A copy of this struct would
    // still point at the first one's context.
    COrvAI* m_AI;
    CAIScriptContext m_Context;
    CScriptCall m_Call;

    SScoreCall(const char* function, const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& third)
        : m_AI(FindScoreAI(actor, recipient, third)),
          m_Context(m_AI, m_AI != nullptr ? m_AI->GetIndex() : recipient.GetIndex()),
          m_Call(GetLuaState(), function, &m_Context)
    {
    }
};

bool SaysYes(const CCountryTag& actor)
{
    // Relaxed order is enough, because the flag stands alone and publishes no other data.
    if (!g_YesMen.load(std::memory_order_relaxed))
        return false;
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    // Only proposals made by the local player's country qualify; without a valid local tag none
    // do.
    return local.IsValid() && local == actor;
}
} // namespace

void PushScriptValue(lua_State* state, const SScoreObject& value)
{
    if (value.m_Push == nullptr || value.m_Object == nullptr)
    {
        lua_pushnil(state);
        return;
    }
    SProtectedPush job{value.m_Push, value.m_Object};
    PushOrThrow(state, job);
}

void SetScoreActionPusher(CScoreActionPusher pusher)
{
    g_ActionPusher.store(pusher);
}

// Keeps the action's address and no copy, so the result must be used while the action lives.
SScoreObject GetScoreActionObject(const CDiplomaticAction& action)
{
    return SScoreObject{g_ActionPusher.load(), &action};
}

void SetScoreAIPusher(CScoreAIPusher pusher)
{
    g_AIPusher.store(pusher);
}

void SetYesMen(bool on)
{
    g_YesMen.store(on);
}

bool IsYesMen()
{
    return g_YesMen.load();
}

int CallDiploScore(const char* function, const CCountryTag& actor, const CCountryTag& recipient,
                   const CCountryTag& third)
{
    // Answered before any script is touched. A score of 100 is sure to be accepted, as a draw
    // modulo 100 is at most 99.
    if (SaysYes(actor))
        return 100;
    SScoreCall score(function, actor, recipient, third);
    return score.m_Call.Get<std::int32_t>(0, ScoreAIObject(score.m_AI), actor, recipient, third);
}

int CallDiploScoreWithObject(const char* function, const CCountryTag& actor, const CCountryTag& recipient,
                             const CCountryTag& third, const SScoreObject& object)
{
    if (SaysYes(actor))
        return 100;
    SScoreCall score(function, actor, recipient, third);
    // Scripts receive arguments by position, so the object follows the same four as in
    // CallDiploScore.
    return score.m_Call.Get<std::int32_t>(0, ScoreAIObject(score.m_AI), actor, recipient, third, object);
}

int CallDiploScoreForTrade(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& third,
                           const SScoreObject& action, const CGoodsValues& from, const CGoodsValues& to)
{
    if (SaysYes(actor))
        return 100;
    SScoreCall score("DiploScore_OfferTrade", actor, recipient, third);
    return score.m_Call.Get<std::int32_t>(0, ScoreAIObject(score.m_AI), actor, recipient, third, action, from,
                                          to);
}

// The score is the chance in percent: at 31 the remainders 0 to 30 accept, at 60 a draw of 159
// accepts (59) and 160 declines (60). The lower limit comes first, so a score of 30 declines even
// on a draw of 0. The remainder is taken before the cast to int; cast first, a large draw could
// turn negative and pass.
bool AcceptsOffer(int score, std::uint32_t draw)
{
    return score >= LOWEST_ACCEPTED_SCORE && static_cast<int>(draw % 100u) < score;
}
