// The in-game element tooltips: which panel, provider or text answers for
// the element under the mouse, and where its box stands.

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "screens/orders/orders_view.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "stagedsetup/staged_setup_manager.h"
#include "application/in_game_screen.h"
#include "application/message_settings_item.h"
#include "application/selected_unit_panels.h"

#include "console/console_switches.h"
#include "core/string_helpers.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/gui_object.h"
#include "gui/window.h"
#include "persistence/id_registry.h"
#include "persistence/reference_object.h"
#include "rules/static_modifier.h"
#include "rules/timed_modifier.h"
#include "rules/triggered_modifier.h"
#include "script/event.h"
#include "script/event_scope.h"
#include "screens/alerts/alert_manager.h"
#include "screens/battle_plan_manager.h"
#include "screens/combat_panel.h"
#include "screens/oob/oob_browser.h"
#include "screens/top_bar.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/unitpanel/reorg_panel.h"
#include "screens/unitpanel/side_menu_deploy.h"
#include "screens/victory_conditions_window.h"
#include "screens/province_view.h"
#include "units/battle_modifier.h"
#include "units/unit.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace
{
// An answer of one of the table's rows; none lets the next row try.
using TRow = std::optional<STooltip>;

// Fills the first text and leaves the second at its default. An empty text therefore makes a
// tooltip that callers treat as no answer.
STooltip Instant(const std::string& text)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = text;
    return tooltip;
}

// Compares whole strings by content and case, with the array's length taken from its type, so a
// name can be added to a list without keeping a count.
template <std::size_t N>
bool IsOneOf(const std::string& text, const char* const (&names)[N])
{
    for (const char* name : names)
        if (text == name)
            return true;
    return false;
}

// The flag's tooltip: every modifier in play for the country, active
// triggered ones first, then the timed ones.
STooltip CountryModifiersTooltip(const CCountry* country)
{
    // Each modifier's block opens with a line break and ends its name with the W mark, so blocks
    // can be joined in any number. A null country leaves the text empty.
    std::string text;
    const auto add = [&text](const CStaticModifier& modifier) {
        text += "\n\xA7Y" + modifier.GetName() + "\xA7W\n" + modifier.GetTooltip();
    };
    if (country != nullptr)
    {
        for (const CStaticModifier* modifier : country->GetActiveTriggeredModifiers())
            if (modifier != nullptr)
                add(*modifier);
        for (const CTimedModifier* entry : country->GetTimedModifiers())
            if (entry != nullptr && entry->GetModifier() != nullptr)
                add(*entry->GetModifier());
    }
    return Instant(text);
}

// "counter": the scope "<anything>.<type>.<id>" names an object of the
// registry; its name, then the object it links to, which no registered
// object names yet.
STooltip CounterTooltip(const std::string& scope)
{
    // The first part is ignored and the next two become the identifier: "x.4.17" looks up type 4,
    // id 17. With fewer than three parts there is nothing to look up.
    const std::vector<std::string> parts = ElementTooltips::Split(scope, '.');
    if (parts.size() < 3)
        return STooltip();
    const CID id(static_cast<std::uint32_t>(StringToInt(parts[1])), static_cast<std::uint32_t>(StringToInt(parts[2])));
    const CReferenceObject* object = CIdRegistry::GetInstance().FindById(id);
    if (object == nullptr)
        return STooltip();
    return Instant(std::string(object->GetName().c_str()) + "\n==> ---");
}

// An event option's button: the scope "<event>_<option>_<seed>_<province>_<tag>".
// The effects are described in a scope of their own, with its own random
// state, so that showing them never draws from the game's generators.
STooltip EventOptionTooltip(const std::string& scope, const CCountryTag& player)
{
    // For example, "1200_1_77_345_ABC" asks for option 1 of event 1200 with seed 77, province 345
    // and the country tag ABC. Fewer than five parts give an empty tooltip, which protects the
    // indexing below.
    const std::vector<std::string> parts = ElementTooltips::Split(scope, '_');
    if (parts.size() < 5)
        return STooltip();
    const int eventId = StringToInt(parts[0]);
    const int option = StringToInt(parts[1]);
    const int seed = StringToInt(parts[2]);
    const int province = StringToInt(parts[3]);
    // The cast also takes care of a failed lookup: a missing object and one that is not an event
    // both end as null.
    const auto* event = dynamic_cast<const CEvent*>(
        CIdRegistry::GetInstance().FindById(CID(CEvent::ID_TYPE, static_cast<std::uint32_t>(eventId))));
    // Options count from zero, so with three options the numbers 0 to 2 are accepted.
    if (event == nullptr || option < 0 || option >= event->GetOptionCount())
        return STooltip();
    CEventScope effects(seed, nullptr);
    // The player is the country the effects are described for, and the tag from the scope is the
    // one they come from.
    effects.SetCountry(player);
    effects.SetFromCountry(CCountryTag::FromText(parts[4]));
    // Province 0 stands for an event without a province, and the scope is then left without one.
    if (province != 0)
        effects.SetProvince(province);
    return Instant(event->GetOptionText(option, effects));
}

