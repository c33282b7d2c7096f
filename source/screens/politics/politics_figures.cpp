// The politics screen's figures.

#include "screens/politics/politics_figures.h"

#include "commands/minister_law_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/minister.h"
#include "institutions/goods_pool.h"
#include "institutions/law.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <cmath>

namespace politics
{
namespace
{
// Turns raw game values, mostly integer thousandths, into texts, lists and counts, and keeps no
// state between calls. One predicate holds the rule for ministers, and both the candidate list and
// the search for another candidate build on it. Amounts stay in 64-bit thousandths until a
// formatter saturates them to 32 bits. Functions that take a country need a real one, so callers
// rule out a missing player first.
constexpr int MONEY = 2;
constexpr int MOST_NAMED_PROVINCES = 3;

const CCountry* ControllerOf(const CProvince& province)
{
    return province.GetController().IsValid() ? province.GetController().GetCountry() : nullptr;
}
} // namespace

std::string FormatWarfareValue(std::int64_t thousandths)
{
    // The colour follows the raw value and not the printed one: 4 thousandths is already green
    // with a plus, although two decimals have no place for it.
    const char* colour = thousandths < 0 ? top_bar_figures::RED : thousandths > 0 ? "\xA7G+" : top_bar_figures::YELLOW;
    return colour + ThousandthsToString(top_bar_figures::SaturatedInt32(thousandths), 2);
}

std::string FormatLawCostName(const std::string& name, std::int64_t cost, std::int64_t money)
{
    const char* colour = money >= cost ? top_bar_figures::GREEN : top_bar_figures::RED;
    return name + " (" + colour + ThousandthsToString(top_bar_figures::SaturatedInt32(cost), 1) +
           top_bar_figures::WHITE + ")";
}

std::vector<int> PopularityShares(const std::vector<std::int64_t>& popularity)
{
    std::int64_t sum = 0;
    // Index 0 is left out of the sum as well as of the result, so shares[0] belongs to
    // popularity[1].
    for (std::size_t i = 1; i < popularity.size(); ++i)
        sum += popularity[i];
    std::vector<int> shares;
    // This also keeps a zero or negative sum away from the division below.
    if (sum <= 1000)
        return shares;
    for (std::size_t i = 1; i < popularity.size(); ++i)
    {
        // Thousandths of a percent: value × 100.000 / sum, as the fixed-point
        // multiply and divide form it.
        const std::int64_t share = std::max<std::int64_t>(popularity[i] * 100 * 1000 / sum, 0);
        // For example, 1250 out of 10000 gives 12500, which is 12.5 and becomes 12, while 13.5
        // would become 14. Each share is rounded alone, so the results need not add up to 100.
        shares.push_back(static_cast<int>(std::nearbyint(static_cast<double>(share) / 1000.0)));
    }
    return shares;
}

int LastPositionOfFirstList(int positionCount)
{
    // With 12 positions this is 5, so 1 to 5 go to the first list and 6 to 11 to the second. A
    // count of 0 or 1 gives 0, which leaves the first list empty.
    return (positionCount - 1) / 2;
}

// Both tests must pass: a core the player owns but another country occupies is left out, and so is
// one the player merely occupies.
std::vector<const CProvince*> PuppetProvinces(const CCountry& target, const CCountryTag& player)
{
    std::vector<const CProvince*> provinces;
    for (const CProvince* province : target.GetCoreProvinces())
        if (province != nullptr && province->GetOwner() == player && province->GetController() == player)
            provinces.push_back(province);
    return provinces;
}

int LiberatedProvinceCount(const CCountry& target, const CCountry& player)
{
    const CFaction& faction = player.GetFaction();
    int count = 0;
    for (const CProvince* province : target.GetOwnedProvinces())
    {
        const CCountry* controller = province != nullptr ? ControllerOf(*province) : nullptr;
        if (controller == nullptr)
            continue;
        // Factions are compared by address. The validity test keeps a player without a faction
        // from being matched with others who have none; only its own control counts then.
        if (controller == &player || (faction.IsValid() && &controller->GetFaction() == &faction))
            ++count;
    }
    return count;
}

// The entries are dereferenced unchecked, so none may be null; PuppetProvinces filters them out.
// An empty vector gives the label alone.
std::string PuppetProvinceText(const std::vector<const CProvince*>& provinces)
{
    if (provinces.size() > MOST_NAMED_PROVINCES)
    {
        CLocalisedText text("VASSALPROVNUM");
        text.SetParameter("NUMBER", static_cast<std::int32_t>(provinces.size()));
        return top_bar_figures::RenderText(text);
    }
    std::string text = top_bar_figures::RenderText(CLocalisedText("VASSALPROV"));
    for (std::size_t i = 0; i < provinces.size(); ++i)
        text += (i == 0 ? " " : ", ") + provinces[i]->GetName();
    return text;
}

// Minister and ideology are looked up by address, so the caller must pass the game's own object
// and not a copy.
bool IsEligibleMinister(const CCountry& country, const CMinister& minister, const CGovernmentPosition& position)
{
    return minister.IsValid() && country.GetPossibleMinisters().Contains(const_cast<CMinister*>(&minister)) &&
           country.GetGovernment().GetIdeologies().Contains(&minister.GetIdeology()) &&
           minister.CanTakePosition(position);
}

std::vector<const CMinister*> EligibleMinisters(const CCountry& country, const CGovernmentPosition& position)
{
    std::vector<const CMinister*> ministers;
    for (const CMinister* minister : country.GetPossibleMinisters())
        if (minister != nullptr && IsEligibleMinister(country, *minister, position))
            ministers.push_back(minister);
    return ministers;
}

// The holder is told apart by address. When the holder is no longer eligible, a single candidate
// is enough for true.
bool HasOtherEligibleMinister(const CCountry& country, const CGovernmentPosition& position)
{
    const CMinister& holder = country.GetMinister(position.GetIndex());
    for (const CMinister* minister : EligibleMinisters(country, position))
        if (minister != &holder)
            return true;
    return false;
}

std::int64_t AvailableMoney(const CCountry& country)
{
    return country.GetPool().GetRaw(MONEY);
}

std::int64_t LawCost(const CCountry& country, const CLaw& law)
{
    return CChangeLawCommand::GetLawChangeCostRaw(country, law);
}

std::int64_t MobilizationManpower(const CCountry& country)
{
    std::int64_t need = 0;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            if (!subUnit->IsReserve())
                continue;
            const std::int64_t maximum = subUnit->GetMaxStrength(false, false).GetRaw();
            if (maximum <= 0)
                continue;
            const std::int64_t manpower = subUnit->GetType().GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw();
            // Multiplying before dividing keeps the precision: a cost of 2000 at strength 1000 of
            // 3000 adds 2000 × 2000 / 3000 = 1333, cut to whole thousandths for each brigade.
            need += manpower * (maximum - subUnit->GetStrength().GetRaw()) / maximum;
        }
    return need;
}

