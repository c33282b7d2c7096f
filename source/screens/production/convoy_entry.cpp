// The convoy rows of the production screen.

#include "screens/production/convoy_entry.h"

#include "application/in_game_idler.h"
#include "country/convoy.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "rules/goods_keys.h"
#include "screens/production/convoy_details.h"
#include "screens/production/panel_window.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"

#include <cstdint>
#include <utility>

namespace
{
// Fills one list row from a convoy and, on a click, hands that convoy to the details panel.
// Refresh rewrites the texts, cargo icons and lend-lease label and may be called repeatedly; the
// tooltip is built afresh from the convoy on request. The row holds the convoy through a reference
// that can become null, so the methods that start from it look it up and check it first. Texts and
// tooltips share the same efficiency formatting.
constexpr const char* STATE_RED = "\xA7R";
constexpr const char* STATE_YELLOW = "\xA7Y";
constexpr const char* STATE_GREEN = "\xA7G";
constexpr std::pair<const char*, int> CARGO_ICONS[] = {
    {"icon_oil_mini", GOODS_OIL},   {"icon_metal_mini", GOODS_METAL}, {"icon_energy_mini", GOODS_ENERGY},
    {"icon_raremat_mini", GOODS_RAREMAT}, {"icon_fuel_mini", GOODS_FUEL}, {"icon_supplies_mini", GOODS_SUPPLIES},
};

std::string ConvoyPortName(const CProvince* province)
{
    return province != nullptr ? province->GetName() : std::string();
}

std::string RenderWithParameter(const char* key, const char* name, const std::string& value)
{
    CLocalisedText text(key);
    text.SetParameter(name, value);
    return top_bar_figures::RenderText(text);
}

// Saturates at the 32-bit limits, where a plain cast would wrap a huge percentage into an
// unrelated number.
std::int32_t Clamped(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace

CConvoyEntry::CConvoyEntry(CInGameIdler& shell, CConvoyDetails& details, CConvoy& convoy)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Details(details),
      m_Convoy(&convoy), m_SelectGlue(this)
{
    Refresh();
    m_SelectGlue.m_OnClick = &CConvoyEntry::OnSelect;
    if (m_Window == nullptr)
        return;
    if (auto* select = dynamic_cast<CButton*>(m_Window->FindButton("select")))
        select->AddObserver(&m_SelectGlue);
    // A lend-lease convoy owned by another country is listed but cannot be opened. This is decided
    // once, when the row is built; Refresh does not revisit it.
    EnablePanelButton(m_Window, "select", !(convoy.IsLendLease() && IsPartnerConvoy(convoy)));
}

CConvoyEntry::~CConvoyEntry()
{
    if (m_Window != nullptr)
        if (auto* select = dynamic_cast<CButton*>(m_Window->FindButton("select")))
            select->RemoveObserver(&m_SelectGlue);
}

// Any convoy whose owner is not the player counts, whether or not it is lend-lease; callers test
// that themselves.
bool CConvoyEntry::IsPartnerConvoy(const CConvoy& convoy) const
{
    return convoy.GetOwner().GetIndex() != m_Shell.GetPlayerTag().GetIndex();
}

std::string CConvoyEntry::GetStateColour(const CConvoy& convoy)
{
    // Tested before the efficiency, so a convoy that cannot run is red however efficient it is.
    // Otherwise raw 950, or 95%, is yellow and 1000 or more is green.
    if (!convoy.HasRoute() || convoy.GetTransports() <= 0 || !convoy.IsRouteValid())
        return STATE_RED;
    return convoy.GetEfficiency().GetRaw() < 1000 ? STATE_YELLOW : STATE_GREEN;
}

std::string CConvoyEntry::FormatEfficiency(const CConvoy& convoy, int decimals)
{
    // Raw 875 becomes 87500, that is 87.5 in thousandths. The product is taken in 64 bits because
    // a raw value of 21475 would already overflow 32.
    const std::int64_t percent = std::int64_t{convoy.GetEfficiency().GetRaw()} * 100000 / 1000;
    return ThousandthsToString(Clamped(percent), decimals);
}

void CConvoyEntry::SetText(const char* name, const std::string& text) const
{
    if (m_Window == nullptr)
        return;
    if (CInstantTextBox* box = m_Window->FindInstantTextBox(name))
        box->SetText(text);
    else if (CGuiTextBox* other = m_Window->FindTextBox(name))
        other->SetText(text);
}

// A row whose convoy has gone keeps its last texts.
void CConvoyEntry::Refresh()
{
    const CConvoy* convoy = m_Convoy.Get();
    // Runs before the null check, so that the label is hidden even for a row whose convoy has
    // gone.
    ShowLendLeaseLabel(convoy);
    if (convoy == nullptr)
        return;
    const std::string colour = GetStateColour(*convoy);
    SetText("convoy_name",
            colour + ConvoyPortName(convoy->GetStartProvince()) + " - " + ConvoyPortName(convoy->GetEndProvince()));
    const bool lendLease = convoy->IsLendLease();
    // The cargo goes from the lend-lease target to the owner, as the tooltip's FROM and TO show.
    // When the player is the target, the row therefore names the owner as destination and shows
    // the efficiency instead of the transport count.
    if (lendLease && convoy->GetLendLeaseTarget().GetIndex() == m_Shell.GetPlayerTag().GetIndex())
    {
        SetText("lend_lease", RenderWithParameter("LEND_LEASE_CONVOYED_TO", "COUNTRY", "@" + convoy->GetOwner().ToString()));
        SetText("num_convoys", colour + FormatEfficiency(*convoy, 1) + "%\xA7!");
    }
    else
    {
        if (lendLease)
            SetText("lend_lease",
                    RenderWithParameter("LEND_LEASE_CONVOYED_FROM", "COUNTRY", "@" + convoy->GetLendLeaseTarget().ToString()));
        // Transports on board against those needed, such as 3/5, for the player's own convoys and
        // for lend-lease ones he receives.
        SetText("num_convoys", colour + std::to_string(convoy->GetTransports()) + "/" +
                                   std::to_string(convoy->CalculateNeededTransports()));
    }
    ShowCargo(*convoy);
}

void CConvoyEntry::ShowCargo(const CConvoy& convoy) const
{
    if (m_Window == nullptr)
        return;
    // Icons are hidden as well as shown, since the cargo may have changed since the last refresh.
    for (const auto& [name, goods] : CARGO_ICONS)
        if (CIcon* icon = m_Window->FindIcon(name))
        {
            if (convoy.Ships(goods))
                icon->Show();
            else
                icon->Hide();
        }
}

void CConvoyEntry::ShowLendLeaseLabel(const CConvoy* convoy) const
{
    CGuiObject* label = m_Window != nullptr ? m_Window->FindInstantTextBox("lend_lease") : nullptr;
    if (label == nullptr)
        return;
    if (convoy != nullptr && convoy->IsLendLease())
        label->Show();
    else
        label->Hide();
}

void CConvoyEntry::OnSelect()
{
    if (CConvoy* convoy = m_Convoy.Get())
    {
        // The convoy must be set before Show, which loads the goods boxes from it.
        m_Details.SetConvoy(convoy);
        m_Details.Show();
    }
}

STooltip CConvoyEntry::GetTooltip() const
{
    STooltip tooltip;
    const CConvoy* convoy = m_Convoy.Get();
    if (convoy == nullptr)
        return tooltip;
    if (convoy->IsLendLease())
        tooltip.m_Texts[0] = GetLendLeaseTooltip(*convoy, tooltip.m_Texts[1]);
    else
        tooltip.m_Texts[0] = GetCargoTooltip(*convoy);
    return tooltip;
}

std::string CConvoyEntry::GetLendLeaseTooltip(const CConvoy& convoy, std::string& description) const
{
    CLocalisedText title("LEND_LEASE_CONVOY_DESC");
    title.SetParameter("FROM", convoy.GetLendLeaseTarget().GetName());
    title.SetParameter("TO", convoy.GetOwner().GetName());
    std::string text = top_bar_figures::RenderText(title) + "\n";
    text += RenderWithParameter("LL_CONVOY_EFF_DESC", "PERC", FormatEfficiency(convoy, 2)) + "\n";
    // Below full lend-lease efficiency an extra line gives the days until it is regained; at raw
    // 1000 or more it is left out.
    if (convoy.GetLendLeaseEfficiency().GetRaw() < 1000)
        text += RenderWithParameter("LL_CONVOY_EFF_LOW_DESC", "DAYS", std::to_string(convoy.GetLendLeaseRegainDays())) + "\n";
    // Only written when another country owns the convoy; otherwise the second tooltip text stays
    // as it was passed in, empty.
    if (IsPartnerConvoy(convoy))
        description = RenderWithParameter("LEND_LEASE_CONVOY_OWNER_DESC", "COUNTRY", convoy.GetOwner().GetName()) + "\n";
    return text;
}

std::string CConvoyEntry::GetCargoTooltip(const CConvoy& convoy)
{
    std::string text;
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
    {
        const std::int32_t daily = convoy.GetDaily().Get(goods).GetRaw();
        // Goods with no daily amount are skipped, which is also what leaves the text empty for the
        // fallback below.
        if (daily <= 0)
            continue;
        // The separator goes before an entry and only after a first one, so the list neither
        // starts nor ends with a space.
        if (!text.empty())
            text += " ";
        CLocalisedText cargo("CONV_SHIP_IRO");
        cargo.SetParameter("NAME", GetGoodsName(goods));
        cargo.SetParameter("VALUE", ThousandthsToString(daily, 1));
        text += top_bar_figures::RenderText(cargo);
    }
    if (text.empty())
        text = GetLocalisedText("NO_CONVOY_SHIP");
    // The efficiency follows even when nothing is shipped.
    return text + " " + RenderWithParameter("CONV_EFF_IRO", "EFF", FormatEfficiency(convoy, 1));
}
