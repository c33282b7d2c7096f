#pragma once
// The controller of the start-up window that the no-map mode shows: it
// asks the GUI manager for "startup_window", adds the tooltip button to it,
// makes a radio group of its three round check boxes, keeps its name field
// (an edit box that takes typing once clicked) and tells in the window's
// label what the player did. Its list shows the world's countries with their
// flags, a row of the first flags overlaps below it, two sliders share one
// total, and a scrolling area of notes stands beside the window. It registers
// under the window type's file, so that a reload of that file builds the
// window anew. Its 3-D button stands in the GUI's scene and shows through a
// small camera at the button's place in the window.

#include "graphics/device/d3d_maths.h"
#include "gui/observers.h"
#include "gui/reloadable.h"

#include <string>
#include <vector>

class C3dButton;
class CCamera;
class CCheckBox;
class CEditBox;
class CGui;
class CInstantTextBox;
class CListBox;
class COverlappingElementsBox;
class CRadioButtonGroup;
class CScrollbarGroup;
class CScrollingArea;
class CTooltipButton;
class CWindow;

// A country as the start-up window lists it.
struct SStartupCountry
{
    std::string m_Tag;
    std::string m_Name;
};

class CStartupWindowController : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "startup_window";
    static constexpr const char* TOOLTIP_BUTTON_TYPE = "startupTooltipButton";
    static constexpr const char* OK_BUTTON = "startupOk";
    static constexpr const char* HELP_BUTTON = "startupHelp";
    static constexpr const char* LABEL = "startupHint";
    static constexpr const char* NAME_FIELD = "startupName";
    static constexpr const char* CHOICES[3] = {"startupChoiceA", "startupChoiceB", "startupChoiceC"};
    static constexpr const char* COUNTRY_LIST = "startupList";
    static constexpr const char* COUNTRY_ROW_TYPE = "startupCountryRow";
    static constexpr const char* FLAG_ROW = "startupFlagRow";
    static constexpr const char* FLAG_ENTRY_TYPE = "startupFlagEntry";
    static constexpr const char* SLIDER_GROUP_TYPE = "startupSliders";
    static constexpr const char* SLIDERS[2] = {"startupShareA", "startupShareB"};
    static constexpr const char* AREA_TYPE = "startupArea";
    static constexpr const char* GLOBE_BUTTON = "startupGlobe";
    // The height in pixels of the globe button's view; its width follows the mesh.
    static constexpr int GLOBE_VIEW_HEIGHT = 50;
    // The flag row shows at most this many countries.
    static constexpr int FLAG_ROW_COUNT = 10;
    // The flag picture has this many frames, taken in turn.
    static constexpr int FLAG_FRAMES = 8;

    // Builds and shows the window; nothing without its type.
    explicit CStartupWindowController(CGui& gui, std::vector<SStartupCountry> countries = {});
    ~CStartupWindowController() override;
    CStartupWindowController(const CStartupWindowController&) = delete;
    CStartupWindowController& operator=(const CStartupWindowController&) = delete;

    // Destroys the window and builds it again from the types read anew.
    bool Reload() override;

    CWindow* GetWindow() const { return m_Window; }
    CRadioButtonGroup* GetChoices() const { return m_Choices; }
    CTooltipButton* GetTooltipButton() const { return m_TooltipButton; }
    // Null when the window has no name field.
    CEditBox* GetNameField() const { return m_NameField; }
    // The label's text.
    std::string GetLabelText() const;
    int GetOkClicks() const { return m_OkClicks; }
    // The name of the chosen round box; empty before a choice.
    std::string GetChoice() const;
    const std::string& GetFileName() const { return m_FileName; }
    // Null when the window has none.
    CListBox* GetCountryList() const { return m_CountryList; }
    COverlappingElementsBox* GetFlagRow() const { return m_FlagRow; }
    CScrollbarGroup* GetSliders() const { return m_Sliders; }
    CScrollingArea* GetArea() const { return m_Area; }
    // The selected country's tag; empty without a selection.
    std::string GetSelectedCountry() const;
    // Null when the window has no 3-D button or its mesh type is missing.
    C3dButton* GetGlobeButton() const { return m_GlobeButton; }
    CCamera* GetGlobeCamera() const { return m_GlobeCamera; }
    // Draws the GUI's 3-D scene through the globe button's camera, which
    // follows the window.
    void DrawScene();

private:
    void Build();
    void BuildCountries();
    void BuildSliders();
    void BuildGlobeCamera();
    SViewport GetGlobeViewport() const;
    void Release();
    void OnOk();
    void OnChoice();
    void ShowState();

    CGui& m_Gui;
    CWindow* m_Window = nullptr;
    CRadioButtonGroup* m_Choices = nullptr;
    CTooltipButton* m_TooltipButton = nullptr;
    CInstantTextBox* m_Label = nullptr;
    CEditBox* m_NameField = nullptr;
    CListBox* m_CountryList = nullptr;
    COverlappingElementsBox* m_FlagRow = nullptr;
    CScrollbarGroup* m_Sliders = nullptr;
    CScrollingArea* m_Area = nullptr;
    C3dButton* m_GlobeButton = nullptr;
    CCamera* m_GlobeCamera = nullptr;
    std::vector<SStartupCountry> m_Countries;
    CButtonObserverGlue<CStartupWindowController> m_OkGlue;
    CRadioButtonGroupObserverGlue<CStartupWindowController> m_ChoiceGlue;
    CReloadDispatcher m_Registration;
    std::string m_FileName;
    int m_OkClicks = 0;
};
