// The production screen: its figures, buttons, sliders, automation and
// build queue, refreshed every frame from the game while it is open.

#include "screens/production/production_view.h"

#include "application/in_game_idler.h"
#include "commands/set_automation_command.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_route.h"
#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "rules/strategic_resource.h"
#include "screens/ledger/lend_lease_distribution.h"
#include "screens/production/air_builder.h"
#include "screens/production/brigade_builder.h"
#include "screens/production/build_queue_entry.h"
#include "screens/production/ai_need_entry.h"
#include "screens/production/confirm_build.h"
#include "screens/production/convoy_details.h"
#include "screens/production/convoy_entry.h"
#include "screens/production/convoy_settings.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/ship_builder.h"
#include "screens/production/economy_slider.h"
#include "screens/production/production_figures.h"
#include "screens/production/production_sliders.h"
#include "screens/production/trade_item.h"
#include "screens/theatre_forces.h"
#include "text/localised_text.h"

#include <cmath>
#include <utility>

namespace
{
// The goods texts in the order they are refreshed, with their goods index.
constexpr std::pair<const char*, int> GOODS_TEXTS[] = {
    {"energy_value", 5}, {"metal_value", 4},    {"rm_value", 6},   {"oil_value", 3},
    {"fuel_value", 1},   {"supplies_value", 0}, {"money_value", 2},
};
// Indexed directly by the slider automation level, so the order is the meaning: level 0 is manual
// and level 3 is reinforcement. GetSliderLevelText checks the level against SLIDER_LEVEL_COUNT and
// not against this array, so a new level needs both changed together.
constexpr const char* LEVEL_TEXT_KEYS[] = {"AUTOMATE_MANUAL", "AUTOMATE_PRODUCTION", "AUTOMATE_UPGRADES",
                                           "AUTOMATE_REINFORCEMENT"};
// The row tooltips of the screen's lists reach it by this scope.
constexpr const char* TOOLTIP_SCOPE = "production_view";
// The screen's own generator for the automation's script: a press leaves
// the game's generators alone.
constexpr std::int32_t SCRIPT_RANDOM_SEED = 1017;

// Copies the command into a heap object that the session takes over. Without a session the command
// is dropped silently, so callers need no check of their own.
void Post(CInGameIdler& shell, const CSetAutomationCommand& command)
{
    if (CSession* session = shell.GetSession())
        session->PostCommand(std::make_unique<CSetAutomationCommand>(command));
}
} // namespace

// Pairs a button's name in the window with the glue that observes it. Buttons are given the
// address of the glue inside m_Buttons, so the vector must not grow or shrink while a window is
// bound.
struct CProductionView::SButtonBinding
{
    const char* m_Name;
    CButtonObserverGlue<CProductionView> m_Glue;
};

