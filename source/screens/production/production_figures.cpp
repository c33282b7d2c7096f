// The production screen's goods and ship figures.

#include "screens/production/production_figures.h"

#include "country/country.h"
#include "rules/defines.h"
#include "units/construction.h"

namespace production_figures
{
std::string FormatGoods(std::int64_t stock, std::int64_t dailyChange)
{
    // The sign is tested before the division, so a small change keeps its colour: a stock of 12500
    // with -2300 reads 12 and a red 2, while a change of -400 reads as a red 0.
    const std::int64_t shortfall = -dailyChange;
    std::string balance;
    if (shortfall > 0)
        balance = "\xA7R" + std::to_string(shortfall / 1000);
    else if (shortfall < 0)
        balance = "\xA7G+" + std::to_string(-shortfall / 1000);
    else
        balance = "\xA7Y" "0";
    return std::to_string(stock / 1000) + " (" + balance + "\xA7W)";
}

std::string FormatShips(std::int64_t pool, std::int64_t onOrder)
{
    std::string text = std::to_string(pool);
    if (onOrder != 0)
        text += " (+" + std::to_string(onOrder) + ")";
    return text;
}

SShipsOnOrder CountShipsOnOrder(const CCountry& country)
{
    // The define is in thousandths: a raw 5000 would mean 5 ships an order, and an order of size 2
    // would then add 10.
    const std::int64_t perOrder =
        CDefines::GetInstance().Get(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE).GetRaw() / 1000;
    SShipsOnOrder ships;
    for (const std::unique_ptr<CConstruction>& construction : country.GetConstructions())
    {
        // The queue mixes kinds of construction; those that are not convoys fail the cast and are
        // passed over.
        const auto* convoy = dynamic_cast<const CConvoyConstruction*>(construction.get());
        if (convoy == nullptr)
            continue;
        (convoy->IsEscort() ? ships.m_Escorts : ships.m_Transports) += convoy->GetSize() * perOrder;
    }
    return ships;
}
} // namespace production_figures
