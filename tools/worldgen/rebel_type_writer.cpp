// The rebel types of the sample world and their texts.

#include "worldgen/rebel_type_writer.h"

namespace
{
// Turns a fixed table of rebel types into script text, a list of names and localisation rows. The
// three public functions walk the same table in the same order, so a type added to the table shows
// up in all of them. The type's name ties the outputs together: it heads the script block and is
// the stem of the four text keys. No state changes between calls, so they can be made in any
// order.
struct SRebelType
{
    // Written unquoted as the block's key and used as the stem of the text keys, so it has to be
    // unique in the table and free of spaces.
    const char* m_Name;
    const char* m_Title;
    const char* m_FactionName;
    const char* m_Description;
    const char* m_Army;
    // The body of the block at depth zero. Each line ends in a line feed, the last one too, and
    // braces have to balance inside the string, since nothing checks them.
    const char* m_Lines;
};

// Words between dollar signs are copied through as they stand; nothing here fills them in.
const SRebelType REBEL_TYPES[] = {
    {"nationalist_rebels", "Nationalists", "$INDEP$ Liberation Front",
     "Nationalists rise in $COUNTRY$ to free $INDEP$ from $EVIL$.", "Liberation Army",
     "area = nation\n"
     "unit = infantry_brigade\n"
     "ideology = paternal_autocrat\n"
     "independence = yes\n"
     "defection = none\n"
     "defect_delay = 6\n"
     "resilient = yes\n"
     "spawn_chance = {\n\tfactor = 2\n\tmodifier = {\n\t\tfactor = 1.5\n\t\twar = yes\n\t}\n}\n"
     "movement_evaluation = {\n\tfactor = 1\n\tmodifier = {\n\t\tfactor = 2\n\t\thas_province_flag = rebel_stronghold\n\t}\n}\n"
     "siege_won_trigger = {\n\talways = yes\n}\n"
     "siege_won_effect = {\n\trandom = {\n\t\tchance = 50\n\t}\n}\n"
     "can_enforce_trigger = {\n\tyear = 1936\n}\n"
     "demands_enforced_effect = {\n\trandom = {\n\t\tchance = 100\n\t}\n}\n"},
    {"separatist_rebels", "Separatists", "$COUNTRY$ Separatists",
     "Separatists in $COUNTRY$ want to join another country.", "Separatist Column",
     "area = nation\n"
     "unit = militia_brigade\n"
     "ideology = social_conservative\n"
     "defection = yes\n"
     "independence = none\n"
     "defect_delay = 12\n"
     "spawn_chance = {\n\tfactor = 1\n}\n"
     "movement_evaluation = {\n\tfactor = 1\n\tmodifier = {\n\t\tfactor = 2\n\t\tis_core = REB\n\t}\n}\n"},
    {"communist_rebels", "Communists", "Red Guards of $COUNTRY$",
     "Communist workers of $COUNTRY$ take up arms against $EVIL$.", "Red Army",
     "area = all\n"
     "unit = infantry_brigade\n"
     "ideology = leninist\n"
     "smart = yes\n"
     "reinforcing = yes\n"
     "resilient = yes\n"
     "spawn_chance = {\n\tfactor = 1\n\tmodifier = {\n\t\tfactor = 2\n\t\tyear = 1939\n\t}\n}\n"
     "movement_evaluation = {\n\tfactor = 2\n\tmodifier = {\n\t\tfactor = 0.5\n\t\tyear = 1945\n\t}\n}\n"},
    {"fascist_rebels", "Fascists", "Blackshirts of $COUNTRY$",
     "Fascist militias of $COUNTRY$ march against $EVIL$.", "Blackshirt Legion",
     "area = all\n"
     "unit = militia_brigade\n"
     "ideology = fascistic\n"
     "smart = yes\n"
     "spawn_chance = {\n\tfactor = 1\n\tmodifier = {\n\t\tfactor = 0.5\n\t\tai = yes\n\t}\n}\n"},
    {"peasant_rebels", "Peasants", "Peasant Uprising in $COUNTRY$",
     "Starving peasants of $COUNTRY$ revolt against $EVIL$.", "Peasant Band",
     "unit = militia_brigade\n"
     "resilient = no\n"
     "spawn_chance = {\n\tfactor = 3\n}\n"},
    {"partisans", "Partisans", "$COUNTRY$ Partisans", "Partisans of $COUNTRY$ strike at $EVIL$.", "Partisan Brigade",
     "area = all\n"
     "unit = infantry_brigade\n"
     "is_triggered_only = yes\n"
     "auto_convert = yes\n"
     "spawn_chance = {\n\tfactor = 5\n}\n"},
};

// Moves a whole body one tab deeper and keeps the tabs it already has, so "a = {\n\tb = 1\n}\n"
// becomes "\ta = {\n\t\tb = 1\n\t}\n".
std::string IndentRebelLines(const char* lines)
{
    std::string text = "\t";
    for (const char* c = lines; *c != '\0'; ++c)
    {
        text += *c;
        // No tab follows the last line feed, or the closing brace that the caller appends would be
        // indented. Reading c[1] stays within the string, as it is at most the terminator.
        if (*c == '\n' && c[1] != '\0')
            text += '\t';
    }
    return text;
}
} // namespace

// The closing brace gets a line of its own only because the body ends in a line feed.
std::string BuildRebelTypes()
{
    std::string text;
    for (const SRebelType& type : REBEL_TYPES)
        text += std::string(type.m_Name) + " = {\n" + IndentRebelLines(type.m_Lines) + "}\n";
    return text;
}

std::vector<std::string> GetRebelTypeNames()
{
    std::vector<std::string> names;
    for (const SRebelType& type : REBEL_TYPES)
        names.emplace_back(type.m_Name);
    return names;
}

// Gives four rows per type, then the seven fixed underground rows: 31 for the six types.
std::vector<SLocalisationRow> GetRebelTypeTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SRebelType& type : REBEL_TYPES)
    {
        // A std::string is needed here, as two plain character pointers can't be joined with +.
        const std::string name = type.m_Name;
        rows.push_back({name + "_title", type.m_Title});
        rows.push_back({name + "_name", type.m_FactionName});
        rows.push_back({name + "_desc", type.m_Description});
        rows.push_back({name + "_army", type.m_Army});
    }
    // The undergrounds that raise partisans for a country.
    const std::vector<SLocalisationRow> undergrounds = {
        {"UNDERGROUND_NOT_AT_WAR", "We can only run undergrounds in the lands our enemies hold while at war."},
        {"WE_NOT_GOVERNMENT_IN_EXILE", "Only a government in exile can call its undergrounds to rise."},
        {"UNDERGROUNDS_NOT_PREPARED", "None of our $TOTAL$ undergrounds at home is ready to rise."},
        {"UNDERGROUNDS_READY_TO_RISE", "$VAL$ of our $TOTAL$ undergrounds at home are ready to rise."},
        {"UNDERGROUND_NOT_STRONG_ENOUGH", "The underground has a strength of $CURRENT$ and needs $LIMIT$."},
        {"MOBILIZE_PARTISANS", "Call the underground's partisans to arms."},
        {"MOBILIZE_UNDERGROUND", "Spread the underground into a neighbouring province."},
    };
    rows.insert(rows.end(), undergrounds.begin(), undergrounds.end());
    return rows;
}
