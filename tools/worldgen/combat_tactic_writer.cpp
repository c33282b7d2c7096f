// The sample world's combat tactics and the combat texts.

#include "worldgen/combat_tactic_writer.h"

namespace
{
// Holds the tactics as one table of plain strings, from which the script file, the name list and
// the texts are all made, so the three agree on names and order. BuildCombatTactics writes a block
// for each entry, with AddLine dropping the effects that do nothing. GetCombatTextRows pairs the
// same names with their English and adds the battle texts. Numbers stay strings and reach the file
// exactly as typed. No field may be null, as the writers read the first character or append the
// string directly; an empty string means none.
struct STactic
{
    const char* m_Name;
    const char* m_English;
    const char* m_Base;
    const char* m_Aggressiveness;
    const char* m_CombatWidth;
    const char* m_Attacker;
    const char* m_Defender;
    const char* m_MovementSpeed;
    const char* m_CounteredBy;
    const char* m_Trigger;
};

// Shock and elastic defence counter each other; assault, encirclement and
// delay form a chain; every effect appears; the triggers use every battle
// condition, with the world's terrain, trait, battle-modifier and
// combined-arms names.
const STactic TACTICS[] = {
    {"tactic_assault", "Assault", "10", "1", "0", "0.1", "0", "0", "tactic_encirclement", ""},
    {"tactic_shock", "Shock", "8", "0.8", "0", "0.15", "-0.05", "0", "tactic_elastic_defence", ""},
    {"tactic_encirclement", "Encirclement", "6", "0.5", "-2", "0.05", "0", "0.1", "tactic_delay", "war = yes"},
    {"tactic_infiltration", "Infiltration", "5", "0.3", "-4", "0.05", "0", "0", "",
     "or = { trait = trickster terrain = forest terrain = woods terrain = jungle skill = 3 }"},
    {"tactic_probe", "Probing Attack", "8", "0.2", "0", "0.02", "0.02", "0", "",
     "or = { reserves = yes skill_advantage = 1 not = { frontage_full = yes } }"},
    {"tactic_hold", "Hold the Line", "10", "0", "0", "0", "0.1", "0", "",
     "or = { is_attacker = no has_combat_modifier = BM_FORT_MODIFIER province_temperature = 0 is_convoy = yes }"},
    {"tactic_delay", "Delaying Action", "7", "-0.5", "0", "-0.05", "0.05", "-0.1", "tactic_assault", ""},
    {"tactic_elastic_defence", "Elastic Defence", "6", "-0.3", "2", "0", "0.1", "0", "tactic_shock",
     "enemy = { war = yes }"},
    {"tactic_counterattack", "Counterattack", "5", "0.4", "0", "0.1", "0", "0.05", "",
     "or = { armoured_troops = yes has_armour_unit = yes has_combined_arms = yes is_winner = no "
     "has_combat_modifier = BM_SURPRISE_BONUS terrain = plains }"},
    {"tactic_withdrawal", "Withdrawal", "4", "-1", "-2", "-0.1", "0.05", "0.2", "",
     "or = { enemy_ic_ratio = 0.5 skill_advantage = -1 has_combat_modifier = BM_LACK_OF_SUPPLIES "
     "mobile_troops = no is_winner = yes }"},
};

// Leaves out an effect that is empty or exactly "0". The test is on the text and not on the
// number, so "0.0" would still be written. For tactic_assault, attacker = 0.1 is written, while
// combat_width, defender and movement_speed are dropped.
void AddLine(std::string& out, const char* key, const char* value)
{
    if (value[0] != '\0' && std::string(value) != "0")
        out += std::string("\t") + key + " = " + value + "\n";
}
} // namespace

std::string BuildCombatTactics()
{
    std::string out;
    for (const STactic& tactic : TACTICS)
    {
        out += std::string(tactic.m_Name) + " = {\n";
        // Base and aggressiveness bypass AddLine and are written even at zero: tactic_hold gets
        // "aggressiveness = 0".
        out += std::string("\tbase = ") + tactic.m_Base + "\n";
        out += std::string("\taggressiveness = ") + tactic.m_Aggressiveness + "\n";
        AddLine(out, "combat_width", tactic.m_CombatWidth);
        AddLine(out, "attacker", tactic.m_Attacker);
        AddLine(out, "defender", tactic.m_Defender);
        AddLine(out, "movement_speed", tactic.m_MovementSpeed);
        // The value must be the name of another entry of TACTICS, spelled in full with its prefix;
        // nothing here checks it.
        if (tactic.m_CounteredBy[0] != '\0')
            out += std::string("\tcountered_by = ") + tactic.m_CounteredBy + "\n";
        // Skips the seven characters of "tactic_", so tactic_assault gives "assault". A name
        // without that prefix would be cut in the wrong place. BuildCombatViewFiles names the
        // tactic's picture by the same remainder, so both must change together.
        out += std::string("\tpicture = ") + (tactic.m_Name + 7) + "\n";
        // The trigger block is written even when there is no condition: an empty string gives
        // "trigger = {}", while "war = yes" gives "trigger = { war = yes }".
        out += std::string("\ttrigger = {") + (tactic.m_Trigger[0] != '\0' ? std::string(" ") + tactic.m_Trigger + " " : "") +
               "}\n";
        out += "}\n";
    }
    return out;
}

