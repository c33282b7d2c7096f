#pragma once
// CCgmDiploSlider: one slider of the staged setup's diplomacy choices (the
// neutrality, or the pull towards one faction): a title, a bar read in
// thousandths (0 .. 100000), a reset button and its text. The bar is polled:
// a changed value reaches the owner at most once per polling interval, so
// that a drag does not post a command for every mouse movement. The owner
// restricts the bar to what the points allow and turns the values into
// commands; the slider itself never touches the game. Built from the GUI
// type "cgm_diplo_slider" and again whenever its file is read again.

#include "gui/observers.h"
#include "gui/reloadable.h"

#include <functional>
#include <memory>
#include <string>

class CClock;
class CGuiObject;
class CInGameIdler;
class CScrollbar;
class CWindow;

class CCgmDiploSlider : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "cgm_diplo_slider";
    static constexpr int FULL_VALUE = 100000;
    static constexpr double DEFAULT_POLLING_INTERVAL = 0.1;

    using FResetHandler = std::function<void(CCgmDiploSlider&)>;
    using FValueChangedHandler = std::function<void(int)>;

    // Null clock: the system's high-resolution timer.
    explicit CCgmDiploSlider(CInGameIdler& shell, std::unique_ptr<CClock> clock = nullptr);
    ~CCgmDiploSlider() override;
    CCgmDiploSlider(const CCgmDiploSlider&) = delete;
    CCgmDiploSlider& operator=(const CCgmDiploSlider&) = delete;

    // True when the title, the bar and the reset button were found.
    bool Reload() override;
    void Show();
    void Hide();
    bool IsShown() const;
    void BringToFront();
    // The owner's frame: reports a changed value once the interval passed.
    void Update();
    void Enable();
    void Disable();
    // The bar and its parts, the title, the reset button or the reset text.
    bool OwnsElement(const CGuiObject* element) const;

    void SetTitle(const std::string& text) const;
    // The bar to the nearest whole thousandth; with store the next update
    // does not report the move.
    void SetValue(int value, bool store);
    // The bar kept to [low, high]; the range markers show unless it is the whole.
    void SetRange(int low, int high) const;
    void SetResetValue(int value) { m_ResetValue = value; }
    void SetResetHandler(FResetHandler handler) { m_OnReset = std::move(handler); }
    void SetValueChangedHandler(FValueChangedHandler handler) { m_OnValueChanged = std::move(handler); }
    void SetPollingInterval(double seconds) { m_PollingInterval = seconds; }

    int GetValue() const { return m_Value; }
    bool IsChanged() const { return m_Changed; }
    CWindow* GetWindow() const { return m_Window; }
    CScrollbar* GetBar() const { return m_Bar; }

private:
    void OnReset();
    // The bar's position in whole thousandths.
    int ReadBar() const;
    void EnableElement(CGuiObject* element, bool enabled) const;

    CInGameIdler& m_Shell;
    CReloadDispatcher m_Reload;
    std::unique_ptr<CClock> m_Clock;
    CWindow* m_Window = nullptr;
    CGuiObject* m_Title = nullptr;
    CScrollbar* m_Bar = nullptr;
    CGuiObject* m_ResetButton = nullptr;
    CButtonObserverGlue<CCgmDiploSlider> m_ResetGlue;
    FResetHandler m_OnReset;
    FValueChangedHandler m_OnValueChanged;
    int m_Value = 0;
    int m_ResetValue = 0;
    double m_PollingInterval = DEFAULT_POLLING_INTERVAL;
    double m_LastPoll = 0.0;
    bool m_Changed = false;
};
