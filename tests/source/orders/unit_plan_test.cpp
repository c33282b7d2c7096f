// Unit plans on a row of 41 single-pixel land provinces (id n beside n - 1
// and n + 1, province 3 a mountain): the saved form, the setters, the power
// ratio, nominal sizes, the stance texts, the force needs and province values.

#include "source/map/map_core_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "institutions/technology_status.h"
#include "map/map_province.h"
#include "map/province_building.h"
#include "orders/unit_plan.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/plan_text_writer.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Valid ids run from 1 to 41, so 42 is the first one outside the map. Pixel n - 1 holds province
// n.
constexpr int PLAN_PROVINCES = 41;

// Land types with the AI categories the plans count: 1 (infantry), 3
// (armour), 4 (motorised), 5 (garrison), 6 (mountain); two air types and a ship.
std::string TypesText(bool mountainTroops)
{
    // With mountainTroops false the mountain brigade stays in the list but is marked inactive, so
    // a plan has to fall back on another type.
    return std::string("infantry_brigade = { type = land max_strength = 10 default_organisation = 30 soft_attack = 3 "
                       "defensiveness = 6 softness = 1 maximum_speed = 4 }\n"
                       "bergsjaeger_brigade = { type = land max_strength = 10 softness = 1 maximum_speed = 4 ") +
           (mountainTroops ? "" : "active = no ") +
           "}\n"
           "garrison_brigade = { type = land max_strength = 10 softness = 1 maximum_speed = 2 }\n"
           "armor_brigade = { type = land max_strength = 10 softness = 0.2 maximum_speed = 8 combat_width = 1 }\n"
           "motorized_brigade = { type = land max_strength = 10 softness = 0.9 maximum_speed = 9 combat_width = 1 }\n"
           "tactical_bomber = { type = air max_strength = 100 air_attack = 2 }\n"
           "interceptor = { type = air max_strength = 100 air_attack = 3 }\n"
           "destroyer = { type = naval max_strength = 100 hull = 1 }\n";
}

std::string WritePlan(const CUnitPlan& plan, int mode)
{
    // Writes the plan's members bare, without the plan block that a unit puts around them.
    return script_test::WriteToMemory(mode, [&plan](CWriter& writer) { plan.WriteMembers(writer); });
}

// Does not check the result: a caller that cares must ask the returned plan whether it was
// refused.
CUnitPlan ReadPlan(const std::string& text)
{
    CUnitPlan plan;
    std::unique_ptr<CReader> reader = script_test::MakeTextReader(text);
    plan.Read(*reader);
    return plan;
}
} // namespace

