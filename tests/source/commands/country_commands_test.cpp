// The country commands as peers send them: the research queue moved, the
// spy missions weighed, records kept, and every command from a sender that
// does not act for its country, or with an index out of range, refused
// without a change to the game.

#include "commands/command_registry.h"
#include "commands/government_commands.h"
#include "commands/minister_law_commands.h"
#include "commands/record_commands.h"
#include "commands/research_commands.h"
#include "commands/spy_commands.h"
#include "commands/vassal_commands.h"
#include "country/country.h"
#include "gamestate/country_history.h"
#include "gamestate/human_player.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "net/command.h"
#include "persistence/id_registry.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/command_streams.h"
#include "units/division_template.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// The machine of the player who holds GER; ENG and the rest are the host's.
constexpr int PLAYER = 2;
// No human player is set on this machine unless a test adds one, so a command it sends for GER or
// ENG is refused for its sender alone.
constexpr int STRANGER = 3;
constexpr int HOST = CCommand::HOST_MACHINE_ID;

// Tests here play both ends of the wire: a command's text is read, stamped with a sender, checked
// and executed against the live game state. The small definitions loaded below are what the
// indices and names in the command texts refer to, so a change to them can turn a valid command
// into a refused one or the reverse.
class CountryCommandsTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        // With a human player on GER, PLAYER acts for it and the host no longer does. ENG has no
        // player and stays with the host.
        CHumanPlayer anna("Anna", PLAYER, false);
        anna.SetCountry(Tag("GER"));
        State().AddHumanPlayer(anna);
        // Gives GER templates to change. Index 0 is then in range, which lets the refusal of index
        // 0 from the host rest on the sender.
        Country("GER").ResetSavedTemplates();
    }
    void TearDown() override
    {
        CDiplomacyTest::TearDown();
        // Queue entries hold their technologies by pointer, so the table is emptied last, when no
        // test reads a queue any more.
        GetTechnologies().Clear();
    }
    void LoadDefinitions() override
    {
        CGovernmentPositionDataBase::GetInstance().Load(Reader("head_of_state = { } foreign_minister = { }"));
        CGovernmentDataBase::GetInstance().Load(Reader("republic = { duration = 48 }"));
        // Two groups of two laws. Of the four, censored alone carries a condition, the country
        // flag ok, so the tests can refuse it and then accept it by setting that flag.
        CLawDataBase::GetInstance().Load(Reader("press = { free = { } censored = { allow = { has_country_flag = ok } } }\n"
                                                "army = { volunteer = { } draft = { } }\n"));
        GetTechnologies().LoadStructure(Reader("folders = { land_folder }\n"
                                               "practical = { infantry_practical }\n"
                                               "theoretical = { physics_theory }\n"));
        std::vector<std::unique_ptr<CReader>> files;
        // The keys share the prefix t_ and differ in one letter. Queue adds that prefix and
        // QueueText cuts it off, so a new key must keep the pattern to work with both.
        files.push_back(Reader("t_a = { id = 1 max_level = 5 }\n"
                               "t_b = { id = 2 max_level = 5 }\n"
                               "t_c = { id = 3 max_level = 5 }\n"));
        GetTechnologies().LoadTechnologies(std::move(files));
    }

    // The command read from its text, checked as the sender's and executed
    // when valid; false when refused.
    static bool Send(const std::string& text, int sender)
    {
        const std::unique_ptr<CCommand> command = ReadCommandBytes(text, CStream::TYPE_TEXT, "peer");
        // Text that gives no command counts as refused, like a command that is not valid; the
        // caller sees false for both.
        if (command == nullptr)
            return false;
        // The sender must be set before the check, since validity depends on it: the same
        // start_research text for t_b is refused from STRANGER and accepted from PLAYER.
        command->SetSender(sender);
        if (!command->IsValid())
            return false;
        command->Execute();
        return true;
    }
    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        // The defines belong to a shared instance, so a value written here outlives the test
        // unless the test puts it back.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    static std::string QueueText(const CCountry& country)
    {
        // One letter for each queued technology, in queue order: t_b, t_a, t_c reads as "bac", and
        // an empty queue as "".
        std::string text;
        for (const SResearchEntry& entry : country.GetResearchQueue())
            if (!entry.m_Removed)
                text += entry.m_Technology->GetKey().substr(2);
        return text;
    }
    static void Queue(const char* keys)
    {
        CCountry& germany = Country("GER");
        // The loop ends because removal takes the front entry out of the list. If it merely marked
        // the entry, the queue would never become empty.
        while (!germany.GetResearchQueue().empty())
            germany.RemoveFromResearchQueue(*germany.GetResearchQueue().front().m_Technology);
        // Each character names one technology, "abc" giving t_a, t_b, t_c in that order. The
        // lookup is dereferenced at once, so the letters must belong to loaded technologies.
        for (const char* key = keys; *key != '\0'; ++key)
            germany.AddToResearchQueue(*GetTechnologies().GetTechnology(std::string("t_") + *key));
    }
};
} // namespace

