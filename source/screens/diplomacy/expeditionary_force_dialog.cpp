// The expeditionary force's request dialog and its unit browser.

#include "screens/diplomacy/expeditionary_force_dialog.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/expeditionary_force_action.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "rules/date_text.h"
#include "rules/defines.h"
#include "screens/continent_buttons.h"
#include "text/localised_text.h"
#include "text/player_text.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_size_mark.h"

#include <algorithm>
#include <functional>

namespace
{
// Lets the player pick one unit, with the units beneath it, to send, send back or take back as an
// expeditionary force. ListUnits walks a country's units into rows with depths, RebuildList turns
// them into CBrowserItem rows, and Update compares the row count each time to choose between
// refreshing and rebuilding. A tick on a row goes to SelectRow, which stores the unit in both
// m_Chosen and the request; the two must change together, because CanAgree reads the first and
// tests the second. Rows refer back to the dialog, so the dialog deletes them in its destructor.
constexpr int INTEL_TO_SEE_TYPE = 3;

bool IsOnTab(const CUnit& unit, int tab)
{
    switch (tab)
    {
    case CExpeditionaryForceDialog::ARMY_TAB: return unit.IsLand();
    case CExpeditionaryForceDialog::NAVY_TAB: return unit.IsNaval();
    case CExpeditionaryForceDialog::AIR_TAB: return unit.IsAir();
    default: return false;
    }
}

std::string LocationName(const CUnit& unit)
{
    return unit.GetLocation() != nullptr ? unit.GetLocation()->GetName() : std::string();
}
} // namespace

