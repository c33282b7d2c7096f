#pragma once
// What the elements of a parallel pass leave for the main thread. An element
// writes only itself; anything else it would do (post a command, change
// another object, show a message) goes into the slot of its index, and after
// the pass the slots are carried out on the main thread in index order, so
// that the result depends neither on the thread count nor on the scheduler.

#include "net/command.h"
#include "net/prepared_command.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CPassOutbox
{
public:
    CPassOutbox() = default;
    CPassOutbox(const CPassOutbox&) = delete;
    CPassOutbox& operator=(const CPassOutbox&) = delete;
    ~CPassOutbox();

    // One empty slot per element of the coming pass.
    void Reset(std::size_t count);
    std::size_t GetSlotCount() const { return m_Slots.size(); }
    // Only the element of the index writes its slot; an index outside the
    // slots is a programming error.
    void Defer(std::size_t index, std::function<void()> action);
    void PostCommand(std::size_t index, std::unique_ptr<CCommand> command);
    // A new outbox token of the slot (1, 2, ... in each pass): its commands
    // name it for an identity the flush hands out (net/command.h).
    std::uint32_t NewIdToken(std::size_t index);
    // The learner hears, at this point of the slot's flush, the identity the
    // token got; a null identity when no command before it named the token.
    void LearnTokenId(std::size_t index, std::uint32_t token, std::function<void(const CID&)> learner);
    // Has the current view's session prepare the commands that allow it
    // (CCommand::MayBePreparedOffThread) on the workers, so that the flush
    // only posts them. Only between a pass and its flush, and only when no
    // deferred action of the slots changes the game: each command is checked
    // as the game stands now. Nothing without a session that prepares, or
    // for a few entries.
    void PrepareCommands();
    // Carries out the slots in index order, each in the order it was filled,
    // posting commands to the current view's session (dropped, logged, when
    // there is none) after each has reserved its identities afresh; the slots
    // are empty afterwards.
    void Flush();
    // The same, but the commands go into the list instead of the session.
    void Flush(CCommandList& posted);

private:
    void FlushSlots(CCommandList* posted);

    struct SEntry
    {
        std::function<void()> m_Action;
        std::unique_ptr<CCommand> m_Command;
        std::function<void(const CID&)> m_Learner;
        std::uint32_t m_Token = 0;
        // What the session prepared for posting the command, if anything.
        SPreparedCommand m_Prepared;
    };
    static bool IsPreparable(const SEntry& entry);
    void PostEntry(SEntry& entry, CCommandList* posted);
    // The identity of the token within the slot being flushed: reserved by
    // the first command naming it, taken by the others.
    void ResolveToken(CCommand& command);
    const CID& FindTokenId(std::uint32_t token) const;
    static void PrefetchEntry(const SEntry& entry);
    // The base of a command and the first members of its class.
    static constexpr std::size_t COMMAND_PREFETCH_BYTES = 192;
    // Commands a task of the preparation takes at least, and the entries
    // below which the flush alone is quicker.
    static constexpr std::size_t PREPARE_GRAIN = 16;
    static constexpr std::size_t PREPARE_LEAST_ENTRIES = 64;

    std::vector<std::vector<SEntry>> m_Slots;
    std::vector<std::uint32_t> m_TokenCounts;
    // The first entry of each slot when the entries are counted across the
    // slots, and the count of all after them; kept for their capacity.
    std::vector<std::size_t> m_SlotStarts;
    // The tokens of the slot being flushed, kept for their capacity.
    std::vector<std::pair<std::uint32_t, CID>> m_SlotTokens;
};

// Marks a parallel pass of the hour or the day while it runs, so that what
// must happen on the main thread between the passes can check it is not
// reached from inside one.
class CParallelPassMark
{
public:
    CParallelPassMark();
    ~CParallelPassMark();
    CParallelPassMark(const CParallelPassMark&) = delete;
    CParallelPassMark& operator=(const CParallelPassMark&) = delete;
};
bool IsParallelPassRunning();