std::string LiberationTooltip(const CCountry& player)
{
    // The first matching case wins, so a player in exile who also lacks a faction is told about
    // the faction.
    if (!player.GetPossibleLiberations().empty())
        return top_bar_figures::RenderText(CLocalisedText("POL_LIB_COUNTRY_YES"));
    if (!player.GetFaction().IsValid())
        return top_bar_figures::RenderText(CLocalisedText("POL_LIB_C_NO_FACTION"));
    if (player.IsGovernmentInExile())
        return top_bar_figures::RenderText(CLocalisedText("POL_LIB_C_WE_EXILE"));
    std::string list;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        if (country == nullptr || country == &player || !country->IsGovernmentInExile() ||
            country->GetNumberOfOwnedProvinces() == 0 || country->IsEnemy(player.GetTag()))
            continue;
        const CProvince* capital = country->GetCapitalLocation();
        // A finished entry is longer than one character, so the line break comes before each entry
        // but the first.
        if (list.size() > 1)
            list += "\n";
        list += "@" + country->GetTag().ToString() + " - " + (capital != nullptr ? capital->GetName() : std::string()) +
                " (@" + (capital != nullptr ? capital->GetController().ToString() : std::string("---")) + ")";
    }
    if (list.empty())
        return top_bar_figures::RenderText(CLocalisedText("POL_LIB_C_NO_EXILES"));
    return top_bar_figures::RenderText(CLocalisedText("POL_LIB_C_POSSIBLE")) + "\n" + list;
}
} // namespace politics
