#pragma once
// The fixture of the land orders, the movement commands and the invasion
// warning: land provinces 1 to 4 in a row above a sea province 5, held by
// GER (the row does not wrap round); ENG and FRA as enemies once a test declares war; the clock and the
// combat manager's answers set by each test.

#include "source/map/map_core_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/unit_base_province.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

class CLandClock : public CUnitServices
{
public:
    COrvDate GetDate() const override { return m_Date; }
    bool IsGameRunning() const override { return true; }
    COrvDate m_Date = COrvDate("1940.5.10.6");
};

// The combat manager's answers: which units fight, where battles run and
// where a unit's first battle is.
class CBattleOwners : public CUnitOwners
{
public:
    bool IsInCombat(const CUnit& unit) const override { return m_Fighting.count(&unit) > 0; }
    CProvince* GetFirstBattleProvince(const CUnit& unit) const override
    {
        return IsInCombat(unit) ? m_FirstBattle : nullptr;
    }

    std::set<const CUnit*> m_Fighting;
    CProvince* m_FirstBattle = nullptr;
};

// Every battle a province lists is a land battle.
class CLandBattleView : public CProvinceGameView
{
public:
    int GetBattleKind(const CCombat&) const override { return 1; }
};

class LandOrderTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        SHandMap map = SHandMap::FromRows({"11223344..", "5555555555"}, 6);
        map.m_Sea = {5};
        WriteMap(map);
        Load();
        std::filesystem::create_directories(m_Base / "units");
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 maximum_speed = 6 }\n"
                  "transport_ship = { type = naval max_strength = 100 maximum_speed = 10 }\n"
                  "interceptor = { type = air max_strength = 100 maximum_speed = 300 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } }"));
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        SetProvinceGameView(&m_View);
        // Armies enter land only within a real owner area.
        for (int id = 1; id <= 4; ++id)
        {
            Province(id).SetOwnerArea(m_Area);
            Province(id).ChangeOwner(Ger());
            Province(id).ChangeController(Ger());
        }
    }
    void TearDown() override
    {
        m_Units.Clear();
        for (int id = 1; id <= 4; ++id)
        {
            Province(id).GetBattles().Clear();
            Province(id).SetOwnerArea(GetNullOwnerArea());
        }
        SetProvinceGameView(nullptr);
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    static CCountryTag Fra() { return CCountryDataBase::GetInstance().GetTag("FRA"); }
    void DeclareWar(const CCountryTag& a = Ger(), const CCountryTag& b = Eng())
    {
        a.GetCountry()->GetRelation(b.GetIndex())->SetWar(&m_War);
        b.GetCountry()->GetRelation(a.GetIndex())->SetWar(&m_War);
    }
    void Occupy(int id)
    {
        Province(id).ChangeController(Eng());
    }

    CUnit& Make(int level, int location, const char* type, const CCountryTag& owner = Ger())
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(owner);
        const int key = level == LEVEL_DIVISION ? TOKEN_regiment : level == LEVEL_NAVY ? TOKEN_ship : TOKEN_wing;
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
        subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        unit->AddSubUnit(std::move(subUnit));
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return m_Units.Add(std::move(unit));
    }
    CUnit& Division(int location, const CCountryTag& owner = Ger())
    {
        return Make(LEVEL_DIVISION, location, "infantry_brigade", owner);
    }
    void NextHour() { m_Clock.m_Date.AddHours(1); }
    // A land battle in the province, as the combat manager lists one; the
    // view answers its kind without looking at it.
    void StartBattle(int id) { Province(id).AddBattle(reinterpret_cast<CCombat*>(&m_BattleToken)); }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    CLandBattleView m_View;
    COwnerArea m_Area;
    int m_BattleToken = 0;
    COwnedUnits m_Units;
};
