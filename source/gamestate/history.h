#pragma once
// Dated history: an entry is one change of the world at a date that can be
// applied and undone; a container keeps the entries of one owner in date
// order and moves them between two dates. History files and history blocks
// share one grammar: members outside any block are undated, and a member
// whose key is a date (year.month.day) holds a block of members of that date.

#include "persistence/persistent.h"
#include "rules/date.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// The goods of the goods keys that province and country histories share
// (supplies to rare_materials); -1 for any other key.
int GetGoodsOfHistoryKey(int token);
// The key of a good; TOKEN_none outside the goods.
int GetHistoryKeyOfGoods(int goods);

class CHistoryEntry : public CPersistent
{
public:
    // Year 0, first day, hour 0: the date of undated entries.
    static COrvDate GetDefaultDate() { return COrvDate::FromHours(CGregorianDate::YEAR_ZERO_HOURS); }
    // Entries whose year lies below 2 are undated.
    static bool IsUndatedDate(const COrvDate& date);

    const COrvDate& GetDate() const { return m_Date; }
    void SetDate(const COrvDate& date) { m_Date = date; }
    bool IsUndated() const { return IsUndatedDate(m_Date); }

    // The keyword the entry is written under.
    virtual int GetType() const = 0;
    // False for an entry that holds nothing it could name (an object the
    // data did not know): it writes nothing, and its container leaves it
    // out rather than save a date block that reads back as no entry.
    virtual bool HasMembers() const { return true; }
    // Forward applies the change, remembering what it replaced; backward puts
    // that back. A backward call only ever follows its own forward call.
    virtual void Execute(bool forward) = 0;

private:
    COrvDate m_Date = GetDefaultDate();
};

// Inserts the entry after every entry of the same or an earlier date, so that
// entries of one date keep the order they were added in. For vectors of
// owning and of plain pointers alike.
template <class TEntry>
void InsertInDateOrder(std::vector<TEntry>& entries, TEntry entry)
{
    // From the tail: the first entry not later than the new one.
    auto position = entries.end();
    while (position != entries.begin() && (*(position - 1))->GetDate() > entry->GetDate())
        --position;
    entries.insert(position, std::move(entry));
}

// Forward (to > from): entries with from < date <= to, first to last.
// Backward: entries with to < date <= from, last to first.
template <class TEntry>
void ExecuteEntriesBetween(const std::vector<TEntry>& entries, const COrvDate& from, const COrvDate& to)
{
    if (to > from)
    {
        for (const TEntry& entry : entries)
            if (entry->GetDate() > from && entry->GetDate() <= to)
                entry->Execute(true);
        return;
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if ((*it)->GetDate() > to && (*it)->GetDate() <= from)
            (*it)->Execute(false);
}

class CHistoryContainer : public CPersistent
{
public:
    CHistoryContainer() = default;
    CHistoryContainer(const CHistoryContainer&) = delete;
    CHistoryContainer& operator=(const CHistoryContainer&) = delete;

    // Undated entries as plain members, dated ones as date = { members }.
    void WriteMembers(CWriter& writer) const override;
    // The history grammar: a key that is a date opens a block of entries of
    // that date; any other key is one entry of the default date.
    bool ReadMember(CReader& reader, int token) override;

    // In date order (InsertInDateOrder); the base gives the entry the
    // container's date first.
    virtual void AddEntry(std::unique_ptr<CHistoryEntry> entry);
    // Every entry forward from the first, or backward from the last.
    void ExecuteAll(bool forward);
    // ExecuteEntriesBetween over the entries.
    void ExecuteBetween(const COrvDate& from, const COrvDate& to);
    // Containers that keep their entries' own dates; the base gives every
    // entry the container's date.
    virtual bool KeepsEntryDates() const { return false; }
    void SetDate(const COrvDate& date);
    const COrvDate& GetDate() const { return m_Date; }

    // Reads the value of one history key and adds the entries it makes, each
    // dated. The base knows no key: it reports it and skips the value.
    virtual void ReadEntry(const COrvDate& date, CReader& reader, int token);

    const std::vector<std::unique_ptr<CHistoryEntry>>& GetEntries() const { return m_Entries; }
    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
    bool IsEmpty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }
    // Takes the entries dated after the date out of the container.
    void DropEntriesAfter(const COrvDate& date);
    // Takes the entries dated up to the date out of the container, in order.
    std::vector<std::unique_ptr<CHistoryEntry>> TakeEntriesUpTo(const COrvDate& date);

    // The date a key names: its leading number is the year; 0 (no date) when
    // the key does not begin with a number other than 0.
    static bool ParseDateKey(std::string_view key, COrvDate& date);

protected:
    // Adds the entry with the date.
    void AddDated(std::unique_ptr<CHistoryEntry> entry, const COrvDate& date);

private:
    COrvDate m_Date = CHistoryEntry::GetDefaultDate();
    std::vector<std::unique_ptr<CHistoryEntry>> m_Entries;
};
