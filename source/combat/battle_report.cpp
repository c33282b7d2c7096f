// The battle start report and the end of a battle: messages for the local
// player, the losses kept for the conditions, liberation goodwill, the count
// of land battles and the on-actions of both sides.

#include "combat/battle_report.h"

#include "combat/battle_texts.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "script/event_scope.h"
#include "script/on_action.h"
#include "script/on_action_names.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>
#include <vector>

namespace
{
// Reports a battle's start and end to the local player and settles what its end changes in the
// game. Both entry points return at once for a battle resolved at once, then compare the local
// player's tag with the countries of each side to decide whether a message is built or the
// player's text values are merely renewed. Messages and on-actions leave through the one outlet
// held in g_Outlet. At the end, loss figures and goodwill come before the message, and the
// on-actions fire last, winners before losers.
constexpr int DETAIL_LINES = 6;
// A raw fixed-point amount, passed to FromRaw, not a count of whole points.
constexpr std::int32_t LIBERATION_GOODWILL = 5000;
constexpr int BAD_RISE = -1000;

const CBattleReportOutlet DEFAULT_OUTLET;
// Never null: it starts at the default outlet, and SetBattleReportOutlet puts that back when given
// null. GetBattleReportOutlet relies on this when it dereferences.
const CBattleReportOutlet* g_Outlet = &DEFAULT_OUTLET;

// Compares tags by index. An invalid tag belongs to no side, so without a valid local player the
// battle is treated as one he stays out of.
bool HasCountry(const CCombatant& side, const CCountryTag& tag)
{
    const std::vector<CCountryTag>& countries = side.GetCountries();
    return tag.IsValid() && std::any_of(countries.begin(), countries.end(),
                                        [&tag](const CCountryTag& c) { return c.GetIndex() == tag.GetIndex(); });
}

// The local player's country's own parameters, the start of every message's values.
CMessage::CTextValues PlayerValues(const CCountryTag& player)
{
    // A tag without a country yields an empty list, and the message then carries only the values
    // added by the caller.
    CCountry* country = player.GetCountry();
    if (country == nullptr)
        return {};
    const CCountry::CTextParameters& parameters = country->UpdateTextParameters();
    // The values are copied, so what a report appends does not end up in the country's own
    // parameters.
    return CMessage::CTextValues(parameters.begin(), parameters.end());
}

// Messages read elsewhere take the local country's parameters as the last
// report left them, so a battle the player stays out of still renews them
// without building a message nobody sees.
void RenewPlayerValues(const CCountryTag& player)
{
    if (CCountry* country = player.GetCountry())
        country->UpdateTextParameters();
}

CMessageType* MessageType(const char* name)
{
    return CMessageHandler::GetInstance().GetMessageType(name);
}

// The sum of a side's sizes, type by type in whole numbers.
int CountSize(const CCombatant& side)
{
    std::int64_t sum = 0;
    // Each entry loses its fraction before it is added: sizes of 1.900 and 1.900 count as 1 + 1 =
    // 2, not 3. The 64-bit sum is clamped to the range of int at the end.
    for (CFixedPoint size : side.GetSize())
        sum += size.GetRaw() / CFixedPoint::ONE;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Looks the side's sunk ship ids up in the registry. An id that is no longer registered, or that
// belongs to something other than a subunit, is passed over, so the result can be shorter than the
// list of ids.
std::vector<const CSubUnit*> SunkShips(const CCombatant& side)
{
    std::vector<const CSubUnit*> ships;
    for (const CID& id : side.GetSunkShips())
        if (const auto* ship = dynamic_cast<const CSubUnit*>(CIdRegistry::GetInstance().FindById(id)))
            ships.push_back(ship);
    return ships;
}

std::string SunkShipsText(const CCombatant& side)
{
    const std::vector<const CSubUnit*> ships = SunkShips(side);
    // A side that lost no ship gets the localised word for none instead of an empty text.
    return ships.empty() ? GetLocalisedText("NONE") : GetSubUnitLinesText(ships);
}

// The on-action for every country of the side, each with a fresh scope
// seed drawn before anything else is done for it, whether or not an event
// fires.
void FireForSide(const CCombat& battle, const CCombatant& side, const CCombatant& other, const char* action,
                 bool countLandBattle)
{
    // Every country of the side sees the same opponent, the first country of the other side,
    // however many fought there.
    const CCountryTag from = FirstCountry(other);
    // Without a location the scope gets province 0.
    const int province = battle.GetLocation() != nullptr ? battle.GetLocation()->GetProvinceID() : 0;
    for (const CCountryTag& tag : side.GetCountries())
    {
        // One number is drawn for each country of the side, whoever the local player is, so the
        // random sequence does not depend on who watches the battle.
        CEventScope scope(GetRandom(), nullptr);
        // The count goes up before the on-action fires, so an event that reads it already sees
        // this battle. A tag without a country is not counted, but its on-action still fires.
        if (countLandBattle)
            if (CCountry* country = tag.GetCountry())
                country->SetBattlesFought(CCountry::BATTLE_LAND, country->GetBattlesFought(CCountry::BATTLE_LAND) + 1);
        scope.SetCountry(tag);
        scope.SetFromCountry(from);
        scope.SetProvince(province);
        GetBattleReportOutlet().FireOnAction(action, scope);
    }
}

// Rewards winners who fought for a province that belongs to someone else. The province's owner,
// not its controller, must be an enemy of the loser's first country; then his relation to each
// winning country he counts as a friend rises. If A and B win in a province of A, only B is
// rewarded.
void GiveLiberationGoodwill(const CCombat& battle, const CCombatant& winner, const CCombatant& loser)
{
    const CProvince* province = battle.GetLocation();
    CCountry* owner = province != nullptr ? province->GetOwner().GetCountry() : nullptr;
    if (owner == nullptr || !owner->IsEnemy(FirstCountry(loser)))
        return;
    for (const CCountryTag& tag : winner.GetCountries())
        if (tag.GetIndex() != owner->GetTag().GetIndex() && owner->IsFriend(tag, true))
            owner->ChangeRelation(tag, CFixedPoint::FromRaw(LIBERATION_GOODWILL));
}
} // namespace

CBattleReportOutlet::~CBattleReportOutlet() = default;

// Chooses what a click on the message does. Without a battle action, or without a province to act
// on, the handler goes to the message's location and the bombing flag has no effect; otherwise the
// province itself is the receiver.
void CBattleReportOutlet::Show(CMessage message, bool withBattleAction, bool bombing) const
{
    CMessageHandler& handler = CMessageHandler::GetInstance();
    // The province is read here because the message is moved away in the calls below.
    CProvince* province = message.GetProvince();
    if (!withBattleAction || province == nullptr)
        ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
    else if (bombing)
        ShowMessage(handler, province, &CProvince::OnBombingMessage, std::move(message));
    else
        ShowMessage(handler, province, &CProvince::OnBattleMessage, std::move(message));
}

void CBattleReportOutlet::FireOnAction(std::string_view name, const CEventScope& scope) const
{
    COnActionDataBase::GetInstance().Fire(name, scope);
}

const CBattleReportOutlet& GetBattleReportOutlet()
{
    return *g_Outlet;
}

// Only the pointer is kept, so an installed outlet must outlive its use here or be replaced before
// it is destroyed.
void SetBattleReportOutlet(const CBattleReportOutlet* outlet)
{
    g_Outlet = outlet != nullptr ? outlet : &DEFAULT_OUTLET;
}

// Collects the text values common to all start messages, then splits: a bombing has its own pair
// of messages and may lack a defender, while any other battle needs countries on both sides.
void ReportBattleStart(const CCombat& battle)
{
    if (battle.IsResolvedAtOnce())
        return;
    const CCombatant& attacker = battle.GetAttacker();
    const CCombatant& defender = battle.GetDefender();
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    // From here on the local player is known to be on one of the two sides.
    if (!HasCountry(attacker, player) && !HasCountry(defender, player))
    {
        RenewPlayerValues(player);
        return;
    }
    CProvince* province = battle.GetLocation();
    CMessage::CTextValues values = PlayerValues(player);
    values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS"));
    values.emplace_back("ATTACKER", GetSideCountriesText(attacker.GetUnits()));
    values.emplace_back("PROV", province != nullptr ? province->GetName() : std::string());
    // The defending side can be empty, as when a province is bombed with no units to oppose it;
    // its text is then left blank.
    values.emplace_back("DEFENDER", defender.GetUnits().IsEmpty() ? std::string() : GetSideCountriesText(defender.GetUnits()));
    values.emplace_back("ATTUNIT", GetUnitAttackInfoText(attacker.GetUnits(), false));
    const CCountryTag controller = province != nullptr ? province->GetController() : CCountryTag();

    if (battle.IsBombing())
    {
        // The order shown is that of the attacker's first unit, which is looked up only when there
        // is one.
        const std::string order =
            attacker.GetUnits().IsEmpty() ? std::string() : attacker.GetUnits().GetHead()->GetValue()->GetOrder().GetName();
        values.emplace_back("DEFUNIT", GetUnitAttackInfoText(defender.GetUnits(), false) + GetBombingTargetsText(battle));
        values.emplace_back("ORDER", order);
        // A side without countries is represented by the province's controller, so the message can
        // still name an opponent. With no province either, the tag is a default one.
        const CCountryTag attackerFirst = attacker.GetCountries().empty() ? controller : FirstCountry(attacker);
        const CCountryTag defenderFirst = defender.GetCountries().empty() ? controller : FirstCountry(defender);
        // The attacker is tested first, so a player found on both sides is told of his own
        // bombing.
        if (HasCountry(attacker, player))
            GetBattleReportOutlet().Show(CMessage(MessageType(MESSAGE_BOMBTHEM), std::move(values), province, {}, {},
                                                  player, defenderFirst),
                                         true, true);
        else if (HasCountry(defender, player))
            GetBattleReportOutlet().Show(CMessage(MessageType(MESSAGE_BOMBUS), std::move(values), province, {}, {},
                                                  attackerFirst, player),
                                         true, true);
        return;
    }

    // The code below takes the first country of the opposing side, so a battle with an empty side
    // gets no message.
    if (attacker.GetCountries().empty() || defender.GetCountries().empty())
        return;
    values.emplace_back("DEFUNIT", GetUnitAttackInfoText(defender.GetUnits(), false));
    const bool attacking = HasCountry(attacker, player);
    if (!attacking && !HasCountry(defender, player))
        return;
    values.emplace_back("DEFTOTAL", GetUnitAttackInfoText(defender.GetUnits(), false));
    values.emplace_back("ATTTOTAL", GetUnitAttackInfoText(attacker.GetUnits(), false));
    values.emplace_back("DEFDETAIL", GetUnitLinesText(defender.GetUnits(), DETAIL_LINES));
    values.emplace_back("ATTDETAIL", GetUnitLinesText(attacker.GetUnits(), DETAIL_LINES));
    const int kind = battle.GetKind();
    const char* type = nullptr;
    // The kind is tested for land, then air, and whatever remains is reported as naval.
    if (attacking)
        type = kind == CCombat::KIND_LAND ? MESSAGE_ATTACKTHEM
                                          : kind == CCombat::KIND_AIR ? MESSAGE_AIRATTACKTHEM : MESSAGE_NAVALATTACKTHEM;
    else
        type = kind == CCombat::KIND_LAND ? MESSAGE_ATTACKUS
                                          : kind == CCombat::KIND_AIR ? MESSAGE_AIRATTACKUS : MESSAGE_NAVALATTACKUS;
    // The first tag is for the attacking side and the second for the defending one. The player
    // stands for his own side even when he is not its first country: if he joins B in defence
    // against A, the tags are A and the player.
    const CCountryTag first = attacking ? player : FirstCountry(attacker);
    const CCountryTag second = attacking ? FirstCountry(defender) : player;
    GetBattleReportOutlet().Show(CMessage(MessageType(type), std::move(values), province, {}, {}, first, second), true,
                                 false);
}

// Land and air battles are settled inside the block for two sides with countries, naval ones after
// it, though the loss figures of all kinds are stored in the same place. The battle is only read
// for its result here; who lost comes from the caller.
void ReportBattleEnd(CCombat& battle, bool attackerLost)
{
    if (battle.IsResolvedAtOnce())
        return;
    const CCombatant& attacker = battle.GetAttacker();
    const CCombatant& defender = battle.GetDefender();
    const CCombatant& winner = attackerLost ? defender : attacker;
    const CCombatant& loser = attackerLost ? attacker : defender;
    const int kind = battle.GetKind();
    CProvince* province = battle.GetLocation();
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    const bool playerAttacks = HasCountry(attacker, player);
    // Never true together with playerAttacks, so the choices below need to test only one of the
    // two.
    const bool playerDefends = !playerAttacks && HasCountry(defender, player);
    // For a defender the result is turned round: when the attacker lost, a defending player won.
    // For a player on neither side the value means nothing and is not used.
    const bool playerLost = playerDefends ? !attackerLost : attackerLost;

    const int attackerNumber = CountSize(attacker);
    const int defenderNumber = CountSize(defender);
    // Losses are cut to whole numbers, so 2.900 is stored and shown as 2.
    const int attackerLoss = attacker.GetLosses().GetRaw() / CFixedPoint::ONE;
    const int defenderLoss = defender.GetLosses().GetRaw() / CFixedPoint::ONE;
    const bool bothSides = !attacker.GetCountries().empty() && !defender.GetCountries().empty();

    if (bothSides)
    {
        // With no game state the figures are skipped and the rest of the settlement goes on.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
        {
            // Picks the winner's slot for the kind of battle. The loser's slot must be the next
            // number after it, so those constants have to stay in adjacent pairs.
            const int first = kind == CCombat::KIND_LAND  ? CGameState::LAST_LAND_WINNER_LOSSES
                              : kind == CCombat::KIND_AIR ? CGameState::LAST_AIR_WINNER_LOSSES
                                                          : CGameState::LAST_NAVAL_WINNER_LOSSES;
            // The figures are stored by result, not by side. If the attacker lost the battle with
            // 7 losses against 3, the first slot gets 3 and the second 7.
            state->SetLastBattleFigure(first, attackerLost ? defenderLoss : attackerLoss);
            state->SetLastBattleFigure(first + 1, attackerLost ? attackerLoss : defenderLoss);
        }
        if (kind == CCombat::KIND_LAND || kind == CCombat::KIND_AIR)
        {
            const bool land = kind == CCombat::KIND_LAND;
            // Goodwill is given before the on-actions fire, so events started by them find the
            // relations already changed.
            if (land)
                GiveLiberationGoodwill(battle, winner, loser);
            if (!playerAttacks && !playerDefends)
                RenewPlayerValues(player);
            else
            {
                CMessage::CTextValues values = PlayerValues(player);
                if (land)
                {
                    const std::string exhaustion = FormatPercentLine(GetLocalisedText("WE"), CFixedPoint(), BAD_RISE);
                    values.emplace_back("OUREXHAUSTION", exhaustion);
                    values.emplace_back("ENEMYEXHAUSTION", exhaustion);
                }
                values.emplace_back("WINORLOSE", GetLocalisedText(playerLost ? "YOU_LOST" : "YOU_WON"));
                values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS"));
                values.emplace_back("NAME", battle.GetName());
                // Our and their figures follow the player's side, whoever won. With 7 losses for
                // the attacker and 3 for the defender, a defending player reads 3 as his own and 7
                // as the enemy's.
                values.emplace_back("USLOSS", std::to_string(playerAttacks ? attackerLoss : defenderLoss));
                values.emplace_back("THEIRLOST", std::to_string(playerAttacks ? defenderLoss : attackerLoss));
                values.emplace_back("USNUM", std::to_string(playerAttacks ? attackerNumber : defenderNumber));
                values.emplace_back("THEIRNUM", std::to_string(playerAttacks ? defenderNumber : attackerNumber));
                values.emplace_back("OTHER",
                                    GetSideCountriesText(playerAttacks ? defender.GetUnits() : attacker.GetUnits()));
                values.emplace_back("RESULT", GetLocalisedText(playerLost ? "RESULT_LOSS" : "RESULT_WON"));
                values.emplace_back("OTHERRESULT", GetLocalisedText(playerLost ? "RESULT_WON" : "RESULT_LOSS"));
                GetBattleReportOutlet().Show(CMessage(MessageType(land ? MESSAGE_LANDBATTLEOVER : MESSAGE_AIRBATTLEOVER),
                                                      std::move(values), province, {}, {}, player,
                                                      FirstCountry(defender)),
                                             false, false);
            }
            // The order matters because each call draws random seeds: the winners take theirs
            // first, then the losers. The last argument makes land battles, and not air battles,
            // raise the count for both sides.
            FireForSide(battle, winner, loser, land ? ON_BATTLE_WON : ON_AIR_BATTLE_WON, land);
            FireForSide(battle, loser, winner, land ? ON_BATTLE_LOST : ON_AIR_BATTLE_LOST, land);
        }
    }

    // Land and air battles are finished at this point; what follows is for naval battles alone.
    if (kind != CCombat::KIND_NAVAL)
        return;
    if (!playerAttacks && !playerDefends)
        RenewPlayerValues(player);
    else
    {
        CMessage::CTextValues values = PlayerValues(player);
        values.emplace_back("WINORLOSE", GetLocalisedText(playerLost ? "YOU_LOST" : "YOU_WON"));
        // Both texts are made before the player's side is looked at, and the lines below hand them
        // out as his own ships and the enemy's.
        const std::string attackerShips = SunkShipsText(attacker);
        const std::string defenderShips = SunkShipsText(defender);
        values.emplace_back("MESSENGER", GetLocalisedText("MESSAGE_HEAD_MARS"));
        values.emplace_back("NAME", battle.GetName());
        values.emplace_back("RESULT", GetLocalisedText(playerLost ? "RESULT_LOSS" : "RESULT_WON"));
        values.emplace_back("OTHER", GetSideCountriesText(playerAttacks ? defender.GetUnits() : attacker.GetUnits()));
        // This value speaks of the enemy: he triumphs when the player lost and flees when the
        // player won.
        values.emplace_back("OTHERRESULT", GetLocalisedText(playerLost ? "COMBAT_TRIUMPH" : "COMBAT_FLEE"));
        values.emplace_back("SHIPS", "\n\n" + (playerAttacks ? attackerShips : defenderShips));
        values.emplace_back("THEIRSHIP", playerAttacks ? defenderShips : attackerShips);
        values.emplace_back("WINNER", GetLocalisedText(playerLost ? "COMBAT_WINNERTYPE_THEIR" : "COMBAT_WINNERTYPE_OUR"));
        // The message names the first country of the opposing side, so it is shown only when both
        // sides have countries. The player's values have been renewed by then in either case.
        if (bothSides)
        {
            const CCountryTag first = playerAttacks ? player : FirstCountry(attacker);
            const CCountryTag second = playerAttacks ? FirstCountry(defender) : player;
            GetBattleReportOutlet().Show(
                CMessage(MessageType(MESSAGE_NAVALBATTLEOVER), std::move(values), province, {}, {}, first, second), false,
                false);
        }
    }
    // These run whether or not the local player took part. The false argument keeps naval battles
    // out of the land battle count.
    FireForSide(battle, winner, loser, ON_NAVAL_BATTLE_WON, false);
    FireForSide(battle, loser, winner, ON_NAVAL_BATTLE_LOST, false);
}
