/*
 * Keeps a name and an exclusion mark for a chat recipient and mirrors them in list box rows.
 * Follow compares the players with the rows and calls Rebuild on a difference, which carries the
 * marks over by name. Clicks and shield changes arrive through two observer glues, find their row
 * by the widget's address and change its mark; ShowMark then brings the widgets in line. The
 * marks, not the widgets, decide who receives a line, so the rows also work without a list.
 */
#include "application/chat_recipient_rows.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "persistence/country_tag.h"
#include "text/player_text.h"

#include <algorithm>

namespace
{
constexpr const char* NAME_BUTTON = "name";
constexpr const char* SHIELD_BOX = "shield";
constexpr const char* STRIKE_OUT_ICON = "minishield_strikeout";

CWindow* WindowOf(const CStandardlistboxItem* item)
{
    return item != nullptr ? item->GetWindow() : nullptr;
}

const CDiplomacyStatus* RelationOf(const CCountryTag& local, const CCountryTag& other)
{
    const CCountry* country = local.GetCountry();
    return country != nullptr ? country->GetRelation(other.GetIndex()) : nullptr;
}

bool SharesRealFaction(const CCountryTag& local, const CCountryTag& other)
{
    const CCountry* mine = local.GetCountry();
    const CCountry* theirs = other.GetCountry();
    // Countries without a real faction may refer to the same null faction, which would make them
    // partners. Checking one side is enough, as the addresses must be equal below.
    if (mine == nullptr || theirs == nullptr || !mine->GetFaction().IsValid())
        return false;
    return &mine->GetFaction() == &theirs->GetFaction();
}
} // namespace

CChatRecipientRows::CChatRecipientRows() : m_NameGlue(this), m_ShieldGlue(this)
{
    // The glues hold this object's address, which is why it can't be copied.
    m_NameGlue.m_OnButtonClicked = &CChatRecipientRows::OnNameClicked;
    m_ShieldGlue.m_OnChanged = &CChatRecipientRows::OnShieldChanged;
}

// The list owns the rows' items.
CChatRecipientRows::~CChatRecipientRows()
{
    // Null after Forget, so a list that is already gone isn't touched.
    if (m_List != nullptr)
        m_List->DeleteAllRows();
}

void CChatRecipientRows::Forget()
{
    // Names and marks stay; only the pointers into the lost list are dropped, so the next Rebuild
    // can still carry the marks over.
    for (SRow& row : m_Rows)
        row.m_Item = nullptr;
    m_List = nullptr;
}

void CChatRecipientRows::Rebuild(const std::vector<std::string>& names, CGui* gui, C3dObjectGroup* parent,
                                 CListBox* list)
{
    // Collected before the rows are cleared. The name is the key: when one of two players with the
    // same name is struck out, both are after a rebuild.
    std::vector<std::string> excluded;
    for (const SRow& row : m_Rows)
        if (row.m_Excluded)
            excluded.push_back(row.m_Name);
    // The old list is emptied first, since it may be the same list that takes the new rows.
    if (m_List != nullptr)
        m_List->DeleteAllRows();
    m_Rows.clear();
    m_List = list;
    for (const std::string& name : names)
    {
        SRow row;
        row.m_Name = name;
        row.m_Excluded = std::find(excluded.begin(), excluded.end(), name) != excluded.end();
        if (gui != nullptr && list != nullptr)
        {
            row.m_Item = new CStandardlistboxItem(gui, parent, ROW_TYPE);
            list->AddRow(row.m_Item, false);
        }
        m_Rows.push_back(row);
        // The reference is used during this call only. The handlers look rows up by widget, so
        // m_Rows may move its rows as it grows.
        AttachRow(m_Rows.back());
    }
    if (m_List != nullptr)
    {
        m_List->Relayout();
        m_List->RefreshRows();
    }
}

void CChatRecipientRows::Follow(const std::vector<CHumanPlayer>& players, CGui* gui, C3dObjectGroup* parent,
                                CListBox* list)
{
    // The sizes are compared first, which keeps the index below inside both lists. Order counts
    // too: the same names in another order are a change.
    bool same = list == m_List && players.size() == m_Rows.size();
    for (std::size_t index = 0; same && index < players.size(); ++index)
        same = players[index].GetName() == m_Rows[index].m_Name;
    if (same)
        return;
    std::vector<std::string> names;
    for (const CHumanPlayer& player : players)
        names.push_back(player.GetName());
    Rebuild(names, gui, parent, list);
}

