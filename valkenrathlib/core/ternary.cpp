// Ternary search trees. Characters are lowered (A to Z only) as they are stored
// and as they are looked up, so look-ups ignore the case of ASCII letters while
// bytes above 127 compare exactly.

#include "core/ternary.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/string_helpers.h"

namespace
{
constexpr int FIRST_BLOCK_NODES = 8;
constexpr int LAST_BLOCK_NODES = 1024;

signed char Lowered(char c)
{
    return static_cast<signed char>(AsciiToLower(c));
}
} // namespace

CTernaryTree::~CTernaryTree()
{
    // Every node lives in one of the blocks.
    ReleaseNodes();
}

void CTernaryTree::BeginBatch()
{
    m_Batch = true;
}

void CTernaryTree::EndBatch()
{
    m_Batch = false;

    // Sorting by bytes as unsigned values, keeping equal names in the order
    // they came, gives the same order as placing each before the first
    // greater name as it arrives.
    std::stable_sort(m_Pending.begin(), m_Pending.end(),
                     [](const SPending& a, const SPending& b) { return a.m_Name < b.m_Name; });

    // Middle first, then the middles of the halves, and so on: start n/2 with
    // step (n+1)/2, then halving both, so 7 names go in as 3,1,5,0,2,4,6.
    const size_t n = m_Pending.size();
    size_t start = n / 2;
    size_t step = (n + 1) / 2;
    while (step > 0)
    {
        for (size_t i = start; i < n; i += step)
        {
            SPending& record = m_Pending[i];
            if (!record.m_Inserted)
            {
                InsertIntoTree(record.m_Name, record.m_Value);
                record.m_Inserted = true;
            }
        }
        start /= 2;
        step = step > 2 ? (step + 1) / 2 : step / 2;
    }
    for (SPending& record : m_Pending)
        if (!record.m_Inserted)
            InsertIntoTree(record.m_Name, record.m_Value);

    std::vector<SPending>().swap(m_Pending);
}

void CTernaryTree::RemoveAll()
{
    DeleteNode(m_Root);
    m_Root = nullptr;
    ReleaseNodes();
    std::vector<SPending>().swap(m_Pending);
    m_Count = 0;
}

void CTernaryTree::DeleteNode(SNode* node)
{
    if (node == nullptr)
        return;
    // Iterative, because a tree is as deep as its longest name and names can
    // come from saved games. Nodes waiting to be freed are chained through
    // their value pointers, which the tree does not own.
    node->m_Value = nullptr;
    SNode* waiting = node;
    while (waiting != nullptr)
    {
        SNode* current = waiting;
        waiting = static_cast<SNode*>(current->m_Value);
        for (SNode* child : {current->m_Equal, current->m_Low, current->m_High})
        {
            if (child != nullptr)
            {
                child->m_Value = waiting;
                waiting = child;
            }
        }
        current->m_Equal = m_FreeNodes;
        m_FreeNodes = current;
    }
}

void CTernaryTree::InsertValue(std::string_view name, void* value)
{
    if (name.empty())
        return;
    if (m_Batch)
        m_Pending.push_back(SPending{std::string(name), value, false});
    else
        InsertIntoTree(name, value);
}

void* CTernaryTree::FindValue(const char* name, size_t length) const
{
    const SNode* node = m_Root;
    if (node == nullptr || length == 0)
        return nullptr;
    size_t i = 0;
    signed char c = Lowered(name[0]);
    while (node != nullptr)
    {
        if (c == node->m_Character)
        {
            if (++i == length)
                return node->m_Value;
            node = node->m_Equal;
            c = Lowered(name[i]);
        }
        else if (c < node->m_Character)
            node = node->m_Low;
        else
            node = node->m_High;
    }
    return nullptr;
}

void* CTernaryTree::FindValue(const char* name) const
{
    if (name == nullptr || m_Root == nullptr)
        return nullptr;
    return FindValue(name, std::strlen(name));
}

void CTernaryTree::WalkInOrder(void (*visit)(void* context, void* value), void* context) const
{
    // An explicit stack instead of recursion, for the same reason as in
    // DeleteNode. A node is pushed once to descend into its low subtree and
    // once more, marked, to report its value and then go to equal and high.
    struct SStep
    {
        const SNode* m_Node;
        bool m_LowDone;
    };
    std::vector<SStep> stack;
    if (m_Root != nullptr)
        stack.push_back({m_Root, false});
    while (!stack.empty())
    {
        const SStep step = stack.back();
        stack.pop_back();
        const SNode* node = step.m_Node;
        if (!step.m_LowDone)
        {
            stack.push_back({node, true});
            if (node->m_Low != nullptr)
                stack.push_back({node->m_Low, false});
            continue;
        }
        // High is pushed first so that the equal subtree is walked before it.
        if (node->m_High != nullptr)
            stack.push_back({node->m_High, false});
        if (node->m_Equal != nullptr)
            stack.push_back({node->m_Equal, false});
        if (node->m_Value != nullptr)
            visit(context, node->m_Value);
    }
}

void CTernaryTree::InsertIntoTree(std::string_view name, void* value)
{
    SNode** link = &m_Root;
    SNode* node = nullptr;
    size_t i = 0;
    for (;;)
    {
        const signed char c = Lowered(name[i]);
        node = *link;
        if (node == nullptr)
        {
            node = NewNode(c);
            *link = node;
        }
        if (c == node->m_Character)
        {
            if (++i == name.size())
                break;
            link = &node->m_Equal;
        }
        else if (c < node->m_Character)
            link = &node->m_Low;
        else
            link = &node->m_High;
    }
    node->m_Value = value;
    if (m_Count < INT_MAX)
        ++m_Count;
}

CTernaryTree::SNode* CTernaryTree::NewNode(signed char character)
{
    SNode* node = m_FreeNodes;
    if (node != nullptr)
        m_FreeNodes = node->m_Equal;
    else
    {
        if (m_NodesLeft == 0)
        {
            const size_t shift = std::min<size_t>(m_Blocks.size(), 7);
            const int size = std::min(FIRST_BLOCK_NODES << shift, LAST_BLOCK_NODES);
            m_Blocks.reserve(m_Blocks.size() + 1);
            m_NextNode = new SNode[size];
            m_Blocks.push_back(m_NextNode);
            m_NodesLeft = size;
        }
        node = m_NextNode++;
        --m_NodesLeft;
    }
    *node = SNode{nullptr, nullptr, nullptr, nullptr, character};
    return node;
}

void CTernaryTree::ReleaseNodes()
{
    for (SNode* block : m_Blocks)
        delete[] block;
    std::vector<SNode*>().swap(m_Blocks);
    m_FreeNodes = nullptr;
    m_NextNode = nullptr;
    m_NodesLeft = 0;
}
