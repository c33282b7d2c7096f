// The tooltips of the top bar's elements: the breakdowns behind the
// country's figures, the texts of the icons, and why a button is disabled.

#include "screens/top_bar.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/gui_object.h"
#include "institutions/technology_status.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "screens/manpower_tooltips.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

using namespace top_bar_figures;

namespace
{
// Finds the tooltip for the element under the mouse by comparing its name with small tables and
// fixed names. GetTooltip first hands an element of the open strategic-warfare window to that
// window, then looks up the player's country and passes both to CountryTooltip, which picks the
// matching builder. The builders read the country's current values on each call and keep nothing
// between calls. An element that no branch knows gets an empty tooltip.
struct SIconTooltip
{
    std::string_view m_Element;
    const char* m_Key;
};

// Each icon shows the key's "_IRO" text at once and its "_DRO" text later.
constexpr SIconTooltip ICON_TOOLTIPS[] = {
    {"icon_ic_small", "IC"},
    {"icon_energy_small", "ENERGY"},
    {"icon_metal_small", "METAL"},
    {"icon_raremat_small", "RAREMAT"},
    {"icon_oil_small", "CRUDE_OIL"},
    {"icon_fuel_small", "FUEL"},
    {"icon_supplies_small", "SUPPLIES"},
    {"icon_money_small", "MONEY"},
    {"icon_dissent", "DISSENT"},
    {"icon_diplomacy", "DIPLOINF"},
    {"icon_national_unity", "NATIONAL_UNITY"},
    {"icon_espionage", "ESPIONAGE"},
    {"icon_leadership", "OFFICERS"},
    {"icon_manpower", "MANPOWER"},
};

struct SGoodsTooltip
{
    std::string_view m_Element;
    int m_Goods;
};

// Fuel and supplies are left out because CountryTooltip has to check for a government in exile
// before it shows their balance.
constexpr SGoodsTooltip GOODS_TOOLTIPS[] = {
    {"energy_number", GOODS_ENERGY}, {"metal_number", GOODS_METAL}, {"raremat_number", GOODS_RAREMAT},
    {"oil_number", GOODS_OIL},       {"money_number", GOODS_MONEY},
};

// The buttons of the country screens and the ledger.
constexpr std::string_view SCREEN_BUTTONS[] = {"topbarbutton_diplo",       "topbarbutton_prod",
                                               "topbarbutton_tech",        "topbarbutton_politics",
                                               "topbarbutton_intelligence", "topbarbutton_statistics",
                                               "topbarbutton_theatre"};

STooltip InstantTooltip(std::string text)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = std::move(text);
    return tooltip;
}

// The key is only a stem: "IC" looks up "IC_IRO" for the first text and "IC_DRO" for the second,
// so an entry added to the icon table needs both localised texts.
STooltip IconTooltip(const char* key)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = GetLocalisedText(std::string(key) + "_IRO");
    tooltip.m_Texts[1] = GetLocalisedText(std::string(key) + "_DRO");
    return tooltip;
}

// Every giver's receipt, cut to what the giver may lend at most.
std::string LendLeaseLines(const CCountry& country)
{
    CLocalisedText received("LEND_LEASE_RECEIVED_VALUE");
    received.SetParameter("VAL", ThousandthsToString(country.GetLendLeaseIncome().GetRaw(), 0));
    std::string text = "\n" + RenderText(received);
    for (const SLendLeaseReceived& receipt : country.GetLendLeaseReceived(false))
    {
        const CCountry* giver = receipt.m_Source.GetCountry();
        // A giver whose tag yields no country counts as able to lend nothing, so its line stays in
        // the list with an amount of zero.
        const std::int32_t most = giver != nullptr ? giver->GetMaxLendLease().GetRaw() : 0;
        // A receipt of 5'000 from a giver who may lend 3'000 is listed as 3'000. The total on the
        // first line comes from GetLendLeaseIncome and is not summed from these amounts.
        const std::int32_t amount = std::min(receipt.m_Value.GetRaw(), most);
        CLocalisedText maximum("LEND_LEASE_MAX_VALUE");
        maximum.SetParameter("MAX", ThousandthsToString(most, 3));
        text += "\n- @" + receipt.m_Source.ToString() + " " + receipt.m_Source.GetName() + " " +
                ThousandthsToString(amount, 3) + " " + RenderText(maximum);
    }
    return text;
}