std::vector<std::string> GetCombatTacticNames()
{
    // The order matters beyond this file: BuildCombatViewFiles shades the tactic pictures by their
    // place in this list.
    std::vector<std::string> names;
    for (const STactic& tactic : TACTICS)
        names.emplace_back(tactic.m_Name);
    return names;
}

std::vector<SLocalisationRow> GetCombatTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const STactic& tactic : TACTICS)
        rows.push_back({tactic.m_Name, tactic.m_English});
    rows.push_back({"COMEV_COMBATWIDTH", "Combat width"});
    rows.push_back({"COMEV_DAMAGE_ATTACKER", "Attacker damage"});
    rows.push_back({"COMEV_DAMAGE_DEFENDER", "Defender damage"});
    rows.push_back({"COMEV_MOVEMENTSPEED", "Movement speed"});
    // Ends with a line break of its own, unlike the header "Counters:" after it.
    rows.push_back({"TACTIC_COUNTERED_BY", "Countered by: $NAME$\n"});
    rows.push_back({"TACTIC_COUNTERS", "Counters:"});
    // CombatWindow names this key as the first text of its title.
    rows.push_back({"BATTLE_OF", "Battle of"});
    rows.push_back({"BOMBING_OF", "Bombing of"});
    // The province tooltip's count of recent bombings and air battles.
    rows.push_back({"AIR_TOOLTIP_BOMBING", "Bombings in the last week: $NUM$"});
    rows.push_back({"AIR_TOOLTIP_DOGFIGHT", "Air battles in the last week: $NUM$"});
    // The modifier names used by has_combat_modifier in TACTICS are found here under the same
    // spelling, so a renamed key has to be changed in both places.
    static const char* const MODIFIERS[][2] = {
        {"BM_DISSENT", "Dissent"},
        {"BM_LEADER_BONUS", "Leader bonus"},
        {"BM_DIFFICULTY", "Difficulty"},
        {"BM_ENCIRCLEMENT_PENALTY", "Encirclement"},
        {"BM_ENVELOPMENT_PENALTY", "Envelopment"},
        {"BM_DIVISION_PENALTY", "Too many divisions"},
        {"BM_EXPERIENCE", "Experience"},
        {"BM_MISSION_EFFICIENCY", "Mission efficiency"},
        {"BM_TERRITORIAL_PRIDE", "Territorial pride"},
        {"BM_RADIO", "Radio"},
        {"BM_DUGIN_MODIFIER", "Dug in"},
        {"BM_AMPH_PENALTY", "Amphibious assault"},
        {"BM_FORT_MODIFIER", "Fortifications"},
        {"BM_PARATROOP_PENALTY", "Paradrop"},
        {"BM_RIVER_PENALTY", "River crossing"},
        {"BM_SHORE_BOMBARD", "Shore bombardment"},
        {"BM_LACK_OF_SUPPLIES", "Lack of supplies"},
        {"BM_MULTIPLE", "Attack from several directions"},
        {"BM_COMBINED_ARMS", "Combined arms"},
        {"BM_ARMOR_ADVANTAGE", "Armour advantage"},
        {"BM_BASE_PROXIMITY", "Base proximity"},
        {"BM_POOR_SCREEN_PENALTY", "Poor screening"},
        {"BM_RADAR_STATION", "Radar station"},
        {"BM_INTERCEPT", "Interception"},
        {"BM_AIRCOMBAT", "Air combat"},
        {"BM_TERRAIN", "Terrain"},
        {"BM_WEATHER", "Weather"},
        {"BM_NIGHT_MODIFIER", "Night"},
        {"BM_SURPRISE_PENALTY", "Surprised"},
        {"BM_SURPRISE_BONUS", "Surprise"},
    };
    // Every pair becomes two rows, a name and a description built from it: BM_NIGHT_MODIFIER gives
    // "Night", and BM_NIGHT_MODIFIER_desc gives "Night changes the side's attack and defence."
    for (const auto& [key, english] : MODIFIERS)
    {
        rows.push_back({key, english});
        rows.push_back({std::string(key) + "_desc", std::string(english) + " changes the side's attack and defence."});
    }
    return rows;
}