TEST_F(CountryCommandsTest, ResearchQueueMovesByDirection)
{
    const struct
    {
        const char* technology;
        // A negative direction moves toward the front, a positive one toward the back, by that
        // many places and no further than the end: from "abc", t_c by -5 gives "cab" and t_a by 7
        // gives "bca".
        int direction;
        const char* expected;
    } cases[] = {
        {"t_a", 1, "bac"},  {"t_c", -1, "acb"}, {"t_c", -5, "cab"}, {"t_a", 7, "bca"},
        {"t_b", 0, "abc"},  {"t_a", -1, "abc"}, {"t_c", 1, "abc"},  {"t_b", -2, "bac"},
    };
    for (const auto& c : cases)
    {
        // The queue is rebuilt for each case, so no result depends on the row before it.
        Queue("abc");
        const std::string text = std::string("change_tech_priority={ country=\"GER\" technology=") + c.technology +
                                 " direction=" + std::to_string(c.direction) + " }";
        // A move that changes nothing, such as direction 0 or t_a toward the front, is still a
        // valid command.
        EXPECT_TRUE(Send(text, PLAYER)) << text;
        EXPECT_EQ(QueueText(Country("GER")), c.expected) << text;
    }
}

TEST_F(CountryCommandsTest, ResearchStartsAndStopsOnlyWhatItMay)
{
    Queue("a");
    EXPECT_FALSE(Send("start_research={ country=\"GER\" technology=t_a }", PLAYER)) << "already queued";
    EXPECT_FALSE(Send("start_research={ country=\"GER\" technology=t_nothing }", PLAYER)) << "no technology";
    EXPECT_FALSE(Send("start_research={ country=\"GER\" technology=t_b }", STRANGER));
    EXPECT_FALSE(Send("start_research={ country=\"GER\" technology=t_b }", HOST)) << "a player holds GER";
    // The same text that STRANGER and HOST were just refused, so the sender was the reason there.
    // The new technology joins at the back, hence "ab".
    EXPECT_TRUE(Send("start_research={ country=\"GER\" technology=t_b }", PLAYER));
    EXPECT_EQ(QueueText(Country("GER")), "ab");
    EXPECT_FALSE(Send("stop_research={ country=\"GER\" technology=t_c }", PLAYER)) << "not queued";
    EXPECT_TRUE(Send("stop_research={ country=\"GER\" technology=t_a }", PLAYER));
    EXPECT_TRUE(Send("stop_research={ country=\"GER\" technology=t_b }", PLAYER));
    EXPECT_EQ(QueueText(Country("GER")), "");
    EXPECT_TRUE(Send("start_research={ country=\"ENG\" technology=t_c }", HOST)) << "the host runs ENG";
}

