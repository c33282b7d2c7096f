// The factory of diplomatic actions by type token.

#include "diplomacy/diplomatic_action_registry.h"

#include "diplomacy/alliance_action.h"
#include "diplomacy/align_action.h"
#include "diplomacy/call_ally_action.h"
#include "diplomacy/debt_action.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/embargo_action.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/faction_action.h"
#include "diplomacy/guarantee_action.h"
#include "diplomacy/influence_nation_action.h"
#include "diplomacy/lend_lease_action.h"
#include "diplomacy/licence_technology_action.h"
#include "diplomacy/military_access_action.h"
#include "diplomacy/nap_action.h"
#include "diplomacy/share_technology_action.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/war_goal_actions.h"
#include "diplomacy/peace_action.h"
#include "persistence/keywords.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
// The game's own action classes.
std::vector<std::pair<int, CDiplomaticActionMaker>> GameDiplomaticActionMakers()
{
    // Each lambda captures nothing, so it converts to the plain function pointer
    // CDiplomaticActionMaker. That conversion needs the exact return type, which is why each one
    // wraps its new object in a pointer to the base class. FindMaker takes the first entry that
    // matches, so a token belongs in this table once. The table is built afresh on each call,
    // which lets ResetDiplomaticActionTypes restore it.
    return {
        {TOKEN_trade_action, [] { return std::unique_ptr<CDiplomaticAction>(new CTradeAction); }},
        {TOKEN_declarewar, [] { return std::unique_ptr<CDiplomaticAction>(new CDeclareWarAction); }},
        // The limited war's own keyword: the declaration of value no.
        {TOKEN_limited_war,
         []
         {
             // Made as the derived class and shared with the plain declaration: both tokens give a
             // CDeclareWarAction, and only the value set here tells them apart.
             auto action = std::make_unique<CDeclareWarAction>();
             action->SetValue(false);
             // The conversion to the base pointer is spelled out because a bare return of the
             // action would give the lambda another return type, and it would no longer fit the
             // table.
             return std::unique_ptr<CDiplomaticAction>(std::move(action));
         }},
        {TOKEN_callaction, [] { return std::unique_ptr<CDiplomaticAction>(new CCallAllyAction); }},
        {TOKEN_nap, [] { return std::unique_ptr<CDiplomaticAction>(new CNapAction); }},
        {TOKEN_allianceaction, [] { return std::unique_ptr<CDiplomaticAction>(new CAllianceAction); }},
        {TOKEN_guaranteeaction, [] { return std::unique_ptr<CDiplomaticAction>(new CGuaranteeAction); }},
        {TOKEN_influence, [] { return std::unique_ptr<CDiplomaticAction>(new CInfluenceNation); }},
        {TOKEN_influence_leaders, [] { return std::unique_ptr<CDiplomaticAction>(new CInfluenceAllianceLeader); }},
        {TOKEN_milaccess, [] { return std::unique_ptr<CDiplomaticAction>(new CMilitaryAccessAction); }},
        {TOKEN_offermilaccess, [] { return std::unique_ptr<CDiplomaticAction>(new COfferMilitaryAccessAction); }},
        {TOKEN_embargo_action, [] { return std::unique_ptr<CDiplomaticAction>(new CEmbargoAction); }},
        {TOKEN_faction_action, [] { return std::unique_ptr<CDiplomaticAction>(new CFactionAction); }},
        {TOKEN_request_lendlease, [] { return std::unique_ptr<CDiplomaticAction>(new CRequestLendLeaseAction); }},
        {TOKEN_offer_lendlease, [] { return std::unique_ptr<CDiplomaticAction>(new COfferLendLeaseAction); }},
        {TOKEN_send_expedition,
         [] { return std::unique_ptr<CDiplomaticAction>(new CSendExpeditionaryForceAction); }},
        {TOKEN_licence_technology, [] { return std::unique_ptr<CDiplomaticAction>(new CLicenceTechnologyAction); }},
        {TOKEN_debtaction_action, [] { return std::unique_ptr<CDiplomaticAction>(new CDebtAction); }},
        {TOKEN_share_technology, [] { return std::unique_ptr<CDiplomaticAction>(new CShareTechnologyAction); }},
        {TOKEN_add_war_goal, [] { return std::unique_ptr<CDiplomaticAction>(new CAddWarGoalAction); }},
        {TOKEN_join_with_war_goal, [] { return std::unique_ptr<CDiplomaticAction>(new CJoinFactionGoalAction); }},
        {TOKEN_peace_action, [] { return std::unique_ptr<CDiplomaticAction>(new CPeaceAction); }},
    };
}

// Filed at start-up and by tests; read from any thread afterwards.
struct SRegistry
{
    // Guards m_Makers. Lookup, filing and reset each hold it for their whole access, since a
    // vector that grows during a search would leave the search with dead iterators.
    std::mutex m_Lock;
    // Starts with the game's classes; later filings are appended behind them.
    std::vector<std::pair<int, CDiplomaticActionMaker>> m_Makers = GameDiplomaticActionMakers();
};

// The static is built on the first call, and the language lets only one thread build it. A caller
// that files an action during start-up therefore finds the game's table already filled, whatever
// the order of static initialisation.
SRegistry& GetRegistry()
{
    static SRegistry registry;
    return registry;
}

// Copies the function pointer out under the lock and lets go before anyone calls it. The mutex is
// not recursive, so a maker that used the registry while the lock was held would block itself.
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

// Token 0 stands for no action and is turned away before the search, so a maker filed under 0
// would not be reached.
std::unique_ptr<CDiplomaticAction> CreateDiplomaticAction(int token)
{
    const CDiplomaticActionMaker maker = token != 0 ? FindMaker(token) : nullptr;
    return maker != nullptr ? maker() : nullptr;
}

// Applies the same test as CreateDiplomaticAction, so the two agree as long as nobody files or
// removes a maker between the calls.
bool IsDiplomaticActionType(int token)
{
    return token != 0 && FindMaker(token) != nullptr;
}

void RegisterDiplomaticActionType(int token, CDiplomaticActionMaker maker)
{
    SRegistry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.m_Lock);
    auto& makers = registry.m_Makers;
    // The old entry goes first in either case. With a null maker that is the whole job; otherwise
    // the new one is appended, so a token keeps a single entry. Replacing moves the token to the
    // end, which does not matter to a search by equality.
    makers.erase(std::remove_if(makers.begin(), makers.end(), [token](const auto& entry) { return entry.first == token; }),
                 makers.end());
    if (maker != nullptr)
        makers.emplace_back(token, maker);
}

void ResetDiplomaticActionTypes()
{
    SRegistry& registry = GetRegistry();
    const std::lock_guard<std::mutex> lock(registry.m_Lock);
    // The whole table is replaced under the lock, so a lookup on another thread sees the old table
    // or the new one and no mixture.
    registry.m_Makers = GameDiplomaticActionMakers();
}
