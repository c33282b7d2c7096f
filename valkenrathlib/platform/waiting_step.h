#pragma once
// A step of the game whose owner is not on this machine: it does nothing,
// and says so. Either its owner is still to come, or it belongs to the map,
// which a machine without one (the headless driver, a bare test) never has:
// there reaching it is expected. Each such step is a static object; reaching
// it counts (cheaply, from any thread) and logs its name the first time. A
// run can list the steps it reached. Each thread counts in a slot of its
// own, so that a step reached by every worker of a pass does not make them
// wait on one another.
//
//     static CWaitingStep s_Step("unit owners: record loss", "the ledger");
//     s_Step.Reach();

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class EWaitingStepOwner
{
    // A part of the program still to come.
    TO_COME,
    // The map and its view: absent from a machine without a map.
    MAP,
};

class CWaitingStep
{
public:
    // The name says what waits; the owner, what it waits for.
    CWaitingStep(const char* name, const char* owner, EWaitingStepOwner kind = EWaitingStepOwner::TO_COME);
    CWaitingStep(const CWaitingStep&) = delete;
    CWaitingStep& operator=(const CWaitingStep&) = delete;

    void Reach();

    const char* GetName() const { return m_Name; }
    const char* GetOwner() const { return m_Owner; }
    EWaitingStepOwner GetKind() const { return m_Kind; }
    std::uint64_t GetCount() const;

private:
    static constexpr std::size_t SLOT_COUNT = 16;
    struct alignas(64) SSlot
    {
        std::atomic<std::uint64_t> m_Count{0};
    };

    const char* m_Name;
    const char* m_Owner;
    EWaitingStepOwner m_Kind;
    std::atomic<bool> m_Logged{false};
    std::array<SSlot, SLOT_COUNT> m_Slots{};
};

struct SWaitingStepCount
{
    std::string m_Name;
    std::string m_Owner;
    EWaitingStepOwner m_Kind = EWaitingStepOwner::TO_COME;
    std::uint64_t m_Count = 0;
};

// The steps reached so far, by name.
std::vector<SWaitingStepCount> GetReachedWaitingSteps();
// "waiting steps: none", or "waiting steps: N" with the reached steps whose
// owner is still to come, one "  name (owner): count" a step, then those of
// the map, each "  without a map: name (owner): count": expected on a
// machine that draws no map.
std::string DescribeReachedWaitingSteps();
