// The politics screen's header and charts: the government and its term, the
// ruling ideology, the popularity pie with its legend and the organisation
// graphics, with their tooltips.

#include "screens/politics/politics_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "graphics/2d_object.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/pie_chart.h"
#include "gui/window.h"
#include "institutions/government.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "screens/politics/politics_elements.h"
#include "screens/politics/politics_figures.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"

#include <vector>

namespace
{

// The real ideologies, index 1 up, in database order.
std::vector<const CIdeology*> RealIdeologies()
{
    const std::vector<CIdeology*>& all = CIdeologyDataBase::GetInstance().GetIdeologies();
    std::vector<const CIdeology*> ideologies;
    // Index 0 is left out and null entries are passed over. As long as there are no nulls,
    // position k of the result is database index k + 1, which is what pairs the pie's entries with
    // their ideologies.
    for (std::size_t i = 1; i < all.size(); ++i)
        if (all[i] != nullptr)
            ideologies.push_back(all[i]);
    return ideologies;
}

// The colour read from the ideology's file keeps the opaque mark of white,
// which would draw a swatch untinted.
CColor Tint(const CIdeology& ideology)
{
    // The change is made on a copy, so the ideology's own colour stays as it was read.
    CColor tint = ideology.GetColor();
    tint.UpdateOpaque();
    return tint;
}

std::string LongName(const CIdeology& ideology)
{
    return ideology.GetQualifiedName("");
}

// Puts the "no change" text in place of an empty one, so that a tooltip section is not left blank.
std::string OrDefault(std::string text)
{
    return text.empty() ? top_bar_figures::RenderText(CLocalisedText("PO_NO_CHANGE")) : text;
}
} // namespace

void CPoliticsView::UpdateGovernmentHeader() const
{
    const CWindow* window = GetWindow();
    const CCountry* player = politics::PlayerCountry(GetShell());
    // Without a window or a player country the header keeps the texts it last had.
    if (window == nullptr || player == nullptr)
        return;
    // The title depends on whether the country is a puppet, and the term text on its tag, so both
    // are asked from the government with the player's state.
    SetElementText(*window, "government_type", player->GetGovernment().GetTitle(player->IsPuppet()));
    SetElementText(*window, "government_desc", player->GetGovernment().GetTermText(player->GetTag()));
    SetElementText(*window, "ruling_ideology", player->GetRulingIdeology().GetName());
    if (CIcon* icon = window->FindIcon("ruling_ideology_icon"))
        icon->SetColour(Tint(player->GetRulingIdeology()));
}

void CPoliticsView::BuildPopularityLegend() const
{
    CListBox* legend = FindList(nullptr, LEGEND);
    if (legend == nullptr)
        return;
    // The old rows go first, or each further call would add the whole legend again below them.
    legend->DeleteAllRows();
    // The order is the one UpdatePopularityChart uses for its entries, so legend and pie list the
    // ideologies alike.
    for (const CIdeology* ideology : RealIdeologies())
    {
        auto* row = new CStandardlistboxItem(GetShell().GetGui(), GetShell().GetRootWindow(), "political_legend_item");
        if (CWindow* window = row->GetWindow())
        {
            SetElementText(*window, "title", ideology->GetName());
            if (CIcon* colour = window->FindIcon("legend_color"))
                colour->SetColour(Tint(*ideology));
        }
        legend->AddRow(row, true);
    }
}

void CPoliticsView::BindPopularityChart()
{
    CIcon* icon = GetWindow() != nullptr ? GetWindow()->FindIcon(CHART) : nullptr;
    // The pointer is looked up, not owned. It is null when the window or icon is missing or the
    // icon draws something other than a pie, and the chart methods then do nothing.
    m_Chart = icon != nullptr ? dynamic_cast<CPieChart*>(icon->GetDrawingObject()) : nullptr;
    // A chart with either radius already set keeps it; both must be zero for the box to decide.
    if (m_Chart != nullptr && m_Chart->GetRadiusX() == 0 && m_Chart->GetRadiusY() == 0)
    {
        // A chart made without a radius is drawn as big as its box.
        const SScreenSize size = m_Chart->GetSize();
        // SetRadius takes both radii in one number, the horizontal in the low 16 bits and the
        // vertical above them. A box of 120 by 80 gives 60 and 40, packed as 60 + 40 * 65536 =
        // 2621500. The half width must fit into 16 bits or it would spill into the vertical
        // radius.
        const auto packed = static_cast<std::uint32_t>(size.m_Width / 2) |
                            static_cast<std::uint32_t>(size.m_Height / 2) << 16;
        m_Chart->SetRadius(static_cast<int>(packed));
    }
    // Filled at once, so that a newly bound chart does not wait for the next update.
    UpdatePopularityChart();
}

