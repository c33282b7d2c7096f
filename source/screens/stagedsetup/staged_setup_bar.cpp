// The staged setup's bar: its window, its refresh from the manager and its
// tooltips.

#include "screens/stagedsetup/staged_setup_bar.h"

#include "application/in_game_idler.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "screens/stagedsetup/staged_setup_deployment_panel.h"
#include "screens/stagedsetup/staged_setup_prompt.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr char COLOUR = '\xA7';
// Indexed by stage number, as are the two tooltip tables below, so all three must keep the same
// order and have an entry for each stage up to STAGE_COUNT. The names serve both to find the icons
// and to recognise them in GetTooltip.
constexpr const char* STAGE_ICONS[] = {"diplomacy", "technology", "deployment"};
constexpr const char* STAGE_TOOLTIPS[] = {"CGM_TOOLTIP_DIPLOMACY_STAGE", "CGM_TOOLTIP_TECHNOLOGY_STAGE",
                                          "CGM_TOOLTIP_DEPLOYMENT_STAGE"};
constexpr const char* PROGRESS_TOOLTIPS[] = {"CGM_TOOLTIP_PROGRESS_DIPLOMACY", "CGM_TOOLTIP_PROGRESS_TECHNOLOGY",
                                             "CGM_TOOLTIP_PROGRESS_DEPLOYMENT"};
constexpr const char* PROGRESS_ICON = "progress";
constexpr const char* PLAYER_FLAG = "player_flag";
constexpr const char* MENU_BUTTON = "menupause";
constexpr const char* CONTINUE_BUTTON = "continue";
constexpr const char* RESET_BUTTON = "reset";
constexpr const char* POINTS_TEXT = "progress_points";
constexpr const char* AWAITING_TEXT = "awaiting_text";
// The points left as a fraction of 1000 at which the text turns yellow, green.
constexpr int YELLOW_FROM = 250;
// Both limits are inclusive: 500 is green, 499 and 250 are yellow, 249 is red.
constexpr int GREEN_FROM = 500;

// The marker is made a string first; adding two plain characters would give a number instead of a
// text.
std::string Colour(char letter)
{
    return std::string(1, COLOUR) + letter;
}

// Returns a glue with its handler already set, so the constructor can fill the three glue members
// in its initialiser list.
CButtonObserverGlue<CCgmBar> BarGlue(CCgmBar& bar, void (CCgmBar::*onClick)())
{
    CButtonObserverGlue<CCgmBar> glue(&bar);
    glue.m_OnClick = onClick;
    return glue;
}

// Gives -1 for a name that is no stage icon, which GetTooltip uses to go on to the other elements.
int StageOfIcon(const std::string& name)
{
    for (int stage = 0; stage < CStagedSetupManager::STAGE_COUNT; ++stage)
        if (name == STAGE_ICONS[stage])
            return stage;
    return -1;
}
} // namespace

// The deployment panel is made in the initialiser list because the Reload in the body already uses
// it.
CCgmBar::CCgmBar(CInGameIdler& shell)
    : m_Shell(shell), m_MenuGlue(BarGlue(*this, &CCgmBar::OnMenu)),
      m_ContinueGlue(BarGlue(*this, &CCgmBar::OnContinue)), m_ResetGlue(BarGlue(*this, &CCgmBar::OnReset)),
      m_Deployment(std::make_unique<CCgmDeploymentPanel>(shell))
{
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(WINDOW_TYPE))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    // The result is not looked at: a bar with missing elements is still kept, and the later
    // lookups check for null.
    Reload();
}

// The deployment and constructions windows go with the bar's window.
CCgmBar::~CCgmBar()
{
    // Unregistered first, so that no reload can reach the bar while it is being taken apart.
    m_Reload.UnregisterForReload();
    m_Deployment->Forget();
    if (m_Window != nullptr)
        m_Window->Destroy();
}

