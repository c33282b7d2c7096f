// The unit types, traits and technologies of generated worlds: loaded after
// the map in the application's order without an error line, every named slot
// filled, and every name the files give resolved.

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/database_load.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/terrain.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/data_file_reader.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "support/temp_folder.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/stream.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/country_writer.h"
#include "worldgen/technology_writer.h"
#include "worldgen/unit_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class UnitsWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_User.IsMade());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.GetPath().string()));
        ASSERT_TRUE(CTextDatabase::Load(STextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        UnloadDatabases();
    }

    void TearDown() override
    {
        m_Map.reset();
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
    }

    // The databases around the map, as the application loads them, without an
    // error line. The joined text tables end with a newline, after which the
    // text database reads one empty row, and the second world registers the
    // building keywords again: lines of the reader and of the test program,
    // not of the data.
    void LoadInApplicationOrder()
    {
        LoadDatabasesBeforeMap();
        m_Map.reset(CMap::CreateMap(nullptr));
        ASSERT_TRUE(m_Map->IsLoaded());
        LoadDatabasesAfterMap();
        std::vector<std::string> errors = ErrorLines();
        std::erase_if(errors, [](const std::string& line) {
            return line == "Empty key \"\" found.\n" || line.rfind("Error on dynamic token", 0) == 0;
        });
        EXPECT_EQ(errors, std::vector<std::string>());
    }

    CTempFolder m_User{"units_world_user"};
    std::unique_ptr<CMap> m_Map;
};

TEST_P(UnitsWorldTest, TypesAndTraitsLoadAfterTheMap)
{
    LoadInApplicationOrder();
    if (HasFatalFailure())
        return;

    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    EXPECT_EQ(database.GetTypeCount(), static_cast<int>(GetUnitTypeNames().size()) + 1);
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
    {
        const CSubUnitDefinition& type = database.GetSlot(static_cast<ESubUnitSlot>(slot));
        EXPECT_TRUE(type.IsValid()) << GetSlotKey(slot);
        EXPECT_EQ(type.GetKey(), GetSlotKey(slot));
    }
    // Every type names a known research category and land types a real group.
    std::set<int> groups;
    for (const CSubUnitDefinition* type : database.GetTypes())
    {
        if (!type->IsValid())
            continue;
        EXPECT_TRUE(type->GetOnCompletion().IsValid()) << type->GetKey();
        EXPECT_EQ(type->IsLand(), type->GetUnitGroup() != 0) << type->GetKey();
        EXPECT_GT(type->GetStrengthRating().GetRaw(), 0) << type->GetKey();
        groups.insert(type->GetUnitGroup());
    }
    EXPECT_EQ(groups.size(), database.GetUnitGroups().size());
    // The terrain adjusters were read under the map's names.
    const CSubUnitDefinition& mountaineers = database.GetSlot(SLOT_BERGSJAEGER_BRIGADE);
    const CTerrain* mountain = m_Map->FindTerrainByName("mountain");
    ASSERT_NE(mountain, nullptr);
    EXPECT_GT(mountaineers.GetTerrainAdjusters()[static_cast<std::size_t>(mountain->GetIndex())].GetAttack().GetRaw(),
              0);
    // The upgrade chains.
    const std::vector<int>& militia = database.GetUpgradeTargets(database.GetSlot(SLOT_MILITIA_BRIGADE).GetIndex());
    EXPECT_EQ(militia, std::vector<int>{database.GetSlot(SLOT_INFANTRY_BRIGADE).GetIndex()});
    const std::vector<int>& light = database.GetUpgradeTargets(database.GetSlot(SLOT_LIGHT_ARMOR_BRIGADE).GetIndex());
    EXPECT_EQ(light, (std::vector<int>{database.GetSlot(SLOT_ARMOR_BRIGADE).GetIndex(),
                                       database.GetSlot(SLOT_HEAVY_ARMOR_BRIGADE).GetIndex()}));
    // The defines' militia is a type.
    CDefines defines;
    CDefines::LoadFromLua(defines);
    EXPECT_NE(database.FindByName(defines.GetBaseMilitia()), nullptr) << defines.GetBaseMilitia();

    // Every effect kind appears, and the terrain effects name the map's terrains.
    const CTraitDataBase& traits = CTraitDataBase::GetInstance();
    EXPECT_GE(traits.GetCount(), 26);
    std::set<int> kinds;
    for (const CTrait* trait : traits.GetEntries())
        for (int effect = 0; effect < trait->GetEffectCount(); ++effect)
        {
            kinds.insert(trait->GetEffectKind(effect));
            if (trait->GetEffectKind(effect) >= TRAIT_TERRAIN_SPEED)
            {
                EXPECT_NE(m_Map->FindTerrainByName(trait->GetEffectTypeName(effect)), nullptr) << trait->GetKey();
            }
        }
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(TRAIT_EFFECT_COUNT));
}

