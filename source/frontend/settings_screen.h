#pragma once
// The settings screen: the display mode, the map's drawing options, the
// automatic-save interval, the volumes and the control speeds, stored into
// the settings file by Apply. It has two forms, the front end's screen and
// the one the in-game menu opens. A new display mode or multisampling level
// takes effect at the next start; the volumes and the gamma act already
// while their sliders move, and Back puts the volumes back.

#include "gui/observers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C3dObjectGroup;
class CCheckBox;
class CGraphics;
class CGui;
class CGuiObject;
class COrvIdler;
class CScrollbar;
class CSettings;
class CWindow;
struct SMultiSampleEntry;

class CSettingsScreen
{
public:
    static constexpr const char* VIDEO_PAGE = "menu_settings_VIDEO";
    static constexpr std::array<const char*, 4> PAGES = {"menu_settings_GAME", VIDEO_PAGE, "menu_settings_AUDIO",
                                                         "menu_settings_CONTROLS"};
    static constexpr const char* INFO_DIALOG = "DefaultInfoDialog";
    static constexpr int AUTOSAVE_INTERVALS = 6;
    // The refresh bits that redraw a province's borders and decorations.
    static constexpr std::uint32_t REDRAW_BITS = 1u | 4u;
    static constexpr float MAX_GAMMA = 100.0f;
    static constexpr float GAMMA_DIVISOR = 50.0f;
    static constexpr float MAX_COUNTER_PERCENT = 100.0f;
    static constexpr float COUNTER_DISTANCE_AT_FULL = 500.0f;
    static constexpr float MAX_COUNTER_SCALE = 2.0f;
    static constexpr float MIN_SCROLL_SPEED = 5.0f;
    static constexpr float MIN_ZOOM_SPEED = 1.0f;
    // A master volume below this is sound switched off.
    static constexpr float SOUND_OFF_VOLUME = -0.01f;

    virtual ~CSettingsScreen();
    CSettingsScreen(const CSettingsScreen&) = delete;
    CSettingsScreen& operator=(const CSettingsScreen&) = delete;

    virtual void Show();
    virtual void Hide();
    virtual bool IsOpen() const { return m_Open; }
    // The three volume sliders into the settings, every frame while the
    // screen is current; left alone while sound is off.
    virtual void PreviewVolumes();
    // Leaves the screen without storing the edits.
    virtual void Close() = 0;

    // Settings to controls, and controls to settings.
    void LoadControls();
    void StoreControlValues();
    // Stores, saves the settings file and closes, telling of a restart the
    // new mode or level needs; a failed save keeps the screen open.
    void Apply();
    // The problems the settings file was read with, in a dialog, once.
    void ShowReadProblems();

    // The buttons' steps: -1 or +1.
    void ShowTab(int page);
    void StepResolution(int direction);
    void StepRefreshRate(int direction);
    void StepMultisample(int direction);
    void StepAutosave(int direction);

    // The multisampling level after a step through the supported levels of
    // the table: 0 is off, and the ends lead to it and from it.
    static int StepMultisampleLevel(int level, int direction, const std::vector<int>& supported);
    // The levels the device supports, ascending.
    static std::vector<int> SupportedMultisampleLevels();
    // An apply that picked another mode leaves it pending until a restart
    // or an apply of the current mode: -1 when none.
    static int GetPendingModeIndex();
    static int GetPendingRateIndex();
    static void ClearPending();

    CWindow* GetWindow() const { return m_Window; }
    CWindow* GetCurrentPage() const { return m_CurrentPage; }
    int GetSelectedMode() const { return m_SelectedMode; }
    int GetSelectedRate() const { return m_SelectedRate; }
    int GetSelectedMultisample() const { return m_SelectedMultisample; }
    int GetAutosave() const { return m_Autosave; }

protected:
    // Built from the window type under the root, shown on the video page and
    // loaded from the settings.
    CSettingsScreen(COrvIdler& idler, CGraphics* graphics, CGui* gui, C3dObjectGroup* root,
                    const std::string& windowType);

    // An information dialog of the two texts over the screen.
    virtual void OpenInfoDialog(const char* titleKey, const char* descriptionKey);
    // The same with a description already made.
    virtual void OpenInfoText(const char* titleKey, const std::string& description);
    // The volumes in force when the screen was last loaded or applied go
    // back into the settings.
    void RestoreVolumes();
    COrvIdler& GetIdler() const { return m_Idler; }

private:
    struct SButtonGlue;
    struct SBoxGlue;

    void BindButtons();
    void BindBoxes();
    void BindSliders();
    void Unbind();
    CGuiObject* FindButtonAnywhere(const char* name) const;
    CWindow* FindPage(const char* name) const;
    CScrollbar* FindSlider(const char* page, const char* name) const;
    CCheckBox* FindBox(const char* page, const char* name) const;
    void SetPageText(const char* page, const char* name, const std::string& text) const;
    void ShowModeTexts() const;
    void ShowAutosaveText() const;
    void ShowMultisampleText() const;
    void SetButtonsEnabled(bool enabled) const;
    int FindCurrentMode() const;
    int FindRateIndex(int mode, int rate) const;
    void GetBackBufferSize(int& width, int& height) const;
    void RedrawMap() const;

    void OnApplyButton(int);
    void OnBackButton(int);
    void OnGammaSlider();
    void OnCounterSlider();
    void OnCounterScaleSlider();
    void ToggleTrees() { m_Trees = !m_Trees; }
    void ToggleWater() { m_Water = !m_Water; }
    void ToggleHierarchy() { m_Hierarchy = !m_Hierarchy; }
    void ToggleUnitNames() { m_UnitNames = !m_UnitNames; }

    bool m_Open = false;
    bool m_SoundOff = false;
    COrvIdler& m_Idler;
    CGraphics* m_Graphics;
    CGui* m_Gui;
    CWindow* m_Window = nullptr;
    CWindow* m_CurrentPage = nullptr;
    int m_SelectedMode = 0;
    int m_SelectedRate = 0;
    int m_SelectedMultisample = 0;

    std::array<CCheckBox*, 4> m_OptionBoxes{};
    CScrollbar* m_GammaSlider = nullptr;
    CScrollbar* m_CounterSlider = nullptr;
    CScrollbar* m_CounterScaleSlider = nullptr;
    std::array<CScrollbar*, 3> m_VolumeSliders{};
    CScrollbar* m_ScrollSlider = nullptr;
    CScrollbar* m_ZoomSlider = nullptr;

    bool m_Trees = true;
    bool m_Water = true;
    bool m_Hierarchy = true;
    bool m_UnitNames = false;
    int m_Autosave = 0;
    float m_CounterPercent = 0.0f;
    float m_CounterScale = 1.0f;
    std::array<float, 3> m_Volumes{};

    std::vector<std::unique_ptr<SButtonGlue>> m_ButtonGlues;
    std::vector<std::unique_ptr<SBoxGlue>> m_BoxGlues;
    CScrollbarObserverGlue<CSettingsScreen> m_GammaGlue;
    CScrollbarObserverGlue<CSettingsScreen> m_CounterGlue;
    CScrollbarObserverGlue<CSettingsScreen> m_CounterScaleGlue;
};
