// The saved records of events: the fired-once table, the candidate lists
// and the pending choices.

#include "gamestate/event_records.h"

#include "country/country.h"
#include "country/country_database.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "script/event.h"

#include <algorithm>

namespace
{
// Scopes match on six values, the countries by index rather than by object. Both the lookup and
// the removal of a pending choice go through this test, so the two agree on which choice is meant.
bool SameSavedScope(const CEventScope& a, const CEventScope& b)
{
    return a.GetCountry().GetIndex() == b.GetCountry().GetIndex() && a.GetProvince() == b.GetProvince() &&
           a.GetFromCountry().GetIndex() == b.GetFromCountry().GetIndex() &&
           a.GetFromProvince() == b.GetFromProvince() && a.GetRebelFaction() == b.GetRebelFaction() &&
           a.GetSeed() == b.GetSeed();
}

// The readers below filter with this, so an identity from a save is kept only while it resolves to
// a loaded event.
bool IsEvent(const CID& id)
{
    return CRef<CEvent>::Resolve(id) != nullptr;
}

void WriteIdMember(CWriter& writer, const CID& id)
{
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(id);
}

// fired_events = { id = { .. } .. }, bucket by bucket, each chain from its head.
class CFiredBlock : public CPersistent
{
public:
    // Writing takes the ids from the buckets and passes null for the list. Reading only fills the
    // list, which must then not be null, and leaves the buckets to the caller.
    CFiredBlock(const std::array<std::vector<CID>, CEventRecords::FIRED_BUCKET_COUNT>& fired,
                std::vector<CID>* read)
        : m_Fired(fired), m_Read(read)
    {
    }
    void WriteMembers(CWriter& writer) const override
    {
        for (const std::vector<CID>& bucket : m_Fired)
            for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry)
                WriteIdMember(writer, *entry);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        CID id;
        // SkipValue is for members of other names. An id that ReadId refuses is left out and the
        // block is read on.
        if (token == TOKEN_id && reader.ReadId(id))
            m_Read->push_back(id);
        else if (token != TOKEN_id)
            reader.SkipValue();
        return true;
    }

private:
    const std::array<std::vector<CID>, CEventRecords::FIRED_BUCKET_COUNT>& m_Fired;
    std::vector<CID>* m_Read;
};

// One country's candidates: id = { .. } in list order.
class CIdListBlock : public CPersistent
{
public:
    explicit CIdListBlock(std::vector<CID>& ids) : m_Ids(ids) {}
    void WriteMembers(CWriter& writer) const override
    {
        for (const CID& id : m_Ids)
            WriteIdMember(writer, id);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        CID id;
        if (token == TOKEN_id && reader.ReadId(id))
        {
            // Ids of events that are not loaded fall out here. The others are appended in file
            // order, repeats included, so the caller empties the list beforehand.
            if (IsEvent(id))
                m_Ids.push_back(id);
        }
        else if (token != TOKEN_id)
            reader.SkipValue();
        return true;
    }

private:
    std::vector<CID>& m_Ids;
};

// events = { TAG = { .. } .. }: every country with candidates, by index.
class CCandidatesBlock : public CPersistent
{
public:
    // The country count and the fault text matter to reading alone, so the writing side can hand
    // over 0 and a string it never looks at.
    CCandidatesBlock(std::vector<std::vector<CID>>& lists, int countryCount, std::string& fault)
        : m_Lists(lists), m_CountryCount(countryCount), m_Fault(fault)
    {
    }
    void WriteMembers(CWriter& writer) const override
    {
        const CCountryDataBase& countries = CCountryDataBase::GetInstance();
        // Index 0 is passed over, so candidates held there do not reach the save.
        for (std::size_t index = 1; index < m_Lists.size(); ++index)
        {
            if (m_Lists[index].empty())
                continue;
            const CCountry* country = countries.GetCountryByIndex(static_cast<int>(index));
            if (country != nullptr && country->GetTag().IsValid())
                writer.WriteMember(country->GetTag().GetLetters(), CIdListBlock(m_Lists[index]));
        }
    }
    // The member's name is the country's tag, so the key text is looked up and the token ignored.
    // Countries that the block does not name keep the lists they had.
    bool ReadMember(CReader& reader, int) override
    {
        const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(reader.GetKeyText());
        if (!tag.IsValid() || tag.GetIndex() >= m_CountryCount || !reader.IsValueBlock())
        {
            // Only the first fault is noted. The value is skipped, so one bad tag does not cost
            // the countries after it their candidates.
            if (m_Fault.empty())
                m_Fault = "event candidates of no country of the game";
            reader.SkipValue();
            return true;
        }
        const auto index = static_cast<std::size_t>(tag.GetIndex());
        // The list must exist before a reference to it is taken below, since resizing may move the
        // lists. With 3 lists and index 5 the table grows to 6, the ones between staying empty.
        if (m_Lists.size() <= index)
            m_Lists.resize(index + 1);
        // A tag that appears twice in the block ends up with its last list, not with both joined.
        m_Lists[index].clear();
        CIdListBlock list(m_Lists[index]);
        reader.ReadBlock(list);
        return true;
    }

private:
    std::vector<std::vector<CID>>& m_Lists;
    int m_CountryCount;
    std::string& m_Fault;
};

