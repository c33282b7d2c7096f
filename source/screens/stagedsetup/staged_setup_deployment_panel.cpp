// The staged setup bar's deployment and constructions windows.

#include "screens/stagedsetup/staged_setup_deployment_panel.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "net/session.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "screens/manpower_tooltips.h"
#include "screens/production/production_view.h"
#include "screens/top_bar.h"
#include "screens/top_bar_panels.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
constexpr char DEPLOY_COLOUR = '\xA7';
// Entry i is paired with m_Glues[i] in Reload, so the order must match the constructor's
// initialisers: "air" at index 2 gets the glue that calls OnAir. DEPLOY_BUTTONS follows the same
// rule for the deployment panel.
constexpr const char* CONSTRUCTION_BUTTONS[] = {"division", "brig_attach", "air", "navy"};
constexpr const char* DEPLOY_BUTTONS[] = {"build", "convoy_plus", "convoy_minus", "escort_plus", "escort_minus"};
constexpr const char* DEPLOY_TEXTS[] = {"manpower_text", "ic", "convoy_text", "escort_text"};

std::string DeployColour(char letter)
{
    return std::string(1, DEPLOY_COLOUR) + letter;
}

// Returned by value into the panel's m_Glues. The button is given the glue's address only later,
// in AttachGlue, once the glue has its final place.
template <class T>
CButtonObserverGlue<T> ClickGlue(T& owner, void (T::*onClick)())
{
    CButtonObserverGlue<T> glue(&owner);
    glue.m_OnClick = onClick;
    return glue;
}

template <class T>
bool AttachGlue(CWindow& window, const char* name, CButtonObserverGlue<T>& glue)
{
    // The cast yields null both for a missing element and for one that is not a CButton, so either
    // case counts as not found.
    auto* button = dynamic_cast<CButton*>(window.FindButton(name));
    if (button == nullptr)
        return false;
    button->AddObserver(&glue);
    return true;
}

// A new window starts hidden unless it was shown before the reload.
void ShowOrHide(CWindow* window, bool shown)
{
    if (window == nullptr)
        return;
    if (shown)
        window->Show();
    else
        window->Hide();
}

CCountry* GetPlayerCountry(const CInGameIdler& shell)
{
    return shell.GetPlayerTag().GetCountry();
}

// A country without a deployment entry gets a default CFixedPoint, so GetTooltip can ask without
// checking for the entry first.
CFixedPoint GetShipCost(const CCountryTag& tag, bool escorts)
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    const CCgmDeploymentEntry* entry = setup.GetDeploymentEntry(tag);
    if (entry == nullptr)
        return CFixedPoint();
    return escorts ? setup.GetEscortCost(*entry) : setup.GetTransportCost(*entry);
}

int GetConvoyOrderSize()
{
    // The define is held in thousandths and the division drops any fraction: raw 5000 gives 5, raw
    // 999 gives 0. GetStep raises such a 0 to 1.
    return CDefines::GetInstance().Get(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE).GetRaw() / 1000;
}
} // namespace

// --- Constructions.

CCgmConstructionsPanel::CCgmConstructionsPanel(CInGameIdler& shell)
    : m_Shell(shell), m_Glues{ClickGlue(*this, &CCgmConstructionsPanel::OnDivision),
                              ClickGlue(*this, &CCgmConstructionsPanel::OnBrigade),
                              ClickGlue(*this, &CCgmConstructionsPanel::OnAir),
                              ClickGlue(*this, &CCgmConstructionsPanel::OnNavy)}
{
}

void CCgmConstructionsPanel::Forget()
{
    // Visibility has to be read before the pointer is cleared, because IsShown answers false
    // without a window and the open state would be lost.
    m_WasShown = IsShown();
    m_Window = nullptr;
}

bool CCgmConstructionsPanel::Reload(CWindow* bar)
{
    // Skipped when Forget has already run: with m_Window null a second call would overwrite the
    // remembered m_WasShown with false.
    if (m_Window != nullptr)
        Forget();
    m_Window = bar != nullptr ? bar->FindWindow(WINDOW_NAME) : nullptr;
    if (m_Window == nullptr)
        return false;
    bool complete = true;
    // AttachGlue stands left of the && so that it runs for every button. The other way round, the
    // first missing button would leave those after it without an observer.
    for (std::size_t index = 0; index < std::size(CONSTRUCTION_BUTTONS); ++index)
        complete = AttachGlue(*m_Window, CONSTRUCTION_BUTTONS[index], m_Glues[index]) && complete;
    ShowOrHide(m_Window, m_WasShown);
    return complete;
}

