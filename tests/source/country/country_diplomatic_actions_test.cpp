// The actions a country is offered towards another, and the diplomatic
// status summary, on the five countries of the diplomacy fixture.

#include "country/country.h"

#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_registry.h"
#include "diplomacy/relation.h"
#include "map/province.h"
#include "rules/defines.h"
#include "rules/strategic_resource.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "source/diplomacy/war_action_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace war_action_test;

// An action of a class the game files elsewhere; always possible.
template <int TOKEN>
class CStandInAction : public CDiplomaticAction
{
public:
    void Execute() override {}
    std::string CanDo() const override { return std::string(); }
    std::string GetDescription() const override { return std::string(); }
    bool IsValid() const override { return true; }
    // The token is the template argument, so each instantiation reports a different type and shows
    // up under its own text in the rows built by Offered.
    int GetActionType() const override { return TOKEN; }
    // Copies the whole object through the copy constructor, base part included, so the clone keeps
    // what the base class holds by value.
    std::unique_ptr<CDiplomaticAction> Clone() const override { return std::make_unique<CStandInAction>(*this); }
    int GetAIAcceptance() const override { return 0; }
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return "STAND_IN"; }

    // Static and without arguments, so that its address can be handed to
    // RegisterDiplomaticActionType as the factory for the token.
    static std::unique_ptr<CDiplomaticAction> Make() { return std::make_unique<CStandInAction>(); }
};

// Turns the offered actions into plain strings, so that the tests can compare presence, sign and
// order without handling action objects.
class CountryDiplomaticActionsTest : public CWarActionTest
{
protected:
    void SetUp() override
    {
        CWarActionTest::SetUp();
        // The sharing, licence, debt and war-goal actions may not be filed
        // in this build; stand-ins keep their rows in the list.
        StandIn<TOKEN_share_technology>();
        StandIn<TOKEN_licence_technology>();
        StandIn<TOKEN_debtaction_action>();
        StandIn<TOKEN_peace_action>();
        StandIn<TOKEN_add_war_goal>();
    }
    void TearDown() override
    {
        // The registry is reached through free functions and does not go away with the fixture
        // object, so what SetUp registered is reset here, before the base fixture is torn down.
        ResetDiplomaticActionTypes();
        CWarActionTest::TearDown();
    }
    // The token has to be a template argument, not a parameter, because it selects the class whose
    // Make is registered.
    template <int TOKEN>
    static void StandIn()
    {
        // Registers only a token that has no type yet, so an action already registered for it is
        // kept and tested instead.
        if (!IsDiplomaticActionType(TOKEN))
            RegisterDiplomaticActionType(TOKEN, &CStandInAction<TOKEN>::Make);
    }

    // "token" for value yes, "-token" for value no, in list order.
    static std::vector<std::string> Offered(const char* actor, const char* target)
    {
        std::vector<std::string> rows;
        for (const auto& action : Country(actor).GetPossibleDiplomaticActions(Tag(target)))
        {
            // Checking both ends here means that each test using Offered also tests the direction
            // of the actions. These must be EXPECT checks: ASSERT returns without a value and does
            // not compile in a function that returns a vector.
            EXPECT_EQ(action->GetActor(), Tag(actor));
            EXPECT_EQ(action->GetRecipient(), Tag(target));
            // A pact being proposed reads "nap", and the same action with value no reads "-nap".
            rows.push_back((action->GetValue() ? "" : "-") + GetTokenText(action->GetActionType()));
        }
        return rows;
    }
    // Compares whole rows, so "embargo_action" does not match "-embargo_action"; a test that rules
    // out both signs has to ask for both.
    static bool Has(const std::vector<std::string>& rows, const std::string& row)
    {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
};
} // namespace