// A battle window's modifier row: its scope is the modifier's number.
STooltip BattleModifierTooltip(const std::string& scope)
{
    STooltip tooltip;
    // The text is checked before it is converted because std::stoi throws on text without digits.
    // Two digits at most also rule out overflow: "7" passes, while "-1" and "123" give an empty
    // tooltip.
    if (scope.empty() || scope.size() > 2 || !std::all_of(scope.begin(), scope.end(), ::isdigit))
        return tooltip;
    SBattleModifier modifier;
    modifier.m_Reason = static_cast<std::uint32_t>(std::stoi(scope));
    // Two digits can still name a number past the last modifier, so the bound is tested before the
    // name and description are asked for.
    if (modifier.m_Reason >= BM_COUNT)
        return tooltip;
    tooltip.m_Texts[0] = modifier.GetName();
    tooltip.m_Texts[1] = modifier.GetDescription();
    return tooltip;
}

// "modifier_icon": the scope names a triggered modifier, else one of the
// player's timed modifiers.
STooltip ModifierTooltip(const std::string& name, const CCountry* country)
{
    // A triggered modifier wins over a timed one of the same name, and it is found even when there
    // is no country.
    if (const CTriggeredModifier* triggered = CTriggeredModifierDataBase::GetInstance().FindByName(name))
        return Instant(triggered->GetName() + "\n(TODO: trigger explained here)\n" + triggered->GetTooltip());
    STooltip tooltip;
    if (country == nullptr)
        return tooltip;
    const COrvDate& today = CCurrentGameState::Get().GetDate();
    // The search does not stop at a match. If several timed entries carry the same tag, each
    // starts the text afresh and the last one is shown.
    for (const CTimedModifier* entry : country->GetTimedModifiers())
    {
        const CStaticModifier* modifier = entry != nullptr ? entry->GetModifier() : nullptr;
        if (modifier == nullptr || modifier->GetTag() != name)
            continue;
        tooltip.m_Texts[0] = modifier->GetName() + "\n";
        // The date is added while it still lies ahead; on the day itself or later the line is left
        // out.
        if (today < entry->GetDate())
            tooltip.m_Texts[0] += "(" + entry->GetDate().ToString() + ")\n";
        tooltip.m_Texts[0] += modifier->GetTooltip();
    }
    return tooltip;
}

// "mapmode_1" to "mapmode_16": "MAPMODE_<n>", the seventh "MAPMODE_7G".
TRow MapModeTooltip(const std::string& name)
{
    constexpr const char* PREFIX = "mapmode_";
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    if (name.rfind(PREFIX, 0) != 0)
        return std::nullopt;
    const std::string digits = name.substr(std::char_traits<char>::length(PREFIX));
    // Checking for one or two plain digits first means the conversion below gets no sign, no stray
    // letter and no number above 99.
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int mode = StringToInt(digits);
    // A leading zero is turned away, so "mapmode_07" is not taken for mode 7. "mapmode_12" gives
    // the key MAPMODE_12, and "mapmode_17" is left to the later rows.
    if (mode < 1 || mode > 16 || digits[0] == '0')
        return std::nullopt;
    return Instant(ElementTooltips::Render(mode == 7 ? std::string("MAPMODE_7G") : "MAPMODE_" + digits));
}

