#pragma once
// The position editor: a mode without a running game in which the map is
// shown with every land province owned, a click selects a province, and the
// editor window moves where its city, unit stack, name label and building
// models stand (in steps, or to a clicked map pixel), turns and scales the
// label, warns while the naval base does not stand on the sea, and writes
// every province's positions to the map's positions file. The mode edits the
// map's placement records directly; it posts no commands.
// nudge_idler.cpp holds the mode, nudge_controls.cpp the editor window.

#include "application/orv_idler.h"
#include "gui/observers.h"
#include "gui/reloadable.h"
#include "persistence/country_tag.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class C3dObjectGroup;
class CBuilding;
class CCheckBox;
class CClock;
class CConsole;
class CGraphicalMap;
class CGraphics;
class CGui;
class CMapCamera;
class CMapPoint;
class COrvApplication;
class CProvince;
class CProvinceTemplate;
class CRadioButtonGroup;
class CUnit;
class CWindow;

class CNudgeIdler : public COrvIdler, public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "nudge_window";
    static constexpr const char* BUILDING_ROW_TYPE = "building_item";
    static constexpr const char* BUILDING_CHECK_BOX = "building_checkbox";
    static constexpr const char* BUILDING_LABEL = "building_label";
    static constexpr const char* BUILDINGS_LIST = "buildings_list";
    static constexpr const char* GUI_FILE = "interface/nudge.gui";
    static constexpr const char* CITY_CHOICE = "nudge_selection_city";
    static constexpr const char* UNIT_CHOICE = "nudge_selection_unit";
    static constexpr const char* TEXT_CHOICE = "nudge_selection_text";
    static constexpr const char* WARNING = "nudge_warning";
    // The country that owns the unowned land and the sample army when the
    // database has it; else the first real country in tag order.
    static constexpr const char* PREFERRED_TAG = "SWE";
    static constexpr const char* LOADING_TEXT = "Nudge nudge... ";
    static constexpr const char* SAVED_LINE = "Positions saved!.\n";
    static constexpr const char* SAVE_FAILED_LINE = "The positions could not be saved; the file was left as it was.\n";
    // The section sign toggles the console.
    static constexpr int CONSOLE_KEY = 167;
    // Where the camera first looks.
    static constexpr float START_X = 1000.0f;
    static constexpr float START_Z = 600.0f;
    static constexpr double ENTRY_WAIT_SECONDS = 1.0;
    static constexpr std::uint32_t CLEAR_COLOUR = 0xFF000000;

    // What the x and z buttons and a map click move.
    enum ETarget : int
    {
        TARGET_NONE = 0,
        TARGET_CITY = 1,
        TARGET_UNIT = 2,
        TARGET_TEXT = 3,
        TARGET_BUILDING = 4,
    };
    // The steps of the x and z buttons by target, and of the scale buttons.
    static constexpr float CITY_STEP = 0.1f;
    static constexpr int UNIT_STEP = 1;
    static constexpr float TEXT_STEP = 0.3f;
    static constexpr float BUILDING_STEP = 0.1f;
    static constexpr float SCALE_STEP = 0.1f;
    static constexpr float HIGHEST_SCALE = 3.0f;
    static constexpr float LOWEST_SCALE = 0.3f;
    static constexpr float BUILDING_NUDGE_STEP = 0.05f;

    // None of the four is owned; the application, the graphics object and
    // the graphical map may be null (tests: nothing drawn, no quit posted).
    CNudgeIdler(COrvApplication* application, CGraphics* graphics, CGui* gui, CGraphicalMap* map);
    ~CNudgeIdler() override;
    CNudgeIdler(const CNudgeIdler&) = delete;
    CNudgeIdler& operator=(const CNudgeIdler&) = delete;

    void Update(bool frame) override;
    void Enter() override;
    // Leaving the editor ends the program through the normal quit (code 0);
    // positions not saved stay unwritten, and a log line counts them.
    void Leave() override;
    void OnInput(const SInputEvent& event) override;
    // The interface file was read again: the window is made anew.
    bool Reload() override;
    // No game is played: the null tag.
    CCountryTag GetPlayerTag() const override { return CCountryTag(); }
    CProvince* GetSelectedProvince() const override { return m_Selected; }
    const CClock* GetTimer() const override { return m_Clock.get(); }

    // A release of the left button over the map: the province under it (0
    // for none) and the map point, when the pointer met the map.
    void ClickMap(int provinceId, bool onMap, float mapX, float mapZ);
    void SelectProvince(CProvince& province);
    void Deselect();
    // Every map building type at level 1 in the province (a coastal one
    // shows only its naval base), or at level 0.
    void ShowProvinceBuildings(CProvince& province) const;
    void HideProvinceBuildings(CProvince& province) const;

    // The editor window (nudge_controls.cpp).
    void BuildWindow();
    void OnTargetChanged();
    void OnNudgeUp();
    void OnNudgeZero();
    void OnNudgeDown();
    void StepScaleOrNudge(int direction);
    void OnNudgeXPlus() { NudgeCoordinate(true, 1); }
    void OnNudgeXMinus() { NudgeCoordinate(true, -1); }
    void OnNudgeZPlus() { NudgeCoordinate(false, 1); }
    void OnNudgeZMinus() { NudgeCoordinate(false, -1); }
    void OnRotationPlus() { TurnLabel(5.0f); }
    void OnRotationPlusPlus() { TurnLabel(45.0f); }
    void OnRotationMinus() { TurnLabel(-5.0f); }
    void OnRotationMinusMinus() { TurnLabel(-45.0f); }
    // Writes every province's positions; the console says whether it worked.
    void OnSave();

    CWindow* GetWindow() const { return m_Window; }
    CRadioButtonGroup* GetChoices() const { return m_Choices; }
    CConsole* GetConsole() const { return m_Console.get(); }
    CUnit* GetSampleArmy() const { return m_SampleArmy; }
    CCountryTag GetSubstituteTag() const { return m_SubstituteTag; }
    int GetTarget() const { return m_Target; }
    const CBuilding* GetSelectedBuilding() const { return m_SelectedBuilding; }
    // The provinces changed since the last save.
    int GetUnsavedCount() const { return static_cast<int>(m_Unsaved.size()); }
    C3dObjectGroup* GetRootWindow() const { return m_RootWindow.get(); }
    CMapCamera* GetCamera() const;

    // The map building types in database order, from index 1.
    static std::vector<const CBuilding*> GetMapBuildingTypes();
    // The country that stands in for the player: PREFERRED_TAG when the
    // database has it, else the first real country in tag order.
    static CCountryTag ChooseSubstituteTag();

