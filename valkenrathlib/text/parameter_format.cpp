// Formats of formatted parameter tags, read and applied without printf.

#include "text/parameter_format.h"

namespace
{
// The rest of a format after its conversion: plain text, with "%%" for a
// percent sign. False when any other "%" stands in it.
bool AppendTail(const std::string& format, std::string& out)
{
    // The first two characters are the percent sign and the conversion letter, which Classify has
    // checked or the caller has replaced by the value. "%d%%" with 50 gives "50%".
    for (std::size_t i = 2; i < format.size(); ++i)
    {
        if (format[i] != '%')
        {
            out += format[i];
            continue;
        }
        // A percent sign at the very end has no partner and fails as well.
        if (i + 1 >= format.size() || format[i + 1] != '%')
            return false;
        out += '%';
        ++i;
    }
    return true;
}

std::string Fill(const std::string& format, const std::string& value)
{
    // The value is copied in first and not scanned, so percent signs inside it stay as they are.
    std::string out = value;
    if (!AppendTail(format, out))
        return CParameterFormat::UnknownFormatText(format);
    if (out.size() > CParameterFormat::MAX_LENGTH)
        out.resize(CParameterFormat::MAX_LENGTH);
    return out;
}
} // namespace

CParameterFormat::EKind CParameterFormat::Classify(const std::string& format)
{
    // The letter must follow the percent sign directly, so "%5d" is unknown, while "%d%" passes
    // here and is unsupported because of its tail.
    if (format.size() < 2 || format[0] != '%' || (format[1] != 'd' && format[1] != 's'))
        return KIND_UNKNOWN;
    // Built just to test the tail; the text is discarded.
    std::string tail;
    if (!AppendTail(format, tail))
        return KIND_UNSUPPORTED;
    return format[1] == 'd' ? KIND_INTEGER : KIND_TEXT;
}

std::string CParameterFormat::FormatInteger(const std::string& format, std::int32_t value)
{
    if (Classify(format) != KIND_INTEGER)
        return UnknownFormatText(format);
    return Fill(format, std::to_string(value));
}

std::string CParameterFormat::FormatText(const std::string& format, const std::string& value)
{
    if (Classify(format) != KIND_TEXT)
        return UnknownFormatText(format);
    return Fill(format, value);
}

std::string CParameterFormat::UnknownFormatText(const std::string& format)
{
    std::string text = "Unknown format: " + format;
    // The message repeats the format, so it needs the same length limit as a filled value.
    if (text.size() > MAX_LENGTH)
        text.resize(MAX_LENGTH);
    return text;
}
