// Diplomatic history: agreement and relation entries, their reading from
// diplomacy files and history blocks, and their hand-over to the game.

#include "diplomacy/diplomatic_history.h"

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

namespace
{
CDiplomacy& Diplomacy()
{
    return CCurrentGameState::Get().GetDiplomacy();
}

// Compares addresses only and does not look into the relation, so it may be asked about a pointer
// whose object has already been deleted.
bool IsInList(const CDiplomacy& diplomacy, const CRelation* relation)
{
    for (auto node = diplomacy.GetRelations().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == relation)
            return true;
    return false;
}

// An entry without a date of its own is filed under the default date.
COrvDate EntryDate(const COrvDate& date)
{
    return CHistoryEntry::IsUndatedDate(date) ? CHistoryEntry::GetDefaultDate() : date;
}

// Year 1 or earlier means that no end was given: an end in 1940 counts, one in year 1 does not.
bool HasEnd(const COrvDate& date)
{
    return date.GetYear() > 1;
}

CCountryTag ReadTag(CReader& reader)
{
    return CCountryTag::FromText(reader.ReadString());
}

} // namespace

// The second initialiser reads the first, so m_Owned must stay declared before m_Relation. The
// plain pointer keeps the address after ownership has been released.
CHistoricalAgreement::CHistoricalAgreement(std::unique_ptr<CRelation> relation)
    : m_Owned(std::move(relation)), m_Relation(m_Owned.get())
{
}

// Defined here because the header only declares CRelation, and deleting the owned relation needs
// the full class. A standing agreement has an empty m_Owned, so nothing is deleted then.
CHistoricalAgreement::~CHistoricalAgreement() = default;

// The two pointers give three states: both set, the history owns it; only m_Relation set, it
// stands in the diplomacy; both null, it is gone. Nothing leads back from the last state, so later
// calls of Establish and Remove do nothing.
void CHistoricalAgreement::Establish()
{
    if (!m_Owned)
        return;
    CRelation* relation = m_Owned.release();
    if (!Diplomacy().AddRelation(relation))
        m_Relation = nullptr;
}

void CHistoricalAgreement::Remove()
{
    if (m_Owned || m_Relation == nullptr)
        return;
    CDiplomacy& diplomacy = Diplomacy();
    // The game may have ended it, and deleted it, since.
    if (!IsInList(diplomacy, m_Relation))
    {
        m_Relation = nullptr;
        return;
    }
    // Ownership returns to the history only after the list has let go, so the relation does not
    // have two owners. The same object can then be established again when history runs the other
    // way.
    diplomacy.RemoveRelation(m_Relation);
    m_Relation->Detach();
    m_Owned.reset(m_Relation);
}

CAgreementChange::CAgreementChange(std::shared_ptr<CHistoricalAgreement> agreement, bool end)
    : CDiplomaticHistoryEntry(end), m_Agreement(std::move(agreement))
{
}

// The relation may be gone by the time the type is asked for, and the entry then reports
// TOKEN_none.
int CAgreementChange::GetType() const
{
    const CRelation* relation = m_Agreement->Get();
    return relation != nullptr ? relation->GetType() : TOKEN_none;
}

// The start and end entries share one relation, so the cancel flag is raised only for the time of
// writing and then put back. Left raised, it would make the start entry write itself as cancelled
// too. A relation that is gone writes nothing.
void CAgreementChange::WriteMembers(CWriter& writer) const
{
    CRelation* relation = m_Agreement->Get();
    if (relation == nullptr)
        return;
    const bool cancel = relation->IsCancelled();
    relation->SetCancel(cancel || IsEnd());
    writer.WriteObjectMember(relation->GetType(), *relation);
    relation->SetCancel(cancel);
}

// Running backward undoes the entry: a start entry establishes going forward and removes going
// back, an end entry does the reverse.
void CAgreementChange::Execute(bool forward)
{
    if (Establishes(forward))
        m_Agreement->Establish();
    else
        m_Agreement->Remove();
}

std::unique_ptr<CRelationChange> CRelationChange::MakeEnd() const
{
    auto end = std::make_unique<CRelationChange>(true);
    end->m_First = m_First;
    end->m_Second = m_Second;
    end->m_StartDate = m_StartDate;
    end->m_EndDate = m_EndDate;
    end->m_Value = m_Value;
    return end;
}

int CRelationChange::GetType() const
{
    return TOKEN_relation;
}

// Writes the same five keys that ReadMember takes, so a new field needs a line in both.
void CRelationChange::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_relation);
    writer.BeginBlock();
    writer.WriteStringMember(TOKEN_first, m_First.GetLetters());
    writer.WriteStringMember(TOKEN_second, m_Second.GetLetters());
    writer.WriteStringMember(TOKEN_start_date, m_StartDate.ToString());
    writer.WriteStringMember(TOKEN_end_date, m_EndDate.ToString());
    writer.WriteFixedPoint(m_Value, TOKEN_value);
    writer.EndBlock();
}

