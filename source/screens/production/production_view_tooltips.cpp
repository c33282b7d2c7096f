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
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/province.h"
#include "rules/strategic_resource.h"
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
#include "text/text_format.h"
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
// Stands before a unit type's key in the needs text. It is compared as an unsigned char, since a
// plain char holding this byte may be negative and would then never match.
constexpr unsigned char ICON_MARK = 0xA3;

template <std::size_t N>
bool IsNamedOneOf(const std::string& name, const char* const (&names)[N])
{
    for (const char* each : names)
        if (name == each)
            return true;
    return false;
}

// Joins each key with each suffix and compares the whole name: "oil_value" gives GOODS_OIL, while
// "oil" alone gives -1. The caller tests for 0 and above, so a goods index of 0 counts as found.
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

// The first technology that allows escorts gives the name; without one the result is empty.
std::string GetEscortTechnologyName()
{
    for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
        if (technology != nullptr && technology->AllowsEscorts())
            return technology->GetName();
    return std::string();
}

// The province's infrastructure against its base, per mille; -1 without a
// base.
std::int64_t InfrastructureShare(const CProvince& province)
{
    // The raw value is widened to 64 bits before it is multiplied by 1000, so the product cannot
    // overflow 32 bits. A raw 7500 against a base of 10000 gives 750, and the division drops any
    // remainder.
    const std::int64_t base = province.GetMaxInfrastructure().GetRaw();
    return base != 0 ? std::int64_t{province.GetInfrastructure().GetRaw()} * 1000 / base : -1;
}

// The share is per mille: 329 is still red, 330 to 989 is yellow, and 990 or more is green.
const char* ShareColour(std::int64_t share)
{
    if (share < 330)
        return "\xA7R";
    return share < 990 ? "\xA7Y" : "\xA7G";
}

// The resource's effect for the country, then one line per province of the
// resource: its controller's flag, its name and how much of its
// infrastructure stands.
STooltip StrategicResourceTooltip(const std::string& key, const CCountry& country)
{
    // The search runs through all entries, so if several valid ones carry the key the last one is
    // used. An unknown key gives an empty tooltip.
    const CStrategicResource* resource = nullptr;
    for (const CStrategicResource* entry : CStrategicResourceDataBase::GetInstance().GetEntries())
        if (entry != nullptr && entry->IsValid() && entry->GetTag() == key)
            resource = entry;
    if (resource == nullptr)
        return STooltip();
    // The effect text comes from the modifiers the country itself holds. If it holds none for this
    // resource the text stays empty, and only the province lines below fill it.
    std::string effect;
    for (const std::unique_ptr<CModifier>& held : country.GetStrategicResourceModifiers())
        if (const auto* own = dynamic_cast<const CStrategicResource*>(held.get()); own != nullptr && own->GetTag() == key)
            effect = own->GetTooltip();
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
    {
        if (province == nullptr || province->GetStrategicResource().GetTag() != key)
            continue;
        const std::int64_t share = InfrastructureShare(*province);
        // Multiplying by 100 turns per mille into thousandths of a percent, the unit the formatter
        // takes: a share of 750 becomes 75000 and is written as 75.00.
        effect += "\n@" + province->GetController().ToString() + "  " + province->GetName() + " - " +
                  ShareColour(share) + ThousandthsToString(static_cast<std::int32_t>(share * 100), 2) + "%\xA7W";
    }
    CLocalisedText text("STRAT_DET_RES_TT");
    text.SetParameter("NAME", resource->GetName());
    text.SetParameter("EFFECT", effect);
    text.SetParameter("FROM", std::string());
    return TextTooltip(text.Format(GetCurrentTextFormat()));
}

// Matches the element's name against the building's key, so a capital building's button must be
// named exactly like its building. Without a loaded building database nothing is found.
const CBuilding* FindCapitalBuilding(const std::string& name)
{
    if (const CBuildingDataBase* buildings = CBuildingDataBase::Peek())
        for (const CBuilding* building : buildings->GetEntries())
            if (building != nullptr && building->IsCapital() && building->GetKey() == name)
                return building;
    return nullptr;
}

// Accepts a null list, so callers can pass the result of FindList straight in. The first row
// containing the element is returned.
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

