/*
 * Builds a small coast held by two enemies and hands the tests ready-made armies, transport fleets
 * and planes to give orders to. SetUp replaces the unit types, shares out the provinces, sizes the
 * ports and then installs a battle view that stays until TearDown. The builders fill a unit with
 * sub-units, recalculate its stats and place it, and the units stay alive in the list that owns
 * them. TearDown must empty that list and the provinces before the objects they point to go away.
 */
#pragma once
// The fixture of the fleets and planes that carry armies: a coast with seas
// 7 (north), 4 (west) and 5 (south).
//
//   7 7 7 7 7 7 7 7 7 7
//   9 1 1 3 8 2 6 6 7 7
//   a 1 4 3 3 3 3 6 7 7
//   9 4 4 5 5 5 5 5 7 7
//
// GER holds 1 (its port on 4, with an air base), 9 (a port on 4) and a
// (inland); ENG holds 2 (the target, beside the sea 7 alone) and 3, 8 and 6,
// which border 2 and the sea 7. Transports carry 10, planes 4; an infantry
// regiment weighs 1 and a paratrooper 1.

#include "source/orders/naval_fixture.h"

#include "map/province_template.h"

class CLandBattles : public CProvinceGameView
{
public:
    // Answers without touching the combat, which lets StartBattle list an address that is no real
    // CCombat.
    int GetBattleKind(const CCombat&) const override { return 1; }
};

class TransportTest : public NavalOrderTest
{
protected:
    static constexpr int ENEMY_PROVINCES[] = {2, 3, 6, 8};

    SHandMap FixtureMap() const override
    {
        // Provinces 1 and 9 touch sea 7 as well as sea 4, so their ports get a stated position.
        // Province 2 touches sea 7 alone and has none.
        SHandMap map = SHandMap::FromRows(
            {"7777777777.", "9113826677.", "a143333677.", "9445555577."}, 11);
        map.m_Sea = {4, 5, 7};
        map.m_Positions = "1 = { building_position = { naval_base = { x = 2.5 y = 1.5 } } }\n"
                          "9 = { building_position = { naval_base = { x = 1.5 y = 3.5 } } }\n";
        return map;
    }

