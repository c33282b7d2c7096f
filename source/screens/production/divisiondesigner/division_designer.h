#pragma once
// CDivisionDesigner: the production screen's panel in which the player puts
// a land division together from brigade types picked in its brigade
// picker, loads one of the country's division templates or saves the list
// into the one loaded, reads the division's figures and the cost of the
// order, and starts production of serial × parallel divisions. It reads
// the game every frame and changes it only by posting commands; the
// regiments and types it makes to reckon figures take no identity.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "gui/tooltip.h"
#include "maths/fixed_point.h"
#include "screens/production/panel_window.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class CBrigadePicker;
class CBuildRuns;
class CButton;
class CCheckBox;
class CClock;
class CCountry;
class CGuiObject;
class CInGameIdler;
class CListBox;
class CStagedSetupCosts;
class CSubUnitDefinition;
class CWindow;
struct SDivisionFigures;

class CDivisionDesigner final : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "division_designer";
    static constexpr const char* PICKER_TYPE = "brigade_picker";
    static constexpr const char* BRIGADE_QUEUE = "brigade_queue";
    static constexpr const char* TEMPLATE_BUTTON = "divdesign_button";
    // Only the first templates have a button.
    static constexpr int TEMPLATE_SLOTS = 12;

    // Hidden at first.
    CDivisionDesigner(CInGameIdler& shell, const std::string& windowType = WINDOW_TYPE);
    ~CDivisionDesigner() override;
    CDivisionDesigner(const CDivisionDesigner&) = delete;
    CDivisionDesigner& operator=(const CDivisionDesigner&) = delete;

    // The window made anew and every element bound again; the list, counts
    // and template stay.
    bool Reload() override;
    void Show();
    void Hide();
    void Update();
    bool IsVisible() const;
    STooltip GetTooltip(const CGuiObject* element) const;

    void OnAccept();
    void OnTemplateButton(CButton* button);
    // Appends the template's brigades and selects it; an index outside the
    // country's templates (or past the buttons) does nothing.
    void LoadTemplate(int index);
    void OnSaveTemplate();
    void OnReservesToggled() { RecalculateStats(); }
    // A brigade of the type after those of no lower priority; nothing once
    // the division is full.
    void AddBrigade(const CSubUnitDefinition* type);
    // The first brigade of the type, from the front.
    void RemoveBrigade(const CSubUnitDefinition& type);
    void RebuildBrigadeQueue();
    void RecalculateStats();
    // Shows the production screen again (the staged setup closes it).
    void CloseBuildPanel();

    const std::list<const CSubUnitDefinition*>& GetBrigades() const { return m_Brigades; }
    CBuildRuns& GetRuns() const { return *m_Runs; }
    CBrigadePicker& GetPicker() const { return *m_Picker; }
    CWindow* GetWindow() const { return m_Panel.Get(); }
    CListBox* FindList(const char* name) const;
    int GetSelectedTemplate() const { return m_SelectedTemplate; }
    CFixedPoint GetManpowerCost() const { return m_ManpowerCost; }
    CFixedPoint GetICCost() const { return m_ICCost; }
    CFixedPoint GetMeanSoftness() const { return m_MeanSoftness; }
    const std::string& GetTerrainText() const { return m_TerrainText; }
    CInGameIdler& GetShell() const { return m_Shell; }
    bool IsReserve() const;
    // The type "selected_photo" shows last; null before any.
    const CSubUnitDefinition* GetPictureType() const { return m_PictureType; }

    // The tests' seams: the clock the run buttons are paced by, and the
    // staged setup's prices.
    void SetClock(std::unique_ptr<CClock> clock);
    void SetStagedSetupCosts(std::unique_ptr<CStagedSetupCosts> costs);

private:
    void Bind(bool attach);
    void BindTemplateButtons(bool attach);
    CCountry* GetCountry() const;
    // One of the country's templates that has a button.
    bool IsTemplateIndex(int index) const;
    bool IsCtrlDown() const;
    void OnSerialPlus();
    void OnSerialMinus();
    void OnParallelPlus();
    void OnParallelMinus();
    void OnStepReleased();
    void OnReservesBox(CCheckBox*) { OnReservesToggled(); }
    void RefreshTemplateFrames(const CCountry& country) const;
    void RefreshRuns(bool staged) const;
    void ApplyAcceptRule(const CCountry& country, bool staged) const;
    void ShowFigures(const SDivisionFigures& figures, bool staged) const;
    void ShowOnCompletion(bool staged) const;
    void ShowCombinedArms(const CCountry& country, const SDivisionFigures& figures) const;
    void ShowColourMark(const CCountry& country, bool staged) const;
    void ShowFirstPicture(const CCountry& country);
    void SetText(const char* name, const std::string& text) const;
    void ShowElement(const char* name, bool shown) const;
    void EnableButton(const char* name, bool enabled) const;
    void SetFrame(const char* name, int frame) const;

    CInGameIdler& m_Shell;
    CPanelWindow m_Panel;
    struct SBinding
    {
        const char* m_Name;
        CButtonObserverGlue<CDivisionDesigner> m_Glue;
    };
    std::vector<SBinding> m_Buttons;
    CButtonObserverGlue<CDivisionDesigner> m_TemplateGlue;
    CCheckBoxObserverGlue<CDivisionDesigner> m_ReservesGlue;
    // The tag whose templates the buttons are bound to.
    int m_BoundCountry = -1;
    int m_BoundTemplates = 0;
    std::unique_ptr<CBuildRuns> m_Runs;
    std::unique_ptr<CStagedSetupCosts> m_Staged;
    int m_SelectedTemplate = -1;
    std::list<const CSubUnitDefinition*> m_Brigades;
    std::unique_ptr<CBrigadePicker> m_Picker;
    CFixedPoint m_ManpowerCost;
    CFixedPoint m_ICCost;
    CFixedPoint m_MeanSoftness;
    std::string m_TerrainText;
    const CSubUnitDefinition* m_PictureType = nullptr;
};
