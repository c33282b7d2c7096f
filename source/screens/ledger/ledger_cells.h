#pragma once
// What the ledger's record-built pages share: the amount in thousandths as
// the float a cell shows, and a row of cells made from the page's column
// records.

#include "gui/ledger_table_model.h"
#include "persistence/point.h"

#include <initializer_list>
#include <vector>

// raw / 1000, the integer taken to single precision, the quotient in double
// precision, stored as single precision.
inline float LedgerThousandths(long long raw)
{
    return static_cast<float>(static_cast<double>(static_cast<float>(raw)) / 1000.0);
}

inline CLedgerTableModel::TRow MakeLedgerCells(const std::vector<CLedgerCellSpec>& columns)
{
    CLedgerTableModel::TRow cells;
    cells.reserve(columns.size());
    for (const CLedgerCellSpec& column : columns)
        cells.push_back(column.MakeItem());
    return cells;
}

class CGui;

// The sprite key of the military pages' tables.
inline constexpr const char* LEDGER_MILITARY_SPRITE_KEY = "Overview_Military";

// The position type of the name, or the fallback when the GUI has none.
CPoint<int> FindLedgerPosition(const CGui* gui, const char* name, CPoint<int> fallback = CPoint<int>());

// Column records made from the localised heading keys, in order.
std::vector<CLedgerCellSpec> MakeLedgerHeadings(std::initializer_list<const char*> keys);
