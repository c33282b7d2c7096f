// The country's calls into the AI scripts: the first relations, spies and
// laws of a new game, the day's slider balancing and the hour's trade step.
// What the scripts do is theirs; the game fixes when they are called, with
// which figures, and what it does with the one result it reads.

#include "country/country.h"

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "ai/script_values.h"
#include "core/array.h"
#include "country/distribution_setting.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/pass_outbox.h"
#include "institutions/faction.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "rules/modifier_key.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Feeds a country's figures to the AI scripts and uses what comes back. The relation script
// answers with a number that becomes a starting spy level and diplomatic value; for the other
// scripts at most success or failure is looked at here. Calls of the main thread go through a
// serial context that holds their posts back until it is destroyed, while the hourly trade step
// writes into an outbox and slot given by the caller. Slider balancing gathers its figures first
// and then chooses between the player's and the computer's variant of the same script call.
constexpr const char* RELATION_SCRIPT = "AI_GenerateNonHistoricalRelation";
constexpr const char* LAWS_SCRIPT = "Laws";
constexpr const char* PRODUCTION_SLIDERS_SCRIPT = "BalanceProductionSliders";
constexpr const char* LEND_LEASE_SLIDERS_SCRIPT = "BalanceLendLeaseSliders";
constexpr const char* PROPOSE_TRADES_SCRIPT = "ProposeTrades";
constexpr const char* EVALUATE_TRADES_SCRIPT = "EvalutateExistingTrades";

// What a failed relation call counts as.
constexpr std::int32_t DEFAULT_START_RELATION = 25;
// Raw fixed-point values here count thousandths, as the multiplications by 1000 below show, so
// this bounds a starting relation to 200 either way.
constexpr std::int64_t MAX_START_RELATION_RAW = 200000;
// Ten whole levels. The score below can add up to 9 at most, so in practice the clamp that uses
// this matters for its lower bound of 0.
constexpr std::int64_t MAX_START_SPIES_RAW = 10000;
constexpr int PROPOSE_DIVISOR = 6;
constexpr int EVALUATE_DIVISOR = 10;

bool TakesPartInScripts(const CCountry& country)
{
    return !country.GetTag().IsRebel() && country.Exists();
}

// The context of the main thread's serial calls on every machine: the posts
// of its calls wait in an outbox of their own and go out when it ends.
class CSerialScriptContext
{
public:
    // Draws on the country's own random stream for the main site; the other constructor is for
    // callers that must supply the generator themselves. The generator is held by address, so it
    // has to outlive the context.
    CSerialScriptContext(COrvAI* ai, int country)
        : CSerialScriptContext(ai, country, CCurrentGameState::Get().GetAIRandom(country, CGameState::AI_SITE_MAIN))
    {
    }
    CSerialScriptContext(COrvAI* ai, int country, CMersenneTwister& random)
        : m_Context(ai, country, &random, CScriptCallContext::MODE_SERIAL, m_Posts.m_Outbox, 0)
    {
    }

    CScriptCallContext* Get() { return &m_Context; }

private:
    // Ties the outbox to the lifetime of the context: one slot is set up on construction, matching
    // the slot number 0 passed to the context, and the destructor sends the posts out. Leaving a
    // function early therefore still flushes.
    struct SPosts
    {
        CPassOutbox m_Outbox;
        SPosts() { m_Outbox.Reset(1); }
        ~SPosts() { m_Outbox.Flush(); }
    };
    // Declared first: flushed once the context is gone.
    SPosts m_Posts;
    // Built after the outbox it refers to and destroyed before it. Swapping the two members would
    // hand the context an outbox that is not yet constructed.
    CAIScriptContext m_Context;
};

bool OnSameContinent(const CCountry& first, const CCountry& second)
{
    const CProvince* a = first.GetActingCapitalLocation();
    const CProvince* b = second.GetActingCapitalLocation();
    // Without a capital a country lies on no continent.
    return a != nullptr && b != nullptr && a->GetContinent() != nullptr && a->GetContinent() == b->GetContinent();
}

// The spy score of the start of a game towards the other country.
int StartSpyScore(const CCountry& country, const CCountry& other, std::int32_t relation)
{
    // A major power with relation -150 to a neighbour on its continent scores 2 + 1 + 1 = 4, if
    // nothing else applies; a minor in the same position gets 2. The relation counts twice because
    // below -100 also passes the test for below 0.
    int score = 0;
    if (relation < -100)
        ++score;
    if (relation < 0)
        ++score;
    if (country.IsNeighbour(other.GetTag().GetIndex()))
        ++score;
    if (OnSameContinent(country, other))
        ++score;
    if (country.GetFaction().IsValid() && other.GetFaction().IsValid() && &other.GetFaction() != &country.GetFaction())
        score += 2;
    if (&country.GetRulingIdeology() != &other.GetRulingIdeology())
        ++score;
    if (const CDiplomacyStatus* status = country.GetRelation(other.GetTag().GetIndex()))
    {
        if (status->HasWar())
            score += 2;
        if (status->HasAlliance())
            score -= 2;
    }
    if (&other == &country)
        score += 3;
    // The halving comes after all the additions, so it also covers the bonus for the own country.
    // Integer division drops the remainder: 5 becomes 2. An alliance can make the score negative,
    // which the caller clamps to 0.
    if (!country.IsMajor())
        score /= 2;
    return score;
}

