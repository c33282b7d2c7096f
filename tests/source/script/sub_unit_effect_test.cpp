// The sub-unit creation effect.

#include "province_effect_fixture.h"

#include "platform/log.h"
#include "script/sub_unit_effect.h"

#include <limits>

using namespace province_effect_test;

namespace
{
// Gives GER provinces 1 to 5 before each test. Run carries out effect text in the fixture's scope,
// and the tests then look at which units stand in a province.
class SubUnitEffect : public ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        SetTexts({{"ADD_SUB_UNIT_EFFECT", "$UNIT$ in $WHERE$"}, {"infantry_brigade", "Infantry Brigade"}});
        for (int id = 1; id <= 5; ++id)
            Hold(id, "GER");
    }
    // Returns a snapshot in the province's own order. It does not follow later changes, so it has
    // to be fetched again after another Run.
    std::vector<CUnit*> UnitsIn(int id) const
    {
        std::vector<CUnit*> units;
        for (CUnit* unit : Province(id).GetUnits())
            units.push_back(unit);
        return units;
    }
};

TEST_F(SubUnitEffect, BrigadesJoinTheSmallestArmyUntilItIsFull)
{
    // This army starts with two brigades. The ENG division is smaller and the navy is also in the
    // province, but neither may be chosen: the owner and the kind of unit must match.
    CUnit& army = Make(LEVEL_DIVISION, 1, {"infantry_brigade", "infantry_brigade"});
    Make(LEVEL_DIVISION, 1, {"infantry_brigade"}, "ENG");
    Make(LEVEL_NAVY, 1, {"destroyer"});
    Run("infantry_brigade = 1");
    EXPECT_EQ(army.GetSubUnitCount(), 3);
    Run("infantry_brigade = 1");
    EXPECT_EQ(army.GetSubUnitCount(), 4);
    Run("infantry_brigade = 1");
    // Four brigades fill the army, so the third run leaves it alone and makes a new unit.
    EXPECT_EQ(army.GetSubUnitCount(), 4);
    const std::vector<CUnit*> units = UnitsIn(1);
    // Three units were set up and one was made; the new one is last in the province.
    ASSERT_EQ(units.size(), 4u);
    CUnit& made = *units.back();
    EXPECT_NE(made.AsArmy(), nullptr);
    EXPECT_EQ(made.GetOwner(), Tag("GER"));
    EXPECT_EQ(made.GetSubUnitCount(), 1);
    EXPECT_FALSE(made.GetName().empty());
    EXPECT_EQ(made.GetLocation(), &Province(1));
    // Every new force meets the province's enemies: the joined army twice, the new one once.
    ASSERT_EQ(m_Arrivals.m_Arrivals.size(), 3u);
    EXPECT_EQ(m_Arrivals.m_Arrivals[0], std::make_pair(&army, 1));
    EXPECT_EQ(m_Arrivals.m_Arrivals[2], std::make_pair(&made, 1));
}

TEST_F(SubUnitEffect, HeadquartersNeverJoinAndAreNeverJoined)
{
    Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    Run("hq_brigade = 1");
    // The division had room, yet the headquarters brigade got a unit of its own.
    ASSERT_EQ(UnitsIn(1).size(), 2u);
    CUnit& headquarters = *UnitsIn(1).back();
    EXPECT_EQ(headquarters.GetSubUnits().front()->GetType().GetKey(), "hq_brigade");

    // A unit led by a headquarters brigade takes no brigade.
    Make(LEVEL_DIVISION, 2, {"hq_brigade"});
    Run("infantry_brigade = 2");
    // Both brigades share one new unit or none would match the count: the first makes it and the
    // second joins it, while the headquarters unit keeps its single brigade.
    EXPECT_EQ(UnitsIn(2).size(), 2u);
    EXPECT_EQ(UnitsIn(2).front()->GetSubUnitCount(), 1);
}

TEST_F(SubUnitEffect, KindsOnlyJoinTheirOwnKind)
{
    CUnit& fleet = Make(LEVEL_NAVY, 1, {"destroyer"});
    Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    Run("destroyer = 1 interceptor = 1");
    // The destroyer joins the fleet, going from 1 to 2, while the interceptor finds no air unit
    // and gets a new one. That makes three units with the division.
    EXPECT_EQ(fleet.GetSubUnitCount(), 2);
    const std::vector<CUnit*> units = UnitsIn(1);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_NE(units.back()->AsAir(), nullptr);
    EXPECT_TRUE(units.back()->GetSubUnits().front()->IsWing());
}

TEST_F(SubUnitEffect, CurrentBuildsForTheController)
{
    // GER owns province 2 but ENG controls it, so the owner of the new unit shows which of the two
    // is used.
    Hold(2, "GER", "ENG");
    m_Scope.SetProvince(2);
    Run("infantry_brigade = current");
    ASSERT_EQ(UnitsIn(2).size(), 1u);
    EXPECT_EQ(UnitsIn(2).front()->GetOwner(), Tag("ENG"));

    // this and from take the root's provinces for the scope's country.
    CEventScope root(0, nullptr);
    root.SetProvince(3);
    root.SetFromProvince(4);
    CEventScope scope(0, nullptr);
    scope.SetCountry(Tag("SOV"));
    // The provinces come from the root, 3 for "this" and 4 for "from", but the owner comes from
    // the inner scope. GER holds both provinces and still SOV gets the units.
    scope.SetRoot(&root);
    ReadRoot("infantry_brigade = this infantry_brigade = from")->Execute(scope, 0);
    ASSERT_EQ(UnitsIn(3).size(), 1u);
    ASSERT_EQ(UnitsIn(4).size(), 1u);
    EXPECT_EQ(UnitsIn(3).front()->GetOwner(), Tag("SOV"));
}