    void SetUp() override
    {
        NavalOrderTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is checked here
        // before its half-built state is used.
        if (HasFatalFailure())
            return;
        WriteReal(m_Base / "units" / "types.txt",
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 30 range = 500 }\n"
                  "transport_ship = { type = naval transport = yes max_strength = 100 maximum_speed = 10 "
                  "range = 500 transport_capability = 10 }\n"
                  "infantry = { type = land max_strength = 10 maximum_speed = 6 combat_width = 1 "
                  "default_organisation = 30 transport_weight = 1 }\n"
                  "paratrooper = { type = land max_strength = 10 maximum_speed = 6 combat_width = 1 "
                  "default_organisation = 30 transport_weight = 1 can_paradrop = yes }\n"
                  "transport_plane = { type = air max_strength = 100 maximum_speed = 300 range = 500 "
                  "default_organisation = 30 transport_capability = 4 }\n");
        // Dropping the instance makes the next call build a new database, which then reads the
        // file just written.
        CSubUnitDataBase::DeleteInstance();
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        for (const int id : {1, 9, 10})
        {
            Province(id).SetOwnerArea(m_Area);
            Province(id).ChangeOwner(Ger());
            Province(id).ChangeController(Ger());
        }
        for (const int id : ENEMY_PROVINCES)
        {
            Province(id).SetOwnerArea(m_EnemyArea);
            Province(id).ChangeOwner(Eng());
            Province(id).ChangeController(Eng());
        }
        for (const int port : {1, 9, 2})
            Province(port).GetNavalBaseBuilding()->SetSizes(CFixedPoint(4), CFixedPoint(4));
        Province(1).GetAirBaseBuilding()->SetSizes(CFixedPoint(2), CFixedPoint(2));
        // The relations and lists are refreshed after the owners and controllers above have
        // changed, so both countries see the final share-out.
        Ger().GetCountry()->UpdateRelationsAndLists();
        Eng().GetCountry()->UpdateRelationsAndLists();
        SetProvinceGameView(&m_BattleView);
    }
    void TearDown() override
    {
        // The units go first, while the provinces and types they refer to still exist.
        m_Units.Clear();
        SetProvinceGameView(nullptr);
        for (int id = 1; id <= 10; ++id)
        {
            // The battles listed here may be StartBattle's token, and the owner areas are members
            // of the fixture. Neither may stay behind in a province once the test object is gone.
            Province(id).GetBattles().Clear();
            Province(id).SetOwnerArea(GetNullOwnerArea());
        }
        NavalOrderTest::TearDown();
    }

    // An army of the regiments (type name, organisation) in the province,
    // kept by the test or by the list given (its country's, say).
    CArmy& Army(int location, int regiments, const CCountryTag& owner = Ger(), int organisation = 30,
                const char* type = "infantry", COwnedUnits* list = nullptr)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(owner);
        for (int i = 0; i < regiments; ++i)
        {
            std::unique_ptr<CSubUnit> regiment = CSubUnit::Create(TOKEN_regiment);
            regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            regiment->SetStrength(CFixedPoint(10));
            regiment->SetOrganisation(CFixedPoint(organisation));
            unit->AddSubUnit(std::move(regiment));
        }
        // Recalculated once the regiments are in, since the stats come from them.
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        // The list takes ownership, so the reference returned is good only as long as that list
        // keeps the unit.
        return *(list != nullptr ? *list : m_Units).Add(std::move(unit)).AsArmy();
    }
    CNavy& Transports(int location, int ships, const CCountryTag& owner = Ger(), int base = 1)
    {
        // The fleet starts without warships. With 10 to a ship, two ships carry 20 infantry
        // regiments.
        CUnit& fleet = Fleet(location, {}, owner, base);
        for (int i = 0; i < ships; ++i)
        {
            std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
            ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("transport_ship"));
            ship->SetStrength(CFixedPoint(100));
            ship->SetOrganisation(CFixedPoint(30));
            fleet.AddSubUnit(std::move(ship));
        }
        // The ships were added after Fleet returned, so the stats are worked out again.
        fleet.RecalculateStats(true);
        return *fleet.AsNavy();
    }
    // One wing, so room for 4 paratroopers. The default base is province 1, the one given an air
    // base in SetUp.
    CAir& Planes(int location, const CCountryTag& owner = Ger(), int base = 1)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_AIR);
        unit->SetOwner(owner);
        std::unique_ptr<CSubUnit> wing = CSubUnit::Create(TOKEN_wing);
        wing->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("transport_plane"));
        wing->SetStrength(CFixedPoint(100));
        wing->SetOrganisation(CFixedPoint(30));
        unit->AddSubUnit(std::move(wing));
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetBase(&Province(base).GetAirBase());
        return *m_Units.Add(std::move(unit)).AsAir();
    }
    // Loads the armies where the fleet stands, as the load command does.
    static void Board(CNavy& fleet, std::initializer_list<CArmy*> armies)
    {
        for (CArmy* army : armies)
        {
            // The army is moved to the fleet's place before it is loaded, so the two stand
            // together whatever province the army was made in.
            army->SetLocation(fleet.GetLocation());
            fleet.LoadArmy(*army);
        }
    }
    // 0 stands for no path, as the map's provinces start at 1.
    int Destination(const CUnit& unit) const { return unit.HasPath() ? unit.GetPath().back() : 0; }

    // A land battle in the province, as the combat manager lists one.
    void StartBattle(int id) { Province(id).AddBattle(reinterpret_cast<CCombat*>(&m_BattleToken)); }

    COwnerArea m_EnemyArea;
    CLandBattles m_BattleView;
    int m_BattleToken = 0;
};
