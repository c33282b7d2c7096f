// The politics and technology conditions: government, ideologies,
// ministers, laws, organisation and popularity, technology levels.

#include "script/politics_triggers.h"

#include "institutions/ideology_data.h"
#include "institutions/minister.h"
#include "institutions/technology_status.h"
#include "leaf_trigger_fixture.h"
#include "script/placeholder_trigger.h"

#include <gtest/gtest.h>

namespace
{
// The conditions are read from script text and tested against GER in the live game state. The
// helpers below write to that same country, so whatever a case seats or sets stays in place until
// a later case overwrites it.
class PoliticsTriggersTest : public CLeafTriggerTest
{
protected:
    // The lookup's result is dereferenced directly, so the key must name a loaded position.
    static const CGovernmentPosition& Position(const char* key)
    {
        return *CGovernmentPositionDataBase::GetInstance().FindByName(key);
    }
    static CIdeology& Ideology(const char* key) { return *CIdeologyDataBase::GetInstance().FindByName(key); }
    // Minister 0 empties the post by seating the null minister, so one call covers both filling
    // and clearing it.
    static void Seat(const char* position, int minister)
    {
        Country("GER").SetMinister(Position(position).GetIndex(),
                                   minister == 0 ? static_cast<CMinister&>(CNullMinister::GetInstance())
                                                 : const_cast<CMinister&>(Minister(minister)));
    }
    // The values are raw thousandths, so 30000 stands for 30. Both are written under one kind and
    // replace what an earlier call set there, which lets a loop try unrelated pairs on the same
    // ideology.
    static void SetIdeologyValues(const char* ideology, int organisation, int popularity)
    {
        CCountry& germany = Country("GER");
        germany.AccessIdeologyOrganization().SetValue(Ideology(ideology), CFixedPoint::FromRaw(organisation),
                                                      CIdeologyData::KIND_EVENTS);
        germany.AccessIdeologyPopularity().SetValue(Ideology(ideology), CFixedPoint::FromRaw(popularity),
                                                    CIdeologyData::KIND_EVENTS);
    }
};
} // namespace

