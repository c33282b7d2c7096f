// The technology screen: its windows, showing and hiding, the frame's
// update in its fixed order, the automation mode and the tooltips.

#include "screens/technology/technology_view.h"

#include "application/in_game_idler.h"
#include "commands/set_automation_command.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "net/session.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "screens/production/economy_slider.h"
#include "screens/technology/current_research_entry.h"
#include "screens/technology/leadership_sliders.h"
#include "screens/technology/tech_category_entries.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_elements.h"
#include "text/localised_text.h"

#include <string>

namespace
{
// Indexed by the automation mode, so the order must follow the mode numbers that
// ApplyAutomationLock and ApplySliderLock test.
constexpr const char* MODE_TEXT_KEYS[] = {"OPT_NORMAL", "OPT_AICONTROL", "TECH_AUTOMATED", "LEADERSHIP_AUTOMATED"};
constexpr const char* SLIDER_ELEMENTS[] = {"domesticpanel_slider_progress", "actual_slider", "ds_TrackButton",
                                           "ds_SliderButton", "ds_downButton", "ds_upButton"};

// The name only tells that an element is part of some slider. Which row it belongs to is found
// later by FindOwner.
bool IsSliderElement(const std::string& name)
{
    for (const char* element : SLIDER_ELEMENTS)
        if (name == element)
            return true;
    return false;
}
} // namespace

// The callbacks are set before BuildLayout attaches the glues to buttons. The sliders live in a
// window of their own under the root window, so showing, hiding, raising and destroying the screen
// each have to handle it separately. It stays hidden until Show.
CTechnologyView::CTechnologyView(CInGameIdler& shell)
    : CCountryView(shell, WINDOW_TYPE, BACKGROUND_TYPE, AUTOMATION_ENTRY),
      m_Sliders(std::make_unique<CLeadershipSliders>(shell)), m_Clock(CSystem::GetInstance()->CreateClock()),
      m_FolderGlue(this), m_StartGlue(this), m_CloseDetailsGlue(this), m_StagedPlusGlue(this),
      m_StagedMinusGlue(this), m_StagedResetGlue(this), m_StagedClearAllGlue(this)
{
    m_Clock->Start();
    m_FolderGlue.m_OnButtonClicked = &CTechnologyView::OnFolderTab;
    m_StartGlue.m_OnClick = &CTechnologyView::OnStartButton;
    m_CloseDetailsGlue.m_OnClick = &CTechnologyView::OnCloseDetails;
    m_StagedPlusGlue.m_OnClick = &CTechnologyView::OnStagedPlus;
    m_StagedMinusGlue.m_OnClick = &CTechnologyView::OnStagedMinus;
    m_StagedResetGlue.m_OnClick = &CTechnologyView::OnStagedReset;
    m_StagedClearAllGlue.m_OnClick = &CTechnologyView::OnStagedClearAll;
    if (CGui* gui = shell.GetGui())
        m_SliderWindow = gui->CreateWindowIn(SLIDER_WINDOW_TYPE, shell.GetRootWindow());
    BuildLayout();
    if (m_SliderWindow != nullptr)
        m_SliderWindow->Hide();
}

// The entries that Hide left (a game left with the screen open) go with
// the screen.
CTechnologyView::~CTechnologyView()
{
    DestroyStagedButtons();
    ClearTreeEntries();
    ClearCategoryEntries();
    BindButtons(false);
    // The sliders are rebuilt without a country while their window still exists; the window is
    // destroyed only after that.
    m_Sliders->Rebuild(nullptr, m_SliderWindow);
    if (m_SliderWindow != nullptr)
        m_SliderWindow->Destroy();
}

// Looked up anew on each call, so a change of the player's tag is followed at once. The result can
// be null and callers that need a country must test it.
CCountry* CTechnologyView::GetCountry() const
{
    return GetShell().GetPlayerTag().GetCountry();
}

CWindow* CTechnologyView::FindPanel(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->FindWindow(name) : nullptr;
}

CListBox* CTechnologyView::FindQueue() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(QUEUE) : nullptr;
}

// The time of the last sending is taken again from the new clock, since times read from two
// different clocks cannot be compared. A null clock leaves the present one running.
void CTechnologyView::SetClock(std::unique_ptr<CClock> clock)
{
    if (clock == nullptr)
        return;
    m_Clock = std::move(clock);
    m_LastSendTime = m_Clock->GetTime();
}

