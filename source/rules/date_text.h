#pragma once
// Dates in the player's language: month and weekday names are text keys of the
// localisation tables, and date texts are built from a small pattern language
// ("h :00 w d , w mw w y" gives "14:00 1, February 1936").

#include "text/localised_text.h"

#include <string>

class COrvDate;
class CTextFormat;

// The month keys "January" .. "December" and "Jan" .. "Dec", and the weekday
// keys "Monday" .. "Sunday" and "Mon" .. "Sun"; null outside 0..11 and 0..6.
const char* GetMonthKey(int month, bool shortName);
const char* GetWeekdayKey(int weekday, bool shortName);

// The text of the date's month, found from the day of the year (any day
// before 31, negative days included, is January).
CLocalisedText ToMonthText(const COrvDate& date, bool shortName);
// The text of the date's weekday; the text of the empty key when the date
// has no weekday.
CLocalisedText ToWeekdayText(const COrvDate& date, bool shortName);
// " 14:00, 1 February, 1936" (note the leading blank), with the month name
// rendered for the current text format.
std::string ToLongText(const COrvDate& date);
// "1936 February 1 14:00", or "1936 February 1" without the hour; the month
// name short or full, rendered for the current text format.
std::string ToShortText(const COrvDate& date, bool shortMonthName, bool withHour);

// The pattern cut at white space into tokens, each replaced and the results
// joined without separators: "y" year (without sign), "m" month from 1, "mw"
// and "mws" full and short month name, "d" day from 1, "dw" and "dws" full and
// short weekday name, "e" "BC" or "AD", "h" hour, "p" "AM" (hours 0 to 12) or
// "PM", "w" one blank; each also in upper case ("MW", not "Mw"). Any other
// token is copied. Names are rendered for the given format.
std::string FormatDateText(const std::string& pattern, const COrvDate& date, const CTextFormat& format);
