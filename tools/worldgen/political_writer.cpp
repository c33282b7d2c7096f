// The political definitions of the sample world.
//
// ideologies.txt: the groups "democracy", "fascism" and "communism" at the
// corners of the alignment triangle, each with its ideologies (a colour and a
// modifier each) and a faction whose influence names the static modifier
// "align_towards_<faction>". technology.txt: ten folders and 25 research
// categories, among them every category the building types and the defines
// name. The other files: 40 minister types (some with a decay), nine
// positions, ten governments, six law groups, five occupation policies and
// five covert operations. No key is a keyword, and no key is used twice.

#include "worldgen/political_writer.h"

#include "worldgen/modifier_key_writer.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace
{
// One corner of the triangle with its faction and ideologies. The numbers are kept as text because
// BuildIdeologies writes them out unchanged, so each must already have the form the file needs.
// The groups are filled by position, so a new field must keep the order of the initialisers.
struct SIdeologyGroup
{
    const char* m_Key;
    const char* m_X;
    const char* m_Y;
    // More than a tag: it is also part of the aim keys, of the "align_towards_" modifier and of
    // several text keys, so renaming a faction changes all of them together.
    const char* m_Faction;
    // The one rule the faction grants; it is written as "<rule> = yes".
    const char* m_Rule;
    // What membership adds to the neutrality up to which a member may declare war.
    const char* m_Neutrality;
    std::vector<std::pair<const char*, const char*>> m_Ideologies;  // key, "r g b"
};

// The corners span the alignment triangle with its apex on x = 0 at the
// top and its base below, some 350 units a side: the distances of the
// alignment defines (join 20, bonus 40, threat 30, push 200) fall inside it.
const std::vector<SIdeologyGroup>& IdeologyGroups()
{
    // The order carries meaning. The position of a group sets its faction's icon number (allies 1,
    // axis 2, comintern 3), the place in FACTION_AIMS where its aims start, and which modifiers it
    // and its ideologies receive. Inserting a group in the middle therefore shifts the output of
    // those behind it.
    static const std::vector<SIdeologyGroup> groups = {
        {"democracy", "-175.000", "300.000", "allies", "allience_wide_guarantee", "-10.000",
         {{"social_conservative", "40 80 200"}, {"market_liberal", "240 220 60"}, {"social_liberal", "250 160 40"},
          {"social_democrat", "220 60 60"}}},
        {"fascism", "175.000", "300.000", "axis", "limited_war", "15.000",
         {{"paternal_autocrat", "120 80 40"}, {"national_socialist", "60 60 60"}, {"fascistic", "90 70 110"}}},
        {"communism", "0.000", "0.000", "comintern", "free_resource_gifts", "0.000",
         {{"left_wing_radical", "200 40 90"}, {"leninist", "160 20 20"}, {"stalinist", "110 10 10"}}},
    };
    return groups;
}

// The aims every faction may be given: framework conditions of the game
// as a whole, three of them primary for the faction they are listed under.
struct SFactionAim
{
    // The second half of the key; FactionAimKey puts the faction's tag before it, so one aim can
    // serve several factions without a clash.
    const char* m_Name;
    const char* m_Title;
    // The trigger holds from this year on.
    int m_Year;
};
// The years are mixed on purpose of coverage, not sorted: each faction reads a run of neighbours
// from here, and BuildCampaignFactionAims drops those whose year is not after the start. A change
// of order or year alters both which aims come out as primary and how many remain for a late
// start.
constexpr SFactionAim FACTION_AIMS[] = {
    {"hold_the_line", "Hold the line", 1936},
    {"outlast_the_decade", "Outlast the decade", 1950},
    {"endure_the_war", "Endure the war", 1941},
    {"a_new_order", "A new order", 1945},
    {"long_peace", "A long peace", 1960},
    {"distant_future", "The distant future", 2000},
    {"into_the_century", "Into the next century", 2100},
    {"beyond_time", "Beyond time", 3000},
};

// The aims of the faction of the n-th group: 6 to 8, the first three
// primary, each faction starting one further along the list.
std::vector<const SFactionAim*> AimsOfFaction(std::size_t n)
{
    // The pointers lead into the constexpr table, which lives as long as the program, so callers
    // may keep them.
    std::vector<const SFactionAim*> aims;
    // The count cycles through 6, 7 and 8 and must not exceed the eight entries of the table.
    // Beyond that the wrapped index would meet an aim again and give one faction the same key
    // twice. For n = 2 the indices run 2 to 7, then 0 and 1.
    const std::size_t count = 6 + n % 3;
    for (std::size_t i = 0; i < count; ++i)
        aims.push_back(&FACTION_AIMS[(i + n) % std::size(FACTION_AIMS)]);
    return aims;
}

// Used by both the definitions and the text rows, so that a title is always filed under the key
// that was defined, such as "allies_hold_the_line".
std::string FactionAimKey(const SIdeologyGroup& group, const SFactionAim& aim)
{
    return std::string(group.m_Faction) + "_" + aim.m_Name;
}

// A modifier key and a value for each definition, taken in turn.
constexpr std::pair<const char*, const char*> MODIFIERS[] = {
    {"national_unity", "0.020"},       {"dissent", "-0.010"},          {"research_efficiency", "0.020"},
    {"global_ic", "0.030"},            {"global_leadership", "0.050"}, {"global_manpower_modifier", "0.050"},
    {"global_money", "0.100"},         {"global_supplies", "0.050"},   {"officer_recruitment", "0.050"},
    {"peacetime_manpower_rotation", "0.100"},
};

// One aim as a block inside its faction's block, hence the leading tab. An aim that is not primary
// gets no line about it rather than "primary = no".
std::string FactionAimBlock(const SIdeologyGroup& group, const SFactionAim& aim, bool primary)
{
    std::string text = "\t" + FactionAimKey(group, aim) + " = {\n";
    if (primary)
        text += "\t\tprimary = yes\n";
    text += "\t\ttrigger = {\n\t\t\tyear = " + std::to_string(aim.m_Year) + "\n\t\t}\n\t}\n";
    return text;
}

// Per faction its aims that the filter keeps, the first primaryCount of
// them primary.
template <typename FKeep>
std::string BuildAims(std::size_t primaryCount, FKeep keep)
{
    std::string text;
    // The group's index, which AimsOfFaction needs. GetPoliticalTextRows counts the same way from
    // 0, so both see the same aims for each faction.
    std::size_t n = 0;
    for (const SIdeologyGroup& group : IdeologyGroups())
    {
        text += std::string(group.m_Faction) + " = {\n";
        // Counts the aims that passed the filter, not those looked at, because kept++ is reached
        // only after keep has agreed. An aim that is dropped uses up no primary place: with a
        // start in 1936 the allies lose "hold_the_line" and "outlast_the_decade" becomes their
        // primary aim.
        std::size_t kept = 0;
        // The range expression is evaluated once per loop, so n goes up by one for each group and
        // not for each aim.
        for (const SFactionAim* aim : AimsOfFaction(n++))
            if (keep(*aim))
                text += FactionAimBlock(group, *aim, kept++ < primaryCount);
        text += "}\n";
    }
    return text;
}

} // namespace

