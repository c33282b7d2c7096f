// The AI's event lists and their walks.

#include "ai/ai_subscriber.h"

#include "platform/prefetch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>

namespace
{
// One event's subscribers in calling order. Removal only nulls an entry, so the positions held by
// running walks stay right.
struct SSubscriberList
{
    // Null entries were taken out and wait for a walk to free them.
    std::vector<CAISubscriber*> m_Entries;
    // Depth of the walks now running over this list; above one, a handler has raised the same
    // event again.
    int m_Walks = 0;
};

// Never destroyed: agents deleted at exit by other static holders still
// leave their lists.
std::array<SSubscriberList, AI_EVENT_COUNT>& Lists()
{
    static auto* lists = new std::array<SSubscriberList, AI_EVENT_COUNT>();
    return *lists;
}
std::atomic<bool> g_AIPassRunning{false};
// Where this thread's changes go; null means straight into the lists. Being per thread, it lets
// workers fill separate queues without a lock.
thread_local std::vector<SSubscriptionChange>* t_Queue = nullptr;

bool IsEvent(int event)
{
    return event >= 0 && event < AI_EVENT_COUNT;
}

void Apply(const SSubscriptionChange& change)
{
    switch (change.m_Kind)
    {
    case SSubscriptionChange::SUBSCRIBE:
        Lists()[static_cast<std::size_t>(change.m_Event)].m_Entries.push_back(change.m_Subscriber);
        return;
    case SSubscriptionChange::UNSUBSCRIBE:
    {
        std::vector<CAISubscriber*>& entries = Lists()[static_cast<std::size_t>(change.m_Event)].m_Entries;
        const auto found = std::find(entries.begin(), entries.end(), change.m_Subscriber);
        // Only the first match is cleared, so a subscriber entered twice needs two calls. One that
        // is not in the list changes nothing.
        if (found != entries.end())
            *found = nullptr;
        return;
    }
    case SSubscriptionChange::FORGET:
        for (SSubscriberList& list : Lists())
            std::replace(list.m_Entries.begin(), list.m_Entries.end(), change.m_Subscriber,
                         static_cast<CAISubscriber*>(nullptr));
        return;
    }
}

// The single gate for changes: queued if the calling thread has a queue scope open, applied at
// once if not.
void Change(CAISubscriber* subscriber, int event, SSubscriptionChange::EKind kind)
{
    const SSubscriptionChange change{subscriber, event, kind};
    if (t_Queue != nullptr)
        t_Queue->push_back(change);
    else
        Apply(change);
}

constexpr std::size_t SUBSCRIBER_AHEAD = 6;

// Calls each live subscriber of one event and frees nulled entries on the way. Size and entry are
// read anew at each step, because a handler may subscribe, unsubscribe or delete agents, itself
// included.
template <class TCall>
void Walk(int event, const TCall& call)
{
    assert(!IsAIPassRunning());
    if (!IsEvent(event))
        return;
    SSubscriberList& list = Lists()[static_cast<std::size_t>(event)];
    ++list.m_Walks;
    // By index: subscribers appended by a handler are reached, and the
    // entry in hand stays where it is.
    for (std::size_t i = 0; i < list.m_Entries.size();)
    {
        // Most handlers answer at once from their agent's record, which lies
        // apart from the others': each is asked for a few entries ahead.
        if (i + SUBSCRIBER_AHEAD < list.m_Entries.size())
            PrefetchBlock(list.m_Entries[i + SUBSCRIBER_AHEAD]);
        if (CAISubscriber* subscriber = list.m_Entries[i])
        {
            call(*subscriber);
            // The subscriber may have deleted itself in the call, so it is not touched again; its
            // entry is null by then and goes in a later walk.
            ++i;
        }
        else if (list.m_Walks > 1)
            ++i;
        else
            list.m_Entries.erase(list.m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    --list.m_Walks;
}
} // namespace

CAISubscriber::~CAISubscriber()
{
    // The event number is ignored for this kind, which goes through every list.
    Change(this, 0, SSubscriptionChange::FORGET);
}

void CAISubscriber::Subscribe(int event)
{
    if (IsEvent(event))
        Change(this, event, SSubscriptionChange::SUBSCRIBE);
}

void CAISubscriber::Unsubscribe(int event)
{
    if (IsEvent(event))
        Change(this, event, SSubscriptionChange::UNSUBSCRIBE);
}

bool CAISubscriber::IsSubscribed(int event) const
{
    if (!IsEvent(event))
        return false;
    // Reads the lists themselves, so a change still waiting in a queue does not show here.
    const std::vector<CAISubscriber*>& entries = Lists()[static_cast<std::size_t>(event)].m_Entries;
    return std::find(entries.begin(), entries.end(), this) != entries.end();
}

bool CAISubscriber::IsSubscribedAnywhere() const
{
    for (int event = 0; event < AI_EVENT_COUNT; ++event)
        if (IsSubscribed(event))
            return true;
    return false;
}

// Scopes may nest: the earlier queue is kept and put back at the end. The scope must end on the
// thread that opened it, and the queue must outlive it.
CSubscriptionQueueScope::CSubscriptionQueueScope(std::vector<SSubscriptionChange>& queue) : m_Previous(t_Queue)
{
    t_Queue = &queue;
}

CSubscriptionQueueScope::~CSubscriptionQueueScope()
{
    t_Queue = m_Previous;
}

std::vector<CAISubscriber*> GetAISubscribers(int event)
{
    std::vector<CAISubscriber*> subscribers;
    if (!IsEvent(event))
        return subscribers;
    for (CAISubscriber* subscriber : Lists()[static_cast<std::size_t>(event)].m_Entries)
        if (subscriber != nullptr)
            subscribers.push_back(subscriber);
    return subscribers;
}

void SetAISubscribers(int event, const std::vector<CAISubscriber*>& subscribers)
{
    if (!IsEvent(event))
        return;
    SSubscriberList& list = Lists()[static_cast<std::size_t>(event)];
    assert(list.m_Walks == 0 && !IsAIPassRunning());
    // Replaces the whole list, nulled entries included, which is why no walk may be under way. A
    // subscriber given twice is entered twice.
    list.m_Entries.clear();
    for (CAISubscriber* subscriber : subscribers)
        if (subscriber != nullptr)
            list.m_Entries.push_back(subscriber);
}

void ApplySubscriptionChanges(std::vector<SSubscriptionChange>& queue)
{
    // Order matters: a new agent may get the address of a deleted one, so the old one's FORGET has
    // to come before the new one's SUBSCRIBE. Apply is called directly, so nothing is queued
    // again.
    for (const SSubscriptionChange& change : queue)
        Apply(change);
    queue.clear();
}

void NotifyAISubscribers(int event, void (CAISubscriber::*handler)(CUnit&), CUnit& unit)
{
    Walk(event, [&](CAISubscriber& subscriber) { (subscriber.*handler)(unit); });
}

void NotifyAISubscribers(int event, void (CAISubscriber::*handler)(const CCountryTag&, const CCountryTag&),
                         const CCountryTag& first, const CCountryTag& second)
{
    Walk(event, [&](CAISubscriber& subscriber) { (subscriber.*handler)(first, second); });
}

void NotifyAISubscribers(int event, void (CAISubscriber::*handler)(const CCountryTag&, CProvince&),
                         const CCountryTag& previous, CProvince& province)
{
    Walk(event, [&](CAISubscriber& subscriber) { (subscriber.*handler)(previous, province); });
}

void NotifyAISubscribers(int event, void (CAISubscriber::*handler)(CCountry&, const CTechnology&),
                         CCountry& country, const CTechnology& technology)
{
    Walk(event, [&](CAISubscriber& subscriber) { (subscriber.*handler)(country, technology); });
}

std::size_t GetAISubscriberEntryCount(int event)
{
    return IsEvent(event) ? Lists()[static_cast<std::size_t>(event)].m_Entries.size() : 0;
}

void ClearAISubscribers()
{
    // Subscribers are not told; their destructors later simply find no entry to clear.
    for (SSubscriberList& list : Lists())
        list.m_Entries.clear();
}

void SetAIPassRunning(bool running)
{
    g_AIPassRunning.store(running);
}

bool IsAIPassRunning()
{
    return g_AIPassRunning.load();
}
