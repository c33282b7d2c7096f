// Technology folders and categories, minister types, positions, ministers,
// governments, laws, occupation policies and covert operations.

#include "country/country.h"
#include "country/country_database.h"
#include "institutions/covert_ops_mission.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "institutions/occupation_policy.h"
#include "institutions/technology.h"
#include "institutions_fixture.h"
#include "map/building.h"
#include "support/fixed_raw.h"

namespace
{
// Shared definitions for the tests below, loaded over the databases that the base fixture has
// emptied. The index numbers in the tests follow the order of the names in these texts, with index
// 0 taken by the null entry: tinkerer is 1 and plodder 2. Reordering a name here shifts the
// expected numbers.
class DefinitionsTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdeologyDataBase::GetInstance().Load(Reader("democracy = { liberal = { } } fascism = { autocrat = { } }"));
        // Must come before the minister types, whose decay blocks refer to these categories by
        // name.
        GetTechnologies().LoadStructure(Reader("folders = { land_folder sea_folder }\n"
                                               "practical = { industry_practical infantry_practical }\n"
                                               "theoretical = { physics_theory }\n"));
        // unknown_category matches no category on purpose. It has to pass without an error line,
        // since the last test of this file expects an empty error log after this load.
        CMinisterTypeDataBase::GetInstance().Load(
            Reader("tinkerer = { research_efficiency = 0.05 decay = { industry_practical = 0.050 "
                   "physics_theory = -0.100 unknown_category = 1 } }\n"
                   "plodder = { dissent = 0.01 }\n"));
        CGovernmentPositionDataBase::GetInstance().Load(
            Reader("head_of_state = { changeable = no } foreign_minister = { } chief_of_army = { }"));
    }
};

} // namespace

TEST_F(DefinitionsTest, TechnologyStructure)
{
    const CTechnologyDataBase& technologies = GetTechnologies();
    // The null category plus the three named ones. Indices run on from the practical to the
    // theoretical block, which puts physics_theory at 3.
    ASSERT_EQ(technologies.GetCategoryCount(), 4);
    EXPECT_EQ(technologies.GetCategory(0), &CNullTechnologyCategory::GetInstance());
    EXPECT_EQ(technologies.FindCategory("physics_theory")->GetIndex(), 3);
    EXPECT_TRUE(technologies.FindCategory("physics_theory")->IsTheoretical());
    EXPECT_FALSE(technologies.FindCategory("industry_practical")->IsTheoretical());
    // Two folders are named but three are held. Entry 0 is reserved here too, so sea_folder, the
    // second one, has index 2.
    EXPECT_EQ(technologies.GetFolders().size(), 3u);
    EXPECT_EQ(technologies.GetFolderIndex(*technologies.FindFolder("sea_folder")), 2);
    EXPECT_EQ(technologies.FindCategory("nothing"), nullptr);

    // A second load replaces the structure instead of adding to it: the null category and
    // a_practical make 2. The unknown block is reported once and does not stop the load.
    GetTechnologies().LoadStructure(Reader("practical = { a_practical } rubbish = { 1 } theoretical = { }"));
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR),
              std::vector<std::string>{"Unknown top object rubbish in technology database.\n"});
    EXPECT_EQ(GetTechnologies().GetCategoryCount(), 2);

    // The building types find their completion categories by name.
    CBuildingDataBase::GetInstance().Load(Reader("factory = { on_completion = a_practical ic = 1 }"));
    // Runs after both loads, because the lookup searches the technology categories as they stand
    // now. The check below compares pointers, so the building must refer to the database's own
    // category and not to a copy.
    CBuildingDataBase::GetInstance().ResolveCompletionCategories(
        [](const std::string& name) -> const CTechnologyCategory* { return GetTechnologies().FindCategory(name); });
    EXPECT_EQ(CBuildingDataBase::GetInstance().FindByName("factory")->GetCompletionCategory(),
              GetTechnologies().FindCategory("a_practical"));
}

