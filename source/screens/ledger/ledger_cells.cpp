// The ledger pages' shared column records.

#include "screens/ledger/ledger_cells.h"

#include "gui/gui.h"
#include "gui/position_type.h"
#include "screens/ledger/ledger_tooltips.h"

// Reads named positions from the GUI's types and turns heading keys into localised column records
// for the ledger pages.
CPoint<int> FindLedgerPosition(const CGui* gui, const char* name, CPoint<int> fallback)
{
    // A null GUI, a null lookup and a type of another kind all give the fallback.
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    return type != nullptr ? type->GetPosition() : fallback;
}

std::vector<CLedgerCellSpec> MakeLedgerHeadings(std::initializer_list<const char*> keys)
{
    std::vector<CLedgerCellSpec> columns;
    columns.reserve(keys.size());
    for (const char* key : keys)
        columns.emplace_back(RenderLedgerText(key));
    return columns;
}
