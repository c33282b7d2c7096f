// The technology screen's leadership: the two labels, the sliders'
// balancing and the paced command that carries the division, and the
// leadership tooltip.

#include "screens/technology/technology_view.h"

#include "application/in_game_idler.h"
#include "commands/distribution_commands.h"
#include "country/country.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "platform/clock.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "screens/production/economy_slider.h"
#include "screens/technology/leadership_sliders.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_elements.h"
#include "screens/technology/technology_figures.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"

// Refreshes the two leadership labels, balances the sliders and sends the player's division to the
// game at a limited pace. UpdateLeadership balances first, so that the research label reads
// settled slider values, and ends by calling PaceLeadershipCommand. That one waits for a changed
// slider and for the interval to pass before it calls SendLeadershipDistribution, which posts the
// command unless the computer runs the leadership. The tooltip is built separately and only reads
// the country.
void CTechnologyView::UpdateLeadership()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    const std::int32_t total = country->GetTotalLeadership().GetRaw();
    technology_elements::SetText(GetWindow(), LEADERSHIP_LABEL,
                                 GetLocalisedText("DISPOSAL_OF_LEADERSHIP") + ":" + technology_figures::YELLOW + " " +
                                     ThousandthsToString(total, 2));
    m_Sliders->Balance();
    // The first row is the research slider; with no rows the research share counts as zero.
    const CEconomySlider* research = m_Sliders->GetRows().empty() ? nullptr : m_Sliders->GetRows().front().get();
    const std::int64_t leadership = technology_figures::GetResearchLeadership(
        research != nullptr ? research->GetValue() : 0.0f, m_Sliders->GetShownTotal(), total);
    CLocalisedText label("CURR_RES_LABEL");
    label.SetParameter("CURR", technology_figures::FormatProjects(CountQueued(*country), leadership));
    // The leadership is computed in 64 bits and clamped, not wrapped, to the 32 bits the formatter
    // is given.
    label.SetParameter("MAX", ThousandthsToString(top_bar_figures::SaturatedInt32(leadership), 2));
    technology_elements::SetText(GetWindow(), RESEARCH_LABEL, top_bar_figures::RenderText(label));
    PaceLeadershipCommand();
}

void CTechnologyView::PaceLeadershipCommand()
{
    if (!m_Sliders->IsChanged())
        return;
    const double now = m_Clock->GetTime();
    // The change flag stays set on this return, so the move isn't lost. After a post at 10.0, a
    // slider moved at 10.4 is sent by the first update from 11.0 on, with the position it has
    // then.
    if (now - m_LastSendTime < POST_INTERVAL)
        return;
    // Cleared before sending, so a later move raises it again and earns a post of its own.
    m_Sliders->SetChanged(false);
    m_LastSendTime = now;
    SendLeadershipDistribution();
}

// The command divides by the sum of the four, so the game always receives
// a division that adds up to one.
void CTechnologyView::SendLeadershipDistribution()
{
    const int mode = ReadMode();
    CSession* session = GetShell().GetSession();
    // In modes 1 and 3 the computer divides the leadership, and a command from the sliders would
    // compete with it.
    if (mode == 1 || mode == 3 || session == nullptr)
        return;
    const std::vector<std::int64_t> shares = m_Sliders->MakeShares();
    // The command needs a share for each slider; a shorter list means there is no full division to
    // send.
    if (shares.size() < static_cast<std::size_t>(CCountry::LEADERSHIP_SLIDER_COUNT))
        return;
    session->PostCommand(std::make_unique<CChangeLeadershipCommand>(shares, GetShell().GetPlayerTag()));
}

// What the provinces give, the country's modifiers, the technologies' bonus
// and the categories drawn from other countries.
std::string CTechnologyView::GetLeadershipTooltip(const CCountry& country) const
{
    std::int64_t base = 0;
    // Provinces with negative leadership count as zero: raws of 300, -100 and 200 add up to 500,
    // shown as 0.50. The sum is kept in 64 bits and clamped only for display.
    for (const CProvince* province : country.GetControlledProvinces())
        if (province != nullptr)
            base += std::max(province->GetLeadership().GetRaw(), 0);
    std::string text = GetLocalisedText("BASE") + " " + technology_figures::YELLOW +
                       ThousandthsToString(top_bar_figures::SaturatedInt32(base), 2) + technology_figures::WHITE + "\n";
    for (const int key : {MODIFIER_GLOBAL_LEADERSHIP, MODIFIER_GLOBAL_LEADERSHIP_MODIFIER})
        text += country.GetCumulativeModifier().GetBreakdownText(key, CFixedPoint(1));
    const std::int32_t bonus = country.GetTechnologyStatus().GetValue(TECH_LEADERSHIP_GAIN).GetRaw();
    // The raw bonus is a fraction in thousandths, so multiplying by 100 turns it into a
    // percentage: 50 becomes 5000 and reads "+5.00%". It is widened before the multiplication to
    // avoid overflow. A zero bonus gets no line.
    if (bonus != 0)
        text += "\n" + GetLocalisedText("FROM_TECHNOLOGY") + ": " + technology_figures::GREEN + "+" +
                ThousandthsToString(top_bar_figures::SaturatedInt32(std::int64_t{bonus} * 100), 2) + "%" +
                technology_figures::WHITE + "\n";
    // One cost from the defines applies to every shared category, so it is read once before the
    // loop.
    const std::int32_t cost = CDefines::GetInstance().Get(EDiplomacyDefine::SHARE_TECH_LEADERSHIP_COST).GetRaw();
    for (const CTechnologyCategory* category : GetTechnologies().GetCategories())
    {
        if (category == nullptr || !category->IsValid())
            continue;
        const CCountryTag& partner = country.GetAbilitySource(category->GetIndex());
        // Index 0 means the category has no source country, so it adds no line.
        if (partner.GetIndex() == 0)
            continue;
        CLocalisedText share("SHARE_TECH_TOOLTIP");
        share.SetParameter("TECH", category->GetName());
        share.SetParameter("COUNTRY", partner.GetName());
        share.SetParameter("COST", ThousandthsToString(cost, 1));
        text += top_bar_figures::RenderText(share) + "\n";
    }
    return text;
}
