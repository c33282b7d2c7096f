// The battle plan window: its elements, tabs, lists, rows and tooltips, and
// the working copies of the player's plans that follow the plan store.

#include "screens/battle_plan_manager.h"

#include "application/battle_plan_layer.h"
#include "application/in_game_idler.h"
#include "commands/battle_plan_commands.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "mapobjects/battle_plan_drawing.h"
#include "net/session.h"
#include "rules/directory_settings.h"
#include "screens/battle_plan_entry.h"
#include "screens/battle_plan_tool_settings.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>

namespace
{
// Keeps the player's plans as editable working copies beside the store's own plans, and lists them
// with other countries' plans and plan files under three tabs. Update drives the inward path:
// FollowStore notices a new store revision, matches copies to slots, rebuilds the current list and
// remakes the rows. Edits travel outward when SendChangedPlans finds a changed mark and posts a
// command. Rows, lists and the selection hold bare pointers to plans, so revision counters tell
// when rows are out of date, and the selection must be renewed whenever plans are destroyed.
const CBattlePlanStore& Store()
{
    return CCurrentGameState::Get().GetBattlePlans();
}

std::string ModName()
{
    return CDirectorySettings::Get().GetModFolderName();
}

bool Contains(const CWindow* window, const CGuiObject* element)
{
    return window != nullptr && element != nullptr && window->IsSame(element);
}

STooltip TooltipOf(const char* key)
{
    STooltip tooltip;
    tooltip.m_Texts[0] = GetLocalisedText(key);
    return tooltip;
}
} // namespace

CBattlePlanManager::CBattlePlanManager(CInGameIdler& shell)
    : m_Shell(shell), m_TabCurrentGlue(this), m_TabHistoricalGlue(this), m_TabSavedGlue(this), m_CloseGlue(this),
      m_ConfirmGlue(this), m_CancelGlue(this), m_NewGlue(this), m_RemoveGlue(this), m_SaveGlue(this),
      m_RenameGlue(this), m_LoadHistoricalGlue(this), m_LoadSavedGlue(this), m_DeleteGlue(this), m_ApplyGlue(this),
      m_ToolGlue(this), m_OptionGlue(this)
{
    // The handlers are set once for the manager's life. BindElements only attaches the glue to
    // buttons, so a rebuilt window reuses it as it is.
    m_TabCurrentGlue.m_OnClick = &CBattlePlanManager::OnTabCurrent;
    m_TabHistoricalGlue.m_OnClick = &CBattlePlanManager::OnTabHistorical;
    m_TabSavedGlue.m_OnClick = &CBattlePlanManager::OnTabSaved;
    m_CloseGlue.m_OnClick = &CBattlePlanManager::Hide;
    m_ConfirmGlue.m_OnClick = &CBattlePlanManager::OnSaveConfirm;
    m_CancelGlue.m_OnClick = &CBattlePlanManager::OnSaveCancel;
    m_NewGlue.m_OnClick = &CBattlePlanManager::OnNewPlan;
    m_RemoveGlue.m_OnClick = &CBattlePlanManager::OnRemovePlan;
    m_SaveGlue.m_OnClick = &CBattlePlanManager::OnSavePlan;
    m_RenameGlue.m_OnClick = &CBattlePlanManager::OnRenamePlan;
    m_LoadHistoricalGlue.m_OnClick = &CBattlePlanManager::OnLoadPlan;
    m_LoadSavedGlue.m_OnClick = &CBattlePlanManager::OnLoadPlan;
    m_DeleteGlue.m_OnClick = &CBattlePlanManager::OnDeletePlan;
    m_ApplyGlue.m_OnClick = &CBattlePlanManager::OnApplyText;
    m_ToolGlue.m_OnButtonClicked = &CBattlePlanManager::OnToolSelected;
    m_OptionGlue.m_OnButtonClicked = &CBattlePlanManager::OnToolOptionSelected;
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(WINDOW_TYPE))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    // No window exists yet, so Reload takes it as closed and leaves the new one hidden.
    Reload();
}

CBattlePlanManager::~CBattlePlanManager()
{
    m_Reload.UnregisterForReload();
    DestroyWindow();
    m_Shell.GetBattlePlanLayer().SetWindowOpen(false);
    // The layer was handed bare pointers to the working copies, which die with this object, so it
    // is given an empty list first.
    m_Shell.GetBattlePlanLayer().SetOwnPlans({});
}

void CBattlePlanManager::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    // Order matters: observers come off while the buttons exist, then the rows go, then the window
    // that holds their list. UnbindElements leaves m_PlanList set because the next step still
    // needs it.
    UnbindElements();
    if (m_PlanList != nullptr)
        m_PlanList->DeleteAllRows();
    m_Window->Hide();
    m_Window->Destroy();
    m_Window = nullptr;
    m_PlanList = nullptr;
}