TEST_F(DefinitionsTest, MinisterTypesAndTheirDecay)
{
    // Categories take their names when made.
    SetTexts({{"industry_practical", "Industry"}, {"physics_theory", "Physics"}, {"DECAY", "Decay"}});
    // Makes the categories again now that their texts exist. The minister types from SetUp are
    // kept, and their decay is still found because the same three names in the same order get the
    // same indices, 1 to 3.
    GetTechnologies().LoadStructure(
        Reader("practical = { industry_practical infantry_practical } theoretical = { physics_theory }"));
    const CMinisterTypeDataBase& types = CMinisterTypeDataBase::GetInstance();
    ASSERT_EQ(types.GetCount(), 3);
    const CMinisterType& tinkerer = *types.FindByName("tinkerer");
    EXPECT_EQ(tinkerer.GetIndex(), 1);
    // Values are in thousandths: 0.050 is read as 50 and -0.100 as -100.
    EXPECT_EQ(tinkerer.GetDecay(1), Fixed(50));
    EXPECT_EQ(tinkerer.GetDecay(3), Fixed(-100));
    // An index beyond the categories gives zero decay.
    EXPECT_EQ(tinkerer.GetDecay(99), Fixed(0));
    const std::string tooltip = tinkerer.GetTooltip();
    // 50 thousandths show as +5.0%. A positive decay is marked R and a negative one G, with W
    // ending the mark. A hexadecimal escape takes in all hex digits that follow it, so a mark
    // letter from A to F would need a split string here.
    const std::string decayLines = "\nIndustry Decay: \xA7R+5.0%\xA7W\nPhysics Decay: \xA7G-10.0%\xA7W\n";
    // Stops the test before the subtraction below could wrap around on a tooltip shorter than the
    // expected ending.
    ASSERT_GT(tooltip.size(), decayLines.size());
    EXPECT_EQ(tooltip.substr(tooltip.size() - decayLines.size()), decayLines);
    EXPECT_FALSE(tooltip.starts_with("\n"));

    const CGovernmentPositionDataBase& positions = CGovernmentPositionDataBase::GetInstance();
    // A position can be changed unless its block says no, as the empty block of chief_of_army
    // shows.
    EXPECT_FALSE(positions.FindByName("head_of_state")->IsChangeable());
    EXPECT_TRUE(positions.FindByName("chief_of_army")->IsChangeable());
    // An index past the end or below zero gives the null position, so the returned reference can
    // be used either way.
    EXPECT_EQ(&positions.GetGovernmentPositionByIndex(7), &CNullGovernmentPosition::GetInstance());
    EXPECT_EQ(&positions.GetGovernmentPositionByIndex(-1), &CNullGovernmentPosition::GetInstance());
    const std::vector<std::string> setup = LogLines(LOG_CATEGORY_SETUP);
    // The load in SetUp wrote this line. No text is set for tinkerer, so its name falls back to
    // the tag.
    EXPECT_NE(std::find(setup.begin(), setup.end(), "MinisterType #1 tag = tinkerer name = tinkerer\n"),
              setup.end());
}

TEST_F(DefinitionsTest, MinistersOfACountry)
{
    // Karl is complete and names one position twice; Otto has an unknown ideology, an unknown type
    // and an unknown position. The last two entries, a repeated id and an id that is no number,
    // must not become ministers.
    CCountryDataBase::GetInstance().Load(Reader(
        "GER = { color = { 1 1 1 } ministers = {\n"
        " 7 = { name = \"Karl Brenner\" ideology = autocrat head_of_state = tinkerer head_of_state = plodder }\n"
        " 8 = { name = Otto ideology = anarchist foreign_minister = nobody minister_of_magic = plodder }\n"
        " 7 = { name = \"Twice\" }\n"
        " x = { name = \"No id\" }\n"
        "} }"));
    const CCountry& germany = *CCountryDataBase::GetInstance().GetCountryByIndex(1);
    // Two of the four entries remain, in reading order. For the repeated id 7 the first entry
    // wins, as Karl's name below confirms.
    ASSERT_EQ(germany.GetHistoricalMinisters().GetSize(), 2);
    const CMinister& karl = *germany.GetHistoricalMinisters().GetHead()->GetValue();
    const CMinister& otto = *germany.GetHistoricalMinisters().GetTail()->GetValue();
    EXPECT_EQ(karl.GetMinisterName(), "Karl Brenner");
    EXPECT_EQ(karl.GetId(), CID(CMinister::ID_TYPE, 7));
    EXPECT_EQ(karl.GetIdeology().GetKey(), "autocrat");
    // Karl's block gives neither loyalty nor a death date, so these are the defaults: one half,
    // and the year 9999.
    EXPECT_EQ(karl.GetLoyalty(), Fixed(500));
    EXPECT_EQ(karl.GetDeathDate().GetYear(), 9999);
    const CGovernmentPositionDataBase& positions = CGovernmentPositionDataBase::GetInstance();
    // Both head_of_state lines are kept as separate entries, and the lookup by position returns
    // the first, tinkerer.
    EXPECT_EQ(karl.GetPositions().GetSize(), 2);
    EXPECT_EQ(karl.GetPersonality(*positions.FindByName("head_of_state")).GetKey(), "tinkerer");
    EXPECT_TRUE(karl.CanTakePosition(*positions.FindByName("head_of_state")));
    EXPECT_FALSE(karl.CanTakePosition(*positions.FindByName("chief_of_army")));
    // For a position he does not hold, the null minister type comes back.
    EXPECT_EQ(karl.GetPersonality(*positions.FindByName("chief_of_army")).GetKey(), "noMinisterType");
    EXPECT_FALSE(otto.GetIdeology().IsValid());
    // A pair needs both a known position and a known type. Each of Otto's two lines fails on one
    // side, so neither is stored.
    EXPECT_EQ(otto.GetPositions().GetSize(), 0);
    EXPECT_GE(CMinister::GetHighestId(), 8u);
    const std::vector<std::string> errors = ErrorLines();
    // The first three lines come from Otto, in the order of his keys. The other two are counted
    // without comparing their text.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "unknown Ideology 'anarchist' in file memory.txt\n");
    EXPECT_EQ(errors[1], "unknown Ministertype 'nobody' in file memory.txt\n");
    EXPECT_EQ(errors[2], "unknown government position 'minister_of_magic' in file memory.txt\n");
    EXPECT_EQ(CNullMinister::GetInstance().GetName(), "NO_Minister");
}

