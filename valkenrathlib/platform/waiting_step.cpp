// The steps that wait for a part of the program still to come.

#include "platform/waiting_step.h"

#include "platform/log.h"

#include <algorithm>
#include <mutex>

namespace
{
std::mutex& StepsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<const CWaitingStep*>& Steps()
{
    static std::vector<const CWaitingStep*> steps;
    return steps;
}
} // namespace

CWaitingStep::CWaitingStep(const char* name, const char* owner) : m_Name(name), m_Owner(owner)
{
    const std::lock_guard<std::mutex> lock(StepsMutex());
    Steps().push_back(this);
}

void CWaitingStep::Reach()
{
    if (m_Count.fetch_add(1, std::memory_order_relaxed) == 0)
        LOG(LOG_CATEGORY_GAME) << "Waiting step reached: " << m_Name << " (waits for " << m_Owner << ")"
                               << std::endl;
}

std::vector<SWaitingStepCount> GetReachedWaitingSteps()
{
    std::vector<SWaitingStepCount> reached;
    {
        const std::lock_guard<std::mutex> lock(StepsMutex());
        for (const CWaitingStep* step : Steps())
            if (step->GetCount() > 0)
                reached.push_back({step->GetName(), step->GetOwner(), step->GetCount()});
    }
    std::sort(reached.begin(), reached.end(),
              [](const SWaitingStepCount& a, const SWaitingStepCount& b) { return a.m_Name < b.m_Name; });
    return reached;
}

std::string DescribeReachedWaitingSteps()
{
    const std::vector<SWaitingStepCount> reached = GetReachedWaitingSteps();
    if (reached.empty())
        return "waiting steps: none\n";
    std::string text = "waiting steps: " + std::to_string(reached.size()) + "\n";
    for (const SWaitingStepCount& step : reached)
        text += "  " + step.m_Name + " (" + step.m_Owner + "): " + std::to_string(step.m_Count) + "\n";
    return text;
}
