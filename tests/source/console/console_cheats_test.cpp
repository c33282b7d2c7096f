// The console's cheats as the host's game commands: the families of the
// resource, rule-switch, province, country and date commands run through a
// local session, their refusals at the console, the game command's round trip
// and its refusal from any machine but the host, and the cheat lines typed
// without the console window as the console runs them.

#include "commands/command_registry.h"
#include "commands/console_cheat_command.h"
#include "commands/console_cheat_line.h"
#include "console/console.h"
#include "console/console_shell_state.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/game_play_settings.h"
#include "gamestate/human_player.h"
#include "institutions/goods_pool.h"
#include "map/province.h"
#include "map/rebel_type.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/game_state_access.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/command_streams.h"
#include "support/local_session.h"
#include "support/test_screen.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// One console line with the result it must give. The members are in the order of the braces in the
// tests: line, success, reply. Expect compares the reply as a whole, so a changed full stop or
// capital in a message fails the test.
struct SCase
{
    const char* line;
    bool success;
    const char* reply;
};

// Every test starts with GER as the local player, a local session that takes the posted commands
// and a fresh console. Type drives the console and the session together, so a test sees both the
// reply and the changed game state.
class ConsoleCheats : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the steps below already use the game state, the
        // tags and the country database.
        CDiplomacyTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        m_Session = MakeLocalSession();
        // The shell holds a plain pointer to the session that m_Session owns. TearDown therefore
        // takes the shell off the screen before it destroys the session.
        m_Shell.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_Shell);
        State().SetLocalTag(Tag("GER"));
        // Each country owns and controls the province of its index.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country->GetTag().GetIndex() > 0)
                Province(country->GetTag().GetIndex()).ChangeOwner(country->GetTag());
        // The shell state is shared by the whole process. Without this reset, painting modes or a
        // province selection left by an earlier test would change the replies here.
        ResetConsoleShellState();
        m_Console = std::make_unique<CConsole>();
    }
    void TearDown() override
    {
        m_Console.reset();
        ResetConsoleShellState();
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        // The revolt and cheat line tests load a rebel type into this shared database, so it is
        // emptied here to keep it out of the tests that follow.
        CRebelTypeDataBase::GetInstance().Clear();
        ResetCurrentGameDate();
        CDiplomacyTest::TearDown();
    }

    // The line typed, the session's posted commands run; the last line shown.
    SConsoleResult Type(const std::string& line)
    {
        // The count is taken before the line runs, so that an old line is not mistaken for the
        // reply further down.
        const std::size_t before = m_Console->GetLines().size();
        SConsoleResult reply = m_Console->RunLine(line);
        // Posted commands wait in the session until this update. Without it the game state would
        // still be the old one when the test looks at it.
        m_Session->Update();
        // A posted cheat returns success with an empty text, and its real reply is added to the
        // console when the command runs. In that case the last new line replaces the result, and
        // its error flag becomes the failure. A refusal at the console already has its text and is
        // returned as it is.
        if (reply.m_Success && reply.m_Text.empty() && m_Console->GetLines().size() > before)
            reply = {!m_Console->GetLines().back().m_Error, m_Console->GetLines().back().m_Text};
        return reply;
    }
    void Expect(const SCase& c)
    {
        const SConsoleResult reply = Type(c.line);
        EXPECT_EQ(reply.m_Success, c.success) << c.line;
        EXPECT_EQ(reply.m_Text, c.reply) << c.line;
    }
    // The raw value counts thousandths, so 1 money is 1000 here.
    static std::int64_t Money() { return Country("GER").GetPool().GetRaw(GOODS_MONEY); }
    // The pointer is followed without a check, so the id must be one of a province in the fixture.
    static CProvince& Province(int id) { return *State().GetProvince(id); }

    std::unique_ptr<CSession> m_Session;
    std::unique_ptr<CConsole> m_Console;
};