// Holds the map, types, countries and units the plan tests share. Types and countries live in
// global databases, so a test that reloads the types must clear its units first and unlock the
// types again afterwards.
class UnitPlanTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n"));
        SHandMap map;
        map.m_Width = PLAN_PROVINCES;
        map.m_Height = 1;
        map.m_MaxProvinces = PLAN_PROVINCES + 1;
        for (int id = 1; id <= PLAN_PROVINCES; ++id)
            map.m_Ids.push_back(static_cast<std::uint16_t>(id));
        map.m_Terrain.assign(PLAN_PROVINCES, GetTerrainImageIndex(SAMPLE_TERRAIN_PLAINS, 0));
        // Index 2 is province 3, the single mountain in the row.
        map.m_Terrain[2] = GetTerrainImageIndex(SAMPLE_TERRAIN_MOUNTAIN, 0);
        WriteMap(map);
        RegisterModifierKeys();
        Load();
        LoadTypes(true);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } } BEL = { color = { 4 4 4 } } "
                                        "LUX = { color = { 5 5 5 } }"));
        // Comes after both the types and the countries are loaded, because it walks the countries
        // and resets what each may build.
        Unlock();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        // Starts the unit ids afresh, so that they do not depend on which tests ran before.
        CUnit::SetCounter(1);
    }
    void TearDown() override
    {
        // The units refer to types, countries and provinces, so they must go before any of these
        // are deleted. Left to the member's destructor, they would outlive all three.
        m_Units.Clear();
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    // Reloads into the existing database. Units made earlier refer to the old definitions, and the
    // countries' unlocks still match the old list until Unlock is called.
    void LoadTypes(bool mountainTroops)
    {
        WriteReal(m_Base / "units" / "types.txt", TypesText(mountainTroops));
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    }
    static void Unlock()
    {
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            country->GetTechnologyStatus().ResetUnlocks();
    }
    static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance().GetTag(letters); }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    static int TypeIndex(const char* name) { return CSubUnitDataBase::GetInstance().FindByName(name)->GetIndex(); }

    // Makes an empty headquarters unless brigades are asked for. Strength and organisation are
    // left as created, so a test that compares exact power sets them itself. The fixture's list
    // owns the unit.
    CUnit& Make(int level, int location, const char* owner = "GER", int brigades = 0,
                const char* type = "infantry_brigade")
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Tag(owner));
        for (int i = 0; i < brigades; ++i)
        {
            auto regiment = std::make_unique<CRegiment>();
            regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            unit->AddSubUnit(std::move(regiment));
        }
        unit->SetLocation(&Province(location));
        return m_Units.Add(std::move(unit));
    }

    // The counts as {type name, brigades} for every type asked for.
    static std::map<std::string, int> Asked(const std::vector<int>& counts)
    {
        // An index in the counts is a type's index in the database. Zeros are left out, so an
        // expectation names just the types wanted.
        std::map<std::string, int> asked;
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (counts[i] != 0)
                asked[CSubUnitDataBase::GetInstance().GetByIndex(static_cast<int>(i)).GetKey()] = counts[i];
        return asked;
    }

    // Top-level units read from a save; false when the reading refused them.
    bool ReadUnits(CReader& reader)
    {
        SUnitReading reading;
        reading.m_Units = &m_Units;
        reading.m_FromSave = true;
        while (reader.NextMember())
            CUnit::ReadUnit(reader.GetKey(), reader, Tag("GER"), reading);
        // Units read before the refusal are dropped as well, so a refused save leaves nothing
        // standing in the provinces.
        if (reading.m_Refused)
            m_Units.Clear();
        return !reading.m_Refused;
    }
    std::string WriteUnits(int mode)
    {
        return script_test::WriteToMemory(mode, [this](CWriter& writer) {
            // Units marked as written are skipped below, so the marks of an earlier call must be
            // cleared or a second writing of the same units would come out short.
            m_Units.ClearWritten();
            for (CUnit* unit : m_Units.GetTopLevelUnits())
                if (!unit->IsWritten())
                    writer.WriteObjectMember(CUnit::GetKeywordOfLevel(unit->GetLevel()), *unit);
        });
    }

    COwnedUnits m_Units;
};

TEST_F(UnitPlanTest, ANewPlanWritesItsEightKeysInOrder)
{
    // The lists and the reorganisation flag do not appear at all while empty or unset. The stances
    // of a new plan are not zero: 2 and 1 are the defending ones.
    EXPECT_EQ(WritePlan(CUnitPlan(), CStream::TYPE_TEXT),
              "active=no\nstance=2\nair_stance=1\nnaval_stance=1\nour_power=0.000\ntheir_power=0.000\nembark=0\n"
              "debark=0\n");
}

TEST_F(UnitPlanTest, DeactivatingResetsEverythingButTheFlag)
{
    // Each value differs from that of a new plan, so a member the reset forgot would show up
    // below.
    CUnitPlan plan = ReadPlan("active = yes allow_hq_reorg = yes stance = 4 air_stance = 2 naval_stance = 0 "
                              "path = { 1 2 } path2 = { 3 } our_power = 3.5 their_power = 1.25 embark = 1 "
                              "debark = 2 ops_area = { 1 2 3 } fallback_line = { 4 } "
                              "objective = { province = 3 priority = 5 invasion = 1 hold = yes } min = { 1 0 2 }");
    ASSERT_FALSE(plan.WasRefused());
    ASSERT_EQ(plan.GetOpsArea().size(), 3u);
    // The plan was read as active, so this is no change and the objective stays. Switching on an
    // idle plan is another matter: it drops the forces.
    plan.SetActive(true);
    EXPECT_EQ(plan.GetObjectives().size(), 1u);
    plan.SetActive(false);
    EXPECT_EQ(WritePlan(plan, CStream::TYPE_TEXT), WritePlan(CUnitPlan(), CStream::TYPE_TEXT));
    EXPECT_TRUE(plan.GetOpsArea().empty() && plan.GetFallbackLine().empty() && plan.GetObjectives().empty() &&
                plan.GetPath().empty() && plan.GetPath2().empty() && plan.GetForces().empty());
    EXPECT_EQ(plan.GetStance(), STANCE_DEFEND);
    EXPECT_EQ(plan.GetAirStance(), SUPPORT_STANCE_DEFEND);
    EXPECT_EQ(plan.GetNavalStance(), SUPPORT_STANCE_DEFEND);
    EXPECT_FALSE(plan.IsHQReorgAllowed());
}