// Per faction 6 to 8 conditions, the first three primary.
std::string BuildFactionAims()
{
    // The filter keeps everything, so the first three aims of each faction's run are the primary
    // ones.
    return BuildAims(3, [](const SFactionAim&) { return true; });
}

// At least four conditions a faction for every start up to 1941.
std::string BuildCampaignFactionAims(int startYear)
{
    // The comparison is strict, because an aim dated in the start year would hold from the outset.
    // For 1941 the allies, with the shortest run, keep four: 1950, 1945, 1960 and 2000. The other
    // two factions keep six each.
    return BuildAims(1, [startYear](const SFactionAim& aim) { return aim.m_Year > startYear; });
}

namespace
{
// Picks the modifier by index and starts over after the tenth, so callers can pass a counter that
// simply runs on: 12 gives entry 2, "research_efficiency". The indent has to match the depth of
// the block the line goes into.
std::string ModifierLine(std::size_t n, const char* indent = "\t")
{
    const auto& [key, value] = MODIFIERS[n % std::size(MODIFIERS)];
    return std::string(indent) + key + " = " + value + "\n";
}

// These lists feed the technology file, the key list and the text rows alike, and the getters hand
// out references to them, so an entry added here appears in all of these places.
const std::vector<const char*> FOLDERS = {
    "infantry_folder",      "armour_folder",        "naval_folder",          "aircraft_folder",
    "industry_folder",      "secret_weapons_folder", "land_doctrine_folder", "naval_doctrine_folder",
    "air_doctrine_folder",  "theory_folder",
};
// Categories named as a minister's decay in Positions, such as "artillery_practical", have to be
// spelled as they are here or in THEORETICAL. Nothing compares the two while the files are built.
const std::vector<const char*> PRACTICAL = {
    "infantry_practical", "artillery_practical",    "armour_practical",       "naval_practical",
    "submarine_practical", "fighter_practical",     "bomber_practical",       "industry_practical",
    "construction_practical", "electronics_practical", "nuclear_practical", "rocket_practical",
    "training_practical",
};
const std::vector<const char*> THEORETICAL = {
    "infantry_theory", "armour_theory",   "naval_theory",   "aircraft_theory", "mechanical_theory", "chemistry_theory",
    "physics_theory",  "electronics_theory", "land_doctrines", "naval_doctrines", "air_doctrines", "bombing_doctrines",
};

// A seat of the cabinet. BuildGovernmentPositions writes the seat itself, and BuildMinisterTypes
// writes the types that can hold it.
struct SPosition
{
    const char* m_Key;
    // Only false leaves a trace in the output, as "changeable = no".
    bool m_Changeable;
    // Minister types that fill the position; a type with a decay names its
    // category after a colon.
    std::vector<std::pair<const char*, const char*>> m_Types;
};

// The second string of each type is its decay category, empty for none; it must not be null, since
// BuildMinisterTypes reads its first character. The order of the types decides their modifiers and
// the sign of their decay, so moving an entry changes the values of others.
const std::vector<SPosition>& Positions()
{
    static const std::vector<SPosition> positions = {
        {"head_of_state", false,
         {{"autocratic_charmer", ""}, {"benevolent_gentleman", ""}, {"powerhungry_demagogue", ""},
          {"weary_stiff_neck", ""}, {"resigned_generalissimo", ""}}},
        {"head_of_government", true,
         {{"backroom_backstabber", ""}, {"flamboyant_tough_guy", ""}, {"happy_amateur", ""},
          {"naive_optimist", ""}, {"old_general", "land_doctrines"}, {"silent_workhorse", ""}}},
        {"foreign_minister", true,
         {{"apologetic_clerk", ""}, {"biased_intellectual", ""}, {"great_compromiser", ""},
          {"ideological_crusader", ""}}},
        {"armament_minister", true,
         {{"administrative_genius", "industry_practical"}, {"battle_fleet_proponent", "naval_practical"},
          {"laissez_faire_capitalist", ""}, {"resource_industrialist", ""},
          {"theoretical_scientist", "physics_theory"}}},
        {"minister_of_security", true,
         {{"back_stabber", ""}, {"compassionate_gentleman", ""}, {"crime_fighter", ""}, {"man_of_the_people", ""}}},
        {"minister_of_intelligence", true,
         {{"dismal_enigma", ""}, {"industrial_specialist", "electronics_practical"},
          {"naval_intelligence_specialist", ""}, {"political_specialist", ""}}},
        {"chief_of_staff", true,
         {{"school_of_defence", "infantry_theory"}, {"school_of_fire_support", "artillery_practical"},
          {"school_of_mass_combat", ""}, {"school_of_manoeuvre", "armour_theory"}}},
        {"chief_of_army", true,
         {{"elastic_defence_doctrine", ""}, {"guns_and_butter_doctrine", ""}, {"static_defence_doctrine", ""},
          {"armoured_spearhead_doctrine", "armour_practical"}}},
        {"chief_of_navy", true,
         {{"decisive_battle_doctrine", "naval_doctrines"}, {"indirect_approach_doctrine", ""},
          {"power_projection_doctrine", ""}, {"open_seas_doctrine", ""}}},
    };
    return positions;
}

// A form of government and the ideologies that may use it.
struct SGovernment
{
    const char* m_Key;
    // The length of a term, with 0 for rulers who hold office for life. In this table 0 goes
    // together with m_Election being false, and the text rows rely on 0 alone to choose the title
    // "Leader".
    int m_Duration;
    bool m_Election;
    std::vector<const char*> m_Ideologies;
};

// The ideologies repeat keys from IdeologyGroups and must match them. Each of the ten ideologies
// there appears in at least one government, which has to stay so if every country is to find a
// government that fits it. The first entry is special to BuildGovernments.
const std::vector<SGovernment>& Governments()
{
    static const std::vector<SGovernment> governments = {
        {"absolute_monarchy", 0, false, {"paternal_autocrat", "social_conservative"}},
        {"constitutional_monarchy", 48, true, {"social_conservative", "market_liberal", "social_liberal"}},
        {"parliamentary_republic", 48, true, {"market_liberal", "social_liberal", "social_democrat"}},
        {"presidential_republic", 48, true, {"social_conservative", "market_liberal", "social_democrat"}},
        {"federal_republic", 60, true, {"social_conservative", "social_liberal", "social_democrat"}},
        {"fascist_republic", 0, false, {"fascistic", "paternal_autocrat"}},
        {"national_socialism", 0, false, {"national_socialist"}},
        {"military_junta", 0, false, {"paternal_autocrat", "fascistic"}},
        {"left_wing_dictatorship", 0, false, {"left_wing_radical", "leninist"}},
        {"people_republic", 0, false, {"leninist", "stalinist"}},
    };
    return governments;
}

// Each group's laws stand in a meaningful order: BuildLaws puts the country flag condition on the
// last one, and costs follow the running position over all groups. A law appended to a group takes
// over the condition from the one before it.
const std::vector<std::pair<const char*, std::vector<const char*>>>& LawGroups()
{
    static const std::vector<std::pair<const char*, std::vector<const char*>>> groups = {
        {"economic_law",
         {"full_civilian_economy", "basic_mobilisation", "war_economy", "total_economic_mobilisation"}},
        {"conscription_law",
         {"volunteer_army", "one_year_draft", "two_year_draft", "three_year_draft", "service_by_requirement"}},
        {"education_investment_law",
         {"minimal_education_investment", "average_education_investment", "big_education_investment"}},
        {"industrial_policy_laws", {"consumer_product_orientation", "mixed_industry", "heavy_industry_emphasis"}},
        {"press_laws", {"free_press", "censored_press", "state_press", "propaganda_press"}},
        {"training_laws",
         {"minimal_training", "basic_training", "advanced_training", "specialist_training", "elite_training",
          "total_training"}},
    };
    return groups;
}

// Must equal an entry of LawGroups. BuildLaws compares it as a string_view, by content, because
// two equal literals need not share one address.
const char* const EXPERIENCE_LAW = "minimal_training";

// The policies without a condition. BuildOccupationPolicies adds a fifth, conditional one behind
// them, and the first entry here is the file's fallback.
const std::vector<const char*> OCCUPATION_POLICIES = {
    "full_occupation", "military_government", "civilian_administration", "liberal_administration",
};

// Key and cost. The position matters too: BuildCovertOperations picks the conditions by it and
// leaves the last entry without an effect.
const std::vector<std::pair<const char*, int>> COVERT_OPERATIONS = {
    {"covert_raise_dissent", 2},
    {"covert_sabotage_industry", 3},
    {"covert_steal_plans", 4},
    {"covert_support_partisans", 2},
    {"covert_assassinate_minister", 5},
};

// Breaks the line before every sixth word, the first included, so the text can follow directly
// after an opening brace. Thirteen words give lines of six, six and one; an empty list gives just
// a line break.
std::string WordList(const std::vector<const char*>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i % 6 == 0 ? "\n\t" : " ") + std::string(words[i]);
    return text + "\n";
}
} // namespace

