#pragma once
// Ternary search trees mapping names to pointers, looked up without regard to
// the case of A to Z. They hold the keyword table of the data-script language,
// flag and variable sets, and name indices of icons, orders and GUI types.
// Names can be inserted one at a time or collected in a batch that is inserted
// in an order that keeps the tree balanced.

#include <string>
#include <string_view>
#include <vector>

// The tree itself, with values held as untyped pointers; CTernary below gives
// it its types. The tree owns its nodes, never the values.
class CTernaryTree
{
public:
    struct SNode
    {
        void* m_Value;           // value of the name that ends here, null when none does
        SNode* m_Low;            // characters that compare lower
        SNode* m_High;           // characters that compare higher
        SNode* m_Equal;          // next character of the names sharing this one
        signed char m_Character; // stored lowered
    };

    CTernaryTree() = default;
    CTernaryTree(const CTernaryTree&) = delete;
    CTernaryTree& operator=(const CTernaryTree&) = delete;
    virtual ~CTernaryTree();

    // Until EndBatch, inserted names are collected instead of inserted.
    virtual void BeginBatch();
    // Inserts the collected names, middle ones first, so that names that come
    // in sorted order still give a balanced tree.
    virtual void EndBatch();
    // Deletes every node and every collected name; the values are not touched.
    virtual void RemoveAll();
    // Deletes the node with all its subtrees; null does nothing.
    virtual void DeleteNode(SNode* node);

    void Clear() { RemoveAll(); }

    const SNode* GetRoot() const { return m_Root; }
    // Number of insertions into the tree; a name inserted again counts again.
    int GetCount() const { return m_Count; }
    bool IsInBatch() const { return m_Batch; }

protected:
    // An empty name is never stored: inserting one does nothing, finding one
    // gives null.
    virtual void InsertValue(std::string_view name, void* value);
    void* FindValue(const char* name, size_t length) const;
    void* FindValue(const char* name) const;
    // Calls visit for every stored value in order of the lowered names
    // (low subtree, the node's own name, equal subtree, high subtree).
    void WalkInOrder(void (*visit)(void* context, void* value), void* context) const;

private:
    struct SPending
    {
        std::string m_Name;
        void* m_Value;
        bool m_Inserted;
    };

    void InsertIntoTree(std::string_view name, void* value);
    SNode* NewNode(signed char character);
    void ReleaseNodes();

    SNode* m_Root = nullptr;
    bool m_Batch = false;
    int m_Count = 0;
    std::vector<SPending> m_Pending;
    // Nodes come from blocks that grow in size as the tree grows; deleted
    // nodes are kept on a free list, chained through m_Equal.
    std::vector<SNode*> m_Blocks;
    SNode* m_FreeNodes = nullptr;
    SNode* m_NextNode = nullptr;
    int m_NodesLeft = 0;
};

// TTag only tells instantiations apart; the engine always uses 0.
template <class T, int TTag = 0>
class CTernary;

template <class T, int TTag>
class CTernary<T*, TTag> : public CTernaryTree
{
public:
    T* Find(const char* name) const { return static_cast<T*>(FindValue(name)); }
    T* Find(const std::string& name) const { return static_cast<T*>(FindValue(name.data(), name.size())); }
    T* Find(std::string_view name) const { return static_cast<T*>(FindValue(name.data(), name.size())); }

    void Insert(const std::string& name, T* value) { InsertValue(name, ToUntyped(value)); }
    void Insert(const char* name, T* value)
    {
        InsertValue(name == nullptr ? std::string_view() : std::string_view(name), ToUntyped(value));
    }

    // Calls visit(T*) for every stored value in ascending order of the lowered names.
    template <class F>
    void ForEach(F visit) const
    {
        WalkInOrder([](void* context, void* value) { (*static_cast<F*>(context))(static_cast<T*>(value)); },
                    &visit);
    }

private:
    static void* ToUntyped(T* value) { return const_cast<void*>(static_cast<const void*>(value)); }
};