TEST_F(UnitPlanTest, PowerRatio)
{
    // Values are raw thousandths. 3000 over 2000 is 3.0 / 2.0 = 1.5, raw 1500. With nothing or
    // less on their side the ratio is our own power, so 2500 over -5 gives 2500. The result is
    // cut, not rounded up: 1 over 3000 gives 0. 2000000000 over 1 would be 2000000000000 and stops
    // at the largest 32-bit value instead of wrapping.
    const struct
    {
        int m_Ours;
        int m_Theirs;
        int m_Ratio;
    } cases[] = {{3000, 2000, 1500}, {3000, 0, 3000}, {0, 0, 0}, {2500, -5, 2500}, {1, 3000, 0},
                 {2000000000, 1, 2147483647}};
    for (const auto& c : cases)
    {
        CUnitPlan plan;
        plan.SetOurPower(CFixedPoint::FromRaw(c.m_Ours));
        plan.SetTheirPower(CFixedPoint::FromRaw(c.m_Theirs));
        EXPECT_EQ(plan.GetPowerRatio().GetRaw(), c.m_Ratio) << c.m_Ours << " / " << c.m_Theirs;
    }
}

TEST_F(UnitPlanTest, ObjectivesInBothForms)
{
    // The compact form is a flat run of threes: province, priority, hold. 12 5 1 and 40 0 0 make
    // two objectives, and the lone 7 at the end is dropped without the plan being refused.
    const CUnitPlan compact = ReadPlan("objectives = { 12 5 1 40 0 0 7 }");
    ASSERT_FALSE(compact.WasRefused());
    EXPECT_EQ(compact.GetObjectives(),
              (std::vector<CObjective>{CObjective(12, 5, 0, true), CObjective(40, 0, 0, false)}));
    // Written as blocks, with only what is set.
    const std::string text = WritePlan(compact, CStream::TYPE_TEXT);
    // The second objective has no priority, invasion or hold, so its block names the province
    // alone.
    EXPECT_EQ(text.substr(text.find("objective=")),
              "objective=\n{\nprovince=12\npriority=5\nhold=yes\n}\nobjective=\n{\nprovince=40\n}\n");
    // The priority is read as a C number; a malformed one keeps what was read.
    const CUnitPlan blocks = ReadPlan("objective = { province = 2 priority = 0x10 invasion = 3 }");
    // 0x10 is hexadecimal and so gives 16.
    EXPECT_EQ(blocks.GetObjectives(), (std::vector<CObjective>{CObjective(2, 16, 3, false)}));
}

