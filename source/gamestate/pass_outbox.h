#pragma once
// What the elements of a parallel pass leave for the main thread. An element
// writes only itself; anything else it would do (post a command, change
// another object, show a message) goes into the slot of its index, and after
// the pass the slots are carried out on the main thread in index order, so
// that the result depends neither on the thread count nor on the scheduler.

#include "net/command.h"

#include <cstddef>
#include <functional>
#include <memory>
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
    };
    std::vector<std::vector<SEntry>> m_Slots;
};
