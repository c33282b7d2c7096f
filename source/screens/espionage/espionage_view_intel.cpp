// What the intelligence screen's spies report of the target: the figures
// with their errors, the party chart, the research, the constructions found
// this month and the cabinet.

#include "screens/espionage/espionage_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/pie_chart.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "institutions/goods_pool.h"
#include "maths/fixed_point.h"
#include "rules/defines.h"
#include "screens/espionage/espionage_figures.h"
#include "screens/espionage/foreign_minister_item.h"
#include "screens/espionage/intel_estimates.h"
#include "screens/espionage/spy_production_entry.h"
#include "text/localised_text.h"
#include "units/construction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using espionage::CountryOf;

namespace
{
// Fills the target panel with what the player's spies report, and swaps its lower part between the
// constructions found and the cabinet. ShowTargetFigures makes one CIntelSource from the month's
// seed and hands it on to the resource and research methods, so the order of the calls decides
// which draw each figure gets. The two sections stand apart from that: each empties the other's
// lists, records itself in m_ShowingMinisters and keeps the seed it was filled with in
// m_LastIntelSeed. RefillSection reads that flag to renew the right one.
constexpr const char* HIDDEN = "?";
constexpr int CATEGORIES_SHOWN = 5;
// Both starts lie far outside the 0 to 5000 thousandths given as limits to the ability estimates,
// so the first estimate of each list replaces them in the min or max.
constexpr std::int64_t TOP_START = 999999000;
constexpr std::int64_t WEAK_START = -99999000;

std::string SpiedThousandths(std::int64_t value, int decimals)
{
    return ThousandthsToString(espionage::Saturate(value), decimals);
}

std::string ShownUnlessHidden(bool hidden, const std::string& text)
{
    return hidden ? std::string(HIDDEN) : text;
}

// These are the exact figures, with no draw from the source. Available 5, most 120 and total 100
// give "5/120/100" with red set before 5 and before 120; 0, 100 and 100 set green twice. No colour
// is set before the total, so it follows the middle number's.
std::string SpiedIndustryText(const CCountry& target)
{
    const int available = target.GetAvailableIC();
    const int most = target.GetMaxIC();
    const int total = target.GetTotalIC();
    return std::string(available > 0 ? espionage::RED : espionage::GREEN) + std::to_string(available) + "/" +
           (most > total ? espionage::RED : espionage::GREEN) + std::to_string(most) + "/" + std::to_string(total);
}

// The counter-espionage of the target at home: its spies there times the
// share of their effort on that mission.
std::int64_t HomeCounterEspionage(const CCountry& target)
{
    const CSpyPresence* home = target.GetSpyPresence(target.GetTag().GetIndex());
    if (home == nullptr)
        return 0;
    // Both factors are in thousandths, so one division by 1000 restores the scale: a level of 8000
    // and a share of 250 give 2000, which is 2 spies' worth. The first factor is widened before
    // the product, which could pass the range of 32 bits.
    return std::int64_t{home->GetLevel().GetRaw()} * home->GetMissionShare(SPYMISSION_COUNTER_ESPIONAGE).GetRaw() /
           1000;
}


// The categories strongest first; equals keep the database's order.
std::vector<const CTechnologyCategory*> OrderCategoriesByAbility(const CCountry& target)
{
    std::vector<const CTechnologyCategory*> order;
    for (const CTechnologyCategory* category : GetTechnologies().GetCategories())
        if (category != nullptr && category->IsValid())
            order.push_back(category);
    // The comparison must stay strict, as the sort requires it. The research lists read this order
    // from both ends, so equal categories appear in database order among the strongest and in
    // reverse among the weakest.
    std::stable_sort(order.begin(), order.end(), [&target](const CTechnologyCategory* a, const CTechnologyCategory* b) {
        return target.GetAbility(*a).GetRaw() > target.GetAbility(*b).GetRaw();
    });
    return order;
}

std::string SpiedCategoryLabel(const CTechnologyCategory& category, std::int64_t shown)
{
    return category.GetName() + " (" + FixedToStringTrimmed(espionage::Saturate(shown)) + ")";
}
} // namespace


