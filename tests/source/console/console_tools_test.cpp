// The console's tools for designers and testers in a running game: the
// "debug" switches (those that change the game as the host's command), the
// computer opponents' pause, the technology and detailed logs, and the
// switches that stay on the typing machine.

#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "commands/console_cheat_command.h"
#include "commands/console_switch_cheats.h"
#include "console/console.h"
#include "console/console_switches.h"
#include "country/country.h"
#include "diplomacy/diplomatic_score.h"
#include "gamestate/fog_of_war.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province_tooltip.h"
#include "messagehandler/message_handler.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/local_session.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "support/test_screen.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// Plays a local game as GER, types lines into a console and updates the session, so that commands
// posted by a line have run before its reply is compared. Switches that change the game must raise
// the count of posted commands, and those of this machine must leave it alone. Many of the
// switches are global, so TearDown puts them back to the values the tests start from. Rows of a
// table run in order, and a toggle's reply depends on the rows before it.
struct SToolCase
{
    const char* line;
    bool success;
    const char* reply;
};

// -1 stands for "the hook was not called". It works as a marker because a limit of 0 or less is
// not passed to the hook.
float g_ZoomLimit = -1.0f;
int g_MapModeResets = 0;

class ConsoleTools : public CDiplomacyTest
{
protected:
    // Two technologies in one file; their order here is the order in which printtech lists them.
    void LoadDefinitions() override
    {
        GetTechnologies().LoadStructure(Reader("folders = { land_folder }\npractical = { }\ntheoretical = { }\n"));
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(Reader("tech_rifles = { id = 1 max_level = 4 }\ntech_radar = { id = 2 max_level = 4 }\n"));
        GetTechnologies().LoadTechnologies(std::move(files));
    }
    // The base fixture goes first because the shell and the countries come from it. The session
    // must exist before the shell is given its pointer, and the two counters are reset because
    // they outlive a test.
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        m_Session = MakeLocalSession();
        m_Shell.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_Shell);
        State().SetLocalTag(Tag("GER"));
        m_Console = std::make_unique<CConsole>();
        g_ZoomLimit = -1.0f;
        g_MapModeResets = 0;
        SConsoleShellHooks hooks;
        hooks.m_SetZoomLimit = [](float limit) { g_ZoomLimit = limit; };
        hooks.m_ResetMapMode = [] { ++g_MapModeResets; };
        SetConsoleShellHooks(hooks);
    }
    // A switch left on would make the next test's first toggle turn it off and answer with the
    // opposite text. The current screen is cleared before the session is destroyed, because the
    // shell holds only a plain pointer to that session.
    void TearDown() override
    {
        SetConsoleShellHooks({});
        g_bFogOfWar = true;
        SetSuperiorEspionage(false);
        SetYesMen(false);
        SetTooltipsShown(true);
        SetAssertsShown(true);
        SetTooltipDebug(false);
        CSession::SetRandomLog(false);
        CMessageHandler::SetPopupsBlocked(false);
        CSettings::GetInstance().GetMapRenderingOptions() = CMapRenderingOptions();
        m_Console.reset();
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        CDiplomacyTest::TearDown();
        GetTechnologies().Clear();
    }

    // The line typed and the posted commands run: the last line shown.
    SConsoleResult Type(const std::string& line)
    {
        // Remembered so that a line added later, when a posted command runs, can be told from the
        // lines already there.
        const std::size_t before = m_Console->GetLines().size();
        SConsoleResult reply = m_Console->RunLine(line);
        // Posted commands run here, not inside RunLine.
        m_Session->Update();
        // A posted command first answers with success and no text, and its real reply shows up as
        // a new console line. For "debug fow" the empty reply is replaced by "Fog of war turned
        // OFF". A refusal or a reply with text is kept as it is, and "debug render trees", which
        // has nothing to say, stays empty.
        if (reply.m_Success && reply.m_Text.empty() && m_Console->GetLines().size() > before)
            reply = {!m_Console->GetLines().back().m_Error, m_Console->GetLines().back().m_Text};
        return reply;
    }
    void Expect(const SToolCase& c)
    {
        const SConsoleResult reply = Type(c.line);
        EXPECT_EQ(reply.m_Success, c.success) << c.line;
        EXPECT_EQ(reply.m_Text, c.reply) << c.line;
    }
    void ExpectAll(std::initializer_list<SToolCase> cases)
    {
        for (const SToolCase& c : cases)
            Expect(c);
    }
    // Compared before and after a line to tell whether it went through the session or stayed on
    // this machine.
    std::uint64_t Posted() const { return m_Session->GetPostedCommandCount(); }
    static CMapRenderingOptions& Options() { return CSettings::GetInstance().GetMapRenderingOptions(); }

    std::unique_ptr<CSession> m_Session;
    std::unique_ptr<CConsole> m_Console;
};

