// The resource, manpower and home-front conditions on the small province
// map: GER owns 1 to 4 (capital 1, ENG holds 2), ENG owns 5, SOV nothing.

#include "script/home_front_triggers.h"

#include "country/country_lists.h"
#include "institutions/goods_pool.h"
#include "province_trigger_fixture.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"
#include "script/placeholder_trigger.h"

#include <gtest/gtest.h>

namespace
{
// Adds one strategic resource, rubber in province 4, and province 1 as GER's acting capital to the
// base's map. Country conditions go through HoldsFor, which sets country, root and from
// separately. Province conditions use the base's Holds, and Describe asks for the text of a single
// condition.
class HomeFrontTriggersTest : public CProvinceTriggerTest
{
protected:
    void SetUp() override
    {
        CProvinceTriggerTest::SetUp();
        LoadStrategicResources(CStrategicResourceDataBase::GetInstance(),
                               script_test::MakeTextReader("rubber = { land_build_speed = -0.05 }\n"));
        // The lookup by name is dereferenced at once, so the resource has to be loaded before this
        // line.
        Province(4)->SetStrategicResource(*CStrategicResourceDataBase::GetInstance().FindByName("rubber"));
        Country("GER").SetActingCapital(1);
        // Lines logged while the world was built are dropped, because tests expect ErrorLines to
        // be empty after their own conditions.
        m_Log.clear();
    }
    void TearDown() override
    {
        // The resource database is shared by the whole process, so rubber would otherwise be there
        // for the next test.
        CStrategicResourceDataBase::SetInstance(nullptr);
        CProvinceTriggerTest::TearDown();
    }

    CEventScope CountryScope(const char* letters) const
    {
        // Seed 0 and no root. The province is left unset, so a condition can only work from the
        // country.
        CEventScope scope(0, nullptr);
        scope.SetCountry(Tag(letters));
        return scope;
    }
    // The condition in the scope of the country, rooted in the root's.
    bool HoldsFor(const std::string& text, const char* letters, const char* root = nullptr) const
    {
        // Without a root argument the country is its own root, and then "this" and the scope's
        // country are the same.
        const CEventScope rootScope = CountryScope(root != nullptr ? root : letters);
        CEventScope scope = rootScope;
        scope.SetCountry(Tag(letters));
        scope.SetFromCountry(Tag("ENG"));
        // The scope gets the address of a local. That works because the condition is evaluated
        // before this function returns, so the scope must not be handed out.
        scope.SetRoot(&rootScope);
        return ReadCondition(text)->IsTrue(scope);
    }
    std::string Describe(const std::string& text, bool negated) const
    {
        // The first child is asked directly, so the enclosing block has no part in the text and
        // the negation reaches the leaf as given. Only that child is looked at, so the text should
        // hold one condition.
        return ReadCondition(text)->GetChildren().front()->GetDescription(In(1), negated, 0);
    }
};
} // namespace

