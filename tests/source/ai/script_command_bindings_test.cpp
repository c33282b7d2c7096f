// The commands and diplomatic actions that scripts make: what each
// constructor fills, what a script may not pass, the identities the orders
// take when the outbox posts them, and the copies that travel.

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "ai/script_api.h"
#include "ai/script_binding.h"
#include "ai/script_values.h"
#include "commands/command_registry.h"
#include "commands/construction_commands.h"
#include "commands/convoy_commands.h"
#include "commands/distribution_commands.h"
#include "commands/minister_law_commands.h"
#include "commands/unit_construction_commands.h"
#include "diplomacy/call_ally_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/lend_lease_action.h"
#include "institutions/law.h"
#include "map/building.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "source/diplomacy/war_action_fixture.h"
#include "support/command_streams.h"
#include "support/local_session.h"
#include "support/temp_folder.h"
#include "support/test_screen.h"
#include "units/brigade_construction_definition.h"
#include "units/subunit_database.h"
#include "vfs/virtual_file_system.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace war_action_test;

// Runs Lua chunks as Germany's AI on top of the war action tests' set-up. RunAsGermany gives a
// chunk's result as text, PostedBy the one command it posted, and Flush hands over all that was
// posted and resets the outbox for the next chunk.
class ScriptCommandTest : public CWarActionTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        // These texts are compared word for word with GetTag in ActionMembersAnswerScripts.
        std::vector<SLocalisationRow> texts = CWarActionTest::GetTexts();
        texts.push_back({"SENDEXPED", "Send a force"});
        texts.push_back({"RESENDEXPED", "Send it back"});
        texts.push_back({"RETRIEVEEXPED", "Take it back"});
        return texts;
    }
    void LoadDefinitions() override
    {
        // Here are the law and law group that the chunks fetch as GetLaw(1) and GetLawGroup(1).
        CLawDataBase::GetInstance().Load(script_test::MakeTextReader("economy = { civilian = { } mobilised = { } }\n"));
        std::filesystem::create_directories(m_Folder.GetPath() / "units");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the folder is mounted and the unit database loaded.
        std::ofstream(m_Folder.GetPath() / "units" / "types.txt")
            << "infantry_brigade = { type = land max_strength = 3 default_organisation = 40 }\n";
        CVirtualFileSystem::Initialise();
        CVirtualFileSystem::Mount(m_Folder.GetPath().string());
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    }
    void SetUp() override
    {
        CWarActionTest::SetUp();
        RegisterCommandPrototypes();
        CIdRegistry::GetInstance().SetMachineId(100, CCommand::HOST_MACHINE_ID);
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader("industry = { max_level = 10 }\n"));
        m_Session = MakeLocalSession();
        m_Shell.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_Shell);
        RegisterScriptApi(m_State.Get());
        // Makes each tag a Lua global of its own three letters, so the chunks can write GER or ENG
        // directly.
        for (const char* letters : {"GER", "ENG", "SOV", "FRA", "ITA"})
        {
            PushScriptValue(m_State.Get(), Tag(letters));
            lua_setglobal(m_State.Get(), letters);
        }
        m_GermanAI = std::make_unique<COrvAI>(Tag("GER"), Tag("GER").GetIndex());
        m_Outbox.Reset(1);
    }
    void TearDown() override
    {
        // The shell stops being the current screen before the session it was given a plain pointer
        // to is destroyed below.
        CTestScreen::SetCurrent(nullptr);
        CBuildingDataBase::SetInstance(nullptr);
        CWarActionTest::TearDown();
        CSubUnitDataBase::DeleteInstance();
        CVirtualFileSystem::Shutdown();
        m_GermanAI.reset();
        m_Session.reset();
    }

    // The chunk's result as text, or "error: " and the message, run as
    // GER's AI at work posting into slot 0 (or in the mode given).
    std::string RunAsGermany(const std::string& chunk, CScriptCallContext::EMode mode = CScriptCallContext::MODE_AI)
    {
        // The context says who is calling, in which mode and into which outbox; it has to be
        // pushed before the scope is made, which takes its random generator from the current
        // context.
        CAIScriptContext context(m_GermanAI.get(), Tag("GER").GetIndex(), &m_Random, mode, m_Outbox, 0);
        context.Push();
        lua_State* state = m_State.Get();
        const CScriptCallScope scope(state, CScriptCallContext::GetCurrentRandom());
        // Set anew for each run, because a reference made in an earlier scope is stale.
        PushScriptReference(state, m_GermanAI.get());
        lua_setglobal(state, "ger");
        std::string result;
        if (luaL_dostring(state, chunk.c_str()) != LUA_OK)
            result = std::string("error: ") + lua_tostring(state, -1);
        else
            result = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        lua_settop(state, 0);
        // A full collection destroys the chunk's commands and actions while the scope is still
        // open. What the outbox holds must therefore be copies, or the tests would later read
        // destroyed objects.
        lua_gc(state, LUA_GCCOLLECT, 0);
        return result;
    }
    bool IsRefused(const std::string& chunk) { return RunAsGermany(chunk).rfind("error: ", 0) == 0; }

    CCommandList Flush()
    {
        CCommandList posted;
        // The commands take their identities here and not when the chunk posts them. The reset
        // then readies the one slot for the next run.
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        return posted;
    }
    // The one command the chunk posts.
    std::unique_ptr<CCommand> PostedBy(const std::string& chunk)
    {
        const std::string result = RunAsGermany(chunk);
        EXPECT_EQ(result.rfind("error: ", 0), std::string::npos) << chunk << ": " << result;
        CCommandList posted = Flush();
        EXPECT_EQ(posted.size(), 1u) << chunk;
        // Null unless there is exactly one command, so callers have to check before they read it.
        return posted.size() == 1 ? std::move(posted.front()) : nullptr;
    }
    template <class T>
    static const T& As(const std::unique_ptr<CCommand>& command)
    {
        // A cast to a reference throws std::bad_cast for another class; the command must not be
        // null.
        return dynamic_cast<const T&>(*command);
    }
    static std::uint32_t Counter() { return CIdRegistry::GetInstance().GetCounter(); }

    CTempFolder m_Folder{"script_command_test"};
    std::unique_ptr<CSession> m_Session;
    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
    std::unique_ptr<COrvAI> m_GermanAI;
    CMersenneTwister m_Random;
    CPassOutbox m_Outbox;
};

