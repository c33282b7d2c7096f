// The named modifiers and strategic resources of the sample world.

#include "worldgen/modifier_file_writer.h"

#include "rules/static_modifier.h"

#include <set>
#include <stdexcept>
#include <utility>

namespace
{
using SValues = std::vector<std::pair<const char*, const char*>>;

// One modifier as plain literals: the script builders read the tag, the values, the icon and the
// conditions, while GetModifierFileRows reads the tag and the two English texts. Entries are
// filled by position, so a field can't be skipped to reach a later one. A condition on an entry
// without an icon needs a written 0 first, and a trigger without a potential needs a nullptr
// before it, as spring_levy has.
struct SModifierEntry
{
    // The key of the block in the script file and of the name row; "desc_" before it gives the key
    // of the description row. The pointer refers to a string literal, so copying an entry copies
    // no text.
    const char* m_Tag;
    const char* m_English;
    const char* m_Description;
    // Numbers are held as text and written out unchanged, so "0.010" keeps its three decimals and
    // no float formatting or locale can alter it. The pairs come out in the order given here.
    SValues m_Values;
    // Zero means that the block gets no icon line at all, not an icon line with the value 0.
    int m_Icon = 0;
    // Condition lines of a triggered modifier; null: no such block.
    const char* m_Potential = nullptr;
    // Both blocks are optional independently of each other: naval_tradition has neither,
    // spring_levy only this one.
    const char* m_Trigger = nullptr;
};

// The situations the game code applies by name; every name of
// GetStaticModifierName has an entry.
const std::vector<SModifierEntry>& StaticModifiers()
{
    // Built on the first call and kept until the program ends, so the references that
    // FindStaticModifier hands out stay valid after it returns.
    static const std::vector<SModifierEntry> entries = {
        {"war", "At War", "The nation is at war.", {{"dissent", "0.010"}, {"officer_recruitment", "0.100"}}, 1},
        {"peace", "At Peace", "The nation is at peace.", {{"peacetime_manpower_rotation", "0.200"}}, 2},
        {"war_exhaustion", "War Exhaustion", "The people tire of the war.",
         {{"global_revolt_risk", "1.000"}, {"dissent", "0.050"}}},
        {"total_blockaded", "Total Blockade", "Every port of the nation is blockaded.",
         {{"global_supplies", "-0.500"}, {"global_fuel", "-0.500"}}},
        {"overseas", "Overseas", "The province lies overseas.",
         {{"local_revolt_risk", "1.000"}, {"local_ic", "-0.250"}}},
        {"coastal", "Coastal", "The province lies on the coast.", {{"local_manpower_modifier", "0.050"}}},
        {"non_coastal", "Inland", "The province lies inland.", {{"local_infrastructure", "0.050"}}},
        {"coastal_sea", "Coastal Sea", "Waters along a coast.", {{"attrition", "1.000"}}},
        {"no_adjacent_controlled", "Isolated", "No neighbouring province is controlled.",
         {{"local_revolt_risk", "2.000"}}},
        {"out_of_supply", "Out of Supply", "The province cannot be supplied.", {{"attrition", "5.000"}}},
        {"blockaded", "Blockaded", "The province's port is blockaded.",
         {{"local_ic", "-0.250"}, {"local_resources", "-0.250"}}},
        {"land_province", "Land Province", "A province on land.", {{"local_manpower", "0.100"}}},
        {"sea_zone", "Sea Zone", "A zone of open sea.", {{"attrition", "0.500"}}},
        {"non_core", "Non-core Province", "The province is not a core of its owner.",
         {{"local_manpower_modifier", "-0.750"}, {"local_revolt_risk", "1.000"}}},
        {"manpower", "Manpower", "Manpower of the province.", {{"local_manpower", "1.000"}}},
        {"nationalism", "Nationalism", "The province longs for its former owner.", {{"local_revolt_risk", "1.000"}}},
        {"revolt_risk", "Revolt Risk", "Unrest in the province.", {{"local_partisan_support", "1.000"}}},
        {"land_maintenance", "Land Maintenance", "Upkeep of the army.", {{"global_supplies", "-0.010"}}},
        {"naval_maintenance", "Naval Maintenance", "Upkeep of the navy.", {{"global_fuel", "-0.010"}}},
        {"base_values", "Base Values", "What every nation starts with.",
         {{"global_manpower", "1.000"}, {"max_war_exhaustion", "25.000"}, {"global_leadership", "1.000"},
          {"ic", "1.000"}}},
        {"very_easy_player", "Very Easy", "Difficulty of a player's nation.", {{"global_ic", "0.200"}}},
        {"easy_player", "Easy", "Difficulty of a player's nation.", {{"global_ic", "0.100"}}},
        {"hard_player", "Hard", "Difficulty of a player's nation.", {{"global_ic", "-0.100"}}},
        {"very_hard_player", "Very Hard", "Difficulty of a player's nation.", {{"global_ic", "-0.200"}}},
        {"very_easy_ai", "Very Easy AI", "Difficulty of a computer-run nation.", {{"research_efficiency", "-0.200"}}},
        {"easy_ai", "Easy AI", "Difficulty of a computer-run nation.", {{"research_efficiency", "-0.100"}}},
        {"hard_ai", "Hard AI", "Difficulty of a computer-run nation.", {{"research_efficiency", "0.100"}}},
        {"very_hard_ai", "Very Hard AI", "Difficulty of a computer-run nation.", {{"research_efficiency", "0.200"}}},
        {"disrupt_production", "Disrupted Production", "Spies disrupt the factories.", {{"global_ic", "-0.050"}}},
        {"disrupt_research", "Disrupted Research", "Spies disrupt the laboratories.",
         {{"research_efficiency", "-0.050"}}},
        {"government_in_exile", "Government in Exile", "The government rules from abroad.",
         {{"global_ic", "-0.500"}, {"global_manpower_modifier", "-0.500"}}, 3},
        {"fractured_government", "Fractured Government", "The government is split.", {{"dissent", "0.020"}}},
        {"spy_lower_national_unity", "Propaganda Abroad", "Spies lower the national unity.",
         {{"national_unity", "-1.000"}}},
        {"spy_raise_national_unity", "Propaganda at Home", "Spies raise the national unity.",
         {{"national_unity", "1.000"}}},
        {"spy_lower_neutrality", "Lowered Neutrality", "Spies lower the neutrality.",
         {{"neutrality_change", "-0.500"}}},
        {"spy_support_resistance", "Supported Resistance", "Spies support the resistance.",
         {{"local_partisan_support", "1.000"}}},
        {"dissent", "Dissent", "The people are discontent.",
         {{"global_ic", "-0.010"}, {"research_efficiency", "-0.010"}}},
        {"neutrality", "Neutrality", "The nation stays out of wars.", {{"peace_consumer_goods_demand", "0.010"}}},
        {"initial_mobilization", "Initial Mobilization", "The first call to arms.",
         {{"global_manpower_modifier", "0.100"}}},
    };
    return entries;
}

// Here the order of the table is the order of both the file and GetEventModifierTags. The trigger
// of wartime_records names war_bonds and flooded_mines as plain text, so renaming either one means
// changing that condition too; the compiler won't notice a mismatch.
const std::vector<SModifierEntry>& EventModifiers()
{
    static const std::vector<SModifierEntry> entries = {
        {"harvest_festival", "Harvest Festival", "A good harvest lifts the mood.", {{"global_money", "0.050"}}, 4},
        {"strike_wave", "Strike Wave", "Workers lay down their tools.",
         {{"global_ic", "-0.100"}, {"dissent", "0.010"}}},
        {"war_bonds", "War Bonds", "The people lend to the state.", {{"global_money", "0.100"}}},
        {"flooded_mines", "Flooded Mines", "The mines stand under water.", {{"local_metal", "-0.250"}}},
    };
    return entries;
}

// Condition text starts at tab depth zero and holds just its own inner tabs; AddBlock adds the
// outer two. Neighbouring literals join into one string, so every line break within a condition
// must be spelled out as \n, and a comma between two pieces would start the next field. Fields
// such as $TAG$ stay in this table as they are. Only BuildTriggeredModifierFile fills them, while
// GetTriggeredModifierTags and the localisation rows read the table directly, so a field belongs
// in a condition and not in a tag or an English text.
const std::vector<SModifierEntry>& TriggeredModifiers()
{
    // Some conditions on war and diplomacy stand behind a potential of
    // "ai = no": the computer's countries, which every country of a generated
    // game is, never reach them at the start of play. The alliances, war
    // aims and coastal works are open to every country, so that an
    // all-computer game tests the diplomatic and province conditions.
    static const std::vector<SModifierEntry> entries = {
        {"industrial_heartland", "Industrial Heartland", "Factories at full capacity.",
         {{"global_ic", "0.050"}}, 5, "ai = no", "war = yes"},
        {"home_front_fatigue", "Home Front Fatigue", "The home front tires.",
         {{"dissent", "0.010"}}, 0, "ai = no", "war = yes\nNOT = {\n\tnational_unity = 70\n}"},
        {"naval_tradition", "Naval Tradition", "A seafaring nation.", {{"naval_base_efficiency", "0.100"}}},
        {"overstretched_empire", "Overstretched Empire", "Too many fronts, too few hands.",
         {{"global_manpower", "-0.050"}}, 0, "and = {\n\tai = no\n}\nthis = {\n\twar = yes\n}",
         "or = {\n\tcapital_scope = {\n\t\towner = {\n\t\t\twar = yes\n\t\t}\n\t}\n"
         "\tany_owned_province = {\n\t\tcheck_variable = {\n\t\t\twhich = fronts\n\t\t\tvalue = 3\n\t\t}\n\t}\n}"},
        // The names in capitals are the world's own, put in when the file is built.
        {"fortified_heartland", "Fortified Heartland", "The home region stands behind its forts.",
         {{"global_money", "0.020"}}, 0, "$TAG$ = {\n\tai = no\n}\n$TECHNOLOGY$ = 1",
         "$REGION$ = {\n\t$BUILDING$ = 1\n}\n1 = {\n\towner = {\n\t\tnot = {\n\t\t\twar = yes\n\t\t}\n\t}\n}"},
        // The calendar, identity, flag, variable and modifier conditions in
        // each of their value forms; the potential holds from the first hour
        // of 1936.1.1.6.
        {"wartime_records", "Wartime Records", "The ministries keep count of the war.",
         {{"global_money", "0.010"}}, 0,
         "year = 1936\nmonth = 0\ndate = 1936.1.1.6\nalways = yes\nexists = $TAG$\ntag = this",
         "or = {\n\ttag = $TAG$\n\ttag = from\n\tai = yes\n\tnot = {\n\t\tai = no\n\t\texists = no\n\t\t"
         "exists = yes\n\t\talways = no\n\t}\n\tremove_fow = yes\n\tremove_fow = no\n"
         "\thas_country_flag = rearmed\n\thas_global_flag = world_crisis\n"
         "\tcheck_variable = {\n\t\twhich = fronts\n\t\tvalue = 0.5\n\t}\n\thas_country_modifier = war_bonds\n"
         "\tany_owned_province = {\n\t\thas_province_flag = fortified\n\t\thas_province_modifier = flooded_mines\n\t}\n}"},
        // Conditions on the calendar that change in the first weeks of play:
        // one comes into force, one lapses.
        {"spring_levy", "Spring Levy", "The new class of recruits reports.", {{"global_manpower", "0.020"}}, 0,
         nullptr, "date = 1936.1.20"},
        {"new_year_resolve", "New Year Resolve", "The nation starts the year united.", {{"dissent", "-0.005"}}, 0,
         nullptr, "NOT = {\n\tdate = 1936.2.10\n}"},
        // The politics and research conditions, keyword and named forms.
        {"settled_cabinet", "Settled Cabinet", "The government sits firmly.", {{"dissent", "-0.010"}}, 0,
         "ideology_group = democracy\nnot = {\n\thas_removable_minister = no\n}",
         "or = {\n\tgovernment = parliamentary_republic\n\tideology = social_democrat\n\tminister_alive = 1\n"
         "\tforeign_minister = 1\n\thas_removable_minister = yes\n\teconomic_law = full_civilian_economy\n"
         "\torganisation = 30.5\n\tpopularity = 40\n\tsocial_democrat = {\n\t\torganisation = 20\n"
         "\t\tpopularity = 25\n\t}\n\t$TECHNOLOGY$ = 2\n}"},
        // The diplomatic conditions the casus belli types do not use.
        {"entangling_alliances", "Entangling Alliances", "Treaties bind the nation to its partners.",
         {{"dissent", "0.005"}}, 0, "not = {\n\tgovernment_in_exile = yes\n}",
         "or = {\n\twar = no\n\tundeclared_war_with = $TAG$\n\talliance_with = $TAG$\n\tvassal_of = $TAG$\n"
         "\tguarantee = this\n\tnon_aggression_pact = $TAG$\n\tmilitary_access = from\n\tnum_of_vassals = 1\n"
         "\tis_threatend = 10.5\n\tcan_create_vassals = yes\n\tis_possible_vassal = $TAG$\n}"},
        {"war_aims", "War Aims", "The nation knows what it fights for.", {{"global_manpower", "0.010"}}, 0,
         "war = yes",
         "or = {\n\thas_cb = {\n\t\ttype = conquer\n\t\tactor = $TAG$\n\t}\n\thas_cb = {\n\t\ttype = puppet\n\t}\n"
         "\thas_wargoal = $TAG$\n\tcasus_belli = $TAG$\n\tfaction = axis\n\tfaction = this\n"
         "\tnum_in_faction = 2\n\tis_in_any_faction = yes\n\tfaction_progress = 25\n}"},
        // The conditions on who holds a province and what stands in it.
        {"coastal_works", "Coastal Works", "The harbours are kept busy.", {{"global_money", "0.010"}}, 0,
         "owns = $HOME$\ncontrols = $HOME$",
         "any_owned_province = {\n\tport = yes\n\tis_blockaded = no\n\thas_building = $BUILDING$\n"
         "\t$BUILDING$ = 1\n\tis_core = this\n\towned_by = this\n\tcontrolled_by = owner\n\tis_capital = no\n"
         "\tempty = no\n\tunits_in_province = 1\n\tcountry_units_in_province = from\n"
         "\thas_empty_adjacent_province = yes\n\tcontinent = $CONTINENT$\n\tregion = $REGION$\n"
         "\trevolt_risk = 5\n\tpure_revolt_risk = 5\n\tnationalism = 2\n}"},
        {"seat_of_government", "Seat of Government", "The ministries sit in the home province.",
         {{"dissent", "-0.005"}}, 0, "ai = no",
         "or = {\n\tcapital = $HOME$\n\tis_core = $HOME$\n\tis_core = $TAG$\n\t$HOME$ = {\n"
         "\t\tprovince_id = $HOME$\n\t\tunits_in_province = this\n\t\tcontrolled_by = $TAG$\n"
         "\t\tcontinent = from\n\t}\n}"},
        // The force, battle-statistics, unit, leader, brigade and supply
        // conditions, with a sub-unit type in each value form.
        {"battle_hardened", "Battle Hardened", "The forces have seen their share of fighting.",
         {{"global_manpower", "0.010"}}, 0, "total_amount_of_divisions = 1\ntotal_amount_of_brigades = 2",
         "or = {\n\ttotal_amount_of_ships = 9.99\n\ttotal_amount_of_planes = 4\n\tnum_of_convoys = 2\n"
         "\ttotal_sunk_by_us = 3\n\ttotal_of_ours_sunk = 3\n\tstrat_convoy_impact = 0.5\n"
         "\tstrat_allies_impact = 0.5\n\tstrat_bomb_impact = -0.5\n\ttotal_sea_battles = 1\n"
         "\ttotal_offensives = 1\n\ttotal_we_bomb = 1\n\ttotal_defensives = 1\n\tland_battles_fought = 5\n"
         "\tair_battles_fought = 5\n\tnaval_battles_fought = this\n\tlast_battle_winner_losses = 500\n"
         "\tlast_battle_loser_losses = 1000\n\tlast_air_battle_winner_losses = 50\n"
         "\tlast_air_battle_loser_losses = 100\n\tlast_naval_battle_winner_losses = 50\n"
         "\tlast_naval_battle_loser_losses = 100\n\tinfantry_brigade = 20\n\tarmor_brigade = this\n"
         "\tdestroyer = from\n\tnot = {\n\t\thas_leader = \"$LEADER$\"\n\t}\n"
         "\tbrigade_exist = \"$SUBUNIT$\"\n\tbrigade_in_combat = \"$SUBUNIT$\"\n"
         "\tcapital_scope = {\n\t\tunit_in_battle = yes\n\t\tunit_has_leader = yes\n"
         "\t\tout_of_supply_days = 5\n\t}\n}"},
        // The goods, manpower, IC and home-front conditions; the potential
        // holds for most countries from the first day.
        {"mobilised_home_front", "Mobilised Home Front", "The nation's reserves stand ready.",
         {{"global_money", "0.005"}}, 0, "manpower = 1\ntotal_ic = 1.5\nbase_neutrality = 1\nnational_unity = 1",
         "or = {\n\twar_exhaustion = 50\n\tblockade = 0.5\n\tmax_manpower = 50\n\tmanpower_percentage = 20\n"
         "\tmax_manpower_greater_than = 5000\n\tmoney = 5000\n\tenergy = 50000\n\tcrude_oil = 20000\n"
         "\trare_materials = 10000\n\tmetal = 30000\n\tsupplies = 50000\n\tnot = {\n\t\tlost_IC = 0.75\n\t}\n"
         "\tlost_national = 0.5\n\tsurrender_progress = 50\n\tdissent = 5\n\tneutrality = 95\n"
         "\tnum_of_revolts = 2\n\trevolt_percentage = 0.25\n\tnum_of_cities = 60\n\tnum_of_ports = 20\n"
         "\ttotal_num_of_ports = 30\n}"},
        // A democracy at peace meets two of its three conditions.
        {"colonial_outlook", "Colonial Outlook", "Trade routes reach across the seas.", {{"global_money", "0.005"}},
         3, "ideology_group = democracy", "year = 1936\nwar = no\nwar = yes"},
        // Provinces, their leadership and resources, and the cities of the
        // country against this and from.
        {"resource_rich", "Resource Rich", "The land yields what industry needs.", {{"global_money", "0.005"}}, 0,
         "num_of_cities = this",
         "or = {\n\tnot = {\n\t\tnum_of_cities = from\n\t}\n\tcapital_scope = {\n\t\tor = {\n"
         "\t\t\tleadership = 1\n\t\t\tstrategic_resource = rubber\n\t\t\tnot = {\n"
         "\t\t\t\tstrategic_resource = none\n\t\t\t}\n\t\t\thas_strategic_resource = yes\n\t\t}\n\t}\n}"},
        // Spies at work, one count per spy mission, and the targets of the
        // running mission.
        {"intelligence_network", "Intelligence Network", "Spies report from every capital.",
         {{"global_money", "0.005"}}, 0, "spies = 1",
         "or = {\n\thas_hostile_spy_mission = yes\n\tis_mission_country = yes\n"
         "\tcapital_scope = {\n\t\tis_mission_province = yes\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_COUNTER_ESPIONAGE\n\t\tvalue = 3\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_MILITARY\n\t\tvalue = 1\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_TECH\n\t\tvalue = 1\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_BOOST_RULING_PARTY\n\t\tvalue = 1\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_BOOST_OUR_PARTY\n\t\tvalue = 1\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_LOWER_NATIONAL_UNITY\n\t\tvalue = 1\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_INCREASE_THREAT\n\t\tvalue = 1\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_RAISE_NATIONAL_UNITY\n\t\tvalue = 1\n\t}\n"
         "\tspy_mission_count = {\n\t\ttype = SPYMISSION_COVERT_OPS\n\t\tvalue = 1\n\t}\n}"},
    };
    return entries;
}

// The counterpart of SModifierEntry for resources, without conditions. The icon again comes last
// and may be left out.
struct SResourceEntry
{
    // Serves as block key, tag and row key. It is also what a strategic_resource condition
    // compares with: resource_rich names rubber, so that name has to change in both places.
    const char* m_Name;
    const char* m_English;
    const char* m_Description;
    SValues m_Values;
    int m_Icon = 0;
};

// The table order is the order of the resource file, of GetStrategicResourceTags and of the
// resource rows.
const std::vector<SResourceEntry>& StrategicResources()
{
    static const std::vector<SResourceEntry> entries = {
        {"rubber", "Rubber", "Tyres and seals for every army.", {{"land_build_speed", "-0.050"}}, 1},
        {"tungsten", "Tungsten", "Hard steel for guns and shells.", {{"hard_attack", "0.050"}}, 2},
        {"chromium", "Chromium", "Alloys for engines and armour.", {{"tank_build_speed", "-0.050"}}, 3},
        {"uranium", "Uranium", "The stuff of new weapons.", {{"nuke_research", "0.100"}}, 4},
    };
    return entries;
}

// Appends each line of the text with depth tabs in front and a line break behind, whether or not
// the last line had one. Inner tabs are kept and so add to the depth: at depth 2, "NOT = {\n\tdate
// = 1936.2.10\n}" becomes lines with two, three and two tabs. Empty text adds nothing. The text
// must not be null, and depth must not be negative, since it is cast to an unsigned count.
void AddLines(std::string& text, const char* lines, int depth)
{
    std::string_view rest(lines);
    while (!rest.empty())
    {
        const size_t end = rest.find('\n');
        text.append(static_cast<size_t>(depth), '\t');
        // On the last line end is npos, and substr then takes everything that is left.
        text.append(rest.substr(0, end));
        text += '\n';
        // Leaving here is required: npos + 1 wraps round to 0, so the line below would remove
        // nothing and the loop would repeat the last line forever.
        if (end == std::string_view::npos)
            break;
        // The newline at end lies within rest, so end + 1 is at most its size. If the text ends in
        // a newline, rest becomes empty and the loop stops without adding a blank line.
        rest.remove_prefix(end + 1);
    }
}

// Appends one complete block to text: key, icon, potential, trigger, then the values, and a blank
// line after the closing brace. The entry war gives "war =", "{", "icon = 1", "dissent = 0.010",
// "officer_recruitment = 0.100" and "}", the inner lines indented by one tab. Modifiers and
// resources share this layout; callers that have no conditions pass null for both.
void AddBlock(std::string& text, const char* key, const SValues& values, int icon, const char* potential,
              const char* trigger)
{
    text += key;
    text += " =\n{\n";
    if (icon != 0)
        text += "\ticon = " + std::to_string(icon) + "\n";
    // Both elements deduce to a pair of two const char*, because the pair takes its arguments by
    // value and the literals decay to pointers. Without that, "potential" and "trigger" would be
    // arrays of different lengths and the braced list would have no common type.
    for (const auto& [name, value] : {std::pair{"potential", potential}, std::pair{"trigger", trigger}})
    {
        // Null leaves out the whole block, whereas an empty string would still write the block
        // with nothing between its braces.
        if (value == nullptr)
            continue;
        // The first operand has to be a std::string, as two character pointers can't be added with
        // +.
        text += std::string("\t") + name + " =\n\t{\n";
        // Depth 2 puts the conditions one level inside the braces, which stand at depth 1
        // themselves.
        AddLines(text, value, 2);
        text += "\t}\n";
    }
    // Pairs are written one by one without merging, so a name listed twice gives two lines.
    for (const auto& [name, value] : values)
        text += std::string("\t") + name + " = " + value + "\n";
    text += "}\n\n";
}

// Joins the blocks in table order; an empty table gives an empty text. Fields like $TAG$ pass
// through unfilled, which is why the triggered modifiers need a further step after this.
std::string BuildModifierFile(const std::vector<SModifierEntry>& entries)
{
    std::string text;
    for (const SModifierEntry& entry : entries)
        AddBlock(text, entry.m_Tag, entry.m_Values, entry.m_Icon, entry.m_Potential, entry.m_Trigger);
    return text;
}

// Copies the tags in table order, so they line up with the blocks that BuildModifierFile writes
// from the same table.
std::vector<std::string> Tags(const std::vector<SModifierEntry>& entries)
{
    std::vector<std::string> tags;
    for (const SModifierEntry& entry : entries)
        tags.emplace_back(entry.m_Tag);
    return tags;
}

// A linear search for the first entry with this tag, so a second entry of the same tag would not
// be reached. A missing entry throws instead of returning null: a name added to the game code
// without an entry in StaticModifiers stops the build of the file rather than leaving a gap in it.
// The tag must not be null.
const SModifierEntry& FindStaticModifier(const char* tag)
{
    // The string_view makes this a comparison of characters; two plain pointers would be compared
    // by address, and the tag comes from another table.
    for (const SModifierEntry& entry : StaticModifiers())
        if (std::string_view(entry.m_Tag) == tag)
            return entry;
    throw std::logic_error(std::string("no sample static modifier ") + tag);
}
} // namespace

