// The decisions and missions of the sample world.

#include "worldgen/decision_writer.h"

#include <array>
#include <cstddef>

namespace
{
// Supplies two fixed script texts, one of decisions and one of missions, and derives the display
// texts that go with them. The scripts are returned unchanged, while the name arrays repeat their
// keys by hand; GetDecisionTextRows walks those arrays, not the scripts, to form the localisation
// keys. A key added, renamed or moved in a script therefore has to be changed in its array as
// well. Only the default mission headers depend on the countries passed in.
constexpr const char* DECISIONS = R"(political_decisions = {
	sample_reform_budget = {
		potential = {
			has_country_flag = history_loaded
			NOT = { check_variable = { which = reform_level value = 3 } }
		}
		allow = { year = 1930 }
		effect = {
			change_variable = { which = reform_level value = 1 }
			random_list = {
				50 = { change_variable = { which = reform_bonus value = 0.5 } }
				50 = { }
			}
		}
		ai_will_do = { factor = 1 }
	}
	sample_national_pact = {
		major = yes
		potential = { exists = yes }
		allow = { }
		effect = {
			set_variable = { which = national_pact value = 1.5 }
			threat = { who = all value = 2 }
			add_ai_strategy = {
				initialized = no
				consolidate = yes
				static = no
				personality = diplomacy
				max_subunits = 6
				land_perc = 0.6
				air_perc = 0.2
				naval_perc = 0.2
				armor_bias = 0.3
				conquer_prov = { id = 1 value = 30 }
				defend_prov = { id = 2 value = 40 }
				building_prov = { key = "industry" id = 2 value = 20 }
				threat = { id = "GER" value = 50 }
				antagonize = { id = "ENG" value = 60 }
				befriend = { id = "SOV" value = 70 }
				protect = { id = "SOV" value = 30 }
				rival = { id = "ENG" value = 20 }
				vassal = { id = "SOV" value = 10 }
				military_access = { id = "GER" value = 15 }
				war_with = { id = "ENG" value = 1.500000 date = "1936.1.1.0" }
			}
			fixed_ai_strategy = no
		}
		ai_will_do = { factor = 0 }
	}
	sample_founding_charter = {
		potential = { always = yes }
		allow = { NOT = { check_variable = { which = charter value = 1 } } }
		effect = { set_variable = { which = charter value = 1 } }
	}
}
diplomatic_decisions = {
	sample_ease_tension = {
		potential = { OR = { ai = yes ai = no } }
		allow = { NOT = { has_country_flag = sample_never_set } }
		effect = {
			threat = { who = all value = -1 }
			random = { chance = 50 change_variable = { which = tension_eased value = 1 } }
		}
		ai_will_do = {
			factor = 2
			modifier = { factor = 0 year = 1960 }
			modifier = { factor = 1 active_mission = sample_mission_good_neighbour }
			modifier = { factor = 1 last_mission = sample_mission_stability }
		}
	}
	sample_open_embassies = {
		potential = { exists = yes }
		allow = { has_country_flag = history_loaded }
		effect = { set_variable = { which = embassies value = 1 } }
	}
	sample_neutral_conference = {
		potential = { ai = no }
		allow = { year = 1940 }
		effect = { change_variable = { which = conferences value = 1 } }
	}
}
)";

// The texts refer to each other by name. sample_ease_tension above weighs
// sample_mission_good_neighbour and sample_mission_stability, and the stability mission succeeds
// on the variable "charter", which sample_founding_charter sets; renaming one side alone breaks
// the link without a compile error. The blocks differ on purpose in what they leave out: the first
// has no type, the settle and sea lane missions have no abort, and the rival and threat missions
// have neither success nor abort.
constexpr const char* MISSIONS = R"(sample_mission_stability = {
	chance = {
		factor = 2
		modifier = { factor = 2 ai = yes }
	}
	allow = { exists = yes }
	success = { check_variable = { which = charter value = 1 } }
	abort = { }
	effect = { change_variable = { which = missions_done value = 1 } }
}
sample_mission_hold_province = {
	type = our_provinces
	chance = { factor = 1 }
	allow = { always = yes }
	success = { }
	abort = { year = 1960 }
	effect = { change_variable = { which = provinces_held value = 1 } }
}
sample_mission_border_claim = {
	type = neighbor_provinces
	chance = {
		factor = 1
		modifier = { factor = 3 has_country_flag = history_loaded }
	}
	allow = { NOT = { has_country_flag = sample_never_set } }
	success = { check_variable = { which = border_claims value = 2 } }
	abort = { year = 1960 }
	effect = { change_variable = { which = border_claims value = 1 } }
}
sample_mission_settle = {
	type = empty_provinces
	chance = { factor = 1 }
	allow = { always = yes }
	success = { always = yes }
	effect = { set_variable = { which = settled value = 1 } }
}
sample_mission_enemy_ground = {
	type = enemy_provinces
	chance = { factor = 2 }
	allow = { always = yes }
	success = { check_variable = { which = victories value = 1 } }
	abort = { year = 1960 }
	effect = { change_variable = { which = victories value = 1 } }
}
sample_mission_sea_lane = {
	type = sea_zones
	chance = { factor = 1 }
	allow = { year = 1930 }
	success = { check_variable = { which = sea_lanes value = 1 } }
	effect = { change_variable = { which = sea_lanes value = 1 } }
}
sample_mission_good_neighbour = {
	type = neighbor_countries
	chance = {
		factor = 1
		modifier = { factor = 0.5 ai = no }
	}
	allow = { exists = yes }
	success = { check_variable = { which = friendship value = 1 } }
	abort = { NOT = { exists = yes } }
	effect = { threat = { who = all value = -1 } }
}
sample_mission_rival = {
	type = rival_countries
	chance = { factor = 1 }
	allow = { always = yes }
	effect = { change_variable = { which = rivalry value = 1 } }
}
sample_mission_threat = {
	type = threat_countries
	chance = { factor = 1 }
	allow = { always = yes }
	effect = { change_variable = { which = deterrence value = 1 } }
}
sample_mission_war_aim = {
	type = war_countries
	chance = { factor = 3 }
	allow = { exists = yes }
	success = { check_variable = { which = war_aims value = 1 } }
	abort = { NOT = { exists = yes } }
	effect = { set_variable = { which = war_aims value = 1 } }
}
)";