TEST_F(DefinitionsTest, GovernmentsPositionsAndTerms)
{
    // The month name in the date is looked up as a text as well, hence the entry for May. There is
    // no text for republic_ruler_vassal or republic_vassal, which the title checks below use to
    // reach the fallbacks.
    SetTexts({{"TERM_DURATION", "Term: $YEARS$"}, {"TERM_FOR_LIFE", "For life"}, {"NEXT_ELECTION", "Next"},
              {"May", "May"}, {"republic_ruler", "President"}, {"republic_ruler_female_vassal", "Governor"},
              {"republic_ruler_female", "Presidentess"}, {"monarchy_vassal", "Vassal Kingdom"}});
    // Names of ideologies and positions act as yes or no keys inside a government, so both
    // databases must be loaded first, as SetUp does.
    CGovernmentDataBase::GetInstance().Load(
        Reader("republic = { duration = 48 election = yes liberal = yes autocrat = no foreign_minister = no "
               "head_of_state = yes dissent = 0.010 }\n"
               "monarchy = { duration = 0 election = yes valid_for_new_country = no }\n"));
    const CGovernmentDataBase& governments = CGovernmentDataBase::GetInstance();
    const CGovernment& republic = *governments.FindByName("republic");
    const CGovernment& monarchy = *governments.FindByName("monarchy");
    EXPECT_EQ(republic.GetIndex(), 1);
    EXPECT_TRUE(republic.HoldsElections());
    // Only liberal counts; an ideology set to no stays out of the list.
    EXPECT_EQ(republic.GetIdeologies().GetSize(), 1);
    // Position 1 is set to yes and 2 to no. Position 3 is not mentioned and 40 does not exist, and
    // both are refused like a plain no. The monarchy names no position, so even position 1 is
    // refused.
    EXPECT_TRUE(republic.IsPositionAllowed(1));
    EXPECT_FALSE(republic.IsPositionAllowed(2));
    EXPECT_FALSE(republic.IsPositionAllowed(3));
    EXPECT_FALSE(republic.IsPositionAllowed(40));
    EXPECT_FALSE(monarchy.IsPositionAllowed(1));
    EXPECT_FALSE(monarchy.IsValidForNewCountry());
    EXPECT_EQ(republic.GetValue(MODIFIER_DISSENT), Fixed(10));

    // The first argument picks the female form and the second the vassal form. The male vassal has
    // no text of his own and falls back to the plain title.
    EXPECT_EQ(republic.GetRulerTitle(false, true), "President");
    EXPECT_EQ(republic.GetRulerTitle(true, true), "Governor");
    EXPECT_EQ(republic.GetRulerTitle(true, false), "Presidentess");
    EXPECT_EQ(monarchy.GetTitle(true), "Vassal Kingdom");
    // Without a vassal text, and without one for republic itself, the key is what remains.
    EXPECT_EQ(republic.GetTitle(true), "republic");

    CCountryDataBase::GetInstance().Load(Reader("GER = { color = { 1 1 1 } last_election = \"1936.5.1\" }"));
    const CCountryTag germany = CCountryDataBase::GetInstance().GetTag("GER");
    const std::string term = republic.GetTermText(germany);
    // The country sets no duration, so the 48 of the republic applies. It counts months: 1 May
    // 1936 plus 48 months is 1 May 1940.
    EXPECT_TRUE(term.starts_with("Term: 48\nNext: \xA7YMay 1, 1940")) << term;
    // A duration of 0 means for life, even though this monarchy has election = yes.
    EXPECT_TRUE(monarchy.GetTermText(germany).starts_with("For life\n"));
    // A duration set on the country takes precedence over the government's: 12 months from May
    // 1936 end in May 1937.
    germany.GetCountry()->SetDuration(12);
    EXPECT_TRUE(republic.GetTermText(germany).starts_with("Term: 12\nNext: \xA7YMay 1, 1937"));
}

