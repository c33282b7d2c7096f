/*
 * Drives sessions, nearly all in local mode, through posting, updating, synchronising and holding,
 * and judges them by what the probe commands recorded. A posted command waits at the endpoint
 * until an Update runs it; some tests instead place commands straight into the endpoint's lists,
 * as if they had arrived there. The run log and the hook inside Execute are static and shared by
 * all sessions, so the fixture resets them for each test. A post reaches every live local
 * endpoint, so the number of sessions a test keeps alive affects what runs. Logged lines are
 * counted where a skipped or refused step is otherwise hard to see.
 */
#include "net/session.h"

#include "net/local_endpoint.h"
#include "net/net_message.h"
#include "net/session_endpoint.h"
#include "probe_command.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace
{
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLogger(new CRecordingLogger(&m_Lines)); }
    void TearDown() override { ResetLogging(); }

    // The session counts as a live local endpoint for as long as the returned pointer holds it,
    // and posts to any other local session reach it too.
    static std::unique_ptr<CSession> MakeLocal(const std::string& name)
    {
        return std::make_unique<CSession>(name, CSession::INITIAL_ADDRESS_TEXT, CSessionConfiguration::MODE_LOCAL,
                                          CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
    }
    // Counts the lines that contain the text anywhere, so a test can name just the fixed part of a
    // message. A line with the text twice counts once.
    int CountLogged(const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const SLoggedLine& line) {
            return line.m_Text.find(text) != std::string::npos;
        }));
    }
    std::vector<int> RunValues() const
    {
        std::vector<int> values;
        for (const SProbeRun& run : SProbeLog::Runs())
            values.push_back(run.m_Value);
        return values;
    }

    // Hooks set in the tests capture locals by reference; the destructor of this member clears the
    // hook, so none is carried into the next test.
    CProbePrototypes m_Prototypes;
    std::vector<SLoggedLine> m_Lines;
};

// The runs each command found done when the hook before it ran.
std::vector<std::size_t> g_RunsBeforeCommands;

// Runs before the command adds its own entry to the log, so the first command notes 0, the second
// 1. It is a plain function passed by address, which is why it writes to a global.
void NoteRunsBeforeCommand()
{
    g_RunsBeforeCommands.push_back(SProbeLog::Runs().size());
}

class CEventRecorder : public CSessionInfoObserver
{
public:
    void OnSessionChanged(int event) override { m_Events.push_back(event); }
    std::vector<int> m_Events;
};
} // namespace

TEST_F(SessionTest, LocalPostsRunAtTheNextUpdateInOrder)
{
    const auto session = MakeLocal("local");
    // A local session is running as soon as it is constructed; it needs no Update and no
    // synchronisation first.
    EXPECT_EQ(session->GetState(), CSession::STATE_RUNNING);
    EXPECT_TRUE(session->HasAuthority());

    session->PostCommand(std::make_unique<CProbeCommand>(10));
    session->PostCommand(std::make_unique<CProbeCommand>(99, false));
    session->PostCommand(std::make_unique<CProbeTwinCommand>(20));
    auto spoofed = std::make_unique<CProbeCommand>(30);
    spoofed->SetSender(7);
    session->PostCommand(std::move(spoofed));
    // Posting only queues: nothing may run before the update.
    EXPECT_TRUE(SProbeLog::Runs().empty());

    ASSERT_TRUE(session->Update());
    ASSERT_EQ(RunValues(), (std::vector<int>{10, 20, 30}));
    const auto& runs = SProbeLog::Runs();
    for (std::size_t i = 0; i < runs.size(); ++i)
    {
        // The invalid post took no identity: it never reached the queue.
        EXPECT_EQ(runs[i].m_Identity, i + 1);
        EXPECT_EQ(runs[i].m_Sender, 1) << "the payload's sender never counts";
        EXPECT_EQ(runs[i].m_Source, "local");
    }
    // Only the kept class is cloned for joining machines.
    EXPECT_EQ(session->GetSynchList().size(), 2u);
    // Every command that ran leaves its identity here, kept or not: three, against two in the
    // synch list, which leaves out the twin with value 20. The tick below moves once for each
    // update, not for each command.
    EXPECT_EQ(session->GetRecentIdentities().size(), 3u);
    EXPECT_EQ(session->GetNetworkTick(), 1);
}