// The glues get their handlers before BindElements hands them to the widgets, and the sliders
// object exists before RebuildSliders fills it. The build panels are made last, which is why
// several methods test them for null.
CProductionView::CProductionView(CInGameIdler& shell)
    : CCountryView(shell, WINDOW_TYPE, BACKGROUND_TYPE, AUTOMATION_ENTRY),
      m_Sliders(std::make_unique<CProductionSliders>(shell)), m_Clock(CSystem::GetInstance()->CreateClock()),
      m_AutoDeploymentGlue(this), m_BuildingGlue(this), m_PlayerTag(shell.GetPlayerTag())
{
    m_Clock->Start();
    m_ScriptRandom.Seed(SCRIPT_RANDOM_SEED);
    m_AutoDeploymentGlue.m_OnChanged = &CProductionView::OnAutoDeploymentBox;
    const std::pair<const char*, void (CProductionView::*)()> buttons[] = {
        {"theatres_assign_button", &CProductionView::OnAssignTheatres},
        {"build_division_button", &CProductionView::OpenDivisionDesigner},
        {"build_air_button", &CProductionView::OpenAirBuilder},
        {"build_ship_button", &CProductionView::OpenShipBuilder},
        {"convoy", &CProductionView::OnBuildConvoy},
        {"escort", &CProductionView::OnBuildEscort},
        {"brig_attach", &CProductionView::OpenBrigadeBuilder},
        {"convoy_button", &CProductionView::OnConvoySettings},
        {"slider_arrow_left", &CProductionView::OnAutomationNext},
        {"slider_arrow_right", &CProductionView::OnAutomationPrevious},
    };
    // Binding starts only after the vector is complete, because it stores the addresses of the
    // glues held in it.
    m_Buttons.reserve(std::size(buttons));
    for (const auto& [name, onClick] : buttons)
    {
        m_Buttons.push_back({name, CButtonObserverGlue<CProductionView>(this)});
        m_Buttons.back().m_Glue.m_OnClick = onClick;
    }
    // One glue serves every building button; OnBuildBuilding tells them apart by the name of the
    // button it is passed.
    m_BuildingGlue.m_OnButtonClicked = &CProductionView::OnBuildBuilding;
    BindElements(true);
    RebuildSliders();
    m_ShipBuilder = std::make_unique<CShipBuilder>(shell);
    m_AirBuilder = std::make_unique<CAirBuilder>(shell);
    m_BrigadeBuilder = std::make_unique<CBrigadeBuilder>(shell);
    m_LendLease = std::make_unique<CLendLeaseDistribution>(shell, CLendLeaseDistribution::WINDOW_TYPE);
    m_DivisionDesigner = std::make_unique<CDivisionDesigner>(shell);
    m_ConvoyDetails = std::make_unique<CConvoyDetails>(shell, CConvoyDetails::WINDOW_TYPE);
    m_ConvoySettings = std::make_unique<CConvoySettings>(shell, CConvoySettings::WINDOW_TYPE);
}

// Rows and bindings go while the window and the glues still exist. The members are destroyed only
// after this body, so no widget is left pointing at a glue that has gone.
CProductionView::~CProductionView()
{
    m_ConfirmBuild.reset();
    DeleteListRows();
    BindElements(false);
}

// The rows hold their own windows and glues: they go before the lists do.
void CProductionView::DeleteListRows()
{
    // A list the window lacks is skipped, as is every list when there is no window, so this can
    // run at any point of a reload or teardown.
    for (const char* name : {AI_NEED_QUEUE, CONVOY_QUEUE, TRADE_LIST})
        if (CListBox* list = FindList(name))
            list->DeleteAllRows();
}

// Goes by the shell's current tag and not by m_PlayerTag. After a change of player it gives the
// new country at once, while the sliders belong to the old one until FollowPlayerCountry runs.
CCountry* CProductionView::GetCountry() const
{
    return GetShell().GetPlayerTag().GetCountry();
}

CListBox* CProductionView::FindList(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(name) : nullptr;
}

// A null clock keeps the present one. Times of two clocks cannot be compared, so the last post is
// moved to the new clock's present and the next one falls due a full POST_INTERVAL later. The
// clock is not started here, unlike the constructor's own.
void CProductionView::SetClock(std::unique_ptr<CClock> clock)
{
    if (clock == nullptr)
        return;
    m_Clock = std::move(clock);
    m_LastPostTime = m_Clock->GetTime();
}

// The old window's widgets live until the manager's next dispatch: they
// must not reach the screen after it is gone.
void CProductionView::BindElements(bool attach)
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (attach)
        window->SetTooltipScope(TOOLTIP_SCOPE);
    // Attaching and detaching walk the same names, so a detach must run while the window that was
    // attached to is still the current one. Names the window does not have are passed over.
    for (SButtonBinding& binding : m_Buttons)
        if (auto* button = dynamic_cast<CButton*>(window->FindButton(binding.m_Name)))
        {
            if (attach)
                button->AddObserver(&binding.m_Glue);
            else
                button->RemoveObserver(&binding.m_Glue);
        }
    if (CCheckBox* box = window->FindCheckBox(AUTO_DEPLOYMENT_BOX))
    {
        if (attach)
            box->AddObserver(&m_AutoDeploymentGlue);
        else
            box->RemoveObserver(&m_AutoDeploymentGlue);
    }
    if (CGuiObject* calculate = window->FindButton("theatres_calc_button"))
        calculate->Hide();
    BindBuildingButtons(attach);
}

