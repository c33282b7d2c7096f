// The sample events of the effects between two countries.

#include "worldgen/diplomatic_effect_sample_writer.h"

#include "worldgen/history_writer.h"

#include <algorithm>
#include <string>

// Named, so that a unity build keeps these apart from the other sample writers'.
namespace diplomatic_effect_samples
{
// The number is used for the event's id and, through "EVT_80201", for its text keys. Script and
// texts both take it from here, so a change moves them together.
constexpr int TIES_EVENT_ID = 80201;
constexpr int WAR_EVENT_ID = 80202;
// A country with this tag is passed over when the two sides are chosen, even if it has land.
constexpr const char* REBEL_TAG = "REB";
// Set by no script: the events fire only when a scenario or a test sets it.
constexpr const char* SAMPLE_FLAG = "diplomatic_effect_samples";

// The first country with land (and its place in the list), and another.
struct SSides
{
    // Points into the caller's country list, as m_Other does, so the list must outlive this struct
    // and stay unchanged. Null means that no country qualified.
    const SWorldCountry* m_Home = nullptr;
    std::size_t m_HomePosition = 0;
    const SWorldCountry* m_Other = nullptr;
};

// Skips the rebels and countries without provinces, then takes the first two that remain. For a
// list of REB, a landless country, A and B, the home is A with position 2 and the other is B. With
// only one fit country m_Other stays null.
SSides ChooseSides(const std::vector<SWorldCountry>& countries)
{
    SSides sides;
    for (std::size_t i = 0; i < countries.size(); ++i)
    {
        const SWorldCountry& country = countries[i];
        if (country.m_Tag == REBEL_TAG || country.m_Provinces.empty())
            continue;
        if (sides.m_Home == nullptr)
        {
            sides.m_Home = &country;
            // The index in the full list, skipped countries counted, because GetLeaderId is later
            // called with it.
            sides.m_HomePosition = i;
        }
        else if (sides.m_Other == nullptr)
            sides.m_Other = &country;
    }
    return sides;
}

// Gives the key of the first region that is not sea, or an empty string if there is none. WarEvent
// takes the empty string as the sign to leave regions out.
std::string FirstLandRegion(const SWorldMap& map)
{
    const auto land = std::find_if(map.m_Regions.begin(), map.m_Regions.end(),
                                   [](const SWorldArea& region) { return !region.m_Sea; });
    return land != map.m_Regions.end() ? land->m_Key : std::string();
}

// The letter ends the text key: id 80201 with 'A' gives EVT_80201_OPTA. The effects must bring
// their own two tabs and end with a newline, as the closing brace follows directly.
std::string Option(int id, char letter, const std::string& effects)
{
    return "\toption = {\n\t\tname = \"EVT_" + std::to_string(id) + "_OPT" + letter + "\"\n" + effects + "\t}\n";
}

// Opens the event block and leaves it open; TiesEvent and WarEvent add their options and then the
// closing brace.
std::string Head(int id)
{
    const std::string key = "EVT_" + std::to_string(id);
    return "country_event = {\n\tid = " + std::to_string(id) + "\n\ttitle = \"" + key + "_NAME\"\n\tdesc = \"" + key +
           "_DESC\"\n\tpicture = \"frontier\"\n\tis_triggered_only = yes\n\ttrigger = { has_country_flag = " +
           SAMPLE_FLAG + " }\n";
}

std::string TiesEvent(const std::string& other, std::size_t homePosition)
{
    const int position = static_cast<int>(homePosition);
    std::string text = Head(TIES_EVENT_ID);
    text += Option(TIES_EVENT_ID, 'A',
                   "\t\tcasus_belli = " + other + "\n\t\tcasus_belli = this\n\t\tcasus_belli = from\n"
                   "\t\tadd_casus_belli = " + other + "\n\t\tadd_casus_belli = from\n"
                   "\t\trelation = { who = " + other + " value = -25 }\n"
                   "\t\trelation = { who = from value = 12.5 }\n\t\trelation = { who = this value = 5 }\n"
                   "\t\tcreate_alliance = " + other + "\n\t\tcreate_alliance = from\n\t\tremove_fow = 6\n");
    // Each tie is started and then ended within the same option, so the order of the pairs
    // matters. The two leaders are numbers 1 and 2 of the home country's position.
    text += Option(TIES_EVENT_ID, 'B',
                   "\t\tguarantee = " + other + "\n\t\tend_guarantee = " + other + "\n"
                   "\t\tmilitary_access = " + other + "\n\t\tend_military_access = " + other + "\n"
                   "\t\tnon_aggression_pact = " + other + "\n\t\tend_non_aggression_pact = " + other + "\n"
                   "\t\tleave_alliance = from\n\t\tend_war = " + other + "\n\t\tcreate_vassal = from\n"
                   "\t\tdo_election = this\n\t\tdo_election = " + other + "\n"
                   "\t\tkill_leader = " + std::to_string(GetLeaderId(position, 1)) + "\n"
                   "\t\tkill_leader = " + std::to_string(GetLeaderId(position, 2)) + "\n");
    return text + "}\n";
}

std::string WarEvent(const std::string& other, const std::string& region)
{
    // The leading space lets this follow "demand_territory" directly. Without a region the goal is
    // written with no region clause at all.
    const std::string inRegion = region.empty() ? std::string() : " region = " + region;
    std::string text = Head(WAR_EVENT_ID);
    // An undeclared war is written only with a region to name. The conditional needs its
    // parentheses, since "+" binds tighter than "?:".
    text += Option(WAR_EVENT_ID, 'A',
                   "\t\twar = {\n\t\t\ttarget = " + other + "\n"
                   "\t\t\tattacker_goal = { casus_belli = conquer }\n"
                   "\t\t\tattacker_goal = { casus_belli = demand_territory" + inRegion + " }\n"
                   "\t\t\tdefender_goal = { casus_belli = conquer }\n\t\t}\n" +
                       (region.empty() ? std::string()
                                       : "\t\tundeclared_war = { target = " + other + " region = " + region + " }\n") +
                       "\t\tadd_wargoal = { target = " + other +
                       " war_goal = { casus_belli = demand_territory" + inRegion + " } }\n");
    text += Option(WAR_EVENT_ID, 'B',
                   "\t\twar = { target = from limited = no call_ally = yes }\n\t\twar = { target = this }\n"
                   "\t\tinherit = " + other + "\n\t\tsurrender_inherit = from\n\t\trelease = " + other + "\n"
                   "\t\trelease_vassal = " + other + "\n\t\trelease_vassal = this\n\t\trelease_vassal = random\n");
    return text + "}\n";
}
} // namespace diplomatic_effect_samples

