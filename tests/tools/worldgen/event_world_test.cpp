// Events on a generated world: the generated files load without a fault;
// the loading of a file (duplicate ids, missing ids, unknown keys), of a
// scenario's file and of a mod's folder; the texts' parameters; the firing
// with its recorded choice, the computer's answer and the nesting limit; the
// select-event-option command's senders; the three saved tables; the
// on-action lists and the effects that spawn events.

#include "application/orv_idler.h"
#include "commands/command_registry.h"
#include "commands/select_event_option_command.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/new_game.h"
#include "loaded_world_fixture.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message_type_names.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/ref.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "rules/scenario.h"
#include "script/core_effects.h"
#include "script/event.h"
#include "script/event_manager.h"
#include "script/event_spawn_effects.h"
#include "script/event_text.h"
#include "script/on_action.h"
#include "script/on_action_names.h"
#include "source/messagehandler/recording_shell.h"
#include "support/command_streams.h"
#include "support/local_session.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/event_writer.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/scenario_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Test events: a certain one with three options weighted 0, 0 and 5, one
// whose condition never holds, and a fire-once one.
constexpr const char* TEST_EVENTS = R"(
country_event = {
	id = 88001
	title = "T" desc = "D"
	trigger = { always = yes }
	mean_time_to_happen = { days = 0 }
	option = { name = "A" ai_chance = { factor = 0 } }
	option = { name = "B" ai_chance = { factor = 0 } }
	option = { name = "C" ai_chance = { factor = 5 } }
}
country_event = {
	id = 88002
	title = "T" desc = "D"
	trigger = { always = no }
	option = { name = "A" }
}
country_event = {
	id = 88003
	title = "T" desc = "D"
	fire_only_once = yes
	option = { name = "A" }
}
)";

// Folds one value into a running hash; it is handed to the event records so that two states can be
// compared by one number. The order counts: from 0, the values 1 then 2 give 1000005, while 2 then
// 1 give 2000007. Unsigned arithmetic wraps on overflow, which is well defined.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    return hash * 1000003u + value;
}

// An effect that fires an event in the scope it runs in.
class CFireEffect : public CEffect
{
public:
    // Keeps a reference to the event and a bare pointer to the counter, and owns neither. Both
    // must live as long as the effect can still run; the tests pass counters that are local
    // variables of the test body.
    explicit CFireEffect(const CEvent& event, int* runs) : m_Event(event), m_Runs(runs) {}
    void Execute(CEventScope& scope, int) const override
    {
        // Counted before the event is fired, so a run is on record even when the firing nests into
        // this same effect again.
        ++*m_Runs;
        CEventManager::GetInstance().FireEvent(m_Event, scope);
    }

private:
    const CEvent& m_Event;
    int* m_Runs;
};

// Gives each test a new game on a generated world, with a local session, an English text table and
// an idler bound to that session. Several of these are global instances, so TearDown has to undo
// what SetUp and the tests put in place.
class EventWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        CDefines::LoadFromLua(CDefines::GetInstance());
        // Written before the world loads, so the file is already there when SetUp builds the text
        // database. The bars between the parameters make it visible in a result which parameter
        // came out empty.
        WriteUserFile("localisation/event_test.csv",
                      BuildLocalisationTable({{"EVENT_TEST_TEXT", "$COUNTRY$|$OWNERNAME$|$THISCOUNTRY$"},
                                              {"EVENT_BATTLE_TEXT",
                                               "$LAND_LOSER_LOSSES$|$NAVAL_WINNER_LOSSES$|$PRIDE_SUNK$|$PRIDE_SINKER$"}}));
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        // The idler is given the session before it is made the current one, so nobody can reach a
        // current idler that has no session.
        m_Session = MakeLocalSession();
        m_View.SetSession(m_Session.get());
        COrvIdler::SetCurrent(&m_View);
        // Drops the lines logged while the world and the texts were loaded. What a test finds in
        // the log afterwards comes from starting the new game or from the test itself.
        m_Log.clear();
        StartNewGame(nullptr);
    }
    // The idler stops being current before the session it points to is destroyed. The global
    // instances are cleared as well, since a scenario, a mod's folders or an event table left
    // behind would carry over into the next test.
    void TearDown() override
    {
        CEventManager::SetInstance(nullptr);
        CEventManager::SetNoPopup(false);
        COrvIdler::SetCurrent(nullptr);
        m_Session.reset();
        CTextDatabase::SetInstance(nullptr);
        CDirectorySettings::SetInstance(nullptr);
        LoadedWorldTest::TearDown();
    }

    // Makes the folders on the way and replaces a file that is already there. Binary mode keeps
    // the line ends as given, and the temporary stream closes at the end of the statement, so the
    // file is complete before a loader opens it.
    void WriteUserFile(const std::string& path, const std::string& text) const
    {
        const std::filesystem::path file = m_User / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CEventManager& Events() { return CEventManager::GetInstance(); }
    // Countries that own a province, in index order.
    static std::vector<CCountry*> Existing()
    {
        // The list of countries can hold null entries, which are skipped. Many tests take the
        // front element without asking, so they rely on the generated world having at least one
        // country with a province; those that need two assert it.
        std::vector<CCountry*> countries;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->Exists())
                countries.push_back(country);
        return countries;
    }
    // The caller makes a kept scope its own root.
    static CEventScope ScopeOf(const CCountry& country, std::int32_t seed = 7)
    {
        // The seed tells apart two firings of the same event for the same country, which is why
        // some tests pass their own number instead of the default 7. The root is left unset here,
        // and a test that needs one calls MakeRoot on its own variable.
        CEventScope scope(seed, nullptr);
        scope.SetCountry(country.GetTag());
        return scope;
    }
    void LoadTestEvents()
    {
        // The folder lies outside the events folder, so these events come in only through this
        // direct call and are added to the generated ones. The candidate lists are not rebuilt
        // here; a test that needs them builds them or adds the candidates by hand.
        WriteUserFile("event_tests/test.txt", TEST_EVENTS);
        ASSERT_TRUE(Events().LoadEventFile("event_tests/test.txt"));
    }
    // Three updates are enough for the computer's answer to be sent and executed, which the firing
    // test depends on when it counts the choices left.
    void RunSession()
    {
        for (int i = 0; i < 3; ++i)
            m_Session->Update();
    }
    // Joins the lines without a separator, so tests search it for a piece of a single message and
    // not for whole lines.
    std::string LogText() const
    {
        std::string text;
        for (const SWorldLogLine& line : m_Log)
            text += line.m_Text;
        return text;
    }

    // Owned here, while the idler below only holds the bare pointer it was given in SetUp.
    std::unique_ptr<CSession> m_Session;
    COrvIdler m_View;
};