TEST_F(CountryCommandsTest, SpyMissionWeightsBecomeShares)
{
    // A reference to the live presence, so the checks below see what each command did without
    // fetching it again.
    const CSpyPresence& presence = *Country("GER").GetSpyPresence(Tag("ENG").GetIndex());
    const auto mission = [](int index, int value) {
        return "spy_mission={ id=" + std::to_string(index) + " priority=" + std::to_string(value) +
               " actor=\"GER\" target=\"ENG\" }";
    };
    ASSERT_TRUE(Send(mission(0, 300), PLAYER));
    ASSERT_TRUE(Send(mission(8, 100), PLAYER));
    // A share is the mission's weight over the sum of all weights, in thousandths: 300 / (300 +
    // 100) gives 750 and 100 / 400 gives 250. Mission 4 was given no weight and has no share.
    EXPECT_EQ(presence.GetMissionShare(0).GetRaw(), 750);
    EXPECT_EQ(presence.GetMissionShare(8).GetRaw(), 250);
    EXPECT_EQ(presence.GetMissionShare(4).GetRaw(), 0);
    ASSERT_TRUE(Send(mission(0, 0), PLAYER));
    EXPECT_EQ(presence.GetMissionShare(0).GetRaw(), 0);
    // With mission 0 at zero the sum is 100, all of it from mission 8, so its share grows to the
    // whole, 1000.
    EXPECT_EQ(presence.GetMissionShare(8).GetRaw(), 1000);

    // A mission past the nine stamps the date and weighs nothing.
    AdvanceHours(24);
    ASSERT_TRUE(Send(mission(9, 500), PLAYER));
    // A day has passed since the earlier changes, so the date can match only if this command
    // stamped it.
    EXPECT_EQ(presence.GetLastMissionChangeDate(), State().GetDate());
    // Had the 500 entered the sum, the share would have dropped to 100 / 600, about 166.
    EXPECT_EQ(presence.GetMissionShare(8).GetRaw(), 1000);

    // The index is bounded from below only: 9 was accepted above, -1 is refused.
    EXPECT_FALSE(Send(mission(-1, 5), PLAYER));
    EXPECT_FALSE(Send(mission(2, -5), PLAYER)) << "a negative weight";
    // 3 is the highest priority accepted. The refused 4 and -1 after it must leave it standing.
    EXPECT_TRUE(Send("spy_priority={ priority=3 actor=\"GER\" target=\"ENG\" }", PLAYER));
    EXPECT_EQ(presence.GetPriority(), 3);
    EXPECT_FALSE(Send("spy_priority={ priority=4 actor=\"GER\" target=\"ENG\" }", PLAYER));
    EXPECT_FALSE(Send("spy_priority={ priority=-1 actor=\"GER\" target=\"ENG\" }", PLAYER));
    EXPECT_EQ(presence.GetPriority(), 3);
}