// Writes a block per group, holding its position, its faction and then its ideologies, in table
// order.
std::string BuildIdeologies()
{
    std::string text;
    // Runs on over all groups. The faction takes the current number and each ideology raises it
    // first, so a faction shares its modifier with the last ideology of the group before:
    // "social_democrat" and the axis both use entry 4. The tenth ideology, "stalinist", reaches 10
    // and wraps to entry 0.
    std::size_t n = 0;
    int icon = 0;
    for (const SIdeologyGroup& group : IdeologyGroups())
    {
        text += std::string(group.m_Key) + " = {\n";
        text += std::string("\tposition = { x = ") + group.m_X + " y = " + group.m_Y + " }\n";
        text += "\tfaction = {\n";
        text += std::string("\t\ttag = ") + group.m_Faction + "\n";
        // Raised before use, so icons count from 1 and the highest equals GetFactionIconCount.
        text += "\t\ticon = " + std::to_string(++icon) + "\n";
        // Has to name a modifier that BuildAlignTowardsModifiers defines. The prefix is spelled
        // out here, in GetAlignTowardsModifierTags and in GetPoliticalTextRows, so all three must
        // change together.
        text += std::string("\t\tinfluence = \"align_towards_") + group.m_Faction + "\"\n";
        text += std::string("\t\trule = { ") + group.m_Rule + " = yes }\n";
        text += std::string("\t\tneutrality = ") + group.m_Neutrality + "\n";
        text += "\t\tmodifier = {\n" + ModifierLine(n, "\t\t\t") + "\t\t}\n";
        text += "\t}\n";
        for (const auto& [key, colour] : group.m_Ideologies)
        {
            text += std::string("\t") + key + " = {\n";
            text += std::string("\t\tcolor = { ") + colour + " }\n";
            text += ModifierLine(++n, "\t\t");
            text += "\t}\n";
        }
        text += "}\n\n";
    }
    return text;
}