// Building buttons are found by the building's key, and only for buildings marked as capital ones.
// The window is used unchecked: BindElements has already returned if there is none.
void CProductionView::BindBuildingButtons(bool attach)
{
    const CBuildingDataBase* buildings = CBuildingDataBase::Peek();
    if (buildings == nullptr)
        return;
    for (const CBuilding* building : buildings->GetEntries())
        if (building != nullptr && building->IsCapital())
            if (auto* button = dynamic_cast<CButton*>(GetWindow()->FindButton(building->GetKey())))
            {
                if (attach)
                    button->AddObserver(&m_BuildingGlue);
                else
                    button->RemoveObserver(&m_BuildingGlue);
            }
}

// Everything tied to the old window is released before the base reloads: first the rows, then the
// observers, then the sliders. Binding and the new sliders follow once the new window is there.
// Clearing m_Open makes the next Show reset the sliders from the country even if it was asked to
// be soft.
bool CProductionView::Reload()
{
    DeleteListRows();
    BindElements(false);
    m_Sliders->Rebuild(nullptr);
    CCountryView::Reload();
    BindElements(true);
    RebuildSliders();
    m_Open = false;
    return true;
}

void CProductionView::RebuildSliders()
{
    m_Sliders->Rebuild(GetCountry());
    RefreshAutomationText();
}

// A soft show of a screen that was open keeps the values the player is
// working on; the shell's toggle opens a closed screen in full.
void CProductionView::Show()
{
    // With a panel in the window's place, a soft show does nothing but use up the request; going
    // on would bring the window back beneath the panel.
    if (m_SoftShow && IsPanelOpen())
    {
        m_SoftShow = false;
        return;
    }
    // The sliders must belong to the present country before Place gives them positions and values.
    FollowPlayerCountry();
    // Softness needs both a request and a screen already open. After Invalidate on a closed screen
    // this is true && false, so the sliders are reset from the country's shares; on an open one
    // they keep their values.
    const bool soft = m_SoftShow && m_Open;
    CCountryView::Show();
    ShowStrategicResources();
    if (GetWindow() != nullptr)
        m_Sliders->Place(GetWindow()->GetLayoutPosition(), soft);
    SyncBuildQueue();
    RebuildAINeedList();
    RebuildConvoyList();
    RebuildTradeList();
    RefreshAutomationText();
    RefreshAutoDeploymentBox();
    RefreshFigures();
    m_SoftShow = false;
    m_Open = true;
}

// m_Open stays as it is here; OnClose and Reload are what clear it. A screen hidden and then
// softly shown therefore keeps its slider values.
void CProductionView::Hide()
{
    CCountryView::Hide();
    m_Sliders->Hide();
    ClosePanels();
}

bool CProductionView::IsOpen() const
{
    // ClearPanelSlot hides the window when a panel opens, so an open panel has to count as an open
    // screen too.
    return IsPanelOpen() || CCountryView::IsOpen();
}

bool CProductionView::IsPanelOpen() const
{
    // The lend-lease, convoy details and convoy settings panels are left out, since they stand
    // beside the window and do not replace it.
    return FindOpenPanel() != nullptr || (m_DivisionDesigner != nullptr && m_DivisionDesigner->IsVisible()) ||
           (m_ConfirmBuild != nullptr && m_ConfirmBuild->IsVisible());
}

