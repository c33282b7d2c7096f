// The convoy settings panel of the production screen.

#include "screens/production/convoy_settings.h"

#include "application/in_game_idler.h"
#include "commands/convoy_commands.h"
#include "country/convoy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "net/session.h"
#include "screens/production/convoy_creation_window.h"

#include <memory>

namespace
{
// The country's automation entries of the three switches.
constexpr int AUTO_MAINTAIN_ENTRY = 0;
// These numbers index the country's automation list, so they must keep to the order the country
// stores it in, whatever the order of the boxes on the panel.
constexpr int AUTO_SUPPLY_ENTRY = 1;
constexpr int AUTO_RESOURCE_ENTRY = 2;
// Names and handlers pair by position: the button SETTINGS_BUTTONS[i] gets m_ButtonGlues[i], which
// calls BUTTON_HANDLERS[i]. A new button needs an entry in both tables and a larger glue array.
constexpr const char* SETTINGS_BUTTONS[] = {"close", "create_supply", "create_resource"};
constexpr void (CConvoySettings::*BUTTON_HANDLERS[])() = {&CConvoySettings::Hide, &CConvoySettings::OnCreateSupply,
                                                           &CConvoySettings::OnCreateResource};
constexpr const char* SETTINGS_BOXES[] = {"auto_supply", "auto_resource", "auto_maintain"};
// Runs parallel to SETTINGS_BOXES, not to the entry numbers: box 2, "auto_maintain", reads entry
// 0.
constexpr int BOX_AUTOMATION[] = {AUTO_SUPPLY_ENTRY, AUTO_RESOURCE_ENTRY, AUTO_MAINTAIN_ENTRY};
constexpr void (CConvoySettings::*BOX_HANDLERS[])(CCheckBox*) = {&CConvoySettings::OnToggleAutoSupply,
                                                                  &CConvoySettings::OnToggleAutoResource,
                                                                  &CConvoySettings::OnToggleAutoMaintain};

// Either end counts, and null convoys are skipped; an empty list gives false.
bool TouchesProvince(const std::vector<CConvoy*>& convoys, int province)
{
    for (const CConvoy* convoy : convoys)
        if (convoy != nullptr && (convoy->GetStartProvinceId() == province || convoy->GetEndProvinceId() == province))
            return true;
    return false;
}

// The command is built from the player's tag alone and does not carry the box's new state. Without
// a session nothing is posted.
template <class TCommand>
void PostToggle(CInGameIdler& shell)
{
    if (CSession* session = shell.GetSession())
        session->PostCommand(std::make_unique<TCommand>(shell.GetPlayerTag()));
}
} // namespace

CConvoySettings::CConvoySettings(CInGameIdler& shell, std::string windowType)
    : CSidePanel(shell, std::move(windowType)),
      m_ButtonGlues{CButtonObserverGlue<CConvoySettings>(this), CButtonObserverGlue<CConvoySettings>(this),
                    CButtonObserverGlue<CConvoySettings>(this)},
      m_BoxGlues{CCheckBoxObserverGlue<CConvoySettings>(this), CCheckBoxObserverGlue<CConvoySettings>(this),
                 CCheckBoxObserverGlue<CConvoySettings>(this)}
{
    for (std::size_t index = 0; index < m_ButtonGlues.size(); ++index)
        m_ButtonGlues[index].m_OnClick = BUTTON_HANDLERS[index];
    for (std::size_t index = 0; index < m_BoxGlues.size(); ++index)
        m_BoxGlues[index].m_OnChanged = BOX_HANDLERS[index];
    // Called from this constructor rather than left to the base's, where virtual calls would not
    // yet reach BeforeCreate and BindElements of this class. The glues already have their handlers
    // by now.
    CreateWindow();
}

CConvoySettings::~CConvoySettings()
{
    // Done while the glues and the overrides of this class still exist; in the base destructor
    // both would be gone.
    DestroyWindow();
    m_CreationWindow.reset();
}

void CConvoySettings::BeforeCreate()
{
    // Resetting first destroys the old creation window before the new one is built; the assignment
    // alone would have both alive for a moment.
    m_CreationWindow.reset();
    m_CreationWindow = std::make_unique<CConvoyCreationWindow>(GetShell(), *this);
}

