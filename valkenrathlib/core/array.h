#pragma once
// The growable contiguous array that game classes derive from (a region is an array of
// province ids). Laid out as a standard vector: begin, end and capacity end; an empty
// array is three null pointers. Growth adds half of the capacity, at least to the size needed.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class CArray
{
public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    CArray() = default;

    CArray(const CArray& other)
    {
        if (other.empty())
            return;
        T* storage = Allocate(other.size());
        ConstructCopies(storage, other.m_Begin, other.m_End);
        m_Begin = storage;
        m_End = storage + other.size();
        m_CapacityEnd = m_End;
    }

    CArray(CArray&& other) noexcept { Swap(other); }

    CArray& operator=(const CArray& other)
    {
        if (this != &other)
        {
            CArray copy(other);
            Swap(copy);
        }
        return *this;
    }

    CArray& operator=(CArray&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            Swap(other);
        }
        return *this;
    }

    ~CArray() { Release(); }

    void Swap(CArray& other) noexcept
    {
        std::swap(m_Begin, other.m_Begin);
        std::swap(m_End, other.m_End);
        std::swap(m_CapacityEnd, other.m_CapacityEnd);
    }

    int GetSize() const { return static_cast<int>(m_End - m_Begin); }

    // Callers whose index comes from outside (scripts, data, saves) test it with this first.
    bool IsValidIndex(int index) const { return index >= 0 && index < m_End - m_Begin; }

    // An index outside the array is a caller's error: it fails an assertion, and otherwise
    // gives a default value that nothing else shares, so memory outside the array is never touched.
    T& GetAt(int index)
    {
        if (!IsValidIndex(index))
            return OutOfRange();
        return m_Begin[index];
    }

    const T& GetAt(int index) const
    {
        if (!IsValidIndex(index))
            return OutOfRange();
        return m_Begin[index];
    }

    // False, and nothing written, for an index outside the array.
    bool SetAt(int index, const T& value)
    {
        if (!IsValidIndex(index))
        {
            assert(!"CArray::SetAt index out of range");
            return false;
        }
        m_Begin[index] = value;
        return true;
    }

    // The standard vector's operations, with its names so that the array also serves
    // range loops and the standard algorithms.
    size_type size() const { return static_cast<size_type>(m_End - m_Begin); }
    size_type capacity() const { return static_cast<size_type>(m_CapacityEnd - m_Begin); }
    bool empty() const { return m_Begin == m_End; }
    T* data() { return m_Begin; }
    const T* data() const { return m_Begin; }
    iterator begin() { return m_Begin; }
    iterator end() { return m_End; }
    const_iterator begin() const { return m_Begin; }
    const_iterator end() const { return m_End; }

    T& operator[](size_type index)
    {
        assert(index < size());
        return m_Begin[index];
    }

    const T& operator[](size_type index) const
    {
        assert(index < size());
        return m_Begin[index];
    }

    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size() - 1]; }
    const T& back() const { return (*this)[size() - 1]; }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_End != m_CapacityEnd)
        {
            ::new (static_cast<void*>(m_End)) T(std::forward<Args>(args)...);
            return *m_End++;
        }
        // The new element is made in the new storage before the old ones move, so a value
        // that refers to an element of this array is still whole when it is copied.
        GrowWith(size(), std::forward<Args>(args)...);
        return back();
    }

    // A position outside the array fails an assertion and inserts nothing.
    iterator insert(const_iterator position, const T& value)
    {
        if (!IsPosition(position, true))
        {
            assert(!"CArray::insert position out of range");
            return m_End;
        }
        const size_type index = static_cast<size_type>(position - m_Begin);
        if (m_End == m_CapacityEnd)
        {
            GrowWith(index, value);
            return m_Begin + index;
        }
        if (m_Begin + index == m_End)
        {
            ::new (static_cast<void*>(m_End)) T(value);
            ++m_End;
            return m_Begin + index;
        }
        T copy(value);
        ::new (static_cast<void*>(m_End)) T(std::move(m_End[-1]));
        ++m_End;
        for (T* slot = m_End - 2; slot != m_Begin + index; --slot)
            *slot = std::move(slot[-1]);
        m_Begin[index] = std::move(copy);
        return m_Begin + index;
    }

    iterator erase(const_iterator position)
    {
        if (!IsPosition(position, false))
        {
            assert(!"CArray::erase position out of range");
            return m_End;
        }
        return erase(position, position + 1);
    }

    // A range that is not within the array fails an assertion and erases nothing.
    iterator erase(const_iterator first, const_iterator last)
    {
        if (!IsPosition(first, true) || !IsPosition(last, true) || last < first)
        {
            assert(!"CArray::erase range out of range");
            return m_End;
        }
        T* to = m_Begin + (first - m_Begin);
        T* from = m_Begin + (last - m_Begin);
        if (to == from)
            return to;
        T* out = to;
        for (; from != m_End; ++from, ++out)
            *out = std::move(*from);
        DestroyTail(out);
        return to;
    }

    void pop_back()
    {
        if (empty())
        {
            assert(!"CArray::pop_back on an empty array");
            return;
        }
        DestroyTail(m_End - 1);
    }

    void reserve(size_type wanted)
    {
        if (wanted > capacity())
            Reallocate(wanted);
    }

    void resize(size_type wanted)
    {
        if (wanted <= size())
        {
            DestroyTail(m_Begin + wanted);
            return;
        }
        if (wanted > capacity())
            Reallocate(GrownCapacity(wanted));
        while (m_End != m_Begin + wanted)
        {
            ::new (static_cast<void*>(m_End)) T();
            ++m_End;
        }
    }

    void clear() { DestroyTail(m_Begin); }