// The rows that answer by the element's name alone with keys.
TRow KeyedNameTooltip(const std::string& name)
{
    struct SKeyed
    {
        const char* m_Name;
        const char* m_Instant;
        const char* m_Delayed;
    };
    // The third column is the second, delayed text, and null means the element has none.
    // FindNamedTooltip asks this table first, so a name added here hides any later row for the
    // same name.
    static constexpr SKeyed ROWS[] = {
        {"mergebutton", "MERGE_UNITS", "MERGE_UNITS_DRO"},
        {"reinforcebutton", "REINFORCE_UNITS", "REINFORCE_UNITS_DRO"},
        {"disband_multiunit", "DISBAND_ALL_TITLE", nullptr},
        {"detach_multiunit", "DETACH_ALL", nullptr},
        {"transferbutton", "TRANSFER_SUB", "TRANSFER_SUB_DRO"},
        {"dice", "COMBAT_DICE", nullptr},
        {"shock", "COMBAT_SHOCK", nullptr},
        {"fire", "COMBAT_FIRE", nullptr},
        {"terrain", "COMBAT_TERRAIN", nullptr},
        {"crossing", "COMBAT_CROSSING", nullptr},
        {"zoom_in", "ZOOM_IN", nullptr},
        {"zoom_out", "ZOOM_OUT", nullptr},
        {"ledger_relations", "LEDGER_RELATIONS", nullptr},
        {"button_home", "M_HOME_BUTTON", nullptr},
        {"button_goto", "M_GOTO_BUTTON", nullptr},
        {"ledger_button", "M_LEDGER_BUTTON", nullptr},
        {"menu_button", "M_MENU_BUTTON", nullptr},
    };
    for (const SKeyed& row : ROWS)
        if (name == row.m_Name)
        {
            STooltip tooltip = Instant(ElementTooltips::Render(row.m_Instant));
            if (row.m_Delayed != nullptr)
                tooltip.m_Texts[1] = ElementTooltips::Render(row.m_Delayed);
            return tooltip;
        }
    return std::nullopt;
}

// A window is asked for its position on the screen, which the tooltip's anchor needs; other
// elements give their plain position.
SGuiPoint ElementScreenPosition(const CGuiObject& element)
{
    if (const auto* window = dynamic_cast<const CWindow*>(&element))
        return window->GetScreenPosition();
    return element.GetPosition();
}
} // namespace

STooltip CInGameIdler::GetElementTooltip(const CGuiObject* element) const
{
    if (!AreTooltipsShown())
        return STooltip();
    // Noted before the null test, so moving off all elements clears it. While tooltips are
    // switched off the method returns earlier and the old value stays.
    m_HoveredElement = element;
    if (element == nullptr)
        return STooltip();
    // The open panels that can tell whether the element is theirs come
    // first: the unit-panel views, the reorganisation window, the single-unit
    // panel, the order-of-battle browser, the goals and modifiers windows,
    // the deployment side menu and the orders windows. The others answer
    // here once they exist; then the table of names and scopes.
    // While the statistics ledger is open it answers first; what it leaves
    // empty (the top bar over it) takes the usual road.
    STooltip tooltip;
    if (IsStatisticsLedgerOpen())
        tooltip = GetLedgerTooltip(element);
    // Either text is enough to count as an answer, so a ledger tooltip with only the second text
    // still ends the search.
    const bool answered = !tooltip.m_Texts[0].empty() || !tooltip.m_Texts[1].empty();
    // A panel may write into the tooltip and still report false. That does no harm, because the
    // table's result then replaces the whole tooltip.
    if (!answered && !FindSmallWindowTooltip(*element, tooltip))
        tooltip = FindElementTooltip(*element);
    // Without a graphics object the viewport's height stands in, so the box can still be placed.
    const int height = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : m_Viewport.m_Height;
    ElementTooltips::AnchorBelow(tooltip, ElementScreenPosition(*element), height, true);
    return tooltip;
}