TEST_F(ConsoleTools, DebugRefusalsAndLocalSwitches)
{
    // "Info" with a capital is not "info" and gets the list of words. Tooltips are toggled twice
    // and end where they began; asserts and pop-ups are toggled once and are checked in their new
    // state. The zoom values 0 and -3 are echoed as if set, although the hook is not called.
    ExpectAll({
        {"debug", false, "Please specify some arguments."},
        {"debug Info", false,
         "Arguments: info/profile/tooltips/assert/log_profile/textures/fow/spy/yesmen/wireframe/minzoom/render/color/"
         "save/nopopup"},
        {"debug tooltips", true, "Tooltips are now turned OFF."},
        {"debug tooltips", true, "Tooltips are now turned ON."},
        {"debug assert", true, "Asserts are now turned OFF."},
        {"debug nopopup", true, "Blocking all popups"},
        {"debug minzoom", false, "Please specify zoomlevel value."},
        {"debug minzoom 0", true, "Zoom limit set to 0.000"},
        {"debug minzoom -3", true, "Zoom limit set to -3.000"},
    });
    EXPECT_FALSE(AreAssertsShown());
    EXPECT_TRUE(CMessageHandler::ArePopupsBlocked());
    EXPECT_EQ(g_ZoomLimit, -1.0f) << "0 or less leaves the limit";
    // A value above 0 does reach the hook; the reply writes it with three decimals.
    Expect({"debug minzoom 2.5", true, "Zoom limit set to 2.500"});
    EXPECT_EQ(g_ZoomLimit, 2.5f);
    Expect({"debug nopopup", true, "Stopped blocking all popups"});
    EXPECT_FALSE(CMessageHandler::ArePopupsBlocked());
}

TEST_F(ConsoleTools, RenderOptionsListAndToggleTheLayerBits)
{
    const SConsoleResult list = Type("debug render");
    ASSERT_TRUE(list.m_Success);
    EXPECT_EQ(list.m_Text.rfind("----------------------------------\nRender options:\n\t\tTrees:\tyes\n", 0), 0u);
    // Two of the 13 line breaks end the ruler and the title, which leaves 11 for what follows
    // them.
    EXPECT_EQ(std::count(list.m_Text.begin(), list.m_Text.end(), '\n'), 13);

    Expect({"debug render trees", true, ""});
    // Trees are bit 0, set at the start, so one toggle clears it.
    EXPECT_EQ(Options().m_LayerMask & 1u, 0u);
    EXPECT_FALSE(Options().m_RenderTrees) << "the trees option follows the trees bit";
    EXPECT_NE(Type("debug render").m_Text.find("\t\tTrees:\tno\n"), std::string::npos);

    // A layer the map mode hides is listed as not shown.
    Options().m_MapModeLayerMask &= ~(1u << 8);
    // Water is bit 8. Its own bit in m_LayerMask was not touched, so a layer counts as shown only
    // when both masks have it.
    EXPECT_NE(Type("debug render").m_Text.find("\t\tWater:\tno\n"), std::string::npos);

    // Taken with the trees switched off, as the base for the comparisons below.
    const std::uint32_t mask = Options().m_LayerMask;
    Expect({"debug render lakes", true, ""});
    EXPECT_EQ(Options().m_LayerMask, mask) << "an unknown word changes nothing";
    ExpectAll({{"debug info", true, "Displaying debug info"},
               {"debug profile", true, "Displaying profiler info"},
               {"debug log_profile", true, "Profiling info has been written to the debug log."}});
    // The three commands use bits 25, 23 and 22 of the same mask as the map layers, and the other
    // bits must come through unchanged.
    EXPECT_EQ(Options().m_LayerMask, mask | (1u << 25) | (1u << 23) | (1u << 22));
    Expect({"debug render trees", true, ""});
    EXPECT_TRUE(Options().m_RenderTrees);
}

