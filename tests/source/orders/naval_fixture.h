/*
 * Gives the naval tests a nine-province world and answers the questions that units and orders put
 * to the game around them. SetUp loads texts, buildings, map, ship types and countries, then
 * installs m_Services and m_Battles through SetUnitServices and SetUnitOwners, so a test steers
 * the clock, the human players and the fighting by changing plain fields. Fleet, Destroyers and
 * Convoy create the pieces and keep them in m_Units and m_Convoys, while Order installs a mission.
 * A test then alternates the order's Execute with Sail, which moves the fleet. TearDown frees the
 * pieces before the databases they refer to.
 */
#pragma once
// The fixture of the naval missions: a coast of three land provinces (1, 2,
// 3) above two rows of sea (4 5 6 over 7 8 9); 1 is GER's port on 4 and 3
// its port on 6, both with naval bases. By sea from port 1: 4 lies 4, 7 8,
// 5 20, 8 24, 6 36 and 9 40 away; the ships' range is 30. ENG, FRA and ITA
// sail the same sea; the clock, the local player, who is human and the
// combat manager's answers are the test's; the reserve's strength limits
// are 0.900, 0.700 and 0.500.

#include "source/map/map_core_fixture.h"

#include "country/convoy.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/unit_base_province.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Stands in for the running game: units read the date, the local player and human control from
// these fields. A test changes a field directly and the next call sees it.
class CNavalServices : public CUnitServices
{
public:
    COrvDate GetDate() const override { return m_Date; }
    bool IsGameRunning() const override { return true; }
    CCountryTag GetLocalPlayer() const override { return m_Player; }
    bool IsComputerControlled(const CCountry& country) const override
    {
        // A country is the computer's unless its tag index is in m_Humans. The set starts empty,
        // so a test must insert a country before rules for human players apply to it.
        return m_Humans.count(country.GetTag().GetIndex()) == 0;
    }
    bool IsAtWarWith(const CCountry& country, const CCountryTag& other) const override
    {
        return country.IsAtWarWith(other, nullptr);
    }
    // Records the unit and deletes nothing, so a test may go on using a fleet after it was queued.
    // The method is const, hence the mutable list.
    void QueueForRemoval(const CUnit& unit) const override { m_Removed.push_back(&unit); }

    COrvDate m_Date = COrvDate("1940.5.10.6");
    CCountryTag m_Player;
    std::set<int> m_Humans;
    mutable std::vector<const CUnit*> m_Removed;
};

// Combat is whatever m_Fighting says: a unit is in battle exactly while its address is in the set.
class CNavalBattles : public CUnitOwners
{
public:
    bool IsInCombat(const CUnit& unit) const override { return m_Fighting.count(&unit) > 0; }
    std::set<const CUnit*> m_Fighting;
};