TEST_F(UnitPlanTest, ForcesAreCutToTheTypes)
{
    // The database holds one type of its own beside those of the files.
    WriteReal(m_Base / "units" / "types.txt", "");
    // The empty file leaves the database with just its own types, so the loop can start at that
    // count and fill it up to exactly 120. With one such type it adds type1 to type119.
    CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    std::string types;
    for (int i = CSubUnitDataBase::GetInstance().GetTypeCount(); i < 120; ++i)
        types += "type" + std::to_string(i) + " = { type = land }\n";
    WriteReal(m_Base / "units" / "types.txt", types);
    CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    ASSERT_EQ(CSubUnitDataBase::GetInstance().GetTypeCount(), 120);
    // Each number equals its own index. The last one kept is therefore 119 if the first 120 of the
    // 500 were taken.
    std::string counts;
    for (int i = 0; i < 500; ++i)
        counts += std::to_string(i) + " ";
    const CUnitPlan plan = ReadPlan("min = { " + counts + "}");
    EXPECT_FALSE(plan.WasRefused());
    ASSERT_EQ(plan.GetForces().size(), 120u);
    EXPECT_EQ(plan.GetForces().back(), 119);

    // Setting an area pads the forces to the types and keeps what is there.
    CUnitPlan padded;
    padded.SetForces({4, 5});
    // 99 lies beyond the map's 41 provinces. The setter leaves it out and keeps the other two,
    // whereas a plan read with such an area is refused.
    padded.SetOpsArea({3, 1, 99});
    EXPECT_EQ(padded.GetForces().size(), 120u);
    EXPECT_EQ(padded.GetForces()[1], 5);
    ASSERT_EQ(padded.GetOpsArea().size(), 2u);
    EXPECT_EQ(padded.GetOpsArea()[0], &Province(3));
}

TEST_F(UnitPlanTest, NominalSizes)
{
    // A theatre with nothing below it counts 9. With two army groups attached it counts them
    // instead, 2 * 81 = 162.
    CUnit& theatre = Make(LEVEL_THEATRE, 1);
    EXPECT_EQ(CUnitPlan::GetNominalUnitSize(theatre), 9);
    Make(LEVEL_ARMYGROUP, 1).AttachTo(theatre);
    Make(LEVEL_ARMYGROUP, 1).AttachTo(theatre);
    EXPECT_EQ(CUnitPlan::GetNominalUnitSize(theatre), 162);
    // From the division's 3 upwards each level is three times the one below it: 9, 27, 81. Fleets
    // and air units have no nominal size.
    const struct
    {
        int m_Level;
        int m_Size;
    } cases[] = {{LEVEL_ARMYGROUP, 81}, {LEVEL_ARMY, 27}, {LEVEL_CORPS, 9}, {LEVEL_DIVISION, 3},
                 {LEVEL_NAVY, 0},       {LEVEL_AIR, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CUnitPlan::GetNominalUnitSize(Make(c.m_Level, 1)), c.m_Size) << c.m_Level;
}

TEST_F(UnitPlanTest, StanceTexts)
{
    // The names come from the text database, so it is filled with the plan's own rows first.
    CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable(GetPlanTextRows()), 1));
    EXPECT_EQ(CUnitPlan::GetStanceName(STANCE_WITHDRAW), "Withdraw");
    EXPECT_EQ(CUnitPlan::GetStanceName(STANCE_BLITZ), "Blitz");
    EXPECT_FALSE(CUnitPlan::GetStanceDescription(STANCE_ATTACK).empty());
    EXPECT_EQ(CUnitPlan::GetAirStanceName(SUPPORT_STANCE_ATTACK), "Air: attack");
    EXPECT_EQ(CUnitPlan::GetNavalStanceName(SUPPORT_STANCE_PREPARE), "Navy: prepare");
    EXPECT_FALSE(CUnitPlan::GetNavalStanceDescription(SUPPORT_STANCE_DEFEND).empty());
    // Stances run from 0 to 4, so -1 and 5 are the nearest values outside and give an empty text.
    // The air and naval stances run from 0 to 2, which makes 3 the first one outside.
    for (const int outside : {-1, 5})
        EXPECT_EQ(CUnitPlan::GetStanceName(outside), "") << outside;
    EXPECT_EQ(CUnitPlan::GetAirStanceName(3), "");
    EXPECT_EQ(CUnitPlan::GetNavalStanceDescription(3), "");
}

TEST_F(UnitPlanTest, ACorpsAtPeaceAsksForOneMountainBrigade)
{
    for (const bool mountainTroops : {true, false})
    {
        // Must come before the reload, as the corps of the first round refers to the old types.
        m_Units.Clear();
        LoadTypes(mountainTroops);
        // The unlocks are reset after the reload so that the inactive mountain brigade is no
        // longer open to the country. Infantry then takes its place in the request.
        Unlock();
        CUnit& corps = Make(LEVEL_CORPS, 1);
        CUnitPlan& plan = corps.GetPlan();
        plan.SetOpsArea({1});
        plan.UpdateForceNeeds(corps);
        EXPECT_EQ(Asked(plan.GetForces()),
                  (std::map<std::string, int>{{mountainTroops ? "bergsjaeger_brigade" : "infantry_brigade", 1}}))
            << mountainTroops;
        // Only one type is asked for, but the counts still have an entry for each type in the
        // database.
        EXPECT_EQ(plan.GetForces().size(), static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()));
        EXPECT_EQ(plan.GetTheirPower().GetRaw(), 0);
    }
}