// Driven by the game's name indices, 0 up to STATIC_MODIFIER_NAME_COUNT - 1, not by the sample
// table. Throws std::logic_error through FindStaticModifier if one of the names has no entry, so
// no partial text is returned.
std::string BuildStaticModifierFile()
{
    // In the order the game code looks the names up.
    std::string text;
    for (int name = 0; name < STATIC_MODIFIER_NAME_COUNT; ++name)
    {
        const SModifierEntry& entry = FindStaticModifier(GetStaticModifierName(name));
        AddBlock(text, entry.m_Tag, entry.m_Values, entry.m_Icon, nullptr, nullptr);
    }
    return text;
}

std::string BuildEventModifierFile()
{
    return BuildModifierFile(EventModifiers());
}

// The names go in after the blocks are joined and indented, so one pass covers every condition. A
// name holding a line break would not get the indentation of its surroundings.
std::string BuildTriggeredModifierFile(const STriggerNames& names)
{
    return FillTriggerNames(BuildModifierFile(TriggeredModifiers()), names);
}

// Takes the text by value and edits that copy, so the caller's own string is unchanged unless it
// was moved in. A field without an occurrence in the text is passed over. An empty name removes
// its field and leaves nothing in its place, so a condition such as "tag = $TAG$" needs a
// non-empty country tag.
std::string FillTriggerNames(std::string text, const STriggerNames& names)
{
    // Holds pointers into names, which outlives this array, so no name is copied. A new member of
    // STriggerNames needs a pair here before its field is replaced. The quotation marks around
    // $LEADER$ and $SUBUNIT$ belong to the condition text, so those names are given without them.
    const std::pair<const char*, const std::string*> fields[] = {
        {"$TAG$", &names.m_CountryTag},       {"$REGION$", &names.m_Region},
        {"$TECHNOLOGY$", &names.m_Technology}, {"$BUILDING$", &names.m_Building},
        {"$HOME$", &names.m_HomeProvince},     {"$CONTINENT$", &names.m_Continent},
        {"$LEADER$", &names.m_Leader},         {"$SUBUNIT$", &names.m_SubUnit},
    };
    // The fields are replaced in turn over the whole text, so a later field is also found inside a
    // name that an earlier one put in.
    for (const auto& [field, name] : fields)
    {
        const std::string_view key(field);
        // The search resumes behind the inserted name, so a name that contains its own field can't
        // loop forever. With a three-letter tag, "tag = $TAG$" is matched at 6, the five
        // characters of the field become three, and the next search starts at 9. That may be the
        // end of the text, where find returns npos.
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + name->size()))
            text.replace(at, key.size(), *name);
    }
    return text;
}