TEST_F(ConsoleCheats, GoodsGoToThePoolThePlayersCountryUses)
{
    const std::int64_t start = Money();
    Expect({"money 250", true, "Added 250 money."});
    // 250 money is 250 * 1000 = 250000 raw.
    EXPECT_EQ(Money() - start, 250000);

    Expect({"money", false, "Please specify the amount."});
    // A word that is not a number counts as 0 and still succeeds, unlike a missing amount, which
    // is refused. The stock stays at start + 250000 in both cases.
    Expect({"money lots", true, "Added 0 money."});
    EXPECT_EQ(Money() - start, 250000);

    // Typed amounts are read in 64 bits and the stock saturates.
    Expect({"money 99999999999999999999", true, "Added 9223372036854775807 money."});
    // The reply shows the amount cut to the 64-bit maximum, while the stock stops at 2147483647
    // raw, which is 2147483.647 money.
    EXPECT_EQ(Money(), std::numeric_limits<std::int32_t>::max());

    // Money is already at its limit here, so the gain from givemeall is measured on fuel: 2 units
    // are 2000 raw.
    const std::int64_t fuel = Country("GER").GetPool().GetRaw(GOODS_FUEL);
    Expect({"givemeall 2", true, "Added 2 of everything."});
    EXPECT_EQ(Country("GER").GetPool().GetRaw(GOODS_FUEL) - fuel, 2000);
    Expect({"crude 3", true, "Added 3 crude oil."});
    Expect({"rare 1", true, "Added 1 rare materials."});
}

TEST_F(ConsoleCheats, StocksOfTheCountryNeverGoBelowZero)
{
    Country("GER").SetManpower(CFixedPoint(20));
    // The reply repeats the typed amount, not the amount really taken: 20 - 1000000 ends at 0, yet
    // the text still says -1000000.
    Expect({"addmanpower -1000000", true, "Added -1000000 manpower."});
    EXPECT_EQ(Country("GER").GetManpower().GetRaw(), 0);

    const std::int32_t officers = Country("GER").GetOfficers().GetRaw();
    Expect({"officers 7", true, "Added 7 officers."});
    EXPECT_EQ(Country("GER").GetOfficers().GetRaw() - officers, 7000);

    Country("GER").SetNukes(CFixedPoint(2));
    // 2 - 5 would be -3, and the stock stops at 0.
    Expect({"nukes -5", true, "Added -5 nukes."});
    EXPECT_EQ(Country("GER").GetNukes().GetRaw(), 0);
}

TEST_F(ConsoleCheats, NationalUnityAndNeutrality)
{
    const SCase cases[] = {
        {"setnationalunity", false, "Please specify the country tag and new national unity."},
        {"setnationalunity ENG", false, "Please specify the new national unity."},
        {"setnationalunity XYZ 5", false, "Invalid country tag."},
        {"setnationalunity eng 0.5", true, "National Unity of ENG changed to 0.5."},
        {"noneutrality x", false, "Invalid arguments count."},
    };
    for (const SCase& c : cases)
        Expect(c);
    // The typed 0.5 would be 500 raw, but the country holds 1000, which is 1.0. The reply names
    // the typed value and not the stored one, so the state needs its own check. The lower-case tag
    // is accepted and shown in capitals.
    EXPECT_EQ(Country("ENG").GetNationalUnity().GetRaw(), 1000);

    Expect({"setnationalunity ENG 55.5", true, "National Unity of ENG changed to 55.5."});
    EXPECT_EQ(Country("ENG").GetNationalUnity().GetRaw(), 55500);

    Expect({"noneutrality", true, "No longer neutral"});
    EXPECT_EQ(Country("GER").GetNeutrality().GetRaw(), 0);
}

TEST_F(ConsoleCheats, SwitchesAreGameSettings)
{
    // The reference is taken once and read after each command, so it shows the session's changes
    // as they happen.
    const CGamePlaySettings& settings = State().GetGamePlaySettings();
    Expect({"instantresearch", true, "Instant research ON"});
    EXPECT_TRUE(settings.IsInstantResearch());
    // The alias flips the same switch as the full name: the first line turned it on, this one
    // turns it off.
    Expect({"inr", true, "Instant research OFF"});
    EXPECT_FALSE(settings.IsInstantResearch());
    Expect({"inc", true, "Instant construction ON"});
    EXPECT_TRUE(settings.IsInstantConstruction());
    Expect({"ap", true, "Always underground spawn ON"});
    EXPECT_TRUE(settings.IsAlwaysSpawnPartisans());
    // An extra word refuses the whole line, so the switch is not flipped and stays off from the
    // step before.
    Expect({"instantresearch now", false, "Invalid arguments."});
    EXPECT_FALSE(settings.IsInstantResearch());
}