void CCgmConstructionsPanel::Show()
{
    if (m_Window != nullptr)
        m_Window->Show();
}

void CCgmConstructionsPanel::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CCgmConstructionsPanel::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

// Brings up the production screen, opens the builder chosen by kind, then closes the constructions
// window. If the view is not a CProductionView the builder is skipped, but the steps after the
// switch still run.
void CCgmConstructionsPanel::OnBuilder(int kind)
{
    // Toggles only when production is not already the open view, so a screen the player already
    // has open is left as it is.
    if (!m_Shell.IsCountryViewOpen() || m_Shell.GetCurrentCountryView() != CInGameIdler::PRODUCTION_SCREEN)
        m_Shell.ToggleCountryView(CInGameIdler::PRODUCTION_SCREEN);
    if (auto* production = dynamic_cast<CProductionView*>(m_Shell.GetCountryView(CInGameIdler::PRODUCTION_SCREEN)))
        switch (kind)
        {
        case BUILDER_DIVISION: production->OpenDivisionDesigner(); break;
        case BUILDER_BRIGADE: production->OpenBrigadeBuilder(); break;
        case BUILDER_AIR: production->OpenAirBuilder(); break;
        case BUILDER_NAVY: production->OpenShipBuilder(); break;
        default: break;
        }
    m_Shell.RefreshProvinceDisplays();
    // The press that opened the builder is not also the map's.
    m_Shell.DisarmDrag();
    Hide();
}

// --- Deployment.

CCgmDeploymentPanel::CCgmDeploymentPanel(CInGameIdler& shell)
    : m_Shell(shell), m_Glues{ClickGlue(*this, &CCgmDeploymentPanel::OnBuild),
                              ClickGlue(*this, &CCgmDeploymentPanel::OnConvoyPlus),
                              ClickGlue(*this, &CCgmDeploymentPanel::OnConvoyMinus),
                              ClickGlue(*this, &CCgmDeploymentPanel::OnEscortPlus),
                              ClickGlue(*this, &CCgmDeploymentPanel::OnEscortMinus)},
      m_Constructions(shell)
{
}

// Also forgets the constructions window, since both are children of the bar's window and neither
// pointer may be used once that window goes.
void CCgmDeploymentPanel::Forget()
{
    m_WasShown = IsShown();
    m_Window = nullptr;
    m_Constructions.Forget();
}

// Looks the window up again under the bar, shifts it in a multiplayer game, attaches the buttons
// and restores the visibility. A missing window ends it early, before the constructions panel is
// reloaded; a missing text or button only makes the result false.
bool CCgmDeploymentPanel::Reload(CWindow* bar)
{
    if (m_Window != nullptr)
        Forget();
    m_Window = bar != nullptr ? bar->FindWindow(WINDOW_NAME) : nullptr;
    if (m_Window == nullptr)
        return false;
    if (m_Shell.IsMultiplayerGame())
        if (CGui* gui = m_Shell.GetGui())
            if (const auto* offset = dynamic_cast<const CPositionType*>(gui->FindType(MULTIPLAYER_OFFSET)))
            {
                // The offset is added to the layout position: a layout x of 100 with an offset of
                // 40 gives 140. Without the offset type in the GUI files the window keeps its
                // place.
                const SGuiPoint at = m_Window->GetLayoutPosition();
                m_Window->SetPositionByOrientation({static_cast<std::int16_t>(at.m_X + offset->GetPosition().m_X),
                                                    static_cast<std::int16_t>(at.m_Y + offset->GetPosition().m_Y)});
            }
    bool complete = true;
    for (const char* text : DEPLOY_TEXTS)
        complete = m_Window->FindTextBox(text) != nullptr && complete;
    for (std::size_t index = 0; index < std::size(DEPLOY_BUTTONS); ++index)
        complete = AttachGlue(*m_Window, DEPLOY_BUTTONS[index], m_Glues[index]) && complete;
    const bool constructions = m_Constructions.Reload(bar);
    // Goes through Show rather than the window alone, so a panel that was open also gets its
    // outliner opened again.
    if (m_WasShown)
        Show();
    else
        Hide();
    // Must follow the constructions panel's own Reload, which may just have shown its window
    // again. After a reload that window is therefore closed even if it was open before.
    m_Constructions.Hide();
    return complete && constructions;
}