std::string BuildStrategicResourceFile()
{
    std::string text;
    for (const SResourceEntry& entry : StrategicResources())
        AddBlock(text, entry.m_Name, entry.m_Values, entry.m_Icon, nullptr, nullptr);
    return text;
}

// Takes the names from the game code, as BuildStaticModifierFile does, so the tags follow the
// order of that file. Unlike that function it doesn't consult the sample table and so doesn't
// throw for a name without an entry.
std::vector<std::string> GetStaticModifierTags()
{
    std::vector<std::string> tags;
    for (int name = 0; name < STATIC_MODIFIER_NAME_COUNT; ++name)
        tags.emplace_back(GetStaticModifierName(name));
    return tags;
}

std::vector<std::string> GetEventModifierTags()
{
    return Tags(EventModifiers());
}

std::vector<std::string> GetTriggeredModifierTags()
{
    return Tags(TriggeredModifiers());
}

std::vector<std::string> GetStrategicResourceTags()
{
    std::vector<std::string> names;
    for (const SResourceEntry& entry : StrategicResources())
        names.emplace_back(entry.m_Name);
    return names;
}

// Collects rows in a fixed order: static, event and triggered modifiers, then the resources. The
// static rows come from the sample table and thus follow its order, not that of the file.
std::vector<SLocalisationRow> GetModifierFileRows()
{
    std::vector<SLocalisationRow> rows;
    // Holds the keys already added, across all the tables, since they share one set of
    // localisation keys.
    std::set<std::string> seen;
    // The first text for a key wins and later ones are dropped silently. A tag used in two tables
    // would therefore keep the name and description of the earlier table.
    const auto add = [&](const std::string& key, const char* english) {
        if (seen.insert(key).second)
            rows.push_back({key, english});
    };
    // The list holds pointers because a braced list can't hold references, and listing the vectors
    // themselves would copy them.
    for (const auto* entries : {&StaticModifiers(), &EventModifiers(), &TriggeredModifiers()})
        for (const SModifierEntry& entry : *entries)
        {
            add(entry.m_Tag, entry.m_English);
            // The modifier war gives the keys "war" and "desc_war"; resources put the mark behind
            // instead, as in "rubber_desc".
            add(std::string("desc_") + entry.m_Tag, entry.m_Description);
        }
    // These two rows have no entry in StrategicResources, as they describe a province without a
    // resource; adding one there would also write a block to the file.
    add("noStrategicResource", "No Strategic Resource");
    add("noStrategicResource_desc", "The province holds no strategic resource.");
    for (const SResourceEntry& entry : StrategicResources())
    {
        add(entry.m_Name, entry.m_English);
        add(std::string(entry.m_Name) + "_desc", entry.m_Description);
    }
    return rows;
}