// The hook runs before every command that runs, of a batch or of the early
// list, and never for one refused.
TEST_F(SessionTest, TheHookBeforeACommandRunsBeforeEachCommandThatRuns)
{
    const auto session = MakeLocal("hooked");
    g_RunsBeforeCommands.clear();
    // The hook is static and serves every session, so it has to be set back to null before the
    // test ends.
    CSession::SetBeforeCommand(&NoteRunsBeforeCommand);
    session->PostCommand(std::make_unique<CProbeCommand>(10));
    session->PostCommand(std::make_unique<CProbeCommand>(99, false));
    session->PostCommand(std::make_unique<CProbeCommand>(20));
    session->Update();
    auto early = std::make_unique<CProbeCommand>(30);
    early->SetIdentity(500);
    // Placed directly in the early list with an identity of its own, so this command never goes
    // through PostCommand.
    session->GetEndpoint().GetEarlyCommands().push_back(std::move(early));
    session->Update();
    // Without the hook, 40 runs but is not noted: four runs and three notes. The refused 99
    // appears in neither.
    CSession::SetBeforeCommand(nullptr);
    session->PostCommand(std::make_unique<CProbeCommand>(40));
    session->Update();
    EXPECT_EQ(RunValues(), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(g_RunsBeforeCommands, (std::vector<std::size_t>{0, 1, 2}));
}

TEST_F(SessionTest, EveryLiveLocalEndpointGetsItsOwnCopy)
{
    const auto first = MakeLocal("first");
    const auto second = MakeLocal("second");
    first->PostCommand(std::make_unique<CProbeCommand>(5));
    first->Update();
    second->Update();
    ASSERT_EQ(SProbeLog::Runs().size(), 2u);
    EXPECT_EQ(SProbeLog::Runs()[0].m_Source, "first");
    EXPECT_EQ(SProbeLog::Runs()[1].m_Source, "second");
    // The copies share one identity, since it belongs to the post and not to the endpoint that
    // runs it.
    EXPECT_EQ(SProbeLog::Runs()[0].m_Identity, SProbeLog::Runs()[1].m_Identity);
}

// What a saved game keeps of the session: the commands posted during the last
// update's execution, copied in order and left to run.
TEST_F(SessionTest, WaitingCommandsAreCopiedInOrderAndStillRun)
{
    const auto session = MakeLocal("saving");
    // Posts from inside Execute come too late for the batch that is running, so 2 and 3 are still
    // waiting when the update returns.
    SProbeLog::Hook() = [&](int value) {
        if (value == 1)
        {
            session->PostCommand(std::make_unique<CProbeCommand>(2));
            session->PostCommand(std::make_unique<CProbeTwinCommand>(3));
        }
    };
    session->PostCommand(std::make_unique<CProbeCommand>(1));
    session->Update();
    SProbeLog::Hook() = nullptr;

    CCommandList waiting;
    session->GetEndpoint().CopyWaitingCommands(waiting);
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(static_cast<const CProbeCommand&>(*waiting[0]).GetValue(), 2);
    EXPECT_EQ(waiting[1]->GetType(), CProbeTwinCommand::TYPE);
    EXPECT_EQ(static_cast<const CProbeTwinCommand&>(*waiting[1]).GetValue(), 3);

    // The copies did not take the commands out of the queue: the originals run now, in posting
    // order.
    session->Update();
    EXPECT_EQ(RunValues(), (std::vector<int>{1, 2, 3}));
    // Emptied first, so that whatever is found afterwards can only come from the second copy.
    waiting.clear();
    session->GetEndpoint().CopyWaitingCommands(waiting);
    EXPECT_TRUE(waiting.empty());
}

TEST_F(SessionTest, TicksPastTheStampRangeStampZero)
{
    const auto session = MakeLocal("ticks");
    // 32767 is the largest signed 16-bit number. One tick more stamps 0; the stamp neither wraps
    // to a negative number nor stays at the maximum.
    const struct
    {
        int tick;
        int stamp;
    } cases[] = {{0, 0}, {32767, 32767}, {32768, 0}, {100000, 0}};
    for (const auto& c : cases)
    {
        session->SetNetworkTick(c.tick);
        session->PostCommand(std::make_unique<CProbeCommand>(c.tick));
        // Updating the endpoint alone moves the post into its command list without executing it,
        // so the stamp can be read there.
        session->GetEndpoint().Update(false);
        CCommandList& commands = session->GetEndpoint().GetCommands();
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands.front()->GetTickStamp(), c.stamp) << c.tick;
        // The session never ran the command, so it has to be cleared here or the next case would
        // find two.
        session->GetEndpoint().ClearCommands();
    }
}

