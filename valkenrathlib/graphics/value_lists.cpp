// Blocks of loose values: numbers and names.

#include "graphics/value_lists.h"

#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <functional>

namespace
{
// Calls the function with every token of the block until its "}"; false when
// the value is no block or a token was refused.
bool ForEachBlockToken(CReader& reader, const std::function<bool(int type, std::string_view text)>& take)
{
    // The whole value is skipped, so the reader stands behind it and the caller can go on.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return false;
    }
    bool good = true;
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            return false;
        reader.Take();
        if (next == TOKEN_CLOSE_BRACE)
            return good;
        if (next == TOKEN_OPEN_BRACE)
        {
            // The list is marked as failed, but reading goes on after the nested block. In { 1 { 2
            // { 3 } } 4 } the depth runs 1, 2, 1, 0 and the next token is 4.
            good = reader.ReportMalformed();
            for (int depth = 1; depth > 0 && reader.Take();)
            {
                const int type = reader.GetLexer().GetTokenType();
                depth += type == TOKEN_OPEN_BRACE ? 1 : type == TOKEN_CLOSE_BRACE ? -1 : 0;
            }
            continue;
        }
        if (!take(next, reader.GetLexer().GetTokenText()))
            good = reader.ReportMalformed();
    }
}
} // namespace

bool ReadFloatList(CReader& reader, std::vector<float>& values)
{
    return ForEachBlockToken(reader, [&values](int type, std::string_view text) {
        if (type != TOKEN_NUMBER && type != TOKEN_DECIMAL)
            return false;
        float value = 0.0f;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so "1.5x" would pass as 1.5
        // without the test of the end.
        if (error != std::errc() || end != text.data() + text.size())
            return false;
        values.push_back(value);
        return true;
    });
}

bool ReadIndexList(CReader& reader, std::vector<std::uint16_t>& values)
{
    return ForEachBlockToken(reader, [&values](int type, std::string_view text) {
        long long value = 0;
        const bool number = type == TOKEN_NUMBER && !text.empty();
        if (number)
        {
            // The token text is a view that need not end in a null character, which strtoll needs,
            // hence the copy.
            const std::string digits(text);
            value = std::strtoll(digits.c_str(), nullptr, 10);
        }
        // 70000 is kept as 4464 and -1 as 65535. A refused token is still pushed, as 0, so the
        // indices after it keep their positions.
        values.push_back(static_cast<std::uint16_t>(static_cast<unsigned long long>(value) & 0xFFFFu));
        return number;
    });
}

bool ReadNameList(CReader& reader, std::vector<std::string>& names)
{
    // Cleared before the block is looked at, so a value that is no block leaves the list empty.
    names.clear();
    return ForEachBlockToken(reader, [&names](int, std::string_view text) {
        names.emplace_back(text);
        return true;
    });
}