bool CBattlePlanManager::Reload()
{
    // Read before DestroyWindow, after which IsVisible is false whatever the player had open.
    const bool open = IsVisible();
    DestroyWindow();
    LoadToolSettings();
    ChangeLocalCountry();
    // Without a window the settings and plans are still loaded, and the working copies go on
    // following the store.
    if (!BuildWindow())
        return false;
    m_CurrentTab = TAB_CURRENT;
    m_SaveMode = false;
    FillPlanList(m_CurrentPlans);
    UpdateActionPanels();
    SyncSelection();
    UpdateToolPanel();
    // Hidden last, because BuildWindow shows the window and UpdateActionPanels does nothing on a
    // closed one.
    if (!open)
        m_Window->Hide();
    return true;
}

bool CBattlePlanManager::BuildWindow()
{
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr || gui->FindType(WINDOW_TYPE) == nullptr)
        return false;
    m_Window = gui->CreateWindowIn(WINDOW_TYPE, m_Shell.GetRootWindow());
    if (m_Window == nullptr)
        return false;
    BindElements();
    m_Window->Show();
    return true;
}

void CBattlePlanManager::BindButton(CWindow* parent, const char* name, CButtonObserverGlue<CBattlePlanManager>& glue)
{
    // A missing panel or button is skipped, so a layout may leave either out. Each pair that is
    // hooked up is kept in m_Bound, from which UnbindElements later undoes it.
    auto* button = parent != nullptr ? dynamic_cast<CButton*>(parent->FindButton(name)) : nullptr;
    if (button == nullptr)
        return;
    button->AddObserver(&glue);
    m_Bound.emplace_back(button, &glue);
}

void CBattlePlanManager::BindElements()
{
    // Both arrays follow the order of the tab numbers, since m_TabButtons is later indexed by tab
    // and compared with m_CurrentTab.
    const char* tabs[] = {"tab_current", "tab_historical", "tab_saved"};
    CButtonObserverGlue<CBattlePlanManager>* tabGlues[] = {&m_TabCurrentGlue, &m_TabHistoricalGlue, &m_TabSavedGlue};
    for (int tab = 0; tab < 3; ++tab)
    {
        BindButton(m_Window, tabs[tab], *tabGlues[tab]);
        m_TabButtons[tab] = dynamic_cast<CButton*>(m_Window->FindButton(tabs[tab]));
    }
    BindButton(m_Window, "close_button", m_CloseGlue);
    BindButton(m_Window, "save_confirm", m_ConfirmGlue);
    BindButton(m_Window, "save_cancel", m_CancelGlue);
    m_ConfirmButton = dynamic_cast<CButton*>(m_Window->FindButton("save_confirm"));
    m_CancelButton = dynamic_cast<CButton*>(m_Window->FindButton("save_cancel"));
    m_NameBox = m_Window->FindEditBox("save_editbox");
    m_PlanList = m_Window->FindListBox("listbox_plans");
    if (m_PlanList != nullptr)
        m_PlanList->SetSingleChoice(true);
    m_CurrentActions = m_Window->FindWindow("actions_list_current");
    m_HistoricalActions = m_Window->FindWindow("actions_list_historical");
    m_SavedActions = m_Window->FindWindow("actions_list_saved");
    m_ToolsPanel = m_Window->FindWindow("tools");
    m_TextPrompt = m_Window->FindWindow("text_prompt_window");
    m_OptionsPanel = m_ToolsPanel != nullptr ? m_ToolsPanel->FindWindow("options_window") : nullptr;
    // Everything that depends on the tab, a prompt or the tool starts hidden, and the panel
    // updates show what applies. The casts give the list one element type; a null pointer stays
    // null through them.
    for (CGuiObject* hidden : {static_cast<CGuiObject*>(m_ConfirmButton), static_cast<CGuiObject*>(m_CancelButton),
                               static_cast<CGuiObject*>(m_NameBox), static_cast<CGuiObject*>(m_CurrentActions),
                               static_cast<CGuiObject*>(m_HistoricalActions), static_cast<CGuiObject*>(m_SavedActions),
                               static_cast<CGuiObject*>(m_ToolsPanel), static_cast<CGuiObject*>(m_TextPrompt),
                               static_cast<CGuiObject*>(m_OptionsPanel)})
        SetElementShown(hidden, false);
    for (const char* label : {"save_confirm_label", "save_cancel_label"})
        SetElementShown(m_Window->FindInstantTextBox(label), false);
    BindButton(m_CurrentActions, "new_plan", m_NewGlue);
    BindButton(m_CurrentActions, "remove_plan", m_RemoveGlue);
    BindButton(m_CurrentActions, "save_plan", m_SaveGlue);
    BindButton(m_CurrentActions, "rename_plan", m_RenameGlue);
    // Two panels each have a "load_plan" button, so buttons are looked up within their panel and
    // each gets its own glue, though both lead to OnLoadPlan.
    BindButton(m_HistoricalActions, "load_plan", m_LoadHistoricalGlue);
    BindButton(m_SavedActions, "load_plan", m_LoadSavedGlue);
    BindButton(m_SavedActions, "delete_plan", m_DeleteGlue);
    m_ToolMarker = m_ToolsPanel != nullptr ? m_ToolsPanel->FindIcon("marker") : nullptr;
    m_OptionMarker = m_OptionsPanel != nullptr ? m_OptionsPanel->FindIcon("marker") : nullptr;
    m_TextBox = m_TextPrompt != nullptr ? m_TextPrompt->FindEditBox("text_editbox") : nullptr;
    BindButton(m_TextPrompt, "apply", m_ApplyGlue);
    // The boxes take no quote or line break, and no more than a plan keeps.
    const std::pair<CEditBox*, std::size_t> boxes[] = {{m_NameBox, BattlePlanLimits::MAX_TITLE},
                                                      {m_TextBox, BattlePlanLimits::MAX_TEXT}};
    for (const auto& [box, length] : boxes)
        if (box != nullptr)
        {
            for (const char refused : {'"', '\r', '\n'})
                box->AddForbiddenCharacter(refused);
            box->SetMaxLength(static_cast<int>(length));
            box->SetText(std::string());
        }
    BuildToolPanels();
}