void CCgmDeploymentPanel::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    if (CTopBar* topBar = m_Shell.GetTopBar())
        if (topBar->GetOutliner() != nullptr && !topBar->GetOutliner()->IsOpen())
            topBar->ToggleOutliner();
}

void CCgmDeploymentPanel::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
    m_Constructions.Hide();
}

bool CCgmDeploymentPanel::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

// Refreshes the locks and the four texts from the player's country. The check on m_Window here
// also covers LockButtons and SetText, which use the pointer without testing it.
void CCgmDeploymentPanel::Update()
{
    const CCountry* country = GetPlayerCountry(m_Shell);
    if (m_Window == nullptr || country == nullptr)
        return;
    // Locks all five buttons, "build" included, for a government in exile or once the local player
    // has confirmed the stage.
    LockButtons(country->IsGovernmentInExile() || CStagedSetupManager::GetInstance().HasLocalPlayerConfirmed());
    SetText("manpower_text", FixedToStringTrimmed(country->GetManpower().GetRaw()));
    SetText("ic", DeployColour('Y') + GetLocalisedText("IC") + ":" + DeployColour('!') + " " +
                      std::to_string(country->GetTotalIC()));
    SetText("convoy_text", std::to_string(country->GetTransports()));
    SetText("escort_text", std::to_string(country->GetEscorts()));
}

void CCgmDeploymentPanel::LockButtons(bool locked) const
{
    for (const char* name : DEPLOY_BUTTONS)
    {
        auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name));
        // Buttons already in the wanted state are left alone, so the refresh calls Enable or
        // Disable only on a change.
        if (button == nullptr || button->IsDisabled() == locked)
            continue;
        if (locked)
            button->Disable();
        else
            button->Enable();
    }
}

void CCgmDeploymentPanel::SetText(const char* name, const std::string& text) const
{
    if (CGuiTextBox* box = m_Window->FindTextBox(name))
        box->SetText(text);
}

int CCgmDeploymentPanel::GetStep(bool shift)
{
    // A convoy order below 1000 ships would give a step of nothing.
    return shift ? std::max(1, GetConvoyOrderSize()) : 1;
}

// The unit cost is cut to whole points before it is multiplied. At raw 2000 and a step of 10 the
// price is 20: with 20 points left a count of 5 becomes 15, with 19 there is no value. The 64-bit
// product keeps a large step from overflowing.
std::optional<int> CCgmDeploymentPanel::GetIncreasedCount(int current, int step, int remaining, CFixedPoint unitCost)
{
    if (std::int64_t{remaining} < std::int64_t{step} * (unitCost.GetRaw() / 1000))
        return std::nullopt;
    return current + step;
}

std::optional<int> CCgmDeploymentPanel::GetDecreasedCount(int current, int step)
{
    if (current < 1)
        return std::nullopt;
    // The step is capped at what is there: 3 ships with a step of 5 give 0, not -2. A count of 0
    // has already returned no value.
    return std::max(0, current - std::min(step, current));
}

std::optional<int> CCgmDeploymentPanel::GetRestoredCount(int current, int target, int remaining, CFixedPoint unitCost)
{
    // Only going up costs points. From 4 to a target of 10 at raw 2000 the price is 6 * 2000 /
    // 1000 = 12, so 11 points left give no value. At or above the target the result is the target,
    // whatever points remain.
    if (current < target)
    {
        const std::int64_t cost = (std::int64_t{target} - current) * unitCost.GetRaw() / 1000;
        if (remaining < cost)
            return std::nullopt;
    }
    return target;
}

