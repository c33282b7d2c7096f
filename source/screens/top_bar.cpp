// The top bar: its window built from the GUI type, its buttons and its
// refresh once a frame.

#include "screens/top_bar.h"

#include "application/in_game_idler.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "rules/date_text.h"
#include "text/localised_text.h"
#include "text/text_format.h"

namespace
{
constexpr const char* PLAYER_FLAG = "player_flag";
constexpr const char* COUNTRY_NAME = "CountryName";
constexpr const char* DATE_TEXT = "DateText";
constexpr const char* SPEED_INDICATOR = "speed_indicator";
constexpr const char* PAUSE_BACKGROUND = "pause_bg";
// An icon carries no text: the pause background's text is the label laid
// over it.
constexpr const char* PAUSE_TEXT = "pause_bg_label";
constexpr const char* SPEED_UP_BUTTON = "button_speedup";
constexpr const char* SPEED_DOWN_BUTTON = "button_speeddown";
constexpr const char* MENU_BUTTON = "topbar_menubutton";

CButtonObserverGlue<CTopBar> ClickGlue(CTopBar& bar, void (CTopBar::*onClick)())
{
    CButtonObserverGlue<CTopBar> glue(&bar);
    glue.m_OnClick = onClick;
    return glue;
}
} // namespace

CTopBar::CTopBar(CInGameIdler& shell)
    : m_Shell(shell), m_MenuGlue(ClickGlue(*this, &CTopBar::ToggleMenu)),
      m_PauseGlue(ClickGlue(*this, &CTopBar::TogglePause)),
      m_SpeedUpGlue(ClickGlue(*this, &CTopBar::IncreaseSpeed)),
      m_SpeedDownGlue(ClickGlue(*this, &CTopBar::DecreaseSpeed))
{
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(WINDOW_TYPE))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    Reload();
}

CTopBar::~CTopBar()
{
    m_Reload.UnregisterForReload();
    if (m_Window != nullptr)
        m_Window->Destroy();
}

bool CTopBar::Reload()
{
    bool wasVisible = false;
    if (m_Window != nullptr)
    {
        wasVisible = m_Window->IsVisible();
        if (wasVisible)
            Hide();
        m_Window->Destroy();
        m_Window = nullptr;
    }
    if (CGui* gui = m_Shell.GetGui())
        m_Window = gui->CreateWindow(WINDOW_TYPE);
    AttachButton(MENU_BUTTON, m_MenuGlue);
    AttachButton(SPEED_INDICATOR, m_PauseGlue);
    AttachButton(PAUSE_BACKGROUND, m_PauseGlue);
    if (m_Shell.MayChangeSpeed())
    {
        AttachButton(SPEED_UP_BUTTON, m_SpeedUpGlue);
        AttachButton(SPEED_DOWN_BUTTON, m_SpeedDownGlue);
    }
    else
    {
        DisableButton(SPEED_UP_BUTTON);
        DisableButton(SPEED_DOWN_BUTTON);
    }
    if (wasVisible)
        Show();
    else
        Hide();
    ShowPauseState(true);
    return true;
}

void CTopBar::Show()
{
    if (m_Window != nullptr)
        m_Window->Show();
}

void CTopBar::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CTopBar::Update()
{
    UpdateDate();
    UpdateCountry();
    UpdateSpeedIndicator();
}

void CTopBar::UpdatePauseBackground()
{
    ShowPauseState(false);
}

// Buttons are labelled or sprite buttons; the elements whose frame the bar
// chooses are icons, which click like buttons.
void CTopBar::AttachButton(const char* name, CButtonObserver& glue) const
{
    if (m_Window == nullptr)
        return;
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name)))
        button->AddObserver(&glue);
    else if (CIcon* icon = m_Window->FindIcon(name))
        icon->AddObserver(&glue);
}

void CTopBar::DisableButton(const char* name) const
{
    if (m_Window == nullptr)
        return;
    if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(name)))
        button->Disable();
}

CIcon* CTopBar::FindIcon(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindIcon(name) : nullptr;
}

void CTopBar::SetText(const char* name, const std::string& text) const
{
    if (m_Window == nullptr)
        return;
    if (CInstantTextBox* box = m_Window->FindInstantTextBox(name))
        box->SetText(text);
}

void CTopBar::ShowPauseState(bool withText) const
{
    const bool paused = m_Shell.IsPaused();
    if (CIcon* background = FindIcon(PAUSE_BACKGROUND))
        background->SetObjectParameter(paused ? PAUSED_FRAME : RUNNING_FRAME);
    if (withText)
        SetText(PAUSE_TEXT, GetLocalisedText(paused ? PAUSED_TEXT_KEY : RUNNING_TEXT_KEY));
}

void CTopBar::UpdateDate()
{
    const COrvDate& date = CCurrentGameState::Get().GetDate();
    if (date == m_LastShownDate)
        return;
    SetText(DATE_TEXT, FormatDateText(DATE_FORMAT, date, GetCurrentTextFormat()));
    m_LastShownDate = date;
}

void CTopBar::UpdateCountry()
{
    const CCountryTag tag = m_Shell.GetPlayerTag();
    if (tag.GetIndex() == m_LastShownTag.GetIndex())
        return;
    if (CIcon* flag = FindIcon(PLAYER_FLAG))
        flag->SetCountryIndex(tag.GetIndex());
    SetText(COUNTRY_NAME, tag.GetName());
    m_LastShownTag = tag;
}

void CTopBar::UpdateSpeedIndicator() const
{
    if (CIcon* indicator = FindIcon(SPEED_INDICATOR))
        indicator->SetObjectParameter(m_Shell.IsPaused() ? PAUSED_FRAME : CCurrentGameState::Get().GetSpeed() + 2);
}

STooltip CTopBar::GetTooltip(const CGuiObject*) const
{
    return STooltip();
}

STooltip CTopBar::GetOutlinerTooltip(const CGuiObject*) const
{
    return STooltip();
}

void CTopBar::TogglePause()
{
    m_Shell.TogglePause();
}

void CTopBar::IncreaseSpeed()
{
    m_Shell.IncreaseSpeed();
}

void CTopBar::DecreaseSpeed()
{
    m_Shell.DecreaseSpeed();
}

void CTopBar::ToggleMenu()
{
    m_Shell.ToggleMenu(false);
}
