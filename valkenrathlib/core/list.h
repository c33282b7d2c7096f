#pragma once
// The doubly linked list that game classes derive from (a trigger is a list of its
// children, an army a list of its sub-units). The list allocates and owns its nodes,
// never the objects that pointer elements point to, except through DeleteAll.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

template <class T>
class CList;

template <class T>
class CListNode
{
public:
    T& GetValue() { return m_Value; }
    const T& GetValue() const { return m_Value; }
    CListNode* GetPrev() const { return m_Prev; }
    CListNode* GetNext() const { return m_Next; }
    // Removed during a walk and waiting for CList::PurgeRemoved.
    bool IsRemoved() const { return m_Removed; }

private:
    friend class CList<T>;

    template <class U>
    CListNode(U&& value, CListNode* prev, CListNode* next)
        : m_Value(std::forward<U>(value)), m_Prev(prev), m_Next(next)
    {
    }

    T m_Value;
    CListNode* m_Prev;
    CListNode* m_Next;
    bool m_Removed = false;
};

template <class T>
class CList
{
public:
    using CNode = CListNode<T>;

    // Walks every linked node, those marked removed included, as a walk by next links does.
    template <class Node, class Value>
    class TIterator
    {
    public:
        using value_type = std::remove_const_t<Value>;
        using reference = Value&;
        using pointer = Value*;
        using difference_type = std::ptrdiff_t;

        TIterator() = default;
        explicit TIterator(Node* node) : m_Node(node) {}
        reference operator*() const { return m_Node->GetValue(); }
        pointer operator->() const { return &m_Node->GetValue(); }
        TIterator& operator++() { m_Node = m_Node->GetNext(); return *this; }
        TIterator operator++(int) { TIterator old = *this; ++*this; return old; }
        bool operator==(const TIterator& other) const { return m_Node == other.m_Node; }
        Node* GetNode() const { return m_Node; }

    private:
        Node* m_Node = nullptr;
    };
    using iterator = TIterator<CNode, T>;
    using const_iterator = TIterator<const CNode, const T>;

    CList() = default;

    CList(const CList& other)
    {
        try
        {
            AddTailList(other);
        }
        catch (...)
        {
            RemoveAll();
            throw;
        }
    }

    CList(CList&& other) noexcept { Swap(other); }

    // Built aside and swapped in, so a failed copy leaves this list as it was and
    // assigning a list to itself keeps its values. The iterating flag ends clear.
    CList& operator=(const CList& other)
    {
        CList copy(other);
        Swap(copy);
        return *this;
    }

    CList& operator=(CList&& other) noexcept
    {
        if (this != &other)
        {
            RemoveAll();
            Swap(other);
        }
        return *this;
    }

    ~CList() { RemoveAll(); }

    // The change counts stay with their lists, each one counting the swap.
    void Swap(CList& other) noexcept
    {
        std::swap(m_Head, other.m_Head);
        std::swap(m_Tail, other.m_Tail);
        std::swap(m_Count, other.m_Count);
        std::swap(m_Iterating, other.m_Iterating);
        ++m_Changes;
        ++other.m_Changes;
    }

    CNode* AddTail(const T& value) { return LinkTail(new CNode(value, m_Tail, nullptr)); }
    CNode* AddTail(T&& value) { return LinkTail(new CNode(std::move(value), m_Tail, nullptr)); }
    CNode* AddHead(const T& value) { return LinkHead(new CNode(value, nullptr, m_Head)); }
    CNode* AddHead(T&& value) { return LinkHead(new CNode(std::move(value), nullptr, m_Head)); }

    // A null node stands for the place after the tail, so the value is appended.
    CNode* InsertBefore(const T& value, CNode* node)
    {
        if (node == nullptr)
            return AddTail(value);
        if (node == m_Head)
            return AddHead(value);
        CNode* added = new CNode(value, node->m_Prev, node);
        node->m_Prev->m_Next = added;
        node->m_Prev = added;
        ++m_Count;
        ++m_Changes;
        return added;
    }

    // Appending a list to itself copies each of its values once.
    void AddTailList(const CList& other)
    {
        const CNode* last = other.m_Tail;
        for (const CNode* node = other.m_Head; node != nullptr; node = node->m_Next)
        {
            AddTail(node->m_Value);
            if (node == last)
                break;
        }
    }

    // The node must belong to this list. While the list is being walked the node is only
    // marked, so the walk's current node stays valid; PurgeRemoved frees it later.
    bool RemoveNode(CNode* node)
    {
        if (node == nullptr)
            return false;
        if (m_Iterating)
        {
            node->m_Removed = true;
            ++m_Changes;
            return true;
        }
        Unlink(node);
        return true;
    }