// event = { id = { .. } scope = { .. } controller = "TAG" date = ".." }
class CPendingChoiceBlock : public CPersistent
{
public:
    explicit CPendingChoiceBlock(SPendingEventChoice& choice) : m_Choice(choice) {}
    void WriteMembers(CWriter& writer) const override
    {
        WriteIdMember(writer, m_Choice.m_Event);
        writer.WriteObjectMember(TOKEN_scope, m_Choice.m_Scope);
        writer.WriteStringMember(TOKEN_controller, m_Choice.m_Chooser.GetLetters());
        writer.WriteStringMember(TOKEN_date, m_Choice.m_Date.ToString());
    }
    // Members may come in any order, and one that is absent leaves its field as the caller made
    // it. Whether the choice is usable is judged by the caller once the whole block is read.
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_id: reader.ReadId(m_Choice.m_Event); return true;
        case TOKEN_scope: reader.ReadBlock(m_Choice.m_Scope); return true;
        case TOKEN_controller:
            m_Choice.m_Chooser = CCountryDataBase::GetInstance().GetTag(reader.ReadString());
            return true;
        case TOKEN_date: m_Choice.m_Date.FromString(reader.ReadString()); return true;
        default: reader.SkipValue(); return true;
        }
    }

private:
    SPendingEventChoice& m_Choice;
};
} // namespace

void CEventRecords::Clear()
{
    for (std::vector<CID>& bucket : m_Fired)
        bucket.clear();
    m_FiredCount = 0;
    m_Candidates.clear();
    m_PendingChoices.clear();
    m_CandidatesRead = false;
}

// An identity maps to the same bucket each time, so searching that one bucket is enough. Different
// identities can share a key: type 1 with id 0 and type 0 with id 65536 both give 65536 before the
// remainder, which is why FindFired compares whole identities.
int CEventRecords::GetFiredBucket(const CID& event)
{
    return static_cast<int>(((event.GetType() << 16) + event.GetId()) % FIRED_BUCKET_COUNT);
}

// The pointer leads into the bucket's own storage, so it must not be kept across AddFired or
// Clear.
const CID* CEventRecords::FindFired(const CID& event) const
{
    const std::vector<CID>& bucket = m_Fired[static_cast<std::size_t>(GetFiredBucket(event))];
    const auto found = std::find(bucket.begin(), bucket.end(), event);
    return found != bucket.end() ? &*found : nullptr;
}

void CEventRecords::AddFired(const CID& event)
{
    // A repeated event changes neither bucket nor count, which keeps the count equal to the
    // entries held.
    if (IsFired(event))
        return;
    m_Fired[static_cast<std::size_t>(GetFiredBucket(event))].push_back(event);
    ++m_FiredCount;
}

// A country out of range, or one beyond the last list made, gets a shared empty list, so callers
// need no check. The reference may dangle once AddCandidate enlarges the table.
const std::vector<CID>& CEventRecords::GetCandidates(int country) const
{
    static const std::vector<CID> none;
    if (country < 0 || static_cast<std::size_t>(country) >= m_Candidates.size())
        return none;
    return m_Candidates[static_cast<std::size_t>(country)];
}

void CEventRecords::AddCandidate(int country, const CID& event)
{
    if (country < 0)
        return;
    const auto index = static_cast<std::size_t>(country);
    // Lists are made on demand: country 7 with 3 lists present grows the table to 8. The event is
    // then appended without a search for duplicates.
    if (m_Candidates.size() <= index)
        m_Candidates.resize(index + 1);
    m_Candidates[index].push_back(event);
}

void CEventRecords::AddPendingChoice(const CID& event, const CEventScope& scope, const CCountryTag& chooser,
                                     const COrvDate& date)
{
    SPendingEventChoice choice;
    choice.m_Event = event;
    choice.m_Scope = scope;
    // Only the stored copy is made a root; the caller's scope stays untouched. ReadMember does the
    // same to choices from a save, so both kinds are held alike.
    choice.m_Scope.MakeRoot();
    choice.m_Chooser = chooser;
    choice.m_Date = date;
    m_PendingChoices.push_back(std::move(choice));
}

// The earliest added match wins. The pointer is good only until the pending choices next change.
const SPendingEventChoice* CEventRecords::FindPendingChoice(const CID& event, const CEventScope& scope) const
{
    for (const SPendingEventChoice& choice : m_PendingChoices)
        if (choice.m_Event == event && SameSavedScope(choice.m_Scope, scope))
            return &choice;
    return nullptr;
}

bool CEventRecords::ConsumePendingChoice(const CID& event, const CEventScope& scope)
{
    const auto found = std::find_if(m_PendingChoices.begin(), m_PendingChoices.end(), [&](const auto& choice) {
        return choice.m_Event == event && SameSavedScope(choice.m_Scope, scope);
    });
    if (found == m_PendingChoices.end())
        return false;
    // Just one entry goes, even if an equal one was added twice. Erasing in place keeps the order
    // of the rest, which both the save and the hash follow.
    m_PendingChoices.erase(found);
    return true;
}