// One draw per figure in this order, hidden or not; only the resources
// skip theirs while hidden.
void CEspionageView::ShowTargetFigures()
{
    CWindow* info = GetTargetInfo();
    const CCountry* target = CountryOf(m_Target);
    if (info == nullptr || target == nullptr)
        return;
    const CCountryTag playerTag = GetShell().GetPlayerTag();
    const espionage::SIntelReach reach = espionage::ReadIntelReach(CountryOf(playerTag), m_Target);
    const float spread = reach.m_Spread;
    // The text is an argument and so is worked out before the hidden test. That is what makes a
    // hidden figure still use up its draw and leaves the later figures' draws in place.
    const auto show = [info, &reach](const char* name, const std::string& text) {
        SetElementText(*info, name, ShownUnlessHidden(reach.m_Hidden, text));
    };
    // The source is made afresh on each call from the seed of the month, so a redraw within the
    // month starts the same sequence again instead of giving the player a second, independent
    // guess.
    espionage::CIntelSource source(espionage::GetIntelSeed(playerTag));
    // The limits are in thousandths like the value: 0 to 10000 means 0 to 10.
    const std::int64_t counter = source.EstimateWithin(spread, HomeCounterEspionage(*target), 0, 10000);
    SetElementText(*info, "counter_intel",
                   CSpyPresence::GetMissionTitle(SPYMISSION_COUNTER_ESPIONAGE) + ": " +
                       ShownUnlessHidden(reach.m_Hidden, SpiedThousandths(counter, 0)));
    ShowResourceFigures(source, reach, *target);
    SetElementText(*info, "ic_number", reach.m_Hidden ? std::string("?/?/?") : SpiedIndustryText(*target));
    const int dissent = target->GetDissent().GetRaw();
    show("dissent_number", SpiedThousandths(source.EstimateWithin(reach.m_DissentSpread, dissent, 0, 100000), 2));
    const int unity = target->GetNationalUnity().GetRaw();
    show("national_unity_number", SpiedThousandths(source.EstimateWithin(spread, unity, 0, 100000), 1));
    const int influence = target->GetDiplomaticInfluence().GetRaw();
    show("diplomacy_number", SpiedThousandths(source.EstimateAtLeast(spread, influence, 0, 100000), 0));
    const int manpower = target->GetManpower().GetRaw();
    show("manpower_number", SpiedThousandths(source.EstimateAtLeast(spread, manpower, 0, 100000), 0));
    const int leadership = target->GetTotalLeadership().GetRaw();
    show("leadership_number",
         FixedToStringTrimmed(espionage::Saturate(source.EstimateAtLeast(spread, leadership, 0, 100000))));
    // The division drops the fraction, so an estimate of 3900 is shown as 3.
    const std::int64_t spies = source.EstimateAtLeast(spread, target->GetSpies().GetRaw(), 0, 10000);
    show("espionage_number", std::to_string(spies / 1000));
    // The research comes after the other draws because it takes a varying number of them,
    // depending on the slots and categories shown. A figure drawn after it would change whenever
    // that number did.
    ShowTargetResearch(source, reach);
    ShowPopularityChart();
}

void CEspionageView::ShowResourceFigures(espionage::CIntelSource& source, const espionage::SIntelReach& reach,
                                         const CCountry& target) const
{
    CWindow* info = GetTargetInfo();
    for (const auto& [name, goods] : espionage::RESOURCE_FIGURES)
    {
        if (reach.m_Hidden)
            SetElementText(*info, name, HIDDEN);
        else
            SetElementText(*info, name,
                           espionage::FormatResourceEstimate(source, target.GetPool().Get(goods).GetRaw(),
                                                             reach.m_ResourceSpread));
    }
}

// The slices are made from the target alone, without the source or the reach, so the chart takes
// no draw and is filled even while the figures read "?".
void CEspionageView::ShowPopularityChart() const
{
    CIcon* icon = FindIconIn(TARGET_INFO, POPULARITY_CHART);
    auto* chart = icon != nullptr ? dynamic_cast<CPieChart*>(icon->GetDrawingObject()) : nullptr;
    const CCountry* target = CountryOf(m_Target);
    if (chart == nullptr || target == nullptr)
        return;
    chart->FitRadiusToSize();
    std::vector<CPieChart::SEntryValue> entries;
    for (const espionage::SPartySlice& slice : espionage::GetPopularitySlices(*target))
        entries.push_back({slice.m_Value, slice.m_Colour});
    chart->SetEntries(entries);
}

void CEspionageView::EmptyLists(const std::initializer_list<const char*>& names) const
{
    for (const char* name : names)
        if (CListBox* list = FindListIn(TARGET_INFO, name))
        {
            list->DeleteAllRows();
            list->Relayout();
        }
}

