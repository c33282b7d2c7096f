// A country's build costs, practical bonus, unit limits, merges and manpower,
// on a small units folder with two real countries.

#include "country/country.h"

#include "institutions/technology_status.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "source/units/subunit_fixture.h"
#include "units/owned_units.h"
#include "units/subunit_definition.h"

#include <memory>
#include <string>
#include <vector>


namespace
{
// One type for each rule under test: infantry has no limit, the headquarters has an absolute and a
// ratio limit, guards have a ratio alone. The others are held back by a trigger, by being
// inactive, by not being buildable or by the countries that may use them. Infantry, headquarters
// and guards share a group, and the ratio is taken of that group.
const char* const TYPES =
    "infantry_brigade = { type = land unit_group = infantry_group max_strength = 100 build_cost_ic = 2\n"
    "  build_cost_manpower = 3 build_time = 90 on_completion = infantry_practical }\n"
    "hq_brigade = { type = land unit_group = infantry_group max_strength = 100 build_cost_manpower = 1\n"
    "  minimum_of_type = 1 max_percentage_of_type = 0.5 }\n"
    "guard_brigade = { type = land unit_group = infantry_group max_strength = 100 max_percentage_of_type = 0.5 }\n"
    "rocket_brigade = { type = land is_rocket = yes build_time = 100 available_trigger = { total_ic = 50 } }\n"
    "retired_brigade = { type = land active = no }\n"
    "fixed_brigade = { type = land is_buildable = no }\n"
    "colonial_brigade = { type = land usable_by = { ENG } }\n"
    "destroyer = { type = naval max_strength = 100 build_cost_manpower = 2 }\n";
// Each level adds 1 to the manpower cost of infantry. The colonial type is not activated here, so
// its limits do not depend on this technology.
const char* const TECHNOLOGIES =
    "tech_army = { id = 1 max_level = 3 activate_unit = infantry_brigade activate_unit = hq_brigade\n"
    "  activate_unit = guard_brigade activate_unit = rocket_brigade activate_unit = retired_brigade\n"
    "  activate_unit = fixed_brigade activate_unit = destroyer infantry_brigade = { build_cost_manpower = 1 } }\n";
} // namespace

// Fixture with its own types and technologies. SetUp calls CInstitutionsTest's version and not
// that of its direct base, so it mounts the folder, loads the types and creates the countries
// itself, while TearDown does go through CSubUnitTest. Numbers given to Fixed and to the defines
// are thousandths, so 6000 stands for 6.
class CountryBuildCostsTest : public CSubUnitTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        // Loading goes from the named to the naming: the practical category comes before the types
        // that give it in on_completion, and the types come before the technologies that activate
        // them.
        GetTechnologies().LoadStructure(Reader("practical = { infantry_practical }"));
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "units");
        // The stream is a temporary that is closed at the end of the statement, so the text is on
        // disk before the folder is mounted and read.
        std::ofstream(m_Folder.GetPath() / "units" / "types.txt") << TYPES;
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        CSubUnitDataBase::GetInstance().Load(Reader(""), Reader("infantry_group = { value = 1 }"));
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(Reader(TECHNOLOGIES));
        GetTechnologies().LoadTechnologies(std::move(files));
        m_Countries = std::make_unique<subunit_test::CCountries>();
        SetUnitServices(&m_Services);
        SetMilitary(EMilitaryDefine::BRIGADES_IN_DIVISION, 6000);
        SetMilitary(EMilitaryDefine::MAX_MANPOWER, 4000);
        SetCountryDefine(ECountryDefine::TECH_ABILITY_GAIN_DIVISOR, 4000);
        SetCountryDefine(ECountryDefine::MAX_TECH_ABILITY, 30000);
        // Needs both the loaded technologies and the countries made above. Germany starts at level
        // 1, while Country(2) learns nothing.
        Learn(Germany(), 1);
        ClearLog();
    }
    void TearDown() override
    {
        // The defines live in a singleton that outlasts the test, so the values set in SetUp are
        // put back to zero for whatever runs next in the process.
        SetMilitary(EMilitaryDefine::BRIGADES_IN_DIVISION, 0);
        SetMilitary(EMilitaryDefine::MAX_MANPOWER, 0);
        SetCountryDefine(ECountryDefine::TECH_ABILITY_GAIN_DIVISOR, 0);
        SetCountryDefine(ECountryDefine::MAX_TECH_ABILITY, 0);
        CSubUnitTest::TearDown();
    }

    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    // Setting the level is not enough: Recalculate has to follow so that the technology's effects
    // are worked out again.
    static void Learn(CCountry& country, int level)
    {
        country.GetTechnologyStatus().SetLevel(*GetTechnologies().GetTechnology("tech_army"), level, false);
        country.GetTechnologyStatus().Recalculate();
    }
    CCountry& Germany() const { return Country(1); }
    static const CTechnologyCategory& Infantry() { return *GetTechnologies().FindCategory("infantry_practical"); }
    // The modifier is grown to the full number of keys first, so that the slot for the key exists
    // when the value is written.
    static void SetModifier(CCountry& country, int key, int raw)
    {
        country.GetCumulativeModifier().GrowToKeyCount();
        country.GetCumulativeModifier().SetValue(key, Fixed(raw));
    }

    // A unit of the level with sub-units of the types, held by the country.
    CUnit& AddUnit(CCountry& country, int level, const std::vector<const char*>& types)
    {
        // Ships go into navies and regiments into the other levels, so the token follows from the
        // level. The country takes ownership, and the reference returned ends with its unit, for
        // example when the list is cleared.
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        for (const char* type : types)
            unit->AddSubUnit(ReadSubUnit(level == LEVEL_NAVY ? TOKEN_ship : TOKEN_regiment,
                                         std::string("type = ") + type));
        return country.AddUnit(std::move(unit));
    }
};