void CBattlePlanManager::UnbindElements()
{
    // Must run while the buttons are alive. Afterwards the element pointers are null, so code that
    // runs before the next BindElements finds nothing to touch.
    for (const auto& [button, glue] : m_Bound)
        button->RemoveObserver(glue);
    m_Bound.clear();
    m_ToolButtons.clear();
    m_OptionEntries.clear();
    m_CurrentActions = m_HistoricalActions = m_SavedActions = nullptr;
    m_ToolsPanel = m_OptionsPanel = m_TextPrompt = nullptr;
    m_ToolMarker = m_OptionMarker = nullptr;
    m_ConfirmButton = m_CancelButton = nullptr;
    std::fill(std::begin(m_TabButtons), std::end(m_TabButtons), nullptr);
    m_NameBox = m_TextBox = nullptr;
}

void CBattlePlanManager::LoadToolSettings()
{
    // A new object each time, so no setting from an earlier load survives a reload.
    m_Settings = std::make_unique<CBattlePlanToolSettings>();
    const std::string path = CDirectorySettings::Get().GetFilePath(
        DIRECTORY_BATTLEPLANS, std::string("/") + CBattlePlanToolSettings::FILE_NAME);
    m_Settings->Load(path);
    m_Settings->BuildPalette();
}

void CBattlePlanManager::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
    m_Shell.GetBattlePlanLayer().SetWindowOpen(true);
    // Comes after the window is shown, as the action panels are only updated on a visible window.
    // It also refills the list, whose rows FollowStore drops while the window is closed.
    ShowTab(TAB_CURRENT, true);
}

void CBattlePlanManager::Hide()
{
    // Ends any selection of shapes on the map along with the window. The layer is told of the
    // closing even if there is no window to hide.
    if (CBattlePlanDrawing* drawing = EditedDrawing())
        drawing->DeselectAll();
    if (m_Window != nullptr)
        m_Window->Hide();
    m_Shell.GetBattlePlanLayer().SetWindowOpen(false);
}

bool CBattlePlanManager::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

std::string CBattlePlanManager::GetSavedPlansFolder() const
{
    std::string folder = CBattlePlan::GetSavedPlanFolder(m_LocalCountry, ModName());
    // Drops the trailing separator, because LoadHeaders adds its own slash between folder and
    // name. The folder must not be empty here, as pop_back needs a character to remove.
    folder.pop_back();
    return folder;
}

std::string CBattlePlanManager::GetHistoricalPlansFolder() const
{
    std::string folder = CBattlePlan::GetHistoricalPlanFolder(m_LocalCountry, ModName());
    folder.pop_back();
    return folder;
}

void CBattlePlanManager::LoadHeaders(const std::string& folder, std::vector<std::unique_ptr<CBattlePlan>>& list,
                                     bool keepInvalid)
{
    // Destroys plans that rows on screen may still refer to. Raising the file revision marks rows
    // made from files as out of date until the list is filled again.
    list.clear();
    ++m_FileRevision;
    // A shell without a file system (the headless tests) lists nothing.
    if (!CVirtualFileSystem::IsInitialised())
        return;
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles(folder, names, nullptr);
    for (const std::string& name : names)
    {
        auto plan = std::make_unique<CBattlePlan>();
        plan->ReadHeader(folder + "/" + name);
        // Only the header is read here, for the row to show.
        if (plan->IsValid() || keepInvalid)
            list.push_back(std::move(plan));
    }
}

