#pragma once
// Diplomatic history: agreements that begin and end at dates, and relation
// values set between dates. An agreement is shared by its start and its end
// entry; while it stands the game state's diplomacy owns it, otherwise the
// history does.

#include "gamestate/history.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

#include <memory>

class CRelation;

// The agreement of a start and an end entry, and who owns it.
class CHistoricalAgreement
{
public:
    explicit CHistoricalAgreement(std::unique_ptr<CRelation> relation);
    ~CHistoricalAgreement();
    CHistoricalAgreement(const CHistoricalAgreement&) = delete;
    CHistoricalAgreement& operator=(const CHistoricalAgreement&) = delete;

    // Appends it to the game state's diplomacy and attaches it; nothing when
    // it stands already.
    void Establish();
    // Takes it out of the diplomacy's list and detaches it; nothing when it
    // does not stand or the game has ended it meanwhile.
    void Remove();
    // Null once the diplomacy has dropped it (a lapsed casus belli).
    CRelation* Get() const { return m_Relation; }

private:
    std::unique_ptr<CRelation> m_Owned;
    CRelation* m_Relation;
};

class CDiplomaticHistoryEntry : public CHistoryEntry
{
public:
    explicit CDiplomaticHistoryEntry(bool end) : m_End(end) {}
    bool IsEnd() const { return m_End; }
    // Forward for a start entry, backward for an end entry.
    bool Establishes(bool forward) const { return forward != m_End; }

private:
    bool m_End;
};

// One agreement kind's entry; its key is the agreement's own keyword
// (alliance, guarantee, vassal, nap, casus_belli).
class CAgreementChange : public CDiplomaticHistoryEntry
{
public:
    CAgreementChange(std::shared_ptr<CHistoricalAgreement> agreement, bool end);
    int GetType() const override;
    // The key and the agreement's block, cancelled for an end entry.
    void WriteMembers(CWriter& writer) const override;
    void Execute(bool forward) override;
    const CRelation* GetRelation() const { return m_Agreement->Get(); }

private:
    std::shared_ptr<CHistoricalAgreement> m_Agreement;
};

// Sets the relation value of the first country towards the second.
class CRelationChange : public CDiplomaticHistoryEntry
{
public:
    explicit CRelationChange(bool end = false) : CDiplomaticHistoryEntry(end) {}
    // The end entry of this one: same tags, dates and value.
    std::unique_ptr<CRelationChange> MakeEnd() const;
    int GetType() const override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute(bool forward) override;

    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetEndDate() const { return m_EndDate; }

private:
    CCountryTag m_First;
    CCountryTag m_Second;
    COrvDate m_StartDate = GetDefaultDate();
    COrvDate m_EndDate = GetDefaultDate();
    CFixedPoint m_Value;
    CFixedPoint m_Remembered;
};

class CDiplomaticHistory : public CHistoryContainer
{
public:
    bool KeepsEntryDates() const override { return true; }
    // One member of a diplomacy file: an agreement gives its start entry and,
    // with an end date, its end entry; a relation block the same. Unknown
    // keys are skipped whole.
    void ReadFileMember(CReader& reader, int token);
    // Within a history block only alliances are known, ended when cancelled.
    void ReadEntry(const COrvDate& date, CReader& reader, int token) override;
    // Moves the entries dated up to the date, in order, to the other history.
    void MoveEntriesUpTo(const COrvDate& date, CDiplomaticHistory& target);
};

// A diplomacy file: every member goes to the diplomatic history.
class CDiplomacyFile : public CPersistent
{
public:
    explicit CDiplomacyFile(CDiplomaticHistory& history) : m_History(history) {}
    bool ReadMember(CReader& reader, int token) override
    {
        m_History.ReadFileMember(reader, token);
        return true;
    }

private:
    CDiplomaticHistory& m_History;
};
