/*
 * Tests the world generator from both ends: the bytes it writes, and what the game's own readers
 * make of them. The walkers in the unnamed namespace go through condition trees recursively and
 * gather forms, leaf classes or unresolved names, which the large reader test compares with exact
 * sets and counts. The readers fill process-wide databases, so the tests load definitions before
 * the map, the map, then the rest, and release them again at the end. Problems show up as logged
 * lines: each test collects them, and the two that load the databases first set aside the lines
 * expected from names registered earlier in the process.
 */
#include "worldgen/world_generator.h"

#include "generated_world_fixture.h"

#include "application/orv_direct_sound.h"
#include "combat/combat_tactic.h"
#include "country/country.h"
#include "country/country_database.h"
#include "country/graphical_culture_type.h"
#include "diplomacy/casus_belli_type.h"
#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/region_colours.h"
#include "institutions/ideology.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/rebel_type.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "rules/date.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "rules/modifier_key.h"
#include "rules/music_manager.h"
#include "rules/scenario.h"
#include "rules/static_modifier.h"
#include "rules/strategic_resource.h"
#include "rules/triggered_modifier.h"
#include "script/casus_belli_triggers.h"
#include "script/combat_triggers.h"
#include "script/date_identity_triggers.h"
#include "script/decision.h"
#include "script/diplomatic_relation_triggers.h"
#include "script/espionage_triggers.h"
#include "script/force_triggers.h"
#include "script/home_front_triggers.h"
#include "script/mean_time_to_happen.h"
#include "script/placeholder_trigger.h"
#include "script/politics_triggers.h"
#include "script/province_feature_triggers.h"
#include "script/province_ownership_triggers.h"
#include "script/scope_trigger.h"
#include "script/unit_triggers.h"
#include "sound/sound_configurator.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "units/division_template.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "vfs/bitmap.h"
#include "vfs/dlc.h"
#include "vfs/file.h"
#include "vfs/stream.h"
#include "worldgen/battle_trigger_text_writer.h"
#include "worldgen/building_writer.h"
#include "worldgen/country_writer.h"
#include "worldgen/dlc_writer.h"
#include "worldgen/game_state_writer.h"
#include "worldgen/home_front_trigger_text_writer.h"
#include "worldgen/map_definition_writer.h"
#include "worldgen/map_generator.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/scenario_writer.h"
#include "worldgen/trigger_text_writer.h"
#include "worldgen/unit_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace
{
// Reads straight from the disc with the standard library, past the virtual file system, and in
// binary mode so that no byte is translated. A file that can't be opened gives an empty vector,
// which then differs from any generated file that has content.
std::vector<std::uint8_t> ReadRealFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (in)
        bytes << in.rdbuf();
    const std::string text = bytes.str();
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Names that the readers register for the whole process: a reader that runs a
// second time in one program (another test read the same names first) logs
// that each is known already. Those lines say nothing about the files; they
// are the ones expected for the names registered before the test.
std::multiset<std::string> RepeatedRegistrations()
{
    // A multiset keeps one entry per expected line, so the same text can be expected more than
    // once and each occurrence is used up on its own in UnexpectedErrors.
    std::multiset<std::string> lines;
    std::vector<std::string> keywords = GetStrategicResourceTags();
    // Rows whose key ends in "_short" are left out and the remaining keys count as building names.
    // With the rows "x" and "x_short", for example, only "x" is looked up as a keyword.
    for (const SLocalisationRow& row : GetBuildingTextRows())
        if (!row.m_Key.ends_with("_short"))
            keywords.push_back(row.m_Key);
    // Only a name whose token lies in the dynamic range was registered at run time. A name with a
    // smaller value adds no line here, so if the reader complains about it, the test fails.
    for (const std::string& name : keywords)
        if (FindKeyword(name) >= TOKEN_FIRST_DYNAMIC_KEYWORD)
            lines.insert("Error on dynamic token: " + name + ", Check if not already used elsewhere.\n");
    // An index of zero or more means that the sound is known already; a negative one means that
    // the coming load will be its first registration and should log nothing.
    for (const SSoundEffect& effect : GetSampleSoundEffects())
        if (CSoundConfigurator::GetSound(effect.m_Name, false) >= 0)
            lines.insert("Duplicate sound: " + effect.m_Name + "\n");
    return lines;
}

// The forms of the condition framework that a condition tree uses: its
// logical blocks, scope keys, iterating blocks, named objects and placeholder
// keywords of value and block form.
void CollectConditionForms(const CTrigger& trigger, std::set<std::string>& forms)
{
    // The walk starts at the children, so the root that is passed in is never recorded itself. The
    // chain of casts stops at the first match, and a node therefore adds at most one form.
    for (const std::unique_ptr<CTrigger>& child : trigger.GetChildren())
    {
        const CTrigger& node = *child;
        if (const auto* context = dynamic_cast<const CContextTrigger*>(&node))
        {
            // A target is named by the first thing it holds: a valid country gives "tag", a
            // non-zero province id gives "province", and otherwise the text of its token is used,
            // which is how "this", "owner" and "capital_scope" enter the set.
            const CScopeTarget& target = context->GetTarget();
            forms.insert(target.GetCountry().IsValid() ? "tag"
                         : target.GetProvince() != 0 ? "province"
                                                     : std::string(target.GetToken().GetText()));
        }
        else if (dynamic_cast<const CRegionScopeTrigger*>(&node) != nullptr)
            forms.insert("region");
        else if (dynamic_cast<const CAnyOwnedProvinceTrigger*>(&node) != nullptr)
            forms.insert("any_owned_province");
        else if (dynamic_cast<const CNotTrigger*>(&node) != nullptr)
            forms.insert("not");
        else if (dynamic_cast<const COrTrigger*>(&node) != nullptr)
            forms.insert("or");
        else if (dynamic_cast<const CAndTrigger*>(&node) != nullptr)
            forms.insert("and");
        else if (dynamic_cast<const CTechnologyTrigger*>(&node) != nullptr)
            forms.insert("technology");
        else if (dynamic_cast<const CBuildingTrigger*>(&node) != nullptr)
            forms.insert("building");
        else if (const auto* kept = dynamic_cast<const CPlaceholderTrigger*>(&node))
        {
            // A placeholder whose key names a known technology counts as the technology form. Any
            // other is told apart by its value: none means a block keyword, some text means a
            // value keyword. The technologies must be loaded before this is called, or such keys
            // would land in the wrong form.
            if (GetTechnologies().GetTechnology(kept->GetKey()) != nullptr)
                forms.insert("technology");
            else
                forms.insert(kept->GetValue().empty() ? "block keyword" : "value keyword");
        }
        // The recursion runs for each child, also for one that matched no cast, so forms nested
        // below a leaf or an unlisted block are still found.
        CollectConditionForms(node, forms);
    }
}

// The classes of the leaves on the calendar, identity, flags, variables,
// timed modifiers, politics, research and diplomacy found in the tree.
void CollectLeafClasses(const CTrigger& trigger, std::set<std::type_index>& classes)
{
    // The table is built once and shared by all calls. It lists 71 classes, the number the reader
    // test expects to find, so a class added here also needs a condition in the generated files
    // and a new total there.
    static const std::set<std::type_index> leaves = {
        typeid(CYearTrigger), typeid(CMonthTrigger), typeid(CDateTrigger), typeid(CAlwaysTrigger),
        typeid(CIsAiTrigger), typeid(CExistsTrigger), typeid(CTagTrigger), typeid(CFoWRemovedTrigger),
        typeid(CHasCountryFlagTrigger), typeid(CHasProvinceFlagTrigger), typeid(CHasGlobalFlagTrigger),
        typeid(CVariableTrigger), typeid(CHasCountryModifierTrigger), typeid(CHasProvinceModifierTrigger),
        typeid(CGovernmentTrigger), typeid(CIdeologyGroupTrigger), typeid(CIsIdeologyEqualTrigger),
        typeid(CIsMinisterAliveTrigger), typeid(CGovernmentPositionTrigger), typeid(CHasRemovableMinisterTrigger),
        typeid(CLawTrigger), typeid(CRulingOrganisationTrigger), typeid(CRulingPopularityTrigger),
        typeid(CAllOrganisationPopularityTrigger), typeid(CTechnologyTrigger), typeid(CAtWarTrigger),
        typeid(CWarWithTrigger), typeid(CUndeclaredWarWithTrigger), typeid(CTruceWithTrigger),
        typeid(CAllianceWithTrigger), typeid(CVassalOfTrigger), typeid(CIsSubjectTrigger),
        typeid(CCanCreateVassalsTrigger), typeid(CIsPossibleVassalTrigger), typeid(CNumOfAlliesTrigger),
        typeid(CNumOfVassalsTrigger), typeid(CGuaranteeTrigger), typeid(CNonAgggressionPactTrigger),
        typeid(CGrantsMilitaryAccessTrigger), typeid(CRelationTrigger), typeid(CNeighbourTrigger),
        typeid(CIsGovernmentInExileTrigger), typeid(CCasusBelliTrigger), typeid(CHasWarGoalTrigger),
        typeid(CHasCasusBelliTrigger), typeid(CThreatTrigger), typeid(CIsThreatendTrigger), typeid(CFactionTrigger),
        typeid(CNumInFactionTrigger), typeid(CIsInAnyFactionTrigger), typeid(CFactionProgressTrigger),
        typeid(COwnsTrigger), typeid(CControlsTrigger), typeid(CIsCoreTrigger), typeid(COwnedByTrigger),
        typeid(CControlledByTrigger), typeid(CCapitalTrigger), typeid(CIsCapitalTrigger), typeid(CProvinceIdTrigger),
        typeid(CEmptyTrigger), typeid(CUnitsInProvinceTrigger), typeid(CCountryUnitsInProvinceTrigger),
        typeid(CHasEmptyAdjacentProvinceTrigger), typeid(CPortTrigger), typeid(CIsBlockadedTrigger),
        typeid(CHasBuildingTrigger), typeid(CContinentTrigger), typeid(CRegionTrigger), typeid(CRevoltRiskTrigger),
        typeid(CPureRevoltRiskTrigger), typeid(CNationalismTrigger)};
    for (const std::unique_ptr<CTrigger>& child : trigger.GetChildren())
    {
        // typeid on a reference to a polymorphic object gives its exact dynamic class. A class
        // derived from a listed one would therefore not count as that one, unlike with the
        // dynamic_casts of CollectConditionForms.
        const CTrigger& node = *child;
        if (leaves.count(typeid(node)) != 0)
            classes.insert(typeid(node));
        CollectLeafClasses(node, classes);
    }
}

// The classes of the leaves on forces, battle statistics, units, leaders,
// brigades, supply and battle sides found in the tree.
void CollectBattleLeafClasses(const CTrigger& trigger, std::set<std::type_index>& classes)
{
    // The table holds 45 classes. The reader test finds them in two steps, 30 in the triggered
    // modifiers and the other 15 in the combat tactics, so a new class changes one of these two
    // numbers.
    static const std::set<std::type_index> leaves = {
        typeid(CAmountOfDivisionsTrigger), typeid(CAmountOfBrigadesTrigger), typeid(CSubUnitTrigger),
        typeid(CTotalAmountOfShipsTrigger), typeid(CTotalAmountOfPlanesTrigger), typeid(CNumOfConvoysTrigger),
        typeid(CTotalSunkByUsTrigger), typeid(CTotalOfOursSunkTrigger), typeid(CStratConvoyImpactTrigger),
        typeid(CStratAlliesImpactTrigger), typeid(CStatBombImpactTrigger), typeid(CTotalSeaBattlesTrigger),
        typeid(CTotalOffensivesTrigger), typeid(CTotalWeBombTrigger), typeid(CTotalDefensivesTrigger),
        typeid(CLandBattlesFoughtTrigger), typeid(CAirBattlesFoughtTrigger), typeid(CNavalBattlesFoughtTrigger),
        typeid(CLastBattleWinnerLossesTrigger), typeid(CLastBattleLoserLossesTrigger),
        typeid(CLastAirBattleWinnerLossesTrigger), typeid(CLastAirBattleLoserLossesTrigger),
        typeid(CLastNavalBattleWinnerLossesTrigger), typeid(CLastNavalBattleLoserLossesTrigger),
        typeid(CUnitInBattleTrigger), typeid(CUnitHasLeaderTrigger), typeid(COutOfSupplyDaysTrigger),
        typeid(CHasLeaderTrigger), typeid(CBrigadeInCombatTrigger), typeid(CBrigadeExistsTrigger),
        typeid(CIsAttackerTrigger), typeid(CFrontageFullTrigger), typeid(CReservesTrigger),
        typeid(CSkillAdvantageTrigger), typeid(CSkillTrigger), typeid(CTraitTrigger), typeid(CCombatTerrainTrigger),
        typeid(CCombatTemperatureTrigger), typeid(CCombatModifierTrigger), typeid(CCombatIsConvoyTrigger),
        typeid(CCombatIsWinnerTrigger), typeid(CCombatHasArmourUnitTrigger), typeid(CHasCombinedArmsBonus),
        typeid(CEnemyIcRatioTrigger), typeid(CCombinedArmsTrigger)};
    for (const std::unique_ptr<CTrigger>& child : trigger.GetChildren())
    {
        const CTrigger& node = *child;
        if (leaves.count(typeid(node)) != 0)
            classes.insert(typeid(node));
        // The named values resolve to the world's objects.
        if (const auto* trait = dynamic_cast<const CTraitTrigger*>(&node))
            EXPECT_TRUE(trait->GetTrait().IsValid());
        // The walk also checks as it goes: a modifier name that wasn't resolved shows as a
        // negative index and fails the test at this node, while the collecting goes on.
        if (const auto* modifier = dynamic_cast<const CCombatModifierTrigger*>(&node))
            EXPECT_GE(modifier->GetModifierIndex(), 0);
        CollectBattleLeafClasses(node, classes);
    }
}

// The classes of the leaves on goods, manpower, the home front, provinces'
// resources, spies and missions found in the tree; in forms, the spy
// missions counted (0 to 8) and the value forms of "num_of_cities" (-1
// "this", -2 "from", -3 a number). The named resources and missions resolve
// to the world's.
void CollectHomeFrontLeafClasses(const CTrigger& trigger, std::set<std::type_index>& classes, std::set<int>& forms)
{
    // The table holds 35 classes, of which the triggered modifiers supply 33 and the decisions'
    // weights the remaining two.
    static const std::set<std::type_index> leaves = {
        typeid(CWarexhaustionTrigger), typeid(CBlockadeTrigger), typeid(CLeadershipTrigger),
        typeid(CManpowerTrigger), typeid(CMaxManpowerTrigger), typeid(CManpowerPercentTrigger),
        typeid(CMaxManpowerGreaterThanTrigger), typeid(CMoneyTrigger), typeid(CEnergyTrigger),
        typeid(CCrudeOilTrigger), typeid(CRareMaterialsTrigger), typeid(CMetalTrigger), typeid(CSuppliesTrigger),
        typeid(CTotalICTrigger), typeid(CLostICTrigger), typeid(CNationalProvinceTigger),
        typeid(CSurrenderProgressTrigger), typeid(CDissentTrigger), typeid(CNeutralityTrigger),
        typeid(CBaseNeutralityTrigger), typeid(CNationalUnityTrigger), typeid(CNumOfRevoltsTrigger),
        typeid(CNumOfRevoltsFractionTrigger), typeid(CNumOfCitiesTrigger), typeid(CNumOfPortsTrigger),
        typeid(CTotalNumOfPortsTrigger), typeid(CStrategicResourceTrigger), typeid(CHasStrategicResourceTrigger),
        typeid(CSpyCountTrigger), typeid(CSpyMissionCountTrigger), typeid(CHasHostileSpyMissionTrigger),
        typeid(CLastMissionTrigger), typeid(CActiveMissionTrigger), typeid(CIsMissionCountryTrigger),
        typeid(CIsMissionProvinceTrigger)};
    for (const std::unique_ptr<CTrigger>& child : trigger.GetChildren())
    {
        const CTrigger& node = *child;
        if (leaves.count(typeid(node)) != 0)
            classes.insert(typeid(node));
        if (const auto* resource = dynamic_cast<const CStrategicResourceTrigger*>(&node))
            EXPECT_NE(resource->GetResource(), nullptr);
        if (const auto* mission = dynamic_cast<const CActiveMissionTrigger*>(&node))
            EXPECT_NE(mission->GetMission(), nullptr);
        // Mission numbers and city forms share one set of integers. They can't collide as long as
        // missions are zero or above, because the city forms take the negative values.
        if (const auto* count = dynamic_cast<const CSpyMissionCountTrigger*>(&node))
            forms.insert(count->GetMission());
        // IsThis is asked before IsFrom, and a leaf that is neither counts as a plain number. A
        // "num_of_cities" compared with "from" thus inserts -2.
        if (const auto* cities = dynamic_cast<const CNumOfCitiesTrigger*>(&node))
            forms.insert(cities->IsThis() ? -1 : cities->IsFrom() ? -2 : -3);
        CollectHomeFrontLeafClasses(node, classes, forms);
    }
}

// The province leaves whose province id, tag, building, continent or
// region names nothing the world has.
int CountUnresolvedProvinceLeaves(const CTrigger& trigger)
{
    int unresolved = 0;
    for (const std::unique_ptr<CTrigger>& child : trigger.GetChildren())
    {
        const CTrigger& node = *child;
        // The value is read through CIntTrigger while the other casts only pick the kinds of leaf
        // whose number is a province id. An integer leaf of another kind isn't checked, since its
        // number is no id.
        const auto* id = dynamic_cast<const CIntTrigger*>(&node);
        // A leaf that says "this" or "from" gets its object when the condition is evaluated, so it
        // holds no name to resolve. Such holder, capital, province id, core and continent leaves
        // add nothing to the count.
        const bool named = !node.IsThis() && !node.IsFrom();
        if (id != nullptr && named &&
            (dynamic_cast<const CProvinceHolderTrigger*>(&node) != nullptr ||
             dynamic_cast<const CCapitalTrigger*>(&node) != nullptr ||
             dynamic_cast<const CProvinceIdTrigger*>(&node) != nullptr))
            unresolved += IsTableProvinceId(id->GetValue()) ? 0 : 1;
        else if (const auto* core = dynamic_cast<const CIsCoreTrigger*>(&node); core != nullptr && named)
            unresolved += core->GetValue() != 0 ? (IsTableProvinceId(core->GetValue()) ? 0 : 1)
                                                : (core->IsRebels() || core->GetCountry().IsValid() ? 0 : 1);
        else if (const auto* building = dynamic_cast<const CHasBuildingTrigger*>(&node))
            unresolved += building->GetBuilding() == nullptr ? 1 : 0;
        else if (const auto* continent = dynamic_cast<const CContinentTrigger*>(&node); continent != nullptr && named)
            unresolved += continent->GetContinent() == nullptr ? 1 : 0;
        else if (const auto* region = dynamic_cast<const CRegionTrigger*>(&node))
            unresolved += region->GetRegion() == nullptr ? 1 : 0;
        // The counts of the subtrees are added up, so the root's result covers the whole tree
        // below it. A tree without children gives 0.
        unresolved += CountUnresolvedProvinceLeaves(node);
    }
    return unresolved;
}

// The error lines joined, less the repeated registrations and the empty row
// the text database reads after the joined tables' last newline (that row
// is the reader's, not the tables').
std::string UnexpectedErrors(const std::vector<std::string>& lines, std::multiset<std::string> repeats)
{
    // The repeats come in by value, so erasing from them leaves the caller's set as it was.
    std::string errors;
    for (const std::string& line : lines)
    {
        // One match uses up one expected line. If a "Duplicate sound" line is expected once but
        // logged twice, the first is dropped and the second is returned as an error. Erasing by
        // iterator removes that single entry; erasing by value would drop all equal ones.
        const auto repeat = repeats.find(line);
        if (repeat != repeats.end())
            repeats.erase(repeat);
        else if (line != "Empty key \"\" found.\n")
            errors += line;
    }
    return errors;
}

// Compares the whole path exactly, including case and forward slashes. The result points into the
// caller's vector, so it holds only while that vector lives unchanged; null means that no file has
// the path.
const SGeneratedFile* FindFile(const std::vector<SGeneratedFile>& files, const std::string& path)
{
    const auto it = std::find_if(files.begin(), files.end(), [&](const SGeneratedFile& f) { return f.m_Path == path; });
    return it == files.end() ? nullptr : &*it;
}
} // namespace

