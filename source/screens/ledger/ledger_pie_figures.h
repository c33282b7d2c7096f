#pragma once
// The figures of the ledger's pie pages: the sums of one slice of the four
// pies (number of sub-units, supply, fuel, reinforcement need) and the
// entries the four pies get from their slices: each labelled "<group> -
// <amount> <noun>" and worth its whole percent of the pie's total, the need
// pie only when the total need is above 0.1.

#include "core/color.h"
#include "screens/ledger/ledger_pie_chart.h"

#include <array>
#include <string>
#include <vector>

struct SLedgerForceSums
{
    int m_Count = 0;
    float m_Supply = 0.0f;
    float m_Fuel = 0.0f;
    float m_Need = 0.0f;
};

struct SLedgerForceSlice
{
    std::string m_Group;
    CColor m_Colour;
    // The noun of the first pie's label.
    const char* m_CountNoun = "";
    SLedgerForceSums m_Sums;
};

inline constexpr int LEDGER_PIE_COUNT = 4;
using TLedgerPieEntries = std::array<std::vector<SLedgerPieEntry>, LEDGER_PIE_COUNT>;

TLedgerPieEntries MakeLedgerPieEntries(const std::vector<SLedgerForceSlice>& slices);
// The whole percent of the total, truncated toward zero; 0 of a total of 0.
int LedgerPieShare(float amount, float total);
// "%.0f" of the amount.
std::string LedgerPieAmountText(float amount);
// Entry k of the palette, wrapping after its last.
CColor LedgerPieColour(const std::vector<CColor>& palette, std::size_t k);