void CConvoySettings::BindElements(bool attach)
{
    for (std::size_t index = 0; index < std::size(SETTINGS_BUTTONS); ++index)
        if (auto* button = dynamic_cast<CButton*>(GetWindow()->FindButton(SETTINGS_BUTTONS[index])))
        {
            if (attach)
                button->AddObserver(&m_ButtonGlues[index]);
            else
                button->RemoveObserver(&m_ButtonGlues[index]);
        }
    for (std::size_t index = 0; index < std::size(SETTINGS_BOXES); ++index)
        if (CCheckBox* box = GetWindow()->FindCheckBox(SETTINGS_BOXES[index]))
        {
            if (attach)
                box->AddObserver(&m_BoxGlues[index]);
            else
                box->RemoveObserver(&m_BoxGlues[index]);
        }
}

void CConvoySettings::Show()
{
    if (!ShowInFront())
        return;
    const CCountry* country = GetShell().GetPlayerTag().GetCountry();
    if (country == nullptr)
        return;
    // The boxes are set silently because a change reported to the glues would run the toggle
    // handlers and post commands merely for opening the panel.
    for (std::size_t index = 0; index < std::size(SETTINGS_BOXES); ++index)
        if (CCheckBox* box = GetWindow()->FindCheckBox(SETTINGS_BOXES[index]))
            box->SetCheckedSilently(country->GetAutomation(BOX_AUTOMATION[index]));
}

void CConvoySettings::Hide()
{
    // The creation window is a separate window, so it has to be hidden along with the panel that
    // opened it.
    CSidePanel::Hide();
    HideCreationWindow();
}

void CConvoySettings::HideCreationWindow()
{
    if (m_CreationWindow != nullptr)
        m_CreationWindow->Hide();
}

// The two flags are gathered independently over all owned ports. A port away from home with no
// convoys sets both; a home port with no convoys sets only supply; one away from home whose only
// convoy arrives there sets only resource.
CConvoySettings::SPossible CConvoySettings::FindPossibleConvoys(const CCountry& country)
{
    SPossible possible;
    for (const CProvince* province : country.GetOwnedProvinces())
    {
        if (province == nullptr || !CConvoyCreationWindow::IsNavalBasePort(*province))
            continue;
        const COwnerArea& area = province->GetOwnerArea();
        if (!CConvoyCreationWindow::IsAtHome(country, *province) && area.GetDepartingConvoys().empty())
            possible.m_Resource = true;
        const int id = province->GetProvinceID();
        // The lists belong to the province's area, so a convoy in them blocks supply only if one
        // of its ends is this very province.
        if (!TouchesProvince(area.GetDepartingConvoys(), id) && !TouchesProvince(area.GetArrivingConvoys(), id))
            possible.m_Supply = true;
    }
    return possible;
}

void CConvoySettings::Update()
{
    // The pick is handled before the checks below, so it goes on even when there is no country or
    // panel window to refresh.
    if (m_CreationWindow != nullptr)
        m_CreationWindow->ProcessPick();
    const CCountry* country = GetShell().GetPlayerTag().GetCountry();
    if (country == nullptr || GetWindow() == nullptr)
        return;
    const SPossible possible = FindPossibleConvoys(*country);
    const bool resource = possible.m_Resource && !country->GetAutomation(AUTO_RESOURCE_ENTRY);
    // An arcade setting of 0 or less allows supply convoys by hand; 1 or more keeps the button
    // disabled.
    const bool supply = possible.m_Supply && !country->GetAutomation(AUTO_SUPPLY_ENTRY) &&
                        CCurrentGameState::Get().GetGamePlaySettings().GetArcade() <= 0;
    EnablePanelButton(GetWindow(), "create_resource", resource);
    EnablePanelButton(GetWindow(), "create_supply", supply);
}

void CConvoySettings::OnToggleAutoSupply(CCheckBox*)
{
    PostToggle<CToggleAutoSupplyConvoysCommand>(GetShell());
}

void CConvoySettings::OnToggleAutoResource(CCheckBox*)
{
    PostToggle<CToggleAutoResourceConvoysCommand>(GetShell());
}

void CConvoySettings::OnToggleAutoMaintain(CCheckBox*)
{
    PostToggle<CToggleAutoMaintainConvoysCommand>(GetShell());
}

void CConvoySettings::OnCreateSupply()
{
    // The argument picks the kind of convoy: true for supply here, false for resource in
    // OnCreateResource.
    if (m_CreationWindow != nullptr)
        m_CreationWindow->Open(true);
}

void CConvoySettings::OnCreateResource()
{
    if (m_CreationWindow != nullptr)
        m_CreationWindow->Open(false);
}
