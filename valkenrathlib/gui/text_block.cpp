// The text block: font, colour, text, rectangle and alignment.

#include "gui/text_block.h"

#include "gui/gui_type.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"

#include <cstdlib>
#include <string>

// Fills a text block from the members of a persistent file. The caller hands ReadMember one key at
// a time, and the value is read straight into its field, so the order of keys in the file can
// matter. Colours take their own path through ReadColor, which reports a bad entry and goes on
// with the next.
CTextBlock::CTextBlock() = default;

CTextBlock::~CTextBlock() = default;

bool CTextBlock::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_font: reader.ReadString(m_Font); return true;
    case TOKEN_text: reader.ReadString(m_Text); return true;
    case TOKEN_size: ReadPoint(reader, m_Size); return true;
    case TOKEN_position:
    {
        // The far corner stays where it was: the size shrinks by what the
        // position grows.
        CPoint<int> position = m_Position;
        if (ReadPoint(reader, position))
        {
            // Position 20 after size 100 leaves a size of 80; with the keys the other way round
            // the size is read last and stays 100. The 1LL keeps the intermediate sum from
            // overflowing int.
            m_Size.m_X = static_cast<int>(1LL * m_Size.m_X + m_Position.m_X - position.m_X);
            m_Size.m_Y = static_cast<int>(1LL * m_Size.m_Y + m_Position.m_Y - position.m_Y);
            m_Position = position;
        }
        return true;
    }
    case TOKEN_color: ReadColor(reader); return true;
    case TOKEN_format: ReadGuiFormat(reader, m_Format); return true;
    default: reader.SkipValue(); return true;
    }
}

void CTextBlock::ReadColor(CReader& reader)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    float* const channels[4] = {&m_Color.m_R, &m_Color.m_G, &m_Color.m_B, &m_Color.m_A};
    // Set before reading, so a block of three values is opaque whatever alpha an earlier colour
    // had.
    m_Color.m_A = 1.0f;
    int channel = 0;
    for (;;)
    {
        const int next = reader.Peek();
        if (next == TOKEN_END_OF_INPUT)
            return;
        reader.Take();
        if (next == TOKEN_CLOSE_BRACE)
            return;
        if (next == TOKEN_OPEN_BRACE || (next != TOKEN_NUMBER && next != TOKEN_DECIMAL) || channel == 4)
        {
            reader.ReportMalformed();
            if (next == TOKEN_OPEN_BRACE)
            {
                // Passes over a nested block whole, inner blocks included, so that its closing
                // brace is not taken for the end of the colour.
                for (int depth = 1; depth > 0 && reader.Take();)
                {
                    const int type = reader.GetLexer().GetTokenType();
                    depth += type == TOKEN_OPEN_BRACE ? 1 : type == TOKEN_CLOSE_BRACE ? -1 : 0;
                }
            }
            continue;
        }
        float value = std::strtof(std::string(reader.GetLexer().GetTokenText()).c_str(), nullptr);
        // Tested channel by channel: { 255 1 0 } gives 1, 1 and 0, so a written 1 is a full
        // channel and not 1/255.
        if (channel < 3 && value > 1.0f)
            value /= 255.0f;
        *channels[channel++] = value;
    }
}
