// Localisation tables of the sample world.

#include "worldgen/localisation_writer.h"

#include "rules/date_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <stdexcept>

namespace
{
// Indexed by the month number from 0, the same number GetDateTextRows hands to GetMonthKey, so the
// order ties each name to its key.
const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const SHORT_MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const WEEKDAY_NAMES[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const SHORT_WEEKDAY_NAMES[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Keeps the first text given for a key and drops later ones, so the order of calls decides which
// text wins.
void AddRow(std::vector<SLocalisationRow>& rows, const char* key, const char* english)
{
    const bool present = std::any_of(rows.begin(), rows.end(), [key](const SLocalisationRow& row) { return row.m_Key == key; });
    if (!present)
        rows.push_back({key, english});
}

std::string Cell(const std::string& text)
{
    // A ";" would end the cell early and push the rest into the next language's column; with no
    // escape for it, the text is refused.
    if (text.find(';') != std::string::npos)
        throw std::invalid_argument("A localisation text holds a \";\": " + text);
    std::string cell;
    for (const char c : text)
    {
        if (c == '\n')
            cell += "\\n";
        else
            cell += c;
    }
    return cell;
}
} // namespace

std::string BuildLocalisationTable(const std::vector<SLocalisationRow>& rows)
{
    // The "#" runs straight into the first language name, which makes the header a comment row;
    // this is why a key may not begin with "#".
    std::string table = "#";
    for (int language = 0; language < CTextFormat::LANGUAGE_COUNT; ++language)
    {
        table += GetLanguageName(language);
        table += ';';
    }
    table += "x\n";

    for (const SLocalisationRow& row : rows)
    {
        if (row.m_Key.empty() || row.m_Key[0] == '#' || row.m_Key.find_first_of(";\n") != std::string::npos)
            throw std::invalid_argument("Not a localisation key: " + row.m_Key);
        table += row.m_Key;
        table += ';';
        table += Cell(row.m_English);
        table += ';';
        // English is language 1 of 14, so this adds twelve empty cells. With the key's and the
        // text's own, a row holds fourteen ";" before its "x", as many as the header.
        for (int language = CTextFormat::LANGUAGE_ENGLISH + 1; language < CTextFormat::LANGUAGE_COUNT; ++language)
            table += ';';
        table += "x\n";
    }
    return table;
}

std::vector<SLocalisationRow> GetDateTextRows()
{
    // The short "May" meets the key of the full one and is skipped, which leaves 12 + 11 + 7 + 7 =
    // 37 rows.
    std::vector<SLocalisationRow> rows;
    for (int month = 0; month < 12; ++month)
        AddRow(rows, GetMonthKey(month, false), MONTH_NAMES[month]);
    for (int month = 0; month < 12; ++month)
        AddRow(rows, GetMonthKey(month, true), SHORT_MONTH_NAMES[month]);
    for (int weekday = 0; weekday < 7; ++weekday)
        AddRow(rows, GetWeekdayKey(weekday, false), WEEKDAY_NAMES[weekday]);
    for (int weekday = 0; weekday < 7; ++weekday)
        AddRow(rows, GetWeekdayKey(weekday, true), SHORT_WEEKDAY_NAMES[weekday]);
    return rows;
}

std::string BuildDateTextTable()
{
    return BuildLocalisationTable(GetDateTextRows());
}