TEST_F(PoliticsTriggersTest, NamedFormsMakeTheirConditions)
{
    const auto root = ReadCondition("foreign_minister = 7 tech_rifles = 1 economy = war liberal = { organisation = 1 }");
    // The children keep the order of the text. A wrong count must stop the test here, since the
    // lines below index up to 3.
    ASSERT_EQ(root->GetChildren().size(), 4u);
    // The cast gives null for any other class, so this proves which condition the key selected.
    EXPECT_NE(dynamic_cast<const CGovernmentPositionTrigger*>(root->GetChildren()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CTechnologyTrigger*>(root->GetChildren()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CLawTrigger*>(root->GetChildren()[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CAllOrganisationPopularityTrigger*>(root->GetChildren()[3].get()), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PoliticsTriggersTest, EdgeCases)
{
    CCountry& germany = Country("GER");
    // The rows of the table count on this state: a republic, the civilian economy law and rifles
    // at level 2.
    germany.SetGovernment(*CGovernmentDataBase::GetInstance().FindByName("republic"));
    // A country stores its law by the index of the group, so setting the economy law needs both
    // the group and the law.
    germany.SetLaw(CLawDataBase::GetInstance().FindGroup("economy")->GetIndex(),
                   *CLawDataBase::GetInstance().FindLaw("civilian"));
    germany.GetTechnologyStatus().SetLevel(*GetTechnologies().GetTechnology("tech_rifles"), 2, false);

    // Each step changes the world, then tests its conditions in GER's scope.
    const struct { const char* date; const char* condition; bool holds; } cases[] = {
        {nullptr, "government = republic", true},
        {nullptr, "government = dictatorship", false},
        {nullptr, "government = monarchy", false},
        // The minister's window includes both ends.
        {"1935.12.31.23", "minister_alive = 7", false},
        {"1936.1.1", "minister_alive = 7", true},
        {"1940.6.1.12", "minister_alive = 7", true},
        {"1940.6.1.13", "minister_alive = 7", false},
        {nullptr, "minister_alive = 8", true},
        {nullptr, "minister_alive = 99", false},
        {nullptr, "economy = civilian", true},
        {nullptr, "economy = war", false},
        {nullptr, "tech_rifles = 0", true},
        {nullptr, "tech_rifles = 2", true},
        {nullptr, "tech_rifles = 3", false},
        // Without a ruling ideology the ideology conditions fail.
        {nullptr, "ideology = social", false},
        {nullptr, "ideology_group = democracy", false},
        {nullptr, "organisation = 0", false},
        {nullptr, "popularity = 0", false},
    };
    // The order of the rows matters. A date stays in force until a later row sets another, so the
    // rows for ministers 8 and 99 and all that follow run at 1940.6.1.13, one hour after minister
    // 7's window closes.
    for (const auto& c : cases)
    {
        if (c.date != nullptr)
            State().SetDate(COrvDate(c.date));
        EXPECT_EQ(Holds(c.condition), c.holds) << (c.date != nullptr ? c.date : "") << " " << c.condition;
    }
    // A technology's allow condition now decides whether it may be researched.
    const CTechnology& guns = *GetTechnologies().GetTechnology("tech_guns");
    // Technology and level are the same in both calls, so only the country can make the results
    // differ.
    EXPECT_TRUE(guns.CanResearch(Tag("GER"), 1));
    EXPECT_FALSE(guns.CanResearch(Tag("ENG"), 1));
    // A scope without a country fails the government test but counts as level 0 in a technology,
    // so a minimum of 0 still holds there.
    EXPECT_FALSE(HoldsIn("government = monarchy", CEventScope(0, nullptr)));
    EXPECT_TRUE(HoldsIn("tech_rifles = 0", CEventScope(0, nullptr)));

    // This has to come after the table, whose last rows need GER to have no ruling ideology.
    germany.SetRulingIdeology(Ideology("social"));
    EXPECT_TRUE(Holds("ideology = social"));
    EXPECT_FALSE(Holds("ideology = liberal"));
    EXPECT_FALSE(Holds("ideology = anarchist"));
    EXPECT_TRUE(Holds("ideology_group = democracy"));
    EXPECT_FALSE(Holds("ideology_group = fascism"));
    EXPECT_FALSE(Holds("ideology_group = nowhere"));
}

TEST_F(PoliticsTriggersTest, Ministers)
{
    // A position holds its own minister only.
    Seat("foreign_minister", 7);
    EXPECT_TRUE(Holds("foreign_minister = 7"));
    EXPECT_FALSE(Holds("chief_of_army = 7"));
    EXPECT_FALSE(Holds("foreign_minister = 8"));
    EXPECT_FALSE(Holds("foreign_minister = 99"));

    // Removable: a changeable post held by a minister who holds no fixed post.
    const struct { int head; int foreign; int army; bool removable; } cases[] = {
        {0, 0, 0, false},
        {8, 0, 0, false},
        {0, 7, 0, true},
        {7, 7, 0, false},
        {7, 7, 8, true},
    };
    // Every row seats all three posts, so none inherits a minister from the row before.
    for (const auto& c : cases)
    {
        Seat("head_of_state", c.head);
        Seat("foreign_minister", c.foreign);
        Seat("chief_of_army", c.army);
        // With 7 as both head of state and foreign minister, the fixed post protects him and
        // nobody is removable. Adding 8 as chief of army makes the condition hold, because 8 has
        // no fixed post.
        EXPECT_EQ(Holds("has_removable_minister = yes"), c.removable) << c.head << c.foreign << c.army;
        EXPECT_EQ(Holds("has_removable_minister = no"), !c.removable) << c.head << c.foreign << c.army;
    }
}

TEST_F(PoliticsTriggersTest, OrganisationAndPopularity)
{
    // Either minimum suffices; decimals of the block's values are dropped.
    const struct { int organisation; int popularity; bool holds; } cases[] = {
        {30000, 0, true}, {0, 25000, true}, {29999, 19999, false}, {0, 20000, true},
    };
    // The third row is 29.999 and 19.999, one thousandth short of both minimums, while the fourth
    // meets the popularity of 20 exactly.
    for (const auto& c : cases)
    {
        SetIdeologyValues("autocrat", c.organisation, c.popularity);
        EXPECT_EQ(Holds("autocrat = { organisation = 30 popularity = 20 }"), c.holds)
            << c.organisation << "/" << c.popularity;
    }
    SetIdeologyValues("autocrat", 30000, 0);
    // The minimum 30.7 is cut to 30, so an organisation of exactly 30 is enough although
    // popularity is 0. The key "other" has no effect on the result.
    EXPECT_TRUE(Holds("autocrat = { organisation = 30.7 popularity = 100 other = 1 }"));
    // The leading integer saturates before the thousandths do.
    EXPECT_FALSE(Holds("autocrat = { organisation = 99999999999 popularity = 3000000 }"));

    // The plain forms read the ruling ideology, so one must be set first. Unlike the block form
    // they keep decimals: 30000 fails against 30.7 and 30700 passes.
    Country("GER").SetRulingIdeology(Ideology("autocrat"));
    EXPECT_FALSE(Holds("organisation = 30.7"));
    SetIdeologyValues("autocrat", 30700, 5000);
    EXPECT_TRUE(Holds("organisation = 30.7"));
    EXPECT_TRUE(Holds("popularity = 5"));
    // The comparison is exact to the thousandth: 5000 is below 5001.
    EXPECT_FALSE(Holds("popularity = 5.001"));
}

TEST_F(PoliticsTriggersTest, UnknownLawLoggedOnceHoldsForTheNullLaw)
{
    // The unknown name is reported while reading, yet the condition is still built and can be
    // tested.
    const auto condition = ReadCondition("economy = martial");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Unknown law 'martial' in trigger.\n"});
    // GER has been given no economy law in this test, so it matches the null law that the unknown
    // name stands for. A scope without a country matches as well.
    EXPECT_TRUE(condition->IsTrue(m_Scope));
    EXPECT_TRUE(condition->IsTrue(CEventScope(0, nullptr)));
    Country("GER").SetLaw(CLawDataBase::GetInstance().FindGroup("economy")->GetIndex(),
                          *CLawDataBase::GetInstance().FindLaw("war"));
    EXPECT_FALSE(condition->IsTrue(m_Scope));
    // Testing the condition three times has added no further line to the log.
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(PoliticsTriggersTest, Texts)
{
    SetTexts({{"GOVERNMENT_POSITION_TRIGGER", "$NAME$ is $POSITION$"},
              {"GOVERNMENT_POSITION_NOT_TRIGGER", "$NAME$ is not $POSITION$"},
              {"foreign_minister", "Foreign Minister"},
              {"MINISTER_ALIVE_TRIGGER", "$NAME$ lives"},
              {"HAS_REMOVABLE_MINISTER", "Can dismiss"},
              {"HAS_NO_REMOVABLE_MINISTER", "Cannot dismiss"},
              {"ORGANISATION_IS_ATLEAST_TRIGGER", "$IDEOLOGY$ organised to $VALUE$"},
              {"TECHNOLOGY_HIGHER_THAN", " at least "},
              {"IS_LAW_TRIGGER", "$GROUP$: $LAW$"},
              {"civilian", "Civilian"},
              {"civilian_GER", "German civilian"},
              {"ALL_ORG_POP_IS_NOT_TRIGGER", "$IDEOLOGY$ below $ORGANISATION$/$POPULARITY$"}});
    // Each call reads the text anew and describes only its first condition, so a text should hold
    // just one.
    const auto describe = [this](const std::string& text, bool negated) {
        return ReadCondition(text)->GetChildren().front()->GetDescription(m_Scope, negated, 0);
    };
    EXPECT_EQ(describe("foreign_minister = 7", false), "Karl is Foreign Minister");
    // No minister under the id: the id stands in for the name.
    EXPECT_EQ(describe("foreign_minister = 99", true), "99 is not Foreign Minister");
    EXPECT_EQ(describe("minister_alive = 8", false), "Otto lives");
    // This key is not among the texts set above, so the key itself appears after the colour code.
    EXPECT_EQ(describe("minister_alive = 99", false), "\xA7RCOULD_NOT_FIND_MINISTER");
    EXPECT_EQ(describe("has_removable_minister = no", false), "Cannot dismiss");
    // Negating a "no" gives the text of the "yes" form.
    EXPECT_EQ(describe("has_removable_minister = no", true), "Can dismiss");
    // No ideology rules in this test, so a fallback key takes the name's place, while the value
    // keeps its decimal.
    EXPECT_EQ(describe("organisation = 30.5", false), "\xA7RNO_SUCH_IDEOLOGY\xA7W organised to 30.5");
    // The group has no text and shows its key. For the law, the text with the country's suffix
    // wins over the plain "Civilian".
    EXPECT_EQ(describe("economy = civilian", false), "economy: German civilian");
    // The text shows the minimum as it is tested, so 30.7 appears as 30.
    EXPECT_EQ(describe("social = { organisation = 30.7 popularity = 2 }", true),
              Ideology("social").GetSuffixedName("GER") + " below 30/2");
    const CTechnology& rifles = *GetTechnologies().GetTechnology("tech_rifles");
    // The middle text has no placeholders. It is set between the technology and the level, so its
    // own leading and trailing spaces keep them apart.
    EXPECT_EQ(describe("tech_rifles = 3", false),
              "\xA7Y" + rifles.GetName() + " (" + rifles.GetFolder().GetName() + ")\xA7W at least \xA7Y" "3\xA7W\n");
}
