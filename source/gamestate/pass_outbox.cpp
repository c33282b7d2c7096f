// The outboxes of the parallel passes.

#include "gamestate/pass_outbox.h"

#include "gamestate/session_door.h"
#include "net/command.h"
#include "net/session.h"
#include "platform/log.h"
#include "platform/prefetch.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cassert>

CPassOutbox::~CPassOutbox() = default;

// The slots kept from the last pass keep their room, so that a pass of the
// same elements grows no slot again.
void CPassOutbox::Reset(std::size_t count)
{
    m_Slots.resize(count);
    for (std::vector<SEntry>& slot : m_Slots)
        slot.clear();
    m_TokenCounts.assign(count, 0);
}

void CPassOutbox::Defer(std::size_t index, std::function<void()> action)
{
    assert(index < m_Slots.size());
    m_Slots[index].push_back(SEntry{std::move(action), nullptr, nullptr, 0, {}});
}

void CPassOutbox::PostCommand(std::size_t index, std::unique_ptr<CCommand> command)
{
    assert(index < m_Slots.size());
    m_Slots[index].push_back(SEntry{nullptr, std::move(command), nullptr, 0, {}});
}

std::uint32_t CPassOutbox::NewIdToken(std::size_t index)
{
    assert(index < m_TokenCounts.size());
    return ++m_TokenCounts[index];
}

void CPassOutbox::LearnTokenId(std::size_t index, std::uint32_t token, std::function<void(const CID&)> learner)
{
    assert(index < m_Slots.size());
    m_Slots[index].push_back(SEntry{nullptr, nullptr, std::move(learner), token, {}});
}

const CID& CPassOutbox::FindTokenId(std::uint32_t token) const
{
    static const CID NONE;
    for (const auto& [known, id] : m_SlotTokens)
        if (known == token)
            return id;
    return NONE;
}

void CPassOutbox::ResolveToken(CCommand& command)
{
    const std::uint32_t token = command.GetIdToken();
    const CID& known = FindTokenId(token);
    if (!known.IsNull())
    {
        command.TakeTokenId(known);
        return;
    }
    m_SlotTokens.emplace_back(token, command.ReserveTokenId());
}

// The commands were made in the pass, long before: posting one takes much
// longer than the next one takes to come in from memory.
void CPassOutbox::PrefetchEntry(const SEntry& entry)
{
    if (entry.m_Command)
        PrefetchBlock(entry.m_Command.get(), COMMAND_PREFETCH_BYTES);
}

bool CPassOutbox::IsPreparable(const SEntry& entry)
{
    return entry.m_Command && entry.m_Command->MayBePreparedOffThread() && entry.m_Command->GetIdToken() == 0;
}

// The entries are counted across the slots, so that a great power's many
// commands are shared out like a minor's few.
void CPassOutbox::PrepareCommands()
{
    const CSession* session = GetGameSession();
    if (session == nullptr || !session->CanPrepareCommands())
        return;
    m_SlotStarts.resize(m_Slots.size() + 1);
    std::size_t total = 0;
    for (std::size_t s = 0; s < m_Slots.size(); ++s)
    {
        m_SlotStarts[s] = total;
        total += m_Slots[s].size();
    }
    m_SlotStarts.back() = total;
    if (total < PREPARE_LEAST_ENTRIES)
        return;
    const CParallelPassMark mark;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, total, PREPARE_GRAIN),
                      [this, session](const tbb::blocked_range<std::size_t>& range) {
                          auto slot = static_cast<std::size_t>(
                              std::upper_bound(m_SlotStarts.begin(), m_SlotStarts.end(), range.begin()) -
                              m_SlotStarts.begin() - 1);
                          for (std::size_t n = range.begin(); n != range.end(); ++n)
                          {
                              while (n >= m_SlotStarts[slot + 1])
                                  ++slot;
                              SEntry& entry = m_Slots[slot][n - m_SlotStarts[slot]];
                              if (IsPreparable(entry))
                                  entry.m_Prepared = session->PrepareCommand(*entry.m_Command);
                          }
                      });
}

void CPassOutbox::Flush()
{
    FlushSlots(nullptr);
}

void CPassOutbox::Flush(CCommandList& posted)
{
    FlushSlots(&posted);
}

void CPassOutbox::PostEntry(SEntry& entry, CCommandList* posted)
{
    const bool prepared = entry.m_Prepared.IsPrepared();
    if (!prepared)
    {
        // Identities follow the posting order, whatever thread made the command.
        entry.m_Command->ReserveIdsAtPost();
        if (entry.m_Command->GetIdToken() != 0)
            ResolveToken(*entry.m_Command);
    }
    if (posted != nullptr)
    {
        posted->push_back(std::move(entry.m_Command));
        return;
    }
    CSession* session = GetGameSession();
    if (session == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "A command of a parallel pass was dropped: there is no session" << std::endl;
        return;
    }
    if (prepared)
        session->PostPrepared(std::move(entry.m_Command), std::move(entry.m_Prepared));
    else
        session->PostCommand(std::move(entry.m_Command));
}

void CPassOutbox::FlushSlots(CCommandList* posted)
{
    std::vector<std::vector<SEntry>> slots;
    slots.swap(m_Slots);
    for (std::size_t s = 0; s < slots.size(); ++s)
    {
        std::vector<SEntry>& slot = slots[s];
        if (s + 1 < slots.size())
            PrefetchBlock(slots[s + 1].data(), 2 * sizeof(SEntry));
        // Tokens are the slot's own: each slot starts without any.
        m_SlotTokens.clear();
        for (std::size_t e = 0; e < slot.size(); ++e)
        {
            SEntry& entry = slot[e];
            if (e + 1 < slot.size())
                PrefetchEntry(slot[e + 1]);
            if (entry.m_Action)
            {
                entry.m_Action();
                continue;
            }
            if (entry.m_Learner)
            {
                entry.m_Learner(FindTokenId(entry.m_Token));
                continue;
            }
            PostEntry(entry, posted);
        }
    }
    m_SlotTokens.clear();
    // The emptied slots go back for the next pass, unless an action made a
    // new list meanwhile, so that a pass allocates neither a list of slots
    // nor, mostly, the slots' room.
    if (m_Slots.empty())
    {
        for (std::vector<SEntry>& slot : slots)
            slot.clear();
        m_Slots.swap(slots);
    }
}

namespace
{
std::atomic<int> s_RunningPasses{0};
} // namespace

CParallelPassMark::CParallelPassMark()
{
    s_RunningPasses.fetch_add(1, std::memory_order_relaxed);
}

CParallelPassMark::~CParallelPassMark()
{
    s_RunningPasses.fetch_sub(1, std::memory_order_relaxed);
}

bool IsParallelPassRunning()
{
    return s_RunningPasses.load(std::memory_order_relaxed) > 0;
}
