#pragma once
// The named modifiers of the sample world: the files of static, event and
// triggered modifiers and of strategic resources in the "common" folder, and
// the localisation rows of their names and descriptions.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

inline constexpr const char* STATIC_MODIFIER_FILE_PATH = "common/static_modifiers.txt";
inline constexpr const char* EVENT_MODIFIER_FILE_PATH = "common/event_modifiers.txt";
inline constexpr const char* TRIGGERED_MODIFIER_FILE_PATH = "common/triggered_modifiers.txt";
inline constexpr const char* STRATEGIC_RESOURCE_FILE_PATH = "common/strategic_resources.txt";

// One modifier of every situation the game code applies by name ("war",
// "coastal", the difficulty levels ...), in the order the code looks them up.
std::string BuildStaticModifierFile();
// A few modifiers that events and decisions add for a time.
std::string BuildEventModifierFile();
// The names of the world's own objects that the triggered modifiers'
// conditions name: a country, a region, a technology, a building type, the
// country's capital (a province id) and a continent.
struct STriggerNames
{
    std::string m_CountryTag;
    std::string m_Region;
    std::string m_Technology;
    std::string m_Building;
    std::string m_HomeProvince;
    std::string m_Continent;
    std::string m_Leader;
    std::string m_SubUnit;
};

// The text with each "$TAG$", "$REGION$", "$TECHNOLOGY$", "$BUILDING$",
// "$HOME$" and "$CONTINENT$" replaced by its name.
std::string FillTriggerNames(std::string text, const STriggerNames& names);

// A few triggered modifiers, each with its "potential" and "trigger" blocks
// (one without either, which applies to every country). Together their
// conditions use every form of the condition framework: "and", "or", "not",
// a country tag, a province id, "this", "owner", "capital_scope", a region,
// "any_owned_province", a building and a technology by name, and leaf
// conditions of value and block form; every condition on the calendar,
// identity, flags, variables, timed modifiers, politics and research appears
// in each of its value forms; so does every condition on force sizes,
// battle statistics, units, leaders, brigades and supply, with a sub-unit
// type by name.
std::string BuildTriggeredModifierFile(const STriggerNames& names);
// A few strategic resources; none of their names is a keyword of the game.
std::string BuildStrategicResourceFile();

// The tags of the modifiers and resources of the four files, file by file.
std::vector<std::string> GetStaticModifierTags();
std::vector<std::string> GetEventModifierTags();
std::vector<std::string> GetTriggeredModifierTags();
std::vector<std::string> GetStrategicResourceTags();

// The name of every modifier of the three modifier files and its description
// ("desc_" + tag), the name of every resource and of "noStrategicResource" and
// its description (name + "_desc"); each key once.
std::vector<SLocalisationRow> GetModifierFileRows();
