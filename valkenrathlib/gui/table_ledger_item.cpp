// The ledger table's cell: its makers, its text and its orders.

#include "gui/table_ledger_item.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace
{
// Makes ledger cells and puts them in order. The constructor chosen fixes the text, the stored
// value and the flags from which GetKind derives how the cell sorts. IsLessThan and IsGreaterThan
// go by the left cell's kind alone, while Compare looks at both kinds first and so can rank mixed
// cells. Compare rests on the helpers here, which reduce a comparison to -1, 0 or 1.
template <typename T>
int CompareValues(const T& left, const T& right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

// A NaN is neither less nor greater than a number, so CompareValues alone would call it equal to
// all of them and the order would not be transitive. Comparing the two NaN tests puts it last: NaN
// against 5 gives 1, and two NaNs are equal.
int CompareNumbers(float left, float right)
{
    const bool leftNaN = std::isnan(left);
    const bool rightNaN = std::isnan(right);
    if (leftNaN || rightNaN)
        return CompareValues(leftNaN, rightNaN);
    return CompareValues(left, right);
}

// std::string compares through char_traits<char>, which orders the bytes as
// unsigned values and puts a prefix first.
int CompareTexts(const std::string& left, const std::string& right)
{
    const int order = left.compare(right);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int PercentOf(float value)
{
    const double scaled = static_cast<double>(value) * 100.0;
    // Converting a double outside the range of int is undefined, so such values stop at the
    // nearest limit; a NaN fails both tests and gives 0.
    if (!(scaled > std::numeric_limits<int>::min() && scaled < std::numeric_limits<int>::max()))
        return scaled > 0 ? std::numeric_limits<int>::max() : (scaled < 0 ? std::numeric_limits<int>::min() : 0);
    return static_cast<int>(scaled);
}
} // namespace

std::string FormatLedgerNumber(float value, bool percent)
{
    char buffer[64];
    if (percent)
        std::snprintf(buffer, sizeof buffer, "%d%%", PercentOf(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

CTableLedgerItem::CTableLedgerItem() = default;

CTableLedgerItem::CTableLedgerItem(const std::string& text, int shieldFrame) : m_Text(text), m_Country(shieldFrame)
{
}

CTableLedgerItem::CTableLedgerItem(const std::string& text, const std::string& iconKey, bool iconIsButton)
    : m_Text(text), m_Icon(iconKey), m_SortByText(!text.empty()), m_IconIsGuiType(iconIsButton)
{
}

CTableLedgerItem::CTableLedgerItem(float value, bool percent, const std::string& iconKey)
    : m_Text(FormatLedgerNumber(value, percent)), m_RealValue(value), m_Icon(iconKey), m_SortByText(false),
      m_RealCell(true), m_Percent(percent)
{
}

CTableLedgerItem::CTableLedgerItem(int value, const std::string& iconKey)
    : m_Text(std::to_string(value)), m_IntegerValue(value), m_Icon(iconKey), m_SortByText(false), m_IntegerCell(true)
{
}

void CTableLedgerItem::SetFlagList(std::vector<std::int32_t> flags)
{
    m_FlagList = std::move(flags);
    // Set for an empty list too, so that HasFlagList tells an empty list from none.
    m_HasFlagList = true;
}

CTableLedgerItem::EKind CTableLedgerItem::GetKind() const
{
    // The number makers clear m_SortByText as well, so testing that flag first would turn their
    // cells into KIND_ICON.
    if (m_IntegerCell)
        return KIND_INTEGER;
    if (m_RealCell)
        return KIND_NUMBER;
    return m_SortByText ? KIND_TEXT : KIND_ICON;
}

bool CTableLedgerItem::IsLessThan(const CTableLedgerItem& other) const
{
    // The other cell's kind is not looked at: against a text cell, an integer cell reads that
    // cell's m_IntegerValue, which is 0. Mixed columns need Compare.
    switch (GetKind())
    {
    case KIND_INTEGER: return m_IntegerValue < other.m_IntegerValue;
    case KIND_NUMBER: return m_RealValue < other.m_RealValue;
    case KIND_TEXT: return m_Text < other.m_Text;
    default: return m_Icon < other.m_Icon;
    }
}

bool CTableLedgerItem::IsGreaterThan(const CTableLedgerItem& other) const
{
    switch (GetKind())
    {
    case KIND_INTEGER: return m_IntegerValue > other.m_IntegerValue;
    case KIND_NUMBER: return m_RealValue > other.m_RealValue;
    case KIND_TEXT: return m_Text > other.m_Text;
    default: return m_Icon > other.m_Icon;
    }
}

int CTableLedgerItem::Compare(const CTableLedgerItem& other) const
{
    const EKind kind = GetKind();
    if (kind != other.GetKind())
        return CompareValues(static_cast<int>(kind), static_cast<int>(other.GetKind()));
    switch (kind)
    {
    case KIND_INTEGER: return CompareValues(m_IntegerValue, other.m_IntegerValue);
    case KIND_NUMBER: return CompareNumbers(m_RealValue, other.m_RealValue);
    case KIND_TEXT: return CompareTexts(m_Text, other.m_Text);
    default: return CompareTexts(m_Icon, other.m_Icon);
    }
}