struct SChunkCase
{
    const char* m_Chunk;
    const char* m_Expected;
};

std::vector<std::int64_t> ShareRaws(const CChangeSlidersCommand& command)
{
    // Raw values are compared because they are exact; 32768 stands for a whole share.
    std::vector<std::int64_t> raws;
    for (const CFixedPoint64& share : command.GetShares())
        raws.push_back(share.GetRaw());
    return raws;
}
} // namespace

TEST_F(ScriptCommandTest, SliderValuesBecomeSharesInArgumentOrder)
{
    struct SCase
    {
        const char* m_Chunk;
        std::vector<std::int64_t> m_Shares;
    };
    // The whole is 32768, split in proportion to the arguments. 1, 1, 1, 1 gives 32768 / 4 = 8192
    // each. A negative value counts as 0: -5, 2, 0, 2 sums to 4, so each 2 takes 32768 * 2 / 4 =
    // 16384.
    const SCase cases[] = {
        {"ger:Post(CChangeLeadershipCommand(GER, 1, 1, 1, 1))", {8192, 8192, 8192, 8192}},
        {"ger:Post(CChangeLeadershipCommand(GER, -5, 2, 0, 2))", {0, 16384, 0, 16384}},
        {"ger:Post(CChangeInvestmentCommand(GER, 1, 0, 0, 0, 0, 0))", {32768, 0, 0, 0, 0, 0}},
        {"ger:Post(CChangeInvestmentCommand(GER, 1, 1, 0, 0, 0, 2))", {8192, 8192, 0, 0, 0, 16384}},
    };
    for (const SCase& entry : cases)
    {
        const std::unique_ptr<CCommand> command = PostedBy(entry.m_Chunk);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(ShareRaws(As<CChangeSlidersCommand>(command)), entry.m_Shares) << entry.m_Chunk;
        EXPECT_EQ(command->GetControllingCountry(), Tag("GER").GetIndex());
    }
}

