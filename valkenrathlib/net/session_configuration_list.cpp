// The list of session configurations and its nodes.

#include "net/session_configuration_list.h"

// Keeps copies of session configurations in a doubly linked list that allocates and deletes its
// own nodes. Each node points back to its list, and Find and Remove compare that pointer before
// they act on a node passed in. Under the lock, Remove leaves the node linked and counted, so
// neighbours and count stay as they were until PurgeRemoved runs after Unlock.
CSessionConfigurationNode::CSessionConfigurationNode(const CSessionConfiguration& configuration)
    : m_Configuration(configuration)
{
}

// The member initialisers have already made this list empty, so the Clear inside Assign finds
// nothing to delete.
CSessionConfigurationList::CSessionConfigurationList(const CSessionConfigurationList& other) { Assign(other); }

CSessionConfigurationList& CSessionConfigurationList::operator=(const CSessionConfigurationList& other)
{
    Assign(other);
    return *this;
}

CSessionConfigurationList::~CSessionConfigurationList() { Clear(); }

void CSessionConfigurationList::Clear()
{
    CSessionConfigurationNode* node = m_Head;
    while (node != nullptr)
    {
        CSessionConfigurationNode* next = node->m_Next;
        delete node;
        node = next;
    }
    m_Head = nullptr;
    m_Tail = nullptr;
    m_Count = 0;
}

void CSessionConfigurationList::Assign(const CSessionConfigurationList& other)
{
    // Without this check, Clear would delete the very nodes the loop is about to copy.
    if (&other == this)
        return;
    Clear();
    for (const CSessionConfigurationNode* node = other.m_Head; node != nullptr; node = node->m_Next)
        if (!node->m_Removed)
            Append(node->m_Configuration);
}

CSessionConfigurationNode* CSessionConfigurationList::Append(const CSessionConfiguration& configuration)
{
    auto* node = new CSessionConfigurationNode(configuration);
    node->m_List = this;
    node->m_Previous = m_Tail;
    if (m_Tail != nullptr)
        m_Tail->m_Next = node;
    else
        m_Head = node;
    m_Tail = node;
    ++m_Count;
    return node;
}

bool CSessionConfigurationList::IsSameHost(const CSessionConfiguration& a, const CSessionConfiguration& b)
{
    return a.GetAddressText() == b.GetAddressText() && a.GetPort() == b.GetPort() && a.GetAddress() == b.GetAddress();
}

CSessionConfigurationNode* CSessionConfigurationList::Find(const CSessionConfiguration& configuration,
                                                           CSessionConfigurationNode* start) const
{
    if (start != nullptr && start->m_List != this)
        return nullptr;
    // The start node itself is tested, so a search for the next match passes GetNext of the last
    // one; a null there begins again at the head.
    for (CSessionConfigurationNode* node = start != nullptr ? start : m_Head; node != nullptr; node = node->m_Next)
        if (!node->m_Removed && IsSameHost(node->m_Configuration, configuration))
            return node;
    return nullptr;
}

bool CSessionConfigurationList::Remove(CSessionConfigurationNode* node)
{
    if (node == nullptr || node->m_List != this)
        return false;
    if (m_Locked)
        node->m_Removed = true;
    else
    {
        Unlink(node);
        delete node;
    }
    return true;
}

int CSessionConfigurationList::PurgeRemoved()
{
    if (m_Locked)
        return 0;
    int purged = 0;
    CSessionConfigurationNode* node = m_Head;
    while (node != nullptr)
    {
        CSessionConfigurationNode* next = node->m_Next;
        if (node->m_Removed)
        {
            Unlink(node);
            delete node;
            ++purged;
        }
        node = next;
    }
    return purged;
}

// Joins the neighbours, or moves head or tail where there is none; the caller deletes the node.
// Unlinking A from A, B, C makes B the head, with a null previous and a count of 2.
void CSessionConfigurationList::Unlink(CSessionConfigurationNode* node)
{
    if (node->m_Previous != nullptr)
        node->m_Previous->m_Next = node->m_Next;
    else
        m_Head = node->m_Next;
    if (node->m_Next != nullptr)
        node->m_Next->m_Previous = node->m_Previous;
    else
        m_Tail = node->m_Previous;
    --m_Count;
}
