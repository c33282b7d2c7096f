// The sample events of the effects on one country or province, and the
// tooltip texts of those effects.

#include "worldgen/country_effect_sample_writer.h"

#include "worldgen/modifier_file_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/technology_writer.h"

#include <string>

namespace
{
// Writes one event file with a country event and a province event, and the text rows that go with
// it. BuildCountryEffectSampleEvents picks a home country, then strings together blocks of effect
// lines from the small builders, giving each event two options with different mixes of the same
// blocks. Those builders return finished lines, indented for the inside of an option, so they can
// be joined in any grouping. The two row functions supply the titles, option texts and tooltips,
// and depend on the same ids and the same pool table as the events.
constexpr int COUNTRY_EVENT_ID = COUNTRY_EFFECT_SAMPLE_COUNTRY_EVENT;
constexpr int PROVINCE_EVENT_ID = COUNTRY_EFFECT_SAMPLE_PROVINCE_EVENT;
constexpr const char* REBEL_TAG = "REB";
// PoliticsLines cuts this prefix off by length alone, so the tags must begin with it.
constexpr const char* FACTION_MODIFIER_PREFIX = "align_towards_";

// The pool keywords with the goods' part of their text keys and names.
struct SPoolSample
{
    // The three forms differ in use: "rare_materials" is written in the event, "RARE_MATERIALS"
    // goes into keys such as ADD_PROVINCE_RARE_MATERIALS_EFFECT, and "rare materials" is what the
    // player reads.
    const char* m_Keyword;
    const char* m_Key;
    const char* m_Name;
};

// The order matters to PoolLines, which deals out its values by position. A new entry also adds
// four text rows.
const SPoolSample POOLS[] = {
    {"supplies", "SUPPLIES", "supplies"},      {"fuel", "FUEL", "fuel"},
    {"money", "MONEY", "money"},               {"crude_oil", "CRUDE_OIL", "crude oil"},
    {"metal", "METAL", "metal"},               {"energy", "ENERGY", "energy"},
    {"rare_materials", "RARE_MATERIALS", "rare materials"},
};

// The first playable country with land and ministers.
const SWorldCountry* ChooseHome(const std::vector<SWorldCountry>& countries)
{
    // The order of the list decides, and the result points into it, so the list must outlive its
    // use.
    for (const SWorldCountry& country : countries)
    {
        // MinisterLines takes the first and last minister without a check of its own and relies on
        // this condition.
        if (country.m_Tag != REBEL_TAG && !country.m_Provinces.empty() && !country.m_Ministers.empty())
            return &country;
    }
    return nullptr;
}

// The effects must already end in a newline. For an id of 7 and the letter A the name is
// EVT_7_OPTA, the key GetCountryEffectSampleTextRows has to provide.
std::string Option(int id, char letter, const std::string& effects)
{
    return "\toption = {\n\t\tname = \"EVT_" + std::to_string(id) + "_OPT" + letter + "\"\n" + effects + "\t}\n";
}

// Leaves the event's brace open; the caller adds the trigger and the options and then closes it.
std::string Head(const char* kind, int id)
{
    const std::string key = "EVT_" + std::to_string(id);
    return std::string(kind) + " = {\n\tid = " + std::to_string(id) + "\n\ttitle = \"" + key + "_NAME\"\n\tdesc = \"" +
           key + "_DESC\"\n\tpicture = \"frontier\"\n\tis_triggered_only = yes\n";
}

std::string Line(const std::string& key, const std::string& value)
{
    return "\t\t" + key + " = " + value + "\n";
}

// Each pool keyword with a gain, a loss, a decimal, 0 and "this".
std::string PoolLines()
{
    // Seven pools share five values, so the count wraps round: supplies 100, fuel -50, money 2.7,
    // crude oil 0, metal "this", energy 100, rare materials -50.
    const char* const values[] = {"100", "-50", "2.7", "0", "this"};
    std::string text;
    std::size_t n = 0;
    for (const SPoolSample& pool : POOLS)
        text += Line(pool.m_Keyword, values[n++ % std::size(values)]);
    // A second, much larger loss for metal, after the "this" it got from the loop.
    text += Line("metal", "-1000");
    return text;
}

std::string ValueLines()
{
    std::string text;
    for (const char* keyword : {"war_exhaustion", "manpower", "neutrality", "officer_pool", "dissent", "organisation",
                                "popularity"})
    {
        // Every keyword takes all four values, a gain, a fractional loss, zero and a scope word,
        // which makes 28 lines.
        for (const char* value : {"2", "-1.5", "0", "this"})
            text += Line(keyword, value);
    }
    text += Line("manpower", "1.25") + Line("war_exhaustion", "from");
    // National unity stands outside the loop, with whole numbers and "from" only.
    text += Line("national_unity", "5") + Line("national_unity", "-3") + Line("national_unity", "from");
    return text;
}

std::string TechnologyLines()
{
    const std::vector<STechnologySample> technologies = GetTechnologySamples();
    std::string text;
    // The first technology gets a fractional gain and a loss; with no technologies the text stays
    // empty.
    if (!technologies.empty())
        text += Line(technologies.front().m_Key, "2.9") + Line(technologies.front().m_Key, "-1");
    // Needs a second technology, so that the one raised to its highest level is not the one
    // changed above.
    if (technologies.size() > 1)
        text += Line(technologies.back().m_Key, std::to_string(technologies.back().m_MaxLevel));
    return text;
}

// "remove_minister" in its three forms and a position given a minister who
// may hold it.
std::string MinisterLines(const SWorldCountry& home)
{
    // The last minister is appointed and the first is removed by id below. With a single minister
    // both are the same person.
    const SWorldMinister& minister = home.m_Ministers.back();
    std::string text = Line("remove_minister", "yes");
    if (!minister.m_Positions.empty())
    {
        // The appointment comes before the removal by position, so that the position is filled
        // when it is cleared.
        text += Line(minister.m_Positions.front().first, std::to_string(minister.m_Id));
        text += Line("remove_minister", minister.m_Positions.front().first);
    }
    text += Line("remove_minister", std::to_string(home.m_Ministers.front().m_Id));
    return text;
}

std::string PoliticsLines(const SWorldCountry& home)
{
    const SPoliticalChoices& choices = GetPoliticalChoices();
    std::string text;
    if (!choices.m_Governments.empty())
        text += Line("government", choices.m_Governments.back().first);
    // Besides a government key, the value may be a scope word or a country tag.
    text += Line("government", "this") + Line("government", "from") + Line("government", "REB");
    if (!choices.m_Ideologies.empty())
    {
        text += Line("coup_by", choices.m_Ideologies.back());
        // The nested block sits beside the two number entries, so its own brace closes before the
        // ideology's. With a single ideology this line and the next one name the same key.
        text += "\t\t" + choices.m_Ideologies.front() +
                " = { organisation = 5 popularity = -2.5 unknown_key = { a = 1 } }\n";
        text += "\t\t" + choices.m_Ideologies.back() + " = { organisation = -1 popularity = -1 }\n";
    }
    text += Line("coup_by", "from") + Line("coup_by", "this");
    text += Line("coup_by", home.m_Ideology);
    const std::vector<std::string> influences = GetAlignTowardsModifierTags();
    if (!influences.empty())
    {
        // Drops the first 14 characters: "align_towards_axis" gives "axis". A tag shorter than the
        // prefix would make substr throw std::out_of_range.
        const std::string faction = influences.front().substr(std::string(FACTION_MODIFIER_PREFIX).size());
        // Joining comes first, so that there is a membership to leave.
        text += Line("join_faction", faction) + Line("leave_faction", faction);
    }
    return text;
}

// Two event modifiers, for 30 days and for good, added and then removed.
std::string ModifierLines(const char* scope)
{
    const std::vector<std::string> modifiers = GetEventModifierTags();
    std::string text;
    // The scope word completes the keyword: "country" gives add_country_modifier. With one
    // modifier there is one line of 30 days, with none the text is empty.
    for (std::size_t i = 0; i < modifiers.size() && i < 2; ++i)
        text += std::string("\t\tadd_") + scope + "_modifier = { name = " + modifiers[i] +
                " duration = " + (i == 0 ? "30" : "-1") + " }\n";
    // Runs over the same entries once all have been added, so each removal names a modifier given
    // above.
    for (std::size_t i = 0; i < modifiers.size() && i < 2; ++i)
        text += Line(std::string("remove_") + scope + "_modifier", modifiers[i]);
    return text;
}

// Flags the generated conditions test, set, cleared and set again.
std::string FlagLines()
{
    // In this order "rearmed" ends up set, while the global and the province flag end up cleared.
    // "sample_never_set" is cleared without having been set here.
    return Line("set_country_flag", "rearmed") + Line("clr_country_flag", "rearmed") +
           Line("set_country_flag", "rearmed") + Line("clr_country_flag", "sample_never_set") +
           Line("set_global_flag", "world_crisis") + Line("clr_global_flag", "world_crisis") +
           Line("set_province_flag", "sample_harbour_closed") + Line("clr_province_flag", "sample_harbour_closed");
}
} // namespace

