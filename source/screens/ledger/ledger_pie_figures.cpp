// The pie pages' entries from their slices.

#include "screens/ledger/ledger_pie_figures.h"

#include "screens/ledger/ledger_tooltips.h"

#include <cstdio>

namespace
{
// Turns the slices of a force into the entries of the four pies. MakeLedgerPieEntries first sums
// all slices, then walks them in order and gives each its entries, with the label built from the
// slice's own amount and the share from that amount against the sum.
constexpr float LEAST_NEED = 0.1f;

// The values index TLedgerPieEntries, and BuildPies pairs the same indices with PIE_HEADINGS, so
// the two orders must stay alike.
enum EPie
{
    PIE_SPLIT,
    PIE_SUPPLY,
    PIE_FUEL,
    PIE_NEED,
};

void AddEntry(std::vector<SLedgerPieEntry>& entries, const SLedgerForceSlice& slice, const std::string& amountText,
              float amount, float total, const char* noun)
{
    AddPieEntry(entries, SLedgerPieEntry(slice.m_Colour,
                                         slice.m_Group + " - " + amountText + " " + RenderLedgerText(noun),
                                         LedgerPieShare(amount, total)));
}

SLedgerForceSums TotalOf(const std::vector<SLedgerForceSlice>& slices)
{
    SLedgerForceSums total;
    for (const SLedgerForceSlice& slice : slices)
    {
        total.m_Count += slice.m_Sums.m_Count;
        total.m_Supply += slice.m_Sums.m_Supply;
        total.m_Fuel += slice.m_Sums.m_Fuel;
        total.m_Need += slice.m_Sums.m_Need;
    }
    return total;
}
} // namespace

int LedgerPieShare(float amount, float total)
{
    if (total == 0.0f)
        return 0;
    // 1 of 3 gives 33.33 and so 33; three such slices add up to 99, not 100.
    return static_cast<int>(static_cast<double>(amount) / static_cast<double>(total) * 100.0);
}

std::string LedgerPieAmountText(float amount)
{
    // The largest float has 39 digits before the point, so it fits with its sign and terminator.
    char text[64];
    std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(amount));
    return text;
}

CColor LedgerPieColour(const std::vector<CColor>& palette, std::size_t k)
{
    // The test for empty also keeps the modulo from dividing by zero. With 4 colours, k = 5 gives
    // entry 1.
    return palette.empty() ? CColor(1, 1, 1, 1) : palette[k % palette.size()];
}

TLedgerPieEntries MakeLedgerPieEntries(const std::vector<SLedgerForceSlice>& slices)
{
    const SLedgerForceSums total = TotalOf(slices);
    const float count = static_cast<float>(total.m_Count);
    TLedgerPieEntries entries;
    for (const SLedgerForceSlice& slice : slices)
    {
        const SLedgerForceSums& sums = slice.m_Sums;
        AddEntry(entries[PIE_SPLIT], slice, std::to_string(sums.m_Count), static_cast<float>(sums.m_Count), count,
                 slice.m_CountNoun);
        AddEntry(entries[PIE_SUPPLY], slice, LedgerPieAmountText(sums.m_Supply), sums.m_Supply, total.m_Supply,
                 "LE_SUPPLIES");
        AddEntry(entries[PIE_FUEL], slice, LedgerPieAmountText(sums.m_Fuel), sums.m_Fuel, total.m_Fuel, "LE_FUEL");
        // At or below the limit the need list stays empty, which makes the pie widget choose its
        // no-data window.
        if (total.m_Need > LEAST_NEED)
            AddEntry(entries[PIE_NEED], slice, LedgerPieAmountText(sums.m_Need), sums.m_Need, total.m_Need,
                     "IC_MOD_TECH");
    }
    return entries;
}
