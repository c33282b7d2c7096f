#pragma once
// The battles that ended in the last week: where, of which kind, which
// countries led the sides, whether a convoy was fought on the spot, and when.
// The combat manager fills it as it removes battles and purges it every hour;
// the province tooltips read it.

#include "core/list.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <functional>

class CCombat;

class CCombatHistoryEntry : public CPersistent
{
public:
    // Defaults: the default date, kind 0, both tags "---", no convoy, location 0.
    CCombatHistoryEntry() = default;
    // From the battle as it stands, dated with the date given.
    CCombatHistoryEntry(const CCombat& battle, const COrvDate& date);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // The entry is of interest to the country of the index.
    bool ConcernsCountry(int countryIndex) const;

    const COrvDate& GetEndDate() const { return m_EndDate; }
    int GetKind() const { return m_Kind; }
    const CCountryTag& GetAttacker() const { return m_Attacker; }
    const CCountryTag& GetDefender() const { return m_Defender; }
    bool IsConvoy() const { return m_Convoy; }
    int GetLocation() const { return m_Location; }

private:
    COrvDate m_EndDate = DEFAULT_DATE;
    int m_Kind = 0;
    CCountryTag m_Attacker;
    CCountryTag m_Defender;
    bool m_Convoy = false;
    int m_Location = 0;
};

class CCombatHistory : public CPersistent
{
public:
    // Whether a read entry may be kept: a kind of 1 to 6 and a location of the
    // province table. The manager gives the check; none keeps every entry.
    using CEntryCheck = std::function<bool(const CCombatHistoryEntry&)>;

    CCombatHistory() = default;
    CCombatHistory(const CCombatHistory&) = delete;
    CCombatHistory& operator=(const CCombatHistory&) = delete;
    ~CCombatHistory() override;

    // "history" and a block of anonymous entries; nothing when empty.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // Appends an entry of the battle dated now and returns it.
    CCombatHistoryEntry& AddEntry(const CCombat& battle, const COrvDate& now);
    // Drops from the head the entries dated after now, then those older than
    // a week (168 hours) before now.
    void Purge(const COrvDate& now);
    void Clear();

    const CList<CCombatHistoryEntry*>& GetEntries() const { return m_Entries; }
    void SetEntryCheck(CEntryCheck check) { m_Check = std::move(check); }

private:
    void Append(CCombatHistoryEntry* entry);
    void DropHead();

    CList<CCombatHistoryEntry*> m_Entries;
    CEntryCheck m_Check;
};