// The info icons of the goals and modifiers windows' rows.
bool CInGameIdler::FindSmallWindowTooltip(const CGuiObject& element, STooltip& tooltip) const
{
    // The panels are asked in a fixed order and the first to claim the element ends the search. A
    // return of false sends the caller on to the table of names and scopes.
    if (m_UnitPanels != nullptr && m_UnitPanels->FindTooltip(&element, tooltip))
        return true;
    if (const COOBBrowser* browser = GetOrderOfBattleBrowser();
        browser != nullptr && browser->IsOpen() && browser->GetTooltip(&element, tooltip))
        return true;
    // Ownership alone settles it here: the element counts as answered even if the manager's
    // tooltip is empty, and the table is not asked. The deployment menu below is handled the same
    // way.
    if (m_BattlePlanManager != nullptr && m_BattlePlanManager->IsOwnElement(&element))
    {
        tooltip = m_BattlePlanManager->GetTooltip(&element);
        return true;
    }
    // The side bar may be absent or of another kind; the cast turns both into null, and a closed
    // menu is passed over.
    if (const auto* deploy = dynamic_cast<const CSideMenuDeploy*>(GetSideBar(DEPLOYMENT_SIDE_BAR));
        deploy != nullptr && deploy->IsOpen() && deploy->HasTooltip(&element))
    {
        tooltip = deploy->GetTooltip(&element);
        return true;
    }
    // While the reorganisation window is shown the method ends in this block, so the modifiers and
    // goals windows are not asked. An empty first text returns false and lets the table try.
    if (m_ReorgPanel != nullptr && m_ReorgPanel->IsShown())
    {
        tooltip = m_ReorgPanel->GetTooltip(&element);
        return !tooltip.m_Texts[0].empty();
    }
    std::string text;
    // The goals window is asked only when the modifiers window does not claim the element, so the
    // text comes from the one that does.
    const bool owned = (m_ModifiersView != nullptr && m_ModifiersView->GetTooltip(&element, text)) ||
                       (m_GoalsView != nullptr && m_GoalsView->GetTooltip(&element, text));
    if (owned)
        tooltip = Instant(text);
    return owned;
}

// Tests on the name and on the scope are mixed, and the first match wins, so their order matters.
// An element named "closebutton" with the scope "diplo_message" gets the diplomatic tooltip,
// because that row stands earlier.
STooltip CInGameIdler::FindElementTooltip(const CGuiObject& element) const
{
    const std::string& name = element.GetName();
    const std::string& scope = element.GetTooltipScope();
    const CCountryTag player = GetPlayerTag();
    if (name == "strat_resources_label")
        return Instant(ElementTooltips::Render("STRAT_RESOURCE_EXPLANATION"));
    if (name == "player_flag")
        return CountryModifiersTooltip(player.GetCountry());
    if (scope == "diplo_message")
        return GetDiplomaticIconTooltip(element);
    if (scope == CMessageSettingsItem::ELEMENT_NAME)
    {
        // Without a screen or a menu the lookup is given a null window instead of being skipped,
        // so the scope is still settled here.
        const CWindow* menu = m_Screen != nullptr ? m_Screen->GetMenu() : nullptr;
        return Instant(FindMessageSettingsTooltip(menu != nullptr ? menu->FindWindow("menu_message_settings") : nullptr,
                                                  &element));
    }
    // A matching scope is final even when its panel does not exist: the result is an empty
    // tooltip, not a try at the later rows. The battle, province and alert rows follow the same
    // rule.
    if (scope == "outliner")
        return m_TopBar != nullptr ? m_TopBar->GetOutlinerTooltip(&element) : STooltip();
    if (name == "closebutton")
        return Instant(ElementTooltips::Render("CLOSE"));
    static constexpr const char* BATTLE_SCOPES[] = {"army_option", "wing_option", "navy_option", "combat_view"};
    if (IsOneOf(scope, BATTLE_SCOPES))
        return m_CombatView != nullptr ? m_CombatView->GetTooltip(&element) : STooltip();
    static constexpr const char* SCREEN_SCOPES[] = {"court_view",   "country_overview", "policy_view",
                                                    "military_view", "mission_view",     "rebel_view",
                                                    "economy_view",  "politics_view",    "espionage_view",
                                                    "overview_temp_mod_box", "production_view",
                                                    "technology_view", "diplomacy_view"};
    if (IsOneOf(scope, SCREEN_SCOPES))
        return GetScreenTooltip(&element);
    static constexpr const char* SLIDER_NAMES[] = {"domesticpanel_slider_progress", "actual_slider", "ds_TrackButton",
                                                   "ds_SliderButton", "ds_downButton", "ds_upButton"};
    // These names belong to the open country screen only while one is open. Otherwise the element
    // goes on to the rows below.
    if (IsCountryViewOpen() && IsOneOf(name, SLIDER_NAMES))
        return GetScreenTooltip(&element);
    if (scope == CProvinceView::TOOLTIP_SCOPE)
        return m_ProvinceView != nullptr ? m_ProvinceView->GetTooltip(&element) : STooltip();
    if (scope == CAlertManager::SCOPE)
        return m_AlertManager != nullptr ? m_AlertManager->GetTooltip(&element) : STooltip();
    // The unit panels answer here once they give the rows that describe the unit an element shows.
    static constexpr const char* UNIT_ELEMENT_NAMES[] = {"unitstrength", "exp_force", "unitleader"};
    if (IsOneOf(name, UNIT_ELEMENT_NAMES))
        return STooltip();
    if (name == "counter")
        return CounterTooltip(scope);
    // Only the beginning of the name is compared, so buttons with a number or other ending match
    // too. The option itself is read from the scope.
    if (name.rfind("EventOptionButton", 0) == 0 || name.rfind("EventPOptionButton", 0) == 0)
        return EventOptionTooltip(scope, player);
    return FindNamedTooltip(element);
}