// A second run of the same seed, size and start writes the files of the
// first one, byte for byte, and nothing else; another seed gives another map.
TEST(WorldGenerator, SameSeedGivesIdenticalFiles)
{
    for (const EWorldSize size : {EWorldSize::TINY, EWorldSize::DEFAULT})
    {
        for (const EWorldStart start : {EWorldStart::WAR, EWorldStart::PEACE})
        {
            // The first run is the world shared through GetGeneratedWorld, which keeps its files
            // in memory; only the second run is made here. The options below must describe the
            // same world, seed included, for the bytes to agree.
            const SGeneratedWorld& first = GetGeneratedWorld(size, start);
            ASSERT_TRUE(first.m_Written) << first.m_Error;
            const std::filesystem::path folder = MakeTemporaryFolder("worldgen_again");
            ASSERT_FALSE(folder.empty());
            SWorldOptions options;
            options.m_Seed = 1;
            options.m_Size = size;
            options.m_Start = start;
            // The world goes into a subfolder that the test doesn't make itself, so the generator
            // is also asked to create its output folder.
            options.m_OutputFolder = (folder / "data").string();
            std::string error;
            ASSERT_TRUE(GenerateWorld(options, &error)) << error;

            // Paths are taken relative to the output folder and in generic form, with forward
            // slashes on any platform, so that they compare equal to m_Path.
            std::set<std::string> onDisc;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data"))
                if (entry.is_regular_file())
                    onDisc.insert(std::filesystem::relative(entry.path(), folder / "data").generic_string());
            std::set<std::string> built;
            for (const SGeneratedFile& file : first.GetFiles())
            {
                // The byte comparison finds files that are missing or differ, and the comparison
                // of the two sets after the loop finds files on the disc that the generator never
                // listed.
                built.insert(file.m_Path);
                EXPECT_EQ(ReadRealFile(folder / "data" / file.m_Path), file.m_Bytes)
                    << GetWorldSizeName(size) << " " << file.m_Path;
            }
            // No temporary file is left behind.
            EXPECT_EQ(onDisc, built) << GetWorldSizeName(size);
            // The order of the list matters for this file: it has to come last, after the other
            // files of the world.
            EXPECT_EQ(first.GetFiles().back().m_Path, "map/default.map");
            for (const char* path : {"map/provinces.bmp", "map/positions.txt", "common/buildings.txt",
                                     "script/autoexec.lua", "localisation/map.csv", "localisation/date_texts.csv"})
                EXPECT_NE(FindFile(first.GetFiles(), path), nullptr) << path;
            // The overload that takes an error code doesn't throw, so a folder that can't be
            // removed doesn't fail the test.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

    // Seed 2 against the shared tiny world of seed 1. The province image alone is compared, which
    // is enough to show that the maps differ, and the map is built in memory without writing any
    // files.
    const SWorldMap other = GenerateWorldMap(2, EWorldSize::TINY);
    EXPECT_NE(other.m_ProvinceImage, GetGeneratedWorld(EWorldSize::TINY).GetMap().m_ProvinceImage);
}

TEST(WorldGenerator, RefusesAMissingOutputFolder)
{
    // The output folder is left unset here; both the false result and a message are required.
    SWorldOptions options;
    options.m_Size = EWorldSize::TINY;
    std::string error;
    EXPECT_FALSE(GenerateWorld(options, &error));
    EXPECT_FALSE(error.empty());

    // A file where a folder must go.
    const std::filesystem::path root = MakeTemporaryFolder("worldgen_block");
    ASSERT_FALSE(root.empty());
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the generator runs. Its name is that of the folder the map files need, as in
    // "map/default.map".
    std::ofstream(root / "map") << "not a folder";
    options.m_OutputFolder = root.string();
    // The message of the first refusal is cleared, or the last check would pass on the old text
    // even if this call set none.
    error.clear();
    EXPECT_FALSE(GenerateWorld(options, &error));
    EXPECT_FALSE(error.empty());
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

TEST(WorldGenerator, SizeNames)
{
    // The names are matched exactly: "Large" is refused although "large" is known, and so is the
    // empty text. In the refused rows the size column is a filler that the loop doesn't look at.
    const struct
    {
        const char* text;
        bool valid;
        EWorldSize size;
    } cases[] = {
        {"tiny", true, EWorldSize::TINY},     {"default", true, EWorldSize::DEFAULT},
        {"large", true, EWorldSize::LARGE},   {"islands", true, EWorldSize::ISLANDS},
        {"Large", false, EWorldSize::DEFAULT},
        {"", false, EWorldSize::DEFAULT},     {"huge", false, EWorldSize::DEFAULT},
    };
    for (const auto& c : cases)
    {
        EWorldSize size = EWorldSize::DEFAULT;
        EXPECT_EQ(ParseWorldSize(c.text, size), c.valid) << c.text;
        if (c.valid)
        {
            // An accepted name must survive the round trip, from text to size and back to the same
            // text.
            EXPECT_EQ(size, c.size) << c.text;
            EXPECT_STREQ(GetWorldSizeName(size), c.text);
        }
    }
}

// The game's own readers take every generated file that they read without
// logging a single error.
TEST_P(GeneratedWorldTest, GameReadersReadEveryFileWithoutErrors)
{
    // This has to come before any reader runs. After the loads below these names would be
    // registered anyway, and lines from a name defined twice within the generated files could pass
    // as repeats.
    const std::multiset<std::string> repeats = RepeatedRegistrations();

    // The tuning constants, from script/autoexec.lua run by the thread's state.
    CDefines defines;
    CDefines::LoadFromLua(defines);
    EXPECT_EQ(defines.GetStartDate(), COrvDate("1936.1.1"));
    const SWorldMap& map = GetGeneratedWorld(GetParam()).GetMap();
    // The generated map keeps its canal and blocker ids in the order of the map constants: even
    // indices are the sea provinces and odd ones the land provinces. The two range assertions stop
    // the test before the id is used as an index into the provinces.
    for (int i = 0; i < CDefines::MAP_COUNT; ++i)
    {
        const int id = defines.Get(static_cast<EMapDefine>(i));
        EXPECT_EQ(id, map.m_Canals[static_cast<std::size_t>(i)]) << i;
        ASSERT_GT(id, 0) << i;
        ASSERT_LT(id, map.GetMaxProvinces()) << i;
        // Each canal is a sea province, each blocker a land province.
        EXPECT_EQ(map.m_Provinces[static_cast<std::size_t>(id)].m_Sea, i % 2 == 0) << i;
    }

    // The localisation: every province, continent and region has its name.
    ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
    const CTextDatabase& texts = CTextDatabase::Get();
    // Province ids start at 1, and GetMaxProvinces is one past the last id: a value of 101 would
    // mean the ids 1 to 100. The same reckoning gives the province count for the campaigns further
    // down.
    for (int id = 1; id < map.GetMaxProvinces(); ++id)
    {
        const CTextEntry* entry = texts.FindEntry("PROV" + std::to_string(id));
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_TRUE(entry->IsDefined()) << id;
    }
    EXPECT_EQ(GetLocalisedText("PROV1"), map.m_Provinces[1].m_Name);
    // For areas the comparison with the generated name is the whole check: a key without a text
    // fails it unless the lookup happens to give that very name.
    for (const SWorldArea& area : map.m_Continents)
        EXPECT_EQ(GetLocalisedText(area.m_Key), area.m_Name) << area.m_Key;
    for (const SWorldArea& area : map.m_Regions)
        EXPECT_EQ(GetLocalisedText(area.m_Key), area.m_Name) << area.m_Key;

    // The named modifiers and strategic resources.
    DeleteModifierKeys();
    // The keys are deleted just above and registered anew before the static modifiers are set up,
    // so nothing left by an earlier test takes part.
    RegisterMissionModifierKeys();
    InitialiseStaticModifiers();
    InitialiseStrategicResources();
    // The database must hold the tags of the three lists and nothing more, so a modifier written
    // to the file without being in a list fails as surely as one that is missing.
    EXPECT_EQ(static_cast<std::size_t>(CStaticModifierDataBase::GetInstance().GetCount()),
              GetStaticModifierTags().size() + GetEventModifierTags().size() + GetAlignTowardsModifierTags().size());
    // Both databases were filled only for this check. They are dropped so that the load in the
    // application's order below doesn't meet them.
    CStaticModifierDataBase::SetInstance(nullptr);
    CStrategicResourceDataBase::SetInstance(nullptr);

    // The definitions in the application's order, the countries among them;
    // the map loads between the halves (the unit types name its terrains)
    // and keeps its caches in a write folder of its own (given the caches of
    // the run's shared world, when there is one).
    const std::filesystem::path user = MakeTemporaryFolder("worldgen_user");
    ASSERT_FALSE(user.empty());
    ASSERT_TRUE(SeedMapCaches(GetParam(), user));
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
    LoadDatabasesBeforeMap();
    // The map comes after the terrains and before the unit types that refer to them; moving this
    // line across either load call would leave one side without the names it needs.
    std::unique_ptr<CMap> gameMap(CMap::CreateMap(nullptr));
    EXPECT_TRUE(gameMap->IsLoaded());
    LoadDatabasesAfterMap();
    // The countries are generated a second time from the map, in memory. This works because the
    // same map gives the same countries as those written to the files.
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
    const CCountryDataBase& database = CCountryDataBase::GetInstance();
    // The database has one entry more than the generator, at index 0. Generated country n
    // therefore stands at index n + 1, the first of them at 1, and the order must match that of
    // the generator.
    ASSERT_EQ(database.GetCountryCount(), static_cast<int>(countries.size()) + 1);
    for (std::size_t n = 0; n < countries.size(); ++n)
    {
        const CCountry& country = *database.GetCountryByIndex(static_cast<int>(n) + 1);
        EXPECT_EQ(country.GetTag().ToString(), countries[n].m_Tag);
        EXPECT_EQ(country.GetName(), countries[n].m_Name);
        EXPECT_TRUE(country.HasColor());
        EXPECT_EQ(country.GetHistoricalMinisters().GetSize(), static_cast<int>(countries[n].m_Ministers.size()));
        const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
        ASSERT_NE(infantry, nullptr);
        EXPECT_EQ(country.GetUnitNames(infantry->GetIndex()).size(), 3u) << countries[n].m_Tag;
        EXPECT_EQ(country.GetGraphicalCulture().GetName(), countries[n].m_GraphicalCulture);
        // Default templates depend on the country: two if the generator gave it any, otherwise
        // none. The saved templates are the same number for each country.
        EXPECT_EQ(country.GetDefaultTemplates().size(), countries[n].m_DefaultTemplates ? 2u : 0u);
        EXPECT_EQ(country.GetSavedTemplates().size(), 12u);
    }
    EXPECT_EQ(CIdeologyDataBase::GetInstance().GetFascism().GetKey(), "fascism");
    // The triggered modifiers name the world's countries, regions,
    // technologies and buildings, so they are read after them; their
    // conditions use every form of the condition framework.
    const CTriggeredModifierDataBase& triggered = CTriggeredModifierDataBase::GetInstance();
    // The exact count also shows that no entry was dropped or read twice, which the walks below
    // would not notice.
    EXPECT_EQ(static_cast<std::size_t>(triggered.GetCount()), GetTriggeredModifierTags().size());
    std::set<std::string> forms;
    std::set<std::type_index> leaves;
    for (const CTriggeredModifier* modifier : triggered.GetEntries())
    {
        // A modifier holds two separate trees, and a form or leaf may stand in either, so both are
        // walked into the same sets.
        for (const CTrigger* root : {&modifier->GetPotential(), &modifier->GetTrigger()})
        {
            CollectConditionForms(*root, forms);
            CollectLeafClasses(*root, leaves);
        }
    }
    // The sets must be equal, not just overlap. As neither "block keyword" nor "value keyword" is
    // listed, a placeholder that is not a technology's name fails here, which shows that the
    // reader knows the keywords in these trees.
    EXPECT_EQ(forms, (std::set<std::string>{"and", "any_owned_province", "building", "capital_scope", "not", "or",
                                            "owner", "province", "region", "tag", "technology", "this"}));
    // The casus belli types' conditions hold the rest of the diplomatic leaves.
    for (const std::unique_ptr<CCasusBelliType>& type : CCasusBelliTypeDataBase::GetInstance().GetTypes())
        for (const CTrigger* root : {&type->GetValidity(), &type->GetAllowedCountries()})
            CollectLeafClasses(*root, leaves);
    // This is the size of the table in CollectLeafClasses, so the number is reached only if each
    // listed class was found at least once in the modifiers and casus belli types together.
    EXPECT_EQ(leaves.size(), 71u);
    // The province leaves name real objects: no name, id or tag of theirs is unknown.
    for (const CTriggeredModifier* modifier : triggered.GetEntries())
        for (const CTrigger* root : {&modifier->GetPotential(), &modifier->GetTrigger()})
            EXPECT_EQ(CountUnresolvedProvinceLeaves(*root), 0) << modifier->GetName();
    const CCasusBelliType& territory = CCasusBelliTypeDataBase::GetInstance().GetByName("demand_territory");
    // The allowed regions are a third tree of the type and were not part of the walk above, so
    // they are checked by themselves, first for names and then for the exact set of leaf classes.
    EXPECT_EQ(CountUnresolvedProvinceLeaves(territory.GetAllowedRegions()), 0);
    std::set<std::type_index> regionLeaves;
    CollectLeafClasses(territory.GetAllowedRegions(), regionLeaves);
    EXPECT_EQ(regionLeaves, (std::set<std::type_index>{typeid(CAtWarTrigger), typeid(CRegionTrigger),
                                                    typeid(CContinentTrigger)}));
    // The separatists test their faction's cores as they march.
    CRebelTypeDataBase rebels;
    // The rebel types are read into a local database with a reader of their own, so this check
    // leaves no process-wide state behind.
    CRebelTypeDataBase::Load(rebels, std::make_unique<CReader>(CReader::UNNAMED_SESSION,
                                                               new CTextLexer("common/rebel_types.txt")));
    const CRebelType* separatists = rebels.Find("separatist_rebels");
    ASSERT_NE(separatists, nullptr);
    // The two assertions on the sizes guard the calls to front(), and they also fix the shape: one
    // modifier with a single condition, which is the core test.
    ASSERT_EQ(separatists->GetMovementEvaluation().GetModifiers().size(), 1u);
    const CTrigger& marching = *separatists->GetMovementEvaluation().GetModifiers().front();
    ASSERT_EQ(marching.GetChildren().size(), 1u);
    const auto* rebelCore = dynamic_cast<const CIsCoreTrigger*>(marching.GetChildren().front().get());
    ASSERT_NE(rebelCore, nullptr);
    EXPECT_TRUE(rebelCore->IsRebels());
    // The triggered modifiers hold every force, unit, leader, brigade and
    // supply leaf, the tactics every battle leaf; with their texts.
    std::set<std::type_index> battleLeaves;
    for (const CTriggeredModifier* modifier : triggered.GetEntries())
        for (const CTrigger* root : {&modifier->GetPotential(), &modifier->GetTrigger()})
            CollectBattleLeafClasses(*root, battleLeaves);
    // The size is kept before the tactics are walked. Since a set doesn't grow for a class it
    // already has, the difference counts only the classes that the tactics add: 45 in all less 30
    // gives 15.
    const std::size_t forceLeaves = battleLeaves.size();
    EXPECT_EQ(forceLeaves, 30u);
    const CCombatTacticDataBase& tactics = CCombatTacticDataBase::GetInstance();
    // The walk starts at index 1 and leaves out entry 0, though GetCount includes it.
    for (int n = 1; n < tactics.GetCount(); ++n)
        CollectBattleLeafClasses(tactics.GetByIndex(n).GetTrigger(), battleLeaves);
    EXPECT_EQ(battleLeaves.size() - forceLeaves, 15u);
    // The entry must exist and be defined. The first half of the condition also keeps the second
    // from using a null pointer.
    for (const SLocalisationRow& row : GetBattleTriggerTextRows())
        EXPECT_TRUE(texts.FindEntry(row.m_Key) != nullptr && texts.FindEntry(row.m_Key)->IsDefined()) << row.m_Key;
    // The triggered modifiers hold every resource, manpower, home-front and
    // espionage leaf, "num_of_cities" with "this" and "from", and a count of
    // every spy mission; the decisions' weights, read after the missions,
    // name the missions. With their texts.
    std::set<std::type_index> homeFrontLeaves;
    std::set<int> counted;
    for (const CTriggeredModifier* modifier : triggered.GetEntries())
        for (const CTrigger* root : {&modifier->GetPotential(), &modifier->GetTrigger()})
            CollectHomeFrontLeafClasses(*root, homeFrontLeaves, counted);
    // The modifiers are counted first and by themselves, so that the rise to 35 after the next
    // loop proves that the decisions' weights supply the last two classes.
    EXPECT_EQ(homeFrontLeaves.size(), 33u);
    for (const CDecisionTable* table :
         {&CDecisionDataBase::GetInstance().GetPolitical(), &CDecisionDataBase::GetInstance().GetDiplomatic()})
        for (const std::unique_ptr<CDecision>& decision : table->GetDecisions())
            for (const std::unique_ptr<CMTTHModifier>& weight : decision->GetAIWillDo().GetModifiers())
                CollectHomeFrontLeafClasses(*weight, homeFrontLeaves, counted);
    EXPECT_EQ(homeFrontLeaves.size(), 35u);
    // Twelve values: the three city forms and the missions 0 to 8. A mission without a count, or a
    // number outside the range, breaks the equality.
    EXPECT_EQ(counted, (std::set<int>{-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    for (const SLocalisationRow& row : GetHomeFrontTriggerTextRows())
        EXPECT_TRUE(texts.FindEntry(row.m_Key) != nullptr && texts.FindEntry(row.m_Key)->IsDefined()) << row.m_Key;
    for (const char* mission : {"COUNTER_ESPIONAGE", "MILITARY", "TECH", "BOOST_RULING_PARTY", "BOOST_OUR_PARTY",
                                "LOWER_NATIONAL_UNITY", "INCREASE_THREAT", "RAISE_NATIONAL_UNITY", "COVERT_OPS", "NONE"})
        EXPECT_TRUE(texts.FindEntry(std::string("SPYMISSION_") + mission + "_TITLE") != nullptr)
            << mission;
    for (const char* key : {"YES", "NO", "DAYS"})
        EXPECT_TRUE(texts.FindEntry(key) != nullptr && texts.FindEntry(key)->IsDefined()) << key;
    // The texts of those leaves, the month names among them.
    for (const SLocalisationRow& row : GetLeafTriggerTextRows())
        EXPECT_TRUE(texts.FindEntry(row.m_Key) != nullptr && texts.FindEntry(row.m_Key)->IsDefined()) << row.m_Key;
    // The key of a month is its English name, so the text must equal the key. The first and last
    // month stand for the rest here.
    for (const char* month : {"January", "December"})
        EXPECT_EQ(GetLocalisedText(month), month);
    // The graphical cultures, "Generic" first after the null culture.
    const CGraphicalCultureDataBase& cultures = GetGraphicalCultureDataBase();
    ASSERT_EQ(cultures.GetCount(), static_cast<int>(GetGraphicalCultureNames().size()) + 1);
    // The null culture takes id 0, which is also why the count above is one more than the list of
    // names.
    EXPECT_EQ(cultures.FindByName("Generic")->GetId(), 1);
    // The casus belli types after the null type; the surrender falls back on "conquer".
    EXPECT_EQ(CCasusBelliTypeDataBase::GetInstance().GetCount(), 7);
    // The null type is part of the count of 7, so six types come from the file.
    EXPECT_TRUE(CCasusBelliTypeDataBase::GetInstance().GetByName("conquer").IsDefined());
    EXPECT_EQ(CCasusBelliTypeDataBase::GetInstance().GetByName("conquer").GetPeaceOrder(), 5);
    EXPECT_TRUE(CCasusBelliTypeDataBase::GetInstance().GetByName("aquire_all_cores").IsAlways());


    // The regions and continents take the interface's colours in turn; only
    // the larger worlds preset the game-play settings.
    ASSERT_TRUE(ApplyRegionColours(*gameMap));
    // The colours are read once more into a list of the test's own, so the result of
    // ApplyRegionColours is compared with the file and not with itself.
    CColourList colours;
    ASSERT_TRUE(ReadPersistentFile(COLOUR_LIST_PATH, colours));
    ASSERT_EQ(colours.GetColours().size(), static_cast<std::size_t>(SAMPLE_COLOUR_COUNT));
    if (GetParam() == EWorldSize::DEFAULT || GetParam() == EWorldSize::LARGE)
    {
        // With more regions than colours the colours have to start over from the first, so these
        // sizes also run the wrap-around.
        EXPECT_GT(gameMap->GetRegions().size(), colours.GetColours().size());
    }
    EXPECT_EQ(gameMap->GetContinents().front()->GetColor(), colours.GetColours().front());
    // The file must be there in the other sizes and absent in the tiny world, so both directions
    // are checked.
    EXPECT_EQ(CFile::Exists(GAME_PLAY_SETTINGS_PATH), GetParam() != EWorldSize::TINY);
    CCurrentGameState::SetInstance(nullptr);
    // A tiny world has no such file, yet the call must succeed and the difficulty must be 2 there
    // as well. The state is reset beforehand so that settings from an earlier test can't give that
    // result.
    EXPECT_TRUE(CCurrentGameState::GetInstance().ReadGamePlaySettingsFile(""));
    EXPECT_EQ(CCurrentGameState::GetInstance().GetGamePlaySettings().GetDifficulty(), 2);
    // The building types, with the five special slots filled.
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    EXPECT_EQ(buildings.GetNavalBase().GetName(), "Naval Base");
    for (const CBuilding* special : {&buildings.GetAirBase(), &buildings.GetNavalBase(), &buildings.GetAntiAir(),
                                     &buildings.GetUnderground(), &buildings.GetIndustry()})
        EXPECT_TRUE(special->IsValid());
    // A building may go without a completion category. What may not happen is a name that found no
    // category, or a category without a name, and the comparison of the two truth values catches
    // both.
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
        EXPECT_EQ(building->GetCompletionCategory() != nullptr, !building->GetCompletionCategoryName().empty())
            << building->GetKey();

    // The campaigns name the countries and cover every province, but the
    // last, which leaves the last tenth of the ids out of play.
    CScenarioList::Delete();
    // The list was deleted just above, so the three are the campaigns of this world alone.
    EXPECT_EQ(LoadScenarios(), 3);
    const std::size_t provinceCount = static_cast<std::size_t>(map.GetMaxProvinces() - 1);
    for (const CScenario* scenario : CScenarioList::GetInstance().GetScenarios())
        EXPECT_EQ(scenario->GetProvinces().size(),
                  scenario->GetName() == "1941" ? provinceCount - provinceCount / 10 : provinceCount)
            << scenario->GetName();
    CScenarioList::Delete();
    // The map is released while the definitions it was loaded with still exist, and only then are
    // these unloaded. The write folder is removed last, once nothing loaded from it is in use.
    gameMap.reset();
    UnloadDatabases();
    std::error_code removeError;
    std::filesystem::remove_all(user, removeError);

    // Sounds and songs, on SDL's silent audio driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The driver variable must be set before the device is made, because SDL looks at it when
        // audio starts. The inner block ends the device's life before the songs and images are
        // read.
        COrvDirectSound sound;
        ASSERT_TRUE(sound.HasDevice());
        sound.PauseDevice(true);
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer("interface/sound.sfx"));
        sound.LoadDefinitions(reader);
        EXPECT_GT(sound.GetSoundCount(), 0);
    }
    CMusicManager songs;
    songs.LoadSongFiles();
    EXPECT_GT(songs.GetSongCount(), 0);

    // The map images.
    for (const char* name : {"provinces.bmp", "terrain.bmp", "rivers.bmp", "climate.bmp"})
    {
        // All four images must open through the game's bitmap reader and have the size of the
        // generated map, so that a pixel position means the same place in each.
        CFile file(CStream::TYPE_BINARY, std::string("map/") + name, false);
        CBitmap bitmap;
        EXPECT_TRUE(bitmap.Load(file, false)) << name;
        EXPECT_EQ(bitmap.GetWidth(), map.m_Width) << name;
        EXPECT_EQ(bitmap.GetHeight(), map.m_Height) << name;
    }

    CTextDatabase::SetInstance(nullptr);
    // The log is read at the very end, so it covers all the loads above, the sounds, songs and
    // images included, less the repeats noted at the start.
    EXPECT_EQ(UnexpectedErrors(ErrorLines(), repeats), "");
}

// A suite of its own lets the package test be instantiated for the tiny world alone; tests that
// share a suite name run for all of that suite's sizes.
class SamplePackageTest : public GeneratedWorldTest
{
};

// The sample package and mod are found where start-up scans for them, and
// both mount.
TEST_P(SamplePackageTest, SamplePackageAndModMount)
{
    // The file system that the fixture set up is shut down first, since the base folders must be
    // mounted again together with an edition folder.
    CVirtualFileSystem::Shutdown();
    // The edition folder lies beside the data folder, not inside it, and stays empty.
    const std::filesystem::path edition = m_DataFolder.parent_path() / "edition";
    std::filesystem::create_directories(edition);
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    CVirtualFileSystem::MountBaseFolders(m_DataFolder.string(), edition.string());
    CDlcManager manager;
    manager.Scan();
    // Scanning only finds the descriptors; the names are the keys under which the package and the
    // mod are kept.
    EXPECT_EQ(manager.GetPackages().count(GetSampleContentPackage().m_Name), 1u);
    EXPECT_EQ(manager.GetMods().count(GetSampleMod().m_Name), 1u);
    // The file system starts over, so that mounting begins with the base folders only. The manager
    // is the same object as before, and Mount works from what it found in the scan.
    CVirtualFileSystem::Shutdown();
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    CVirtualFileSystem::MountBaseFolders(m_DataFolder.string(), edition.string());
    // The mod has to be selected before Mount. The package isn't selected anywhere, yet it is
    // expected in the mounted list, and it comes before the mod.
    manager.SetSelectedMods({SAMPLE_MOD_DESCRIPTOR});
    manager.Mount();
    EXPECT_EQ(manager.GetMounted(),
              (std::vector<std::string>{SAMPLE_PACKAGE_DESCRIPTOR, SAMPLE_MOD_DESCRIPTOR}));
    std::string joined;
    for (const std::string& line : ErrorLines())
        joined += line;
    EXPECT_TRUE(joined.empty()) << joined;
}

// This suite has its own list of sizes as well, four of them, including the large world that the
// full reader test doesn't run.
class GameStateSetUpTest : public GeneratedWorldTest
{
};

// Every size of world loads its definitions and songs, and with them every
// condition block they hold, and sets up a game state without a single
// error line: the factions, the map's provinces and the countries, the
// reset, the colours and (in the larger worlds) the game-play presets. In a
// test run that shares its worlds the map reads the caches that
// korvane_test_worlds made, whose own first load of each map must log no
// error either.
TEST_P(GameStateSetUpTest, SetsUpWithoutErrors)
{
    // Taken before the first load, for the same reason as in the reader test.
    const std::multiset<std::string> repeats = RepeatedRegistrations();
    const std::filesystem::path user = MakeTemporaryFolder("worldgen_user");
    ASSERT_FALSE(user.empty());
    ASSERT_TRUE(SeedMapCaches(GetParam(), user));
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
    ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
    LoadDatabasesBeforeMap();
    std::unique_ptr<CMap> gameMap(CMap::CreateMap(nullptr));
    // A map that failed to load ends the test here, because the later definitions and the game
    // state are built on it.
    ASSERT_TRUE(gameMap->IsLoaded());
    LoadDatabasesAfterMap();
    CMusicManager songs;
    songs.LoadSongFiles();
    EXPECT_GT(songs.GetSongCount(), 0);
    // The errors are judged in two stages. Those of the loading are filtered for repeats here; the
    // log is then emptied, so that the lines of the set-up stand alone and no repeat is excused
    // among them.
    const std::string loadErrors = UnexpectedErrors(ErrorLines(), repeats);
    // The first lines are enough to tell what went wrong.
    EXPECT_TRUE(loadErrors.empty()) << loadErrors.substr(0, 2000);
    m_Log.clear();

    // Any state left by an earlier test is dropped, and only now, with definitions and map in
    // place, is the new one made and set up.
    CCurrentGameState::SetInstance(nullptr);
    CCurrentGameState& state = CCurrentGameState::Get();
    EXPECT_TRUE(state.SetUpAtStart(""));
    std::string errors;
    for (const std::string& line : ErrorLines())
        errors += line;
    EXPECT_EQ(errors, "");
    // The state takes its countries from the database, the entry at index 0 included, and its
    // provinces from the map. The selection groups and controllers must keep step with the number
    // of countries.
    EXPECT_EQ(state.GetCountryCount(), CCountryDataBase::GetInstance().GetCountryCount());
    EXPECT_EQ(state.GetProvinces().size(), gameMap->GetProvinces().size());
    EXPECT_EQ(state.GetSelectionGroups().GetCountryCount(), state.GetCountryCount());
    EXPECT_EQ(state.GetControllerCount(), state.GetCountryCount());
    EXPECT_FALSE(state.GetFactions().empty());
    EXPECT_EQ(state.GetGamePlaySettings().GetDifficulty(), 2);

    // Released in the reverse order of making: the state first, then the map, then the
    // definitions, and the texts last.
    CCurrentGameState::SetInstance(nullptr);
    gameMap.reset();
    UnloadDatabases();
    CTextDatabase::SetInstance(nullptr);
    std::error_code removeError;
    std::filesystem::remove_all(user, removeError);
}

// The sizes are listed for each suite separately, and WorldSizeTestName supplies the last part of
// each test's name.
INSTANTIATE_TEST_SUITE_P(Sizes, GameStateSetUpTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE,
                                           EWorldSize::ISLANDS),
                         WorldSizeTestName);
// The large world is left out of this suite, so the branch of the reader test that names it is
// taken by the default size only.
INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::ISLANDS),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Tiny, SamplePackageTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