TEST_F(ConsoleCheats, PaintingModesAreLocalAndPostNothing)
{
    // The count is compared again at the end. An equal number proves that these modes were handled
    // in the shell state without a game command.
    const std::uint64_t posted = m_Session->GetPostedCommandCount();
    Expect({"paint", true, "Now painting the map, use tag XXX to change what to paint."});
    Expect({"rpaint", true, "Now deciding regions. Shift-click to painting the map."});
    Expect({"paint", true, "Painting disabled"});
    Expect({"ipaint x", false, "Invalid arguments count"});
    // The two modes are separate flags. The second paint turns map painting off, and the regions
    // flag set by rpaint stays on.
    EXPECT_FALSE(GetConsoleShellState().m_PaintMap);
    EXPECT_TRUE(GetConsoleShellState().m_PaintRegions);
    EXPECT_EQ(m_Session->GetPostedCommandCount(), posted);
}

TEST_F(ConsoleCheats, OwnerAndController)
{
    const SCase cases[] = {
        {"changeowner GER 0", false, "Invalid province specified"},
        {"changeowner GER 99", false, "Invalid province specified"},
        {"changeowner GER -3", false, "Invalid province specified"},
        {"changeowner XYZ 2", false, "Unknown country."},
        {"changecontroller GER", false, "Please specify country tag and province id"},
    };
    for (const SCase& c : cases)
        Expect(c);
    // After the refusals the province still belongs to ENG, the owner SetUp gave it by its index.
    EXPECT_EQ(Province(2).GetOwner(), Tag("ENG"));

    SConsoleResult reply = Type("changecontroller ger 2");
    EXPECT_TRUE(reply.m_Success);
    // Only the fixed middle of the reply is compared, so the test does not depend on how the
    // province and the country are named around it.
    EXPECT_NE(reply.m_Text.find(" is now controlled by "), std::string::npos);
    EXPECT_EQ(Province(2).GetController(), Tag("GER"));

    reply = Type("changeowner SOV 2");
    EXPECT_TRUE(reply.m_Success);
    EXPECT_NE(reply.m_Text.find(" now belongs to "), std::string::npos);
    EXPECT_EQ(Province(2).GetOwner(), Tag("SOV"));
}

TEST_F(ConsoleCheats, ConquerAllTakesOnlyWhatTheCountryStillControls)
{
    // ENG still owns province 2 but no longer controls it, so conquerall ENG finds 0 provinces and
    // leaves SOV in control. FRA still controls its single province, which gives 1 and passes to
    // the local GER.
    Province(2).ChangeController(Tag("SOV"));
    Expect({"conquerall ENG", true, "0 more provinces are under our control"});
    EXPECT_EQ(Province(2).GetController(), Tag("SOV"));

    Expect({"conquerall FRA", true, "1 more provinces are under our control"});
    EXPECT_EQ(Province(Tag("FRA").GetIndex()).GetController(), Tag("GER"));
    Expect({"conquerall", false, "Please specify enemy country tag."});
    Expect({"conquerall XYZ", false, "Unknown country tag"});
}

TEST_F(ConsoleCheats, RevoltRefusals)
{
    // The type is loaded in lower case, so the capital F in "revolt Freedom 2" makes an unknown
    // type. With a single argument, as in "revolt 4000", the word is checked as the province.
    CRebelTypeDataBase::Load(CRebelTypeDataBase::GetInstance(),
                             Reader("freedom = { independence = 1 spawn_chance = { factor = 1 } }"));
    const SCase cases[] = {
        {"revolt", false, "Please specify province id and rebel type."},
        {"revolt Freedom 2", false, "Unknown rebel type"},
        {"revolt freedom 0", false, "Invalid province specified"},
        {"revolt 4000", false, "Invalid province specified"},
    };
    for (const SCase& c : cases)
        Expect(c);
}

