// The deployment side bar, its two kinds of rows and its drag into the
// order-of-battle browser.

#include "screens/unitpanel/side_menu_deploy.h"

#include "application/in_game_idler.h"
#include "commands/queue_commands.h"
#include "country/country.h"
#include "stagedsetup/staged_setup_manager.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "net/session.h"
#include "screens/oob/oob_browser.h"
#include "screens/unitpanel/unit_row_counter.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include <cstdint>

namespace
{
using unit_row_counter::FindRowButton;
using unit_row_counter::SetRowText;
// A single byte, written as an escape so that the encoding of this source cannot change it.
// ListSubUnits puts it directly before the type name, with no space between.
constexpr char INLINE_ICON_MARK = '\xA3';




// The setup has to be active as well: a confirmation alone does not lock the rows.
// CDeploymentEntry::RefreshWidgets disables the select button while this holds.
bool IsStageConfirmed()
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    return setup.IsActive() && setup.HasLocalPlayerConfirmed();
}

// Null for a deployment that carries no unit and also for a null deployment, so callers can pass
// on the result of a lookup unchecked. A null result sends a row down the path without target
// list, counter and drag.
CUnit* WaitingUnitOf(const CDeployment* deployment)
{
    const auto* unitDeployment = dynamic_cast<const CUnitDeployment*>(deployment);
    return unitDeployment != nullptr ? unitDeployment->GetUnit() : nullptr;
}

// Shared by the click on a target row and the drop in the browser. It changes nothing itself: the
// deployment and the target travel in the command as ids, and without a session nothing is posted.
// A target without a location gives province id 0.
void PostDeploy(CInGameIdler& shell, const CID& deployment, const CUnit& target)
{
    const CProvince* location = target.GetLocation();
    if (CSession* session = shell.GetSession())
        session->PostCommand(std::make_unique<CDeployUnitCommand>(location != nullptr ? location->GetProvinceID() : 0,
                                                                  shell.GetPlayerTag(), deployment, target.GetId()));
}

// "£type name" per sub-unit, one a line.
std::string ListSubUnits(const CUnit& unit)
{
    std::string text;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        text += INLINE_ICON_MARK + subUnit->GetType().GetName() + " " + subUnit->GetName() + "\n";
    return text;
}

// Counts sub-units, not units: air units of 2 and 1 sub-units on the base give 3, and a unit of
// another arm adds nothing.
int CountAirBasedOn(const CUnitBase& base)
{
    int planes = 0;
    for (const CUnit* unit : base.GetUnits())
        planes += unit->IsAir() ? unit->GetSubUnitCount() : 0;
    return planes;
}

// A carrier air group fits an air unit on a carrier only while the carrier
// has room for another plane.
bool CarrierIsFull(const CUnit& unit)
{
    const CUnitBase* base = unit.GetBase();
    const CAir* air = unit.AsAir();
    const CShip* ship = air != nullptr ? air->GetCarrierShip() : nullptr;
    // The limit holds only for a target based on a carrier whose ship is known; anywhere else the
    // answer is "not full".
    if (base == nullptr || !base->IsCarrier() || ship == nullptr)
        return false;
    // The statistic is in thousandths and the division drops the fraction, so raw 2500 gives room
    // for 2. With 2 planes based there the carrier is full, with 1 it is not.
    const std::int64_t capacity = ship->GetType().GetStatistic(STAT_CARRIER_SIZE).GetRaw() / 1000;
    return capacity <= CountAirBasedOn(*base);
}

// The first sub-unit's type speaks for the whole unit, and a unit that has no such type counts as
// not being a group.
bool FirstIsCarrierAirGroup(const CUnit& unit)
{
    const CSubUnitDefinition* type = unit.GetFirstSubUnitType();
    return type != nullptr && type->IsCag();
}

