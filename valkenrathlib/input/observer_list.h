#pragma once
// The observer list of an input device or a widget: observers are called in the
// order they were added, the same observer may be added twice, and an observer
// may add or remove observers (itself or any other) while it is being called. The
// observers are not owned. The process keeps a count of the live lists of each
// observer kind.

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename Observer>
class CObserverList
{
public:
    CObserverList() { ++s_LiveCount; }
    CObserverList(const CObserverList& other) : m_Observers(other.m_Observers) { ++s_LiveCount; }
    CObserverList& operator=(const CObserverList& other)
    {
        if (this != &other && m_Walking == 0)
            m_Observers = other.m_Observers;
        return *this;
    }
    ~CObserverList() { --s_LiveCount; }

    // The lists of this observer kind alive now.
    static int GetLiveCount() { return s_LiveCount; }

    void Add(Observer* observer)
    {
        if (observer)
            m_Observers.push_back(observer);
    }

    // Removes the first entry of the observer; nothing happens when there is none.
    void Remove(Observer* observer)
    {
        auto it = std::find(m_Observers.begin(), m_Observers.end(), observer);
        if (it == m_Observers.end() || observer == nullptr)
            return;
        // While the list is being walked the entry is only emptied, so that the
        // walk keeps its place; the walk drops it afterwards.
        if (m_Walking > 0)
            *it = nullptr;
        else
            m_Observers.erase(it);
    }

    std::size_t GetCount() const
    {
        return static_cast<std::size_t>(
            std::count_if(m_Observers.begin(), m_Observers.end(), [](Observer* o) { return o != nullptr; }));
    }

    // Calls call(observer) for every observer, including those added meanwhile.
    template <typename Call>
    void Notify(Call&& call)
    {
        SWalk walk(*this);
        for (std::size_t i = 0; i < m_Observers.size(); ++i)
            if (Observer* observer = m_Observers[i])
                call(*observer);
    }

private:
    struct SWalk
    {
        explicit SWalk(CObserverList& list) : m_List(list) { ++m_List.m_Walking; }
        ~SWalk()
        {
            if (--m_List.m_Walking == 0)
                std::erase(m_List.m_Observers, nullptr);
        }
        CObserverList& m_List;
    };

    std::vector<Observer*> m_Observers;
    int m_Walking = 0;
    // Lists are made and destroyed on the main thread only.
    inline static int s_LiveCount = 0;
};
