/*
 * Gives each tuning constant a compile-time position, so that code asks for it by enumerator and
 * no text lookup happens at run time. Eight lists of names are each expanded into a scoped enum,
 * and the closing COUNT of that enum sizes the matching array in CDefines. The loaders store raw
 * 32-bit numbers by position, and the Get overloads choose the array by the type of the enumerator
 * and wrap the raw number again. Until a load has filled them, the constants read as 0. The lists,
 * the Lua names and the number blocks of the data script therefore have to agree in order and
 * spelling.
 */
#pragma once
// The tuning constants of the simulation: rates, penalties, costs, chances,
// limits and ranges, read once at start-up from the Lua table "defines" that
// script/autoexec.lua builds. Every subsystem reads its constants from the one
// instance, by group and by the constant's position in its group.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// A forward declaration is enough because the class passes the state by pointer; files that
// include this header need no Lua headers.
struct lua_State;

// The constants of each group in element order, as the Lua table names them
// (some spellings are unusual; the data spells them the same way). Every group
// but map holds CFixedPoint raw values; map holds province ids, each canal or
// strait followed by the province that blocks it.
#define KORVANE_DEFINES_COUNTRY(X) \
    X(CORE_LOSE) \
    X(CORE_GAIN) \
    X(YEARS_OF_NATIONALISM) \
    X(YEARS_UNTIL_BROKEN) \
    X(REBEL_ACCEPTANCE_MONTHS) \
    X(ELECTION_RANDOMNESS) \
    X(ELECTION_MINISTER_DISSENT_PENALTY) \
    X(MAX_NUMBER_OF_SPIES) \
    X(SPY_DETECTION_CHANCE) \
    X(SPY_MISSION_CHANGE_DAYS) \
    X(SPY_CONNECTION_DETECTION_CHANCE) \
    X(SPY_BASE_CONNECTION_DETECTION_CHANCE) \
    X(SPY_UNIT_DETECTION_CHANCE) \
    X(SPY_INTEL_MISSION_BONUS) \
    X(SPY_PARTY_ORGANIZATION_BOOST) \
    X(NO_MISSION_SPY_DETECTION_MULTIPLIER) \
    X(BASE_TECH_DECAY) \
    X(MAX_TECH_ABILITY) \
    X(TECH_ABILITY_GAIN_DIVISOR) \
    X(NUKE_UNITY_IMPACT) \
    X(MOBILIZE_THREAT_IMPACT) \
    X(SPY_THREAT_INCREASE_ACTION) \
    X(POPULARITIY_RANDOMNESS) \
    X(PARTY_POP_CHANGE_RATE) \
    X(MOBILIZATION_BONUS_DAYS) \
    X(DEMOBILIZATION_FACTOR) \
    X(NUMBER_OF_VICTORY_CONDITIONS) \
    X(VICTORY_CONDITIONS_TO_WIN) \
    X(PARTY_POPULARITY_CUTOFF) \
    X(COUP_CHANCE_PER_POSITION) \
    X(PEACETIME_MANPOWER_ROTATION_LOW_SUPPLY_FACTOR) \
    X(SPY_BASE_PRODUCTION_DETECTION_CHANCE) \
    X(SPY_COVERT_OPS_GAIN) \
    X(SPY_COVERT_OPS_MAX) \
    X(COUP_COVERT_OPS_COST) \
    X(ROUGH_COUNTRY_RUIN_EST_MODIFIER) \
    X(TECHNOLOGY_YEAR_IMPACT) \
    X(TECH_ESPIONAGE_BASE_CHANCE) \
    X(TECH_ESPIONAGE_TECH_PICK_FACTOR) \
    X(SPY_MILITARY_INTEL_TIME_BASE) \
    X(MILITARY_ESPIONAGE_DETECTION_CHANCE) \
    X(MILITARY_ESPIONAGE_AT_BASE_CHANCE) \
    X(SPY_MILITARY_INTEL_LOCAL_TIME_BASE)

// The position in the list is the index of the value: IC_TO_MONEY is the third entry, so it is
// element 2. A number block in a data script has no names, so an entry inserted in the middle
// moves each later number of such a block to a different constant. Adding at the end keeps the
// existing positions.
#define KORVANE_DEFINES_ECONOMY(X) \
    X(MAX_PROVINCE_SELL_PRICE) \
    X(LEADERSHIP_TO_DIPLOMACY) \
    X(IC_TO_MONEY) \
    X(IC_TO_CONSUMER_GOODS) \
    X(IC_TO_SUPPLIES) \
    X(CONVOY_BUILD_COST) \
    X(CONVOY_BUILD_TIME) \
    X(ESCORT_BUILD_COST) \
    X(ESCORT_BUILD_TIME) \
    X(LEADERSHIP_TO_SPIES) \
    X(BUILDING_REPAIR_SPEED) \
    X(LEADERSHIP_TO_OFFICERS) \
    X(THREAT_FROM_CONVOYS_MODIFIER) \
    X(CONVOY_CONSTRUCTION_SIZE) \
    X(MAX_DAILY_TRADE) \
    X(CONVOY_PATH_LENGTH_MULT) \
    X(CONVOY_TRADE_WEIGHT_MULT) \
    X(RESOURCE_TO_IC_COST) \
    X(CARGO_TONS_SUNK_SCALE) \
    X(LL_CONVOY_EFF_IMPACT) \
    X(LL_CONVOY_EFF_REGAIN)