TEST_F(CountryDiplomaticActionsTest, TwoCountriesAtPeaceAreOfferedEveryOpeningStepInOrder)
{
    const std::vector<std::string> rows = Offered("GER", "ENG");
    // The rows that ask their action whether it is possible come last.
    const std::vector<std::string> fixed = {"declarewar",        "allianceaction",   "nap",
                                            "guaranteeaction",   "milaccess",        "offermilaccess",
                                            "influence_leaders", "embargo_action",   "licence_technology",
                                            "debtaction_action"};
    // Start of the part not yet searched. It only moves forward, which is what turns the lookups
    // below into a check of order.
    auto from = rows.begin();
    for (const std::string& row : fixed)
    {
        const auto found = std::find(from, rows.end(), row);
        // Has to be ASSERT: going on with the end iterator would step past the end in the next
        // statement.
        ASSERT_NE(found, rows.end()) << row << " missing or out of order";
        // With "declarewar" found at index 0, the search for "allianceaction" starts at index 1.
        // Other rows may stand between two fixed ones, but a fixed row that comes too early is not
        // found.
        from = found + 1;
    }
    // The loop alone would accept other rows ahead of the first fixed one, so the front is checked
    // separately.
    EXPECT_EQ(rows.front(), "declarewar");
    EXPECT_FALSE(Has(rows, "send_expedition"));
    EXPECT_FALSE(Has(rows, "peace_action"));
}

TEST_F(CountryDiplomaticActionsTest, AtWarOnlyPeaceGoalsAndCancellationsAreOffered)
{
    // Without the war the checks below would describe two countries at peace, so the test stops if
    // the declaration fails.
    ASSERT_TRUE(Declare("GER", "ENG"));
    const std::vector<std::string> rows = Offered("GER", "ENG");
    for (const char* absent : {"declarewar", "-limited_war", "-callaction", "licence_technology", "debtaction_action",
                               "-debtaction_action", "influence", "trade_action", "request_lendlease",
                               "offer_lendlease", "influence_leaders"})
        EXPECT_FALSE(Has(rows, absent)) << absent;
    // At peace this row is absent, as the test above checks for the same pair; the war brings it
    // in.
    EXPECT_TRUE(Has(rows, "peace_action"));
    EXPECT_TRUE(Has(rows, "add_war_goal"));
}

TEST_F(CountryDiplomaticActionsTest, FactionPartnersSendForcesButNeitherDeclareWarNorAskAccess)
{
    Join("GER", "axis");
    Join("ITA", "axis");
    const std::vector<std::string> rows = Offered("GER", "ITA");
    EXPECT_FALSE(Has(rows, "declarewar"));
    EXPECT_FALSE(Has(rows, "milaccess"));
    EXPECT_FALSE(Has(rows, "offermilaccess"));
    EXPECT_TRUE(Has(rows, "send_expedition"));
    // Both in factions: no alliance, and a leader is not offered its own faction.
    EXPECT_FALSE(Has(rows, "allianceaction"));
    EXPECT_FALSE(Has(rows, "faction_action"));
    // Outside a faction towards its leader: the invitation to join.
    EXPECT_TRUE(Has(Offered("SOV", "GER"), "faction_action"));
    // The same pair seen from the leader's side: the action has value no here, while SOV towards
    // GER gets it with value yes.
    EXPECT_TRUE(Has(Offered("GER", "SOV"), "-faction_action"));
}

TEST_F(CountryDiplomaticActionsTest, GuaranteesAndEmbargoesOfferOnlyWhatTheCountryMayChange)
{
    // A guarantee has a direction. GER already gives one to ENG and is not offered it again, while
    // ENG may still offer its own to GER.
    Add<CGuarantee>("GER", "ENG");
    EXPECT_FALSE(Has(Offered("GER", "ENG"), "guaranteeaction"));
    EXPECT_TRUE(Has(Offered("ENG", "GER"), "guaranteeaction"));

    // The embargo belongs to ENG. SOV, its target, can neither impose one in return nor cancel
    // this one, so both signs are absent from its list; ENG is offered the cancellation.
    Add<CEmbargo>("ENG", "SOV");
    const std::vector<std::string> bySov = Offered("SOV", "ENG");
    EXPECT_FALSE(Has(bySov, "embargo_action"));
    EXPECT_FALSE(Has(bySov, "-embargo_action"));
    EXPECT_TRUE(Has(Offered("ENG", "SOV"), "-embargo_action"));
}

