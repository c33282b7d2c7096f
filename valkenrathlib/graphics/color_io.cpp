// Reading and writing colour blocks.

#include "graphics/color_io.h"

#include "core/color.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"

#include <cstdlib>
#include <string>

namespace
{
// The next token as a number: false, reported, for anything else (a "}" is
// left to close the block).
bool ReadColorNumber(CReader& reader, float& value)
{
    const int next = reader.Peek();
    if (next != TOKEN_NUMBER && next != TOKEN_DECIMAL)
    {
        if (next != TOKEN_CLOSE_BRACE && next != TOKEN_END_OF_INPUT)
        {
            // An unexpected token is taken before it is reported, so the caller's SkipColorRest
            // goes on behind it; if it was a "{", that brace is not counted there.
            reader.Take();
            reader.ReportMalformed();
        }
        else
            reader.ReportMalformed("}");
        return false;
    }
    reader.Take();
    const std::string text(reader.GetLexer().GetTokenText());
    char* end = nullptr;
    const float parsed = std::strtof(text.c_str(), &end);
    // strtof leaves end at the start when it finds no number, and only a NaN differs from itself.
    // Both are reported, and value keeps what the caller put in.
    if (end == text.c_str() || parsed != parsed)
        return reader.ReportMalformed();
    value = parsed;
    return true;
}

// 255 becomes 1.0 and 51 becomes 0.2, while 0.5 and exactly 1 pass unchanged, as do negative
// numbers.
float ColorFromNotation(float value) { return value > 1.0f ? value / 255.0f : value; }

// Takes tokens to the "}" of the block.
void SkipColorRest(CReader& reader)
{
    // The block's own "{" is already taken, so the count starts at 1. Nested blocks are passed
    // over whole, and the end of input stops the loop when a "}" is missing.
    int depth = 1;
    while (depth > 0 && reader.Peek() != TOKEN_END_OF_INPUT)
    {
        reader.Take();
        const int type = reader.GetLexer().GetTokenType();
        depth += type == TOKEN_OPEN_BRACE ? 1 : type == TOKEN_CLOSE_BRACE ? -1 : 0;
    }
}
} // namespace

bool ReadColor(CReader& reader, CColor& color)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return false;
    }
    float* const channels[3] = {&color.m_R, &color.m_G, &color.m_B};
    for (float* channel : channels)
    {
        float value = 0.0f;
        if (!ReadColorNumber(reader, value))
        {
            color.UpdateOpaque();
            SkipColorRest(reader);
            return false;
        }
        *channel = ColorFromNotation(value);
    }
    // Stays in force when the block has three numbers or its alpha cannot be read.
    color.m_A = 1.0f;
    bool clean = true;
    if (reader.Peek() != TOKEN_CLOSE_BRACE)
    {
        float alpha = 0.0f;
        if (ReadColorNumber(reader, alpha))
            color.m_A = ColorFromNotation(alpha);
        else
            clean = false;
        if (clean && reader.Peek() != TOKEN_CLOSE_BRACE)
        {
            reader.Take();
            reader.ReportMalformed();
            clean = false;
        }
    }
    SkipColorRest(reader);
    color.UpdateOpaque();
    return clean;
}

namespace
{
void WriteColorChannel(CWriter& writer, float channel)
{
    const double product = static_cast<double>(channel) * 255.0;
    // The limits come before the cast because converting a double outside the range of long long
    // is undefined. A NaN fails each comparison and becomes 0. The cast drops the fraction: 128 /
    // 255 as a float is slightly high, its product is about 128.000008, and 128 is written.
    const long long whole = product > 2.0e9 ? 2000000000LL : product < -2.0e9 ? -2000000000LL : product == product ? static_cast<long long>(product) : 0;
    const std::string number = std::to_string(whole);
    writer.WriteToken(CToken(number, TOKEN_NUMBER));
    if (!writer.IsBinary())
        writer.WriteToken(CToken(" ", TOKEN_STRING));
}
} // namespace

void WriteColor(CWriter& writer, const CColor& color)
{
    writer.WriteToken(CToken(writer.IsBinary() ? "{" : " { ", TOKEN_OPEN_BRACE));
    WriteColorChannel(writer, color.m_R);
    WriteColorChannel(writer, color.m_G);
    WriteColorChannel(writer, color.m_B);
    if (color.m_A != 1.0f)
        WriteColorChannel(writer, color.m_A);
    writer.WriteToken(CToken(writer.IsBinary() ? "}" : " }", TOKEN_CLOSE_BRACE));
    writer.WriteNewline();
}
