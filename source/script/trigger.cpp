// The trigger base, the value bases of the leaves and the logical triggers.

#include "script/trigger.h"

#include "persistence/keywords.h"
#include "script/event_scope.h"
#include "text/localised_text.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace
{
// A hex escape takes in every hex digit that follows it, so a letter from A to F straight after
// \xA7 would become part of the number; R, G and W end it.
const char* const MARK_FAILED = "(\xA7R*\xA7W)";
const char* const MARK_HELD = "(\xA7G*\xA7W)";
} // namespace

// Skips leading white space, takes one optional sign, then digits up to the first other character:
// " -12b" gives -12 and "--5" gives 0.
int ReadLeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so the value never exceeds 21474836479 and cannot overflow 64
        // bits. "-2147483648" also leaves here, with exactly the minimum.
        if (value > std::numeric_limits<std::int32_t>::max())
            return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

std::string TriggerIndent(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "   ";
    return text;
}

CTrigger::CTrigger() = default;

CTrigger::~CTrigger() = default;

void CTrigger::Write(CWriter&) const
{
}

void CTrigger::WriteMembers(CWriter&) const
{
}

void CTrigger::ReadValue(CToken)
{
}

std::string CTrigger::GetMark(const CEventScope& scope, bool negated) const
{
    // Truth is compared with |negated|: under a negation a true trigger is marked as failed and a
    // false one as held.
    return IsTrue(scope) == negated ? MARK_FAILED : MARK_HELD;
}

bool CTrigger::AreChildrenTrue(const CEventScope& scope) const
{
    // With no children the result is true, so an empty condition block holds.
    for (const std::unique_ptr<CTrigger>& child : m_Children)
    {
        if (!child->IsTrue(scope))
            return false;
    }
    return true;
}

bool CTrigger::IsAnyChildTrue(const CEventScope& scope) const
{
    // With no children the result is false, which makes an empty OR false and an empty NOT true.
    for (const std::unique_ptr<CTrigger>& child : m_Children)
    {
        if (child->IsTrue(scope))
            return true;
    }
    return false;
}

std::string CTrigger::GetDefaultListDescription(const CEventScope& scope, bool negated, int depth) const
{
    // A negative depth indents like its positive value but also forces the mark: -2 gives six
    // spaces and a mark, 2 gives the six spaces alone. The children receive the positive level, so
    // the forcing goes no deeper.
    const int level = depth < 0 ? -depth : depth;
    std::string text;
    for (const std::unique_ptr<CTrigger>& child : m_Children)
    {
        const std::string line = child->GetDescription(scope, negated, level);
        if (!line.empty())
        {
            text += TriggerIndent(level);
            if (level == 0 || depth < 0)
                text += child->GetMark(scope, negated);
            text += line;
        }
        // Added even when the child's own line is empty, since the logical triggers return no
        // description and put all their text here.
        text += child->GetListDescription(scope, negated, level);
    }
    return text;
}

std::string CTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    return GetDefaultListDescription(scope, negated, depth);
}

void CTrigger::CollectChildGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    for (const std::unique_ptr<CTrigger>& child : m_Children)
        child->CollectAIGoals(strategy, scope, negated, weight);
}

void CTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    CollectChildGoals(strategy, scope, negated, weight);
}

void CTrigger::CountChildren(const CEventScope& scope, int& fulfilled, int& total) const
{
    for (const std::unique_ptr<CTrigger>& child : m_Children)
        child->CountTrue(scope, fulfilled, total);
}

void CTrigger::CountTrue(const CEventScope& scope, int& fulfilled, int& total) const
{
    ++total;
    if (IsTrue(scope))
        ++fulfilled;
}

void CValueTrigger::ReadValue(CToken token)
{
    m_Value = token.GetFixedPoint();
}

void CIntTrigger::ReadValue(CToken token)
{
    SetThisFlag(token.GetType() == TOKEN_this);
    SetFromFlag(token.GetType() == TOKEN_from);
    // With "this" or "from" the number stays 0 and means nothing; a class that accepts these words
    // must ask the flags first.
    m_Value = IsThis() || IsFrom() ? 0 : ReadLeadingInteger(token.GetTextView());
}

void CStringTrigger::ReadValue(CToken token)
{
    m_Value = token.GetString();
}

void CBoolTrigger::ReadValue(CToken token)
{
    m_Value = token.GetType() == TOKEN_yes;
}