bool CRelationChange::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_first: m_First = ReadTag(reader); return true;
    case TOKEN_second: m_Second = ReadTag(reader); return true;
    case TOKEN_start_date: ReadDateMember(reader, m_StartDate); return true;
    case TOKEN_end_date: ReadDateMember(reader, m_EndDate); return true;
    case TOKEN_value: reader.ReadFixedPoint(m_Value); return true;
    default: return false;
    }
}

// Without a first country, or a status between the two, nothing is set and nothing remembered.
void CRelationChange::Execute(bool forward)
{
    const CCountry* country = m_First.GetCountry();
    CDiplomacyStatus* status = country != nullptr ? country->GetRelation(m_Second.GetIndex()) : nullptr;
    if (status == nullptr)
        return;
    if (Establishes(forward))
    {
        // The old value must be saved before it is overwritten. If a start entry of value 100
        // meets a standing value of 50, it remembers 50 and sets 100; run backward, it sets 50
        // again.
        m_Remembered = status->GetValue();
        status->SetValue(m_Value);
    }
    else
    {
        status->SetValue(m_Remembered);
    }
}

void CDiplomaticHistory::ReadFileMember(CReader& reader, int token)
{
    if (token == TOKEN_relation)
    {
        auto start = std::make_unique<CRelationChange>();
        reader.ReadBlock(*start);
        // The end entry is copied from the start entry, so it has to be made before the start
        // entry is moved into the history.
        std::unique_ptr<CRelationChange> end = HasEnd(start->GetEndDate()) ? start->MakeEnd() : nullptr;
        // Taken by value beforehand, because start is null once it has been moved from.
        const COrvDate startDate = start->GetStartDate();
        AddDated(std::move(start), EntryDate(startDate));
        if (end)
        {
            const COrvDate endDate = end->GetEndDate();
            AddDated(std::move(end), endDate);
        }
        return;
    }
    const bool agreement = token == TOKEN_alliance || token == TOKEN_guarantee || token == TOKEN_vassal ||
                           token == TOKEN_nap || token == TOKEN_casus_belli;
    // One of the five agreement keys without a block behind it is skipped like an unknown key.
    if (!agreement || !reader.IsValueBlock())
    {
        reader.SkipValue();
        return;
    }
    std::unique_ptr<CRelation> relation(CDiplomacy::CreateRelation(token));
    reader.ReadBlock(*relation);
    // Both dates are copied out before the relation passes into the shared agreement, which leaves
    // this pointer null.
    const COrvDate startDate = relation->GetStartDate();
    const COrvDate endDate = relation->GetEndDate();
    auto shared = std::make_shared<CHistoricalAgreement>(std::move(relation));
    AddDated(std::make_unique<CAgreementChange>(shared, false), EntryDate(startDate));
    // An alliance from 1936 to 1940 gives two entries on one shared relation, so the end entry
    // removes the very object that the start entry established. With no end date only the start is
    // filed.
    if (HasEnd(endDate))
        AddDated(std::make_unique<CAgreementChange>(shared, true), endDate);
}

void CDiplomaticHistory::ReadEntry(const COrvDate& date, CReader& reader, int token)
{
    if (token != TOKEN_alliance || !reader.IsValueBlock())
    {
        LOG(LOG_CATEGORY_ERROR) << "Unknown History Command ==>'" << reader.GetKeyText()
                                << "'<==  for diplomacy: " << reader.GetPath() << std::endl;
        // The value has to be consumed even when it is refused, or the reader would take its
        // contents for the next keys.
        reader.SkipValue();
        return;
    }
    auto relation = std::make_unique<CAlliance>();
    reader.ReadBlock(*relation);
    // Read before the move, after which relation is null.
    const bool end = relation->IsCancelled();
    auto shared = std::make_shared<CHistoricalAgreement>(std::move(relation));
    AddDated(std::make_unique<CAgreementChange>(shared, end), date);
}

void CDiplomaticHistory::MoveEntriesUpTo(const COrvDate& date, CDiplomaticHistory& target)
{
    for (std::unique_ptr<CHistoryEntry>& entry : TakeEntriesUpTo(date))
    {
        // The date is copied before the entry is moved away, since both calls below need it. The
        // target's date follows entry by entry, and is left alone when no entry is due.
        const COrvDate entryDate = entry->GetDate();
        target.SetDate(entryDate);
        target.AddDated(std::move(entry), entryDate);
    }
}
