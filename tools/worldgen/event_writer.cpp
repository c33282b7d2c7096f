// The events of the sample world.

#include "worldgen/event_writer.h"

#include "script/on_action_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace
{
// Country conditions the game tests, by keyword.
constexpr std::array<const char*, 9> COUNTRY_CONDITIONS = {
    "year = 1930",
    "month = 2",
    "ai = yes",
    "exists = yes",
    "always = yes",
    "NOT = { has_country_flag = sample_event_done }",
    "OR = { year = 1938 month = 5 }",
    "date = 1936.3.1",
    "NOT = { has_global_flag = sample_world_war }",
};
// Option and immediate effects the game carries out, by keyword; the event
// chains start at the chain file's events.
constexpr std::array<const char*, 7> EFFECTS = {
    "random = { chance = 30 }",
    "random_list = { 60 = { } 40 = { } }",
    "any_owned = { limit = { always = yes } }",
    "country_event = 80001",
    "random_owned = { limit = { always = yes } province_event = 80003 }",
    "random_owned = { limit = { always = yes } }",
    "",
};
// Triggered-only events that chains and on-actions reach: 80001 fires the
// fire-once 80002 twice and the province event 80003 in its capital; 80004
// never holds, 80005 always does; 80006 fires 80003 in every owned province.
constexpr const char* CHAIN_EVENTS = R"(country_event = {
	id = 80001
	title = "EVT_80001_NAME"
	desc = "EVT_80001_DESC"
	is_triggered_only = yes
	immediate = { country_event = 80002 }
	option = {
		name = "EVT_80001_OPTA"
		country_event = 80002
		capital_scope = { province_event = 80003 }
	}
	option = {
		name = "EVT_80001_OPTB"
		ai_chance = { factor = 0 }
		country_event = 80006
	}
}
country_event = {
	id = 80002
	title = "EVT_80002_NAME"
	desc = "EVT_80002_DESC"
	is_triggered_only = yes
	fire_only_once = yes
	option = { name = "EVT_80002_OPTA" }
}
province_event = {
	id = 80003
	title = "EVT_80003_NAME"
	desc = "EVT_80003_DESC"
	is_triggered_only = yes
	trigger = { year = 1930 }
	option = { name = "EVT_80003_OPTA" random = { chance = 50 } }
}
country_event = {
	id = 80004
	title = "EVT_80004_NAME"
	desc = "EVT_80004_DESC"
	is_triggered_only = yes
	trigger = { always = no }
	option = { name = "EVT_80004_OPTA" }
}
country_event = {
	id = 80005
	title = "EVT_80005_NAME"
	desc = "EVT_80005_DESC"
	is_triggered_only = yes
	trigger = { always = yes }
	option = {
		name = "EVT_80005_OPTA"
		add_ai_strategy = { personality = military befriend = { id = "ENG" value = 40 } }
		fixed_ai_strategy = no
	}
	option = { name = "EVT_80005_OPTB" country_event = 80001 }
}
country_event = {
	id = 80006
	title = "EVT_80006_NAME"
	desc = "EVT_80006_DESC"
	is_triggered_only = yes
	fire_only_once = yes
	option = { name = "EVT_80006_OPTA" any_owned = { limit = { always = yes } province_event = 80003 } }
}
)";
// The chain events' texts: id and options.
constexpr std::array<std::pair<int, int>, 6> CHAIN_TEXTS = {
    std::pair{80001, 2}, std::pair{80002, 1}, std::pair{80003, 1},
    std::pair{80004, 1}, std::pair{80005, 2}, std::pair{80006, 1},
};
// Each theme becomes one file. PlanFiles looks for the name "provinces" to decide which file gets
// province events, so renaming that entry would turn them into country events.
constexpr std::array<const char*, 4> THEMES = {"politics", "economy", "military", "provinces"};
constexpr std::array<const char*, 5> PICTURES = {"parade", "factory", "harbour", "parliament", "frontier"};
// Ids of the sample mod's events start here.
constexpr int MOD_FIRST_ID = 90001;
// The mod's events take 90001 to 90003, clear of the chain file's 80001 to 80006 and of the
// counted ids from FIRST_ID, which end at 1600 for the 600 events of a large world.
constexpr int MOD_EVENT_COUNT = 3;
constexpr int FIRST_ID = 1001;

