// The profile tree and its timed scopes.

#include "platform/profile_node.h"

#include "platform/clock.h"

namespace
{
// Shared by all nodes; 0 means not yet known.
std::uint64_t g_Frequency = 0;
}

CProfileNode::CProfileNode(std::string name, CProfileNode* parent) : m_Name(std::move(name)), m_Parent(parent) {}

CProfileNode& CProfileNode::GetRoot()
{
    static CProfileNode root("", nullptr);
    return root;
}

std::uint64_t CProfileNode::GetFrequency() { return g_Frequency; }

void CProfileNode::SetFrequency(std::uint64_t ticksPerSecond) { g_Frequency = ticksPerSecond; }

CProfileNode& CProfileNode::GetChild(const std::string& name)
{
    // A new name first gets a null entry, filled just below. The node is held by pointer, so
    // references to it stay valid as siblings are added.
    std::unique_ptr<CProfileNode>& child = m_Children[name];
    if (!child)
        child = std::make_unique<CProfileNode>(name, this);
    return *child;
}

// References to nodes below this one dangle afterwards, so no scope may still be timing them. This
// node's own totals stay.
void CProfileNode::ClearChildren()
{
    for (auto& [name, child] : m_Children)
        child->ClearChildren();
    m_Children.clear();
}

void CProfileNode::AddCall(std::uint64_t ticks)
{
    m_Elapsed += ticks;
    ++m_Calls;
}

long double CProfileNode::GetAverageSeconds() const
{
    if (m_Calls == 0 || g_Frequency == 0)
        return 0.0L;
    // 3000 ticks in 2 calls at 1000 ticks per second give 1.5 seconds.
    return static_cast<long double>(m_Elapsed) / static_cast<long double>(m_Calls) /
           static_cast<long double>(g_Frequency);
}

long double CProfileNode::GetTotalSeconds() const
{
    if (g_Frequency == 0)
        return 0.0L;
    return static_cast<long double>(m_Elapsed) / static_cast<long double>(g_Frequency);
}

CProfileScope::CProfileScope(CProfileNode& node) : m_Node(node)
{
    const SClockCounter& counter = GetMonotonicCounter();
    // A failed query leaves 0, so the next scope asks again.
    if (CProfileNode::GetFrequency() == 0)
    {
        std::int64_t frequency = 0;
        if (counter.m_QueryFrequency(frequency) && frequency > 0)
            CProfileNode::SetFrequency(static_cast<std::uint64_t>(frequency));
    }
    // Read last, so the frequency query is not timed.
    m_Started = counter.m_ReadCounter(m_Start);
}

CProfileScope::~CProfileScope()
{
    std::int64_t end = 0;
    // A failed or backward reading drops the call entirely, keeping the unsigned difference from
    // wrapping.
    if (!m_Started || !GetMonotonicCounter().m_ReadCounter(end) || end < m_Start)
        return;
    m_Node.AddCall(static_cast<std::uint64_t>(end - m_Start));
}
