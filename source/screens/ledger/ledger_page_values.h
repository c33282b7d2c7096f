#pragma once
// What the statistics ledger's table pages share: the sprite keys of their
// tables, the columns headed by localised keys, a row made from the column
// records, header spans and the reading of fixed-point thousandths as the
// number a cell shows.

#include "persistence/point.h"
#include "screens/ledger/graphical_table_ledger.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class CGui;
class CLedgerCellSpec;
class CTableLedgerItem;

inline constexpr const char* LEDGER_STATISTICS_SPRITE = "Overview_Statistics";
inline constexpr const char* LEDGER_ECONOMICS_SPRITE = "Overview_Economics";
inline constexpr const char* LEDGER_MISC_SPRITE = "Overview_Misc";
inline constexpr const char* LEDGER_MILITARY_SPRITE_KEY = "Overview_Military";

// The amount in thousandths to single precision, divided by 1000 in double
// precision and stored as single precision.
float LedgerThousandths(std::int64_t raw);
// One column record per key, headed by the key's localised text.
std::vector<CLedgerCellSpec> MakeLedgerColumns(std::initializer_list<const char*> keys);
// The headings of the column records, in order.
std::vector<std::string> LedgerHeadings(const std::vector<CLedgerCellSpec>& columns);
// A cell from each record, in column order.
std::vector<CTableLedgerItem> MakeLedgerRow(const std::vector<CLedgerCellSpec>& columns);
// Header rectangles 30 high over the given left and right edges.
std::vector<SLedgerRect> LedgerHeaderSpans(std::initializer_list<std::pair<int, int>> spans);
// The position type of the name, or the fallback when the GUI has none.
CPoint<int> FindLedgerPosition(const CGui* gui, const char* name, CPoint<int> fallback = CPoint<int>());
// The localised "LEDGER_YES" or "LEDGER_NO".
std::string GetYesNoText(bool yes);
