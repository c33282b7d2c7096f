// Decisions on a generated world: the generated files load without a fault
// and the histories' decisions take effect; the loading of tables, unknown
// keys and flags; the execute-decision command's senders, its one look-up,
// its message types and texts, its history entries, its re-test at
// execution and its random draws that no payload seed changes; its saved
// forms.

#include "commands/execute_decision_command.h"
#include "decision_world_fixture.h"
#include "gamestate/country_history.h"
#include "map/province.h"
#include "messagehandler/message_type_names.h"
#include "source/messagehandler/recording_shell.h"
#include "support/command_streams.h"
#include "text/localised_text.h"
#include "worldgen/decision_writer.h"
#include "worldgen/military_effect_sample_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// A political decision that sets "taken" once, and, in both tables, one
// whose political and diplomatic effects set different variables; the
// random one writes one of two variables.
constexpr const char* TEST_DECISIONS = R"(
political_decisions = {
	test_once = {
		allow = { NOT = { check_variable = { which = taken value = 1 } } }
		effect = { change_variable = { which = taken value = 1 } }
	}
	test_both = { effect = { set_variable = { which = political value = 1 } } }
	test_random = {
		effect = {
			random_list = {
				50 = { change_variable = { which = heads value = 1 } }
				50 = { change_variable = { which = tails value = 1 } }
			}
		}
	}
	test_never = { potential = { always = no } }
}
diplomatic_decisions = {
	test_both = { effect = { set_variable = { which = diplomatic value = 1 } } }
}
)";

// The tests write decision files into the world's write folder, load them, and then run commands
// against countries of the started game. Decisions meant for a command go into the shared
// database, which is also the one behind CDecisionLookup; the test of the file format fills a
// database of its own instead. Effects are read back through country variables and history
// entries.
class DecisionTinyWorldTest : public DecisionWorldTest
{
protected:
    static CDecisionDataBase& Decisions() { return CDecisionDataBase::GetInstance(); }
    // Adds the test decisions to the generated ones already in the shared database. It returns
    // void because ASSERT_TRUE needs a function it can leave without a value.
    void LoadTestDecisions()
    {
        WriteUserFile("decision_tests/test.txt", TEST_DECISIONS);
        ASSERT_TRUE(Decisions().LoadDecisionFile("decision_tests/test.txt"));
    }
    // The raw value is in thousandths, so a variable that a script sets to 1 reads 1000 here. One
    // that was not set is expected to read 0.
    static CFixedPoint Variable(CCountry& country, const char* name)
    {
        return country.GetVariables().GetVariable(name);
    }
    // Counts the entries for taking this decision that bear the current date. The tests do not
    // advance the date between takes, so two takes count as 2, while entries of another date are
    // left out.
    static int DecisionEntries(const CCountry& country, const std::string& name)
    {
        int count = 0;
        for (const auto& entry : country.GetHistory().GetEntries())
        {
            // The history holds other kinds of change too; for those the cast gives null, and the
            // null test must come before GetName.
            const auto* decision = dynamic_cast<const CCountryDecisionChange*>(entry.get());
            count += decision != nullptr && decision->GetName() == name &&
                             entry->GetDate() == State().GetDate()
                         ? 1
                         : 0;
        }
        return count;
    }
    // Executes the command as the host would: checked first.
    static bool Run(CCommand& command, int sender = CCommand::HOST_MACHINE_ID)
    {
        // The sender has to be set before IsValid, whose answer depends on who sends the command
        // for which country.
        command.SetSender(sender);
        // A refused command is not executed, so the caller can check that variables and history
        // stayed as they were.
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
};
} // namespace