TEST_F(SessionTest, EarlyCommandsRunOnceAmongTheLastHundredIdentities)
{
    const auto session = MakeLocal("early");
    // A reference to the endpoint's own list. Update consumes what is in it, so the second round
    // can fill the same list again.
    CCommandList& early = session->GetEndpoint().GetEarlyCommands();
    // One identity more than the history holds: 101 pushes out 1, and 2 to 101 remain.
    for (std::uint32_t identity = 1; identity <= 101; ++identity)
    {
        auto command = std::make_unique<CProbeCommand>(static_cast<int>(identity));
        command->SetIdentity(identity);
        early.push_back(std::move(command));
    }
    session->Update();
    ASSERT_EQ(SProbeLog::Runs().size(), 101u);

    // Identity 2 is among the last hundred, 1 has left them; 0 always runs.
    for (const std::uint32_t identity : {2u, 1u, 0u, 0u})
    {
        // The offset of 1000 tells these commands from the first round: identity 2 would show up
        // as 1002.
        auto command = std::make_unique<CProbeCommand>(1000 + static_cast<int>(identity));
        command->SetIdentity(identity);
        early.push_back(std::move(command));
    }
    session->Update();
    const std::vector<int> values = RunValues();
    // Skips the 101 runs of the first round. 1002 is absent as a double, and both commands with
    // identity 0 ran, so 0 is not checked for doubles.
    EXPECT_EQ(std::vector<int>(values.begin() + 101, values.end()), (std::vector<int>{1001, 1000, 1000}));
    EXPECT_EQ(CountLogged("Command double! Skipping."), 1);
    // Early commands are never kept.
    EXPECT_TRUE(session->GetSynchList().empty());
}