// Runs after each creation of the windows, from the constructor and from Reload. The selected
// folder is dropped because its tab belonged to the former layout.
void CTechnologyView::BuildLayout()
{
    if (GetWindow() != nullptr)
        GetWindow()->SetTooltipScope(TOOLTIP_SCOPE);
    m_Sliders->Rebuild(GetCountry(), m_SliderWindow);
    m_SelectedFolder = nullptr;
    BindFolderTabs(true);
    BindButtons(true);
    CreateStagedButtons();
}

// The old window's widgets live until the manager's next dispatch: they
// must not reach the screen after it is gone.
void CTechnologyView::BindButtons(bool attach)
{
    CWindow* details = FindPanel(DETAILS);
    if (details == nullptr)
        return;
    const std::pair<const char*, CButtonObserverGlue<CTechnologyView>*> buttons[] = {{"start", &m_StartGlue},
                                                                                     {"close", &m_CloseDetailsGlue}};
    for (const auto& [name, glue] : buttons)
        if (auto* button = dynamic_cast<CButton*>(details->FindButton(name)))
        {
            if (attach)
                button->AddObserver(glue);
            else
                button->RemoveObserver(glue);
        }
}

// The observers and entries are released before the base class reloads, while the old widgets can
// still be found by name. The slider window is not covered by that reload and is replaced here,
// then hidden until the next Show.
bool CTechnologyView::Reload()
{
    BindButtons(false);
    BindFolderTabs(false);
    ClearTreeEntries();
    ClearCategoryEntries();
    CCountryView::Reload();
    if (CGui* gui = GetShell().GetGui())
    {
        m_Sliders->Rebuild(nullptr, m_SliderWindow);
        if (m_SliderWindow != nullptr)
            m_SliderWindow->Destroy();
        m_SliderWindow = gui->CreateWindowIn(SLIDER_WINDOW_TYPE, GetShell().GetRootWindow());
        if (m_SliderWindow != nullptr)
            m_SliderWindow->Hide();
    }
    BuildLayout();
    // Makes the next Show start afresh with the details closed, even if keeping the state was
    // requested.
    m_Shown = false;
    return true;
}

void CTechnologyView::Show()
{
    // Read at the start because both flags are changed further down. The details stay open only if
    // that was asked for and the screen was not closed or reloaded since it was last shown.
    const bool keep = m_KeepState && m_Shown;
    CCountryView::Show();
    if (m_SliderWindow != nullptr)
        m_SliderWindow->Show();
    // The sliders are rebuilt only for another country; otherwise the existing rows are used
    // again.
    if (m_Sliders->GetCountry() != GetCountry())
        m_Sliders->Rebuild(GetCountry(), m_SliderWindow);
    if (GetWindow() != nullptr)
        m_Sliders->Place(GetWindow()->GetLayoutPosition(), keep);
    // Hide cleared the entries, so the tree has to be built before the automation lock and the
    // update below can reach them.
    RebuildTechnologyTree();
    RebuildResearchList();
    if (!keep)
        m_DetailsOpen = false;
    m_KeepState = false;
    if (m_DetailsOpen && m_ShownTechnology != nullptr)
        ShowTechnologyDetails(*m_ShownTechnology);
    else
    {
        technology_elements::SetShown(GetWindow(), DETAILS, false);
        technology_elements::SetShown(GetWindow(), CATEGORIES, true);
    }
    m_StartLabel = true;
    technology_elements::SetText(FindPanel(DETAILS), "start", GetLocalisedText("ITEM_RESEARCH_START"));
    m_Shown = true;
    // The lock is set first, on the entries just built, and Update follows. Update returns at once
    // for a hidden window, so it has to come after the base class has shown it.
    UpdateAutomation();
    Update();
    CreateStagedButtons();
}

// The windows are raised from back to front: the frame, the sliders, the skills, the tree and last
// the staged buttons. Tree entries are created under the root window, so raising the frame does
// not take them along.
void CTechnologyView::BringToFront()
{
    CCountryView::BringToFront();
    if (m_SliderWindow != nullptr)
        m_SliderWindow->BringToFront();
    for (const std::unique_ptr<CTechCategorySkillEntry>& entry : m_CategoryEntries)
        if (CWindow* window = entry->GetWindow())
            window->BringToFront();
    for (const std::unique_ptr<CTechTreeEntry>& entry : m_TreeEntries)
        if (CWindow* window = entry->GetWindow())
            window->BringToFront();
    BringStagedButtonsToFront();
}