// Builds the window anew and tells whether everything the bar needs was found. A false result with
// a window present means an incomplete bar that stays in use, while the elements that were found
// go on working.
bool CCgmBar::Reload()
{
    bool wasShown = false;
    if (m_Window != nullptr)
    {
        // Asked before the window is destroyed, so that a bar that was open comes back open.
        wasShown = m_Window->IsVisible();
        m_Deployment->Forget();
        m_Window->Destroy();
        m_Window = nullptr;
    }
    if (CGui* gui = m_Shell.GetGui())
        m_Window = gui->CreateWindow(WINDOW_TYPE);
    // The window pointer stays null here, and Show, Hide, Update and the queries all allow for
    // that.
    if (m_Window == nullptr)
        return false;
    AttachGlue(MENU_BUTTON, m_MenuGlue);
    AttachGlue(CONTINUE_BUTTON, m_ContinueGlue);
    AttachGlue(RESET_BUTTON, m_ResetGlue);
    if (CIcon* flag = m_Window->FindIcon(PLAYER_FLAG))
        flag->SetCountryIndex(m_Shell.GetPlayerTag().GetIndex());
    // The panel needs the new window, and ShowWindow below asks for the panel's state, so it is
    // reloaded between the two. Its result counts towards the bar's own.
    const bool panels = m_Deployment->Reload(m_Window);
    // The waiting text starts hidden; Update shows it once the local player has confirmed.
    ShowAwaiting(false, std::string());
    m_Window->SetTooltipScope(TOOLTIP_SCOPE);
    if (wasShown)
        ShowWindow();
    else
        m_Window->Hide();
    // From here on nothing is changed; the lookups only work out the result.
    bool complete = panels && m_Window->FindIcon(PROGRESS_ICON) != nullptr && m_Window->FindTextBox(POINTS_TEXT) != nullptr &&
                    m_Window->FindTextBox(AWAITING_TEXT) != nullptr;
    for (const char* icon : STAGE_ICONS)
        complete = complete && m_Window->FindIcon(icon) != nullptr;
    for (const char* button : {MENU_BUTTON, CONTINUE_BUTTON, RESET_BUTTON})
        complete = complete && m_Window->FindButton(button) != nullptr;
    return complete;
}

// Skips a name that is missing or belongs to an element that is no CButton. Like SetFrame and
// EnableButton, it uses m_Window unchecked, so the caller must have made sure there is a window.
void CCgmBar::AttachGlue(const char* name, CButtonObserverGlue<CCgmBar>& glue) const
{
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name)))
        button->AddObserver(&glue);
}

void CCgmBar::Show()
{
    if (m_Window == nullptr)
        return;
    ShowWindow();
    // Fills the bar at once, so it does not show old values until the next frame's update.
    Update();
}

// Showing a window shows its sub-windows: the panels keep their own state.
void CCgmBar::ShowWindow()
{
    // Both states must be read before the window is shown, since showing it shows the panels too
    // and the answers would then be true. If the deployment panel was open without its
    // constructions window, only the latter is hidden again.
    const bool deployment = m_Deployment->IsShown();
    const bool constructions = m_Deployment->GetConstructions().IsShown();
    m_Window->Show();
    if (!deployment)
        m_Deployment->Hide();
    else if (!constructions)
        m_Deployment->GetConstructions().Hide();
}

void CCgmBar::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CCgmBar::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CCgmBar::BringToFront()
{
    if (m_Window != nullptr)
        m_Window->BringToFront();
}

// With stage 1 running, icon 0 gets the done frame, icon 1 the running frame and icon 2 the frame
// for a stage to come.
int CCgmBar::GetStageFrame(int iconStage, int currentStage)
{
    if (iconStage == currentStage)
        return FRAME_RUNNING;
    return iconStage > currentStage ? FRAME_TO_COME : FRAME_DONE;
}

int CCgmBar::GetProgressFrame(CFixedPoint fraction)
{
    // Turns thousandths into a frame from 1 to 101: 0 gives 1, 500 gives 51, 999 gives 100 and
    // 1000 gives 101. Fractions outside 0 to 1 take the frame at the nearer end.
    return std::clamp(fraction.GetRaw(), 0, 1000) / 10 + 1;
}