// Each group has exactly one faction and each faction its own icon, so the number of groups is the
// number of icons.
int GetFactionIconCount()
{
    return static_cast<int>(IdeologyGroups().size());
}

std::vector<std::string> GetFactionTags()
{
    std::vector<std::string> tags;
    for (const SIdeologyGroup& group : IdeologyGroups())
        tags.emplace_back(group.m_Faction);
    return tags;
}

// Defines the modifiers that the factions' influence lines refer to, all with the same icon and
// drift speed.
std::string BuildAlignTowardsModifiers()
{
    std::string text;
    for (const std::string& tag : GetAlignTowardsModifierTags())
        text += tag + " = {\n\ticon = 4\n\tdrift_speed = 0.100\n}\n\n";
    return text;
}

// Builds on GetFactionTags, so the tags keep the order of the groups and a new group gets its
// modifier without further work.
std::vector<std::string> GetAlignTowardsModifierTags()
{
    std::vector<std::string> tags;
    for (const std::string& faction : GetFactionTags())
        tags.push_back("align_towards_" + faction);
    return tags;
}

// WordList supplies the line breaks inside the braces, so none are written around it here.
std::string BuildTechnologyStructure()
{
    return "folders = {" + WordList(FOLDERS) + "}\n\npractical = {" + WordList(PRACTICAL) +
           "}\n\ntheoretical = {" + WordList(THEORETICAL) + "}\n";
}