// A unit of level 0 can be listed but not chosen. That is settled once, at construction, and both
// Tick and OnTicked rely on it.
CBrowserItem::CBrowserItem(CInGameIdler& shell, CExpeditionaryForceDialog& dialog, CUnit& unit, int depth)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Dialog(dialog),
      m_Unit(&unit), m_Depth(depth), m_Choosable(unit.GetLevel() != 0), m_BoxGlue(this), m_ExpandGlue(this)
{
    m_BoxGlue.m_OnCheck = &CBrowserItem::OnTicked;
    m_BoxGlue.m_OnUncheck = &CBrowserItem::OnUnticked;
    m_ExpandGlue.m_OnClick = &CBrowserItem::OnExpand;
    if (m_Window == nullptr)
        return;
    m_Expand = dynamic_cast<CButton*>(m_Window->FindButton(EXPAND_BUTTON));
    if (m_Expand != nullptr)
        m_Expand->AddObserver(&m_ExpandGlue);
    m_CheckBox = m_Window->FindCheckBox(CHECK_BOX);
    if (m_CheckBox != nullptr)
    {
        m_CheckBox->AddObserver(&m_BoxGlue);
        m_CheckBox->SetEnabled(m_Choosable);
    }
    // Unit names may come from another player.
    SetElementText(*m_Window, "name", CleanPlayerText(unit.GetName()));
    SetElementText(*m_Window, "location", LocationName(unit));
    std::string sprite = "GFX_counter_";
    // Below intel level 3, or for a unit without subunits, the name stays the bare prefix. The
    // icon is then changed only if the graphics know a sprite of exactly that name; otherwise it
    // keeps the one it has.
    if (unit.GetIntelLevel() >= INTEL_TO_SEE_TYPE && !unit.GetSubUnits().empty())
        sprite += unit.GetSubUnits().front()->GetType().GetKey();
    CGraphics* graphics = shell.GetGraphics();
    if (CIcon* icon = m_Window->FindIcon("counter_type");
        icon != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
        icon->ReplaceSprite(sprite);
    // The parameter is the size mark plus one: a mark of 0 gives 1, a mark of 2 gives 3.
    if (CIcon* size = m_Window->FindIcon("counter_size"))
        size->SetObjectParameter(1 + GetUnitSizeMark(unit));
    Refresh();
}

CBrowserItem::~CBrowserItem()
{
    Detach();
}

void CBrowserItem::DestroyWindow()
{
    // The observers come off while the box and button still exist. Detach also nulls both
    // pointers, so the destructor's call is harmless.
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CBrowserItem::Detach()
{
    if (m_CheckBox != nullptr)
        m_CheckBox->RemoveObserver(&m_BoxGlue);
    if (m_Expand != nullptr)
        m_Expand->RemoveObserver(&m_ExpandGlue);
    m_CheckBox = nullptr;
    m_Expand = nullptr;
}

void CBrowserItem::Refresh()
{
    CUnit* unit = m_Unit.Get();
    // Indentation and the expand button are kept up for land units alone, and a row whose unit is
    // gone is left as it is.
    if (unit == nullptr || !unit->IsLand() || m_Window == nullptr)
        return;
    SetButtonEnabled(m_Expand, !unit->GetChildren().empty());
    const SGuiPoint offset = GetGuiPosition(m_Shell.GetGui(), "browser_offset");
    const SGuiPoint at = m_Window->GetPosition();
    // The indent grows by one offset per level: with an offset of 15, a unit at depth 2 stands at
    // 30 and a top unit at 0.
    const int x = m_Depth * offset.m_X;
    if (at.m_X != x)
        m_Window->SetPosition({static_cast<std::int16_t>(x), at.m_Y});
}

void CBrowserItem::Tick()
{
    // Set silently because a notification here would lead through OnTicked back into SelectRow,
    // which is itself a caller of Tick.
    if (m_CheckBox != nullptr && m_Choosable)
        m_CheckBox->SetCheckedSilently(true);
}

void CBrowserItem::Untick()
{
    if (m_CheckBox != nullptr)
        m_CheckBox->SetCheckedSilently(false);
}

void CBrowserItem::OnTicked()
{
    // A tick on a row that cannot be chosen is taken back, and the dialog's current choice stays.
    if (m_Choosable)
        m_Dialog.SelectRow(*this);
    else
        Untick();
}

void CBrowserItem::OnUnticked()
{
    m_Dialog.UnselectRow(*this);
}

// The list follows on the dialog's next frame.
void CBrowserItem::OnExpand()
{
    // The flag lives on the unit, not the row, so it survives rebuilds. Opening a unit with three
    // qualifying children makes ListUnits return three more entries, and the changed count
    // triggers the rebuild.
    if (CUnit* unit = m_Unit.Get())
        unit->SetBrowserExpanded(!unit->IsBrowserExpanded());
}

CExpeditionaryForceDialog::CExpeditionaryForceDialog(CInGameIdler& shell, const CDiplomaticAction& action,
                                                     CDiplomacyView& view)
    : CDiplomaticRequestDialog(shell, action, view, WINDOW_TYPE), m_TabGlue(this)
{
    m_TabGlue.m_OnButtonClicked = &CExpeditionaryForceDialog::OnTabButton;
    // For any other action the dialog stays bare. Update and IsStillValid repeat this type test,
    // and the unchecked casts in GetExpedition and GetMutableExpedition depend on it.
    if (GetWindow() == nullptr || dynamic_cast<const CSendExpeditionaryForceAction*>(&GetRequest()) == nullptr)
        return;
    m_TabButtons = HookButtons({"ArmyButton", "AirButton", "NavyButton"}, m_TabGlue);
    // The cloned action may already carry a unit; clearing it matches m_Chosen, which starts out
    // null.
    GetMutableExpedition().SetUnit(nullptr);
    RebuildList();
    RefreshDescription();
    HideChance();
}

CExpeditionaryForceDialog::~CExpeditionaryForceDialog()
{
    Detach();
    // Rows hold a reference to this dialog and report their ticks to it, so they go while it still
    // exists.
    if (CListBox* list = GetList())
        list->DeleteAllRows();
}

void CExpeditionaryForceDialog::Detach()
{
    UnhookButtons(m_TabButtons, m_TabGlue);
}

const CSendExpeditionaryForceAction& CExpeditionaryForceDialog::GetExpedition() const
{
    return static_cast<const CSendExpeditionaryForceAction&>(GetRequest());
}

CSendExpeditionaryForceAction& CExpeditionaryForceDialog::GetMutableExpedition()
{
    return static_cast<CSendExpeditionaryForceAction&>(GetMutableRequest());
}

CListBox* CExpeditionaryForceDialog::GetList() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(LIST) : nullptr;
}

// Sending lends the actor's own units that are nobody's loan; sending back
// returns what the recipient lent the actor; taking back recalls what the
// actor lent the recipient. Only the top of a lent tree starts the list.
std::vector<CExpeditionaryForceDialog::SListed> CExpeditionaryForceDialog::ListUnits() const
{
    std::vector<SListed> listed;
    const CSendExpeditionaryForceAction& action = GetExpedition();
    // A false value means the units are already on loan. Sending and sending back both search the
    // actor's units; taking back searches the recipient's. The lender to match is the recipient
    // when sending back and the actor when taking back.
    const bool hosted = !action.GetValue();
    const bool sendBack = action.GetClaimType() == CSendExpeditionaryForceAction::SEND;
    const CCountry* home = (!hosted || sendBack ? action.GetActor() : action.GetRecipient()).GetCountry();
    const CCountryTag& match = sendBack ? action.GetRecipient() : action.GetActor();
    if (home == nullptr)
        return listed;
    const COrvDate& endDate = CDefines::GetInstance().GetEndDate();
    const auto qualifies = [&](const CUnit& unit, int depth) {
        const CCountryTag& owner = unit.GetExpeditionaryOwner();
        // Index 0 as expeditionary owner marks a unit that is nobody's loan.
        const bool lent = owner.GetIndex() != 0;
        if (hosted ? (!lent || owner.GetIndex() != match.GetIndex()) : lent)
            return false;
        if (!IsOnTab(unit, m_Tab))
            return false;
        // A loan that ends before the defines' end date is left out. At depth 0, so is a unit
        // whose parent is on loan from the same lender, since the walk reaches it through that
        // parent.
        if (hosted)
            return !(unit.GetExpeditionaryEnd() < endDate) &&
                   !(depth == 0 && unit.GetParent() != nullptr &&
                     unit.GetParent()->GetExpeditionaryOwner().GetIndex() == match.GetIndex());
        // A country's unit list holds subordinate units too. On the army tab these are skipped at
        // the top, or they would appear a second time under an expanded parent; on the other tabs,
        // which never descend, they are listed directly.
        return !(m_Tab == ARMY_TAB && depth == 0 && unit.GetParent() != nullptr);
    };
    // A std::function rather than a plain lambda, because the body has to call itself by name.
    const std::function<void(const std::vector<CUnit*>&, int)> walk = [&](const std::vector<CUnit*>& units,
                                                                            int depth) {
        for (CUnit* unit : units)
        {
            if (unit == nullptr || !qualifies(*unit, depth))
                continue;
            // A unit goes in before its children, so its descendants directly follow it.
            // TickFollowing depends on this order.
            listed.push_back({unit, depth});
            if (m_Tab == ARMY_TAB && unit->IsBrowserExpanded())
                walk(unit->GetChildren(), depth + 1);
        }
    };
    std::vector<CUnit*> top;
    for (const std::unique_ptr<CUnit>& unit : home->GetUnits().GetUnits())
        top.push_back(unit.get());
    walk(top, 0);
    return listed;
}

int CExpeditionaryForceDialog::CountRows() const
{
    return static_cast<int>(ListUnits().size());
}

// Counts the units beneath this one that expansion opens up, without the unit itself. An expanded
// unit with two children, the first expanded with three of its own, gives (1 + 3) + (1 + 0) = 5; a
// collapsed unit gives 0.
int CExpeditionaryForceDialog::CountVisibleRows(const CUnit& unit)
{
    if (!unit.IsBrowserExpanded())
        return 0;
    int rows = 0;
    for (const CUnit* child : unit.GetChildren())
        rows += 1 + CountVisibleRows(*child);
    return rows;
}

// Counts the unit and its whole tree whatever is expanded: the same example gives 1 + (1 + 3) + 1
// = 6. The description uses this number because collapsed units belong to the force as well.
int CExpeditionaryForceDialog::CountTree(const CUnit& unit)
{
    int count = 1;
    for (const CUnit* child : unit.GetChildren())
        count += CountTree(*child);
    return count;
}

void CExpeditionaryForceDialog::RebuildList()
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    // Scroll and row count are read before the rows go, as both are needed to restore the position
    // below.
    const float scroll = list->GetScrollPosition();
    const int before = list->GetRowCount();
    list->DeleteAllRows();
    // The rows are handed to the list, which frees them in DeleteAllRows; any pointer to an old
    // row is dead after a rebuild.
    for (const SListed& listed : ListUnits())
        list->AddRow(new CBrowserItem(GetShell(), *this, *listed.m_Unit, listed.m_Depth), false);
    list->Relayout();
    // New rows start without the choice, so it is applied again. If the chosen unit is not on this
    // tab, no row matches, yet m_Chosen and the request keep it.
    if (!m_Chosen.IsNull())
        PreselectUnit(m_Chosen);
    // Skipped on the first fill, which also avoids dividing by zero. Later the position scales
    // with the row count: 40 among 10 rows becomes 60 among 15.
    if (before > 0)
    {
        const float position = scroll * static_cast<float>(list->GetRowCount()) / static_cast<float>(before);
        if (position > -1.0f)
            list->SetScrollPosition(position);
    }
}