TEST_F(SessionTest, AnUpdateInsideACommandIsSkippedAndLosesNothing)
{
    const auto session = MakeLocal("reentrant");
    // Runs inside both commands, so Update is called twice from within the outer one. Each inner
    // call returns true, as a normal update does, and logs that it was skipped.
    SProbeLog::Hook() = [&](int value) {
        if (value == 1)
            session->PostCommand(std::make_unique<CProbeCommand>(3));
        EXPECT_TRUE(session->Update());
    };
    session->PostCommand(std::make_unique<CProbeCommand>(1));
    session->PostCommand(std::make_unique<CProbeCommand>(2));
    session->Update();
    EXPECT_EQ(RunValues(), (std::vector<int>{1, 2}));
    EXPECT_EQ(CountLogged("Update within execution. Skipping."), 2);
    // The executing mark has to be lowered when the batch ends, or every later update would be
    // skipped as well.
    EXPECT_FALSE(session->IsExecuting());
    // The command posted and taken up during the first update runs at the next.
    SProbeLog::Hook() = nullptr;
    session->Update();
    EXPECT_EQ(RunValues(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SessionTest, SynchroniseReplaysKeptCommandsWithUpdatesEveryFifth)
{
    CCommandList kept;
    // Value 7 is written as invalid, so it is in the data but fails the check during the replay.
    for (int value = 1; value <= 12; ++value)
        kept.push_back(std::make_unique<CProbeCommand>(value, value != 7));
    const auto session = MakeLocal("joiner");
    session->SetSynchronisationData(WriteKeptCommandList(kept));
    CEventRecorder recorder;
    session->AddObserver(&recorder);
    // Synchronise replays only in this state, so the data is set first and the state after it.
    session->SetState(CSession::STATE_SYNCH_DATA_RECEIVED);

    std::vector<int> ticks;
    // Notes the tick at each command that runs. Values 1 to 5 see tick 1; the update after the
    // fifth makes it 2 for 6, 8, 9 and 10; the one after the tenth makes it 3 for 11 and 12. The
    // refused 7 still counts towards the fives, which is why tick 2 appears only four times.
    SProbeLog::Hook() = [&](int) { ticks.push_back(session->GetNetworkTick()); };
    session->Synchronise();

    // One update before the replay, after the 5th and 10th, one at the end.
    EXPECT_EQ(ticks, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(session->GetNetworkTick(), 4);
    // The invalid kept command is checked and skipped, not replayed.
    const std::vector<int> values = RunValues();
    EXPECT_EQ(std::count(values.begin(), values.end(), 7), 0);
    EXPECT_EQ(CountLogged("Atempted to execute invalid order with stamp"), 1);
    EXPECT_EQ(session->GetState(), CSession::STATE_RUNNING);
    EXPECT_EQ(recorder.m_Events, (std::vector<int>{CSession::EVENT_SYNCH_DATA_RECEIVED, CSession::EVENT_RUNNING}));
    // All twelve are kept, the invalid one included, although only eleven ran.
    EXPECT_EQ(session->GetSynchList().size(), 12u);
    // The recorder is declared after the session and so is destroyed before it; the session must
    // not keep a pointer to it.
    session->RemoveObserver(&recorder);
}

TEST_F(SessionTest, SynchroniseOutsideItsStateOrWithoutData)
{
    const auto session = MakeLocal("plain");
    // The session is already running, so this call only logs its request: no update happens and
    // the tick stays at 0.
    session->Synchronise();
    EXPECT_EQ(CountLogged("REQUESTING SYNCH"), 1);
    EXPECT_EQ(session->GetNetworkTick(), 0);

    // The right state but no data set: the session still ends up running and logs that the game
    // state was empty.
    session->SetState(CSession::STATE_SYNCH_DATA_RECEIVED);
    session->Synchronise();
    EXPECT_EQ(session->GetState(), CSession::STATE_RUNNING);
    EXPECT_EQ(CountLogged("Connected with previously empty gamestate"), 1);
}

TEST_F(SessionTest, StatesThatStopOrIdleTheUpdate)
{
    const auto session = MakeLocal("states");
    CEventRecorder recorder;
    session->AddObserver(&recorder);
    session->PostCommand(std::make_unique<CProbeCommand>(1));
    // In this state Update reports success but does no work, so the tick stays at 0 and the posted
    // command keeps waiting.
    session->SetState(CSession::STATE_HOT_JOIN_DECLINED);
    EXPECT_TRUE(session->Update());
    EXPECT_EQ(session->GetNetworkTick(), 0);
    // Here Update returns false, which sets a refused session apart from one that is merely idle.
    session->SetState(CSession::STATE_REFUSED);
    EXPECT_FALSE(session->Update());
    // Only notes the loss. Its two events are recorded after EVENT_RUNNING although this call
    // comes before the change of state, so they are raised later.
    session->SetHostLost();
    session->SetState(CSession::STATE_RUNNING);
    EXPECT_TRUE(session->Update());
    // The command posted before the two blocking states was not lost and runs at the first working
    // update.
    EXPECT_EQ(RunValues(), (std::vector<int>{1}));
    EXPECT_EQ(recorder.m_Events,
              (std::vector<int>{CSession::EVENT_HOT_JOIN_DECLINED, CSession::EVENT_REFUSED, CSession::EVENT_RUNNING,
                                CSession::EVENT_HOST_LOST, CSession::EVENT_HOST_LOST_FOLLOW_UP}));
    session->RemoveObserver(&recorder);
}

TEST_F(SessionTest, MachinesAndTheUnbuiltModes)
{
    const auto session = MakeLocal("machines");
    session->AddMachine(1);
    session->AddMachine(3);
    session->AddMachine(3);
    // Machine 3 was added twice and one removal takes both entries, which leaves 1 and puts 3
    // among the lost twice. The unknown 9 changes nothing and gives the same count.
    EXPECT_EQ(session->RemoveMachine(3), 1);
    EXPECT_EQ(session->RemoveMachine(9), 1);
    EXPECT_EQ(session->TakeLostMachines(), (std::vector<int>{3, 3}));
    // Taking the lost machines empties the list, so each loss is handed out once.
    EXPECT_TRUE(session->TakeLostMachines().empty());

    // A lobby entry's configuration makes a local session.
    CSession entry(CSessionConfiguration("game", "127.0.0.1", "NO_GAME", 0, CVersion(), false));
    EXPECT_EQ(entry.GetState(), CSession::STATE_RUNNING);
    // The meta server's endpoint is not built: its session does nothing.
    const CSessionConfiguration metaConfiguration("meta", "", 1638, "game", 0, 6,
                                                  CSessionConfiguration::MODE_META_SERVER, 0, CVersion(), false);
    CSession meta(metaConfiguration);
    // With no endpoint built there are no machines. Posting and updating have to be harmless and
    // leave only an error in the log, while the session can still be found by name.
    EXPECT_TRUE(meta.GetMachineIds().empty());
    meta.PostCommand(std::make_unique<CProbeCommand>(1));
    meta.Update();
    EXPECT_TRUE(SProbeLog::Runs().empty());
    EXPECT_TRUE(WasLogged(m_Lines, LOG_CATEGORY_ERROR));
    EXPECT_EQ(CSession::FindSession("meta"), &meta);
}

// A machine that receives the host's game whole: the kept commands are kept,
// not replayed; while it holds, targeted commands run at once and the others
// wait, those before the game's start are dropped, and the rest run first
// at the first update after the hold, before anything that arrives later.
TEST_F(SessionTest, HoldingRunsTargetedCommandsAndKeepsTheOthersForAfterTheLoad)
{
    CCommandList kept;
    kept.push_back(std::make_unique<CProbeCommand>(1));
    const auto session = MakeLocal("holder");
    session->SetSynchronisationData(WriteKeptCommandList(kept));
    session->SetState(CSession::STATE_SYNCH_DATA_RECEIVED);
    std::vector<int> observed;
    // The cast is unchecked and holds because this test uses no command class but CProbeCommand.
    session->SetExecutedObserver([&](const CCommand& command) {
        observed.push_back(static_cast<const CProbeCommand&>(command).GetValue());
    });
    // Ends in the holding state instead of the running one. The kept command goes to the synch
    // list without being executed, as the host's whole game already contains its effect.
    session->SynchroniseHolding();
    EXPECT_EQ(session->GetState(), CSession::STATE_HOLDING);
    EXPECT_TRUE(RunValues().empty());
    EXPECT_EQ(session->GetSynchList().size(), 1u);

    // Puts a command into the endpoint's list as if it had come from another machine, so it passes
    // no posting step. The targeted flag decides whether it runs during the hold.
    const auto arrive = [&](int value, bool targeted) {
        auto command = std::make_unique<CProbeCommand>(value);
        command->SetTargetAsynchronous(targeted);
        session->GetEndpoint().GetCommands().push_back(std::move(command));
    };
    arrive(10, false);
    arrive(11, true);
    arrive(12, false);
    session->Update();
    // Of the three arrivals only the targeted 11 runs; 10 and 12 are held, hence the count of 2.
    EXPECT_EQ(RunValues(), (std::vector<int>{11}));
    EXPECT_EQ(session->GetHeldCommandCount(), 2u);

    // The game's start came: what waited is in the game.
    session->DropHeldCommands();
    // After the drop, 10 and 12 never run. The update puts 20 among the held commands, while 21 is
    // still in the endpoint's list when the hold ends and 22 joins it there. The next update runs
    // the held 20 first and then the list, which gives 20, 21, 22.
    arrive(20, false);
    session->Update();
    arrive(21, false);
    session->EndHold();
    EXPECT_EQ(session->GetState(), CSession::STATE_RUNNING);
    arrive(22, false);
    session->Update();
    EXPECT_EQ(RunValues(), (std::vector<int>{11, 20, 21, 22}));
    // The observer hears of every executed command in the same order, whether it ran during the
    // hold or after it.
    EXPECT_EQ(observed, (std::vector<int>{11, 20, 21, 22}));
    // Holding ends only a hold.
    session->EndHold();
    EXPECT_EQ(session->GetState(), CSession::STATE_RUNNING);
}

namespace
{
// A queued command as the machines would see it: its bytes (tick and
// identity included), its sender and the session that reads it.
struct SQueued
{
    std::vector<std::uint8_t> m_Bytes;
    int m_Sender;
    std::string m_Source;
    // Compares all three members, so two queues are equal only if bytes, sender and source match
    // entry by entry.
    bool operator==(const SQueued&) const = default;
};

// Empties the session's queue into comparable records. Only the endpoint is updated, so the posts
// reach its command list without running, and each is then written out as the packet it would
// make.
std::vector<SQueued> TakeQueued(CSession& session)
{
    session.GetEndpoint().Update(false);
    std::vector<SQueued> queued;
    for (const auto& command : session.GetEndpoint().GetCommands())
    {
        const CByteBuffer packet = WriteCommandPacket(*command);
        queued.push_back({std::vector<std::uint8_t>(packet.GetData(), packet.GetData() + packet.GetSize()),
                          command->GetSender(), command->GetSourceName()});
    }
    session.GetEndpoint().ClearCommands();
    return queued;
}

struct SPostCase
{
    int m_Value;
    bool m_Valid;
    bool m_Asynchronous;
    // Asks for preparation on the worker thread; it has no effect in the run that posts everything
    // plainly.
    bool m_Prepared;
};

std::unique_ptr<CCommand> MakePost(const SPostCase& post)
{
    auto command = std::make_unique<CProbeTwinCommand>(post.m_Value, post.m_Valid);
    command->SetTargetAsynchronous(post.m_Asynchronous);
    // A payload's sender never counts.
    command->SetSender(9);
    return command;
}
} // namespace

// Prepared on another thread, all before the first post, and posted among
// plain posts: the queue holds what plain posts alone would have queued,
// identities in posting order, none for a refused or a targeted command.
TEST_F(SessionTest, PreparedPostsQueueWhatPlainPostsQueue)
{
    // Mixes valid, invalid, targeted and prepared commands so that prepared and plain posts
    // alternate. Three of the ten are invalid, 3, 6 and 9, which leaves seven in the queue.
    const std::vector<SPostCase> posts = {
        {1, true, false, true},  {2, true, false, false}, {3, false, false, true}, {4, true, true, true},
        {5, true, false, true},  {6, false, false, false}, {7, true, false, false}, {8, true, false, true},
        {9, false, true, true},  {10, true, false, true},
    };
    // Each run builds a session of its own, so identities start afresh and the results can be
    // compared. The session is gone when the lambda returns, so the second run again has just one
    // live local endpoint, which CanPrepareCommands depends on.
    const auto run = [&](bool prepare) {
        const auto session = MakeLocal("prepared");
        // A tick other than 0 makes a missing stamp visible in the compared bytes.
        session->SetNetworkTick(77);
        EXPECT_TRUE(session->CanPrepareCommands());
        std::vector<std::unique_ptr<CCommand>> commands;
        for (const SPostCase& post : posts)
            commands.push_back(MakePost(post));
        // Sized before the thread starts, so the worker fills existing slots and the vector never
        // reallocates under it.
        std::vector<SPreparedCommand> prepared(posts.size());
        std::thread worker([&] {
            for (std::size_t i = 0; i < posts.size(); ++i)
                if (prepare && posts[i].m_Prepared)
                    prepared[i] = session->PrepareCommand(*commands[i]);
        });
        // The worker reads the commands that the loop below moves away, so it has to finish before
        // the first post.
        worker.join();
        // A slot the worker left alone is not prepared, so its command takes the plain path.
        // Posting follows the order of the list in either case, which keeps the identities
        // comparable.
        for (std::size_t i = 0; i < posts.size(); ++i)
            if (prepared[i].IsPrepared())
                session->PostPrepared(std::move(commands[i]), std::move(prepared[i]));
            else
                session->PostCommand(std::move(commands[i]));
        EXPECT_EQ(session->GetPostedCommandCount(), 8u);
        return TakeQueued(*session);
    };
    const std::vector<SQueued> plain = run(false);
    // Guards the comparison below: two empty queues would also be equal.
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(run(true), plain);
}

// A prepared command holds for the endpoints live when it was prepared: one
// posted after another local endpoint appeared is posted whole, checked
// again, and reaches both.
TEST_F(SessionTest, APreparedCommandIsPostedWholeOnceAnotherLocalEndpointLives)
{
    const auto first = MakeLocal("first");
    auto valid = std::make_unique<CProbeCommand>(5);
    auto refused = std::make_unique<CProbeCommand>(6, false);
    // Both are prepared while the first session is the only live one; the second is created
    // afterwards, which makes the preparation out of date.
    SPreparedCommand validPrepared = first->PrepareCommand(*valid);
    SPreparedCommand refusedPrepared = first->PrepareCommand(*refused);
    ASSERT_TRUE(validPrepared.IsPrepared());
    const auto second = MakeLocal("second");
    EXPECT_FALSE(first->CanPrepareCommands());
    // The refused command is posted first on purpose. It must be turned away again without using
    // up an identity, so the valid one still gets 1.
    first->PostPrepared(std::move(refused), std::move(refusedPrepared));
    first->PostPrepared(std::move(valid), std::move(validPrepared));
    first->Update();
    second->Update();
    // One post and two runs of 5, one in each session. Had the prepared form been used as it was,
    // the second session would have been left out.
    ASSERT_EQ(RunValues(), (std::vector<int>{5, 5}));
    EXPECT_EQ(SProbeLog::Runs()[0].m_Source, "first");
    EXPECT_EQ(SProbeLog::Runs()[1].m_Source, "second");
    EXPECT_EQ(SProbeLog::Runs()[0].m_Identity, 1u);
    EXPECT_EQ(SProbeLog::Runs()[1].m_Identity, 1u);
}