SGeneratedFile BuildCountryEffectSampleEvents(const std::vector<SWorldCountry>& countries)
{
    // May be null when no country qualifies. The events are still written, without the politics
    // and minister lines.
    const SWorldCountry* home = ChooseHome(countries);
    std::string text = Head("country_event", COUNTRY_EVENT_ID);
    text += "\ttrigger = { year = 1930 }\n";
    text += Option(COUNTRY_EVENT_ID, 'A', ValueLines() + TechnologyLines() + PoolLines());
    // The politics lines come before the minister lines, so a change of government is already done
    // when ministers are removed and appointed.
    text += Option(COUNTRY_EVENT_ID, 'B',
                   (home != nullptr ? PoliticsLines(*home) + MinisterLines(*home) : std::string()) +
                       ModifierLines("country") + FlagLines());
    text += "}\n";
    text += Head("province_event", PROVINCE_EVENT_ID);
    text += "\ttrigger = { year = 1930 }\n";
    text += Option(PROVINCE_EVENT_ID, 'A', PoolLines() + ModifierLines("province") + FlagLines());
    // The country effects again, this time inside a province event. The minister lines are left to
    // the country event.
    text += Option(PROVINCE_EVENT_ID, 'B',
                   ValueLines() + TechnologyLines() + ModifierLines("country") +
                       (home != nullptr ? PoliticsLines(*home) : std::string()));
    text += "}\n";
    return {"events/country_effect_samples.txt", std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::vector<SLocalisationRow> GetCountryEffectSampleTextRows()
{
    std::vector<SLocalisationRow> rows;
    // Four rows per event. The keys must match those written by Head and Option, so a third option
    // would need its own row here.
    for (const int id : {COUNTRY_EVENT_ID, PROVINCE_EVENT_ID})
    {
        const std::string key = "EVT_" + std::to_string(id);
        rows.push_back({key + "_NAME", id == COUNTRY_EVENT_ID ? "Reforms in $COUNTRY$" : "Unrest in $PROVINCENAME$"});
        rows.push_back({key + "_DESC", "The government of $COUNTRY$ must act."});
        rows.push_back({key + "_OPTA", "Mobilise the nation."});
        rows.push_back({key + "_OPTB", "Reshape the cabinet."});
    }
    return rows;
}

std::vector<SLocalisationRow> GetCountryEffectTextRows()
{
    // The dollar names are places to be filled in and must stay spelled as they are. Some loss
    // texts say "less" in words, others show the bare $VALUE$, as for national unity.
    std::vector<SLocalisationRow> rows = {
        {"WAREXHAUSTION_EFFECT", "War exhaustion: $DIRECTION$ $VALUE$ ($PERC$)"},
        {"ADD_MANPOWER_EFFECT", "Manpower: $VALUE$ more"},
        {"REMOVE_MANPOWER_EFFECT", "Manpower: $VALUE$ less"},
        {"TECH_INVEST", "Research of $TECH$: $DIRECTION$ $VALUE$"},
        {"GOV_CHANGE", "The government becomes $GOV$"},
        {"PERFORM_COUP", "The $PARTY$ seizes power"},
        {"JOIN_FACTION_EFFECT", "Joins the $FACTION$"},
        {"LEAVE_FACTION_EFFECT", "Leaves the $FACTION$"},
        {"MODIFIER_ADDED", "$WHERE$ gains $WHAT$ until$DATE$:\n$EFFECT$"},
        {"MODIFIER_REMOVED", "$WHERE$ loses $WHAT$"},
        {"REMOVE_MINISTER_EFFECT", "$NAME$ leaves the cabinet"},
        {"REPLACE_MINISTER_EFFECT", "$NAME$ becomes $POSITION$"},
        {"ADD_UNITY_EFFECT", "National unity: $VALUE$ more"},
        {"REMOVE_UNITY_EFFECT", "National unity: $VALUE$"},
        {"ADD_NEUTRALITY_EFFECT", "Neutrality of $COUNTRY$: $VALUE$ more"},
        {"REMOVE_NEUTRALITY_EFFECT", "Neutrality of $COUNTRY$: $VALUE$"},
        {"ADD_ORGANISATION_POPULARITY_EFFECT", "$IDEOLOGY$: organisation $ORGANISATION$, popularity $POPULARITY$"},
        {"REMOVE_ORGANISATION_POPULARITY_EFFECT", "$IDEOLOGY$ loses organisation $ORGANISATION$ and popularity $POPULARITY$"},
        {"ADD_OFFICERS_EFFECT", "Officers of $COUNTRY$: $VALUE$ more"},
        {"REMOVE_OFFICERS_EFFECT", "Officers of $COUNTRY$: $VALUE$"},
        {"ADD_DISSENT_EFFECT", "Dissent: $VALUE$ more"},
        {"REMOVE_DISSENT_EFFECT", "Dissent: $VALUE$ less"},
        {"ADD_RULING_PARTY_ORG_EFFECT", "Organisation of the $NAME$: $VALUE$ more"},
        {"REMOVE_RULING_PARTY_ORG_EFFECT", "Organisation of the $NAME$: $VALUE$ less"},
        {"ADD_RULING_PARTY_POP_EFFECT", "Popularity of the $NAME$: $VALUE$ more"},
        {"REMOVE_RULING_PARTY_POP_EFFECT", "Popularity of the $NAME$: $VALUE$ less"},
    };
    // Four rows per pool, for gain and loss on a country and on a province. Fuel yields
    // ADD_FUEL_EFFECT, REMOVE_FUEL_EFFECT and the same two with PROVINCE_ before the goods.
    for (const SPoolSample& pool : POOLS)
    {
        const std::string key = pool.m_Key;
        const std::string name = pool.m_Name;
        rows.push_back({"ADD_" + key + "_EFFECT", "Stockpile: $VALUE$ " + name});
        // Worded like the gain, so only $VALUE$ can tell the reader which of the two it is.
        rows.push_back({"REMOVE_" + key + "_EFFECT", "Stockpile: $VALUE$ " + name});
        rows.push_back({"ADD_PROVINCE_" + key + "_EFFECT", "$PROVINCE$: $VALUE$ " + name});
        rows.push_back({"REMOVE_PROVINCE_" + key + "_EFFECT", "$PROVINCE$: $VALUE$ " + name});
    }
    return rows;
}