namespace samples = diplomatic_effect_samples;

// Without any fit country the file is still returned, with empty contents, so its path is present
// for every world.
SGeneratedFile BuildDiplomaticEffectSampleEvents(const SWorldMap& map, const std::vector<SWorldCountry>& countries)
{
    const samples::SSides sides = samples::ChooseSides(countries);
    std::string text;
    if (sides.m_Home != nullptr)
    {
        // In a world with one fit country the events name that country itself as the other side,
        // so the script never holds an empty tag.
        const std::string other = sides.m_Other != nullptr ? sides.m_Other->m_Tag : sides.m_Home->m_Tag;
        text += samples::TiesEvent(other, sides.m_HomePosition);
        text += samples::WarEvent(other, samples::FirstLandRegion(map));
    }
    return {"events/diplomatic_effect_samples.txt", std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Returns the effect descriptions followed by the texts of both events, whether or not the events
// were written.
std::vector<SLocalisationRow> GetDiplomaticEffectTextRows()
{
    std::vector<SLocalisationRow> rows = {
        {"GAIN_CB", "Gain a casus belli against $WHO$"},
        {"REV_GAIN_CB", "$ACTIVE$ gains a casus belli against $PASSIVE$"},
        {"RELATION_CHANGE_SHORT", "Relations with $PASSIVE$: $MUCH$"},
        {"RELATION_CHANGE", "Relations between $ACTIVE$ and $PASSIVE$: $MUCH$"},
        {"ALLIANCE_EFFECT", "An alliance with $WHO$"},
        {"REMOVE_FOW", "The fog over $COUNTRY$ lifts for $MONTHS$ months"},
        {"INHERIT", "$WHO$ is annexed"},
        {"SURRENDER_INHERIT", "$WHO$ surrenders and is annexed"},
        {"RELEASE", "$WHO$ is released"},
        {"ELECTION_EFFECT", "$WHO$ holds an election"},
        {"KILL_LEADER_EFFECT", "$NAME$ leaves the service"},
        {"START_GUARANTEE_EFFECT", "$COUNTRY$ guarantees the independence of $TARGET_COUNTRY$"},
        {"END_GUARANTEE_EFFECT", "$COUNTRY$ no longer guarantees $TARGET_COUNTRY$"},
        {"GRANT_MILITARY_ACCESS_EFFECT", "$COUNTRY$ grants military access to $TARGET_COUNTRY$"},
        {"REVOKE_MILITARY_ACCESS_EFFECT", "$COUNTRY$ revokes the military access of $TARGET_COUNTRY$"},
        {"START_NON_AGGRESSION_PACT_EFFECT", "$COUNTRY$ and $TARGET_COUNTRY$ sign a non-aggression pact"},
        {"END_NON_AGGRESSION_PACT_EFFECT", "$COUNTRY$ ends its non-aggression pact with $TARGET_COUNTRY$"},
        {"LEAVE_ALLIANCE_EFFECT", "$COUNTRY$ leaves its alliance with $TARGET_COUNTRY$"},
        {"END_WAR_EFFECT", "$TARGET_COUNTRY$ leaves the war with $COUNTRY$"},
        {"CREATE_VASSAL_EFFECT", "$TARGET_COUNTRY$ becomes a vassal of $COUNTRY$"},
        {"RELEASE_VASSAL_EFFECT", "$TARGET$ is released as a vassal"},
        {"WAR_EFFECT", "War is declared on $WHO$"},
        {"ADD_UNDECLARED_REGION_EFFECT", "Undeclared fighting in "},
        {"WARGOAL_EFFECT", "New war goal: $GOAL$"},
    };
    // The endings must match those Head and Option write: _NAME, _DESC, _OPTA and _OPTB. A third
    // option in an event would need its own row here.
    for (const int id : {samples::TIES_EVENT_ID, samples::WAR_EVENT_ID})
    {
        const std::string key = "EVT_" + std::to_string(id);
        rows.push_back({key + "_NAME", id == samples::TIES_EVENT_ID ? "New ties for $COUNTRY$" : "The sword of $COUNTRY$"});
        rows.push_back({key + "_DESC", "What $FROMCOUNTRY$ did changes how the nations stand."});
        rows.push_back({key + "_OPTA", "Speak to them."});
        rows.push_back({key + "_OPTB", "Act at once."});
    }
    return rows;
}
