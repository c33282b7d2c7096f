// The outboxes of the parallel passes and the queue of units to remove: what
// worker threads leave is carried out in index order, and removals come out
// sorted, each once.

#include "gamestate/pass_outbox.h"
#include "gamestate/session_door.h"
#include "gamestate/unit_removal_queue.h"
#include "net/net_message.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "support/local_session.h"

#include <gtest/gtest.h>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

TEST(PassOutbox, SlotsAreCarriedOutInIndexOrder)
{
    CPassOutbox outbox;
    constexpr unsigned COUNT = 200;
    outbox.Reset(COUNT);
    std::vector<unsigned> done;
    tbb::parallel_for(tbb::blocked_range<unsigned>(0, COUNT, 1), [&](const tbb::blocked_range<unsigned>& range) {
        for (unsigned i = range.end(); i-- > range.begin();)
        {
            outbox.Defer(i, [&done, i] { done.push_back(i * 2); });
            outbox.Defer(i, [&done, i] { done.push_back(i * 2 + 1); });
        }
    });
    EXPECT_TRUE(done.empty());
    outbox.Flush();
    ASSERT_EQ(done.size(), 2 * COUNT);
    for (unsigned i = 0; i < done.size(); ++i)
        ASSERT_EQ(done[i], i);
    outbox.Flush();
    EXPECT_EQ(done.size(), 2 * COUNT);
}

// The slots are kept from pass to pass for their room: a later pass, of
// fewer elements or more, carries out only what it was given.
TEST(PassOutbox, ALaterPassRunsOnlyItsOwnEntries)
{
    CPassOutbox outbox;
    std::vector<int> done;
    outbox.Reset(3);
    for (int i = 0; i < 3; ++i)
        outbox.Defer(static_cast<std::size_t>(i), [&done, i] { done.push_back(i); });
    outbox.Flush();
    for (const std::size_t count : {std::size_t{2}, std::size_t{4}})
    {
        done.clear();
        outbox.Reset(count);
        outbox.Defer(count - 1, [&done] { done.push_back(10); });
        outbox.Defer(0, [&done] { done.push_back(20); });
        outbox.Flush();
        EXPECT_EQ(done, (std::vector<int>{20, 10})) << count;
    }
}

TEST(UnitRemovalQueue, TakesSortedIdentitiesOnceWhateverThePushOrder)
{
    CUnitRemovalQueue queue;
    std::vector<std::thread> threads;
    for (std::uint32_t t = 0; t < 4; ++t)
        threads.emplace_back([&queue, t] {
            for (std::uint32_t id = 50; id-- > 0;)
                queue.Push(CID(41 + (id + t) % 2, id));
        });
    for (std::thread& thread : threads)
        thread.join();
    const std::vector<CID> taken = queue.TakeSorted();
    ASSERT_EQ(taken.size(), 100u);
    for (std::size_t i = 0; i < taken.size(); ++i)
    {
        EXPECT_EQ(taken[i].GetType(), i < 50 ? 41u : 42u);
        EXPECT_EQ(taken[i].GetId(), static_cast<std::uint32_t>(i % 50));
    }
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_TRUE(queue.TakeSorted().empty());
}

namespace
{
// A command that says whether it may be prepared, counts its checks, and may
// name a token whose identity it carries.
class COutboxProbeCommand : public TCommand<COutboxProbeCommand, TOKEN_x, false>
{
public:
    COutboxProbeCommand() = default;
    COutboxProbeCommand(int value, bool preparable, std::uint32_t token)
        : m_Value(value), m_Preparable(preparable), m_Token(token)
    {
    }

    void WriteMembers(CWriter& writer) const override
    {
        writer.WriteInt(TOKEN_value, m_Value);
        writer.WriteMemberName(TOKEN_target);
        writer.WriteId(m_TokenId);
        CCommand::WriteMembers(writer);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_value: reader.ReadInt(m_Value); return true;
        case TOKEN_target: reader.ReadId(m_TokenId); return true;
        default: return CCommand::ReadMember(reader, token);
        }
    }
    // Every fifth is refused.
    bool IsValid() const override
    {
        Checks().fetch_add(1);
        return m_Value % 5 != 0;
    }
    bool MayBePreparedOffThread() const override { return m_Preparable; }
    std::uint32_t GetIdToken() const override { return m_Token; }
    CID ReserveTokenId() override
    {
        m_TokenId = CID(4800, ++Reserved());
        return m_TokenId;
    }
    void TakeTokenId(const CID& id) override { m_TokenId = id; }