TEST_F(ConsoleCheats, CopyProvincesPutsTheSelectionOnTheClipboard)
{
    Expect({"copyprov", true, "Select some provinces first."});
    GetConsoleShellState().m_SelectedProvinces = {3, 1, 2};
    Expect({"copyprov", true, "3 provinces copied to clipboard."});
    // The ids keep the order of the selection and are not sorted. Each is followed by a space, the
    // last one too.
    EXPECT_EQ(GetConsoleShellState().m_ClipboardText, "3 1 2 ");
    Expect({"copyprov x", false, "Invalid arguments"});
}

TEST_F(ConsoleCheats, UnitCommandsNeedAProvinceAndTheirUnits)
{
    // The replies tell three steps apart: 0 or a word that is not a number gets the usage line,
    // 700 is a number without a province, and 2 is a real province with no units to reorganise.
    // The teleport also needs a selected unit, and nothing is selected here.
    const SCase cases[] = {
        {"reorg", false, "Please specify the province id."},
        {"reorg 0", false, "reorg [province id]"},
        {"reorg abc", false, "reorg [province id]"},
        {"reorg 700", false, "Invalid province specified"},
        {"reorg 2", false, "No friendly subunits found in province"},
        {"teleport", false, "Please specify the province id."},
        {"teleport 2", false, "Select transportable unit first!"},
    };
    for (const SCase& c : cases)
        Expect(c);
}

TEST_F(ConsoleCheats, TagPostsTheControllerCommand)
{
    // The second space in "tag  GER" leaves an empty word where the tag should be, so the line is
    // refused although GER exists.
    const SCase cases[] = {
        {"tag", false, "Please specify the country tag"},
        {"tag GERM", false, "empty tag. check your spaces"},
        {"tag  GER", false, "empty tag. check your spaces"},
        {"tag XYZ", false, "Such country does not exist."},
    };
    for (const SCase& c : cases)
        Expect(c);
    const std::uint64_t posted = m_Session->GetPostedCommandCount();
    // RunLine is called directly instead of Type, so the session is not updated. The command is
    // counted as posted but has not yet run.
    EXPECT_TRUE(m_Console->RunLine("tag eng").m_Success);
    EXPECT_EQ(m_Session->GetPostedCommandCount(), posted + 1);
}

TEST_F(ConsoleCheats, SurrenderAndGuarantee)
{
    Expect({"surrender XYZ GER", false, "Unknown country XYZ"});
    Expect({"surrender ITA Qq", false, "Unknown country Qq"});
    Expect({"surrender ITA", false, "Please specify 2 country tags."});
    Expect({"guarantee GER", false, "Please specify 2 country tags."});
    Expect({"guarantee GER GER", false, "Unknown country tag"});

    // Guarantee works as a switch: the first line adds one relation and the same line again
    // removes it, which brings the count back to this number.
    const int relations = RelationCount();
    SConsoleResult reply = Type("guarantee GER ENG");
    EXPECT_TRUE(reply.m_Success);
    EXPECT_NE(reply.m_Text.find(" is now guaranteeing "), std::string::npos);
    EXPECT_TRUE(Status("GER", "ENG").IsGuaranting());
    EXPECT_EQ(RelationCount(), relations + 1);

    reply = Type("guarantee GER ENG");
    EXPECT_TRUE(reply.m_Success);
    EXPECT_NE(reply.m_Text.find(" is no longer guaranteeing "), std::string::npos);
    EXPECT_FALSE(Status("GER", "ENG").IsGuaranting());
    EXPECT_EQ(RelationCount(), relations);

    // This comes last because ITA no longer exists afterwards.
    EXPECT_TRUE(Type("surrender ITA GER").m_Success);
    EXPECT_FALSE(Country("ITA").Exists());
}

TEST_F(ConsoleCheats, DateMovesTheClockOnlyForAWholeDate)
{
    Expect({"date", false, "Please specify the date in format yyyy.mm.dd.hh"});
    Expect({"date 1940.5", false, "Please specify the date in format yyyy.mm.dd.hh"});
    Expect({"date 1940.5.x.0", false, "Please specify the date in format yyyy.mm.dd.hh"});
    // The refused lines leave the clock at the start date, so a partly readable date such as
    // 1940.5 moves nothing.
    EXPECT_EQ(State().GetDate(), COrvDate("1936.1.1.0"));
    Expect({"date 1940.5.1.0", true, "Date changed."});
    EXPECT_EQ(State().GetDate(), COrvDate("1940.5.1.0"));
}