// Works out the new count from the country's current ships and posts it as a command; the country
// is not changed here. The command carries the resulting count, not the difference.
void CCgmDeploymentPanel::ChangeShips(bool escorts, bool more)
{
    const CCountry* country = GetPlayerCountry(m_Shell);
    CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    const CCgmDeploymentEntry* entry = setup.GetDeploymentEntry(m_Shell.GetPlayerTag());
    CSession* session = m_Shell.GetSession();
    if (country == nullptr || entry == nullptr || session == nullptr)
        return;
    const int current = escorts ? country->GetEscorts() : country->GetTransports();
    const int remaining = setup.GetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT);
    const CFixedPoint cost = GetShipCost(country->GetTag(), escorts);
    std::optional<int> count;
    // Control is tested first, so with it held plus and minus do the same thing and Shift has no
    // effect.
    if (m_Shell.IsControlKeyDown())
        count = GetRestoredCount(current, escorts ? entry->m_SavedEscorts : entry->m_SavedTransports, remaining, cost);
    else if (more)
        count = GetIncreasedCount(current, GetStep(m_Shell.IsShiftKeyDown()), remaining, cost);
    else
        count = GetDecreasedCount(current, GetStep(m_Shell.IsShiftKeyDown()));
    if (count.has_value())
        session->PostCommand(std::make_unique<CCgmSetConvoyEscortCommand>(country->GetTag(), escorts, *count));
}

void CCgmDeploymentPanel::OnBuild()
{
    // Asks the window itself instead of keeping a flag, so the toggle stays right after OnBuilder
    // or Hide has closed it.
    if (m_Constructions.IsShown())
        m_Constructions.Hide();
    else
        m_Constructions.Show();
}

std::string CCgmDeploymentPanel::GetIcTooltip() const
{
    const CCountry* country = GetPlayerCountry(m_Shell);
    if (country == nullptr)
        return std::string();
    std::string text = GetLocalisedText("BASE") + DeployColour('Y') + std::to_string(country->GetMaxIC()) + DeployColour('!') + "\n";
    const int bonus = country->GetTechnologyStatus().GetValue(TECH_IC_MODIFIER).GetRaw();
    if (bonus != 0)
    {
        char percent[32];
        // The raw value is in thousandths, so a tenth of it is the percentage: raw 125 stands for
        // 0.125 and prints as 12.50. Even the largest int fits the 32 characters.
        std::snprintf(percent, sizeof(percent), "%.2f", bonus / 10.0);
        text += GetLocalisedText("FROM_TECHNOLOGY") + ": " + DeployColour('G') + "+" + percent + "%" + DeployColour('W') + "\n";
    }
    return text + country->GetCumulativeModifier().GetBreakdownText(MODIFIER_GLOBAL_IC, CFixedPoint(1));
}

// Chooses the text by the element's name, so these strings must match the names in the button and
// text tables. An unknown name, a null element or a missing country gives an empty tooltip.
STooltip CCgmDeploymentPanel::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CCountry* country = GetPlayerCountry(m_Shell);
    if (element == nullptr || country == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    if (name == "manpower_text")
        return GetManpowerTooltip(country->GetTag());
    if (name == "ic")
        tooltip.m_Texts[0] = GetIcTooltip();
    else if (name == "build")
        tooltip.m_Texts[0] = GetLocalisedText("CGM_TOOLTIP_BUILD");
    else if (name == "convoy_plus" || name == "convoy_minus" || name == "escort_plus" || name == "escort_minus")
    {
        // A prefix test: rfind starting at 0 can only match at the front, so "escort_plus" gives 0
        // and "convoy_plus" gives npos.
        const bool escorts = name.rfind("escort", 0) == 0;
        const CFixedPoint cost = GetShipCost(country->GetTag(), escorts);
        // The price is shown in whole points, cut the same way as in GetIncreasedCount, so the
        // player sees the figure a purchase is checked against.
        tooltip.m_Texts[0] = GetLocalisedText(escorts ? "CGM_TOOLTIP_ESCORT" : "CGM_TOOLTIP_CONVOY") + "\n" +
                             GetLocalisedTextWithParameter("COST", "CGM_TOOLTIP_COST",
                                                           DeployColour('Y') + std::to_string(cost.GetRaw() / 1000) +
                                                               DeployColour('!'));
        tooltip.m_Texts[1] = GetLocalisedTextWithParameter("NUM", "CGM_TOOLTIP_CONVOY_ESCORT_DELAYED",
                                                           std::to_string(GetConvoyOrderSize()));
    }
    return tooltip;
}