void CBattlePlanManager::LoadHistoricalPlans()
{
    // Files without a valid header are left out here, while LoadSavedPlans keeps them, so a
    // damaged saved plan still gets a row.
    LoadHeaders(GetHistoricalPlansFolder(), m_HistoricalPlans, false);
}

void CBattlePlanManager::LoadSavedPlans()
{
    LoadHeaders(GetSavedPlansFolder(), m_SavedPlans, true);
}

// The working copies of another country are dropped with their unsent edits:
// the player no longer controls that country and could not send them.
void CBattlePlanManager::ChangeLocalCountry()
{
    const CCountryTag player = m_Shell.GetPlayerTag();
    if (player.GetIndex() != m_LocalCountry.GetIndex())
    {
        m_OwnPlans.clear();
        m_SelectedPlan = nullptr;
        m_SavingSlot = -1;
    }
    // Set before FollowStore, which picks the store's slots by this country. Clearing the flag
    // forces a full pass even when the store's revision is unchanged, for instance when only the
    // player's country differs.
    m_LocalCountry = player;
    m_StoreFollowed = false;
    FollowStore();
    // Reloading destroys the old file plans, one of which may be selected, so the caller must
    // renew the selection afterwards, as Update does through ShowTab.
    LoadHistoricalPlans();
    LoadSavedPlans();
}

std::unique_ptr<CBattlePlan> CBattlePlanManager::MakeWorkingCopy(const CBattlePlan& source) const
{
    std::unique_ptr<CBattlePlan> copy = CBattlePlan::CopyOf(source);
    AttachDrawing(*copy);
    // Cleared last: a fresh copy equals the store's plan, and a mark left on it would have
    // SendChangedPlans post it straight back.
    copy->SetChanged(false);
    return copy;
}

void CBattlePlanManager::AttachDrawing(CBattlePlan& plan) const
{
    // Without graphics the plan simply has no drawing, which SendChangedPlans allows for.
    if (CGraphics* graphics = m_Shell.GetGraphics())
        CBattlePlanLayer::AttachDrawing(plan, *graphics);
}

// A slot the store emptied after it held it is a plan deleted by command; a
// slot the store holds and the window does not is a plan it has not seen.
void CBattlePlanManager::AdoptStorePlans()
{
    const CBattlePlanStore::TSlots& slots = Store().GetPlans(m_LocalCountry.GetIndex());
    // Only grows here. Working slots past the store's end may hold new plans the store has not
    // received yet.
    if (m_OwnPlans.size() < slots.size())
        m_OwnPlans.resize(slots.size());
    for (std::size_t slot = 0; slot < m_OwnPlans.size(); ++slot)
    {
        SOwnPlan& own = m_OwnPlans[slot];
        const CBattlePlan* held = slot < slots.size() ? slots[slot].get() : nullptr;
        if (held == nullptr)
        {
            // A plan neither seen in the store nor being removed is new and waits for its command,
            // so it stays. With the store at {A, empty} and copies {A, B, C}, where B was in the
            // store and C never was, B is dropped and C kept.
            if (own.m_Plan && (own.m_InStore || own.m_Removing))
            {
                // Cleared before the assignment below destroys the plan it points to.
                if (m_SelectedPlan == own.m_Plan.get())
                    m_SelectedPlan = nullptr;
                own = SOwnPlan();
            }
            continue;
        }
        // Set for an existing copy too, so that a new plan counts as held once its command has
        // arrived. The copy itself is not replaced by the store's version, which keeps edits not
        // yet sent.
        own.m_InStore = true;
        if (!own.m_Plan)
        {
            own.m_Plan = MakeWorkingCopy(*held);
            // Each copy gets a new serial, so a slot that is emptied and filled again can be told
            // from its former plan; FindOwnPlan relies on this.
            own.m_Serial = m_NextSerial++;
        }
    }
    // Only trailing empty slots go: {A, empty, C, empty} becomes {A, empty, C}. A gap in the
    // middle must stay, because a plan's index is its slot number in the store.
    while (!m_OwnPlans.empty() && !m_OwnPlans.back().m_Plan)
        m_OwnPlans.pop_back();
}