TEST_F(UnitPlanTest, EnemiesAroundTheAreaRaiseTheNeeds)
{
    CUnit& corps = Make(LEVEL_CORPS, 1);
    CUnitPlan& plan = corps.GetPlan();
    plan.SetOpsArea({1});
    // The enemy stands in province 2, beside the area and not in it, and is still counted. The
    // request grows from one brigade to six.
    const CUnit& enemy = Make(LEVEL_DIVISION, 2, "ENG", 4);
    plan.UpdateForceNeeds(corps);
    EXPECT_EQ(Asked(plan.GetForces()),
              (std::map<std::string, int>{{"armor_brigade", 1},
                                          {"motorized_brigade", 1},
                                          {"bergsjaeger_brigade", 1},
                                          {"garrison_brigade", 1},
                                          {"infantry_brigade", 2}}));
    const CFixedPoint rating = enemy.GetSubUnits().front()->GetType().GetStrengthRating();
    // The enemy's four brigades are left as created and count one full rating each.
    EXPECT_EQ(plan.GetTheirPower().GetRaw(), 4 * rating.GetRaw());

    // A chosen area counts the corps' own divisions only where they stand.
    CUnit& near = Make(LEVEL_DIVISION, 1, "GER", 2);
    CUnit& far = Make(LEVEL_DIVISION, 4, "GER", 2);
    for (CUnit* division : {&near, &far})
    {
        division->AttachTo(corps);
        for (const std::unique_ptr<CSubUnit>& subUnit : division->GetSubUnits())
        {
            // Brought to full strength and organisation, so that a brigade's power is exactly its
            // type's rating.
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
        }
    }
    const std::int64_t full = near.GetSubUnits().front()->GetType().GetStrengthRating().GetRaw();
    ASSERT_GT(full, 0);
    std::vector<int> counts;
    CFixedPoint ours;
    CFixedPoint theirs;
    // The results come back through the last three variables. The final argument limits our power
    // to the chosen provinces: near stands in 1 and counts with two brigades, while far stands in
    // 4 and does not.
    plan.CalculateForceNeeds(corps, {&Province(1)}, counts, ours, theirs, true);
    EXPECT_EQ(ours.GetRaw(), 2 * full);
    EXPECT_EQ(theirs.GetRaw(), 4 * rating.GetRaw());
    // Half the organisation, half the power; for the plan itself every division counts.
    CSubUnit& tired = *near.GetSubUnits().front();
    tired.SetOrganisation(CFixedPoint::FromRaw(tired.GetOrganisation().GetRaw() / 2));
    plan.UpdateForceNeeds(corps);
    // Three brigades are fresh and one has half its organisation, so 3.5 ratings in all. The
    // division in province 4 counts here although the plan's area is province 1 alone.
    EXPECT_EQ(plan.GetOurPower().GetRaw(), 3 * full + full / 2);
}