    static std::atomic<int>& Checks()
    {
        static std::atomic<int> checks{0};
        return checks;
    }
    static std::uint32_t& Reserved()
    {
        static std::uint32_t reserved = 0;
        return reserved;
    }

private:
    int m_Value = 0;
    bool m_Preparable = false;
    std::uint32_t m_Token = 0;
    CID m_TokenId;
};

struct SFlushed
{
    // The queued commands' bytes, senders and sources, and what the deferred
    // entries saw, in order.
    std::vector<std::string> m_Queued;
    std::vector<std::string> m_Deferred;
    bool operator==(const SFlushed&) const = default;
};

// Slots of very different sizes, so that the preparation's tasks start
// inside slots and cross empty ones; two commands in three may be prepared
// when they name no token, and deferred lines and learners sit among the
// commands.
SFlushed FlushMixedSlots(bool prepare, int& preparable)
{
    const std::unique_ptr<CSession> session = MakeLocalSession();
    const CHeldSession held(session.get());
    session->SetNetworkTick(12);
    COutboxProbeCommand::Checks() = 0;
    COutboxProbeCommand::Reserved() = 0;
    SFlushed flushed;
    CPassOutbox outbox;
    const std::vector<int> sizes = {0, 1, 40, 0, 0, 130, 3, 0, 17};
    outbox.Reset(sizes.size());
    preparable = 0;
    int value = 0;
    for (std::size_t slot = 0; slot < sizes.size(); ++slot)
    {
        std::uint32_t token = 0;
        for (int i = 0; i < sizes[slot]; ++i)
        {
            ++value;
            if (i % 9 == 4)
                token = outbox.NewIdToken(slot);
            const std::uint32_t named = i % 9 >= 4 && i % 9 <= 5 ? token : 0;
            const bool mayPrepare = value % 3 != 0;
            preparable += mayPrepare && named == 0 ? 1 : 0;
            outbox.PostCommand(slot, std::make_unique<COutboxProbeCommand>(value, mayPrepare, named));
            if (i % 11 == 7)
                outbox.Defer(slot, [&flushed, &session] {
                    flushed.m_Deferred.push_back("posted " + std::to_string(session->GetPostedCommandCount()));
                });
            if (i % 9 == 6)
                outbox.LearnTokenId(slot, token, [&flushed](const CID& id) {
                    flushed.m_Deferred.push_back("learnt " + std::to_string(id.GetId()));
                });
        }
    }
    if (prepare)
    {
        outbox.PrepareCommands();
        EXPECT_EQ(COutboxProbeCommand::Checks().load(), preparable);
        EXPECT_TRUE(flushed.m_Deferred.empty());
    }
    outbox.Flush();
    session->GetEndpoint().Update(false);
    for (const auto& command : session->GetEndpoint().GetCommands())
    {
        const CByteBuffer packet = WriteCommandPacket(*command);
        flushed.m_Queued.push_back(std::string(packet.GetData(), packet.GetData() + packet.GetSize()) + " from " +
                                   std::to_string(command->GetSender()) + " " + command->GetSourceName());
    }
    session->GetEndpoint().ClearCommands();
    return flushed;
}
} // namespace

// The commands prepared on the workers are posted as the plain flush posts
// them: the same bytes, identities in slot order, the tokens' identities and
// the deferred entries where they were.
TEST(PassOutbox, PreparedCommandsArePostedAsThePlainFlushPostsThem)
{
    CommandPrototypes::Register(std::make_unique<COutboxProbeCommand>());
    int preparable = 0;
    const SFlushed plain = FlushMixedSlots(false, preparable);
    const SFlushed prepared = FlushMixedSlots(true, preparable);
    CommandPrototypes::Remove(COutboxProbeCommand::TYPE);
    ASSERT_GT(preparable, 80);
    ASSERT_GT(plain.m_Queued.size(), 150u);
    EXPECT_EQ(prepared, plain);
}
