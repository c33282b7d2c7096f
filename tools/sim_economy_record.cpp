#include "sim_economy_record.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_route.h"
#include "gamestate/game_state.h"
#include "units/owned_units.h"
#include "units/unit_list.h"

#include <algorithm>
#include <cstdint>

namespace sim_economy_record
{
// What an IC at work burns a day, in thousandths; crude oil feeds no IC.
const struct
{
    int m_Goods;
    const char* m_Name;
    int m_PerIC;
} RAW_MATERIALS[] = {
    {GOODS_METAL, "metal", 1000},
    {GOODS_ENERGY, "energy", 2000},
    {GOODS_RAREMAT, "rare materials", 500},
    {GOODS_OIL, "crude oil", 0},
};

bool IsCounted(const CCountry* country)
{
    return country != nullptr && country->Exists();
}

int CountDivisions(const CCountry& country)
{
    CUnitList list;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        list.AddTail(unit.get());
    return list.GetTotalAmountOfDivisions();
}
} // namespace sim_economy_record

CSimEconomyRecord::CSimEconomyRecord(int runHours) : m_RunHours(std::max(runHours, 1)) {}

int CSimEconomyRecord::GetWorldIC(const CGameState& state)
{
    int total = 0;
    for (const CCountry* country : state.GetCountries())
        total += sim_economy_record::IsCounted(country) ? country->GetTotalIC() : 0;
    return total;
}

// A raw material runs short when its stock would not last the day, or when
// the IC update held the IC back for lack of stock and this one's stock
// keeps no more than the IC left at work.
std::string CSimEconomyRecord::DescribeShortages(const CCountry& country)
{
    const bool heldBack = country.GetICLostToShortage().GetRaw() < 0;
    std::string text;
    for (const auto& raw : sim_economy_record::RAW_MATERIALS)
    {
        const float balance = country.GetDailyBalance(raw.m_Goods).Get();
        const std::int64_t stock = country.GetPool().GetRaw(raw.m_Goods);
        const bool limits = heldBack && raw.m_PerIC > 0 && stock * 1000 / raw.m_PerIC < (country.GetTotalIC() + 1) * 1000;
        if ((balance < 0.0f && country.GetPool().GetFloat(raw.m_Goods) < -balance) || limits)
            text += std::string(text.empty() ? "" : ", ") + raw.m_Name;
    }
    return text;
}

std::set<CSimEconomyRecord::CRouteKey> CSimEconomyRecord::CollectRoutes(const CGameState& state)
{
    m_RouteRevision = CDiplomacyStatus::GetTradeRouteRevision();
    std::set<CRouteKey> routes;
    for (const CCountry* country : state.GetCountries())
    {
        if (country == nullptr)
            continue;
        // Each route stands in both countries' records: taken at its seller's.
        for (const CDiplomacyStatus& status : country->GetDiplomacy())
            for (const CTradeRoute* route : status.GetTradeRoutes())
                if (route != nullptr && route->GetFrom().GetIndex() == country->GetTag().GetIndex())
                    routes.emplace(route->GetFrom().GetIndex(), route->GetTo().GetIndex(),
                                   route->GetStartDate().GetHours());
    }
    return routes;
}

void CSimEconomyRecord::Start(const CGameState& state)
{
    const std::vector<CCountry*>& countries = state.GetCountries();
    m_StartIC.assign(countries.size(), -1);
    for (std::size_t index = 0; index < countries.size(); ++index)
        if (sim_economy_record::IsCounted(countries[index]))
            m_StartIC[index] = countries[index]->GetTotalIC();
    m_StartWorldIC = GetWorldIC(state);
    // A new game's IC is first worked out on its first day.
    m_StartTaken = m_StartWorldIC > 0;
    m_Routes = CollectRoutes(state);
    m_StartRoutes = m_Routes.size();
}

int CSimEconomyRecord::GetQuarter(int hourOfRun) const
{
    const long long quarter = static_cast<long long>(std::max(hourOfRun - 1, 0)) * QUARTERS / m_RunHours;
    return static_cast<int>(std::min<long long>(quarter, QUARTERS - 1));
}

