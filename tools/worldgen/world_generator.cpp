// The sample world generator: gathers the files of every writer of the
// sample world and writes them into a data folder.

#include "worldgen/division_designer_writer.h"
#include "worldgen/production_writer.h"
#include "worldgen/world_generator.h"

#include "messagehandler/message_handler.h"
#include "rules/modifier_key.h"
#include "worldgen/ai_script_writer.h"
#include "worldgen/battle_text_writer.h"
#include "worldgen/battle_trigger_text_writer.h"
#include "worldgen/building_writer.h"
#include "worldgen/combat_tactic_writer.h"
#include "worldgen/country_effect_sample_writer.h"
#include "worldgen/credits_writer.h"
#include "worldgen/country_screen_writer.h"
#include "worldgen/diplomacy_dialogs_writer.h"
#include "worldgen/request_dialogs_writer.h"
#include "worldgen/diplomacy_screen_writer.h"
#include "worldgen/espionage_writer.h"
#include "worldgen/country_writer.h"
#include "worldgen/decision_writer.h"
#include "worldgen/defines_writer.h"
#include "worldgen/diplomacy_writer.h"
#include "worldgen/diplomatic_effect_sample_writer.h"
#include "worldgen/diplomatic_status_text_writer.h"
#include "worldgen/distribution_text_writer.h"
#include "worldgen/dlc_writer.h"
#include "worldgen/effect_sample_writer.h"
#include "worldgen/effect_text_writer.h"
#include "worldgen/element_tooltip_text_writer.h"
#include "worldgen/event_writer.h"
#include "worldgen/game_state_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/front_end_writer.h"
#include "worldgen/cursor_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/history_writer.h"
#include "worldgen/home_front_trigger_text_writer.h"
#include "worldgen/home_front_text_writer.h"
#include "worldgen/loading_text_writer.h"
#include "worldgen/map_render_writer.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/map_area_writer.h"
#include "worldgen/map_definition_writer.h"
#include "worldgen/map_generator.h"
#include "worldgen/map_image_writer.h"
#include "worldgen/map_text_writer.h"
#include "worldgen/province_tooltip_text_writer.h"
#include "worldgen/message_popup_writer.h"
#include "worldgen/message_type_writer.h"
#include "worldgen/military_effect_sample_writer.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/modifier_key_writer.h"
#include "worldgen/order_of_battle_writer.h"
#include "worldgen/order_text_writer.h"
#include "worldgen/plan_text_writer.h"
#include "worldgen/map_mark_writer.h"
#include "worldgen/counter_writer.h"
#include "worldgen/model_writer.h"
#include "worldgen/map_mode_icon_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/province_view_writer.h"
#include "worldgen/alert_writer.h"
#include "worldgen/goto_box_writer.h"
#include "worldgen/tutorial_writer.h"
#include "worldgen/ingame_lobby_writer.h"
#include "worldgen/metaserver_writer.h"
#include "worldgen/chat_writer.h"
#include "worldgen/multiplayer_window_writer.h"
#include "worldgen/staged_setup_writer.h"
#include "worldgen/battle_plan_window_writer.h"
#include "worldgen/order_dialog_writer.h"
#include "worldgen/combat_view_writer.h"
#include "worldgen/panel_widget_writer.h"
#include "worldgen/nudge_writer.h"
#include "worldgen/outliner_writer.h"
#include "worldgen/oob_browser_writer.h"
#include "worldgen/side_bar_writer.h"
#include "worldgen/unit_panel_writer.h"
#include "worldgen/back_end_writer.h"
#include "worldgen/marker_type_writer.h"
#include "worldgen/battle_plan_writer.h"
#include "worldgen/map_object_writer.h"
#include "worldgen/picture_type_writer.h"
#include "worldgen/window_chart_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/ledger_military_writer.h"
#include "worldgen/ledger_writer.h"
#include "worldgen/politics_writer.h"
#include "worldgen/strat_warfare_writer.h"
#include "worldgen/technology_screen_writer.h"
#include "worldgen/theatres_writer.h"
#include "worldgen/position_writer.h"
#include "worldgen/rebel_type_writer.h"
#include "worldgen/rule_writer.h"
#include "worldgen/scenario_writer.h"
#include "worldgen/bookmark_writer.h"
#include "worldgen/settings_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/start_wars.h"
#include "worldgen/terrain_writer.h"
#include "worldgen/technology_writer.h"
#include "worldgen/trigger_text_writer.h"
#include "worldgen/unit_writer.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

