// Splitting the joined localisation tables into a key and a text column.

#include "text/text_table_columns.h"

namespace
{
constexpr std::size_t NONE = std::string::npos;

std::string Slice(const std::string& text, std::size_t from, std::size_t to)
{
    return text.substr(from, (to == NONE ? text.size() : to) - from);
}
} // namespace

CTextTableColumns SplitTextTable(const std::string& text, int column)
{
    CTextTableColumns columns;
    std::size_t rowStart = 0;
    for (;;)
    {
        const std::size_t lineEnd = text.find('\n', rowStart);
        std::size_t separator = text.find(';', rowStart);
        columns.m_Keys.push_back(Slice(text, rowStart, separator));
        bool found = false;
        if (lineEnd != NONE && separator != NONE && separator < lineEnd)
        {
            for (int cell = 1;; ++cell)
            {
                const std::size_t cellStart = separator + 1;
                separator = text.find(';', cellStart);
                if (cell == column && separator != NONE)
                {
                    columns.m_Texts.push_back(Slice(text, cellStart, separator));
                    found = true;
                }
                // The scan runs on to the row's end: where the last search
                // stopped decides whether another row follows.
                if (separator == NONE || separator >= lineEnd)
                    break;
            }
        }
        // Every key has its text, so that a short row cannot shift the texts
        // of the rows after it onto the wrong keys.
        if (!found)
            columns.m_Texts.push_back(columns.m_EmptyText);
        if (lineEnd == NONE || separator == NONE)
            break;
        rowStart = lineEnd + 1;
    }
    return columns;
}

std::vector<std::string> GetTextTableRow(const CTextTableColumns& columns, int row)
{
    if (columns.m_Keys.empty())
        return {};
    const auto at = [&columns, row](const std::vector<std::string>& list) -> const std::string& {
        return row >= 0 && static_cast<std::size_t>(row) < list.size() ? list[static_cast<std::size_t>(row)]
                                                                        : columns.m_EmptyText;
    };
    return {at(columns.m_Keys), at(columns.m_Texts)};
}
