// The production screen's tooltips: an open panel answers first, then the
// screen's own elements by name, then the row of a list under the mouse.

#include "screens/production/production_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "maths/fixed_point.h"
#include "rules/goods_keys.h"
#include "screens/ledger/lend_lease_distribution.h"
#include "screens/production/ai_need_entry.h"
#include "screens/production/build_queue_entry.h"
#include "screens/production/confirm_build.h"
#include "screens/production/convoy_details.h"
#include "screens/production/convoy_entry.h"
#include "screens/production/convoy_settings.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/unit_build_panel.h"
#include "screens/production/trade_item.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <cctype>
#include <utility>

namespace
{
constexpr const char* SLIDER_ELEMENTS[] = {"domesticpanel_slider_progress", "actual_slider", "ds_TrackButton",
                                           "ds_SliderButton", "ds_downButton", "ds_upButton"};
// The goods' elements: icon, label and value of each goods key.
constexpr std::pair<const char*, int> GOODS_ELEMENTS[] = {
    {"energy", GOODS_ENERGY}, {"metal", GOODS_METAL}, {"rm", GOODS_RAREMAT}, {"oil", GOODS_OIL},
    {"supplies", GOODS_SUPPLIES}, {"money", GOODS_MONEY}, {"fuel", GOODS_FUEL},
};
constexpr const char* NUKE_ELEMENTS[] = {"nuke_icon", "nukes_label", "nukes_value"};
constexpr unsigned char ICON_MARK = 0xA3;

template <std::size_t N>
bool IsNamedOneOf(const std::string& name, const char* const (&names)[N])
{
    for (const char* each : names)
        if (name == each)
            return true;
    return false;
}

int FindGoodsOfElement(const std::string& name)
{
    for (const auto& [key, goods] : GOODS_ELEMENTS)
        for (const char* suffix : {"_icon", "_label", "_value"})
            if (name == std::string(key) + suffix)
                return goods;
    return -1;
}

STooltip TextTooltip(std::string text)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = std::move(text);
    return tooltip;
}

std::string GetEscortTechnologyName()
{
    for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
        if (technology != nullptr && technology->AllowsEscorts())
            return technology->GetName();
    return std::string();
}

const CStandardlistboxItem* FindRowOf(const CListBox* list, const CGuiObject& element)
{
    if (list == nullptr)
        return nullptr;
    for (const CStandardlistboxItem* row : list->GetOptions())
        if (row->ContainsObject(&element))
            return row;
    return nullptr;
}
} // namespace

std::string CProductionView::ExpandNeedsText(const std::string& text)
{
    std::string expanded;
    for (std::size_t index = 0; index < text.size();)
    {
        const char character = text[index];
        if (static_cast<unsigned char>(character) == ICON_MARK)
        {
            std::size_t end = index + 1;
            while (end < text.size() && (std::isalpha(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_'))
                ++end;
            const std::string key = text.substr(index + 1, end - index - 1);
            if (const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(key))
                expanded += type->GetName();
            index = end;
            continue;
        }
        expanded += character == ',' ? '\n' : character;
        ++index;
    }
    return expanded;
}

STooltip CProductionView::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CCountry* country = GetCountry();
    if (element == nullptr || country == nullptr)
        return tooltip;
    if (FindPanelTooltip(element, tooltip) != nullptr)
        return tooltip;
    tooltip = GetElementTooltip(*element, *country);
    if (!tooltip.m_Texts[0].empty())
        return tooltip;
    return GetRowTooltip(*element);
}

// The first open panel in the order they lie over each other answers.
const STooltip* CProductionView::FindPanelTooltip(const CGuiObject* element, STooltip& tooltip) const
{
    if (m_ConfirmBuild != nullptr && m_ConfirmBuild->IsVisible())
        tooltip = m_ConfirmBuild->GetTooltip(element);
    else if (m_DivisionDesigner != nullptr && m_DivisionDesigner->IsVisible())
        tooltip = m_DivisionDesigner->GetTooltip(element);
    else if (m_ConvoySettings->IsVisible())
        tooltip = m_ConvoySettings->GetTooltip(element);
    else if (m_ConvoyDetails->IsVisible())
        tooltip = m_ConvoyDetails->GetTooltip(element);
    else if (m_LendLease->IsVisible())
        tooltip = m_LendLease->GetTooltip(element);
    else if (const CUnitBuildPanel* panel = FindOpenPanel())
        tooltip = panel->GetTooltip(element);
    else
        return nullptr;
    return &tooltip;
}

STooltip CProductionView::GetElementTooltip(const CGuiObject& element, const CCountry& country) const
{
    const std::string& name = element.GetName();
    if (const int goods = FindGoodsOfElement(name); goods >= 0)
        return TextTooltip(country.GetResourceBalanceText(goods));
    if (IsNamedOneOf(name, NUKE_ELEMENTS))
    {
        const CFixedPoint daily = country.GetTechnologyStatus().GetValue(TECH_NUCLEAR_PRODUCTION);
        if (daily.GetRaw() == 0)
            return TextTooltip(GetLocalisedText("NO_NUKE_PRODUCTION"));
        return TextTooltip(GetLocalisedTextWithParameter("AMOUNT", "NUKE_PRODUCTION", ThousandthsToString(daily.GetRaw(), 2)));
    }
    if (IsNamedOneOf(name, SLIDER_ELEMENTS))
        return GetSliderTooltip(element);
    if (name == "theatres_assign_button")
        return TextTooltip(GetLocalisedText("THEATRE_ASSIGN_TROOPS_DESC"));
    if (name == "escort")
    {
        std::string text = GetLocalisedText("LEDGER_ESCORTS");
        if (const auto* button = dynamic_cast<const CButton*>(&element); button != nullptr && button->IsDisabled())
            text += "\n" + GetLocalisedText("NEED") + " \xA7Y" + GetEscortTechnologyName();
        return TextTooltip(text);
    }
    if (name == "needs")
        if (const auto* row = dynamic_cast<const CAINeedEntry*>(FindRowOf(FindList(AI_NEED_QUEUE), element)))
            return TextTooltip(ExpandNeedsText(row->GetNeedsText()));
    if (name == "convoy")
        return TextTooltip(GetLocalisedText("CONVOYS"));
    if (name == "underground")
    {
        const auto* button = dynamic_cast<const CButton*>(&element);
        if (button != nullptr && button->IsDisabled())
            return TextTooltip(country.GetUndergroundBuildTooltip());
    }
    return STooltip();
}

// Each list is asked in turn; a later row that holds the element answers
// in place of an earlier one.
STooltip CProductionView::GetRowTooltip(const CGuiObject& element) const
{
    STooltip tooltip;
    // A goods icon lies in a goods row of the trade row's boxes: each trade
    // row tells whether the element is one of its own.
    if (const CListBox* trades = FindList(TRADE_LIST))
        for (const CStandardlistboxItem* row : trades->GetOptions())
            if (const auto* trade = dynamic_cast<const CTradeItem*>(row))
                if (STooltip own = trade->GetTooltip(&element); !own.m_Texts[0].empty())
                    tooltip = own;
    if (const auto* row = dynamic_cast<const CBuildQueueEntry*>(FindRowOf(FindList(BUILD_QUEUE), element)))
        tooltip = row->GetTooltip(&element);
    if (const auto* row = dynamic_cast<const CConvoyEntry*>(FindRowOf(FindList(CONVOY_QUEUE), element)))
        tooltip = row->GetTooltip();
    return tooltip;
}
