// The diplomacy screen's requests of a machine without a screen.

#include "sim_diplomacy_requests.h"

#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/licence_technology_action.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/war_goal.h"
#include "diplomacy/war_goal_actions.h"
#include "diplomacy/war_goal_choices.h"
#include "gamestate/current_game_state.h"
#include "institutions/goods_pool.h"
#include "map/region.h"
#include "rules/goods_keys.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <algorithm>
#include <functional>

namespace
{
constexpr std::int32_t DAILY_METAL_RAW = 1000;

// The action's command as the host tests it from this machine; null when
// it would be refused.
std::unique_ptr<CCommand> CommandIfValid(CDiplomaticAction& action, int machineId)
{
    std::unique_ptr<CDiplomaticActionCommand> command = action.MakeCommand();
    command->SetSender(machineId);
    if (!command->IsValid())
        return nullptr;
    return command;
}

std::vector<CCountryTag> OtherCountries(const CCountryTag& actor)
{
    std::vector<CCountryTag> others;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && country->GetTag().GetIndex() != 0 && country->GetTag().IsReal() &&
            country->Exists() && country->GetTag().GetIndex() != actor.GetIndex())
            others.push_back(country->GetTag());
    return others;
}

// The first country, in the game's order, whose request the maker builds.
// A country already asked is passed over: the diplomat of the first request
// is on its way there, and a second one would be refused until it arrives.
void AddFirstTaken(std::vector<SDiplomacyRequest>& requests, std::vector<int>& asked, const char* kind,
                   const CCountryTag& actor, const std::function<std::unique_ptr<CCommand>(const CCountryTag&)>& make)
{
    for (const CCountryTag& target : OtherCountries(actor))
    {
        if (std::find(asked.begin(), asked.end(), target.GetIndex()) != asked.end())
            continue;
        if (std::unique_ptr<CCommand> command = make(target))
        {
            requests.push_back({std::move(command), std::string(kind) + " to " + target.GetTag()});
            asked.push_back(target.GetIndex());
            return;
        }
    }
}

// The actor gives a day's metal; the price follows the deal.
std::unique_ptr<CCommand> MakeTrade(const CCountryTag& actor, const CCountryTag& target, int machineId)
{
    CTradeAction trade(actor, target);
    trade.SetTrading(CFixedPoint::FromRaw(-DAILY_METAL_RAW), GOODS_METAL);
    return CommandIfValid(trade, machineId);
}

// Depth first, the first unit of the tree below the theatres that is the
// actor's own.
CUnit* FirstLendable(const std::vector<CUnit*>& units)
{
    for (CUnit* unit : units)
    {
        if (unit == nullptr || unit->GetExpeditionaryOwner().GetIndex() != 0)
            continue;
        if (unit->GetLevel() != 0)
            return unit;
        if (CUnit* child = FirstLendable(unit->GetChildren()))
            return child;
    }
    return nullptr;
}

std::unique_ptr<CCommand> MakeExpedition(const CCountryTag& actor, const CCountryTag& target, int machineId)
{
    const CCountry* country = actor.GetCountry();
    if (country == nullptr)
        return nullptr;
    std::vector<CUnit*> top;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        top.push_back(unit.get());
    CUnit* unit = FirstLendable(top);
    if (unit == nullptr)
        return nullptr;
    CSendExpeditionaryForceAction expedition(actor, target);
    expedition.SetUnit(unit);
    return CommandIfValid(expedition, machineId);
}

// One run of one unit of the first design the seller may license, for a
// tenth of the buyer's money.
std::unique_ptr<CCommand> MakeLicence(const CCountryTag& actor, const CCountryTag& target, int machineId)
{
    const CCountry* buyer = actor.GetCountry();
    if (buyer == nullptr)
        return nullptr;
    const std::int64_t price =
        std::clamp<std::int64_t>(buyer->GetPool().GetRaw(GOODS_MONEY) / 10, 0, CLicenceTechnologyAction::MAX_MONEY_RAW);
    for (const CSubUnitDefinition* design : CSubUnitDataBase::GetInstance().GetTypes())
    {
        if (design == nullptr)
            continue;
        CLicenceTechnologyAction licence(actor, target);
        licence.SetSubunit(design);
        licence.SetParallel(1);
        licence.SetSerial(1);
        licence.SetMoney(CFixedPoint::FromRaw(static_cast<std::int32_t>(price)));
        if (std::unique_ptr<CCommand> command = CommandIfValid(licence, machineId))
            return command;
    }
    return nullptr;
}

// The first goal the war-goal dialog lists that needs no third country,
// with its first state when it asks for one.
std::unique_ptr<CCommand> MakeWarGoalRequest(CWarGoalBaseAction& request, int machineId)
{
    const CCountryTag actor = request.GetActor();
    const CCountryTag target = request.GetRecipient();
    for (const auto& type : CCasusBelliTypeDataBase::GetInstance().GetTypes())
    {
        if (type == nullptr || !type->GetAllowedCountries().IsEmpty() || !CWarGoalChoices::IsListable(*type, request))
            continue;
        CWarGoal goal(*type, actor, target);
        if (!type->GetAllowedRegions().IsEmpty())
        {
            const std::vector<const CRegion*> regions = CWarGoalChoices::SelectableRegions(goal, true);
            if (regions.empty())
                continue;
            goal.SetRegion(regions.front());
        }
        request.SetWarGoal(goal);
        if (std::unique_ptr<CCommand> command = CommandIfValid(request, machineId))
            return command;
    }
    return nullptr;
}
} // namespace

std::vector<SDiplomacyRequest> MakeDiplomacyRequests(const CCountryTag& actor, int machineId)
{
    std::vector<SDiplomacyRequest> requests;
    std::vector<int> asked;
    AddFirstTaken(requests, asked, "trade", actor,
                  [&](const CCountryTag& target) { return MakeTrade(actor, target, machineId); });
    AddFirstTaken(requests, asked, "expedition", actor,
                  [&](const CCountryTag& target) { return MakeExpedition(actor, target, machineId); });
    AddFirstTaken(requests, asked, "licence", actor,
                  [&](const CCountryTag& target) { return MakeLicence(actor, target, machineId); });
    // A declaration of war, or else a goal added to a war the actor fights.
    const std::size_t before = requests.size();
    AddFirstTaken(requests, asked, "declarewar", actor, [&](const CCountryTag& target) {
        CDeclareWarAction declaration(actor, target);
        return MakeWarGoalRequest(declaration, machineId);
    });
    if (requests.size() == before)
        AddFirstTaken(requests, asked, "add_war_goal", actor, [&](const CCountryTag& target) {
            CAddWarGoalAction goal(actor, target);
            return MakeWarGoalRequest(goal, machineId);
        });
    return requests;
}