void CExpeditionaryForceDialog::PreselectUnit(const CRef<CUnit>& unit)
{
    CListBox* list = GetList();
    if (list == nullptr || unit.IsNull())
        return;
    const std::vector<CStandardlistboxItem*> rows(list->GetOptions().begin(), list->GetOptions().end());
    for (CStandardlistboxItem* option : rows)
    {
        auto& row = static_cast<CBrowserItem&>(*option);
        // Rows are matched by the unit's id, since a rebuild has replaced the row objects.
        if (row.GetUnit().GetId() == unit.GetId())
            SelectRow(row);
    }
}

void CExpeditionaryForceDialog::TickFollowing(const CBrowserItem& row, int count, bool ticked) const
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    bool after = false;
    for (CStandardlistboxItem* option : list->GetOptions())
    {
        if (option == &row)
        {
            after = true;
            continue;
        }
        // The count is used up only after the chosen row has been passed. With a count of 2 and
        // rows A, chosen, B, C, D, the boxes of B and C change; A comes too early and D finds the
        // count at 0.
        if (!after || count-- <= 0)
            continue;
        auto& follower = static_cast<CBrowserItem&>(*option);
        if (ticked)
            follower.Tick();
        else
            follower.Untick();
    }
}

// The chosen row's own box is ticked as well: after a rebuild or a
// preselection no click has ticked it.
void CExpeditionaryForceDialog::SelectRow(CBrowserItem& row)
{
    CUnit* unit = const_cast<CRef<CUnit>&>(row.GetUnit()).Get();
    // Nothing has been changed yet at this point, so a vanished or level 0 unit leaves the earlier
    // choice standing.
    if (unit == nullptr || unit->GetLevel() == 0)
        return;
    // The other boxes are cleared first, so one choice holds at a time. Done after TickFollowing,
    // this would wipe the ticks of the units beneath the chosen one.
    if (CListBox* list = GetList())
        for (CStandardlistboxItem* option : list->GetOptions())
            if (option != &row)
                static_cast<CBrowserItem*>(option)->Untick();
    m_Chosen = CRef<CUnit>(unit);
    row.Tick();
    TickFollowing(row, CountVisibleRows(*unit), true);
    GetMutableExpedition().SetUnit(unit);
    RefreshDescription();
}

