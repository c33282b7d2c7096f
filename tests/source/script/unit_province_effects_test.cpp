// The unit and province effects: "add_division", the building effects and
// "change_province_name".

#include "province_effect_fixture.h"

#include "map/building.h"
#include "map/province_building.h"
#include "script/unit_province_effects.h"

#include <algorithm>
#include <limits>

using namespace province_effect_test;

namespace
{
// The texts set here are short patterns with the placeholders kept, so a test can compare a whole
// described line. GER holds provinces 1 to 5 at the start, and the helpers read results back from
// the map and the log.
class UnitProvinceEffect : public ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        SetTexts({{"ADD_BUILDING_EFFECT", "+$VALUE$ $BUILDING$ in $PROVINCE$"},
                  {"REMOVE_BUILDING_EFFECT", "-$VALUE$ $BUILDING$ in $PROVINCE$"},
                  {"RENAME_PROV_EFF", "$OLD$ to $NEW$"}});
        for (int id = 1; id <= 5; ++id)
            Hold(id, "GER");
        // Cleared last, so the error counts in the tests cover what a test itself logs and not
        // what the setup logged.
        m_Log.clear();
    }
    void LoadDefinitions() override
    {
        // The buildings take their names as they load.
        SetTexts({{"fx_industry", "Industry"}});
        // The key of the building doubles as the name of an effect: the tests below run
        // "fx_industry = 2" as a script line.
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "fx_industry = { ic = 1 }\n"));
        // The provinces were made before the buildings: a reset gives them one of each.
        for (int id = 1; id <= 5; ++id)
            Province(id).Reset();
    }
    // Copies the pointers so that tests can count and index the units. The vector is a snapshot,
    // so a test calls this again after running another effect.
    std::vector<CUnit*> UnitsIn(int id) const
    {
        std::vector<CUnit*> units;
        for (CUnit* unit : Province(id).GetUnits())
            units.push_back(unit);
        return units;
    }
    // The script must have given the root a first child. If that child is another kind of effect,
    // the reference cast throws std::bad_cast and the test fails. The result refers into the root,
    // so the root has to be kept alive while it is used.
    static const CAddDivisionEffect& Division(const CEffect& root)
    {
        return dynamic_cast<const CAddDivisionEffect&>(*root.GetChildren().front());
    }
    // The building must be loaded, since the result of the lookup is dereferenced unchecked.
    CFixedPoint Level(int id, const char* building) const
    {
        const CBuilding& type = *CBuildingDataBase::GetInstance().FindByName(building);
        return Province(id).GetBuilding(type.GetIndex())->GetSize();
    }
    // Two categories count as errors; lines of other categories are passed over.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR)
                lines.push_back(line.m_Text);
        return lines;
    }
};

TEST_F(UnitProvinceEffect, ADivisionTakesTheKindOfItsFirstEntryAndEveryEntry)
{
    // A known start turns the ids below into exact numbers: three are drawn, 40 to 42, and the
    // first sub-unit draws before the unit that holds it.
    CUnit::SetCounter(40);
    // The interceptor stands first, so the unit becomes an air unit although a land brigade
    // follows. The unknown key adds no entry, which leaves two of the three.
    const auto root = ReadRoot("add_division = { name = \"Guards\" where = 2 interceptor = \"1st Wing\" "
                               "unknown_type = \"x\" infantry_brigade = \"Ground Crew\" }");
    EXPECT_EQ(Division(*root).GetEntries().size(), 2u);
    // This effect has no text, even when it would make a unit.
    EXPECT_EQ(Describe("add_division = { where = 2 infantry_brigade = a }"), "");
    root->Execute(m_Scope, 0);

    ASSERT_EQ(UnitsIn(2).size(), 1u);
    CUnit& unit = *UnitsIn(2).front();
    ASSERT_NE(unit.AsAir(), nullptr);
    EXPECT_EQ(unit.GetOwner(), Tag("GER"));
    EXPECT_EQ(unit.GetName(), "Guards");
    ASSERT_EQ(unit.GetSubUnitCount(), 2);
    const CSubUnit& wing = *unit.GetSubUnits()[0];
    const CSubUnit& regiment = *unit.GetSubUnits()[1];
    EXPECT_TRUE(wing.IsWing());
    EXPECT_EQ(regiment.GetType().GetKey(), "infantry_brigade");
    EXPECT_EQ(wing.GetName(), "1st Wing");
    EXPECT_EQ(regiment.GetName(), "Ground Crew");
    // Sub-unit 1, the unit, sub-unit 2.
    EXPECT_EQ(wing.GetId(), CID(CUnit::ID_TYPE, 40));
    EXPECT_EQ(unit.GetId(), CID(CUnit::ID_TYPE, 41));
    EXPECT_EQ(regiment.GetId(), CID(CUnit::ID_TYPE, 42));
    for (const auto& subUnit : unit.GetSubUnits())
    {
        // The flag of GetMaxStrength gives two maxima; the strength starts at the smaller one and
        // so exceeds neither.
        EXPECT_EQ(subUnit->GetStrength(),
                  std::min(subUnit->GetMaxStrength(true, false), subUnit->GetMaxStrength(false, false)));
        EXPECT_GT(subUnit->GetStrength().GetRaw(), 0);
        EXPECT_GE(subUnit->GetHighest(), subUnit->GetStrength());
        EXPECT_EQ(subUnit->GetOrganisation(), subUnit->GetMaxOrganisation(true, false));
        EXPECT_EQ(subUnit->GetHome(), &Province(2));
    }
    // The names of the sub-units are registered with the country as well as the unit's own.
    for (const char* name : {"Guards", "1st Wing", "Ground Crew"})
        EXPECT_TRUE(Country("GER").IsUnitNameUsed(name)) << name;
    // The new unit meets the province's enemies once, when it is complete.
    ASSERT_EQ(m_Arrivals.m_Arrivals.size(), 1u);
    EXPECT_EQ(m_Arrivals.m_Arrivals[0], std::make_pair(&unit, 2));
}