// A name of its own lets the tests on this class run with the tiny world only. Tests on the base
// class also run at the default size, which costs more time and matters only where the generated
// content itself is examined.
class EventTinyWorldTest : public EventWorldTest
{
};
} // namespace

TEST_P(EventWorldTest, GeneratedEventsLoadWithoutAFault)
{
    const std::vector<std::string> errors = ErrorLines();
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(Events().GetCountryEvents().empty());
    EXPECT_FALSE(Events().GetProvinceEvents().empty());
    // Summed over the countries, because a single country may have no candidate; the test only
    // asks that the generated events leave something to poll for somewhere.
    int candidates = 0;
    for (const CCountry* country : Existing())
        candidates += static_cast<int>(State().GetEventRecords().GetCandidates(country->GetTag().GetIndex()).size());
    EXPECT_GT(candidates, 0);
    // Every event's texts are filled in.
    const CEvent& first = *Events().GetCountryEvents().front();
    // Two checks are needed: no dollar sign means that no parameter was left unfilled, and a
    // result that differs from the stored title means that a text was found for the key.
    const std::string title = FormatEventText(first.GetTitle(), ScopeOf(*Existing().front()), CCountryTag());
    EXPECT_EQ(title.find('$'), std::string::npos) << title;
    EXPECT_NE(title, first.GetTitle());
    // The rebel types load before the events: the sample province event's
    // rebel-type names are rebel-type effects.
    const CEvent* upheaval = Events().FindEvent(80102);
    ASSERT_NE(upheaval, nullptr);
    int rebelEffects = 0;
    // Children of another class cast to null and add 0. Exactly two must be rebel effects; a name
    // not yet known as a rebel type when the events were read would lower the count.
    for (const auto& effect : upheaval->GetOptions().front()->GetEffects().GetChildren())
        rebelEffects += dynamic_cast<const CCreateRebelsEffect*>(effect.get()) != nullptr ? 1 : 0;
    EXPECT_EQ(rebelEffects, 2);
}