// What a script may not pass is a script error, and nothing is posted.
TEST_F(ScriptCommandTest, HostileArgumentsAreScriptErrors)
{
    // Grouped by what is wrong: sliders with no positive value, amounts out of range, nil where an
    // object is needed, and commands for another country. The two chunks that start with return
    // fail in the constructor, before anything could be posted. CCreateVassalCommand names its
    // acting country second, so (GER, ENG) is ENG's command.
    const char* const refused[] = {
        "ger:Post(CChangeLeadershipCommand(GER, 0, 0, 0, 0))",
        "ger:Post(CChangeInvestmentCommand(GER, -1, 0, -2, 0, 0, 0))",
        "ger:Post(CConstructConvoyCommand(GER, true, -1))",
        "ger:Post(CConstructConvoyCommand(GER, true, 1001))",
        "ger:Post(CConstructConvoyCommand(GER, false, 1e12))",
        "ger:Post(CConstructBuildingCommand(GER, nil, 0, 1))",
        "ger:Post(CConstructBuildingCommand(GER, CBuildingDataBase.GetBuilding('industry'), 0, -3))",
        "ger:Post(CConstructUnitCommand(GER, nil, 1, 1, false, GER, CID()))",
        "ger:Post(CConstructUnitCommand(GER, SubUnitList(), 1, 5000, false, GER, CID()))",
        "ger:Post(CStartResearchCommand(GER, nil))",
        "ger:Post(CChangeLawCommand(GER, nil, CLawDataBase.GetLawGroup(1)))",
        "ger:Post(CChangeLawCommand(GER, CLawDataBase.GetLaw(1), nil))",
        "ger:Post(CChangeMinisterCommand(GER, nil, nil))",
        "return CUpgradeRegimentCommand(nil, 1)",
        "return CConstructSingleUnitCommand()",
        // Another country's command.
        "ger:Post(CSetFlagCommand(ENG, CString('f'), true))",
        "ger:Post(CConstructConvoyCommand(ENG, true, 1))",
        "ger:Post(CCreateVassalCommand(GER, ENG))",
        "ger:PostAction(CAllianceAction(ENG, GER))",
        "ger:PostAction(CAllianceAction.Create(ENG, GER))",
        "ger:Post(CSetFlagCommand(CNullTag(), CString('f'), true))",
    };
    for (const char* chunk : refused)
        EXPECT_TRUE(IsRefused(chunk)) << chunk;
    EXPECT_TRUE(Flush().empty());

    // A score posts nothing.
    EXPECT_TRUE(RunAsGermany("ger:Post(CSetFlagCommand(GER, CString('f'), true))", CScriptCallContext::MODE_SCORE)
                    .rfind("error: ", 0) == 0);
    // A flag command for GER goes through in MODE_AI, as
    // ScriptCommandsNameTheirCountryAndReadBackEqual shows, so it is the mode that refuses it
    // here.
    EXPECT_TRUE(Flush().empty());
}

