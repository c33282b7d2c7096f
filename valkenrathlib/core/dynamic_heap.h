#pragma once
// The open list of the path searches: a min-heap of pointers to nodes
// ordered by one of their members (m_Cost unless another is named).
// Positions count from 1 at the root, and position n has children 2n and
// 2n + 1, kept in one array, so an insertion allocates nothing once the
// array has grown. The heap never owns the nodes.
//
// Ties follow fixed rules that the searches' results depend on: a parent
// swaps with its child on the way up only when it costs strictly more, and on
// the way down the left child is taken unless the right one costs less.

#include <cstddef>
#include <vector>

template <class T, auto Key = &T::m_Cost>
class CDynamicHeap
{
public:
    T* Top() const { return m_Cells.empty() ? nullptr : m_Cells.front(); }
    int GetSize() const { return static_cast<int>(m_Cells.size()); }
    bool IsEmpty() const { return m_Cells.empty(); }
    // The highest power of two not above the size; 0 when empty.
    int GetLevelMask() const
    {
        int mask = 0;
        for (std::size_t size = m_Cells.size(); size != 0; size >>= 1)
            mask = mask == 0 ? 1 : mask << 1;
        return mask;
    }

    void Insert(T* value)
    {
        m_Cells.push_back(value);
        std::size_t position = m_Cells.size();
        while (position > 1)
        {
            const std::size_t parent = position / 2;
            if (!(Cost(parent) > Cost(position)))
                break;
            std::swap(At(parent), At(position));
            position = parent;
        }
    }

    // The value of least cost, taken out; null when empty.
    T* Pop()
    {
        if (m_Cells.empty())
            return nullptr;
        T* last = m_Cells.back();
        m_Cells.pop_back();
        if (m_Cells.empty())
            return last;
        T* top = m_Cells.front();
        const std::size_t count = m_Cells.size();
        std::size_t position = 1;
        for (;;)
        {
            std::size_t child = position * 2;
            if (child > count)
                break;
            if (child + 1 <= count && Cost(child + 1) < Cost(child))
                ++child;
            if (!(Cost(child) < last->*Key))
                break;
            At(position) = At(child);
            position = child;
        }
        At(position) = last;
        return top;
    }

    // Takes every value out, the last position first, stopping at a null
    // value; the values are not deleted.
    void Clear()
    {
        while (!m_Cells.empty())
        {
            T* value = m_Cells.back();
            m_Cells.pop_back();
            if (value == nullptr)
                break;
        }
    }

    // Every value, a cell before its left subtree and its right subtree.
    template <class F>
    void ForEach(F&& function) const
    {
        if (!m_Cells.empty())
            Visit(1, function);
    }

private:
    T*& At(std::size_t position) { return m_Cells[position - 1]; }
    auto Cost(std::size_t position) const { return m_Cells[position - 1]->*Key; }

    template <class F>
    void Visit(std::size_t position, F& function) const
    {
        function(m_Cells[position - 1]);
        if (position * 2 <= m_Cells.size())
            Visit(position * 2, function);
        if (position * 2 + 1 <= m_Cells.size())
            Visit(position * 2 + 1, function);
    }

    std::vector<T*> m_Cells;
};