CUnitBuildPanel* CProductionView::FindOpenPanel() const
{
    // The casts give the three different panel types one common pointer type, which the braced
    // list needs.
    for (CUnitBuildPanel* panel : {static_cast<CUnitBuildPanel*>(m_AirBuilder.get()),
                                   static_cast<CUnitBuildPanel*>(m_ShipBuilder.get()),
                                   static_cast<CUnitBuildPanel*>(m_BrigadeBuilder.get())})
        if (panel != nullptr && panel->IsVisible())
            return panel;
    return nullptr;
}

// The confirmation is destroyed because each one is made for a single order; the other panels are
// hidden and kept, to be shown again later.
void CProductionView::ClosePanels()
{
    if (m_ConfirmBuild != nullptr)
        m_ConfirmBuild->Hide();
    m_ConfirmBuild.reset();
    if (m_LendLease != nullptr)
        m_LendLease->Hide();
    if (m_ConvoyDetails != nullptr)
        m_ConvoyDetails->Hide();
    if (m_ConvoySettings != nullptr)
        m_ConvoySettings->Hide();
    for (CUnitBuildPanel* panel : {static_cast<CUnitBuildPanel*>(m_ShipBuilder.get()),
                                   static_cast<CUnitBuildPanel*>(m_AirBuilder.get()),
                                   static_cast<CUnitBuildPanel*>(m_BrigadeBuilder.get())})
        if (panel != nullptr)
            panel->Hide();
    if (m_DivisionDesigner != nullptr)
        m_DivisionDesigner->Hide();
}

// The panel takes the window's place; the background stays as its frame.
void CProductionView::ClearPanelSlot()
{
    ClosePanels();
    if (CWindow* window = GetWindow())
        window->Hide();
    // The sliders are hidden by a call of their own, as in Hide, because hiding the window is not
    // relied on to take them along.
    m_Sliders->Hide();
}

void CProductionView::OpenPanel(CUnitBuildPanel& panel)
{
    ClearPanelSlot();
    panel.Show();
    // Posts a changed distribution now and does not wait for PostIfDue. The time of the last post
    // is not moved by this, so the regular interval runs on undisturbed.
    CommitChanges();
}

void CProductionView::OpenConfirmation(int kind, const CBuilding* building)
{
    // Resetting first destroys the old confirmation before the new one is built, so two never
    // exist together. Assigning alone would construct the new one while the old was still alive.
    m_ConfirmBuild.reset();
    m_ConfirmBuild = std::make_unique<CConfirmBuild>(GetShell(), CConfirmBuild::WINDOW_TYPE, kind, building);
    CommitChanges();
}

// At most one panel is updated per frame, the confirmation ahead of the rest. A true result keeps
// Update away from the lists.
bool CProductionView::UpdatePanels()
{
    if (m_ConfirmBuild != nullptr)
    {
        // A true result from the confirmation's Update ends it. The frame still counts as taken,
        // so the lists resume in the next one.
        if (m_ConfirmBuild->Update())
            m_ConfirmBuild.reset();
        return true;
    }
    if (CUnitBuildPanel* panel = FindOpenPanel())
    {
        panel->Update();
        return true;
    }
    if (m_DivisionDesigner != nullptr && m_DivisionDesigner->IsVisible())
    {
        m_DivisionDesigner->Update();
        return true;
    }
    return false;
}

// Changes are posted at once, since the screen may not be updated again after closing. With m_Open
// cleared, the next Show starts from the country's own shares.
void CProductionView::OnClose()
{
    CommitChanges();
    m_Open = false;
}

// Only a distribution the player changed is posted: an untouched screen
// leaves what the automation or an effect set meanwhile.
void CProductionView::CommitChanges()
{
    if (!m_Sliders->IsChanged())
        return;
    // The flag is cleared before the automation is checked. A change made while production
    // automation is 1 is therefore discarded, and is not posted later when the player takes
    // control back.
    m_Sliders->SetChanged(false);
    if (ReadAutomation() != 1)
        m_Sliders->PostInvestment();
}