bool CBattlePlanManager::FollowStore()
{
    const std::uint32_t revision = Store().GetRevision();
    if (m_StoreFollowed && revision == m_StoreRevision)
        return false;
    m_StoreFollowed = true;
    m_StoreRevision = revision;
    // Raised before any plan is destroyed, so rows of plans in play already count as out of date.
    ++m_PlayRevision;
    // Remembered here because AdoptStorePlans may clear the member, and because plans of other
    // countries can vanish from the store without it noticing.
    CBattlePlan* selected = m_SelectedPlan;
    AdoptStorePlans();
    RebuildCurrentPlans();
    // The selection may be a plan just destroyed: it is compared, not followed.
    const auto holds = [selected](const auto& plans) {
        // The expression &*plan yields the address from a bare pointer and from a unique_ptr
        // alike, so one test serves all three lists.
        return std::any_of(plans.begin(), plans.end(), [selected](const auto& plan) { return &*plan == selected; });
    };
    if (!holds(m_CurrentPlans) && !holds(m_HistoricalPlans) && !holds(m_SavedPlans))
        selected = nullptr;
    m_SelectedPlan = selected;
    // The other two tabs list files, which a change in the store does not touch, so their rows
    // stay.
    if (m_CurrentTab == TAB_CURRENT)
    {
        // A closed window keeps no rows: showing it fills the list again.
        if (IsVisible())
            FillPlanList(m_CurrentPlans);
        else if (m_PlanList != nullptr)
            m_PlanList->DeleteAllRows();
        // The rows are new and none is marked, so the kept plan's row is marked again; with
        // nothing kept, SyncSelection chooses a default.
        if (selected != nullptr)
            SelectPlan(selected);
        else
            SyncSelection();
        UpdateToolPanel();
    }
    return true;
}

// A plan removed before the store ever held it leaves no change there to follow.
void CBattlePlanManager::DropRemovedPlans()
{
    const bool any = std::any_of(m_OwnPlans.begin(), m_OwnPlans.end(), [this](const SOwnPlan& own) {
        // The slot is worked out from the element's address, which is why the lambda must take it
        // by reference and not by value.
        const std::size_t slot = static_cast<std::size_t>(&own - m_OwnPlans.data());
        // While the store still holds the plan, it waits in its slot with the removing mark until
        // the command has emptied the store's slot.
        return own.m_Removing && Store().GetPlan(m_LocalCountry.GetIndex(), static_cast<int>(slot)) == nullptr;
    });
    if (any)
    {
        // The store's revision has not moved, so the flag is cleared to make FollowStore run;
        // AdoptStorePlans then empties the slot because of its removing mark.
        m_StoreFollowed = false;
        FollowStore();
    }
}

void CBattlePlanManager::Update()
{
    if (m_Shell.GetPlayerTag().GetIndex() != m_LocalCountry.GetIndex())
    {
        ChangeLocalCountry();
        ShowTab(TAB_CURRENT, true);
    }
    // Cheap on most calls, as an unchanged revision returns at once.
    FollowStore();
    DropRemovedPlans();
    // Must follow the two steps above, which can destroy working copies; the layer would otherwise
    // be handed pointers to them.
    m_Shell.GetBattlePlanLayer().SetOwnPlans(GetOwnPlans());
    m_Shell.GetBattlePlanLayer().SetWindowOpen(IsVisible());
}

void CBattlePlanManager::RebuildCurrentPlans()
{
    m_CurrentPlans.clear();
    // The player's own plans are listed as working copies, so edits show before the store has
    // them. Plans of other countries are the store's own objects.
    for (const SOwnPlan& own : m_OwnPlans)
        if (own.m_Plan)
            m_CurrentPlans.push_back(own.m_Plan.get());
    for (const CBattlePlan* plan : CBattlePlanLayer::FindCurrentPlans(Store(), m_LocalCountry))
        if (plan->GetCountry().GetIndex() != m_LocalCountry.GetIndex())
            m_CurrentPlans.push_back(const_cast<CBattlePlan*>(plan));
}

std::vector<const CBattlePlan*> CBattlePlanManager::GetOwnPlans() const
{
    std::vector<const CBattlePlan*> plans;
    // Empty slots go in as null, so that an index in the result is still the slot number.
    for (const SOwnPlan& own : m_OwnPlans)
        plans.push_back(own.m_Plan.get());
    return plans;
}

int CBattlePlanManager::GetOwnSlot(const CBattlePlan* plan) const
{
    for (std::size_t slot = 0; slot < m_OwnPlans.size(); ++slot)
        if (plan != nullptr && m_OwnPlans[slot].m_Plan.get() == plan)
            return static_cast<int>(slot);
    return -1;
}

std::uint32_t CBattlePlanManager::GetOwnSerial(int slot) const
{
    return IsOwnPlanSlot(slot) ? m_OwnPlans[static_cast<std::size_t>(slot)].m_Serial : 0;
}