// Returns the table itself, not a copy, in the order in which the file lists the folders.
const std::vector<const char*>& GetTechnologyFolderKeys()
{
    return FOLDERS;
}

const std::vector<const char*>& GetPracticalCategoryKeys()
{
    return PRACTICAL;
}

const std::vector<const char*>& GetTheoreticalCategoryKeys()
{
    return THEORETICAL;
}

// One flat list over all positions; the position a type belongs to is not written here.
std::string BuildMinisterTypes()
{
    std::string text;
    std::size_t n = 0;
    for (const SPosition& position : Positions())
        for (const auto& [key, category] : position.m_Types)
        {
            // The increment happens within this statement, so the decay below already sees the
            // number counted from 1. "old_general" is the tenth type: it gets modifier entry 9
            // and, 10 being even, a decay of -0.050. "battle_fleet_proponent" is the 17th and gets
            // 0.100.
            text += std::string(key) + " = {\n" + ModifierLine(n++);
            if (*category != '\0')
                text += std::string("\tdecay = { ") + category + (n % 2 == 0 ? " = -0.050" : " = 0.100") + " }\n";
            text += "}\n";
        }
    return text;
}

// Nine positions take the first nine modifiers, so none repeats.
std::string BuildGovernmentPositions()
{
    std::string text;
    std::size_t n = 0;
    for (const SPosition& position : Positions())
    {
        text += std::string(position.m_Key) + " = {\n";
        if (!position.m_Changeable)
            text += "\tchangeable = no\n";
        text += ModifierLine(n++) + "}\n";
    }
    return text;
}

std::string BuildGovernments()
{
    std::string text;
    // Serves as the modifier index and also marks the first government. It is raised only at the
    // end of the block, so the test for 0 above that point holds for "absolute_monarchy" alone.
    std::size_t n = 0;
    for (const SGovernment& government : Governments())
    {
        text += std::string(government.m_Key) + " = {\n";
        text += "\tduration = " + std::to_string(government.m_Duration) + "\n";
        text += std::string("\telection = ") + (government.m_Election ? "yes" : "no") + "\n";
        if (n == 0)
            text += "\tvalid_for_new_country = no\n";
        // Only the accepted ideologies are listed; the others are left out rather than set to no.
        for (const char* ideology : government.m_Ideologies)
            text += std::string("\t") + ideology + " = yes\n";
        // Every government has all the positions, so a new entry in Positions enters each of these
        // blocks without a change here.
        for (const SPosition& position : Positions())
            text += std::string("\t") + position.m_Key + " = yes\n";
        text += ModifierLine(n++) + "}\n";
    }
    return text;
}