TEST_F(ConsoleTools, CountryColoursAreCheckedBeforeAnythingChanges)
{
    // Held by value, so it still shows the old colour if a refused line below should change the
    // country.
    const CColor before = Country("GER").GetColor();
    // The range is 0 to 255: 256 and -1 lie just outside it and get the same reply as a missing
    // number. "debug save" checks its tag before it tries to write.
    ExpectAll({
        {"debug color GER 10 20", false, "4 more arguments needed: country tag, red, green, blue"},
        {"debug color XYZ 10 20 30", false, "Invalid country Tag"},
        {"debug color GER 10 20 256", false, "4 more arguments needed: country tag, red, green, blue"},
        {"debug color GER -1 20 30", false, "4 more arguments needed: country tag, red, green, blue"},
        {"debug save", false, "1 more argument needed: country tag"},
        {"debug save XYZ", false, "Invalid country Tag"},
        // The countries of the fixture are defined inline: no file to save into.
        {"debug save GER", false, "Country color could not be saved"},
    });
    EXPECT_EQ(Country("GER").GetColor(), before);
    const std::uint64_t posted = Posted();
    // The tag is accepted in small letters. The joined text is a temporary, but it lives until the
    // end of this statement, so the pointer holds while Expect compares it.
    Expect({"debug color ger 255 0 51", true, ("Color applied to " + Country("GER").GetName()).c_str()});
    // Typed values are divided by 255: 255 gives 1.0, 0 gives 0.0 and 51 gives 0.2.
    EXPECT_FLOAT_EQ(Country("GER").GetColor().m_R, 1.0f);
    EXPECT_FLOAT_EQ(Country("GER").GetColor().m_G, 0.0f);
    EXPECT_FLOAT_EQ(Country("GER").GetColor().m_B, 0.2f);
    EXPECT_EQ(Posted(), posted) << "map colours stay on this machine";
}

TEST_F(ConsoleTools, GameSwitchesTravelAsTheHostsCommand)
{
    const std::uint64_t posted = Posted();
    Expect({"debug fow", true, "Fog of war turned OFF"});
    EXPECT_FALSE(g_bFogOfWar);
    // Changing the fog also has the map mode set up again, once for this one change.
    EXPECT_EQ(g_MapModeResets, 1);
    Expect({"debug fow", true, "Fog of war turned ON"});
    EXPECT_TRUE(g_bFogOfWar);
    Expect({"debug spy", true, "Superior espionage turned ON."});
    EXPECT_TRUE(IsSuperiorEspionage());
    Expect({"debug yesmen", true, "AI now always responds favorably"});
    EXPECT_TRUE(IsYesMen());
    Expect({"debug yesmen", true, "AI now uses normal responses."});
    // One command per line typed: two for the fog, one for espionage, two for the yes-men.
    EXPECT_EQ(Posted(), posted + 5);

    // The command carries only the three game switches, and only from the host.
    CConsoleCheatCommand local("debug", {"tooltips"}, {Tag("GER"), 0});
    CConsoleCheatCommand fog("debug", {"fow"}, {Tag("GER"), 0});
    // Neither command is posted; only IsValid is asked. The first has the right sender and still
    // fails for its word. The second fails with sender 2 and passes with the host's id, so the
    // sender alone decides there.
    local.SetSender(CCommand::HOST_MACHINE_ID);
    fog.SetSender(2);
    EXPECT_FALSE(local.IsValid());
    EXPECT_FALSE(fog.IsValid());
    fog.SetSender(CCommand::HOST_MACHINE_ID);
    EXPECT_TRUE(fog.IsValid());
}

TEST_F(ConsoleTools, AIPauseTogglesOneOrAllOpponents)
{
    // A local game keeps time: the computer's countries get their opponents.
    State().AITakeOver(Tag("ENG"), Tag("ENG").GetIndex());
    // ENG and SOV get an opponent and GER gets none, which is why "aipause GER" is refused further
    // down.
    State().AITakeOver(Tag("SOV"), Tag("SOV").GetIndex());
    COrvAI* england = State().FindAI(Tag("ENG").GetIndex());
    COrvAI* soviets = State().FindAI(Tag("SOV").GetIndex());
    ASSERT_NE(england, nullptr);
    ASSERT_NE(soviets, nullptr);
    const std::string eng = Tag("ENG").GetName();
    // With no word the command only lists, and it takes one word at most: two tags are refused
    // even though both are valid.
    ExpectAll({
        {"aipause", true, "AI is paused for:\nNone"},
        {"aipause ENG SOV", false, "Please specify country tag, or \"all\" argument"},
        {"aipause XYZ", false, "Invalid country tag"},
    });
    Expect({"aipause GER", false, (Tag("GER").GetName() + " is not controlled by AI").c_str()});
    Expect({"aipause eng", true, (eng + " AI is now Paused").c_str()});
    EXPECT_TRUE(england->IsSuspended());
    // Each tag is followed by a comma and a blank, the last one too.
    Expect({"aipause", true, "AI is paused for:\nENG, "});

    // One paused: "all" unpauses every one; none paused: it pauses them all.
    Expect({"aipause all", true, "AI Unpaused for all"});
    // Only ENG was paused before. Flipping each opponent by itself would have paused SOV here, so
    // "all" has to settle on one state for both.
    EXPECT_FALSE(england->IsSuspended());
    EXPECT_FALSE(soviets->IsSuspended());
    Expect({"aipause all", true, "AI Paused for all"});
    EXPECT_TRUE(england->IsSuspended());
    EXPECT_TRUE(soviets->IsSuspended());
    Expect({"aipause", true, "AI is paused for:\nENG, SOV, "});
}