// m_Shown stays set, which is what separates hiding from closing: a Show that follows can bring
// the open details back when the state is to be kept.
void CTechnologyView::Hide()
{
    DestroyStagedButtons();
    CCountryView::Hide();
    if (m_SliderWindow != nullptr)
        m_SliderWindow->Hide();
    m_Sliders->Hide();
    ClearTreeEntries();
    ClearCategoryEntries();
}

// A division is sent on closing only when a slider was moved since the last
// one went: an untouched screen leaves what the computer, scripts or events
// set meanwhile.
void CTechnologyView::OnClose()
{
    if (m_Sliders->IsChanged())
    {
        // The flag is cleared with the sending, so closing again without moving a slider sends
        // nothing. The time is noted as for any other sending.
        m_Sliders->SetChanged(false);
        m_LastSendTime = m_Clock->GetTime();
        SendLeadershipDistribution();
    }
    m_Shown = false;
    DestroyStagedButtons();
}

// A hidden screen costs nothing here, and its figures are brought up to date by the call in Show.
void CTechnologyView::Update()
{
    if (GetWindow() == nullptr || !GetWindow()->IsVisible())
        return;
    UpdateFolderTabs();
    for (const std::unique_ptr<CTechCategorySkillEntry>& entry : m_CategoryEntries)
        entry->Update();
    UpdateLeadership();
    UpdateStartButton();
    CheckResearchRows();
    for (const std::unique_ptr<CTechTreeEntry>& entry : m_TreeEntries)
        entry->Update();
    UpdateStagedButtons();
}

void CTechnologyView::RefreshSelectedEntry()
{
    if (IsOpen() && m_ShownTechnology != nullptr)
        ShowTechnologyDetails(*m_ShownTechnology);
}

// Without a session player the mode is 0, which locks neither the research nor the sliders.
int CTechnologyView::ReadMode() const
{
    const CHumanPlayer* player = FindSessionPlayer();
    return player != nullptr ? player->GetResearchSliderAutomation() : 0;
}

// Walks in a circle: from the last mode on to 0 and from 0 back to the last. Only the sign of the
// step matters, and a step of 0 goes back.
int CTechnologyView::StepMode(int mode, int step)
{
    if (step > 0)
        return mode >= MODE_COUNT - 1 ? 0 : mode + 1;
    return mode - 1 < 0 ? MODE_COUNT - 1 : mode - 1;
}

// The range check comes before the table is read; a mode outside it gives an empty text.
std::string CTechnologyView::GetModeText(int mode)
{
    if (mode < 0 || mode >= MODE_COUNT)
        return std::string();
    return GetLocalisedText(MODE_TEXT_KEYS[mode]);
}

void CTechnologyView::UpdateAutomation()
{
    CWindow* window = GetWindow();
    // A layout without the mode text is left as it is, and the lock is not applied either.
    if (window == nullptr || technology_elements::FindText(window, AUTOMATION_TEXT) == nullptr)
        return;
    technology_elements::SetText(window, AUTOMATION_TEXT, GetModeText(ReadMode()));
    ApplyAutomationLock();
    // Has to follow the lock, which can disable the whole window. Without it a player who handed
    // over the research could neither change the mode back nor close the screen.
    for (const char* name : {LEFT_ARROW, RIGHT_ARROW, CLOSE_BUTTON})
        if (CGuiObject* button = window->FindButton(name))
            button->SetEnabled(true);
}

void CTechnologyView::NextAutomation()
{
    StepAutomation(1);
}

void CTechnologyView::PreviousAutomation()
{
    StepAutomation(-1);
}

// The mode and the screen's automation entry change on every machine when
// the command runs; its run shows the screen again here.
void CTechnologyView::StepAutomation(int step)
{
    const int mode = StepMode(ReadMode(), step);
    if (CSession* session = GetShell().GetSession())
        session->PostCommand(std::make_unique<CSetAutomationCommand>(
            CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_RESEARCH_SLIDERS, mode)));
    // The mode is not written here, only posted. This refresh shows what ReadMode gives at the
    // moment, which is still the old mode while the command waits.
    UpdateAutomation();
}