namespace
{
// Kept out of the sorted part of the list: BuildWorldFiles adds this file after everything else.
constexpr const char* DEFAULT_MAP_PATH = "map/default.map";

// Copies the characters as they are, without a terminating zero or a change of line ends;
// WriteWorldFiles opens its files in binary mode, so the same bytes reach the disk.
void AddText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}

// Takes the bytes by value and moves them on, so a picture handed over as a temporary is not
// copied.
void AddBytes(std::vector<SGeneratedFile>& files, const std::string& path, std::vector<std::uint8_t> bytes)
{
    files.push_back({path, std::move(bytes)});
}

std::string FirstPlayableTag(const std::vector<SWorldCountry>& countries)
{
    const std::vector<std::string> tags = GetPlayableTags(countries);
    // front() of an empty vector is undefined, so a world without playable countries yields an
    // empty tag.
    return tags.empty() ? std::string() : tags.front();
}

// The first country with its capital, land region, continent, technology
// and building type of the world, the country's first leader and a brigade
// every country fields.
// The countries that own a province have their country-screen skin, up to
// the skin count; the rest show the default one.
std::vector<SCountrySkin> PickCountrySkins(const std::vector<SWorldCountry>& countries)
{
    std::vector<SCountrySkin> skins;
    // Countries are taken in list order, so the first skin belongs to the first country that owns
    // a province, the same one BuildWorldFiles picks for the top bar. Once the count is reached
    // the loop runs on without adding anything.
    for (const SWorldCountry& country : countries)
        if (!country.m_Provinces.empty() && static_cast<int>(skins.size()) < COUNTRY_SKIN_COUNT)
            skins.push_back({country.m_Tag, country.m_Colour});
    return skins;
}

// Every continent; the first land province of the first land region and
// the second land region, so that the front pictures of a province, a
// region and a continent all occur.
STheatrePictureNames GetTheatrePictureNames(const SWorldMap& map)
{
    // A map with fewer than two usable land regions leaves the province or the region name as the
    // structure initialises it.
    STheatrePictureNames names;
    for (const SWorldArea& continent : map.m_Continents)
        names.m_Continents.push_back(continent.m_Key);
    // Counts the usable land regions seen so far. With a sea region, A (provinces 5 and 6), B and
    // C in that order, the sea is skipped, A gives province 5, B gives its key, and C changes
    // nothing.
    int landRegions = 0;
    for (const SWorldArea& region : map.m_Regions)
    {
        // Empty regions are passed over without being counted, which also makes the front() call
        // below valid.
        if (region.m_Sea || region.m_Provinces.empty())
            continue;
        if (landRegions == 0)
            names.m_Province = region.m_Provinces.front();
        else if (landRegions == 1)
            names.m_Region = region.m_Key;
        ++landRegions;
    }
    return names;
}

// Collects names that exist in this world, for the scripts that need a real tag, province or
// region in their conditions. Everything tied to a country comes from the first playable one, so
// the tag, home province and leader belong together. A name for which the map or the countries
// offer no candidate keeps its initial value.
STriggerNames GetTriggerNames(const SWorldMap& map, const std::vector<SWorldCountry>& countries)
{
    STriggerNames names;
    names.m_CountryTag = FirstPlayableTag(countries);
    // The capital is a province number; it is stored as decimal text like the other names.
    for (const SWorldCountry& country : countries)
        if (country.m_Tag == names.m_CountryTag)
            names.m_HomeProvince = std::to_string(country.m_Capital);
    // The continent list can hold an entry with the key "lake", which is passed over: from "lake",
    // "north", "south" the name would be "north". The end check guards the dereference when
    // nothing else is in the list.
    const auto continent = std::find_if(map.m_Continents.begin(), map.m_Continents.end(),
                                        [](const SWorldArea& area) { return area.m_Key != "lake"; });
    if (continent != map.m_Continents.end())
        names.m_Continent = continent->m_Key;
    // Only the sea flag counts here; unlike in GetTheatrePictureNames, a land region without
    // provinces may be chosen.
    const auto land = std::find_if(map.m_Regions.begin(), map.m_Regions.end(),
                                   [](const SWorldArea& region) { return !region.m_Sea; });
    if (land != map.m_Regions.end())
        names.m_Region = land->m_Key;
    // Both lists come from the writers that define these keys, so the names follow them when they
    // change. Neither list may be empty, as front() is called without a check.
    names.m_Technology = GetTechnologySamples().front().m_Key;
    names.m_Building = GetBuildingTypeNames().front();
    // An index loop, because GetLeaderName is asked by the country's position in the list and not
    // by its tag. The list must therefore be the one GenerateWorldCountries returned, in the same
    // order.
    for (std::size_t n = 0; n < countries.size(); ++n)
        if (countries[n].m_Tag == names.m_CountryTag)
            names.m_Leader = GetLeaderName(static_cast<int>(n), 1);
    // A sub-unit read without a name takes its count in the unit and the
    // unit's name: the first brigade of the first division.
    names.m_SubUnit = "1. 1st Infantry Division";
    return names;
}