// m_PlayerTag records whose settings the sliders were built from. Comparing the indices first
// keeps repeated calls from rebuilding the sliders and losing the player's values.
void CProductionView::FollowPlayerCountry()
{
    const CCountryTag player = GetShell().GetPlayerTag();
    if (player.GetIndex() == m_PlayerTag.GetIndex())
        return;
    m_PlayerTag = player;
    RebuildSliders();
}

void CProductionView::Update()
{
    // Hiding comes first so that panels opened for the former country close with it. The sliders
    // are then rebuilt, and the follow step inside Show finds nothing left to do.
    if (GetShell().GetPlayerTag().GetIndex() != m_PlayerTag.GetIndex() && IsOpen())
    {
        Hide();
        FollowPlayerCountry();
        Show();
    }
    CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    RefreshFigures();
    RefreshButtons(*country);
    // StepAutomation sets the countdown to 2. The next two frames that get this far reset the
    // sliders from the country and balance with replacing set; the third balances normally. The
    // decrement comes after both uses so that they see the same value, and before UpdatePanels so
    // that it also runs while a panel is open.
    if (m_ReplaceCountdown > 0 && GetWindow() != nullptr)
        m_Sliders->Place(GetWindow()->GetLayoutPosition(), false);
    m_Sliders->Balance(m_ReplaceCountdown > 0);
    // The change is remembered in a flag of the screen, so it is still posted if the lend-lease
    // panel is closed before the interval is over.
    if (m_LendLease->IsVisible() && m_LendLease->HasChangedSliders())
        m_LendLeaseChanged = true;
    PostIfDue();
    if (m_ReplaceCountdown > 0)
        --m_ReplaceCountdown;
    if (UpdatePanels())
        return;
    UpdateLists();
}

void CProductionView::OpenLendLeaseWindow()
{
    // Asks the base class and not this class's IsOpen, so a build panel standing in for the window
    // is not enough by itself.
    if (CCountryView::IsOpen())
        m_LendLease->Show();
}

// The interval restarts on each due check, whether or not anything was posted. With the last check
// at 10.0, a slider moved at 10.3 is posted in the first frame at or after 11.0, together with any
// other moves made until then.
void CProductionView::PostIfDue()
{
    const double now = m_Clock->GetTime();
    if (now - m_LastPostTime < POST_INTERVAL)
        return;
    CommitChanges();
    if (m_LendLeaseChanged)
    {
        m_LendLeaseChanged = false;
        m_LendLease->PostDistribution();
    }
    m_LastPostTime = now;
}

void CProductionView::RefreshFigures()
{
    const CCountry* country = GetCountry();
    CWindow* window = GetWindow();
    if (country == nullptr || window == nullptr)
        return;
    // Text boxes the window does not have are skipped, so a changed layout loses only its own
    // figure.
    const auto setText = [window](const char* name, const std::string& text) {
        if (CGuiTextBox* box = window->FindTextBox(name))
            box->SetText(text);
    };
    for (const auto& [name, goods] : GOODS_TEXTS)
        setText(name, production_figures::FormatGoods(country->GetPool().GetRaw(goods),
                                                      country->GetDailyBalance(goods).GetRaw()));
    setText("nukes_value", ThousandthsToString(country->GetNukes().GetRaw(), 2));
    setText("ic_value", std::to_string(country->GetTotalIC()));
    // One count of the queue serves both the transports and the escorts text.
    const production_figures::SShipsOnOrder ordered = production_figures::CountShipsOnOrder(*country);
    setText("transports_value", production_figures::FormatShips(country->GetTransports(), ordered.m_Transports));
    setText("escorts_value", production_figures::FormatShips(country->GetEscorts(), ordered.m_Escorts));
    if (CGuiObject* calculate = window->FindButton("theatres_calc_button"))
        calculate->Hide();
}