TEST_F(SubUnitEffect, NewSubUnitsStartAtHalfStrengthAndOrganisation)
{
    Run("infantry_brigade = 1");
    ASSERT_EQ(UnitsIn(1).size(), 1u);
    const CSubUnit& made = *UnitsIn(1).front()->GetSubUnits().front();
    // Raw values count thousandths, so 1500 is a strength of 1.5.
    EXPECT_EQ(made.GetStrength().GetRaw(), 1500);
    EXPECT_GE(made.GetHighest().GetRaw(), 1500);
    EXPECT_EQ(made.GetOrganisation().GetRaw(), made.GetMaxOrganisation(true, false).GetRaw() / 2);
    // Without this check a maximum of 0 would also satisfy the halving above.
    EXPECT_GT(made.GetOrganisation().GetRaw(), 0);
    EXPECT_EQ(made.GetHome(), &Province(1));
    EXPECT_FALSE(made.GetName().empty());
    // The name must be entered with the country as well as set on the sub-unit.
    EXPECT_TRUE(Country("GER").IsUnitNameUsed(made.GetName()));
}

TEST_F(SubUnitEffect, IdentitiesComeFromTheUnitCounter)
{
    CUnit::SetCounter(40);
    Run("infantry_brigade = 1");
    CUnit& made = *UnitsIn(1).front();
    // The sub-unit is numbered first, then its new unit.
    EXPECT_EQ(made.GetSubUnits().front()->GetId(), CID(CUnit::ID_TYPE, 40));
    EXPECT_EQ(made.GetId(), CID(CUnit::ID_TYPE, 41));
    EXPECT_EQ(CUnit::GetCounter(), 42);
    Run("infantry_brigade = 1");
    // The second brigade joins the existing unit, so only one number is used: 42 goes to the
    // sub-unit and the counter moves to 43.
    EXPECT_EQ(CUnit::GetCounter(), 43);

    // At the counter's end nothing more is made.
    m_Log.clear();
    CUnit::SetCounter(std::numeric_limits<std::int32_t>::max() - 1);
    Run("infantry_brigade = 2");
    EXPECT_TRUE(UnitsIn(2).empty());
    // A refused creation leaves the counter where it was, and no half-made unit is left in
    // province 2.
    EXPECT_EQ(CUnit::GetCounter(), std::numeric_limits<std::int32_t>::max() - 1);
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(SubUnitEffect, MadeIdentitiesSurviveASaveAndRaiseTheCounterOnLoad)
{
    CUnit::SetCounter(40);
    Run("infantry_brigade = 1");
    CUnit& made = *UnitsIn(1).front();
    // The unit has to be written out before it is removed from its country below.
    const std::string saved = script_test::WriteToMemory(CStream::TYPE_TEXT, [&made](CWriter& writer) {
        writer.WriteObjectMember(CUnit::GetKeywordOfLevel(made.GetLevel()), made);
    });
    ASSERT_TRUE(Country("GER").RemoveUnit(made));
    // Set back to 1 so that the 42 expected at the end can come only from the identities read: the
    // highest is 41, and the next free one is 42.
    CUnit::SetCounter(1);

    std::unique_ptr<CReader> reader = script_test::MakeTextReader(saved);
    SUnitReading reading;
    reading.m_Units = &m_Units;
    reading.m_FromSave = true;
    // Steps onto the first member, whose key names the unit's level; GetKey below depends on it.
    ASSERT_TRUE(reader->NextMember());
    CUnit* loaded = CUnit::ReadUnit(reader->GetKey(), *reader, Tag("GER"), reading);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(reading.m_Refused);
    EXPECT_EQ(loaded->GetId(), CID(CUnit::ID_TYPE, 41));
    ASSERT_EQ(loaded->GetSubUnitCount(), 1);
    EXPECT_EQ(loaded->GetSubUnits().front()->GetId(), CID(CUnit::ID_TYPE, 40));
    EXPECT_EQ(loaded->GetSubUnits().front()->GetStrength().GetRaw(), 1500);
    // The next unit made after the load takes no identity twice.
    EXPECT_EQ(CUnit::GetCounter(), 42);
}

TEST_F(SubUnitEffect, SiblingsNameTheirProvincesInOneText)
{
    // The second effect adds only its province to the first one's text, so the unit is named once.
    EXPECT_EQ(Describe("infantry_brigade = 1 infantry_brigade = 3"),
              "\xA7YInfantry Brigade\xA7W in \xA7YAlpha\xA7W,\xA7Y Charlie\xA7W\n");
}

TEST_F(SubUnitEffect, NoProvinceOrNoCountryMakesNothing)
{
    // With no controller, "current" finds province 5 but no country to build for.
    Province(5).ChangeController(CCountryTag());
    m_Scope.SetProvince(5);
    for (const char* effect : {"infantry_brigade = 0", "infantry_brigade = 6", "infantry_brigade = -2",
                               "infantry_brigade = current", "infantry_brigade = this"})
    {
        SCOPED_TRACE(effect);
        // "this" comes last in the list, so clearing the scope's province does not disturb the
        // "current" case, which needs province 5.
        if (std::string(effect).find("this") != std::string::npos)
            m_Scope.SetProvince(0);
        EXPECT_EQ(Describe(effect), "");
        Run(effect);
    }
    for (int id = 1; id <= 5; ++id)
        EXPECT_TRUE(UnitsIn(id).empty());
    // Still at its starting value: the refused effects used up no identity.
    EXPECT_EQ(CUnit::GetCounter(), 1);
}
} // namespace