void CEspionageView::AddTextRow(const char* list, const std::string& text) const
{
    CListBox* box = FindListIn(TARGET_INFO, list);
    if (box == nullptr)
        return;
    // The list is looked up before the row is made, so no row is created without a list to take
    // it. Layout is left to the caller, which adds several rows first.
    auto* row = new CStandardlistboxItem(GetShell().GetGui(), GetShell().GetRootWindow(), RESEARCH_ROW_TYPE);
    if (CWindow* window = row->GetWindow())
    {
        SetElementText(*window, "label", text);
        window->SetTooltipScope(SCOPE);
    }
    box->AddRow(row, false);
}

void CEspionageView::ShowTargetResearch(espionage::CIntelSource& source, const espionage::SIntelReach& reach) const
{
    const CCountry* target = CountryOf(m_Target);
    // Emptied before the target is tested, so that a missing target leaves no rows of the former
    // one.
    EmptyLists({RESEARCH_LISTS[0], RESEARCH_LISTS[1], RESEARCH_LISTS[2]});
    if (target == nullptr)
        return;
    // Intelligence from off the map works twice: it adds to the share of the research shown and
    // takes away from the error of what is shown. Both sums are clamped because either can leave
    // the range 0 to 1.
    const float shown = std::clamp(reach.m_Relative + reach.m_OffmapIntel, 0.0f, 1.0f);
    const float noise = std::clamp(reach.m_Spread - reach.m_OffmapIntel, 0.0f, 1.0f);
    // Adding 0.5 before the cut rounds to the nearest slot: 5 slots at a share of 0.5 give 2.5,
    // then 3.0, so 3 are listed; at 0.25 they give 1.75, so 1.
    const auto slots = static_cast<int>(static_cast<float>(target->GetAllowedResearchSlots()) * shown + 0.5f);
    int listed = 0;
    for (const SResearchEntry& entry : target->GetResearchQueue())
    {
        // The limit counts rows listed, not entries passed: a removed entry or one without a
        // technology takes neither a slot nor a draw.
        if (listed >= slots)
            break;
        if (entry.m_Removed || entry.m_Technology == nullptr)
            continue;
        const std::int64_t progress = target->GetTechnologyStatus().GetProgress(*entry.m_Technology).GetRaw();
        const int percent = espionage::EstimateResearchPercent(progress, source.NextFraction(), noise);
        AddTextRow(RESEARCH_LISTS[0], entry.m_Technology->GetName() + " (" + std::to_string(percent) + "%)");
        ++listed;
    }
    const std::vector<const CTechnologyCategory*> order = OrderCategoriesByAbility(*target);
    // Here the share is cut, not rounded: 0.5 of 5 categories is 2.5 and gives 2. The bound by the
    // order's size keeps both loops below inside the vector, including the one that counts back
    // from its end.
    const std::size_t count =
        std::min(order.size(), static_cast<std::size_t>(std::trunc(static_cast<double>(shown) * CATEGORIES_SHOWN)));
    std::int64_t previous = TOP_START;
    for (std::size_t place = 0; place < count; ++place)
    {
        const int ability = target->GetAbility(*order[place]).GetRaw();
        const std::int64_t estimate = source.EstimateAtLeast(noise, ability, 0, 5000);
        // The errors could make a weaker category look better than the one above it, so no row may
        // exceed the row before: estimates of 3200, 3500 and 2900 are shown as 3200, 3200 and
        // 2900.
        previous = std::min(estimate, previous);
        AddTextRow(RESEARCH_LISTS[1], SpiedCategoryLabel(*order[place], previous));
    }
    previous = WEAK_START;
    for (std::size_t place = 0; place < count; ++place)
    {
        const CTechnologyCategory& category = *order[order.size() - 1 - place];
        const std::int64_t estimate = source.EstimateAtLeast(noise, target->GetAbility(category).GetRaw(), 0, 5000);
        // The same rule upwards, as this list starts with the weakest: estimates of 400, 300 and
        // 600 are shown as 400, 400 and 600.
        previous = std::max(estimate, previous);
        AddTextRow(RESEARCH_LISTS[2], SpiedCategoryLabel(category, previous));
    }
    for (const char* name : RESEARCH_LISTS)
        if (CListBox* list = FindListIn(TARGET_INFO, name))
            list->Relayout();
}

void CEspionageView::ShowProductionSection()
{
    ShowSection(true);
    FillProductionList();
}