bool CBattlePlanManager::IsOwnPlanSlot(int slot) const
{
    return slot >= 0 && slot < static_cast<int>(m_OwnPlans.size()) &&
           m_OwnPlans[static_cast<std::size_t>(slot)].m_Plan != nullptr;
}

CBattlePlan* CBattlePlanManager::FindOwnPlan(int slot, std::uint32_t serial) const
{
    // A slot number alone may have passed to another plan. If slot 2 held serial 5 and was
    // refilled with serial 9, asking for slot 2 with serial 5 gives null.
    if (!IsOwnPlanSlot(slot) || m_OwnPlans[static_cast<std::size_t>(slot)].m_Serial != serial)
        return nullptr;
    return m_OwnPlans[static_cast<std::size_t>(slot)].m_Plan.get();
}

bool CBattlePlanManager::IsEditable(const CBattlePlan* plan) const
{
    const int slot = GetOwnSlot(plan);
    // GetOwnSlot compares addresses only, so a store original of the player's country is refused
    // as well as a foreign plan. The slot is checked before it is used as an index.
    return plan != nullptr && plan == m_SelectedPlan && plan->IsLive() &&
           plan->GetCountry().GetIndex() == m_LocalCountry.GetIndex() && slot >= 0 &&
           !m_OwnPlans[static_cast<std::size_t>(slot)].m_Removing;
}

// Which plans lie on the map is this machine's own choice, by country and
// slot: an own plan's working slot, else its slot in the store.
int CBattlePlanManager::ShownSlot(const CBattlePlan& plan) const
{
    if (const int slot = GetOwnSlot(&plan); slot >= 0)
        return slot;
    const CBattlePlanStore::TSlots& slots = Store().GetPlans(plan.GetCountry().GetIndex());
    const auto at = std::find_if(slots.begin(), slots.end(), [&plan](const auto& held) { return held.get() == &plan; });
    // A plan that is not in the store, such as one from a file, gives the number of slots, one
    // past the last index. Rows ask for this too when they refresh, but ShowToggle ignores the
    // answer for plans not in play.
    return static_cast<int>(at - slots.begin());
}

bool CBattlePlanManager::IsPlanShown(const CBattlePlan& plan) const
{
    return m_Shell.GetBattlePlanLayer().IsPlanShown(plan.GetCountry().GetIndex(), ShownSlot(plan));
}

void CBattlePlanManager::SetPlanShown(const CBattlePlan& plan, bool shown)
{
    m_Shell.GetBattlePlanLayer().SetPlanShown(plan.GetCountry().GetIndex(), ShownSlot(plan), shown);
}

void CBattlePlanManager::SendChangedPlans(double now)
{
    // Edits are gathered and sent at most once per interval. The time is noted even without a
    // session, so that case is also retried only after the interval.
    if (now < m_LastSendTime + SEND_INTERVAL)
        return;
    m_LastSendTime = now;
    CSession* session = m_Shell.GetSession();
    if (session == nullptr)
        return;
    for (std::size_t slot = 0; slot < m_OwnPlans.size(); ++slot)
    {
        CBattlePlan* plan = m_OwnPlans[slot].m_Plan.get();
        // A plan being removed is passed over, so its last edits are not sent after the removal
        // was asked for.
        if (plan == nullptr || m_OwnPlans[slot].m_Removing)
            continue;
        // Edits to shapes are marked on the drawing, while others, such as sharing, are marked on
        // the plan; either one is enough to send the whole plan.
        auto* drawing = dynamic_cast<CBattlePlanDrawing*>(plan->GetShapes());
        const bool drawn = drawing != nullptr && drawing->IsChanged();
        if (!plan->IsChanged() && !drawn)
            continue;
        // Both marks are cleared so that a run of edits goes out once. A later edit sets one again
        // and is picked up after the next interval.
        plan->SetChanged(false);
        if (drawing != nullptr)
            drawing->SetChanged(false);
        session->PostCommand(std::make_unique<CBattlePlanSendCommand>(*plan, static_cast<int>(slot)));
    }
}

void CBattlePlanManager::FillPlanList(const std::vector<CBattlePlan*>& plans, bool files)
{
    // Noted before any row is made, because each row's constructor calls Refresh, which does
    // nothing unless AreRowsCurrent holds.
    m_RowsOfFiles = files;
    m_RowRevision = files ? m_FileRevision : m_PlayRevision;
    if (m_PlanList == nullptr)
        return;
    m_PlanList->DeleteAllRows();
    for (CBattlePlan* plan : plans)
        if (plan != nullptr)
            m_PlanList->AddRow(new CBattlePlanEntry(m_Shell, *plan, *this), false);
    m_PlanList->Relayout();
    m_PlanList->RefreshRows();
}