// The 64-bit type has 15 fractional bits, unlike the thousandths of CFixedPoint: raw 49152 is 1.5.
float ToFloat(const CFixedPoint64& value)
{
    return static_cast<float>(static_cast<double>(value.GetRaw()) / 32768.0);
}

// A slider's need over the day's IC, not below 0; 0 without IC.
float NeedShare(const CDistributionSetting& setting, float totalIC)
{
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // IC. Otherwise a need of 1.5 over 6 IC gives 0.25.
    if (!(totalIC > 0.0f))
        return 0.0f;
    return std::max(ToFloat(setting.GetNeeded()) / totalIC, 0.0f);
}

struct SSliderFigures
{
    float m_Needs[5] = {};
    bool m_ReinforcementBonus = false;
};

SSliderFigures GetSliderFigures(const CCountry& country)
{
    SSliderFigures figures;
    const float totalIC = static_cast<float>(country.GetTotalIC());
    // Sliders 1 to 5 fill needs 0 to 4. Slider 0, lend-lease, is left out because the callers work
    // out its figure in different ways.
    for (int slider = 1; slider <= 5; ++slider)
        figures.m_Needs[slider - 1] = NeedShare(country.GetProductionSlider(slider), totalIC);
    figures.m_ReinforcementBonus =
        country.GetCumulativeModifier().GetValue(MODIFIER_REINFORCEMENT_BONUS).GetRaw() > 0;
    return figures;
}

bool CallProductionSliders(CScriptCall& call, COrvAI* ai, CCountry& country, int mode, float lendLease,
                           const SSliderFigures& figures)
{
    const float* needs = figures.m_Needs;
    // The order of the arguments is the contract with the script, so a change here has to be made
    // there too. Mode 0 is the computer's call; the player's calls pass a positive mode.
    return call.Call(ai, &country, mode, static_cast<double>(lendLease), static_cast<double>(needs[0]),
                     static_cast<double>(needs[1]), static_cast<double>(needs[2]), static_cast<double>(needs[3]),
                     static_cast<double>(needs[4]), figures.m_ReinforcementBonus);
}

// The local player plays the country and keeps production in hand.
bool IsPlayerProduction(const CHumanPlayer& player, const CCountryTag& tag)
{
    return !player.IsNull() && player.GetCountry() == tag &&
           player.GetAutomation(COrvAI::AUTOMATION_PRODUCTION) != 1;
}
} // namespace

void CCountry::SetUpStartRelationsByScript()
{
    if (!TakesPartInScripts(*this))
        return;
    CCurrentGameState& state = CCurrentGameState::Get();
    CSerialScriptContext context(state.FindAI(m_Tag.GetIndex()), m_Tag.GetIndex());
    // The function is found once for all the calls.
    CRepeatedScriptCall call(GetLuaState(), RELATION_SCRIPT, context.Get());
    // The country itself is not skipped: it gets a relation call as well, and its spy score has
    // its own bonus.
    for (int index = 0; index < state.GetCountryCount(); ++index)
    {
        CCountry* other = state.GetCountry(index);
        if (other == nullptr || !TakesPartInScripts(*other))
            continue;
        // The script is asked even if the relation already has a value, because the spy score
        // needs the answer. That score uses the figure before it is clamped.
        const std::int32_t relation = call.Get<std::int32_t>(DEFAULT_START_RELATION, this, other->GetTag());
        if (CSpyPresence* presence = GetSpyPresence(index))
        {
            const std::int64_t spies = std::int64_t{StartSpyScore(*this, *other, relation)} * 1000;
            presence->SetLevel(CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(spies, 0, MAX_START_SPIES_RAW))));
        }
        CDiplomacyStatus* status = GetRelation(index);
        // A value that is already set, for instance by the history, stays; only an exact 0 is
        // filled in. An answer of 25 is stored as raw 25000, and one of 250 is cut to 200000.
        if (status != nullptr && status->GetValue().GetRaw() == 0)
        {
            const std::int64_t value = std::int64_t{relation} * 1000;
            status->SetValue(CFixedPoint::FromRaw(
                static_cast<std::int32_t>(std::clamp(value, -MAX_START_RELATION_RAW, MAX_START_RELATION_RAW))));
            status->SetChanged(true);
        }
    }
}

void CCountry::CallLawsScript()
{
    CSerialScriptContext context(CCurrentGameState::Get().FindAI(m_Tag.GetIndex()), m_Tag.GetIndex());
    CScriptCall(GetLuaState(), LAWS_SCRIPT, context.Get()).Call(this);
}