// One file holds each fault once, so the log can be checked both for the messages and for their
// number. The second half reuses the surviving events to test how options are chosen by index.
TEST_P(EventTinyWorldTest, AFileWithDuplicatesMissingIdsAndUnknownKeys)
{
    WriteUserFile("event_tests/faults.txt", R"(
country_event = { id = 77001 title = "FIRST" desc = "D" option = { name = "O" } }
country_event = { title = "NO_ID" desc = "D" option = { name = "O" } }
country_event = { id = 77001 title = "SECOND" desc = "D" bogus = { a = 1 b = { c = 2 } } option = { name = "X" } option = { name = "Y" } }
stray = { x = 1 y = 2 }
province_event = { id = 77002 }
)");
    const std::size_t before = Events().GetCountryEvents().size();
    m_Log.clear();
    ASSERT_TRUE(Events().LoadEventFile("event_tests/faults.txt"));
    // Three country events are read but only one is added: the first 77001 counts, the one without
    // an id is dropped, and the second 77001 takes the place of the first.
    EXPECT_EQ(Events().GetCountryEvents().size(), before + 1);
    const CEvent* event = Events().FindEvent(77001);
    ASSERT_NE(event, nullptr);
    // The later definition wins as a whole. Its two options also show that the unknown block with
    // its nested block was skipped to the right brace, because both options stand after it.
    EXPECT_EQ(event->GetTitle(), "SECOND");
    EXPECT_EQ(event->GetOptionCount(), 2);
    // The id registry must lead to the replacement too, otherwise a saved reference to the event
    // would resolve to the object that was replaced.
    EXPECT_EQ(CRef<CEvent>::Resolve(CID(CEvent::ID_TYPE, 77001)), event);
    const std::vector<std::string> errors = ErrorLines();
    const std::vector<std::string> expected = {"replaces an event", "without a positive id", "Unknown event key 'bogus'",
                                               "Corrupt Event Table Entry - stray", "#77002 is missing a title",
                                               "#77002 is missing a desc", "#77002 has no options"};
    // The count is compared as well as the texts, so a single fault that is reported twice fails.
    // Event 77002 accounts for three of the seven messages and is still kept, as the lookups
    // further down show.
    EXPECT_EQ(errors.size(), expected.size()) << LogText();
    for (const std::string& text : expected)
        EXPECT_NE(LogText().find(text), std::string::npos) << text;
    // Comes after the count of errors, so anything a missing file may log does not disturb it.
    EXPECT_FALSE(Events().LoadEventFile("event_tests/missing.txt"));

    // Options by index: -1 the immediate effects, the count nothing.
    int immediate = 0;
    int second = 0;
    CEvent& target = *Events().FindEvent(77001);
    // Event 77002 has no options and serves only as something to fire; the counters are what the
    // test reads. One effect goes into the immediate block and one into the second option.
    target.GetImmediate().GetEffects().AddChild(std::make_unique<CFireEffect>(*Events().FindEvent(77002), &immediate));
    target.GetOptions()[1]->GetEffects().AddChild(std::make_unique<CFireEffect>(*Events().FindEvent(77002), &second));
    CEventScope scope = ScopeOf(*Existing().front());
    scope.MakeRoot();
    // The expected numbers add up from row to row. Index -1 runs the immediate effects once, 0
    // reaches an option without a counter, 1 runs the second option, 2 equals the option count and
    // runs nothing, and -5 runs the immediate effects again, so negative indexes act alike.
    const struct
    {
        int option;
        int immediate;
        int second;
    } cases[] = {{-1, 1, 0}, {0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {-5, 2, 1}};
    for (const auto& c : cases)
    {
        target.ExecuteOption(scope, c.option);
        EXPECT_EQ(immediate, c.immediate) << c.option;
        EXPECT_EQ(second, c.second) << c.option;
    }
}

TEST_P(EventTinyWorldTest, AScenarioLoadsOnlyItsOwnFile)
{
    // Accepted are a bare file name and a name directly in the events folder, with either slash.
    // Refused are a parent folder, a deeper folder, a leading slash, another extension and a
    // missing name. A refused value gives an empty path.
    const struct
    {
        const char* value;
        bool accepted;
    } paths[] = {{"events/x.txt", true},  {"x.txt", true},          {"events\\x.txt", true},  {"../x.txt", false},
                 {"events/a/x.txt", false}, {"/x.txt", false},      {"x.lua", false},         {"events/", false},
                 {"", false},             {"events/../x.txt", false}};
    for (const auto& c : paths)
        EXPECT_EQ(!CEventManager::GetScenarioEventPath(c.value).empty(), c.accepted) << c.value;

    // The list is global and may already be filled, in which case loading it again is not needed.
    if (CScenarioList::GetInstance().GetCount() == 0)
        LoadScenarios();
    CScenario* scenario = CScenarioList::GetInstance().FindByName("1936");
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->GetEvents(), "events/" + GetScenarioEventFileName(1936));
    State().SetScenario(scenario);
    // With a scenario set that names a file, loading takes that file alone. The single country
    // event and the empty province list show that the generated events folder was left out.
    Events().LoadEvents();
    EXPECT_EQ(Events().GetCountryEvents().size(), 1u);
    EXPECT_TRUE(Events().GetProvinceEvents().empty());
    // The state must let go of the scenario before the list that holds it is deleted.
    State().SetScenario(nullptr);
    CScenarioList::Delete();
}

TEST_P(EventTinyWorldTest, AModExtendsOrReplacesTheEventsFolder)
{
    WriteUserFile("mod/evmod/events/politics.txt", "country_event = { id = 99001 title = \"M\" desc = \"D\" option = { name = \"O\" } }\n");
    WriteUserFile("mod/evmod/events/zz_extra.txt", "country_event = { id = 99002 title = \"M\" desc = \"D\" option = { name = \"O\" } }\n");
    Events().LoadEvents();
    // The mod's files are already on disk but no mod is active, so this is the count of the base
    // game alone. The missing 99001 confirms it.
    const std::size_t all = Events().GetCountryEvents().size() + Events().GetProvinceEvents().size();
    ASSERT_EQ(Events().FindEvent(99001), nullptr);

    for (const char* mode : {"extend", "replace"})
    {
        // Each pass installs fresh settings in place of the last ones and loads the events again,
        // so the second mode does not build on the first.
        auto settings = std::make_unique<CDirectorySettings>();
        const std::string text = std::string("name = \"evmod\"\n") + mode + " = \"events\"\n";
        settings->Read(*script_test::MakeTextReader(text));
        CDirectorySettings::SetInstance(std::move(settings));
        Events().LoadEvents();
        ASSERT_NE(Events().FindEvent(99001), nullptr) << mode;
        ASSERT_NE(Events().FindEvent(99002), nullptr) << mode;
        const std::size_t count = Events().GetCountryEvents().size() + Events().GetProvinceEvents().size();
        // Replacing leaves just the mod's two events. Extending adds two but loses the events of
        // the base politics file, which has the same name. With 10 base events, 3 of them in that
        // file, the count would be 9: below 12 and above 2.
        if (std::string(mode) == "replace")
            EXPECT_EQ(count, 2u);
        else
        {
            // The base politics file gives way to the mod's; the mod's files come last.
            EXPECT_LT(count, all + 2);
            EXPECT_GT(count, 2u);
            EXPECT_EQ(Events().GetCountryEvents().back()->GetEventId(), 99002);
        }
    }
}