// The order line's texts are localised, and a convoy's stand-in fleet is
// made of the world's destroyers and transport ships.
TEST_P(UnitsWorldTest, OrderLineTextsAndConvoyFleets)
{
    LoadInApplicationOrder();
    if (HasFatalFailure())
        return;
    for (const char* key : {"RETREAT_TO_OI", "ATTACKING_TO_OI", "DEFENDING_OI", "MOVE_ORDER_D", "RECOVERING_OI",
                            "NEED_FUEL_OI", "NEED_SUPPLIES_OI"})
    {
        EXPECT_NE(GetLocalisedText(key), key) << key;
    }
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(1);
    ASSERT_NE(country, nullptr);
    std::unique_ptr<CNavy> fleet = CNavy::CreateConvoyFleet(country->GetTag(), 12, 3, 10);
    std::vector<std::string> ships;
    for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
        ships.push_back(ship->GetType().GetKey());
    std::sort(ships.begin(), ships.end());
    EXPECT_EQ(ships, (std::vector<std::string>{"destroyer", "transport_ship", "transport_ship", "transport_ship",
                                               "transport_ship"}));
}

TEST_P(UnitsWorldTest, TechnologiesLoadAsGenerated)
{
    LoadInApplicationOrder();
    if (HasFatalFailure())
        return;

    const CTechnologyDataBase& technologies = GetTechnologies();
    const std::vector<STechnologySample> samples = GetTechnologySamples();
    ASSERT_EQ(technologies.GetTechnologyCount(), static_cast<int>(samples.size()) + 1);
    EXPECT_GE(samples.size(), 300u);
    std::map<std::string, int> ids;
    for (const STechnologySample& sample : samples)
    {
        const CTechnology* technology = technologies.GetTechnology(sample.m_Id);
        ASSERT_NE(technology, nullptr) << sample.m_Key;
        EXPECT_EQ(technology->GetKey(), sample.m_Key);
        EXPECT_EQ(technology->GetMaxLevel(), sample.m_MaxLevel) << sample.m_Key;
        EXPECT_NE(technology->GetName(), sample.m_Key);
        EXPECT_TRUE(technology->GetFolder().IsValid()) << sample.m_Key;
        EXPECT_TRUE(technology->GetOnCompletion().IsValid()) << sample.m_Key;
        EXPECT_FALSE(technology->GetResearchBonus().empty()) << sample.m_Key;
        // Prerequisites are technologies read earlier, so they form no cycle.
        for (const std::string& prerequisite : sample.m_Prerequisites)
        {
            ASSERT_EQ(ids.count(prerequisite), 1u) << sample.m_Key << " needs " << prerequisite;
            EXPECT_LT(ids[prerequisite], sample.m_Id);
        }
        EXPECT_EQ(technology->GetAllow().IsEmpty(), sample.m_Prerequisites.empty()) << sample.m_Key;
        ids[sample.m_Key] = sample.m_Id;
    }
    EXPECT_GE(technologies.GetLatestTechYear(), 1940);
    EXPECT_LE(technologies.GetLatestTechYear(), 1948);

    // Every inactive unit type and every building has a technology that unlocks it.
    std::set<std::string> unlocked;
    for (const CTechnology* technology : technologies.GetTechnologyList())
        for (const CSubUnitDefinition* type : technology->GetActivatedUnits())
            unlocked.insert(type->GetKey());
    for (const std::string& name : GetInactiveUnitTypeNames())
        EXPECT_EQ(unlocked.count(name), 1u) << name;
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
    {
        if (building->IsValid())
        {
            EXPECT_NE(building->GetActivatingTechnology(), nullptr) << building->GetKey();
        }
    }
}

// The orders of battle of the world at peace, where every unit stands in its
// country's land and every division under a formation; the forces a war
// sends to its fronts stand apart, some at sea.
class UnitsPeaceWorldTest : public UnitsWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
};