// A small deterministic generator: the same draws for the same event id.
class CDraws
{
public:
    // Works in unsigned numbers, where overflow wraps around by definition, so an id gives the
    // same sequence on each run and platform.
    explicit CDraws(int id) : m_State(static_cast<std::uint32_t>(id) * 2654435761u + 12345u) {}
    // Returns a number from 0 to range - 1; range must be above zero, as it is a divisor. The low
    // eight bits are dropped because they repeat after few steps in this kind of generator. The
    // state moves one step whatever the range, so a longer table changes the pick from it but not
    // the draws that follow.
    int Next(int range)
    {
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<int>((m_State >> 8) % static_cast<std::uint32_t>(range));
    }

private:
    std::uint32_t m_State;
};

// The number of scenario and themed events together. The chain events and the mod's events come on
// top.
int EventCount(EWorldSize size)
{
    switch (size)
    {
    case EWorldSize::TINY:
    case EWorldSize::ISLANDS: return 15;
    case EWorldSize::LARGE: return 600;
    default: return 150;
    }
}

int ScenarioEventCount(EWorldSize size)
{
    // Gives 12 for a large world and 3 for the default. For the smallest worlds 15 / 50 rounds
    // down to 0, and the lower bound still gives each scenario one event.
    return std::max(1, EventCount(size) / 50);
}

// What the script and the texts must agree on. BuildEvent and AddTexts both read it, so that each
// option and subtitle named in the script gets its text.
struct SEventPlan
{
    int m_Id = 0;
    bool m_Province = false;
    int m_Options = 1;
    bool m_Subtitle = false;
};

std::string Key(int id, const std::string& suffix)
{
    return "EVT_" + std::to_string(id) + "_" + suffix;
}

// Option 0 becomes A, so option 2 of event 1001 gives "EVT_1001_OPTC". The chain events spell the
// same pattern out by hand.
std::string OptionKey(int id, int option)
{
    return Key(id, std::string("OPT") + static_cast<char>('A' + option));
}

// Takes two draws, first the unit and then the amount: 10 to 309 days, 1 to 24 months or 1 to 3
// years.
std::string Duration(CDraws& draws)
{
    switch (draws.Next(3))
    {
    case 0: return "days = " + std::to_string(10 + draws.Next(300));
    case 1: return "months = " + std::to_string(1 + draws.Next(24));
    default: return "years = " + std::to_string(1 + draws.Next(3));
    }
}

// Takes one draw whatever the outcome. A plain factor of 0 goes to the first option alone; for the
// others that case writes no chance at all.
std::string AIChance(CDraws& draws, int option)
{
    switch (draws.Next(4))
    {
    case 0: return option == 0 ? "\t\tai_chance = { factor = 0 }\n" : "";
    case 1: return "\t\tai_chance = { factor = 2 modifier = { factor = 0.5 year = 1938 } }\n";
    case 2: return "\t\tai_chance = { days = 3 }\n";
    default: return "\t\tai_chance = { factor = 1.5 modifier = { factor = 0 NOT = { exists = yes } } }\n";
    }
}

std::string BuildEvent(const SEventPlan& plan)
{
    // Seeded by the id alone, so an event reads the same in each run. The order of the draws below
    // is part of the result: one added or moved changes what follows it in the event. A province
    // event already skips the draw for is_triggered_only, which its kind decides.
    CDraws draws(plan.m_Id);
    const int id = plan.m_Id;
    std::string text = plan.m_Province ? "province_event = {\n" : "country_event = {\n";
    text += "\tid = " + std::to_string(id) + "\n";
    text += "\ttitle = \"" + Key(id, "NAME") + "\"\n";
    if (plan.m_Subtitle)
        text += "\tsubtitle = \"" + Key(id, "SUB") + "\"\n";
    text += "\tdesc = \"" + Key(id, "DESC") + "\"\n";
    text += std::string("\tpicture = \"") + PICTURES[static_cast<std::size_t>(draws.Next(PICTURES.size()))] + "\"\n";
    // Province events start only through effects and on-actions.
    const bool triggeredOnly = plan.m_Province || draws.Next(10) == 0;
    if (triggeredOnly)
        text += "\tis_triggered_only = yes\n";
    if (draws.Next(8) == 0)
        text += "\tmajor = yes\n";
    if (draws.Next(5) == 0)
        text += "\tfire_only_once = yes\n";
    // The conditions in the table are for countries, so a province event gets a fixed trigger
    // instead of drawn ones.
    if (plan.m_Province)
        text += "\ttrigger = { year = 1930 }\n";
    else
    {
        text += "\ttrigger = {\n";
        // One or two conditions, drawn independently, so the same one can come up twice.
        const int conditions = 1 + draws.Next(2);
        for (int i = 0; i < conditions; ++i)
            text += std::string("\t\t") + COUNTRY_CONDITIONS[static_cast<std::size_t>(draws.Next(COUNTRY_CONDITIONS.size()))] + "\n";
        text += "\t}\n";
    }
    text += "\tmean_time_to_happen = {\n\t\t" + Duration(draws) + "\n";
    text += std::string("\t\tmodifier = { factor = 0.5 ") +
            COUNTRY_CONDITIONS[static_cast<std::size_t>(draws.Next(COUNTRY_CONDITIONS.size()))] + " }\n";
    if (draws.Next(4) == 0)
        text += "\t\tmodifier = { factor = 0 has_country_flag = sample_event_now }\n";
    text += "\t}\n";
    // Leaves out the last effect, the empty one, so that an immediate block has content. The empty
    // entry therefore has to stay at the end of the table.
    if (draws.Next(3) == 0)
        text += std::string("\timmediate = { ") + EFFECTS[static_cast<std::size_t>(draws.Next(EFFECTS.size() - 1))] + " }\n";
    for (int option = 0; option < plan.m_Options; ++option)
    {
        text += "\toption = {\n\t\tname = \"" + OptionKey(id, option) + "\"\n";
        text += AIChance(draws, option);
        // Draws from the whole table here. The empty entry stands for an option without an effect,
        // and the check below then writes no line for it.
        const std::string effect = EFFECTS[static_cast<std::size_t>(draws.Next(EFFECTS.size()))];
        if (!effect.empty())
            text += "\t\t" + effect + "\n";
        text += "\t}\n";
    }
    return text + "}\n";
}