// The orders take no identities when made; the outbox gives each posted
// copy its own blocks, in the constructors' order.
TEST_F(ScriptCommandTest, OrdersTakeTheirBlocksWhenTheOutboxPostsThem)
{
    std::uint32_t c = Counter();
    // o is posted twice and comes out as two commands, each with its own identities.
    ASSERT_EQ(RunAsGermany("local o = CConstructConvoyCommand(GER, true, 3) ger:Post(o) ger:Post(o) "
                           "ger:Post(CConstructBuildingCommand(GER, CBuildingDataBase.GetBuilding('industry'), 0, 2))"
                           " return 1"),
              "1");
    EXPECT_EQ(Counter(), c) << "nothing is reserved on the script's thread";
    const CCommandList posted = Flush();
    ASSERT_EQ(posted.size(), 3u);
    const auto& first = dynamic_cast<const CConstructConvoyCommand&>(*posted[0]);
    const auto& second = dynamic_cast<const CConstructConvoyCommand&>(*posted[1]);
    const auto& building = dynamic_cast<const CConstructBuildingCommand&>(*posted[2]);
    // Three blocks of 7 follow one another in the order of posting: c + 1 to c + 7, c + 8 to c +
    // 14, c + 15 to c + 21. Each first identity is one above the counter as it stood.
    EXPECT_EQ(first.GetFirstId().GetId(), c + 1);
    EXPECT_EQ(second.GetFirstId().GetId(), c + 8) << "each copy its own block";
    EXPECT_EQ(building.GetFirstId().GetId(), c + 15);
    EXPECT_EQ(Counter(), c + 21) << "3 escorts: 7 each; 2 levels: 7";
    EXPECT_TRUE(first.IsEscort());
    EXPECT_EQ(first.GetAmount(), 3);

    // Two brigades, amount 1: 1, then 3, then 2 and 2; a second order follows on.
    c = Counter();
    // The list is emptied after the order is made, and the order still has its two brigades, so it
    // keeps a copy of the list. The chunk returns the size of the emptied list, 0. The second post
    // goes through Clone, which carries the brigades along.
    ASSERT_EQ(RunAsGermany("local list = SubUnitList() "
                           "SubUnitList.Append(list, CSubUnitDataBase.GetSubUnitByIndex(1)) "
                           "SubUnitList.Append(list, CSubUnitDataBase.GetSubUnitByIndex(1)) "
                           "local order = CConstructUnitCommand(GER, list, 1, 1, true, CNullTag(), CID()) "
                           "SubUnitList.RemoveAll(list) "
                           "ger:Post(order) ger:Post(order:Clone(CString(''))) return list:GetSize()"),
              "0");
    const CCommandList units = Flush();
    ASSERT_EQ(units.size(), 2u);
    const auto& unit = dynamic_cast<const CConstructUnitCommand&>(*units[0]);
    const auto& next = dynamic_cast<const CConstructUnitCommand&>(*units[1]);
    // One order takes 8: the construction c + 1, the unit c + 2 to c + 4, the brigades c + 5 and c
    // + 7 with 2 each. The clone then starts at c + 9 and ends at c + 16.
    EXPECT_EQ(unit.GetConstructionId().GetId(), c + 1);
    EXPECT_EQ(unit.GetFirstUnitId().GetId(), c + 2);
    ASSERT_EQ(unit.GetBrigades().GetCount(), 2u);
    EXPECT_EQ(unit.GetBrigades().Get()[0]->GetId().GetId(), c + 5);
    EXPECT_EQ(unit.GetBrigades().Get()[1]->GetId().GetId(), c + 7);
    EXPECT_EQ(next.GetConstructionId().GetId(), c + 9);
    EXPECT_EQ(Counter(), c + 16);
    const std::string text = WriteCommandText(unit);
    // The order was made with a null tag as builder, and that entry is left out of the text; the
    // reserve flag was true and is written.
    EXPECT_EQ(text.find("builder"), std::string::npos) << text;
    EXPECT_NE(text.find("is_reserve"), std::string::npos) << text;
}

TEST_F(ScriptCommandTest, AnEmptyUnitOrderIsNotValid)
{
    // The order can be made from an empty list; it is IsValid that turns it down.
    EXPECT_EQ(RunAsGermany("return CConstructUnitCommand(GER, SubUnitList(), 1, 1, false, GER, CID()):IsValid()"),
              "false");
}

TEST_F(ScriptCommandTest, LendLeaseDataNeedsArraysOfOneLength)
{
    const std::string make = "local c = CChangeLendLeaseDistributionCommand(GER) ";
    struct SCase
    {
        const char* m_Fill;
        std::size_t m_Recipients;
    };
    // Three tags against two shares do not match, so SetData leaves both lists empty instead of
    // cutting the longer one to 2. Two against two are both kept, and two empty arrays are a legal
    // pair.
    const SCase cases[] = {
        {"local tags = CArrayCountryTag(3) tags:SetAt(0, ENG) tags:SetAt(1, SOV) tags:SetAt(2, FRA) "
         "local shares = CArrayFix(2) shares:SetAt(0, CFixedPoint(1)) shares:SetAt(1, CFixedPoint(2)) ",
         0},
        {"local tags = CArrayCountryTag(2) tags:SetAt(0, ENG) tags:SetAt(1, SOV) "
         "local shares = CArrayFix(2) shares:SetAt(0, CFixedPoint(1)) shares:SetAt(1, CFixedPoint(2)) ",
         2},
        {"local tags = CArrayCountryTag(0) local shares = CArrayFix(0) ", 0},
    };
    for (const SCase& entry : cases)
    {
        // The clone is posted and not c itself, so the data must survive both Clone and the copy
        // made by the outbox.
        const std::unique_ptr<CCommand> command =
            PostedBy(make + entry.m_Fill + "c:SetData(tags, shares) ger:Post(c:Clone(CString('')))");
        ASSERT_NE(command, nullptr);
        const auto& lendLease = As<CChangeLendLeaseDistributionCommand>(command);
        EXPECT_EQ(lendLease.GetRecipients().size(), entry.m_Recipients) << entry.m_Fill;
        EXPECT_EQ(lendLease.GetWeights().size(), entry.m_Recipients) << entry.m_Fill;
        // A sender is named before validity is asked. The distribution without recipients is valid
        // as well, so mismatched arrays end in an order that is empty but accepted.
        command->SetSender(CCommand::HOST_MACHINE_ID);
        EXPECT_TRUE(command->IsValid()) << entry.m_Fill;
    }
}