TEST_P(UnitsPeaceWorldTest, OrdersOfBattleReadIntoTheirCountries)
{
    LoadInApplicationOrder();
    if (HasFatalFailure())
        return;
    CIdRegistry::GetInstance().SetMachineId(0, 0);
    CUnit::SetCounter(1);
    m_Log.clear();
    COwnedUnits units;
    int countries = 0;
    for (const SWorldCountry& country : GenerateWorldCountries(GetGeneratedWorld(GetParam(), GetWorldStart()).GetMap()))
    {
        if (country.m_Provinces.empty())
            continue;
        ++countries;
        const CCountryTag tag = CCountryTag::FromText(country.m_Tag);
        ASSERT_TRUE(tag.IsValid()) << country.m_Tag;
        std::unique_ptr<CReader> reader =
            OpenDataFileReader(DIRECTORY_HISTORY, "units/" + country.m_Tag + "_1936.txt");
        ASSERT_NE(reader, nullptr) << country.m_Tag;
        SUnitReading reading;
        reading.m_Units = &units;
        const int before = units.GetCount();
        int divisions = 0;
        while (reader->NextMember())
        {
            // The units waiting to be placed are the country's, not the map's.
            if (CUnit::GetLevelFromKeyword(reader->GetKey()) == LEVEL_NONE)
            {
                reader->SkipValue();
                continue;
            }
            CUnit* unit = CUnit::ReadUnit(reader->GetKey(), *reader, tag, reading);
            ASSERT_NE(unit, nullptr) << country.m_Tag << " line " << reader->GetLine();
            EXPECT_TRUE(unit->IsTopLevel());
        }
        EXPECT_FALSE(reading.m_Refused) << country.m_Tag;
        for (int index = before; index < units.GetCount(); ++index)
        {
            const CUnit& unit = *units.GetUnits()[static_cast<std::size_t>(index)];
            EXPECT_EQ(unit.GetOwner(), tag);
            // The province history that gives provinces their owners is not
            // read here: the file places the unit in a province of its own.
            EXPECT_TRUE(std::find(country.m_Provinces.begin(), country.m_Provinces.end(),
                                  unit.GetLocation()->GetProvinceID()) != country.m_Provinces.end())
                << unit.GetName();
            // A division aboard a transport stands by itself.
            if (unit.GetLevel() == LEVEL_DIVISION && !unit.IsCarried())
            {
                ++divisions;
                EXPECT_GE(unit.GetSubUnitCount(), 2) << unit.GetName();
                EXPECT_NE(unit.GetParent(), nullptr) << unit.GetName();
            }
        }
        EXPECT_GE(divisions, 2) << country.m_Tag;
    }
    EXPECT_GT(countries, 1);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
    units.Clear();
}

// A country's saved block keeps the units it holds: read from its order of
// battle, written under their levels' keys and read into a fresh country,
// they give the same bytes in both forms. The order of the country's units
// and of a headquarters' children, and an army's parent, survive the
// reading by hierarchy: a unit that joined the list last and a division
// aboard a fleet come back where they were.
TEST_P(UnitsWorldTest, ACountryKeepsItsUnitsInItsSavedBlock)
{
    LoadInApplicationOrder();
    if (HasFatalFailure())
        return;
    CIdRegistry::GetInstance().SetMachineId(0, 0);
    CUnit::SetCounter(1);
    m_Log.clear();
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(GetGeneratedWorld(GetParam()).GetMap());
    const auto landed = std::find_if(countries.begin(), countries.end(),
                                     [](const SWorldCountry& country) { return !country.m_Provinces.empty(); });
    ASSERT_NE(landed, countries.end());
    const CCountryTag tag = CCountryTag::FromText(landed->m_Tag);
    CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
    ASSERT_NE(country, nullptr);
    std::unique_ptr<CReader> reader = OpenDataFileReader(DIRECTORY_HISTORY, "units/" + landed->m_Tag + "_1936.txt");
    ASSERT_NE(reader, nullptr);
    while (reader->NextMember())
        country->ReadMember(*reader, reader->GetKey());
    const int count = country->GetUnits().GetCount();
    EXPECT_GT(count, 2);
    country->GetUnits().Add(country->GetUnits().Release(*country->GetUnits().GetUnits().front()));
    CUnit* corps = nullptr;
    CUnit* navy = nullptr;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
    {
        if (corps == nullptr && unit->GetLevel() == LEVEL_CORPS && unit->GetChildren().size() >= 2 &&
            unit->GetChildren().front()->IsLand())
            corps = unit.get();
        if (navy == nullptr && unit->IsNaval())
            navy = unit.get();
    }
    ASSERT_NE(corps, nullptr);
    ASSERT_NE(navy, nullptr);
    navy->AsNavy()->LoadArmy(*corps->GetChildren().front()->AsArmy());
    const CID corpsId = corps->GetId();
    const CID aboardId = corps->GetChildren().front()->GetId();
    const auto ids = [](const auto& units) {
        std::string text;
        for (const auto& unit : units)
            text += std::to_string(unit->GetId().GetId()) + ",";
        return text;
    };
    const std::string listed = ids(country->GetUnits().GetUnits());
    const std::string children = ids(corps->GetChildren());

    // A copy reads the identities its source held: the source lets them go.
    const auto clear = [](CCountry& source) {
        source.GetUnits().Clear();
        while (!source.GetDeployments().empty())
            source.RemoveDeployment(*source.GetDeployments().front());
    };
    std::vector<std::unique_ptr<CCountry>> copies;
    CCountry* holder = country;
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = script_test::WriteToMemory(mode, [&](CWriter& w) { holder->WriteMembers(w); });
        if (mode == CStream::TYPE_TEXT)
        {
            for (const char* key : {"corps=", "navy=", "air="})
            {
                EXPECT_NE(first.find(key), std::string::npos) << key;
            }
        }
        clear(*holder);
        copies.push_back(std::make_unique<CCountry>(landed->m_Tag, tag.GetIndex()));
        copies.back()->InitRelations();
        std::unique_ptr<CReader> back = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(first)
                                                                     : script_test::MakeTextReader(first);
        copies.back()->Read(*back);
        holder = copies.back().get();
        EXPECT_EQ(holder->GetUnits().GetCount(), count);
        EXPECT_EQ(ids(holder->GetUnits().GetUnits()), listed);
        const CUnit* readCorps = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(corpsId));
        const CUnit* aboard = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(aboardId));
        ASSERT_NE(readCorps, nullptr);
        ASSERT_NE(aboard, nullptr);
        EXPECT_EQ(ids(readCorps->GetChildren()), children);
        EXPECT_EQ(aboard->GetParent(), readCorps);
        EXPECT_TRUE(aboard->IsCarried());
        EXPECT_EQ(script_test::WriteToMemory(mode, [&](CWriter& w) { holder->WriteMembers(w); }), first)
            << (mode == CStream::TYPE_BINARY ? "binary" : "text");
    }
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
    clear(*holder);
}