STooltip IndustrialCapacityTooltip(const CCountry& country)
{
    CLocalisedText capacity("IC_NUMBER_IRO");
    capacity.SetParameter("WASTED", std::to_string(country.GetAvailableIC()));
    capacity.SetParameter("AVAILABLE", std::to_string(country.GetTotalIC()));
    capacity.SetParameter("BASE", std::to_string(country.GetMaxIC()));
    std::string text = RenderText(capacity);
    const std::int64_t bonus = country.GetTechnologyStatus().GetValue(TECH_IC_MODIFIER).GetRaw();
    // Without a bonus the whole line is dropped, so no "+0.00%" appears. The line brings its own
    // line break, which keeps the modifier breakdown that follows on a new line.
    if (bonus != 0)
        text += TechnologyBonusLine(bonus);
    text += country.GetCumulativeModifier().GetBreakdownText(MODIFIER_GLOBAL_IC, CFixedPoint(1));
    if (country.HasActiveLendLeaseFromAnyone())
        text += LendLeaseLines(country);
    return InstantTooltip(std::move(text));
}

STooltip DiplomacyTooltip(const CCountry& country)
{
    const std::int64_t produced = GetDailyInfluenceProduced(country);
    const std::int64_t upkeep = country.GetInfluenceUpkeep().GetRaw();
    const std::int64_t daily = produced - upkeep;
    // Only a surplus gets a written plus. With 7'500 produced and 9'000 of upkeep the day's change
    // is -1'500 and the prefix is just the red code; at exactly zero it is the yellow code.
    const std::string prefix = daily < 0 ? RED : daily == 0 ? YELLOW : std::string(GREEN) + "+";
    CLocalisedText details("DIPDETAILS_IRO");
    details.SetParameter("PRODUCED", ThousandthsToString(SaturatedInt32(produced), 2));
    details.SetParameter("UPKEEP", ThousandthsToString(SaturatedInt32(upkeep), 2));
    details.SetParameter("DAILY", prefix + ThousandthsToString(SaturatedInt32(daily), 2));
    return InstantTooltip(RenderText(details));
}

// A screen button says why it takes no clicks only when the scenario's
// country list disabled it.
STooltip ScreenButtonTooltip(const CGuiObject& element)
{
    const auto* button = dynamic_cast<const CButton*>(&element);
    // All three conditions must hold: the element really is a button, it is disabled, and the
    // scenario lists countries. A button disabled in a game without such a list therefore shows no
    // reason, as the text would be untrue there.
    if (button == nullptr || !button->IsDisabled() || !HasScenarioCountryList())
        return {};
    return InstantTooltip(GetLocalisedText("DISABLED_IN_SCENARIO"));
}

// The names are compared whole and the first match returns, so an element's name should stand in
// one branch only. The country is needed by most branches; the element itself is passed on for the
// screen buttons, whose state decides their text.
STooltip CountryTooltip(const CCountry& country, const CGuiObject& element)
{
    const std::string_view name = element.GetName();
    for (const SGoodsTooltip& goods : GOODS_TOOLTIPS)
        if (name == goods.m_Element)
            return InstantTooltip(country.GetResourceBalanceText(goods.m_Goods));
    if (name == "fuel_number" || name == "supplies_number")
    {
        // A government in exile gets an empty tooltip for these two numbers; the other goods,
        // matched above, show their balance regardless.
        if (country.IsGovernmentInExile())
            return {};
        return InstantTooltip(country.GetResourceBalanceText(name == "fuel_number" ? GOODS_FUEL : GOODS_SUPPLIES));
    }
    if (name == "ic_number")
        return IndustrialCapacityTooltip(country);
    for (const SIconTooltip& icon : ICON_TOOLTIPS)
        if (name == icon.m_Element)
            return IconTooltip(icon.m_Key);
    if (name == "dissent_number")
        return InstantTooltip(country.GetDissentText());
    if (name == "diplomacy_number")
        return DiplomacyTooltip(country);
    if (name == "national_unity_number")
        return InstantTooltip(country.GetNationalUnityText());
    if (name == "espionage_number")
        return InstantTooltip(GetLocalisedText("FREE_SPIES"));
    if (name == "manpower_number")
        return GetManpowerTooltip(country.GetTag());
    if (name == "leadership_number")
        return GetOfficerTooltip(country.GetTag());
    for (std::string_view button : SCREEN_BUTTONS)
        if (name == button)
            return ScreenButtonTooltip(element);
    return {};
}
} // namespace

STooltip CTopBar::GetTooltip(const CGuiObject* element) const
{
    if (element == nullptr)
        return {};
    // This comes before the country lookup, so the strategic-warfare window answers for its own
    // elements even when the player has no country. A closed window is not asked, nor is one that
    // was never made.
    if (m_StratWarfare != nullptr && m_StratWarfare->IsOpen() && m_StratWarfare->ContainsElement(element))
        return m_StratWarfare->GetTooltip(element);
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (country == nullptr)
        return {};
    return CountryTooltip(*country, *element);
}