// Decides whether the waiting unit can be offered this target, by the arm of both. Pairs of
// different arms end in false, except that for a land unit without exactly one sub-unit the answer
// is left to CanAttachChild.
bool MayJoin(const CUnit& unit, const CUnit& target, const CCountry& owner)
{
    if (unit.IsLand())
    {
        // A unit of one sub-unit is treated as a brigade to be added, so the target needs a free
        // place below the owner's maximum: with a maximum of 5, a target of 4 passes and one of 5
        // does not. Any other unit would become a child of the target in the chain of command.
        if (unit.GetSubUnitCount() == 1)
            return target.IsLand() && target.GetSubUnitCount() < owner.GetMaxSubUnitsInUnit();
        return target.CanAttachChild(unit, false);
    }
    if (unit.IsAir() && target.IsAir())
    {
        const bool group = FirstIsCarrierAirGroup(unit);
        if (group && CarrierIsFull(target))
            return false;
        // A carrier air group that got past the room check may join any air unit. Other planes may
        // join an empty unit or one that does not start with a carrier air group.
        return target.GetSubUnitCount() == 0 || !FirstIsCarrierAirGroup(target) || group;
    }
    return unit.IsNaval() && target.IsNaval();
}
} // namespace

// The callback holds the deployment's id and looks it up on each call, because the deployment may
// have left the player's queue while the drag was under way.
bool CDeploymentDropCallback::CanDeployAt(const CUnit& target) const
{
    const CCountry* player = m_Shell.GetPlayerTag().GetCountry();
    const CDeployment* deployment = player != nullptr ? FindWaitingDeployment(*player, m_Deployment) : nullptr;
    return deployment != nullptr && target.GetLocation() != nullptr && deployment->CanPlaceAt(*target.GetLocation());
}

void CDeploymentDropCallback::OnDrop(CUnit& target)
{
    PostDeploy(m_Shell, m_Deployment, target);
}

CDeploymentMenuMouseObserver::~CDeploymentMenuMouseObserver()
{
    DropCallback();
}

// The browser never keeps a callback that is gone.
void CDeploymentMenuMouseObserver::DropCallback()
{
    if (m_Callback == nullptr)
        return;
    COOBBrowser* browser = m_Shell.GetOrderOfBattleBrowser();
    // The drag is reset only if the browser is using this very callback, so a drag started
    // elsewhere goes on. It must happen before the callback is freed, or the browser would be left
    // with a dangling pointer.
    if (browser != nullptr && browser->GetDeploymentCallback() == m_Callback.get())
        browser->ResetDrag();
    m_Callback.reset();
}

// Called when a row is pressed. No drag starts yet: Update waits until the pointer is over the
// order-of-battle browser.
void CDeploymentMenuMouseObserver::Arm(const CID& deployment)
{
    m_Armed = deployment;
    m_DragArmed = true;
}

void CDeploymentMenuMouseObserver::Reset()
{
    m_Armed = CID();
    m_DragArmed = false;
}

// Turns an armed press into a drag once the pointer enters the browser's window. If the bar or the
// browser is not open, the press is forgotten.
void CDeploymentMenuMouseObserver::Update()
{
    COOBBrowser* browser = m_Shell.GetOrderOfBattleBrowser();
    if (m_Bar == nullptr || !m_Bar->IsOpen() || browser == nullptr || !browser->IsOpen())
    {
        Reset();
        return;
    }
    const CWindow* window = browser->GetMainWindow();
    if (!m_DragArmed || window == nullptr)
        return;
    const SMousePoint pointer = m_Shell.GetMousePosition();
    const int left = browser->GetLeft();
    const int top = window->GetLayoutPosition().m_Y;
    // The edges count as inside: with a left of 100 and a width of 300, positions 100 to 400 pass.
    if (pointer.m_X < left || pointer.m_X > left + browser->GetWidth() || pointer.m_Y < top ||
        pointer.m_Y > top + window->GetSize().m_Y)
        return;
    CUnit* unit = WaitingUnitOf(m_Bar->FindDeployment(m_Armed));
    if (unit == nullptr)
        return;
    // The old callback must be detached from the browser first, because the assignment below
    // destroys it.
    DropCallback();
    m_Callback = std::make_unique<CDeploymentDropCallback>(m_Armed, m_Shell);
    // A unit of one sub-unit is dragged as that sub-unit, in line with MayJoin, which treats it as
    // a brigade to be added to the target.
    if (unit->GetSubUnitCount() == 1)
        browser->BeginSubUnitDrag(unit->GetSubUnits().front().get(), m_Callback.get());
    else
        browser->BeginUnitDrag(unit, m_Callback.get());
    // Disarms the press so that the next update does not begin the same drag again. The callback
    // is kept, as the browser goes on using it.
    Reset();
}