TEST_P(EventTinyWorldTest, TextsNameTheControllerTheOwnerAndTheRoot)
{
    const std::vector<CCountry*> countries = Existing();
    ASSERT_GE(countries.size(), 2u);
    CProvince* province = nullptr;
    for (CProvince* candidate : State().GetProvinces())
        if (candidate != nullptr && candidate->GetOwner() == countries[0]->GetTag())
        {
            province = candidate;
            break;
        }
    ASSERT_NE(province, nullptr);
    // Gives the province a controller other than its owner. While both were the same country, a
    // text that mixed up the two would still read correctly.
    province->ChangeController(countries[1]->GetTag());
    CEventScope root = ScopeOf(*countries[1]);
    root.MakeRoot();
    // A number as the scope target names a province, so the scope moves from the root's country to
    // that province while the root stays behind it. The third parameter is filled from that root.
    const CEventScope inside =
        root.SwitchScope(CScopeTarget(CToken(std::to_string(province->GetProvinceID()).c_str(), TOKEN_NUMBER)));
    ASSERT_EQ(inside.GetProvince(), province->GetProvinceID());
    const std::string expected = countries[1]->GetName() + "|" + countries[0]->GetTag().GetName() + "|" +
                                 countries[1]->GetTag().GetName();
    EXPECT_EQ(FormatEventText("EVENT_TEST_TEXT", inside, CCountryTag()), expected);
    EXPECT_NE(expected.find(countries[0]->GetTag().GetName()), std::string::npos);
    province->ChangeController(countries[0]->GetTag());
}

// The last battle's losses and the last pride of a fleet sunk, as the game
// state records them, fill the texts; nothing recorded reads 0 and empty.
TEST_P(EventTinyWorldTest, TextsTellTheLastBattleAndTheLastPrideSunk)
{
    const CEventScope scope = ScopeOf(*Existing().front());
    // Two figures of 0 and two empty names, joined by the bars of the text, give this result.
    EXPECT_EQ(FormatEventText("EVENT_BATTLE_TEXT", scope, CCountryTag()), "0|0||");
    State().SetLastBattleFigure(CGameState::LAST_LAND_LOSER_LOSSES, 1200);
    State().SetLastBattleFigure(CGameState::LAST_NAVAL_WINNER_LOSSES, 3);
    State().SetSunkPride("HMS Example", "U-47");
    EXPECT_EQ(FormatEventText("EVENT_BATTLE_TEXT", scope, CCountryTag()), "1200|3|HMS Example|U-47");
}

TEST_P(EventTinyWorldTest, FiringRecordsTheChoiceAndTheComputerAnswersIt)
{
    LoadTestEvents();
    const CEvent& certain = *Events().FindEvent(88001);
    const CCountry& country = *Existing().front();
    CEventScope scope = ScopeOf(country);
    scope.MakeRoot();
    CEventRecords& records = State().GetEventRecords();

    // Nobody runs the country: only the choice is recorded.
    Events().FireEvent(certain, scope);
    ASSERT_EQ(records.GetPendingChoices().size(), 1u);
    EXPECT_EQ(records.GetPendingChoices()[0].m_Chooser, country.GetTag());
    // No computer has been started for the country yet, so running the session must leave the
    // choice where it is.
    RunSession();
    EXPECT_EQ(records.GetPendingChoices().size(), 1u);

    // The computer answers through the command, which takes the choice (the
    // weights 0, 0 and 5 choose the third option for any draw but 0).
    State().StartAI();
    ASSERT_NE(State().FindAI(country.GetTag().GetIndex()), nullptr);
    Events().FireEvent(certain, scope);
    // The choice from before the computer started is still there, so the new one makes two. One
    // answer then brings the count back to one.
    EXPECT_EQ(records.GetPendingChoices().size(), 2u);
    RunSession();
    EXPECT_EQ(records.GetPendingChoices().size(), 1u);

    // A fire-once event fires once and leaves the candidate lists.
    const CEvent& once = *Events().FindEvent(88003);
    Events().FireEvent(once, scope);
    // The first firing of the event has added its choice by now. The second firing must leave this
    // number unchanged, which shows that the fired mark is checked when firing and not only when
    // polling.
    const std::size_t pending = records.GetPendingChoices().size();
    Events().FireEvent(once, scope);
    EXPECT_EQ(records.GetPendingChoices().size(), pending);
    EXPECT_TRUE(records.IsFired(once.GetId()));
    // The lists made at the start of the game do not know the test events, so they are built
    // again. Of the three, 88001 is listed once, 88003 is left out because it has fired, and 88002
    // because its trigger does not hold.
    Events().BuildCandidateLists(State(), 0);
    const std::vector<CID>& candidates = records.GetCandidates(country.GetTag().GetIndex());
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), once.GetId()), 0);
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), certain.GetId()), 1);
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), Events().FindEvent(88002)->GetId()), 0);
}

