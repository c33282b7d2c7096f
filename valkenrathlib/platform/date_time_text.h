#pragma once
// The date and time texts of the lobby ("2010-07-14 12:30").

#include <string_view>

struct SDateTimeText
{
    int m_Year = 0;
    int m_Month = 0;
    int m_Day = 0;
    int m_Hour = 0;
    int m_Minute = 0;

    bool operator==(const SDateTimeText&) const = default;
};

// Splits year-month-day hour:minute at the first hyphen, the next hyphen, the
// first space, the first colon and the next colon (a further :part is left
// out) and reads each piece as a decimal number; a piece that is missing or
// no number gives 0.
SDateTimeText ParseDateTimeText(std::string_view text);