TEST_P(DecisionTinyWorldTest, GeneratedDecisionsAndMissionsLoadAndHistoriesTakeTheirs)
{
    const std::vector<std::string> errors = DataErrorLines();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The sample tables and the military samples' file: three diplomatic samples and one military.
    EXPECT_EQ(Decisions().GetPolitical().GetDecisions().size(), 4u);
    EXPECT_EQ(Decisions().GetDiplomatic().GetDecisions().size(), 4u);
    for (const std::string& name : GetSampleDecisionNames())
        EXPECT_NE(Decisions().FindDecision(name), nullptr) << name;
    for (const std::string& name : GetMilitaryEffectSampleDecisionNames())
        EXPECT_NE(Decisions().FindDecision(name), nullptr) << name;
    EXPECT_TRUE(Decisions().FindDecision("sample_national_pact")->IsMajor());
    EXPECT_EQ(CDecisionLookup::GetInstance(), &Decisions());
    const std::vector<const CMission*>& missions = CMissionDataBase::GetInstance().GetMissions();
    // The extra entry is the one at the front, which is not an ordinary mission. This check also
    // ensures that front() has an element to return.
    ASSERT_EQ(missions.size(), GetSampleMissionNames().size() + 1);
    EXPECT_FALSE(missions.front()->IsOrdinary());
    // The ordinary missions stand in the order of their kinds, shifted by one for the first entry:
    // index 1 holds kind 0 and index 3 holds kind 2.
    for (std::size_t kind = 1; kind < missions.size(); ++kind)
        EXPECT_EQ(static_cast<std::size_t>(missions[kind]->GetKind()), kind - 1) << missions[kind]->GetName();

    // Every third history took the charter, whose effect the new game ran.
    int taken = 0;
    for (CCountry* country : State().GetCountries())
    {
        // The list of countries can have empty places, so null is tested before the country is
        // asked anything.
        if (country == nullptr || !country->HasDecision(HISTORY_DECISION))
            continue;
        ++taken;
        // Having the decision on record is not enough: the variable shows that its effect was
        // carried out as well.
        EXPECT_EQ(Variable(*country, "charter").GetRaw(), 1000) << country->GetTag().GetLetters();
    }
    // If no country had taken the decision, the loop would have skipped them all and checked
    // nothing.
    EXPECT_GT(taken, 0);

    // The texts are filled in.
    const CCountry& country = *Existing().front();
    const CDecision& reform = *Decisions().FindDecision("sample_reform_budget");
    EXPECT_EQ(reform.GetTitleText(ScopeOf(country)), "Reform budget") << "the name a player reads, not the key";
    const std::string description = reform.GetDescText(ScopeOf(country));
    // A '$' left in the text would be a placeholder that was not filled in; the next check looks
    // for the country's name that should have taken its place.
    EXPECT_EQ(description.find('$'), std::string::npos) << description;
    EXPECT_NE(description.find(country.GetTag().GetName()), std::string::npos) << description;
}

TEST_P(DecisionTinyWorldTest, TablesUnknownKeysMajorAndEmptyAllow)
{
    // Each fault is followed by valid data, which must still be read. The nested block under
    // "bogus" has to be skipped as a whole for "second" to be found, and the second
    // political_decisions block adds to the first one. "first" stands in both tables, and "third"
    // is flagged with YES in capitals.
    WriteUserFile("decision_tests/faults.txt", R"(
political_decisions = {
	first = { major = yes bogus = { a = 1 b = { c = 2 } } }
	second = { major = no allow = { } }
}
stray = { x = { y = 1 } }
diplomatic_decisions = {
	third = { major = YES potential = { always = yes } alow = { always = no } }
	first = { }
}
loose = 5
political_decisions = { fourth = { } }
)");
    WriteUserFile("decision_tests/political.txt", "political_decisions = { only = { } }\n");
    // A separate database keeps the faulty entries and the second "first" out of the shared one,
    // and makes the counts below start from zero.
    CDecisionDataBase database;
    // Lines logged while the world was loaded would otherwise be counted among the errors of these
    // two files.
    m_Log.clear();
    ASSERT_TRUE(database.LoadDecisionFile("decision_tests/political.txt"));
    EXPECT_EQ(database.GetPolitical().GetDecisions().size(), 1u);
    EXPECT_TRUE(database.GetDiplomatic().GetDecisions().empty());
    EXPECT_TRUE(DataErrorLines().empty());

    ASSERT_TRUE(database.LoadDecisionFile("decision_tests/faults.txt"));
    // Loading a second file adds to the tables: "only" from the first file plus "first", "second"
    // and "fourth" make 4. The diplomatic table gets "third" and its own "first", which makes 2.
    EXPECT_EQ(database.GetPolitical().GetDecisions().size(), 4u);
    EXPECT_EQ(database.GetDiplomatic().GetDecisions().size(), 2u);
    // A missing major key means false, and the case of the value does not matter. Since the
    // diplomatic "first" has no major key, true for "first" also shows that the political one was
    // found.
    const struct
    {
        const char* name;
        bool major;
    } flags[] = {{"first", true}, {"second", false}, {"third", true}, {"fourth", false}, {"only", false}};
    for (const auto& c : flags)
    {
        const CDecision* decision = database.FindDecision(c.name);
        ASSERT_NE(decision, nullptr) << c.name;
        EXPECT_EQ(decision->IsMajor(), c.major) << c.name;
    }
    // The political "first" is the one found; a misspelt "allow" is no condition.
    EXPECT_EQ(database.FindDecision("first"), database.GetPolitical().Find("first"));
    const CEventScope scope = ScopeOf(*Existing().front());
    // An empty allow block holds no condition that could fail, so the decision is allowed.
    EXPECT_TRUE(database.FindDecision("second")->IsAllowed(scope));
    // The "always = no" stands under the misspelt key and is dropped with it; were it read as
    // allow, this would be false.
    EXPECT_TRUE(database.FindDecision("third")->IsAllowed(scope));
    const std::vector<std::string> expected = {"Unknown decision key 'bogus'", "Corrupt Decision Table Entry - stray",
                                               "Unknown decision key 'alow'", "first in decision_tests/faults.txt",
                                               "Corrupt Decision Table Entry - loose"};
    // The count guards against further errors, the loop below against a missing one.
    EXPECT_EQ(DataErrorLines().size(), expected.size()) << LogText();
    for (const std::string& text : expected)
        EXPECT_TRUE(Logged(text)) << text << "\n" << LogText();
    // The number counts decisions of both tables in this file alone: three political and two
    // diplomatic, without "only" from the earlier file.
    EXPECT_TRUE(Logged("Decisions loaded decision_tests/faults.txt' #5")) << LogText();
    EXPECT_FALSE(database.LoadDecisionFile("decision_tests/missing.txt"));
}