TEST_F(CountryBuildCostsTest, PracticalBonus)
{
    // Above 1.000 the excess goes through the engine's coarse root: 2.000 gives 1.500.
    const struct
    {
        int ability;
        int efficiency;
        int bonus;
    } cases[] = {
        {5000, 0, 0},     {7000, 0, 75},    {0, 0, -500},      {5500, 0, 25},
        {-300, 0, -500},  {5000, 20, 20},   {30000, 900, 990}, {6000, 0, 50},
    };
    // An ability of 5.000 is neutral. At 7.000 the excess of 2.000 counts as 1.500, and at 50
    // thousandths a point that is 75. An ability of 0 gives -500, and a negative one gives no
    // less. Industrial efficiency is added on top unscaled, so 20 at the neutral ability gives 20.
    for (const auto& c : cases)
    {
        Germany().SetAbility(Infantry().GetIndex(), Fixed(c.ability));
        SetModifier(Germany(), MODIFIER_INDUSTRIAL_EFFICIENCY, c.efficiency);
        EXPECT_EQ(Germany().GetPracticalBonus(Infantry()), Fixed(c.bonus)) << c.ability << " " << c.efficiency;
    }
}

TEST_F(CountryBuildCostsTest, AbilityGainSlowsAboveTheDivisor)
{
    const int category = Infantry().GetIndex();
    // Below the divisor of 4.000 the gain is not enlarged: 2.000 / 4.000 would be 0.500, but the
    // damping is never less than 1.000, so the full 1.000 is added.
    Germany().SetAbility(category, Fixed(2000));
    Germany().AddAbility(category, Fixed(1000));
    EXPECT_EQ(Germany().GetOwnAbility(category), Fixed(3000));
    // 8.000 / 4.000 halves the gain, so 1.000 adds only 0.500.
    Germany().SetAbility(category, Fixed(8000));
    Germany().AddAbility(category, Fixed(1000));
    EXPECT_EQ(Germany().GetOwnAbility(category), Fixed(8500));
    // Even damped about sevenfold the gain would pass 30.000, and the result stops at the maximum
    // set in SetUp.
    Germany().SetAbility(category, Fixed(29900));
    Germany().AddAbility(category, Fixed(5000));
    EXPECT_EQ(Germany().GetOwnAbility(category), Fixed(30000));

    // A zero divisor damps by the floor of 1.000 alone.
    SetCountryDefine(ECountryDefine::TECH_ABILITY_GAIN_DIVISOR, 0);
    Germany().SetAbility(category, Fixed(8000));
    Germany().AddAbility(category, Fixed(1000));
    EXPECT_EQ(Germany().GetOwnAbility(category), Fixed(9000));
}

