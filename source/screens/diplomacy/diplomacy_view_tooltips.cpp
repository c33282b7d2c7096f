// What the diplomacy screen's elements explain when the mouse rests on
// them: the member flags, the faction symbols and shares, the markers, the
// status figures and the rows of its lists.

#include "screens/diplomacy/diplomacy_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/victory_conditions.h"
#include "maths/fixed_point.h"
#include "rules/modifier_key.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacy_filter_windows.h"
#include "screens/diplomacy/diplomacy_rows.h"
#include "screens/relation_entry.h"
#include "text/localised_text.h"

#include <string>

namespace
{
STooltip MainText(std::string text)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = std::move(text);
    return tooltip;
}

// One line per source of the country's monthly neutrality change, each
// headed by the source's name.
std::string NeutralityChangeLine(const CCountry& country)
{
    return country.GetCumulativeModifier().GetBreakdownText(MODIFIER_NEUTRALITY_CHANGE, CFixedPoint(1));
}
} // namespace

// Asks in three steps. The member flags come first, then the staged controls if the flags gave no
// first text, and the result goes to the rules by name, which may replace it or return it
// unchanged.
STooltip CDiplomacyView::GetTooltip(const CGuiObject* element) const
{
    if (element == nullptr)
        return STooltip();
    STooltip tooltip = GetFactionMemberTooltip(*element);
    // An empty first text is the sign for "no tooltip", so a tooltip that fills only its second
    // text would be overwritten here.
    if (tooltip.m_Texts[0].empty())
        tooltip = GetStagedTooltip(*element);
    return GetNamedTooltip(*element, tooltip);
}

STooltip CDiplomacyView::GetFactionMemberTooltip(const CGuiObject& element) const
{
    // The name is tested before the search for the row, so other elements leave at once with an
    // empty tooltip and the later steps get their turn.
    if (element.GetName() != "faction_button")
        return STooltip();
    const auto* row = dynamic_cast<const CFactionMemberRow*>(FindFactionMemberRow(&element));
    if (row == nullptr)
        return STooltip();
    const CCountryTag& member = row->GetMember();
    // The order sets the priority: a member that is leaving says so first, then a country about to
    // join names its new faction, and only without either is the present membership shown. Outside
    // the staged setup both questions answer no.
    if (IsLeavingFactionInStage(member))
        return MainText(GetLocalisedTextWithParameter("COUNTRY", "LEAVE_FACTION_INTENTION", member.GetName()));
    if (const CFaction* intent = GetStagedFactionIntent(member))
        return MainText(LocalizeWithTwoParams("JOIN_FACTION_INTENTION", "COUNTRY", member.GetName(), "FACTION",
                                              intent->GetName()));
    const CCountry* country = member.GetCountry();
    return MainText(LocalizeWithTwoParams("FACTION_MEMBER_OF", "NAME", member.GetName(), "FACTION",
                                          country != nullptr ? country->GetFaction().GetName() : std::string()));
}

// The first rule whose name matches answers; the others leave what the
// member flags gave.
STooltip CDiplomacyView::GetNamedTooltip(const CGuiObject& element, const STooltip& earlier) const
{
    const std::string& name = element.GetName();
    const CCountry* selected = m_Selected.GetCountry();
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    if (name == "highest_threat_flag" || name == "label_highest_threat_value" || name == "label_highest_threat")
    {
        // Without a selected country an empty tag stands in, so the tooltip is still built, with
        // that tag's name.
        const CCountryTag highest = selected != nullptr ? selected->GetHighestThreat() : CCountryTag();
        // The threat is kept in thousandths and shown with one decimal: 12500 appears as 12.5.
        STooltip tooltip = MainText(LocalizeWithTwoParams("DIP_HIGHEST_THREAT_TOOLTIP", "COUNTRY", highest.GetName(),
                                                          "VAL", ThousandthsToString(m_LastHighestThreat, 1)));
        tooltip.m_Texts[1] = GetLocalisedText("DIP_HIGHEST_THREAT_TOOLTIP_DELAYED");
        return tooltip;
    }
    if (name == MARKER_TYPE)
    {
        // All markers share one type name, so the country is found by comparing the element itself
        // with each stored marker.
        for (const auto& [tag, marker] : m_Markers)
            if (marker == &element)
                return GetFactionIntentionTooltip(tag);
        return earlier;
    }
    if (name == "faction_symbol_button" || name == "faction_symbol_big_button" || name == "victory_progress")
        return GetFactionTooltip(element, earlier);
    // Without a selected country this rule does not apply, and the element goes on to the row
    // search at the end, as with the neutrality rules below.
    if (name == "surrender_progress" && selected != nullptr)
    {
        STooltip tooltip = MainText(selected->GetSurrenderTitleText());
        tooltip.m_Texts[1] = selected->GetSurrenderDetailsText();
        return tooltip;
    }
    if (name == "label_neutrality_value" && selected != nullptr)
        return MainText(NeutralityChangeLine(*selected));
    if (name == "label_our_neutrality_value" && player != nullptr)
    {
        // With the player's own country selected there is no opponent to work out a war limit
        // against, so the monthly change alone is shown. Otherwise the limit against the selected
        // country comes first and the change moves to the second text.
        if (player == selected)
            return MainText(NeutralityChangeLine(*player));
        STooltip tooltip = MainText(player->GetMaxNeutralityForWarWithTooltip(m_Selected));
        tooltip.m_Texts[1] = NeutralityChangeLine(*player);
        return tooltip;
    }
    return GetRowTooltip(element, earlier);
}

