// What the intelligence screen's elements explain when the mouse rests on
// them: the figures with the spies' estimates, the party chart, the home
// figures, the coup button, the missions and the cabinet's rows.

#include "screens/espionage/espionage_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "core/string_helpers.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/pie_chart.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "institutions/ideology.h"
#include "institutions/spy_presence.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "screens/espionage/espionage_figures.h"
#include "screens/espionage/foreign_minister_item.h"
#include "screens/espionage/intel_estimates.h"
#include "screens/espionage/spy_mission_entry.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <optional>
#include <utility>
#include <string>

using espionage::CountryOf;

namespace
{
constexpr const char* ESTIMATE_KEY = "ESP_ESTIMATE_RES";
constexpr const char* ESTIMATE_DELAYED_KEY = "ESP_ESTIMATE_RES_DELAY";

struct SFigureItem
{
    const char* m_Element;
    const char* m_ItemKey;
};
constexpr SFigureItem FIGURE_ITEMS[] = {
    {"ic_number", "MODIFIER_IC"},
    {"diplomacy_number", "DISTRIBUTE_DIPLOMACY"},
    {"espionage_number", "DISTRIBUTE_ESPIONAGE"},
    {"manpower_number", "MANPOWER_IRO"},
    {"dissent_number", "DISSENT_IRO"},
    {"national_unity_number", "ESP_NATIONAL_UNITY"},
    {"leadership_number", "PV_LEADERSHIP"},
};

std::string RenderIntelText(const CLocalisedText& text)
{
    return text.Format(GetCurrentTextFormat());
}

// The text an element of the window shows; nothing when it has no such
// text element.
std::optional<std::string> FigureTextOf(const CWindow* window, const std::string& name)
{
    if (window == nullptr)
        return std::nullopt;
    if (const CInstantTextBox* box = window->FindInstantTextBox(name))
        return box->GetShownText();
    if (const CGuiTextBox* box = window->FindTextBox(name))
        return box->GetShownText();
    return std::nullopt;
}

STooltip FigureEstimateTooltip(const std::string& shown, const std::string& item)
{
    CLocalisedText text(ESTIMATE_KEY);
    text.SetParameter("NUM", shown);
    text.SetParameter("ITEM", item);
    STooltip tooltip;
    tooltip.m_Texts[0] = RenderIntelText(text);
    tooltip.m_Texts[1] = GetLocalisedText(ESTIMATE_DELAYED_KEY);
    return tooltip;
}

STooltip IntelMainText(std::string text)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = std::move(text);
    return tooltip;
}
} // namespace

STooltip CEspionageView::GetTooltip(const CGuiObject* element) const
{
    if (element == nullptr)
        return STooltip();
    if (element->GetName() == POPULARITY_CHART)
        return GetPopularityTooltip();
    if (std::optional<STooltip> spies = GetSpyFigureTooltip(element->GetName()))
        return *spies;
    return GetFigureTooltip(*element);
}

// The player's spies: those caught, the foreign ones at work, the
// neutrality, and those in the target with their priority.
std::optional<STooltip> CEspionageView::GetSpyFigureTooltip(const std::string& name) const
{
    const CCountry* player = CountryOf(GetShell().GetPlayerTag());
    if (name == "value_spies_caught" && player != nullptr)
    {
        CLocalisedText caught("ESP_SPIES_CAUGHT");
        caught.SetParameter("NUM", player->GetSpiesCaught());
        STooltip tooltip = IntelMainText(RenderIntelText(caught));
        tooltip.m_Texts[1] =
            player->GetCumulativeModifier().GetBreakdownText(MODIFIER_COUNTER_ESPIONAGE, CFixedPoint::FromRaw(1000));
        return tooltip;
    }
    if (name == "foreign_spy_actions_indicator")
        return IntelMainText(GetLocalisedText("DETECTED_SPY_ACTIONS"));
    if (name == "value_our_neutrality" && player != nullptr)
    {
        CLocalisedText neutrality("ESP_NEUTRALITY");
        neutrality.SetParameter(
            "NUM", FloatToString(static_cast<float>(player->GetEffectiveNeutrality().GetRaw()) / 1000.0f, 0));
        return IntelMainText(RenderIntelText(neutrality));
    }
    if (name != "value_active_spies")
        return std::nullopt;
    const CSpyPresence* presence = player != nullptr ? player->GetSpyPresence(m_Target.GetIndex()) : nullptr;
    CLocalisedText spies("ESP_NUM_SPIES");
    spies.SetParameter("NUM", presence != nullptr ? presence->GetLevel().GetRaw() / 1000 : 0);
    spies.SetParameter("NATION", m_Target.GetName());
    CLocalisedText delayed("ESP_NUM_SPIES_DELAYED");
    delayed.SetParameter("PRIO", presence != nullptr ? presence->GetPriority() : 0);
    STooltip tooltip = IntelMainText(RenderIntelText(spies));
    tooltip.m_Texts[1] = RenderIntelText(delayed);
    return tooltip;
}