// While the computer runs production the window stays disabled.
void CProductionView::RefreshButtons(const CCountry& country)
{
    // Returning early under automation 1 matters because the calls below would enable single
    // buttons again in a disabled window.
    CWindow* window = GetWindow();
    if (window == nullptr || ReadAutomation() == 1)
        return;
    const CTechnologyStatus& technology = country.GetTechnologyStatus();
    if (CGuiObject* escort = window->FindButton("escort"))
        escort->SetEnabled(technology.AllowsEscorts());
    if (const CBuildingDataBase* buildings = CBuildingDataBase::Peek())
        for (const CBuilding* building : buildings->GetEntries())
            if (building != nullptr && building->IsCapital())
                if (CGuiObject* button = window->FindButton(building->GetKey()))
                    button->SetEnabled(technology.IsBuildingAvailable(*building));
    // Runs after the loop so that it has the last word: technology may have enabled the button
    // just above, but a country that cannot build undergrounds still gets it disabled.
    if (CGuiObject* underground = window->FindButton("underground"); underground != nullptr && !country.CanBuildUndergrounds())
        underground->SetEnabled(false);
}

// The list is emptied and filled anew on each Show, so the rows match what the country holds at
// that moment and not later changes.
void CProductionView::ShowStrategicResources()
{
    CListBox* list = FindList(STRATEGIC_RESOURCES);
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    list->DeleteAllRows();
    const std::vector<int>& held = country->GetStrategicResources();
    const CGraphics* graphics = GetShell().GetGraphics();
    for (const CStrategicResource* resource : CStrategicResourceDataBase::GetInstance().GetEntries())
    {
        if (resource == nullptr)
            continue;
        const std::size_t index = static_cast<std::size_t>(resource->GetIndex());
        // The resource's index picks its amount in held. With held = {0, 2, 1}, index 0 gets no
        // row, index 1 gets one, and index 3 is skipped as out of range. A negative index becomes
        // a huge unsigned value and is skipped as well.
        if (index >= held.size() || held[index] <= 0)
            continue;
        auto* row = new CStandardlistboxItem(GetShell().GetGui(), GetShell().GetRootWindow(), STRATEGIC_RESOURCE_ROW);
        const std::string sprite = "GFX_" + resource->GetTag() + "_small";
        if (CWindow* window = row->GetWindow())
        {
            CIcon* icon = window->FindIcon(STRATEGIC_RESOURCE_ICON);
            // The sprite is swapped only if a type of that name is registered; otherwise the row
            // keeps the icon from its layout.
            if (icon != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType(sprite) != nullptr)
                icon->ReplaceSprite(sprite);
            // The scope here is the resource's tag and not TOOLTIP_SCOPE, which tells the rows
            // apart by resource.
            window->SetTooltipScope(resource->GetTag());
        }
        list->AddRow(row, true);
    }
    list->Show();
}

// Brings the rows in line with the country's queue without losing the player's place in it, then
// refreshes just the rows in view.
void CProductionView::SyncBuildQueue()
{
    CListBox* list = FindList(BUILD_QUEUE);
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    // Read before the rows are synchronised, so that the player's position can be put back
    // whatever adding or removing rows does to it.
    const float position = list->GetScrollPosition();
    CInGameIdler& shell = GetShell();
    SyncBuildQueueRows(*list, *country, [&shell](const CConstruction& construction) {
        auto* row = new CBuildQueueEntry(shell, construction);
        if (CWindow* window = row->GetWindow())
            window->SetTooltipScope(TOOLTIP_SCOPE);
        return row;
    });
    if (position > -1.0f)
        list->SetScrollPosition(position);
    const CListBox::TRows& rows = list->GetOptions();
    // The fraction is cut off: at position 3.6 with 5 visible rows, first is 3 and rows 3 to 7 are
    // refreshed, or fewer if the list ends sooner. A negative row count is raised to 0, since the
    // unsigned cast would make it huge.
    const std::size_t first = position > 0.0f ? static_cast<std::size_t>(position) : 0;
    const std::size_t shown = static_cast<std::size_t>(std::max(list->GetVisibleRowCount(), 0));
    for (std::size_t index = first; index < rows.size() && index < first + shown; ++index)
        rows[index]->Refresh();
}

