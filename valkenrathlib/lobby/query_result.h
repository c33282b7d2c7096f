#pragma once
// The rows one statement returned, in the store's order, each row its column
// values as texts.

#include "persistence/persistent.h"

#include <string>
#include <vector>

class CQueryResult : public CPersistent
{
public:
    using CRow = std::vector<std::string>;

    // One row member per non-empty row, each a block of its texts.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // The empty text when the row or the column is out of range.
    const std::string& GetField(std::size_t row, std::size_t column) const;
    CRow GetFirstRow() const { return m_Rows.empty() ? CRow() : m_Rows.front(); }
    std::size_t GetRowCount() const { return m_Rows.size(); }
    const std::vector<CRow>& GetRows() const { return m_Rows; }
    void AddRow(CRow row) { m_Rows.push_back(std::move(row)); }

private:
    std::vector<CRow> m_Rows;
};
