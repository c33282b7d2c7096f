#pragma once
// The staged setup bar's panels of the deployment stage: the deployment
// window shows the player country's manpower, IC, transports and escorts,
// and its buttons buy or give up ships within the points left (Shift: a
// convoy order's size, Control: back to the count the stage began with);
// its "build" button toggles the constructions window, whose buttons open
// the production screen's builders. Both windows are children of the bar's
// window, which owns them; the panels only look them up, show and hide them.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "maths/fixed_point.h"

#include <optional>

class CGuiObject;
class CInGameIdler;
class CWindow;

class CCgmConstructionsPanel
{
public:
    static constexpr const char* WINDOW_NAME = "cgm_constructions_window";
    // The production screen's builders, by the buttons' order.
    static constexpr int BUILDER_DIVISION = 0;
    static constexpr int BUILDER_BRIGADE = 1;
    static constexpr int BUILDER_AIR = 2;
    static constexpr int BUILDER_NAVY = 3;

    explicit CCgmConstructionsPanel(CInGameIdler& shell);
    CCgmConstructionsPanel(const CCgmConstructionsPanel&) = delete;
    CCgmConstructionsPanel& operator=(const CCgmConstructionsPanel&) = delete;

    // The bar's window is about to go with its children.
    void Forget();
    // True when the window and its four buttons were found.
    bool Reload(CWindow* bar);
    void Show();
    void Hide();
    bool IsShown() const;
    // The production screen open at the builder of that kind.
    void OnBuilder(int kind);

private:
    void OnDivision() { OnBuilder(BUILDER_DIVISION); }
    void OnBrigade() { OnBuilder(BUILDER_BRIGADE); }
    void OnAir() { OnBuilder(BUILDER_AIR); }
    void OnNavy() { OnBuilder(BUILDER_NAVY); }

    CInGameIdler& m_Shell;
    CWindow* m_Window = nullptr;
    bool m_WasShown = false;
    CButtonObserverGlue<CCgmConstructionsPanel> m_Glues[4];
};

class CCgmDeploymentPanel
{
public:
    static constexpr const char* WINDOW_NAME = "cgm_deploy_window";
    static constexpr const char* MULTIPLAYER_OFFSET = "cgm_deployment_mp_offset";

    explicit CCgmDeploymentPanel(CInGameIdler& shell);
    CCgmDeploymentPanel(const CCgmDeploymentPanel&) = delete;
    CCgmDeploymentPanel& operator=(const CCgmDeploymentPanel&) = delete;

    void Forget();
    // True when all nine elements and the constructions panel were found.
    bool Reload(CWindow* bar);
    // Shows the window and opens the outliner when it is closed.
    void Show();
    // Hides the window and the constructions window.
    void Hide();
    bool IsShown() const;
    void Update();
    STooltip GetTooltip(const CGuiObject* element) const;
    CCgmConstructionsPanel& GetConstructions() { return m_Constructions; }

    // The buttons' arithmetic, in whole ships and points; no value: the
    // button does nothing. The unit cost is in thousandths of points.
    static int GetStep(bool shift);
    static std::optional<int> GetIncreasedCount(int current, int step, int remaining, CFixedPoint unitCost);
    static std::optional<int> GetDecreasedCount(int current, int step);
    static std::optional<int> GetRestoredCount(int current, int target, int remaining, CFixedPoint unitCost);

private:
    void OnBuild();
    void OnConvoyPlus() { ChangeShips(false, true); }
    void OnConvoyMinus() { ChangeShips(false, false); }
    void OnEscortPlus() { ChangeShips(true, true); }
    void OnEscortMinus() { ChangeShips(true, false); }
    void ChangeShips(bool escorts, bool more);
    void LockButtons(bool locked) const;
    void SetText(const char* name, const std::string& text) const;
    std::string GetIcTooltip() const;

    CInGameIdler& m_Shell;
    CWindow* m_Window = nullptr;
    bool m_WasShown = false;
    CButtonObserverGlue<CCgmDeploymentPanel> m_Glues[5];
    CCgmConstructionsPanel m_Constructions;
};
