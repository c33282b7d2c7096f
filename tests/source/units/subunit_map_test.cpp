// Sub-units on a small map: a land province 1 and a sea province 2, for the
// rules that read provinces (home provinces, reinforcement in port).

#include "source/map/map_core_fixture.h"
#include "source/units/subunit_fixture.h"

#include "map/map_province.h"
#include "persistence/keywords.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

using subunit_test::CTestUnit;

class SubUnitMapTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        SHandMap map = SHandMap::FromRows({"1122"}, 3);
        map.m_Sea = {2};
        WriteMap(map);
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "destroyer = { type = naval max_strength = 100 build_cost_ic = 2 build_cost_manpower = 0 }\n"
                  "infantry_brigade = { type = land max_strength = 100 }\n");
        // Must follow the writing of types.txt, since the database takes its types from that
        // folder.
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CIdRegistry::GetInstance().SetMachineId(0, 0);
    }
    void TearDown() override
    {
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    // Reads a ship and, when asked, hands out the reader so that the test can check it for errors.
    static std::unique_ptr<CSubUnit> ReadShip(const std::string& text, CUnit* unit, CReader** errors = nullptr)
    {
        // Static, so that the pointer given out stays good after the return. The next call
        // replaces the reader, so errors must be looked at before another ship is read.
        static std::unique_ptr<CReader> reader;
        reader = script_test::MakeTextReader("x = { " + text + " }");
        reader->NextMember();
        if (errors != nullptr)
            *errors = reader.get();
        return CSubUnit::ReadSubUnit(TOKEN_ship, *reader, unit);
    }

    // Built with the fixture, so the tags resolve before SetUp and until after TearDown.
    subunit_test::CCountries m_Countries;
};

TEST_F(SubUnitMapTest, ShipsAreReinforcedInPortOnly)
{
    CTestUnit fleet(LEVEL_NAVY, m_Countries.GetTag("ENG"));
    const std::unique_ptr<CSubUnit> ship = ReadShip("type = destroyer strength = 40", &fleet);
    ASSERT_NE(ship, nullptr);
    // The fleet has no location yet, which counts as not being in port.
    EXPECT_FALSE(ship->CanReinforce());
    fleet.m_Location = m_Map->GetProvince(2);
    EXPECT_FALSE(ship->CanReinforce());
    EXPECT_EQ(ship->GetReinforcementNeed(), Fixed(0));
    fleet.m_Location = m_Map->GetProvince(1);
    EXPECT_TRUE(ship->CanReinforce());
    // 0.6 missing × 2 IC × max / 100; the type needs no manpower.
    EXPECT_EQ(ship->GetReinforcementNeed(), Fixed(1200));

    // A land unit reinforces wherever it stands.
    CTestUnit division(LEVEL_DIVISION, m_Countries.GetTag("ENG"));
    std::unique_ptr<CReader> reader = script_test::MakeTextReader("x = { type = infantry_brigade strength = 1 }");
    reader->NextMember();
    const std::unique_ptr<CSubUnit> regiment = CSubUnit::ReadSubUnit(TOKEN_regiment, *reader, &division);
    // The division's location is still null, and the regiment may reinforce all the same.
    EXPECT_TRUE(regiment->CanReinforce());
}

TEST_F(SubUnitMapTest, HomeProvinces)
{
    CReader* reader = nullptr;
    std::unique_ptr<CSubUnit> ship = ReadShip("type = destroyer home = 1", nullptr, &reader);
    EXPECT_FALSE(reader->HasErrors());
    ASSERT_NE(ship->GetHome(), nullptr);
    EXPECT_EQ(ship->GetHome()->GetProvinceID(), 1);
    subunit_test::ExpectSubUnitRoundTrip(ship, [] { return std::unique_ptr<CSubUnit>(std::make_unique<CShip>()); });
    // After both round trips the home is again the map's own province object, not a copy with the
    // same number.
    EXPECT_EQ(ship->GetHome(), m_Map->GetProvince(1));

    // One number just past the map's two provinces, one negative and one far too large.
    for (const char* id : {"3", "-1", "70000"})
    {
        const std::unique_ptr<CSubUnit> bad = ReadShip(std::string("type = destroyer home = ") + id, nullptr, &reader);
        EXPECT_TRUE(reader->HasErrors()) << id;
        // The read may drop the ship or keep it. If it is kept, it must have no home.
        if (bad != nullptr)
        {
            EXPECT_EQ(bad->GetHome(), nullptr) << id;
        }
    }
}