void CPoliticsView::UpdatePopularityChart() const
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (m_Chart == nullptr || player == nullptr)
        return;
    const CIdeologyData& popularity = player->GetIdeologyPopularity();
    std::vector<std::int64_t> values;
    // The raw values are passed in index order, starting at 0, and PopularityShares turns them
    // into the whole numbers the pie takes.
    for (int index = 0; index < popularity.GetCount(); ++index)
        values.push_back(popularity.GetValueAt(index).GetRaw());
    const std::vector<int> shares = politics::PopularityShares(values);
    const std::vector<const CIdeology*> ideologies = RealIdeologies();
    std::vector<CPieChart::SEntryValue> entries;
    // Shares and ideologies are paired by position, and the shorter list sets the end: 7 shares
    // and 6 ideologies give 6 entries.
    for (std::size_t i = 0; i < shares.size() && i < ideologies.size(); ++i)
        entries.push_back({shares[i], ideologies[i]->GetColor()});
    m_Chart->SetEntries(entries);
}

void CPoliticsView::UpdateOrganisationChart() const
{
    const CWindow* chart = FindSubWindow(ORG_CHART);
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (chart == nullptr || player == nullptr)
        return;
    const CIdeologyData& organisation = player->GetIdeologyOrganization();
    for (const CIdeology* ideology : RealIdeologies())
    {
        // The icon's name is made from the ideology's key, so an ideology without such an icon in
        // the window is skipped and the others are still updated.
        CIcon* icon = chart->FindIcon(ideology->GetKey() + "_org");
        C2dObject* graphic = icon != nullptr ? dynamic_cast<C2dObject*>(icon->GetDrawingObject()) : nullptr;
        if (graphic == nullptr)
            continue;
        // The division is done on whole numbers before the cast, so the fraction is dropped: a raw
        // 12750 sets 12.
        graphic->SetValue(static_cast<float>(organisation.GetValueAt(ideology->GetIndex()).GetRaw() / 1000));
        icon->SetColour(Tint(*ideology));
    }
}

STooltip CPoliticsView::GetChartTooltip() const
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (m_Chart == nullptr || player == nullptr)
        return STooltip();
    const SMousePoint mouse = GetShell().GetMousePosition();
    int index = 0;
    int value = 0;
    // PickEntry fills in the entry under the mouse and its value. If it finds none, index and
    // value mean nothing and the tooltip stays empty.
    if (!m_Chart->PickEntry(static_cast<float>(mouse.m_X), static_cast<float>(mouse.m_Y), index, value))
        return STooltip();
    // Entry k is the ideology at k + 1; an entry past the database names none.
    const CIdeology* ideology = CIdeologyDataBase::GetInstance().GetIdeology(index + 1);
    if (ideology == nullptr)
        return STooltip();
    STooltip tooltip;
    tooltip.m_Texts[0] = LongName(*ideology) + " - \xA7Y" + std::to_string(value) + "%\xA7W";
    const std::vector<int>& cabinet = player->GetCabinet();
    // The cabinet is indexed by the ideology's own index. An index beyond its end counts as no
    // seats, and so does a negative one, which becomes huge in the unsigned comparison.
    const int seats = static_cast<std::size_t>(ideology->GetIndex()) < cabinet.size()
                          ? cabinet[static_cast<std::size_t>(ideology->GetIndex())]
                          : 0;
    CLocalisedText qualifies("QUALIFIES_FOR_CABINET");
    qualifies.SetParameter("COUNT", static_cast<std::int32_t>(seats));
    // The second text joins three parts: the reasons for the popularity change, then below a
    // dividing line the party popularity and the number of cabinet seats.
    tooltip.m_Texts[1] = OrDefault(player->GetIdeologyPopularity().GetPopularityText(*ideology)) +
                         "\n--------------\n" + player->GetPartyPopularityText(*ideology) + "\n" +
                         top_bar_figures::RenderText(qualifies);
    return tooltip;
}

STooltip CPoliticsView::GetOrganisationTooltip(const CGuiObject* element) const
{
    const CWindow* chart = FindSubWindow(ORG_CHART);
    const CCountry* player = politics::PlayerCountry(GetShell());
    // The element must not be null, since the search below compares it with FindIcon's result, and
    // a missing icon would then match it.
    if (chart == nullptr || player == nullptr || element == nullptr)
        return STooltip();
    for (const CIdeology* ideology : RealIdeologies())
    {
        // The hovered icon is recognised by looking up the same names as UpdateOrganisationChart
        // and comparing pointers.
        if (chart->FindIcon(ideology->GetKey() + "_org") != element)
            continue;
        const CIdeologyData& organisation = player->GetIdeologyOrganization();
        STooltip tooltip;
        // The figure is shown with two decimals here, while the graphic gets only whole units of
        // the same value.
        tooltip.m_Texts[0] = LongName(*ideology) + ": " +
                             ThousandthsToString(organisation.GetValueAt(ideology->GetIndex()).GetRaw(), 2);
        tooltip.m_Texts[1] = OrDefault(organisation.GetPopularityText(*ideology));
        return tooltip;
    }
    return STooltip();
}

STooltip CPoliticsView::GetRulingIdeologyTooltip() const
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    STooltip tooltip;
    if (player != nullptr)
        tooltip.m_Texts[0] = player->GetRulingIdeology().GetName();
    return tooltip;
}
