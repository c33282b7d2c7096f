// Map points: float positions read and written as { x = .. y = .. }.

#include "map/map_point.h"

#include "files/settings_values.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <climits>
#include <cmath>
#include <cstdio>

// Reads and writes map positions and supplies the token-level helpers for map data files.
// WriteMembers and ReadMember use the same two keys, so what one writes the other reads back. The
// list and member helpers all peek at the next token before taking it, which lets them tell a
// closing brace or the end of input from content.
void CMapPoint::WriteMembers(CWriter& writer) const
{
    WriteFloatMember(writer, TOKEN_x, m_X);
    WriteFloatMember(writer, TOKEN_y, m_Y);
}

bool CMapPoint::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_x: reader.ReadFloat(m_X); return true;
    case TOKEN_y: reader.ReadFloat(m_Y); return true;
    default: return false;
    }
}

int TruncateCoordinate(float value, int fallback)
{
    if (std::isnan(value))
        return fallback;
    // 2^31 is exact in float; anything at or beyond it does not fit an int.
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    // Only values that fit get here, so the cast is defined: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int>(value);
}

void ReadTokenList(CReader& reader, const std::function<void(int type, std::string_view text)>& visit)
{
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            return;
        reader.Take();
        if (next == TOKEN_CLOSE_BRACE)
            return;
        if (next == TOKEN_OPEN_BRACE)
        {
            reader.ReportMalformed();
            int depth = 1;
            // Counts braces until the nested block is closed: in "{ 1 { 2 } 3 }" the depth goes 1,
            // 2, 1, 0. A failed Take also ends the loop, so an unclosed block cannot hang it.
            while (depth > 0 && reader.Take())
            {
                const int type = reader.GetLexer().GetTokenType();
                depth += type == TOKEN_OPEN_BRACE ? 1 : type == TOKEN_CLOSE_BRACE ? -1 : 0;
            }
            continue;
        }
        visit(next, reader.GetLexer().GetTokenText());
    }
}

bool NextBlockMember(CReader& reader)
{
    const int next = reader.Peek();
    if (next == TOKEN_END_OF_INPUT)
        return false;
    if (next == TOKEN_CLOSE_BRACE)
    {
        // Taking the brace leaves the reader just behind the block, ready for the enclosing one.
        reader.Take();
        return false;
    }
    return reader.NextMember();
}


bool NextFileMember(CReader& reader)
{
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            return false;
        if (next != TOKEN_CLOSE_BRACE)
            return reader.NextMember();
        reader.Take();
        LOG(LOG_CATEGORY_ERROR) << "Unexpected '}' in file " << reader.GetPath() << " near line " << reader.GetLine()
                                << std::endl;
    }
}

void LogCollectedReaderErrors(CReader& reader)
{
    if (reader.GetErrorCount() == 0)
        return;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: \"" << reader.GetErrorText() << "\" in file: \"" << reader.GetPath()
                                       << "\" near line: " << reader.GetLine() << std::endl;
    // Cleared so that a later call does not report the same errors again.
    reader.ClearErrors();
}