// The names of the built-in and the mission modifier keys: the keys that
// loaders add for factions depend on what else the process has read, and the
// writer of those definitions names them.

std::vector<SLocalisationRow> GetFixedModifierKeyRows()
{
    // Has to come before the loops: the mission keys are looked up by index below and need to be
    // registered by then.
    RegisterMissionModifierKeys();
    std::set<std::string> fixed;
    // Built-in keys take the indices from 0 up to MODIFIER_BUILT_IN_COUNT, so they can be walked
    // directly. The mission keys have no such fixed range here and are reached through
    // GetMissionModifierKey.
    for (int index = 0; index < MODIFIER_BUILT_IN_COUNT; ++index)
        fixed.insert(GetModifierKey(index)->GetTextKey());
    // Starts at 1: mission type 0 gets no text from here.
    for (int mission = 1; mission < MISSION_TYPE_COUNT; ++mission)
        fixed.insert(GetModifierKey(GetMissionModifierKey(mission))->GetTextKey());
    // Starts from the rows of all the keys and drops those outside the fixed set, which keeps the
    // order of the rest. The table thus comes out the same whether or not other keys were
    // registered earlier in the process. A fixed key that has no row is not given one.
    std::vector<SLocalisationRow> rows = GetModifierKeyRows();
    std::erase_if(rows, [&fixed](const SLocalisationRow& row) { return fixed.count(row.m_Key) == 0; });
    return rows;
}

// The tables in the order the game joins them (by name); a key that an
// earlier table holds is left out of the later ones, so that no key is
// defined twice.
void AddLocalisation(std::vector<SGeneratedFile>& files,
                     std::vector<std::pair<std::string, std::vector<SLocalisationRow>>> tables)
{
    // The comparison is by character code, so '_' comes before small letters: "battle_plans.csv"
    // precedes "battles.csv", and wins a key both hold. Renaming a table can therefore change
    // which text is kept. Table names have to be unique, since two equal ones would get the same
    // path and an unspecified order.
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::set<std::string> keys;
    for (auto& [name, rows] : tables)
    {
        // insert() reports in .second whether the key was new, so the test both records a key and
        // drops its repeats. If "battles.csv" and "units.csv" both hold a key, only the row in
        // "battles.csv" stays; a key repeated within one table keeps its first row. The set is
        // captured by reference, so that copies the algorithm makes of the predicate share it.
        std::erase_if(rows, [&keys](const SLocalisationRow& row) { return !keys.insert(row.m_Key).second; });
        // A table whose rows were all defined earlier produces no file.
        if (!rows.empty())
            AddText(files, "localisation/" + name, BuildLocalisationTable(rows));
    }
}
} // namespace

std::vector<SGeneratedFile> BuildWorldFiles(const SWorldOptions& options)
{
    // The seed and size are used up by the map, so only the start is passed on. The output folder
    // plays no part here; GenerateWorld deals with it.
    return BuildWorldFiles(GenerateWorldMap(options.m_Seed, options.m_Size), options.m_Start);
}