TEST_F(UnitProvinceEffect, RunTwiceMakesTwoUnitsOfOneNameAndTheControllerTakesAScopeWithoutCountry)
{
    // A name given in the script is taken as it stands, even when a unit already bears it. The ids
    // are what tell the two units apart.
    const std::string text = "add_division = { name = \"Guards\" where = 3 infantry_brigade = \"1st\" }";
    Run(text);
    Run(text);
    ASSERT_EQ(UnitsIn(3).size(), 2u);
    EXPECT_NE(UnitsIn(3)[0]->GetId(), UnitsIn(3)[1]->GetId());
    EXPECT_EQ(UnitsIn(3)[0]->GetName(), UnitsIn(3)[1]->GetName());

    // GER owns the province and ENG controls it, so the owner checked below shows which of the two
    // the effect picks.
    Hold(4, "GER", "ENG");
    // This scope has no country to offer, so the effect has to take one from the province.
    CEventScope rootless(0, nullptr);
    ReadRoot("add_division = { where = 4 infantry_brigade = \"1st\" }")->Execute(rootless, 0);
    ASSERT_EQ(UnitsIn(4).size(), 1u);
    EXPECT_EQ(UnitsIn(4).front()->GetOwner(), Tag("ENG"));
    // Without a name of its own the unit takes one of the country's.
    EXPECT_FALSE(UnitsIn(4).front()->GetName().empty());
}

TEST_F(UnitProvinceEffect, WhereReadsCIntegersAndLogsProvincesOutsideTheMap)
{
    // The prefix sets the base: "010" is octal 8 and "0x10" is 16, both past province 5, while
    // "03" is 3 in octal too.
    struct SCase
    {
        const char* m_Where;
        // The value GetWhere must return after reading. 0 stands for a refused value, and then
        // Execute must make nothing.
        int m_Province;
        // What the error line says; none when empty.
        const char* m_Logged;
    };
    // The map holds provinces 1 to 5.
    for (const SCase& test : {SCase{"3", 3, ""}, SCase{"03", 3, ""}, SCase{"0x4", 4, ""},
                              SCase{"010", 0, "where = 010 names province 8,"},
                              SCase{"0x10", 0, "where = 0x10 names province 16,"},
                              SCase{"-1", 0, "names province -1,"}, SCase{"99999999999", 0, "99999999999"},
                              SCase{"abc", 0, "Malformed token: abc"}})
    {
        SCOPED_TRACE(test.m_Where);
        m_Log.clear();
        const std::string text = std::string("add_division = { where = ") + test.m_Where + " infantry_brigade = a }";
        const auto root = ReadRoot(text);
        EXPECT_EQ(Division(*root).GetWhere(), test.m_Province);
        // Taken before Execute, so the error has to come from reading the script and not from
        // running it.
        const std::vector<std::string> errors = ErrorLines();
        const bool logged = *test.m_Logged != '\0';
        // This has to stop the case on a mismatch, because errors[0] is read next.
        ASSERT_EQ(errors.size(), logged ? 1u : 0u);
        if (logged)
            EXPECT_NE(errors[0].find(test.m_Logged), std::string::npos) << errors[0];
        // Making a unit draws ids, so a moved counter shows that one was made and an unmoved one
        // that no id was used up.
        const std::int32_t counter = CUnit::GetCounter();
        root->Execute(m_Scope, 0);
        EXPECT_EQ(CUnit::GetCounter() != counter, test.m_Province != 0);
    }
}

