#pragma once
// The computer's willingness to accept a diplomatic offer: the "DiploScore_"
// functions of the AI scripts, called on the asking thread's own Lua state,
// and the rule by which a score and a draw make the answer.

#include "persistence/script_call.h"

#include <cstdint>

class CDiplomaticAction;
class COrvAI;
struct CGoodsValues;
class CCountryTag;

// An object handed to a score script: the push job of its bound class, or
// nil while its class is not bound (m_Push null).
struct SScoreObject
{
    void (*m_Push)(lua_State* state, const void* object) = nullptr;
    const void* m_Object = nullptr;
};
void PushScriptValue(lua_State* state, const SScoreObject& value);

// How a score hands the scored action to the scripts (a copy of its own
// class, so that no score changes the offer it judges); nil until installed.
using CScoreActionPusher = void (*)(lua_State* state, const void* action);
void SetScoreActionPusher(CScoreActionPusher pusher);
SScoreObject GetScoreActionObject(const CDiplomaticAction& action);

// How the AI object reaches the scripts; nil until its class is bound.
using CScoreAIPusher = void (*)(lua_State* state, const COrvAI& ai);
void SetScoreAIPusher(CScoreAIPusher pusher);

// The console's "yesmen": while on, every score of the local player's
// proposals is 100. Off at start; read from any thread.
void SetYesMen(bool on);
bool IsYesMen();

// Form A: the AI object, the actor, the recipient and the third country. The
// AI object is the recipient's, else the actor's, else the third country's,
// else nil. A script error, a missing function or a result that is no number
// scores 0, with the error in the log.
int CallDiploScore(const char* function, const CCountryTag& actor, const CCountryTag& recipient,
                   const CCountryTag& third);
// Form B: the same four, then the object.
int CallDiploScoreWithObject(const char* function, const CCountryTag& actor, const CCountryTag& recipient,
                             const CCountryTag& third, const SScoreObject& object);

// Form C, "DiploScore_OfferTrade": the same four, the trade action, then the
// actor's and the recipient's goods amounts.
int CallDiploScoreForTrade(const CCountryTag& actor, const CCountryTag& recipient, const CCountryTag& third,
                           const SScoreObject& action, const CGoodsValues& from, const CGoodsValues& to);

// The score of an offer at or below this always declines.
inline constexpr int LOWEST_ACCEPTED_SCORE = 31;
// Accepts when the score is above 30 and the draw modulo 100 below it; the
// draw is taken as unsigned, so it is never negative.
bool AcceptsOffer(int score, std::uint32_t draw);