std::optional<STooltip> CEspionageView::GetEstimateTooltip(const CWindow* info, const std::string& name)
{
    for (const auto& [figure, goods] : espionage::RESOURCE_FIGURES)
        if (name == figure)
        {
            const std::optional<std::string> shown = FigureTextOf(info, name);
            return shown ? FigureEstimateTooltip(*shown, GetGoodsName(goods)) : STooltip();
        }
    for (const auto& [figure, key] : FIGURE_ITEMS)
        if (name == figure)
        {
            const std::optional<std::string> shown = FigureTextOf(info, name);
            return shown ? FigureEstimateTooltip(*shown, GetLocalisedText(key)) : STooltip();
        }
    return std::nullopt;
}

STooltip CEspionageView::GetFigureTooltip(const CGuiObject& element) const
{
    const std::string& name = element.GetName();
    if (std::optional<STooltip> estimate = GetEstimateTooltip(GetTargetInfo(), name))
        return *estimate;
    if (name == COUP_BUTTON)
    {
        const CCountry* target = CountryOf(m_Target);
        const CCountry* player = CountryOf(GetShell().GetPlayerTag());
        return target != nullptr && player != nullptr ? IntelMainText(CCountry::GetCoupText(*target, *player))
                                                      : STooltip();
    }
    return GetRowTooltip(element);
}
STooltip CEspionageView::GetPopularityTooltip() const
{
    CIcon* icon = FindIconIn(TARGET_INFO, POPULARITY_CHART);
    const auto* chart = icon != nullptr ? dynamic_cast<const CPieChart*>(icon->GetDrawingObject()) : nullptr;
    const CCountry* target = CountryOf(m_Target);
    if (chart == nullptr || target == nullptr)
        return STooltip();
    const SMousePoint mouse = GetShell().GetMousePosition();
    int entry = 0;
    int value = 0;
    if (!chart->PickEntry(static_cast<float>(mouse.m_X), static_cast<float>(mouse.m_Y), entry, value))
        return STooltip();
    const CIdeology* ideology = CIdeologyDataBase::GetInstance().GetIdeology(entry + 1);
    if (ideology == nullptr)
        return STooltip();
    const std::string party = ideology->GetSuffixedName(m_Target.ToString());
    STooltip tooltip = IntelMainText(party + " - " + espionage::YELLOW + std::to_string(value) + "%" + espionage::WHITE);
    const std::vector<int>& cabinet = target->GetCabinet();
    const auto index = static_cast<std::size_t>(ideology->GetIndex());
    CLocalisedText qualified("QUALIFIES_FOR_CABINET");
    qualified.SetParameter("COUNT", index < cabinet.size() ? cabinet[index] : 0);
    tooltip.m_Texts[1] = RenderIntelText(qualified);
    return tooltip;
}

// The mission rows of the target, then of home; then the cabinet's rows.
STooltip CEspionageView::GetRowTooltip(const CGuiObject& element) const
{
    for (const auto& [info, list] : {std::pair{TARGET_INFO, TARGET_MISSIONS}, std::pair{OWN_INFO, OWN_MISSIONS}})
        if (const CListBox* missions = FindListIn(info, list))
            for (const CStandardlistboxItem* row : missions->GetOptions())
                if (row->ContainsObject(&element))
                    if (const auto* entry = dynamic_cast<const CSpyMissionEntry*>(row))
                        return IntelMainText(CSpyPresence::GetMissionDescription(entry->GetMission()));
    for (const char* name : MINISTER_LISTS)
        if (const CListBox* ministers = FindListIn(TARGET_INFO, name))
            for (const CStandardlistboxItem* row : ministers->GetOptions())
                if (row->ContainsObject(&element))
                    if (const auto* item = dynamic_cast<const CForeignMinisterItem*>(row))
                        return item->GetTooltip(&element);
    return STooltip();
}