TEST_F(ConsoleCheats, MoreHumansAddsPlaceholderPlayers)
{
    const std::size_t before = State().GetHumanPlayers().size();
    Expect({"morehumans", false, "Please specify the amount of humans"});
    Expect({"morehumans 1000000", false, "Please specify the amount of humans"});
    Expect({"humans 3", true, "Humans added"});
    const std::vector<CHumanPlayer>& players = State().GetHumanPlayers();
    ASSERT_EQ(players.size(), before + 3);
    // The new players are named 0, 1 and 2 and get the ids 10, 11 and 12, counted from the start
    // of this command and not from the players already there.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(players[before + static_cast<std::size_t>(i)].GetName(), std::to_string(i));
        EXPECT_EQ(players[before + static_cast<std::size_t>(i)].GetId(), i + 10);
    }
    EXPECT_TRUE(State().HavePlayersChanged());
    // A negative amount is accepted and answered as a success, but it adds nobody and removes
    // nobody. Too large an amount is refused like a missing one.
    Expect({"morehumans -2", true, "Humans added"});
    EXPECT_EQ(State().GetHumanPlayers().size(), before + 3);
}

TEST_F(ConsoleCheats, TheGameCommandRoundTripsForEveryCheat)
{
    // The entries vary the number of arguments from none to two and include a negative number, a
    // decimal and an empty word, which must survive the writing too.
    const CConsoleWords words[] = {
        {"money", "250"},          {"givemeall", "-1"},         {"setnationalunity", "GER", "55.5"},
        {"instantresearch"},       {"revolt", "freedom", "2"},  {"teleportselectionto", "3"},
        {"surrender", "ITA", "GER"}, {"event", "7", "ENG"},     {"date", "1940.5.1.0"},
        {"morehumans", ""},
    };
    for (const CConsoleWords& entry : words)
    {
        const CConsoleWords arguments(entry.begin() + 1, entry.end());
        // The context names SOV and not the local GER, so a reader that filled in the local player
        // would be caught. The unit is set only for the teleport; the other words carry 0.
        SConsoleCheatContext context{Tag("SOV"), entry.front() == "teleportselectionto" ? 12u : 0u};
        const CConsoleCheatCommand command(entry.front(), arguments, context);
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string bytes = WriteCommandBytes(command, form);
            const std::unique_ptr<CCommand> read = ReadCommandBytes(bytes, form);
            ASSERT_NE(read, nullptr) << entry.front();
            // The cast to a reference throws if another command type was read, which fails the
            // test.
            const auto& cheat = dynamic_cast<const CConsoleCheatCommand&>(*read);
            EXPECT_EQ(cheat.GetWord(), entry.front());
            EXPECT_EQ(cheat.GetArguments(), arguments);
            EXPECT_EQ(cheat.GetContext().m_Player, Tag("SOV"));
            EXPECT_EQ(cheat.GetContext().m_SelectedUnit, context.m_SelectedUnit);
            // Writing the command that was read must give the same bytes, which also covers what
            // the comparisons above do not look at.
            EXPECT_EQ(WriteCommandBytes(*read, form), bytes) << entry.front();
        }
    }
}

