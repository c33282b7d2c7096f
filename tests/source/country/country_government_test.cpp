// A country and its political definitions: the laws that replace disallowed
// ones, the text parameters of its messages, and the triggered modifiers that
// come and go with their messages to the local player.

#include "country/country.h"

#include "country/country_game_state.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "rules/triggered_modifier.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace diplomacy_test;

// The tests load a handful of laws, governments, positions and triggered modifiers into the
// diplomacy world and steer them through country flags. Calls on the country then change its
// state, and the results are read from replacement lists, text parameters, the messages logged by
// the shell and saved data. UpdateTriggeredModifiers settles which modifiers are active, and
// UpdateModifiers has to follow before their values show in the global sum. This class reports a
// running game; the save test installs it, and the fixture's TearDown takes it out again.
class CRunningGame : public CCountryGameState
{
public:
    bool IsGameRunning() const override { return true; }
};

class CountryGovernmentTest : public CDiplomacyTest
{
protected:
    void LoadDefinitions() override
    {
        CGovernmentPositionDataBase::GetInstance().Load(Reader("head_of_state = { } foreign_minister = { }"));
        CGovernmentDataBase::GetInstance().Load(Reader("republic = { duration = 48 }"));
        // The order within a group matters, as the first allowed law is taken. The last press law
        // has no condition and is open to everyone, while each army law needs a flag, so that
        // group can be left with no allowed law.
        CLawDataBase::GetInstance().Load(
            Reader("press = { free = { allow = { has_country_flag = free_ok } }\n"
                   "          censored = { allow = { has_country_flag = censor_ok } } state = { } }\n"
                   "army = { volunteer = { allow = { has_country_flag = volunteer_ok } }\n"
                   "         draft = { allow = { has_country_flag = draft_ok } } }\n"));
        LoadTriggeredModifiers(CTriggeredModifierDataBase::GetInstance(),
                               Reader("steady = { trigger = { has_country_flag = steady } global_ic = 0.100 }\n"
                                      "fleeting = { trigger = { has_country_flag = fleeting } dissent = 1 }\n"));
    }
    void TearDown() override
    {
        // The save test points this at an object local to its body, which is gone by now, so the
        // pointer is cleared before anything else is torn down.
        SetCountryGameState(nullptr);
        CTriggeredModifierDataBase::SetInstance(nullptr);
        CDiplomacyTest::TearDown();
    }
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"GER", "Germany"},
                {"republic", "Republic"},
                {"head_of_state", "Head of State"},
                {"foreign_minister", "Foreign Minister"},
                {"MINISTER_MESSAGE_ENTRY", "$TITLE$: $NAME$"},
                {"MESSAGE_HEAD_GOV", "The $TITLE$ of $COUNTRY$"}};
    }

    // The result of the search is dereferenced unchecked, here and in Group, so a key has to exist
    // in LoadDefinitions.
    static CLaw& Law(const char* key) { return *CLawDataBase::GetInstance().FindLaw(key); }
    static int Group(const char* key) { return CLawDataBase::GetInstance().FindGroup(key)->GetIndex(); }
    // The keys keep the order of the values, so a comparison checks their order as well as their
    // presence.
    static std::vector<std::string> Keys(const CMessage::CTextValues& values)
    {
        std::vector<std::string> keys;
        for (const auto& value : values)
            keys.push_back(value.first);
        return keys;
    }
    static std::vector<std::string> Active(const CCountry& country)
    {
        std::vector<std::string> tags;
        for (const CStaticModifier* modifier : country.GetActiveTriggeredModifiers())
            tags.push_back(modifier->GetTag());
        return tags;
    }
};
} // namespace

TEST_F(CountryGovernmentTest, DisallowedLawsAreReplacedByTheFirstAllowedOther)
{
    const struct
    {
        const char* pressLaw;
        const char* flag;
        const char* expected;  // null: the group keeps its law
    } cases[] = {
        {"free", "", "state"},                // censored is not allowed either
        {"free", "censor_ok", "censored"},    // the first allowed in list order
        {"free", "free_ok", nullptr},         // still allowed
        {"state", "", nullptr},
    };
    CCountry& germany = Country("GER");
    for (const auto& c : cases)
    {
        // The same country runs through all cases, and a flag left from the case before would
        // allow a law that this one expects to be refused.
        germany.GetFlags().RemoveAll();
        if (*c.flag != '\0')
            germany.GetFlags().SetFlag(c.flag);
        // SetLaw takes a law whose condition fails, which is how a case starts from a disallowed
        // one.
        germany.SetLaw(Group("press"), Law(c.pressLaw));
        // Every other law of the army group is disallowed as well: it keeps its law.
        germany.SetLaw(Group("army"), Law("volunteer"));
        const std::vector<CLaw*> replacements = germany.FindLawReplacements();
        if (c.expected == nullptr)
            EXPECT_TRUE(replacements.empty()) << c.pressLaw << " " << c.flag;
        else
        {
            // One entry, for press: the army group has nothing allowed to change to and is left
            // out of the list.
            ASSERT_EQ(replacements.size(), 1u) << c.pressLaw << " " << c.flag;
            EXPECT_EQ(replacements[0]->GetKey(), c.expected);
        }
        // The change itself waits for the command: nothing changes here.
        germany.ReplaceDisallowedLaws();
        EXPECT_EQ(&germany.GetLaw(Group("press")), &Law(c.pressLaw));
        EXPECT_EQ(&germany.GetLaw(Group("army")), &Law("volunteer"));
    }
}

