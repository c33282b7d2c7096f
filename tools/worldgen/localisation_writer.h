#pragma once
// Localisation tables of the sample world: ".csv" text with one row per key,
// the English text filled in and a column for every other language.

#include <string>
#include <vector>

struct SLocalisationRow
{
    std::string m_Key;
    std::string m_English;
};

// The table of the date texts in the localisation folder.
inline constexpr const char* DATE_TEXT_TABLE_NAME = "date_texts.csv";

// A comment row naming the columns ("#CODE;ENGLISH;...;FINNISH;x"), then per
// row the key, the English text and empty cells for languages 2 to 13, every
// cell followed by ";" and the row closed by "x" (LF line ends). A newline in
// a text is written as a backslash and "n". A ";" in a key or text, a newline
// in a key, a key beginning with "#" or an empty key throws std::invalid_argument.
std::string BuildLocalisationTable(const std::vector<SLocalisationRow>& rows);

// Every key that the date texts look up: the full and short month names and
// weekday names, each key once ("May" is both the full and the short name).
std::vector<SLocalisationRow> GetDateTextRows();
std::string BuildDateTextTable();