void CExpeditionaryForceDialog::UnselectRow(CBrowserItem& row)
{
    CUnit* unit = const_cast<CRef<CUnit>&>(row.GetUnit()).Get();
    // The choice is dropped even if the row's unit is gone; only the rows beneath it then keep
    // their state, as their number can no longer be counted.
    m_Chosen = CRef<CUnit>();
    row.Untick();
    if (unit != nullptr)
        TickFollowing(row, CountVisibleRows(*unit), false);
    GetMutableExpedition().SetUnit(nullptr);
    RefreshDescription();
}

void CExpeditionaryForceDialog::ShowTab(int tab)
{
    // The tab is set first because ListUnits reads it during the rebuild.
    m_Tab = tab;
    RebuildList();
}

void CExpeditionaryForceDialog::OnTabButton(CButton* button)
{
    if (IsButton(button, "AirButton"))
        ShowTab(AIR_TAB);
    else if (IsButton(button, "NavyButton"))
        ShowTab(NAVY_TAB);
    else if (IsButton(button, "ArmyButton"))
        ShowTab(ARMY_TAB);
}

void CExpeditionaryForceDialog::RefreshDescription()
{
    const CSendExpeditionaryForceAction& action = GetExpedition();
    std::string description;
    if (action.GetValue())
        description = GetLocalisedTextWithParameter("RECIPIENT", "SENDEXPEDNEWDESC", action.GetRecipient().GetName());
    else
    {
        const bool sendBack = action.GetClaimType() == CSendExpeditionaryForceAction::SEND;
        const EDiplomacyDefine wait =
            sendBack ? EDiplomacyDefine::EXPEDITION_RETURN_TIME : EDiplomacyDefine::EXPEDITION_RECLAIM_TIME;
        COrvDate back = CCurrentGameState::Get().GetDate();
        // The raw value counts thousandths of a day, and the integer division drops any fraction
        // before the hours are made: 30000 gives 30 days or 720 hours, while 1500 gives 1 day or
        // 24 hours.
        back.AddHours(CDefines::GetInstance().Get(wait).GetRaw() / 1000 * 24);
        CLocalisedText text("RETRIEVEEXPEDNEWDESC");
        // The country named is the one the unit returns to: the recipient when sending back, the
        // actor when taking back.
        text.SetParameter("RECIPIENT", (sendBack ? action.GetRecipient() : action.GetActor()).GetName());
        text.SetParameter("DATE", ToLongText(back));
        description = text.Format(GetCurrentTextFormat());
    }
    CUnit* unit = m_Chosen.Get();
    // The second part is added only while a unit is chosen and still exists, so SelectRow and
    // UnselectRow both refresh the text.
    if (unit != nullptr)
    {
        CLocalisedText text(unit->IsNaval() ? "EXPEDNEWDESC_NAVY" : unit->IsAir() ? "EXPEDNEWDESC_AIR" : "EXPEDNEWDESC_ARMY");
        text.SetParameter("UNIT", CleanPlayerText(unit->GetName()));
        text.SetParameter("NUM", CountTree(*unit));
        text.SetParameter("PROV", LocationName(*unit));
        description += text.Format(GetCurrentTextFormat());
    }
    SetDescription(description);
}