TEST_F(CountryGovernmentTest, TextParametersNameTheCountryThenItsMinisters)
{
    CCountry& germany = Country("GER");
    germany.SetGovernment(*CGovernmentDataBase::GetInstance().FindByName("republic"));
    // Kept as a copy, so that it can be compared with the country's own list after the next
    // update.
    const CCountry::CTextParameters parameters = germany.UpdateTextParameters();
    // Three fixed entries come first, followed by one for each position in the order in which the
    // positions were loaded.
    EXPECT_EQ(Keys(parameters),
              (std::vector<std::string>{"COUNTRY", "MONARCHTITLE", "TITLE", "head_of_state", "foreign_minister"}));
    EXPECT_EQ(parameters[0].second, "Germany");
    EXPECT_EQ(parameters[1].second, "Republic");
    EXPECT_EQ(parameters[2].second, "Republic");
    // Just the beginning is compared, since the minister's name after the title is not set by this
    // test.
    EXPECT_EQ(parameters[3].second.rfind("Head of State: ", 0), 0u) << parameters[3].second;
    EXPECT_EQ(parameters[4].second.rfind("Foreign Minister: ", 0), 0u) << parameters[4].second;
    // The minister part alone replaces the entries after the first three.
    germany.UpdateMinisterTextParameters();
    EXPECT_EQ(germany.GetTextParameters(), parameters);
    // Two ministers follow the three fixed entries. Had the second update appended instead of
    // replaced, there would be seven.
    EXPECT_EQ(germany.GetTextParameters().size(), 5u);
}

TEST_F(CountryGovernmentTest, TriggeredModifiersComeAndGoWithMessagesForTheLocalPlayerOnly)
{
    // Both countries go through the same changes below; the local tag is what makes Germany's
    // worth a message.
    State().SetLocalTag(Tag("GER"));
    CCountry& germany = Country("GER");
    CCountry& england = Country("ENG");
    germany.SetGovernment(*CGovernmentDataBase::GetInstance().FindByName("republic"));
    for (CCountry* country : {&germany, &england})
        country->GetFlags().SetFlag("steady");

    germany.UpdateTriggeredModifiers();
    england.UpdateTriggeredModifiers();
    EXPECT_EQ(Active(germany), std::vector<std::string>{"steady"});
    EXPECT_EQ(Active(england), std::vector<std::string>{"steady"});
    ASSERT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{"TRIGMOD"});
    // This refers to the message and not to its slot in the list, so it can still be compared
    // after more messages have been added.
    const CMessage& gained = *m_Shell.m_Logged[0];
    EXPECT_EQ(Keys(gained.GetTextValues()), (std::vector<std::string>{"MESSENGER", "NAME", "EFFECT", "EXPLANATION"}));
    // The sender is built from the MESSAGE_HEAD_GOV row with the government's title and the
    // country's name, which is why Germany needs a government here.
    EXPECT_EQ(gained.GetTextValue("MESSENGER"), "The Republic of Germany");
    EXPECT_NE(gained.GetTextValue("EFFECT"), "");
    EXPECT_NE(gained.GetTextValue("EXPLANATION"), "");
    EXPECT_EQ(gained.GetCountry(), Tag("GER"));

    // Nothing changes: no message.
    germany.UpdateTriggeredModifiers();
    EXPECT_EQ(m_Shell.m_Logged.size(), 1u);

    // On and off again between two calls: nothing to tell.
    germany.GetFlags().SetFlag("fleeting");
    germany.GetFlags().ClearFlag("fleeting");
    // The flag is looked at during the call alone, so a modifier whose condition held in between
    // leaves no trace.
    germany.UpdateTriggeredModifiers();
    EXPECT_EQ(m_Shell.m_Logged.size(), 1u);
    EXPECT_EQ(Active(germany), std::vector<std::string>{"steady"});

    for (CCountry* country : {&germany, &england})
    {
        country->GetFlags().ClearFlag("steady");
        country->GetFlags().SetFlag("fleeting");
        // One call both drops steady and takes up fleeting.
        country->UpdateTriggeredModifiers();
        EXPECT_EQ(Active(*country), std::vector<std::string>{"fleeting"});
    }
    // The first entry is from the start of the test. The swap adds two for Germany, the gain
    // before the loss, and none for England.
    ASSERT_EQ(m_Shell.LoggedTypes(), (std::vector<std::string>{"TRIGMOD", "TRIGMOD", "TRIGMODLOST"}));
    const CMessage& lost = *m_Shell.m_Logged[2];
    // The message of a loss has no EXPLANATION, unlike that of a gain.
    EXPECT_EQ(Keys(lost.GetTextValues()), (std::vector<std::string>{"MESSENGER", "NAME", "EFFECT"}));
    EXPECT_EQ(lost.GetTextValue("NAME"), gained.GetTextValue("NAME"));

    // The modifier recomputation applies what is active.
    germany.UpdateModifiers();
    // The active modifier fleeting sets dissent = 1, so the recomputed sum can no longer be zero
    // there.
    EXPECT_NE(germany.GetGlobalModifier().GetValue(*FindModifierKey(TOKEN_dissent)), CFixedPoint());
}