TEST_P(EventTinyWorldTest, ThePollDrawsOnlyForCandidatesThatHold)
{
    LoadTestEvents();
    CEventRecords& records = State().GetEventRecords();
    // Starts from empty lists, so the number of draws depends only on the candidates added below.
    records.ClearCandidates();
    const CCountry& country = *Existing().front();
    const int index = country.GetTag().GetIndex();
    // A country that owns no province is never polled.
    int landless = 0;
    // Index 0 stands for no country, so landless stays 0 when each country owns a province, and
    // that part is then left out. The landless country is given the certain event, which would
    // leave a pending choice if the country were polled.
    for (const CCountry* other : State().GetCountries())
        if (other != nullptr && !other->Exists())
            landless = other->GetTag().GetIndex();
    // Added by hand, because building the lists would leave out an event whose trigger does not
    // hold.
    records.AddCandidate(index, Events().FindEvent(88002)->GetId());
    if (landless != 0)
        records.AddCandidate(landless, Events().FindEvent(88001)->GetId());
    const std::int32_t count = GetRandomCount();
    Events().PollEvents(State());
    EXPECT_EQ(GetRandomCount(), count + 1);
    EXPECT_TRUE(records.GetPendingChoices().empty());

    // A certain event draws once and fires.
    records.AddCandidate(index, Events().FindEvent(88001)->GetId());
    Events().PollEvents(State());
    // The first poll took one draw and this one takes two, the extra one for the certain event: 1
    // + 2 = 3 since the count was read. The number matters because draws come from a shared
    // sequence, and a changed count would shift the later ones.
    EXPECT_EQ(GetRandomCount(), count + 3);
    EXPECT_EQ(records.GetPendingChoices().size(), 1u);
}

TEST_P(EventTinyWorldTest, EventsFiringEachOtherStopAtTheLimit)
{
    LoadTestEvents();
    CEvent& event = *Events().FindEvent(88002);
    int runs = 0;
    // The event's immediate effect fires the event itself, so without a limit the firing would
    // never end. The event's trigger never holds, which also shows that firing directly does not
    // ask the trigger.
    event.GetImmediate().GetEffects().AddChild(std::make_unique<CFireEffect>(event, &runs));
    m_Log.clear();
    Events().FireEvent(event, ScopeOf(*Existing().front()));
    // Each accepted firing runs the effect once. With a limit of 3, three firings would run it and
    // the fourth would be refused, giving three runs and a single error line.
    EXPECT_EQ(runs, CEventManager::MAX_FIRE_DEPTH);
    EXPECT_EQ(ErrorLines().size(), 1u) << LogText();
}

// A command is valid only if it fits a recorded choice, comes from the sender entitled to answer
// and names an option the event has. One country is left to the computer and one is given to
// player 2, so both kinds of chooser are covered.
TEST_P(EventTinyWorldTest, TheCommandRunsOnlyForItsChooser)
{
    LoadTestEvents();
    const CEvent& event = *Events().FindEvent(88001);
    const std::vector<CCountry*> countries = Existing();
    ASSERT_GE(countries.size(), 2u);
    const CCountry& computer = *countries[0];
    const CCountry& human = *countries[1];
    State().AddHumanPlayer(CHumanPlayer("other", 2, false));
    State().FindHumanPlayer(2).SetCountry(human.GetTag());
    // The host may answer for a country that the computer runs. Marking this one as run by a
    // remote human takes that right away, as the case of the host answering for a player shows.
    State().SetController(human.GetTag().GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    CEventScope computerScope = ScopeOf(computer, 11);
    computerScope.MakeRoot();
    CEventScope humanScope = ScopeOf(human, 12);
    humanScope.MakeRoot();
    Events().FireEvent(event, computerScope);
    Events().FireEvent(event, humanScope);

    // Same event and same country as the recorded choice, but with seed 13 where 11 was recorded.
    // The seed is part of the match, so this scope fits no record.
    CEventScope forgedSeed = ScopeOf(computer, 13);
    forgedSeed.MakeRoot();
    // The event has three options, so 2 is the last valid index and 3 is one too many. The -1 that
    // runs the immediate effects elsewhere is refused in a command.
    const struct
    {
        const char* name;
        const CEventScope* scope;
        int option;
        int sender;
        bool valid;
    } cases[] = {
        {"host for the computer", &computerScope, 2, 1, true},
        {"player for the computer", &computerScope, 2, 2, false},
        {"own player", &humanScope, 0, 2, true},
        {"other player", &humanScope, 0, 3, false},
        {"host for a player", &humanScope, 0, 1, false},
        {"option past the count", &computerScope, 3, 1, false},
        {"negative option", &computerScope, -1, 1, false},
        {"forged seed", &forgedSeed, 2, 1, false},
    };
    for (const auto& c : cases)
    {
        CSelectEventOptionCommand command(&event, *c.scope, c.option);
        command.SetSender(c.sender);
        EXPECT_EQ(command.IsValid(), c.valid) << c.name;
    }
    // This event was never fired, so it has no recorded choice, though the scope, the option and
    // the sender would fit.
    CSelectEventOptionCommand noRecord(Events().FindEvent(88002), computerScope, 0);
    noRecord.SetSender(1);
    EXPECT_FALSE(noRecord.IsValid());

    // Round trip; read back, it runs once and the second copy is refused.
    CSelectEventOptionCommand command(&event, computerScope, 2);
    // Writing what was read back must give the same bytes in both forms. This compares the written
    // content without naming each field of the command.
    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = WriteCommandBytes(command, form);
        const std::unique_ptr<CCommand> read = ReadCommandBytes(written, form);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(WriteCommandBytes(*read, form), written);
    }
    std::unique_ptr<CCommand> first = ReadCommandBytes(WriteCommandText(command), CStream::TYPE_TEXT);
    // Both copies get the same sender, so executing the first is the only difference between them.
    // It takes the recorded choice, and the second then finds nothing to answer.
    std::unique_ptr<CCommand> second = first->Clone("");
    first->SetSender(1);
    second->SetSender(1);
    ASSERT_TRUE(first->IsValid());
    first->Execute();
    EXPECT_FALSE(second->IsValid());
}