private:
    static T& OutOfRange()
    {
        assert(!"CArray::GetAt index out of range");
        static thread_local T s_Spare{};
        s_Spare = T{};
        return s_Spare;
    }

    static constexpr size_type MaxSize() { return static_cast<size_type>(PTRDIFF_MAX) / sizeof(T); }

    static constexpr bool OverAligned() { return alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__; }

    static T* Allocate(size_type count)
    {
        if (count > MaxSize())
            throw std::bad_alloc();
        if constexpr (OverAligned())
            return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
        else
            return static_cast<T*>(::operator new(count * sizeof(T)));
    }

    static void Deallocate(T* storage)
    {
        if (storage == nullptr)
            return;
        if constexpr (OverAligned())
            ::operator delete(storage, std::align_val_t(alignof(T)));
        else
            ::operator delete(storage);
    }

    static void Destroy(T* first, T* last)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
        {
            for (; first != last; ++first)
                first->~T();
        }
        else
        {
            (void)first;
            (void)last;
        }
    }

    // Copies [first, last) into raw storage; on a throw the copies made are destroyed
    // and the storage is freed.
    static void ConstructCopies(T* storage, const T* first, const T* last)
    {
        T* out = storage;
        try
        {
            for (; first != last; ++first, ++out)
                ::new (static_cast<void*>(out)) T(*first);
        }
        catch (...)
        {
            Destroy(storage, out);
            Deallocate(storage);
            throw;
        }
    }

    // Moves [first, last) into raw storage (copies when a move could throw); on a throw
    // the elements made there are destroyed and the source is left whole.
    static void Relocate(T* out, T* first, T* last)
    {
        T* start = out;
        try
        {
            for (; first != last; ++first, ++out)
                ::new (static_cast<void*>(out)) T(std::move_if_noexcept(*first));
        }
        catch (...)
        {
            Destroy(start, out);
            throw;
        }
    }

    bool IsPosition(const T* position, bool endAllowed) const
    {
        return position >= m_Begin && (endAllowed ? position <= m_End : position < m_End);
    }

    size_type GrownCapacity(size_type needed) const
    {
        if (needed > MaxSize())
            throw std::bad_alloc();
        const size_type current = capacity();
        const size_type grown = current > MaxSize() - current / 2 ? MaxSize() : current + current / 2;
        return grown < needed ? needed : grown;
    }

    void Reallocate(size_type newCapacity)
    {
        T* storage = Allocate(newCapacity);
        const size_type count = size();
        try
        {
            Relocate(storage, m_Begin, m_End);
        }
        catch (...)
        {
            Deallocate(storage);
            throw;
        }
        Release();
        m_Begin = storage;
        m_End = storage + count;
        m_CapacityEnd = storage + newCapacity;
    }

    // Grows the storage and makes one new element at index from args.
    template <class... Args>
    void GrowWith(size_type index, Args&&... args)
    {
        const size_type count = size();
        const size_type newCapacity = GrownCapacity(count + 1);
        T* storage = Allocate(newCapacity);
        T* made = storage + index;
        try
        {
            ::new (static_cast<void*>(made)) T(std::forward<Args>(args)...);
        }
        catch (...)
        {
            Deallocate(storage);
            throw;
        }
        try
        {
            Relocate(storage, m_Begin, m_Begin + index);
            try
            {
                Relocate(made + 1, m_Begin + index, m_End);
            }
            catch (...)
            {
                Destroy(storage, made);
                throw;
            }
        }
        catch (...)
        {
            made->~T();
            Deallocate(storage);
            throw;
        }
        Release();
        m_Begin = storage;
        m_End = storage + count + 1;
        m_CapacityEnd = storage + newCapacity;
    }

    void DestroyTail(T* newEnd)
    {
        Destroy(newEnd, m_End);
        m_End = newEnd;
    }

    void Release()
    {
        Destroy(m_Begin, m_End);
        Deallocate(m_Begin);
        m_Begin = nullptr;
        m_End = nullptr;
        m_CapacityEnd = nullptr;
    }

    T* m_Begin = nullptr;
    T* m_End = nullptr;
    T* m_CapacityEnd = nullptr;
};

class CFixedPoint;
class CFixedPoint64;

// Instances handed to the scripts. Code that uses the fixed-point ones includes
// "maths/fixed_point.h" itself; naming them needs only the declarations above.
using CArrayInt = CArray<int>;
using CArrayFloat = CArray<float>;
using CArrayFix = CArray<CFixedPoint>;
using CArrayFix64 = CArray<CFixedPoint64>;