// Turns the compact needs text into readable lines: a marked key becomes the unit type's name and
// each comma a line break. Two marked keys with a comma between them thus come out as two names on
// two lines.
std::string CProductionView::ExpandNeedsText(const std::string& text)
{
    std::string expanded;
    for (std::size_t index = 0; index < text.size();)
    {
        const char character = text[index];
        if (static_cast<unsigned char>(character) == ICON_MARK)
        {
            // The key runs over letters and underscores and ends at the first other character,
            // digits included. The cast to unsigned char is needed because isalpha is undefined
            // for negative values.
            std::size_t end = index + 1;
            while (end < text.size() && (std::isalpha(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_'))
                ++end;
            const std::string key = text.substr(index + 1, end - index - 1);
            if (const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(key))
                expanded += type->GetName();
            // The mark and key are passed over whether or not a type was found, so an unknown key
            // vanishes from the text. The end lies at least one past the mark, so the loop moves
            // on even when no key follows.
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
    // An open panel ends the search even if its own tooltip is empty; otherwise the elements lying
    // beneath it would answer through it.
    if (FindPanelTooltip(element, tooltip) != nullptr)
        return tooltip;
    tooltip = GetElementTooltip(*element, *country);
    // An empty first text is the sign that no named element answered, and only then are the list
    // rows asked.
    if (!tooltip.m_Texts[0].empty())
        return tooltip;
    return GetRowTooltip(*element);
}

// The first open panel in the order they lie over each other answers.
const STooltip* CProductionView::FindPanelTooltip(const CGuiObject* element, STooltip& tooltip) const
{
    // Only the first visible panel is asked. The returned pointer is the caller's own tooltip and
    // serves as a yes or no: null means that no panel is open. The confirm and designer panels may
    // be absent, while the convoy and lend-lease panels must exist.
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

// The name is tested case by case and the first match that returns ends the search. An empty
// tooltip at the end sends GetTooltip on to the list rows.
STooltip CProductionView::GetElementTooltip(const CGuiObject& element, const CCountry& country) const
{
    const std::string& name = element.GetName();
    if (const int goods = FindGoodsOfElement(name); goods >= 0)
        return TextTooltip(country.GetResourceBalanceText(goods));
    if (IsNamedOneOf(name, NUKE_ELEMENTS))
    {
        // The raw value counts thousandths, so 1500 is written as 1.50. Zero gets its own text
        // instead of an amount.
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
        // The needed technology is named only while the button is disabled, which is when the
        // player has to know what is lacking.
        if (const auto* button = dynamic_cast<const CButton*>(&element); button != nullptr && button->IsDisabled())
            text += "\n" + GetLocalisedText("NEED") + " \xA7Y" + GetEscortTechnologyName();
        return TextTooltip(text);
    }
    // The name alone is not enough: the element must also lie in a row of the need list. If it
    // does not, the tests below go on.
    if (name == "needs")
        if (const auto* row = dynamic_cast<const CAINeedEntry*>(FindRowOf(FindList(AI_NEED_QUEUE), element)))
            return TextTooltip(ExpandNeedsText(row->GetNeedsText()));
    if (name == "convoy")
        return TextTooltip(GetLocalisedText("CONVOYS"));
    // The icons share one name, so the resource's key is taken from the element's tooltip scope.
    if (name == STRATEGIC_RESOURCE_ICON)
        return StrategicResourceTooltip(element.GetTooltipScope(), country);
    if (const CBuilding* building = FindCapitalBuilding(name))
    {
        std::string text = building->GetModifierDescription() + "\n";
        const auto* button = dynamic_cast<const CButton*>(&element);
        // The technology line needs both a disabled button and a building that has an activating
        // technology; otherwise the modifier description stands alone.
        if (button != nullptr && button->IsDisabled() && building->GetActivatingTechnology() != nullptr)
            text += GetLocalisedText("NEED") + " \xA7Y" + building->GetActivatingTechnology()->GetName();
        return TextTooltip(text);
    }
    if (name == "underground")
    {
        const auto* button = dynamic_cast<const CButton*>(&element);
        // Only a disabled button explains itself here. An enabled one falls through to the empty
        // tooltip.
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
    // A build queue or convoy row that holds the element replaces the tooltip even when its own
    // text is empty, whereas a trade row above does so only with a text to show.
    if (const auto* row = dynamic_cast<const CBuildQueueEntry*>(FindRowOf(FindList(BUILD_QUEUE), element)))
        tooltip = row->GetTooltip(&element);
    if (const auto* row = dynamic_cast<const CConvoyEntry*>(FindRowOf(FindList(CONVOY_QUEUE), element)))
        tooltip = row->GetTooltip();
    return tooltip;
}