// The row keeps the deployment's id and not its address, since the deployment can leave the queue
// while the row still stands; the handlers look it up again through the bar.
CDeploymentEntry::CDeploymentEntry(CInGameIdler& shell, CSideMenuDeploy& bar, const CDeployment& deployment)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Bar(bar),
      m_Deployment(deployment.GetId()), m_SelectGlue(this)
{
    m_SelectGlue.m_OnClick = &CDeploymentEntry::Select;
    m_SelectGlue.m_OnPress = &CDeploymentEntry::OnSelectPressed;
    if (CButton* select = FindRowButton(m_Window, "select"))
        select->AddObserver(&m_SelectGlue);
    SetRowText(m_Window, "name", deployment.GetName());
    const CUnit* unit = WaitingUnitOf(&deployment);
    // Remembered for ShowObject, which has to hide the counter again on a row without a unit.
    m_HasCounter = unit != nullptr;
    if (unit != nullptr)
        unit_row_counter::Show(shell.GetGui(), m_Window, *unit, false);
    else
        HideCounter();
}

void CDeploymentEntry::HideCounter() const
{
    if (m_Window != nullptr)
        for (const char* name : {"counter_type", "counter_size"})
            if (CIcon* icon = m_Window->FindIcon(name))
                icon->Hide();
}

// The counter icons are hidden after the base call, so that showing the row does not bring back an
// empty counter.
void CDeploymentEntry::ShowObject()
{
    CStandardlistboxItem::ShowObject();
    if (!m_HasCounter)
        HideCounter();
}

CDeploymentEntry::~CDeploymentEntry()
{
    if (CButton* select = FindRowButton(m_Window, "select"))
        select->RemoveObserver(&m_SelectGlue);
    // A press armed for this row's deployment ends with the row. Rows armed for other deployments
    // are left alone, so deleting one row does not cancel a press on another.
    CDeploymentMenuMouseObserver& hook = m_Bar.GetDragHook();
    if (hook.GetArmedDeployment() == m_Deployment)
        hook.Reset();
}

void CDeploymentEntry::RefreshWidgets()
{
    unit_row_counter::SetButtonEnabled(FindRowButton(m_Window, "select"), !IsStageConfirmed());
}

// The press comes before the click, so a drag can be armed while the button is still held. A
// deployment without a unit clears the hook, which might still hold an earlier row's id.
void CDeploymentEntry::OnSelectPressed()
{
    if (WaitingUnitOf(m_Bar.FindDeployment(m_Deployment)) != nullptr)
        m_Bar.GetDragHook().Arm(m_Deployment);
    else
        m_Bar.GetDragHook().Reset();
}

// A completed click makes the deployment the one being placed. If it carries a unit, the bar also
// turns to the list of targets; otherwise the shell's selection is cleared.
void CDeploymentEntry::Select()
{
    const CDeployment* deployment = m_Bar.FindDeployment(m_Deployment);
    if (deployment == nullptr)
        return;
    // The press that led to this click has armed the hook; without the reset, moving the pointer
    // over the browser later would start a drag.
    m_Bar.GetDragHook().Reset();
    m_Bar.SetPlacement(deployment);
    // ShowTargets only sets flags, and the rows are deleted at the bar's next update. This row is
    // therefore not destroyed inside its own click handler, and the id passed by reference stays
    // valid.
    if (WaitingUnitOf(deployment) != nullptr)
        m_Bar.ShowTargets(m_Deployment);
    else
        m_Shell.ClearSelection();
}

CDeploymentTargetEntry::CDeploymentTargetEntry(CInGameIdler& shell, CSideMenuDeploy& bar,
                                               const CDeployment& deployment, CUnit& target)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Bar(bar),
      m_Deployment(deployment.GetId()), m_Target(&target), m_SelectGlue(this)
{
    m_SelectGlue.m_OnClick = &CDeploymentTargetEntry::Select;
    if (CButton* select = FindRowButton(m_Window, "select"))
        select->AddObserver(&m_SelectGlue);
    SetRowText(m_Window, "name", target.GetName());
    SetRowText(m_Window, "location", target.GetLocation() != nullptr ? target.GetLocation()->GetName() : std::string());
    unit_row_counter::Show(shell.GetGui(), m_Window, target, false);
}

