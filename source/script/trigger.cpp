// Condition blocks kept as read, and their test through the installed evaluator.

#include "script/trigger.h"

#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <atomic>

namespace
{
std::atomic<const CTriggerEvaluator*> g_Evaluator{nullptr};
// Cleared whenever the evaluator changes, so that a missing evaluator is
// reported once and not on every country of every day.
std::atomic<bool> g_MissingEvaluatorLogged{false};

void WriteValue(CWriter& writer, const CAndTrigger::SCondition& item)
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
void WriteItems(CWriter& writer, const std::vector<CAndTrigger::SCondition>& items)
{
    for (const CAndTrigger::SCondition& item : items)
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

CTriggerEvaluator::~CTriggerEvaluator() = default;

void SetTriggerEvaluator(const CTriggerEvaluator* evaluator)
{
    g_Evaluator.store(evaluator);
    g_MissingEvaluatorLogged.store(false);
}

const CTriggerEvaluator* GetTriggerEvaluator()
{
    return g_Evaluator.load();
}

void CAndTrigger::Read(CReader& reader)
{
    // The item lists of the blocks open now, innermost last. Items are only
    // ever appended to the innermost list, so the outer pointers stay valid.
    std::vector<std::vector<SCondition>*> open{&m_Conditions};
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
            SCondition& block = open.back()->emplace_back();
            block.m_IsBlock = true;
            open.push_back(&block.m_Children);
            continue;
        }

        SCondition item;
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

void CAndTrigger::WriteMembers(CWriter& writer) const
{
    WriteItems(writer, m_Conditions);
}

bool CAndTrigger::IsTrue(const CEventScope& scope) const
{
    if (m_Conditions.empty())
        return true;
    if (const CTriggerEvaluator* evaluator = g_Evaluator.load())
        return evaluator->IsTrue(*this, scope);
    if (!g_MissingEvaluatorLogged.exchange(true))
        LOG(LOG_CATEGORY_ERROR) << "Conditions cannot be evaluated: no condition evaluator is installed, so every "
                                   "non-empty condition block counts as false"
                                << std::endl;
    return false;
}