bool CExpeditionaryForceDialog::CanAgree() const
{
    return !m_Chosen.IsNull() && IsPossible();
}

bool CExpeditionaryForceDialog::Update()
{
    if (GetWindow() != nullptr && dynamic_cast<const CSendExpeditionaryForceAction*>(&GetRequest()) != nullptr)
    {
        // While the number of rows is unchanged they are refreshed in place, which keeps ticks and
        // scroll position; a different number rebuilds the list.
        if (CListBox* list = GetList(); list != nullptr && CountRows() == list->GetRowCount())
        {
            for (CStandardlistboxItem* row : list->GetOptions())
                row->Refresh();
        }
        else
            RebuildList();
        // Asked again on every update, as the choice and the game state can both change while the
        // dialog is open.
        EnableAgree(CanAgree());
    }
    return CDiplomaticRequestDialog::Update();
}

void CExpeditionaryForceDialog::Agree()
{
    // Tested again at the press, because the button reflects the last update. The dialog closes
    // either way.
    if (CanAgree())
    {
        PostDated();
        GetView().EnableActionList();
    }
    Close();
}

void CExpeditionaryForceDialog::Decline()
{
    RebuildShownActions();
    Close();
}

bool CExpeditionaryForceDialog::IsStillValid() const
{
    // Unlike the standard dialog, this one does not end when the request is impossible: it opens
    // with no unit chosen and has to stay open for the player to pick one. The agree button
    // carries that test instead.
    return dynamic_cast<const CSendExpeditionaryForceAction*>(&GetRequest()) != nullptr && IsNewestRequest();
}