    // Nodes already marked removed are passed over, so removing a value twice during a
    // walk drops two nodes holding it, as it does outside a walk.
    void RemoveValue(const T& value)
    {
        for (CNode* node = m_Head; node != nullptr; node = node->m_Next)
        {
            if (!node->m_Removed && node->m_Value == value)
            {
                RemoveNode(node);
                return;
            }
        }
    }

    void SetIterating(bool iterating) { m_Iterating = iterating; }
    bool IsIterating() const { return m_Iterating; }

    void PurgeRemoved()
    {
        m_Iterating = false;
        CNode* node = m_Head;
        while (node != nullptr)
        {
            CNode* next = node->m_Next;
            if (node->m_Removed)
                Unlink(node);
            node = next;
        }
    }

    // Frees every node and clears the iterating flag; the elements are not deleted.
    void RemoveAll()
    {
        CNode* node = m_Head;
        m_Head = nullptr;
        m_Tail = nullptr;
        m_Count = 0;
        m_Iterating = false;
        ++m_Changes;
        while (node != nullptr)
        {
            CNode* next = node->m_Next;
            delete node;
            node = next;
        }
    }

    // For lists of strings: each node's string dies with its node.
    void Clear() { RemoveAll(); }

    // For lists of owned objects. The list is emptied before the first delete, so a
    // destructor that looks at the list finds it empty rather than half freed.
    void DeleteAll()
    {
        static_assert(std::is_pointer_v<T>, "DeleteAll is for lists of owned pointers");
        CNode* node = m_Head;
        m_Head = nullptr;
        m_Tail = nullptr;
        m_Count = 0;
        m_Iterating = false;
        ++m_Changes;
        while (node != nullptr)
        {
            CNode* next = node->m_Next;
            delete node->m_Value;
            delete node;
            node = next;
        }
    }

    bool Contains(const T& value) const
    {
        for (const CNode* node = m_Head; node != nullptr; node = node->m_Next)
        {
            if (node->m_Value == value)
                return true;
        }
        return false;
    }

    // For lists of 8-byte pairs such as identities: the second word alone is compared.
    bool FindValueId(const T& value) const
    {
        const std::uint32_t id = Word(value, 1);
        for (const CNode* node = m_Head; node != nullptr; node = node->m_Next)
        {
            if (Word(node->m_Value, 1) == id)
                return true;
        }
        return false;
    }

    // For lists of 8-byte pairs: the first node from start on whose pair equals the value.
    CNode* FindFrom(const T& value, CNode* start) const
    {
        const std::uint32_t first = Word(value, 0);
        const std::uint32_t second = Word(value, 1);
        for (CNode* node = start; node != nullptr; node = node->m_Next)
        {
            if (Word(node->m_Value, 0) == first && Word(node->m_Value, 1) == second)
                return node;
        }
        return nullptr;
    }

    // Nodes marked removed and not yet purged are counted.
    int GetSize() const { return m_Count; }
    // Grows with every change of the list's nodes (added, marked removed,
    // unlinked, swapped away), never with a change of a value in place: what
    // was worked out from the list at one count holds while it stays.
    std::uint64_t GetChangeCount() const { return m_Changes; }
    bool IsEmpty() const { return m_Count == 0; }

    CNode* GetHead() const { return m_Head; }
    CNode* GetTail() const { return m_Tail; }

    iterator begin() { return iterator(m_Head); }
    iterator end() { return iterator(); }
    const_iterator begin() const { return const_iterator(m_Head); }
    const_iterator end() const { return const_iterator(); }

private:
    static std::uint32_t Word(const T& value, int index)
    {
        static_assert(sizeof(T) == 8 && std::is_trivially_copyable_v<T>,
                      "only lists of 8-byte pairs compare by words");
        std::uint32_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(&value) + 4 * index, sizeof word);
        return word;
    }

    CNode* LinkTail(CNode* node)
    {
        if (m_Tail != nullptr)
            m_Tail->m_Next = node;
        else
            m_Head = node;
        m_Tail = node;
        ++m_Count;
        ++m_Changes;
        return node;
    }

    CNode* LinkHead(CNode* node)
    {
        if (m_Head != nullptr)
            m_Head->m_Prev = node;
        else
            m_Tail = node;
        m_Head = node;
        ++m_Count;
        ++m_Changes;
        return node;
    }

    void Unlink(CNode* node)
    {
        assert(m_Count > 0);
        if (node->m_Prev != nullptr)
            node->m_Prev->m_Next = node->m_Next;
        else
        {
            assert(node == m_Head);
            m_Head = node->m_Next;
        }
        if (node->m_Next != nullptr)
            node->m_Next->m_Prev = node->m_Prev;
        else
        {
            assert(node == m_Tail);
            m_Tail = node->m_Prev;
        }
        --m_Count;
        ++m_Changes;
        delete node;
    }

    CNode* m_Head = nullptr;
    CNode* m_Tail = nullptr;
    int m_Count = 0;
    bool m_Iterating = false;
    std::uint64_t m_Changes = 0;
};