TEST_F(DefinitionsTest, LawsAndTheirGroups)
{
    CLawDataBase::GetInstance().Load(Reader("economy = { civilian = { cost = 5 } mobilised = { } war = { } }\n"
                                            "press = { free = { allow = { } } censored = { } state = { } }\n"));
    const CLawDataBase& laws = CLawDataBase::GetInstance();
    // The null law plus two groups of three. Indices run on across the groups: economy has 1 to 3
    // and press 4 to 6, so law 4 is free.
    ASSERT_EQ(laws.GetLawList().size(), 7u);
    EXPECT_EQ(laws.GetLaw(4)->GetKey(), "free");
    EXPECT_EQ(laws.GetLaw(4)->GetGroup(), laws.FindGroup("press"));
    EXPECT_EQ(laws.GetLawGroup(2)->GetIndex(), 2);
    EXPECT_EQ(laws.FindLaw("civilian")->GetCost(), Fixed(5000));
    EXPECT_EQ(laws.GetLaw(0), &CNullLaw::GetInstance());
    // Index 0 gives the null law, but an index past the end gives a null pointer that the caller
    // has to check, unlike the government positions above.
    EXPECT_EQ(laws.GetLaw(7), nullptr);
    // An empty allow block sets no condition, so the law holds even for a default country tag.
    EXPECT_TRUE(laws.FindLaw("free")->ValidFor(CCountryTag()));
    // With no text for the suffixed key, the plain name is used, which here is the key itself.
    EXPECT_EQ(laws.FindLaw("war")->GetSuffixedName("female"), "war");
}

TEST_F(DefinitionsTest, OccupationPoliciesAndCovertOperations)
{
    COccupationPolicyDataBase::GetInstance().Load(
        Reader("harsh = { allow = { } dissent = 0.01 } mild = { } harsh = { }"));
    const COccupationPolicyDataBase& policies = COccupationPolicyDataBase::GetInstance();
    // A repeated key is not merged: the null policy, harsh, mild and the second harsh make 4. The
    // lookup by name finds the later harsh at 3, while the first stays reachable at index 1.
    ASSERT_EQ(policies.GetCount(), 4);
    EXPECT_EQ(policies.FindByName("harsh")->GetIndex(), 3);
    EXPECT_EQ(policies.GetAt(1)->GetKey(), "harsh");
    EXPECT_EQ(policies.GetAt(0), &CNullOccupationPolicy::GetInstance());

    CCovertOpsMissionDataBase::GetInstance().Load(
        Reader("sabotage = { cost = 3 effect = { dissent = 1 } } steal = { is_selectable = { war = yes } } "
               "spread = { }"));
    const CCovertOpsMissionDataBase& operations = CCovertOpsMissionDataBase::GetInstance();
    // No null entry is held here, so three missions give a count of 3 and indices from 0 to 2.
    ASSERT_EQ(operations.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(operations.GetAt(i)->GetIndex(), i);
    // The cost is a plain whole number, not a fixed-point value, and is 0 where the block gives
    // none.
    EXPECT_EQ(operations.FindByName("sabotage")->GetCost(), 3);
    EXPECT_FALSE(operations.FindByName("sabotage")->GetEffect().IsEmpty());
    EXPECT_TRUE(operations.FindByName("steal")->GetEffect().IsEmpty());
    EXPECT_FALSE(operations.FindByName("steal")->GetIsSelectable().IsEmpty());
    EXPECT_EQ(operations.FindByName("spread")->GetCost(), 0);
    EXPECT_TRUE(ErrorLines().empty());
}