void CCountry::BalanceSlidersByScript()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    if (!TakesPartInScripts(*this) || state.GetScenario() != nullptr)
        return;
    COrvAI* ai = state.FindAI(m_Tag.GetIndex());
    const SSliderFigures figures = GetSliderFigures(*this);
    const CHumanPlayer& player = state.GetLocalHumanPlayer();
    // The player's branch always returns, so the computer's balancing and the lend-lease call
    // below are never run for a country whose production the player keeps in hand.
    if (IsPlayerProduction(player, m_Tag))
    {
        const int mode = player.GetSliderAutomation();
        if (mode <= 0 || ai == nullptr)
            return;
        // The player's call passes the share the lend-lease slider has now, whereas the computer's
        // call further down passes the need over the day's IC.
        const float lendLease = std::max(ToFloat(GetProductionSlider(0).GetShare()), 0.0f);
        CSerialScriptContext context(ai, m_Tag.GetIndex());
        CScriptCall call(GetLuaState(), PRODUCTION_SLIDERS_SCRIPT, context.Get());
        CallProductionSliders(call, ai, *this, mode, lendLease, figures);
        return;
    }
    if (ai == nullptr)
        return;
    const float lendLease = NeedShare(GetProductionSlider(0), static_cast<float>(GetTotalIC()));
    // Both script calls share this context, so their posts go out together when the function ends,
    // also when the first call fails and the second is skipped.
    CSerialScriptContext context(ai, m_Tag.GetIndex());
    {
        CScriptCall call(GetLuaState(), PRODUCTION_SLIDERS_SCRIPT, context.Get());
        if (!CallProductionSliders(call, ai, *this, 0, lendLease, figures))
            return;
    }
    if (m_LendLeaseGiven.empty())
        return;
    // Two parallel arrays: the weight at a position belongs to the recipient at the same position,
    // so they must be filled together.
    CArray<CCountryTag> recipients;
    CArray<CFixedPoint> weights;
    for (const SLendLeaseGiven& given : m_LendLeaseGiven)
    {
        recipients.push_back(given.m_Target);
        weights.push_back(given.m_Share);
    }
    CScriptCall(GetLuaState(), LEND_LEASE_SLIDERS_SCRIPT, context.Get()).Call(ai, this, recipients, weights);
}

// Uses the generator handed in instead of the country's main stream, and leaves it to the caller
// to decide whether the country is the player's. A mode of 0 or less means no automation and does
// nothing.
void CCountry::BalanceSlidersForPlayer(int mode, CMersenneTwister& random)
{
    if (mode <= 0)
        return;
    COrvAI* ai = CCurrentGameState::Get().FindAI(m_Tag.GetIndex());
    const SSliderFigures figures = GetSliderFigures(*this);
    const float lendLease = std::max(ToFloat(GetProductionSlider(0).GetShare()), 0.0f);
    CSerialScriptContext context(ai, m_Tag.GetIndex(), random);
    CScriptCall call(GetLuaState(), PRODUCTION_SLIDERS_SCRIPT, context.Get());
    CallProductionSliders(call, ai, *this, mode, lendLease, figures);
}

void CCountry::CallTradeScripts(CPassOutbox& outbox, unsigned slot)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    if (!state.IsGameRunning() || !TakesPartInScripts(*this))
        return;
    COrvAI* ai = state.FindAI(m_Tag.GetIndex());
    if (ai == nullptr)
        return;
    // Only the local country's own step asks for the player's record, so
    // that no two workers of the pass touch it.
    if (m_Tag == state.GetLocalTag())
    {
        const CHumanPlayer& player = state.GetLocalHumanPlayer();
        if (!player.IsNull() && player.GetCountry() == m_Tag &&
            player.GetAutomation(COrvAI::AUTOMATION_DIPLOMACY) != 1 && !player.IsTradeAutomated())
            return;
    }
    const int index = m_Tag.GetIndex();
    CMersenneTwister& random = state.GetAIRandom(index, CGameState::AI_SITE_TRADE);
    const char* function = nullptr;
    // The second draw happens only if the first misses. Proposing thus comes up in about 1 of 6
    // calls, evaluating in 5/6 x 1/10, about 1 of 12, and the remaining three quarters call no
    // script.
    if (random.Next() % PROPOSE_DIVISOR == 0)
        function = PROPOSE_TRADES_SCRIPT;
    else if (random.Next() % EVALUATE_DIVISOR == 0)
        function = EVALUATE_TRADES_SCRIPT;
    if (function == nullptr)
        return;
    // The posts stay in the caller's outbox under the given slot; unlike the serial context,
    // nothing is flushed here.
    CAIScriptContext context(ai, index, &random, CScriptCallContext::MODE_AI, outbox, slot);
    CScriptCall call(GetLuaState(), function, &context);
    call.Call(ai, m_Tag);
}