// New units take the country's listed names first and then the numbered
// patterns, never a name the country's units already bear.
TEST_P(UnitsWorldTest, CountriesNameNewFormationsAndSubUnits)
{
    LoadInApplicationOrder();
    if (HasFatalFailure())
        return;
    CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(1);
    ASSERT_NE(country, nullptr);
    const CSubUnitDefinition* destroyer = CSubUnitDataBase::GetInstance().FindByName("destroyer");
    const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    ASSERT_NE(destroyer, nullptr);
    ASSERT_NE(infantry, nullptr);
    const std::vector<std::string>& ships = country->GetUnitNames(destroyer->GetIndex());
    ASSERT_EQ(ships.size(), 3u);

    EXPECT_EQ(country->GenerateSubUnitName(*destroyer, nullptr, nullptr), ships[0]);
    country->AddUsedUnitName(ships[0]);
    EXPECT_EQ(country->GenerateSubUnitName(*destroyer, nullptr, nullptr), ships[1]);
    country->AddUsedUnitName(ships[1]);
    country->AddUsedUnitName(ships[2]);
    EXPECT_EQ(country->GenerateSubUnitName(*destroyer, nullptr, nullptr), "1st DF");
    // The cursor stays where the last search stopped: a name freed before it
    // is found only after the names behind it.
    country->RemoveUsedUnitName(ships[0]);
    EXPECT_EQ(country->GenerateSubUnitName(*destroyer, nullptr, nullptr), ships[0]);

    EXPECT_EQ(country->GenerateFormationName(*infantry, LEVEL_CORPS, nullptr), "1st Corps");
    for (int n = 1; n <= 10; ++n)
        country->AddUsedUnitName(country->GenerateFormationName(*infantry, LEVEL_CORPS, nullptr));
    EXPECT_EQ(country->GenerateFormationName(*infantry, LEVEL_CORPS, nullptr), "11th Corps");
    EXPECT_TRUE(country->IsUnitNameUsed("2nd Corps"));
    EXPECT_TRUE(country->IsUnitNameUsed("3rd Corps"));
    const CProvince* home = m_Map->GetProvince(1);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(country->GenerateSubUnitName(*infantry, home, nullptr), "1st " + home->GetName() + " IB");
    // Without a home the brigade is named after the country's seat, never
    // after a missing text.
    const CProvince* seat = country->GetActingCapitalLocation();
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(country->GenerateSubUnitName(*infantry, nullptr, nullptr), "1st " + seat->GetName() + " IB");
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnitsWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Sizes, UnitsPeaceWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
