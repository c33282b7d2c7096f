#pragma once
// The data of one ledger table: its column headings, its rows keyed by a
// text, its title, and the view: the rows in the order they are shown,
// sorted by a column chosen by name. CLedgerCellSpec is the record in which
// a page describes a column heading and, row by row, the cell beneath it.

#include "gui/table_ledger_item.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SLedgerColumn
{
    std::string m_Heading;
    std::string m_IconName;
    bool m_HasIcon = false;
};

class CLedgerCellSpec
{
public:
    explicit CLedgerCellSpec(const std::string& text, const std::string& iconName = std::string());

    // The values back to none; the percent flag, the extra text and the
    // heading stay.
    void ClearValues();
    // The first of: an integer cell, a number cell, a country text cell, a
    // text cell; an empty text cell when it holds no value.
    CTableLedgerItem MakeItem() const;

    std::string m_Text;
    std::int32_t m_IntegerValue = -1;
    std::string m_TextValue;
    std::int32_t m_CountryIndex = -1;
    // Any value not above -0.1 counts as none.
    float m_DecimalValue = -1.0f;
    bool m_Percent = false;
    std::string m_ExtraText;
    std::string m_Heading;
    std::string m_IconName;
};

class CLedgerTableModel
{
public:
    using TRow = std::vector<CTableLedgerItem>;

    explicit CLedgerTableModel(std::vector<CLedgerCellSpec> specs);
    explicit CLedgerTableModel(std::vector<std::string> headings);
    virtual ~CLedgerTableModel();

    // With stamp, every cell takes the key first; a row already under the
    // key is replaced. The view waits for the next ResetView or SortBy.
    void AddRow(const std::string& key, bool stamp, TRow cells);
    // The view becomes every row in key order.
    void ResetView();
    // The view becomes the rows in key order, stable-sorted by the first
    // column whose heading (when not empty) or icon name is the name, else
    // column 0. Descending is the exact reverse of the order, except that
    // rows that sort alike stay in key order both ways; a row without a
    // cell in the column sorts as an empty text.
    void SortBy(const std::string& name, bool ascending);
    void SetTitle(const std::string& title) { m_Title = title; }

    const std::vector<SLedgerColumn>& GetColumns() const { return m_Columns; }
    const std::vector<TRow>& GetView() const { return m_View; }
    const std::map<std::string, TRow>& GetRows() const { return m_Rows; }
    const std::string& GetTitle() const { return m_Title; }
    bool IsAscending() const { return m_Ascending; }
    const std::string& GetSortColumnName() const { return m_SortColumnName; }
    int GetSortColumn() const { return m_SortColumn; }
    // The first column that the name picks, else 0.
    int FindSortColumn(const std::string& name) const;

private:
    void CopyRowsToView();

    std::vector<SLedgerColumn> m_Columns;
    std::map<std::string, TRow> m_Rows;
    std::vector<TRow> m_View;
    bool m_Ascending = true;
    std::string m_SortColumnName;
    std::string m_Title;
    int m_SortColumn = 0;
};

// The row key of an identity: ten decimal digits with leading zeros, so that
// the keys of identities sort in number order. A negative identity writes
// its sign first.
std::string MakeLedgerRowKey(std::int64_t identity);