TEST_F(CountryCommandsTest, RefusedCommandsChangeNothing)
{
    // Queues t_a alone, so that the last row below asks to stop a technology that exists but is
    // not queued.
    Queue("a");
    // Rows are grouped by the reason for refusal. A new row should be wrong in one respect only,
    // or it no longer shows which check refused it.
    const struct
    {
        const char* text;
        int sender;
    } cases[] = {
        // A sender that does not act for the country.
        {"set_country_flag={ country=\"GER\" flagType=\"x\" value=yes }", STRANGER},
        {"set_variable={ country=\"ENG\" flagType=\"x\" value=2.5 }", PLAYER},
        {"change_template={ country=\"GER\" index=0 which={ } }", HOST},
        {"change_law={ law=1 position=1 country=\"GER\" }", STRANGER},
        {"mobilize={ country=\"GER\" which=yes }", STRANGER},
        {"change_occupation_policy={ which=\"ENG\" target=\"GER\" }", PLAYER},
        {"createvassal={ from=\"FRA\" to=\"ENG\" }", PLAYER},
        {"liberate_country={ from=\"FRA\" to=\"GER\" }", STRANGER},
        {"spy_priority={ priority=1 actor=\"ENG\" target=\"GER\" }", PLAYER},
        {"set_allied_objective={ country=2 requester=1 province=1 active=yes }", STRANGER},
        // Host only, from a client.
        {"changefog={ country=\"GER\" government=\"republic\" }", PLAYER},
        {"choose_victory_conditions={ faction=\"allies\" }", PLAYER},
        {"alwayspartisants={ value=yes }", PLAYER},
        {"execute_rebel_acceptance_command={ scope={ country=\"GER\" } }", HOST},
        // Names and indices out of range.
        {"set_country_flag={ country=\"GER\" flagType=\"\" value=yes }", PLAYER},
        {"change_template={ country=\"GER\" index=99 which={ } }", PLAYER},
        {"change_template={ country=\"GER\" index=-1 which={ } }", PLAYER},
        {"change_law={ law=99 position=1 country=\"GER\" }", PLAYER},
        {"change_law={ law=1 position=99 country=\"GER\" }", PLAYER},
        {"change_law={ law=3 position=1 country=\"GER\" }", PLAYER},
        {"change_law={ law=2 position=1 country=\"GER\" }", PLAYER},
        {"change_minister={ id={ id=5 type=38 } position=1 country=\"GER\" }", PLAYER},
        {"change_minister={ id={ id=1 type=1 } position=1 country=\"GER\" }", PLAYER},
        {"changefog={ country=\"GER\" government=\"nothing\" }", HOST},
        {"set_allied_objective={ country=1 requester=1 province=1 active=yes }", PLAYER},
        {"set_allied_objective={ country=2 requester=1 province=99999 active=yes }", PLAYER},
        {"set_allied_objective={ country=2 requester=1 province=-1 active=yes }", PLAYER},
        {"change_province_name={ name=\"x\" location=99999 }", HOST},
        {"change_province_name={ name=\"x\" location=2 }", PLAYER},
        {"spawn_partisan={ province=99999 }", HOST},
        {"spawn_underground={ province=-3 }", HOST},
        {"change_underground_action={ type=1 target=0 }", HOST},
        {"spawn_full_revolt={ country=\"ENG\" }", HOST},
        {"stop_research={ country=\"GER\" technology=t_b }", PLAYER},
    };
    // Taken after the queue is set up, since that is a change of the test's own. One hash spans
    // the whole table; the message of the failing row tells which command got through.
    const std::uint64_t before = State().GetStateHash();
    for (const auto& c : cases)
        EXPECT_FALSE(Send(c.text, c.sender)) << c.text << " from " << c.sender;
    EXPECT_EQ(State().GetStateHash(), before);
    EXPECT_TRUE(Country("GER").GetFlags().IsFlagSet("x") == false);
}