TEST_F(ScriptCommandTest, LawFlagsFollowTheRunningGame)
{
    const std::string post = "local c = CChangeLawCommand(GER, CLawDataBase.GetLaw(1), CLawDataBase.GetLawGroup(1)) ";
    // The running state is set before the chunk makes the command, since both flags follow it:
    // both false while the game stands, both true while it runs.
    State().SetGameRunning(false);
    std::unique_ptr<CCommand> before = PostedBy(post + "ger:Post(c)");
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(As<CChangeLawCommand>(before).IsLawChangeCosting());
    EXPECT_FALSE(As<CChangeLawCommand>(before).IsMessagePosted());

    State().SetGameRunning(true);
    std::unique_ptr<CCommand> running = PostedBy(post + "ger:Post(c)");
    ASSERT_NE(running, nullptr);
    EXPECT_TRUE(As<CChangeLawCommand>(running).IsLawChangeCosting());
    EXPECT_TRUE(As<CChangeLawCommand>(running).IsMessagePosted());
    // SetEnablePostMessage(false) clears the message flag alone; the change still costs.
    std::unique_ptr<CCommand> quiet = PostedBy(post + "c:SetEnablePostMessage(false) ger:Post(c)");
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(As<CChangeLawCommand>(quiet).IsLawChangeCosting());
    EXPECT_FALSE(As<CChangeLawCommand>(quiet).IsMessagePosted());
    State().SetGameRunning(false);
}

// Every command a script makes names the country it acts for, and reads
// back from its text and binary forms as it was written.
TEST_F(ScriptCommandTest, ScriptCommandsNameTheirCountryAndReadBackEqual)
{
    // The liberating and vassal commands name the acting country second, so GER stands in second
    // place there. The flag command goes through Clone. An empty CID is enough, since validity is
    // not asked here.
    const char* const chunks[] = {
        "ger:Post(CConstructConvoyCommand(GER, false, 2))",
        "ger:Post(CToggleMobilizationCommand(GER, true))",
        "ger:Post(CLiberateCountryCommand(ENG, GER))",
        "ger:Post(CCreateVassalCommand(SOV, GER))",
        "ger:Post(CChangeLawCommand(GER, CLawDataBase.GetLaw(1), CLawDataBase.GetLawGroup(1)))",
        "ger:Post(CChangeSpyMission(GER, ENG, SpyMission.SPYMISSION_TECH, 3))",
        "ger:Post(CChangeSpyPriority(GER, ENG, 2))",
        "ger:Post(CConstructBuildingCommand(GER, CBuildingDataBase.GetBuilding('industry'), 0, 1))",
        "ger:Post(CChangeLeadershipCommand(GER, 1, 2, 3, 4))",
        "ger:Post(CChangeInvestmentCommand(GER, 1, 2, 3, 4, 5, 6))",
        "ger:Post(CSetVariableCommand(GER, CString('v'), CFixedPoint(2.5)))",
        "ger:Post(CSetFlagCommand(GER, CString('f'), true):Clone(CString('x')))",
        "ger:Post(CChangePriorityCommand(GER, CID(), -1))",
        "ger:Post(CCancelUnitConstructionCommand(GER, CID()))",
        "ger:PostAction(CAllianceAction(GER, ENG))",
    };
    for (const char* chunk : chunks)
    {
        const std::unique_ptr<CCommand> command = PostedBy(chunk);
        ASSERT_NE(command, nullptr) << chunk;
        EXPECT_EQ(command->GetControllingCountry(), Tag("GER").GetIndex()) << chunk;
        const std::string text = WriteCommandText(*command);
        // Text is the common measure: the command read back from either form is written as text
        // again and compared with the first text, so a field lost in the binary form shows up if
        // the text has it.
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::unique_ptr<CCommand> again =
                ReadCommandBytes(form == CStream::TYPE_TEXT ? text : WriteCommandBinary(*command), form);
            ASSERT_NE(again, nullptr) << chunk << "\n" << text;
            EXPECT_EQ(WriteCommandText(*again), text) << chunk;
        }
    }
}

