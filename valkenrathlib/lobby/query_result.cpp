// A statement's rows.

#include "lobby/query_result.h"

#include "persistence/keywords.h"
#include "persistence/persistent_list.h"

namespace
{
// GetField returns a reference, so its empty text must outlive the call.
const std::string NO_FIELD;
}

void CQueryResult::WriteMembers(CWriter& writer) const
{
    for (const CRow& row : m_Rows)
        WriteStringVector(writer, TOKEN_row, row);
}

bool CQueryResult::ReadMember(CReader& reader, int token)
{
    // False tells the caller that the token was not consumed here.
    if (token != TOKEN_row)
        return false;
    CRow row;
    ReadStringVector(reader, row);
    m_Rows.push_back(std::move(row));
    return true;
}

const std::string& CQueryResult::GetField(std::size_t row, std::size_t column) const
{
    // The row is tested first, since m_Rows[row] may only be touched when it exists.
    if (row >= m_Rows.size() || column >= m_Rows[row].size())
        return NO_FIELD;
    return m_Rows[row][column];
}