// Writes each group as a block of its laws. The counter is not reset between groups, so a law's
// cost and modifier depend on how many laws come before it in the whole table.
std::string BuildLaws()
{
    std::string text;
    std::size_t n = 0;
    for (const auto& [group, laws] : LawGroups())
    {
        text += std::string(group) + " = {\n";
        // The test for the last law compares pointers, not text. That works because law is taken
        // from the same vector as laws.back(), and it relies on no law being listed twice in a
        // group.
        for (const char* law : laws)
        {
            text += std::string("\t") + law + " = {\n";
            // Evaluated from left to right as (n % 4) * 5, so costs cycle through 0, 5, 10 and 15.
            // The five conscription laws start at n = 4 and cost 0, 5, 10, 15 and 0; the education
            // laws then begin at 5.
            text += "\t\tcost = " + std::to_string(n % 4 * 5) + ".000\n";
            // The last law of each group waits for a country flag.
            text += law == laws.back() ? "\t\tallow = { has_country_flag = total_war }\n" : "\t\tallow = { }\n";
            text += ModifierLine(n++, "\t\t");
            // Troops trained under it start with experience: a new game's
            // walk back to the earliest allowed law stops before it.
            if (law == std::string_view(EXPERIENCE_LAW))
                text += "\t\tunit_start_experience = 5.000\n";
            text += "\t}\n";
        }
        text += "}\n";
    }
    return text;
}

// The table's policies get an empty condition and modifiers 0 to 3; the conditional policy added
// afterwards takes entry 4.
std::string BuildOccupationPolicies()
{
    std::string text;
    std::size_t n = 0;
    for (const char* policy : OCCUPATION_POLICIES)
        text += std::string(policy) + " = {\n\tallow = { }\n" + ModifierLine(n++) + "}\n";
    // The policy a captor takes up on its own when its condition holds, after
    // the others so that the first of the file stays the fallback.
    text += "civil_war = {\n\tallow = { has_country_flag = civil_war }\n" + ModifierLine(n) + "}\n";
    return text;
}

std::string BuildCovertOperations()
{
    std::string text;
    // Every other operation asks for a condition on its province; the last
    // has no effect and only costs its points.
    std::size_t n = 0;
    for (const auto& [operation, cost] : COVERT_OPERATIONS)
    {
        // Raises n first, so from here on it counts from 1 and equals the table's size at the last
        // entry. The tests below for 2 and for even numbers use this count: the second and fourth
        // operations get the condition that always holds.
        const bool last = ++n == COVERT_OPERATIONS.size();
        // The second is seen through a condition that always holds, so that a
        // visibility test runs without changing which operations are offered.
        const char* visibility = n == 2 ? "\tis_valid = { always = yes }\n" : "\tis_valid = { }\n";
        text += std::string(operation) + " = {\n\tcost = " + std::to_string(cost) + "\n" + visibility +
                (n % 2 == 0 ? "\tis_selectable = { always = yes }\n" : "\tis_selectable = { }\n") +
                (last ? "" : "\teffect = { dissent = 1 }\n") + "}\n";
    }
    return text;
}

// The same tables as plain strings, for code that has to choose matching ideologies, governments
// and ministers. It is built once, on the first call, and later calls return the same object.
const SPoliticalChoices& GetPoliticalChoices()
{
    static const SPoliticalChoices choices = [] {
        SPoliticalChoices made;
        for (const SIdeologyGroup& group : IdeologyGroups())
            for (const auto& ideology : group.m_Ideologies)
            {
                // Two parallel lists: both are extended in the same step, so index i gives an
                // ideology and its group. Filling one without the other would shift all later
                // pairs.
                made.m_Ideologies.emplace_back(ideology.first);
                made.m_IdeologyGroups.emplace_back(group.m_Key);
            }
        // The pair's second part is built from the pointer range, which turns each C string into a
        // std::string of its own.
        for (const SGovernment& government : Governments())
            made.m_Governments.emplace_back(government.m_Key, std::vector<std::string>(government.m_Ideologies.begin(),
                                                                                      government.m_Ideologies.end()));
        for (const SPosition& position : Positions())
        {
            // Keeps just the type keys; the decay categories matter only to BuildMinisterTypes.
            std::vector<std::string> types;
            for (const auto& type : position.m_Types)
                types.emplace_back(type.first);
            made.m_Positions.emplace_back(position.m_Key, std::move(types));
        }
        return made;
    }();
    return choices;
}