// Only the boxes' symbols are matched by frame: a member flag's frame is a
// country's index, which may equal a faction's symbol frame.
STooltip CDiplomacyView::GetFactionTooltip(const CGuiObject& element, const STooltip& earlier) const
{
    // Handles three kinds of element in three ways: the small symbol by its frame number, the
    // large button by its identity, and the progress icon by the box that holds it. When nothing
    // matches, the earlier tooltip comes back untouched.
    const std::string& name = element.GetName();
    STooltip tooltip = earlier;
    if (name == "faction_symbol_button")
    {
        const int frame = element.GetObjectParameter();
        const CGameState& state = CCurrentGameState::Get();
        // The loop does not stop at a match, so if two factions had the same icon the later one
        // would answer.
        for (const CFaction* faction : state.GetFactions())
            if (faction->GetIcon() == frame)
            {
                tooltip = MainText(faction->GetName());
                tooltip.m_Texts[1] = faction->GetEffectsText();
                const CVictoryConditionManager& conditions = state.GetVictoryConditions();
                // Adds a line with the victory conditions fulfilled out of those chosen, such as
                // "3/5", below the faction's effects.
                tooltip.m_Texts[1] += "\n" + std::to_string(conditions.CountFulfilled(*faction)) + "/" +
                                      std::to_string(conditions.GetChosenCount(*faction));
            }
        return tooltip;
    }
    if (name == "faction_symbol_big_button")
    {
        // Each sort button is stored with its faction, so no frame number is needed. This tooltip
        // has no count of victory conditions.
        for (const auto& [button, faction] : m_FactionSortButtons)
            if (button == &element)
            {
                tooltip = MainText(faction->GetName());
                tooltip.m_Texts[1] = faction->GetEffectsText();
            }
        return tooltip;
    }
    // Every box has an icon of this name, so the right faction is found by looking up the icon in
    // each box and comparing it with the element. The share is cut to whole percent: a raw 37500
    // gives 37, and so does 37999.
    for (const std::unique_ptr<CDiplomacyFactionWindow>& box : m_FactionBoxes)
        if (box->GetWindow() != nullptr && box->GetWindow()->FindIcon("victory_progress") == &element)
            return MainText(LocalizeWithTwoParams("FACTION_PROGRESS_DESC", "FACTION", box->GetFaction()->GetName(), "VAL",
                                                  std::to_string(box->GetFaction()->GetWorldSharePercent().GetRaw() / 1000)));
    return tooltip;
}

// The rows of the country list, then of the relation list, then the goals,
// the actions and the decisions.
STooltip CDiplomacyView::GetRowTooltip(const CGuiObject& element, const STooltip& earlier) const
{
    // The lists are searched one after the other and the first row that owns the element answers.
    // Options of another class fail the cast and are passed over, and a list that is not there is
    // skipped.
    if (const CListBox* list = GetCountryListBox())
        for (const CStandardlistboxItem* option : list->GetOptions())
            if (const auto* row = dynamic_cast<const CDiplomacyCountryItem*>(option); row != nullptr && row->OwnsElement(&element))
                return row->GetResourceTooltip(&element);
    if (const CListBox* relations = FindInfoList(RELATION_LIST))
        for (const CStandardlistboxItem* option : relations->GetOptions())
            if (const auto* row = dynamic_cast<const CRelationEntry*>(option); row != nullptr && row->OwnsElement(&element))
                return row->GetTooltip();
    // The goals sit in two boxes of the same window, which are searched in the order given here.
    if (const CWindow* goals = FindInfoWindow(GOAL_WINDOW))
        for (const char* name : {GOALS_BY, GOALS_AT})
            if (const COverlappingElementsBox* box = goals->FindOverlappingElementsBox(name))
                for (const CStandardlistboxItem* option : box->GetRows())
                    if (const auto* row = dynamic_cast<const CGoalOverviewEntry*>(option);
                        row != nullptr && row->ContainsObject(&element))
                        return row->GetTooltip();
    // Reached when no row owns the element; the earlier tooltip travels along as the fallback.
    return GetActionOrDecisionTooltip(element, earlier);
}

// Outside the staged setup a marker shows the country's own tooltip: its
// name.
STooltip CDiplomacyView::GetFactionIntentionTooltip(const CCountryTag& tag) const
{
    // Leaving is asked before joining, in the same order as for the member flags, so a marker and
    // a flag tell the same story about a country.
    if (IsLeavingFactionInStage(tag))
        return MainText(GetLocalisedTextWithParameter("COUNTRY", "LEAVE_FACTION_INTENTION", tag.GetName()));
    if (const CFaction* intent = GetStagedFactionIntent(tag))
        return MainText(
            LocalizeWithTwoParams("JOIN_FACTION_INTENTION", "COUNTRY", tag.GetName(), "FACTION", intent->GetName()));
    return MainText(tag.GetName());
}
