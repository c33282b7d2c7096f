#pragma once
// A named modifier that a country or a province carries until a date: events
// and decisions add one for a number of days, and its holder removes it once
// the date is reached. Holders keep lists of them in their saved state.

#include "persistence/persistent.h"
#include "rules/date.h"

class CStaticModifier;

class CTimedModifier : public CPersistent
{
public:
    // No modifier, the date "1.1.1".
    CTimedModifier() = default;
    CTimedModifier(const CStaticModifier* modifier, const COrvDate& date) : m_Modifier(modifier), m_Date(date) {}

    // The modifier ending the given number of days after today; a negative
    // count ends it today.
    static CTimedModifier MakeForDays(const CStaticModifier* modifier, const COrvDate& today, int days);

    // modifier="<tag>" and date="<year.month.day.hour>"; nothing for an entry
    // without a modifier, which holders never keep.
    void WriteMembers(CWriter& writer) const override;
    // "date" from its text; "modifier" looked up by exact tag in the program's
    // static modifier database (null when absent). Every other key is passed
    // over, a block whole, without a report.
    bool ReadMember(CReader& reader, int token) override;

    const CStaticModifier* GetModifier() const { return m_Modifier; }
    const COrvDate& GetDate() const { return m_Date; }
    // False for an entry whose modifier was not found; holders drop those.
    bool IsValid() const { return m_Modifier != nullptr; }
    // The modifier ends on its date: from then on it no longer applies.
    bool HasExpired(const COrvDate& today) const { return today >= m_Date; }

private:
    const CStaticModifier* m_Modifier = nullptr;
    COrvDate m_Date;
};