// The base applies its lock first, then these two controls are enabled again. Auto-deployment has
// an automation entry of its own, so it must stay usable while production is automated.
void CProductionView::ApplyAutomationLock()
{
    CCountryView::ApplyAutomationLock();
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (CCheckBox* box = window->FindCheckBox(AUTO_DEPLOYMENT_BOX))
        box->SetEnabled(true);
    if (CGuiObject* assign = window->FindButton("theatres_assign_button"))
        assign->SetEnabled(true);
}

void CProductionView::RefreshAutoDeploymentBox()
{
    CCheckBox* box = GetWindow() != nullptr ? GetWindow()->FindCheckBox(AUTO_DEPLOYMENT_BOX) : nullptr;
    if (box == nullptr)
        return;
    const CHumanPlayer* player = FindSessionPlayer();
    // The box is set by the silent calls because its observer posts a toggle; a mere refresh must
    // not turn into a command. Without a player the box is shown unchecked.
    if (player != nullptr && player->GetAutomation(AUTO_DEPLOYMENT_ENTRY) != 0)
        box->SetCheckedSilently();
    else
        box->ResetSilently();
}

// The entry changes on every machine when the command runs.
void CProductionView::OnAutoDeployment()
{
    const CHumanPlayer* player = FindSessionPlayer();
    if (player == nullptr)
        return;
    // The new value comes from the player's entry and not from the box: 0 gives 1, and anything
    // else gives 0.
    const int value = player->GetAutomation(AUTO_DEPLOYMENT_ENTRY) == 0 ? 1 : 0;
    Post(GetShell(), CSetAutomationCommand::ForEntry(AUTO_DEPLOYMENT_ENTRY, value));
}

void CProductionView::OnAssignTheatres()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    theatre_forces::AttachToHeadquarters(CCurrentGameState::Get(), country->GetTag().GetIndex());
}

int CProductionView::ReadSliderLevel() const
{
    const CHumanPlayer* player = FindSessionPlayer();
    // Without a player the level reads as 0, the manual one.
    return player != nullptr ? player->GetSliderAutomation() : 0;
}

std::string CProductionView::GetSliderLevelText(int level)
{
    if (level < 0 || level >= SLIDER_LEVEL_COUNT)
        return std::string();
    return GetLocalisedText(LEVEL_TEXT_KEYS[level]);
}

// Only the sign of step counts, and 0 is taken as a step down. From level 2, a step of 1 or of 5
// gives 3; from 0, a step of -1 gives 3.
int CProductionView::StepSliderLevel(int level, int step)
{
    if (step > 0)
        return level + 1 >= SLIDER_LEVEL_COUNT ? 0 : level + 1;
    return level - 1 < 0 ? SLIDER_LEVEL_COUNT - 1 : level - 1;
}

void CProductionView::RefreshAutomationText()
{
    CInstantTextBox* text = GetWindow() != nullptr ? GetWindow()->FindInstantTextBox(AUTOMATION_TEXT) : nullptr;
    if (text != nullptr)
        text->SetText(GetSliderLevelText(ReadSliderLevel()));
}

void CProductionView::OnAutomationNext()
{
    StepAutomation(1);
}

void CProductionView::OnAutomationPrevious()
{
    StepAutomation(-1);
}

// The level reaches every machine through the command; the script balances
// with the screen's own generator, and whatever it posts comes back to the
// sliders while they follow the country for a few frames.
void CProductionView::StepAutomation(int step)
{
    // The step starts from the player's present level. From level 1, the left arrow gives 2: that
    // is posted, the country is balanced for 2, and the sliders follow it for REPLACE_FRAMES
    // frames. The range check guards just the post.
    const int level = StepSliderLevel(ReadSliderLevel(), step);
    if (CSetAutomationCommand::IsInRange(CSetAutomationCommand::FIELD_SLIDERS, 0, level))
        Post(GetShell(), CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_SLIDERS, level));
    // Level 0 leaves the sliders to the player, so there is nothing to balance.
    if (level != 0)
        if (CCountry* country = GetCountry())
            country->BalanceSlidersForPlayer(level, m_ScriptRandom);
    RefreshAutomationText();
    m_ReplaceCountdown = REPLACE_FRAMES;
}

