/*
 * Builds a small, complete game world before each test and takes it down afterwards. Definitions
 * are loaded first, then the countries that depend on them, then the game state that takes over
 * the countries and the map's provinces. Tests pass script text to the helpers, which read it into
 * an effect tree and either describe it or execute it against the shared scope. Most of this world
 * lives in global instances, so whatever is installed during set-up has to be removed again in an
 * order that respects who points at whom.
 */
#pragma once
// The fixture of the province and force effects: a 40 by 12 map of
// single-pixel land provinces named Alpha to Echo (1 at (2, 2); 3 and 4 in
// reach of a radius of 50 from it, 4 across the east-west seam; 2 and 5 just
// beyond it, 5 across the seam), GER, ENG, SOV and the rebels, the live game
// state on 1938.3.1 with the countries and provinces, a few unit types and
// the effect texts.

#include "source/map/map_core_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/game_state_access.h"
#include "script/effect.h"
#include "script/event_scope.h"
#include "text/text_database.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace province_effect_test
{
// Answers the units' questions with fixed values. The date must agree with the one set-up gives to
// the game state and to the current game date, or units and effects would work on different days.
class CPlayerClock : public CUnitServices
{
public:
    COrvDate GetDate() const override { return COrvDate("1938.3.1"); }
    bool IsGameRunning() const override { return true; }
    CCountryTag GetLocalPlayer() const override { return m_Player; }
    CCountryTag m_Player;
};

// Records the units that arrive in a province.
class CArrivals : public CUnitOwners
{
public:
    // The override is const, so the list it fills has to be mutable. The unit pointers do not own
    // anything and are good only until the units are cleared.
    void HandleUnitArrival(CUnit& unit, CProvince& province) const override
    {
        m_Arrivals.emplace_back(&unit, province.GetProvinceID());
    }
    mutable std::vector<std::pair<CUnit*, int>> m_Arrivals;
};

// A digit puts that province on its cell, and every row must be 40 characters wide. From province
// 1 at (2, 2), province 3 at (14, 5) has a squared distance of 144 + 9 = 153 and province 2 at
// (13, 8) has 121 + 36 = 157. Across the seam 4 is 10 columns away and 5 is 11. Moving a digit by
// one cell can therefore carry it over the edge of the radius.
inline const std::vector<std::string> ROWS = {
    std::string(40, '.'),
    std::string(40, '.'),
    "..1" + std::string(37, '.'),
    std::string(40, '.'),
    std::string(40, '.'),
    std::string(14, '.') + "3" + std::string(17, '.') + "4" + std::string(7, '.'),
    std::string(40, '.'),
    std::string(40, '.'),
    std::string(13, '.') + "2" + std::string(17, '.') + "5" + std::string(8, '.'),
    std::string(40, '.'),
    std::string(40, '.'),
    std::string(40, '.'),
};

// Derived fixtures run this set-up before their own additions. Data that the game state points at,
// such as rebel types, must be freed only after this tear-down has run.
class ProvinceEffectTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        SHandMap map = SHandMap::FromRows(ROWS, 6);
        // The regions have to be in the map before it is written, since loading reads the written
        // files.
        map.m_Regions = GetRegions();
        WriteMap(map);
        Load();
        std::filesystem::create_directories(m_Base / "units");
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 3 default_organisation = 40 }\n"
                  "hq_brigade = { type = land max_strength = 1 default_organisation = 20 }\n"
                  "destroyer = { type = naval max_strength = 100 default_organisation = 30 }\n"
                  "interceptor = { type = air max_strength = 100 default_organisation = 30 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        // The hook sits here because the countries loaded below size their tables by these
        // definitions.
        LoadDefinitions();
        // The countries take their names as they load.
        SetTexts({});
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader(
            "GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } SOV = { color = { 3 3 3 } } "
            "REB = { color = { 4 4 4 } }"));
        // Relations are set up in a second pass, once every country exists. The list can contain
        // null entries.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        // Drops any state an earlier test left behind before this one is filled.
        CCurrentGameState::SetInstance(nullptr);
        State().SetCountries(CCountryDataBase::GetInstance().GetCountries());
        std::vector<CProvince*> provinces(m_Map->GetProvinces().begin(), m_Map->GetProvinces().end());
        State().SetProvinces(provinces);
        State().SetDate(COrvDate("1938.3.1"));
        SetCurrentGameDate(COrvDate("1938.3.1"));
        // Resetting the machine and the unit counter makes identities start from the same point in
        // each test.
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        // Both hooks keep plain pointers to members of this fixture, so tear-down must clear them
        // before the members go.
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Arrivals);
        const char* const names[] = {"", "Alpha", "Bravo", "Charlie", "Delta", "Echo"};
        // Province ids start at 1, and the empty first name lets an id index the array directly.
        for (int id = 1; id <= 5; ++id)
        {
            Province(id).SetName(names[id]);
            // All five share one owner area. A province left with the null area cannot revolt.
            Province(id).SetOwnerArea(m_Area);
        }
        SetTexts({});
        m_Scope.SetCountry(Tag("GER"));
        m_Scope.SetProvince(1);
        // Discards what loading logged, so a test sees only its own lines.
        m_Log.clear();
    }
    void TearDown() override
    {
        // Units go first, while their provinces and the two hooks still exist.
        m_Units.Clear();
        // Detaches the provinces from the area, which is a member of this fixture.
        for (int id = 1; id <= 5; ++id)
            Province(id).SetOwnerArea(GetNullOwnerArea());
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCurrentGameState::SetInstance(nullptr);
        ResetCurrentGameDate();
        CTextDatabase::SetInstance(nullptr);
        // The countries go after the game state, which holds pointers to them.
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    // Definitions that size the countries' tables, loaded before the countries.
    virtual void LoadDefinitions() {}
    // The map's "region.txt".
    virtual std::string GetRegions() const { return std::string(); }
    // Replaces the whole text database. Rows from an earlier call are lost, so a derived fixture
    // has to repeat those it still needs.
    static void SetTexts(std::vector<SLocalisationRow> rows)
    {
        const std::vector<SLocalisationRow> fixed = {
            {"GAIN", "gain"}, {"LOSE", "lose"}, {"GER", "Germany"}, {"ENG", "England"}, {"SOV", "Soviet Union"}};
        rows.insert(rows.begin(), fixed.begin(), fixed.end());
        CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable(rows), CTextFormat::LANGUAGE_ENGLISH));
    }
    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance().GetTag(letters); }
    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    // The province owned and controlled by the first, controlled by the second when given.
    void Hold(int id, const char* owner, const char* controller = nullptr)
    {
        // The owner changes first and the controller last, so the controller asked for is the one
        // that stands, as when GER occupies an ENG province.
        Province(id).ChangeOwner(Tag(owner));
        Province(id).ChangeController(Tag(controller != nullptr ? controller : owner));
    }

    static std::unique_ptr<CEffect> ReadRoot(const std::string& text)
    {
        auto root = std::make_unique<CEffect>();
        root->Read(*script_test::MakeTextReader(text));
        return root;
    }
    // The reference points into the root, which must outlive it and have at least one child.
    static const CEffect& Only(const CEffect& root) { return *root.GetChildren().front(); }
    // An empty result means that the effects announce nothing for the current scope.
    std::string Describe(const std::string& text) { return ReadRoot(text)->GetListDescription(m_Scope, 0, "", 0); }
    void Run(const std::string& text) { ReadRoot(text)->Execute(m_Scope, 0); }

    // A unit of the owner in the province holding the types named.
    CUnit& Make(int level, int location, const std::vector<const char*>& types, const char* owner = "GER")
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Tag(owner));
        unit->RegisterId(CUnit::TakeNewId());
        // The level decides which kind of sub-unit is created, and anything but a navy or air unit
        // gets regiments. The named types should suit the level.
        const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
        for (const char* type : types)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->RegisterId(CUnit::TakeNewId());
            unit->AddSubUnit(std::move(subUnit));
        }
        // The totals depend on the sub-units, so this waits until all have been added.
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        // The collection takes ownership, and the returned reference stays good until tear-down
        // clears it.
        return m_Units.Add(std::move(unit));
    }

    CPlayerClock m_Clock;
    CArrivals m_Arrivals;
    COwnerArea m_Area;
    COwnedUnits m_Units;
    CEventScope m_Scope{0, nullptr};
};
} // namespace province_effect_test
