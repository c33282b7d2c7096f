// The tuning constants of the sample world and the Lua text that carries them.

#include "worldgen/defines_writer.h"

#include "rules/defines.h"

#include <cstdio>
#include <span>
#include <stdexcept>

namespace
{
// Turns tables of name and value pairs, together with the caller's settings, into the text of a
// Lua script that assigns one table called "defines". BuildAutoexecLua writes the text settings
// first and then one nested table per CDefines group, taking keys, names and order from CDefines
// and the values from the tables here. GetValues links a group to its table, and the map group
// takes its numbers from the settings instead. Each pairing is by position and is checked while
// writing, so a table that no longer matches CDefines ends in an exception rather than in a script
// with shifted values.
struct SDefineValue
{
    // Serves only as a check against the name CDefines gives for the same position; the name that
    // reaches the script is the one from CDefines.
    const char* m_Name;
    // Written into the Lua text as it stands.
    const char* m_Value;
};

// Each table follows its group's element order; none of the values is 0, so
// that a constant the game fails to find shows up as a 0 after reading.
const SDefineValue COUNTRY_VALUES[] = {
    {"CORE_LOSE", "50"},
    {"CORE_GAIN", "25"},
    {"YEARS_OF_NATIONALISM", "10"},
    {"YEARS_UNTIL_BROKEN", "5"},
    {"REBEL_ACCEPTANCE_MONTHS", "12"},
    {"ELECTION_RANDOMNESS", "2"},
    {"ELECTION_MINISTER_DISSENT_PENALTY", "-0.1"},
    {"MAX_NUMBER_OF_SPIES", "10"},
    {"SPY_DETECTION_CHANCE", "0.05"},
    {"SPY_MISSION_CHANGE_DAYS", "30"},
    {"SPY_CONNECTION_DETECTION_CHANCE", "0.02"},
    {"SPY_BASE_CONNECTION_DETECTION_CHANCE", "0.01"},
    {"SPY_UNIT_DETECTION_CHANCE", "0.03"},
    {"SPY_INTEL_MISSION_BONUS", "0.25"},
    {"SPY_PARTY_ORGANIZATION_BOOST", "0.5"},
    {"NO_MISSION_SPY_DETECTION_MULTIPLIER", "0.5"},
    {"BASE_TECH_DECAY", "0.05"},
    {"MAX_TECH_ABILITY", "30"},
    {"TECH_ABILITY_GAIN_DIVISOR", "4"},
    {"NUKE_UNITY_IMPACT", "5"},
    {"MOBILIZE_THREAT_IMPACT", "5"},
    {"SPY_THREAT_INCREASE_ACTION", "1"},
    {"POPULARITIY_RANDOMNESS", "0.5"},
    {"PARTY_POP_CHANGE_RATE", "20"},
    {"MOBILIZATION_BONUS_DAYS", "30"},
    {"DEMOBILIZATION_FACTOR", "0.5"},
    {"NUMBER_OF_VICTORY_CONDITIONS", "4"},
    {"VICTORY_CONDITIONS_TO_WIN", "3"},
    {"PARTY_POPULARITY_CUTOFF", "0.05"},
    {"COUP_CHANCE_PER_POSITION", "0.1"},
    {"PEACETIME_MANPOWER_ROTATION_LOW_SUPPLY_FACTOR", "0.25"},
    {"SPY_BASE_PRODUCTION_DETECTION_CHANCE", "0.02"},
    {"SPY_COVERT_OPS_GAIN", "0.1"},
    {"SPY_COVERT_OPS_MAX", "10"},
    {"COUP_COVERT_OPS_COST", "5"},
    {"ROUGH_COUNTRY_RUIN_EST_MODIFIER", "1.5"},
    {"TECHNOLOGY_YEAR_IMPACT", "0.25"},
    {"TECH_ESPIONAGE_BASE_CHANCE", "0.05"},
    {"TECH_ESPIONAGE_TECH_PICK_FACTOR", "2"},
    {"SPY_MILITARY_INTEL_TIME_BASE", "30"},
    {"MILITARY_ESPIONAGE_DETECTION_CHANCE", "0.05"},
    {"MILITARY_ESPIONAGE_AT_BASE_CHANCE", "0.1"},
    {"SPY_MILITARY_INTEL_LOCAL_TIME_BASE", "10"},
};

// The array's length is taken from its entries and becomes the size of the span GetValues returns.
// A constant added here therefore needs its counterpart at the same position in CDefines, and the
// other way round, or BuildAutoexecLua throws on the size.
const SDefineValue ECONOMY_VALUES[] = {
    {"MAX_PROVINCE_SELL_PRICE", "100"},
    {"LEADERSHIP_TO_DIPLOMACY", "0.2"},
    {"IC_TO_MONEY", "1"},
    {"IC_TO_CONSUMER_GOODS", "1"},
    {"IC_TO_SUPPLIES", "6"},
    {"CONVOY_BUILD_COST", "2"},
    {"CONVOY_BUILD_TIME", "30"},
    {"ESCORT_BUILD_COST", "4"},
    {"ESCORT_BUILD_TIME", "45"},
    {"LEADERSHIP_TO_SPIES", "0.1"},
    {"BUILDING_REPAIR_SPEED", "0.05"},
    {"LEADERSHIP_TO_OFFICERS", "50"},
    {"THREAT_FROM_CONVOYS_MODIFIER", "0.01"},
    {"CONVOY_CONSTRUCTION_SIZE", "10"},
    {"MAX_DAILY_TRADE", "100"},
    {"CONVOY_PATH_LENGTH_MULT", "0.02"},
    {"CONVOY_TRADE_WEIGHT_MULT", "0.1"},
    {"RESOURCE_TO_IC_COST", "2"},
    {"CARGO_TONS_SUNK_SCALE", "1000"},
    {"LL_CONVOY_EFF_IMPACT", "0.5"},
    {"LL_CONVOY_EFF_REGAIN", "0.01"},
};

// Spellings such as "UNDERGOUND_INITIAL_STRENGTH", "TACTIC_SWAP_FREQUENCEY" and
// "RADIO_THEATHRE_LEADER_DISTANCE" are part of the key and must stay equal to those in CDefines;
// changing one only here makes the name check throw. Related constants can lie far apart, as
// NAVAL_STACK_POS_PENALTY_MAX does from NAVAL_STACK_POS_HULL_LIMIT, because the order isn't free
// to be tidied. The sign can't be told from the name either: RIVER_CROSSING_PENALTY is negative
// while ENVELOPMENT_PENALTY is positive, and both are written exactly as given.
const SDefineValue MILITARY_VALUES[] = {
    {"MAX_MANPOWER", "4"},
    {"HISTORICAL_MODEL_MAX", "4"},
    {"BASE_CHANCE_TO_AVOID_HIT", "90"},
    {"CHANCE_TO_AVOID_HIT_AT_NO_DEF", "60"},
    {"RIVER_CROSSING_PENALTY", "-0.5"},
    {"AMPHIBIOUS_LANDING_PENALTY", "-0.8"},
    {"PARADROP_PENALTY", "-0.5"},
    {"MULTIPLE_COMBATS_PENALTY", "0.5"},
    {"ENVELOPMENT_PENALTY", "0.1"},
    {"ENCIRCLED_PENALTY", "0.3"},
    {"DIG_IN_FACTOR", "0.02"},
    {"COMBAT_SUPPLY_LACK_IMPACT", "0.33"},
    {"COMBAT_DISSENT_IMPACT", "0.01"},
    {"SUPPLY_TAX", "0.1"},
    {"PARTISAN_EFFECT_ON_SUPPLY_TAX", "0.1"},
    {"SUPPLYPOOL_DAYS", "30"},
    {"SUPPLY_SAME_AREA_DIST_CUTOFF", "300"},
    {"PARASUPPLYPOOL_DAYS", "7"},
    {"RADAR_RANGE", "200"},
    {"BASE_RADIO_STRENGTH", "1"},
    {"EXP_GAIN_LAND", "0.5"},
    {"EXP_GAIN_NAVAL", "0.4"},
    {"EXP_GAIN_CONVOY_MODIFIER", "0.5"},
    {"EXP_GAIN_AIR", "0.3"},
    {"EXP_GAIN_DIV", "0.05"},
    {"EXP_GAIN_LEADER", "0.02"},
    {"PRIDE_BONUS_EXP", "0.1"},
    {"PRIDE_BASE_REDESIGNATION_DISSENT", "1"},
    {"LAND_SPEED_MODIFIER", "1"},
    {"NAVAL_SPEED_MODIFIER", "1"},
    {"AIR_SPEED_MODIFIER", "1"},
    {"MINIMUM_STRENGTH", "0.1"},
    {"BRIGADES_IN_DIVISION", "5"},
    {"COMBAT_LEADER_IMPACT", "0.05"},
    {"COMBAT_MOVEMENT_SPEED", "0.33"},
    {"COMBAT_PUSHBACK_DAMAGE", "0.1"},
    {"COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE", "20"},
    {"UNIT_ATTACK_DELAY", "24"},
    {"UNIT_ATTACK_DELAY_MODIFY", "0.5"},
    {"UNIT_ATTACK_DELAY_PERIOD", "6"},
    {"PARATROOP_MISSION_DELAY", "48"},
    {"PARATROOP_DROP_ORG_MULT", "0.5"},
    {"PARATROOP_DROP_ORG_MULT_PLANE", "0.25"},
    {"PARATROOP_MISSION_ORG_REQ", "0.8"},
    {"UNIT_DIGIN_CAP", "5"},
    {"BOMB_STRATEGIC_RESOURCES_INFRA_FRACTION", "0.25"},
    {"BOMB_STRATEGIC_RESOURCES", "0.02"},
    {"BOMB_STRATEGIC_PRODUCTION", "0.02"},
    {"BOMB_STRATEGIC_BUILDINGS", "0.01"},
    {"BOMB_REGIMENT_DAMAGE_MODIFIER", "0.5"},
    {"BOMB_SHIP_DAMAGE_MODIFIER", "0.3"},
    {"BOMB_WING_DAMAGE_MODIFIER", "0.4"},
    {"OFFICER_COMBAT_LOSS", "0.02"},
    {"AGGRESSIVE_ORGANISATION_LIMIT", "0.3"},
    {"DEFENSIVE_ORGANISATION_LIMIT", "0.5"},
    {"PASSIVE_ORGANISATION_LIMIT", "0.7"},
    {"AGGRESSIVE_STRENGTH_LIMIT", "0.2"},
    {"DEFENSIVE_STRENGTH_LIMIT", "0.4"},
    {"PASSIVE_STRENGTH_LIMIT", "0.6"},
    {"CAG_DUTY_MINIMUM_ORG_LIMIT", "0.3"},
    {"LAND_COMBAT_THREAT_IMPACT", "0.01"},
    {"NAVAL_COMBAT_THREAT_IMPACT", "0.02"},
    {"AIR_COMBAT_THREAT_IMPACT", "0.01"},
    {"BOMBING_THREAT_IMPACT", "0.05"},
    {"LAND_DOCTRINE_INCREASE", "0.01"},
    {"NAVAL_DOCTRINE_INCREASE", "0.01"},
    {"AIR_DOCTRINE_INCREASE", "0.01"},
    {"BOMBING_DOCTRINE_INCREASE", "0.005"},
    {"COMBAT_DIFFICULTY_IMPACT", "0.1"},
    {"BASE_COMBAT_WIDTH", "10"},
    {"ADDITIONAL_COMBAT_WIDTH", "5"},
    {"RETREAT_PROGRESS", "0.1"},
    {"BASE_NIGHT_PENALTY", "-0.5"},
    {"BASE_FORT_PENALTY", "-0.15"},
    {"BASE_STACKING_PENALTY", "-0.05"},
    {"RADAR_COMBAT_IMPACT", "0.1"},
    {"COMBAT_EVENT_DURATION", "72"},
    {"STRAT_RAIDER_FOUGHT_IMPACT", "0.1"},
    {"STRAT_BOMBER_FOUGHT_IMPACT", "0.1"},
    {"STRAT_AIR_RAIDER_FOUGHT_IMPACT", "0.1"},
    {"STRAT_NO_ALLIES_HELP_PENALTY", "-0.1"},
    {"STRAT_ALLIES_HELP", "0.05"},
    {"STRAT_BOMBING_PENALTY", "-0.05"},
    {"STRAT_CONVOY_DAMAGE", "0.02"},
    {"LAND_COMBAT_ORG_DICE_SIZE", "4"},
    {"LAND_COMBAT_STR_DICE_SIZE", "2"},
    {"LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE", "2"},
    {"LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE", "6"},
    {"LAND_COMBAT_STR_DAMAGE_MODIFIER", "20"},
    {"LAND_COMBAT_ORG_DAMAGE_MODIFIER", "100"},
    {"AIR_COMBAT_ORG_DICE_SIZE", "3"},
    {"AIR_COMBAT_STR_DICE_SIZE", "3"},
    {"AIR_COMBAT_CRITICAL_HIT_DAMAGE_MUL", "2"},
    {"AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE", "10"},
    {"AIR_COMBAT_ORG_DAMAGE_MODIFIER", "0.05"},
    {"AIR_COMBAT_STR_DAMAGE_MODIFIER", "0.05"},
    {"AIR_COMBAT_NAV_SURPRISE_CHANCE", "30"},
    {"AIR_COMBAT_NAV_SURPRISE_BONUS", "0.5"},
    {"AIR_COMBAT_NAV_SURPRISE_ROUNDS", "2"},
    {"AIR_COMBAT_CAG_ORG_DAMAGE_MOD", "0.5"},
    {"AIR_COMBAT_CAG_STR_DAMAGE_MOD", "0.5"},
    {"NAVAL_COMBAT_ORG_DICE_SIZE", "4"},
    {"NAVAL_COMBAT_STR_DICE_SIZE", "4"},
    {"NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE", "10"},
    {"NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_MUL", "2"},
    {"NAVAL_COMBAT_ORG_DAMAGE_MODIFIER", "0.5"},
    {"NAVAL_COMBAT_STR_DAMAGE_MODIFIER", "1.5"},
    {"NAVAL_COMBAT_SUB_SURPRISE_CHANCE", "40"},
    {"NAVAL_COMBAT_SUB_SURPRISE_BONUS", "0.5"},
    {"NAVAL_COMBAT_SUB_SURPRISE_ROUNDS", "2"},
    {"AIR_COMBAT_ON_BOMBING", "0.5"},
    {"BASE_PROXIMITY_BONUS", "0.1"},
    {"INTERCEPT_ATTACK_BONUS", "0.2"},
    {"AIR_SUP_DEFEND_BONUS", "0.1"},
    {"SHORE_BOMBARDMENT_MOD", "-0.05"},
    {"SHORE_BOMBARDMENT_CAP", "-0.25"},
    {"AIR_STACKING_PENALTY", "-0.02"},
    {"NAVAL_STACKING_PENALTY", "-0.02"},
    {"AIR_STACKING_PENALTY_MAX", "-0.5"},
    {"NAVAL_STACK_POS_HULL_LIMIT", "30"},
    {"NAVAL_STACK_POS_PENALTY_HULL_MULT", "0.01"},
    {"STRAT_REDEP_BASE_SPEED", "100"},
    {"STRAT_REDEP_SUPPLY_MOD", "0.5"},
    {"STRAT_REDEP_ORG_LOSS", "0.3"},
    {"AIR_RANK_1", "4"},
    {"AIR_RANK_2", "8"},
    {"AIR_RANK_3", "16"},
    {"AIR_RANK_4", "32"},
    {"NAVAL_RANK_1", "4"},
    {"NAVAL_RANK_2", "10"},
    {"NAVAL_RANK_3", "20"},
    {"NAVAL_RANK_4", "40"},
    {"RADIO_CORPS_LEADER_DISTANCE", "150"},
    {"RADIO_ARMY_LEADER_DISTANCE", "300"},
    {"RADIO_ARMYGROUP_LEADER_DISTANCE", "600"},
    {"RADIO_THEATHRE_LEADER_DISTANCE", "1200"},
    {"OWNED_AND_CONTROLLED_THROUGHPUT_CAP_BONUS", "1.5"},
    {"INFRA_THROUGHPUT_IMPACT", "0.5"},
    {"SURPRISE_BONUS", "0.25"},
    {"STATIC_AA_SCALE", "0.5"},
    {"AIR_SUPPLY_FACTOR", "0.1"},
    {"UNIT_UPGRADE_COST", "0.5"},
    {"UNIT_UPGRADE_TIME", "0.25"},
    {"UNIT_UPGRADE_PRACTICAL_MOD", "0.1"},
    {"MAX_OFFICERS", "1.5"},
    {"LOW_ORG_REGAIN_BONUS", "0.2"},
    {"SPAWN_PARTISAN_LIMIT", "0.5"},
    {"SPAWN_UNDERGROUND_LIMIT", "0.3"},
    {"MAX_UNDERGROUND_DISTANCE", "500"},
    {"UNDERGOUND_INITIAL_STRENGTH", "0.1"},
    {"UNDERGROUND_STRENGTH_GAIN", "0.01"},
    {"UNDERGROUND_DETECT_CHANCE", "0.02"},
    {"UNDERGROUND_PARTISAN_STRENGTH", "0.5"},
    {"UNDERGROUND_SPAWN_STRENGTH", "0.8"},
    {"NAVAL_STACK_POS_PENALTY_MAX", "0.5"},
    {"PARADROP_MIN_TIME", "24"},
    {"NAVAL_INTERCEPTION_AFTER_ATTACK_FACTOR", "0.5"},
    {"NAVAL_BASE_EFFICIENCY", "0.8"},
    {"AMPHIBIOUS_INVADE_SPEED_BASE", "0.5"},
    {"AMPHIBIOUS_INVADE_MOVEMENT_COST", "24"},
    {"AMPHIBIOUS_INVADE_ATTACK_LOW", "0.1"},
    {"AMPHIBIOUS_INVADE_ATTACK_HIGH", "0.5"},
    {"AMPHIBIOUS_INVADE_DEFEND_LOW", "0.2"},
    {"AMPHIBIOUS_INVADE_DEFEND_HIGH", "0.6"},
    {"AMPHIBIOUS_INVADE_LANDING_PENALTY_DECREASE", "0.1"},
    {"STRAT_BOMBER_NONCRIT_IMPACT_FRACTION", "0.3"},
    {"LAND_COMBAT_STR_ARMOR_DEFLECTION_FACTOR", "0.5"},
    {"LAND_COMBAT_ORG_ARMOR_DEFLECTION_FACTOR", "0.5"},
    {"TACTIC_SWAP_FREQUENCEY", "6"},
    {"INITIATIVE_PICK_COUNTER_ADVANTAGE_FACTOR", "0.5"},
    {"AGGRESSIVNESS_SELECTION_IMPACT", "0.25"},
    {"SHIP_UPGRADE_SPEED_MOD", "0.5"},
    {"AIR_UPGRADE_SPEED_MOD", "1.5"},
    {"LAND_UPGRADE_SPEED_MOD", "1"},
    {"CAG_STACKING_PENALTY", "-0.1"},
    {"CAG_SHIP_ATTACK_STR_BONUS", "1.2"},
    {"CAG_SHIP_ATTACK_ORG_BONUS", "1.2"},
    {"NEW_LEADER_ORG_HIT", "0.9"},
};

// Entries ending in _COST are all positive amounts, while those ending in _RELATION_CHANGE carry
// their direction in the sign: 20 for an alliance, -10 for a rejected one.
// TRADE_CANCEL_RELATION_COST is thus 10 and not -10. As in the military table,
// "WARDEC_BELIGERENCY" and "EMBARGO_NETRALITY" have to keep the spelling of CDefines.
const SDefineValue DIPLOMACY_VALUES[] = {
    {"WARDEC_BELIGERENCY", "5"},
    {"WARDEC_WAR_DIPLOMACY_HIT", "10"},
    {"WARDEC_INFLUENCE_COST", "1"},
    {"JOIN_ALLIANCE_INFLUENCE_COST", "1"},
    {"LEAVE_ALLIANCE_INFLUENCE_COST", "2"},
    {"GUARANTEE_INFLUENCE_COST", "1"},
    {"REVOKE_GUARANTEE_INFLUENCE_COST", "1"},
    {"CALLALLY_INFLUENCE_COST", "0.5"},
    {"NAP_INFLUENCE_COST", "1"},
    {"PURCHASE_INFLUENCE_COST", "0.5"},
    {"EMBARGO_INFLUENCE_COST", "1"},
    {"MILACCESS_INFLUENCE_COST", "1"},
    {"INFLUENCE_INFLUENCE_COST", "1"},
    {"RELATION_INFLUENCE_COST", "0.5"},
    {"JOINBLOCK_INFLUENCE_COST", "2"},
    {"ALLIANCE_NEUTRALITY_LIMIT", "60"},
    {"ALLIANCE_RELATION_CHANGE", "20"},
    {"ALLIANCE_REJECT_RELATION_CHANGE", "-10"},
    {"GUARANTEE_NEUTRALITY_LIMIT", "80"},
    {"NAP_RELATION_CHANGE", "10"},
    {"LEAVE_NAP_RELATION_CHANGE", "-30"},
    {"NAP_JOIN_INFLUENCE_COST", "1"},
    {"NAP_REJECT_RELATION_CHANGE", "-5"},
    {"LEAVE_NAP_INFLUENCE_COST", "2"},
    {"LEAVE_NAP_THREAT_COST", "5"},
    {"MILACC_ACCEPT_RELATION_CHANGE", "10"},
    {"MILACC_DECLINE_RELATION_CHANGE", "-5"},
    {"MILACC_CANCEL_RELATION_CHANGE", "-10"},
    {"REVOKE_GUARANTEE_RELATION_CHANGE", "-20"},
    {"DAYS_OF_INFLUENCE_RELATION_CHANGE", "30"},
    {"DAYS_OF_ALIGN_RELATION_CHANGE", "30"},
    {"ALIGN_INFLUENCE_COST", "1"},
    {"EMBARGO_RELATION_CHANGE", "-20"},
    {"EMBARGO_NETRALITY", "70"},
    {"EMBARGO_THREAT_COST", "2"},
    {"JOIN_FACTION_INFLUENCE_COST", "2"},
    {"INVITE_FACTION_INFLUENCE_COST", "2"},
    {"JOIN_FACTION_NEUTRALITY", "40"},
    {"INVITE_FACTION_NEUTRALITY", "50"},
    {"TRADE_RELATION_CHANGES", "5"},
    {"TRADE_INFLUENCE_COST", "0.5"},
    {"TRADE_CANCEL_INFLUENCE_COST", "0.5"},
    {"TRADE_CANCEL_RELATION_COST", "10"},
    {"EXPEDITION_INFLUENCE_COST", "1"},
    {"EXPEDITION_RETURN_TIME", "30"},
    {"EXPEDITION_RECLAIM_TIME", "90"},
    {"LICENCE_INFLUENCE_COST", "1"},
    {"SHARE_TECH_INFLUENCE_COST", "2"},
    {"SHARE_TECH_LEADERSHIP_COST", "1"},
    {"ALLOW_DEBT_INFLUENCE_COST", "1"},
    {"REVOKE_DEBT_INFLUENCE_COST", "1"},
    {"YEARS_TO_REPAY_DEBT", "5"},
    {"INFLUENCE_UPKEEP", "0.1"},
    {"REGULAR_CONSTRUCTION_THREAT_IMPACT", "0.05"},
    {"NEUT_INCREASE_DIFF_CONTINENT", "10"},
    {"NEUT_REDUCTION_AT_CLAIMS", "5"},
    {"NAP_EXPIRY_MONTHS", "60"},
    {"NAP_UNBREAKABLE_MONTHS", "12"},
    {"NAP_FORCE_BALANCE_RULE_MONTHS", "24"},
    {"NAP_BREAK_FORCE_BALANCE_1", "10"},
    {"NAP_BREAK_FORCE_BALANCE_2", "5"},
    {"NAP_BREAK_FORCE_BALANCE_3", "3"},
    {"NAP_EXPIRY_ALERT_MONTHS_AHEAD", "3"},
    {"WARGOAL_ADD_COOLDOWN", "3"},
    {"LEND_LEASE_NEUTRALITY_LIMIT", "60"},
    {"LEND_LEASE_MAX_IC_LOW", "0.1"},
    {"LEND_LEASE_MAX_IC_HIGH", "0.3"},
};

// The relation, ideology and proximity weights add up to 1 (0.25 + 0.5 + 0.25); the revanchism,
// threat and repulsion weights come on top of that. The three distances rise from joining (20)
// through threat (30) to the strategic bonus (40). Neither relation is checked in this code, so an
// edit that means to keep them has to do so by hand.
const SDefineValue ALIGNMENT_VALUES[] = {
    {"ALIGNMENT_INTERVAL", "7"},
    {"RELATION_WEIGHT", "0.25"},
    {"IDEOLOGY_WEIGHT", "0.5"},
    {"PROXIMITY_WEIGHT", "0.25"},
    {"REVANCHISM_WEIGHT", "0.1"},
    {"THREAT_WEIGHT", "0.4"},
    {"REPULSION_WEIGHT", "0.3"},
    {"FACTION_JOIN_DIST", "20"},
    {"FACTION_STRAT_BONUS_DIST", "40"},
    {"FACTION_THREAT_DIST", "30"},
    {"WAR_THREAT", "50"},
    {"LARGE_COUNTRY_IC", "100"},
    {"REPULSION_IC_FACTOR", "0.02"},
};

// Several values only make sense in relation to each other. The pressures are ordered 960
// (minimum), 1000 (threshold), 1013 (default) and 1040 (maximum); each low temperature threshold
// lies below its high partner, -10 and 30 for land, -15 and 35 for air and bombing; and the limits
// for storms and full cloud lie above those for rain and partial cloud. The writer compares names
// and counts but never values, so a reversed pair would go out unnoticed.
const SDefineValue WEATHER_VALUES[] = {
    {"PRESSUREMIN", "960"},
    {"PRESSUREMAX", "1040"},
    {"PRESSUREDEFAULT", "1013"},
    {"PRESSURESTEP", "2"},
    {"PRESSUREREDUCTION", "0.5"},
    {"PRESSUREPROPAGATION", "0.25"},
    {"PRESSURETHRESHOLD", "1000"},
    {"MAXHUMIDITY", "100"},
    {"MINHUMIDITY", "10"},
    {"MAXFROMEACHPRESSURE", "5"},
    {"HIGHTEMPERATUREATTRITIONTHRESHOLD", "35"},
    {"LOWTEMPERATUREATTRITIONTHRESHOLD", "-20"},
    {"WINDATTRITIONTHRESHOLD", "25"},
    {"CLOUDCOVERAGETEMPERATUREDROP", "3"},
    {"LANDRAINIMPACTMODIFIER", "-0.2"},
    {"LANDRAINIMPACTCAP", "-0.5"},
    {"LANDLOWTEMPERATURETHRESHOLD", "-10"},
    {"LANDLOWTEMPERATUREIMPACT", "-0.02"},
    {"LANDHIGHTEMPERATURETHRESHOLD", "30"},
    {"LANDHIGHTEMPERATUREIMPACT", "-0.02"},
    {"AIRLOWTEMPERATURETHRESHOLD", "-15"},
    {"AIRLOWTEMPERATUREIMPACT", "-0.03"},
    {"AIRHIGHTEMPERATURETHRESHOLD", "35"},
    {"AIRHIGHTEMPERATUREIMPACT", "-0.02"},
    {"AIRWINDSPEEDMODIFIER", "-0.02"},
    {"AIRCLOUDMODIFIER", "-0.3"},
    {"AIRRAINMODIFIER", "-0.4"},
    {"BOMBLOWTEMPERATURETHRESHOLD", "-15"},
    {"BOMBLOWTEMPERATUREIMPACT", "-0.03"},
    {"BOMBHIGHTEMPERATURETHRESHOLD", "35"},
    {"BOMBHIGHTEMPERATUREIMPACT", "-0.02"},
    {"BOMBWINDSPEEDMODIFIER", "-0.02"},
    {"BOMBCLOUDMODIFIER", "-0.4"},
    {"BOMBRAINMODIFIER", "-0.5"},
    {"NAVALWINDSPEEDMODIFIER", "-0.02"},
    {"NAVALRAINMODIFIER", "-0.2"},
    {"MUDDYNESSMOVEMENTMODIFIER", "-0.5"},
    {"COLDMOVEMENTMODIFIER", "-0.25"},
    {"HOURLYFROZENINCREASE", "0.01"},
    {"HOURLYTHAW", "0.02"},
    {"TEMPERATURECHANGESPEED", "0.05"},
    {"WEATHERMOVEMENTDELAY", "6"},
    {"LOWPRESSUREBASE", "15"},
    {"LOWPRESSUREOFFSET", "10"},
    {"ALLOWEDTOFLYTHRESHOLD", "0.5"},
    {"SPOTTINGCLOUDMODIFIER", "-0.25"},
    {"SPOTTINGRAINMODIFIER", "-0.25"},
    {"MUDDYNESSSUPPLYTAXMODIFIER", "0.5"},
    {"FIRINGRANGEMODIFIER", "-0.1"},
    {"GFX_RAIN_LIMIT", "0.3"},
    {"GFX_SNOW_LIMIT", "0.3"},
    {"GFX_STORM_LIMIT", "0.7"},
    {"GFX_SNOW_STORM_LIMIT", "0.7"},
    {"GFX_PARTIAL_CLOUD_LIMIT", "0.3"},
    {"GFX_CLOUD_LIMIT", "0.6"},
    {"INITIAL_SIMULATION_HOURS_AHEAD", "72"},
};

// The money a unit of each goods costs in trade: a country's IC earns it a
// unit of money a day, and buying all the energy, or all the metal or rare
// materials, an IC burns costs about half of that, so a country short of one
// raw material can pay for it.
const SDefineValue GOODS_COST_VALUES[] = {
    {"SUPPLIES", "1"},
    {"FUEL", "1.5"},
    {"MONEY", "0.5"},
    {"CRUDE_OIL", "0.5"},
    {"METAL", "0.5"},
    {"ENERGY", "0.25"},
    {"RARE_MATERIALS", "1"},
};

// The spans point into the constant tables above, which live as long as the program, so a caller
// may keep one without copying.
std::span<const SDefineValue> GetValues(CDefines::EGroup group)
{
    switch (group)
    {
    case CDefines::GROUP_COUNTRY: return COUNTRY_VALUES;
    case CDefines::GROUP_ECONOMY: return ECONOMY_VALUES;
    case CDefines::GROUP_MILITARY: return MILITARY_VALUES;
    case CDefines::GROUP_DIPLOMACY: return DIPLOMACY_VALUES;
    case CDefines::GROUP_ALIGNMENT: return ALIGNMENT_VALUES;
    case CDefines::GROUP_WEATHER: return WEATHER_VALUES;
    case CDefines::GROUP_GOODS_COST: return GOODS_COST_VALUES;
    // The map group ends up here as well, but BuildAutoexecLua handles it before it would ask for
    // values. A group newly added to CDefines without a case also gets the empty span, and the
    // size check then throws, provided the group has at least one name.
    default: return {};
    }
}

// A Lua string literal in double quotes; bytes of 128 and more (Windows-1252
// texts) pass unchanged, control bytes become decimal escapes.
std::string QuoteLua(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        // Plain char may be signed, in which case a byte such as 0xE9 would be -23, pass the test
        // for less than 32 and be escaped as a control byte. As unsigned it is 233 and is copied
        // unchanged.
        const unsigned char byte = static_cast<unsigned char>(c);
        // A bare quote would end the literal early, and a bare backslash would start an escape
        // sequence with whatever follows it.
        if (c == '"' || c == '\\')
        {
            quoted += '\\';
            quoted += c;
        }
        else if (byte < 32 || byte == 127)
        {
            // Needs five bytes at most: the backslash, three digits and the terminator.
            char escape[8];
            // Lua reads up to three digits after the backslash, so the number is padded to exactly
            // three. A newline followed by the character 5 becomes \0105 and reads back as those
            // two characters; without the padding it would be \105, which is the letter i.
            std::snprintf(escape, sizeof(escape), "\\%03u", static_cast<unsigned>(byte));
            quoted += escape;
        }
        else
        {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

// Writes one entry of the outer table. The key goes out bare, so it must be a valid Lua name and
// not a reserved word; only the value is quoted and escaped.
void WriteText(std::string& out, const char* key, const std::string& value)
{
    out += '\t';
    out += key;
    out += " = ";
    out += QuoteLua(value);
    // Lua accepts a comma after the last entry of a table, so neither this method nor the loops
    // below need to know which entry is the last.
    out += ",\n";
}
} // namespace

// Returns the complete script or throws std::logic_error. The text grows in a local string, so a
// mismatch found in a late group leaves no half-written result with the caller.
std::string BuildAutoexecLua(const SAutoexecSettings& settings)
{
    std::string out;
    // The first two lines of the output are Lua comments; the quotes around the word defines are
    // escaped for C++ only and appear as plain quotes in the script.
    out += "-- Runs first in every script state. The table \"defines\" holds the game's\n";
    out += "-- tuning constants, read once at start-up; the names are the game's own.\n\n";
    // Written without "local", so the table becomes a global that code run later in the same
    // script state can reach.
    out += "defines = {\n";
    // These seven go out as strings directly in the outer table. Their contents aren't examined
    // here; quoting merely ensures that they can't break the syntax of the script.
    WriteText(out, "start_date", settings.m_StartDate);
    WriteText(out, "end_date", settings.m_EndDate);
    WriteText(out, "land_combat", settings.m_LandCombat);
    WriteText(out, "naval_combat", settings.m_NavalCombat);
    WriteText(out, "air_combat", settings.m_AirCombat);
    WriteText(out, "bombing", settings.m_Bombing);
    WriteText(out, "base_militia", settings.m_BaseMilitia);

    // Relies on the group enumerators running from 0 to GROUP_COUNT - 1 without gaps, since each
    // index is cast straight to a group.
    for (int index = 0; index < CDefines::GROUP_COUNT; ++index)
    {
        const CDefines::EGroup group = static_cast<CDefines::EGroup>(index);
        const std::span<const char* const> names = CDefines::GetConstantNames(group);
        out += "\n\t";
        out += CDefines::GetGroupKey(group);
        out += " = {\n";
        // The only group whose values vary with the caller: its numbers come from the settings, so
        // it has no table above and no names to compare.
        if (group == CDefines::GROUP_MAP)
        {
            // Checked before the loop, which indexes both sequences with the same i. The test
            // covers the number of entries only: element i of the settings has to be meant for
            // name i, and two provinces in swapped places would not be noticed.
            if (names.size() != settings.m_MapProvinces.size())
                throw std::logic_error("map group and province settings differ in size");
            for (std::size_t i = 0; i < names.size(); ++i)
            {
                out += "\t\t";
                out += names[i];
                out += " = ";
                out += std::to_string(settings.m_MapProvinces[i]);
                out += ",\n";
            }
        }
        else
        {
            // The game's list of names decides what is written; the value table
            // must follow it name for name.
            const std::span<const SDefineValue> values = GetValues(group);
            // Has to precede the loop, because values[i] is read for every index of names and a
            // shorter table would be read past its end. It also catches surplus entries at the end
            // of a table, which the loop would never reach.
            if (values.size() != names.size())
                throw std::logic_error(std::string("defines values out of step in group ") +
                                       CDefines::GetGroupKey(group));
            for (std::size_t i = 0; i < names.size(); ++i)
            {
                // Making a std::string of one side compares the characters; two const char
                // pointers would be compared by address. If CORE_LOSE and CORE_GAIN changed places
                // in the country table, the sizes would still agree, but index 0 would hold
                // CORE_GAIN against the expected CORE_LOSE and the message would name CORE_GAIN.
                if (std::string(values[i].m_Name) != names[i])
                    throw std::logic_error(std::string("defines value out of step: ") + values[i].m_Name);
                out += "\t\t";
                out += names[i];
                out += " = ";
                // Goes out without quotes, so Lua reads a number and not a string: the first
                // country entry becomes "CORE_LOSE = 50,". Keeping the values as text also avoids
                // any rounding or locale effect from formatting a floating-point number, and 0.005
                // arrives as exactly those characters. In return, m_Value must itself be a valid
                // Lua number.
                out += values[i].m_Value;
                out += ",\n";
            }
        }
        // Closes the group's table; the comma separates it from the next group, and after the last
        // group it is simply the permitted trailing one.
        out += "\t},\n";
    }
    // Ends the assignment opened at the top, so no comma follows here.
    out += "}\n";
    return out;
}
