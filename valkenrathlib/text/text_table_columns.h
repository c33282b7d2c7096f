#pragma once
// The columns of a localisation table: the joined text of the tables (rows of
// cells separated by semicolons, one key column and one column per language)
// split into the keys and the texts of one language column.

#include <string>
#include <vector>

struct CTextTableColumns
{
    std::vector<std::string> m_Keys;
    // One text per key: a row whose column is missing or not closed by a
    // semicolon has the empty text, so that keys and texts pair by index.
    std::vector<std::string> m_Texts;
    // Stands in for a row that is not there.
    std::string m_EmptyText;
};

// Column 1 is the first cell after the key. A row's key runs up to its first
// semicolon; a text is taken only from a cell that a semicolon closes (a row
// ends with a closing cell after its last column), and the search for that
// semicolon runs on past the line end. The splitting ends at a row without a
// line end, or as soon as no semicolon follows.
CTextTableColumns SplitTextTable(const std::string& text, int column);

// The key and the text of the row, each the empty text when missing; nothing
// when there are no keys at all.
std::vector<std::string> GetTextTableRow(const CTextTableColumns& columns, int row);