// While the computer researches the player may still browse the trees,
// the categories and the queue's details.
void CTechnologyView::ApplyAutomationLock()
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    const int mode = ReadMode();
    // Mode 1 gives the research and the sliders to the computer, mode 2 only the research and mode
    // 3 only the sliders; in mode 0 the player has both.
    const bool computerResearches = mode == 1 || mode == 2;
    // The whole window is switched first and the exceptions are enabled afterwards. In the other
    // order this call would undo them.
    window->SetEnabled(!computerResearches);
    if (computerResearches)
    {
        for (const CTechnologyFolder* folder : GetTechnologies().GetFolders())
            if (CGuiObject* tab = folder != nullptr && folder->IsValid() ? window->FindButton(TAB_PREFIX + folder->GetKey()) : nullptr)
                tab->SetEnabled(true);
        for (const char* panel : {TREE, CATEGORIES})
            if (CWindow* sub = FindPanel(panel))
                sub->SetEnabled(true);
        // The tree entries have windows of their own, so enabling the tree's panel is followed by
        // enabling each of them.
        for (const std::unique_ptr<CTechTreeEntry>& entry : m_TreeEntries)
            if (entry->GetWindow() != nullptr)
                entry->GetWindow()->SetEnabled(true);
        EnableRowBackgrounds();
    }
    ApplySliderLock(mode);
}

// The slider window and the slider rows are switched together, since the rows are kept by their
// own object. This runs in all modes, so returning to mode 0 or 2 unlocks them again.
void CTechnologyView::ApplySliderLock(int mode) const
{
    const bool playerDivides = mode == 0 || mode == 2;
    if (m_SliderWindow != nullptr)
        m_SliderWindow->SetEnabled(playerDivides);
    m_Sliders->SetEnabled(playerDivides);
}

STooltip CTechnologyView::GetTooltip(const CGuiObject* element) const
{
    if (element == nullptr)
        return STooltip();
    // The staged setup answers first. Only its first two texts are tested, so a tooltip with
    // nothing but a third text counts as none and the search goes on.
    if (STooltip staged = GetStagedTooltip(*element); !staged.m_Texts[0].empty() || !staged.m_Texts[1].empty())
        return staged;
    // Slider parts are recognised by name and the search ends here for them, even when no row owns
    // the element and the tooltip stays empty.
    if (IsSliderElement(element->GetName()))
        return GetSliderTooltip(*element);
    if (element->GetName() == LEADERSHIP_LABEL)
    {
        STooltip tooltip;
        if (const CCountry* country = GetCountry())
            tooltip.m_Texts[0] = GetLeadershipTooltip(*country);
        return tooltip;
    }
    return GetEntryTooltip(*element);
}

// The first owner found answers: the tree, then the skills, then the queue, and last the details
// panel, which is asked only while it is open.
STooltip CTechnologyView::GetEntryTooltip(const CGuiObject& element) const
{
    for (const std::unique_ptr<CTechTreeEntry>& entry : m_TreeEntries)
        if (entry->IsOwnElement(&element))
            return entry->GetTooltip();
    for (const std::unique_ptr<CTechCategorySkillEntry>& entry : m_CategoryEntries)
        if (entry->IsOwnElement(&element))
            return entry->GetTooltip();
    if (const CListBox* queue = FindQueue())
        for (const CStandardlistboxItem* row : queue->GetOptions())
            if (row->ContainsObject(&element))
                if (const auto* entry = dynamic_cast<const CCurrentResearchEntry*>(row))
                    return entry->GetTooltip(&element);
    if (m_DetailsOpen)
        return GetDetailsTooltip(element);
    return STooltip();
}

STooltip CTechnologyView::GetSliderTooltip(const CGuiObject& element) const
{
    STooltip tooltip;
    const CEconomySlider* row = m_Sliders->FindOwner(&element);
    if (row == nullptr)
        return tooltip;
    // The share comes as a raw fixed-point number and is wrapped without scaling, so the setting's
    // text gets the row's own share of the total.
    tooltip.m_Texts[0] = row->GetSetting().GetTooltip(CFixedPoint64::FromRaw(row->GetShareOfTotal()));
    // The hint about locking appears only over the handle and tells the row's present state.
    if (element.GetName() == "ds_SliderButton")
        tooltip.m_Texts[1] = GetLocalisedText(row->IsLocked() ? "SLIDER_LOCKED_TOOLTIP" : "SLIDER_UNLOCKED_TOOLTIP");
    return tooltip;
}