// Collects the keys from the same tables the builders read, so an entry added to a table is listed
// without a change here. Duplicates are not removed, which lets a caller notice a key that occurs
// twice.
std::vector<std::string> GetPoliticalKeys()
{
    std::vector<std::string> keys;
    for (const SIdeologyGroup& group : IdeologyGroups())
    {
        keys.emplace_back(group.m_Key);
        keys.emplace_back(group.m_Faction);
        for (const auto& ideology : group.m_Ideologies)
            keys.emplace_back(ideology.first);
    }
    for (const std::string& tag : GetAlignTowardsModifierTags())
        keys.push_back(tag);
    // Loops over pointers so that the three vectors are not copied into the braced list.
    for (const auto* list : {&FOLDERS, &PRACTICAL, &THEORETICAL})
        keys.insert(keys.end(), list->begin(), list->end());
    for (const SPosition& position : Positions())
    {
        keys.emplace_back(position.m_Key);
        for (const auto& type : position.m_Types)
            keys.emplace_back(type.first);
    }
    for (const SGovernment& government : Governments())
        keys.emplace_back(government.m_Key);
    for (const auto& [group, laws] : LawGroups())
    {
        keys.emplace_back(group);
        keys.insert(keys.end(), laws.begin(), laws.end());
    }
    keys.insert(keys.end(), OCCUPATION_POLICIES.begin(), OCCUPATION_POLICIES.end());
    for (const auto& operation : COVERT_OPERATIONS)
        keys.emplace_back(operation.first);
    return keys;
}