// Same order as the keys in DECISIONS, the three political ones first and then the three
// diplomatic ones; nothing compares the two.
constexpr std::array<const char*, 6> DECISION_NAMES = {"sample_reform_budget",    "sample_national_pact",
                                                        "sample_founding_charter", "sample_ease_tension",
                                                        "sample_open_embassies",   "sample_neutral_conference"};
// Order matters twice here: it is the file order that GetSampleMissionNames promises, and the
// position decides which missions get a header of their own in GetDecisionTextRows. Inserting a
// name in the middle shifts that choice for all the names after it.
constexpr std::array<const char*, 10> MISSION_NAMES = {
    "sample_mission_stability",     "sample_mission_hold_province", "sample_mission_border_claim",
    "sample_mission_settle",        "sample_mission_enemy_ground",  "sample_mission_sea_lane",
    "sample_mission_good_neighbour", "sample_mission_rival",        "sample_mission_threat",
    "sample_mission_war_aim"};
// Countries whose missions without a header of their own get one by tag.
constexpr std::size_t DEFAULT_HEADER_COUNT = 4;
} // namespace

std::string BuildDecisionFile()
{
    return DECISIONS;
}

std::string BuildMissionFile()
{
    return MISSIONS;
}

std::vector<std::string> GetSampleDecisionNames()
{
    return {DECISION_NAMES.begin(), DECISION_NAMES.end()};
}

std::vector<std::string> GetSampleMissionNames()
{
    return {MISSION_NAMES.begin(), MISSION_NAMES.end()};
}

namespace
{
// The name a player reads for a sample decision's or mission's key: the
// words after the sample prefix, the first capitalised ("sample_ease_tension"
// reads "Ease tension").
std::string ReadableName(const std::string& key)
{
    std::string words = key;
    // The longer prefix has to be tried first, since "sample_" also begins every mission key.
    // "sample_mission_sea_lane" becomes "sea_lane" and in the end "Sea lane"; with the order
    // reversed it would read "Mission sea lane". The break stops a second prefix from being cut
    // off the remainder, and a key with neither prefix keeps all its words.
    for (const char* prefix : {"sample_mission_", "sample_"})
        if (words.rfind(prefix, 0) == 0)
        {
            words.erase(0, std::string(prefix).size());
            break;
        }
    for (char& c : words)
        if (c == '_')
            c = ' ';
    // Only the letters a to z are raised, independent of the locale; the empty test covers a key
    // that is nothing but a prefix.
    if (!words.empty() && words[0] >= 'a' && words[0] <= 'z')
        words[0] = static_cast<char>(words[0] - 'a' + 'A');
    return words;
}
} // namespace

std::vector<SLocalisationRow> GetDecisionTextRows(const std::vector<SWorldCountry>& countries)
{
    // Yields at most 44 rows: 12 for the decisions, 20 titles and descriptions plus 5 headers for
    // the missions, up to 4 default headers and 3 threat texts.
    std::vector<SLocalisationRow> rows;
    for (const char* name : DECISION_NAMES)
    {
        const std::string readable = ReadableName(name);
        rows.push_back({std::string(name) + "_title", readable});
        // The words between dollar signs are placeholders and are stored as they stand; nothing
        // here fills them in.
        rows.push_back({std::string(name) + "_desc", "$COUNTRY$ considers: " + readable + "."});
    }
    for (std::size_t index = 0; index < MISSION_NAMES.size(); ++index)
    {
        // The even positions 0, 2, 4, 6 and 8 get a header row below, which makes them the
        // stability, border claim, enemy ground, good neighbour and threat missions.
        const std::string name = MISSION_NAMES[index];
        const std::string readable = ReadableName(name);
        rows.push_back({name + "_title", "Mission: " + readable});
        rows.push_back({name + "_desc", "$COUNTRY$ pursues " + readable + " in $PROVINCENAME$ of $OWNERNAME$."});
        // Every other mission falls back on the default header of its holder.
        if (index % 2 == 0)
            rows.push_back({name + "_header", "Orders for $COUNTRY$"});
    }
    // Counts the rows written, not the countries visited, so skipped countries don't use up the
    // limit.
    std::size_t headers = 0;
    for (const SWorldCountry& country : countries)
    {
        if (headers == DEFAULT_HEADER_COUNT)
            break;
        // Countries without land, such as "REB" at the front of the list, get no header. With
        // fewer than four landed countries the loop simply ends early.
        if (country.m_Provinces.empty())
            continue;
        rows.push_back({"default_mission_header_" + country.m_Tag, "The mission of " + country.m_Name});
        ++headers;
    }
    // These keys belong to no single decision or mission, so they are added once, whatever the
    // countries are.
    rows.push_back({"ADD_THREAT_EFFECT", "$TARGET_COUNTRY$ feel $VALUE$ more threat from $COUNTRY$"});
    rows.push_back({"REMOVE_THREAT_EFFECT", "$TARGET_COUNTRY$ feel $VALUE$ less threat from $COUNTRY$"});
    rows.push_back({"ALL", "all countries"});
    return rows;
}
