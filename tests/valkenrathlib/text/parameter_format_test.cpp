/*
 * Checks how a parameter's printf-like format is sorted into integer, text or refused, and what
 * each formatting call prints. A refused format, or one of the wrong kind for the call, comes back
 * as a visible "Unknown format" text.
 */
#include "text/parameter_format.h"

#include <gtest/gtest.h>

TEST(ParameterFormat, Classify)
{
    // A format has to begin with exactly %d or %s, otherwise it is unknown. After that beginning,
    // "%%" is allowed but any other percent sign makes it unsupported: in "%d%%%" the first two of
    // the trailing three pair up and the last stands alone.
    const struct
    {
        const char* format;
        CParameterFormat::EKind kind;
    } cases[] = {
        {"%d", CParameterFormat::KIND_INTEGER},
        {"%d units", CParameterFormat::KIND_INTEGER},
        {"%d%%", CParameterFormat::KIND_INTEGER},
        {"%s", CParameterFormat::KIND_TEXT},
        {"%s!", CParameterFormat::KIND_TEXT},
        {"%", CParameterFormat::KIND_UNKNOWN},
        {"%x", CParameterFormat::KIND_UNKNOWN},
        {"%05d", CParameterFormat::KIND_UNKNOWN},
        {"%-5s", CParameterFormat::KIND_UNKNOWN},
        {"%%", CParameterFormat::KIND_UNKNOWN},
        {"d", CParameterFormat::KIND_UNKNOWN},
        {"%d%s", CParameterFormat::KIND_UNSUPPORTED},
        {"%s%n", CParameterFormat::KIND_UNSUPPORTED},
        {"%d %5$s", CParameterFormat::KIND_UNSUPPORTED},
        {"%s%", CParameterFormat::KIND_UNSUPPORTED},
        {"%d%%%", CParameterFormat::KIND_UNSUPPORTED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CParameterFormat::Classify(c.format), c.kind) << c.format;
}

TEST(ParameterFormat, Filling)
{
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has
    // no direct literal.
    EXPECT_EQ(CParameterFormat::FormatInteger("%d", -2147483647 - 1), "-2147483648");
    EXPECT_EQ(CParameterFormat::FormatInteger("%d%% of %d%%", 5), "Unknown format: %d%% of %d%%");
    EXPECT_EQ(CParameterFormat::FormatInteger("%d%% more", 5), "5% more");
    EXPECT_EQ(CParameterFormat::FormatInteger("%s", 5), "Unknown format: %s");
    EXPECT_EQ(CParameterFormat::FormatText("%s", "%d%n"), "%d%n");
    EXPECT_EQ(CParameterFormat::FormatText("%d", "x"), "Unknown format: %d");

    // Printed texts stop at 4,095 characters.
    EXPECT_EQ(CParameterFormat::FormatText("%s tail", std::string(5000, 'a')).size(), 4095u);
    EXPECT_EQ(CParameterFormat::UnknownFormatText("%x" + std::string(5000, 'b')).size(), 4095u);
}