TEST_F(CountryBuildCostsTest, UnitCostsAndTimes)
{
    const CSubUnitDefinition& infantry = Type("infantry_brigade");
    // The neutral ability gives a practical bonus of zero, so the figures below are the type's
    // own. The extra manpower from level 1 is not in them; it appears in the template cost, tested
    // separately.
    Germany().SetAbility(Infantry().GetIndex(), Fixed(5000));
    EXPECT_EQ(Germany().GetBuildCostIC(infantry, 0, false), Fixed(2000));
    // A second argument of 10 adds a tenth: 2.000 x 1.100 = 2.200.
    EXPECT_EQ(Germany().GetBuildCostIC(infantry, 10, false), Fixed(2200));
    EXPECT_EQ(Germany().GetBuildCostMP(infantry, false), Fixed(3000));
    EXPECT_EQ(Germany().GetBuildTime(infantry, 0), 90);

    // The penalty enters as one plus the modifier: 1 - 0.500 halves both costs. It is applied
    // because the last argument is true.
    SetModifier(Germany(), MODIFIER_RESERVES_PENALTY_SIZE, -500);
    EXPECT_EQ(Germany().GetBuildCostIC(infantry, 0, true), Fixed(1000));
    EXPECT_EQ(Germany().GetBuildCostMP(infantry, true), Fixed(1500));
    // The factor never falls below 0.050.
    SetModifier(Germany(), MODIFIER_RESERVES_PENALTY_SIZE, -2000);
    EXPECT_EQ(Germany().GetBuildCostMP(infantry, true), Fixed(150));

    // A negative modifier shortens the time: 90 x (1 - 0.500) = 45.
    SetModifier(Germany(), MODIFIER_LAND_BUILD_SPEED, -500);
    EXPECT_EQ(Germany().GetBuildTime(infantry, 0), 45);
    // Together with the land speed this pushes the factor far below zero, where the floor of 0.050
    // holds. 90 x 0.050 is 4.5, and whole days are cut to 4.
    SetModifier(Germany(), MODIFIER_UNIT_RECRUITMENT_TIME, -3000);
    EXPECT_EQ(Germany().GetBuildTime(infantry, 0), 4);
    // A rocket takes the rocket speed, not the land one.
    SetModifier(Germany(), MODIFIER_UNIT_RECRUITMENT_TIME, 0);
    SetModifier(Germany(), MODIFIER_ROCKET_BUILD_SPEED, 1000);
    // 100 x (1 + 1.000) = 200. The land speed is still at -0.500, so using it by mistake would
    // give a smaller number.
    EXPECT_EQ(Germany().GetBuildTime(Type("rocket_brigade"), 0), 200);
}

TEST_F(CountryBuildCostsTest, TemplateManpowerTakesNoIdentity)
{
    // The counter is read before and after, since working out a cost must not use up unit ids. Ids
    // taken by a mere estimate would shift those of the units created later.
    const std::int32_t counter = CUnit::GetCounter();
    const std::vector<const CSubUnitDefinition*> types = {&Type("infantry_brigade"), &Type("hq_brigade")};
    // Level 1 of the technology adds 1 to the infantry's manpower.
    EXPECT_EQ(Germany().GetTemplateManpowerCost(types, 2), Fixed((4000 + 1000) * 2));
    // At level 3 infantry costs 3 + 3 = 6, and the headquarters adds its own 1, which the
    // technology leaves alone.
    Learn(Germany(), 3);
    EXPECT_EQ(Germany().GetTemplateManpowerCost(types, 1), Fixed(6000 + 1000));
    EXPECT_EQ(CUnit::GetCounter(), counter);
}