SEventPlan PlanEvent(int id, bool province)
{
    // Uses another seed than BuildEvent does for the same id, so the plan can be made on its own
    // without using up draws of the event's text.
    CDraws draws(id * 7 + 3);
    SEventPlan plan;
    plan.m_Id = id;
    plan.m_Province = province;
    // From 1 to 4 options. AddTexts has four option texts and indexes them directly, so a higher
    // limit needs more texts there.
    plan.m_Options = 1 + draws.Next(4);
    plan.m_Subtitle = draws.Next(3) == 0;
    return plan;
}

// Every file's path and its events' plans, ids counted up from FIRST_ID.
struct SEventFilePlan
{
    std::string m_Path;
    std::vector<SEventPlan> m_Events;
};

// BuildEventFiles and GetEventTextRows each call this anew, and their keys match only when both
// pass the same size and years. For the default size and two years, the scenarios take 1001 to
// 1006 and the remaining 144 events make 36 per theme.
std::vector<SEventFilePlan> PlanFiles(EWorldSize size, const std::vector<int>& scenarioYears)
{
    std::vector<SEventFilePlan> files;
    // Counts on through all the files, so no id repeats. The scenarios come first, so another year
    // shifts the ids of the themed events.
    int id = FIRST_ID;
    const int perScenario = ScenarioEventCount(size);
    for (const int year : scenarioYears)
    {
        SEventFilePlan file{"events/" + GetScenarioEventFileName(year), {}};
        for (int i = 0; i < perScenario; ++i)
            file.m_Events.push_back(PlanEvent(id++, false));
        files.push_back(std::move(file));
    }
    // With many scenario years, one event each can exceed the world's total; the difference is
    // then held at 0, and the theme files are still written, but without events.
    const int themed = std::max(0, EventCount(size) - perScenario * static_cast<int>(scenarioYears.size()));
    for (std::size_t theme = 0; theme < THEMES.size(); ++theme)
    {
        SEventFilePlan file{std::string("events/") + THEMES[theme] + ".txt", {}};
        // The remainder goes one by one to the first themes. A tiny world with two years leaves 13
        // events: 4 for politics and 3 for each of the others.
        const int count = themed / static_cast<int>(THEMES.size()) +
                          (static_cast<int>(theme) < themed % static_cast<int>(THEMES.size()) ? 1 : 0);
        const bool province = std::string(THEMES[theme]) == "provinces";
        for (int i = 0; i < count; ++i)
            file.m_Events.push_back(PlanEvent(id++, province));
        files.push_back(std::move(file));
    }
    return files;
}

void AddTexts(std::vector<SLocalisationRow>& rows, const SEventPlan& plan)
{
    const int id = plan.m_Id;
    // The two kinds use different placeholders: a province event names its province, region and
    // owner, a country event its country and capital.
    if (plan.m_Province)
    {
        rows.push_back({Key(id, "NAME"), "Unrest in $PROVINCENAME$"});
        rows.push_back({Key(id, "DESC"), "The people of $PROVINCENAME$ in $REGIONNAME$ ($CONTINENTNAME$) "
                                         "look to $OWNERNAME$ in the year $YEAR$."});
    }
    else
    {
        rows.push_back({Key(id, "NAME"), "News from $COUNTRYNAME$"});
        rows.push_back({Key(id, "DESC"), "The $COUNTRY_ADJ$ government in $CAPITAL$ weighs its course in $YEAR$, and "
                                         "$THISCOUNTRY$ must decide."});
    }
    if (plan.m_Subtitle)
        rows.push_back({Key(id, "SUB"), "A matter for $COUNTRY$"});
    static constexpr std::array<const char*, 4> OPTION_TEXTS = {"We agree.", "We refuse.", "We wait and see.",
                                                                "We ask $COUNTRY_ADJ$ advisers."};
    for (int option = 0; option < plan.m_Options; ++option)
        rows.push_back({OptionKey(id, option), OPTION_TEXTS[static_cast<std::size_t>(option)]});
}

