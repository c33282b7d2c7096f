#pragma once
// The string the scripts see: a standard string of single-byte characters with
// a few named accessors. It is a standard string in layout and value semantics,
// so it passes to and from engine code without copies or conversions.

#include <string>
#include <utility>

class CString : public std::string
{
public:
    using std::string::string;

    CString() = default;
    CString(const std::string& text) : std::string(text) {}
    CString(std::string&& text) noexcept : std::string(std::move(text)) {}

    using std::string::operator=;

    const char* GetCharPtr() const { return c_str(); }
    std::string GetString() const;
};