// The daily step of a headquarters asks its plan what it wants: a theatre,
// or a headquarters whose plan is in force, unless a theatre's plan above is
// in force. A plan in force keeps the forces its commands set.
TEST_F(UnitPlanTest, TheDailyStepAsksAHeadquartersPlanForItsForces)
{
    CUnit& theatre = Make(LEVEL_THEATRE, 1);
    theatre.GetPlan().SetOpsArea({1});
    // A copy works out the needs first, so the daily step on the real plan can be compared with
    // it.
    CUnitPlan expected = theatre.GetPlan();
    expected.UpdateForceNeeds(theatre);
    // Without this check, two empty lists would also pass the comparison below.
    ASSERT_FALSE(Asked(expected.GetForces()).empty());
    theatre.RefreshForceNeeds();
    EXPECT_EQ(theatre.GetPlan().GetForces(), expected.GetForces());
    // Nothing stands in the theatre yet: it lacks all it asks for.
    EXPECT_EQ(theatre.GetForceNeeds(0), expected.GetForces());
    EXPECT_FALSE(Asked(theatre.GetForceNeeds(2)).empty());

    // A corps whose plan is not in force keeps no needs and leaves its plan alone.
    CUnit& corps = Make(LEVEL_CORPS, 1);
    corps.GetPlan().SetOpsArea({1});
    // Setting the area has already padded the forces with zeros, so this compares a full list of
    // zeros and not an empty one.
    const std::vector<int> set = corps.GetPlan().GetForces();
    corps.RefreshForceNeeds();
    EXPECT_EQ(corps.GetPlan().GetForces(), set);
    EXPECT_TRUE(corps.GetForceNeeds(0).empty());

    // In force, the corps lacks what its plan asks for beyond what it holds.
    const auto types = static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount());
    const auto infantry =
        static_cast<std::size_t>(CSubUnitDataBase::GetInstance().FindByName("infantry_brigade")->GetIndex());
    // The plan is switched on before its forces are set, because switching it on empties them.
    corps.GetPlan().SetActive(true);
    std::vector<int> asked(types, 0);
    asked[infantry] = 3;
    corps.GetPlan().SetForces(asked);
    // The corps asks for 3 infantry brigades and this division brings 1, so 2 are lacking.
    Make(LEVEL_DIVISION, 1, "GER", 1).AttachTo(corps);
    corps.RefreshForceNeeds();
    EXPECT_EQ(corps.GetPlan().GetForces(), asked) << "the plan's forces stand as set";
    std::vector<int> lacking(types, 0);
    lacking[infantry] = 2;
    EXPECT_EQ(corps.GetForceNeeds(0), lacking);
    // What a plan worked out while not in force was never shared.
    CUnitPlan idle;
    idle.SetForces(asked);
    idle.SetActive(true);
    // The forces were set while the plan was idle, and switching it on threw them away.
    EXPECT_TRUE(idle.GetForces().empty());

    // A theatre whose plan is in force directs its tree itself.
    CUnit& active = Make(LEVEL_THEATRE, 2);
    active.GetPlan().SetActive(true);
    active.GetPlan().SetOpsArea({2});
    active.RefreshForceNeeds();
    // The area padded the forces with zeros and the daily step left them so. The first theatre,
    // whose plan was not in force, had its needs worked out by the same call.
    EXPECT_TRUE(Asked(active.GetPlan().GetForces()).empty());
    EXPECT_TRUE(Asked(active.GetForceNeeds(0)).empty());
}

TEST_F(UnitPlanTest, ProvinceValues)
{
    CProvince& province = Province(5);
    province.SetVictoryPoints(50);
    // Raw 199 is an infrastructure of 0.199. At that level even 50 victory points give the
    // province no value.
    province.GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(199));
    const CUnit& french = Make(LEVEL_CORPS, 1, "FRA");
    const CUnit& german = Make(LEVEL_CORPS, 1, "GER");
    EXPECT_EQ(french.GetPlan().GetProvinceValue(french, province), 0);

    province.SetVictoryPoints(0);
    // Now the infrastructure is full but there are no victory points and the naval base has no
    // size yet, so the value is still 0.
    province.GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint(1));
    ASSERT_NE(province.GetNavalBaseBuilding(), nullptr);
    EXPECT_EQ(french.GetPlan().GetProvinceValue(french, province), 0);
    province.GetNavalBaseBuilding()->SetSizes(CFixedPoint(8), CFixedPoint(8));
    // The bases part plus 30 for the naval base's record (no fleet based).
    // Both capitals lie in the province's owner area: the bases count once.
    for (const CUnit* unit : {&french, &german})
        unit->GetOwner().GetCountry()->SetActingCapital(6);
    // The controller is changed before each question, so that each corps values a province its own
    // country controls. The bases part then differs by country: 8 for FRA and 92 for GER, each
    // with the same 30 added.
    province.ChangeController(french.GetOwner());
    EXPECT_EQ(french.GetPlan().GetProvinceValue(french, province), 8 + 30);
    province.ChangeController(german.GetOwner());
    EXPECT_EQ(german.GetPlan().GetProvinceValue(german, province), 92 + 30);
}