// By far the longest group, with 178 entries. Related entries do not keep one order:
// LAND_COMBAT_ORG_DICE_SIZE comes before LAND_COMBAT_STR_DICE_SIZE, but of the two ARMOR_ON_SOFT
// sizes the STR one comes first. A positional block has to follow exactly that. The numbered ranks
// stand side by side, so AIR_RANK_3 lies two places after AIR_RANK_1, and NAVAL_RANK_1 follows
// AIR_RANK_4 directly.
#define KORVANE_DEFINES_MILITARY(X) \
    X(MAX_MANPOWER) \
    X(HISTORICAL_MODEL_MAX) \
    X(BASE_CHANCE_TO_AVOID_HIT) \
    X(CHANCE_TO_AVOID_HIT_AT_NO_DEF) \
    X(RIVER_CROSSING_PENALTY) \
    X(AMPHIBIOUS_LANDING_PENALTY) \
    X(PARADROP_PENALTY) \
    X(MULTIPLE_COMBATS_PENALTY) \
    X(ENVELOPMENT_PENALTY) \
    X(ENCIRCLED_PENALTY) \
    X(DIG_IN_FACTOR) \
    X(COMBAT_SUPPLY_LACK_IMPACT) \
    X(COMBAT_DISSENT_IMPACT) \
    X(SUPPLY_TAX) \
    X(PARTISAN_EFFECT_ON_SUPPLY_TAX) \
    X(SUPPLYPOOL_DAYS) \
    X(SUPPLY_SAME_AREA_DIST_CUTOFF) \
    X(PARASUPPLYPOOL_DAYS) \
    X(RADAR_RANGE) \
    X(BASE_RADIO_STRENGTH) \
    X(EXP_GAIN_LAND) \
    X(EXP_GAIN_NAVAL) \
    X(EXP_GAIN_CONVOY_MODIFIER) \
    X(EXP_GAIN_AIR) \
    X(EXP_GAIN_DIV) \
    X(EXP_GAIN_LEADER) \
    X(PRIDE_BONUS_EXP) \
    X(PRIDE_BASE_REDESIGNATION_DISSENT) \
    X(LAND_SPEED_MODIFIER) \
    X(NAVAL_SPEED_MODIFIER) \
    X(AIR_SPEED_MODIFIER) \
    X(MINIMUM_STRENGTH) \
    X(BRIGADES_IN_DIVISION) \
    X(COMBAT_LEADER_IMPACT) \
    X(COMBAT_MOVEMENT_SPEED) \
    X(COMBAT_PUSHBACK_DAMAGE) \
    X(COMBAT_PUSHBACK_CHANCE_FOR_DAMAGE) \
    X(UNIT_ATTACK_DELAY) \
    X(UNIT_ATTACK_DELAY_MODIFY) \
    X(UNIT_ATTACK_DELAY_PERIOD) \
    X(PARATROOP_MISSION_DELAY) \
    X(PARATROOP_DROP_ORG_MULT) \
    X(PARATROOP_DROP_ORG_MULT_PLANE) \
    X(PARATROOP_MISSION_ORG_REQ) \
    X(UNIT_DIGIN_CAP) \
    X(BOMB_STRATEGIC_RESOURCES_INFRA_FRACTION) \
    X(BOMB_STRATEGIC_RESOURCES) \
    X(BOMB_STRATEGIC_PRODUCTION) \
    X(BOMB_STRATEGIC_BUILDINGS) \
    X(BOMB_REGIMENT_DAMAGE_MODIFIER) \
    X(BOMB_SHIP_DAMAGE_MODIFIER) \
    X(BOMB_WING_DAMAGE_MODIFIER) \
    X(OFFICER_COMBAT_LOSS) \
    X(AGGRESSIVE_ORGANISATION_LIMIT) \
    X(DEFENSIVE_ORGANISATION_LIMIT) \
    X(PASSIVE_ORGANISATION_LIMIT) \
    X(AGGRESSIVE_STRENGTH_LIMIT) \
    X(DEFENSIVE_STRENGTH_LIMIT) \
    X(PASSIVE_STRENGTH_LIMIT) \
    X(CAG_DUTY_MINIMUM_ORG_LIMIT) \
    X(LAND_COMBAT_THREAT_IMPACT) \
    X(NAVAL_COMBAT_THREAT_IMPACT) \
    X(AIR_COMBAT_THREAT_IMPACT) \
    X(BOMBING_THREAT_IMPACT) \
    X(LAND_DOCTRINE_INCREASE) \
    X(NAVAL_DOCTRINE_INCREASE) \
    X(AIR_DOCTRINE_INCREASE) \
    X(BOMBING_DOCTRINE_INCREASE) \
    X(COMBAT_DIFFICULTY_IMPACT) \
    X(BASE_COMBAT_WIDTH) \
    X(ADDITIONAL_COMBAT_WIDTH) \
    X(RETREAT_PROGRESS) \
    X(BASE_NIGHT_PENALTY) \
    X(BASE_FORT_PENALTY) \
    X(BASE_STACKING_PENALTY) \
    X(RADAR_COMBAT_IMPACT) \
    X(COMBAT_EVENT_DURATION) \
    X(STRAT_RAIDER_FOUGHT_IMPACT) \
    X(STRAT_BOMBER_FOUGHT_IMPACT) \
    X(STRAT_AIR_RAIDER_FOUGHT_IMPACT) \
    X(STRAT_NO_ALLIES_HELP_PENALTY) \
    X(STRAT_ALLIES_HELP) \
    X(STRAT_BOMBING_PENALTY) \
    X(STRAT_CONVOY_DAMAGE) \
    X(LAND_COMBAT_ORG_DICE_SIZE) \
    X(LAND_COMBAT_STR_DICE_SIZE) \
    X(LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE) \
    X(LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE) \
    X(LAND_COMBAT_STR_DAMAGE_MODIFIER) \
    X(LAND_COMBAT_ORG_DAMAGE_MODIFIER) \
    X(AIR_COMBAT_ORG_DICE_SIZE) \
    X(AIR_COMBAT_STR_DICE_SIZE) \
    X(AIR_COMBAT_CRITICAL_HIT_DAMAGE_MUL) \
    X(AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE) \
    X(AIR_COMBAT_ORG_DAMAGE_MODIFIER) \
    X(AIR_COMBAT_STR_DAMAGE_MODIFIER) \
    X(AIR_COMBAT_NAV_SURPRISE_CHANCE) \
    X(AIR_COMBAT_NAV_SURPRISE_BONUS) \
    X(AIR_COMBAT_NAV_SURPRISE_ROUNDS) \
    X(AIR_COMBAT_CAG_ORG_DAMAGE_MOD) \
    X(AIR_COMBAT_CAG_STR_DAMAGE_MOD) \
    X(NAVAL_COMBAT_ORG_DICE_SIZE) \
    X(NAVAL_COMBAT_STR_DICE_SIZE) \
    X(NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE) \
    X(NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_MUL) \
    X(NAVAL_COMBAT_ORG_DAMAGE_MODIFIER) \
    X(NAVAL_COMBAT_STR_DAMAGE_MODIFIER) \
    X(NAVAL_COMBAT_SUB_SURPRISE_CHANCE) \
    X(NAVAL_COMBAT_SUB_SURPRISE_BONUS) \
    X(NAVAL_COMBAT_SUB_SURPRISE_ROUNDS) \
    X(AIR_COMBAT_ON_BOMBING) \
    X(BASE_PROXIMITY_BONUS) \
    X(INTERCEPT_ATTACK_BONUS) \
    X(AIR_SUP_DEFEND_BONUS) \
    X(SHORE_BOMBARDMENT_MOD) \
    X(SHORE_BOMBARDMENT_CAP) \
    X(AIR_STACKING_PENALTY) \
    X(NAVAL_STACKING_PENALTY) \
    X(AIR_STACKING_PENALTY_MAX) \
    X(NAVAL_STACK_POS_HULL_LIMIT) \
    X(NAVAL_STACK_POS_PENALTY_HULL_MULT) \
    X(STRAT_REDEP_BASE_SPEED) \
    X(STRAT_REDEP_SUPPLY_MOD) \
    X(STRAT_REDEP_ORG_LOSS) \
    X(AIR_RANK_1) \
    X(AIR_RANK_2) \
    X(AIR_RANK_3) \
    X(AIR_RANK_4) \
    X(NAVAL_RANK_1) \
    X(NAVAL_RANK_2) \
    X(NAVAL_RANK_3) \
    X(NAVAL_RANK_4) \
    X(RADIO_CORPS_LEADER_DISTANCE) \
    X(RADIO_ARMY_LEADER_DISTANCE) \
    X(RADIO_ARMYGROUP_LEADER_DISTANCE) \
    X(RADIO_THEATHRE_LEADER_DISTANCE) \
    X(OWNED_AND_CONTROLLED_THROUGHPUT_CAP_BONUS) \
    X(INFRA_THROUGHPUT_IMPACT) \
    X(SURPRISE_BONUS) \
    X(STATIC_AA_SCALE) \
    X(AIR_SUPPLY_FACTOR) \
    X(UNIT_UPGRADE_COST) \
    X(UNIT_UPGRADE_TIME) \
    X(UNIT_UPGRADE_PRACTICAL_MOD) \
    X(MAX_OFFICERS) \
    X(LOW_ORG_REGAIN_BONUS) \
    X(SPAWN_PARTISAN_LIMIT) \
    X(SPAWN_UNDERGROUND_LIMIT) \
    X(MAX_UNDERGROUND_DISTANCE) \
    X(UNDERGOUND_INITIAL_STRENGTH) \
    X(UNDERGROUND_STRENGTH_GAIN) \
    X(UNDERGROUND_DETECT_CHANCE) \
    X(UNDERGROUND_PARTISAN_STRENGTH) \
    X(UNDERGROUND_SPAWN_STRENGTH) \
    X(NAVAL_STACK_POS_PENALTY_MAX) \
    X(PARADROP_MIN_TIME) \
    X(NAVAL_INTERCEPTION_AFTER_ATTACK_FACTOR) \
    X(NAVAL_BASE_EFFICIENCY) \
    X(AMPHIBIOUS_INVADE_SPEED_BASE) \
    X(AMPHIBIOUS_INVADE_MOVEMENT_COST) \
    X(AMPHIBIOUS_INVADE_ATTACK_LOW) \
    X(AMPHIBIOUS_INVADE_ATTACK_HIGH) \
    X(AMPHIBIOUS_INVADE_DEFEND_LOW) \
    X(AMPHIBIOUS_INVADE_DEFEND_HIGH) \
    X(AMPHIBIOUS_INVADE_LANDING_PENALTY_DECREASE) \
    X(STRAT_BOMBER_NONCRIT_IMPACT_FRACTION) \
    X(LAND_COMBAT_STR_ARMOR_DEFLECTION_FACTOR) \
    X(LAND_COMBAT_ORG_ARMOR_DEFLECTION_FACTOR) \
    X(TACTIC_SWAP_FREQUENCEY) \
    X(INITIATIVE_PICK_COUNTER_ADVANTAGE_FACTOR) \
    X(AGGRESSIVNESS_SELECTION_IMPACT) \
    X(SHIP_UPGRADE_SPEED_MOD) \
    X(AIR_UPGRADE_SPEED_MOD) \
    X(LAND_UPGRADE_SPEED_MOD) \
    X(CAG_STACKING_PENALTY) \
    X(CAG_SHIP_ATTACK_STR_BONUS) \
    X(CAG_SHIP_ATTACK_ORG_BONUS) \
    X(NEW_LEADER_ORG_HIT)