TEST_F(CountryCommandsTest, RecordsKeptForLaterReading)
{
    CCountry& germany = Country("GER");
    const int entries = germany.GetHistory().GetEntryCount();
    ASSERT_TRUE(Send("set_country_flag={ country=\"GER\" flagType=\"ready\" value=yes }", PLAYER));
    ASSERT_TRUE(Send("set_country_flag={ country=\"GER\" flagType=\"ready\" value=yes }", PLAYER));
    // Setting the same flag twice is recorded twice; the history does not merge equal entries.
    EXPECT_EQ(germany.GetHistory().GetEntryCount(), entries + 2);
    EXPECT_FALSE(germany.GetFlags().IsFlagSet("ready")) << "set when the history entry applies";

    ASSERT_TRUE(Send("set_variable={ country=\"GER\" flagType=\"v\" value=2.5 }", PLAYER));
    // Unlike the flag, a variable changes as soon as the command executes. Raw values are
    // thousandths, so 2.5 reads as 2500, and the second command replaces the value instead of
    // adding to it: 1000, not 3500.
    EXPECT_EQ(germany.GetVariables().GetVariable("v").GetRaw(), 2500);
    ASSERT_TRUE(Send("set_variable={ country=\"GER\" flagType=\"v\" value=1 }", PLAYER));
    EXPECT_EQ(germany.GetVariables().GetVariable("v").GetRaw(), 1000);

    // A name of one character keeps the template's name, two replace it; a
    // template read from text has none.
    ASSERT_FALSE(germany.GetSavedTemplates().empty());
    germany.GetSavedTemplates()[0]->SetName("Old");
    // The order matters: "A" must meet the name "Old" to show that it is kept, and "Ab" must come
    // last because the check after the loop expects it.
    for (const auto& [name, expected] : {std::pair{"A", "Old"}, std::pair{"Ab", "Ab"}})
    {
        CDivisionTemplate carried(name);
        // Built as an object so that the template can carry a name. It therefore goes through the
        // steps of Send by hand: sender, check, execute.
        CChangeTemplateCommand command(Tag("GER"), 0, carried);
        command.SetSender(PLAYER);
        ASSERT_TRUE(command.IsValid());
        command.Execute();
        EXPECT_EQ(germany.GetSavedTemplates()[0]->GetName(), expected);
    }
    ASSERT_TRUE(Send("change_template={ country=\"GER\" index=0 which={ } }", PLAYER));
    EXPECT_EQ(germany.GetSavedTemplates()[0]->GetName(), "Ab");

    // Marking twice keeps one requester; unmarking leaves no entry.
    const std::string mark = "set_allied_objective={ country=" + std::to_string(Tag("ENG").GetIndex()) +
                             " requester=" + std::to_string(Tag("GER").GetIndex()) + " province=" +
                             std::to_string(Tag("GER").GetIndex());
    // The shared text stops before its last field, and each call adds active and the closing
    // brace.
    ASSERT_TRUE(Send(mark + " active=yes }", PLAYER));
    ASSERT_TRUE(Send(mark + " active=yes }", PLAYER));
    ASSERT_TRUE(Send(mark + " active=no }", PLAYER));
    // Clearing returns the entries it took out. None are left, so a single unmarking undid both
    // markings.
    EXPECT_EQ(State().GetAlliedObjectives().ClearAlliedObjectivesOf(Tag("ENG").GetIndex()).size(), 0u);
}

TEST_F(CountryCommandsTest, LawsFollowTheirGroupAndAllow)
{
    CCountry& germany = Country("GER");
    const CLaw& censored = *CLawDataBase::GetInstance().FindLaw("censored");
    // The indices come from the loaded definitions, so this text stays right if laws are added or
    // reordered.
    const std::string text = "change_law={ law=" + std::to_string(censored.GetIndex()) + " position=" +
                             std::to_string(censored.GetGroup()->GetIndex()) + " country=\"GER\" }";
    EXPECT_FALSE(Send(text, PLAYER)) << "its allow is not met";
    // Set directly on the country, because the flag command only records a history entry and would
    // leave the condition unmet here.
    germany.GetFlags().SetFlag("ok");
    EXPECT_TRUE(Send(text, PLAYER));
    EXPECT_EQ(&germany.GetLaw(censored.GetGroup()->GetIndex()), &censored);
    // Built before the in-game shell, the law command charges and tells nobody.
    CChangeLawCommand early(const_cast<CLaw*>(&censored), censored.GetGroup(), true, true, Tag("GER"));
    // Both booleans were passed as true, yet the written text must not carry the cost as yes.
    EXPECT_EQ(WriteCommandText(early).find("is_law_change_costs=yes"), std::string::npos);
}

