// The countries of generated worlds taken up for play: every one has its
// modifier and manpower, the data gives the modifier's sources values, and no
// error line is written.

#include "area_world_fixture.h"

#include "institutions/government.h"
#include "institutions/law.h"
#include "institutions/minister_type.h"
#include "map/building.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <string>

namespace
{
// This fixture and the next add nothing to their base. There are two because sizes are given per
// fixture: the general check runs on the tiny and default worlds, the data check on the default
// world alone.
class CountryModifiersWorldTest : public OwnerAreaWorldTest
{
};

class CountryModifiersDefaultWorldTest : public OwnerAreaWorldTest
{
};

// Sources are compared by address, so a different modifier with equal values does not count.
bool HasSource(const CCountry& country, const CModifier* source)
{
    const std::vector<const CModifier*>& sources = country.GetGlobalModifier().GetSources();
    return std::find(sources.begin(), sources.end(), source) != sources.end();
}
} // namespace

TEST_P(CountryModifiersWorldTest, EveryCountryHasItsModifierAndManpower)
{
    EXPECT_EQ(Errors(), "");
    const CStaticModifier* base = CStaticModifierDataBase::GetInstance().GetNamed(STATIC_MODIFIER_BASE_VALUES);
    ASSERT_NE(base, nullptr);
    int withManpower = 0;
    for (const CCountry* country : Countries())
    {
        EXPECT_TRUE(HasSource(*country, base)) << country->GetTag().ToString();
        // The floor of one holds for countries without a province too; the increase is checked
        // only for those that control land.
        EXPECT_GE(country->GetMaxManpower(), CFixedPoint(1)) << country->GetTag().ToString();
        if (country->GetNumberOfControlledProvinces() == 0)
            continue;
        EXPECT_GT(country->GetManpowerIncrease(), CFixedPoint()) << country->GetTag().ToString();
        EXPECT_NE(country->GetGlobalModifier().GetValue(MODIFIER_GLOBAL_MANPOWER), CFixedPoint());
        ++withManpower;
    }
    // Keeps the test from passing when every country was skipped for controlling nothing.
    EXPECT_GT(withManpower, 0);
}

TEST_P(CountryModifiersDefaultWorldTest, TheDataGivesEverySourceAValue)
{
    for (const int name : {STATIC_MODIFIER_BASE_VALUES, STATIC_MODIFIER_WAR, STATIC_MODIFIER_PEACE,
                           STATIC_MODIFIER_WAR_EXHAUSTION, STATIC_MODIFIER_DISSENT, STATIC_MODIFIER_NEUTRALITY,
                           STATIC_MODIFIER_VERY_EASY_PLAYER, STATIC_MODIFIER_VERY_HARD_AI,
                           STATIC_MODIFIER_GOVERNMENT_IN_EXILE, STATIC_MODIFIER_FRACTURED_GOVERNMENT})
    {
        // A modifier can be present and still hold no values, so the two are checked apart. A
        // missing one ends the test, because the next check dereferences it.
        const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().GetNamed(name);
        ASSERT_NE(modifier, nullptr) << GetStaticModifierName(name);
        EXPECT_FALSE(modifier->IsZero()) << GetStaticModifierName(name);
    }
    // Takes a container of pointers and gives false for an empty one, so an empty database fails
    // as well.
    const auto anyNonZero = [](const auto& entries) {
        return std::any_of(entries.begin(), entries.end(), [](const auto* entry) { return !entry->IsZero(); });
    };
    EXPECT_TRUE(anyNonZero(CGovernmentDataBase::GetInstance().GetEntries()));
    // One law with a value in any group is enough; without groups or laws the flag stays false.
    bool lawWithValues = false;
    for (const CLawGroup* group : CLawDataBase::GetInstance().GetGroups())
        for (const CLaw* law : *group)
            lawWithValues = lawWithValues || !law->IsZero();
    EXPECT_TRUE(lawWithValues);
    // The test is for a difference from zero, so a negative decay counts as much as a positive
    // one.
    bool decay = false;
    for (const CMinisterType* type : CMinisterTypeDataBase::GetInstance().GetEntries())
        for (const CFixedPoint value : type->GetDecays())
            decay = decay || value != CFixedPoint();
    EXPECT_TRUE(decay);

    // The three flags may be set by different types: one with a minimum of 1, another with a
    // percentage above zero and a third with a trigger pass together.
    bool absolute = false;
    bool ratio = false;
    bool condition = false;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
    {
        absolute = absolute || type->GetMinimumOfType() > 0;
        ratio = ratio || type->GetMaxPercentageOfType() > CFixedPoint();
        condition = condition || !type->GetAvailableTrigger().IsEmpty();
    }
    EXPECT_TRUE(absolute && ratio && condition);
    // As with the unit types, the prerequisite, the exclusion and the port may come from three
    // separate buildings.
    bool required = false;
    bool excluded = false;
    bool coastal = false;
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
    {
        required = required || !building->GetPrerequisites().IsEmpty();
        excluded = excluded || !building->GetExclusions().IsEmpty();
        coastal = coastal || building->NeedsPort();
    }
    EXPECT_TRUE(required && excluded && coastal);
}

// The large world takes up play in the owner-area world test, which holds it
// to no error line as well.
INSTANTIATE_TEST_SUITE_P(Sizes, CountryModifiersWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, CountryModifiersDefaultWorldTest, ::testing::Values(EWorldSize::DEFAULT),
                         WorldSizeTestName);