CDeploymentTargetEntry::~CDeploymentTargetEntry()
{
    if (CButton* select = FindRowButton(m_Window, "select"))
        select->RemoveObserver(&m_SelectGlue);
}

CUnit* CDeploymentTargetEntry::GetTarget() const
{
    return m_Target.Get();
}

// A target can move after the list was built. If its new place no longer suits the deployment, the
// whole list is asked for anew. A vanished deployment is left to CSideMenuDeploy::Update.
void CDeploymentTargetEntry::RefreshWidgets()
{
    const CDeployment* deployment = m_Bar.FindDeployment(m_Deployment);
    const CUnit* target = m_Target.Get();
    if (deployment != nullptr && target != nullptr &&
        (target->GetLocation() == nullptr || !deployment->CanPlaceAt(*target->GetLocation())))
        m_Bar.ShowTargets(m_Deployment);
}

// Posts the deployment and ends the placement. If the deployment or the target is gone nothing is
// posted, but target mode is left in either case.
void CDeploymentTargetEntry::Select()
{
    const CDeployment* deployment = m_Bar.FindDeployment(m_Deployment);
    const CUnit* target = m_Target.Get();
    if (deployment != nullptr && target != nullptr)
    {
        PostDeploy(m_Shell, m_Deployment, *target);
        m_Bar.SetPlacement(nullptr);
    }
    m_Bar.LeaveTargetMode();
}

CSideMenuDeploy::CSideMenuDeploy(CInGameIdler& shell)
    : CWindowSideMenu(shell, "sidebar_deploy", std::make_unique<CDeploymentMenuMouseObserver>(shell)),
      m_CloseGlue(this)
{
    // The hook is created before the bar exists, so it learns of the bar only here; until then its
    // Update does nothing but reset itself.
    GetDragHook().SetBar(this);
    m_CloseGlue.m_OnClick = &CSideMenuDeploy::OnClose;
    // While the base constructor runs, a virtual call cannot reach this class's OnWindowMade, so a
    // window made there gets its close button bound here.
    BindClose(true);
}

CSideMenuDeploy::~CSideMenuDeploy()
{
    BindClose(false);
    // The rows must go while the bar is still whole, because the destructor of a queue row calls
    // back into GetDragHook.
    if (CListBox* list = GetList())
        list->DeleteAllRows();
}

CDeploymentMenuMouseObserver& CSideMenuDeploy::GetDragHook() const
{
    // The unchecked cast relies on the constructor, which hands the base exactly this type of
    // observer.
    return *static_cast<CDeploymentMenuMouseObserver*>(GetMouseObserver());
}

void CSideMenuDeploy::BindClose(bool attach)
{
    CButton* close = FindRowButton(GetWindow(), "close");
    if (close == nullptr)
        return;
    if (attach)
        close->AddObserver(&m_CloseGlue);
    else
        close->RemoveObserver(&m_CloseGlue);
}

void CSideMenuDeploy::OnWindowMade()
{
    BindClose(true);
}

bool CSideMenuDeploy::Reload()
{
    // The button and the rows belong to the present window, so the glue and the rows are taken off
    // before the base reloads. Binding the close button again is left to OnWindowMade.
    BindClose(false);
    if (CListBox* list = GetList())
        list->DeleteAllRows();
    const bool done = CWindowSideMenu::Reload();
    RebuildQueue();
    return done;
}

CListBox* CSideMenuDeploy::GetList() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(LIST_NAME) : nullptr;
}

CDeployment* CSideMenuDeploy::FindDeployment(const CID& id) const
{
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    return player != nullptr && !id.IsNull() ? FindWaitingDeployment(*player, id) : nullptr;
}

int CSideMenuDeploy::CountDeployments() const
{
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    return player != nullptr ? static_cast<int>(player->GetDeployments().size()) : 0;
}

// Opening the bar starts with the queue, whatever it showed before. The base call comes first
// because RebuildQueue shows the list only while the bar is open.
void CSideMenuDeploy::Show()
{
    CWindowSideMenu::Show();
    m_TargetMode = false;
    m_EnteringTargetMode = false;
    RebuildQueue();
}

void CSideMenuDeploy::Hide()
{
    CWindowSideMenu::Hide();
    SetPlacement(nullptr);
    m_EnteringTargetMode = false;
}