// The chosen option's message, with the event's texts, reaches a shell that
// logs it; without a shell nothing is told, and the choice is taken alike.
TEST_P(EventTinyWorldTest, TheChosenOptionIsToldOnlyWhereAShellShowsIt)
{
    LoadTestEvents();
    const CEvent& event = *Events().FindEvent(88001);
    const CCountry& country = *Existing().front();
    CEventRecords& records = State().GetEventRecords();
    // Put back at the end, since the recording shell is a local object and the game state must not
    // keep a pointer to it once the test returns.
    CPlayerScreen* const before = State().GetInGameIdler();
    CRecordingShell shell;
    // The pass with a shell has to come first. It logs one message, and the pass without a shell
    // must leave the number at one, so the same check serves both.
    for (const bool shown : {true, false})
    {
        SCOPED_TRACE(shown ? "shown" : "no shell");
        // A different seed in each pass keeps the two recorded choices distinct.
        CEventScope scope = ScopeOf(country, shown ? 21 : 22);
        scope.MakeRoot();
        Events().FireEvent(event, scope);
        const std::size_t pending = records.GetPendingChoices().size();
        State().SetInGameIdler(shown ? &shell : nullptr);
        CSelectEventOptionCommand command(&event, scope, 2);
        command.SetSender(1);
        ASSERT_TRUE(command.IsValid());
        command.Execute();
        EXPECT_EQ(records.GetPendingChoices().size(), pending - 1);
        ASSERT_EQ(shell.m_Logged.size(), 1u);
        EXPECT_EQ(shell.m_Logged[0]->GetTextValue("EVENT"), "T");
        EXPECT_EQ(shell.m_Logged[0]->GetTextValue("OPTION"), "C");
    }
    State().SetInGameIdler(before);
}

TEST_P(EventTinyWorldTest, MessageTypesByCountryOptionsAndMajor)
{
    // The four events cover the combinations of one or two options with major or not, the two
    // properties that select the type for another country's event.
    WriteUserFile("event_tests/kinds.txt", R"(
country_event = { id = 66001 title = "T" desc = "D" option = { name = "A" } }
country_event = { id = 66002 title = "T" desc = "D" major = yes option = { name = "A" } }
country_event = { id = 66003 title = "T" desc = "D" option = { name = "A" } option = { name = "B" } }
country_event = { id = 66004 title = "T" desc = "D" major = yes option = { name = "A" } option = { name = "B" } }
)");
    ASSERT_TRUE(Events().LoadEventFile("event_tests/kinds.txt"));
    const CCountry& country = *Existing().front();
    const int own = country.GetTag().GetIndex();
    CEventScope scope = ScopeOf(country);
    scope.MakeRoot();
    // The second column is the local player's country, with 0 for none. For the own country the
    // type is the same whatever the event, as 66001 and 66004 show. Otherwise major and the number
    // of options decide: 66004 is major with two options and gets the major type with an option.
    const struct
    {
        int id;
        int local;
        const char* type;
    } cases[] = {
        {66001, own, MESSAGE_EVENTHAPPENUS},           {66004, own, MESSAGE_EVENTHAPPENUS},
        {66001, 0, MESSAGE_EVENTHAPPENOTHER},          {66002, 0, MESSAGE_MAJOREVENTHAPPENOTHER},
        {66003, 0, MESSAGE_EVENTHAPPENOTHEROPTION},    {66004, 0, MESSAGE_MAJOREVENTHAPPENOTHEROPTION},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CSelectEventOptionCommand::GetMessageTypeName(*Events().FindEvent(c.id), scope, c.local), c.type)
            << c.id;
    // No local country and a scope without one: the player's own type.
    EXPECT_STREQ(CSelectEventOptionCommand::GetMessageTypeName(*Events().FindEvent(66003), CEventScope(0, nullptr), 0),
                 MESSAGE_EVENTHAPPENUS);
}