TEST_F(CountryCommandsTest, MobilisationTogglesOnceAndTellsWhose)
{
    SetCountryDefine(ECountryDefine::MOBILIZATION_BONUS_DAYS, 30000);
    // The local country decides the wording of the messages: GER's own mobilisation logs a WE_
    // type, ENG's an OTHER_ type.
    State().SetLocalTag(Tag("GER"));
    ASSERT_TRUE(Send("mobilize={ country=\"GER\" which=yes }", PLAYER));
    EXPECT_TRUE(Country("GER").IsMobilized());
    // Mobilising with the bonus days set gives the country a timed modifier; demobilising below
    // takes it away again.
    EXPECT_FALSE(Country("GER").GetTimedModifiers().IsEmpty());
    EXPECT_FALSE(Send("mobilize={ country=\"GER\" which=yes }", PLAYER)) << "already mobilised";
    ASSERT_TRUE(Send("mobilize={ country=\"ENG\" which=yes }", HOST));
    ASSERT_TRUE(Send("mobilize={ country=\"GER\" which=no }", PLAYER));
    EXPECT_FALSE(Country("GER").IsMobilized());
    EXPECT_TRUE(Country("GER").GetTimedModifiers().IsEmpty());
    // Three messages for four commands: the refused second mobilisation logs nothing.
    EXPECT_EQ(m_Shell.LoggedTypes(), (std::vector<std::string>{"WE_MOBILIZE", "OTHER_MOBILIZE", "WE_DEMOBILIZE"}));
    // Put back because later tests share the defines.
    SetCountryDefine(ECountryDefine::MOBILIZATION_BONUS_DAYS, 0);
}

TEST_F(CountryCommandsTest, ANewFormOfGovernmentComesFromTheHost)
{
    CGovernment* republic = CGovernmentDataBase::GetInstance().FindByName("republic");
    ASSERT_NE(republic, nullptr);
    const int entries = Country("ENG").GetHistory().GetEntryCount();
    ASSERT_TRUE(Send("changefog={ country=\"ENG\" government=\"republic\" }", HOST));
    // Compared by address: the country must refer to the loaded definition itself. The change
    // takes effect at once and also adds one history entry.
    EXPECT_EQ(&Country("ENG").GetGovernment(), republic);
    EXPECT_EQ(Country("ENG").GetHistory().GetEntryCount(), entries + 1);
    EXPECT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{"NEWFOGOTHER"});
}

// The host chooses a faction's victory conditions; a player only for the
// faction its country leads.
TEST_F(CountryCommandsTest, AVictoryChoiceComesFromTheHostOrTheFactionsLeader)
{
    Country("GER").JoinFaction(&Faction("axis"), false, false);
    // ITA belongs to the same faction without leading it, so the refusal of its player below shows
    // that membership is not enough.
    Country("ITA").JoinFaction(&Faction("axis"), false, false);
    CHumanPlayer bruno("Bruno", STRANGER, false);
    bruno.SetCountry(Tag("ITA"));
    State().AddHumanPlayer(bruno);
    // The cases rest on GER leading the axis, so this is settled before they run.
    ASSERT_EQ(Faction("axis").GetFactionLeader(), Tag("GER"));
    struct SCase
    {
        const char* m_Faction;
        int m_Sender;
        bool m_Valid;
    };
    // Sender 9 has no player at all, and allies from PLAYER is a faction that GER does not lead;
    // both are refused.
    for (const SCase& choice : {SCase{"axis", HOST, true}, SCase{"allies", HOST, true}, SCase{"axis", PLAYER, true},
                                SCase{"axis", STRANGER, false}, SCase{"allies", PLAYER, false}, SCase{"axis", 9, false}})
    {
        // The commands are checked but not executed, so one choice cannot influence the next.
        CChooseVictoryConditionsCommand command(&Faction(choice.m_Faction), {});
        command.SetSender(choice.m_Sender);
        EXPECT_EQ(command.IsValid(), choice.m_Valid) << choice.m_Faction << " " << choice.m_Sender;
    }
}
