// Script effects kept as written.

#include "script/effect.h"

#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"

namespace
{
void WriteValue(CWriter& writer, const CEffect::SItem& item)
{
    // Strings, and anything a token cannot hold whole, go quoted.
    if (item.m_ValueType == TOKEN_STRING || item.m_Value.size() > static_cast<size_t>(CToken::MAX_TEXT_LENGTH))
    {
        writer.WriteString(item.m_Value);
        return;
    }
    writer.WriteToken(CToken(item.m_Value, item.m_ValueType));
    writer.WriteNewline();
}

// The depth is bounded by the reader, which keeps no deeper block.
void WriteItems(CWriter& writer, const std::vector<CEffect::SItem>& items)
{
    for (const CEffect::SItem& item : items)
    {
        if (!item.m_Key.empty())
            writer.WriteMemberNameText(item.m_Key);
        else if (!item.m_IsBlock)
            writer.WriteIndent(writer.GetDepth() - 1);
        if (item.m_IsBlock)
        {
            writer.BeginBlock();
            WriteItems(writer, item.m_Children);
            writer.EndBlock();
        }
        else
            WriteValue(writer, item);
    }
}
} // namespace

void CEffect::Read(CReader& reader)
{
    // The item lists of the blocks open now, innermost last. Items are only
    // ever appended to the innermost list, so the outer pointers stay valid.
    std::vector<std::vector<SItem>*> open{&m_Items};
    int skipping = 0;
    while (reader.Take())
    {
        const CLexer& lexer = reader.GetLexer();
        const int type = lexer.GetTokenType();
        if (skipping > 0)
        {
            if (type == TOKEN_OPEN_BRACE)
                ++skipping;
            else if (type == TOKEN_CLOSE_BRACE)
                --skipping;
            continue;
        }
        if (type == TOKEN_CLOSE_BRACE)
        {
            open.pop_back();
            if (open.empty())
                break;
            continue;
        }
        if (type == TOKEN_OPEN_BRACE || type == TOKEN_EQUALS)
        {
            if (type == TOKEN_EQUALS || open.size() > static_cast<size_t>(MAX_DEPTH))
            {
                reader.ReportMalformed();
                skipping = type == TOKEN_OPEN_BRACE ? 1 : 0;
                continue;
            }
            SItem& block = open.back()->emplace_back();
            block.m_IsBlock = true;
            open.push_back(&block.m_Children);
            continue;
        }

        SItem item;
        item.m_Key = lexer.GetTokenText();
        item.m_KeyType = type;
        if (reader.Peek() != TOKEN_EQUALS)
        {
            item.m_Value.swap(item.m_Key);
            item.m_ValueType = item.m_KeyType;
            item.m_KeyType = TOKEN_NO_TOKEN;
            open.back()->push_back(std::move(item));
            continue;
        }
        reader.Take();
        if (!reader.Take())
        {
            reader.ReportMalformed();
            break;
        }
        const int valueType = lexer.GetTokenType();
        if (valueType == TOKEN_CLOSE_BRACE || valueType == TOKEN_EQUALS)
        {
            // "key = }": the brace still closes the block.
            reader.ReportMalformed();
            if (valueType == TOKEN_CLOSE_BRACE)
                reader.GetLexer().SetPushBack(true);
            continue;
        }
        if (valueType == TOKEN_OPEN_BRACE)
        {
            if (open.size() > static_cast<size_t>(MAX_DEPTH))
            {
                reader.ReportMalformed();
                skipping = 1;
                continue;
            }
            item.m_IsBlock = true;
            open.back()->push_back(std::move(item));
            open.push_back(&open.back()->back().m_Children);
            continue;
        }
        item.m_Value = lexer.GetTokenText();
        item.m_ValueType = valueType;
        open.back()->push_back(std::move(item));
    }

    if (reader.GetErrorCount() == 0)
        return;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: \"" << reader.GetErrorText() << "\" in file: \"" << reader.GetPath()
                                       << "\" near line: " << reader.GetLine() << std::endl;
    reader.ClearErrors();
}

void CEffect::WriteMembers(CWriter& writer) const
{
    WriteItems(writer, m_Items);
}

void CEffect::Execute(CEventScope&) const
{
}