TEST_F(UnitPlanTest, APlanRoundTripsWithItsUnit)
{
    // Sets every key the plan can hold, and a second objective with just a province, so the round
    // trip covers both full and sparse blocks.
    const std::string source =
        "corps = { name = \"I Corps\" location = 1 plan = { active = yes allow_hq_reorg = yes stance = 4 "
        "air_stance = 2 naval_stance = 0 path = { 1 2 } path2 = { 3 } our_power = 3.5 their_power = 1.25 "
        "embark = 1 debark = 2 ops_area = { 1 2 3 } fallback_line = { 4 } "
        "objective = { province = 3 priority = 5 invasion = 1 hold = yes } objective = { province = 40 } "
        "min = { 1 0 2 } } }\n";
    std::unique_ptr<CReader> reader = script_test::MakeTextReader(source);
    ASSERT_TRUE(ReadUnits(*reader));
    ASSERT_EQ(m_Units.GetCount(), 1);
    const CUnitPlan& plan = m_Units.GetTopLevelUnits().front()->GetPlan();
    EXPECT_EQ(plan.GetStance(), STANCE_BLITZ);
    EXPECT_EQ(plan.GetObjectives().size(), 2u);
    EXPECT_EQ(plan.GetForces(), (std::vector<int>{1, 0, 2}));
    // The units read back in the text round are the ones written in the binary round, so the two
    // forms are also checked one after the other.
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = WriteUnits(mode);
        // The old units must be gone before the reading, or both sets would be written below.
        m_Units.Clear();
        std::unique_ptr<CReader> again = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(first)
                                                                      : script_test::MakeTextReader(first);
        ASSERT_TRUE(ReadUnits(*again));
        // Compares two writings and not the units themselves: whatever was lost in reading would
        // be missing from the second.
        EXPECT_EQ(WriteUnits(mode), first) << mode;
    }
    EXPECT_NE(WriteUnits(CStream::TYPE_TEXT).find("plan=\n{\n\tactive=yes"), std::string::npos);

    // An inactive plan and a division's plan are not written.
    m_Units.GetTopLevelUnits().front()->GetPlan().SetActive(false);
    CUnit& division = Make(LEVEL_DIVISION, 1);
    division.GetPlan().SetActive(true);
    EXPECT_EQ(WriteUnits(CStream::TYPE_TEXT).find("plan="), std::string::npos);
}

TEST_F(UnitPlanTest, HostilePlansAreRefused)
{
    // Runs from 0 to 42 and so writes 43 entries, one more than the map's limit of 42. Each names
    // a valid province, so the length alone is what gets the path refused.
    std::string overlong = "path = {";
    for (int i = 0; i <= PLAN_PROVINCES + 1; ++i)
        overlong += " 1";
    // Ids must lie between 1 and 41, so 0, -3, 42, 77, 99 and 500 are all outside. The 500 opens
    // the second group of three, which shows that later objectives are checked too. A negative
    // force count and stances out of range are refused as well.
    const std::string hostile[] = {
        "ops_area = { 1 99 }", "fallback_line = { 0 }", "path = { -3 }", "path2 = { 42 }",
        "objective = { province = 77 }", "objectives = { 1 1 1 500 1 1 }", "min = { 1 -1 }",
        "stance = 9", "air_stance = 3", "naval_stance = -1", overlong + " }",
    };
    for (const std::string& entry : hostile)
    {
        std::unique_ptr<CReader> reader =
            script_test::MakeTextReader("corps = { location = 1 plan = { active = yes " + entry + " } }");
        EXPECT_FALSE(ReadUnits(*reader)) << entry;
        EXPECT_EQ(m_Units.GetCount(), 0) << entry;
        // The corps names province 1 as its location, so a unit left over from the refused reading
        // would still be counted there.
        EXPECT_EQ(Province(1).GetNumberOfUnits(), 0) << entry;
        // The same entry is refused when the plan is read alone, without a unit around it.
        EXPECT_TRUE(ReadPlan("active = yes " + entry).WasRefused()) << entry;
    }
}