TEST_P(EventTinyWorldTest, TheThreeTablesSurviveASave)
{
    LoadTestEvents();
    const CCountry& country = *Existing().front();
    // Fills the three tables before saving: this event leaves a fired mark and a pending choice,
    // the next one a second choice, and the rebuilding fills the candidate lists. That gives the
    // two choices and one fired event expected after loading.
    Events().FireEvent(*Events().FindEvent(88003), ScopeOf(country));
    Events().FireEvent(*Events().FindEvent(88001), ScopeOf(country, 99));
    Events().BuildCandidateLists(State(), 5);
    const std::uint64_t hash = State().GetEventRecords().Hash(0, &Mix);
    const std::vector<std::uint8_t> saved = State().WriteSavedGame(false);
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(saved, "events.sav", error)) << error;
    // Saving the loaded game again must give the same bytes, which covers the whole state; the
    // hash then compares the event records on their own.
    EXPECT_EQ(State().WriteSavedGame(false), saved);
    EXPECT_EQ(State().GetEventRecords().Hash(0, &Mix), hash);
    EXPECT_EQ(State().GetEventRecords().GetPendingChoices().size(), 2u);
    EXPECT_EQ(State().GetEventRecords().GetFiredCount(), 1);

    // A save without the candidate lists rebuilds them without drawing.
    std::string text(saved.begin(), saved.end());
    // The line break in front finds the key at the start of a line and not inside another word. It
    // is kept by starting one character later, and six letters are replaced by six, so the reader
    // meets an unknown key instead of the candidate lists.
    const std::size_t start = text.find("\nevents");
    ASSERT_NE(start, std::string::npos) << text.substr(0, 2000);
    text.replace(start + 1, 6, "xvents");
    // Taken just before loading. Rebuilding the lists must not draw, or a game loaded from such a
    // save would go on with a shifted random sequence.
    const std::int32_t count = GetRandomCount();
    ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(text.begin(), text.end()), "old.sav", error))
        << error;
    EXPECT_EQ(GetRandomCount(), count);
    EXPECT_FALSE(State().GetEventRecords().GetCandidates(country.GetTag().GetIndex()).empty());
}

