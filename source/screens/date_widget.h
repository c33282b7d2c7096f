#pragma once
// CDateWidget: eight arrow buttons of a window that step a game date and
// hour by a year, a month, a day or an hour, forward or back, never out of
// the game's dates, with the date shown in the window's text box "date". The
// orders views build the window (of type "datewidget"), set the date and
// read it back; the widget owns neither the window nor its buttons.

#include "gui/observers.h"
#include "rules/date.h"

#include <array>

class CWindow;

class CDateWidget
{
public:
    static constexpr const char* WINDOW_TYPE = "datewidget";
    static constexpr const char* DATE_TEXT = "date";
    static constexpr int BUTTON_COUNT = 8;
    // The buttons in the order of their steps below.
    static constexpr const char* BUTTONS[BUTTON_COUNT] = {"year_up",  "year_down", "month_up", "month_down",
                                                          "day_up",   "day_down",  "hour_up",  "hour_down"};

    // The buttons the window has are bound; the date is 1.1.1 until set.
    explicit CDateWidget(CWindow* window);
    ~CDateWidget();
    CDateWidget(const CDateWidget&) = delete;
    CDateWidget& operator=(const CDateWidget&) = delete;

    // The date into the text box, with the short month name and the hour.
    void Refresh();
    void Enable();
    void Disable();

    // A step, then the date held between the game's start and end dates
    // (the start winning when the end lies before it), then Refresh.
    void OnYearUp();
    void OnYearDown();
    void OnMonthUp();
    void OnMonthDown();
    void OnDayUp();
    void OnDayDown();
    void OnHourUp();
    void OnHourDown();

    COrvDate m_Date;
    bool m_Enabled = true;

private:
    void StepHours(int hours);
    void StepMonths(int months);
    void Clamp();
    void SetButtonsEnabled(bool enabled) const;

    std::array<CButtonObserverGlue<CDateWidget>, BUTTON_COUNT> m_Glues;
    CWindow* m_Window;
};
