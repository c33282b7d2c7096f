#pragma once
// What hears the game's events on the computer's side: the subscriber face
// every agent has, the 35 process-wide event lists and their walks. The game
// raises an event by walking its list on the main thread; each subscriber in
// the list is called at once. While the parallel AI pass runs, subscriptions
// made or dropped by a country's agents wait in that country's queue and
// are applied after the pass in country order (ApplySubscriptionChanges),
// so the lists never change from two threads.

#include <cstddef>
#include <vector>

class CCountry;
class CCountryTag;
class CProvince;
class CTechnology;
class CUnit;

// The event numbers, each the index of its list.
enum EAIEvent : int
{
    AI_EVENT_ARMY_CREATED = 0,
    AI_EVENT_NAVY_CREATED = 3,
    AI_EVENT_ARMY_READY = 6,
    AI_EVENT_NAVY_READY = 7,
    AI_EVENT_AIR_READY = 8,
    AI_EVENT_ARMY_REMOVED = 9,
    AI_EVENT_NAVY_REMOVED = 10,
    AI_EVENT_AIR_REMOVED = 11,
    AI_EVENT_UNIT_RETURNED = 13,
    AI_EVENT_WAR_ENDED = 20,
    AI_EVENT_WAR_STARTED = 21,
    AI_EVENT_CONTROLLER_CHANGED = 23,
    AI_EVENT_OWNER_CHANGED = 24,
    AI_EVENT_RESEARCH_COMPLETED = 34,
    AI_EVENT_COUNT = 35,
};

class CAISubscriber
{
public:
    CAISubscriber() = default;
    CAISubscriber(const CAISubscriber&) = delete;
    CAISubscriber& operator=(const CAISubscriber&) = delete;
    // Leaves every list it is still in (a walk never meets a freed subscriber).
    virtual ~CAISubscriber();

    virtual bool WantTicks() const { return false; }

    // The handlers of the events the game raises; each does nothing here.
    virtual void OnArmyCreated(CUnit&) {}
    virtual void OnNavyCreated(CUnit&) {}
    virtual void OnArmyReady(CUnit&) {}
    virtual void OnNavyReady(CUnit&) {}
    virtual void OnAirReady(CUnit&) {}
    virtual void OnArmyRemoved(CUnit&) {}
    virtual void OnNavyRemoved(CUnit&) {}
    virtual void OnAirRemoved(CUnit&) {}
    virtual void OnUnitReturned(CUnit&) {}
    virtual void OnControllerChanged(const CCountryTag& /*previous*/, CProvince&) {}
    virtual void OnOwnerChanged(const CCountryTag& /*previous*/, CProvince&) {}
    virtual void OnWarEnded(const CCountryTag& /*leaving*/, const CCountryTag& /*other*/) {}
    virtual void OnWarStarted(const CCountryTag& /*attacker*/, const CCountryTag& /*defender*/) {}
    virtual void OnResearchCompleted(CCountry&, const CTechnology&) {}

    // Appends the subscriber to the event's list (once per call), or takes
    // its first entry out; inside the AI pass the change waits in the queue
    // of the running country (see SubscriptionQueueScope).
    void Subscribe(int event);
    void Unsubscribe(int event);
    bool IsSubscribed(int event) const;
    // In any list.
    bool IsSubscribedAnywhere() const;
};

// One change of a list, kept while the AI pass runs.
struct SSubscriptionChange
{
    CAISubscriber* m_Subscriber;
    int m_Event;
    enum EKind : int
    {
        SUBSCRIBE,
        UNSUBSCRIBE,
        // The subscriber is gone: every entry of it leaves every list.
        FORGET,
    } m_Kind;
};

// While it lives, the calling thread's subscription changes go into the
// queue instead of the lists.
class CSubscriptionQueueScope
{
public:
    explicit CSubscriptionQueueScope(std::vector<SSubscriptionChange>& queue);
    ~CSubscriptionQueueScope();
    CSubscriptionQueueScope(const CSubscriptionQueueScope&) = delete;
    CSubscriptionQueueScope& operator=(const CSubscriptionQueueScope&) = delete;

private:
    std::vector<SSubscriptionChange>* m_Previous;
};

// Applies the queued changes in order and empties the queue (main thread).
void ApplySubscriptionChanges(std::vector<SSubscriptionChange>& queue);

// The walks of one list with a handler; entries taken out earlier are freed
// as the walk passes them (only marked when a walk of the same list runs
// further out), and subscribers appended during the walk are reached.
// Main thread only, never while the AI pass runs.
void NotifyAISubscribers(int event, void (CAISubscriber::*handler)(CUnit&), CUnit& unit);
void NotifyAISubscribers(int event, void (CAISubscriber::*handler)(const CCountryTag&, const CCountryTag&),
                         const CCountryTag& first, const CCountryTag& second);
void NotifyAISubscribers(int event, void (CAISubscriber::*handler)(const CCountryTag&, CProvince&),
                         const CCountryTag& previous, CProvince& province);
void NotifyAISubscribers(int event, void (CAISubscriber::*handler)(CCountry&, const CTechnology&),
                         CCountry& country, const CTechnology& technology);

// The subscribers of the event's list in order, an entry each (those taken
// out left out), and the list replaced by such entries (a loaded game's
// order). Main thread, never while a walk or the AI pass runs.
std::vector<CAISubscriber*> GetAISubscribers(int event);
void SetAISubscribers(int event, const std::vector<CAISubscriber*>& subscribers);

// Entries of the list, those taken out but not yet freed included (tests).
std::size_t GetAISubscriberEntryCount(int event);
// Empties every list (a game ends; tests).
void ClearAISubscribers();

// Raised while the AI pass runs on the workers; a walk then is a programming error.
void SetAIPassRunning(bool running);
bool IsAIPassRunning();