// The rows that go by the element's name alone; no two share a name.
STooltip CInGameIdler::FindNamedTooltip(const CGuiObject& element) const
{
    const std::string& name = element.GetName();
    // A row that returns no value passes the element on, while one that returns an empty tooltip
    // ends the search. That difference is why these helpers return an optional.
    if (TRow row = KeyedNameTooltip(name))
        return *row;
    if (TRow row = FindMultiUnitTooltip(name))
        return *row;
    if (name == "modifier_icon")
        return ModifierTooltip(element.GetTooltipScope(), GetPlayerTag().GetCountry());
    if (TRow row = MapModeTooltip(name))
        return *row;
    // The scope of this icon carries a number, while "modifier_icon" above carries a name, so the
    // two need separate lookups.
    if (name == "combat_mod_icon")
        return BattleModifierTooltip(element.GetTooltipScope());
    // "province_modifier" never has one.
    if (name == "province_modifier")
        return STooltip();
    return GetGeneralTooltip(&element);
}

// The multi-unit panel's buttons and boxes, with the selection's counts.
std::optional<STooltip> CInGameIdler::FindMultiUnitTooltip(const std::string& name) const
{
    if (name == "load_multiunit" || name == "load_on_air_multiunit")
    {
        // One flag picks both the search and the failure text, so the fleet button cannot show the
        // message meant for aircraft.
        const bool naval = name == "load_multiunit";
        const CUnit* transport = naval ? FindFleetForSelection() : FindAirTransportForSelection();
        STooltip tooltip;
        tooltip.m_Texts[0] = transport != nullptr ? ElementTooltips::Render("MUL_LOAD_ONTO") + " \xA7Y" + transport->GetName() + "\xA7W"
                                                  : ElementTooltips::Render(naval ? "NO_MULTILOAD" : "NO_MULTILOAD_AIR");
        // The weight is given whether or not a transport was found. Armies of 3 and 5 show 8,
        // which helps explain why nothing could take them.
        tooltip.m_Texts[1] = ElementTooltips::Render("TOTAL_LOAD_WILL_BE") + " \xA7Y" + IntToString(GetSelectedTransportWeight()) + "\xA7W";
        return tooltip;
    }
    if (name == "unmount_multiunit")
    {
        // Armies carried by air and by sea are counted together, and the null list asks for the
        // number alone.
        const int count = CountCarriedSelection(nullptr, true, true);
        return Instant(count > 0 ? ElementTooltips::Render("UNMOUNT_MULTILOAD", {{"NUM", IntToString(count)}})
                                 : ElementTooltips::Render("UNMOUNT_MULTILOAD_NONE"));
    }
    if (name == "highercomm_multiunit")
        return Instant(ElementTooltips::Render("HIGHER_COMMAND_MULTI_UNITS"));
    // The check boxes and the upgrade button answer only while the panel is visible. When it is
    // hidden their names fall through to the later rows.
    const bool panelShown = m_Screen != nullptr && IsMultiUnitPanelShown();
    struct SFlagBox
    {
        const char* m_Name;
        const char* m_Key;
    };
    // The order must match that of the flagged counts below: priority, reinforcement, upgrade. The
    // same index picks the text key and its number.
    static constexpr SFlagBox BOXES[] = {{"prio_checkbox", "MULTI_SEL_PRIO_DESC"},
                                         {"reinf_checkbox", "MULTI_SEL_PRIO_REINF_DESC"},
                                         {"upgrade_checkbox", "MULTI_SEL_PRIO_UPG_DESC"}};
    for (std::size_t i = 0; i < std::size(BOXES); ++i)
        if (panelShown && name == BOXES[i].m_Name)
        {
            // CountSelectionFlags adds to what it is given, so the counts start at zero. With five
            // units of which two are prioritised, the first box shows NUM 2 and MAX 5.
            int flagged[3] = {0, 0, 0};
            const int units = CountSelectionFlags(&flagged[0], &flagged[1], &flagged[2]);
            return Instant(ElementTooltips::Render(
                BOXES[i].m_Key, {{"NUM", IntToString(flagged[i])}, {"MAX", IntToString(units)}}));
        }
    // The null argument skips gathering the target types. NUM is a count of regiments, not of
    // units or of possible upgrades.
    if (panelShown && name == "upgrade_all")
        return Instant(
            ElementTooltips::Render("MULTI_SEL_UPGRADE_DESC", {{"NUM", IntToString(CountUpgradableRegiments(nullptr))}}));
    if (name == "reorganizebutton")
    {
        // The count covers every selected object, not just units. From three upwards the refusal
        // is shown; the second text is the same either way.
        STooltip tooltip = Instant(ElementTooltips::Render(GetSelectionCount() >= 3 ? "NO_REORGANISE_UNITS" : "REORGANISE_UNITS"));
        tooltip.m_Texts[1] = ElementTooltips::Render("REORGANISE_UNITS_DRO");
        return tooltip;
    }
    return std::nullopt;
}

