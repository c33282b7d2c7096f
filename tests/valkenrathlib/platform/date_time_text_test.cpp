#include "platform/date_time_text.h"

#include <gtest/gtest.h>

TEST(DateTimeText, SplitsAtTheSeparatorsAndReadsDecimalNumbers)
{
    const struct
    {
        const char* m_Text;
        SDateTimeText m_Expected;
    } cases[] = {
        {"2010-07-14 12:30", {2010, 7, 14, 12, 30}},
        {"2010-07-14 12:30:59", {2010, 7, 14, 12, 30}},
        {"1936-1-1 0:5", {1936, 1, 1, 0, 5}},
        {"year-07-x4 12:mm", {0, 7, 0, 12, 0}},
        {"2010-07", {2010, 7, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0}},
        {"99999999999-1-1 1:1", {2147483647, 1, 1, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDateTimeText(c.m_Text), c.m_Expected) << c.m_Text;
}