void CSideMenuDeploy::Refresh()
{
    if (m_TargetMode)
        ShowTargets(m_TargetDeployment);
    else
        RebuildQueue();
}

// Sets or, with null, ends the placement. m_Placing records that this bar set the shell's target
// object, so a call with null does not clear one that came from elsewhere.
void CSideMenuDeploy::SetPlacement(const CDeployment* deployment)
{
    if (m_Placing)
        GetShell().SetTargetObject(nullptr);
    m_Placing = deployment != nullptr;
    if (m_Placing)
        GetShell().SetTargetObject(deployment);
}

void CSideMenuDeploy::RebuildQueue()
{
    if (CGuiTextBox* title = GetWindow() != nullptr ? GetWindow()->FindTextBox("title_view_deploy") : nullptr)
        title->SetText(CLocalisedText("DEPLOY_UNITS").Format(GetCurrentTextFormat()));
    CListBox* list = GetList();
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    if (list == nullptr)
        return;
    list->Hide();
    list->DeleteAllRows();
    if (player != nullptr)
        for (const std::unique_ptr<CDeployment>& deployment : player->GetDeployments())
            list->AddRow(new CDeploymentEntry(GetShell(), *this, *deployment), false);
    list->Relayout();
    // A rebuild can also come from Reload while the bar is closed, and the list then has to stay
    // hidden.
    if (IsOpen())
        list->Show();
}

// Only notes the request: Update empties the list and fills it with targets. Rows rely on this
// delay, since they call it from their own handlers while the list is being walked.
void CSideMenuDeploy::ShowTargets(const CID& deployment)
{
    m_TargetDeployment = deployment;
    m_TargetMode = true;
    m_EnteringTargetMode = true;
    const CListBox* list = GetList();
    // -1 stands for a list without a scrollbar; UpdateQueue then leaves the position as it is.
    m_SavedQueueScroll = list != nullptr && list->GetScrollbar() != nullptr ? list->GetScrollPosition() : -1.0f;
}

std::vector<CUnit*> CSideMenuDeploy::ListTargets(const CUnitDeployment& deployment)
{
    std::vector<CUnit*> targets;
    const CUnit* unit = deployment.GetUnit();
    const CCountry* owner = deployment.GetCountry().GetCountry();
    if (unit == nullptr || owner == nullptr)
        return targets;
    // One pass over the owner's units for each command level puts the targets in order of level,
    // from LEVEL_THEATRE to LEVEL_NONE inclusive; within a level they keep the owner's order.
    for (int level = LEVEL_THEATRE; level <= LEVEL_NONE; ++level)
        for (const auto& owned : owner->GetUnits().GetUnits())
        {
            CUnit& target = *owned;
            // The location is tested before it is dereferenced for CanPlaceAt. Units with a valid
            // expeditionary owner are left out.
            if (target.GetLevel() != level || target.GetLocation() == nullptr ||
                !deployment.CanPlaceAt(*target.GetLocation()) || target.GetExpeditionaryOwner().IsValid())
                continue;
            if (MayJoin(*unit, target, *owner))
                targets.push_back(&target);
        }
    return targets;
}

// Expects the list and the window to exist, which Update has checked before the call. It clears
// target mode when there is nothing to offer, and the same update then goes on to the queue.
void CSideMenuDeploy::FillTargets()
{
    CListBox* list = GetList();
    const auto* deployment = dynamic_cast<const CUnitDeployment*>(FindDeployment(m_TargetDeployment));
    list->Hide();
    list->DeleteAllRows();
    list->Show();
    if (deployment == nullptr || deployment->GetUnit() == nullptr)
    {
        m_TargetMode = false;
        return;
    }
    if (CGuiTextBox* title = GetWindow()->FindTextBox("title_view_deploy"))
        title->SetText(CLocalisedText("DEPLOY_SEL_TARGET").Format(GetCurrentTextFormat()));
    for (CUnit* target : ListTargets(*deployment))
        list->AddRow(new CDeploymentTargetEntry(GetShell(), *this, *deployment, *target), false);
    list->Relayout();
    // Without this, an empty target list would be filled again on each update and the player would
    // never get back to the queue.
    if (list->GetRowCount() == 0)
        m_TargetMode = false;
}

