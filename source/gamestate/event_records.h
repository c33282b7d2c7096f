#pragma once
// What the game keeps about events between days: the events that fired once
// and may not fire again, each country's candidate events of the month, and
// the choices of fired events still to be answered. All three hold event
// identities (resolved when used, since the events are replaced whenever
// they are loaded), are saved with the game and enter the state hash.

#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "rules/date.h"
#include "script/event_scope.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CReader;
class CWriter;

// A fired event's choice that a command may still answer: the event, the
// scope it fired in (its own root), the country whose machine chooses and
// the date of firing.
struct SPendingEventChoice
{
    CID m_Event;
    CEventScope m_Scope{0, nullptr};
    CCountryTag m_Chooser;
    COrvDate m_Date;
};

class CEventRecords
{
public:
    static constexpr int FIRED_BUCKET_COUNT = 511;
    // Choices older than this many months are dropped by the monthly step
    // (a window gives up after four).
    static constexpr int PENDING_CHOICE_MONTHS = 5;

    void Clear();

    // The bucket of an identity: ((type << 16) + id) mod 511, unsigned.
    static int GetFiredBucket(const CID& event);
    bool IsFired(const CID& event) const { return FindFired(event) != nullptr; }
    // The table's entry of the identity (both words equal), or null.
    const CID* FindFired(const CID& event) const;
    // Enters the identity at the head of its bucket unless it is there.
    void AddFired(const CID& event);
    int GetFiredCount() const { return m_FiredCount; }

    // A country index outside the lists has none.
    const std::vector<CID>& GetCandidates(int country) const;
    void ClearCandidates() { m_Candidates.clear(); }
    void AddCandidate(int country, const CID& event);

    const std::vector<SPendingEventChoice>& GetPendingChoices() const { return m_PendingChoices; }
    void AddPendingChoice(const CID& event, const CEventScope& scope, const CCountryTag& chooser,
                          const COrvDate& date);
    // The first choice of the event whose scope has the same saved members
    // (countries, provinces, rebel faction and seed); null when none.
    const SPendingEventChoice* FindPendingChoice(const CID& event, const CEventScope& scope) const;
    // Removes that first choice; false when there is none.
    bool ConsumePendingChoice(const CID& event, const CEventScope& scope);
    // Drops the choices made more than PENDING_CHOICE_MONTHS before the date.
    void DropExpiredChoices(const COrvDate& now);

    // The saved blocks: "fired_events", "events" (the candidate lists by
    // country tag, always written) and one "event" block per pending choice.
    void Write(CWriter& writer) const;
    // One of those keys; false for any other. A fault is put into error
    // (left as it is when it holds one already).
    bool ReadMember(CReader& reader, int token, int countryCount, std::string& error);
    // Whether the last read met the candidate lists.
    bool WereCandidatesRead() const { return m_CandidatesRead; }
    void SetCandidatesRead(bool read) { m_CandidatesRead = read; }

    // The three tables folded into the hash with the step given.
    std::uint64_t Hash(std::uint64_t hash, std::uint64_t (*step)(std::uint64_t, std::uint64_t)) const;

private:
    // Each bucket's chain with its head last.
    std::array<std::vector<CID>, FIRED_BUCKET_COUNT> m_Fired;
    int m_FiredCount = 0;
    std::vector<std::vector<CID>> m_Candidates;
    std::vector<SPendingEventChoice> m_PendingChoices;
    bool m_CandidatesRead = false;
};
