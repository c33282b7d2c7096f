// The date widget of the orders views.

#include "screens/date_widget.h"

#include "gui/button.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "rules/date_text.h"
#include "rules/defines.h"

namespace
{
// Turns clicks on a window's arrow buttons into steps of m_Date. Each glue holds this widget and
// one step method; the steps go through StepHours or StepMonths, which change the date, clamp it
// and write it to the text box. m_Date is public, and setting it neither clamps nor redraws, so
// whoever sets it calls Refresh afterwards. Buttons or a text box that the window lacks are
// skipped.
CButton* FindDateButton(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

CButtonObserverGlue<CDateWidget> StepGlue(CDateWidget* widget, void (CDateWidget::*step)())
{
    CButtonObserverGlue<CDateWidget> glue(widget);
    glue.m_OnClick = step;
    return glue;
}
} // namespace

CDateWidget::CDateWidget(CWindow* window)
    : m_Glues{StepGlue(this, &CDateWidget::OnYearUp),  StepGlue(this, &CDateWidget::OnYearDown),
              StepGlue(this, &CDateWidget::OnMonthUp), StepGlue(this, &CDateWidget::OnMonthDown),
              StepGlue(this, &CDateWidget::OnDayUp),   StepGlue(this, &CDateWidget::OnDayDown),
              StepGlue(this, &CDateWidget::OnHourUp),  StepGlue(this, &CDateWidget::OnHourDown)},
      m_Window(window)
{
    // Names and glues are joined by index alone, so m_Glues must keep the order of BUTTONS: index
    // 2 is month_up in one and OnMonthUp in the other.
    for (int index = 0; index < BUTTON_COUNT; ++index)
        if (CButton* button = FindDateButton(m_Window, BUTTONS[index]))
            button->AddObserver(&m_Glues[static_cast<std::size_t>(index)]);
}

// The window may outlive the widget: its buttons must not reach it then.
CDateWidget::~CDateWidget()
{
    for (int index = 0; index < BUTTON_COUNT; ++index)
        if (CButton* button = FindDateButton(m_Window, BUTTONS[index]))
            button->RemoveObserver(&m_Glues[static_cast<std::size_t>(index)]);
}

void CDateWidget::Refresh()
{
    CInstantTextBox* text = m_Window != nullptr ? m_Window->FindInstantTextBox(DATE_TEXT) : nullptr;
    if (text != nullptr)
        text->SetText(ToShortText(m_Date, true, true));
}

void CDateWidget::Enable()
{
    m_Enabled = true;
    SetButtonsEnabled(true);
}

void CDateWidget::Disable()
{
    // Clicks are held off by the buttons' own state; the step methods do not look at this flag.
    m_Enabled = false;
    SetButtonsEnabled(false);
}

void CDateWidget::SetButtonsEnabled(bool enabled) const
{
    for (const char* name : BUTTONS)
        if (CButton* button = FindDateButton(m_Window, name))
        {
            if (enabled)
                button->Enable();
            else
                button->Disable();
        }
}

void CDateWidget::OnYearUp()
{
    // A year is a fixed number of hours here, while months go through AddMonths because their
    // lengths differ.
    StepHours(CGregorianDate::HOURS_PER_YEAR);
}

void CDateWidget::OnYearDown()
{
    StepHours(-CGregorianDate::HOURS_PER_YEAR);
}

void CDateWidget::OnMonthUp()
{
    StepMonths(1);
}

void CDateWidget::OnMonthDown()
{
    StepMonths(-1);
}

void CDateWidget::OnDayUp()
{
    StepHours(CGregorianDate::HOURS_PER_DAY);
}

void CDateWidget::OnDayDown()
{
    StepHours(-CGregorianDate::HOURS_PER_DAY);
}

void CDateWidget::OnHourUp()
{
    StepHours(1);
}

void CDateWidget::OnHourDown()
{
    StepHours(-1);
}

void CDateWidget::StepHours(int hours)
{
    m_Date.AddHours(hours);
    // Clamping comes before Refresh so that the text shows the date actually held. The excess of a
    // step is lost: one hour before the end, a year up stops at the end date, and a year down then
    // counts from there.
    Clamp();
    Refresh();
}

void CDateWidget::StepMonths(int months)
{
    m_Date.AddMonths(months);
    Clamp();
    Refresh();
}

// The lower bound last: with the end before the start, the start holds.
void CDateWidget::Clamp()
{
    const CDefines& defines = CDefines::GetInstance();
    if (m_Date > defines.GetEndDate())
        m_Date = defines.GetEndDate();
    if (m_Date < defines.GetStartDate())
        m_Date = defines.GetStartDate();
}