// Spelling is part of the contract with the data, as in WARDEC_BELIGERENCY and EMBARGO_NETRALITY.
// A name changed here but not in the Lua table counts as missing there, and the constant then
// becomes 0 without a log line. Change both sides together, along with each use of the enumerator.
#define KORVANE_DEFINES_DIPLOMACY(X) \
    X(WARDEC_BELIGERENCY) \
    X(WARDEC_WAR_DIPLOMACY_HIT) \
    X(WARDEC_INFLUENCE_COST) \
    X(JOIN_ALLIANCE_INFLUENCE_COST) \
    X(LEAVE_ALLIANCE_INFLUENCE_COST) \
    X(GUARANTEE_INFLUENCE_COST) \
    X(REVOKE_GUARANTEE_INFLUENCE_COST) \
    X(CALLALLY_INFLUENCE_COST) \
    X(NAP_INFLUENCE_COST) \
    X(PURCHASE_INFLUENCE_COST) \
    X(EMBARGO_INFLUENCE_COST) \
    X(MILACCESS_INFLUENCE_COST) \
    X(INFLUENCE_INFLUENCE_COST) \
    X(RELATION_INFLUENCE_COST) \
    X(JOINBLOCK_INFLUENCE_COST) \
    X(ALLIANCE_NEUTRALITY_LIMIT) \
    X(ALLIANCE_RELATION_CHANGE) \
    X(ALLIANCE_REJECT_RELATION_CHANGE) \
    X(GUARANTEE_NEUTRALITY_LIMIT) \
    X(NAP_RELATION_CHANGE) \
    X(LEAVE_NAP_RELATION_CHANGE) \
    X(NAP_JOIN_INFLUENCE_COST) \
    X(NAP_REJECT_RELATION_CHANGE) \
    X(LEAVE_NAP_INFLUENCE_COST) \
    X(LEAVE_NAP_THREAT_COST) \
    X(MILACC_ACCEPT_RELATION_CHANGE) \
    X(MILACC_DECLINE_RELATION_CHANGE) \
    X(MILACC_CANCEL_RELATION_CHANGE) \
    X(REVOKE_GUARANTEE_RELATION_CHANGE) \
    X(DAYS_OF_INFLUENCE_RELATION_CHANGE) \
    X(DAYS_OF_ALIGN_RELATION_CHANGE) \
    X(ALIGN_INFLUENCE_COST) \
    X(EMBARGO_RELATION_CHANGE) \
    X(EMBARGO_NETRALITY) \
    X(EMBARGO_THREAT_COST) \
    X(JOIN_FACTION_INFLUENCE_COST) \
    X(INVITE_FACTION_INFLUENCE_COST) \
    X(JOIN_FACTION_NEUTRALITY) \
    X(INVITE_FACTION_NEUTRALITY) \
    X(TRADE_RELATION_CHANGES) \
    X(TRADE_INFLUENCE_COST) \
    X(TRADE_CANCEL_INFLUENCE_COST) \
    X(TRADE_CANCEL_RELATION_COST) \
    X(EXPEDITION_INFLUENCE_COST) \
    X(EXPEDITION_RETURN_TIME) \
    X(EXPEDITION_RECLAIM_TIME) \
    X(LICENCE_INFLUENCE_COST) \
    X(SHARE_TECH_INFLUENCE_COST) \
    X(SHARE_TECH_LEADERSHIP_COST) \
    X(ALLOW_DEBT_INFLUENCE_COST) \
    X(REVOKE_DEBT_INFLUENCE_COST) \
    X(YEARS_TO_REPAY_DEBT) \
    X(INFLUENCE_UPKEEP) \
    X(REGULAR_CONSTRUCTION_THREAT_IMPACT) \
    X(NEUT_INCREASE_DIFF_CONTINENT) \
    X(NEUT_REDUCTION_AT_CLAIMS) \
    X(NAP_EXPIRY_MONTHS) \
    X(NAP_UNBREAKABLE_MONTHS) \
    X(NAP_FORCE_BALANCE_RULE_MONTHS) \
    X(NAP_BREAK_FORCE_BALANCE_1) \
    X(NAP_BREAK_FORCE_BALANCE_2) \
    X(NAP_BREAK_FORCE_BALANCE_3) \
    X(NAP_EXPIRY_ALERT_MONTHS_AHEAD) \
    X(WARGOAL_ADD_COOLDOWN) \
    X(LEND_LEASE_NEUTRALITY_LIMIT) \
    X(LEND_LEASE_MAX_IC_LOW) \
    X(LEND_LEASE_MAX_IC_HIGH)