// Builds the whole world in memory and touches no disk. The order in which files are added does
// not show in the result, because the list is sorted by path near the end; what does matter is
// that the countries exist before the writers that name them, and the wars before the order of
// battle and the history. Nothing checks for repeated paths: each path must come from one writer,
// or one file would replace the other when written.
std::vector<SGeneratedFile> BuildWorldFiles(const SWorldMap& map, EWorldStart start)
{
    std::vector<SGeneratedFile> files;
    // The default names serve twice: for the paths of the map files below and for BuildDefaultMap
    // at the end. Using one object keeps default.map pointing at the files really added.
    const SMapFileNames names;
    const std::string folder = "map/";
    AddText(files, folder + names.m_Definitions, BuildProvinceDefinitions(map));
    AddBytes(files, folder + names.m_Provinces, BuildProvinceBitmap(map));
    AddText(files, folder + names.m_Positions, BuildPositions(map));
    AddBytes(files, folder + names.m_Terrain, BuildTerrainBitmap(map));
    AddBytes(files, folder + names.m_Rivers, BuildRiverBitmap(map));
    AddText(files, folder + names.m_TerrainDefinition, BuildTerrainDefinition());
    AddText(files, folder + names.m_TreeDefinition, BuildTreeDefinition());
    AddText(files, folder + names.m_Continent, BuildContinents(map));
    AddText(files, folder + names.m_Adjacencies, BuildAdjacencies(map));
    AddBytes(files, folder + names.m_Climate, BuildClimateBitmap(map));
    AddText(files, folder + names.m_Region, BuildRegions(map));
    AddText(files, folder + names.m_Coastlines, BuildCoastlines(map));
    AddText(files, "common/buildings.txt", BuildBuildingTypes());

    // A canal entry of 0 stands for none. If at least one is set, the whole list replaces the
    // default provinces; a map without canals keeps the defaults of SAutoexecSettings.
    SAutoexecSettings autoexec;
    if (std::any_of(map.m_Canals.begin(), map.m_Canals.end(), [](int id) { return id != 0; }))
        autoexec.m_MapProvinces = map.m_Canals;
    // The lines that load the AI modules are appended to the autoexec text, and the loop after it
    // adds the modules as "script/<name>.lua". Both parts come from the same writer and have to
    // agree on the names.
    AddText(files, "script/autoexec.lua", BuildAutoexecLua(autoexec) + BuildAIScriptRequires());
    for (const SAIScriptModule& module : BuildAIScriptModules())
        AddText(files, "script/" + module.m_Name + ".lua", module.m_Text);

    AddText(files, BUTTON_EFFECT_PATH, BuildButtonStateEffect());
    // The counts are taken from the lists of sheet and border heights, so the render files follow
    // when a list grows. As in the loops below, the returned vector is a temporary that lives
    // until its loop ends; nothing else uses it, so its elements can be moved out instead of
    // copied.
    for (SGeneratedFile& file : BuildMapRenderFiles(GetMapTerrainSheetHeights().size(), GetMapBorderHeights().size()))
        files.push_back(std::move(file));
    AddBytes(files, LOADING_BACKGROUND_PATH, BuildLoadingBackground());
    AddText(files, GRAPHICS_SETTINGS_PATH, BuildGraphicsSettings());
    AddText(files, "common/ideologies.txt", BuildIdeologies());
    AddText(files, "common/technology.txt", BuildTechnologyStructure());
    AddText(files, "common/minister_types.txt", BuildMinisterTypes());
    AddText(files, "common/government_positions.txt", BuildGovernmentPositions());
    AddText(files, "common/governments.txt", BuildGovernments());
    AddText(files, "common/laws.txt", BuildLaws());
    AddText(files, "common/occupation_policies.txt", BuildOccupationPolicies());
    AddText(files, "common/covert_ops.txt", BuildCovertOperations());
    AddText(files, "common/rebel_types.txt", BuildRebelTypes());
    AddText(files, "common/combined_arms.txt", BuildCombinedArms());
    AddText(files, "common/unit_upgrades.txt", BuildUnitUpgrades());
    AddText(files, "common/traits.txt", BuildTraits());
    AddText(files, "common/gainable_traits.txt", BuildGainableTraits());
    AddText(files, "common/faction_aims.txt", BuildFactionAims());
    AddText(files, "common/combat_tactics.txt", BuildCombatTactics());
    AddText(files, "common/graphicalculturetype.txt", BuildGraphicalCultureTypes());
    for (SGeneratedFile& file : BuildUnitTypeFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildTechnologyFiles())
        files.push_back(std::move(file));
    // Generated once and handed to every writer that needs countries, so that tags, provinces and
    // colours agree across files. The files above need only the map or nothing at all.
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
    // Only a WAR start plans wars. Any other start passes an empty list, so the order of battle
    // and history writers are called the same way in both cases.
    const std::vector<SStartWar> wars =
        start == EWorldStart::WAR ? PlanStartWars(map, countries) : std::vector<SStartWar>();
    for (SGeneratedFile& file : BuildCountryFiles(countries))
        files.push_back(std::move(file));
    // GetUnitModelTextRows below is given the same tags. The two calls have to keep matching, as
    // the texts name the models that these files define.
    for (SGeneratedFile& file : BuildUnitModelFiles(GetPlayableTags(countries)))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildFlagFiles(countries))
        files.push_back(std::move(file));
    // The top bar skin of the country the game gives the player by default:
    // the first that owns a province.
    const auto skinned = std::find_if(countries.begin(), countries.end(),
                                      [](const SWorldCountry& country) { return !country.m_Provinces.empty(); });
    // If no country owns a province, the files are built with an empty tag and colour 0. The
    // iterator is dereferenced only in the other branch, where it is known to point at a country.
    for (SGeneratedFile& file : skinned == countries.end() ? BuildMenuBarFiles(map, "", 0)
                                                           : BuildMenuBarFiles(map, skinned->m_Tag, skinned->m_Colour))
        files.push_back(std::move(file));
    // PickCountrySkins applies the same test for owned provinces as the search above, so the
    // country with the top bar skin is also first in line for a country-screen skin.
    for (SGeneratedFile& file : BuildCountryScreenFiles(PickCountrySkins(countries)))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildProductionFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildDivisionDesignerFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildProvinceViewFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildEspionageFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildDiplomacyScreenFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildPoliticsFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildStratWarfareFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildTechnologyScreenFiles())
        files.push_back(std::move(file));
    // The ledger's texts are made from the same countries further down, in the "ledger.csv" table.
    for (SGeneratedFile& file : BuildLedgerFiles(countries))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildLedgerMilitaryFiles())
        files.push_back(std::move(file));
    // The picture names come from this map's own continents, provinces and regions, so a map from
    // another seed gets pictures to match it.
    for (SGeneratedFile& file : BuildTheatresFiles(GetTheatrePictureNames(map)))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildDiplomacyDialogFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildRequestDialogFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildOutlinerFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildGotoBoxFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildTutorialFiles(countries))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildIngameLobbyFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildChatFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildMetaserverFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildAlertFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildPanelWidgetFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildOrderDialogFiles())
        files.push_back(std::move(file));
    // The type names are asked from the unit writer, so a unit type added there reaches the combat
    // view without a change here.
    for (SGeneratedFile& file : BuildCombatViewFiles(GetUnitTypeNames()))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildNudgeFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildUnitPanelFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildSideBarFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildOrderOfBattleBrowserFiles())
        files.push_back(std::move(file));
    // This writer and the history writer after it receive the same map, countries and wars. A war
    // planned for the start thus appears in both or, with an empty list, in neither.
    for (SGeneratedFile& file : BuildOrderOfBattleFiles(map, countries, wars))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildHistoryFiles(map, countries, wars))
        files.push_back(std::move(file));

    // Two writers share this file: their texts are joined into one, so neither may rely on being
    // the only content.
    AddText(files, STATIC_MODIFIER_FILE_PATH, BuildStaticModifierFile() + BuildAlignTowardsModifiers());
    AddText(files, EVENT_MODIFIER_FILE_PATH, BuildEventModifierFile());
    // The conditions name a tag, a province, a region and so on that exist in this world, which is
    // why the text can be built only after the countries.
    AddText(files, TRIGGERED_MODIFIER_FILE_PATH, BuildTriggeredModifierFile(GetTriggerNames(map, countries)));
    // The war goal types come as a general text first; FillTriggerNames then works in the same
    // names that the triggered modifiers use.
    AddText(files, "common/cb_types.txt", FillTriggerNames(BuildCasusBelliTypes(), GetTriggerNames(map, countries)));
    AddText(files, STRATEGIC_RESOURCE_FILE_PATH, BuildStrategicResourceFile());

    // The campaigns name every country but the rebels, cover every province
    // and bring their own victory conditions.
    for (const SScenarioFile& scenario : BuildSampleScenarios(GetPlayableTags(countries), map.GetMaxProvinces() - 1))
        AddText(files, scenario.m_Path, scenario.m_Text);
    for (const SScenarioFile& conditions : BuildScenarioVictoryConditions())
        AddText(files, conditions.m_Path, conditions.m_Text);
    AddText(files, COMMON_BOOKMARK_PATH, BuildBookmarks(countries));
    AddText(files, CGM_BOOKMARK_PATH, BuildCgmBookmarks(countries));
    for (SGeneratedFile& file : BuildStagedSetupFiles())
        files.push_back(std::move(file));

    // The events depend on the map size and the scenario years. GetEventTextRows is called with
    // the same two arguments for "events.csv"; if one call changes, so must the other, or events
    // and texts no longer match.
    for (SGeneratedFile& file : BuildEventFiles(map.m_Size, GetSampleScenarioYears()))
        files.push_back(std::move(file));
    files.push_back(BuildEffectSampleEvents(countries));
    files.push_back(BuildCountryEffectSampleEvents(countries));
    files.push_back(BuildDiplomaticEffectSampleEvents(map, countries));
    // The military samples consist of three parts, the events, a unit file and the decisions
    // further down, all built from the same countries.
    files.push_back(BuildMilitaryEffectSampleEvents(countries));
    files.push_back(BuildMilitaryEffectSampleUnitFile(countries));
    AddText(files, "common/on_actions.txt", BuildOnActions());
    AddText(files, DECISION_FILE_PATH, BuildDecisionFile());
    AddText(files, MILITARY_EFFECT_DECISION_FILE_PATH, BuildMilitaryEffectSampleDecisions(countries));
    AddText(files, MISSION_FILE_PATH, BuildMissionFile());

    AddText(files, COLOUR_LIST_PATH, BuildColourList());
    AddText(files, CMessageHandler::BASE_FILE, BuildMessageTypes());
    // Not every map size has these settings; for the others the file is left out altogether and
    // not written empty.
    if (HasGamePlaySettings(map.m_Size))
        AddText(files, GAME_PLAY_SETTINGS_PATH, BuildGamePlaySettings());

    for (SGeneratedFile& file : BuildSoundFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildMusicFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildInterfaceFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildBackEndFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildMessagePopupFiles())
        files.push_back(std::move(file));
    // The credits depend on the size of the map, like the events and the game play settings.
    files.push_back(BuildCreditsFile(map.m_Size));
    for (SGeneratedFile& file : BuildFrontEndFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildCursorFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildFontFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildPictureTypeFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildWindowChartFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildMarkerFiles())
        files.push_back(std::move(file));
    // Plans are made for the playable tags only, the same selection that the unit models and the
    // campaigns use.
    for (SGeneratedFile& file : BuildBattlePlanFiles(GetPlayableTags(countries)))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildBattlePlanWindowFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildMapModeIconFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildLoadingScreenFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildShieldFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildMapMarkFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildCounterFiles())
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildModelFiles())
        files.push_back(std::move(file));
    // The actors are built from the graphical cultures and the model types of the units. Both
    // lists come from the unit writer, which also supplies graphicalculturetype.txt, so a new
    // culture or sprite is added there.
    for (SGeneratedFile& file : BuildActorFiles(GetGraphicalCultureNames(), GetUnitModelTypeNames()))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildMapObjectFiles())
        files.push_back(std::move(file));

    // A content package and a mod to try the package machinery with: the
    // package (mounted in every game) holds one text table, the mod (mounted
    // only when chosen) replaces the events.
    const SDescriptorSample package = GetSampleContentPackage();
    AddText(files, SAMPLE_PACKAGE_DESCRIPTOR, BuildDescriptor(package));
    // This table lies under the package's own path and does not pass through AddLocalisation. Its
    // key is therefore not compared with those of the world's tables and has to be kept distinct
    // by hand.
    AddText(files, package.m_Path + "/localisation/sample_pack.csv",
            BuildLocalisationTable({{"SAMPLE_PACK", package.m_Name}}));
    const SDescriptorSample mod = GetSampleMod();
    // The descriptor has a path of its own, while the README and the event file go under the mod's
    // path. Both take that path from the same sample, so it can be changed in one place.
    AddText(files, SAMPLE_MOD_DESCRIPTOR, BuildDescriptor(mod));
    AddText(files, mod.m_Path + "/README", mod.m_Name + ": a mod of the sample world; it replaces the events.\n");
    files.push_back(BuildModEventFile(mod.m_Path));

    // The order of this list has no effect, since AddLocalisation sorts it by table name. A new
    // table needs a name that no other entry has, and its name also decides whether it wins or
    // loses a key it shares. Functions that take arguments must get the ones used for the matching
    // files above. The call has to come before the sort below, so that the tables are sorted with
    // the rest.
    AddLocalisation(files, {
                               {"backend.csv", GetBackEndTextRows()},
                               {"battles.csv", GetBattleTextRows()},
                               {"bookmarks.csv", GetBookmarkRows()},
                               {"buildings.csv", GetBuildingTextRows()},
                               {"combat.csv", GetCombatTextRows()},
                               {"leaders.csv", GetLeaderTextRows()},
                               {"countries.csv", GetCountryTextRows(countries)},
                               {"decisions.csv", GetDecisionTextRows(countries)},
                               {"diplomacy.csv", GetDiplomacyTextRows()},
                               {"diplomatic_status.csv", GetDiplomaticStatusTextRows()},
                               {"distribution.csv", GetDistributionTextRows()},
                               {"diplomatic_effects.csv", GetDiplomaticEffectTextRows()},
                               {"effects.csv", GetEffectTextRows()},
                               {"element_tooltips.csv", GetElementTooltipTextRows()},
                               {"effect_samples.csv", GetEffectSampleTextRows()},
                               {"country_effects.csv", GetCountryEffectTextRows()},
                               {"country_effect_samples.csv", GetCountryEffectSampleTextRows()},
                               {"military_effects.csv", GetMilitaryEffectTextRows()},
                               {"events.csv", GetEventTextRows(map.m_Size, GetSampleScenarioYears())},
                               {"frontend.csv", GetFrontEndTextRows()},
                               {"home_front.csv", GetHomeFrontTextRows()},
                               {"interface.csv", GetCoreGuiTextRows()},
                               {DATE_TEXT_TABLE_NAME, GetDateTextRows()},
                               {"loading.csv", GetLoadingTextRows()},
                               {"menubar.csv", GetMenuBarTextRows()},
                               {"country_screens.csv", GetCountryScreenTextRows()},
                               {"production.csv", GetProductionTextRows()},
                               {"division_designer.csv", GetDivisionDesignerTextRows()},
                               {"province_view.csv", GetProvinceViewTextRows()},
                               {"espionage.csv", GetEspionageTextRows()},
                               {"diplomacy_screen.csv", GetDiplomacyScreenTextRows()},
                               {"politics_screen.csv", GetPoliticsTextRows()},
                               {"strategic_warfare.csv", GetStratWarfareTextRows()},
                               {"technology_screen.csv", GetTechnologyScreenTextRows()},
                               {"ledger.csv", GetLedgerTextRows(countries)},
                               {"ledger_military.csv", GetLedgerMilitaryTextRows()},
                               {"theatres_screen.csv", GetTheatresTextRows()},
                               {"diplomacy_dialogs.csv", GetDiplomacyDialogTextRows()},
                               {"request_dialogs.csv", GetRequestDialogTextRows()},
                               {"outliner.csv", GetOutlinerTextRows()},
                               {"goto_box.csv", GetGotoBoxTextRows()},
                               {"tutorial.csv", GetTutorialTextRows()},
                               {"ingame_lobby.csv", GetIngameLobbyTextRows()},
                               {"metaserver.csv", GetMetaserverTextRows()},
                               {"chat.csv", GetChatTextRows()},
                               {"multiplayer_windows.csv", GetMultiplayerWindowTextRows()},
                               {"cgm.csv", GetStagedSetupTextRows()},
                               {"alerts.csv", GetAlertTextRows()},
                               {"panel_widgets.csv", GetPanelWidgetTextRows()},
                               {"order_dialogs.csv", GetOrderDialogTextRows()},
                               {"combat_view.csv", GetCombatViewTextRows()},
                               {"nudge.csv", GetNudgeTextRows()},
                               {"unit_panel.csv", GetUnitPanelTextRows()},
                               {"side_bars.csv", GetSideBarTextRows()},
                               {"oob_browser.csv", GetOrderOfBattleBrowserTextRows()},
                               {"map_modes.csv", GetMapModeTextRows()},
                               {"world_build.csv", GetWorldBuildTextRows()},
                               {MAP_TEXT_TABLE_NAME, GetMapTextRows(map)},
                               {MESSAGE_TEXT_TABLE_NAME, GetMessageTextRows()},
                               {"message_popups.csv", GetMessagePopupTextRows()},
                               {"modifiers.csv", GetFixedModifierKeyRows()},
                               {"named_modifiers.csv", GetModifierFileRows()},
                               {"orders.csv", GetOrderTextRows()},
                               {"plans.csv", GetPlanTextRows()},
                               {"battle_plans.csv", GetBattlePlanTextRows()},
                               {"battle_plan_window.csv", GetBattlePlanWindowTextRows()},
                               {"politics.csv", GetPoliticalTextRows()},
                               {"province_tooltip.csv", GetProvinceTooltipTextRows()},
                               {"rebels.csv", GetRebelTypeTextRows()},
                               {"rules.csv", GetRuleTextRows()},
                               {"scenarios.csv", GetScenarioRows()},
                               {"scenario_endings.csv", GetScenarioEndTextRows(GetPlayableTags(countries))},
                               {"technologies.csv", GetTechnologyTextRows(FirstPlayableTag(countries))},
                               {"units.csv", GetUnitTextRows()},
                               {"unit_models.csv", GetUnitModelTextRows(GetPlayableTags(countries))},
                               {SETTINGS_TEXT_TABLE_NAME, GetSettingsTextRows()},
                               {"triggers.csv", GetTriggerTextRows()},
                               {"trigger_leaves.csv", GetLeafTriggerTextRows()},
                               {"trigger_battles.csv", GetBattleTriggerTextRows()},
                               {"trigger_home_front.csv", GetHomeFrontTriggerTextRows()},
                           });

    // Makes the list independent of the order of the calls above: "common/laws.txt" comes before
    // "script/autoexec.lua" wherever the two were added. Paths compare by character code.
    std::sort(files.begin(), files.end(), [](const SGeneratedFile& a, const SGeneratedFile& b) {
        return a.m_Path < b.m_Path;
    });
    // Added after the sort on purpose: WriteWorldFiles goes through the list in order and stops at
    // the first failure, so default.map is written last. In a folder that was empty before, its
    // presence means that all the other files were written. Sorting again after this line, or
    // adding files behind it, would break that.
    AddText(files, DEFAULT_MAP_PATH, BuildDefaultMap(map, names));
    return files;
}