class NavalOrderTest : public MapCoreTest
{
protected:
    // The order matters: ship types and countries must be loaded before any fleet is built, since
    // Fleet looks ships up by name and Ger() looks up a tag. The services go in before the
    // provinces get their owner.
    void SetUp() override
    {
        MapCoreTest::SetUp();
        CTextDatabase::SetInstance(CTextDatabase::Build(
            BuildLocalisationTable({{"ORDER_INTERCEPT_S", "Intercept: $STATE$"},
                                    {"INTERCEPT_ATTACK", "attacking"},
                                    {"INTERCEPT_RETURN", "returning"},
                                    {"INTERCEPT_WAITING", "waiting"},
                                    {"ORDER_PATROL_S", "Patrol: $ACTION$"},
                                    {"PATROL_SHADOW", "shadowing"},
                                    {"PATROL_SEARCH", "searching"}}),
            1));
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n"));
        SHandMap map = SHandMap::FromRows({"111122223333.", "444455556666.", "777788889999."}, 10);
        map.m_Sea = {4, 5, 6, 7, 8, 9};
        // The ports' naval bases stand on their sea zones' pixels.
        map.m_Positions = "1 = { building_position = { naval_base = { x = 1.5 y = 1.5 } } }\n"
                          "3 = { building_position = { naval_base = { x = 10.5 y = 1.5 } } }\n";
        WriteMap(map);
        Load();
        // The four types cover the four ways a naval order can count a ship: other, capital,
        // submarine and transport. They share strength 100 and range 30, so the distances from
        // port 1 decide what is in reach: 8 at 24 is, 6 at 36 is not.
        WriteReal(m_Base / "units" / "types.txt",
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 30 range = 30 "
                  "sea_attack = 2 }\n"
                  "battleship = { type = naval capital = yes max_strength = 100 maximum_speed = 20 "
                  "range = 30 sea_attack = 8 }\n"
                  "submarine = { type = naval is_sub = yes max_strength = 100 maximum_speed = 15 range = 30 }\n"
                  "transport_ship = { type = naval transport = yes max_strength = 100 maximum_speed = 10 "
                  "range = 30 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader(
            "GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } FRA = { color = { 3 3 3 } } "
            "ITA = { color = { 4 4 4 } }"));
        // The list can hold null entries, which are skipped. DeclareWar later fetches relations
        // from both countries, so they have to exist by then.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        // Fixing the machine id and the unit counter makes unit ids start at the same value in
        // every test.
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        SetUnitServices(&m_Services);
        SetUnitOwners(&m_Battles);
        for (int id = 1; id <= 3; ++id)
        {
            Province(id).SetOwnerArea(m_Area);
            Province(id).ChangeOwner(Ger());
            Province(id).ChangeController(Ger());
        }
        for (const int port : {1, 3})
            if (CProvinceBuilding* base = Province(port).GetNavalBaseBuilding())
                base->SetSizes(CFixedPoint(4), CFixedPoint(4));
        Ger().GetCountry()->UpdateRelationsAndLists();
        // The defines are shared by the whole process, so the military group is copied before
        // three of its values are replaced; TearDown writes the copy back.
        const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        m_SavedMilitary.assign(military.begin(), military.end());
        SetMilitary(EMilitaryDefine::AGGRESSIVE_STRENGTH_LIMIT, 900);
        SetMilitary(EMilitaryDefine::DEFENSIVE_STRENGTH_LIMIT, 700);
        SetMilitary(EMilitaryDefine::PASSIVE_STRENGTH_LIMIT, 500);
    }
    // Units and convoys are fixture members and would otherwise outlive the ship type and country
    // databases deleted here, so they are cleared first. The provinces let go of m_Area, and the
    // global service pointers are reset, because those objects die with the fixture.
    void TearDown() override
    {
        std::copy(m_SavedMilitary.begin(), m_SavedMilitary.end(),
                  CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY).begin());
        m_Units.Clear();
        m_Convoys.clear();
        for (int id = 1; id <= 3; ++id)
            Province(id).SetOwnerArea(GetNullOwnerArea());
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
    static CCountryTag Ita() { return CCountryDataBase::GetInstance().GetTag("ITA"); }
    // War is stored on each side's relation to the other, so both must be set for the two
    // countries to agree on it.
    void DeclareWar(const CCountryTag& a, const CCountryTag& b)
    {
        a.GetCountry()->GetRelation(b.GetIndex())->SetWar(&m_War);
        b.GetCountry()->GetRelation(a.GetIndex())->SetWar(&m_War);
    }

    // A fleet of the ships (type name and strength) in the province, based
    // at the port when one is given.
    CUnit& Fleet(int location, std::initializer_list<std::pair<const char*, int>> ships,
                 const CCountryTag& owner = Ger(), int base = 1)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_NAVY);
        unit->SetOwner(owner);
        for (const auto& [type, strength] : ships)
        {
            std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
            ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            ship->SetStrength(CFixedPoint(strength));
            ship->SetOrganisation(CFixedPoint(30));
            unit->AddSubUnit(std::move(ship));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        // Base 0 leaves the fleet without a home port, as the tests do for foreign fleets.
        if (base != 0)
            unit->SetBase(&Province(base).GetNavalBase());
        return m_Units.Add(std::move(unit));
    }
    // Starts from an empty fleet and adds count destroyers at full strength 100 and organisation
    // 30. The stats are worked out again at the end because Fleet computed them with no ships
    // aboard.
    CUnit& Destroyers(int location, int count, const CCountryTag& owner = Ger(), int base = 1)
    {
        CUnit& fleet = Fleet(location, {}, owner, base);
        for (int i = 0; i < count; ++i)
        {
            std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
            ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("destroyer"));
            ship->SetStrength(CFixedPoint(100));
            ship->SetOrganisation(CFixedPoint(30));
            fleet.AddSubUnit(std::move(ship));
        }
        fleet.RecalculateStats(true);
        return fleet;
    }
    // Installs the order of the type on the fleet, as the set-order command does.
    template <class TOrder = COrder>
    TOrder& Order(CUnit& fleet, int type, int target)
    {
        // Target 0 stands for no province. The reference returned is to the order the fleet now
        // owns, so it must not be used after the order is replaced. A type that does not match
        // TOrder throws std::bad_cast.
        fleet.SetOrder(COrder::Create(type, &fleet, target != 0 ? &Province(target) : nullptr));
        return dynamic_cast<TOrder&>(fleet.GetOrderForChange());
    }
    // A convoy of the owner along the route, registered under the id.
    CConvoy& Convoy(int id, std::initializer_list<int> route, const CCountryTag& owner = Ger())
    {
        auto convoy = std::make_unique<CConvoy>(owner);
        // Builds the text a saved convoy would have. Convoy(7, {1, 4, 5}) gives id 7 of type 42,
        // start 1, end 5 and path 1 4 5. The route must not be empty, as its first and last
        // entries are read.
        std::string text = "id = { id = " + std::to_string(id) + " type = 42 } start = " +
                           std::to_string(*route.begin()) + " end = " + std::to_string(*(route.end() - 1)) +
                           " path = {";
        for (const int province : route)
            text += " " + std::to_string(province);
        text += " }";
        convoy->Read(*script_test::MakeTextReader(text));
        // PostRead runs only if reading has not already made the id resolvable, so the convoy is
        // not registered twice.
        if (CRef<CConvoy>::Resolve(convoy->GetId()) == nullptr)
            convoy->PostRead();
        m_Convoys.push_back(std::move(convoy));
        return *m_Convoys.back();
    }
    // Raw values are thousandths: 900 is 0.900.
    static void SetMilitary(EMilitaryDefine define, std::int32_t raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
    }
    void NextHour() { m_Services.m_Date.AddHours(1); }
    // The fleet's hour: its order, then one whole step along its path.
    void Sail(CUnit& fleet)
    {
        // Puts the fleet in the first province of its path, whatever the distance, and keeps the
        // remainder as the path: {4, 7} leaves the fleet in 4 with {7}. The remainder is copied
        // before the path is replaced. A fleet without a path stays put. Execute is not called
        // here, so tests call it themselves.
        if (fleet.HasPath())
        {
            CProvince* next = CUnit::FindProvince(fleet.GetPath().front());
            std::vector<int> rest(fleet.GetPath().begin() + 1, fleet.GetPath().end());
            fleet.SetLocation(next);
            fleet.SetPath(rest, true);
        }
    }

    CNavalServices m_Services;
    CNavalBattles m_Battles;
    CWar m_War;
    COwnerArea m_Area;
    COwnedUnits m_Units;
    std::vector<std::unique_ptr<CConvoy>> m_Convoys;
    std::vector<std::int32_t> m_SavedMilitary;
};