TEST_F(CountryDiplomaticActionsTest, ATokenOutsideTheTableMakesNoAction)
{
    EXPECT_EQ(CreateDiplomaticAction(TOKEN_nukes), nullptr);
    // The counterpart to the null result: a registered token does produce an action, so the check
    // above does not pass merely because creation fails for everything.
    EXPECT_NE(CreateDiplomaticAction(TOKEN_nap), nullptr);
}

namespace
{
// Supplies short texts with a fixed beginning for each kind of line, so that the tests can
// recognise a section by its prefix and predict whole sentences.
class CountryDiplomaticStatusTest : public CWarActionTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        // Starts from the base fixture's rows and appends to them, so the texts that fixture
        // provides stay available.
        std::vector<SLocalisationRow> texts = CWarActionTest::GetTexts();
        const std::vector<SLocalisationRow> more = {{"ATWARWITH", "war: $LIST$"},       {"NAPWITH", "pact: $LIST$"},
                                                    {"FACTION_MEMBER_OF", "$NAME$ in $FACTION$"},
                                                    {"GUARANTING", "guarding: $LIST$"}, {"GUARANTEED", "guarded by $LIST$"},
                                                    {"AND", "and"},
                                                    {"GER", "Germany"}, {"ENG", "England"}, {"SOV", "Soviets"},
                                                    {"FRA", "France"}, {"ITA", "Italy"},
                                                    {"DIP_ALIGNED_DRIFT", "$NAME$ keeps to $FACTION$"},
                                                    {"RESOURCE_BONUS_ALIGNMENT_TT", "offers $RESOURCES$"},
                                                    {"oil_res", "Oil"}, {"coal_res", "Coal"}, {"steel_res", "Steel"}};
        texts.insert(texts.end(), more.begin(), more.end());
        return texts;
    }
};
} // namespace

TEST_F(CountryDiplomaticStatusTest, ACountryWithoutTiesHasNoLines)
{
    EXPECT_TRUE(Country("FRA").GetDiplomaticStatusLines().empty());
    EXPECT_EQ(Country("FRA").GetDiplomaticStatusText(), "");
}

TEST_F(CountryDiplomaticStatusTest, EachWarHasItsLineAndEnemyLeadersAreMarkedInEvery)
{
    ASSERT_TRUE(Declare("GER", "ENG"));
    ASSERT_TRUE(Declare("SOV", "GER"));
    const std::vector<std::string> lines = Country("GER").GetDiplomaticStatusLines();
    // ASSERT, because the lines are indexed right after. GER is the attacker in one war and the
    // defender in the other, and each war has to give its own line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("*"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("*"), std::string::npos) << lines[1];
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // line begins with "war: ".
    EXPECT_EQ(lines[0].rfind("war: ", 0), 0u) << lines[0];
}

TEST_F(CountryDiplomaticStatusTest, LinesAlternateColoursWhicheverSectionsArePresent)
{
    // Added first, yet its line is expected last: the lines follow the order of the sections, not
    // the order in which the relations were made.
    Add<CGuarantee>("GER", "ENG");
    Add<CNap>("GER", "SOV");
    Join("GER", "axis");
    const std::vector<std::string> lines = Country("GER").GetDiplomaticStatusLines();
    ASSERT_EQ(lines.size(), 3u);
    // The colour goes by position in the list, not by section. There is no war line here, and the
    // first line present still gets W, the second Y and the third W again.
    EXPECT_EQ(Country("GER").GetDiplomaticStatusText(),
              "\xA7W" + lines[0] + "\n\xA7Y" + lines[1] + "\n\xA7W" + lines[2] + "\n");
    EXPECT_EQ(lines[2].rfind("guarding: ", 0), 0u) << lines[2];
}

