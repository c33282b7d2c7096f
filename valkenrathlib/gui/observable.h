#pragma once
// The observable side of a widget: the list of observers that a widget tells
// what happened to it. Observers are told in the order in which they were
// added; one added twice is told twice. An observer may remove itself or any
// other observer while it is being told: the removed entry is skipped and
// dropped once the notification ends. The observers are not owned, and the
// class-wide observable of an observer kind is never installed.

#include "input/observer_list.h"

template <typename Observer>
class CObservable
{
public:
    CObservable() = default;
    CObservable(const CObservable&) = delete;
    CObservable& operator=(const CObservable&) = delete;
    virtual ~CObservable() = default;

    virtual void AddObserver(Observer* observer) { m_Observers.Add(observer); }
    // The first entry of the observer goes; nothing happens when there is none.
    virtual void RemoveObserver(Observer* observer) { m_Observers.Remove(observer); }
    virtual CObservable* GetClassObservable() const { return nullptr; }

    std::size_t GetObserverCount() const { return m_Observers.GetCount(); }
    // The observables of this kind alive now.
    static int GetLiveCount() { return CObserverList<Observer>::GetLiveCount(); }

protected:
    // Calls call(observer) on every observer in order.
    template <typename Call>
    void Notify(Call&& call)
    {
        m_Observers.Notify(call);
    }

private:
    CObserverList<Observer> m_Observers;
};
