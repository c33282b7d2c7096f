#pragma once
// CConfirmBuild: the small panel the production screen opens to order a
// building, convoys or escorts with serial and parallel runs: the IC per
// day and the time of the order, and whether the free production IC covers
// it. "accept" posts one command per parallel run; "accept" and "cancel"
// mark the panel finished, and the production screen deletes it.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "gui/tooltip.h"
#include "maths/fixed_point.h"

#include <memory>
#include <string>
#include <vector>

class CBuilding;
class CBuildRuns;
class CClock;
class CCountry;
class CGuiObject;
class CInGameIdler;
class CWindow;

class CConfirmBuild final : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "confirm_build";
    enum EKind
    {
        KIND_BUILDING,
        KIND_CONVOYS,
        KIND_ESCORTS,
    };

    // Visible at once; building: the type ordered for KIND_BUILDING.
    CConfirmBuild(CInGameIdler& shell, const std::string& windowType, int kind, const CBuilding* building);
    ~CConfirmBuild() override;
    CConfirmBuild(const CConfirmBuild&) = delete;
    CConfirmBuild& operator=(const CConfirmBuild&) = delete;

    bool Reload() override;
    void Show();
    void Hide();
    // Every element from the game; true once accepted or cancelled.
    bool Update();
    bool IsVisible() const;
    STooltip GetTooltip(const CGuiObject* element) const;

    void OnAccept();
    void OnCancel() { m_Finished = true; }
    CBuildRuns& GetRuns() const { return *m_Runs; }
    CWindow* GetWindow() const { return m_Window; }
    void SetClock(std::unique_ptr<CClock> clock);
    // The IC per day and the days (thousandths) of one unit.
    CFixedPoint GetUnitCost(const CCountry& country) const;
    CFixedPoint GetUnitTime(const CCountry& country) const;

private:
    void Bind(bool attach);
    void ShowPicture();
    void ShowOnCompletion() const;
    void SetText(const char* name, const std::string& text) const;
    void Enable(const char* name, bool enabled) const;
    void OnSerialPlus();
    void OnSerialMinus();
    void OnParallelPlus();
    void OnParallelMinus();
    void OnStepReleased();
    bool IsCtrlDown() const;

    CInGameIdler& m_Shell;
    std::string m_WindowType;
    CReloadDispatcher m_Reload;
    CWindow* m_Window = nullptr;
    int m_Kind;
    const CBuilding* m_Building;
    bool m_Finished = false;
    struct SBinding
    {
        const char* m_Name;
        CButtonObserverGlue<CConfirmBuild> m_Glue;
    };
    std::vector<SBinding> m_Buttons;
    std::unique_ptr<CBuildRuns> m_Runs;
};