// Tab numbers are fixed by the callers: 0 is the division designer, then brigades, aircraft and
// ships. Any other number leaves the screen unchanged.
void CProductionView::ShowBuildPanel(int tab)
{
    switch (tab)
    {
    case 0: OpenDivisionDesigner(); break;
    case 1: OpenBrigadeBuilder(); break;
    case 2: OpenAirBuilder(); break;
    case 3: OpenShipBuilder(); break;
    default: break;
    }
}

void CProductionView::OpenDivisionDesigner()
{
    // The same steps as OpenPanel, written out because the designer is held and checked apart from
    // the CUnitBuildPanel types; a change to one belongs in the other.
    ClearPanelSlot();
    m_DivisionDesigner->Show();
    CommitChanges();
}

void CProductionView::OpenAirBuilder()
{
    OpenPanel(*m_AirBuilder);
}

void CProductionView::OpenBrigadeBuilder()
{
    OpenPanel(*m_BrigadeBuilder);
}

void CProductionView::OpenShipBuilder()
{
    OpenPanel(*m_ShipBuilder);
}

void CProductionView::OnBuildConvoy()
{
    OpenConfirmation(CConfirmBuild::KIND_CONVOYS, nullptr);
}

void CProductionView::OnBuildEscort()
{
    OpenConfirmation(CConfirmBuild::KIND_ESCORTS, nullptr);
}

// A button of no building type leaves the open confirmation as it is.
void CProductionView::OnBuildBuilding(CButton* button)
{
    const CBuildingDataBase* buildings = CBuildingDataBase::Peek();
    // BindBuildingButtons found the button by the building's key, so its name leads back to the
    // building. With no match, pending slider changes are still posted.
    const CBuilding* building =
        button != nullptr && buildings != nullptr ? buildings->FindByName(button->GetName()) : nullptr;
    if (building == nullptr)
    {
        CommitChanges();
        return;
    }
    OpenConfirmation(CConfirmBuild::KIND_BUILDING, building);
}

void CProductionView::OnConvoySettings()
{
    if (CCountryView::IsOpen())
        m_ConvoySettings->Show();
}

// The tooltip stays empty if the element belongs to no slider or there is no country.
STooltip CProductionView::GetSliderTooltip(const CGuiObject& element) const
{
    STooltip tooltip;
    const CEconomySlider* slider = m_Sliders->FindOwner(&element);
    const CCountry* country = GetCountry();
    if (slider == nullptr || country == nullptr)
        return tooltip;
    // A slider's value is an amount of IC, while the setting's tooltip takes a share: 30 of a
    // total of 120 becomes 0.25. With a total of 0 the division is left out and the value is
    // passed as it is.
    double share = slider->GetValue();
    if (country->GetTotalIC() > 0)
        share /= country->GetTotalIC();
    // Rounds to the nearest fixed-point step, where a plain cast would cut towards zero.
    const auto raw = static_cast<std::int64_t>(std::llround(share * static_cast<double>(CFixedPoint64::ONE)));
    tooltip.m_Texts[0] = slider->GetSetting().GetTooltip(CFixedPoint64::FromRaw(raw));
    // The lock hint is added only over the slider's handle; other parts of the slider give the
    // setting's text alone.
    if (element.GetName() == "ds_SliderButton")
        tooltip.m_Texts[1] = GetLocalisedText(slider->IsLocked() ? "SLIDER_LOCKED_TOOLTIP" : "SLIDER_UNLOCKED_TOOLTIP");
    return tooltip;
}