TEST_F(ScriptCommandTest, ActionsMadeByCreateEqualConstructedOnes)
{
    const char* const classes[] = {
        "CDeclareWarAction", "CGuaranteeAction",  "CInfluenceNation",        "CMilitaryAccessAction",
        "CAllianceAction",   "COfferMilitaryAccessAction", "CRequestLendLeaseAction", "COfferLendLeaseAction",
        "CNapAction",        "CInfluenceAllianceLeader",   "CEmbargoAction",          "CFactionAction",
    };
    // Set before the actions are made, which take the game's date as their own; the loop checks
    // it.
    State().SetDate(COrvDate("1939.5.2"));
    for (const std::string name : classes)
    {
        const std::unique_ptr<CCommand> made = PostedBy("ger:PostAction(" + name + ".Create(GER, ENG))");
        const std::unique_ptr<CCommand> built = PostedBy("ger:PostAction(" + name + "(GER, ENG))");
        ASSERT_TRUE(made != nullptr && built != nullptr) << name;
        EXPECT_EQ(WriteCommandText(*made), WriteCommandText(*built)) << name;
        const CDiplomaticAction& action = *As<CDiplomaticActionCommand>(made).GetAction();
        EXPECT_EQ(action.GetActor(), Tag("GER"));
        EXPECT_EQ(action.GetRecipient(), Tag("ENG"));
        // A new action starts out as a proposal with its value true, without the chunk setting
        // either.
        EXPECT_EQ(action.GetAnswer(), CDiplomaticAction::PROPOSE);
        EXPECT_TRUE(action.GetValue()) << name;
        EXPECT_EQ(action.GetDate(), COrvDate("1939.5.2")) << name;
    }
    const std::unique_ptr<CCommand> offer = PostedBy("ger:PostAction(COfferLendLeaseAction.Create(GER, ENG))");
    // The loop compares Create only with the constructor of the same name; these casts show that
    // offer and request are also the right classes of their own.
    EXPECT_NE(dynamic_cast<const COfferLendLeaseAction*>(As<CDiplomaticActionCommand>(offer).GetAction()), nullptr);
    const std::unique_ptr<CCommand> request = PostedBy("ger:PostAction(CRequestLendLeaseAction.Create(GER, ENG))");
    EXPECT_NE(dynamic_cast<const CRequestLendLeaseAction*>(As<CDiplomaticActionCommand>(request).GetAction()),
              nullptr);
}

TEST_F(ScriptCommandTest, ActionMembersAnswerScripts)
{
    // The first chunk reads the third country before and after SetVersus: SOV, then FRA, joined to
    // SOVFRA. A new licence action has no subunit and zeros for serial, parallel and money, joined
    // to nil000. For the expeditionary force, SetValue(false) changes the text from SENDEXPED's to
    // RESENDEXPED's.
    const SChunkCase cases[] = {
        {"local a = CCallAllyAction.Create(GER, ENG, SOV) local v = tostring(a:GetVersus()) "
         "a:SetVersus(FRA) return v .. tostring(a:GetVersus())",
         "SOVFRA"},
        {"local a = CAllianceAction(GER, ENG) a:SetValue(false) return a:GetValue()", "false"},
        {"local a = CFactionAction(GER, ENG) a:SetValue(false) return a:GetValue()", "false"},
        {"return CAllianceAction(GER, GER):IsSelectable()", "false"},
        {"return CInfluenceNation(CNullTag(), ENG):IsValid()", "false"},
        {"return CInfluenceNation(GER, ENG):IsValid()", "false"},
        {"local a = CSendExpeditionaryForceAction(GER, ENG) "
         "return a:GetClaimType() == CSendExpeditionaryForceAction.SEND and tostring(a:GetTag()) .. tostring(a:GetUnit())",
         "Send a forcenil"},
        {"local a = CSendExpeditionaryForceAction(GER, ENG) a:SetValue(false) return tostring(a:GetTag())",
         "Send it back"},
        {"local a = CLicenceTechnologyAction(GER, ENG) "
         "return tostring(a:GetSubunit()) .. a:GetSerial() .. a:GetParalell() .. tostring(a:GetMoney())",
         "nil000"},
        {"return CPeaceAction(GER, ENG):GetType() + CDebtAction(GER, ENG):GetType()", "0"},
        {"return CDeclareWarAction(GER, ENG):GetAIAcceptance()", "0"},
    };
    for (const SChunkCase& entry : cases)
        EXPECT_EQ(RunAsGermany(entry.m_Chunk), entry.m_Expected) << entry.m_Chunk;
    EXPECT_TRUE(Flush().empty());
}