// ALIGNMENT_INTERVAL is element 0, the six weights fill elements 1 to 6, and the three faction
// distances follow as 7 to 9. THREAT_WEIGHT (5), FACTION_THREAT_DIST (9) and WAR_THREAT (10) are
// separate constants despite their similar names.
#define KORVANE_DEFINES_ALIGNMENT(X) \
    X(ALIGNMENT_INTERVAL) \
    X(RELATION_WEIGHT) \
    X(IDEOLOGY_WEIGHT) \
    X(PROXIMITY_WEIGHT) \
    X(REVANCHISM_WEIGHT) \
    X(THREAT_WEIGHT) \
    X(REPULSION_WEIGHT) \
    X(FACTION_JOIN_DIST) \
    X(FACTION_STRAT_BONUS_DIST) \
    X(FACTION_THREAT_DIST) \
    X(WAR_THREAT) \
    X(LARGE_COUNTRY_IC) \
    X(REPULSION_IC_FACTOR)

// Five pairs make ten entries: a passage sits at an even position and its blocker one higher, such
// as PANAMA at 2 and PANAMA_BLOCKER at 3. A new passage needs both entries, in that order, or the
// pairs after it no longer line up.
#define KORVANE_DEFINES_MAP(X) \
    X(SUEZ) \
    X(SUEZ_BLOCKER) \
    X(PANAMA) \
    X(PANAMA_BLOCKER) \
    X(BALTIC) \
    X(BALTIC_BLOCKER) \
    X(BLACKSEA) \
    X(BLACKSEA_BLOCKER) \
    X(GIBRALTAR) \
    X(GIBRALTAR_BLOCKER)

