// A country and a date.

#include "country/country_date.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <string>

// Saves a tag and a date as two text members and reads them back by the same keys, in either
// order.
void CCountryDate::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_id, m_Tag.GetLetters());
    writer.WriteStringMember(TOKEN_date, m_Date.ToString());
}

bool CCountryDate::ReadMember(CReader& reader, int token)
{
    std::string text;
    switch (token)
    {
    case TOKEN_id:
        // A text that cannot be read leaves the tag as it was.
        if (reader.ReadString(text))
            m_Tag = CCountryTag::FromText(text);
        return true;
    case TOKEN_date:
        if (reader.ReadString(text))
            m_Date.FromString(text);
        return true;
    default:
        // Skipping consumes the value, so reading resumes at the next key.
        reader.SkipValue();
        return true;
    }
}