private:
    struct SButtonBinding
    {
        const char* m_Name;
        void (CNudgeIdler::*m_Handler)();
    };
    static const std::array<SButtonBinding, 12> BUTTONS;

    void MakeSampleArmy();
    void OwnUnownedLand();
    void PrepareMap();
    void WaitOnClock(double seconds) const;
    void HandleEvents(std::vector<SInputEvent>& events);
    void HandleMapRelease();
    void UpdateCamera(float seconds);
    void Render();
    void ToggleConsole();

    void SelectLandProvince(CProvince& province);
    void SelectSeaProvince(CProvince& province);
    void ClickInSelectedProvince(float mapX, float mapZ);
    void PlaceNavalBase(bool onMap, float mapX, float mapZ);
    void MoveSampleArmyTo(CProvince& province);
    // The selected province was edited: it counts as unsaved and is drawn
    // anew; MarkRedraw only draws it anew.
    void MarkChanged();
    void MarkRedraw() const;

    void DestroyWindow();
    void NudgeCoordinate(bool x, int sign);
    void TurnLabel(float degrees);
    void RefreshLabel() const;
    void ShowNavalBaseWarning() const;
    void ShowNavalBasePlacement() const;
    void ShowCoordinates(float x, float z) const;
    void ShowRotationRow(bool shown) const;
    void ShowScaleButtons(bool shown) const;
    void ShowElement(const char* name, bool shown) const;
    void SetText(const char* name, const std::string& text) const;
    // Whether the map point lies on a sea province.
    static bool IsOnSea(const CMapPoint& point);
    CProvinceTemplate* GetSelectedTemplate() const;

    COrvApplication* m_Application;
    CGraphics* m_Graphics;
    CGui* m_Gui;
    CGraphicalMap* m_Map;
    std::unique_ptr<CClock> m_Clock;
    double m_LastFrame = 0.0;
    std::unique_ptr<C3dObjectGroup> m_RootWindow;
    std::unique_ptr<CConsole> m_Console;
    std::vector<SInputEvent> m_Events;
    bool m_ClickArmed = false;

    CCountryTag m_SubstituteTag;
    CUnit* m_SampleArmy = nullptr;
    CProvince* m_Selected = nullptr;
    int m_Target = TARGET_NONE;
    const CBuilding* m_SelectedBuilding = nullptr;
    std::set<int> m_Unsaved;

    CWindow* m_Window = nullptr;
    CRadioButtonGroup* m_Choices = nullptr;
    std::vector<std::unique_ptr<CButtonObserverGlue<CNudgeIdler>>> m_ButtonGlues;
    CRadioButtonGroupObserverGlue<CNudgeIdler> m_ChoiceGlue;
    // The check box of each map building type, in database order.
    std::vector<std::pair<const CBuilding*, CCheckBox*>> m_BuildingChoices;
    CReloadDispatcher m_Reload;
};