// The colour comes from the given fraction and is not worked out from the two counts, so a total
// of 0 causes no division. With 30 of 100 left and a raw fraction of 300, the 30 is yellow and the
// rest follows in the normal colour.
std::string CCgmBar::FormatPoints(int remaining, int total, CFixedPoint fraction)
{
    const int part = fraction.GetRaw();
    const char colour = part >= GREEN_FROM ? 'G' : part >= YELLOW_FROM ? 'Y' : 'R';
    return Colour(colour) + std::to_string(remaining) + Colour('!') + " / " + std::to_string(total);
}

std::string CCgmBar::WaitingDots(long long seconds)
{
    // Seconds 0, 1 and 2 give one, two and three dots, and second 3 starts again with one. The
    // seconds must not be negative: the remainder would be negative too and could turn into a huge
    // length.
    return std::string(static_cast<std::size_t>(seconds % 3) + 1, '.');
}

void CCgmBar::Update()
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    if (m_Window == nullptr)
        return;
    // Outside an active setup only the deployment panel is put away; the bar's icons, texts and
    // buttons keep what they last showed.
    if (!setup.IsActive())
    {
        if (m_Deployment->IsShown())
            m_Deployment->Hide();
        return;
    }
    const int stage = setup.GetStage();
    for (int icon = 0; icon < CStagedSetupManager::STAGE_COUNT; ++icon)
        SetFrame(STAGE_ICONS[icon], GetStageFrame(icon, stage));
    const CFixedPoint fraction = setup.GetRemainingPointsFraction(stage);
    SetFrame(PROGRESS_ICON, GetProgressFrame(fraction));
    // Updates a panel that was open already. One opened further down gets its own update there, so
    // the panel is updated at most once in a call.
    if (m_Deployment->IsShown())
        m_Deployment->Update();
    if (CGuiTextBox* points = m_Window->FindTextBox(POINTS_TEXT))
        points->SetText(FormatPoints(setup.GetRemainingPoints(stage), setup.GetStagePoints(stage), fraction));
    const bool confirmed = setup.HasLocalPlayerConfirmed();
    // A player who has confirmed can neither continue nor reset again, and nobody can before the
    // shell is ready to run.
    const bool open = !confirmed && m_Shell.IsReadyToRun();
    EnableButton(CONTINUE_BUTTON, open);
    EnableButton(RESET_BUTTON, open);
    // Rounded down to whole seconds, so the dots change once a second and not with every frame.
    const auto seconds = static_cast<long long>(std::floor(m_Shell.GetEngineTime()));
    ShowAwaiting(confirmed, GetLocalisedText("CGM_WAITING_FOR_PLAYERS") + WaitingDots(seconds));
    // This is tested on every update, so a panel hidden during the deployment stage opens again
    // with the next one. It is never opened here in the earlier stages.
    if (stage == CStagedSetupManager::STAGE_DEPLOYMENT && !m_Deployment->IsShown())
    {
        m_Deployment->Show();
        m_Deployment->Update();
    }
}

void CCgmBar::SetFrame(const char* name, int frame) const
{
    if (CIcon* icon = m_Window->FindIcon(name))
        icon->SetObjectParameter(frame);
}

void CCgmBar::EnableButton(const char* name, bool enabled) const
{
    auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name));
    // The two flags are opposites, so being unequal means the button is already as wanted. A
    // disabled button with enabled false gives true != false and is left alone.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

void CCgmBar::ShowAwaiting(bool shown, const std::string& text) const
{
    // Checks the window itself, unlike the other helpers, and leaves the old text in place when it
    // only hides the box.
    CGuiTextBox* awaiting = m_Window != nullptr ? m_Window->FindTextBox(AWAITING_TEXT) : nullptr;
    if (awaiting == nullptr)
        return;
    if (!shown)
    {
        awaiting->Hide();
        return;
    }
    awaiting->SetText(text);
    awaiting->Show();
}