void CTagTrigger::ReadValue(CToken token)
{
    SetThisFlag(token.GetType() == TOKEN_this);
    SetFromFlag(token.GetType() == TOKEN_from);
    m_Value = IsThis() || IsFrom() ? CCountryTag() : CCountryTag::FromText(token.GetTextView());
}

CCountryTag CTagTrigger::GetRootTag(const CEventScope& scope) const
{
    // Resolved against the root at each call, not when the value is read, so the result follows
    // the scope. With "this" or "from" the scope must have a root.
    if (IsThis())
        return scope.GetRoot()->GetCountry();
    if (IsFrom())
        return scope.GetRoot()->GetFromCountry();
    return m_Value;
}

bool CTagTrigger::IsTrue(const CEventScope& scope) const
{
    return scope.GetCountry() == GetRootTag(scope);
}

std::string CTagTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return GetLocalisedText(negated ? "IS_NOT" : "IS") + "\xA7Y" + GetRootTag(scope).GetName() + "\xA7W\n";
}

bool CAndTrigger::IsTrue(const CEventScope& scope) const
{
    return AreChildrenTrue(scope);
}

std::string CAndTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

std::string CAndTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    // At depth 0 the children are listed without a heading, so the root of a condition block reads
    // as a plain list.
    if (depth == 0)
        return GetDefaultListDescription(scope, negated, depth);
    std::string text = TriggerIndent(depth) + GetLocalisedText("AND_TRIGGER_STARTS") + ":\n";
    for (const std::unique_ptr<CTrigger>& child : GetChildren())
    {
        std::string line = child->GetListDescription(scope, negated, 0);
        // The child's own description stands in only for a leaf without list text; a group that
        // has children but yields no text adds nothing.
        if (line.empty() && child->IsEmpty())
            line = child->GetDescription(scope, negated, 0);
        if (!line.empty())
            text += TriggerIndent(depth) + child->GetMark(scope, negated) + line;
    }
    return text;
}

void CAndTrigger::CountTrue(const CEventScope& scope, int& fulfilled, int& total) const
{
    CountChildren(scope, fulfilled, total);
}

bool COrTrigger::IsTrue(const CEventScope& scope) const
{
    return IsAnyChildTrue(scope);
}

std::string COrTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

std::string COrTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    std::string text = TriggerIndent(depth);
    if (depth == 0)
        text += GetMark(scope, negated);
    text += GetLocalisedText("OR_TRIGGER_STARTS") + ":\n";
    for (const std::unique_ptr<CTrigger>& child : GetChildren())
    {
        // Depth 1 keeps a nested OR from adding a mark of its own, as it does at depth 0; the mark
        // is added below.
        std::string line = child->GetListDescription(scope, negated, 1);
        if (line.empty() && child->IsEmpty())
            line = child->GetDescription(scope, negated, 0);
        if (!line.empty())
            text += TriggerIndent(depth) + child->GetMark(scope, negated) + line;
    }
    return text;
}

void COrTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    if (GetChildren().empty())
        return;
    // One alternative is enough, so the weight is split: 100 over 3 children gives 33 each. A
    // share that rounds to 0 becomes 1, so that each alternative still counts. The cast keeps the
    // division signed, and the check above keeps the divisor from being 0.
    const int share = weight / static_cast<int>(GetChildren().size());
    CollectChildGoals(strategy, scope, negated, share != 0 ? share : 1);
}

void COrTrigger::CountTrue(const CEventScope& scope, int& fulfilled, int& total) const
{
    // An OR is one condition however many children it has: with one of three true it adds 1 of 1.
    ++total;
    if (IsTrue(scope))
        ++fulfilled;
}

bool CNotTrigger::IsTrue(const CEventScope& scope) const
{
    // One true child is enough to fail the block; it does not take all of them.
    return !IsAnyChildTrue(scope);
}

std::string CNotTrigger::GetDescription(const CEventScope&, bool, int) const
{
    return std::string();
}

std::string CNotTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    // The flag is flipped, not set, so a NOT inside a NOT describes its children as plain
    // conditions again.
    return GetDefaultListDescription(scope, !negated, depth);
}

void CNotTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    CollectChildGoals(strategy, scope, !negated, weight);
}

void CNotTrigger::CountTrue(const CEventScope& scope, int& fulfilled, int& total) const
{
    int innerFulfilled = 0;
    int innerTotal = 0;
    CountChildren(scope, innerFulfilled, innerTotal);
    // What the children leave unfulfilled is fulfilled here: three leaves with one true add 2 of
    // 3.
    fulfilled += innerTotal - innerFulfilled;
    total += innerTotal;
}
