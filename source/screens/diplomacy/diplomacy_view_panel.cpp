// The diplomacy screen's selected country: the choice of it, its header,
// its status panel and the three panels below (status lines, relations,
// war goals), and the drift list.

#include "screens/diplomacy/diplomacy_view.h"

#include "application/in_game_idler.h"
#include "core/string_helpers.h"
#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/progress_bar.h"
#include "gui/text_box_type.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "maths/fixed_point.h"
#include "screens/country_list_order.h"
#include "screens/diplomacy/diplomacy_rows.h"
#include "screens/relation_entry.h"
#include "text/localised_text.h"

#include <algorithm>

namespace
{
// One byte that introduces a colour letter. The hex escape ends at the letter only because Y, W, R
// and G are not hex digits; a code using A to F would need the literal split in two.
constexpr const char* COLOUR_CODE = "\xA7";
constexpr const char* YELLOW = "\xA7Y";
constexpr const char* WHITE = "\xA7W";
constexpr int STATUS_ROW_WIDTH = 180;
constexpr int WRAP_HEIGHT = 2000;

int ThreatOf(const CCountryTag& owner, const CCountryTag& towards)
{
    return GetThreatTowards(owner, towards);
}

// The relation has a direction: this is the owner's value towards the other country, in
// thousandths, and 0 when no status exists between them.
int RelationValueOf(const CCountry& owner, int towards)
{
    const CDiplomacyStatus* status = owner.GetRelation(towards);
    return status != nullptr ? status->GetValue().GetRaw() : 0;
}

// A null element is ignored, so callers can pass the result of a lookup straight in.
void ShowOrHide(CGuiObject* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

// The element's text wrapped at its width with its own font; the text
// unchanged when either is unknown.
std::string WrapToElement(const CGuiObject& element, const std::string& text)
{
    // Each step passes null on to the next, so the test of the font also covers a missing type and
    // graphics. That is why the type's width may be read after it.
    const auto* type = dynamic_cast<const CInstantTextBoxType*>(element.GetType());
    CGraphics* graphics = type != nullptr ? type->GetGraphics() : nullptr;
    auto* font = graphics != nullptr ? dynamic_cast<CFont*>(graphics->GetTypes().FindFont(type->m_Font)) : nullptr;
    if (font == nullptr || type->m_MaxWidth == 0)
        return text;
    std::string wrapped;
    font->WrapText(text, wrapped, type->m_MaxWidth, WRAP_HEIGHT, 0, 0, true, true);
    return wrapped;
}
} // namespace

namespace diplomacy_view
{
// For another country, a raw 35000 against a maximum of 30000 gives the R code, "35%", the W code
// and "/30%". Exactly 30000 still takes the G code, since only a value above the maximum counts as
// over. For the player's own country the text is just "35%", without a maximum.
std::string OurNeutralityText(int ourNeutralityRaw, int maximumRaw, bool selectedIsPlayer)
{
    const std::string ours = ThousandthsToString(ourNeutralityRaw, 0) + "%";
    if (selectedIsPlayer)
        return ours;
    return std::string(ourNeutralityRaw > maximumRaw ? "\xA7R" : "\xA7G") + ThousandthsToString(ourNeutralityRaw, 0) +
           "%\xA7W/" + ThousandthsToString(maximumRaw, 0) + "%";
}

// Wrapping can cut a coloured line in two, leaving the second piece without its code. The last
// code seen is therefore put in front of pieces that have none: a Y piece, a plain one, a W piece
// and a plain one come out with Y on the second and W on the fourth.
std::vector<std::string> CarryLineColours(const std::vector<std::string>& pieces)
{
    std::vector<std::string> shown;
    std::string prefix;
    for (const std::string& piece : pieces)
    {
        if (piece.find(COLOUR_CODE) != std::string::npos)
        {
            // Only two colours are carried on: Y if the piece contains it anywhere, and W after
            // any other code. Pieces before the first code stay as they are, because the prefix is
            // still empty.
            prefix = piece.find(YELLOW) != std::string::npos ? YELLOW : WHITE;
            shown.push_back(piece);
        }
        else
            shown.push_back(prefix + piece);
    }
    return shown;
}
} // namespace diplomacy_view

void CDiplomacyView::SelectCountry(const CCountryTag& tag)
{
    // This is set first because all the refreshes below read m_Selected rather than the argument.
    m_Selected = tag;
    if (CWindow* alignment = GetWindow() != nullptr ? GetWindow()->FindWindow(ALIGNMENT) : nullptr)
        for (const auto& [marker, button] : m_Markers)
            if (marker.GetIndex() == tag.GetIndex())
                alignment->RaiseChild(marker.ToString() + "_aligner");
    // RefreshDriftList() compares only the number of rows. If the old and the new country both had
    // three, it would leave the old country's rows standing, so the list is emptied beforehand.
    if (CListBox* drift = GetDriftList())
        drift->DeleteAllRows();
    RefreshCountryHeader();
    RefreshStatusPanel();
    RebuildActionList(m_Selected);
    RefreshDriftList();
    // RefreshStatusPanel() keeps whichever panel was showing, so the return to the status lines
    // for a new country has to come after it.
    ShowOrHide(FindInfoWindow(RELATION_WINDOW), false);
    ShowOrHide(FindInfoList(STATUS_LIST), true);
    ShowOrHide(FindInfoWindow(GOAL_WINDOW), false);
}

// Only notes the wish, and a later request replaces an earlier one. A drift row can thus ask for a
// country without being deleted in the middle of its own call, as SelectCountry() empties that
// list.
void CDiplomacyView::RequestSelection(const CCountryTag& tag)
{
    m_PendingSelection = tag;
    m_HasPendingSelection = true;
}

void CDiplomacyView::OnAlignmentMarkerPressed(CButton* button)
{
    for (const auto& [tag, marker] : m_Markers)
        if (marker == button)
        {
            // The tag refers into m_Markers, so a copy is selected. The return then ends the walk,
            // and the list is not stepped through again after the selection has run.
            const CCountryTag chosen = tag;
            SelectCountry(chosen);
            return;
        }
}

// The flag names the country by its index, which must name one of the
// game's countries other than the null country and the rebels.
void CDiplomacyView::OnFactionMemberPressed(CButton* button)
{
    const auto* flag = dynamic_cast<const CIcon*>(button);
    if (flag == nullptr)
        return;
    const int index = flag->GetCountryIndex();
    const std::vector<CCountry*>& countries = CCurrentGameState::Get().GetCountries();
    // The range has to be checked before the vector is subscripted: with five countries, only 1 to
    // 4 pass. An empty slot is refused as well.
    if (index <= 0 || index >= static_cast<int>(countries.size()) || countries[static_cast<std::size_t>(index)] == nullptr)
        return;
    const CCountryTag tag = countries[static_cast<std::size_t>(index)]->GetTag();
    if (tag.IsReal())
        SelectCountry(tag);
}

// Returns false only when the info window is missing. A selected tag without a country still gets
// its flag and name, with a relation and a surrender level of 0.
bool CDiplomacyView::RefreshCountryHeader()
{
    CWindow* info = GetInfo();
    if (info == nullptr)
        return false;
    if (CIcon* flag = info->FindIcon("country_flag"))
        flag->SetCountryIndex(m_Selected.GetIndex());
    SetElementText(*info, "label_nation", m_Selected.GetName());
    const CCountry* selected = m_Selected.GetCountry();
    // This is the selected country's value towards the player, not the player's towards it.
    const int relation = selected != nullptr ? RelationValueOf(*selected, GetShell().GetPlayerTag().GetIndex()) : 0;
    SetElementText(*info, "label_relation_value", diplomacy_view::RelationText(relation));
    if (CIcon* bar = info->FindIcon("surrender_progress"))
        if (auto* progress = dynamic_cast<CProgressBar*>(bar->GetDrawingObject()))
            progress->SetProgress(
                diplomacy_view::SurrenderBarValue(selected != nullptr ? selected->GetSurrenderLevel().GetRaw() : 0));
    return true;
}

void CDiplomacyView::RefreshStatusPanel()
{
    CWindow* info = GetInfo();
    const CCountry* selected = m_Selected.GetCountry();
    if (info == nullptr || selected == nullptr)
        return;
    CWindow* relations = info->FindWindow(RELATION_WINDOW);
    CWindow* goals = info->FindWindow(GOAL_WINDOW);
    // What is showing is noted before anything changes, because FillStatusList() and info->Show()
    // below both alter visibility. The end of the method uses these two flags to put the right
    // panel back.
    const bool relationsShown = relations != nullptr && relations->IsVisible();
    const bool goalsShown = goals != nullptr && goals->IsVisible();
    const CCountryTag player = GetShell().GetPlayerTag();

    if (CIcon* symbol = info->FindIcon("faction_symbol_icon"))
    {
        // A country whose departure is staged already loses its symbol here, although it still
        // belongs to the faction.
        const bool shown = selected->GetFaction().IsValid() && !IsLeavingFactionInStage(m_Selected);
        // The block is set or lifted first, so that the symbol is free to appear by the time it is
        // shown below.
        symbol->SetShowBlocked(!shown);
        if (shown)
            symbol->SetObjectParameter(selected->GetFaction().GetIcon());
        ShowOrHide(symbol, shown && IsOpen());
    }
    SetElementText(*info, "ruler_value", selected->GetRulingIdeology().GetSuffixedName(m_Selected.ToString()));
    // The two lines mirror each other: first the selected country's threat value towards the
    // player, then the player's towards the selected country. The values are in thousandths, so
    // 12340 reads 12.34.
    SetElementText(*info, "label_threat_us_value", ThousandthsToString(ThreatOf(m_Selected, player), 2));
    SetElementText(*info, "label_threat_them_value", ThousandthsToString(ThreatOf(player, m_Selected), 2));
    SetElementText(*info, "label_neutrality_value",
                   ThousandthsToString(selected->GetEffectiveNeutrality().GetRaw(), 0) + "%");
    const CCountryTag highest = selected->GetHighestThreat();
    // The raw value is stored as well as displayed, so the member always matches the label written
    // on the next line.
    m_LastHighestThreat = ThreatOf(m_Selected, highest);
    SetElementText(*info, "label_highest_threat_value", ThousandthsToString(m_LastHighestThreat, 1));
    if (CIcon* flag = info->FindIcon("highest_threat_flag"))
        flag->SetCountryIndex(highest.GetIndex());
    if (const CCountry* ours = player.GetCountry())
        SetElementText(*info, "label_our_neutrality_value",
                       diplomacy_view::OurNeutralityText(ours->GetEffectiveNeutrality().GetRaw(),
                                                         ours->GetMaxNeutralityForWarWith(m_Selected).GetRaw(),
                                                         player.GetIndex() == m_Selected.GetIndex()));
    FillStatusList(selected->GetDiplomaticStatusText());

    // On a closed screen the labels are up to date, but the info window is not brought up.
    if (!IsOpen())
        return;
    info->Show();
    // Exactly one panel is asked for: the relations win over the goals, and the status lines
    // appear when neither was showing.
    ShowOrHide(relations, relationsShown);
    ShowOrHide(goals, !relationsShown && goalsShown);
    ShowOrHide(info->FindListBox(STATUS_LIST), !relationsShown && !goalsShown);
}

CStandardlistboxItem* CDiplomacyView::AddStatusRow(CListBox& list) const
{
    auto* row = Scoped(new CStandardlistboxItem(GetShell().GetGui(), GetShell().GetRootWindow(), STATUS_ROW_TYPE));
    list.AddRow(row, false);
    return row;
}

// One row per wrapped line; a continuation keeps its line's colour. The
// scroll stays while the same country is drawn again.
void CDiplomacyView::FillStatusList(const std::string& statusText)
{
    CListBox* list = FindInfoList(STATUS_LIST);
    if (list == nullptr)
        return;
    // The position is read before the rows go. A negative value marks a list without a scrollbar,
    // which has nothing to restore.
    const float scroll = list->GetScrollbar() != nullptr ? list->GetScrollPosition() : -1.0f;
    list->Hide();
    list->DeleteAllRows();
    list->Show();
    std::string text = statusText;
    // A staged departure or entry is put as a line above the normal status. Leaving is tested
    // first, so only one of the two is ever mentioned.
    if (IsLeavingFactionInStage(m_Selected))
        text = GetLocalisedTextWithParameter("COUNTRY", "LEAVE_FACTION_INTENTION", m_Selected.GetName()) + "\n" + text;
    else if (const CFaction* intent = GetStagedFactionIntent(m_Selected))
        text = LocalizeWithTwoParams("JOIN_FACTION_INTENTION", "COUNTRY", m_Selected.GetName(), "FACTION",
                                     intent->GetName()) +
               "\n" + text;
    // The first row is made before the text is split, because the wrapping needs the font and
    // width of its text element. The same row then takes the first piece.
    CStandardlistboxItem* row = AddStatusRow(*list);
    CWindow* rowWindow = row->GetWindow();
    CInstantTextBox* element = rowWindow != nullptr ? rowWindow->FindInstantTextBox("text") : nullptr;
    if (element == nullptr)
        return;
    element->SetText("");
    const std::vector<std::string> pieces =
        diplomacy_view::CarryLineColours(SplitString(WrapToElement(*element, text), '\n'));
    for (std::size_t index = 0; index < pieces.size(); ++index)
    {
        element->SetText(pieces[index]);
        // The height comes from the text just set, so the order of these two lines matters. The
        // width is fixed for all rows.
        rowWindow->SetSize({static_cast<std::int16_t>(STATUS_ROW_WIDTH), element->GetExtent().m_Y});
        // The next row is made only if a piece is left for it, which avoids a blank row at the
        // end. Three pieces use the row made above and two made here.
        if (index + 1 == pieces.size())
            break;
        row = AddStatusRow(*list);
        rowWindow = row->GetWindow();
        element = rowWindow != nullptr ? rowWindow->FindInstantTextBox("text") : nullptr;
        if (element == nullptr)
            break;
    }
    list->Relayout();
    // The comparison must come before m_StatusListCountry is updated. It holds the country drawn
    // last time, so a different country does not inherit the old position.
    if (m_StatusListCountry.GetIndex() == m_Selected.GetIndex() && scroll >= 0.0f)
        list->SetScrollPosition(scroll);
    m_StatusListCountry = m_Selected;
}

// Only switches panels. The rows stay as the last FillStatusList() left them.
void CDiplomacyView::ShowStatusList()
{
    ShowOrHide(FindInfoWindow(RELATION_WINDOW), false);
    ShowOrHide(FindInfoWindow(GOAL_WINDOW), false);
    ShowOrHide(FindInfoList(STATUS_LIST), false);
    ShowOrHide(FindInfoList(STATUS_LIST), true);
}

void CDiplomacyView::ShowRelationList()
{
    ShowOrHide(FindInfoWindow(RELATION_WINDOW), false);
    ShowOrHide(FindInfoWindow(GOAL_WINDOW), false);
    ShowOrHide(FindInfoList(STATUS_LIST), false);
    // Passing false keeps the remembered direction, so opening the panel does not flip the order.
    // The list is filled before its window is shown.
    SortRelationsByValue(false);
    ShowOrHide(FindInfoWindow(RELATION_WINDOW), true);
}

void CDiplomacyView::ShowGoalLists()
{
    ShowOrHide(FindInfoWindow(RELATION_WINDOW), false);
    ShowOrHide(FindInfoWindow(GOAL_WINDOW), false);
    ShowOrHide(FindInfoList(STATUS_LIST), false);
    if (CWindow* goals = FindInfoWindow(GOAL_WINDOW))
        FillGoalLists(*goals);
}

void CDiplomacyView::SortRelationsByNation()
{
    m_RelationSortByValue = false;
    // The name and value sorts each remember their own direction, so using one does not turn the
    // other round.
    m_RelationNationDescending = !m_RelationNationDescending;
    FillRelationList(m_RelationNationDescending, true);
}

void CDiplomacyView::SortRelationsByValue(bool toggle)
{
    m_RelationSortByValue = true;
    if (toggle)
        m_RelationValueDescending = !m_RelationValueDescending;
    FillRelationList(m_RelationValueDescending, false);
}

// Every other country that owns a province, by the selected country's
// relation value towards it (thousandths kept) or by name.
void CDiplomacyView::FillRelationList(bool descending, bool byName)
{
    CListBox* list = FindInfoList(RELATION_LIST);
    const CCountry* selected = m_Selected.GetCountry();
    if (list == nullptr)
        return;
    list->Hide();
    list->DeleteAllRows();
    if (selected != nullptr)
    {
        std::list<SCountryItem> items;
        for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        {
            // The selected country has no row of its own, nor do countries that no longer exist.
            if (country == nullptr || !country->Exists() || country->GetTag().GetIndex() == m_Selected.GetIndex())
                continue;
            // Dividing as a float keeps the fraction: -12500 and -12400 become -12.5 and -12.4,
            // where whole numbers would make both -12 and lose their order.
            const float value = static_cast<float>(RelationValueOf(*selected, country->GetTag().GetIndex())) / 1000.0f;
            InsertSortedCountry({country->GetTag(), value}, items, {descending, byName});
        }
        for (const SCountryItem& item : items)
            list->AddRow(Scoped(new CRelationEntry(GetShell(), item.m_Tag, m_Selected)), false);
        list->Relayout();
    }
    // The list is shown even when no country is selected; it is then empty, as its old rows are
    // already deleted.
    list->Show();
    ApplyScope();
}

// Each war once, however many of its enemies share it; the goals of the
// null type are left out.
void CDiplomacyView::FillGoalLists(CWindow& goals)
{
    COverlappingElementsBox* byUs = goals.FindOverlappingElementsBox(GOALS_BY);
    COverlappingElementsBox* atUs = goals.FindOverlappingElementsBox(GOALS_AT);
    // Both boxes are emptied before the war test, so a country at peace shows none of the goals
    // drawn earlier.
    if (byUs != nullptr)
        byUs->DeleteAll();
    if (atUs != nullptr)
        atUs->DeleteAll();
    const CCountry* selected = m_Selected.GetCountry();
    if (selected != nullptr && selected->IsAtWar())
    {
        std::vector<const CWar*> wars;
        for (const CCountryTag& enemy : selected->GetCurrentAtWarWith())
        {
            const CDiplomacyStatus* status = selected->GetRelation(enemy.GetIndex());
            const CWar* war = status != nullptr ? status->GetWar() : nullptr;
            // Two enemies in the same war lead to the same CWar. Without this search its goals
            // would be listed once for each enemy.
            if (war != nullptr && std::find(wars.begin(), wars.end(), war) == wars.end())
                wars.push_back(war);
        }
        for (const CWar* war : wars)
            for (const auto& [index, list] : war->GetAllWarGoals())
                for (const CWarGoal& goal : list)
                {
                    if (!goal.IsValid())
                        continue;
                    // The key of the war's goal lists is compared with the selected country for
                    // its own goals, which name their recipient. Goals aimed at it name their
                    // actor instead. Goals between other countries in the same war match neither
                    // test and are skipped.
                    if (index == m_Selected.GetIndex() && byUs != nullptr)
                        byUs->Append(Scoped(new CGoalOverviewEntry(goal, GetShell(), goal.GetRecipient())), false);
                    if (goal.GetRecipient().GetIndex() == m_Selected.GetIndex() && atUs != nullptr)
                        atUs->Append(Scoped(new CGoalOverviewEntry(goal, GetShell(), goal.GetActor())), false);
                }
        for (COverlappingElementsBox* box : {byUs, atUs})
            if (box != nullptr)
                box->Relayout();
    }
    goals.Show();
    ApplyScope();
}

// The list is built again only when the rows it would hold differ in
// number from those it holds: one row per kind and country, whichever
// direction the relation runs.
void CDiplomacyView::RefreshDriftList()
{
    CListBox* list = GetDriftList();
    const CCountry* selected = m_Selected.GetCountry();
    if (list == nullptr || selected == nullptr)
        return;
    const int index = m_Selected.GetIndex();
    struct SDriftRow
    {
        CCountryTag m_Other;
        // True when the relation was found on the other country's side, running towards the
        // selected one.
        bool m_Towards;
    };
    std::vector<SDriftRow> rows;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        if (country == nullptr)
            continue;
        const CDiplomacyStatus* theirs = country->GetRelation(index);
        const CDiplomacyStatus* ours = selected->GetRelation(country->GetTag().GetIndex());
        // The else makes a pair that influences each other count once, as running towards the
        // selected country. Alignment is tested separately below, so one country can add up to two
        // rows.
        if (theirs != nullptr && theirs->GetInfluence() != nullptr)
            rows.push_back({country->GetTag(), true});
        else if (ours != nullptr && ours->GetInfluence() != nullptr)
            rows.push_back({country->GetTag(), false});
        if (theirs != nullptr && theirs->GetAlignment() != nullptr)
            rows.push_back({country->GetTag(), true});
        else if (ours != nullptr && ours->GetAlignment() != nullptr)
            rows.push_back({country->GetTag(), false});
    }
    // An equal count leaves the present rows alone, even if the countries behind them differ.
    if (static_cast<int>(rows.size()) == list->GetRowCount())
        return;
    ++m_DriftRebuilds;
    list->DeleteAllRows();
    for (const SDriftRow& row : rows)
        list->AddRow(Scoped(new CDriftItem(GetShell(), row.m_Towards, *this, m_Selected, row.m_Other)), false);
    list->Relayout();
    if (IsOpen())
    {
        list->Show();
        ApplyScope();
    }
}