void CEventRecords::DropExpiredChoices(const COrvDate& now)
{
    std::erase_if(m_PendingChoices, [&now](const SPendingEventChoice& choice) {
        // The expiry is worked out on a copy, since AddMonths changes the date it is called on.
        // The comparison is strict: a choice expiring at hour 1000 is still there at hour 1000 and
        // goes at 1001.
        COrvDate expiry = choice.m_Date;
        expiry.AddMonths(PENDING_CHOICE_MONTHS);
        return expiry.GetHours() < now.GetHours();
    });
}

void CEventRecords::Write(CWriter& writer) const
{
    writer.WriteObjectMember(TOKEN_fired_events, CFiredBlock(m_Fired, nullptr));
    std::string unused;
    // The block classes serve both directions and so hold non-const references. The casts here and
    // below rely on WriteMembers only reading through them.
    writer.WriteObjectMember(TOKEN_events,
                             CCandidatesBlock(const_cast<std::vector<std::vector<CID>>&>(m_Candidates), 0, unused));
    // Each choice becomes a separate event member, and ReadMember is called once for each of them
    // on loading.
    for (const SPendingEventChoice& choice : m_PendingChoices)
        writer.WriteObjectMember(TOKEN_event, CPendingChoiceBlock(const_cast<SPendingEventChoice&>(choice)));
}

bool CEventRecords::ReadMember(CReader& reader, int token, int countryCount, std::string& error)
{
    switch (token)
    {
    case TOKEN_fired_events:
    {
        // The ids are gathered first and then put in through AddFired, which works out each bucket
        // anew and drops repeats.
        std::vector<CID> read;
        CFiredBlock block(m_Fired, &read);
        reader.ReadBlock(block);
        // Identities of events that are not loaded are dropped.
        for (const CID& id : read)
            if (IsEvent(id))
                AddFired(id);
        return true;
    }
    case TOKEN_events:
    {
        std::string fault;
        CCandidatesBlock block(m_Candidates, countryCount, fault);
        reader.ReadBlock(block);
        // Set once the block has been met, even if it was empty or had a fault, so that an empty
        // table can be told from one that was not in the save.
        m_CandidatesRead = true;
        // An error reported earlier is not overwritten. The line given is where the reader stands
        // after the whole block.
        if (!fault.empty() && error.empty())
            error = fault + " (" + reader.GetPath() + ", line " + std::to_string(reader.GetLine()) + ")";
        return true;
    }
    case TOKEN_event:
    {
        SPendingEventChoice choice;
        CPendingChoiceBlock block(choice);
        reader.ReadBlock(block);
        // A choice whose event is not loaded, or whose chooser is no country within the count, is
        // dropped without an error.
        if (IsEvent(choice.m_Event) && choice.m_Chooser.IsValid() && choice.m_Chooser.GetIndex() < countryCount)
        {
            choice.m_Scope.MakeRoot();
            m_PendingChoices.push_back(std::move(choice));
        }
        return true;
    }
    // The value is not consumed here; false leaves the unknown member to the caller.
    default: return false;
    }
}

std::uint64_t CEventRecords::Hash(std::uint64_t hash, std::uint64_t (*step)(std::uint64_t, std::uint64_t)) const
{
    const auto addId = [&](const CID& id) {
        // The type fills the upper 32 bits and the id the lower, so type 2 with id 7 enters as
        // 8589934599.
        hash = step(hash, (static_cast<std::uint64_t>(id.GetType()) << 32) | id.GetId());
    };
    for (const std::vector<CID>& bucket : m_Fired)
        for (const CID& id : bucket)
            addId(id);
    for (std::size_t country = 0; country < m_Candidates.size(); ++country)
    {
        // The index goes in ahead of its list, so the same event under another country changes the
        // result.
        hash = step(hash, country);
        for (const CID& id : m_Candidates[country])
            addId(id);
    }
    for (const SPendingEventChoice& choice : m_PendingChoices)
    {
        addId(choice.m_Event);
        const CEventScope& scope = choice.m_Scope;
        // The cast to 32 bits comes first so that a negative value is not sign-extended: -1 enters
        // as 4294967295.
        hash = step(hash, static_cast<std::uint32_t>(scope.GetCountry().GetIndex()));
        hash = step(hash, static_cast<std::uint32_t>(scope.GetProvince()));
        hash = step(hash, static_cast<std::uint32_t>(scope.GetFromCountry().GetIndex()));
        hash = step(hash, static_cast<std::uint32_t>(scope.GetFromProvince()));
        hash = step(hash, static_cast<std::uint32_t>(scope.GetSeed()));
        hash = step(hash, static_cast<std::uint32_t>(choice.m_Chooser.GetIndex()));
        hash = step(hash, static_cast<std::uint32_t>(choice.m_Date.GetHours()));
    }
    return hash;
}