// Writes the files in list order and gives up at the first failure; files written before it stay
// in the folder. The error text is optional, so the pointer may be null. An empty list succeeds
// without creating the folder.
bool WriteWorldFiles(const std::vector<SGeneratedFile>& files, const std::string& folder, std::string* error)
{
    // Stores the message if the caller wants one and returns false, so that each failure below is
    // a single return statement.
    const auto fail = [error](const std::string& text) {
        if (error != nullptr)
            *error = text;
        return false;
    };
    // An empty folder would make the paths relative to the current directory and spread the world
    // there.
    if (folder.empty())
        return fail("no output folder was given");
    for (const SGeneratedFile& file : files)
    {
        // The paths in the list have to be relative: joining an absolute path with / would discard
        // the folder.
        const std::filesystem::path path = std::filesystem::path(folder) / file.m_Path;
        std::error_code code;
        // The error code is tested and not the return value, because create_directories also
        // returns false when the folder already exists, which is the usual case from the second
        // file of a folder on.
        std::filesystem::create_directories(path.parent_path(), code);
        if (code)
            return fail("cannot make the folder " + path.parent_path().string() + ": " + code.message());
        // += appends to the name without a separator, giving "map/default.map.tmp" for
        // "map/default.map". The temporary file lies beside its target, so the rename stays within
        // one folder.
        std::filesystem::path temporary = path;
        temporary += ".tmp";
        {
            // Binary mode keeps pictures and line ends unchanged, and trunc clears a temporary
            // file left from an interrupted run. The inner block ends the stream's life before the
            // file is renamed.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.m_Bytes.data()), static_cast<std::streamsize>(file.m_Bytes.size()));
            // Closing explicitly flushes the buffer while the result can still be checked; the
            // destructor would hide a failure, for example on a full disk. The test after it also
            // catches a file that could not be opened, since the stream then stays in its failed
            // state.
            out.close();
            if (!out)
            {
                // The result of the removal is ignored: the message reports the write, which is
                // what went wrong.
                std::filesystem::remove(temporary, code);
                return fail("cannot write " + temporary.string());
            }
        }
        // Replaces an existing file of that name. Until this step the earlier file is untouched,
        // so a failed write costs only the temporary one.
        std::filesystem::rename(temporary, path, code);
        if (code)
        {
            // A second error code, because the removal would overwrite the first, whose message is
            // still needed for the text below.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return fail("cannot rename " + temporary.string() + " to " + path.string() + ": " + code.message());
        }
    }
    return true;
}

bool GenerateWorld(const SWorldOptions& options, std::string* error)
{
    // Checked before the world is built, so that a missing folder is reported at once and not
    // after all the generation work. WriteWorldFiles repeats the check for those who call it
    // directly.
    if (options.m_OutputFolder.empty())
    {
        if (error != nullptr)
            *error = "no output folder was given";
        return false;
    }
    // Turns exceptions from the generation and from the writing, such as a failed allocation, into
    // a false result with their text. Only types derived from std::exception are caught; others
    // pass on to the caller.
    try
    {
        // The argument is evaluated first, so the complete list exists before a single file is
        // written. An exception while building therefore leaves the output folder as it was.
        return WriteWorldFiles(BuildWorldFiles(options), options.m_OutputFolder, error);
    }
    catch (const std::exception& exception)
    {
        if (error != nullptr)
            *error = exception.what();
        return false;
    }
}
