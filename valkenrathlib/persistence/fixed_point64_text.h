#pragma once
// The raw value of a CFixedPoint64 written as text (the writer's decimal
// form, or any decimal number), read as CReader::ReadFixedPoint64 reads a
// text value; saturating beyond the 64-bit range. For values that come as
// the items of a list rather than as a member's value.

#include <cstdint>
#include <string_view>

std::int64_t ReadFixedPoint64Text(std::string_view text);