// Values a script sets beyond the actions' bounds are refused when the
// command is checked, like any sender's.
TEST_F(ScriptCommandTest, ActionValuesBeyondTheirBoundsAreNotValid)
{
    // Unlike the arguments in HostileArgumentsAreScriptErrors, these values pass the setters and
    // the post; the bounds are applied by IsValid, after the command is out.
    const char* const chunks[] = {
        "local a = CLicenceTechnologyAction(GER, ENG) a:SetSerial(-1) ger:PostAction(a)",
        "local a = CLicenceTechnologyAction(GER, ENG) a:SetParallel(1e9) ger:PostAction(a)",
        "local a = CTradeAction(GER, ENG) a:SetTrading(CFixedPoint(-1e9), 4) ger:PostAction(a)",
    };
    for (const char* chunk : chunks)
    {
        const std::unique_ptr<CCommand> command = PostedBy(chunk);
        ASSERT_NE(command, nullptr) << chunk;
        command->SetSender(CCommand::HOST_MACHINE_ID);
        EXPECT_FALSE(command->IsValid()) << chunk;
    }
}

// The hooks that score an action get a copy of it in score mode: what they
// change stays theirs, and what they post fails the hook (scored 0).
TEST_F(ScriptCommandTest, ScoreHooksGetACopyOfTheActionAndPostNothing)
{
    // The hooks run in the thread's own state from GetLuaState and not in m_State, so that state
    // needs the API as well. The initialiser has to be set before GetLuaState makes the state.
    SetLuaStateInitialiser(RegisterScriptApi);
    ASSERT_EQ(luaL_dostring(GetLuaState(),
                            "function DiploScore_CallAlly(ai, actor, recipient, third, action)\n"
                            "  local versus = tostring(action:GetVersus())\n"
                            "  action:SetVersus(actor)\n"
                            "  if versus == 'SOV' then return 42 end\n"
                            "  return 1\n"
                            "end\n"
                            "function DiploScore_RequestLendLease(ai, actor, recipient, third, action)\n"
                            "  CCurrentGameState.Post(CSetFlagCommand(actor, CString('x'), true))\n"
                            "  return 77\n"
                            "end\n"),
              LUA_OK);
    const CCallAllyAction call(Tag("GER"), Tag("ENG"), Tag("SOV"));
    // The hook returns 42 only if it saw SOV before its own SetVersus. That change hits the copy,
    // so call still has SOV afterwards.
    EXPECT_EQ(call.GetAIAcceptance(), 42);
    EXPECT_EQ(call.GetVersus(), Tag("SOV"));
    // The hook would return 77, but its post raises an error first, and a failed hook scores 0.
    EXPECT_EQ(CRequestLendLeaseAction(Tag("GER"), Tag("ENG")).GetAIAcceptance(), 0);
    // Asked from a chunk, the scores are the same: the hook is in score mode even though the chunk
    // around it runs as MODE_AI and may post.
    EXPECT_EQ(RunAsGermany("return CCallAllyAction(GER, ENG, SOV):GetAIAcceptance()"), "42");
    EXPECT_EQ(RunAsGermany("return CRequestLendLeaseAction.Create(GER, ENG):GetAIAcceptance()"), "0");
    EXPECT_TRUE(Flush().empty());
    // Released here, so that the hooks do not stay in the state for later tests; the initialiser
    // is taken out after it.
    ReleaseLuaState();
    SetLuaStateInitialiser(nullptr);
}