TEST_P(DecisionTinyWorldTest, TheCommandRunsOnlyForItsCountrysController)
{
    LoadTestDecisions();
    const std::vector<CCountry*> countries = Existing();
    ASSERT_GE(countries.size(), 2u);
    const CCountry& computer = *countries[0];
    const CCountry& human = *countries[1];
    // Machine 2 becomes the player of the second country. The player's country and the country's
    // controller are set separately, and both are in place before the cases run.
    State().AddHumanPlayer(CHumanPlayer("other", 2, false));
    State().FindHumanPlayer(2).SetCountry(human.GetTag());
    State().SetController(human.GetTag().GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    const CEventScope none(7, nullptr);
    // A country run by the computer takes commands from the host, machine 1, and a player's
    // country only from that player's machine, so even the host is refused there. The last three
    // cases have a permitted sender or no country at all, and fail on the scope or the decision
    // instead.
    const struct
    {
        const char* name;
        const char* decision;
        CEventScope scope;
        int sender;
        bool valid;
    } cases[] = {
        {"host for the computer", "test_both", ScopeOf(computer), 1, true},
        {"player for the computer", "test_both", ScopeOf(computer), 2, false},
        {"own player", "test_both", ScopeOf(human), 2, true},
        {"other player", "test_both", ScopeOf(human), 3, false},
        {"host for a player", "test_both", ScopeOf(human), 1, false},
        {"no country", "test_both", none, 1, false},
        {"unknown decision", "test_nothing", ScopeOf(computer), 1, false},
        {"not potential", "test_never", ScopeOf(computer), 1, false},
    };
    // The commands are only tested and not executed, so no case changes the state the next one
    // sees.
    for (const auto& c : cases)
    {
        CExecuteDecisionCommand command(c.decision, c.scope);
        command.SetSender(c.sender);
        EXPECT_EQ(command.IsValid(), c.valid) << c.name;
    }
}

TEST_P(DecisionTinyWorldTest, OneLookUpTwoTakesTwoEntriesAndTheReTest)
{
    LoadTestDecisions();
    CCountry& country = *Existing().front();
    // A name that stands in both tables is reported when the file is loaded, yet both decisions
    // are kept.
    EXPECT_TRUE(Logged("test_both in decision_tests/test.txt")) << LogText();

    // A name in both tables: the political decision is tested and carried out.
    CExecuteDecisionCommand both("test_both", ScopeOf(country));
    ASSERT_TRUE(Run(both));
    EXPECT_EQ(Variable(country, "political").GetRaw(), 1000);
    EXPECT_EQ(Variable(country, "diplomatic").GetRaw(), 0);

    // Two takes of a decision that can be taken once: both are posted, the
    // second fails its test at execution and leaves no trace.
    CExecuteDecisionCommand first("test_once", ScopeOf(country));
    CExecuteDecisionCommand second("test_once", ScopeOf(country));
    // With "taken" at 0 the NOT in allow holds and the effect adds 1. For the second command the
    // variable has reached 1, the NOT fails, and the value stays at 1000 raw; another execution
    // would have made it 2000.
    EXPECT_TRUE(Run(first));
    EXPECT_FALSE(Run(second));
    EXPECT_EQ(Variable(country, "taken").GetRaw(), 1000);
    EXPECT_EQ(DecisionEntries(country, "test_once"), 1);
    // Two takes that both hold leave two entries.
    EXPECT_TRUE(Run(both));
    EXPECT_EQ(DecisionEntries(country, "test_both"), 2);
}

TEST_P(DecisionTinyWorldTest, RandomOutcomesFollowTheSharedSeedNotThePayload)
{
    LoadTestDecisions();
    CCountry& country = *Existing().front();
    std::vector<std::int32_t> heads;
    // The hour, the country and the decision's name stay the same throughout the loop, so the
    // shared seed does too; only the seed in the command's scope differs.
    for (const std::int32_t seed : {1, 2, 77, -5, 123456})
    {
        // The effect adds to the variables, so they are cleared before each draw; otherwise the
        // sum below would grow by 1000 with every pass.
        country.GetVariables().SetVariable("heads", CFixedPoint());
        country.GetVariables().SetVariable("tails", CFixedPoint());
        CExecuteDecisionCommand command("test_random", ScopeOf(country, seed));
        ASSERT_TRUE(Run(command));
        heads.push_back(Variable(country, "heads").GetRaw());
        // Exactly one branch ran: the pair is 1000 and 0 or 0 and 1000.
        EXPECT_EQ(Variable(country, "heads").GetRaw() + Variable(country, "tails").GetRaw(), 1000);
        // The test leaves the command's scope as it was read.
        EXPECT_EQ(command.GetScope().GetSeed(), seed);
    }
    // The same branch must have been drawn for all five payload seeds.
    EXPECT_TRUE(std::all_of(heads.begin(), heads.end(), [&](std::int32_t value) { return value == heads.front(); }));
    // The shared seed moves with the hour, the country and the name.
    const CCountryTag tag = country.GetTag();
    const std::int32_t seed = CExecuteDecisionCommand::GetSharedSeed("test_random", tag);
    EXPECT_NE(CExecuteDecisionCommand::GetSharedSeed("test_once", tag), seed);
    EXPECT_NE(CExecuteDecisionCommand::GetSharedSeed("test_random", Existing()[1]->GetTag()), seed);
}

TEST_P(DecisionTinyWorldTest, MessageTypesAndTexts)
{
    const CDecision& plain = *Decisions().FindDecision("sample_reform_budget");
    const CDecision& major = *Decisions().FindDecision("sample_national_pact");
    const CCountry& country = *Existing().front();
    const int own = country.GetTag().GetIndex();
    const int capital = country.GetCapital();
    // Province 0 stands for no province in the cases below, so the capital has to be a real one.
    ASSERT_GT(capital, 0);
    // The local country decides first: its own decision gets an "US" type, with a province or
    // without, and being major changes nothing. For another country a province again outweighs
    // major, so the major type appears only with local 0 and province 0.
    const struct
    {
        const CDecision* decision;
        int local;
        int province;
        const char* type;
    } cases[] = {
        {&plain, own, capital, MESSAGE_PROVDECISIONUS}, {&plain, own, 0, MESSAGE_DECISIONUS},
        {&major, own, 0, MESSAGE_DECISIONUS},           {&major, 0, capital, MESSAGE_PROVDECISIONOTHER},
        {&plain, 0, capital, MESSAGE_PROVDECISIONOTHER}, {&major, 0, 0, MESSAGE_MAJORDECISIONOTHER},
        {&plain, 0, 0, MESSAGE_DECISIONOTHER},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CExecuteDecisionCommand::GetMessageTypeName(*c.decision, ScopeOf(country, 7, c.province), c.local),
                     c.type)
            << c.decision->GetName() << " " << c.local << " " << c.province;

    auto value = [](const CMessage::CTextValues& values, const std::string& key) {
        for (const auto& [name, text] : values)
            if (name == key)
                return text;
        return std::string("<none>");
    };
    const CExecuteDecisionCommand atCapital(plain.GetName(), ScopeOf(country, 7, capital));
    const CMessage::CTextValues values = atCapital.MakeTextValues(plain);
    EXPECT_EQ(value(values, "COUNTRY"), country.GetTag().GetName());
    EXPECT_EQ(value(values, "EVENT"), plain.GetTitleText(ScopeOf(country, 7, capital)));
    EXPECT_NE(value(values, "DESC").find(country.GetTag().GetName()), std::string::npos);
    // The province number is used directly as the index into the list of provinces.
    EXPECT_EQ(value(values, "PROVINCENAME"), State().GetProvinces()[static_cast<std::size_t>(capital)]->GetName());
    // ScopeOf leaves the province at 0 here, so the value must be absent rather than empty.
    const CExecuteDecisionCommand national(plain.GetName(), ScopeOf(country));
    EXPECT_EQ(value(national.MakeTextValues(plain), "PROVINCENAME"), "<none>");
}

// The taken decision's message, with its texts, reaches a shell that logs
// it; without a shell nothing is told, and the decision is taken alike.
TEST_P(DecisionTinyWorldTest, TheTakenDecisionIsToldOnlyWhereAShellShowsIt)
{
    LoadTestDecisions();
    CCountry& country = *Existing().front();
    // The shell is a local object, so the state's former idler is kept and put back at the end;
    // otherwise the state would hold a pointer to a destroyed shell.
    CPlayerScreen* const before = State().GetInGameIdler();
    CRecordingShell shell;
    // The pass with the shell has to come first: it logs one message, and the second pass must
    // leave the count at one, so the same checks serve both.
    for (const bool shown : {true, false})
    {
        SCOPED_TRACE(shown ? "shown" : "no shell");
        // Cleared so that the 1000 below comes from this pass and not from the one before.
        country.GetVariables().SetVariable("political", CFixedPoint());
        State().SetInGameIdler(shown ? &shell : nullptr);
        CExecuteDecisionCommand command("test_both", ScopeOf(country));
        command.SetSender(1);
        ASSERT_TRUE(command.IsValid());
        command.Execute();
        EXPECT_EQ(Variable(country, "political").GetRaw(), 1000);
        ASSERT_EQ(shell.m_Logged.size(), 1u);
        EXPECT_EQ(shell.m_Logged[0]->GetTextValue("COUNTRY"), country.GetTag().GetName());
        EXPECT_FALSE(shell.m_Logged[0]->GetTextValue("EVENT").empty());
    }
    // One entry for each pass: the history is written whether or not a shell is there.
    EXPECT_EQ(DecisionEntries(country, "test_both"), 2);
    State().SetInGameIdler(before);
}

TEST_P(DecisionTinyWorldTest, TheCommandRoundTripsAndSavesKeepTakenDecisions)
{
    CCountry& country = *Existing().front();
    CExecuteDecisionCommand command("sample_reform_budget", ScopeOf(country, 42, country.GetCapital()));
    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = WriteCommandBytes(command, form);
        const std::unique_ptr<CCommand> read = ReadCommandBytes(written, form);
        ASSERT_NE(read, nullptr);
        // Writing the command again must give the same bytes; the checks after it compare the
        // values themselves, which equal bytes alone would not prove.
        EXPECT_EQ(WriteCommandBytes(*read, form), written);
        const auto& decision = static_cast<const CExecuteDecisionCommand&>(*read);
        EXPECT_EQ(decision.GetDecision(), "sample_reform_budget");
        EXPECT_EQ(decision.GetScope().GetProvince(), country.GetCapital());
        EXPECT_EQ(decision.GetScope().GetSeed(), 42);
    }

    country.AddDecision("sample_ease_tension");
    // This is a copy taken before loading, so it holds what the country had when the game was
    // saved.
    const std::vector<std::string> decisions = country.GetDecisions();
    const std::vector<std::uint8_t> saved = State().WriteSavedGame(false);
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(saved, "decisions.sav", error)) << error;
    // A save of the loaded game must match the first one byte for byte, which covers the whole
    // state and not just the decisions.
    EXPECT_EQ(State().WriteSavedGame(false), saved);
    const CCountry& loaded = *State().GetCountry(country.GetTag().GetIndex());
    EXPECT_EQ(loaded.GetDecisions(), decisions);
}

// The single size makes each test run once, on the tiny world.
INSTANTIATE_TEST_SUITE_P(Tiny, DecisionTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
