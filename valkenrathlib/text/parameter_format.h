#pragma once
// The printf-style formats of "$NAME:FORMAT$" tags. Formats come from the text
// tables, which mods supply, so they are never handed to printf: this reads
// them itself. A format is usable when it starts with the one conversion "%d"
// or "%s" and the rest is plain text in which "%%" stands for a percent sign.

#include <cstdint>
#include <string>

class CParameterFormat
{
public:
    // Printed texts are cut to this many characters.
    static constexpr std::size_t MAX_LENGTH = 4095;

    enum EKind
    {
        KIND_INTEGER,     // "%d" followed by plain text
        KIND_TEXT,        // "%s" followed by plain text
        KIND_UNKNOWN,     // a conversion other than "%d" or "%s" first ("%x", "%05d", ...)
        KIND_UNSUPPORTED, // "%d" or "%s" first, but another conversion or a lone "%" after it
    };

    static EKind Classify(const std::string& format);

    // The format filled with the value; for any other kind the text
    // "Unknown format: " + format.
    static std::string FormatInteger(const std::string& format, std::int32_t value);
    static std::string FormatText(const std::string& format, const std::string& value);
    // The message for a format that prints no value.
    static std::string UnknownFormatText(const std::string& format);
};