TEST_P(EventTinyWorldTest, OnActionListsLoadWithTheirFaultsSkipped)
{
    // A database of its own, so the lists loaded for the game stay as they are for comparison with
    // nothing but this text.
    COnActionDataBase actions;
    m_Log.clear();
    actions.Load(script_test::MakeTextReader(R"(
on_battle_won = { 10 = 80004 20 = 80005 30 = 80001 }
loose = 5
on_surrender = { x = 3 10 = 80005 7 = { 1 = 2 } 5 = 99999 12 = 8.5 }
on_battle_won = { 1 = 2 }
on_coup_fail = { 2147483647 = 80005 2147483647 = 80005 }
)"));
    // Five keys give three lists: the loose value is no list, and the second on_battle_won is
    // refused while the first keeps its three entries.
    ASSERT_EQ(actions.GetCount(), 3);
    EXPECT_EQ(actions.Find("on_battle_won")->GetEntries().size(), 3u);
    EXPECT_EQ(actions.Find("on_battle_won")->GetTotal(), 60);
    // Only 10 = 80005 and 5 = 99999 remain, with a total of 15. An id that names no event is still
    // kept at loading; it is passed over when the list is fired.
    EXPECT_EQ(actions.Find("on_surrender")->GetEntries().size(), 2u);
    EXPECT_EQ(actions.Find("on_surrender")->GetTotal(), 15);
    // Adding the two weights would overflow a 32-bit integer, so the total stops at the largest
    // value.
    EXPECT_EQ(actions.Find("on_coup_fail")->GetTotal(), std::numeric_limits<std::int32_t>::max());
    // Names are compared with their case.
    EXPECT_EQ(actions.Find("ON_BATTLE_WON"), nullptr);
    EXPECT_NE(LogText().find("ActionList #0 tag = on_battle_won entries = 3"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("ActionList #1 tag = on_surrender entries = 2"), std::string::npos) << LogText();
    // loose, x, 7 and 12 = 8.5, the second on_battle_won.
    EXPECT_EQ(ErrorLines().size(), 5u) << LogText();
}

TEST_P(EventTinyWorldTest, AnOnActionFiresItsFirstEventThatHolds)
{
    const COnActionDataBase& actions = COnActionDataBase::GetInstance();
    ASSERT_NE(actions.Find(ON_BATTLE_WON), nullptr);
    CEventScope scope = ScopeOf(*Existing().front());
    scope.MakeRoot();
    // A reference to the live list, so its size and last element follow each firing below without
    // being fetched again.
    const std::vector<SPendingEventChoice>& pending = State().GetEventRecords().GetPendingChoices();
    // Gives 0 while nothing is pending, because back() on an empty list is undefined.
    const auto last = [&pending]() { return pending.empty() ? 0u : pending.back().m_Event.GetId(); };
    const std::size_t before = pending.size();
    // 80004 never holds: 80005 fires.
    actions.Fire(ON_BATTLE_WON, scope);
    ASSERT_EQ(pending.size(), before + 1);
    EXPECT_EQ(last(), 80005u);
    // An id that names no event is passed over.
    actions.Fire(ON_SURRENDER, scope);
    ASSERT_EQ(pending.size(), before + 2);
    EXPECT_EQ(last(), 80005u);
    // An undefined name does nothing.
    actions.Fire("on_nothing", scope);
    EXPECT_EQ(pending.size(), before + 2);
    // A once-only first event that fired blocks its list.
    COnActionDataBase own;
    own.Load(script_test::MakeTextReader("on_coup_fail = { 1 = 80002 2 = 80005 }"));
    own.Fire(ON_COUP_FAIL, scope);
    EXPECT_EQ(pending.size(), before + 3);
    EXPECT_EQ(last(), 80002u);
    // The blocked list does not go on to 80005, which would have added a fourth choice.
    own.Fire(ON_COUP_FAIL, scope);
    EXPECT_EQ(pending.size(), before + 3);
}

TEST_P(EventTinyWorldTest, SpawnedEventsTakeANewScope)
{
    const std::vector<CCountry*> countries = Existing();
    CProvince* province = nullptr;
    // There is no break, so the last province of the first country is taken; any province it owns
    // would do.
    for (CProvince* candidate : State().GetProvinces())
        if (candidate != nullptr && candidate->GetOwner() == countries[0]->GetTag())
            province = candidate;
    ASSERT_NE(province, nullptr);
    const int id = province->GetProvinceID();
    // Reads the text as the body of an effect block, so the spawning effects come from the reader
    // as they would in an event file.
    const auto read = [](const std::string& text) {
        auto effects = std::make_unique<CEffect>();
        effects->Read(*script_test::MakeTextReader(text));
        return effects;
    };

    // A failing trigger still draws the seed.
    CEventScope scope = ScopeOf(*countries[0], 21);
    scope.MakeRoot();
    const std::size_t before = State().GetEventRecords().GetPendingChoices().size();
    read("country_event = 80004")->Execute(scope, 0);
    // The scope started with seed 21, so another value proves the draw, while the unchanged number
    // of choices proves that nothing was fired. Drawing either way keeps the random sequence
    // independent of the trigger's result.
    EXPECT_NE(scope.GetRandomStateValue(), 21u);
    EXPECT_EQ(State().GetEventRecords().GetPendingChoices().size(), before);

    // Two effects draw two seeds.
    read("country_event = 80005 country_event = 80005")->Execute(scope, 0);
    const std::vector<SPendingEventChoice>& pending = State().GetEventRecords().GetPendingChoices();
    ASSERT_EQ(pending.size(), before + 2);
    // With equal seeds the two choices of the same event for the same country could not be told
    // apart.
    EXPECT_NE(pending[before].m_Scope.GetSeed(), pending[before + 1].m_Scope.GetSeed());
    EXPECT_EQ(pending[before].m_Scope.GetFromCountry(), countries[0]->GetTag());

    // The from side is the root's country, else the root's province; a
    // province event has no country.
    CEventScope provinceRoot(5, nullptr);
    provinceRoot.SetProvince(id);
    provinceRoot.MakeRoot();
    const CEventScope inside = WithTarget(provinceRoot, countries[1]->GetTag());
    CCountryEventEffect country;
    country.ReadValue(CToken("80005", TOKEN_NUMBER));
    // The target's country becomes the scope's country, and the root's province moves to the from
    // side instead of staying the scope's own. The seed is the 9 passed in, not the 5 of the root.
    const CEventScope fromProvince = country.MakeEventScope(inside, 9);
    EXPECT_EQ(fromProvince.GetCountry(), countries[1]->GetTag());
    EXPECT_EQ(fromProvince.GetProvince(), 0);
    EXPECT_EQ(fromProvince.GetFromCountry().GetIndex(), 0);
    EXPECT_EQ(fromProvince.GetFromProvince(), id);
    EXPECT_EQ(fromProvince.GetSeed(), 9);
    CProvinceEventEffect provinceEvent;
    provinceEvent.ReadValue(CToken("80003", TOKEN_NUMBER));
    // The mirror case: the scope's root has a country, so that country is the from side, and the
    // new scope holds only the province.
    const CEventScope atProvince = provinceEvent.MakeEventScope(WithTarget(scope, id), 9);
    EXPECT_EQ(atProvince.GetCountry().GetIndex(), 0);
    EXPECT_EQ(atProvince.GetProvince(), id);
    EXPECT_EQ(atProvince.GetFromCountry(), countries[0]->GetTag());

    // An id that names no event describes as the text alone; "this" reads 0.
    CCountryEventEffect unknown;
    unknown.ReadValue(CToken("12345", TOKEN_NUMBER));
    EXPECT_EQ(unknown.GetDescription(scope, "", 0), GetLocalisedText("SPAWN_EVENT"));
    EXPECT_NE(country.GetDescription(scope, "", 0), GetLocalisedText("SPAWN_EVENT"));
    CCountryEventEffect self;
    // The word is accepted when read, but it is no event id, so looking up the event finds none.
    self.ReadValue(CToken("this", TOKEN_this));
    EXPECT_EQ(self.FindEvent(), nullptr);
}

// The larger size is left out for the events; the default one already adds more generated content
// to the single test on this class.
INSTANTIATE_TEST_SUITE_P(Sizes, EventWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Tiny, EventTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