void CSimEconomyRecord::RecordHour(const CGameState& state, int hourOfRun)
{
    if (!m_StartTaken && GetWorldIC(state) > 0)
    {
        Start(state);
        return;
    }
    // No relation listed or dropped a route since the last look: the routes
    // stand as they were.
    if (CDiplomacyStatus::GetTradeRouteRevision() == m_RouteRevision)
        return;
    std::set<CRouteKey> routes = CollectRoutes(state);
    const int quarter = GetQuarter(hourOfRun);
    for (const CRouteKey& route : routes)
        m_RoutesAgreed[quarter] += m_Routes.count(route) == 0 ? 1 : 0;
    for (const CRouteKey& route : m_Routes)
        m_RoutesCancelled[quarter] += routes.count(route) == 0 ? 1 : 0;
    m_Routes = std::move(routes);
}

void CSimEconomyRecord::PrintCountriesBelowHalf(const CGameState& state, std::FILE* out) const
{
    const std::vector<CCountry*>& countries = state.GetCountries();
    std::vector<std::string> lines;
    for (std::size_t index = 0; index < countries.size() && index < m_StartIC.size(); ++index)
    {
        const CCountry* country = countries[index];
        const int start = m_StartIC[index];
        if (start <= 0 || country == nullptr)
            continue;
        const int end = country->Exists() ? country->GetTotalIC() : 0;
        if (end * 2 >= start)
            continue;
        std::string line = country->GetTag().ToString() + " " + std::to_string(start) + " to " + std::to_string(end);
        if (!country->Exists())
            line += " (gone)";
        else if (const std::string shortages = DescribeShortages(*country); !shortages.empty())
            line += " (short of " + shortages + (country->IsAtWar() ? ", at war)" : ", at peace)");
        else if (country->IsAtWar())
            line += " (at war)";
        lines.push_back(line);
    }
    std::fprintf(out, "countries below half their start IC: %zu\n", lines.size());
    for (const std::string& line : lines)
        std::fprintf(out, "below half: %s\n", line.c_str());
}

void CSimEconomyRecord::PrintLargest(const CGameState& state, std::FILE* out) const
{
    std::vector<const CCountry*> largest;
    for (const CCountry* country : state.GetCountries())
        if (sim_economy_record::IsCounted(country))
            largest.push_back(country);
    std::stable_sort(largest.begin(), largest.end(), [](const CCountry* a, const CCountry* b) {
        return a->GetTotalIC() > b->GetTotalIC();
    });
    if (largest.size() > LARGEST_SHOWN)
        largest.resize(LARGEST_SHOWN);
    for (const CCountry* country : largest)
    {
        std::string enemies;
        for (const CCountryTag& enemy : country->GetCurrentAtWarWith())
            enemies += " " + enemy.ToString();
        std::fprintf(out, "largest: %s IC %d (base %d), divisions %d, units %d, at war with%s\n",
                     country->GetTag().ToString().c_str(), country->GetTotalIC(), country->GetMaxIC(),
                     sim_economy_record::CountDivisions(*country), country->GetUnits().GetCount(),
                     enemies.empty() ? " none" : enemies.c_str());
    }
}

void CSimEconomyRecord::Print(const CGameState& state, std::FILE* out) const
{
    std::fprintf(out, "total IC at start: %d\n", m_StartWorldIC);
    std::fprintf(out, "total IC at end: %d\n", GetWorldIC(state));
    PrintCountriesBelowHalf(state, out);
    int agreed = 0;
    int cancelled = 0;
    for (int quarter = 0; quarter < QUARTERS; ++quarter)
    {
        agreed += m_RoutesAgreed[quarter];
        cancelled += m_RoutesCancelled[quarter];
    }
    std::fprintf(out, "trade routes at start: %zu\n", m_StartRoutes);
    std::fprintf(out, "trade routes at end: %zu\n", m_Routes.size());
    std::fprintf(out, "trade routes agreed: %d\n", agreed);
    std::fprintf(out, "trade routes cancelled: %d\n", cancelled);
    std::fprintf(out, "trade routes by quarter:");
    for (int quarter = 0; quarter < QUARTERS; ++quarter)
        std::fprintf(out, " %d agreed %d cancelled%s", m_RoutesAgreed[quarter], m_RoutesCancelled[quarter],
                     quarter + 1 < QUARTERS ? ";" : "\n");
    PrintLargest(state, out);
}