void CCgmBar::OnMenu()
{
    m_Shell.ToggleMenu(true);
}

void CCgmBar::OnContinue()
{
    OpenPrompt(CCgmPrompt::KIND_CONTINUE);
}

void CCgmBar::OnReset()
{
    OpenPrompt(CCgmPrompt::KIND_RESET);
}

void CCgmBar::OpenPrompt(int kind)
{
    // Only one prompt may be open at a time, so a second click on continue or reset does nothing
    // until the first prompt has closed.
    if (CCgmPrompt::IsOpen() || m_Shell.GetGui() == nullptr)
        return;
    // The prompt is handed to the shell to be updated; the bar keeps no pointer to it and asks
    // only through IsOpen.
    m_Shell.AddUpdateable(new CCgmPrompt(m_Shell, kind));
}

// Recognises an element by its name alone, first among the bar's own elements and then through the
// deployment panel. A null element gives an empty tooltip.
STooltip CCgmBar::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    // The running stage serves only the progress icon and the points text, which check its range
    // before using it as an index. A stage icon explains its own stage, whichever one is running.
    const int stage = CStagedSetupManager::GetInstance().GetStage();
    if (const int iconStage = StageOfIcon(name); iconStage >= 0)
    {
        tooltip.m_Texts[0] = GetLocalisedText(STAGE_TOOLTIPS[iconStage]);
        if (m_Shell.IsMultiplayerGame())
            tooltip.m_Texts[1] = GetLocalisedText("CGM_TOOLTIP_STAGE_MULTI") + "\n\n" + GetPlayerStatusText();
    }
    else if (name == CONTINUE_BUTTON || name == RESET_BUTTON)
    {
        tooltip.m_Texts[0] = GetLocalisedText(name == CONTINUE_BUTTON ? "CGM_TOOLTIP_CONTINUE" : "CGM_TOOLTIP_RESET");
        // Empty in a single-player game, so the tooltip then has its first text only.
        tooltip.m_Texts[1] = GetPlayerStatusText();
    }
    else if (name == MENU_BUTTON)
        tooltip.m_Texts[0] = GetLocalisedText("CGM_TOOLTIP_MENU");
    else if ((name == PROGRESS_ICON || name == POINTS_TEXT) && stage >= 0 && stage < CStagedSetupManager::STAGE_COUNT)
        tooltip.m_Texts[0] = GetLocalisedText(PROGRESS_TOOLTIPS[stage]);
    // The panel is asked only when the bar has no text of its own, so the bar wins if both use the
    // same element name.
    if (tooltip.m_Texts[0].empty() && tooltip.m_Texts[1].empty() && m_Deployment->IsShown())
        return m_Deployment->GetTooltip(element);
    return tooltip;
}

// Makes one line for each player, in the manager's order, and an empty text in a single-player
// game.
std::string CCgmBar::GetPlayerStatusText() const
{
    if (!m_Shell.IsMultiplayerGame())
        return std::string();
    std::string text;
    for (const CCgmPlayerEntry& entry : CStagedSetupManager::GetInstance().GetPlayers())
    {
        // The break goes before each entry but the first, so the text has no empty line at its
        // end.
        if (!text.empty())
            text += "\n";
        // The player's name is green and the country's yellow. Each is closed with the '!' code,
        // so the colour does not run on into the status text.
        text += Colour('G') + entry.m_PlayerName + Colour('!') + "  " + Colour('Y') + entry.m_CountryName +
                Colour('!') + "  " + GetLocalisedText("CGM_PLAYER_STATUS") +
                GetLocalisedText(entry.m_Confirmed ? "CGM_STATUS_CONFIRMED" : "CGM_STATUS_WAITING_CONFIRM");
        // Added after the confirmation status and not in its place: a player who confirmed and
        // then lost the connection shows both.
        if (!entry.m_Connected)
            text += " " + GetLocalisedText("CGM_STATUS_DISCONNECTED");
    }
    return text;
}