// Fixed interface texts come first, then the rows derived from the tables. Most titles are made
// from the key by TitleCase, so a new table entry gets its texts by itself; only the aims and the
// fixed rows carry wording of their own.
std::vector<SLocalisationRow> GetPoliticalTextRows()
{
    // The names between dollar signs are placeholders for values filled in later and must stay as
    // they are when a text is reworded.
    std::vector<SLocalisationRow> rows = {
        {"NO_FACTION", "No Faction"},
        {"NO_Minister", "Vacant"},
        {"AND", "and "},
        {"DECAY", "Decay"},
        {"TERM_FOR_LIFE", "Term for life"},
        {"TERM_DURATION", "Term of office: $YEARS$ months"},
        {"NEXT_ELECTION", "Next election"},
        {"POL_PARTY_POP_FACTORS", "Party popularity change: "},
        {"POL_PARTY_MINISTER_DISSENT", "Too many ministers under dissent: "},
        {"POL_PARTY_DISTANCE_FROM_ORG", "Pull of the party organisation: "},
        {"CGM_TOOLTIP_LEAVE_FACTION_NON_FACTIONED", "We belong to no faction."},
        {"CGM_TOOLTIP_LEAVE_FACTION_LEADER", "The leader of a faction cannot leave it."},
        {"CGM_TOOLTIP_LEAVE_FACTION_PUPPET", "We follow $COUNTRY$ in its faction."},
        {"POL_EVENTS", "Events: "},
        {"POL_SPIES", "Spies: "},
        {"FACTION_PROGRESS_DESC", "$WHO$ holds $PERCENT$% of the world ($OUR$ of $TOTAL$ victory points)."},
        {"MESSAGE_HEAD_GOV", "The government of $COUNTRY$"},
    };
    // The bound is the number of rows in GOODS; a row added there is only reached if the bound
    // grows with it.
    for (int goods = 0; goods < 9; ++goods)
    {
        static const char* const GOODS[][2] = {
            {"SUPPLIES_IRO", "Supplies"}, {"FUEL_IRO", "Fuel"},         {"MONEY_IRO", "Money"},
            {"CRUDE_OIL_IRO", "Crude Oil"}, {"METAL_IRO", "Metal"},     {"ENERGY_IRO", "Energy"},
            {"RAREMAT_IRO", "Rare Materials"}, {"INFRA_IRO", "Infrastructure"}, {"IC_IRO", "IC"},
        };
        rows.push_back({GOODS[goods][0], GOODS[goods][1]});
    }
    std::size_t factionIndex = 0;
    for (const SIdeologyGroup& group : IdeologyGroups())
    {
        // Takes all of the faction's aims without a filter, so the titles also cover whatever
        // subset BuildCampaignFactionAims keeps for some start year.
        for (const SFactionAim* aim : AimsOfFaction(factionIndex++))
            rows.push_back({FactionAimKey(group, *aim), aim->m_Title});
        rows.push_back({group.m_Key, TitleCase(group.m_Key)});
        rows.push_back({group.m_Faction, TitleCase(group.m_Faction)});
        rows.push_back({std::string("suseptibility_") + group.m_Faction,
                        "Susceptibility to " + TitleCase(group.m_Faction)});
        const std::string align = std::string("align_towards_") + group.m_Faction;
        rows.push_back({align, "Aligning towards " + TitleCase(group.m_Faction)});
        // Here "desc_" stands before the key, unlike the "_desc" that follows the keys of
        // ideologies, positions and laws.
        rows.push_back({"desc_" + align, "The nation drifts towards the " + TitleCase(group.m_Faction) + "."});
        rows.push_back({std::string("FACTIONCOMMENT_") + group.m_Faction,
                         "The " + TitleCase(group.m_Faction) + " grow stronger."});
        rows.push_back({std::string("FACTIONCOMMENTBAD_") + group.m_Faction,
                         "The " + TitleCase(group.m_Faction) + " keep their doors shut."});
        for (const auto& ideology : group.m_Ideologies)
        {
            rows.push_back({ideology.first, TitleCase(ideology.first)});
            rows.push_back({std::string(ideology.first) + "_desc", "The ideology of the " +
                                                                      TitleCase(ideology.first) + "s."});
        }
    }
    for (const auto* list : {&FOLDERS, &PRACTICAL, &THEORETICAL})
        for (const char* key : *list)
        {
            rows.push_back({key, TitleCase(key)});
            // The short form is the first eight characters of the title; substr leaves a shorter
            // title whole.
            rows.push_back({std::string(key) + "_short", TitleCase(key).substr(0, 8)});
        }
    for (const SPosition& position : Positions())
    {
        rows.push_back({position.m_Key, TitleCase(position.m_Key)});
        rows.push_back({std::string(position.m_Key) + "_desc", "A seat of the cabinet."});
        for (const auto& type : position.m_Types)
        {
            rows.push_back({type.first, TitleCase(type.first)});
            rows.push_back({std::string(type.first) + "_desc", "A minister's personality."});
        }
    }
    for (const SGovernment& government : Governments())
    {
        const std::string key = government.m_Key;
        rows.push_back({key, TitleCase(key)});
        rows.push_back({key + "_desc", "A form of government."});
        // A term of 0 means a ruler without elections, so the title is "Leader"; any other length
        // gives "President". The female form below uses the same rule and the same words.
        rows.push_back({key + "_ruler", government.m_Duration == 0 ? "Leader" : "President"});
        rows.push_back({key + "_ruler_female", government.m_Duration == 0 ? "Leader" : "President"});
    }
    for (const auto& [group, laws] : LawGroups())
    {
        rows.push_back({group, TitleCase(group)});
        for (const char* law : laws)
        {
            rows.push_back({law, TitleCase(law)});
            rows.push_back({std::string(law) + "_desc", "A law of the nation."});
        }
    }
    for (const char* policy : OCCUPATION_POLICIES)
    {
        rows.push_back({policy, TitleCase(policy)});
        rows.push_back({std::string(policy) + "_desc", "A regime for occupied land."});
    }
    for (const auto& operation : COVERT_OPERATIONS)
    {
        rows.push_back({operation.first, TitleCase(operation.first)});
        rows.push_back({std::string(operation.first) + "_desc", "A covert operation."});
    }
    rows.insert(rows.end(), {{"COUP_DESC", "Stage a coup against the government of $TARGET$."},
                             {"COUP_NOT_ENOUGH_SUPPORT", "Nobody in the cabinet of $TARGET$ would back a coup."},
                             {"COUP_DESC_DISABLED", "No coup is possible here."},
                             {"COV_OPS_COST", "Cost in covert points: "},
                             {"COV_OPS_COST_LACKING", "Needs $COST$ covert points, we have $CURRENT$."}});
    const std::pair<const char*, const char*> spyMissions[] = {
        {"COUNTER_ESPIONAGE", "Counter-espionage"}, {"MILITARY", "Military intelligence"},
        {"TECH", "Technology theft"},               {"BOOST_RULING_PARTY", "Support the ruling party"},
        {"BOOST_OUR_PARTY", "Support our party"},   {"LOWER_NATIONAL_UNITY", "Lower national unity"},
        {"INCREASE_THREAT", "Raise the threat"},    {"RAISE_NATIONAL_UNITY", "Raise national unity"},
        {"COVERT_OPS", "Covert operations"},        {"NONE", "No mission"},
    };
    for (const auto& [key, title] : spyMissions)
    {
        // The mission's name is placed between prefix and suffix, so "TECH" gives
        // "SPYMISSION_TECH_TITLE" and "SPYMISSION_TECH_DESC".
        rows.push_back({std::string("SPYMISSION_") + key + "_TITLE", title});
        rows.push_back({std::string("SPYMISSION_") + key + "_DESC", std::string(title) + " is the main work of our spies here."});
    }
    return rows;
}