// Minimum and maximum do not come in one fixed order: PRESSUREMIN precedes PRESSUREMAX, while
// MAXHUMIDITY precedes MINHUMIDITY. The same holds for the two attrition thresholds for
// temperature, where the high one comes first, and the LAND, AIR and BOMB thresholds, where the
// low one does. Check the position before editing a block of bare numbers.
#define KORVANE_DEFINES_WEATHER(X) \
    X(PRESSUREMIN) \
    X(PRESSUREMAX) \
    X(PRESSUREDEFAULT) \
    X(PRESSURESTEP) \
    X(PRESSUREREDUCTION) \
    X(PRESSUREPROPAGATION) \
    X(PRESSURETHRESHOLD) \
    X(MAXHUMIDITY) \
    X(MINHUMIDITY) \
    X(MAXFROMEACHPRESSURE) \
    X(HIGHTEMPERATUREATTRITIONTHRESHOLD) \
    X(LOWTEMPERATUREATTRITIONTHRESHOLD) \
    X(WINDATTRITIONTHRESHOLD) \
    X(CLOUDCOVERAGETEMPERATUREDROP) \
    X(LANDRAINIMPACTMODIFIER) \
    X(LANDRAINIMPACTCAP) \
    X(LANDLOWTEMPERATURETHRESHOLD) \
    X(LANDLOWTEMPERATUREIMPACT) \
    X(LANDHIGHTEMPERATURETHRESHOLD) \
    X(LANDHIGHTEMPERATUREIMPACT) \
    X(AIRLOWTEMPERATURETHRESHOLD) \
    X(AIRLOWTEMPERATUREIMPACT) \
    X(AIRHIGHTEMPERATURETHRESHOLD) \
    X(AIRHIGHTEMPERATUREIMPACT) \
    X(AIRWINDSPEEDMODIFIER) \
    X(AIRCLOUDMODIFIER) \
    X(AIRRAINMODIFIER) \
    X(BOMBLOWTEMPERATURETHRESHOLD) \
    X(BOMBLOWTEMPERATUREIMPACT) \
    X(BOMBHIGHTEMPERATURETHRESHOLD) \
    X(BOMBHIGHTEMPERATUREIMPACT) \
    X(BOMBWINDSPEEDMODIFIER) \
    X(BOMBCLOUDMODIFIER) \
    X(BOMBRAINMODIFIER) \
    X(NAVALWINDSPEEDMODIFIER) \
    X(NAVALRAINMODIFIER) \
    X(MUDDYNESSMOVEMENTMODIFIER) \
    X(COLDMOVEMENTMODIFIER) \
    X(HOURLYFROZENINCREASE) \
    X(HOURLYTHAW) \
    X(TEMPERATURECHANGESPEED) \
    X(WEATHERMOVEMENTDELAY) \
    X(LOWPRESSUREBASE) \
    X(LOWPRESSUREOFFSET) \
    X(ALLOWEDTOFLYTHRESHOLD) \
    X(SPOTTINGCLOUDMODIFIER) \
    X(SPOTTINGRAINMODIFIER) \
    X(MUDDYNESSSUPPLYTAXMODIFIER) \
    X(FIRINGRANGEMODIFIER) \
    X(GFX_RAIN_LIMIT) \
    X(GFX_SNOW_LIMIT) \
    X(GFX_STORM_LIMIT) \
    X(GFX_SNOW_STORM_LIMIT) \
    X(GFX_PARTIAL_CLOUD_LIMIT) \
    X(GFX_CLOUD_LIMIT) \
    X(INITIAL_SIMULATION_HOURS_AHEAD)