void CSideMenuDeploy::Update()
{
    CWindowSideMenu::Update();
    CListBox* list = GetList();
    if (list == nullptr || GetWindow() == nullptr)
        return;
    if (m_TargetMode)
    {
        // Carries out the request made by ShowTargets. The emptied list is also what makes the
        // next test call FillTargets, so old target rows are replaced as well.
        if (m_EnteringTargetMode)
        {
            list->Hide();
            list->DeleteAllRows();
            list->Show();
            m_EnteringTargetMode = false;
        }
        if (list->GetRowCount() == 0)
            FillTargets();
        // The deployment can vanish while its targets are on show. The forced rebuild makes sure
        // the queue replaces them in this same update.
        if (m_TargetMode && FindDeployment(m_TargetDeployment) == nullptr)
        {
            m_TargetMode = false;
            m_QueueRebuildForced = true;
        }
    }
    // Tested again and not as an else branch, because the steps above may just have ended target
    // mode.
    if (!m_TargetMode)
        UpdateQueue();
    RefreshRows();
    // The close button is disabled for as long as the staged setup is active, confirmed or not,
    // while the queue rows are locked only after the confirmation.
    unit_row_counter::SetButtonEnabled(FindRowButton(GetWindow(), "close"), !CStagedSetupManager::GetInstance().IsActive());
}

void CSideMenuDeploy::UpdateQueue()
{
    CListBox* list = GetList();
    // The count alone is not enough: 3 target rows and 3 deployments would look up to date. The
    // type of the first row tells whether the list still shows targets.
    if (list->GetRowCount() != CountDeployments() || m_QueueRebuildForced ||
        (list->GetRowCount() > 0 && dynamic_cast<CDeploymentEntry*>(list->GetOptions().front()) == nullptr))
    {
        m_QueueRebuildForced = false;
        RebuildQueue();
        if (list->GetRowCount() > 0 && list->IsVisible() && m_SavedQueueScroll > -1.0f)
            list->SetScrollPosition(m_SavedQueueScroll);
    }
    // A queue with nothing left in it closes the side bars, so the bar does not stay open empty.
    if (list->GetRowCount() == 0)
        GetShell().CloseSideBars();
}

void CSideMenuDeploy::RefreshRows()
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    // A target row may ask for the targets anew, which empties the list
    // only at the next update.
    for (CStandardlistboxItem* row : std::vector<CStandardlistboxItem*>(list->GetOptions().begin(), list->GetOptions().end()))
        if (auto* entry = dynamic_cast<CDeploymentEntry*>(row))
            entry->RefreshWidgets();
        else if (auto* target = dynamic_cast<CDeploymentTargetEntry*>(row))
            target->RefreshWidgets();
}

void CSideMenuDeploy::OnClose()
{
    GetShell().CloseSideBars();
}

// Any element inside a row counts, even if GetTooltip then has no text for that row.
bool CSideMenuDeploy::HasTooltip(const CGuiObject* element) const
{
    const CListBox* list = GetList();
    if (list == nullptr || element == nullptr)
        return false;
    for (const CStandardlistboxItem* row : list->GetOptions())
        if (row->ContainsObject(element))
            return true;
    return false;
}

STooltip CSideMenuDeploy::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CListBox* list = GetList();
    if (list == nullptr || element == nullptr)
        return tooltip;
    for (const CStandardlistboxItem* row : list->GetOptions())
    {
        if (!row->ContainsObject(element))
            continue;
        if (const auto* target = dynamic_cast<const CDeploymentTargetEntry*>(row))
        {
            if (const CUnit* unit = target->GetTarget())
                tooltip.m_Texts[0] = ListSubUnits(*unit);
        }
        else if (const auto* entry = dynamic_cast<const CDeploymentEntry*>(row))
        {
            // The row holds only an id, and the lookup may give null, which WaitingUnitOf accepts.
            // Queue rows list sub-units for land units only; target rows do so for any unit.
            const CUnit* unit = WaitingUnitOf(FindDeployment(entry->GetDeploymentId()));
            if (unit != nullptr && unit->IsLand())
                tooltip.m_Texts[0] = ListSubUnits(*unit);
        }
        // The row containing the element has been found, so the remaining ones need no test even
        // if the text stayed empty.
        break;
    }
    return tooltip;
}