TEST_F(ConsoleCheats, OnlyTheHostsCheatsRun)
{
    const std::int64_t start = Money();
    CConsoleCheatCommand command("money", {"250"}, {Tag("GER"), 0});
    const struct
    {
        int sender;
        bool valid;
    } senders[] = {{CCommand::HOST_MACHINE_ID, true}, {2, false}, {0, false}};
    for (const auto& s : senders)
    {
        // The same command is checked again with another sender, so the sender alone decides the
        // result.
        command.SetSender(s.sender);
        EXPECT_EQ(command.IsValid(), s.valid) << s.sender;
    }

    // A refused check, an unknown word or oversized words fail on every machine.
    CConsoleCheatCommand refused("money", {}, {Tag("GER"), 0});
    CConsoleCheatCommand unknown("help", {}, {Tag("GER"), 0});
    // One argument more than the limit, each of them a valid number, so it is the count that makes
    // this command invalid.
    CConsoleCheatCommand huge("money", CConsoleWords(CConsoleCheatCommand::MAX_ARGUMENTS + 1, "1"), {Tag("GER"), 0});
    for (CConsoleCheatCommand* bad : {&refused, &unknown, &huge})
    {
        // With the host as the sender, a refusal must come from the words themselves.
        bad->SetSender(CCommand::HOST_MACHINE_ID);
        EXPECT_FALSE(bad->IsValid()) << bad->GetWord();
    }
    // Checking a command must not run it, so the money is unchanged even after the valid case.
    EXPECT_EQ(Money(), start);
}
// The cheats' words without the console are its table's: every name and
// alias of a command names the cheat of the command's name, or none.
TEST_F(ConsoleCheats, TheCheatWordsAreTheConsoleTablesNamesAndAliases)
{
    int cheats = 0;
    for (const SConsoleCommand* command : m_Console->GetCommandList())
    {
        // This lookup takes a command's main name, while FindConsoleCheatWord below also takes
        // aliases. Both must lead to the same entry, or to none for a command that is not a cheat.
        const SConsoleCheat* cheat = FindConsoleCheat(command->m_Name);
        if (command->m_IsCheat)
            EXPECT_NE(cheat, nullptr) << command->m_Name;
        cheats += cheat != nullptr ? 1 : 0;
        EXPECT_EQ(FindConsoleCheatWord(command->m_Name), cheat) << command->m_Name;
        for (int i = 0; i < command->m_AliasCount; ++i)
            EXPECT_EQ(FindConsoleCheatWord(command->m_Aliases[i]), cheat) << command->m_Aliases[i];
    }
    // The commands that post cheats by handlers of their own.
    EXPECT_NE(FindConsoleCheat("debug"), nullptr);
    EXPECT_NE(FindConsoleCheat("aipause"), nullptr);
    // The total includes commands with a cheat entry that are not marked as cheats. Adding or
    // removing such a command in the table means changing this number.
    EXPECT_EQ(cheats, 30);
}

// A cheat line typed without the console window shows what the console shows
// for it: the same lines, flags and replies of the commands it posted.
TEST_F(ConsoleCheats, ACheatLineWithoutTheWindowShowsTheConsolesLines)
{
    CRebelTypeDataBase::Load(CRebelTypeDataBase::GetInstance(),
                             Reader("freedom = { independence = 1 spawn_chance = { factor = 1 } }"));
    // Lines whose reply is the same when typed twice.
    const char* const lines[] = {
        "money 250", "money", "money  7", "crude 3", "humans 1000000", "officers 2", "setnationalunity ENG 5",
        "teleport 2", "reorg 2", "revolt Freedom 2", "changeowner XYZ 2", "date 1940.5", "conquerall XYZ",
        "debug", "debug Info", "aipause", "aipause XYZ", "aipause GER", "nosuchcommand", "", "Money 5",
    };
    // The console type is left open because the same steps run on CConsole and on
    // CConsoleCheatLines. The session is updated inside, so the lines of posted commands are
    // collected together with the direct ones.
    const auto typed = [&](auto& console, const char* line) {
        const std::size_t before = console.GetLines().size();
        console.RunLine(line);
        m_Session->Update();
        std::vector<std::string> shown;
        for (std::size_t i = before; i < console.GetLines().size(); ++i)
            shown.push_back((console.GetLines()[i].m_Error ? "error: " : "") + console.GetLines()[i].m_Text);
        return shown;
    };
    // The console's lines are collected for the whole list before the other object exists, because
    // replies go to the lines made last. Made earlier, it would take the replies meant for
    // m_Console.
    std::vector<std::vector<std::string>> expected;
    for (const char* line : lines)
        expected.push_back(typed(*m_Console, line));
    // The lines made last take the replies.
    CConsoleCheatLines withoutWindow;
    for (std::size_t i = 0; i < std::size(lines); ++i)
    {
        // Two empty lists would count as equal, so each line must first have shown something, even
        // the empty line and the unknown command.
        EXPECT_FALSE(expected[i].empty()) << lines[i];
        EXPECT_EQ(typed(withoutWindow, lines[i]), expected[i]) << "'" << lines[i] << "'";
    }
}
} // namespace
