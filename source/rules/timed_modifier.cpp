// Timed modifiers: reading and writing the entries of their holders' lists.

#include "rules/timed_modifier.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/static_modifier.h"

#include <string>

// Makes a timed modifier from a day count and saves it as a tag and a date, which reading turns
// back into a modifier pointer and an end date.
CTimedModifier CTimedModifier::MakeForDays(const CStaticModifier* modifier, const COrvDate& today, int days)
{
    COrvDate end = today;
    // With -5 or 0 days the end is today, so HasExpired(today) is true at once.
    end.AddDays(days > 0 ? days : 0);
    return CTimedModifier(modifier, end);
}

void CTimedModifier::WriteMembers(CWriter& writer) const
{
    if (m_Modifier == nullptr)
        return;
    writer.WriteStringMember(TOKEN_modifier, m_Modifier->GetTag());
    writer.WriteStringMember(TOKEN_date, m_Date.ToString());
}

bool CTimedModifier::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_date:
    {
        // A failed read keeps the previous date, whereas a failed modifier read below clears the
        // pointer.
        std::string text;
        if (reader.ReadString(text))
            m_Date.FromString(text);
        return true;
    }
    case TOKEN_modifier:
    {
        std::string tag;
        if (reader.ReadString(tag))
            m_Modifier = CStaticModifierDataBase::GetInstance().FindByName(tag);
        else
            m_Modifier = nullptr;
        return true;
    }
    default:
        reader.SkipValue();
        return true;
    }
}