TEST_F(HomeFrontTriggersTest, KeywordsMakeTheirLeavesNotPlaceholders)
{
    const auto root = ReadCondition(
        "war_exhaustion = 1 blockade = 1 leadership = 1 manpower = 1 max_manpower = 1 manpower_percentage = 1 "
        "max_manpower_greater_than = 1 money = 1 energy = 1 crude_oil = 1 rare_materials = 1 metal = 1 "
        "supplies = 1 total_ic = 1 lost_IC = 1 lost_national = 1 surrender_progress = 1 dissent = 1 "
        "neutrality = 1 base_neutrality = 1 national_unity = 1 num_of_revolts = 1 revolt_percentage = 1 "
        "num_of_cities = 1 num_of_ports = 1 total_num_of_ports = 1 strategic_resource = rubber "
        "has_strategic_resource = yes");
    // The count comes first because the loop below would not notice a keyword that was dropped
    // while reading. One leaf is expected for each of the 28 assignments.
    ASSERT_EQ(root->GetChildren().size(), 28u);
    // A keyword without a leaf of its own would show up as a placeholder, for which the cast gives
    // a non-null pointer.
    for (const std::unique_ptr<CTrigger>& leaf : root->GetChildren())
        EXPECT_EQ(dynamic_cast<const CPlaceholderTrigger*>(leaf.get()), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(HomeFrontTriggersTest, CountryQuantities)
{
    CCountry& germany = Country("GER");
    germany.SetTotalIC(10);
    germany.SetNationalUnity(CFixedPoint(100));
    // Raw values are thousandths, so 2500 is a dissent of 2.5, and the cases 2.5 and 2.501 lie on
    // either side of the limit.
    germany.SetDissent(CFixedPoint::FromRaw(2500));
    // The two neutralities differ so that the keywords can be told apart. "neutrality" reads the
    // effective 40 and fails at 50, while "base_neutrality" reads 60 and holds. Were they swapped,
    // both cases would fail.
    germany.SetNeutrality(CFixedPoint(60));
    germany.SetEffectiveNeutrality(CFixedPoint(40));
    // The goods go into the pool of province 1, the acting capital, and not into the country's own
    // pool, which is read only in exile.
    Province(1)->GetPool().Set(GOODS_MONEY, CFixedPoint(500));
    Province(1)->GetPool().Set(GOODS_SUPPLIES, CFixedPoint(20));
    // Cores on 1 and 2, ENG holds 2; 3 risen: a quarter of the provinces in
    // rebel hands, half the cores lost, a surrender level of 0.500.
    Province(2)->AddCore(Tag("GER"));
    // Both core provinces get the same points, so the held one and the lost one weigh alike. The
    // condition takes per cent: a level of 0.500 passes 50 and fails 50.001.
    for (int id : {1, 2})
        Province(id)->SetVictoryPoints(5);
    Province(3)->ChangeController(Tag("REB"));
    // Runs after the cores and controllers are set, so that what it rebuilds takes them in.
    // Province 3 is then one rebel province among the four owned, which gives the share 0.25.
    germany.UpdateRelationsAndLists();

    struct SCase
    {
        // GER's stock for this case. 99999 raw is 99.999, one thousandth short of the 100 asked
        // for.
        CFixedPoint manpower;
        // With 300 manpower a year in the capital: an increase of 25.
        bool computed;
        const char* condition;
        bool holds;
    };
    const CFixedPoint hundred(100);
    // The conditions mean "at least", so most limits come as a pair: the exact value holds and a
    // slightly larger one fails. 300 manpower a year is 300 / 12 = 25 a month. A stock of 50 is
    // then 50 / 25 = 2 increases, so manpower_percentage holds at 2 and fails at 2.001. total_ic
    // is compared as a whole number: 10.9 is cut to 10 and holds for 10 IC, while 11 fails.
    // num_of_cities counts owned provinces, including 2 under ENG and 3 under the rebels, which
    // makes 4.
    const SCase cases[] = {
        {hundred, false, "manpower = 100", true},
        {CFixedPoint::FromRaw(99999), false, "manpower = 100", false},
        {hundred, false, "max_manpower_greater_than = 100", true},
        {CFixedPoint::FromRaw(99999), false, "max_manpower_greater_than = 100", false},
        {CFixedPoint(50), true, "manpower_percentage = 2", true},
        {CFixedPoint(50), true, "manpower_percentage = 2.001", false},
        {CFixedPoint(50), true, "max_manpower = 25", true},
        {CFixedPoint(50), true, "max_manpower = 25.001", false},
        // Before the first computation the increase is 0: no share at all.
        {CFixedPoint(50), false, "manpower_percentage = 0", false},
        {CFixedPoint(50), false, "manpower_percentage = -1", false},
        {hundred, false, "max_manpower = 0", true},
        {hundred, false, "total_ic = 10.9", true},
        {hundred, false, "total_ic = 11", false},
        {hundred, false, "surrender_progress = 50", true},
        {hundred, false, "surrender_progress = 50.001", false},
        {hundred, false, "lost_national = 0.5", true},
        {hundred, false, "lost_national = 0.501", false},
        // No province has IC: the weights sum to 0, a share of 0.
        {hundred, false, "lost_IC = 0", true},
        {hundred, false, "lost_IC = 0.001", false},
        {hundred, false, "revolt_percentage = 0.25", true},
        {hundred, false, "revolt_percentage = 0.251", false},
        {hundred, false, "num_of_revolts = 1", true},
        {hundred, false, "num_of_revolts = 2", false},
        {hundred, false, "num_of_revolts = this", true},
        {hundred, false, "num_of_cities = 4", true},
        {hundred, false, "num_of_cities = 5", false},
        {hundred, false, "national_unity = 100", true},
        {hundred, false, "dissent = 2.5", true},
        {hundred, false, "dissent = 2.501", false},
        {hundred, false, "neutrality = 50", false},
        {hundred, false, "base_neutrality = 50", true},
        {hundred, false, "money = 500", true},
        {hundred, false, "money = 500.001", false},
        {hundred, false, "supplies = 20", true},
        {hundred, false, "metal = 0", true},
        {hundred, false, "metal = 0.001", false},
        {hundred, false, "war_exhaustion = 0", true},
        {hundred, false, "war_exhaustion = 0.001", false},
        {hundred, false, "blockade = 0", true},
        {hundred, false, "blockade = 0.001", false},
        {hundred, false, "num_of_ports = 0", true},
        {hundred, false, "total_num_of_ports = 1", false},
    };
    for (const SCase& c : cases)
    {
        // Stock and provincial manpower are set anew for each row, since the rows share one
        // country. Without the reset to 0, the 300 of a computed row would carry over into the
        // rows after it.
        germany.SetManpower(c.manpower);
        // Without manpower in the provinces the increase stays 0.
        Province(1)->SetManpower(c.computed ? CFixedPoint(300) : CFixedPoint(), false);
        EXPECT_EQ(HoldsFor(c.condition, "GER"), c.holds) << c.condition << " at " << c.manpower.GetRaw();
    }
}

TEST_F(HomeFrontTriggersTest, ProvincesRootAndExile)
{
    // A country without provinces has no revolt share, whatever the value.
    EXPECT_FALSE(HoldsFor("revolt_percentage = 0", "SOV"));
    // A share of 0 would pass a limit of -1, so this shows that the condition fails before it
    // compares anything.
    EXPECT_FALSE(HoldsFor("revolt_percentage = -1", "SOV"));
    EXPECT_TRUE(HoldsFor("revolt_percentage = 0", "GER"));
    // "this" is the root's country, "from" the scope's from-country (ENG).
    EXPECT_TRUE(HoldsFor("num_of_cities = this", "GER"));
    // ENG owns one province and the root GER four, so 1 >= 4 fails. With the roles exchanged
    // below, 4 >= 1 holds.
    EXPECT_FALSE(HoldsFor("num_of_cities = this", "ENG", "GER"));
    EXPECT_TRUE(HoldsFor("num_of_cities = this", "GER", "ENG"));
    EXPECT_TRUE(HoldsFor("num_of_cities = from", "ENG"));
    // SOV owns nothing and is compared with ENG's single province: 0 >= 1 fails.
    EXPECT_FALSE(HoldsFor("num_of_cities = from", "SOV"));
    // The other integer keywords ignore "this": they compare with 0.
    EXPECT_TRUE(HoldsFor("num_of_revolts = this", "SOV"));

    // In exile a country reads its own pool, not its capital's.
    CCountry& germany = Country("GER");
    // The two pools get different amounts, 30 in the capital and 5 in the country's own, so the
    // answers show which one was read.
    Province(1)->GetPool().Set(GOODS_ENERGY, CFixedPoint(30));
    EXPECT_TRUE(HoldsFor("energy = 30", "GER"));
    germany.SetGovernmentInExileFlag(true);
    germany.GetPool().Set(GOODS_ENERGY, CFixedPoint(5));
    // The pools are not added up in exile: 5 alone is compared with 30.
    EXPECT_FALSE(HoldsFor("energy = 30", "GER"));
    EXPECT_TRUE(HoldsFor("energy = 5", "GER"));
    germany.SetGovernmentInExileFlag(false);
    // Clearing the flag is enough to bring the capital's 30 back, so the pool is chosen when the
    // condition is asked.
    EXPECT_TRUE(HoldsFor("energy = 30", "GER"));
}

TEST_F(HomeFrontTriggersTest, ControlledICShare)
{
    for (int id : {1, 2})
    {
        // The modifier is grown first so that it has room for the key. SetValue reports whether it
        // took the value, and that is asserted because weights left at 0 would give a share of 0
        // and spoil the numbers below.
        Province(id)->GetModifier().GrowToKeyCount();
        ASSERT_TRUE(Province(id)->GetModifier().SetValue(MODIFIER_LOCAL_IC, CFixedPoint(1)));
    }
    // ENG holds 2: half the IC is lost.
    Country("GER").UpdateRelationsAndLists();
    // The keyword compares the share of IC still controlled, not the share lost. With a weight of
    // 1 in each of two provinces and ENG in one of them, that is 1 / 2 = 0.5, so 1 fails and 0.5
    // holds.
    EXPECT_FALSE(HoldsFor("lost_IC = 1", "GER"));
    EXPECT_TRUE(HoldsFor("lost_IC = 0.5", "GER"));
    Province(2)->ChangeController(Tag("GER"));
    // The update is repeated after the change of controller. GER then controls 2 of 2, and the
    // limit 1 is reached.
    Country("GER").UpdateRelationsAndLists();
    EXPECT_TRUE(HoldsFor("lost_IC = 1", "GER"));
}

TEST_F(HomeFrontTriggersTest, ProvinceLeaves)
{
    // 1500 raw is a leadership of 1.5, so 1.5 holds and 1.501 fails by one thousandth.
    Province(1)->SetLeadership(CFixedPoint::FromRaw(1500), false);
    const struct
    {
        const char* condition;
        // 0 stands for a scope without a province. Such a scope counts as having no leadership and
        // no resource, so "leadership = 0", "none" and "no" hold there.
        int province;
        bool holds;
    } cases[] = {
        {"leadership = 1.5", 1, true},
        {"leadership = 1.501", 1, false},
        {"leadership = 0", 0, true},
        {"strategic_resource = none", 1, true},
        {"strategic_resource = none", 0, true},
        {"strategic_resource = none", 4, false},
        {"strategic_resource = rubber", 4, true},
        {"strategic_resource = rubber", 1, false},
        // A name no resource bears holds nowhere, and is not reported.
        {"strategic_resource = Rubber", 4, false},
        {"strategic_resource = Rubber", 1, false},
        {"has_strategic_resource = no", 1, true},
        {"has_strategic_resource = yes", 1, false},
        {"has_strategic_resource = yes", 4, true},
        {"has_strategic_resource = no", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Holds(c.condition, c.province), c.holds) << c.condition << " in " << c.province;
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(HomeFrontTriggersTest, Texts)
{
    // These rows carry parameters, so the expected texts also show what was filled in for the
    // value, the name and the country.
    std::vector<SLocalisationRow> rows = {
        {"GER", "Germany"}, {"ENG", "England"}, {"rubber", "Rubber"},
        {"HAVE_MORE_LEADERSHIP_THAN", "Leadership above $VAL$"},
        {"DOES_HAVE_STRATRES", "Has $NAME$"}, {"DOES_NOT_HAVE_STRATRES", "Lacks $NAME$"},
        {"MONEY_IS_ATLEAST_TRIGGER", "Money $VALUE$"},
        {"LOST_IC_IS_ATLEAST_TRIGGER", "$COUNTRY$ holds $VALUE$% IC"},
        {"SURRENDER_PROGRESS_NOT_TRIGGER", "$COUNTRY$ below $VALUE$%"},
        {"NEUTRALITY_IS_ATLEAST_TRIGGER", "Neutrality $VALUE$"},
        {"UNITY_NOT_TRIGGER", "Unity below $VALUE$"},
    };
    // The remaining keys get their own name in angle brackets as text. An expected string then
    // shows which key was chosen, and whether it was looked up at all: the two max_manpower texts
    // come out without brackets.
    for (const char* key :
         {"HAVE_LESS_LEADERSHIP_THAN", "HAVE_MORE_MANPOWER_THAN", "HAVE_MORE_MANPOWERPERCENT_THAN",
          "THE_NUMBER_OF_REVOLT_FRACTION_IS_LESS_THAN", "TOTAL_IC_MORE", "HAS_STRATEGIC_RESOURCE",
          "HAS_NO_STRATEGIC_RESOURCE", "HAVE_MORE_CITIES_THAN", "HAVE_LESS_MANPOWER_THEN_MAXIMUM",
          "WAR_EXHAUSTION_LESS_THAN", "THEN_NUMBER_OF_REVOLTS_ARE_MORE_THAN"})
        rows.push_back({key, std::string("<") + key + ">"});
    // The texts must be installed before the first Describe below, since the descriptions are
    // looked up in this database.
    CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable(rows), 1));

    // One decimal is shown by cutting, not rounding: 2.75 becomes 2.7. Some values are shares and
    // are multiplied by 100 for display, so manpower_percentage 2 reads 200.0% and lost_IC 0.5
    // reads 50.0%. max_manpower and surrender_progress are shown as given, 3.0% and 50.0%. Money
    // drops zeros at the end, so 0.250 reads 0.25. For has_strategic_resource, negating "no" gives
    // the same text as a plain "yes".
    const struct
    {
        const char* condition;
        // Passed straight to the leaf, which picks another text for it. The condition itself is
        // not wrapped in a negating block.
        bool negated;
        std::string text;
    } cases[] = {
        // The positive leadership text is a parameter text without a line end.
        {"leadership = 2.75", false, "Leadership above \xA7Y" "2.7\xA7W"},
        {"leadership = 2.75", true, "<HAVE_LESS_LEADERSHIP_THAN> \xA7Y" "2.7\xA7W\n"},
        {"manpower = 100", false, "<HAVE_MORE_MANPOWER_THAN>\xA7Y" "100.0\xA7W\n"},
        {"manpower_percentage = 2", false, "<HAVE_MORE_MANPOWERPERCENT_THAN>\xA7Y" "200.0%\xA7W\n"},
        // The maximum's texts are the keys as they stand, LESS for the holding form.
        {"max_manpower = 3", false, "HAVE_LESS_MANPOWER_THEN_MAXIMUM\xA7Y" "3.0%\xA7W\n"},
        {"max_manpower = 3", true, "HAVE_MORE_MANPOWER_THEN_MAXIMUM\xA7Y" "3.0%\xA7W\n"},
        {"revolt_percentage = 0.25", true, "<THE_NUMBER_OF_REVOLT_FRACTION_IS_LESS_THAN>\xA7Y" "25.0\xA7W%\n"},
        {"total_ic = 10.9", false, "<TOTAL_IC_MORE>\xA7Y" "10\xA7W\n"},
        {"money = 0.250", false, "Money 0.25"},
        {"money = 2", false, "Money 2"},
        {"lost_IC = 0.5", false, "Germany holds 50.0% IC"},
        {"surrender_progress = 50", true, "Germany below 50.0%"},
        {"neutrality = 60", false, "Neutrality 60"},
        {"base_neutrality = 60", false, "Neutrality 60"},
        {"national_unity = 70.5", true, "Unity below 70.5"},
        {"war_exhaustion = 3.25", true, "<WAR_EXHAUSTION_LESS_THAN>\xA7Y" "3.2\xA7W\n"},
        {"num_of_revolts = 2", false, "<THEN_NUMBER_OF_REVOLTS_ARE_MORE_THAN>\xA7Y" "2\xA7W\n"},
        {"num_of_cities = 3", false, "<HAVE_MORE_CITIES_THAN>\xA7Y" "3\xA7W\n"},
        {"num_of_cities = from", false, "<HAVE_MORE_CITIES_THAN>\xA7YEngland\xA7W\n"},
        {"num_of_cities = this", false, "<HAVE_MORE_CITIES_THAN>\xA7YGermany\xA7W\n"},
        {"strategic_resource = rubber", false, "Has Rubber"},
        // A name no resource bears shows as written.
        {"strategic_resource = Wolfram", true, "Lacks Wolfram"},
        {"has_strategic_resource = yes", false, "<HAS_STRATEGIC_RESOURCE>\n"},
        {"has_strategic_resource = yes", true, "<HAS_NO_STRATEGIC_RESOURCE>\n"},
        {"has_strategic_resource = no", false, "<HAS_NO_STRATEGIC_RESOURCE>\n"},
        {"has_strategic_resource = no", true, "<HAS_STRATEGIC_RESOURCE>\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.condition, c.negated), c.text) << c.condition << (c.negated ? " negated" : "");
}