// Seven entries, from SUPPLIES at 0 to RARE_MATERIALS at 6. An eighth number in a goods_cost block
// of the data script has no element to go to and is dropped.
#define KORVANE_DEFINES_GOODS_COST(X) \
    X(SUPPLIES) \
    X(FUEL) \
    X(MONEY) \
    X(CRUDE_OIL) \
    X(METAL) \
    X(ENERGY) \
    X(RARE_MATERIALS)

// Turns one list entry into an enumerator with its comma. Because the comma comes with each entry,
// COUNT can follow the expansion directly and takes the number after the last name. The macro is
// undefined again after the last enum, so it does not leak into files that include this header.
#define KORVANE_DEFINES_ENUMERATOR(name) name,
// CORE_LOSE is 0 and the last of the 43 names is 42, which makes COUNT 43. The enums have to be
// scoped, since eight plain enums in one namespace would each declare COUNT and clash. COUNT is a
// size and not a constant: as an index it would point one element past the array.
enum class ECountryDefine : int { KORVANE_DEFINES_COUNTRY(KORVANE_DEFINES_ENUMERATOR) COUNT };
enum class EEconomyDefine : int { KORVANE_DEFINES_ECONOMY(KORVANE_DEFINES_ENUMERATOR) COUNT };
// The distinct type is what selects the military array in CDefines::Get, so an enumerator of
// another group cannot be passed to MilitaryDefine by mistake; that fails to compile.
enum class EMilitaryDefine : int { KORVANE_DEFINES_MILITARY(KORVANE_DEFINES_ENUMERATOR) COUNT };
enum class EDiplomacyDefine : int { KORVANE_DEFINES_DIPLOMACY(KORVANE_DEFINES_ENUMERATOR) COUNT };
enum class EAlignmentDefine : int { KORVANE_DEFINES_ALIGNMENT(KORVANE_DEFINES_ENUMERATOR) COUNT };
// The one enum whose values stand for integers instead of fixed-point numbers; its Get overload
// returns int for that reason.
enum class EMapDefine : int { KORVANE_DEFINES_MAP(KORVANE_DEFINES_ENUMERATOR) COUNT };
enum class EWeatherDefine : int { KORVANE_DEFINES_WEATHER(KORVANE_DEFINES_ENUMERATOR) COUNT };
enum class EGoodsCostDefine : int { KORVANE_DEFINES_GOODS_COST(KORVANE_DEFINES_ENUMERATOR) COUNT };
#undef KORVANE_DEFINES_ENUMERATOR