TEST_F(CountryBuildCostsTest, UnitLimits)
{
    // A type without limits answers with this large fixed number, not with a special value, so
    // callers can compare it like any other count.
    EXPECT_EQ(Germany().CountMaxUnitsStillBuildable(Type("infantry_brigade")), 1000000);
    // Not for GER, not in the game, or its condition false.
    EXPECT_EQ(Germany().CountMaxUnitsStillBuildable(Type("colonial_brigade")), 0);
    EXPECT_EQ(Country(2).CountMaxUnitsStillBuildable(Type("colonial_brigade")), 1000000);
    EXPECT_EQ(Germany().CountMaxUnitsStillBuildable(Type("retired_brigade")), 0);
    EXPECT_EQ(Germany().CountMaxUnitsStillBuildable(Type("rocket_brigade")), 0);

    // Six of the group, two of them guards: half of six less two.
    AddUnit(Germany(), LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade", "guard_brigade"});
    AddUnit(Germany(), LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade", "guard_brigade"});
    EXPECT_EQ(Germany().CountMaxUnitsStillBuildable(Type("guard_brigade")), 1);
    // The same count seen from the other side: one more guard may be built, so a request for 1
    // passes and a request for 2 fails.
    EXPECT_TRUE(Germany().IsUnitsAvailable(Type("guard_brigade"), 1));
    EXPECT_FALSE(Germany().IsUnitsAvailable(Type("guard_brigade"), 2));
    // The larger of the absolute and the ratio limit counts.
    EXPECT_EQ(Germany().CountMaxUnitsStillBuildable(Type("hq_brigade")), 3);
    AddUnit(Germany(), LEVEL_DIVISION, {"hq_brigade", "hq_brigade", "hq_brigade", "hq_brigade"});
    // The four headquarters belong to the group themselves: it has grown to 10, half of that is 5,
    // and less the four that exist 1 remains.
    EXPECT_EQ(Germany().CountMaxUnitsStillBuildable(Type("hq_brigade")), 1);
}

TEST_F(CountryBuildCostsTest, DivisionTemplates)
{
    const CSubUnitDefinition* infantry = &Type("infantry_brigade");
    const CSubUnitDefinition* guard = &Type("guard_brigade");
    EXPECT_EQ(Germany().GetMaxSubUnitsInUnit(), 6);
    EXPECT_TRUE(Germany().CanBuildDivisionTemplate({infantry, infantry}, 5));
    // A template needs at least two brigades. A single one is refused even though its type has no
    // limit.
    EXPECT_FALSE(Germany().CanBuildDivisionTemplate({infantry}, 1));
    // Seven brigades are one more than the define allows.
    EXPECT_FALSE(Germany().CanBuildDivisionTemplate(std::vector<const CSubUnitDefinition*>(7, infantry), 1));
    // One type that cannot be built is enough to refuse the whole template.
    EXPECT_FALSE(Germany().CanBuildDivisionTemplate({infantry, &Type("fixed_brigade")}, 1));
    // Guards are limited by the group: none exist, so none may be built.
    EXPECT_FALSE(Germany().CanBuildDivisionTemplate({infantry, guard}, 1));
}

TEST_F(CountryBuildCostsTest, Merging)
{
    const struct
    {
        int limit;
        bool merges;
    } cases[] = {{6000, false}, {7000, true}};
    // Three and four brigades make seven. A limit of 6 refuses them and a limit of 7 lets them
    // through, so the limit itself is still allowed.
    for (const auto& c : cases)
    {
        SetMilitary(EMilitaryDefine::BRIGADES_IN_DIVISION, c.limit);
        // Removes the divisions of the previous round. The references taken there end with them,
        // which is why both units are made anew inside the loop.
        Germany().GetUnits().Clear();
        const CUnit& three = AddUnit(Germany(), LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade", "infantry_brigade"});
        const CUnit& four = AddUnit(Germany(), LEVEL_DIVISION,
                                    {"infantry_brigade", "infantry_brigade", "infantry_brigade", "infantry_brigade"});
        EXPECT_EQ(Germany().CanMergeUnits({&three, &four}), c.merges) << c.limit;
        // One unit alone is not a merge, whatever the limit.
        EXPECT_FALSE(Germany().CanMergeUnits({&three}));
    }
    // Fleets merge whatever their size.
    SetMilitary(EMilitaryDefine::BRIGADES_IN_DIVISION, 1000);
    const CUnit& first = AddUnit(Germany(), LEVEL_NAVY, {"destroyer", "destroyer", "destroyer"});
    const CUnit& second = AddUnit(Germany(), LEVEL_NAVY, {"destroyer", "destroyer"});
    // Five ships merge under a limit of 1, so the define is not applied to navies.
    EXPECT_TRUE(Germany().CanMergeUnits({&first, &second}));

    const CUnit& single = AddUnit(Germany(), LEVEL_DIVISION, {"infantry_brigade"});
    const CUnit& other = AddUnit(Germany(), LEVEL_DIVISION, {"infantry_brigade"});
    EXPECT_FALSE(CCountry::CanMergeAsPair({&single, &other}));
    // A lone fleet and an empty list pass here, whereas CanMergeUnits refused a lone division. The
    // two checks cannot stand in for each other.
    EXPECT_TRUE(CCountry::CanMergeAsPair({&first}));
    EXPECT_TRUE(CCountry::CanMergeAsPair({}));
}

TEST_F(CountryBuildCostsTest, LentUnitsAreListedOnce)
{
    CUnit& unit = AddUnit(Country(2), LEVEL_DIVISION, {"infantry_brigade"});
    // Country(2) still owns the unit; this list only points to it. Adding it a second time changes
    // nothing, so a single removal is enough to empty the list.
    Germany().AddExpeditionaryUnit(unit);
    Germany().AddExpeditionaryUnit(unit);
    EXPECT_EQ(Germany().GetExpeditionaryUnits(), std::vector<CUnit*>{&unit});
    Germany().RemoveExpeditionaryUnit(unit);
    EXPECT_TRUE(Germany().GetExpeditionaryUnits().empty());
}

TEST_F(CountryBuildCostsTest, AttachingSubUnits)
{
    CUnit& army = AddUnit(Germany(), LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade"});
    CUnit& fleet = AddUnit(Germany(), LEVEL_NAVY, {"destroyer"});
    CUnit& source = AddUnit(Germany(), LEVEL_DIVISION, {"infantry_brigade", "fixed_brigade"});
    const CSubUnit& brigade = *source.GetSubUnits()[0];
    // Two brigades and one more stay within the limit of 6. The same call fails at the end of the
    // test, once the limit is 2 and the army is already full.
    EXPECT_TRUE(Germany().CanAttachSubUnit(army, brigade, true));
    // A land brigade cannot join a fleet, although there would be room for it.
    EXPECT_FALSE(Germany().CanAttachSubUnit(fleet, brigade, true));
    EXPECT_FALSE(Germany().CanAttachSubUnit(army, *source.GetSubUnits()[1], true));
    SetMilitary(EMilitaryDefine::BRIGADES_IN_DIVISION, 2000);
    EXPECT_FALSE(Germany().CanAttachSubUnit(army, brigade, true));
}

TEST_F(CountryBuildCostsTest, ManpowerFromProvinces)
{
    // GER controls its own province and one of ENG's; both owners scale their
    // own provinces.
    CProvince own(1);
    CProvince occupied(2);
    CProvince poor(3);
    Read(own, "manpower = 12.000", CStream::TYPE_TEXT);
    Read(occupied, "manpower = 6.000", CStream::TYPE_TEXT);
    Read(poor, "manpower = 1.000", CStream::TYPE_TEXT);
    // The owner decides whose global modifier applies, while the yield goes to the controller. The
    // province called poor is given no owner, so only its local modifier acts on it.
    own.ChangeOwner(Germany().GetTag());
    occupied.ChangeOwner(Country(2).GetTag());
    for (CProvince* province : {&own, &occupied, &poor})
    {
        province->GetModifier().GrowToKeyCount();
        Germany().AddControlledProvince(province);
    }
    SetModifier(Germany(), MODIFIER_GLOBAL_MANPOWER_MODIFIER, 500);
    SetModifier(Country(2), MODIFIER_GLOBAL_MANPOWER_MODIFIER, -500);
    // 1 - 3.000 makes the yield negative. It counts as zero and does not reduce what the other
    // provinces bring.
    poor.GetModifier().SetValue(MODIFIER_LOCAL_MANPOWER, Fixed(-3000));
    // 12 x 1.5 + 6 x 0.5 + nothing for the negative one = 21 a year.
    EXPECT_EQ(Germany().GetMonthlyManpowerGain(), Fixed(1750));
    // The yearly 21 times the define of 4.000 gives 84.000.
    EXPECT_EQ(Germany().RecalculateMaxManpower(), Fixed(84000));

    // Without provinces or a bonus the maximum is 1.000.
    EXPECT_EQ(Country(2).RecalculateMaxManpower(), Fixed(1000));
    // The provinces are locals and the countries belong to the fixture, so the pointers have to be
    // taken out of the list before the provinces go out of scope.
    for (CProvince* province : {&own, &occupied, &poor})
        Germany().RemoveControlledProvince(province);
}

TEST_F(CountryBuildCostsTest, FreeManpowerAndReinforcement)
{
    Germany().SetManpower(Fixed(10000));
    // With no provinces the maximum is 1.000, and the pool of 10.000 is not cut down to it: the
    // next check still starts from 10.000.
    Germany().RecalculateMaxManpower();
    // The maximum of 1.000 gives back half of 1.000 / 4.
    Germany().RecalculateFreeManpower();
    EXPECT_EQ(Germany().GetFreeManpower(), Fixed(10125));

    CUnit& unit = AddUnit(Germany(), LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade"});
    // Full strength still reserves a quarter: 2 x 3 x 0.250.
    Germany().RecalculateFreeManpower();
    EXPECT_EQ(Germany().GetFreeManpower(), Fixed(10125 - 1500));
    // Half strength: 3 x (0.500 + 0.250) for that one.
    unit.GetSubUnits()[0]->SetStrength(Fixed(50000));
    // The free manpower is a stored figure. A change in strength reaches it only through this
    // call.
    Germany().RecalculateFreeManpower();
    // The weakened brigade reserves 2.250 and the full one still 0.750, which makes 3.000.
    EXPECT_EQ(Germany().GetFreeManpower(), Fixed(10125 - 3000));
    // Only reserve sub-units count for the reinforcement need.
    EXPECT_EQ(Germany().GetReinforcementManpowerNeed(), Fixed(0));
    std::unique_ptr<CUnit> reserves = CUnit::Create(LEVEL_DIVISION);
    reserves->AddSubUnit(ReadSubUnit(TOKEN_regiment, "type = infantry_brigade strength = 50 is_reserve = yes"));
    Germany().AddUnit(std::move(reserves));
    // Half the strength is missing, so half of the 3.000 manpower is needed. The weakened brigade
    // of the other division is not counted, as it is no reserve.
    EXPECT_EQ(Germany().GetReinforcementManpowerNeed(), Fixed(1500));

    // Zero divisors from the data leave the pool's term out.
    SetMilitary(EMilitaryDefine::MAX_MANPOWER, 0);
    Germany().GetUnits().Clear();
    Germany().RecalculateFreeManpower();
    // With the units cleared and the pool's term left out, the manpower remains exactly as it was
    // set.
    EXPECT_EQ(Germany().GetFreeManpower(), Fixed(10000));
    SetMilitary(EMilitaryDefine::MAX_MANPOWER, 4000);
    // One plus the modifier is now zero, the second way the divisor can vanish. The define is
    // restored first so that this case is tested by itself.
    SetModifier(Germany(), MODIFIER_GLOBAL_MANPOWER_MODIFIER, -1000);
    Germany().RecalculateFreeManpower();
    EXPECT_EQ(Germany().GetFreeManpower(), Fixed(10000));
}
