// The steps whose owner is not on this machine.

#include "platform/waiting_step.h"

#include "platform/log.h"

#include <algorithm>
#include <mutex>

namespace
{
// Made on first use, so a step constructed during static initialisation can register whatever the
// order of the source files.
std::mutex& StepsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Plain pointers that are never taken out: a registered step must outlive every later call of
// GetReachedWaitingSteps.
std::vector<const CWaitingStep*>& Steps()
{
    static std::vector<const CWaitingStep*> steps;
    return steps;
}

// The threads take slots in the order they first reach a step.
std::size_t ThreadSlot()
{
    static std::atomic<std::size_t> next{0};
    thread_local const std::size_t slot = next.fetch_add(1, std::memory_order_relaxed);
    return slot;
}
} // namespace

CWaitingStep::CWaitingStep(const char* name, const char* owner, EWaitingStepOwner kind)
    : m_Name(name), m_Owner(owner), m_Kind(kind)
{
    const std::lock_guard<std::mutex> lock(StepsMutex());
    Steps().push_back(this);
}

// Threads count in separate slots so that they seldom contend for one counter. Past SLOT_COUNT
// threads the slots are shared, and the atomic add keeps the sum right.
void CWaitingStep::Reach()
{
    m_Slots[ThreadSlot() % SLOT_COUNT].m_Count.fetch_add(1, std::memory_order_relaxed);
    // The plain load keeps later calls cheap; the exchange lets just one of several threads
    // arriving together write the line.
    if (!m_Logged.load(std::memory_order_relaxed) && !m_Logged.exchange(true))
        LOG(LOG_CATEGORY_GAME) << "Waiting step reached: " << m_Name << " (waits for " << m_Owner << ")"
                               << std::endl;
}

// Slots are read one after another while threads may still be counting, so the sum is not a
// snapshot of one moment.
std::uint64_t CWaitingStep::GetCount() const
{
    std::uint64_t count = 0;
    for (const SSlot& slot : m_Slots)
        count += slot.m_Count.load(std::memory_order_relaxed);
    return count;
}

std::vector<SWaitingStepCount> GetReachedWaitingSteps()
{
    std::vector<SWaitingStepCount> reached;
    {
        const std::lock_guard<std::mutex> lock(StepsMutex());
        for (const CWaitingStep* step : Steps())
            if (step->GetCount() > 0)
                reached.push_back({step->GetName(), step->GetOwner(), step->GetKind(), step->GetCount()});
    }
    // Steps register in construction order, which can vary between source files; sorting by name
    // gives a steady report.
    std::sort(reached.begin(), reached.end(),
              [](const SWaitingStepCount& a, const SWaitingStepCount& b) { return a.m_Name < b.m_Name; });
    return reached;
}

std::string DescribeReachedWaitingSteps()
{
    const std::vector<SWaitingStepCount> reached = GetReachedWaitingSteps();
    if (reached.empty())
        return "waiting steps: none\n";
    std::string toCome;
    std::string withoutMap;
    std::size_t mapSteps = 0;
    for (const SWaitingStepCount& step : reached)
    {
        const std::string line = step.m_Name + " (" + step.m_Owner + "): " + std::to_string(step.m_Count) + "\n";
        // Steps that wait for a map are gathered apart, so they follow all the others and can be
        // counted for the heading.
        if (step.m_Kind == EWaitingStepOwner::MAP)
        {
            withoutMap += "  without a map: " + line;
            ++mapSteps;
        }
        else
            toCome += "  " + line;
    }
    // With three steps reached, one of them a map step, the heading reads "waiting steps: 3 (1
    // expected on a machine without a map)".
    std::string text = "waiting steps: " + std::to_string(reached.size());
    if (mapSteps > 0)
        text += " (" + std::to_string(mapSteps) + " expected on a machine without a map)";
    return text + "\n" + toCome + withoutMap;
}