void CBattlePlanManager::FillPlanList(const std::vector<std::unique_ptr<CBattlePlan>>& plans)
{
    std::vector<CBattlePlan*> shown;
    for (const auto& plan : plans)
        shown.push_back(plan.get());
    // Passing true picks the overload above and ties the rows to the file revision, so changes in
    // the store do not put them out of date.
    FillPlanList(shown, true);
}

void CBattlePlanManager::RefillShownList()
{
    if (m_CurrentTab == TAB_HISTORICAL)
        FillPlanList(m_HistoricalPlans);
    else if (m_CurrentTab == TAB_SAVED)
        FillPlanList(m_SavedPlans);
    else
        FillPlanList(m_CurrentPlans);
}

void CBattlePlanManager::ShowTab(int tab, bool endSaveMode)
{
    m_CurrentTab = tab;
    if (endSaveMode)
        m_SaveMode = false;
    // The rows come first because SyncSelection chooses from them, and the tool panel comes last
    // because it depends on the plan chosen.
    RefillShownList();
    UpdateActionPanels();
    SyncSelection();
    UpdateToolPanel();
}

void CBattlePlanManager::OnTabCurrent()
{
    ShowTab(TAB_CURRENT, true);
}

void CBattlePlanManager::OnTabHistorical()
{
    ShowTab(TAB_HISTORICAL, true);
}

void CBattlePlanManager::OnTabSaved()
{
    // Unlike the other tabs this one leaves save mode running, so a name prompt stays up while the
    // saved plans are in view.
    ShowTab(TAB_SAVED, false);
}

void CBattlePlanManager::SyncSelection()
{
    // Cleared without being read, as the plan it pointed to may be gone.
    m_SelectedPlan = nullptr;
    if (m_PlanList == nullptr)
        return;
    const CListBox::TRows& selected = m_PlanList->GetSelected();
    if (!selected.empty())
    {
        // A marked row decides the selection. If it is not a plan row, nothing is selected and no
        // default is looked for.
        if (auto* row = dynamic_cast<CBattlePlanEntry*>(selected.front()))
            m_SelectedPlan = &row->GetPlan();
        return;
    }
    for (CStandardlistboxItem* option : m_PlanList->GetOptions())
    {
        auto* row = dynamic_cast<CBattlePlanEntry*>(option);
        // With no row marked, the first plan of the player's country is chosen. Plans of other
        // countries are never a default, so the selection can stay null.
        if (row != nullptr && row->GetPlan().GetCountry().GetIndex() == m_LocalCountry.GetIndex())
        {
            m_SelectedPlan = &row->GetPlan();
            // The base version marks the row without calling OnRowSelected, so the caller must
            // update the tool panel itself.
            row->CStandardlistboxItem::SetSelected(true);
            return;
        }
    }
}

void CBattlePlanManager::SelectPlan(CBattlePlan* plan)
{
    // Kept even if no row shows the plan, as when the window is closed and has no rows.
    m_SelectedPlan = plan;
    if (m_PlanList == nullptr)
        return;
    bool found = false;
    for (CStandardlistboxItem* option : m_PlanList->GetOptions())
    {
        auto* row = dynamic_cast<CBattlePlanEntry*>(option);
        // At most one row is marked, the first that matches; the loop still visits the rest to
        // clear their marks.
        const bool chosen = !found && row != nullptr && &row->GetPlan() == plan;
        found = found || chosen;
        option->CStandardlistboxItem::SetSelected(chosen);
    }
}

void CBattlePlanManager::OnRowSelected(CBattlePlan* plan)
{
    // Done before the selection moves, so that no shapes stay selected in the plan being left.
    if (CBattlePlanDrawing* drawing = EditedDrawing())
        drawing->DeselectAll();
    m_SelectedPlan = plan;
    if (plan != nullptr)
        FillSaveNameFromPlan(*plan);
    UpdateToolPanel();
}

// A closed window shows nothing: a sub-window shown on its own would stand
// on the screen without it.
void CBattlePlanManager::UpdateActionPanels()
{
    if (!IsVisible())
        return;
    CWindow* panels[] = {m_CurrentActions, m_HistoricalActions, m_SavedActions};
    // Saving and renaming share one name box and one pair of buttons, and the action panels give
    // way to them.
    const bool prompt = m_SaveMode || m_RenameMode;
    for (int tab = 0; tab < 3; ++tab)
        SetElementShown(panels[tab], tab == m_CurrentTab && !prompt);
    SetElementShown(m_ConfirmButton, prompt);
    SetElementShown(m_CancelButton, prompt);
    SetElementShown(m_NameBox, prompt);
    // The buttons' labels are text boxes of the window of their own.
    for (const char* label : {"save_confirm_label", "save_cancel_label"})
        SetElementShown(m_Window->FindInstantTextBox(label), prompt);
    if (CGuiObject* newPlan = m_CurrentActions != nullptr ? m_CurrentActions->FindButton("new_plan") : nullptr)
        newPlan->SetEnabled(static_cast<int>(m_OwnPlans.size()) < BattlePlanLimits::SLOT_COUNT);
    if (prompt)
        SetElementText(*m_Window, "save_confirm_label",
                       GetLocalisedText(m_SaveMode ? "BP_SAVE_PLAN_CONFIRM" : "SM_APPLY"));
}