// Owns the values of all groups along with two dates and five texts. Its getters for dates and
// texts return references into the object, so a later load changes what a holder of such a
// reference sees; copy the value where it must stay as it was.
class CDefines : public CPersistent
{
public:
    // The groups in the order they are read from Lua.
    enum EGroup : int
    {
        // Numbered from 0 to 7 in the same order as the enums above, with GROUP_COUNT as 8 for
        // loops over the groups. The member arrays below are declared in a different order, so a
        // group number says nothing about where its array lies in the object.
        GROUP_COUNTRY,
        GROUP_ECONOMY,
        GROUP_MILITARY,
        GROUP_DIPLOMACY,
        GROUP_ALIGNMENT,
        GROUP_MAP,
        GROUP_WEATHER,
        GROUP_GOODS_COST,
        GROUP_COUNT,
    };

    // The counts come from the enums, so one new line in a list changes the enum, the count and
    // the array together. The cast is required because a scoped enum does not convert to int by
    // itself.
    static constexpr int COUNTRY_COUNT = static_cast<int>(ECountryDefine::COUNT);
    static constexpr int ECONOMY_COUNT = static_cast<int>(EEconomyDefine::COUNT);
    static constexpr int MILITARY_COUNT = static_cast<int>(EMilitaryDefine::COUNT);
    static constexpr int DIPLOMACY_COUNT = static_cast<int>(EDiplomacyDefine::COUNT);
    static constexpr int ALIGNMENT_COUNT = static_cast<int>(EAlignmentDefine::COUNT);
    static constexpr int MAP_COUNT = static_cast<int>(EMapDefine::COUNT);
    static constexpr int WEATHER_COUNT = static_cast<int>(EWeatherDefine::COUNT);
    static constexpr int GOODS_COST_COUNT = static_cast<int>(EGoodsCostDefine::COUNT);

    // The defaults: both dates "1.1.1", empty texts, every constant 0.
    CDefines();
    // Overrides a virtual destructor, so deleting the object through a CPersistent pointer also
    // releases the texts held here.
    ~CDefines() override;

    // The instance of the program, made on first use and deleted at exit.
    static CDefines& GetInstance();

    // Fills the instance from the table "defines" of the calling thread's Lua
    // state (GetLuaState). A date or text that is not a Lua string throws the
    // script binding's cast failure, a std::exception whose what() is "unable
    // to make cast"; what was read before it keeps its new value and the rest
    // keeps what it had. A constant that is missing or not a Lua number (a
    // string that spells one included) becomes 0. Nothing is logged.
    static void LoadFromLua(CDefines& defines);
    // The same from a given state.
    static void LoadFromLua(CDefines& defines, lua_State* state);
    // Logs one line when a land combat dice size is below 1.000.
    void CheckLandCombatDice() const;

    // The data-script form: start_date and end_date as date texts, each group
    // as a block of numbers in element order (fixed-point texts; integers for
    // map). Numbers beyond a group's size are dropped; a text that is no number
    // stores 0 (map reports it as malformed). Other keys are skipped silently;
    // nothing is ever written.
    bool ReadMember(CReader& reader, int token) override;

    // Before a load this is the default date 1.1.1, which is a real date value and no sign that
    // nothing was read.
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    // Names of technology categories: the combat code raises a combatant's
    // practical ability in the category of its kind of combat.
    const std::string& GetLandCombat() const { return m_LandCombat; }
    const std::string& GetNavalCombat() const { return m_NavalCombat; }
    const std::string& GetAirCombat() const { return m_AirCombat; }
    const std::string& GetBombing() const { return m_Bombing; }
    // The name of the sub-unit type that sub-units become as militia.
    const std::string& GetBaseMilitia() const { return m_BaseMilitia; }

