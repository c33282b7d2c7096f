// The ledger table's data, its view and the page's cell records.

#include "gui/ledger_table_model.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace
{
// The sort column's cell of a row, or an empty text cell for a row that
// has none.
const CTableLedgerItem& CellOf(const CLedgerTableModel::TRow& row, std::size_t column)
{
    static const CTableLedgerItem missing;
    return column < row.size() ? row[column] : missing;
}
} // namespace

CLedgerCellSpec::CLedgerCellSpec(const std::string& text, const std::string& iconName)
    : m_Text(text), m_Heading(text), m_IconName(iconName)
{
}

void CLedgerCellSpec::ClearValues()
{
    m_IntegerValue = -1;
    m_TextValue.clear();
    m_CountryIndex = -1;
    m_DecimalValue = -1.0f;
}

CTableLedgerItem CLedgerCellSpec::MakeItem() const
{
    CTableLedgerItem item;
    if (m_IntegerValue != -1)
        item = CTableLedgerItem(static_cast<int>(m_IntegerValue), std::string());
    else if (static_cast<double>(m_DecimalValue) > -0.1)
        item = CTableLedgerItem(m_DecimalValue, m_Percent, std::string());
    else if (m_CountryIndex != -1 && !m_TextValue.empty())
        item = CTableLedgerItem(m_TextValue, static_cast<int>(m_CountryIndex));
    else if (!m_TextValue.empty())
        item = CTableLedgerItem(m_TextValue, std::string(), false);
    else
        item = CTableLedgerItem(std::string(), std::string(), false);
    item.SetPageFlag(1);
    item.SetExtraText(m_ExtraText);
    return item;
}

CLedgerTableModel::CLedgerTableModel(std::vector<CLedgerCellSpec> specs)
{
    m_Columns.reserve(specs.size());
    for (const CLedgerCellSpec& spec : specs)
        m_Columns.push_back({spec.m_Heading, spec.m_IconName, !spec.m_IconName.empty()});
}

CLedgerTableModel::CLedgerTableModel(std::vector<std::string> headings)
{
    m_Columns.reserve(headings.size());
    for (std::string& heading : headings)
        m_Columns.push_back({std::move(heading), std::string(), false});
}

CLedgerTableModel::~CLedgerTableModel() = default;

void CLedgerTableModel::AddRow(const std::string& key, bool stamp, TRow cells)
{
    if (stamp)
        for (CTableLedgerItem& cell : cells)
            cell.SetRowKey(key);
    m_Rows[key] = std::move(cells);
}

void CLedgerTableModel::CopyRowsToView()
{
    m_View.clear();
    m_View.reserve(m_Rows.size());
    for (const auto& [key, row] : m_Rows)
        m_View.push_back(row);
}

void CLedgerTableModel::ResetView()
{
    m_SortColumn = 0;
    CopyRowsToView();
}

int CLedgerTableModel::FindSortColumn(const std::string& name) const
{
    for (std::size_t column = 0; column < m_Columns.size(); ++column)
    {
        const SLedgerColumn& heading = m_Columns[column];
        if ((!heading.m_Heading.empty() && heading.m_Heading == name) || heading.m_IconName == name)
            return static_cast<int>(column);
    }
    return 0;
}

void CLedgerTableModel::SortBy(const std::string& name, bool ascending)
{
    m_SortColumnName = name;
    m_Ascending = ascending;
    m_SortColumn = FindSortColumn(name);
    CopyRowsToView();
    const std::size_t column = static_cast<std::size_t>(m_SortColumn);
    std::stable_sort(m_View.begin(), m_View.end(), [column, ascending](const TRow& left, const TRow& right) {
        const int order = CellOf(left, column).Compare(CellOf(right, column));
        return ascending ? order < 0 : order > 0;
    });
}

std::string MakeLedgerRowKey(std::int64_t identity)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%010lld", static_cast<long long>(identity));
    return buffer;
}