TEST_F(UnitProvinceEffect, NothingIsMadeWithoutEntriesOrIdentities)
{
    Run("add_division = { name = \"Empty\" where = 1 }");
    EXPECT_TRUE(UnitsIn(1).empty());
    EXPECT_EQ(CUnit::GetCounter(), 1);

    // Two brigades and their unit need three ids. Starting at the maximum less 2, they would take
    // the last three values and push the counter past the maximum, so the whole division is
    // refused, not just a part of it.
    CUnit::SetCounter(std::numeric_limits<std::int32_t>::max() - 2);
    Run("add_division = { where = 1 infantry_brigade = a infantry_brigade = b }");
    EXPECT_TRUE(UnitsIn(1).empty());
    // The log is not cleared between the two runs, so the missing entries logged no error and the
    // missing ids logged one.
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(UnitProvinceEffect, BuildingsAddLevelsNeverBelowZero)
{
    struct SCase
    {
        int m_Before;
        const char* m_Amount;
        int m_After;
        // The text shows the amount asked for, not the change that results: -5 on level 1 ends at
        // 0 but still reads "-5". An amount of 0 takes the adding text and reads "+0".
        const char* m_Text;
    };
    for (const SCase& test : {SCase{0, "2", 2, "+2 \xA7YIndustry\xA7W in \xA7YAlpha\xA7W"},
                              SCase{2, "-1", 1, "-1 \xA7YIndustry\xA7W in \xA7YAlpha\xA7W"},
                              SCase{1, "-5", 0, "-5 \xA7YIndustry\xA7W in \xA7YAlpha\xA7W"},
                              SCase{3, "0", 3, "+0 \xA7YIndustry\xA7W in \xA7YAlpha\xA7W"}})
    {
        SCOPED_TRACE(test.m_Amount);
        const CBuilding& industry = *CBuildingDataBase::GetInstance().FindByName("fx_industry");
        // Sets the starting level directly, so no case depends on the one before it.
        Province(1).SetBuildingLevel(industry, CFixedPoint(test.m_Before), false);
        const std::string text = std::string("fx_industry = ") + test.m_Amount;
        const auto root = ReadRoot(text);
        ASSERT_NE(dynamic_cast<const CBuildingEffect*>(root->GetChildren().front().get()), nullptr);
        EXPECT_EQ(Describe(text), test.m_Text);
        root->Execute(m_Scope, 0);
        EXPECT_EQ(Level(1, "fx_industry"), CFixedPoint(test.m_After));
        // Both sizes must follow the effect, not just the one that Level reads.
        EXPECT_EQ(Province(1).GetBuilding(industry.GetIndex())->GetCurrentSize(), CFixedPoint(test.m_After));
    }
    EXPECT_TRUE(ErrorLines().empty());

    // Without a province nothing is built and nothing described.
    m_Scope.SetProvince(0);
    EXPECT_EQ(Describe("fx_industry = 1"), "");
    Run("fx_industry = 1");
    // Level 3 is what the last case of the table left behind.
    EXPECT_EQ(Level(1, "fx_industry"), CFixedPoint(3));
}

TEST_F(UnitProvinceEffect, RenamingNamesTheOldAndTheNewAndNeedsAProvince)
{
    const std::string text = "change_province_name = \"New Alpha\"";
    EXPECT_EQ(Describe(text), "\xA7YAlpha\xA7W to \xA7YNew Alpha\xA7W");
    // No map is shown here: the label step is passed over.
    Run(text);
    EXPECT_EQ(Province(1).GetName(), "New Alpha");

    m_Scope.SetProvince(0);
    EXPECT_EQ(Describe("change_province_name = Other"), "");
    Run("change_province_name = Other");
    // With no province in the scope, all five are checked, so a rename that landed on the wrong
    // one would show too.
    for (int id = 1; id <= 5; ++id)
        EXPECT_NE(Province(id).GetName(), "Other");
}
} // namespace