    // The stored number is already in the raw form of CFixedPoint, so FromRaw takes it over
    // without scaling; building a fixed-point number from it as if it were a whole number would
    // give a different value. Get(ECountryDefine::CORE_GAIN), for example, wraps m_Country[1]. The
    // subscript of std::array is not range-checked, so the argument must be a named constant of
    // the list, not COUNT or a cast number outside it.
    CFixedPoint Get(ECountryDefine index) const { return CFixedPoint::FromRaw(m_Country[Index(index)]); }
    CFixedPoint Get(EEconomyDefine index) const { return CFixedPoint::FromRaw(m_Economy[Index(index)]); }
    CFixedPoint Get(EMilitaryDefine index) const { return CFixedPoint::FromRaw(m_Military[Index(index)]); }
    CFixedPoint Get(EDiplomacyDefine index) const { return CFixedPoint::FromRaw(m_Diplomacy[Index(index)]); }
    CFixedPoint Get(EAlignmentDefine index) const { return CFixedPoint::FromRaw(m_Alignment[Index(index)]); }
    // Returns the stored integer as it is. Wrapping it with FromRaw like the other groups would
    // turn a province id into a fixed-point number with a different value.
    int Get(EMapDefine index) const { return m_Map[Index(index)]; }
    CFixedPoint Get(EWeatherDefine index) const { return CFixedPoint::FromRaw(m_Weather[Index(index)]); }
    CFixedPoint Get(EGoodsCostDefine index) const { return CFixedPoint::FromRaw(m_GoodsCost[Index(index)]); }

    // A whole group as stored: raw fixed-point values, or province ids for map.
    std::span<const std::int32_t> GetGroup(EGroup group) const;
    // The writable view of a group. A span owns nothing, so it may be used only while the CDefines
    // object lives. Values written through it must be in stored form: the raw number of a
    // CFixedPoint, or a plain province id for GROUP_MAP. The next Get sees the change, as nothing
    // is cached in between.
    std::span<std::int32_t> GetGroup(EGroup group);

    // The key of a group in the Lua table ("country", ..., "goods_cost"), and
    // the names of its constants in element order; empty for an unknown group.
    static const char* GetGroupKey(EGroup group);
    // Element i names the value at position i of GetGroup for the same group. For GROUP_ECONOMY,
    // element 2 is "IC_TO_MONEY" and belongs to value 2, so code can walk both spans with one
    // index.
    static std::span<const char* const> GetConstantNames(EGroup group);

private:
    // One template serves the eight enum types, none of which can be used as a subscript without a
    // cast.
    template <class T>
    static constexpr std::size_t Index(T index)
    {
        // The target type is unsigned, so a negative number cast to one of the enums would become
        // a huge index and not element -1.
        return static_cast<std::size_t>(index);
    }

    // Set from the Lua table or from start_date in the data script; whichever is read last stays.
    COrvDate m_StartDate;
    COrvDate m_EndDate;
    std::string m_LandCombat;
    std::string m_NavalCombat;
    std::string m_AirCombat;
    std::string m_Bombing;
    std::string m_BaseMilitia;
    // The empty braces set every element to 0. Without them the numbers would be indeterminate
    // until a load, since std::array does not clear plain integers by itself.
    std::array<std::int32_t, ECONOMY_COUNT> m_Economy{};
    std::array<std::int32_t, MILITARY_COUNT> m_Military{};
    std::array<std::int32_t, DIPLOMACY_COUNT> m_Diplomacy{};
    // Country comes fourth here but first in EGroup, and weather comes before map, the reverse of
    // their group numbers. Reach an array by its name or through GetGroup, never by stepping from
    // one member to the next.
    std::array<std::int32_t, COUNTRY_COUNT> m_Country{};
    std::array<std::int32_t, ALIGNMENT_COUNT> m_Alignment{};
    std::array<std::int32_t, WEATHER_COUNT> m_Weather{};
    // Shares the element type of the other arrays, which lets GetGroup return one span type, but
    // the numbers are ids and must not be mixed with raw fixed-point values.
    std::array<std::int32_t, MAP_COUNT> m_Map{};
    std::array<std::int32_t, GOODS_COST_COUNT> m_GoodsCost{};
};

// A military define's value.
inline CFixedPoint MilitaryDefine(EMilitaryDefine define)
{
    // Asks the instance on each call, so a value loaded later is seen at once. A call made before
    // the load creates the instance and returns 0, which matters where the caller divides by the
    // result.
    return CDefines::GetInstance().Get(define);
}