void CChatRecipientRows::AttachRow(SRow& row)
{
    CWindow* window = WindowOf(row.m_Item);
    if (window == nullptr)
        return;
    CGuiObject* name = window->FindButton(NAME_BUTTON);
    // Only the label is cleaned; m_Name keeps the name as the player has it, for matching in
    // Follow and for GetRecipients.
    SetButtonLabel(name, CleanPlayerText(row.m_Name));
    if (auto* button = dynamic_cast<CButton*>(name))
        button->AddObserver(&m_NameGlue);
    if (CCheckBox* shield = window->FindCheckBox(SHIELD_BOX))
        shield->AddObserver(&m_ShieldGlue);
    ShowMark(row);
}

void CChatRecipientRows::ShowMark(const SRow& row) const
{
    CWindow* window = WindowOf(row.m_Item);
    if (window == nullptr)
        return;
    // Set silently, so that showing a mark isn't taken for a press and sent back to
    // OnShieldChanged.
    if (CCheckBox* shield = window->FindCheckBox(SHIELD_BOX))
        shield->SetCheckedSilently(row.m_Excluded);
    SetElementShown(window->FindIcon(STRIKE_OUT_ICON), row.m_Excluded);
}

// The row must be below GetCount(); it isn't checked.
void CChatRecipientRows::SetExcluded(std::size_t row, bool excluded)
{
    m_Rows[row].m_Excluded = excluded;
    ShowMark(m_Rows[row]);
}

// The rule tells who stays in, so its answer is negated into the mark. Row n must belong to player
// n, so Follow has to have run for the same players.
template <class TRule>
void CChatRecipientRows::IncludeWhere(const std::vector<CHumanPlayer>& players, TRule rule)
{
    // If the lists differ in length, rows beyond the last player keep their marks.
    const std::size_t pairs = std::min(players.size(), m_Rows.size());
    for (std::size_t index = 0; index < pairs; ++index)
        SetExcluded(index, !rule(players[index].GetCountry()));
}

void CChatRecipientRows::IncludeAllies(const std::vector<CHumanPlayer>& players, const CCountryTag& local)
{
    IncludeWhere(players, [&local](const CCountryTag& country) {
        if (country == local)
            return true;
        const CDiplomacyStatus* relation = RelationOf(local, country);
        // Either tie is enough: a direct alliance, or the same real faction without one.
        return (relation != nullptr && relation->HasAlliance()) || SharesRealFaction(local, country);
    });
}

void CChatRecipientRows::IncludeEnemies(const std::vector<CHumanPlayer>& players, const CCountryTag& local)
{
    IncludeWhere(players, [&local](const CCountryTag& country) {
        if (country == local)
            return true;
        const CDiplomacyStatus* relation = RelationOf(local, country);
        // A country without a relation to the local player is not at war with it, so it is struck
        // out.
        return relation != nullptr && relation->HasWar();
    });
}

void CChatRecipientRows::IncludeAll()
{
    for (std::size_t index = 0; index < m_Rows.size(); ++index)
        SetExcluded(index, false);
}

void CChatRecipientRows::IncludeNone()
{
    for (std::size_t index = 0; index < m_Rows.size(); ++index)
        SetExcluded(index, true);
}

std::vector<std::string> CChatRecipientRows::GetRecipients() const
{
    std::vector<std::string> names;
    for (const SRow& row : m_Rows)
        if (!row.m_Excluded)
            names.push_back(row.m_Name);
    return names;
}

bool CChatRecipientRows::IsToEveryone() const
{
    // Three rows with one struck out give 2 >= 3, so not everyone; without rows 0 >= 0 holds and
    // the line goes to everyone.
    return GetRecipients().size() >= m_Rows.size();
}

void CChatRecipientRows::OnNameClicked(CButton* button)
{
    for (std::size_t index = 0; index < m_Rows.size(); ++index)
    {
        const CWindow* window = WindowOf(m_Rows[index].m_Item);
        // Compared by address, since the buttons of all rows carry the same element name.
        if (window != nullptr && window->FindButton(NAME_BUTTON) == button)
            return SetExcluded(index, !m_Rows[index].m_Excluded);
    }
}

void CChatRecipientRows::OnShieldChanged(CCheckBox* box)
{
    for (SRow& row : m_Rows)
    {
        const CWindow* window = WindowOf(row.m_Item);
        if (window != nullptr && window->FindCheckBox(SHIELD_BOX) == box)
        {
            // The box has already changed, so its state is taken over rather than flipped;
            // ShowMark then updates the strike-out icon.
            row.m_Excluded = box->IsChecked();
            ShowMark(row);
        }
    }
}
