// The small key/value records of saved games.

#include "rules/value_records.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"

#include <cstdio>

namespace
{
// Writes small records as members of a block and reads them back one key at a time. Each
// WriteMembers is paired with a ReadMember that switches over the same keys, so a key added to one
// must be added to the other. Shared helpers handle tags, dates, floats and unknown keys.
// Decisions are saved by name and resolved through this one shared pointer, so a lookup must be
// installed before war targets are read or written if their decisions are to survive.
const CDecisionLookup* g_DecisionLookup = nullptr;

// A value that should be a single word but opens a block is reported and
// skipped, so that reading stays in step.
bool TakeScalar(CReader& reader)
{
    // A single word is left unread here, for the caller to take with GetValueText.
    if (!reader.IsValueBlock())
        return true;
    reader.ReportMalformed();
    reader.SkipValue();
    return false;
}

CCountryTag ReadTag(CReader& reader, const CCountryTag& previous)
{
    // A block in place of the tag leaves the record's country as it was.
    if (!TakeScalar(reader))
        return previous;
    return CCountryTag::FromText(reader.GetValueText());
}

void ReadDate(CReader& reader, COrvDate& date)
{
    if (TakeScalar(reader))
        date.FromString(reader.GetValueText());
}

// Keys a record does not know are skipped without a report.
bool SkipUnknown(CReader& reader)
{
    reader.SkipValue();
    return true;
}

void WriteTag(CWriter& writer, const CCountryTag& country)
{
    writer.WriteStringMember(TOKEN_id, country.GetLetters());
}

// key=value with the value as "%f".
void WriteFloat(CWriter& writer, int key, float value)
{
    // The longest finite float, about -3.4e38, takes 47 characters: the sign, 39 digits, the point
    // and six decimals.
    char text[64];
    // Six decimals are kept: 0.5 becomes "0.500000", while 0.0000004 becomes "0.000000" and is
    // read back as 0.
    const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    // snprintf returns the length it needed, which can exceed the buffer, or a negative number on
    // failure. The size is therefore limited to the 63 characters that can be stored, and a
    // failure gives empty text.
    const size_t size = length < 0 ? 0 : static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1;
    writer.WriteMemberName(key);
    writer.WriteToken(CToken(std::string_view(text, size), TOKEN_DECIMAL));
    writer.WriteNewline();
}
} // namespace

void CDecisionLookup::SetInstance(const CDecisionLookup* lookup)
{
    // Only the pointer is kept, so the installer must remove or replace it before destroying the
    // lookup.
    g_DecisionLookup = lookup;
}

const CDecisionLookup* CDecisionLookup::GetInstance()
{
    return g_DecisionLookup;
}

void CCountryValue::WriteMembers(CWriter& writer) const
{
    WriteTag(writer, m_Country);
    writer.WriteInt(TOKEN_value, m_Value);
}

bool CCountryValue::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: m_Country = ReadTag(reader, m_Country); return true;
    case TOKEN_value: reader.ReadInt(m_Value); return true;
    default: return SkipUnknown(reader);
    }
}

void CCountryWarTargetValue::WriteMembers(CWriter& writer) const
{
    WriteTag(writer, m_Country);
    WriteFloat(writer, TOKEN_value, m_Value);
    // Without a lookup the decision has no name to save, so the member is left out and a new
    // record read from it has no decision.
    if (m_Decision != nullptr && g_DecisionLookup != nullptr)
        writer.WriteStringMember(TOKEN_decision, g_DecisionLookup->GetDecisionName(*m_Decision));
    // A missing key stands for false, which is what a new record starts with. Reading into a
    // record already set to true would keep true.
    if (m_Limited)
        writer.WriteBool(TOKEN_limited, true);
    writer.WriteStringMember(TOKEN_date, m_Date.ToString());
}

bool CCountryWarTargetValue::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: m_Country = ReadTag(reader, m_Country); return true;
    case TOKEN_value: reader.ReadFloat(m_Value); return true;
    case TOKEN_limited: reader.ReadBool(m_Limited); return true;
    case TOKEN_date: ReadDate(reader, m_Date); return true;
    case TOKEN_decision:
    {
        std::string name;
        // An unknown name, or no installed lookup, clears the decision; a failed read keeps the
        // previous one.
        if (reader.ReadString(name))
            m_Decision = g_DecisionLookup != nullptr ? g_DecisionLookup->FindDecision(name) : nullptr;
        return true;
    }
    default: return SkipUnknown(reader);
    }
}

void CCountryDate::WriteMembers(CWriter& writer) const
{
    WriteTag(writer, m_Country);
    writer.WriteStringMember(TOKEN_date, m_Date.ToString());
}

bool CCountryDate::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: m_Country = ReadTag(reader, m_Country); return true;
    case TOKEN_date: ReadDate(reader, m_Date); return true;
    default: return SkipUnknown(reader);
    }
}

void CIDValue::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
    // The value comes before the key here, the reverse of WriteInt and WriteStringMember.
    writer.WriteFixedPoint(m_Value, TOKEN_value);
}

bool CIDValue::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_value: reader.ReadFixedPoint(m_Value); return true;
    default: return SkipUnknown(reader);
    }
}

void CProvinceValue::WriteMembers(CWriter& writer) const
{
    // The id is a plain province number here, not a country's letters as in the country records.
    writer.WriteInt(TOKEN_id, m_Province);
    writer.WriteInt(TOKEN_value, m_Value);
}

bool CProvinceValue::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: reader.ReadInt(m_Province); return true;
    case TOKEN_value: reader.ReadInt(m_Value); return true;
    default: return SkipUnknown(reader);
    }
}

void CProvinceFloat::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_id, m_Province);
    WriteFloat(writer, TOKEN_value, m_Value);
}

bool CProvinceFloat::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: reader.ReadInt(m_Province); return true;
    case TOKEN_value: reader.ReadFloat(m_Value); return true;
    default: return SkipUnknown(reader);
    }
}

void CStringIntInt::WriteMembers(CWriter& writer) const
{
    writer.WriteStringMember(TOKEN_key, m_Name);
    // The number is saved as id and the name as key: a record made from (7, "abc", 3) writes key
    // abc, id 7, value 3.
    writer.WriteInt(TOKEN_id, m_Number);
    writer.WriteInt(TOKEN_value, m_Value);
}

bool CStringIntInt::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_key: reader.ReadString(m_Name, true); return true;
    case TOKEN_id: reader.ReadInt(m_Number); return true;
    case TOKEN_value: reader.ReadInt(m_Value); return true;
    default: return SkipUnknown(reader);
    }
}
