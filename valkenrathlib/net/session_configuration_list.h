#pragma once
// The lists of games a lobby shows and a scan finds: copies of session
// configurations in a doubly linked list. While the list is locked (its owner
// walks it, or hands nodes out), a removal only marks the node, so that no
// node anyone holds is deleted under them; the owner purges the marked nodes
// once it unlocks.

#include "net/session_configuration.h"

class CSessionConfigurationList;

class CSessionConfigurationNode
{
public:
    explicit CSessionConfigurationNode(const CSessionConfiguration& configuration);
    CSessionConfigurationNode(const CSessionConfigurationNode&) = delete;
    CSessionConfigurationNode& operator=(const CSessionConfigurationNode&) = delete;

    CSessionConfiguration& GetConfiguration() { return m_Configuration; }
    const CSessionConfiguration& GetConfiguration() const { return m_Configuration; }
    CSessionConfigurationNode* GetPrevious() const { return m_Previous; }
    CSessionConfigurationNode* GetNext() const { return m_Next; }
    // Removed while the list was locked: still linked, waiting for the purge.
    bool IsRemoved() const { return m_Removed; }

private:
    friend class CSessionConfigurationList;

    CSessionConfiguration m_Configuration;
    CSessionConfigurationNode* m_Previous = nullptr;
    CSessionConfigurationNode* m_Next = nullptr;
    const CSessionConfigurationList* m_List = nullptr;
    bool m_Removed = false;
};

class CSessionConfigurationList
{
public:
    CSessionConfigurationList() = default;
    // A copy holds copies of the other's configurations, unlocked.
    CSessionConfigurationList(const CSessionConfigurationList& other);
    CSessionConfigurationList& operator=(const CSessionConfigurationList& other);
    ~CSessionConfigurationList();

    // Deletes every node, marked or not, whether locked or not.
    void Clear();
    // Clears the list, then appends a copy of each of the other's
    // configurations in order; nodes marked removed there are left out.
    void Assign(const CSessionConfigurationList& other);
    // A copy of the configuration at the tail; its node.
    CSessionConfigurationNode* Append(const CSessionConfiguration& configuration);
    // The first node from the start onwards (from the head when the start is
    // null) whose address text, port and address equal the configuration's;
    // nodes marked removed are passed over. Null when there is none.
    CSessionConfigurationNode* Find(const CSessionConfiguration& configuration,
                                    CSessionConfigurationNode* start = nullptr) const;
    // Unlinks and deletes the node; while locked it only marks it. False for
    // null or a node of another list.
    bool Remove(CSessionConfigurationNode* node);

    void Lock() { m_Locked = true; }
    void Unlock() { m_Locked = false; }
    bool IsLocked() const { return m_Locked; }
    // Deletes the nodes marked removed; nothing while locked. How many went.
    int PurgeRemoved();

    CSessionConfigurationNode* GetHead() const { return m_Head; }
    CSessionConfigurationNode* GetTail() const { return m_Tail; }
    // The nodes linked, those marked removed included.
    int GetCount() const { return m_Count; }

private:
    static bool IsSameHost(const CSessionConfiguration& a, const CSessionConfiguration& b);
    void Unlink(CSessionConfigurationNode* node);

    CSessionConfigurationNode* m_Head = nullptr;
    CSessionConfigurationNode* m_Tail = nullptr;
    int m_Count = 0;
    bool m_Locked = false;
};
