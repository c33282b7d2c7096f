#pragma once
// CCgmBar: the strip that takes the top bar's place while a game runs its
// staged setup. It shows the three stages (the running one, those to come,
// those done), the points left of the stage and, once the player confirmed,
// that the others are awaited; its buttons open the menu and the prompts
// that confirm ("continue") or undo ("reset") the stage. The bar only reads
// the game: the prompts post the commands. Built from the GUI type
// "cgm_window" and again whenever its file is read again.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "gui/tooltip.h"
#include "maths/fixed_point.h"

#include <memory>
#include <string>

class CCgmDeploymentPanel;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CWindow;

class CCgmBar : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "cgm_window";
    static constexpr const char* TOOLTIP_SCOPE = "topbar";
    // The stage icons' frames: the running stage, one to come, one done.
    static constexpr int FRAME_RUNNING = 1;
    static constexpr int FRAME_TO_COME = 2;
    static constexpr int FRAME_DONE = 3;

    explicit CCgmBar(CInGameIdler& shell);
    ~CCgmBar() override;
    CCgmBar(const CCgmBar&) = delete;
    CCgmBar& operator=(const CCgmBar&) = delete;

    // True when every element the bar uses was found.
    bool Reload() override;
    void Show();
    void Hide();
    bool IsShown() const;
    // The frame's refresh from the manager.
    void Update();
    void BringToFront();
    STooltip GetTooltip(const CGuiObject* element) const;
    // One line per player: name, country, confirmed or awaited, and gone;
    // empty outside a network game.
    std::string GetPlayerStatusText() const;
    CWindow* GetWindow() const { return m_Window; }
    CCgmDeploymentPanel& GetDeploymentPanel() const { return *m_Deployment; }

    // The frame of the icon of a stage while the current stage runs.
    static int GetStageFrame(int iconStage, int currentStage);
    // The progress icon's frame: frames count from 1, the first empty and
    // each next one a hundredth fuller.
    static int GetProgressFrame(CFixedPoint fraction);
    // The points text: green from half the budget left, yellow from a
    // quarter, red below.
    static std::string FormatPoints(int remaining, int total, CFixedPoint fraction);
    // The waiting text's dots: one, two or three by the second.
    static std::string WaitingDots(long long seconds);

private:
    void OnMenu();
    void OnContinue();
    void OnReset();
    void OpenPrompt(int kind);
    void ShowWindow();
    void AttachGlue(const char* name, CButtonObserverGlue<CCgmBar>& glue) const;
    void EnableButton(const char* name, bool enabled) const;
    void ShowAwaiting(bool shown, const std::string& text) const;
    void SetFrame(const char* name, int frame) const;

    CInGameIdler& m_Shell;
    CReloadDispatcher m_Reload;
    CWindow* m_Window = nullptr;
    CButtonObserverGlue<CCgmBar> m_MenuGlue;
    CButtonObserverGlue<CCgmBar> m_ContinueGlue;
    CButtonObserverGlue<CCgmBar> m_ResetGlue;
    std::unique_ptr<CCgmDeploymentPanel> m_Deployment;
};
