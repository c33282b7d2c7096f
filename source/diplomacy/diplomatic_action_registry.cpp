// The factory of diplomatic actions by type token.

#include "diplomacy/diplomatic_action_registry.h"

#include "diplomacy/call_ally_action.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/nap_action.h"
#include "diplomacy/trade_action.h"
#include "persistence/keywords.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
// Filed at start-up and by tests; read from any thread afterwards.
struct SRegistry
{
    std::mutex m_Lock;
    // The game's own action classes.
    std::vector<std::pair<int, CDiplomaticActionMaker>> m_Makers{
        {TOKEN_trade_action, [] { return std::unique_ptr<CDiplomaticAction>(new CTradeAction); }},
        {TOKEN_declarewar, [] { return std::unique_ptr<CDiplomaticAction>(new CDeclareWarAction); }},
        // The limited war's own keyword: the declaration of value no.
        {TOKEN_limited_war,
         []
         {
             auto action = std::make_unique<CDeclareWarAction>();
             action->SetValue(false);
             return std::unique_ptr<CDiplomaticAction>(std::move(action));
         }},
        {TOKEN_callaction, [] { return std::unique_ptr<CDiplomaticAction>(new CCallAllyAction); }},
        {TOKEN_nap, [] { return std::unique_ptr<CDiplomaticAction>(new CNapAction); }},
    };
};

SRegistry& GetRegistry()
{
    static SRegistry registry;
    return registry;
}

CDiplomaticActionMaker FindMaker(int token)
{
    SRegistry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.m_Lock);
    for (const auto& [filed, maker] : registry.m_Makers)
        if (filed == token)
            return maker;
    return nullptr;
}
} // namespace

std::unique_ptr<CDiplomaticAction> CreateDiplomaticAction(int token)
{
    const CDiplomaticActionMaker maker = token != 0 ? FindMaker(token) : nullptr;
    return maker != nullptr ? maker() : nullptr;
}

bool IsDiplomaticActionType(int token)
{
    return token != 0 && FindMaker(token) != nullptr;
}

void RegisterDiplomaticActionType(int token, CDiplomaticActionMaker maker)
{
    SRegistry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.m_Lock);
    auto& makers = registry.m_Makers;
    makers.erase(std::remove_if(makers.begin(), makers.end(), [token](const auto& entry) { return entry.first == token; }),
                 makers.end());
    if (maker != nullptr)
        makers.emplace_back(token, maker);
}