void CBattlePlanManager::ShowTabFrames()
{
    for (int tab = 0; tab < 3; ++tab)
        ShowButtonFrame(m_TabButtons[tab], tab == m_CurrentTab ? 1 : 2);
}

bool CBattlePlanManager::IsOwnElement(const CGuiObject* element) const
{
    if (m_Window == nullptr || element == nullptr)
        return false;
    // The option entries are kept in a list of their own and are checked there as well as in the
    // window.
    return Contains(m_Window, element) ||
           std::find(m_OptionEntries.begin(), m_OptionEntries.end(), element) != m_OptionEntries.end();
}

STooltip CBattlePlanManager::GetTooltip(const CGuiObject* element) const
{
    if (!IsOwnElement(element))
        return STooltip();
    const char* tabKeys[] = {"BP_TOOLTIP_TAB_CURRENT", "BP_TOOLTIP_TAB_HISTORICAL", "BP_TOOLTIP_TAB_SAVED"};
    for (int tab = 0; tab < 3; ++tab)
        if (element == m_TabButtons[tab])
            return TooltipOf(tabKeys[tab]);
    // Names are unique only within a panel, so the panel is settled first and the name is matched
    // inside it. An unknown name in a panel ends with an empty tooltip.
    const std::string& name = element->GetName();
    if (Contains(m_CurrentActions, element))
    {
        const std::pair<const char*, const char*> keys[] = {{"new_plan", "BP_TOOLTIP_NEW_PLAN"},
                                                            {"remove_plan", "BP_TOOLTIP_REMOVE_PLAN"},
                                                            {"save_plan", "BP_TOOLTIP_SAVE_PLAN"},
                                                            {"rename_plan", "BP_TOOLTIP_RENAME_PLAN"}};
        for (const auto& [button, key] : keys)
            if (name == button)
                return TooltipOf(key);
        return STooltip();
    }
    if (Contains(m_HistoricalActions, element) || Contains(m_SavedActions, element))
    {
        if (name == "load_plan")
            return TooltipOf("BP_TOOLTIP_IMPORT_PLAN");
        if (name == "delete_plan" && Contains(m_SavedActions, element))
            return TooltipOf("BP_TOOLTIP_REMOVE_PLAN");
        return STooltip();
    }
    // Indexed by tool number, so the keys must keep the order of m_ToolButtons, and there must be
    // at least as many keys as buttons.
    const char* toolKeys[] = {"BP_TOOLTIP_TOOL_SELECT", "BP_TOOLTIP_TOOL_ARROW", "BP_TOOLTIP_TOOL_BORDER",
                              "BP_TOOLTIP_TOOL_ICON",   "BP_TOOLTIP_TOOL_COLOR", "BP_TOOLTIP_TOOL_TEXT",
                              "BP_TOOLTIP_TOOL_ERASE"};
    if (m_ToolsPanel != nullptr && m_ToolsPanel->IsVisible())
        for (std::size_t tool = 0; tool < m_ToolButtons.size(); ++tool)
            if (m_ToolButtons[tool] != nullptr && element == m_ToolButtons[tool])
                return TooltipOf(toolKeys[tool]);
    if (m_OptionsPanel != nullptr && m_OptionsPanel->IsVisible() && m_Settings != nullptr)
        for (std::size_t i = 0; i < m_OptionEntries.size(); ++i)
            if (element == m_OptionEntries[i])
            {
                // An entry's position is its option number, read against the current tool, so the
                // same entry gives another text when the tool changes. The option's name serves as
                // the text key.
                const CBattlePlanToolOption* option =
                    m_Settings->GetOption(static_cast<int>(i), m_Settings->GetCurrentTool());
                return option != nullptr ? TooltipOf(option->GetName().c_str()) : STooltip();
            }
    // Rows are asked only while current, since each refers to a plan that may have been destroyed.
    // The row containing the element then decides the text.
    if (m_PlanList != nullptr && AreRowsCurrent())
        for (CStandardlistboxItem* option : m_PlanList->GetOptions())
            if (option->ContainsObject(element))
                if (const auto* row = dynamic_cast<const CBattlePlanEntry*>(option))
                    return row->GetTooltip(element);
    return STooltip();
}