TEST_F(UnitPlanTest, ARepeatedProvinceCountsOnce)
{
    const CUnitPlan read = ReadPlan("active = yes ops_area = { 3 1 3 1 2 } fallback_line = { 4 4 }");
    EXPECT_FALSE(read.WasRefused());
    // The provinces keep the order in which they first appear, so 3 1 3 1 2 becomes 3, 1, 2.
    EXPECT_EQ(read.GetOpsArea(), (std::vector<CProvince*>{&Province(3), &Province(1), &Province(2)}));
    EXPECT_EQ(read.GetFallbackLine(), (std::vector<CProvince*>{&Province(4)}));
    // A repeated province never fills the list: as many repeats as the map
    // has provinces still read.
    std::string repeats = "ops_area = {";
    // Writes 124 repeats, well over the map's limit of 42. Since repeats take no room, the 6 after
    // them is still read and the area has two provinces.
    for (int i = 0; i <= 3 * PLAN_PROVINCES; ++i)
        repeats += " 5";
    EXPECT_EQ(ReadPlan(repeats + " 6 }").GetOpsArea().size(), 2u);
    CUnitPlan set;
    // The setter drops repeats in the same way as the reading does.
    set.SetOpsArea({2, 2, 5, 2});
    EXPECT_EQ(set.GetOpsArea(), (std::vector<CProvince*>{&Province(2), &Province(5)}));
}

TEST_F(UnitPlanTest, ApplyingAPlanCopiesOnlyItsShare)
{
    CUnit& corps = Make(LEVEL_CORPS, 1);
    // The corps gets values of its own for the members that are not copied, and they differ from
    // those of the given plan. Switching the plan on afterwards leaves them as they are.
    corps.GetPlan().SetAirStance(SUPPORT_STANCE_ATTACK);
    corps.GetPlan().SetFallbackLine({7});
    corps.GetPlan().SetEmbark(3);
    corps.GetPlan().SetActive(true);
    const CUnitPlan given = ReadPlan("active = yes allow_hq_reorg = yes stance = 3 air_stance = 0 naval_stance = 0 "
                                     "path = { 1 } path2 = { 2 } our_power = 2 their_power = 1 embark = 5 debark = 6 "
                                     "ops_area = { 4 5 } fallback_line = { 6 } objective = { province = 5 } "
                                     "min = { 0 3 }");
    // The given plan has a value for every key, so a member copied by mistake would replace the
    // corps' own and be seen below.
    corps.ApplyPlan(given);
    const CUnitPlan& plan = corps.GetPlan();
    EXPECT_TRUE(plan.IsActive());
    EXPECT_EQ(plan.GetStance(), STANCE_ATTACK);
    EXPECT_EQ(plan.GetOpsArea(), given.GetOpsArea());
    EXPECT_EQ(plan.GetObjectives(), given.GetObjectives());
    EXPECT_EQ(plan.GetPath(), given.GetPath());
    EXPECT_EQ(plan.GetPath2(), given.GetPath2());
    EXPECT_EQ(plan.GetForces(), given.GetForces());
    EXPECT_EQ(plan.GetOurPower(), given.GetOurPower());
    EXPECT_EQ(plan.GetTheirPower(), given.GetTheirPower());
    // Not copied: the air and naval stances, the reorganisation flag, the
    // fallback line and the transport state.
    EXPECT_EQ(plan.GetAirStance(), SUPPORT_STANCE_ATTACK);
    // The corps never set its naval stance, so it keeps the default although the given plan says
    // 0.
    EXPECT_EQ(plan.GetNavalStance(), SUPPORT_STANCE_DEFEND);
    EXPECT_FALSE(plan.IsHQReorgAllowed());
    ASSERT_EQ(plan.GetFallbackLine().size(), 1u);
    EXPECT_EQ(plan.GetFallbackLine()[0], &Province(7));
    EXPECT_EQ(plan.GetEmbark(), 3);
    // Debark was not set on the corps either and stays 0, although the given plan has 6.
    EXPECT_EQ(plan.GetDebark(), 0);
}
