// The staged setup's diplomacy slider: its window, the polled value and reset.

#include "screens/stagedsetup/staged_setup_diplo_slider.h"

#include "application/in_game_idler.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/labelled_button.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* SLIDER_TITLE_TEXT = "title";
constexpr const char* SLIDER_BAR_NAME = "slider";
constexpr const char* SLIDER_RESET_BUTTON = "reset";
constexpr const char* SLIDER_RESET_TEXT = "reset_text";

int ToWholeThousandths(double units)
{
    return static_cast<int>(std::floor((units + 0.0005) * 1000.0));
}

// Only the clock made here is started; one passed in is used as it comes, so its caller must have
// started it if it needs that.
std::unique_ptr<CClock> StartedClock(std::unique_ptr<CClock> clock)
{
    if (clock == nullptr)
    {
        clock = std::make_unique<CHighResolutionClock>();
        clock->Start();
    }
    return clock;
}

CButtonObserverGlue<CCgmDiploSlider> ResetGlue(CCgmDiploSlider& slider, void (CCgmDiploSlider::*onClick)())
{
    CButtonObserverGlue<CCgmDiploSlider> glue(&slider);
    glue.m_OnClick = onClick;
    return glue;
}
} // namespace

CCgmDiploSlider::CCgmDiploSlider(CInGameIdler& shell, std::unique_ptr<CClock> clock)
    : m_Shell(shell), m_Clock(StartedClock(std::move(clock))), m_ResetGlue(ResetGlue(*this, &CCgmDiploSlider::OnReset))
{
    // Registered before the first Reload, so a window that cannot be built now gets another try
    // when its file is read again.
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(WINDOW_TYPE))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    Reload();
}

CCgmDiploSlider::~CCgmDiploSlider()
{
    // Unregistered first, so no reload can reach the object while it is being taken down.
    m_Reload.UnregisterForReload();
    if (m_Window != nullptr)
        m_Window->Destroy();
}

// Destroys the old window and builds a new one. Only the visibility is carried over; title, range
// and enabled state have to be set again by the owner.
bool CCgmDiploSlider::Reload()
{
    bool wasShown = false;
    if (m_Window != nullptr)
    {
        wasShown = m_Window->IsVisible();
        Hide();
        m_Window->Destroy();
        m_Window = nullptr;
    }
    // These pointed into the destroyed window, and the early return below must not leave them
    // dangling.
    m_Title = nullptr;
    m_Bar = nullptr;
    m_ResetButton = nullptr;
    if (CGui* gui = m_Shell.GetGui())
        m_Window = gui->CreateWindow(WINDOW_TYPE);
    if (m_Window == nullptr)
        return false;
    m_Title = m_Window->FindTextBox(SLIDER_TITLE_TEXT);
    m_Bar = m_Window->FindScrollbar(SLIDER_BAR_NAME);
    m_ResetButton = m_Window->FindButton(SLIDER_RESET_BUTTON);
    if (auto* button = dynamic_cast<CButton*>(m_ResetButton))
    {
        button->RemoveObserver(&m_ResetGlue);
        button->AddObserver(&m_ResetGlue);
    }
    // Takes the new bar's position as the known value, so the next Update does not report it as a
    // change.
    m_Value = ReadBar();
    SetTitle(std::string());
    if (wasShown)
        Show();
    else
        Hide();
    return m_Title != nullptr && m_Bar != nullptr && m_ResetButton != nullptr;
}

void CCgmDiploSlider::Show()
{
    if (m_Window != nullptr)
        m_Window->Show();
}

void CCgmDiploSlider::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CCgmDiploSlider::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CCgmDiploSlider::BringToFront()
{
    if (m_Window != nullptr)
        m_Window->BringToFront();
}

int CCgmDiploSlider::ReadBar() const
{
    return m_Bar != nullptr ? ToWholeThousandths(m_Bar->GetScrollValue()) : 0;
}

// Polls the bar at most once per m_PollingInterval and reports a difference from m_Value.
// m_Changed is true only after the call that reported one. Without a callback nothing is polled.
void CCgmDiploSlider::Update()
{
    m_Changed = false;
    if (!m_OnValueChanged)
        return;
    const double now = m_Clock->GetTime();
    if (now - m_LastPoll < m_PollingInterval)
        return;
    m_LastPoll = now;
    const int value = ReadBar();
    if (value == m_Value)
        return;
    // Stored before the callback runs, so a SetValue made inside it is not overwritten afterwards.
    m_Value = value;
    m_Changed = true;
    m_OnValueChanged(value);
}

void CCgmDiploSlider::SetTitle(const std::string& text) const
{
    if (auto* title = dynamic_cast<CGuiTextBox*>(m_Title))
        title->SetText(text);
}

// The value is in thousandths. With store, m_Value follows and Update sees no change; without it,
// the next poll reports the move as if the player had made it.
void CCgmDiploSlider::SetValue(int value, bool store)
{
    if (m_Bar != nullptr)
        m_Bar->SetValue(ToWholeThousandths(static_cast<double>(value) / 1000.0), false, false);
    if (store)
        m_Value = value;
}

void CCgmDiploSlider::SetRange(int low, int high) const
{
    if (m_Bar == nullptr)
        return;
    m_Bar->SetLimitMin(low);
    m_Bar->SetLimitMax(high);
    // The limit is switched on only for a range narrower than 0 to FULL_VALUE.
    m_Bar->SetLimited(high < FULL_VALUE || low > 0);
}

void CCgmDiploSlider::OnReset()
{
    if (m_OnReset)
        m_OnReset(*this);
    else
        SetValue(m_ResetValue, false);
}

void CCgmDiploSlider::EnableElement(CGuiObject* element, bool enabled) const
{
    auto* button = dynamic_cast<CButton*>(element);
    // Differs when the button is already as wanted: to enable one that is not disabled compares
    // false with true and returns.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

void CCgmDiploSlider::Enable()
{
    if (m_Bar != nullptr)
        EnableElement(m_Bar->GetSlider(), true);
    EnableElement(m_ResetButton, true);
}

void CCgmDiploSlider::Disable()
{
    if (m_Bar != nullptr)
        EnableElement(m_Bar->GetSlider(), false);
    EnableElement(m_ResetButton, false);
}

bool CCgmDiploSlider::OwnsElement(const CGuiObject* element) const
{
    // Needed before the comparisons: a null element would otherwise equal a title or button that
    // was not found and count as owned.
    if (element == nullptr)
        return false;
    if (m_Bar != nullptr &&
        (element == m_Bar || element == m_Bar->GetSlider() || element == m_Bar->GetTrack() ||
         element == m_Bar->GetLeftButton() || element == m_Bar->GetRightButton()))
        return true;
    if (element == m_Title || element == m_ResetButton)
        return true;
    return m_Window != nullptr && element == m_Window->FindTextBox(SLIDER_RESET_TEXT);
}