void CEspionageView::FillProductionList()
{
    // Cleared here and not in ShowProductionSection, so the flag agrees with the lists whichever
    // way the filling was reached.
    m_ShowingMinisters = false;
    EmptyLists({MINISTER_LISTS[0], MINISTER_LISTS[1]});
    const CCountryTag playerTag = GetShell().GetPlayerTag();
    // Kept before the list is looked up, so the month counts as handled even when the window has
    // no such list.
    m_LastIntelSeed = espionage::GetIntelSeed(playerTag);
    CListBox* queue = FindListIn(TARGET_INFO, PRODUCTION_LIST);
    if (queue == nullptr)
        return;
    // Read before the rows go and put back after the new layout, so that a refill does not throw
    // the player back to the top of the list.
    const float scroll = queue->GetScrollPosition();
    queue->DeleteAllRows();
    const CCountry* player = CountryOf(playerTag);
    const CCountry* target = CountryOf(m_Target);
    const CSpyPresence* presence = player != nullptr ? player->GetSpyPresence(m_Target.GetIndex()) : nullptr;
    if (target != nullptr && presence != nullptr)
    {
        // One threshold serves all constructions. The test depends only on the construction's id,
        // the seed and this threshold, so a refill in the same month finds the same ones as long
        // as the threshold is unchanged. Without a presence in the target the list stays empty.
        const int threshold = espionage::GetDetectionThreshold(
            CDefines::GetInstance().Get(ECountryDefine::SPY_BASE_PRODUCTION_DETECTION_CHANCE).GetRaw(),
            presence->GetEffectiveLevel().GetRaw());
        for (const std::unique_ptr<CConstruction>& construction : target->GetConstructions())
            if (construction != nullptr &&
                espionage::IsConstructionFound(construction->GetId().GetId(), m_LastIntelSeed, threshold))
            {
                auto* row = new CSpyProductionEntry(GetShell(), m_Target, *construction);
                queue->AddRow(row, false);
                if (CWindow* window = row->GetWindow())
                    window->SetTooltipScope(SCOPE);
            }
    }
    queue->Relayout();
    if (scroll > -1.0f)
        queue->SetScrollPosition(scroll);
    // Once laid out: the list shows its rows whole, their markers included.
    UpdateProductionRows();
    if (CWindow* info = GetTargetInfo())
        SetElementText(*info, "units_label", GetLocalisedText("SPY_PRODUCTION_LABEL"));
}

void CEspionageView::ShowMinistersSection()
{
    ShowSection(false);
    m_ShowingMinisters = true;
    m_LastIntelSeed = espionage::GetIntelSeed(GetShell().GetPlayerTag());
    EmptyLists({MINISTER_LISTS[0], MINISTER_LISTS[1]});
    const int count = CGovernmentPositionDataBase::GetInstance().GetCount();
    // Position 0 is left out and the rest split over two lists. A count of 11 gives a half of 5:
    // positions 1 to 5 go left and 6 to 10 right. A count of 10 gives 4, so the second list takes
    // the odd one, 5 to 9.
    const int half = (count - 1) / 2;
    for (int position = 1; position < count; ++position)
        if (CListBox* list = FindListIn(TARGET_INFO, MINISTER_LISTS[position <= half ? 0 : 1]))
        {
            auto* row = new CForeignMinisterItem(GetShell(), position, m_Target);
            list->AddRow(row, true);
            if (CWindow* window = row->GetWindow())
                window->SetTooltipScope(SCOPE);
        }
    // The rows are refreshed in a second pass, once both lists have all their rows and each has
    // been laid out.
    for (const char* name : MINISTER_LISTS)
        if (CListBox* list = FindListIn(TARGET_INFO, name))
        {
            list->Relayout();
            for (CStandardlistboxItem* row : list->GetOptions())
                row->Refresh();
        }
    const CCountry* target = CountryOf(m_Target);
    if (CWindow* info = GetTargetInfo(); info != nullptr && target != nullptr)
        SetElementText(*info, "units_label", target->GetGovernmentName());
    // ShowSection changes only the frames of the two buttons, so emptying the constructions is
    // what takes them off the panel. FillProductionList does the same to the cabinet.
    EmptyLists({PRODUCTION_LIST});
}

// A new month or a new spy count renews the section shown: the cabinet
// while it is chosen, the constructions found otherwise.
void CEspionageView::RefillSection()
{
    if (m_ShowingMinisters)
        ShowMinistersSection();
    else
        FillProductionList();
}

void CEspionageView::UpdateProductionRows() const
{
    if (CListBox* queue = FindListIn(TARGET_INFO, PRODUCTION_LIST))
        for (CStandardlistboxItem* row : queue->GetOptions())
            if (auto* entry = dynamic_cast<CSpyProductionEntry*>(row))
                entry->Update();
}