TEST_F(ConsoleTools, PrintTechWritesTheLevelsToTheGameLog)
{
    // Leaves one technology above 0 and one at 0, which the two forms of the command treat
    // differently.
    Country("GER").GetTechnologyStatus().SetLevelUnbounded(*GetTechnologies().GetTechnology("tech_radar"), 2);
    std::vector<SLoggedLine> lines;
    SetLogger(new CRecordingLogger(&lines));
    Expect({"printtech", true, "See game.log for result."});
    Expect({"pt nozero", true, "See game.log for result."});
    ResetLogging();
    std::vector<std::string> game;
    // The recorder takes entries of other categories as well. Only those of the game log are kept,
    // so the count of two below means one entry per command, with header and levels together.
    for (const SLoggedLine& line : lines)
        if (line.m_Category == LOG_CATEGORY_GAME)
            game.push_back(line.m_Text);
    ASSERT_EQ(game.size(), 2u);
    const std::string header = "===== " + Country("GER").GetName() + " Technology Levels =====\n";
    EXPECT_EQ(game[0], header + "tech_rifles = 0\ntech_radar = 2\n");
    EXPECT_EQ(game[1], header + "tech_radar = 2\n") << "one word filters the levels of 0";
}

TEST_F(ConsoleTools, DetailedLogWritesOnePlainNameUnderLogs)
{
    // Made the write folder, so that the relative path logs/dump.log ends up inside it.
    CTempFolder user("console_tools_user");
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.GetPath().string()));
    // The name typed is plain: the command puts "logs/" before it and ".log" after it, so "dump"
    // becomes logs/dump.log. A name with a slash is refused.
    ExpectAll({
        {"detailedlog", false, "Please specify file path and name."},
        {"dl ../escape", false, "Please specify a file name without folders."},
        {"dl /tmp/escape", false, "Please specify a file name without folders."},
        {"detailedlog dump", true, "See logs/dump.log for result."},
    });
    EXPECT_TRUE(std::filesystem::exists(user.GetPath() / "logs" / "dump.log"));
    // This is where "../escape" would have landed, one step up from the logs folder.
    EXPECT_FALSE(std::filesystem::exists(user.GetPath() / "escape.log"));
}

TEST_F(ConsoleTools, MachineLocalSwitchesPostNothing)
{
    const std::uint64_t posted = Posted();
    // The second "randomlog" gives the same reply because it only switches on, unlike the toggles.
    // The window rows are refused one step later each time: no option, an unknown option, then an
    // option without its name. 0 is the first value below the range of lostdevice.
    ExpectAll({
        {"randomlog x", false, "Invalid arguments count"},
        {"randomlog", true, "Random Logging started"},
        {"randomlog", true, "Random Logging started"},
        {"tdbg x", false, "Invalid arguments count."},
        {"tooltipdebug", true, "Tooltip debug ENABLED"},
        {"window", false, "Please specify the option (open/close)"},
        {"window shut", false, "Invalid option"},
        {"window open", false, "Please specify the window name."},
        {"spawnactor soldier", false, "Please specify arguments: actorname, provinceid, animation, gun, hat"},
        {"nextsong now", false, "Invalid arguments count."},
        {"lostdevice", false, "Please specify the number of frames."},
        {"lostdevice 0", false, "Please specify the number of frames (1 to 1000)."},
    });
    EXPECT_TRUE(CSession::IsRandomLog()) << "never switched off here";
    EXPECT_TRUE(IsTooltipDebug());
    // Refused lines count here too: neither they nor the switches that worked may post a command.
    EXPECT_EQ(Posted(), posted);
}
} // namespace