STooltip CInGameIdler::GetGeneralTooltip(const CGuiObject* element) const
{
    if (element == nullptr)
        return STooltip();
    // During the staged setup its own bar stands in for the top bar, so elements with this scope
    // are answered by whichever bar is in charge. Once the mode is over the top bar answers again,
    // even if the setup bar still exists.
    if (element->GetTooltipScope() == "topbar")
    {
        if (m_SetupBar != nullptr && CStagedSetupManager::GetInstance().IsActive())
            return m_SetupBar->GetTooltip(element);
        return m_TopBar != nullptr ? m_TopBar->GetTooltip(element) : STooltip();
    }
    if (m_OrdersView != nullptr && m_OrdersView->OwnsElement(element))
        return m_OrdersView->GetTooltip(element);
    STooltip tooltip = FindGeneralTooltip(*element);
    // Trimming applies to what FindGeneralTooltip gives. The bars and the orders view have
    // returned by now, and their texts are passed on as they are.
    tooltip.m_Texts[0] = TrimWhiteSpace(tooltip.m_Texts[0]);
    tooltip.m_Texts[1] = TrimWhiteSpace(tooltip.m_Texts[1]);
    return tooltip;
}

// Names are tried before the dialog scope, so a menu bar or trait element keeps its own text
// inside a dialog too. What no row claims goes to the open screen.
STooltip CInGameIdler::FindGeneralTooltip(const CGuiObject& element) const
{
    const std::string& name = element.GetName();
    if (TRow row = ElementTooltips::FindMenuBarTooltip(name))
        return *row;
    // The text explains a refusal, so it appears only in a multiplayer game where the player may
    // not change the speed. In other cases the empty result is final and GetScreenTooltip is not
    // asked.
    if (name == "button_speedup" || name == "button_speeddown")
        return IsMultiplayerGame() && !MayChangeSpeed() ? Instant(ElementTooltips::Render("ONLY_HOST_SPEED")) : STooltip();
    if (name == "on_complete_impact" || name == "on_complete_icon")
        return ElementTooltips::PracticalCategoryTooltip(element.GetTooltipScope(), GetPlayerTag().GetCountry());
    if (name == "trait_icon")
        return ElementTooltips::TraitTooltip(element.GetTooltipScope());
    if (element.GetTooltipScope() == ElementTooltips::DIALOG_SCOPE)
        return GetUpdateableTooltip(&element);
    return GetScreenTooltip(&element);
}

// A missing screen or panel counts as not shown, so callers can ask before the interface is built.
bool CInGameIdler::IsMultiUnitPanelShown() const
{
    const CWindow* panel = m_Screen != nullptr ? m_Screen->GetMultiUnitPanel() : nullptr;
    return panel != nullptr && panel->IsVisible();
}
