// The order texts of the sample world.

#include "worldgen/order_text_writer.h"

namespace
{
// Keeps the English wording of the orders in one constant table and hands it out as localisation
// rows. Each entry pairs a text key with its wording; GetOrderTextRows walks the table from top to
// bottom and builds a new list on each call, so no state is shared or changed between calls. A new
// text takes one more entry in the table and no other change here. The wording is passed on as it
// stands: the names between dollar signs are not filled in at this point.
struct SOrderText
{
    // Points at a string literal, which lives as long as the program; that is what lets the whole
    // table be constexpr. The key is copied into the row letter by letter as spelled here, so a
    // respelled key is a different key.
    const char* m_Key;
    // May hold placeholders such as $WHERE$. Each line has its own: MOVE_ORDER_D takes $WHERE$,
    // but STRAT_REDEP_D takes $UNIT$ and ORDER_JOIN_FLEET_S takes $NAME$, so a translation or
    // rewording has to keep the placeholder of that very line.
    const char* m_English;
};

// The keys follow no single pattern, so one cannot be worked out from another: the description
// beside ORDER_AIR_CONVOY_RAID is AIR_CONVOY_DESC, and status lines end in _D, _S or _SHORT_DESC.
// Two descriptions stand twice, under PARADROP_MISSION_DESC and PARA_MISSION_DESC and under
// REBASE_TO_CAG_MISSION_DESC and REB_CAG_MISSION_DESC; a new wording has to go into both. States
// such as PATROL_SEARCH start in lower case and have no full stop because they complete another
// line: "Patrol: $ACTION$" becomes "Patrol: searching".
constexpr SOrderText ORDER_TEXTS[] = {
    {"NO_ORDERS", "No orders"},
    {"SUPPORT_ATTACK", "Support attack"},
    {"SUPPORT_ATTACK_DESC", "Join the battle in a neighbouring province."},
    {"ORDER_STRATEGIC_REDEPLOYMENT", "Strategic redeployment"},
    {"ORDER_STRATEGIC_REDEPLOYMENT_DESC", "Move far behind the front through friendly territory."},
    {"MOVE_ORDER", "Move"},
    {"MOVE_ORDER_DESC", "Move to a province."},
    {"ORDER_REBASE", "Rebase"},
    {"ORDER_REBASE_DESC", "Move the fleet to another port."},
    {"ORDER_RESERVE", "Naval reserve"},
    {"ORDER_RESERVE_DESC", "Stay in port and lend ships to the fleets at sea."},
    {"ORDER_PATROL", "Naval patrol"},
    {"ORDER_PATROL_DESC", "Patrol the sea zones and engage what is met."},
    {"ORDER_INTERCEPT", "Naval interception"},
    {"ORDER_INTERCEPT_DESC", "Wait in port and sail against enemy fleets entering the area."},
    {"ORDER_SORTIE", "Sortie"},
    {"ORDER_SORTIE_DESC", "Sail out against enemy fleets near the port."},
    {"ORDER_CONVOY_ESCORT", "Convoy escort"},
    {"ORDER_CONVOY_ESCORT_DESC", "Protect the convoys on their routes."},
    {"ORDER_CONVOY_RAID", "Convoy raid"},
    {"ORDER_CONVOY_RAID_DESC", "Hunt the enemy's convoys at sea."},
    {"ORDER_AIR_CONVOY_RAID", "Air convoy raid"},
    {"AIR_CONVOY_DESC", "Attack the enemy's convoys from the air."},
    {"ORDER_TRANSPORT", "Transport"},
    {"ORDER_TRANSPORT_DESC", "Carry armies to a friendly port."},
    {"ORDER_INVADE", "Invasion"},
    {"ORDER_INVADE_DESC", "Land armies on an enemy coast."},
    {"STRAT_BOMB", "Strategic bombing"},
    {"STRAT_BOMB_DESC", "Bomb the enemy's industry and resources."},
    {"LOG_BOMB", "Logistical strike"},
    {"LOG_BOMB_DESC", "Bomb the enemy's supplies and fuel."},
    {"AIRFIELD_BOMB", "Runway cratering"},
    {"AIRFIELD_BOMB_DESC", "Bomb the enemy's air bases."},
    {"INSTALLATION_BOMB", "Installation strike"},
    {"INSTALLATION_BOMB_DESC", "Bomb the enemy's military installations."},
    {"GROUNDATTACK_BOMB", "Ground attack"},
    {"GROUNDATTACK_BOMB_DESC", "Attack enemy armies in battle."},
    {"INTERDICT_BOMB", "Interdiction"},
    {"INTERDICT_BOMB_DESC", "Attack enemy armies on the move."},
    {"INTERCEPT", "Air interception"},
    {"INTERCEPT_DESC", "Wait at the base and chase enemy aircraft entering the area."},
    {"CAG_DUTY", "Carrier protection"},
    {"CAG_DUTY_DESC", "Guard the carrier the air group flies from."},
    {"PARADROP_MISSION", "Paradrop"},
    {"PARADROP_MISSION_DESC", "Drop the carried paratroopers on a province."},
    {"PORTSTRIKE_BOMB", "Port strike"},
    {"PORTSTRIKE_BOMB_DESC", "Bomb the enemy's fleets in port."},
    {"NAVALSTRIKE_BOMB", "Naval strike"},
    {"NAVALSTRIKE_BOMB_DESC", "Attack the enemy's fleets at sea."},
    {"REBASE_TO_CAG_MISSION", "Rebase to carrier"},
    {"REBASE_TO_CAG_MISSION_DESC", "Fly to a carrier and base there."},
    {"NUKE_MISSION", "Nuclear strike"},
    {"NUKE_MISSION_DESC", "Drop a nuclear weapon on a province."},
    {"TRANS_SUP_MISSION", "Air supply"},
    {"TRANS_SUP_MISSION_DESC", "Fly supplies to units cut off from supply."},
    {"ORDER_AIR_REBASE", "Air rebase"},
    {"ORDER_AIR_REBASE_DESC", "Fly to another air base."},
    {"ORDER_AIR_RESERVE", "Air reserve"},
    {"ORDER_AIR_RESERVE_DESC", "Stay at the base and lend wings to the air groups in action."},
    {"AIRSUP", "Air superiority"},
    {"AIRSUP_DESC", "Fly over the provinces and fight the enemy's aircraft."},
    {"ORDER_JOIN_FLEET", "Join fleet"},
    {"ORDER_JOIN_FLEET_DESC", "Sail to another fleet and merge with it."},
    {"ORDER_JOIN_AIR", "Join air group"},
    {"ORDER_JOIN_AIR_DESC", "Fly to another air group and merge with it."},
    {"STAN_AGRESSIVE", "Aggressive"},
    {"STAN_DEFENSIVE", "Defensive"},
    {"STAN_PASSIVE", "Passive"},
    // The land orders' status lines.
    {"MOVE_ORDER_D", "Moving to $WHERE$"},
    {"SUPPORT_ATTACK_D", "Supporting the attack on $WHERE$"},
    {"STRAT_REDEP_D", "Redeploying to $UNIT$"},
    // The naval missions' status lines and the convoy escort's name.
    {"ORDER_PATROL_S", "Patrol: $ACTION$"},
    {"PATROL_SHADOW", "shadowing a fleet"},
    {"PATROL_SEARCH", "searching"},
    {"ORDER_INTERCEPT_S", "Interception: $STATE$"},
    {"INTERCEPT_ATTACK", "attacking"},
    {"INTERCEPT_RETURN", "returning to port"},
    {"INTERCEPT_WAITING", "waiting in port"},
    {"ORDER_JOIN_FLEET_S", "Joining $NAME$"},
    {"ORDER_CONVOY_ESCORT_NTYPE", "Escort $START$ - $END$"},
    {"ORDER_CONVOY_ESCORT_S", "Escorting the convoy $START$ - $END$"},
    // The strike missions' status lines: the mission around its state.
    {"STRAT_BOMB_SHORT_DESC", "Strategic bombing: $TYPE$"},
    {"LOG_BOMB_SHORT_DESC", "Logistical strike: $TYPE$"},
    {"AIRFIELD_BOMB_SHORT_DESC", "Runway cratering: $TYPE$"},
    {"INSTALLATION_BOMB_SHORT_DESC", "Installation strike: $TYPE$"},
    {"PORTSTRIKE_BOMB_SHORT_DESC", "Port strike: $TYPE$"},
    {"INTERDICT_BOMB_SHORT_DESC", "Interdiction: $TYPE$"},
    {"GROUNDATTACK_BOMB_SHORT_DESC", "Ground attack: $TYPE$"},
    {"NAVALSTRIKE_BOMB_SHORT_DESC", "Naval strike: $TYPE$"},
    {"AIR_CONVOY_SHORT_DESC", "Air convoy raid: $UNIT$"},
    {"STRAT_BOMB_RETURNING", "returning to base"},
    {"STRAT_BOMB_ATTACKING", "attacking $PROV$"},
    {"STRAT_BOMB_WAITING", "waiting at the base"},
    // The hunting, carrying and basing missions' status lines and states.
    {"INTERCEPT_SHORT_DESC", "Air interception: $TYPE$"},
    {"AIRSUP_SHORT_DESC", "Air superiority: $TYPE$"},
    {"CAG_DUTY_SHORT_DESC", "Carrier protection: $TYPE$"},
    {"PARADROP_MISSION_SHORT_DESC", "Paradrop: $TYPE$"},
    {"PARA_MISSION_DESC", "Drop the carried paratroopers on a province."},
    {"NUKE_MISSION_SHORT_DESC", "Nuclear strike: $TYPE$"},
    {"TRANS_SUP_MISSION_SHORT_DESC", "Air supply: $TYPE$"},
    {"ORDER_AIR_REBASE_SHORT_DESC", "Rebasing to $PROV$"},
    {"REBASE_TO_CAG_MISSION_SHORT_DESC", "Rebasing to a carrier: $TYPE$"},
    {"REB_CAG_MISSION_DESC", "Fly to a carrier and base there."},
    {"ORDER_AIR_RESERVE_SHORT_DESC", "In reserve"},
    {"ORDER_JOIN_AIR_SHORT_DESC", "Joining $UNIT$"},
    {"AIRSUP_ATTACKING", "chasing enemy aircraft over $PROV$"},
    {"CAG_FIGHTING", "fighting"},
    {"PARA_FLYING", "flying to the target"},
    {"TS_RETURNING", "returning to base"},
    {"TS_WAITING", "waiting for a load"},
    {"TS_SUPPLYING", "carrying supplies"},
};
} // namespace

// Returns the rows by value in the order of the table, so the output is the same on every run and
// the caller may add to its list or sort it freely.
std::vector<SLocalisationRow> GetOrderTextRows()
{
    std::vector<SLocalisationRow> rows;
    // The loop takes its length from the array, so no count has to be kept in step with the table.
    // Keys are not compared with each other: an entry written twice would give two rows.
    for (const SOrderText& text : ORDER_TEXTS)
        rows.push_back({text.m_Key, text.m_English});
    return rows;
}