// Called for both the mod's script and its texts, so the two agree on ids, options and subtitles.
std::vector<SEventPlan> ModPlans()
{
    std::vector<SEventPlan> plans;
    for (int i = 0; i < MOD_EVENT_COUNT; ++i)
        plans.push_back(PlanEvent(MOD_FIRST_ID + i, false));
    return plans;
}
} // namespace

std::string GetScenarioEventFileName(int year)
{
    return "scenario_" + std::to_string(year) + ".txt";
}

std::vector<SGeneratedFile> BuildEventFiles(EWorldSize size, const std::vector<int>& scenarioYears)
{
    std::vector<SGeneratedFile> files;
    // Written for every world size, since the drawn effects and the on-actions refer to the events
    // in this file by id.
    const std::string chains = CHAIN_EVENTS;
    files.push_back({"events/chains.txt", std::vector<std::uint8_t>(chains.begin(), chains.end())});
    for (const SEventFilePlan& plan : PlanFiles(size, scenarioYears))
    {
        std::string text;
        for (const SEventPlan& event : plan.m_Events)
            text += BuildEvent(event);
        files.push_back({plan.m_Path, std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    return files;
}

std::string BuildOnActions()
{
    // The first list's first event never holds, so its second fires; the
    // surrender list's first entry names no event.
    std::string text = std::string(ON_BATTLE_WON) + " = {\n\t10 = 80004\n\t20 = 80005\n\t30 = 80001\n}\n";
    text += std::string(ON_SURRENDER) + " = {\n\t5 = 99999\n\t10 = 80005\n}\n";
    text += std::string(ON_ENCIRCLEMENT) + " = {\n\t10 = 80003\n}\n";
    // Counts only the lists written by the loop, so the names skipped below do not disturb the
    // alternation.
    int next = 0;
    for (const char* name : ON_ACTION_NAMES)
    {
        // A string, so that the comparisons below go by the characters and not by the pointer.
        const std::string own = name;
        if (own == ON_BATTLE_WON || own == ON_SURRENDER || own == ON_ENCIRCLEMENT)
            continue;
        // The first list gets 80005 alone, the second 80001 at 10 and 80005 at 20, and so on in
        // turn.
        text += own + " = {\n\t10 = " + (next++ % 2 == 0 ? "80005" : "80001\n\t20 = 80005") + "\n}\n";
    }
    return text;
}

SGeneratedFile BuildModEventFile(const std::string& modFolder)
{
    std::string text;
    for (const SEventPlan& plan : ModPlans())
        text += BuildEvent(plan);
    return {modFolder + "/events/sample_mod_events.txt", std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Needs the same size and years as BuildEventFiles, or keys in the scripts would lack texts. The
// mod's texts go into the same rows as the world's.
std::vector<SLocalisationRow> GetEventTextRows(EWorldSize size, const std::vector<int>& scenarioYears)
{
    std::vector<SLocalisationRow> rows;
    rows.push_back({"MINISTER_MESSAGE_ENTRY", "$TITLE$: $NAME$"});
    rows.push_back({"SPAWN_EVENT", "Leads to the event $WHICH$"});
    // The option counts in CHAIN_TEXTS are kept by hand beside the script, so an option added to a
    // chain event needs its count raised. Event 80001 with 2 gets texts for OPTA and OPTB.
    for (const auto& [id, options] : CHAIN_TEXTS)
    {
        rows.push_back({Key(id, "NAME"), "Consequences for $COUNTRY$"});
        rows.push_back({Key(id, "DESC"), "What began abroad reaches $COUNTRYNAME$."});
        for (int option = 0; option < options; ++option)
            rows.push_back({OptionKey(id, option), option == 0 ? "So be it." : "We look elsewhere."});
    }
    for (const SEventFilePlan& file : PlanFiles(size, scenarioYears))
        for (const SEventPlan& plan : file.m_Events)
            AddTexts(rows, plan);
    for (const SEventPlan& plan : ModPlans())
        AddTexts(rows, plan);
    return rows;
}