TEST_F(CountryDiplomaticStatusTest, ACountryWithoutProvincesIsNeverNamed)
{
    Add<CNap>("GER", "SOV");
    // Leaves SOV without land only as long as the fixture gives it a single province. The list
    // must not be empty, since its head is dereferenced.
    Country("SOV").RemoveOwnedProvince(Country("SOV").GetOwnedProvinces().GetHead()->GetValue());
    // The pact itself still exists. With its only partner left out, the whole line goes, instead
    // of a heading with an empty list.
    EXPECT_TRUE(Country("GER").GetDiplomaticStatusLines().empty());
}

TEST_F(CountryDiplomaticStatusTest, AFactionMemberDriftsWithItsFactionOnly)
{
    Join("GER", "axis");
    const SFactionDriftText text = Country("GER").GetFactionDriftText();
    EXPECT_EQ(text.m_Summary, "Germany keeps to " + Faction("axis").GetName());
    EXPECT_EQ(text.m_Detail, "");
}

TEST_F(CountryDiplomaticStatusTest, ResourcesOfControlledProvincesAreNamedOnceInOrder)
{
    CStrategicResource oil("oil_res", 1, 0);
    CStrategicResource coal("coal_res", 2, 0);
    CStrategicResource steel("steel_res", 3, 0);
    // Declared after the resources, so it is destroyed before them. Holding the provinces by
    // unique_ptr keeps their addresses stable while the vector grows, which matters because the
    // country is given raw pointers.
    std::vector<std::unique_ptr<CProvince>> provinces;
    const auto control = [&provinces](CStrategicResource& resource) {
        // The size is read before the push, so the ids run 100, 101, 102 and so on.
        provinces.push_back(std::make_unique<CProvince>(100 + static_cast<int>(provinces.size())));
        provinces.back()->SetStrategicResource(resource);
        Country("FRA").AddControlledProvince(provinces.back().get());
    };
    control(oil);
    control(coal);
    // A second oil province; the summary must still name Oil once, in the place where it first
    // came up.
    control(oil);
    const std::string two = Country("FRA").GetFactionDriftText().m_Summary;
    EXPECT_NE(two.find("offers Oil and Coal"), std::string::npos) << two;
    control(steel);
    const std::string three = Country("FRA").GetFactionDriftText().m_Summary;
    EXPECT_NE(three.find("offers Oil, Coal and Steel"), std::string::npos) << three;
    // The provinces die with this test, so the country has to let go of its pointers first. The
    // checks above are EXPECT, so a failed one does not skip this step.
    for (const auto& province : provinces)
        Country("FRA").RemoveControlledProvince(province.get());
}

TEST_F(CountryDiplomaticStatusTest, MobilisationBonusLastsTheWholeDaysOnceAndEndsOnce)
{
    // A view of the live defines, not a copy: writing through it changes what the country reads,
    // so the old value is kept to be put back at the end.
    const auto defines = CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY);
    const int saved = defines[static_cast<std::size_t>(ECountryDefine::MOBILIZATION_BONUS_DAYS)];
    // Raw values count thousandths, so this is 45.5 days. The half day must be dropped: the
    // expected end is 45 × 24 = 1080 hours after the current date.
    defines[static_cast<std::size_t>(ECountryDefine::MOBILIZATION_BONUS_DAYS)] = 45500;
    CCountry& germany = Country("GER");
    germany.ToggleMobilization(false);
    EXPECT_FALSE(germany.IsMobilized());
    germany.ToggleMobilization(true);
    // Mobilising twice must not stack: one timed modifier is expected, not two.
    germany.ToggleMobilization(true);
    ASSERT_EQ(germany.GetTimedModifiers().GetSize(), 1);
    COrvDate end = State().GetDate();
    end.AddHours(45 * 24);
    EXPECT_EQ(germany.GetTimedModifiers().GetHead()->GetValue()->GetDate(), end);
    germany.ToggleMobilization(false);
    EXPECT_FALSE(germany.IsMobilized());
    EXPECT_TRUE(germany.GetTimedModifiers().IsEmpty());
    defines[static_cast<std::size_t>(ECountryDefine::MOBILIZATION_BONUS_DAYS)] = saved;
}