// A load finds the modifiers in force and the sum in the save: nothing is
// switched or told again. An older save without them has them found again
// quietly; a name the data no longer has is logged and left out.
TEST_F(CountryGovernmentTest, TheModifiersInForceAndTheSumTravelWithTheSave)
{
    State().SetLocalTag(Tag("GER"));
    CCountry& germany = Country("GER");
    germany.GetFlags().SetFlag("steady");
    // False keeps the update silent: the modifier becomes active and no message is logged, though
    // Germany is the local player.
    germany.UpdateTriggeredModifiers(false);
    // Before a game is taken up nothing is summed for play.
    EXPECT_EQ(Write(germany, CStream::TYPE_TEXT).find("modifier_values"), std::string::npos);
    const CRunningGame running;
    // From here on a game counts as running, and the country then writes its sum along with its
    // other data.
    SetCountryGameState(&running);
    EXPECT_EQ(Active(germany), std::vector<std::string>{"steady"});
    EXPECT_TRUE(m_Shell.m_Logged.empty());
    germany.UpdateModifiers();
    // The sum has to be non-zero, or the comparison after reading could pass with two empty sums.
    ASSERT_NE(germany.GetGlobalModifier().GetValue(MODIFIER_GLOBAL_IC), CFixedPoint());

    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string bytes = Write(germany, mode);
        auto copy = std::make_unique<CCountry>("GER", 1);
        copy->InitRelations();
        Read(*copy, bytes, mode);
        // The test neither sets flags on the copy nor updates it, so the active modifier has to
        // come from the data read.
        EXPECT_EQ(Active(*copy), std::vector<std::string>{"steady"}) << mode;
        EXPECT_TRUE(copy->GetGlobalModifier().HasSameValues(germany.GetGlobalModifier())) << mode;
        // Writing the copy must give the same bytes again, so nothing is lost, added or reordered
        // on the way.
        EXPECT_EQ(Write(*copy, mode), bytes) << mode;
        EXPECT_TRUE(copy->TakeSavedModifier()) << mode;
        // The first call uses up the saved sum, so a second one finds none.
        EXPECT_FALSE(copy->TakeSavedModifier()) << mode;
    }
    EXPECT_TRUE(m_Shell.m_Logged.empty());

    // A sum made since the read replaces the saved one.
    auto summed = std::make_unique<CCountry>("GER", 1);
    summed->InitRelations();
    Read(*summed, Write(germany, CStream::TYPE_TEXT), CStream::TYPE_TEXT);
    summed->UpdateModifiers();
    // The saved sum is withdrawn once UpdateModifiers has made a new one, so it cannot overwrite
    // the newer values.
    EXPECT_FALSE(summed->TakeSavedModifier());

    auto older = std::make_unique<CCountry>("GER", 1);
    older->InitRelations();
    EXPECT_FALSE(older->TakeSavedModifier());
    Read(*older, "triggered_modifiers = { \"gone\" \"steady\" \"steady\" }", CStream::TYPE_TEXT);
    // The list names steady twice, yet it becomes active once, as a modifier counted double would
    // apply its values twice.
    EXPECT_EQ(Active(*older), std::vector<std::string>{"steady"});
    // The unknown name gives the single error line; the repeated one is dropped without a word.
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("gone"), std::string::npos);
}
