// Writing and range-checking the values of the settings file.

#include "files/settings_values.h"

#include "persistence/token.h"
#include "persistence/writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

void WriteFloatMember(CWriter& writer, int key, float value)
{
    // The widest float written with six decimals has 39 digits before the point.
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    const std::size_t size = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof text - 1);
    writer.WriteMemberName(key);
    writer.WriteToken(CToken(std::string_view(text, size), TOKEN_DECIMAL));
    writer.WriteNewline();
}

float ClampSetting(float value, float low, float high, float fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return std::clamp(value, low, high);
}

int ClampSetting(int value, int low, int high)
{
    return std::clamp(value, low, high);
}
